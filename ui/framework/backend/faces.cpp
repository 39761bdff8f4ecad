/*
 * Computes the rectangles, bevels and fills of the self-drawn faces, and the lines of wrapped
 * text, from sizes and flags alone, holding no state.
 */
#include "ui/framework/backend/faces.h"

namespace dorvane::ui::backend::faces {

SpeedButtonFace SpeedButtonFaceOf(Size size, bool flat, bool transparent, bool hot, bool down) {
  SpeedButtonFace face;
  if (!transparent) face.fill = kClBtnFace;
  // Pressed beats hot: down gives a lowered bevel; otherwise the bevel is raised unless the button
  // is flat and the pointer is away, which leaves no frame.
  if (down) {
    face.bevel = Bevel::kLowered;
  } else if (hot || !flat) {
    face.bevel = Bevel::kRaised;
  }
  const int shift = down ? 1 : 0;
  face.caption = {shift, shift, size.width, size.height};
  return face;
}

PanelFace PanelFaceOf(Size size, Bevel outer, Bevel inner) {
  PanelFace face;
  face.outer = {0, 0, size.width, size.height};
  face.outer_bevel = outer;
  face.inner = face.outer;
  // The outer bevel takes one pixel on each side: 100 x 40 gives inner {1, 1, 98, 38}.
  if (outer != Bevel::kNone) face.inner = {1, 1, size.width - 2, size.height - 2};
  face.inner_bevel = inner;
  face.caption = face.outer;
  return face;
}

GroupBoxFace GroupBoxFaceOf(Size size, std::optional<int> caption_width, int line_height) {
  GroupBoxFace face;
  // With a 13-pixel line, half is 6 and the frame is {0, 6, w, h - 6}.
  const int half = line_height / 2;
  face.frame = {0, half, size.width, size.height - half};
  if (caption_width) face.caption = Rect{8, 0, *caption_width + 2, line_height};
  return face;
}

Rect ImagePlace(Size box, Size picture, bool center) {
  if (!center) return {0, 0, picture.width, picture.height};
  // Halves may be negative: a 48 x 48 picture in a 32 x 32 box goes at {-8, -8}.
  return {(box.width - picture.width) / 2, (box.height - picture.height) / 2, picture.width,
          picture.height};
}

std::vector<std::string> WrapAtBlanks(std::string_view text, int width, bool accelerators,
                                      const std::function<int(std::string_view)>& measure) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    std::size_t stop = text.find('\n', from);
    std::string_view paragraph =
        text.substr(from, stop == std::string_view::npos ? stop : stop - from);
    // A '\r' is dropped only before a '\n', so the last paragraph keeps a trailing one.
    if (!paragraph.empty() && paragraph.back() == '\r' && stop != std::string_view::npos) {
      paragraph.remove_suffix(1);
    }
    const std::size_t n = paragraph.size();
    // An empty paragraph still yields a line, so "a\n\nb" gives three.
    if (n == 0) lines.emplace_back();
    std::size_t start = 0;
    while (start < n) {
      std::size_t end = start;  // the line so far is paragraph[start, end)
      std::size_t pos = start;
      while (pos < n) {
        std::size_t word_end = pos;
        while (word_end < n && paragraph[word_end] != ' ') ++word_end;
        // The first word joins unmeasured, so an over-wide word stands alone; later words join
        // while the line, blanks included, fits.
        if (end > start && measure(paragraph.substr(start, word_end - start)) > width) break;
        end = word_end;
        pos = word_end;
        while (pos < n && paragraph[pos] == ' ') ++pos;
      }
      std::string line(paragraph.substr(start, end - start));
      // A mark before the blank the break swallowed marks nothing that is shown.
      std::size_t marks = 0;
      while (marks < line.size() && line[line.size() - 1 - marks] == '&') ++marks;
      // An even run is literal "&&" pairs; an odd one ends in a lone mark.
      if (accelerators && marks % 2 == 1) line.pop_back();
      lines.push_back(std::move(line));
      start = pos;
    }
    if (stop == std::string_view::npos) break;
    from = stop + 1;
  }
  return lines;
}

}  // namespace dorvane::ui::backend::faces
