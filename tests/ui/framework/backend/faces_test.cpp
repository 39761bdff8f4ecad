// The faces of the self-drawn controls and the breaking of static text, as both backends draw them.
#include "ui/framework/backend/faces.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dorvane::test {
namespace {

using ui::kClBtnFace;
using ui::Rect;
using ui::backend::Bevel;
using ui::backend::faces::SpeedButtonFace;
using ui::backend::faces::SpeedButtonFaceOf;

// Each case pairs a button's four flags with the face it must get: the fill colour (none when
// transparent), the bevel, and the place of the caption.
TEST(Faces, SpeedButtonFaceFollowsFlatTransparentHotAndDown) {
  struct Case {
    bool flat, transparent, hot, down;
    SpeedButtonFace face;
  };
  // While the button is down, the caption moves one pixel right and one pixel down, which is what
  // shifted holds.
  const Rect still{0, 0, 193, 22};
  const Rect shifted{1, 1, 193, 22};
  const Case cases[] = {
      // A flat, transparent link: nothing but its caption until the pointer comes.
      {true, true, false, false, {std::nullopt, Bevel::kNone, still}},
      {true, true, true, false, {std::nullopt, Bevel::kRaised, still}},
      {true, true, true, true, {std::nullopt, Bevel::kLowered, shifted}},
      // Held, with the pointer moved off: raised no more, and not shown pressed.
      {true, true, false, false, {std::nullopt, Bevel::kNone, still}},
      // A button that is not flat always has an edge, and an opaque one the button face.
      {false, true, false, false, {std::nullopt, Bevel::kRaised, still}},
      {false, false, false, false, {kClBtnFace, Bevel::kRaised, still}},
      {false, false, true, true, {kClBtnFace, Bevel::kLowered, shifted}},
      {true, false, false, false, {kClBtnFace, Bevel::kNone, still}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flat " << c.flat << " transparent " << c.transparent
                                    << " hot " << c.hot << " down " << c.down);
    // Every case uses a 193 by 22 button, so still and shifted fit all of them.
    EXPECT_EQ(SpeedButtonFaceOf({193, 22}, c.flat, c.transparent, c.hot, c.down), c.face);
  }
}

// With both bevels the inner one lies one pixel in from each side, so 100 by 40 gives {1, 1, 98,
// 38}. The caption is centred on the whole 100 by 40, not on the inner area.
TEST(Faces, PanelBevelsNestAndTheCaptionIsCentredInTheWholePanel) {
  using ui::backend::faces::PanelFaceOf;
  const auto both = PanelFaceOf({100, 40}, Bevel::kRaised, Bevel::kLowered);
  EXPECT_EQ(both.outer, (Rect{0, 0, 100, 40}));
  EXPECT_EQ(both.inner, (Rect{1, 1, 98, 38}));
  EXPECT_EQ(both.caption, (Rect{0, 0, 100, 40}));
  // Without an outer bevel the inner one takes the edge.
  const auto inner_only = PanelFaceOf({100, 40}, Bevel::kNone, Bevel::kRaised);
  EXPECT_EQ(inner_only.inner, (Rect{0, 0, 100, 40}));
  EXPECT_EQ(inner_only.inner_bevel, Bevel::kRaised);
}

TEST(Faces, GroupBoxCaptionSitsInTheFramesTopEdge) {
  using ui::backend::faces::GroupBoxFaceOf;
  // For a caption 37 wide and 13 high, the frame starts at 13 / 2 = 6 and is 100 - 6 = 94 high.
  // The caption box starts 8 in and is 37 + 2 = 39 wide.
  const auto captioned = GroupBoxFaceOf({200, 100}, 37, 13);
  EXPECT_EQ(captioned.frame, (Rect{0, 6, 200, 94}));
  EXPECT_EQ(captioned.caption, (Rect{8, 0, 39, 13}));
  // Without a caption the frame keeps the same top, and no caption box is given.
  const auto bare = GroupBoxFaceOf({200, 100}, std::nullopt, 13);
  EXPECT_EQ(bare.frame, (Rect{0, 6, 200, 94}));
  EXPECT_EQ(bare.caption, std::nullopt);
}

TEST(Faces, ImageIsCentredOnlyWhenAskedAndEvenlyCutWhenLarger) {
  using ui::backend::faces::ImagePlace;
  // Without centring, the image sits at the top left at its own size.
  EXPECT_EQ(ImagePlace({100, 80}, {40, 20}, false), (Rect{0, 0, 40, 20}));
  // Centred: (100 - 40) / 2 = 30 and (80 - 20) / 2 = 30.
  EXPECT_EQ(ImagePlace({100, 80}, {40, 20}, true), (Rect{30, 30, 40, 20}));
  // An odd difference rounds down: (100 - 41) / 2 is 29.5, which gives 29.
  EXPECT_EQ(ImagePlace({100, 80}, {41, 21}, true), (Rect{29, 29, 41, 21}));
  // A larger picture gets negative offsets, (100 - 120) / 2 = -10, so equal amounts are cut from
  // both sides.
  EXPECT_EQ(ImagePlace({100, 80}, {120, 100}, true), (Rect{-10, -10, 120, 100}));
}

// One unit per shown character; "&&" shows one "&", a lone "&" marks the next and shows nothing.
int ShownChars(std::string_view line) {
  int width = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // For example, "a&&b&c" counts a, one &, b and c, which makes 4.
    if (line[i] == '&' && i + 1 < line.size() && line[i + 1] == '&')
      ++i;
    else if (line[i] == '&')
      continue;
    ++width;
  }
  return width;
}

TEST(Wrap, BreaksAtBlanksAsWindowsDoes) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    bool accelerators;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits", "one two", 7, false, {"one two"}},
      {"breaks at the last blank that fits", "one two three", 8, false, {"one two", "three"}},
      {"blanks at the break are swallowed", "one    two", 5, false, {"one", "two"}},
      {"a word wider than the box stands alone", "a enormous b", 4, false, {"a", "enormous", "b"}},
      {"no break inside a word", "unbreakable", 3, false, {"unbreakable"}},
      {"line breaks, both kinds", "one\r\ntwo\nthree", 20, false, {"one", "two", "three"}},
      {"an empty line stays", "one\n\ntwo", 20, false, {"one", "", "two"}},
      {"trailing blanks show nothing", "one two   ", 7, false, {"one two"}},
      {"trailing blanks after a break", "one two   ", 4, false, {"one", "two"}},
      {"leading blanks stay", "  one", 20, false, {"  one"}},
      {"empty text", "", 10, false, {""}},
      {"marks are not measured", "&one &two", 7, true, {"&one &two"}},
      {"a mark before the break is dropped", "one& two", 4, true, {"one", "two"}},
      {"a doubled mark before the break stays", "one&& two", 4, true, {"one&&", "two"}},
      {"without accelerators a mark is text", "one& two", 4, false, {"one&", "two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With accelerators the width counts shown characters, otherwise it counts bytes, so the same
    // text can break at different places.
    const auto measure = [&](std::string_view line) {
      return c.accelerators ? ShownChars(line) : static_cast<int>(line.size());
    };
    // Take "one two three" at width 8: "one two" measures 7 and fits, but adding " three" does
    // not, so the break falls at the blank after "two".
    EXPECT_EQ(ui::backend::faces::WrapAtBlanks(c.text, c.width, c.accelerators, measure), c.lines);
  }
}

}  // namespace
}  // namespace dorvane::test
