#pragma once

#include <string>
#include <vector>

#include "ui/framework/types.h"

namespace dorvane::test {

// One line of the main window's layout table (tests/ui/main_window_layout.txt).
struct LayoutRow {
  std::string name;
  std::string parent;  // "-" for the window itself
  ui::Rect bounds;     // a label's width and height are -1: it sizes itself
  ui::Align align = ui::Align::kNone;
  ui::Anchors anchors;
  int tab = -1;
  // How the control follows a change of the window's client size.
  bool moves_x = false, moves_y = false, grows_w = false, grows_h = false;
  std::string text;
  std::string hint;

  bool SizesItself() const { return bounds.width < 0; }
};

// The table's lines, the window's first; a malformed line throws std::runtime_error.
std::vector<LayoutRow> MainWindowLayout();

}  // namespace dorvane::test
