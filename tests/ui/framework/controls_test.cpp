/*
 * Exercises the standard and extended controls against the headless null backend: radio group,
 * check box, panel, speed button, image and the screen. Each test creates a PlainForm through the
 * fixture's App(), adds controls with Add, and drives them either by their own setters (code) or
 * through the peer's sink and pointer calls (the user). Results are checked on both sides: the
 * control's own properties and the description its peer was given, read with Desc().As<Part>(). A
 * handler failure raised from code reaches the caller, while one raised from a user event is shown
 * as an entry in backend.message_boxes. The speed button's pointer logic is also tested directly
 * through SpeedButtonState with no backend.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "tests/ui/framework/headless.h"
#include "ui/framework/ext_controls.h"
#include "ui/framework/file_controls.h"
#include "ui/framework/form.h"
#include "ui/framework/screen.h"
#include "ui/framework/std_controls.h"

namespace dorvane::test {
namespace {

using ui::Align;
using ui::Bevel;
using ui::Rect;
using ui::backend::ImagePart;
using ui::backend::ListPart;
using ui::backend::NullWidget;
using ui::backend::SpeedButtonPart;

// A form with a known 400 x 300 client area, so children laid out in it have a fixed parent size.
class PlainForm : public ui::Form {
 public:
  explicit PlainForm(ui::Component* owner) : Form(owner) { SetClientSize(400, 300); }
};

TEST_F(Headless, TheRadioGroupClampsItsIndexAndClicksWhenTheSelectionMovesToAnItem) {
  auto* form = App().CreateForm<PlainForm>();
  auto* group = Add<ui::RadioGroup>(form, 5, 39, 131, 56);
  group->SetItems({"Serial", "Random"});
  std::vector<int> clicks;
  group->OnClick = [&](ui::Component&) { clicks.push_back(group->ItemIndex()); };
  form->Show();
  // Simulates a native selection arriving through the peer's sink, as opposed to SetItemIndex from
  // code.
  auto user_clicks = [&](int item) { PeerOf(group).Sink().NativeItemSelected(item); };

  // Steps run in order on one group, so each step starts from the index the previous one left: 255
  // clamps to 1, the last of two items; -7 gives -1 without a click; a user click on index 2,
  // beyond the two items, is ignored.
  const struct {
    const char* what;
    std::function<void()> act;
    int index;
    std::vector<int> clicks;
  } steps[] = {
      {"code selects the first", [&] { group->SetItemIndex(0); }, 0, {0}},
      {"code selects it again", [&] { group->SetItemIndex(0); }, 0, {}},
      {"code asks for 255", [&] { group->SetItemIndex(255); }, 1, {1}},
      {"the user clicks the selected item", [&] { user_clicks(1); }, 1, {}},
      {"the user clicks the other", [&] { user_clicks(0); }, 0, {0}},
      {"code asks for -7", [&] { group->SetItemIndex(-7); }, -1, {}},
      {"the user clicks with none selected", [&] { user_clicks(1); }, 1, {1}},
      {"a click beyond the items", [&] { user_clicks(2); }, 1, {}},
  };
  for (const auto& step : steps) {
    // Cleared per step so each row's expected clicks cover only its own act.
    clicks.clear();
    step.act();
    EXPECT_EQ(group->ItemIndex(), step.index) << step.what;
    EXPECT_EQ(clicks, step.clicks) << step.what;
    // The peer must show the same index as the control after every step, including -1.
    EXPECT_EQ(PeerOf(group).Desc().As<ListPart>().index, step.index) << step.what;
  }
  // The items reach the peer in the order they were given.
  EXPECT_EQ(PeerOf(group).Desc().As<ListPart>().items,
            (std::vector<std::string>{"Serial", "Random"}));
}

TEST_F(Headless, TheRadioGroupsItemsShareItsHeightBelowTheCaption) {
  auto* form = App().CreateForm<PlainForm>();
  auto* group = Add<ui::RadioGroup>(form, 5, 39, 131, 56);
  group->SetItems({"Serial", "Random"});
  // The null backend's line of font height -11 is 13 pixels: (56 - 13 - 5) / 2 = 19 each.
  EXPECT_EQ(group->ItemBounds(), (std::vector<Rect>{{8, 14, 121, 19}, {8, 33, 121, 19}}));
  // No index was ever set, so replacing the items leaves it at -1.
  group->SetItems({"One"});
  EXPECT_EQ(group->ItemIndex(), -1);
}

TEST_F(Headless, AFailureInARadioClickFromCodeGoesToTheCodeAndFromTheUserToTheErrorBox) {
  auto* form = App().CreateForm<PlainForm>();
  auto* group = Add<ui::RadioGroup>(form, 5, 39, 131, 56);
  group->SetItems({"Serial", "Random"});
  group->OnClick = [](ui::Component&) { throw Error("EIniFileException", "Unable to write to x"); };
  // From code, the handler's Error propagates out of SetItemIndex to the caller.
  EXPECT_THROW(group->SetItemIndex(1), Error);
  EXPECT_EQ(group->ItemIndex(), 1);  // changed before the handler ran
  form->Show();
  // From the user, the same Error is caught and shown once in a message box, with a full stop
  // added to its text.
  PeerOf(group).Sink().NativeItemSelected(0);
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "Unable to write to x.");
}

TEST_F(Headless, TheCheckBoxClicksAfterItsStateChangedByTheUserOrByCode) {
  auto* form = App().CreateForm<PlainForm>();
  auto* box = Add<ui::CheckBox>(form, 8, 8, 170, 17);
  box->SetCaption("Ask first");
  std::vector<bool> seen;
  bool muted = false;
  // Trace: SetChecked(true) records true; the first native click unchecks and records false; the
  // second checks and records true, the third entry, so the handler reverts the box and that
  // change records false, giving four entries and an unchecked box.
  box->OnClick = [&](ui::Component&) {
    seen.push_back(box->Checked());
    // What a Cancel does: put the box back, muted.
    if (!muted && seen.size() == 3) {
      // Set while reverting so the click caused by the revert does not revert again.
      muted = true;
      box->SetChecked(!box->Checked());
      muted = false;
    }
  };
  form->Show();
  box->SetChecked(true);
  box->SetChecked(true);  // no change, no click
  PeerOf(box).Sink().NativeClicked();
  PeerOf(box).Sink().NativeClicked();
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(box->Checked());
  EXPECT_FALSE(PeerOf(box).Desc().As<ui::backend::CheckBoxPart>().checked);
  // A check box is in the tab order by default.
  EXPECT_TRUE(box->TabStop());
}

// Each bevel takes one pixel from every side: either one alone leaves 98 x 48 at 1,1 in the 100 x
// 50 panel, both leave 96 x 46 at 2,2, and none leaves the whole area.
TEST_F(Headless, PanelsLayTheirChildrenOutInsideTheirBevels) {
  auto* form = App().CreateForm<PlainForm>();
  const struct {
    Bevel outer;
    Bevel inner;
    Rect child;
  } cases[] = {
      {Bevel::kRaised, Bevel::kNone, {1, 1, 98, 48}},
      {Bevel::kLowered, Bevel::kNone, {1, 1, 98, 48}},
      {Bevel::kNone, Bevel::kNone, {0, 0, 100, 50}},
      {Bevel::kRaised, Bevel::kLowered, {2, 2, 96, 46}},
  };
  for (const auto& c : cases) {
    auto* panel = Add<ui::Panel>(form, 0, 0, 100, 50);
    panel->SetBevelOuter(c.outer);
    panel->SetBevelInner(c.inner);
    auto* child = Add<ui::Panel>(panel, 0, 0, 10, 10);
    child->SetAlign(Align::kClient);
    EXPECT_EQ(child->BoundsRect(), c.child);
    // Each case's panel is deleted before the next so every case starts from a new panel.
    delete panel;
  }
  auto* panel = Add<ui::Panel>(form, 0, 0, 100, 50);
  panel->SetCaption("Panel1");
  form->Show();
  // Only the caption was set, so the outer bevel shown is the default, raised.
  EXPECT_EQ(PeerOf(panel).Desc().As<ui::backend::PanelPart>().outer, Bevel::kRaised);
  EXPECT_EQ(PeerOf(panel).Desc().text, "Panel1");
  // With the earlier panels deleted, this panel is the first in the form's tab order.
  EXPECT_EQ(panel->TabOrder(), 0);
}

TEST_F(Headless, TheSpeedButtonIsAFlatLinkThatNeverTakesTheFocus) {
  auto* form = App().CreateForm<PlainForm>();
  auto* panel = Add<ui::Panel>(form, 8, 8, 225, 146);
  panel->SetColor(ui::kClBtnShadow);
  auto* link = Add<ui::SpeedButton>(panel, 16, 67, 193, 22);
  link->SetFlat(true);
  link->SetCursor(ui::Cursor::kHandPoint);
  link->SetCaption("someone@example.org");
  ui::Font font;
  font.color = ui::kClNavy;
  font.underline = true;
  link->SetFont(font);
  int clicks = 0;
  link->OnClick = [&](ui::Component&) { ++clicks; };
  form->Show();
  PeerOf(link).Sink().NativeClicked();
  PeerOf(link).Sink().NativeClicked();
  EXPECT_EQ(clicks, 2);
  const ui::backend::WidgetDesc& desc = PeerOf(link).Desc();
  EXPECT_TRUE(desc.As<SpeedButtonPart>().flat);
  // The button is drawn transparent, and its reported colour is the parent panel's, not one of its
  // own.
  EXPECT_TRUE(desc.As<SpeedButtonPart>().transparent);
  EXPECT_EQ(desc.color, ui::kClBtnShadow);  // the panel's
  EXPECT_EQ(desc.cursor, ui::Cursor::kHandPoint);
  EXPECT_TRUE(desc.font.underline);
  EXPECT_EQ(desc.font.color, ui::kClNavy);
  // It cannot take focus and has no tab order, which -1 stands for.
  EXPECT_FALSE(link->CanFocus());
  EXPECT_EQ(link->TabOrder(), -1);
}

// The pointer as the backend reports it, and what the button shows and does. Each case starts on a
// fresh flat button; the face is read from what the peer was told.
TEST_F(Headless, TheSpeedButtonFollowsThePointerAndClicksOnAReleaseOverIt) {
  enum Step { kEnter, kMoveOff, kLeave, kPress, kReleaseIn, kReleaseOut, kCaptureLost };
  struct Case {
    const char* name;
    bool enabled;
    std::vector<Step> steps;
    int clicks;
    bool hot, down;
  };
  const Case cases[] = {
      {"hover raises it", true, {kEnter}, 0, true, false},
      {"hover and leave", true, {kEnter, kLeave}, 0, false, false},
      {"held: shown sunken", true, {kEnter, kPress}, 0, true, true},
      {"press and release inside", true, {kEnter, kPress, kReleaseIn}, 1, true, false},
      {"held, off and back", true, {kEnter, kPress, kMoveOff, kEnter}, 0, true, true},
      {"held, off and back, released",
       true,
       {kEnter, kPress, kMoveOff, kEnter, kReleaseIn},
       1,
       true,
       false},
      {"held and off: raised no more", true, {kEnter, kPress, kMoveOff}, 0, false, false},
      {"released outside", true, {kEnter, kPress, kMoveOff, kReleaseOut}, 0, false, false},
      {"capture lost", true, {kEnter, kPress, kCaptureLost, kReleaseIn}, 0, true, false},
      {"release without a press", true, {kEnter, kReleaseIn}, 0, true, false},
      {"disabled: hover", false, {kEnter}, 0, false, false},
      {"disabled: press and release", false, {kEnter, kPress, kReleaseIn}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset followed by Initialize gives each case a new application before its form is created.
    App().Reset();
    App().Initialize("Dorvane");
    auto* form = App().CreateForm<PlainForm>();
    auto* link = Add<ui::SpeedButton>(form, 16, 67, 193, 22);
    link->SetFlat(true);
    link->SetEnabled(c.enabled);
    int clicks = 0;
    link->OnClick = [&](ui::Component&) { ++clicks; };
    form->Show();
    NullWidget& peer = PeerOf(link);
    // Pressing and then moving off clears both hot and down, yet coming back shows it sunken
    // again, so the press is kept; a lost capture forgets the press, so a later release inside
    // does not click. A disabled button never becomes hot or clicks.
    for (Step step : c.steps) {
      switch (step) {
        case kEnter:
          peer.PointerEnters();
          break;
        case kMoveOff:
          peer.PointerMovesOff();
          break;
        case kLeave:
          peer.PointerLeaves();
          break;
        case kPress:
          peer.PointerPresses();
          break;
        case kReleaseIn:
          peer.PointerReleases(true);
          break;
        case kReleaseOut:
          peer.PointerReleases(false);
          break;
        case kCaptureLost:
          peer.CaptureLost();
          break;
      }
    }
    // Read after all steps, so it reflects the final face the peer was told.
    const SpeedButtonPart& shown = peer.Desc().As<SpeedButtonPart>();
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(shown.hot, c.hot);
    EXPECT_EQ(shown.down, c.down);
    EXPECT_TRUE(shown.flat);
  }
}

// A failure in the click's handler is the standard error box's, and the button is released.
TEST_F(Headless, TheSpeedButtonsClickFailureGoesToTheErrorBox) {
  auto* form = App().CreateForm<PlainForm>();
  auto* link = Add<ui::SpeedButton>(form, 16, 67, 193, 22);
  link->OnClick = [](ui::Component&) { throw Error("EInOutError", "No browser"); };
  form->Show();
  // The same enter, press and release-inside sequence that clicks in the table above.
  PeerOf(link).PointerEnters();
  PeerOf(link).PointerPresses();
  PeerOf(link).PointerReleases(true);
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  // As with the radio group, the message gets a trailing full stop.
  EXPECT_EQ(backend.message_boxes[0].text, "No browser.");
  EXPECT_FALSE(PeerOf(link).Desc().As<SpeedButtonPart>().down);
}

// The state machine alone. Move(true) stands for both entering and moving back in. Leave differs
// from Move(false): while held, leaving keeps hot and down, but moving out clears both.
TEST(SpeedButtonState, ClicksOnlyOnReleaseOverItAfterAPressOnIt) {
  enum Event { kEnter, kLeave, kMoveIn, kMoveOut, kPress, kReleaseIn, kReleaseOut, kCancel };
  struct Case {
    const char* name;
    std::vector<Event> events;
    bool clicked, hot, down;
  };
  const Case cases[] = {
      {"click", {kEnter, kPress, kReleaseIn}, true, true, false},
      {"held, out and back", {kEnter, kPress, kMoveOut, kMoveIn}, false, true, true},
      {"held and out", {kEnter, kPress, kMoveOut}, false, false, false},
      {"held, leave is not a release", {kEnter, kPress, kLeave}, false, true, true},
      {"released outside", {kEnter, kPress, kMoveOut, kReleaseOut}, false, false, false},
      {"release without a press", {kEnter, kReleaseIn}, false, true, false},
      {"capture lost", {kEnter, kPress, kCancel, kReleaseIn}, false, true, false},
      {"hover and leave", {kEnter, kLeave}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::SpeedButtonState state;
    bool clicked = false;
    for (Event event : c.events) {
      switch (event) {
        case kEnter:
          state.Move(true);
          break;
        case kLeave:
          state.Leave();
          break;
        case kMoveIn:
          state.Move(true);
          break;
        case kMoveOut:
          state.Move(false);
          break;
        case kPress:
          state.Press();
          break;
        case kReleaseIn:
          // clicked changes only on a release, so cases with no release expect false.
          clicked = state.Release(true);
          break;
        case kReleaseOut:
          clicked = state.Release(false);
          break;
        case kCancel:
          state.Cancel();
          break;
      }
    }
    EXPECT_EQ(clicked, c.clicked);
    EXPECT_EQ(state.Hot(), c.hot);
    EXPECT_EQ(state.Down(), c.down);
  }
}

TEST(SpeedButtonState, ReportsWhenItsFaceChanges) {
  ui::SpeedButtonState state;
  // Each call returns whether the face changed: hovering again changes nothing, and Leave while
  // held keeps it hot and sunken.
  EXPECT_TRUE(state.Move(true));
  EXPECT_FALSE(state.Move(true));
  EXPECT_TRUE(state.Press());  // now shown sunken
  EXPECT_FALSE(state.Leave());
  EXPECT_TRUE(state.Cancel());
  // The first Cancel raises the sunken button; a second finds it already up.
  EXPECT_FALSE(state.Cancel());
}

TEST_F(Headless, TheImageKeepsACopyOfOpaquePixelsOrNoPicture) {
  auto* form = App().CreateForm<PlainForm>();
  auto* image = Add<ui::Image>(form, 1, 1, 200, 150);
  image->SetCenter(true);
  form->Show();
  EXPECT_FALSE(image->HasPicture());

  // 3 x 2 pixels in rows of 5, the top byte of each pixel left as junk.
  std::vector<uint32_t> buffer = {0x11FF0000, 0x0000FF00, 0x000000FF, 9, 9,
                                  0x00123456, 0xAB000000, 0x00FFFFFF, 9, 9};
  image->SetPixels(3, 2, buffer.data(), 5);
  buffer.assign(buffer.size(), 0);  // the image holds its own copy
  // Every top byte becomes 0xFF, so 0x11FF0000 reads 0xFFFF0000 and 0xAB000000 reads 0xFF000000,
  // and the two trailing 9s of each row of 5 are skipped.
  const ui::Pixels expected{
      3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFF000000, 0xFFFFFFFF}};
  EXPECT_EQ(image->Picture(), expected);
  // The peer is handed the same pixels as the image holds.
  EXPECT_EQ(ui::backend::PixelsOf(PeerOf(image).Desc().As<ImagePart>().picture), expected);
  EXPECT_TRUE(PeerOf(image).Desc().As<ImagePart>().center);

  // This overload takes the rows packed, with no stride argument.
  image->SetPixels(2, 1, std::vector<uint32_t>{0x00808080, 0x00010203});
  EXPECT_EQ(image->Picture(), (ui::Pixels{2, 1, {0xFF808080, 0xFF010203}}));

  const struct {
    int width;
    int height;
    std::size_t pixels;
  } empty_cases[] = {{0, 5, 0}, {5, 0, 0}, {-3, 2, 6}, {2, 2, 3}};
  for (const auto& c : empty_cases) {
    // A valid picture is set first so each case shows the bad call removed it rather than never
    // having one.
    image->SetPixels(2, 1, std::vector<uint32_t>{1, 2});
    image->SetPixels(c.width, c.height, std::vector<uint32_t>(c.pixels));
    EXPECT_FALSE(image->HasPicture()) << c.width << "x" << c.height;
  }
  image->SetPixels(2, 1, std::vector<uint32_t>{1, 2});
  // Clear leaves the peer with no picture at all.
  image->Clear();
  EXPECT_EQ(PeerOf(image).Desc().As<ImagePart>().picture, nullptr);
}

TEST_F(Headless, TheScreenSizeAndFormsCentredOnIt) {
  // The null backend reports a 1024 x 768 screen.
  EXPECT_EQ(ui::Screen::Width(), 1024);
  EXPECT_EQ(ui::Screen::Height(), 768);
  auto* main = App().CreateForm<PlainForm>();
  main->Show();
  ui::Owned<ui::Form> box = ui::Form::Create<PlainForm>(main);
  box->SetBorderStyle(ui::FormBorder::kDialog);
  box->SetClientSize(240, 199);
  box->SetPosition(ui::FormPosition::kScreenCenter);
  // Queued for the backend to run as user input while ShowModal waits; it checks the position and
  // then closes the box.
  backend.user_actions.push_back([&] {
    // Width and Height are the whole form's, so the centring uses them rather than the 240 x 199
    // client size.
    EXPECT_EQ(box->Left(), (1024 - box->Width()) / 2);
    EXPECT_EQ(box->Top(), (768 - box->Height()) / 2);
    box->Close();
  });
  // Closing the box without setting a result makes ShowModal return kCancel.
  EXPECT_EQ(box->ShowModal(), ui::MessageResult::kCancel);
}

}  // namespace
}  // namespace dorvane::test
