#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/unique_handle.h"

// Helpers shared by the POSIX files of the platform layer; included only by them.
namespace dorvane::platform::posix {

// A file descriptor; any negative value owns nothing.
struct FdTraits {
  using Handle = int;
  static constexpr int Invalid() { return -1; }
  static bool Valid(int fd) { return fd >= 0; }
  static bool Close(int fd);
};
// Owns a file descriptor and closes it at the end of its scope.
using UniqueFd = UniqueHandle<FdTraits>;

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

// Where the program `name` runs from: itself when it holds a '/', else the first regular,
// executable file of that name in PATH's folders; empty when there is none. Searched before a
// fork, since only async-signal-safe calls may follow one in a process with other threads.
std::string FindInPath(std::string_view name);

// The failure `error` (an errno value) means for the attempt `context`.
Failure PosixError(std::string context, int error);

}  // namespace dorvane::platform::posix
