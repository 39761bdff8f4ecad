#include "platform/large_memory.h"

#include <windows.h>

namespace dorvane::platform {

void* AllocateLarge(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  // Large pages need a privilege a user rarely has; committed pages are zero-filled as well.
  return ::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeLarge(void* at, std::size_t) {
  if (at != nullptr) ::VirtualFree(at, 0, MEM_RELEASE);
}

}  // namespace dorvane::platform
