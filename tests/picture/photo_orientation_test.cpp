/*
 * Tests reading a photo's recorded orientation, and mapping each shown pixel back to its stored
 * position. The helpers build files byte by byte. Tiff writes a header and one directory of three
 * entries, Exif puts its prefix in front, and Jpeg, Png and Webp wrap the result in each
 * container's framing; Cut shortens any of them. A parameterised suite passes each file to
 * ReadPhotoOrientation and expects the recorded value, or kUpright when the value is absent,
 * malformed or out of range. One test overwrites the directory offset, and the last walks
 * StoredPosition over a 3 x 2 grid for all eight orientations.
 */
#include "picture/photo_orientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace dorvane::picture {
namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}
void Add(Bytes& out, std::initializer_list<uint8_t> bytes) {
  for (const uint8_t byte : bytes) out.push_back(byte);
}
// Writes the low `bytes` bytes of value, most significant first when big: Put(out, 42, 2, true)
// gives 0x00 0x2A, and with big false it gives 0x2A 0x00.
void Put(Bytes& out, uint32_t value, int bytes, bool big) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = 8 * (big ? bytes - 1 - i : i);
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// A TIFF structure whose first directory holds a few entries, the orientation among them.
Bytes Tiff(bool big, uint32_t orientation, uint16_t type = 3, uint32_t count = 1) {
  Bytes out;
  Append(out, big ? "MM" : "II");
  Put(out, 42, 2, big);
  // The first directory starts at offset 8, straight after the 8-byte header, and holds 3 entries.
  Put(out, 8, 4, big);
  Put(out, 3, 2, big);
  const auto entry = [&](uint16_t tag, uint16_t kind, uint32_t n, uint32_t value) {
    Put(out, tag, 2, big);
    Put(out, kind, 2, big);
    Put(out, n, 4, big);
    // A short value fills the first two bytes of the four-byte value field, followed by two zero
    // bytes.
    if (kind == 3) {
      Put(out, value, 2, big);
      Put(out, 0, 2, big);
    } else {
      Put(out, value, 4, big);
    }
  };
  entry(0x010F, 2, 4, 0);  // the maker, elsewhere
  // The orientation entry sits between two others, so it is only found by stepping over the entry
  // before it; its type and count can be varied for the wrong_type and two_values cases.
  entry(0x0112, type, count, orientation);
  entry(0x011A, 5, 1, 0);
  // A zero next-directory offset ends the chain, leaving the structure 8 + 2 + 3 * 12 + 4 = 50
  // bytes long.
  Put(out, 0, 4, big);
  return out;
}

Bytes Exif(const Bytes& tiff) {
  Bytes out;
  Append(out, std::string("Exif\0\0", 6));
  out.insert(out.end(), tiff.begin(), tiff.end());
  return out;
}

Bytes Jpeg(const Bytes& exif, bool jfif_first = true) {
  Bytes out{0xFF, 0xD8};
  if (jfif_first) {
    Add(out, {0xFF, 0xE0, 0x00, 0x10});
    // The JFIF body is 14 bytes, and with its own two length bytes that gives the 0x10 written
    // above.
    Append(out, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
  }
  Add(out, {0xFF, 0xE1});
  // The segment length counts its own two length bytes but not the marker.
  Put(out, static_cast<uint32_t>(exif.size() + 2), 2, true);
  out.insert(out.end(), exif.begin(), exif.end());
  // An empty start of scan and the end marker close the stream after the Exif segment.
  Add(out, {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
  return out;
}

Bytes Png(const Bytes& exif) {
  Bytes out;
  Append(out, "\x89PNG\r\n\x1A\n");
  const auto chunk = [&](const std::string& kind, const Bytes& data) {
    Put(out, static_cast<uint32_t>(data.size()), 4, true);
    Append(out, kind);
    out.insert(out.end(), data.begin(), data.end());
    Put(out, 0, 4, true);  // the check sum is not looked at
  };
  // The eXIf chunk holds whatever bytes it is given, a bare TIFF in one case and Exif-prefixed
  // data in the WebP cases.
  chunk("IHDR", Bytes(13, 0));
  chunk("eXIf", exif);
  chunk("IEND", {});
  return out;
}

Bytes Webp(const Bytes& exif) {
  Bytes out;
  Append(out, "RIFF");
  Put(out, 0, 4, false);
  Append(out, "WEBPVP8X");
  // A VP8X chunk of 10 zero bytes, then an odd-sized ICCP chunk that the reader must step past,
  // padding included, to reach EXIF.
  Put(out, 10, 4, false);
  out.insert(out.end(), 10, 0);
  Append(out, "ICCP");
  Put(out, 3, 4, false);
  out.insert(out.end(), 4, 0);  // three bytes and the padding to an even length
  Append(out, "EXIF");
  Put(out, static_cast<uint32_t>(exif.size()), 4, false);
  out.insert(out.end(), exif.begin(), exif.end());
  return out;
}

// Cutting the 50-byte TIFF to 24 keeps the header, the count, the first entry and 2 bytes of the
// orientation entry.
Bytes Cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

struct OrientationCase {
  const char* name;
  Bytes file;
  PhotoOrientation expected;
};

class ReadPhotoOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(ReadPhotoOrientationTest, FindsTheRecordedWayUp) {
  const Bytes& file = GetParam().file;
  // A buffer of the file's own size, so that the address sanitizer sees any read past it.
  const Bytes exact(file);
  EXPECT_EQ(ReadPhotoOrientation(exact.data(), exact.size()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadPhotoOrientationTest,
    ::testing::Values(OrientationCase{"jpeg_little_endian", Jpeg(Exif(Tiff(false, 6))), 6},
                      OrientationCase{"jpeg_big_endian", Jpeg(Exif(Tiff(true, 8))), 8},
                      OrientationCase{"jpeg_exif_first", Jpeg(Exif(Tiff(true, 3)), false), 3},
                      OrientationCase{"tiff_file", Tiff(false, 5), 5},
                      OrientationCase{"tiff_file_big_endian", Tiff(true, 2), 2},
                      OrientationCase{"png_exif_chunk", Png(Tiff(true, 7)), 7},
                      OrientationCase{"webp_exif_chunk", Webp(Tiff(false, 4)), 4},
                      OrientationCase{"webp_exif_with_prefix", Webp(Exif(Tiff(false, 6))), 6},
                      // Nothing recorded, or nothing that can be trusted: upright.
                      OrientationCase{"out_of_range", Jpeg(Exif(Tiff(false, 9))), kUpright},
                      OrientationCase{"zero", Tiff(false, 0), kUpright},
                      OrientationCase{"wrong_type", Tiff(false, 6, 4), kUpright},
                      OrientationCase{"two_values", Tiff(false, 6, 3, 2), kUpright},
                      OrientationCase{"directory_cut_short", Cut(Tiff(false, 6), 24), kUpright},
                      OrientationCase{"jpeg_segment_cut_short", Cut(Jpeg(Exif(Tiff(false, 6))), 40),
                                      kUpright},
                      OrientationCase{"not_a_picture", Bytes{'h', 'e', 'l', 'l', 'o'}, kUpright},
                      OrientationCase{"empty", Bytes{}, kUpright}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReadPhotoOrientationTest, DirectoryOffsetsOutsideTheDataAreIgnored) {
  Bytes tiff = Tiff(false, 6);
  // Offsets 0 and 7 point into the 8-byte header, tiff.size() points just past the end, and
  // 0xFFFFFFF0 points so far out that adding to it in 32 bits wraps round.
  for (const uint32_t offset : {0u, 7u, 0xFFFFFFF0u, static_cast<uint32_t>(tiff.size())}) {
    // Bytes 4 to 7 hold the little-endian directory offset.
    for (int i = 0; i < 4; ++i) tiff[4 + i] = static_cast<uint8_t>(offset >> (8 * i));
    EXPECT_EQ(ReadPhotoOrientation(tiff.data(), tiff.size()), kUpright) << offset;
  }
}

// Each orientation on a 3 x 2 picture whose pixel values are their stored positions: where each
// shown pixel comes from, row by row of the shown picture.
TEST(StoredPositionTest, TurnsAndMirrorsEveryWay) {
  // Row 0 is empty so that an orientation indexes its own row.
  const std::vector<std::vector<int>> shown = {
      {},
      {0, 1, 2, 3, 4, 5},  // 1 upright
      {2, 1, 0, 5, 4, 3},  // 2 mirrored left to right
      {5, 4, 3, 2, 1, 0},  // 3 half round
      {3, 4, 5, 0, 1, 2},  // 4 mirrored top to bottom
      {0, 3, 1, 4, 2, 5},  // 5 along the main diagonal
      {3, 0, 4, 1, 5, 2},  // 6 a quarter clockwise
      {5, 2, 4, 1, 3, 0},  // 7 along the other diagonal
      {2, 5, 1, 4, 0, 3},  // 8 a quarter anticlockwise
  };
  for (PhotoOrientation orientation = 1; orientation <= 8; ++orientation) {
    // Orientations 5 to 8 swap the axes, so the shown picture is 2 wide and 3 high.
    const int width = SwapsAxes(orientation) ? 2 : 3;
    const int height = SwapsAxes(orientation) ? 3 : 2;
    std::vector<int> got;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const StoredPoint at = StoredPosition(orientation, 3, 2, x, y);
        ASSERT_TRUE(at.x >= 0 && at.x < 3 && at.y >= 0 && at.y < 2) << orientation;
        // For orientation 6, shown (0, 0) comes from stored x 0, y 1, which is index 3.
        got.push_back(at.y * 3 + at.x);
      }
    }
    EXPECT_EQ(got, shown[orientation]) << "orientation " << orientation;
  }
}

}  // namespace
}  // namespace dorvane::picture
