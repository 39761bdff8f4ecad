#pragma once

#include <cstddef>

namespace dorvane::platform {

// Memory for large pixel buffers, straight from the system: zero-filled, and in large pages where
// the system offers them on request (Linux's transparent huge pages), so that writing a buffer of
// tens of megabytes the first time costs a few page faults instead of thousands. Nothing when the
// memory cannot be had. Freed with the size it was asked for.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* at, std::size_t bytes);

}  // namespace dorvane::platform
