/*
 * Creates a scratch directory whose name is unique to the test and the run. Tests can write, read
 * and add sub-directories under it, and the whole tree is deleted when the object ends.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/path.h"

namespace dorvane::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // The counter keeps several TempDirs in one test apart, and the test name shows whose folder it
  // is. The hash of the working directory keeps runs started from different folders apart.
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path base =
      fs::temp_directory_path() /
      ("dorvane-test-" + std::string(info ? info->name() : "x") + "-" + std::to_string(counter++) +
       "-" + std::to_string(std::hash<std::string>{}(fs::current_path().string())));
  // Leftovers from an earlier run under the same name are removed before the directory is made.
  fs::remove_all(base);
  fs::create_directories(base);
  path_ = base.string() + kPathSeparator;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(fs::path(path_), ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
  out << content;
  return path_ + name;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string TempDir::MakeDir(const std::string& name) const {
  fs::create_directories(path_ + name);
  return path_ + name;
}

}  // namespace dorvane::test
