/*
 * Runs SystemShell().OpenAddress against a scripted xdg-open put first on PATH. It checks that the
 * address arrives as one argument with its shell characters intact, that the call returns before
 * the opener ends, and that the opener ends up with a parent other than this process. It also
 * checks that a missing opener is reported on standard error. The fixture saves PATH in SetUp and
 * restores it in TearDown, so each test may replace it freely.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/filesystem.h"
#include "platform/shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane::platform {
namespace {

// Tries up to 200 times at 100 ms intervals, about 20 seconds in all, and returns the first
// successful read, or nullopt if the file never appears.
std::optional<std::string> WaitForFile(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    if (auto content = ReadWholeFile(path)) return content;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

class OpenAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* path = std::getenv("PATH")) old_path_ = path;
  }
  void TearDown() override { ::setenv("PATH", old_path_.c_str(), 1); }

  // Puts an opener in front of PATH that records its arguments and its parent, then waits until
  // the test lets it go, so that a caller waiting for it would hang.
  void InstallOpener() {
    // The script writes args.tmp and then renames it to args, so WaitForFile never reads a
    // half-written argument list.
    const std::string script = bin_.Write("xdg-open",
                                          "#!/bin/sh\n"
                                          "dir=$(dirname \"$0\")\n"
                                          "printf '%s\\0' \"$@\" >\"$dir/args.tmp\"\n"
                                          "mv \"$dir/args.tmp\" \"$dir/args\"\n"
                                          "while [ ! -e \"$dir/release\" ]; do sleep 0.05; done\n"
                                          "echo $PPID >\"$dir/parent\"\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    ::setenv("PATH", (bin_.Path() + ":" + old_path_).c_str(), 1);
  }

  test::TempDir bin_;
  std::string old_path_;
};

TEST_F(OpenAddressTest, OpenerGetsTheAddressAsOneArgumentAndRunsOnItsOwn) {
  InstallOpener();
  // Spaces, quotes, backticks, $(...), ; and | would be split or run by any pass through a shell;
  // the script ends each argument with a NUL, so one intact argument reads back as the address
  // plus a single '\0'.
  const std::string address = "https://example.org/a b?q=$(id)&r='s'`t`;u|v\"w\\x %20";
  SystemShell().OpenAddress(address);  // returns while the opener still runs

  EXPECT_EQ(WaitForFile(bin_.Path() + "args"), address + '\0');
  bin_.Write("release");
  const auto parent = WaitForFile(bin_.Path() + "parent");
  ASSERT_TRUE(parent.has_value());
  // The opener writes $PPID only after release, by which time OpenAddress has long returned.
  EXPECT_NE(std::stol(*parent), static_cast<long>(::getpid()));  // not left to this process
}

TEST_F(OpenAddressTest, MissingOpenerIsReportedOnStandardError) {
  ::setenv("PATH", bin_.Path().c_str(), 1);
  testing::internal::CaptureStderr();
  SystemShell().OpenAddress("mailto:someone@example.org");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dorvane: could not start xdg-open for mailto:someone@example.org\n");
}

}  // namespace
}  // namespace dorvane::platform
