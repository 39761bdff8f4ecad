// The texts the program gives the desktops it reaches through their own files and sockets
// (swaybg's command line, hyprpaper's commands, COSMIC's configuration, wf-shell.ini) and the
// texts it reads back from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/linux/cosmic_text.h"
#include "shell/linux/hyprpaper_text.h"
#include "shell/linux/ini_section_text.h"
#include "shell/linux/swaybg_text.h"

namespace dorvane::shell::linux_desktop {
namespace {

// Puts "|" between the words and none before the first, so {"-o", "*"} gives "-o|*"; an empty
// vector gives "", the same text the tables use for a refusal.
std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : "|") + word;
  return text;
}

// Each picture becomes its own group "-o OUTPUT -i PATH -m MODE -c #000000", in the layout's
// order, and an empty output name becomes "*". kDesktop is written as fill. Paths such as "-rf" or
// ones holding "$(id)" and a newline pass through as single words untouched. Span, an output that
// is literally "*" or starts like an option, and a layout with no pictures are refused.
TEST(SwaybgTextTest, ArgumentsGiveEachPictureItsOutputGroup) {
  const struct {
    WallpaperLayout layout;
    const char* arguments;  // "|" between the words; "" for a refusal
  } cases[] = {
      {{Fit::kDesktop, {{"", "/p/a b.png"}}}, "-o|*|-i|/p/a b.png|-m|fill|-c|#000000"},
      {{Fit::kFit, {{"", "-rf"}}}, "-o|*|-i|-rf|-m|fit|-c|#000000"},
      {{Fit::kTile, {{"DP-1", "/a"}, {"HDMI-A-1", "/b"}}},
       "-o|DP-1|-i|/a|-m|tile|-c|#000000|-o|HDMI-A-1|-i|/b|-m|tile|-c|#000000"},
      {{Fit::kCenter, {{"", "/$(id)\n`x`"}}}, "-o|*|-i|/$(id)\n`x`|-m|center|-c|#000000"},
      {{Fit::kStretch, {{"", "/a"}}}, "-o|*|-i|/a|-m|stretch|-c|#000000"},
      {{Fit::kSpan, {{"", "/a"}}}, ""},
      {{Fit::kFill, {{"-o", "/a"}}}, ""},  // an output swaybg would take for an option
      {{Fit::kFill, {{"*", "/a"}}}, ""},
      {{Fit::kFill, {}}, ""},
  };
  // A failed Result is compared as "", so a refusal matches only the cases that expect "";
  // streaming c.arguments names the failing case.
  for (const auto& c : cases) {
    const Result<std::vector<std::string>> arguments = SwaybgArguments(c.layout);
    EXPECT_EQ(arguments ? Joined(*arguments) : "", c.arguments) << c.arguments;
  }
}

TEST(SwaybgTextTest, TheStartedSwaybgIsKnownByIdStartTimeOwnerAndProgram) {
  EXPECT_EQ(ParseDaemonRecord(DaemonRecordText({4242, 987654321})),
            (DaemonRecord{4242, 987654321}));
  // The record must be exactly two decimal numbers, one space apart and ended by a newline. Cases
  // include the id zero, a sign, a leading blank, a third field, a missing newline and a value too
  // large for the field.
  for (const char* broken : {"", "4242 1", "4242\n", "x 1\n", "-3 1\n", "0 1\n", "1 2 3\n",
                             " 1 2\n", "1 -2\n", "99999999999999999999 1\n"}) {
    EXPECT_FALSE(ParseDaemonRecord(broken).has_value()) << broken;
  }

  // The command name may hold blanks and parentheses: the last ")" ends it.
  const char* stat =
      "4242 (a) b (c) S 1 4242 4242 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 55555 1000 100\n";
  // Counting the state "S" after the last ")" as field 3, 55555 is field 22, the start time in
  // proc(5)'s numbering of /proc/PID/stat.
  EXPECT_EQ(StatStartTime(stat), 55555u);
  // Too few fields after ")" to reach field 22.
  EXPECT_FALSE(StatStartTime("4242 (swaybg) S 1 2 3").has_value());
  EXPECT_FALSE(StatStartTime("no parenthesis").has_value());

  // The real uid is the first of the four numbers on the "Uid:" line; without that line there is
  // none.
  EXPECT_EQ(StatusRealUid("Name:\tswaybg\nUid:\t1000\t1001\t1002\t1003\nGid:\t5\n"), 1000u);
  EXPECT_FALSE(StatusRealUid("Name:\tswaybg\nGid:\t5\n").has_value());

  using std::string_literals::operator""s;
  // operator""s keeps the embedded NULs, which a plain literal would cut at the first one; only
  // the first word, or its last path component, must be exactly "swaybg".
  EXPECT_TRUE(IsSwaybgCommandLine("swaybg\0-o\0*\0"s));
  EXPECT_TRUE(IsSwaybgCommandLine("/usr/bin/swaybg\0-i\0/a\0"s));
  EXPECT_FALSE(IsSwaybgCommandLine("sleep\0swaybg\0"s));
  EXPECT_FALSE(IsSwaybgCommandLine("/usr/bin/swaybg-helper\0"s));
  EXPECT_FALSE(IsSwaybgCommandLine(""));
}

TEST(HyprpaperTextTest, CommandsAreOneLineWithThePlacementAsAPrefix) {
  // A comma is allowed in the argument; a newline or NUL would end or split the one-line command
  // and is refused.
  EXPECT_EQ(*HyprpaperCommand("preload", "/p/a, b.png"), "preload /p/a, b.png");
  EXPECT_FALSE(HyprpaperCommand("preload", "/p/a\nwallpaper ,/x"));
  EXPECT_FALSE(HyprpaperCommand("preload", std::string("/a\0b", 4)));
  // "preload " takes 8 bytes, so an argument of kHyprpaperLongestCommand - 8 bytes makes a command
  // exactly at the limit and one byte more is refused.
  EXPECT_TRUE(HyprpaperCommand("preload", std::string(kHyprpaperLongestCommand - 8, 'a')));
  EXPECT_FALSE(HyprpaperCommand("preload", std::string(kHyprpaperLongestCommand - 7, 'a')));

  const struct {
    const char* monitor;
    Fit fit;
    const char* argument;  // "" for a refusal
  } cases[] = {
      {"", Fit::kDesktop, ",/p/x,y.png"},
      {"DP-1", Fit::kFill, "DP-1,/p/x,y.png"},
      {"", Fit::kFit, ",contain:/p/x,y.png"},
      {"HDMI-A-1", Fit::kTile, "HDMI-A-1,tile:/p/x,y.png"},
      {"", Fit::kStretch, ""},
      {"", Fit::kCenter, ""},
      {"", Fit::kSpan, ""},
      {"a,b", Fit::kFill, ""},
  };
  for (const auto& c : cases) {
    // The argument is MONITOR,PREFIX:PATH. An empty monitor leaves the leading comma, fill and
    // desktop add no prefix, fit adds "contain:" and tile adds "tile:". Stretch, center, span and
    // a monitor name holding a comma are refused, while the path's own comma is kept.
    const Result<std::string> argument = HyprpaperWallpaperArgument(c.monitor, "/p/x,y.png", c.fit);
    EXPECT_EQ(argument ? *argument : "", c.argument) << c.monitor << " " << c.argument;
  }
}

TEST(HyprpaperTextTest, RepliesSayOkOrWhatWentWrong) {
  // Only "ok", with or without a newline, is success, so "okay" fails. Other text becomes the
  // reason behind "hyprpaper: ", and an empty reply is kUnavailable.
  EXPECT_TRUE(HyprpaperSucceeded("ok"));
  EXPECT_TRUE(HyprpaperSucceeded("ok\n"));
  EXPECT_EQ(HyprpaperSucceeded("wallpaper failed (not preloaded)").failure().reason,
            "hyprpaper: wallpaper failed (not preloaded)");
  EXPECT_EQ(HyprpaperSucceeded("").failure().kind, FailureKind::kUnavailable);
  EXPECT_FALSE(HyprpaperSucceeded("okay"));

  // Each line is split at its first " = " and a "contain:" prefix is dropped. A picture shown on
  // two monitors is listed once, in first-seen order, and lines without " = " are skipped.
  EXPECT_EQ(Joined(HyprpaperActivePictures("DP-1 = /a b.png\nDP-2 = contain:/c = d.png\n"
                                           "HDMI-A-1 = /a b.png\nno wallpapers active\n")),
            "/a b.png|/c = d.png");
  EXPECT_EQ(Joined(HyprpaperActivePictures("invalid command")), "");
}

TEST(CosmicTextTest, EntriesAreWrittenAsCosmicBgReadsThem) {
  // The form of the entries COSMIC's own configuration tools write.
  EXPECT_EQ(*CosmicEntryText("HDMI-A-1", "/home/u/a \"b\" \\c.png", CosmicScalingMode(Fit::kFit)),
            "(filter_by_theme: false, filter_method: Lanczos, output: \"HDMI-A-1\", "
            "rotation_frequency: 300, sampling_method: Alphanumeric, scaling_mode: "
            "Fit((0.0,0.0,0.0)), source: Path(\"/home/u/a \\\"b\\\" \\\\c.png\"))");
  EXPECT_EQ(CosmicScalingMode(Fit::kDesktop), "Zoom");
  EXPECT_EQ(CosmicScalingMode(Fit::kFill), "Zoom");
  EXPECT_EQ(CosmicScalingMode(Fit::kStretch), "Stretch");
  // These fits have no COSMIC scaling mode and give "".
  for (Fit composed : {Fit::kCenter, Fit::kTile, Fit::kSpan}) {
    EXPECT_EQ(CosmicScalingMode(composed), "");
  }
  EXPECT_EQ(*CosmicOutputListText({"DP-1", "HDMI-A-1"}), "[\"DP-1\",\"HDMI-A-1\"]");
  EXPECT_EQ(*CosmicOutputListText({}), "[]");

  // UTF-8 and shell characters pass unchanged inside the quotes. The refusals are newline, CR,
  // DEL, stray bytes, an overlong form, a surrogate, a code point above U+10FFFF and a cut-off
  // sequence.
  EXPECT_EQ(*RonString("été 日本 $(id) `x`"), "\"été 日本 $(id) `x`\"");
  for (const char* refused : {"a\nb", "a\rb", "\x7f", "\xff\xfe", "\xc0\xaf", "\xed\xa0\x80",
                              "\xf4\x90\x80\x80", "\xe2\x82"}) {
    EXPECT_FALSE(RonString(refused)) << refused;
  }
  EXPECT_TRUE(CosmicOutputKeyAllowed("eDP-1"));
  for (const char* refused : {"", "a/b", "..", ".", "a\nb"}) {
    EXPECT_FALSE(CosmicOutputKeyAllowed(refused)) << refused;
  }
}

// Existing keys are rewritten as "key = value" where they stand, with their blanks trimmed.
// Missing keys go at the section's end, before the next header, and a missing section is appended.
// Text without a final newline gains one only when something is appended after it, and the line
// ending in use is kept.
TEST(IniSectionTextTest, KeysAreSetInTheirSectionAndEverythingElseStays) {
  const std::vector<std::pair<std::string, std::string>> values{{"image", "/new.png"},
                                                                {"fill_mode", "stretch"}};
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[background]\nimage = /new.png\nfill_mode = stretch\n"},
      {"[panel]\nimage = /keep.png",
       "[panel]\nimage = /keep.png\n[background]\n"
       "image = /new.png\nfill_mode = stretch\n"},
      // Replaced where they stand, the others added at the section's end, CRLF kept.
      {"[background]\r\n# the user's\r\n  image=/old.png  \r\ncycle_timeout = 5\r\n[panel]\r\n",
       "[background]\r\n# the user's\r\nimage = /new.png\r\ncycle_timeout = 5\r\n"
       "fill_mode = stretch\r\n[panel]\r\n"},
      {"[background]\nfill_mode = preserve_aspect\nimage = /old.png",
       "[background]\nfill_mode = stretch\nimage = /new.png"},
      // A commented key is no key; only the first such section counts.
      {"[background]\n#image = /old.png\n[background]\nimage = /other.png\n",
       "[background]\n#image = /old.png\nimage = /new.png\nfill_mode = stretch\n"
       "[background]\nimage = /other.png\n"},
  };
  for (const auto& c : cases) {
    const std::string after = IniWithValues(c.before, "background", values);
    EXPECT_EQ(after, c.after) << c.before;
    // Reading back through IniValue checks that the first [background] section now holds the new
    // image.
    EXPECT_EQ(IniValue(after, "background", "image"), "/new.png") << c.before;
  }
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
