#include "platform/large_memory.h"

#include <sys/mman.h>

namespace dorvane::platform {

void* AllocateLarge(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  // Only a hint: without huge pages the memory is the same, in small pages.
  ::madvise(at, bytes, MADV_HUGEPAGE);
  return at;
}

void FreeLarge(void* at, std::size_t bytes) {
  if (at != nullptr) ::munmap(at, bytes);
}

}  // namespace dorvane::platform
