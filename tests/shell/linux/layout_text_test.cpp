#include "shell/linux/layout_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/monitor_order.h"

namespace dorvane::shell::linux_desktop {
namespace {

// Each desktop's own name of each fit; kDesktop writes none of them.
TEST(LayoutTextTest, EachDesktopNamesEachFit) {
  const struct {
    Fit fit;
    const char* gsettings;
    std::optional<int> xfce;
    std::optional<int> plasma;
    const char* pcmanfm;
  } cases[] = {
      {Fit::kDesktop, nullptr, std::nullopt, std::nullopt, ""},
      {Fit::kFill, "zoom", 5, 2, "zoom"},
      {Fit::kFit, "scaled", 4, 1, "fit"},
      {Fit::kStretch, "stretched", 3, 0, "stretch"},
      {Fit::kCenter, "centered", 1, 6, "center"},
      {Fit::kTile, "wallpaper", 2, 3, "tile"},
      // Plasma and pcmanfm-qt are given pictures composed to the size they are shown at.
      {Fit::kSpan, "spanned", 6, 2, "stretch"},
  };
  for (const auto& c : cases) {
    const int fit = static_cast<int>(c.fit);
    EXPECT_STREQ(GSettingsPictureOption(c.fit), c.gsettings) << fit;
    EXPECT_EQ(XfceImageStyle(c.fit), c.xfce) << fit;
    EXPECT_EQ(PlasmaFillMode(c.fit), c.plasma) << fit;
    EXPECT_STREQ(PcmanfmWallpaperMode(c.fit), c.pcmanfm) << fit;
  }
}

TEST(LayoutTextTest, AMonitorShowsThePictureForAllOrItsOwn) {
  const WallpaperLayout for_all{Fit::kFill, {{"", "/all.png"}}};
  const WallpaperLayout by_name{Fit::kFit, {{"HDMI-1", "/h.png"}, {"eDP-1", "/e.png"}}};
  const WallpaperLayout span{Fit::kSpan, {{"", "/wide.png"}}};
  const struct {
    const WallpaperLayout* layout;
    const char* monitor;
    const char* picture;  // nullptr for none
    bool whole_desktop;
  } cases[] = {
      {&for_all, "HDMI-1", "/all.png", false}, {&for_all, "", "/all.png", false},
      {&by_name, "eDP-1", "/e.png", true},     {&by_name, "HDMI-1", "/h.png", true},
      {&by_name, "DP-2", nullptr, true},       {&by_name, "hdmi-1", nullptr, true},
      {&span, "DP-2", "/wide.png", true},
  };
  for (const auto& c : cases) {
    const std::string* picture = PictureOf(*c.layout, c.monitor);
    if (c.picture == nullptr) {
      EXPECT_EQ(picture, nullptr) << c.monitor;
    } else {
      ASSERT_NE(picture, nullptr) << c.monitor;
      EXPECT_EQ(*picture, c.picture) << c.monitor;
    }
    EXPECT_EQ(NeedsWholeDesktopPicture(*c.layout), c.whole_desktop) << c.monitor;
  }
}

// XFCE names a monitor by its connector, or on older versions by its number.
TEST(LayoutTextTest, XfceMonitorsAreFoundByNameThenByNumber) {
  const std::vector<Monitor> monitors = {
      {"eDP-1", {0, 0, 1920, 1080}, {1920, 1080}},
      {"HDMI-1", {1920, 0, 1280, 1024}, {1280, 1024}},
      {"7", {3200, 0, 800, 600}, {800, 600}},
  };
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"eDP-1", 0}, {"HDMI-1", 1},  {"0", 0}, {"1", 1},   {"2", 2},   {"7", 2},
      {"3", -1},    {"hdmi-1", -1}, {"", -1}, {"-1", -1}, {"1a", -1}, {"99999999999", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(XfceMonitorIndex(c.name, monitors), c.index) << c.name;
  EXPECT_EQ(XfceMonitorIndex("0", {}), -1);
}

// Left to right, then top to bottom: a monitor above another at the same left comes first,
// whatever order the system lists them in.
TEST(LayoutTextTest, MonitorsAreOrderedLeftToRightThenTopToBottom) {
  const auto at = [](const char* name, int left, int top) {
    return Monitor{name, {left, top, 100, 100}, {100, 100}};
  };
  const struct {
    std::vector<Monitor> listed;
    std::vector<std::string> ordered;
  } cases[] = {
      {{at("B", 1920, 0), at("A", 0, 0)}, {"A", "B"}},
      {{at("LOW", 0, 1080), at("HIGH", 0, 0), at("RIGHT", 1920, 500)}, {"HIGH", "LOW", "RIGHT"}},
      {{at("R", 0, 0), at("L", -1280, 200)}, {"L", "R"}},
      {{at("SAME-1", 0, 0), at("SAME-2", 0, 0)}, {"SAME-1", "SAME-2"}},  // mirrors keep their order
      {{}, {}},
  };
  for (auto c : cases) {
    OrderMonitors(c.listed);
    std::vector<std::string> names;
    for (const Monitor& m : c.listed) names.push_back(m.name);
    EXPECT_EQ(names, c.ordered);
  }
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
