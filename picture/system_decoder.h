#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/large_memory.h"

// The system's own decoders, for every kind of picture the program does not read itself: GDI and
// WIC on Windows (win32/), Qt's image readers on Linux (qt/). The limits they hold to are those of
// picture/limits.h.
namespace dorvane::picture {

// Memory for pixels that a decoder writes every one of: taken without being filled first, so that
// a large picture's pages are touched once, by the decoder; a large one straight from the system
// (platform/large_memory.h).
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
  static constexpr std::size_t kLargeBytes = std::size_t{1} << 20;
  template <typename U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };
  UnfilledAllocator() = default;
  template <typename U>
  explicit UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    if (count * sizeof(T) < kLargeBytes) return std::allocator<T>::allocate(count);
    void* at = platform::AllocateLarge(count * sizeof(T));
    if (at == nullptr) throw std::bad_alloc();
    return static_cast<T*>(at);
  }
  void deallocate(T* at, std::size_t count) noexcept {
    if (count * sizeof(T) < kLargeBytes) {
      std::allocator<T>::deallocate(at, count);
    } else {
      platform::FreeLarge(at, count * sizeof(T));
    }
  }
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
template <typename T, typename U>
bool operator==(const UnfilledAllocator<T>&, const UnfilledAllocator<U>&) noexcept {
  return true;
}
using PixelBuffer = std::vector<uint32_t, UnfilledAllocator<uint32_t>>;

// A picture decoded by the system: 0x00RRGGBB pixels, rows from the top.
struct DecodedPicture {
  int32_t width = 0;
  int32_t height = 0;
  PixelBuffer pixels;
};

// Bitmaps, icons and metafiles

enum class PictureKind { kBitmap, kIcon, kMetafile };

// Decodes the kinds of picture the program does not read itself (compressed bitmaps, icons,
// metafiles). Fails when the data is not a valid picture of that kind or claims more than
// kMaxPicturePixels (kInvalidData), or the system has no decoder for the kind (kUnsupported); the
// reason says which.
Result<DecodedPicture> DecodePicture(const uint8_t* data, std::size_t size, PictureKind kind);

// Photos and the other compressed kinds (JPEG, PNG, GIF, TIFF and, where the system has a decoder
// for it, WebP)

struct PhotoHeader {
  int32_t width = 0;
  int32_t height = 0;
};

// The picture's own size, from its header: read by the program itself for JPEG, PNG, GIF and
// WebP (whether the system decodes them, DecodePhoto tells), by the system's decoder for the
// rest (Wine's decoders decode the whole picture to tell its size). Nothing when the data is no
// picture either reads, or claims an empty size.
std::optional<PhotoHeader> ReadPhotoHeader(const uint8_t* data, std::size_t size);

struct DecodedPhoto {
  PhotoHeader header;      // the picture's own size
  DecodedPicture picture;  // its pixels, at the size DecodePhoto chose
};

// Decodes the first frame to 0x00RRGGBB pixels, rows from the top, without applying any
// orientation the file records; transparency is dropped, the stored colours stay.
// A JPEG comes back at the smallest of 1/8, 1/4, 1/2 and 1 of its size (the scales it decodes at
// cheaply; the scaled size rounded down, or up by one where the decoder rounds up) that is still at
// least `at_least_width` x `at_least_height`, and at its full size when it is no larger than that.
// The other kinds come back at their full size. Pass 0 x 0 for the smallest, INT32_MAX x INT32_MAX
// for the full size. Fails, the reason saying why, when the data is no picture the system reads
// (kUnsupported when the system has no decoder for its kind), is damaged, or is larger than
// kMaxPicturePixels or would decode to more than kMaxDecodedPhotoBytes (kInvalidData). The sizes of
// JPEG, PNG, GIF and WebP are checked before the system's decoder sees the data; those of the other
// kinds once it has read their header.
Result<DecodedPhoto> DecodePhoto(const uint8_t* data, std::size_t size, int32_t at_least_width,
                                 int32_t at_least_height);

}  // namespace dorvane::picture
