#pragma once

#include <cstdint>

// Numbers stored in a file's bytes, in the two orders picture formats use. The caller has checked
// that `bytes` (at most 4) bytes lie at `p`.
namespace dorvane::picture {

inline uint32_t BigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

inline uint32_t LittleEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

}  // namespace dorvane::picture
