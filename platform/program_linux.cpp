/*
 * Linux program helpers: no single command-line text, and a seed from the steady clock.
 */
#include <chrono>

#include "platform/program.h"

namespace dorvane::platform {

std::optional<std::string> NativeCommandLine() {
  return std::nullopt;
}

unsigned ClockSeed() {
  return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace dorvane::platform
