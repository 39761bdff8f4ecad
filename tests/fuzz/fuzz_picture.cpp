// The picture reader under arbitrary file contents, as a bitmap, an icon and a metafile: reading
// either fails with the program's error text and keeps the picture held before, or gives a picture
// that draws without touching memory outside the file or the picture. The system's decoder is
// stood in for by one that reads every byte the real decoders read and checks that the checks in
// front of it bounded the picture's size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "picture/limits.h"
#include "picture/photo_orientation.h"
#include "picture/picture.h"
#include "picture/system_decoder.h"
#include "tests/fuzz/property_check.h"

namespace {

using dorvane::picture::DecodedPicture;
using dorvane::picture::Picture;
using dorvane::picture::PictureKind;
using dorvane::platform::FileBytes;

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Reads every byte of [from, from + length): the sanitizer reports any that lie outside the file.
volatile uint8_t sink;
void Touch(const uint8_t* data, uint64_t from, uint64_t length) {
  uint8_t sum = 0;
  for (uint64_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + data[from + i]);
  sink = sum;
}

// What GDI and Qt read of a bitmap whose pixels they decode: the header, the colour table.
void TouchBitmap(const uint8_t* data, std::size_t size) {
  Check(size >= 14 + 40, "a bitmap for the decoder has an info header");
  const uint32_t header_size = U32(data + 14);
  const int64_t width = static_cast<int32_t>(U32(data + 18));
  int64_t height = static_cast<int32_t>(U32(data + 22));
  if (height < 0) height = -height;
  Check(width > 0 && height > 0 && width * height <= dorvane::picture::kMaxPicturePixels,
        "the decoder's picture is bounded");
  Touch(data, 0, 14 + uint64_t{header_size} + uint64_t{U32(data + 46)} * 4);
  Check(U32(data + 10) < size, "the decoder's pixels start inside the file");
}

// What the decoders read of an icon: every image; and the size they decode each at, from its own
// header (a PNG's or a bitmap's), which is no larger than the directory says.
void TouchIcon(const uint8_t* data, std::size_t size) {
  Check(size >= 6, "an icon has its directory");
  const unsigned count = data[4] | data[5] << 8;
  Touch(data, 0, 6 + uint64_t{count} * 16);
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t* entry = data + 6 + i * 16;
    Touch(data, U32(entry + 12), U32(entry + 8));
    const uint8_t* image = data + U32(entry + 12);
    const uint32_t image_size = U32(entry + 8);
    const int64_t entry_width = entry[0] == 0 ? 256 : entry[0];
    const int64_t entry_height = entry[1] == 0 ? 256 : entry[1];
    int64_t width = 0;
    int64_t height = 0;
    if (image_size >= 24 && std::memcmp(image, "\x89PNG\r\n\x1A\n", 8) == 0) {
      width = int64_t{image[16]} << 24 | image[17] << 16 | image[18] << 8 | image[19];
      height = int64_t{image[20]} << 24 | image[21] << 16 | image[22] << 8 | image[23];
    } else {
      Check(image_size >= 12, "an icon's bitmap has its header");
      width = static_cast<int32_t>(U32(image + 4));
      height = static_cast<int32_t>(U32(image + 8)) / 2;
    }
    Check(width <= entry_width && height <= entry_height,
          "an icon's image is no larger than its directory says");
  }
}

void TouchMetafile(const uint8_t* data, std::size_t size) {
  if (size >= 88 && U32(data) == 1) Touch(data, 0, U32(data + 48));
}

}  // namespace

namespace dorvane::picture {

Result<DecodedPicture> DecodePicture(const uint8_t* data, std::size_t size, PictureKind kind) {
  switch (kind) {
    case PictureKind::kBitmap:
      TouchBitmap(data, size);
      break;
    case PictureKind::kIcon:
      TouchIcon(data, size);
      break;
    case PictureKind::kMetafile:
      TouchMetafile(data, size);
      break;
  }
  if (size % 3 == 0) {  // the decoder may still refuse the picture
    return Failure{"decode the picture", "refused", FailureKind::kInvalidData};
  }
  return DecodedPicture{3, 2, PixelBuffer(6, 0x123456)};
}

// Photos go to the system's decoder whole; fuzz_photo_plan and fuzz_jpeg_decoder cover what the
// program reads of them. The stand-in makes a small photo of a size the data chooses, so that the
// picture's turning (from the orientation tag the data may hold) and its drawings are exercised.
Result<DecodedPhoto> DecodePhoto(const uint8_t* data, std::size_t size, int32_t, int32_t) {
  if (size < 2 || size % 5 == 0) {
    return Failure{"decode the photo", "refused", FailureKind::kInvalidData};
  }
  DecodedPhoto photo;
  photo.picture.width = 1 + data[size - 1] % 37;
  photo.picture.height = 1 + data[size - 2] % 23;
  photo.picture.pixels.assign(static_cast<std::size_t>(photo.picture.width) * photo.picture.height,
                              0x123456);
  // Its own size a whole number of times the decoded one, as a JPEG's scales make it.
  const int32_t scale = 1 + static_cast<int32_t>(size % 8);
  photo.header = {photo.picture.width * scale, photo.picture.height * scale};
  return photo;
}

}  // namespace dorvane::picture

namespace {

// A valid 2 x 1 24-bit bitmap, held before each input is read.
std::vector<uint8_t> BitmapBefore() {
  std::vector<uint8_t> file(62, 0);
  const auto put32 = [&file](std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, 62);
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 1);
  file[26] = 1;
  file[28] = 24;
  for (std::size_t i = 54; i < 60; ++i) file[i] = static_cast<uint8_t>(i);
  return file;
}
const std::vector<uint8_t> kBefore = BitmapBefore();

void Draw(const Picture& picture, int32_t width, int32_t height) {
  std::vector<uint32_t> out(static_cast<std::size_t>(width) * height);
  picture.StretchDraw(width, height, out.data(), static_cast<std::size_t>(width));
  picture.SmoothDraw(width, height, out.data(), static_cast<std::size_t>(width));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The input's own buffer, not copied: a read past its end is a read past the file's.
  const std::shared_ptr<const uint8_t> bytes(data, [](const uint8_t*) {});
  for (const PictureKind kind :
       {PictureKind::kBitmap, PictureKind::kIcon, PictureKind::kMetafile}) {
    Picture picture;
    picture.LoadFromBytes(
        FileBytes{std::shared_ptr<const uint8_t>(kBefore.data(), [](const uint8_t*) {}),
                  kBefore.size()},
        PictureKind::kBitmap);
    try {
      picture.LoadFromBytes(FileBytes{bytes, size}, kind);
    } catch (const dorvane::Error& error) {
      Check(std::string(error.what()) == "Bitmap image is not valid", "the error text");
      Check(picture.Width() == 2 && picture.Height() == 1, "a failure keeps the picture before");
      continue;
    }
    Check((picture.Width() > 0 && picture.Height() > 0) || (picture.Width() == 0 && size == 0),
          "a picture read has pixels");
    Draw(picture, 13, 7);
    Draw(picture, 3, 2);  // small enough for a reduced copy of most pictures
    if (picture.Width() <= 64 && picture.Height() <= 64) {
      Draw(picture, picture.Width(), picture.Height());  // every pixel once
    }
  }

  // As a photo: refused with the program's text, or turned as its orientation tag says.
  Picture photo;
  try {
    photo.LoadPhotoFromBytes(FileBytes{bytes, size});
  } catch (const dorvane::Error& error) {
    Check(std::string(error.what()).rfind("Picture image is not valid (", 0) == 0, "the text");
    return 0;
  }
  const bool swapped =
      dorvane::picture::SwapsAxes(dorvane::picture::ReadPhotoOrientation(data, size));
  const int32_t scale = 1 + static_cast<int32_t>(size % 8);
  const int32_t stored_width = (1 + data[size - 1] % 37) * scale;
  const int32_t stored_height = (1 + data[size - 2] % 23) * scale;
  Check(photo.Width() == (swapped ? stored_height : stored_width) &&
            photo.Height() == (swapped ? stored_width : stored_height),
        "a photo is measured as it is shown");
  Draw(photo, 13, 7);
  Draw(photo, photo.Width(), photo.Height());
  return 0;
}
