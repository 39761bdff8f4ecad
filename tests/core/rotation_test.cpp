#include "core/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/errors.h"
#include "base/path.h"
#include "core/options.h"
#include "core/random.h"
#include "core/wallpaper_mask.h"
#include "platform/collation.h"
#include "tests/support/program_dir.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif
#include "tests/support/recording_shell.h"

namespace dorvane {
namespace {

constexpr char kSep = kPathSeparator;

// A program folder whose wallpaper directory "walls" holds the given names.
class RotationTest : public ::testing::Test {
 protected:
  void MakeWalls(std::initializer_list<const char*> names) {
    walls_ = program_.MakeDir("walls") + kSep;
    for (const char* name : names) program_.Write(std::string("walls") + kSep + name);
    settings_.options.wallpaper_dir = walls_;
  }
  std::string Wall(const std::string& name) const { return walls_ + name; }
  // One run of the rotation on the fixture's settings and generator.
  std::string Rotate() { return AutoChangeWallpaper(settings_, random_); }

  test::ProgramDir program_;
  test::RecordingShell shell_;
  std::string walls_;
  Settings settings_{program_.SettingsPath(), {}};
  RandomGenerator random_;
};

TEST_F(RotationTest, ListsBitmapsSortedWithoutRegardToCase) {
  MakeWalls({"cherry.bmp", "Banana.BMP", "apple.bmp", "Date.bmp", "notes.txt", "image.bmp.txt"});
  program_.MakeDir(std::string("walls") + kSep + "folder.bmp");
  WallpaperList list;
  ListWallpapers(walls_, list);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  EXPECT_EQ(names, (std::vector<std::string>{Wall("apple.bmp"), Wall("Banana.BMP"),
                                             Wall("cherry.bmp"), Wall("Date.bmp")}));
  EXPECT_EQ(list.Find(Wall("BANANA.bmp")), 1);
  EXPECT_EQ(list.Find(Wall("nothing.bmp")), -1);
}

TEST_F(RotationTest, TrailingSeparatorMakesNoDifference) {
  MakeWalls({"a.bmp"});
  WallpaperList with_separator, without_separator;
  ListWallpapers(walls_, with_separator);
  ListWallpapers(walls_.substr(0, walls_.size() - 1), without_separator);
  ASSERT_EQ(without_separator.Count(), 1u);
  EXPECT_EQ(without_separator[0], with_separator[0]);
  EXPECT_EQ(without_separator[0], Wall("a.bmp"));
}

TEST_F(RotationTest, EmptyOrMissingDirectoryLeavesTheListAlone) {
  MakeWalls({"notes.txt"});
  WallpaperList list;
  list.Add("kept");
  for (const std::string& dir : {std::string(), walls_, walls_ + "missing"}) {
    ListWallpapers(dir, list);
    ASSERT_EQ(list.Count(), 1u) << dir;
    EXPECT_EQ(list[0], "kept");
  }
}

// The settings' WMask widens the search to other kinds of picture; without it only bitmaps count.
TEST_F(RotationTest, PatternsOfTheSettingsChooseThePictures) {
  MakeWalls({"a.bmp", "b.JPG", "c.png", "d.jpeg", "e.webp", "notes.txt", "f.png.txt"});
  const struct {
    const char* mask;
    std::vector<std::string> names;
  } cases[] = {
      {"", {"a.bmp"}},
      {"*.jpg;*.png", {"b.JPG", "c.png"}},
      {" *.png ; *.PNG ;;*.png", {"c.png"}},  // blanks, letter case and repeats: each file once
      {"*.bmp;*.jpg;*.jpeg;*.png;*.webp", {"a.bmp", "b.JPG", "c.png", "d.jpeg", "e.webp"}},
      {"*", {"a.bmp", "b.JPG", "c.png", "d.jpeg", "e.webp", "f.png.txt", "notes.txt"}},
      {"..\\*.bmp;../*.bmp", {"a.bmp"}},  // patterns that name a folder count for nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    WallpaperList list;
    ListWallpapers(walls_, list, WallpaperPatterns(c.mask));
    std::vector<std::string> expected;
    for (const std::string& name : c.names) expected.push_back(Wall(name));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list[i]);
    EXPECT_EQ(names, expected);
  }
  // The rotation reads them from the settings.
  settings_.options.mask = "*.png";
  EXPECT_EQ(Rotate(), "");
  EXPECT_EQ(shell_.wallpapers, std::vector<std::string>{Wall("c.png")});
}

TEST(WallpaperListAdd, KeepsEachFileOnce) {
  WallpaperList list;
  list.AddAll({"b", "A", "a", "B", "c", "a"});
  list.Add("C");
  list.Add("c");
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < list.Count(); ++i) entries.push_back(list[i]);
  if (kFileNamesIgnoreCase) {
    EXPECT_EQ(entries, (std::vector<std::string>{"A", "b", "c"}));
  } else {
    EXPECT_EQ(entries, (std::vector<std::string>{"A", "a", "B", "b", "C", "c"}));
  }
}

// The choice by situation and method, over the sorted list a, b, c (or the single file a).
struct ChoiceCase {
  const char* situation;
  std::vector<const char*> files;
  std::string current;  // a name in the directory, "" for none, or "elsewhere"
  uint8_t method;
  std::string chosen;
};

class ChoiceTest : public RotationTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, ChoosesSetsAndRecords) {
  const ChoiceCase& c = GetParam();
  walls_ = program_.MakeDir("walls") + kSep;
  for (const char* name : c.files) program_.Write(std::string("walls") + kSep + name);
  settings_.options.wallpaper_dir = walls_;
  settings_.options.choice_method = c.method;
  settings_.options.current_wallpaper = c.current.empty()          ? ""
                                        : c.current == "elsewhere" ? program_.Path() + "x.bmp"
                                                                   : Wall(c.current);
  EXPECT_EQ(Rotate(), "");
  EXPECT_EQ(settings_.options.current_wallpaper, Wall(c.chosen));
  EXPECT_EQ(shell_.wallpapers, std::vector<std::string>{Wall(c.chosen)});
  EXPECT_NE(program_.Settings().find("WCur=" + Wall(c.chosen) + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, ChoiceTest,
    ::testing::Values(
        ChoiceCase{"NoCurrentSerial", {"b.bmp", "a.bmp", "c.bmp"}, "", 0, "a.bmp"},
        ChoiceCase{"NoCurrentRandom", {"b.bmp", "a.bmp", "c.bmp"}, "", 1, "a.bmp"},
        ChoiceCase{"NoCurrentOther", {"b.bmp", "a.bmp", "c.bmp"}, "", 7, "a.bmp"},
        ChoiceCase{"SerialNext", {"a.bmp", "b.bmp", "c.bmp"}, "a.bmp", 0, "b.bmp"},
        ChoiceCase{"SerialWraps", {"a.bmp", "b.bmp", "c.bmp"}, "c.bmp", 0, "a.bmp"},
        ChoiceCase{"SerialFindsOtherCase", {"a.bmp", "B.bmp", "c.bmp"}, "b.BMP", 0, "c.bmp"},
        ChoiceCase{
            "SerialNotFoundTakesSecond", {"a.bmp", "b.bmp", "c.bmp"}, "elsewhere", 0, "b.bmp"},
        ChoiceCase{"OtherKeepsCurrent", {"a.bmp", "b.bmp", "c.bmp"}, "b.bmp", 2, "b.bmp"},
        ChoiceCase{
            "OtherNotFoundTakesFirst", {"a.bmp", "b.bmp", "c.bmp"}, "elsewhere", 255, "a.bmp"},
        ChoiceCase{"SingleFileSerial", {"a.bmp"}, "a.bmp", 0, "a.bmp"},
        ChoiceCase{"SingleFileNotFound", {"a.bmp"}, "elsewhere", 0, "a.bmp"},
        ChoiceCase{"SingleFileRandom", {"a.bmp"}, "elsewhere", 1, "a.bmp"}),
    [](const auto& test) { return std::string(test.param.situation); });

TEST_F(RotationTest, RandomChoiceDrawsFromTheSeededGenerator) {
  MakeWalls({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
  settings_.options.choice_method = kChoiceRandom;
  settings_.options.current_wallpaper = Wall("a.bmp");
  random_.Seed(7);
  RandomGenerator expected;
  expected.Seed(7);
  std::set<std::string> seen;
  for (int run = 0; run < 40; ++run) {
    ASSERT_EQ(Rotate(), "");
    EXPECT_EQ(settings_.options.current_wallpaper,
              Wall(std::string(1, static_cast<char>('a' + expected.Next(4))) + ".bmp"));
    seen.insert(settings_.options.current_wallpaper);
  }
  EXPECT_EQ(seen.size(), 4u);  // every file gets its chance, the current one included
}

TEST_F(RotationTest, NoBitmapsIsAnErrorAndWritesNothing) {
  MakeWalls({"notes.txt"});
  EXPECT_EQ(Rotate(), kNoWallpapersText);
  settings_.options.wallpaper_dir = "";
  EXPECT_EQ(Rotate(), kNoWallpapersText);
  EXPECT_TRUE(shell_.wallpapers.empty());
  EXPECT_EQ(program_.Settings(), "");
}

// A folder named like a picture is no candidate: the serial rotation goes past it instead of
// reporting it at every run, and a folder alone is no wallpaper.
TEST_F(RotationTest, FoldersNamedLikePicturesAreNoCandidates) {
  MakeWalls({"a.bmp", "c.bmp"});
  program_.MakeDir(std::string("walls") + kSep + "b.bmp");
  settings_.options.current_wallpaper = Wall("a.bmp");
  EXPECT_EQ(Rotate(), "");
  EXPECT_EQ(shell_.wallpapers, std::vector<std::string>{Wall("c.bmp")});
  EXPECT_NE(program_.Settings().find("WCur=" + Wall("c.bmp") + "\r\n"), std::string::npos);

  walls_ = program_.MakeDir("folders") + kSep;
  program_.MakeDir(std::string("folders") + kSep + "only.bmp");
  settings_.options.wallpaper_dir = walls_;
  EXPECT_EQ(Rotate(), kNoWallpapersText);
}

TEST_F(RotationTest, FailedSaveEscapesAfterTheWallpaperWasSet) {
  MakeWalls({"a.bmp"});
  settings_.path = program_.Path() + "gone" + kSep + "dorvane.ini";
  EXPECT_THROW(Rotate(), IniWriteError);
  EXPECT_EQ(shell_.wallpapers, std::vector<std::string>{Wall("a.bmp")});
}

#ifndef _WIN32
// Names that differ only in case, or that the locale holds equal in another way (a Latin-1 byte
// that is no UTF-8 against the letter it stands for), are different files on Linux.
TEST_F(RotationTest, NamesEqualWithoutRegardToCaseAreAllPictures) {
  const std::vector<std::string> names = {"b.bmp",    "A.bmp",        "a.bmp",        "B.bmp",
                                          "\xE9.bmp", "\xC3\xA9.bmp", "\xC3\x89.bmp", "\xC9.bmp"};
  walls_ = program_.MakeDir("walls") + kSep;
  for (const std::string& name : names) program_.Write("walls" + std::string(1, kSep) + name);
  WallpaperList list;
  ListWallpapers(walls_, list);
  // The locale's key first, then the bytes.
  std::vector<std::pair<std::string, std::string>> keyed;
  for (const std::string& name : names) keyed.emplace_back(platform::CollationKey(name), name);
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> expected, listed;
  for (const auto& [key, name] : keyed) expected.push_back(Wall(name));
  for (std::size_t i = 0; i < list.Count(); ++i) listed.push_back(list[i]);
  EXPECT_EQ(listed, expected);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.Find(expected[i]), static_cast<long>(i)) << expected[i];
  }
}

TEST_F(RotationTest, SerialRunsVisitNamesThatDifferOnlyInCase) {
  MakeWalls({"b.bmp", "a.bmp", "A.bmp"});
  std::vector<std::string> chosen;
  for (int run = 0; run < 4; ++run) {
    ASSERT_EQ(Rotate(), "");
    chosen.push_back(settings_.options.current_wallpaper);
  }
  EXPECT_EQ(chosen,
            (std::vector<std::string>{Wall("A.bmp"), Wall("a.bmp"), Wall("b.bmp"), Wall("A.bmp")}));
  // Without an exact match the first equal entry counts, as on Windows.
  settings_.options.current_wallpaper = Wall("a.BMP");
  ASSERT_EQ(Rotate(), "");
  EXPECT_EQ(settings_.options.current_wallpaper, Wall("a.bmp"));
}

// Only regular files (links followed) are candidates: a pipe would block the reader, and
// folders, sockets and dangling links hold no picture. Names with a line break are left out,
// since the settings file cannot record them, so several runs leave its shape as it was.
TEST_F(RotationTest, PassesOverWhatCannotBeAPictureOrARecord) {
  MakeWalls({"a.bmp", "x\n[Evil]\nWChM=1\n.bmp", "cr\r.bmp"});
  program_.MakeDir("walls" + std::string(1, kSep) + "folder.bmp");
  ASSERT_EQ(::mkfifo(Wall("fifo.bmp").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(Wall("a.bmp").c_str(), Wall("link.bmp").c_str()), 0);
  ASSERT_EQ(::symlink(Wall("gone").c_str(), Wall("dangling.bmp").c_str()), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = Wall("sock.bmp");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  WallpaperList list;
  ListWallpapers(walls_, list);
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < list.Count(); ++i) listed.push_back(list[i]);
  EXPECT_EQ(listed, (std::vector<std::string>{Wall("a.bmp"), Wall("link.bmp")}));

  ASSERT_EQ(Rotate(), "");
  const std::string settings = program_.Settings();
  EXPECT_EQ(settings,
            "[General]\r\nWDir=" + walls_ + "\r\nWCur=" + Wall("a.bmp") + "\r\nWChM=0\r\n");
  ASSERT_EQ(Rotate(), "");
  EXPECT_EQ(program_.Settings(),
            "[General]\r\nWDir=" + walls_ + "\r\nWCur=" + Wall("link.bmp") + "\r\nWChM=0\r\n");
  ::close(sock);

  // A pipe alone is no wallpaper: the run ends with the usual report.
  MakeWalls({});
  walls_ = program_.MakeDir("pipes") + kSep;
  settings_.options.wallpaper_dir = walls_;
  ASSERT_EQ(::mkfifo(Wall("only.bmp").c_str(), 0600), 0);
  EXPECT_EQ(Rotate(), kNoWallpapersText);
}
#endif

// A candidate that cannot be read is passed over for another, each tried once, with a line on
// standard error for each; when none can be set, the first choice's reason is reported and the
// record stays as it was. Four pictures a, b, c and d, some of them unreadable.
struct PassOverCase {
  const char* situation;
  uint8_t method;
  const char* current;
  std::vector<std::string> unreadable;
  std::string chosen;               // "" when none can be set
  std::vector<std::string> passed;  // in this order; for the random method those it may pass over
};

// How one run went: its text, the record, the pictures handed to the desktop and what went to
// standard error.
struct RunOutcome {
  std::string result, current, set, errors;
};

RunOutcome Broken(const std::string& why) {
  RunOutcome outcome;
  outcome.result = "(" + why + ")";
  return outcome;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
    // Windows writes standard error in text mode.
    if (lines.back().ends_with('\r')) lines.back().pop_back();
  }
  return lines;
}

class PassOverTest : public RotationTest, public ::testing::WithParamInterface<PassOverCase> {
 protected:
  // One run of the rotation with standard error caught in a file.
  RunOutcome RunCatchingErrors() {
    const std::string errors_path = program_.Path() + "errors.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* errors = std::fopen(errors_path.c_str(), "w");
    if (saved < 0 || errors == nullptr) return Broken("standard error not caught");
    ::dup2(::fileno(errors), 2);
    RunOutcome outcome;
    outcome.result = Rotate();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(errors);
    outcome.current = settings_.options.current_wallpaper;
    for (const std::string& set : shell_.wallpapers) outcome.set += set + "\n";
    outcome.errors = program_.Read("errors.txt");
    return outcome;
  }

#ifdef _WIN32
  // A file another program holds open without sharing it cannot be read.
  void MakeUnreadable(const std::string& path) {
    const HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << path;
    held_.push_back(held);
  }
  RunOutcome Run() {
    return RunCatchingErrors();
  }
  ~PassOverTest() override {
    for (const HANDLE held : held_) ::CloseHandle(held);
  }
  std::vector<HANDLE> held_;
#else
  void MakeUnreadable(const std::string& path) {
    ASSERT_EQ(::chmod(path.c_str(), 0), 0) << path;
  }
  // Root reads every file, so the run is made as nobody then, in a child process, with the program
  // folder given to that user.
  RunOutcome Run() {
    const bool as_root = ::geteuid() == 0;
    if (as_root && ::chown(program_.Path().c_str(), 65534, 65534) != 0) return Broken("no chown");
    const test::ChildOutcome child = test::RunInChild([&](std::string& text) {
      if (as_root && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                      ::setresuid(65534, 65534, 65534) != 0)) {
        return 3;
      }
      const RunOutcome outcome = RunCatchingErrors();
      for (const std::string* part :
           {&outcome.result, &outcome.current, &outcome.set, &outcome.errors}) {
        text += *part;
        text += '\0';
      }
      return 0;
    });
    if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0) return Broken("child failed");
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = child.text.find('\0', start)) != std::string::npos;
         start = end + 1) {
      parts.push_back(child.text.substr(start, end - start));
    }
    if (parts.size() != 4) return Broken("child text lost");
    return {parts[0], parts[1], parts[2], parts[3]};
  }
#endif
};

TEST_P(PassOverTest, UnreadableCandidatesArePassedOver) {
  const PassOverCase& c = GetParam();
  MakeWalls({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
  for (const std::string& name : c.unreadable) MakeUnreadable(Wall(name));
  settings_.options.choice_method = c.method;
  settings_.options.current_wallpaper = *c.current == '\0' ? "" : Wall(c.current);
  const std::string before = settings_.options.current_wallpaper;
  random_.Seed(11);

  const RunOutcome run = Run();
  std::vector<std::string> passed;
  for (const std::string& line : Lines(run.errors)) {
    const std::string prefix = "dorvane: passed over: Can't find : " + walls_;
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    passed.push_back(line.substr(prefix.size()));
  }
  const std::string first_passed = passed.empty() ? "" : passed.front();
  if (c.method == kChoiceRandom) {
    // Drawn in any order, each once, and only the unreadable ones; all of them when none is left.
    std::sort(passed.begin(), passed.end());
    EXPECT_EQ(std::adjacent_find(passed.begin(), passed.end()), passed.end());
    EXPECT_TRUE(std::includes(c.passed.begin(), c.passed.end(), passed.begin(), passed.end()))
        << ::testing::PrintToString(passed);
    if (c.chosen.empty()) {
      EXPECT_EQ(passed, c.passed);
    }
  } else {
    EXPECT_EQ(passed, c.passed);
  }

  if (c.chosen.empty()) {
    ASSERT_FALSE(passed.empty());
    EXPECT_EQ(run.result, "Can't find : " + Wall(first_passed));
    EXPECT_EQ(run.current, before);
    EXPECT_EQ(run.set, "");
    EXPECT_EQ(program_.Settings(), "");
  } else {
    EXPECT_EQ(run.result, "");
    EXPECT_EQ(run.current, Wall(c.chosen));
    EXPECT_EQ(run.set, Wall(c.chosen) + "\n");
    EXPECT_NE(program_.Settings().find("WCur=" + Wall(c.chosen) + "\r\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, PassOverTest,
    ::testing::Values(
        PassOverCase{"SerialTakesTheNextThatCanBeSet", 0, "a.bmp", {"b.bmp"}, "c.bmp", {"b.bmp"}},
        PassOverCase{
            "SerialWrapsPastSeveral", 0, "c.bmp", {"d.bmp", "a.bmp"}, "b.bmp", {"d.bmp", "a.bmp"}},
        PassOverCase{"FirstRunPassesOverTheFirst", 0, "", {"a.bmp"}, "b.bmp", {"a.bmp"}},
        PassOverCase{"OtherMethodPassesOverTheCurrent", 7, "b.bmp", {"b.bmp"}, "c.bmp", {"b.bmp"}},
        PassOverCase{"SerialNoneCanBeSet",
                     0,
                     "b.bmp",
                     {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
                     "",
                     {"c.bmp", "d.bmp", "a.bmp", "b.bmp"}},
        PassOverCase{"RandomFindsTheOnlyOneLeft",
                     1,
                     "a.bmp",
                     {"a.bmp", "b.bmp", "d.bmp"},
                     "c.bmp",
                     {"a.bmp", "b.bmp", "d.bmp"}},
        PassOverCase{"RandomNoneCanBeSet",
                     1,
                     "b.bmp",
                     {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
                     "",
                     {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}}),
    [](const auto& test) { return std::string(test.param.situation); });

// Only the random method draws from the generator it is given.
TEST(NextWallpaperIndex, SerialWrapsAndOtherMethodsKeepTheIndex) {
  RandomGenerator random;
  random.Seed(5);
  EXPECT_EQ(NextWallpaperIndex(0, 3, kChoiceSerial, random), 1u);
  EXPECT_EQ(NextWallpaperIndex(2, 3, kChoiceSerial, random), 0u);
  EXPECT_EQ(NextWallpaperIndex(2, 3, 2, random), 2u);
  EXPECT_EQ(NextWallpaperIndex(0, 1, kChoiceSerial, random), 0u);
  EXPECT_EQ(random.State(), 5u);
  RandomGenerator expected;
  expected.Seed(5);
  EXPECT_EQ(NextWallpaperIndex(0, 1000, kChoiceRandom, random), expected.Next(1000));
  EXPECT_EQ(random.State(), expected.State());
}

}  // namespace
}  // namespace dorvane
