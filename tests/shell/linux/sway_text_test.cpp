/*
 * Tests the sway text helpers: quoting a path as a sway command argument, reading each output's
 * background placement from a sway config, building `output ... bg` commands from placements or
 * from a WallpaperLayout, turning a GET_OUTPUTS reply into Monitors, and judging command and
 * config replies. Each test is a table of inputs and expected results checked in a loop, with the
 * input streamed as the failure message. Successes are compared through ToOptional, so a failure
 * never equals an expected string. Refusals are checked by FailureKind, and in the last test also
 * by reason text.
 */
#include "shell/linux/sway_text.h"

#include <gtest/gtest.h>

#include <string>

namespace dorvane::shell::linux_desktop {
namespace {

// Two layers of escaping are expected, inside one pair of double quotes. Each blank and
// shell-special character gets a backslash for sway's parser. Each "$" becomes '$$' in single
// quotes so word expansion reads no variable. For example, "/w/$HOME$$" has three dollars and
// gives '$$'HOME'$$''$$'. Backslashes are doubled, a tab or carriage return gets a backslash
// before it, and non-ASCII bytes pass through unchanged.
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

// The result always starts with a "*" entry that defaults to fill with no colour. A later line for
// the same output replaces an earlier one, and a later "*" line drops the named entries before it.
// Keywords match in any case, "background" is read like "bg", and the mode is lowercased. A colour
// is kept only with six hex digits, and solid_color keeps fill but takes the colour. The mode is
// the word after the path, even when the path is unquoted with blanks or quoted with mode words
// inside.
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
  // Other cases show that comments, options before bg, braced blocks and backslash line
  // continuations are read. A line whose mode is missing, including through an unset variable,
  // leaves the defaults.
  for (const auto& c : cases) EXPECT_EQ(SwayBackgrounds(c.config), c.backgrounds) << c.config;
}

// The file argument is passed already escaped and is inserted as given. "*" stays bare and named
// outputs are double-quoted. A colour is appended only when it is non-empty, and entries are
// joined by "; ". Outputs whose names hold a double quote or "$" are left out of the command
// rather than failing it.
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

// A picture with monitor "" targets "*". A fixed fit appends #000000. kDesktop takes the
// configured placements: for an all-monitor picture the whole list is used, and for a named
// monitor its own entry is used, or the "*" entry if it has none (HEADLESS-1 gets center). An
// empty picture list gives an empty command.
TEST(SwayTextTest, LayoutCommandPlacesEachPictureOnItsOutput) {
  using Placed = WallpaperLayout::Placed;
  const std::vector<SwayBackground> configured{{"*", "center", ""},
                                               {"HEADLESS-2", "tile", "#102030"}};
  const struct {
    WallpaperLayout layout;
    std::string command;
  } cases[] = {
      {{Fit::kFill, {{"", "/p/a b.png"}}}, R"(output * bg "/p/a\ b.png" fill #000000)"},
      {{Fit::kTile, {{"", "/p/a.png"}}}, R"(output * bg "/p/a.png" tile #000000)"},
      {{Fit::kFit, {{"HEADLESS-1", "/p/a.png"}, {"Dell Inc. U2415 X", "/p/$b.png"}}},
       R"(output "HEADLESS-1" bg "/p/a.png" fit #000000; )"
       R"(output "Dell Inc. U2415 X" bg "/p/'$$'b.png" fit #000000)"},
      {{Fit::kStretch, {{"HEADLESS-2", "/p/s.bmp"}}},
       R"(output "HEADLESS-2" bg "/p/s.bmp" stretch #000000)"},
      {{Fit::kCenter, {{"HEADLESS-2", "/p/s.bmp"}}},
       R"(output "HEADLESS-2" bg "/p/s.bmp" center #000000)"},
      // The user's placements: the whole list for every output, or the output's own.
      {{Fit::kDesktop, {{"", "/p/a.png"}}},
       R"(output * bg "/p/a.png" center; output "HEADLESS-2" bg "/p/a.png" tile #102030)"},
      {{Fit::kDesktop, {{"HEADLESS-1", "/p/a.png"}, {"HEADLESS-2", "/p/b.png"}}},
       R"(output "HEADLESS-1" bg "/p/a.png" center; )"
       R"(output "HEADLESS-2" bg "/p/b.png" tile #102030)"},
      {{Fit::kFill, {}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SwayLayoutCommand(c.layout, configured).ToOptional(), c.command) << c.command;
  }
  // Without any placement of the user's, sway's own.
  EXPECT_EQ(SwayLayoutCommand({Fit::kDesktop, {Placed{"X", "/a"}}}, {}).ToOptional(),
            R"(output "X" bg "/a" fill)");

  // Unlike SwayBackgroundCommand, an unusable monitor name fails the whole command. A path with a
  // line break fails it too, and kSpan is kUnsupported.
  const struct {
    WallpaperLayout layout;
    FailureKind kind;
  } refused[] = {
      {{Fit::kFill, {{"odd\"name", "/p/a.png"}}}, FailureKind::kInvalidData},
      {{Fit::kFill, {{"odd$name", "/p/a.png"}}}, FailureKind::kInvalidData},
      {{Fit::kDesktop, {{"HEADLESS-1", "/p/new\nline"}}}, FailureKind::kInvalidData},
      {{Fit::kSpan, {{"", "/p/a.png"}}}, FailureKind::kUnsupported},
  };
  for (const auto& c : refused) {
    const Result<std::string> command = SwayLayoutCommand(c.layout, configured);
    // Every refused case has at least one picture, so index 0 is valid for the message.
    ASSERT_FALSE(command) << c.layout.pictures[0].monitor;
    EXPECT_EQ(command.failure().kind, c.kind) << c.layout.pictures[0].monitor;
  }
}

// An output of a GET_OUTPUTS reply, as sway writes it (less what the program does not read).
std::string Output(const std::string& name, const std::string& rect, const std::string& mode,
                   const std::string& more = "\"active\": true") {
  // Builds one output object with a fixed type and refresh. `rect` and `mode` are spliced in as
  // raw JSON members, and `more` defaults to the active flag.
  return "{\"name\": \"" + name + "\", \"type\": \"output\", \"rect\": {" + rect +
         "}, \"current_mode\": {" + mode + ", \"refresh\": 60000}, " + more + "}";
}

// The expected outputs are sorted by x, then y: C at -1280 comes before A and B at 0, and A at y 0
// comes before B at 720. The rect is kept as given. The mode size is swapped for a quarter turn,
// including flipped-270 (1920x1080 becomes 1080x1920), and left as is for 180.
TEST(SwayTextTest, OutputsAreTheActiveOnesInReadingOrder) {
  const std::string kRect1 = R"("x": 0, "y": 0, "width": 1280, "height": 720)";
  const std::string kMode1 = R"("width": 1280, "height": 720)";
  const struct {
    std::string reply;
    std::vector<Monitor> monitors;
  } cases[] = {
      {"[]", {}},
      {"[" +
           Output("HEADLESS-2", R"("x": 1280, "y": 0, "width": 1024, "height": 768)",
                  R"("width": 2048, "height": 1536)",
                  R"("active": true, "scale": 2.0, "transform": "normal")") +
           ", " + Output("HEADLESS-1", kRect1, kMode1) + "]",
       {{"HEADLESS-1", {0, 0, 1280, 720}, {1280, 720}},
        {"HEADLESS-2", {1280, 0, 1024, 768}, {2048, 1536}}}},
      // Left to right, then top to bottom; places may be negative.
      {"[" + Output("B", R"("x": 0, "y": 720, "width": 1280, "height": 720)", kMode1) + "," +
           Output("C", R"("x": -1280, "y": 0, "width": 1280, "height": 720)", kMode1) + "," +
           Output("A", kRect1, kMode1) + "]",
       {{"C", {-1280, 0, 1280, 720}, {1280, 720}},
        {"A", {0, 0, 1280, 720}, {1280, 720}},
        {"B", {0, 720, 1280, 720}, {1280, 720}}}},
      // Turned a quarter: the layout is portrait, and so are the pixels.
      {"[" +
           Output("DP-1", R"("x": 0, "y": 0, "width": 540, "height": 960)",
                  R"("width": 1920, "height": 1080)",
                  R"("active": true, "scale": 2.0, "transform": "flipped-270")") +
           "," +
           Output("DP-2", R"("x": 540, "y": 0, "width": 1920, "height": 1080)",
                  R"("width": 1920, "height": 1080)", R"("active": true, "transform": "180")") +
           "]",
       {{"DP-1", {0, 0, 540, 960}, {1080, 1920}}, {"DP-2", {540, 0, 1920, 1080}, {1920, 1080}}}},
      // Left out: inactive, nameless, repeated, incomplete, or beyond any monitor.
      {"[" + Output("OFF", kRect1, kMode1, R"("active": false)") + "," +
           Output("", kRect1, kMode1) + "," + Output("A", kRect1, kMode1) + "," +
           Output("A", R"("x": 9, "y": 0, "width": 1, "height": 1)", kMode1) + "," +
           Output("NO-ACTIVE", kRect1, kMode1, R"("dpms": true)") + "," +
           R"({"name": "NO-MODE", "active": true, "rect": {"x": 0, "y": 0, "width": 1, "height": 1}})" +
           "," + Output("NO-X", R"("y": 0, "width": 1, "height": 1)", kMode1) + "," +
           Output("TEXT", R"("x": "0", "y": 0, "width": 1, "height": 1)", kMode1) + "," +
           Output("NEGATIVE", R"("x": 0, "y": 0, "width": -1280, "height": 720)", kMode1) + "," +
           Output("ZERO", kRect1, R"("width": 0, "height": 720)") + "," +
           Output("HALF", R"("x": 0.5, "y": 0, "width": 1, "height": 1)", kMode1) + "," +
           Output("HUGE", kRect1, R"("width": 1e300, "height": 720)") + "," +
           Output("WIDE", kRect1, R"("width": 4294967297, "height": 720)") + "," +
           Output("FAR", R"("x": 2147483647, "y": 0, "width": 1, "height": 1)", kMode1) + "," +
           R"("not an output", 3, null, [])" + "]",
       {{"A", {0, 0, 1280, 720}, {1280, 720}}}},
  };
  // The last case keeps only the first "A". It drops outputs that are inactive, nameless, missing
  // active, current_mode or x, or that give x as text or as a fraction. It also drops outputs
  // whose width is negative or zero, whose mode width is too large to fit, or whose x plus width
  // passes the 32-bit signed range. Non-object entries are skipped.
  for (const auto& c : cases) {
    EXPECT_EQ(SwayOutputs(c.reply).ToOptional(), c.monitors) << c.reply;
  }

  // Refused: empty text, a lone object, truncated or trailing-comma arrays, a second top-level
  // value, an unknown word, and 100000 nested brackets.
  const std::string refused[] = {"",      "{}",  "{\"name\": \"A\"}",     "[", "[{]", "[1,]",
                                 "[] []", "nul", std::string(100000, '[')};
  for (const std::string& reply : refused) {
    const Result<std::vector<Monitor>> monitors = SwayOutputs(reply);
    // The failure message keeps only 20 characters, because one input is 100000 long.
    ASSERT_FALSE(monitors) << reply.substr(0, 20);
    EXPECT_EQ(monitors.failure().kind, FailureKind::kInvalidData);
  }
}

// Every element must have a boolean success of true. The first false gives kOther with its "error"
// text, or "no reason given" without one. An empty array or an object is invalid data. The JSON
// error offset is zero-based: in the last reply the word "tru" starts at byte 13.
TEST(SwayTextTest, CommandRepliesSucceedOnlyWhenEveryCommandDid) {
  EXPECT_TRUE(SwayCommandSucceeded(R"([{"success": true}])"));
  EXPECT_TRUE(SwayCommandSucceeded(R"([{"success": true}, {"success": true}])"));
  const struct {
    const char* reply;
    std::string reason;
    FailureKind kind;
  } refused[] = {
      {R"([{"success": true}, {"success": false, "parse_error": false, "error": "Invalid output"}])",
       "sway refused the command: Invalid output", FailureKind::kOther},
      {R"([{"success": false}])", "sway refused the command: no reason given", FailureKind::kOther},
      {R"([])", "sway's answer is no list of results", FailureKind::kInvalidData},
      {R"({"success": true})", "sway's answer is no list of results", FailureKind::kInvalidData},
      {R"([{"success": "yes"}])", "sway's answer says no result", FailureKind::kInvalidData},
      {R"([{"success": tru}])", "sway's answer is not JSON at byte 13: an unknown word",
       FailureKind::kInvalidData},
  };
  for (const auto& c : refused) {
    const Result<void> succeeded = SwayCommandSucceeded(c.reply);
    ASSERT_FALSE(succeeded) << c.reply;
    EXPECT_EQ(succeeded.failure().reason, c.reason);
    EXPECT_EQ(succeeded.failure().kind, c.kind) << c.reply;
  }
  // SwayConfigText returns the decoded "config" string and fails when that member is absent.
  EXPECT_EQ(SwayConfigText(R"({"config": "output * bg \"a\" fill\n"})").ToOptional(),
            "output * bg \"a\" fill\n");
  EXPECT_FALSE(SwayConfigText(R"({"configuration": ""})"));
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
