#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/file_bytes.h"

namespace dorvane::platform {
namespace {

// Large pictures go to memory mapped in huge pages where the system offers them: taking a
// wallpaper's 100 MB in 4 KB pages costs more than reading it.
constexpr std::size_t kLargeBuffer = std::size_t{8} << 20;

std::shared_ptr<uint8_t[]> Allocate(std::size_t size) {
  if (size >= kLargeBuffer) {
    void* memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED) {
      ::madvise(memory, size, MADV_HUGEPAGE);
      return std::shared_ptr<uint8_t[]>(static_cast<uint8_t*>(memory),
                                        [size](uint8_t* p) { ::munmap(p, size); });
    }
  }
  return std::shared_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
}

}  // namespace

std::optional<FileBytes> ReadFileBytes(const std::string& path, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat info;
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
    return std::nullopt;
  }
  FileBytes bytes;
  bytes.size = static_cast<std::size_t>(info.st_size);
  bytes.data = Allocate(bytes.size);
  if (!bytes.data) {
    reason = std::strerror(ENOMEM);
    return std::nullopt;
  }
  std::size_t done = 0;
  while (done < bytes.size) {
    const ssize_t n = ::read(fd, bytes.data.get() + done, bytes.size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;  // the file shrank meanwhile
    done += static_cast<std::size_t>(n);
  }
  bytes.size = done;
  return bytes;
}

}  // namespace dorvane::platform
