// Photos read through the picture object: the preview's view of them (their own size, their
// pixels drawn from the scale the decoder chose) and their errors.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/errors.h"
#include "picture/picture.h"
#include "tests/picture/bitmap_files.h"
#include "tests/support/temp_dir.h"

namespace dorvane::picture {
namespace {

std::string Fixture(const std::string& name) {
  return std::string(DORVANE_PHOTO_FIXTURES) + "/" + name;
}

bool Near(uint32_t pixel, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>(pixel >> shift & 0xFF);
    const int b = static_cast<int>(expected >> shift & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

// Red, lime / blue, yellow: the fixtures' quadrants, drawn at 4 x 4 and taken at their centres,
// away from the edges a JPEG blurs.
void ExpectQuadrants(const Picture& picture, int tolerance) {
  const Pixels drawn = Draw(picture, 4, 4);
  const struct {
    int index;
    uint32_t colour;
  } centres[] = {{5, 0xFF0000}, {7, 0x00FF00}, {13, 0x0000FF}, {15, 0xFFFF00}};
  for (const auto& c : centres) {
    EXPECT_TRUE(Near(drawn[c.index], c.colour, tolerance))
        << c.index << ": " << std::hex << drawn[c.index];
  }
}

class PhotoPictureTest : public ::testing::Test {
 protected:
  ~PhotoPictureTest() override { Picture::SetLargestView(INT32_MAX, INT32_MAX); }
};

TEST_F(PhotoPictureTest, ReadsPhotosByTheirExtension) {
  const struct {
    const char* file;
    int tolerance;
  } cases[] = {{"quadrants.jpg", 24}, {"quadrants.png", 0}, {"quadrants.gif", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Picture picture;
    picture.LoadFromFile(Fixture(c.file));
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
    ExpectQuadrants(picture, c.tolerance);
  }
}

// A large photo decoded for a small screen keeps its own size, and draws as the picture it is.
TEST_F(PhotoPictureTest, LargePhotoIsDecodedForTheScreenAndKeepsItsSize) {
  Picture::SetLargestView(500, 375);
  Picture picture;
  picture.LoadFromFile(Fixture("large.jpg"));
  EXPECT_EQ(picture.Width(), 4000);
  EXPECT_EQ(picture.Height(), 3000);
  ExpectQuadrants(picture, 24);
}

// A damaged photo is refused with a reason, and the picture held before stays.
TEST_F(PhotoPictureTest, DamagedPhotoKeepsThePreviousPicture) {
  std::ifstream in(Fixture("quadrants.jpg"), std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string jpeg = whole.str();
  test::TempDir dir;
  Picture picture;
  picture.LoadFromFile(Fixture("quadrants.png"));
  for (const std::string& damaged : {std::string("not a picture at all"), jpeg.substr(0, 20),
                                     std::string("\x89PNG\r\n\x1a\n", 8) + "cut"}) {
    const std::string path = dir.Write("damaged.jpg", damaged);
    try {
      picture.LoadFromFile(path);
      ADD_FAILURE() << "read a damaged photo";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("Picture image is not valid (", 0), 0u)
          << error.what();
    }
    EXPECT_EQ(picture.Width(), 64);
    ExpectQuadrants(picture, 0);
  }
}

}  // namespace
}  // namespace dorvane::picture
