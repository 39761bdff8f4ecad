// Damaged and hostile picture files: each is refused with the program's error text and leaves the
// picture read before, or it is read soundly within the picture's bounds. Run under the address
// sanitizer on Linux, and through the system's decoders under Wine.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "picture/picture.h"
#include "tests/picture/bitmap_files.h"
#include "tests/picture/png_files.h"
#include "tests/support/temp_dir.h"

namespace dorvane::picture {
namespace {

// The exact text every refused file must raise; comparing the whole string means a refusal by
// another check or with another message fails the case.
constexpr const char* kNotValid = "Bitmap image is not valid";

// The picture loaded before each hostile file; getting these six colours back afterwards shows a
// refusal left it untouched. Colours are written 0xRRGGBB, as R, G and B below show, top row
// first.
const Pixels kQuad = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFF00FF};  // 3 x 2
// Only white and black, so the two entries of a 1-bit palette cover it.
const Pixels kTwoColours = {0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};

// Run-length pictures: entry 0 is the colour of pixels the stream never draws.
constexpr uint32_t C0 = 0x102030, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
// In the stream bytes of the run-length cases, index 1 is R, 2 is G and 3 is B.
const std::vector<uint32_t> kRunPalette = {C0, R, G, B};

// Wraps a stream in a run-length bitmap using kRunPalette. Streams follow the bitmap run-length
// encoding. A pair (n, i) draws n pixels of index i. After a 0 byte, 0 ends the line, 1 ends the
// picture, 2 moves by the next two bytes across and up, and n of 3 or more starts n literal
// indices padded to an even byte count. Rows run from the bottom up.
std::string Rle8(const std::string& stream, int32_t w = 4, int32_t h = 2) {
  return MakeRunLength(w, h, 8, kRunPalette, stream);
}
// In the 4-bit form each byte holds two indices, high nibble first: the run (5, 0x12) draws 1 2 1
// 2 1, that is R G R G R. Literal counts are in indices, and the bytes are padded to an even
// number.
std::string Rle4(const std::string& stream, int32_t w = 5, int32_t h = 1) {
  return MakeRunLength(w, h, 4, kRunPalette, stream);
}
// Builds raw bytes from ints so that streams may hold 0, which would end a string literal.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// Set16, Set32 and Cut take the file by value and return the changed copy, so one case can nest
// them around a fresh valid file.
std::string Set16(std::string file, std::size_t at, uint32_t value) {
  Put16(file, at, value);
  return file;
}
std::string Set32(std::string file, std::size_t at, uint32_t value) {
  Put32(file, at, value);
  return file;
}
std::string Cut(std::string file, std::size_t size) {
  file.resize(size);
  return file;
}

// The valid 3 x 2 files the hostile cases start from, each at a different bit depth. A case
// therefore differs from a readable file only in the bytes it changes.
std::string Rgb24() {
  return MakeBitmap(3, 2, kQuad, 24);
}
std::string Palette8() {
  return MakeBitmap(3, 2, kQuad, 8);
}
std::string Mono() {
  return MakeBitmap(3, 2, kTwoColours, 1);
}
std::string Masks16() {
  return MakeBitmap(3, 2, kQuad, 16, false, true);
}
// Draws four R on the bottom row, ends the line, draws four G on the top row and ends the picture.
// Read top row first, that is G G G G R R R R, as Rle8Whole expects.
std::string RunLength8() {
  return Rle8(Bytes({4, 1, 0, 0, 4, 2, 0, 1}));
}

// A 1-bit bitmap that declares 256 palette entries, all of them in the file.
std::string MonoWithFullPalette() {
  std::string file = Mono();
  // Offset 54 is the 14-byte file header plus the 40-byte info header, so the 254 new entries go
  // after the two entries Mono already has. Offset 10 then moves past all 256 entries so the
  // pixels are still found, and offset 46 declares all 256.
  file.insert(54 + 2 * 4, std::string(254 * 4, '\x7F'));
  Put32(file, 10, 54 + 256 * 4);
  Put32(file, 46, 256);
  return file;
}

// A bitmap whose pixels are a JPEG stream: left to the system's decoder.
std::string JpegInside(int32_t w, int32_t h, uint32_t colours_used) {
  // Offsets 18 and 22 take the claimed width and height, 28 a bit count of 0 and 46 the colour
  // count. The pixel bytes stay those of the 24-bit file, so they are not a JPEG stream.
  std::string file = Rgb24();
  Put32(file, 18, static_cast<uint32_t>(w));
  Put32(file, 22, static_cast<uint32_t>(h));
  Put16(file, 28, 0);
  Put32(file, 30, 4);  // BI_JPEG
  Put32(file, 46, colours_used);
  return file;
}

// An icon file with one 2 x 2 32-bit image.
std::string Icon() {
  // The size adds up a 6-byte directory header, one 16-byte entry, a 40-byte image header, 16
  // bytes of pixels (2 x 2 at 4 bytes) and 8 bytes of mask (2 rows, each padded to 4 bytes).
  // Offset 4 holds the image count; bytes 6 and 7 hold the entry's width and height.
  std::string file(6 + 16 + 40 + 16 + 8, '\0');
  Put16(file, 2, 1);
  Put16(file, 4, 1);
  file[6] = 2;
  file[7] = 2;
  Put16(file, 6 + 4, 1);
  Put16(file, 6 + 6, 32);
  // The entry gives the image's size, 64 bytes, and its offset, 22, straight after the entry. The
  // image header there declares width 2, one plane and 32 bits.
  Put32(file, 6 + 8, 40 + 16 + 8);
  Put32(file, 6 + 12, 22);
  Put32(file, 22, 40);
  Put32(file, 26, 2);
  Put32(file, 30, 4);  // the image and its mask
  Put16(file, 34, 1);
  Put16(file, 36, 32);
  // The four pixels start at 62, after the 40-byte header at 22; the mask stays zero.
  for (std::size_t i = 0; i < 4; ++i) Put32(file, 62 + i * 4, 0xFF00FF00);
  return file;
}

// An enhanced metafile's header record alone (a metafile without its end record).
std::string EnhancedMetafile(uint32_t declared_size) {
  // Offset 4 is the record's own size, 88, equal to the bytes written. Offset 48 holds the size
  // claimed for the whole metafile, which the case sets past the file's end.
  std::string file(88, '\0');
  Put32(file, 0, 1);
  Put32(file, 4, 88);
  Put32(file, 16, 9);  // bounds 0,0 - 9,9
  Put32(file, 20, 9);
  Put32(file, 40, 0x464D4520);
  Put32(file, 44, 0x10000);
  Put32(file, 48, declared_size);
  return file;
}

// One hostile file and what reading it must do.
struct HostileCase {
  const char* name;
  const char* file_name;
  // Builds the file's bytes; it runs inside the test, once per run.
  std::function<std::string()> make;
  // Empty: the file is refused as not valid. Otherwise the picture read, drawn at its own size
  // (or at 2 x 2 for one too large to draw whole here); no pixels to check are given as {}.
  std::optional<Pixels> pixels = std::nullopt;
  // Expected size in pixels when the file is read; 0 for refused files.
  int32_t width = 0;
  int32_t height = 0;
};

// A dimension above 64 is drawn at 2, so the bombs' 16384 x 16384 is never drawn whole. Dimensions
// of 64 and below are drawn at their own size.
int32_t DrawnWidth(const HostileCase& c) {
  return c.width > 64 ? 2 : c.width;
}
int32_t DrawnHeight(const HostileCase& c) {
  return c.height > 64 ? 2 : c.height;
}

// Makes gtest print a case by its name in messages, instead of dumping the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

// Returns the Error's text, or "" when the file loads. Any other exception type propagates and
// fails the test.
std::string ErrorOf(Picture& picture, const std::string& path) {
  try {
    picture.LoadFromFile(path);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

class HostilePictureTest : public ::testing::TestWithParam<HostileCase> {};

// A good 3 x 2 file is loaded first, so a refusal can be checked to leave that picture's size and
// pixels in place.
TEST_P(HostilePictureTest, IsRefusedKeepingThePictureBeforeOrReadSoundly) {
  const HostileCase& c = GetParam();
  test::TempDir dir;
  Picture picture;
  picture.LoadFromFile(dir.Write("good.bmp", Rgb24()));
  // The file keeps the case's own name, so icon and metafile cases end in .ico, .emf or .wmf
  // rather than .bmp.
  const std::string error = ErrorOf(picture, dir.Write(c.file_name, c.make()));
  if (!c.pixels) {
    EXPECT_EQ(error, kNotValid);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(Draw(picture, 3, 2), kQuad);
    return;
  }
  // Assertions here stop the case before drawing when the size is wrong.
  ASSERT_EQ(error, "");
  ASSERT_EQ(picture.Width(), c.width);
  ASSERT_EQ(picture.Height(), c.height);
  const Pixels drawn = Draw(picture, DrawnWidth(c), DrawnHeight(c));
  if (!c.pixels->empty()) {
    EXPECT_EQ(drawn, *c.pixels);
  }
}

// Offsets follow the bitmap file layout. 10 is the pixel offset, 14 the info header's size, 18 and
// 22 the width and height, 26 the planes, 28 the bits per pixel and 30 the compression. In
// Masks16, 54 is the first colour mask.
std::vector<HostileCase> HeaderCases() {
  return {
      {"HeaderSizeZero", "x.bmp", [] { return Set32(Rgb24(), 14, 0); }},
      {"HeaderSizeBetweenCoreAndInfo", "x.bmp", [] { return Set32(Rgb24(), 14, 13); }},
      {"HeaderSizeJustBelowInfo", "x.bmp", [] { return Set32(Rgb24(), 14, 39); }},
      {"HeaderSizePastTheEnd", "x.bmp", [] { return Set32(Rgb24(), 14, 80); }},
      {"HeaderSizeHuge", "x.bmp", [] { return Set32(Rgb24(), 14, 0xFFFFFFFF); }},
      {"HeaderCut", "x.bmp", [] { return Cut(Rgb24(), 40); }},
      {"WidthZero", "x.bmp", [] { return Set32(Rgb24(), 18, 0); }},
      {"WidthNegative", "x.bmp", [] { return Set32(Rgb24(), 18, static_cast<uint32_t>(-3)); }},
      {"HeightZero", "x.bmp", [] { return Set32(Rgb24(), 22, 0); }},
      {"HeightMostNegative", "x.bmp", [] { return Set32(Rgb24(), 22, 0x80000000); }},
      {"ClaimsMorePixelsThanItHolds", "x.bmp",
       [] { return Set32(Set32(Rgb24(), 18, 60000), 22, 60000); }},
      {"PixelsCut", "x.bmp", [] { return Cut(Rgb24(), Rgb24().size() - 1); }},
      {"PlanesZero", "x.bmp", [] { return Set16(Rgb24(), 26, 0); }},
      {"PlanesTwo", "x.bmp", [] { return Set16(Rgb24(), 26, 2); }},
      {"BitsZero", "x.bmp", [] { return Set16(Rgb24(), 28, 0); }},
      {"BitsTwo", "x.bmp", [] { return Set16(Rgb24(), 28, 2); }},
      {"BitsSixtyFour", "x.bmp", [] { return Set16(Rgb24(), 28, 64); }},
      {"CompressionUnknown", "x.bmp", [] { return Set32(Rgb24(), 30, 7); }},
      {"CompressionHuge", "x.bmp", [] { return Set32(Rgb24(), 30, 0xFFFFFFFF); }},
      {"BitFieldsOn24Bits", "x.bmp", [] { return Set16(Masks16(), 28, 24); }},
      {"MaskNotOneRun", "x.bmp", [] { return Set32(Masks16(), 54, 0xF00F); }},
      {"MasksCut", "x.bmp", [] { return Cut(Masks16(), 60); }},
      {"PixelOffsetZero", "x.bmp", [] { return Set32(Rgb24(), 10, 0); }},
      {"PixelOffsetInsideTheHeader", "x.bmp", [] { return Set32(Rgb24(), 10, 20); }},
      {"PixelOffsetPastTheEnd", "x.bmp",
       [] { return Set32(Rgb24(), 10, static_cast<uint32_t>(Rgb24().size() + 1)); }},
      {"PixelOffsetHuge", "x.bmp", [] { return Set32(Rgb24(), 10, 0xFFFFFFFF); }},
  };
}

// Offset 46 is the colour count a bitmap declares; these cases weigh it against the bit depth and
// the bytes actually present.
std::vector<HostileCase> PaletteCases() {
  return {
      {"ColoursUsedAboveTheLimit", "x.bmp", [] { return Set32(Palette8(), 46, 257); }},
      {"ColoursUsedHuge", "x.bmp", [] { return Set32(Palette8(), 46, 0xFFFFFFFF); }},
      {"PaletteCut", "x.bmp", [] { return Set32(Palette8(), 46, 200); }},
      {"CorePaletteCut", "x.bmp",
       [] {
         // Cutting to 31 bytes keeps the 14-byte file header, a 12-byte core header and 5 palette
         // bytes. The core header's 16-bit fields at 18 to 24 then declare 3 x 2, one plane and
         // one bit, and its two 3-byte entries would need 6 bytes.
         std::string file = Cut(Set32(Mono(), 14, 12), 14 + 12 + 5);
         Put16(file, 18, 3);
         Put16(file, 20, 2);
         Put16(file, 22, 1);
         Put16(file, 24, 1);
         return file;
       }},
      // More entries than one bit addresses: the two the pixels use are read.
      {"MonoDeclaring256ColoursWithTwoInTheFile", "x.bmp", [] { return Set32(Mono(), 46, 256); },
       kTwoColours, 3, 2},
      {"MonoDeclaring256ColoursAllInTheFile", "x.bmp", MonoWithFullPalette, kTwoColours, 3, 2},
      // ... but those sixteen must be in the file for four bits.
      {"Palette4Declaring256ColoursWithSixInTheFile", "x.bmp",
       [] { return Set32(MakeBitmap(3, 2, kQuad, 4), 46, 256); }},
  };
}

// Streams are traced from the bottom row up, while the expected pixels list the top row first.
std::vector<HostileCase> RunLengthCases() {
  return {
      {"Rle8On4Bits", "x.bmp", [] { return Set16(RunLength8(), 28, 4); }},
      {"Rle4On8Bits", "x.bmp",
       [] {
         return Set16(Rle4(Bytes({5, 0x12, 0, 1})), 28, 8);
       }},
      {"Rle8TopDown", "x.bmp", [] { return Set32(RunLength8(), 22, static_cast<uint32_t>(-2)); }},
      {"Rle8StreamOffsetPastTheEnd", "x.bmp",
       [] { return Set32(RunLength8(), 10, static_cast<uint32_t>(RunLength8().size() + 1)); }},
      {"Rle8Whole", "x.bmp", RunLength8, Pixels{G, G, G, G, R, R, R, R}, 4, 2},
      {"Rle8RunPastTheRightEdge", "x.bmp",
       [] {
         // The run of 6 meets a row 4 wide. Four R are kept and the other two are dropped rather
         // than carried onto the next row, which the end of line then fills with G G.
         return Rle8(Bytes({6, 1, 0, 0, 2, 2, 0, 1}));
       },
       Pixels{G, G, C0, C0, R, R, R, R}, 4, 2},
      {"Rle8LiteralPastTheRightEdge", "x.bmp",
       [] {
         // A literal of five (1 2 3 1 2) plus one pad byte. The bottom row gets R G B R, the fifth
         // index is dropped, and the top row is never drawn and keeps C0.
         return Rle8(Bytes({0, 5, 1, 2, 3, 1, 2, 0, 0, 1}));
       },
       Pixels{C0, C0, C0, C0, R, G, B, R}, 4, 2},
      {"Rle8MovePastTheLastRow", "x.bmp",
       [] {
         // After one R the move goes 1 across and 5 up, past both rows, so the run of B that
         // follows is not drawn.
         return Rle8(Bytes({1, 1, 0, 2, 1, 5, 1, 3}));
       },
       Pixels{C0, C0, C0, C0, R, C0, C0, C0}, 4, 2},
      {"Rle8MoveWithinThePicture", "x.bmp",
       [] {
         // The move of 2 across and 1 up from the start lands at column 2 of the top row, where
         // the run of two R goes.
         return Rle8(Bytes({0, 2, 2, 1, 2, 1, 0, 1}));
       },
       Pixels{C0, C0, R, R, C0, C0, C0, C0}, 4, 2},
      {"Rle8MoreLinesThanRows", "x.bmp",
       [] {
         // The third and fourth lines would be rows 2 and 3 of a picture only two rows high, so B
         // and the last R are not drawn.
         return Rle8(Bytes({1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 1}));
       },
       Pixels{G, C0, C0, C0, R, C0, C0, C0}, 4, 2},
      {"Rle8CutInALiteral", "x.bmp",
       [] {
         // A literal of four cut after two indices draws those two and stops.
         return Rle8(Bytes({1, 3, 0, 4, 2, 2}));
       },
       Pixels{C0, C0, C0, C0, B, G, G, C0}, 4, 2},
      {"Rle8CutInAMove", "x.bmp",
       [] {
         // The move lacks its second byte, so reading stops after the B.
         return Rle8(Bytes({1, 3, 0, 2, 1}));
       },
       Pixels{C0, C0, C0, C0, B, C0, C0, C0}, 4, 2},
      {"Rle8CutInARun", "x.bmp",
       [] {
         // A run of 2 G, then one byte with no partner.
         return Rle8(Bytes({2, 2, 3}));
       },
       Pixels{C0, C0, C0, C0, G, G, C0, C0}, 4, 2},
      {"Rle8WithoutEndMark", "x.bmp",
       [] {
         // Without the end-of-picture mark, both rows are still read.
         return Rle8(Bytes({4, 2, 0, 0, 4, 3}));
       },
       Pixels{B, B, B, B, G, G, G, G}, 4, 2},
      {"Rle8EmptyStream", "x.bmp", [] { return Rle8(""); }, Pixels(8, C0), 4, 2},
      {"Rle4RunAlternates", "x.bmp",
       [] {
         return Rle4(Bytes({5, 0x12, 0, 1}));
       },
       Pixels{R, G, R, G, R}, 5, 1},
      {"Rle4LiteralPastTheRightEdge", "x.bmp",
       [] {
         // Seven nibbles, 1 2 3 1 2 3 0, fill four bytes. Five of them fit the row and the rest
         // are dropped.
         return Rle4(Bytes({0, 7, 0x12, 0x31, 0x23, 0x00, 0, 1}));
       },
       Pixels{R, G, B, R, G}, 5, 1},
      {"Rle4OddLiteral", "x.bmp",
       [] {
         // The literal of three takes two bytes, its fourth nibble unused. The run of two B then
         // fills columns 3 and 4, and the stream ends without a mark.
         return Rle4(Bytes({0, 3, 0x12, 0x30, 2, 0x33}));
       },
       Pixels{R, G, B, B, B}, 5, 1},
      {"Rle4CutInALiteral", "x.bmp",
       [] {
         // The literal claims six indices, but its one byte gives only 3 and 1, so B and R are
         // drawn.
         return Rle4(Bytes({0, 6, 0x31}));
       },
       Pixels{B, R, C0, C0, C0}, 5, 1},
  };
}

// Two-byte streams that end the picture at once, under headers claiming ever larger sizes. 16384 x
// 16384 is read, while one more column, or one more row in the JPEG case, is refused.
std::vector<HostileCase> BombCases() {
  return {
      // 64 bytes that claim 16384 x 16384 pixels: held as 256 MiB of indices the stream never
      // touches.
      {"Rle8Bomb", "x.bmp",
       [] {
         return Rle8(Bytes({0, 1}), 16384, 16384);
       },
       Pixels(4, C0), 16384, 16384},
      {"Rle4Bomb", "x.bmp",
       [] {
         return Rle4(Bytes({0, 1}), 16384, 16384);
       },
       Pixels{}, 16384, 16384},
      {"Rle8BeyondTheLargestPicture", "x.bmp",
       [] {
         return Rle8(Bytes({0, 1}), 16385, 16384);
       }},
      {"Rle8LargestDimensions", "x.bmp",
       [] {
         return Rle8(Bytes({0, 1}), 0x7FFFFFFF, 0x7FFFFFFF);
       }},
      {"JpegInsideBeyondTheLargestPicture", "x.bmp", [] { return JpegInside(16384, 16385, 0); }},
      {"JpegInsideColourTableCut", "x.bmp", [] { return JpegInside(3, 2, 0x01000000); }},
      {"JpegInsideNotAJpeg", "x.bmp", [] { return JpegInside(3, 2, 0); }},
  };
}

// Icon offsets: 2 is the kind (2 makes it a cursor), 4 the image count, and 6 + 8 and 6 + 12 the
// entry's image size and offset. 22, 26, 30 and 36 are the image header's size, width, height and
// bits, and 22 + 32 is its colour count.
std::vector<HostileCase> OtherKindCases() {
  return {
      {"IconNoImages", "x.ico", [] { return Set16(Icon(), 4, 0); }},
      {"IconCursor", "x.ico", [] { return Set16(Icon(), 2, 2); }},
      {"IconDirectoryCut", "x.ico", [] { return Cut(Icon(), 12); }},
      {"IconImagePastTheEnd", "x.ico", [] { return Set32(Icon(), 6 + 12, 80); }},
      {"IconImageSizePastTheEnd", "x.ico", [] { return Set32(Icon(), 6 + 8, 65); }},
      {"IconImageHeaderSizeHuge", "x.ico", [] { return Set32(Icon(), 22, 0xFFFFFF); }},
      {"IconImageClaimsHugeSize", "x.ico",
       [] { return Set32(Set32(Icon(), 26, 16384), 30, 32768); }},
      {"IconImageColoursUsedHuge", "x.ico",
       [] { return Set32(Set16(Icon(), 36, 8), 22 + 32, 0xFFFFFFFF); }},
      {"IconMaskCut", "x.ico", [] { return Set32(Cut(Icon(), Icon().size() - 4), 6 + 8, 60); }},
      {"Icon", "x.ico", Icon, Pixels{}, 2, 2},
      // Decoders read an image at the size its own header says: no larger than the directory
      // entry says, and than 256 x 256 (the entry's byte 0).
      {"IconBitmapLargerThanItsEntry", "x.ico",
       [] {
         // Byte 6, the entry's width, says 1 while the image header says 2.
         std::string file = Icon();
         file[6] = 1;
         return file;
       }},
      {"IconPngLargerThanItsEntry", "x.ico",
       [] { return IconAround(SmallPng(4, 3, 8, 6, [](auto...) { return 0u; }), 4, 2); }},
      {"IconPng16000ClaimedAs256", "x.ico",
       [] { return IconAround(ZeroPng(16000, 16000, 8, 6), 0, 0); }},
      // A size whose product no 64-bit number holds.
      {"IconPngHeaderOfFourBillionSquared", "x.ico",
       [] {
         return IconAround(PngHeader(0xB9B9B9B9u, 0xB9B9B9B9u, 8, 6) + PngChunk("IEND", ""), 0, 0);
       }},
      {"IconPngOneColumnBeyond256", "x.ico",
       [] { return IconAround(SmallPng(257, 256, 8, 6, [](auto...) { return 0u; }), 0, 0); }},
      {"IconPngAt256", "x.ico",
       [] {
         return IconAround(
             SmallPng(256, 256, 8, 6, [](uint32_t, uint32_t, int c) { return c == 3 ? 255u : 0u; }),
             0, 0);
       },
       Pixels{}, 256, 256},
      {"EnhancedMetafileLongerThanTheFile", "x.emf", [] { return EnhancedMetafile(4096); }},
      {"WindowsMetafileLongerThanTheFile", "x.wmf",
       [] {
         // An 18-byte metafile header whose 32-bit size at offset 6 claims far more than the file
         // holds.
         std::string file(18, '\0');
         Put16(file, 0, 1);
         Put16(file, 2, 9);
         Put16(file, 4, 0x300);
         Put32(file, 6, 0x7FFFFFFF);
         return file;
       }},
  };
}

// Names come from the cases, so they must stay unique within a suite and hold only letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Header, HostilePictureTest, ::testing::ValuesIn(HeaderCases()),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(Palette, HostilePictureTest, ::testing::ValuesIn(PaletteCases()),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(RunLength, HostilePictureTest, ::testing::ValuesIn(RunLengthCases()),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(Bomb, HostilePictureTest, ::testing::ValuesIn(BombCases()),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(OtherKinds, HostilePictureTest, ::testing::ValuesIn(OtherKindCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Every cut of a valid file is refused, or read and drawn without touching a byte outside it.
TEST(HostilePicture, EveryCutOfAValidFileIsRefusedOrReadSoundly) {
  // The run-length streams here use runs, literals, end of line, moves and the end mark, so the
  // cuts land inside each kind of entry.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"x.bmp", Rgb24()},
      {"x.bmp", Palette8()},
      {"x.bmp", Mono()},
      {"x.bmp", Masks16()},
      {"x.bmp", Rle8(Bytes({2, 1, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 1, 2, 0, 1}))},
      {"x.bmp", Rle4(Bytes({2, 0x12, 0, 3, 0x12, 0x30, 0, 1}))},
      {"x.ico", Icon()},
  };
  test::TempDir dir;
  for (const auto& [name, whole] : files) {
    // Sizes run from 0 to the whole length inclusive, so both the empty file and the valid file
    // are tried.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(size));
      Picture picture;
      // A fresh Picture holding the good file each time, so one cut's result cannot carry into the
      // next.
      picture.LoadFromFile(dir.Write("good.bmp", Rgb24()));
      const std::string error = ErrorOf(picture, dir.Write(name, whole.substr(0, size)));
      if (!error.empty()) {
        EXPECT_EQ(error, kNotValid);
        EXPECT_EQ(Draw(picture, 3, 2), kQuad);
      } else {
        // A cut that is read only has to draw: 7 x 5 gives 35 pixels.
        EXPECT_EQ(Draw(picture, 7, 5).size(), 35u);
      }
    }
  }
}

#ifndef _WIN32
// Named like pictures but no regular files: refused at once, unopened (a pipe would wait for a
// writer for ever).
TEST(HostilePicture, FilesThatAreNotRegularFilesAreRefusedAtOnce) {
  test::TempDir dir;
  const std::string pipe = dir.Path() + "a.bmp";
  // A named pipe with no writer; opening it to read would block.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string device = dir.Path() + "zero.bmp";
  // A link to an endless device, so reading it would never reach an end.
  ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
  const std::string folder = dir.MakeDir("folder.bmp");

  Picture picture;
  picture.LoadFromFile(dir.Write("good.bmp", Rgb24()));
  for (const auto& [path, reason] :
       {std::pair{pipe, "Not a regular file"}, std::pair{device, "Not a regular file"},
        std::pair{folder, "Is a directory"}}) {
    // The text is the path in quotes, followed by the reason.
    EXPECT_EQ(ErrorOf(picture, path), "Cannot open file \"" + path + "\". " + reason);
  }
  EXPECT_EQ(Draw(picture, 3, 2), kQuad);
}
#else
TEST(HostilePicture, PipesAreRefusedAtOnce) {
  // The process id keeps this pipe's name apart from other runs'. The server end must exist for
  // the name to be found at all.
  const std::string name =
      "\\\\.\\pipe\\dorvane-picture-test-" + std::to_string(GetCurrentProcessId()) + ".bmp";
  HANDLE server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                   4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  test::TempDir dir;
  Picture picture;
  picture.LoadFromFile(dir.Write("good.bmp", Rgb24()));
  EXPECT_EQ(ErrorOf(picture, name),
            "Cannot open file \"" + name + "\". The file is not a disk file.");
  EXPECT_EQ(Draw(picture, 3, 2), kQuad);
  // Closed only after the load attempt, so the pipe exists while it is tried.
  CloseHandle(server);
}
#endif

}  // namespace
}  // namespace dorvane::picture
