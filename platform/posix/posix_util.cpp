/*
 * Carries out the POSIX helpers: reads and writes that loop until done and retry on signals, errno
 * mapped to a failure kind, and a PATH search.
 */
#include "platform/posix/posix_util.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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
    // A write of zero bytes also returns false, so the loop cannot spin without progress.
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
    // At the end of input the count so far is returned, which may be less than size. A read error
    // after some bytes still returns -1 and drops them.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

Failure PosixError(std::string context, int error) {
  FailureKind kind = FailureKind::kOther;
  if (error == ENOENT || error == ENOTDIR) kind = FailureKind::kNotFound;
  // Only EACCES and EPERM mean access denied; every other errno besides the not-found pair stays
  // kOther.
  if (error == EACCES || error == EPERM) kind = FailureKind::kAccessDenied;
  return Failure{std::move(context), std::strerror(error), kind, error};
}

std::string FindInPath(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // An empty PATH entry, as in "/bin::/usr/bin" or a trailing colon, stands for the current
    // folder.
    std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + '/';
    candidate += name;
    struct stat info;
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) return std::string();
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace dorvane::platform::posix
