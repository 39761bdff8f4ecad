#include "picture/photo_plan.h"

#include <algorithm>
#include <cstring>

#include "picture/limits.h"

namespace dorvane::picture {
namespace {

uint32_t BigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

uint32_t LittleEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

bool StartsWith(const uint8_t* data, std::size_t size, std::size_t at, const char* text) {
  const std::size_t length = std::strlen(text);
  return size >= at + length && std::memcmp(data + at, text, length) == 0;
}

std::optional<PhotoClaim> Claim(int64_t width, int64_t height, PhotoKind kind) {
  if (width <= 0 || height <= 0) return std::nullopt;
  return PhotoClaim{width, height, kind == PhotoKind::kJpeg, kind};
}

// The frame header (SOFn) among the markers before the first scan.
std::optional<PhotoClaim> JpegClaim(const uint8_t* data, std::size_t size) {
  std::size_t at = 2;
  while (at + 4 <= size) {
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
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or a scan before any frame
    const std::size_t length = BigEndian(data + at + 2, 2);
    if (length < 2) return std::nullopt;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > size) return std::nullopt;
      return Claim(BigEndian(data + at + 7, 2), BigEndian(data + at + 5, 2), PhotoKind::kJpeg);
    }
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<PhotoClaim> WebpClaim(const uint8_t* data, std::size_t size) {
  if (StartsWith(data, size, 12, "VP8 ") && size >= 30 && data[23] == 0x9D && data[24] == 0x01 &&
      data[25] == 0x2A) {
    return Claim(LittleEndian(data + 26, 2) & 0x3FFF, LittleEndian(data + 28, 2) & 0x3FFF,
                 PhotoKind::kWebp);
  }
  if (StartsWith(data, size, 12, "VP8L") && size >= 25 && data[20] == 0x2F) {
    const uint32_t bits = LittleEndian(data + 21, 4);
    return Claim((bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1, PhotoKind::kWebp);
  }
  if (StartsWith(data, size, 12, "VP8X") && size >= 30) {
    return Claim(int64_t{LittleEndian(data + 24, 3)} + 1, int64_t{LittleEndian(data + 27, 3)} + 1,
                 PhotoKind::kWebp);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PhotoClaim> ClaimedPhotoSize(const uint8_t* data, std::size_t size) {
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return JpegClaim(data, size);
  }
  if (StartsWith(data, size, 0, "\x89PNG\r\n\x1A\n") && StartsWith(data, size, 12, "IHDR") &&
      size >= 24) {
    return Claim(BigEndian(data + 16, 4), BigEndian(data + 20, 4), PhotoKind::kPng);
  }
  if ((StartsWith(data, size, 0, "GIF87a") || StartsWith(data, size, 0, "GIF89a")) && size >= 10) {
    return Claim(LittleEndian(data + 6, 2), LittleEndian(data + 8, 2), PhotoKind::kGif);
  }
  if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WEBP")) {
    return WebpClaim(data, size);
  }
  return std::nullopt;
}

int32_t PhotoScaleDivisor(int64_t width, int64_t height, int32_t at_least_width,
                          int32_t at_least_height) {
  // Never below one pixel, whatever is asked for.
  const int64_t least_width = std::max(at_least_width, 1);
  const int64_t least_height = std::max(at_least_height, 1);
  for (int32_t divisor = 8; divisor > 1; divisor /= 2) {
    if (width / divisor >= least_width && height / divisor >= least_height) return divisor;
  }
  return 1;
}

Failure PhotoRefusal(std::string reason, FailureKind kind) {
  return Failure{"decode the photo", std::move(reason), kind};
}

Result<PhotoPlan> PlanPhotoDecode(const PhotoClaim& claim, int32_t at_least_width,
                                  int32_t at_least_height) {
  const auto size_text = [](int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
  };
  if (claim.width <= 0 || claim.height <= 0 || claim.width > INT32_MAX ||
      claim.height > INT32_MAX || claim.width * claim.height > kMaxPicturePixels) {
    return PhotoRefusal("the picture claims " + size_text(claim.width, claim.height) +
                        " pixels, more than the " + std::to_string(kMaxPicturePixels) +
                        " taken on");
  }
  const int32_t divisor =
      claim.jpeg ? PhotoScaleDivisor(claim.width, claim.height, at_least_width, at_least_height)
                 : 1;
  PhotoPlan plan{static_cast<int32_t>(claim.width), static_cast<int32_t>(claim.height),
                 static_cast<int32_t>(claim.width / divisor),
                 static_cast<int32_t>(claim.height / divisor)};
  // A decoder rounds its scaled size up: one more row and column at most.
  const int64_t bytes =
      (int64_t{plan.decoded_width} + (divisor > 1)) * (plan.decoded_height + (divisor > 1)) * 4;
  if (bytes > kMaxDecodedPhotoBytes) {
    return PhotoRefusal("the picture's " + size_text(plan.decoded_width, plan.decoded_height) +
                        " pixels would take more than " +
                        std::to_string(kMaxDecodedPhotoBytes >> 20) + " MiB");
  }
  return plan;
}

}  // namespace dorvane::picture
