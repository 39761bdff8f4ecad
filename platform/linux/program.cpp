/*
 * Linux answers for two program helpers: no single command-line text, and a seed from the steady
 * clock's ticks, truncated to unsigned.
 */
#include "platform/program.h"

#include <chrono>

namespace dorvane::platform {

Result<std::string> NativeCommandLine() {
  return Failure{"read the command line as one text", "the system passes the words already split",
                 FailureKind::kUnsupported};
}

unsigned ClockSeed() {
  return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace dorvane::platform
