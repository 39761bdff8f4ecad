/*
 * Tests of how controls lay themselves out over the null backend. Each test gets a fresh
 * application from the Headless fixture, builds a form with nested Box controls, changes a form's
 * client size or a parent's bounds, and compares each control's BoundsRect with hand-computed
 * rectangles. Align sides stack controls along a parent's edges and give the rest to the
 * client-aligned one, while anchors decide which edges a control keeps at a fixed distance when
 * its parent changes size.
 */
#include <gtest/gtest.h>

#include "headless.h"
#include "ui/framework/control.h"
#include "ui/framework/form.h"

namespace dorvane::test {
namespace {

using ui::Align;
using ui::Rect;

// A plain container control.
class Box : public ui::Control {
 public:
  // A static-text widget at the given bounds, which are relative to the parent; it has no
  // behaviour of its own beyond what Control gives.
  Box(ui::Control* parent, int left, int top, int width, int height)
      : Control(parent, platform::gui::WidgetKind::kStaticText) {
    SetParent(parent);
    SetBounds(left, top, width, height);
  }
};

// A form with no controls of its own, so each test adds every control it measures.
class PlainForm : public ui::Form {
 public:
  explicit PlainForm(ui::Component* owner) : Form(owner) {}
};

// The main window's skeleton: a column on the right with a list that stretches, the preview side
// filling the rest between a top and a bottom strip.
TEST_F(Headless, AlignAndAnchorsKeepTheMainWindowsShapeWhenItGrows) {
  auto* form = App().CreateForm<PlainForm>();
  form->SetClientSize(634, 446);
  auto* column = new Box(form, 449, 0, 185, 446);
  column->SetAlign(Align::kRight);
  auto* preview_side = new Box(form, 0, 0, 449, 446);
  preview_side->SetAlign(Align::kClient);
  auto* top = new Box(column, 0, 0, 185, 52);
  top->SetAlign(Align::kTop);
  auto* list = new Box(column, 5, 176, 174, 203);
  list->SetAnchors({.left = true, .top = true, .right = false, .bottom = true});
  auto* check = new Box(column, 8, 385, 170, 17);
  auto* bottom = new Box(column, 0, 404, 185, 42);
  bottom->SetAlign(Align::kBottom);
  auto* strip_top = new Box(preview_side, 0, 0, 449, 23);
  strip_top->SetAlign(Align::kTop);
  auto* strip_bottom = new Box(preview_side, 0, 347, 449, 99);
  strip_bottom->SetAlign(Align::kBottom);
  auto* image = new Box(preview_side, 0, 23, 449, 324);
  image->SetAlign(Align::kClient);
  Rect image_seen_on_resize;
  // Captures the image's bounds at the moment the preview side's resize event fires, so the check
  // below can tell whether its children were already laid out.
  preview_side->OnResize = [&](ui::Component&) { image_seen_on_resize = image->BoundsRect(); };

  EXPECT_EQ(image->BoundsRect(), (Rect{0, 23, 449, 324}));
  // Growing by 100 in each direction: the right-aligned column keeps width 185 and moves to 734 -
  // 185 = 549, and the preview side fills 549 x 546. The list, anchored top and bottom, grows from
  // 203 to 303. The check, with default anchors, stays at 385. The bottom strips move down by 100,
  // to 504 and 447, and the image grows to 424.
  form->SetClientSize(734, 546);

  EXPECT_EQ(column->BoundsRect(), (Rect{549, 0, 185, 546}));
  EXPECT_EQ(top->BoundsRect(), (Rect{0, 0, 185, 52}));
  EXPECT_EQ(list->BoundsRect(), (Rect{5, 176, 174, 303}));
  EXPECT_EQ(check->BoundsRect(), (Rect{8, 385, 170, 17}));
  EXPECT_EQ(bottom->BoundsRect(), (Rect{0, 504, 185, 42}));
  EXPECT_EQ(preview_side->BoundsRect(), (Rect{0, 0, 549, 546}));
  EXPECT_EQ(strip_top->BoundsRect(), (Rect{0, 0, 549, 23}));
  EXPECT_EQ(strip_bottom->BoundsRect(), (Rect{0, 447, 549, 99}));
  EXPECT_EQ(image->BoundsRect(), (Rect{0, 23, 549, 424}));
  EXPECT_EQ(image_seen_on_resize, image->BoundsRect()) << "OnResize runs after the children moved";
  // The peers follow the model.
  EXPECT_EQ(static_cast<platform::gui::NullWidget*>(image->Peer())->Desc().bounds,
            image->BoundsRect());
}

TEST_F(Headless, AnchorsDecideHowAControlFollowsItsParentsSize) {
  auto* form = App().CreateForm<PlainForm>();
  form->SetClientSize(400, 400);
  // Each parent grows by 100 x 60. An anchor on the right only moves the child from 10 to 110, an
  // anchor on the bottom only moves it from 10 to 70, and anchors on both sides stretch it by the
  // full growth.
  const struct {
    ui::Anchors anchors;
    Rect after;
  } cases[] = {
      {{.left = true, .top = true}, {10, 10, 50, 20}},
      {{.left = true, .top = true, .right = true}, {10, 10, 150, 20}},
      {{.left = false, .top = true, .right = true}, {110, 10, 50, 20}},
      {{.left = false, .top = true}, {27, 10, 50, 20}},  // centre 35 of 200 becomes 52 of 300
      {{.left = true, .top = true, .bottom = true}, {10, 10, 50, 80}},
      {{.left = true, .top = false, .bottom = true}, {10, 70, 50, 20}},
  };
  for (const auto& c : cases) {
    // A fresh parent for each case, freed at the end, so no case inherits another's layout.
    auto* parent = new Box(form, 0, 0, 200, 100);
    auto* child = new Box(parent, 10, 10, 50, 20);
    child->SetAnchors(c.anchors);
    parent->SetBounds(0, 0, 300, 160);
    EXPECT_EQ(child->BoundsRect(), c.after);
    parent->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(child->BoundsRect(), (Rect{10, 10, 50, 20})) << "no drift on the way back";
    ui::Component::Free(parent);
  }
}

// The control with the smaller top goes first even though it was created second. The
// client-aligned control gets whatever is left: 100 - 30 = 70.
TEST_F(Headless, AlignedControlsStackInTheOrderOfTheirPlaces) {
  auto* form = App().CreateForm<PlainForm>();
  form->SetClientSize(100, 100);
  auto* lower = new Box(form, 0, 30, 100, 10);
  lower->SetAlign(Align::kTop);
  auto* upper = new Box(form, 0, 0, 100, 20);
  upper->SetAlign(Align::kTop);
  auto* rest = new Box(form, 0, 0, 10, 10);
  rest->SetAlign(Align::kClient);
  EXPECT_EQ(upper->BoundsRect(), (Rect{0, 0, 100, 20}));
  EXPECT_EQ(lower->BoundsRect(), (Rect{0, 20, 100, 10}));
  EXPECT_EQ(rest->BoundsRect(), (Rect{0, 30, 100, 70}));

  upper->SetVisible(false);  // a hidden control takes no room
  EXPECT_EQ(lower->BoundsRect(), (Rect{0, 0, 100, 10}));
  EXPECT_EQ(rest->BoundsRect(), (Rect{0, 10, 100, 90}));
}

TEST_F(Headless, TheUserResizingTheWindowLaysItOutAgain) {
  auto* form = App().CreateForm<PlainForm>();
  form->SetClientSize(100, 100);
  auto* fill = new Box(form, 0, 0, 1, 1);
  fill->SetAlign(Align::kClient);
  int resizes = 0;
  form->OnResize = [&](ui::Component&) { ++resizes; };
  // Simulates the user placing the window through the null peer. The form must take the new client
  // size, lay out its client-aligned child, and fire OnResize exactly once.
  PeerOf(form).UserPlaces({form->Left(), form->Top(), 300, 200});
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(fill->BoundsRect(), (Rect{0, 0, 300, 200}));
  EXPECT_EQ(resizes, 1);
}

}  // namespace
}  // namespace dorvane::test
