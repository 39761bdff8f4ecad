#include "platform/file_bytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <new>
#include <optional>

#include "platform/posix/posix_util.h"

namespace dorvane::platform {
namespace {

// The mapped files, so that the SIGBUS handler can tell a read past the end of a file that shrank
// after it was mapped from any other fault. A slot is claimed, its length set, then its start
// published; a start of 0 marks a slot the handler ignores.
struct MappedRegion {
  std::atomic<bool> claimed{false};
  std::atomic<uintptr_t> start{0};
  std::atomic<std::size_t> length{0};
  // The file, open while it is mapped, for reads that pass over its pages.
  std::atomic<int> fd{-1};
};
std::array<MappedRegion, 64> regions;
struct sigaction previous_sigbus;
uintptr_t page_size = 4096;

constexpr const char* kNotRegularFile = "Not a regular file";

// Puts a page of zeros where a vanished part of a mapped file was, and lets the read go on.
bool ReplaceWithZeros(const siginfo_t* info) {
  // Only the kernel's report of a fault on a mapped page; never a signal sent by a process.
  if (info->si_code != BUS_ADRERR && info->si_code != BUS_OBJERR) return false;
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (const MappedRegion& region : regions) {
    const uintptr_t start = region.start.load(std::memory_order_acquire);
    if (start == 0 || address < start || address - start >= region.length.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(page_size - 1));
    return ::mmap(page, page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
           MAP_FAILED;
  }
  return false;
}

void OnSigbus(int signal, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  if (ReplaceWithZeros(info)) {
    errno = saved_errno;
    return;
  }
  // Not ours: whoever handled it before, or what the signal did before.
  if ((previous_sigbus.sa_flags & SA_SIGINFO) != 0 && previous_sigbus.sa_sigaction != nullptr) {
    previous_sigbus.sa_sigaction(signal, info, context);
  } else if ((previous_sigbus.sa_flags & SA_SIGINFO) == 0 &&
             previous_sigbus.sa_handler != SIG_DFL && previous_sigbus.sa_handler != SIG_IGN &&
             previous_sigbus.sa_handler != nullptr) {
    previous_sigbus.sa_handler(signal);
  } else if ((previous_sigbus.sa_flags & SA_SIGINFO) == 0 &&
             previous_sigbus.sa_handler == SIG_IGN && info->si_code <= 0) {
    // A sent signal that was ignored before stays ignored.
  } else {
    // The default action ends the program: a fault repeats as the handler returns, a sent signal
    // is raised anew (it is delivered once the handler returns and unblocks it).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
    if (info->si_code <= 0) ::raise(SIGBUS);
  }
  errno = saved_errno;
}

void InstallSigbusHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    page_size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnSigbus;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous_sigbus);
  });
}

MappedRegion* Register(const void* start, std::size_t length, int fd) {
  for (MappedRegion& region : regions) {
    bool expected = false;
    if (region.claimed.compare_exchange_strong(expected, true)) {
      region.length.store(length);
      region.fd.store(fd);
      region.start.store(reinterpret_cast<uintptr_t>(start), std::memory_order_release);
      return &region;
    }
  }
  return nullptr;
}

void Unregister(MappedRegion& region) {
  region.start.store(0, std::memory_order_release);
  ::close(region.fd.exchange(-1));
  region.claimed.store(false, std::memory_order_release);
}

// The whole file read into memory, for what cannot be mapped (or when no slot is left).
Result<FileBytes> ReadIntoMemory(int fd, std::size_t size, const std::string& path) {
  std::shared_ptr<uint8_t> data(new (std::nothrow) uint8_t[size == 0 ? 1 : size],
                                std::default_delete<uint8_t[]>());
  if (!data) return posix::PosixError("read " + path, ENOMEM);
  // Less than `size` when the file shrank meanwhile.
  const long done = posix::ReadUpTo(fd, data.get(), size);
  if (done < 0) return posix::PosixError("read " + path, errno);
  return FileBytes{std::move(data), static_cast<std::size_t>(done)};
}

// Nothing for a regular file; for anything else the reason it cannot be read as a picture.
std::optional<Failure> NotRegularFile(const struct stat& info, const std::string& path) {
  if (S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISDIR(info.st_mode)) return posix::PosixError("open " + path, EISDIR);
  return Failure{"open " + path, kNotRegularFile};
}

}  // namespace

Result<FileBytes> ReadFileBytes(const std::string& path) {
  // A pipe or a device is refused before it is opened (opening one may wait for a writer, or
  // act on the device), and again after, should the name have changed meanwhile. The open never
  // waits: O_NONBLOCK does not change how a regular file reads.
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) {
    if (std::optional<Failure> refused = NotRegularFile(info, path)) return std::move(*refused);
  }
  posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) return posix::PosixError("open " + path, errno);
  if (::fstat(fd.Get(), &info) != 0) return posix::PosixError("open " + path, errno);
  if (std::optional<Failure> refused = NotRegularFile(info, path)) return std::move(*refused);
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) return ReadIntoMemory(fd.Get(), size, path);

  InstallSigbusHandler();
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
  if (mapping == MAP_FAILED) return ReadIntoMemory(fd.Get(), size, path);
  MappedRegion* region = Register(mapping, size, fd.Get());
  if (region == nullptr) {
    ::munmap(mapping, size);
    return ReadIntoMemory(fd.Get(), size, path);
  }
  fd.Release();  // the region's now, closed with the mapping
  std::shared_ptr<const uint8_t> data(static_cast<const uint8_t*>(mapping),
                                      [region, size](const uint8_t* start) {
                                        // Forgotten first: the range may be mapped anew at once.
                                        region->start.store(0, std::memory_order_release);
                                        ::munmap(const_cast<uint8_t*>(start), size);
                                        Unregister(*region);
                                      });
  return FileBytes{std::move(data), size};
}

// The mapped file that bytes [first, last) lie in; nullptr where they are not a mapped file's.
const MappedRegion* MappedRegionOf(uintptr_t first, uintptr_t last) {
  for (const MappedRegion& region : regions) {
    const uintptr_t start = region.start.load(std::memory_order_acquire);
    if (start != 0 && first >= start && last <= start + region.length.load()) return &region;
  }
  return nullptr;
}

void ForgetFileBytes(const uint8_t* data, std::size_t from, std::size_t to) {
  if (data == nullptr || from >= to) return;
  const auto first = reinterpret_cast<uintptr_t>(data) + from;
  const auto last = reinterpret_cast<uintptr_t>(data) + to;
  // Only within a file this program mapped: dropping the pages of memory it holds would lose them.
  if (MappedRegionOf(first, last) == nullptr) return;
  const uintptr_t begin = (first + page_size - 1) & ~(page_size - 1);
  const uintptr_t end = last & ~(page_size - 1);
  if (begin < end) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

const uint8_t* ReadFileBytesOnce(const uint8_t* data, std::size_t from, std::size_t to,
                                 std::vector<uint8_t>& buffer) {
  if (data == nullptr || from >= to) return data + from;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const MappedRegion* region = MappedRegionOf(start + from, start + to);
  if (region == nullptr) return data + from;
  // A mapping's first touch of each page is what costs most, not the copy: read() skips it.
  buffer.resize(to - from);
  const int fd = region->fd.load();
  const auto offset = static_cast<off_t>(start + from - region->start.load());
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = posix::RetryOnInterrupt([&] {
      return ::pread(fd, buffer.data() + done, buffer.size() - done,
                     offset + static_cast<off_t>(done));
    });
    if (got <= 0) break;  // the end of a file that shrank, or a failing disk: zeros, as mapped
    done += static_cast<std::size_t>(got);
  }
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(done), buffer.end(), uint8_t{0});
  return buffer.data();
}

}  // namespace dorvane::platform
