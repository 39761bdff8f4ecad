#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/file_bytes.h"

namespace dorvane::platform {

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
  bytes.data.reset(new (std::nothrow) uint8_t[bytes.size == 0 ? 1 : bytes.size]);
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
