#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"

// Helpers shared by the POSIX files of the platform layer; included only by them.
namespace dorvane::platform::posix {

// Owns a file descriptor and closes it at the end of its scope.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Hands the descriptor over without closing it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; false when closing failed, which for a written file can mean lost data.
  bool Close();

 private:
  int fd_;
};

// Calls `call` again for as long as a signal interrupts it; returns its last result.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

// How WriteAll hands bytes to the descriptor: write(2), or send(2) for a socket whose peer may
// have gone (a broken connection fails with EPIPE instead of raising SIGPIPE).
enum class Sink { kFile, kSocket };

// Writes all of `data`; false when a write fails or writes nothing, errno telling why.
bool WriteAll(int fd, std::string_view data, Sink sink = Sink::kFile);

// Reads until `size` bytes are in or the input ends; the count read, or -1 with errno set.
long ReadUpTo(int fd, void* data, std::size_t size);

// The failure `error` (an errno value) means for the attempt `context`.
Failure PosixError(std::string context, int error);

}  // namespace dorvane::platform::posix
