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

std::string FixtureBytes(const std::string& name) {
  std::ifstream in(Fixture(name), std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  return whole.str();
}

// `jpeg` with an Exif segment recording `orientation` put right after its start marker.
std::string WithOrientation(const std::string& jpeg, int orientation) {
  // Big-endian TIFF structure: one directory of one entry, the orientation (a short).
  const std::string tiff("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 19);
  std::string body =
      std::string("Exif\0\0", 6) + tiff + static_cast<char>(orientation) + std::string(6, '\0');
  const std::size_t length = body.size() + 2;
  const std::string segment = std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) +
                              static_cast<char>(length & 0xFF) + body;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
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

// Each damaged photo gets "Picture image is not valid" with the same reason on both builds,
// whatever the system's decoder would have made of it: a picture is read whole or refused.
TEST_F(PhotoPictureTest, DamagedPhotosAreRefusedWithTheSameReasonEverywhere) {
  const std::string jpeg = FixtureBytes("large.jpg");
  const std::string png = FixtureBytes("quadrants.png");
  const std::string webp = FixtureBytes("quadrants.webp");
  const std::string cut_short = "the file ends before the picture does: it is cut short";
  const std::string no_picture = "the file holds no picture of a kind Dorvane reads";
  const struct {
    const char* file;
    std::string content;
    std::string reason;
  } cases[] = {
      {"empty.png", "", "the file is empty"},
      {"empty.jpg", "", "the file is empty"},
      {"notes.jpg", "Shopping: milk, bread.\n", no_picture},
      {"page.png", "<!DOCTYPE html><html><body>Not found</body></html>", no_picture},
      {"download.jpg", jpeg.substr(0, jpeg.size() / 2), cut_short},
      {"no-end.jpg", jpeg.substr(0, jpeg.size() - 2), cut_short},
      {"download.png", png.substr(0, png.size() - 20), cut_short},
      {"download.webp", webp.substr(0, webp.size() - 10), cut_short},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Picture picture;
    picture.LoadFromFile(Fixture("quadrants.png"));
    try {
      picture.LoadFromFile(dir.Write(c.file, c.content));
      ADD_FAILURE() << "read a damaged photo";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), "Picture image is not valid (" + c.reason + ")");
    }
    EXPECT_EQ(picture.Width(), 64);
  }
}

// A photo whose file records a turn is measured and drawn the right way up, smoothly or not; the
// red, lime / blue, yellow quadrants turned a quarter clockwise are blue, red / yellow, lime.
TEST_F(PhotoPictureTest, TurnedPhotosAreShownUpright) {
  const struct {
    int orientation;
    int32_t width, height;
    uint32_t corners[4];  // top left, top right, bottom left, bottom right
  } cases[] = {
      {1, 64, 48, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}},
      {3, 64, 48, {0xFFFF00, 0x0000FF, 0x00FF00, 0xFF0000}},
      {6, 48, 64, {0x0000FF, 0xFF0000, 0xFFFF00, 0x00FF00}},
      {8, 48, 64, {0x00FF00, 0xFFFF00, 0xFF0000, 0x0000FF}},
  };
  const std::string jpeg = FixtureBytes("quadrants.jpg");
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    Picture picture;
    picture.LoadFromFile(dir.Write("turned.jpg", WithOrientation(jpeg, c.orientation)));
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
    const Pixels sampled = Draw(picture, 4, 4);
    Pixels smooth(16);
    picture.SmoothDraw(4, 4, smooth.data(), 4);
    const int corners[4] = {0, 3, 12, 15};
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(Near(sampled[corners[i]], c.corners[i], 24)) << i << std::hex << sampled[i];
      EXPECT_TRUE(Near(smooth[corners[i]], c.corners[i], 24)) << i << std::hex << smooth[i];
    }
  }
}

}  // namespace
}  // namespace dorvane::picture
