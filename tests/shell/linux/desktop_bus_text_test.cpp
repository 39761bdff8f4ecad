/*
 * Checks the text helpers used to set wallpapers through desktop buses. They recognise Xfce's
 * per-monitor, per-workspace `last-image` properties, name their monitor and sibling `image-style`
 * property, quote text as a JavaScript string literal, and build the Plasma script that sets every
 * desktop's image. Each table case is checked on its own.
 */
#include "shell/linux/desktop_bus_text.h"

#include <gtest/gtest.h>

namespace dorvane::shell::linux_desktop {
namespace {

// The cases fix the shape: `screen` and `workspace` need a number, `monitor` needs a non-empty
// name, the last segment must be exactly `last-image`, and nothing may follow it.
TEST(DesktopBusTextTest, XfceImagePropertiesAreThoseOfAMonitorAndWorkspace) {
  const struct {
    const char* property;
    bool image;
  } cases[] = {
      {"/backdrop/screen0/monitor0/workspace0/last-image", true},
      {"/backdrop/screen0/monitorHDMI-1/workspace3/last-image", true},
      {"/backdrop/screen12/monitoreDP-1/workspace10/last-image", true},
      {"/backdrop/screen0/monitor0/workspace0/image-style", false},
      {"/backdrop/screen0/monitor0/image-path", false},  // the older, per-monitor key
      {"/backdrop/screen0/monitor/workspace0/last-image", false},
      {"/backdrop/screen/monitor0/workspace0/last-image", false},
      {"/backdrop/screen0/monitor0/workspace/last-image", false},
      {"/backdrop/screen0/monitor0/workspace0/last-image/x", false},
      {"/backdrop/screenA/monitor0/workspace0/last-image", false},
      {"/backdrop/screen0/monitor0/workspace0/last-imagex", false},
      {"", false},
  };
  // Streaming the property names the failing row, since the table gives no other label.
  for (const auto& c : cases) EXPECT_EQ(IsXfceBackdropImage(c.property), c.image) << c.property;
}

// The monitor is the text after the first `monitor` prefix up to the next slash, so
// `monitormonitor` yields `monitor`. The style property swaps the final `last-image` for
// `image-style` and keeps the rest.
TEST(DesktopBusTextTest, XfceImagePropertiesNameTheirMonitorAndStyle) {
  const struct {
    const char* property;
    const char* monitor;
    const char* style;
  } cases[] = {
      {"/backdrop/screen0/monitor0/workspace0/last-image", "0",
       "/backdrop/screen0/monitor0/workspace0/image-style"},
      {"/backdrop/screen1/monitorHDMI-1/workspace12/last-image", "HDMI-1",
       "/backdrop/screen1/monitorHDMI-1/workspace12/image-style"},
      {"/backdrop/screen0/monitoreDP-1/workspace3/last-image", "eDP-1",
       "/backdrop/screen0/monitoreDP-1/workspace3/image-style"},
      {"/backdrop/screen0/monitormonitor/workspace0/last-image", "monitor",
       "/backdrop/screen0/monitormonitor/workspace0/image-style"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XfceBackdropMonitor(c.property), c.monitor) << c.property;
    EXPECT_EQ(XfceImageStyleProperty(c.property), c.style) << c.property;
  }
  // A property that is not a `last-image` has no monitor and gives the empty string.
  EXPECT_EQ(XfceBackdropMonitor("/backdrop/screen0/monitor0/workspace0/image-style"), "");
  EXPECT_EQ(XfceBackdropMonitor(""), "");
}

TEST(DesktopBusTextTest, JsStringLiteralsEscapeWhatWouldEndOrChangeThem) {
  const struct {
    // `std::string` rather than `const char*` keeps the embedded NUL of the `nul\0x` case.
    std::string text;
    std::string literal;
  } cases[] = {
      {"file:///a/b.bmp", R"("file:///a/b.bmp")"},
      {"", R"("")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"it's", R"("it's")"},
      {"new\nline\r\t", R"("new\x0aline\x0d\x09")"},
      {std::string("nul\0x", 5), R"("nul\x00x")"},
      {"\xE2\x80\xA8|\xE2\x80\xA9", R"("\u2028|\u2029")"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x80\xA6", "\"\xC3\xA9t\xC3\xA9 \xE2\x80\xA6\""},  // other text stays
      {"\");evil();(\"", R"("\");evil();(\"")"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsStringLiteral(c.text), c.literal) << c.text;
}

// The URL is embedded as given (`%20` is not re-encoded) and is assigned once before the loop over
// `desktops()`.
TEST(DesktopBusTextTest, PlasmaScriptSetsTheImageOfEveryDesktop) {
  EXPECT_EQ(PlasmaWallpaperScript("file:///w/a%20b.bmp"),
            "var image = \"file:///w/a%20b.bmp\";\n"
            "var all = desktops();\n"
            "for (var i = 0; i < all.length; i++) {\n"
            "  all[i].wallpaperPlugin = \"org.kde.image\";\n"
            "  all[i].currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
            "  all[i].writeConfig(\"Image\", image);\n"
            "}\n");
}

// `FillMode` is written after `Image`, as a bare number.
TEST(DesktopBusTextTest, PlasmaScriptForEveryDesktopSetsTheFillModeWhenGiven) {
  EXPECT_EQ(PlasmaEverywhereScript("file:///w/a.bmp", 6),
            "var image = \"file:///w/a.bmp\";\n"
            "var all = desktops();\n"
            "for (var i = 0; i < all.length; i++) {\n"
            "  all[i].wallpaperPlugin = \"org.kde.image\";\n"
            "  all[i].currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
            "  all[i].writeConfig(\"Image\", image);\n"
            "  all[i].writeConfig(\"FillMode\", 6);\n"
            "}\n");
  // Without a fill mode the script must equal the plain wallpaper script, byte for byte.
  EXPECT_EQ(PlasmaEverywhereScript("file:///w/a.bmp", std::nullopt),
            PlasmaWallpaperScript("file:///w/a.bmp"));
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
