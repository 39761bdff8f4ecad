#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "picture/byte_order.h"

namespace dorvane::picture {

// One marker segment of a JPEG's header that has a length field: its marker, where it starts (at
// its 0xFF) and the length field's value, which counts the field itself and the body after it.
struct JpegSegment {
  uint8_t marker = 0;
  std::size_t at = 0;
  std::size_t length = 0;
};

// The first segment with a length field from `at` on, the fill bytes and the markers without one
// passed over; nothing at the end of the picture, at its first scan, or where the data is cut
// short or is no marker. The next segment starts at `at + 2 + length`.
inline std::optional<JpegSegment> NextJpegHeaderSegment(const uint8_t* data, std::size_t size,
                                                        std::size_t at) {
  while (at <= size && size - at >= 4) {
    if (data[at] != 0xFF) return std::nullopt;
    const uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length field
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the end, or the pixels
    const std::size_t length = BigEndian(data + at + 2, 2);
    if (length < 2) return std::nullopt;
    return JpegSegment{marker, at, length};
  }
  return std::nullopt;
}

}  // namespace dorvane::picture
