#pragma once

namespace dorvane::ui {

// The pointer shows the program busy while an object of this class lives: for work that keeps the
// message loop waiting long enough to be noticed (a large photo read for the preview). Nested
// ones show nothing more; the last to go gives the pointer back, whether its work ended or failed.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace dorvane::ui
