// Reading picture files on Linux: files are mapped, and only a fault inside a mapped file that
// shrank is caught; every other SIGBUS ends the program as it would without the handler.
#include "platform/file_bytes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace dorvane::platform {
namespace {

constexpr std::size_t kSize = 3 * 4096 + 100;

std::string Content() {
  std::string content(kSize, '\0');
  for (std::size_t i = 0; i < kSize; ++i) content[i] = static_cast<char>('a' + i % 26);
  return content;
}

void Shrink(const std::string& path, off_t size) {
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

TEST(ReadFileBytes, AMappedFileThatShrinksReadsAsZerosBeyondItsNewEnd) {
  test::TempDir dir;
  const std::string path = dir.Write("p.bmp", Content());
  const Result<FileBytes> bytes = ReadFileBytes(path);
  ASSERT_TRUE(bytes) << bytes.failure().Describe();
  ASSERT_EQ(bytes->size, kSize);
  Shrink(path, 4096);
  const std::string seen(reinterpret_cast<const char*>(bytes->data.get()), bytes->size);
  EXPECT_EQ(seen.substr(0, 4096), Content().substr(0, 4096));
  EXPECT_EQ(seen.substr(4096), std::string(kSize - 4096, '\0'));
}

// The resident memory of the mapping that holds `address`, from /proc/self/smaps.
long MappedKib(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find(':') > 8) {
      inside = at >= start && at < end;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      return std::atol(line.c_str() + 4);
    }
  }
  return -1;
}

// Forgotten pages of a mapped file leave the process's memory and read the same again; bytes that
// are not a mapped file's (here a string's, as a file read into memory is held) are left alone.
TEST(ForgetFileBytes, DropsOnlyAMappedFilesPagesWhichReadTheSameAgain) {
  test::TempDir dir;
  const std::string path = dir.Write("p.jpg", Content());
  const Result<FileBytes> bytes = ReadFileBytes(path);
  ASSERT_TRUE(bytes) << bytes.failure().Describe();
  const auto* data = bytes->data.get();
  const std::string before(reinterpret_cast<const char*>(data), bytes->size);
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  EXPECT_EQ(MappedKib(data), (bytes->size + page - 1) / page * page / 1024);
  ForgetFileBytes(data, 0, bytes->size);
  // Whole pages only: the last, partly the file's, stays.
  EXPECT_EQ(MappedKib(data), page / 1024);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), bytes->size), before);

  std::string held = Content();
  ForgetFileBytes(reinterpret_cast<const uint8_t*>(held.data()), 0, held.size());
  EXPECT_EQ(held, Content());
}

// A pass over a mapped file's bytes reads them from the file: the mapping's pages stay out of
// memory, and a part the file lost since reads as zeros, as through the mapping. Bytes held in
// memory are handed back where they lie.
TEST(ReadFileBytesOnce, ReadsAMappedFileWithoutItsPagesAndMemoryInPlace) {
  test::TempDir dir;
  const std::string path = dir.Write("p.bmp", Content());
  const Result<FileBytes> bytes = ReadFileBytes(path);
  ASSERT_TRUE(bytes) << bytes.failure().Describe();
  const auto* data = bytes->data.get();
  std::vector<uint8_t> buffer;
  const auto text = [](const uint8_t* at, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(at), size);
  };
  const uint8_t* read = ReadFileBytesOnce(data, 10, kSize - 5, buffer);
  EXPECT_EQ(read, buffer.data());
  EXPECT_EQ(text(read, kSize - 15), Content().substr(10, kSize - 15));
  EXPECT_EQ(MappedKib(data), 0);

  Shrink(path, 4096);
  read = ReadFileBytesOnce(data, 4000, 4200, buffer);
  EXPECT_EQ(text(read, 200), Content().substr(4000, 96) + std::string(104, '\0'));

  const std::string held = Content();
  const auto* held_data = reinterpret_cast<const uint8_t*>(held.data());
  EXPECT_EQ(ReadFileBytesOnce(held_data, 7, 20, buffer), held_data + 7);
}

TEST(ReadFileBytes, APipeIsRefusedAtOnceWithoutAWriter) {
  test::TempDir dir;
  const std::string path = dir.Path() + "a.bmp";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  const Result<FileBytes> bytes = ReadFileBytes(path);
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.failure().reason, "Not a regular file");
  EXPECT_EQ(bytes.failure().context, "open " + path);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The death tests run in a fresh process each, so that the handler is installed there first, with
// the default action before it whatever the test program itself (or a sanitizer) set.
class SigbusTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // Maps a file through ReadFileBytes, which installs the handler.
  static FileBytes MapWithHandler(const test::TempDir& dir) {
    ::signal(SIGBUS, SIG_DFL);
    Result<FileBytes> bytes = ReadFileBytes(dir.Write("p.bmp", Content()));
    if (!bytes) std::abort();
    return std::move(*bytes);
  }
};

TEST_F(SigbusTest, ASigbusSentByAProcessStillEndsTheProgram) {
  test::TempDir dir;
  EXPECT_EXIT(
      {
        const FileBytes bytes = MapWithHandler(dir);
        ::kill(::getpid(), SIGBUS);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGBUS), "");
}

TEST_F(SigbusTest, AFaultOutsideTheMappedPicturesStillEndsTheProgram) {
  test::TempDir dir;
  EXPECT_EXIT(
      {
        const FileBytes bytes = MapWithHandler(dir);
        // A mapping of the program's own, not a picture: its fault is a real error.
        const std::string other = dir.Write("other", Content());
        const int fd = ::open(other.c_str(), O_RDONLY);
        const auto* mapped =
            static_cast<const volatile char*>(::mmap(nullptr, kSize, PROT_READ, MAP_SHARED, fd, 0));
        if (::truncate(other.c_str(), 0) != 0) std::_Exit(2);
        const char c = mapped[kSize - 1];
        std::_Exit(c == 0 ? 3 : 4);
      },
      ::testing::KilledBySignal(SIGBUS), "");
}

volatile sig_atomic_t sent_signals = 0;

// A handler the program had before: it gets the signals that are not faults in pictures, and the
// pictures stay protected afterwards.
TEST_F(SigbusTest, AnEarlierHandlerGetsSentSignalsAndPicturesStayProtected) {
  test::TempDir dir;
  EXPECT_EXIT(
      {
        ::signal(SIGBUS, [](int) { sent_signals = sent_signals + 1; });
        const std::string path = dir.Write("p.bmp", Content());
        Result<FileBytes> bytes = ReadFileBytes(path);
        if (!bytes) std::_Exit(2);
        ::kill(::getpid(), SIGBUS);
        ::kill(::getpid(), SIGBUS);
        if (::truncate(path.c_str(), 0) != 0) std::_Exit(3);
        const auto* data = reinterpret_cast<const volatile uint8_t*>(bytes->data.get());
        const bool zeros = data[0] == 0 && data[kSize - 1] == 0;
        std::_Exit(sent_signals == 2 && zeros ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace dorvane::platform
