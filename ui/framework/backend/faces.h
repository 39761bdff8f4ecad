#pragma once
// How the self-drawn controls look, decided once for every backend: each function returns the
// fills, bevels and rectangles of a face, and the backends only draw them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/backend/backend.h"

namespace dorvane::ui::backend::faces {

struct SpeedButtonFace {
  // Nothing when the parent shows through.
  std::optional<Color> fill;
  Bevel bevel = Bevel::kNone;
  // Where the caption is centred: shifted by a pixel right and down while shown pressed.
  Rect caption;
  bool operator==(const SpeedButtonFace&) const = default;
};

SpeedButtonFace SpeedButtonFaceOf(Size size, bool flat, bool transparent, bool hot, bool down);

struct PanelFace {
  Rect outer;
  Bevel outer_bevel = Bevel::kNone;
  // Inside the outer bevel when there is one.
  Rect inner;
  Bevel inner_bevel = Bevel::kNone;
  Rect caption;  // centred in the whole panel
  bool operator==(const PanelFace&) const = default;
};

PanelFace PanelFaceOf(Size size, Bevel outer, Bevel inner);

struct GroupBoxFace {
  // The etched frame, starting half a line down so that the caption sits in its top edge.
  Rect frame;
  // The caption on the face's colour, over the frame; nothing without a caption.
  std::optional<Rect> caption;
  bool operator==(const GroupBoxFace&) const = default;
};

// `caption_width` is the shown width of the caption, if there is one; `line_height` the font's.
GroupBoxFace GroupBoxFaceOf(Size size, std::optional<int> caption_width, int line_height);

// Where an image's top left corner goes in its box: centred if asked, else at the corner. A
// picture larger than the box is centred too, its edges cut off evenly.
Rect ImagePlace(Size box, Size picture, bool center);

// The lines of a wrapped text as Windows breaks a static control's: at blanks only, and at line
// breaks ("\r\n" or "\n"); a word wider than the box stands alone on its line and is cut off by
// the drawing. `measure` gives the shown width of a line. With `accelerators`, an odd run of "&"
// before the blank a break swallowed marks nothing shown and is dropped.
std::vector<std::string> WrapAtBlanks(std::string_view text, int width, bool accelerators,
                                      const std::function<int(std::string_view)>& measure);

}  // namespace dorvane::ui::backend::faces
