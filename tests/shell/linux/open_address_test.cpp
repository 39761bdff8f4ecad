#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/filesystem.h"
#include "shell/linux/address_opener.h"
#include "shell/system_shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane::shell {
namespace {

std::optional<std::string> WaitForFile(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    if (auto content = platform::ReadWholeFile(path)) return *content;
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
  const std::string address = "https://example.org/a b?q=$(id)&r='s'`t`;u|v\"w\\x %20";
  EXPECT_TRUE(SystemShell().OpenAddress(address));  // returns while the opener still runs

  EXPECT_EQ(WaitForFile(bin_.Path() + "args"), linux_desktop::AddressUrl(address) + '\0');
  bin_.Write("release");
  const auto parent = WaitForFile(bin_.Path() + "parent");
  ASSERT_TRUE(parent.has_value());
  EXPECT_NE(std::stol(*parent), static_cast<long>(::getpid()));  // not left to this process
}

// Addresses reach the opener as URLs: a bare host as a web address, the rest as they are with
// what a URL cannot hold percent-encoded.
TEST(AddressUrl, MakesWebAddressesOfBareHosts) {
  const struct {
    const char* address;
    const char* url;
  } cases[] = {
      {"www.example.org", "http://www.example.org"},
      {"example.org/a b", "http://example.org/a%20b"},
      {"https://example.org/x", "https://example.org/x"},
      {"mailto:contact@example.org", "mailto:contact@example.org"},
      {"https://example.org/a b?q=$(id)&r='s'`t`;u|v\"w\\x %20",
       "https://example.org/a%20b?q=$(id)&r='s'%60t%60;u%7Cv%22w%5Cx%20%20"},
  };
  for (const auto& c : cases) EXPECT_EQ(linux_desktop::AddressUrl(c.address), c.url) << c.address;
}

TEST_F(OpenAddressTest, TheAboutBoxesWebAddressReachesTheOpenerAsAWebAddress) {
  InstallOpener();
  EXPECT_TRUE(SystemShell().OpenAddress("www.example.org"));
  EXPECT_EQ(WaitForFile(bin_.Path() + "args"), std::string("http://www.example.org") + '\0');
  bin_.Write("release");
  EXPECT_TRUE(WaitForFile(bin_.Path() + "parent").has_value());  // gone before its folder
}

// The failure names the opener and the address as it was handed on, and says why.
TEST_F(OpenAddressTest, MissingOpenerIsReported) {
  ::setenv("PATH", bin_.Path().c_str(), 1);
  const Result<void> opened = SystemShell().OpenAddress("mailto:someone@example.org");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.failure().Describe(),
            "start xdg-open for mailto:someone@example.org: it is not found in PATH");
  EXPECT_EQ(opened.failure().kind, FailureKind::kNotFound);
}

}  // namespace
}  // namespace dorvane::shell
