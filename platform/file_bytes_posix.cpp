#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/file_bytes.h"

namespace dorvane::platform {
namespace {

// The mapped files, so that the SIGBUS handler can tell a read past the end of a file that shrank
// after it was mapped from any other fault. Slots hold start and length; 0 marks a free slot.
struct MappedRegion {
  std::atomic<uintptr_t> start{0};
  std::atomic<std::size_t> length{0};
};
std::array<MappedRegion, 64> regions;
struct sigaction previous_sigbus;
uintptr_t page_size = 4096;

// Puts a page of zeros where a vanished part of a mapped file was, and lets the read go on.
void OnSigbus(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (const MappedRegion& region : regions) {
    const uintptr_t start = region.start.load(std::memory_order_acquire);
    if (start == 0 || address < start || address - start >= region.length.load()) continue;
    void* page = reinterpret_cast<void*>(address & ~(page_size - 1));
    if (::mmap(page, page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      return;
    }
  }
  // Not ours: whoever handled it before, or the default, which ends the program.
  if (previous_sigbus.sa_flags & SA_SIGINFO) {
    if (previous_sigbus.sa_sigaction != nullptr)
      previous_sigbus.sa_sigaction(signal, info, context);
    return;
  }
  if (previous_sigbus.sa_handler != SIG_IGN && previous_sigbus.sa_handler != SIG_DFL &&
      previous_sigbus.sa_handler != nullptr) {
    previous_sigbus.sa_handler(signal);
    return;
  }
  ::sigaction(SIGBUS, &previous_sigbus, nullptr);  // the fault repeats under the default action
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

MappedRegion* Register(const void* start, std::size_t length) {
  for (MappedRegion& region : regions) {
    uintptr_t expected = 0;
    if (region.start.compare_exchange_strong(expected, reinterpret_cast<uintptr_t>(start))) {
      region.length.store(length);
      return &region;
    }
  }
  return nullptr;
}

struct Closer {
  int fd;
  ~Closer() { ::close(fd); }
};

// The whole file read into memory, for what cannot be mapped (or when no slot is left).
std::optional<FileBytes> ReadIntoMemory(int fd, std::size_t size, std::string& reason) {
  std::shared_ptr<uint8_t> data(new (std::nothrow) uint8_t[size == 0 ? 1 : size],
                                std::default_delete<uint8_t[]>());
  if (!data) {
    reason = std::strerror(ENOMEM);
    return std::nullopt;
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data.get() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;  // the file shrank meanwhile
    done += static_cast<std::size_t>(n);
  }
  return FileBytes{std::move(data), done};
}

}  // namespace

std::optional<FileBytes> ReadFileBytes(const std::string& path, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  const Closer closer{fd};

  struct stat info;
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  if (!S_ISREG(info.st_mode) || size == 0) return ReadIntoMemory(fd, size, reason);

  InstallSigbusHandler();
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapping == MAP_FAILED) return ReadIntoMemory(fd, size, reason);
  MappedRegion* region = Register(mapping, size);
  if (region == nullptr) {
    ::munmap(mapping, size);
    return ReadIntoMemory(fd, size, reason);
  }
  std::shared_ptr<const uint8_t> data(static_cast<const uint8_t*>(mapping),
                                      [region, size](const uint8_t* start) {
                                        ::munmap(const_cast<uint8_t*>(start), size);
                                        region->start.store(0, std::memory_order_release);
                                      });
  return FileBytes{std::move(data), size};
}

}  // namespace dorvane::platform
