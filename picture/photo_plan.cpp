#include "picture/photo_plan.h"

#include <algorithm>
#include <cstring>

#include "picture/byte_order.h"
#include "picture/jpeg_segments.h"
#include "picture/limits.h"

namespace dorvane::picture {
namespace {

bool StartsWith(const uint8_t* data, std::size_t size, std::size_t at, const char* text) {
  const std::size_t length = std::strlen(text);
  return size >= at + length && std::memcmp(data + at, text, length) == 0;
}

std::optional<PhotoClaim> Claim(int64_t width, int64_t height, PhotoKind kind) {
  if (width <= 0 || height <= 0) return std::nullopt;
  return PhotoClaim{width, height, kind == PhotoKind::kJpeg, kind};
}

bool IsFrameMarker(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressiveFrame(uint8_t marker) {
  return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

struct JpegScans {
  int32_t count = 0;
  bool ended = false;  // the end marker was found
};

// The start-of-scan markers from `at` to the end marker. Walks the marker segments by their length
// and skips the entropy-coded data between them as decoders do: a 0xFF there is followed by 0x00
// (a stuffed byte), a restart marker or another 0xFF, or it starts the next segment; other bytes
// before a marker are passed over.
JpegScans CountJpegScans(const uint8_t* data, std::size_t size, std::size_t at,
                         const BytesPassed& passed) {
  constexpr std::size_t kReportEvery = std::size_t{1} << 20;
  std::size_t reported = at;
  JpegScans scans;
  while (at + 1 < size) {
    if (passed && at - reported >= kReportEvery) {
      passed(at);
      reported = at;
    }
    if (data[at] != 0xFF) {
      // A megabyte at most at a time, so that the way is told as it goes.
      const std::size_t span = std::min(size - at, kReportEvery);
      const void* next = std::memchr(data + at, 0xFF, span);
      at = next == nullptr ? at + span
                           : static_cast<std::size_t>(static_cast<const uint8_t*>(next) - data);
      continue;
    }
    const uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;  // stuffing, or a marker without a length field
      continue;
    }
    if (marker == 0xD9) {  // end of the picture
      scans.ended = true;
      break;
    }
    if (at + 4 > size) break;
    if (marker == 0xDA && scans.count < INT32_MAX) ++scans.count;
    at += 2 + BigEndian(data + at + 2, 2);
  }
  return scans;
}

// The coefficients of every component, 2 bytes each, in whole units of its sampling (as decoders
// keep them) from the frame header at `frame`; 0 when the component list is cut short.
int64_t JpegCoefficientBytes(const uint8_t* data, std::size_t size, std::size_t frame,
                             int64_t width, int64_t height) {
  if (frame + 10 > size) return 0;
  const int components = data[frame + 9];
  const std::size_t list = frame + 10;
  if (components == 0 || list + std::size_t{3} * components > size) return 0;
  // A sampling factor outside 1..4 makes the decoder refuse the frame; 4 counts the most it could.
  const auto factor = [](int value) { return value >= 1 && value <= 4 ? value : 4; };
  int max_h = 1;
  int max_v = 1;
  for (int i = 0; i < components; ++i) {
    max_h = std::max(max_h, factor(data[list + 3 * i + 1] >> 4));
    max_v = std::max(max_v, factor(data[list + 3 * i + 1] & 0x0F));
  }
  const int64_t units_across = (width + 8 * max_h - 1) / (8 * max_h);
  const int64_t units_down = (height + 8 * max_v - 1) / (8 * max_v);
  int64_t blocks = 0;
  for (int i = 0; i < components; ++i) {
    blocks += units_across * factor(data[list + 3 * i + 1] >> 4) * units_down *
              factor(data[list + 3 * i + 1] & 0x0F);
  }
  return blocks * 64 * 2;
}

// The frame header (SOFn) among the markers before the first scan, and the scans after it.
std::optional<PhotoClaim> JpegClaim(const uint8_t* data, std::size_t size,
                                    const BytesPassed& passed) {
  for (std::optional<JpegSegment> segment = NextJpegHeaderSegment(data, size, 2); segment;
       segment = NextJpegHeaderSegment(data, size, segment->at + 2 + segment->length)) {
    const std::size_t at = segment->at;
    if (!IsFrameMarker(segment->marker)) continue;
    if (segment->length < 7 || at + 9 > size) return std::nullopt;
    const int64_t width = BigEndian(data + at + 7, 2);
    const int64_t height = BigEndian(data + at + 5, 2);
    std::optional<PhotoClaim> claim = Claim(width, height, PhotoKind::kJpeg);
    if (!claim) return claim;
    const JpegScans scans = CountJpegScans(data, size, at + 2 + segment->length, passed);
    claim->scans = scans.count;
    claim->whole = scans.ended;
    // One scan of all components is decoded as it is read; any other keeps every coefficient.
    if (IsProgressiveFrame(segment->marker) || claim->scans > 1) {
      claim->state_bytes = JpegCoefficientBytes(data, size, at, width, height);
    }
    return claim;
  }
  return std::nullopt;
}

// The decoder's own copy of a PNG beside the result, from the bit depth and colour type of its
// header: 16-bit samples come as 8 bytes a pixel, palette and grey pictures as a byte a pixel, and
// the others straight into the result.
int32_t PngCopyBytesPerPixel(const uint8_t* data, std::size_t size) {
  if (size < 26) return 8;  // unknown: the widest
  const uint8_t depth = data[24];
  const uint8_t colour_type = data[25];
  if (depth > 8) return 8;
  return colour_type == 0 || colour_type == 3 ? 1 : 0;
}

// Whether the chunks of a PNG, walked by their lengths, reach its end chunk within the file.
bool PngHasEnd(const uint8_t* data, std::size_t size) {
  std::size_t at = 8;
  while (at <= size && size - at >= 12) {
    const std::size_t length = BigEndian(data + at, 4);
    if (StartsWith(data, size, at + 4, "IEND")) return true;
    if (length > size - at - 12) return false;
    at += 12 + length;  // length, type, body and check sum
  }
  return false;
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

// `length` times eighths / 8, rounded up as libjpeg rounds its scaled sizes.
int64_t ScaledUp(int64_t length, int32_t eighths) {
  return (length * eighths + 7) / 8;
}

}  // namespace

std::optional<PhotoClaim> ClaimedPhotoSize(const uint8_t* data, std::size_t size,
                                           const BytesPassed& passed) {
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return JpegClaim(data, size, passed);
  }
  if (StartsWith(data, size, 0, "\x89PNG\r\n\x1A\n") && StartsWith(data, size, 12, "IHDR") &&
      size >= 24) {
    std::optional<PhotoClaim> claim =
        Claim(BigEndian(data + 16, 4), BigEndian(data + 20, 4), PhotoKind::kPng);
    if (claim) {
      claim->copy_bytes_per_pixel = PngCopyBytesPerPixel(data, size);
      claim->whole = PngHasEnd(data, size);
    }
    return claim;
  }
  if ((StartsWith(data, size, 0, "GIF87a") || StartsWith(data, size, 0, "GIF89a")) && size >= 10) {
    std::optional<PhotoClaim> claim =
        Claim(LittleEndian(data + 6, 2), LittleEndian(data + 8, 2), PhotoKind::kGif);
    if (claim) claim->copy_bytes_per_pixel = 1;  // palette indices
    return claim;
  }
  if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WEBP")) {
    std::optional<PhotoClaim> claim = WebpClaim(data, size);
    // The RIFF header counts the bytes after its first 8.
    if (claim) claim->whole = size >= 8 && LittleEndian(data + 4, 4) <= size - 8;
    return claim;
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

int32_t PhotoScaleEighths(int64_t width, int64_t height, int32_t at_least_width,
                          int32_t at_least_height) {
  const int64_t least_width = std::max(at_least_width, 1);
  const int64_t least_height = std::max(at_least_height, 1);
  for (int32_t eighths = 1; eighths < 8; ++eighths) {
    if (ScaledUp(width, eighths) >= least_width && ScaledUp(height, eighths) >= least_height) {
      return eighths;
    }
  }
  return 8;
}

// By its first bytes alone: a JPEG is not read through here.
bool LooksLikePicture(const uint8_t* data, std::size_t size) {
  for (const char* signature : {"\xFF\xD8\xFF", "\x89PNG", "GIF8", "BM"}) {
    if (StartsWith(data, size, 0, signature)) return true;
  }
  static constexpr uint8_t kTiffLittle[4] = {'I', 'I', 42, 0}, kTiffBig[4] = {'M', 'M', 0, 42};
  if (size >= 4 &&
      (std::memcmp(data, kTiffLittle, 4) == 0 || std::memcmp(data, kTiffBig, 4) == 0)) {
    return true;
  }
  // RIFF WebP, and the ISO media files (HEIF, AVIF) a system decoder may read.
  return (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WEBP")) ||
         StartsWith(data, size, 4, "ftyp");
}

Result<void> CheckPhotoFile(const uint8_t* data, std::size_t size) {
  if (size == 0) return PhotoRefusal("the file is empty");
  if (!LooksLikePicture(data, size)) {
    return PhotoRefusal("the file holds no picture of a kind Dorvane reads");
  }
  return {};
}

Failure PhotoRefusal(std::string reason, FailureKind kind) {
  return Failure{"decode the photo", std::move(reason), kind};
}

Result<PhotoPlan> PlanPhotoDecode(const PhotoClaim& claim, int32_t at_least_width,
                                  int32_t at_least_height, JpegScales scales) {
  const auto size_text = [](int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
  };
  if (claim.width <= 0 || claim.height <= 0 || claim.width > INT32_MAX ||
      claim.height > INT32_MAX || claim.width * claim.height > kMaxPicturePixels) {
    return PhotoRefusal("the picture claims " + size_text(claim.width, claim.height) +
                        " pixels, more than the " + std::to_string(kMaxPicturePixels) +
                        " taken on");
  }
  if (claim.scans > kMaxJpegScans) {
    return PhotoRefusal("the picture has " + std::to_string(claim.scans) +
                        " scans, more than the " + std::to_string(kMaxJpegScans) + " taken on");
  }
  if (!claim.whole) {
    return PhotoRefusal("the file ends before the picture does: it is cut short");
  }
  PhotoPlan plan{static_cast<int32_t>(claim.width), static_cast<int32_t>(claim.height),
                 static_cast<int32_t>(claim.width), static_cast<int32_t>(claim.height)};
  int64_t pixels = claim.width * claim.height;
  if (claim.jpeg && scales == JpegScales::kEighths) {
    plan.eighths = PhotoScaleEighths(claim.width, claim.height, at_least_width, at_least_height);
    plan.decoded_width = static_cast<int32_t>(ScaledUp(claim.width, plan.eighths));
    plan.decoded_height = static_cast<int32_t>(ScaledUp(claim.height, plan.eighths));
    pixels = int64_t{plan.decoded_width} * plan.decoded_height;
  } else if (claim.jpeg) {
    const int32_t divisor =
        PhotoScaleDivisor(claim.width, claim.height, at_least_width, at_least_height);
    plan.eighths = 8 / divisor;
    plan.decoded_width = static_cast<int32_t>(claim.width / divisor);
    plan.decoded_height = static_cast<int32_t>(claim.height / divisor);
    // A decoder rounds its scaled size up: one more row and column at most.
    pixels = (int64_t{plan.decoded_width} + (divisor > 1)) * (plan.decoded_height + (divisor > 1));
  }
  const int64_t copy_bytes = std::max(claim.copy_bytes_per_pixel, 0);
  const int64_t state_bytes = std::clamp<int64_t>(claim.state_bytes, 0, kMaxDecodedPhotoBytes + 1);
  const std::string budget = std::to_string(kMaxDecodedPhotoBytes >> 20) + " MiB";
  if (pixels * 4 > kMaxDecodedPhotoBytes) {
    return PhotoRefusal("the picture's " + size_text(plan.decoded_width, plan.decoded_height) +
                        " pixels would take more than " + budget);
  }
  if (pixels * (4 + copy_bytes) + state_bytes > kMaxDecodedPhotoBytes) {
    return PhotoRefusal(
        "decoding the picture's " + size_text(plan.decoded_width, plan.decoded_height) +
        " pixels would hold more than " + budget + " with the decoder's own copy and state");
  }
  return plan;
}

}  // namespace dorvane::picture
