#pragma once

#include "ui/framework/types.h"

namespace dorvane::ui {

// A 16 x 16 glyph drawn as 16 rows of 16 hexadecimal digits, each naming a colour of the standard
// 16-colour palette (0 black, 1 maroon, 2 green, 3 olive, 4 navy, 5 purple, 6 teal, 7 grey,
// 8 silver, 9 red, A lime, B yellow, C blue, D fuchsia, E aqua, F white). Fully opaque.
Pixels GlyphFromArt(const char* const (&rows)[16]);

// `glyph` with every pixel of its bottom-left pixel's colour made transparent, as a glyph button
// draws it.
Pixels WithTransparentBottomLeft(const Pixels& glyph);

// `glyph` drawn at `width` x `height`, each pixel taken from the glyph's pixel it falls in: the
// flat colours of a glyph stay flat and its transparent colour stays exact.
Pixels ScaledGlyph(const Pixels& glyph, int width, int height);

// The glyphs of the standard button kinds.
const Pixels& OkGlyph();
const Pixels& CancelGlyph();
const Pixels& CloseGlyph();

}  // namespace dorvane::ui
