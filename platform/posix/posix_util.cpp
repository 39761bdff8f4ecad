#include "platform/posix/posix_util.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace dorvane::platform::posix {

bool FdTraits::Close(int fd) {
  return ::close(fd) == 0;
}

bool WriteAll(int fd, std::string_view data, Sink sink) {
  while (!data.empty()) {
    const ssize_t n = RetryOnInterrupt([&] {
      return sink == Sink::kSocket ? ::send(fd, data.data(), data.size(), MSG_NOSIGNAL)
                                   : ::write(fd, data.data(), data.size());
    });
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

long ReadUpTo(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = RetryOnInterrupt([&] { return ::read(fd, bytes + done, size - done); });
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

Failure PosixError(std::string context, int error) {
  FailureKind kind = FailureKind::kOther;
  if (error == ENOENT || error == ENOTDIR) kind = FailureKind::kNotFound;
  if (error == EACCES || error == EPERM) kind = FailureKind::kAccessDenied;
  return Failure{std::move(context), std::strerror(error), kind, error};
}

}  // namespace dorvane::platform::posix
