#include "shell/linux/sway_text.h"

#include <gtest/gtest.h>

namespace dorvane::shell::linux_desktop {
namespace {

TEST(SwayTextTest, FileArgumentsEscapeForTheParserAndTheWordExpansion) {
  const struct {
    std::string path;
    std::string argument;
  } cases[] = {
      {"/w/a.bmp", R"("/w/a.bmp")"},
      {"/w/a b_c-d.BMP", R"("/w/a\ b_c-d.BMP")"},
      {"/w/say \"hi\" it's", R"("/w/say\ \"hi\"\ it\'s")"},
      {"/w/back\\slash", R"("/w/back\\slash")"},
      {"/w/$HOME$$", R"("/w/'$$'HOME'$$''$$'")"},
      {"/w/\\$x", R"("/w/\\'$$'x")"},  // no backslash ever stands right before a "$"
      {"/w/$(id)`id`~*?[a]{b}", R"("/w/'$$'\(id\)\`id\`\~\*\?\[a\]\{b\}")"},
      {"/w/a;b,c#d&e|f<g>h%i", R"("/w/a\;b\,c\#d\&e\|f\<g\>h\%i")"},
      {"/w/\xC3\xA9t\xC3\xA9", "\"/w/\xC3\xA9t\xC3\xA9\""},
      {"/w/tab\tcr\r", "\"/w/tab\\\tcr\\\r\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SwayFileArgument(c.path).ToOptional(), c.argument) << c.path;
  }
  // The IPC server would split the command at a line break.
  const Result<std::string> split = SwayFileArgument("/w/new\nline");
  ASSERT_FALSE(split);
  EXPECT_EQ(split.failure().kind, FailureKind::kInvalidData);
}

TEST(SwayTextTest, BackgroundsAreTheConfigurationsLastWordPerOutput) {
  const struct {
    const char* config;
    std::vector<SwayBackground> backgrounds;
  } cases[] = {
      {"", {{"*", "fill", ""}}},
      {"output * bg /usr/share/backgrounds/sway/blue.png fill\n", {{"*", "fill", ""}}},
      {"output * bg ~/a.png center\n", {{"*", "center", ""}}},
      {"Output * Background ~/a.png Tile #102030\n", {{"*", "tile", "#102030"}}},
      {"output * bg ~/a.png fit #12345\n", {{"*", "fit", ""}}},  // no colour
      {"output * bg ~/a b c.png stretch\n", {{"*", "stretch", ""}}},
      {"output * bg \"/x/fit center.png\" tile\n", {{"*", "tile", ""}}},
      {"output * bg '/x/it\\'s fit.png' fit\n", {{"*", "fit", ""}}},
      {"output * bg #334455 solid_color\n", {{"*", "fill", "#334455"}}},
      {"output * bg ~/a.png\n", {{"*", "fill", ""}}},  // no mode: sway refuses the line
      {"# output * bg ~/a.png center\n  #output * bg x tile", {{"*", "fill", ""}}},
      {"output HDMI-A-1 resolution 1920x1080 position 0,0 bg ~/a.png center\n",
       {{"*", "fill", ""}, {"HDMI-A-1", "center", ""}}},
      // A line for every output is merged into each output's own.
      {"output eDP-1 bg a fit\noutput * bg b tile\noutput DP-2 bg c center\n",
       {{"*", "tile", ""}, {"DP-2", "center", ""}}},
      {"output eDP-1 bg a fit\noutput DP-2 bg a tile\noutput eDP-1 bg a center\n",
       {{"*", "fill", ""}, {"DP-2", "tile", ""}, {"eDP-1", "center", ""}}},
      {"output \"Dell Inc. U2415 X\" {\n  mode 1920x1200\n  bg ~/a.png fit\n}\n"
       "output * {\n bg ~/b.png center\n}\noutput DP-1 bg ~/c.png \\\n  tile\n",
       {{"*", "center", ""}, {"DP-1", "tile", ""}}},
      {"output eDP-1 {\n  bg ~/a.png fit\n}\n", {{"*", "fill", ""}, {"eDP-1", "fit", ""}}},
      {"set $mode center\nset $c #abcdef\noutput * bg ~/a.png $mode $c\n",
       {{"*", "center", "#abcdef"}}},
      {"output * bg ~/a.png $unset\n", {{"*", "fill", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SwayBackgrounds(c.config), c.backgrounds) << c.config;
}

TEST(SwayTextTest, CommandShowsTheFileWithEachPlacement) {
  EXPECT_EQ(SwayBackgroundCommand("\"/w/a\\ b\"", {{"*", "center", ""}}),
            "output * bg \"/w/a\\ b\" center");
  EXPECT_EQ(SwayBackgroundCommand("\"/f\"", {{"*", "fill", "#000000"},
                                             {"eDP-1", "fit", ""},
                                             {"Dell Inc. U2415 X", "tile", "#ffffff"},
                                             {"odd\"name", "tile", ""},
                                             {"odd$name", "tile", ""}}),
            "output * bg \"/f\" fill #000000; output \"eDP-1\" bg \"/f\" fit; "
            "output \"Dell Inc. U2415 X\" bg \"/f\" tile #ffffff");
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
