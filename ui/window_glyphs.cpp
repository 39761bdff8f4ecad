/*
 * Three 16 x 16 pictures are held as rows of characters, one character per pixel; each accessor
 * turns its table into Pixels with GlyphFromArt on its first call and keeps the result in a
 * function-local static, so every later call returns a reference to the same bitmap for the rest
 * of the program.
 */
#include "ui/window_glyphs.h"

#include "ui/framework/glyphs.h"

namespace dorvane::ui {
namespace {

// Fuchsia (D) is the transparent background: none of the pictures uses it.
// clang-format off

constexpr const char* kFolderArt[16] = {
    "DDBDDDDDDDDDDDDD",
    "DDFDDDDDDDDDDDDD",
    "BFFFBDDDDDDDDDDD",
    "DDFDDDDDDDDDDDDD",
    "DDBDDDDDDDDDDDDD",
    "DDD00000DDDDDDDD",
    "DD0FBBBB0DDDDDDD",
    "D0FBBBBBB000000D",
    "D0FBBBBBBBBBB30D",
    "D0FBBBBBBBBBB30D",
    "D0FBBBBBBBBBB30D",
    "D0FBBBBBBBBBB30D",
    "D0FBBBBBBBBBB30D",
    "D03333333333330D",
    "D00000000000000D",
    "DDDDDDDDDDDDDDDD",
};

// Like every table here, the last row begins with D, so the bottom-left pixel that buttons draw
// transparent is the background colour.
constexpr const char* kMonitorArt[16] = {
    "DDDDDDDDDDDDDDDD",
    "D00000000000000D",
    "D08888888888880D",
    "D08EEEEEEEEEE80D",
    "D08EEEEEEEBBE80D",
    "D08EEEEEEEBBE80D",
    "D08EEEEEEEEEE80D",
    "D08EEEAAEEEEE80D",
    "D08EEAAAAEEEA80D",
    "D08AAAAAAAAAA80D",
    "D08222222222280D",
    "D08888888888880D",
    "D00000000000000D",
    "DDDDDD0770DDDDDD",
    "DDDD00000000DDDD",
    "DDDDDDDDDDDDDDDD",
};

constexpr const char* kQuestionArt[16] = {
    "DDDDDDDDDDDDDDDD",
    "DDDDD000000DDDDD",
    "DDDD0BBBBBB0DDDD",
    "DDD0BB0000BB0DDD",
    "DDD0BB0DD0BB0DDD",
    "DDDD00DDD0BB0DDD",
    "DDDDDDDD0BB0DDDD",
    "DDDDDDD0BB0DDDDD",
    "DDDDDD0BB0DDDDDD",
    "DDDDDD0BB0DDDDDD",
    "DDDDDDD00DDDDDDD",
    "DDDDDD0000DDDDDD",
    "DDDDDD0BB0DDDDDD",
    "DDDDDD0BB0DDDDDD",
    "DDDDDDD00DDDDDDD",
    "DDDDDDDDDDDDDDDD",
};

// clang-format on

}  // namespace

const Pixels& FolderGlyph() {
  // Built once, on the first call; C++ makes that first construction thread-safe, and if
  // GlyphFromArt throws, the next call tries again.
  static const Pixels glyph = GlyphFromArt(kFolderArt);
  return glyph;
}

const Pixels& MonitorGlyph() {
  static const Pixels glyph = GlyphFromArt(kMonitorArt);
  return glyph;
}

const Pixels& QuestionGlyph() {
  static const Pixels glyph = GlyphFromArt(kQuestionArt);
  return glyph;
}

}  // namespace dorvane::ui
