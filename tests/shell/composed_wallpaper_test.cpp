/*
 * Tests the shell's wallpaper composition: the box around all monitors, how a layout becomes
 * canvas parts for the whole desktop or for one monitor, and the bitmaps WriteComposed writes into
 * a cache folder. ComposedFileTest points the cache root variable at a temporary folder that does
 * not exist yet through ScopedCacheRoot, so writing and RemoveComposedExcept touch only that
 * folder, and the variable is restored when the fixture ends. Written files are read back with
 * picture::Picture and Draw and checked pixel by pixel against the R and B colours.
 */
#include "shell/composed_wallpaper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture.h"
#include "platform/filesystem.h"
#include "tests/picture/bitmap_files.h"
#include "tests/support/temp_dir.h"

namespace dorvane::shell {
namespace {

using picture::CanvasPart;

// The two colours the pictures are built from and compared against pixel by pixel.
constexpr uint32_t R = 0xFF0000, B = 0x0000FF;

// The cache folder's root for the scope: XDG_CACHE_HOME on Linux, LOCALAPPDATA on Windows.
class ScopedCacheRoot {
 public:
  // The old value is saved before Set overwrites it, so the destructor can put it back.
  explicit ScopedCacheRoot(const std::string& root) {
    if (const char* old = std::getenv(kName)) old_ = old;
    Set(root.c_str());
  }
  ScopedCacheRoot(const ScopedCacheRoot&) = delete;
  ScopedCacheRoot& operator=(const ScopedCacheRoot&) = delete;
  // With no saved value Set gets an empty string; on the setenv side that leaves the variable
  // present but empty rather than removed.
  ~ScopedCacheRoot() { Set(old_ ? old_->c_str() : ""); }

 private:
#ifdef _WIN32
  static constexpr const char* kName = "LOCALAPPDATA";
  static void Set(const char* value) {
    _putenv_s(kName, value);
  }
#else
  static constexpr const char* kName = "XDG_CACHE_HOME";
  static void Set(const char* value) {
    ::setenv(kName, value, 1);
  }
#endif
  std::optional<std::string> old_;
};

#ifdef _WIN32
// The folder name under the cache root, ending in its separator so Folder() can have file names
// appended directly.
constexpr const char* kCacheLeaf = "Dorvane\\";
#else
constexpr const char* kCacheLeaf = "dorvane/";
#endif

// DP-1 spans x -1920..0, y 0..1080; HDMI-1 spans x 0..1280, y 200..920, so the box is left -1920,
// top 0, width 3200, height 1080.
const std::vector<Monitor> kMonitors = {
    {"DP-1", {-1920, 0, 1920, 1080}, {1920, 1080}},
    {"HDMI-1", {0, 200, 1280, 720}, {2560, 1440}},
};

// Gaps count inside the box: in gap_between B ends at 120+60=180, giving width 180; in stacked B
// starts at -80 and A ends at 50, giving height 130. No monitors gives an all-zero box.
TEST(DesktopBoxTest, SurroundsEveryMonitorAndTheGaps) {
  const struct {
    const char* name;
    std::vector<Monitor> monitors;
    Rect box;
  } cases[] = {
      {"none", {}, {0, 0, 0, 0}},
      {"one", {{"A", {0, 0, 800, 600}, {800, 600}}}, {0, 0, 800, 600}},
      {"left_of_the_origin_and_lower", kMonitors, {-1920, 0, 3200, 1080}},
      {"gap_between",
       {{"A", {0, 0, 100, 50}, {100, 50}}, {"B", {120, 10, 60, 40}, {60, 40}}},
       {0, 0, 180, 50}},
      {"stacked", {{"A", {0, 0, 100, 50}, {}}, {"B", {20, -80, 60, 40}, {}}}, {0, -80, 100, 130}},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopBox(c.monitors), c.box) << c.name;
}

TEST(CompositionPartsTest, EachMonitorShowsItsPictureOrItsShareOfTheSpan) {
  const Rect box{-1920, 0, 3200, 1080};
  // For span, each part's area is the whole box while its clip is one monitor, so each monitor
  // shows only its share of the picture.
  const Rect left = kMonitors[0].bounds, right = kMonitors[1].bounds;
  const struct {
    const char* name;
    WallpaperLayout layout;
    std::vector<CanvasPart> desktop, on_left, on_right;
  } cases[] = {
      {"one_for_all",
       {Fit::kFit, {{"", "a.jpg"}}},
       {{"a.jpg", Fit::kFit, left, left}, {"a.jpg", Fit::kFit, right, right}},
       {{"a.jpg", Fit::kFit, left, left}},
       {{"a.jpg", Fit::kFit, right, right}}},
      {"span",
       {Fit::kSpan, {{"", "a.jpg"}}},
       {{"a.jpg", Fit::kSpan, box, box}},
       {{"a.jpg", Fit::kSpan, box, left}},
       {{"a.jpg", Fit::kSpan, box, right}}},
      // By name, whatever the order; a monitor not named shows black.
      {"by_name",
       {Fit::kFill, {{"HDMI-1", "b.jpg"}, {"eDP-1", "c.jpg"}}},
       {{"b.jpg", Fit::kFill, right, right}},
       {},
       {{"b.jpg", Fit::kFill, right, right}}},
      {"named_before_every",
       {Fit::kTile, {{"", "a.jpg"}, {"DP-1", "d.jpg"}}},
       {{"d.jpg", Fit::kTile, left, left}, {"a.jpg", Fit::kTile, right, right}},
       {{"d.jpg", Fit::kTile, left, left}},
       {{"a.jpg", Fit::kTile, right, right}}},
      {"nothing", {Fit::kFill, {}}, {}, {}, {}},
  };
  // An entry named "" applies to every monitor and a named entry wins over it; eDP-1 matches no
  // monitor, so it yields no part, and DP-1 in by_name gets none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed ASSERT_EQ here leaves only the lambda, so the later calls in the loop still run.
    const auto same = [](const std::vector<CanvasPart>& got, const std::vector<CanvasPart>& want) {
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].path, want[i].path);
        EXPECT_EQ(got[i].fit, want[i].fit);
        EXPECT_EQ(got[i].area, want[i].area);
        EXPECT_EQ(got[i].clip, want[i].clip);
      }
    };
    same(DesktopParts(kMonitors, c.layout), c.desktop);
    same(MonitorParts(kMonitors[0], kMonitors, c.layout), c.on_left);
    same(MonitorParts(kMonitors[1], kMonitors, c.layout), c.on_right);
  }
}

class ComposedFileTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  // The cache root does not exist yet: WriteComposed makes it.
  std::string root_ = dir_.Path() + "cache";
  ScopedCacheRoot cache_{root_};

  std::string Folder() const {
#ifdef _WIN32
    return root_ + "\\" + kCacheLeaf;
#else
    return root_ + "/" + kCacheLeaf;
#endif
  }
};

// The whole desktop of two monitors with a gap, from a picture of red and blue halves spread
// over them, read back as the bitmap the desktop reads.
TEST_F(ComposedFileTest, WritesTheCanvasAsABitmapUnderANewNameEachTime) {
  // A covers x 0..100 and B covers 120..180, so the box is 180 by 50 with a 20-pixel gap.
  const std::vector<Monitor> monitors = {{"A", {0, 0, 100, 50}, {100, 50}},
                                         {"B", {120, 10, 60, 40}, {60, 40}}};
  picture::Pixels colours(180 * 50);
  // i % 180 is the column, so columns 0..89 are red and 90..179 blue.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = i % 180 < 90 ? R : B;
  const std::string halves = dir_.Write("halves.bmp", picture::MakeBitmap(180, 50, colours, 24));
  const WallpaperLayout layout{Fit::kSpan, {{"", halves}}};
  const Rect box = DesktopBox(monitors);

  const Result<std::string> first =
      WriteComposed(DesktopParts(monitors, layout), {box, {box.width, box.height}}, "desktop");
  ASSERT_TRUE(first) << first.failure().Describe();
  // rfind with position 0 is a starts-with test: the file lies directly under the cache folder.
  EXPECT_EQ(first->rfind(Folder(), 0), 0u) << *first;
  // Its header tells its true length, which stricter readers check.
  const std::string bytes = platform::ReadWholeFile(*first).value_or(std::string());
  ASSERT_GE(bytes.size(), 54u);
  // Bytes 2 to 5 are the little-endian total file size in the bitmap header; 54 is the 14-byte
  // file header plus the 40-byte info header.
  EXPECT_EQ(static_cast<uint8_t>(bytes[2]) | static_cast<uint8_t>(bytes[3]) << 8 |
                static_cast<uint8_t>(bytes[4]) << 16 | static_cast<uint8_t>(bytes[5]) << 24,
            static_cast<int>(bytes.size()));
  picture::Picture read;
  read.LoadFromFile(*first);
  ASSERT_EQ(read.Width(), 180);
  ASSERT_EQ(read.Height(), 50);
  const picture::Pixels pixels = picture::Draw(read, 180, 50);
  EXPECT_EQ(pixels[0], R);
  EXPECT_EQ(pixels[89], R);
  EXPECT_EQ(pixels[90], B);
  // The bottom-right pixel: row 49, column 179.
  EXPECT_EQ(pixels[49 * 180 + 179], B);
  // 180 pixels of 3 bytes: rows end on 4 bytes without padding here; an odd width pads.
  const Result<std::string> odd = WriteComposed(MonitorParts(monitors[1], monitors, layout),
                                                {monitors[1].bounds, {61, 41}}, "B");
  ASSERT_TRUE(odd) << odd.failure().Describe();
  read.LoadFromFile(*odd);
  ASSERT_EQ(read.Width(), 61);
  for (const uint32_t pixel : picture::Draw(read, 61, 41)) ASSERT_EQ(pixel, B);

  const Result<std::string> second =
      WriteComposed(DesktopParts(monitors, layout), {box, {box.width, box.height}}, "desktop");
  ASSERT_TRUE(second);
  // Each write takes a new name and keeps the earlier file.
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(platform::FileExists(*first));
}

TEST_F(ComposedFileTest, AMonitorsNameBecomesAPlainFileName) {
  const std::string red = dir_.Write("red.bmp", picture::MakeBitmap(1, 1, {R}, 24));
  const Rect area{0, 0, 4, 4};
  // Labels with path climbing, a device path, reserved characters, nothing, a leading dot,
  // non-ASCII letters and 300 characters must all become a short plain name.
  for (const std::string& label :
       std::vector<std::string>{"../../escape", "\\\\.\\DISPLAY1", "a b:c*d?", "", ".hidden",
                                "Ünïcode-1", std::string(300, 'x')}) {
    const Result<std::string> path =
        WriteComposed({{red, Fit::kFill, area, area}}, {area, {4, 4}}, label);
    ASSERT_TRUE(path) << label << ": " << path.failure().Describe();
    const std::string name = path->substr(Folder().size());
    EXPECT_EQ(path->substr(0, Folder().size()), Folder());
    EXPECT_EQ(name.find_first_of("/\\:*? "), std::string::npos) << name;
    EXPECT_NE(name[0], '.') << name;
    EXPECT_LT(name.size(), 100u) << name;
    EXPECT_TRUE(platform::FileExists(*path)) << *path;
  }
}

TEST_F(ComposedFileTest, AFailedCompositionWritesNothing) {
  const Rect area{0, 0, 4, 4};
  const std::string missing = dir_.Path() + "missing.jpg";
  const Result<std::string> path =
      WriteComposed({{missing, Fit::kFill, area, area}}, {area, {4, 4}}, "A");
  ASSERT_FALSE(path);
  EXPECT_NE(path.failure().reason.find(missing), std::string::npos) << path.failure().reason;
  // Having no value means the folder holds no bitmap or does not exist, so the failed write left
  // nothing.
  EXPECT_FALSE(platform::FindBitmapEntries(Folder()).has_value());
  // Composing no parts into a zero-sized canvas fails as well.
  EXPECT_FALSE(WriteComposed({}, {area, {0, 0}}, "A"));
}

TEST_F(ComposedFileTest, RemovesOnlyTheComposedFilesNotInUse) {
  const std::string red = dir_.Write("red.bmp", picture::MakeBitmap(1, 1, {R}, 24));
  const Rect area{0, 0, 2, 2};
  std::vector<std::string> made;
  // Writing label "A" twice gives two separate files, made[0] and made[2].
  for (const char* label : {"A", "B", "A", "desktop"}) {
    const Result<std::string> path =
        WriteComposed({{red, Fit::kFill, area, area}}, {area, {2, 2}}, label);
    ASSERT_TRUE(path);
    made.push_back(*path);
  }
  // Someone else's file in the same folder stays.
  const std::string other = Folder() + "notes.bmp";
  ASSERT_TRUE(platform::ReplaceFileAtomically(other, "x"));

  // The second A and B stay while the first A and desktop go; notes.bmp, not written by
  // WriteComposed, stays too, even after the empty keep-list removes the rest.
  RemoveComposedExcept({made[1], made[2]});
  EXPECT_FALSE(platform::FileExists(made[0]));
  EXPECT_TRUE(platform::FileExists(made[1]));
  EXPECT_TRUE(platform::FileExists(made[2]));
  EXPECT_FALSE(platform::FileExists(made[3]));
  EXPECT_TRUE(platform::FileExists(other));
  RemoveComposedExcept({});
  EXPECT_FALSE(platform::FileExists(made[1]));
  EXPECT_TRUE(platform::FileExists(other));
}

}  // namespace
}  // namespace dorvane::shell
