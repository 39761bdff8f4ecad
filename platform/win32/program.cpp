/*
 * Win32 sources for the process's raw command line and for a seed from the performance counter,
 * else the tick count.
 */
#include "platform/program.h"

#include <windows.h>

namespace dorvane::platform {

Result<std::string> NativeCommandLine() {
  return std::string(::GetCommandLineA());
}

unsigned ClockSeed() {
  LARGE_INTEGER counter;
  if (::QueryPerformanceCounter(&counter)) return static_cast<unsigned>(counter.QuadPart);
  return static_cast<unsigned>(::GetTickCount());
}

}  // namespace dorvane::platform
