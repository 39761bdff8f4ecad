/*
 * Tests layout over the null backend: alignment, anchors, and the user resizing the window. Each
 * Box is placed at its bounds when created. Resizing the form's client area, or a parent's bounds,
 * lays out the children again. Aligned children take strips off the room that is left, a
 * client-aligned child fills what remains, and anchored children keep their distance to the sides
 * they are anchored to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/framework/headless.h"
#include "ui/framework/control.h"
#include "ui/framework/form.h"

namespace dorvane::test {
namespace {

using ui::Align;
using ui::Rect;

// A form with nothing on it, so each test builds its own layout.
class PlainForm : public ui::Form {
 public:
  explicit PlainForm(ui::Component* owner) : Form(owner) {}
};

// Alignment inside alignment: a column on the right with a list that stretches, and beside it an
// area filled between a top and a bottom strip. The area reports a change of its size once, after
// its children took theirs, and not at all when its size stays.
TEST_F(Headless, NestedAlignmentAndAnchorsFollowTheWindowsSize) {
  // The form grows from 300 by 200 to 400 by 260 (+100, +60). The right column stays 60 wide, so
  // its left becomes 340. The list, anchored top and bottom, grows from 100 to 160; check keeps
  // its place. Bottom's top becomes 260 - 30 = 230. Side fills 340 by 260, and the image between
  // its strips gets 260 - 15 - 40 = 205.
  auto* form = App().CreateForm<PlainForm>();
  form->SetClientSize(300, 200);
  auto* column = new Box(form, 240, 0, 60, 200);
  column->SetAlign(Align::kRight);
  auto* side = new Box(form, 0, 0, 240, 200);
  side->SetAlign(Align::kClient);
  auto* top = new Box(column, 0, 0, 60, 20);
  top->SetAlign(Align::kTop);
  auto* list = new Box(column, 5, 30, 50, 100);
  list->SetAnchors({.left = true, .top = true, .right = false, .bottom = true});
  auto* check = new Box(column, 5, 140, 50, 10);
  auto* bottom = new Box(column, 0, 170, 60, 30);
  bottom->SetAlign(Align::kBottom);
  auto* strip_top = new Box(side, 0, 0, 240, 15);
  strip_top->SetAlign(Align::kTop);
  auto* strip_bottom = new Box(side, 0, 160, 240, 40);
  strip_bottom->SetAlign(Align::kBottom);
  auto* image = new Box(side, 0, 15, 240, 145);
  image->SetAlign(Align::kClient);
  std::vector<Rect> image_seen_on_resize;
  side->OnResize = [&](ui::Component&) { image_seen_on_resize.push_back(image->BoundsRect()); };

  EXPECT_EQ(image->BoundsRect(), (Rect{0, 15, 240, 145}));
  // The same client size again must not count as a resize.
  form->SetClientSize(300, 200);
  EXPECT_TRUE(image_seen_on_resize.empty()) << "no resize without a change of size";
  form->SetClientSize(400, 260);

  EXPECT_EQ(column->BoundsRect(), (Rect{340, 0, 60, 260}));
  EXPECT_EQ(top->BoundsRect(), (Rect{0, 0, 60, 20}));
  EXPECT_EQ(list->BoundsRect(), (Rect{5, 30, 50, 160}));
  EXPECT_EQ(check->BoundsRect(), (Rect{5, 140, 50, 10}));
  EXPECT_EQ(bottom->BoundsRect(), (Rect{0, 230, 60, 30}));
  EXPECT_EQ(side->BoundsRect(), (Rect{0, 0, 340, 260}));
  EXPECT_EQ(strip_top->BoundsRect(), (Rect{0, 0, 340, 15}));
  EXPECT_EQ(strip_bottom->BoundsRect(), (Rect{0, 220, 340, 40}));
  EXPECT_EQ(image->BoundsRect(), (Rect{0, 15, 340, 205}));
  EXPECT_EQ(image_seen_on_resize, std::vector<Rect>{image->BoundsRect()})
      << "OnResize runs once, after the children moved";
  // The peers follow the model.
  EXPECT_EQ(PeerOf(image).Desc().bounds, image->BoundsRect());
}

// Each case grows a 200 by 100 parent to 300 by 160 (+100, +60). Right with left widens 50 to 150,
// and right alone moves 10 to 110. Neither left nor right scales the centre. Bottom with top
// lengthens 20 to 80, and bottom alone moves 10 to 70.
TEST_F(Headless, AnchorsDecideHowAControlFollowsItsParentsSize) {
  auto* form = App().CreateForm<PlainForm>();
  form->SetClientSize(400, 400);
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
    auto* parent = new Box(form, 0, 0, 200, 100);
    auto* child = new Box(parent, 10, 10, 50, 20);
    child->SetAnchors(c.anchors);
    parent->SetBounds(0, 0, 300, 160);
    EXPECT_EQ(child->BoundsRect(), c.after);
    parent->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(child->BoundsRect(), (Rect{10, 10, 50, 20})) << "no drift on the way back";
    // Frees the case's parent so the next case starts from the bare form.
    ui::Component::Free(parent);
  }
}

// Top-aligned controls stack by their current tops, not by creation order. Upper, at 0, goes above
// lower, at 30, though lower came first, and rest fills the 70 left below.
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

  // Hiding upper moves lower to the top and gives rest the 20 pixels it freed.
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
  // The peer reports that the user placed the window, as a backend would. The test then expects
  // the client size to equal the placed size and one OnResize.
  PeerOf(form).UserPlaces({form->Left(), form->Top(), 300, 200});
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(fill->BoundsRect(), (Rect{0, 0, 300, 200}));
  EXPECT_EQ(resizes, 1);
}

}  // namespace
}  // namespace dorvane::test
