/*
 * Tests decoding photos through the system's decoders. DecodePhoto returns pixels at the smallest
 * size the decoder offers that still covers a requested width and height, along with the header.
 * ReadPhotoHeader and ClaimedPhotoSize read the size a file claims, and PhotoScaleEighths and
 * PhotoScaleDivisor pick a scale. Fixtures of one four-colour picture in several formats are
 * checked for size and for colour at each quadrant's centre. Damaged files must fail with a
 * reason, and headers claiming huge sizes must fail fast without taking the memory.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "picture/photo_plan.h"
#include "picture/system_decoder.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace dorvane::picture {
namespace {

// Made at build time by photo_fixtures.sh.
std::string Fixture(const std::string& name) {
  // DORVANE_PHOTO_FIXTURES names the fixture folder. A file that will not open fails the check and
  // yields an empty string.
  std::ifstream in(std::string(DORVANE_PHOTO_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

// The pixels, after checking that the header returned with them is the file's own.
std::optional<DecodedPicture> Decode(const std::string& file, int32_t at_least_width,
                                     int32_t at_least_height, std::string& reason) {
  // On failure the reason goes to the caller and nullopt comes back. On success, the width and
  // height returned with the pixels must match what ReadPhotoHeader finds on its own.
  Result<DecodedPhoto> photo =
      DecodePhoto(Bytes(file), file.size(), at_least_width, at_least_height);
  if (!photo) {
    reason = photo.failure().reason;
    return std::nullopt;
  }
  const std::optional<PhotoHeader> header = ReadPhotoHeader(Bytes(file), file.size());
  EXPECT_TRUE(header);
  if (header) {
    EXPECT_EQ(photo->header.width, header->width);
    EXPECT_EQ(photo->header.height, header->height);
  }
  return std::move(photo->picture);
}

// Pixels are stored row by row, width pixels to a row.
uint32_t At(const DecodedPicture& picture, int32_t x, int32_t y) {
  return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

// Each channel within `tolerance` of the expected one.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>(actual >> shift & 0xFF);
    const int e = static_cast<int>(expected >> shift & 0xFF);
    if (std::abs(a - e) > tolerance) {
      return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// The quadrants of the fixtures: red, lime / blue, yellow, sampled at their centres.
void ExpectQuadrants(const DecodedPicture& picture, int tolerance) {
  const int32_t w = picture.width;
  const int32_t h = picture.height;
  EXPECT_TRUE(Near(At(picture, w / 4, h / 4), 0xFF0000, tolerance));
  EXPECT_TRUE(Near(At(picture, w * 3 / 4, h / 4), 0x00FF00, tolerance));
  EXPECT_TRUE(Near(At(picture, w / 4, h * 3 / 4), 0x0000FF, tolerance));
  EXPECT_TRUE(Near(At(picture, w * 3 / 4, h * 3 / 4), 0xFFFF00, tolerance));
  for (uint32_t pixel : picture.pixels) ASSERT_EQ(pixel & 0xFF000000u, 0u);
}

struct KindCase {
  const char* file;
  int tolerance;
  bool everywhere;  // false: only where the system has a decoder for it
};

class PhotoKinds : public ::testing::TestWithParam<KindCase> {};

// The header is read and checked before any skip, so the size claim is still tested where the
// decoder is missing.
TEST_P(PhotoKinds, DecodeToTheirSizeAndColours) {
  const std::string file = Fixture(GetParam().file);
  const std::optional<PhotoHeader> header = ReadPhotoHeader(Bytes(file), file.size());
  std::string reason;
  const std::optional<DecodedPicture> picture = Decode(file, 64, 48, reason);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->width, 64);
  EXPECT_EQ(header->height, 48);
  // A skip is allowed only for formats not promised everywhere, and only with the exact no-decoder
  // reason.
  if (!GetParam().everywhere && !picture) {
    EXPECT_EQ(reason, "no decoder on this system reads this kind of picture");
    GTEST_SKIP() << GetParam().file << ": " << reason;
  }
  // What the shared header reading claims, before the system's decoder, for the kinds it knows.
  const std::optional<PhotoClaim> claim = ClaimedPhotoSize(Bytes(file), file.size());
  // Among the fixtures, only the TIFF may lack a claim.
  if (claim) {
    EXPECT_EQ(claim->width, 64);
    EXPECT_EQ(claim->height, 48);
  } else {
    EXPECT_STREQ(GetParam().file, "quadrants.tiff");
  }
  ASSERT_TRUE(picture) << reason;
  ASSERT_EQ(picture->width, 64);
  ASSERT_EQ(picture->height, 48);
  ASSERT_EQ(picture->pixels.size(), 64u * 48u);
  ExpectQuadrants(*picture, GetParam().tolerance);
}

// WebP is read on Linux (Qt's plugin); Windows reads it only with an optional system extension.
#if defined(_WIN32)
constexpr bool kWebpEverywhere = false;
#else
constexpr bool kWebpEverywhere = true;
#endif
// Lossy formats get a tolerance of 12 per channel; lossless ones must match exactly.
const KindCase kKinds[] = {
    {"quadrants.jpg", 12, true},
    {"quadrants.png", 0, true},
    {"quadrants.gif", 0, true},
    {"quadrants.tiff", 0, true},
    {"quadrants.webp", 0, kWebpEverywhere},
    {"quadrants-lossy.webp", 12, kWebpEverywhere},
};

// Each test is named by its extension, with _lossy added for the lossy WebP, so the two WebP cases
// become webp and webp_lossy.
INSTANTIATE_TEST_SUITE_P(Kinds, PhotoKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& param_info) {
                           const std::string name = param_info.param.file;
                           std::string id = name.substr(name.find('.') + 1);
                           if (name.find("lossy") != std::string::npos) id += "_lossy";
                           return id;
                         });

TEST(PhotoDecoder, KeepsTheStoredColourOfTranslucentPixels) {
  for (const char* name : {"translucent.png", "translucent.webp"}) {
    SCOPED_TRACE(name);
    std::string reason;
    const std::optional<DecodedPicture> picture = Decode(Fixture(name), 0, 0, reason);
    if (!picture && !kWebpEverywhere && std::string(name).ends_with(".webp")) continue;
    ASSERT_TRUE(picture) << reason;
    // Pure red means the stored colour comes back with nothing of the alpha mixed into it.
    EXPECT_EQ(At(*picture, 3, 3), 0xFF0000u);
  }
}

struct ScaleCase {
  int32_t at_least_width;
  int32_t at_least_height;
  int32_t width;   // at the scales of the system's decoder: 1/8, 1/4, 1/2 or 1 on Windows,
  int32_t height;  // any eighth on Linux (libjpeg-turbo)
};

class LargeJpeg : public ::testing::TestWithParam<ScaleCase> {};

// A 4000 x 3000 JPEG comes back at the smallest of its decoder's scales still large enough.
TEST_P(LargeJpeg, DecodesAtTheSmallestScaleLargeEnough) {
  // Static, so the large fixture is read from disk once for all the scale cases.
  static const std::string file = Fixture("large.jpg");
  const ScaleCase& c = GetParam();
  std::string reason;
  const std::optional<DecodedPicture> picture =
      Decode(file, c.at_least_width, c.at_least_height, reason);
  ASSERT_TRUE(picture) << reason;
  EXPECT_EQ(picture->width, c.width);
  EXPECT_EQ(picture->height, c.height);
  ASSERT_EQ(picture->pixels.size(), static_cast<std::size_t>(c.width) * c.height);
  ExpectQuadrants(*picture, 12);
}

#if defined(_WIN32)
// From 4000 x 3000, Windows gives 500 x 375, 1000 x 750, 2000 x 1500 or the full size. 1024 x 768
// needs 2000 x 1500 because 1000 is too narrow, and 8000 x 6000 gets the full size since nothing
// larger is offered.
INSTANTIATE_TEST_SUITE_P(
    Scales, LargeJpeg,
    ::testing::Values(ScaleCase{500, 375, 500, 375}, ScaleCase{0, 0, 500, 375},
                      ScaleCase{1000, 750, 1000, 750}, ScaleCase{1024, 768, 2000, 1500},
                      ScaleCase{501, 1, 1000, 750}, ScaleCase{1, 751, 2000, 1500},
                      ScaleCase{2001, 1500, 4000, 3000}, ScaleCase{8000, 6000, 4000, 3000}));
#else
// Eighths of 4000 x 3000 go in steps of 500 x 375. 1024 x 768 takes three eighths, 1500 x 1125.
// 2001 takes five, since four give only 2000. 3501 needs all eight, as seven give 3500.
INSTANTIATE_TEST_SUITE_P(
    Scales, LargeJpeg,
    ::testing::Values(ScaleCase{500, 375, 500, 375}, ScaleCase{0, 0, 500, 375},
                      ScaleCase{1000, 750, 1000, 750}, ScaleCase{1024, 768, 1500, 1125},
                      ScaleCase{501, 1, 1000, 750}, ScaleCase{1, 751, 1500, 1125},
                      ScaleCase{2001, 1500, 2500, 1875}, ScaleCase{3501, 1, 4000, 3000},
                      ScaleCase{8000, 6000, 4000, 3000}));
#endif

// Every eighth, the scaled size rounded up as libjpeg rounds it.
TEST(PhotoScaleEighths, TakesTheSmallestEighthLargeEnough) {
  // For 6000 x 4000 to cover 3840 x 2160, five eighths give 3750, which is too narrow, while six
  // give 4500 x 3000. A target beyond the picture stops at 8, and zero or negative targets take 1.
  EXPECT_EQ(PhotoScaleEighths(6000, 4000, 3840, 2160), 6);  // a 4K monitor filled
  EXPECT_EQ(PhotoScaleEighths(8000, 6000, 1000, 750), 1);
  EXPECT_EQ(PhotoScaleEighths(8000, 6000, 1001, 1), 2);
  EXPECT_EQ(PhotoScaleEighths(4001, 3001, 501, 1), 1);  // 4001 / 8 rounds up to 501
  EXPECT_EQ(PhotoScaleEighths(100, 100, 200, 1), 8);
  EXPECT_EQ(PhotoScaleEighths(64, 4, 0, 0), 1);
  EXPECT_EQ(PhotoScaleEighths(64000, 1, -5, INT32_MIN), 1);
}

// Here the scaled size is rounded down. 4001 / 8 = 500.125 keeps 500 and 3001 / 8 keeps 375, so 8
// is accepted. 3999 / 8 = 499.875 drops to 499, so the divisor falls to 4.
TEST(PhotoScaleDivisor, RoundsTheScaledSizeDown) {
  EXPECT_EQ(PhotoScaleDivisor(4001, 3001, 500, 375), 8);
  EXPECT_EQ(PhotoScaleDivisor(3999, 3000, 500, 375), 4);
  EXPECT_EQ(PhotoScaleDivisor(100, 100, 200, 1), 1);
  // A strip too thin to scale stays whole, whatever is asked for.
  EXPECT_EQ(PhotoScaleDivisor(64, 4, 0, 0), 4);
  EXPECT_EQ(PhotoScaleDivisor(64000, 1, -5, INT32_MIN), 1);
}

std::string Truncated(std::string file, std::size_t size) {
  file.resize(size);
  return file;
}

// Each damaged file must fail both DecodePhoto and ReadPhotoHeader, and the decode failure must
// carry a reason.
TEST(PhotoDecoder, RefusesDamagedPicturesWithAReason) {
  const std::string jpeg = Fixture("quadrants.jpg");
  const std::string png = Fixture("quadrants.png");
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"garbage", std::string(300, '\x5A')},
      {"jpeg cut in its header", Truncated(jpeg, 20)},
      {"png cut in its header", Truncated(png, 20)},
      {"jpeg start, then garbage", Truncated(jpeg, 2) + std::string(400, '\x01')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    EXPECT_FALSE(Decode(c.data, 0, 0, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(ReadPhotoHeader(Bytes(c.data), c.data.size()));
  }
}

// Writes the low `bytes` bytes of value, most significant first, as JPEG and PNG headers store
// numbers.
void PutBigEndian(std::string& s, std::size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    s[at + i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
  }
}

// The small JPEG with its frame header claiming width x height.
std::string JpegClaiming(uint32_t width, uint32_t height) {
  std::string jpeg = Fixture("quadrants.jpg");
  // In a baseline frame header, the marker's two bytes are followed by a 2-byte length and a
  // 1-byte precision. The height therefore sits at frame + 5 and the width at frame + 7.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  PutBigEndian(jpeg, frame + 5, height, 2);
  PutBigEndian(jpeg, frame + 7, width, 2);
  return jpeg;
}

// The CRC-32 that PNG uses, computed bit by bit over [from, to). The term 0u − (crc & 1) is all
// ones when the low bit is set, so the polynomial is XORed in only then.
uint32_t Crc32(const std::string& s, std::size_t from, std::size_t to) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= static_cast<uint8_t>(s[i]);
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The small PNG with its header chunk claiming width x height, its checksum made right.
std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = Fixture("quadrants.png");
  // The 8-byte signature is followed by the header chunk's 4-byte length and its type at 12. Its
  // 13 data bytes start at 16, width first and height at 20. The checksum over type and data,
  // bytes 12 to 29, sits at 29.
  PutBigEndian(png, 16, width, 4);
  PutBigEndian(png, 20, height, 4);
  PutBigEndian(png, 29, Crc32(png, 12, 29), 4);
  return png;
}

// ru_maxrss is the process's peak resident size in kilobytes on Linux. A peak never falls, so a
// rise across one call is memory that call took. Windows returns 0, so there the memory check
// always passes.
long PeakKib() {
#if defined(_WIN32)
  return 0;  // measured by the Linux build
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#endif
}

// A few hundred bytes claiming a huge picture are refused from the header alone: quickly, and
// before the pixels' memory is taken.
TEST(PhotoDecoder, RefusesHugeClaimedSizesBeforeTakingMemory) {
  // The last JPEG asks for at least its own size, so no smaller scale can shrink it. The PNG
  // claiming 16000 x 16000 must be refused even for a 1024 x 768 target.
  const struct {
    const char* name;
    std::string data;
    int32_t at_least_width;
    int32_t at_least_height;
  } cases[] = {
      {"jpeg 60000 x 60000", JpegClaiming(60000, 60000), 1024, 768},
      {"png 60000 x 60000", PngClaiming(60000, 60000), 1024, 768},
      {"png 16000 x 16000 in full", PngClaiming(16000, 16000), 1024, 768},
      {"jpeg 16000 x 16000 in full", JpegClaiming(16000, 16000), 16000, 16000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PhotoHeader> header = ReadPhotoHeader(Bytes(c.data), c.data.size());
    ASSERT_TRUE(header);
    EXPECT_GE(header->width, 16000);
    const long peak_before = PeakKib();
    const auto start = std::chrono::steady_clock::now();
    std::string reason;
    EXPECT_FALSE(Decode(c.data, c.at_least_width, c.at_least_height, reason));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(reason.find("pixels"), std::string::npos) << reason;
    // 32 MiB is far below what the pixels would need: 16000 x 16000 at 4 bytes each is
    // 1,024,000,000 bytes.
    EXPECT_LT(PeakKib() - peak_before, 32 * 1024);
  }
}

}  // namespace
}  // namespace dorvane::picture
