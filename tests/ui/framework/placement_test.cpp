// The window system decides where a shown form lies and how large it is; the form reads it back.
#include <gtest/gtest.h>

#include "tests/ui/framework/headless.h"
#include "ui/framework/control.h"
#include "ui/framework/form.h"

namespace dorvane::test {
namespace {

using ui::Rect;
using ui::ShowState;
using ui::backend::NullWidget;

class PlacedForm : public ui::Form {
 public:
  explicit PlacedForm(ui::Component* owner) : Form(owner) {
    SetBounds(192, 107, 642, 473);  // client 634 x 446 in the null backend's frame
    corner = new Box(this, 600, 420, 30, 20);
    corner->SetAnchors({.left = false, .top = false, .right = true, .bottom = true});
  }
  Box* corner;
};

class Placement : public Headless {
 protected:
  PlacedForm& ShowForm(ShowState state = ShowState::kNormal) {
    form = App().CreateForm<PlacedForm>();
    form->ShowInState(state);
    return *form;
  }
  NullWidget& Window() { return PeerOf(form); }
  // The form's outer bounds and its client size, as the user sees them.
  static Rect Outer(const ui::Form& f) { return f.BoundsRect(); }
  PlacedForm* form = nullptr;
};

// A move and a resize in either order keep each other's result; the form never sends a place of
// its own back to the window.
TEST_F(Placement, MovesAndResizesOfTheUserStay) {
  PlacedForm& f = ShowForm();
  const int placed_at_show = Window().PlacedByProgram();
  Window().UserPlaces({300, 200, 634, 446});
  EXPECT_EQ(Outer(f), (Rect{300, 200, 642, 473}));
  Window().UserPlaces({300, 200, 734, 496});
  EXPECT_EQ(Outer(f), (Rect{300, 200, 742, 523}));
  EXPECT_EQ(f.ClientWidth(), 734);
  EXPECT_EQ(f.corner->BoundsRect(), (Rect{700, 470, 30, 20}));
  Window().UserPlaces({10, 20, 734, 496});
  EXPECT_EQ(Outer(f), (Rect{10, 20, 742, 523}));
  EXPECT_EQ(Window().PlacedByProgram(), placed_at_show);
  EXPECT_EQ(Window().Desc().bounds, (Rect{10, 20, 734, 496}));

  // A text change later sends no bounds either.
  f.SetCaption("Renamed");
  EXPECT_EQ(Window().Desc().bounds, (Rect{10, 20, 734, 496}));
  EXPECT_EQ(Window().PlacedByProgram(), placed_at_show);

  // The program may still place the window itself.
  f.SetBounds(50, 60, 642, 473);
  EXPECT_EQ(Window().Desc().bounds, (Rect{50, 60, 634, 446}));
  EXPECT_EQ(f.corner->BoundsRect(), (Rect{600, 420, 30, 20}));
}

// Maximized, the form fills the work area and lays out its controls there; restored, it is back at
// the place and size it had before, whether it was moved first or started maximized.
TEST_F(Placement, MaximizeFillsTheWorkAreaAndRestoreReturns) {
  struct Case {
    const char* name;
    ShowState shown;
    Rect before;  // a move of the user before maximizing, none when empty
    Rect restored;
  };
  const Case cases[] = {
      {"moved, then maximized", ShowState::kNormal, {40, 30, 500, 400}, {40, 30, 508, 427}},
      {"started maximized", ShowState::kMaximized, {}, {192, 107, 642, 473}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacedForm& f = ShowForm(c.shown);
    if (c.before != Rect{}) Window().UserPlaces(c.before);
    if (c.shown != ShowState::kMaximized) Window().Maximize();
    EXPECT_EQ(f.WindowState(), ShowState::kMaximized);
    EXPECT_EQ(Outer(f), (Rect{0, 0, 1024, 740}));
    EXPECT_EQ(f.corner->BoundsRect(), (Rect{1016 - 34, 713 - 26, 30, 20}));

    Window().Minimize();
    EXPECT_EQ(f.WindowState(), ShowState::kMinimized);
    EXPECT_EQ(Outer(f), (Rect{0, 0, 1024, 740}));  // minimized, it keeps the bounds it had

    Window().Restore();
    EXPECT_EQ(f.WindowState(), ShowState::kNormal);
    EXPECT_EQ(Outer(f), c.restored);
    EXPECT_EQ(f.corner->BoundsRect().left + 34, f.ClientWidth());
  }
}

// Created on a dense screen the form is scaled from its 96-dpi design; moved to a screen of another
// density it is scaled again and goes where the system suggests.
TEST_F(Placement, FollowsTheScreensDensity) {
  backend.pixels_per_inch = 144;
  backend.work_area = {0, 0, 2560, 1600};  // a screen with room for the form at every density
  PlacedForm& f = ShowForm();
  EXPECT_EQ(Outer(f), (Rect{192, 107, 951 + 8, 669 + 27}));
  EXPECT_EQ(f.corner->BoundsRect(), (Rect{951 - 51, 669 - 39, 45, 30}));

  f.ScaleBy(96, 96);  // no change of density changes nothing
  EXPECT_EQ(f.ClientWidth(), 951);

  PeerOf(&f).Sink().NativeDensityChanged(96, {100, 90, 700, 500});
  EXPECT_EQ(Outer(f), (Rect{100, 90, 634 + 8, 446 + 27}));
  EXPECT_EQ(f.corner->BoundsRect(), (Rect{600, 420, 30, 20}));
  EXPECT_EQ(f.Font().height, -11);

  PeerOf(&f).Sink().NativeDensityChanged(192, {400, 300, 1300, 930});
  EXPECT_EQ(Outer(f), (Rect{400, 300, 1268 + 8, 892 + 27}));
  EXPECT_EQ(Window().Desc().bounds, (Rect{400, 300, 1268, 892}));
  EXPECT_EQ(f.corner->BoundsRect(), (Rect{1268 - 68, 892 - 52, 60, 40}));
  EXPECT_EQ(f.Font().height, -22);
}

}  // namespace
}  // namespace dorvane::test
