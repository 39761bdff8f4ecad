// Settings saves interrupted for real: a process killed at a random moment of a save, and a write
// that the system stops part-way. A save is one replacement of the file: it must be left as it was
// before the save or as the whole save made it, never torn and never half saved, with every line
// the program does not know intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "base/errors.h"
#include "core/ini_text.h"
#include "core/options.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace dorvane {
namespace {

using Clock = std::chrono::steady_clock;
using test::ChildOutcome;
using test::RunInChild;

// A hand-kept file: another section with a key of the same name, a comment, an unknown key on a
// line ending in LF alone, a name in another letter case, no WCur yet, no final line break.
const std::string kStartText =
    "; Dorvane settings, edited by hand\r\n"
    "[Other]\r\n"
    "WDir=not ours\r\n"
    "\r\n"
    "[general]\r\n"
    "  wdir = /old/dir/ \r\n"
    "Unknown=keep me\n"
    "WChM=7\r\n"
    "\r\n"
    "[Tail]\r\n"
    "x=1";

const std::vector<std::string> kUnknownLines = {"; Dorvane settings, edited by hand\r\n",
                                                "[Other]\r\nWDir=not ours\r\n\r\n",
                                                "Unknown=keep me\n", "\r\n[Tail]\r\nx=1"};

const WallpaperOptions kStartOptions{"/old/dir/", "", 7, ""};
const WallpaperOptions kSaveA{"/pictures/a/", "/pictures/a/one.bmp", 0, ""};
const WallpaperOptions kSaveB{"/pictures/b with blanks/", "/pictures/b with blanks/two.bmp", 1, ""};

// The settings as one comparable, printable value.
std::tuple<std::string, std::string, int> Fields(const WallpaperOptions& o) {
  return {o.wallpaper_dir, o.current_wallpaper, o.choice_method};
}

// The text three single key updates in a row make of `text`: what one save must write.
std::string UpdatedKeyByKey(std::string text, const WallpaperOptions& target) {
  text = *ini::UpdateValue(text, "General", "WDir", target.wallpaper_dir);
  text = *ini::UpdateValue(text, "General", "WCur", target.current_wallpaper);
  return *ini::UpdateValue(text, "General", "WChM", std::to_string(target.choice_method));
}

// What the file may hold at any moment, with the settings each state stands for: the start, then
// after each whole save of saves alternating between A and B, until nothing new comes. A state
// with only some of a save's keys is a torn save.
std::map<std::string, WallpaperOptions> ValidStates() {
  std::map<std::string, WallpaperOptions> states;
  std::string text = kStartText;
  states.emplace(text, kStartOptions);
  for (int save = 0; save < 4; ++save) {
    const WallpaperOptions& target = save % 2 == 0 ? kSaveA : kSaveB;
    text = UpdatedKeyByKey(text, target);
    states.emplace(text, target);
  }
  return states;
}

std::vector<std::string> TempFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != "dorvane.ini") names.push_back(name);
  }
  return names;
}

class SettingsCrashTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("dorvane.ini", kStartText); }

  std::string FileText() const { return dir_.Read("dorvane.ini"); }
  std::string Path() const { return dir_.Path() + "dorvane.ini"; }
  void Save(const WallpaperOptions& options) const { SaveOptions(Path(), options); }
  WallpaperOptions Load() const { return LoadOptions(Path(), ""); }

  test::TempDir dir_;
};

TEST_F(SettingsCrashTest, FullSavesKeepUnknownLines) {
  Save(kSaveA);
  EXPECT_EQ(FileText(), UpdatedKeyByKey(kStartText, kSaveA));
  EXPECT_EQ(FileText(),
            "; Dorvane settings, edited by hand\r\n"
            "[Other]\r\n"
            "WDir=not ours\r\n"
            "\r\n"
            "[general]\r\n"
            "wdir=/pictures/a/\r\n"
            "Unknown=keep me\n"
            "WChM=0\r\n"
            "WCur=/pictures/a/one.bmp\r\n"
            "\r\n"
            "[Tail]\r\n"
            "x=1");
  EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
}

TEST_F(SettingsCrashTest, SaveKilledAtRandomMomentsLeavesAWholeState) {
  const std::map<std::string, WallpaperOptions> states = ValidStates();

  // Kill within a few saves' time, so that the kills spread over every step of a save.
  const Clock::time_point timing_start = Clock::now();
  for (int i = 0; i < 3; ++i) {
    Save(i % 2 == 0 ? kSaveA : kSaveB);
  }
  const auto save_time = (Clock::now() - timing_start) / 3;
  const auto window = std::clamp<Clock::duration>(3 * save_time, std::chrono::milliseconds(1),
                                                  std::chrono::milliseconds(50));

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<Clock::rep> delay(0, window.count());

  std::map<std::string, int> seen;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(4);
  int rounds = 0;
  for (; rounds < 200 && Clock::now() < deadline; ++rounds) {
    dir_.Write("dorvane.ini", kStartText);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      for (unsigned save = 0;; ++save) {
        try {
          Save(save % 2 == 0 ? kSaveA : kSaveB);
        } catch (...) {
          ::_exit(2);
        }
      }
    }
    std::this_thread::sleep_for(Clock::duration(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving process ended by itself, status " << status;

    const std::string text = FileText();
    const auto state = states.find(text);
    ASSERT_NE(state, states.end()) << "torn settings file after round " << rounds << ":\n" << text;
    for (const std::string& line : kUnknownLines) {
      EXPECT_NE(text.find(line), std::string::npos) << "lost: " << line;
    }
    // Temporary files a kill left behind must not change what is read.
    EXPECT_EQ(Fields(Load()), Fields(state->second)) << "read after round " << rounds;
    ++seen[text];
  }
  EXPECT_GE(rounds, 20);
  EXPECT_GE(seen.size(), 2u) << "every kill found the file in the same state";
  const std::size_t leftovers = TempFilesIn(dir_.Path()).size();
  RecordProperty("rounds", rounds);
  RecordProperty("states_seen", static_cast<int>(seen.size()));
  RecordProperty("temporary_files_left", static_cast<int>(leftovers));

  // The next save works as usual beside any leftovers.
  Save(kSaveB);
  EXPECT_EQ(Fields(Load()), Fields(kSaveB));
}

struct WriteLimitCase {
  const char* name;
  WallpaperOptions save;
  // The file size limit, from the sizes the file has after the first and after the second update.
  std::size_t (*limit)(std::size_t after_first, std::size_t after_second);
};

void PrintTo(const WriteLimitCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsWriteLimitTest : public SettingsCrashTest,
                               public ::testing::WithParamInterface<WriteLimitCase> {};

// The system refuses to write past a file size limit (EFBIG, SIGXFSZ ignored), in the middle of the
// new content: the save fails with the message of a refused write and leaves the file as it was,
// even where the keys before the one that outgrew the limit would have fitted, and no temporary
// file stays behind.
TEST_P(SettingsWriteLimitTest, WriteStoppedPartWayFailsAndKeepsTheFile) {
  const WriteLimitCase& c = GetParam();
  const std::string after_first =
      *ini::UpdateValue(kStartText, "General", "WDir", c.save.wallpaper_dir);
  const std::string after_second =
      *ini::UpdateValue(after_first, "General", "WCur", c.save.current_wallpaper);
  const std::size_t limit = c.limit(after_first.size(), after_second.size());

  const ChildOutcome child = RunInChild([&](std::string& message) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit size_limit{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &size_limit) != 0) return 5;
    try {
      Save(c.save);
    } catch (const IniWriteError& error) {
      message = error.what();
      return 0;
    } catch (...) {
      return 3;
    }
    return 4;  // no failure at all
  });
  const std::string& message = child.text;
  const int status = child.status;
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  ASSERT_EQ(WEXITSTATUS(status), 0)
      << "3: other failure, 4: no failure, 5: no limit, 6: message lost";

  EXPECT_EQ(message, "Unable to write to " + dir_.Path() + "dorvane.ini");
  EXPECT_EQ(FileText(), kStartText);
  EXPECT_TRUE(TempFilesIn(dir_.Path()).empty());
}

const std::string kLongPath = "/pictures/" + std::string(400, 'p') + ".bmp";

INSTANTIATE_TEST_SUITE_P(
    FileSizeLimit, SettingsWriteLimitTest,
    ::testing::Values(WriteLimitCase{"FirstKey",
                                     {"/pictures/a/", "/pictures/a/one.bmp", 0, ""},
                                     [](std::size_t first, std::size_t) { return first / 2; }},
                      WriteLimitCase{"SecondKeyPastTheLimit",
                                     {"/pictures/a/", kLongPath, 0, ""},
                                     [](std::size_t first, std::size_t second) {
                                       return (first + second) / 2;
                                     }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace dorvane
