/*
 * Checks the start-up steps: how the first command-line argument picks a run mode, how a program
 * path splits into its directory and file parts, how the window title comes from the program's
 * file name, and how the random generator steps. It also checks how Startup builds its state. Each
 * Startup case runs in a fresh ProgramDir and checks the settings file on disk as well as the
 * returned state.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/path.h"
#include "tests/support/program_dir.h"
#ifdef _WIN32
#include "tests/support/scoped_app_data.h"
#else
#include "tests/shell/linux/scoped_env.h"
#endif

namespace dorvane {
namespace {

using test::ProgramDir;
// Expected paths are built with the platform's separator, so the same cases hold on Windows and
// Linux.
constexpr char kSep = kPathSeparator;

struct ModeCase {
  std::vector<std::string> arguments;
  RunMode mode;
  std::string param;
};

class ClassifyArgumentsTest : public ::testing::TestWithParam<ModeCase> {};

// The arguments come as ProgramArguments gives them (trimmed only where the command line was one
// text): the name is taken exactly, so that a Linux file whose name ends in a blank can be set.
TEST_P(ClassifyArgumentsTest, OnlyTheFirstArgumentCounts) {
  // The out-parameter starts as "stale", so cases that expect "" show that ClassifyArguments
  // clears it.
  std::string param = "stale";
  EXPECT_EQ(ClassifyArguments(GetParam().arguments, param), GetParam().mode);
  EXPECT_EQ(param, GetParam().param);
}

// Matching is case-insensitive but exact: "AUTO1" and " auto " are file names, and an empty or
// blank argument still sets a file. Only the first argument decides, so {"a.bmp", "AUTO"} sets
// a.bmp, and no arguments means interactive.
INSTANTIATE_TEST_SUITE_P(
    Modes, ClassifyArgumentsTest,
    ::testing::Values(
        ModeCase{{}, RunMode::kInteractive, ""}, ModeCase{{"AUTO"}, RunMode::kAuto, ""},
        ModeCase{{"auto"}, RunMode::kAuto, ""}, ModeCase{{" auto "}, RunMode::kSetFile, " auto "},
        ModeCase{{"Auto", "x.bmp"}, RunMode::kAuto, ""},
        ModeCase{{"AUTO1"}, RunMode::kSetFile, "AUTO1"},
        ModeCase{{"C:\\Pics\\A.bmp"}, RunMode::kSetFile, "C:\\Pics\\A.bmp"},
        ModeCase{{"/pics/x.bmp "}, RunMode::kSetFile, "/pics/x.bmp "},
        ModeCase{{"a.bmp", "AUTO"}, RunMode::kSetFile, "a.bmp"},
        ModeCase{{""}, RunMode::kSetFile, ""}, ModeCase{{"   "}, RunMode::kSetFile, "   "}),
    [](const auto& test) { return std::to_string(test.index); });

TEST(PathParts, SplitAfterTheLastSeparator) {
  // The dot in "b.c" shows that the split goes by the last separator, not by dots. The directory
  // part keeps its trailing separator, and a name with no separator has an empty directory part.
  const std::string path = std::string("a") + kSep + "b.c" + kSep + "Dorvane.exe";
  EXPECT_EQ(DirectoryPart(path), std::string("a") + kSep + "b.c" + kSep);
  EXPECT_EQ(FilePart(path), "Dorvane.exe");
  EXPECT_EQ(DirectoryPart("nodir"), "");
}

struct TitleCase {
  std::string file;
  std::string title;
};

class TitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleTest, FormsTheTitleFromTheFileName) {
  EXPECT_EQ(TitleFromProgramPath(std::string("dir.x") + kSep + GetParam().file), GetParam().title);
}

// The title is the text before the first dot, with its first letter kept and the rest lowered:
// "MyWall.Paper.exe" gives "Mywall", "dorvane" stays lowercase, and ".x" gives "".
INSTANTIATE_TEST_SUITE_P(Names, TitleTest,
                         ::testing::Values(TitleCase{"dorvane.exe", "dorvane"},
                                           TitleCase{"DORVANE.EXE", "Dorvane"},
                                           TitleCase{"MyWall.Paper.exe", "Mywall"},
                                           TitleCase{"dorvane", "dorvane"}, TitleCase{".x", ""}),
                         [](const auto& test) { return std::to_string(test.index); });

TEST(Startup, FirstRunWritesTheDefaultsAndRecordsTheMode) {
  ProgramDir dir;
  // The seed 42 becomes the generator's state unchanged, and "x.bmp" is the set-file argument.
  const StartupState state = Startup({"x.bmp"}, dir.Path() + "dorvane.exe", 42);
  EXPECT_EQ(state.app_dir, dir.Path());
  EXPECT_EQ(state.run_mode, RunMode::kSetFile);
  EXPECT_EQ(state.set_file_path, "x.bmp");
  EXPECT_EQ(state.random.State(), 42u);
  EXPECT_EQ(state.default_wallpaper_dir, dir.Path());
  EXPECT_EQ(state.settings.path, dir.SettingsPath());
  EXPECT_EQ(state.settings.options.wallpaper_dir, dir.Path());
  // On a first run the defaults are WDir set to the program folder, an empty WCur and WChM=0, each
  // line ending in CRLF.
  EXPECT_EQ(dir.Settings(), "[General]\r\nWDir=" + dir.Path() + "\r\nWCur=\r\nWChM=0\r\n");
}

TEST(Startup, LeavesAnExistingFileAlone) {
  ProgramDir dir;
  // This file has no WDir, yet the loaded options still fall back to the program folder, and the
  // text on disk stays byte for byte as written.
  dir.Write("dorvane.ini", "[General]\r\nWChM=1\r\n");
  const StartupState state = Startup({"AUTO"}, dir.Path() + "dorvane.exe", 1);
  EXPECT_EQ(state.run_mode, RunMode::kAuto);
  EXPECT_EQ(state.set_file_path, "");
  EXPECT_EQ(state.settings.options.choice_method, 1);
  EXPECT_EQ(state.settings.options.wallpaper_dir, dir.Path());
  EXPECT_EQ(dir.Settings(), "[General]\r\nWChM=1\r\n");
}

TEST(Startup, FailsWhenTheSettingsFileCannotBeWritten) {
  ProgramDir dir;
  const std::string missing = dir.Path() + "gone" + kSep;
  // A folder that takes no file sends the settings to the user's folder: make that unwritable too.
  const std::string config_home = missing + "config";
#ifdef _WIN32
  const test::ScopedAppData config(config_home);
#else
  const test::ScopedEnv config("XDG_CONFIG_HOME", config_home.c_str());
#endif
  // Neither the missing program folder nor the redirected user folder can take the file, so
  // Startup throws.
  EXPECT_THROW(Startup({}, missing + "dorvane.exe", 1), IniWriteError);
}

TEST(RandomGenerator, FollowsTheLinearCongruentialSequence) {
  RandomGenerator generator;
  generator.Seed(0);
  EXPECT_EQ(generator.Next(10), 0u);  // state 1
  EXPECT_EQ(generator.State(), 1u);
  generator.Seed(0xFFFFFFFFu);
  generator.Next(1);
  // Each step is state * 134775813 + 1, wrapped to 32 bits.
  EXPECT_EQ(generator.State(), static_cast<uint32_t>(0xFFFFFFFFull * 134775813ull + 1));
  generator.Seed(0x80000000u);  // next state 0x80000001: (0x80000001 * 4) >> 32 == 2
  EXPECT_EQ(generator.Next(4), 2u);
}

}  // namespace
}  // namespace dorvane
