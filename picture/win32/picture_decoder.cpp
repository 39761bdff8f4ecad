/*
 * Decodes compressed bitmaps, icons and metafiles on Windows. Each one is drawn with GDI onto a
 * PixelCanvas, and the canvas's pixels are then copied into a PixelBuffer. Bitmaps and metafiles
 * are checked against kMaxPicturePixels before any surface is made. Every failure here is
 * kInvalidData, with the action "decode the" and the kind.
 */
#include <windows.h>

#include <cstring>
#include <vector>

#include "picture/limits.h"
#include "picture/system_decoder.h"
#include "platform/win32/pixel_canvas.h"

namespace dorvane::picture {
namespace {

DecodedPicture Decoded(const platform::PixelCanvas& canvas) {
  const std::vector<uint32_t> pixels = canvas.Pixels();
  return DecodedPicture{canvas.Width(), canvas.Height(), PixelBuffer(pixels.begin(), pixels.end())};
}

// The product is taken in 64 bits, so two sides within int32 range cannot overflow. A zero or
// negative side is refused.
bool SizeAcceptable(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width * height <= kMaxPicturePixels;
}

Failure Invalid(const char* kind, const char* reason) {
  return Failure{std::string("decode the ") + kind, reason, FailureKind::kInvalidData};
}

// Compressed bitmaps: GDI expands them while drawing the packed DIB.
Result<DecodedPicture> DecodeBitmap(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeadersEnd = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  if (size < kHeadersEnd) return Invalid("bitmap", "the headers are cut short");
  BITMAPFILEHEADER file;
  std::memcpy(&file, data, sizeof file);
  // An offset of at least kHeadersEnd means the copied info holds a whole BITMAPINFOHEADER, which
  // the cast below relies on. An offset below `size` leaves at least one byte of pixel data.
  if (file.bfOffBits < kHeadersEnd || file.bfOffBits >= size) {
    return Invalid("bitmap", "the pixels' offset lies outside the file");
  }
  // The headers and the colour table, copied so that the size of the compressed data can be filled
  // in: GDI needs it and many files leave it 0.
  std::vector<uint8_t> info(data + sizeof file, data + file.bfOffBits);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSizeImage = static_cast<DWORD>(size - file.bfOffBits);
  const int64_t width = header->biWidth;
  // A negative height marks rows stored from the top. Its magnitude is taken in 64 bits, so even
  // the most negative value negates without overflow.
  const int64_t height = header->biHeight < 0 ? -int64_t{header->biHeight} : header->biHeight;
  if (!SizeAcceptable(width, height)) return Invalid("bitmap", "the size is empty or too large");
  platform::PixelCanvas surface(static_cast<int32_t>(width), static_cast<int32_t>(height));
  if (!surface.Valid()) return Invalid("bitmap", "no drawing surface of that size can be made");
  // The bitmap is drawn at 1:1 onto a surface of its own size. StretchDIBits returns the number of
  // lines it drew.
  const int lines =
      StretchDIBits(surface.Dc(), 0, 0, static_cast<int>(width), static_cast<int>(height), 0, 0,
                    static_cast<int>(width), static_cast<int>(height), data + file.bfOffBits,
                    reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
  if (lines <= 0) return Invalid("bitmap", "the system cannot draw its pixels");  // 0 or GDI_ERROR
  return Decoded(surface);
}

Result<DecodedPicture> DecodeIcon(const uint8_t* data, std::size_t size) {
  // An icon file: a directory of images; the first one is shown.
  if (size < 6 + 16 || data[0] != 0 || data[1] != 0 || data[2] != 1 || data[3] != 0) {
    return Invalid("icon", "the file holds no icon directory");
  }
  const uint8_t* entry = data + 6;
  // The directory is a 6-byte header followed by 16-byte entries, and only the first entry is
  // read. A width or height byte of 0 stands for 256, so an icon is at most 256x256.
  const int width = entry[0] == 0 ? 256 : entry[0];
  const int height = entry[1] == 0 ? 256 : entry[1];
  uint32_t image_size, image_offset;
  std::memcpy(&image_size, entry + 8, 4);
  std::memcpy(&image_offset, entry + 12, 4);
  // The check compares `image_size` with `size - image_offset` only after `image_offset <= size`
  // holds, so neither the subtraction nor a sum can wrap.
  if (image_offset > size || image_size > size - image_offset) {
    return Invalid("icon", "the image lies outside the file");
  }
  const platform::win32::IconOwner icon(
      CreateIconFromResourceEx(const_cast<uint8_t*>(data + image_offset), image_size, TRUE,
                               0x00030000, width, height, LR_DEFAULTCOLOR));
  if (!icon.Valid()) return Invalid("icon", "the system cannot read the image");
  platform::PixelCanvas surface(width, height);
  // The result starts as the failure and is replaced only when the surface is valid and DrawIconEx
  // succeeds.
  Result<DecodedPicture> picture = Invalid("icon", "the system cannot draw the image");
  if (surface.Valid() &&
      DrawIconEx(surface.Dc(), 0, 0, icon.Get(), width, height, 0, nullptr, DI_NORMAL)) {
    picture = Decoded(surface);
  }
  return picture;
}

Result<DecodedPicture> DecodeMetafile(const uint8_t* data, std::size_t size) {
  // The data is tried first as an enhanced metafile, then as a Windows metafile.
  platform::win32::MetafileOwner metafile(SetEnhMetaFileBits(static_cast<UINT>(size), data));
  if (!metafile.Valid()) {
    // A Windows metafile, possibly after a 22-byte placeable header.
    constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
    uint32_t key = 0;
    if (size >= 4) std::memcpy(&key, data, 4);
    // When the first four bytes match the placeable key, 22 bytes are skipped. A file shorter than
    // 4 bytes keeps key 0 and skips nothing, and an empty file is refused by the next check.
    const std::size_t skip = key == kPlaceableKey ? 22 : 0;
    if (size <= skip) return Invalid("metafile", "the file ends after its header");
    metafile.Reset(
        SetWinMetaFileBits(static_cast<UINT>(size - skip), data + skip, nullptr, nullptr));
  }
  if (!metafile.Valid()) return Invalid("metafile", "the system cannot read the records");
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(metafile.Get(), sizeof header, &header);
  // rclBounds is inclusive, hence the +1: left 0 and right 99 give a width of 100. The arithmetic
  // is done in 64 bits to avoid overflow.
  const int64_t width = int64_t{header.rclBounds.right} - header.rclBounds.left + 1;
  const int64_t height = int64_t{header.rclBounds.bottom} - header.rclBounds.top + 1;
  Result<DecodedPicture> picture = Invalid("metafile", "the size is empty or too large");
  if (SizeAcceptable(width, height)) {
    picture = Invalid("metafile", "the system cannot draw the records");
    platform::PixelCanvas surface(static_cast<int32_t>(width), static_cast<int32_t>(height));
    RECT area{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    if (surface.Valid()) {
      // The surface is filled with white first, so anything the records leave undrawn comes out
      // white.
      PatBlt(surface.Dc(), 0, 0, area.right, area.bottom, WHITENESS);
      // PlayEnhMetaFile fits the records into `area`, the full surface.
      if (PlayEnhMetaFile(surface.Dc(), metafile.Get(), &area)) picture = Decoded(surface);
    }
  }
  return picture;
}

}  // namespace

Result<DecodedPicture> DecodePicture(const uint8_t* data, std::size_t size, PictureKind kind) {
  switch (kind) {
    case PictureKind::kBitmap:
      return DecodeBitmap(data, size);
    case PictureKind::kIcon:
      return DecodeIcon(data, size);
    case PictureKind::kMetafile:
      return DecodeMetafile(data, size);
  }
  // This line is reached only for a value outside the three kinds. Unlike every other failure
  // here, it is kUnsupported.
  return Failure{"decode a picture", "the kind is not known", FailureKind::kUnsupported};
}

}  // namespace dorvane::picture
