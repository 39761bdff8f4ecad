/*
 * Tests application-wide behaviour over the null backend. This covers error boxes for failing
 * handlers, the main form and the run loop, Enter and Escape with default and cancel buttons,
 * modal dialogs and message boxes, label sizing, bitmap button kinds and glyphs, and startup and
 * escaped-error reports. Pure helpers such as ErrorBoxText, StripAccelerator and WidgetDesc are
 * tested without an application; the rest start from Headless. The user's input goes through the
 * peers' sinks. The backend records each message box, and the lambdas queued in user_actions run
 * while Run or ShowModal is in progress, standing in for the user.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/errors.h"
#include "tests/ui/framework/headless.h"
#include "ui/framework/dispatch.h"
#include "ui/framework/glyphs.h"
#include "ui/framework/reports.h"
#include "ui/framework/std_controls.h"

namespace dorvane::test {
namespace {

using ui::MessageButtons;
using ui::MessageIcon;
using ui::MessageResult;
using ui::ShowState;
using ui::backend::DialogKey;
using ui::backend::NullWidget;

// What the user does, through the peers as a backend reports it.
void UserClicks(const ui::Control* control) {
  // Feeds a click as the backend would report it, so the control's own click handling runs.
  PeerOf(control).Sink().NativeClicked();
}
// Returns whether the form handled the key, for example whether a button took Enter.
bool UserPresses(const ui::Form* form, DialogKey key) {
  return PeerOf(form).Sink().NativeDialogKey(key);
}
void UserCloses(const ui::Form* form) {
  PeerOf(form).Sink().NativeCloseRequested();
}

// Unlike the Add in headless.h, this one leaves the bounds alone.
template <class T>
T* Add(ui::Control* parent) {
  T* control = new T(parent);
  control->SetParent(parent);
  return control;
}

// A form with an OK button (the default), a plain button, and a label between them.
class ButtonsForm : public ui::Form {
 public:
  // The order of creation matters: OK comes first and so becomes the first tab stop, which a test
  // expects to hold the focus when the form is shown.
  explicit ButtonsForm(ui::Component* owner) : Form(owner) {
    SetClientSize(200, 100);
    ok = Add<ui::BitBtn>(this);
    ok->SetKind(ui::BitBtnKind::kOK);
    ok->OnClick = [this](ui::Component&) { clicks += "ok "; };
    label = Add<ui::Label>(this);
    label->SetCaption("&Label");
    other = Add<ui::BitBtn>(this);
    other->SetCaption("Other");
    other->OnClick = [this](ui::Component&) { clicks += "other "; };
  }
  ui::BitBtn* ok;
  ui::Label* label;
  ui::BitBtn* other;
  std::string clicks;
};

// A full stop is added only when the last byte sorts after "." as a character. "/" does, so "dir/"
// gains one; "!", "-" and "\n" sort before, so they do not. An empty message stays empty.
TEST(ErrorBoxText, AddsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"Boom", "Boom."},
      {"Done.", "Done."},
      {"Really!", "Really!"},  // "!" sorts before "."
      {"minus-", "minus-"},    // "-" just before "."
      {"dir/", "dir/."},       // "/" just after "."
      {"1", "1."},
      {"line\n", "line\n"},
      {"caf\xC3\xA9", "caf\xC3\xA9."},  // bytes above 127 sort after "."
  };
  for (const auto& c : cases) EXPECT_EQ(ui::ErrorBoxText(c.message), c.shown) << c.message;
}

// A single "&" is dropped and marks the next shown character; "&&" becomes a literal "&". In
// "&&&x" the pair gives "&" and the third mark falls on x, at shown index 1. A trailing "&" marks
// nothing. The underline starts at -2 so that a returned -1 proves the function wrote it.
TEST(StripAccelerator, DropsSingleMarksAndHalvesDoubleOnes) {
  const struct {
    std::string text;
    std::string shown;
    int underline;
  } cases[] = {
      {"&File", "File", 0}, {"a&&b", "a&b", -1}, {"a & b", "a  b", 2},
      {"end&", "end", -1},  {"&&&x", "&x", 1},   {"plain", "plain", -1},
      {"", "", -1},         {"a&b&c", "abc", 2},  // the last mark counts
  };
  for (const auto& c : cases) {
    int underline = -2;
    EXPECT_EQ(ui::backend::StripAccelerator(c.text, &underline), c.shown) << c.text;
    EXPECT_EQ(underline, c.underline) << c.text;
  }
}

// A description's part is its kind: filling in another kind's part is refused, so a peer never sees
// a kind with the wrong part.
TEST(WidgetDesc, ThePartNamesTheKind) {
  using ui::backend::WidgetKind;
  // Each kind from 0 through kListBox is built, and each must report itself as its kind.
  for (int i = 0; i <= static_cast<int>(WidgetKind::kListBox); ++i) {
    const auto kind = static_cast<WidgetKind>(i);
    EXPECT_EQ(ui::backend::WidgetDesc(kind).Kind(), kind) << i;
  }
  EXPECT_EQ(ui::backend::WidgetDesc().Kind(), WidgetKind::kLabel);

  ui::backend::WidgetDesc combo(WidgetKind::kComboBox);
  ui::backend::ListPart list;
  list.items = {"a", "b"};
  list.index = 1;
  combo.Fill(list);
  EXPECT_EQ(combo.As<ui::backend::ListPart>().index, 1);
  // Reading another kind's part gives that part's defaults instead of throwing.
  EXPECT_FALSE(combo.As<ui::backend::CheckBoxPart>().checked) << "another kind's part: defaults";
  // Filling in a part of the wrong kind throws std::logic_error and leaves the kind as it was.
  EXPECT_THROW(combo.Fill(ui::backend::CheckBoxPart{true}), std::logic_error);
  EXPECT_EQ(combo.Kind(), WidgetKind::kComboBox);
  EXPECT_THROW(ui::backend::WidgetDesc(WidgetKind::kGroupBox).Fill(ui::backend::TextPart{}),
               std::logic_error);
}

// Each failing click shows its own box, so two clicks give two boxes. The statement after the
// throw never runs. The caption is the title given in Headless::SetUp, and the box has an owner
// because a form is showing.
TEST_F(Headless, AFailingHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
  auto* form = App().CreateForm<ButtonsForm>();
  int before = 0;
  int after = 0;
  form->other->OnClick = [&](ui::Component&) {
    ++before;
    throw Error("EFoo", "Cannot open file \"x.bmp\". Access denied");
    ++after;
  };
  form->Show();
  UserClicks(form->other);
  UserClicks(form->other);

  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 0);
  ASSERT_EQ(backend.message_boxes.size(), 2u);
  const auto& box = backend.message_boxes[0];
  EXPECT_EQ(box.text, "Cannot open file \"x.bmp\". Access denied.");
  EXPECT_EQ(box.caption, "Dorvane");
  EXPECT_EQ(box.icon, MessageIcon::kError);
  EXPECT_EQ(box.buttons, MessageButtons::kOk);
  EXPECT_TRUE(box.had_owner);
}

// A std::runtime_error is reported like Error. The caption is the title current when the handler
// fails, set after the form was created.
TEST_F(Headless, TheErrorBoxCarriesTheTitleOfTheMoment) {
  auto* form = App().CreateForm<ButtonsForm>();
  form->ok->OnClick = [](ui::Component&) {
    throw std::runtime_error("Floating point division by zero");
  };
  App().SetTitle("Other");
  UserClicks(form->ok);
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].caption, "Other");
  EXPECT_EQ(backend.message_boxes[0].text, "Floating point division by zero.");
}

// A form whose creation handler fails half-way.
class FailingCreateForm : public ui::Form {
 public:
  // The creation handler sets one flag and then throws, so the test can see where it stopped.
  explicit FailingCreateForm(ui::Component* owner) : Form(owner) {
    OnCreate = [this](ui::Component&) {
      first_step = true;
      throw Error("EFoo", "File not found");
      second_step = true;
    };
  }
  bool first_step = false;
  bool second_step = false;
};

// The out-parameter overload fills in the form even though its creation handler failed. The
// failure becomes an error box, the form still becomes the main form, and its peer exists at once
// but is not shown.
TEST_F(Headless, AFailedCreationHandlerIsReportedAndTheFormStillBecomesTheMainForm) {
  FailingCreateForm* form = nullptr;
  App().CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->first_step);
  EXPECT_FALSE(form->second_step);
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "File not found.");
  EXPECT_EQ(App().MainForm(), form);
  ASSERT_NE(form->Peer(), nullptr);  // made at once, hidden
  EXPECT_FALSE(PeerOf(form).Shown());
}

// Only the first form gets its peer at creation. Run shows it in the backend's startup state.
// Closing another form only hides it, while closing the main form terminates the loop. When the
// loop ends, the forms are destroyed and no main form remains.
TEST_F(Headless, TheFirstFormIsTheMainFormAndRunShowsItUntilItCloses) {
  auto* first = App().CreateForm<ButtonsForm>();
  auto* second = App().CreateForm<ButtonsForm>();
  EXPECT_EQ(App().MainForm(), first);
  EXPECT_EQ(second->Peer(), nullptr);  // other forms get their window when shown
  bool destroyed = false;
  first->OnDestroy = [&](ui::Component&) { destroyed = true; };

  backend.startup_show_state = ShowState::kMinimized;
  backend.user_actions.push_back([&] {
    EXPECT_TRUE(PeerOf(first).Shown());
    EXPECT_EQ(PeerOf(first).LastShowState(), ShowState::kMinimized);
    second->Show();
    UserCloses(second);  // not the main form: only hidden
    EXPECT_FALSE(App().Terminated());
    EXPECT_FALSE(second->Showing());
  });
  backend.user_actions.push_back([&] { UserCloses(first); });
  App().Run();

  EXPECT_TRUE(App().Terminated());
  EXPECT_TRUE(destroyed);  // the forms go when the loop ends
  EXPECT_EQ(App().MainForm(), nullptr);
}

// With no main form, Run returns at once and does not mark the application terminated.
TEST_F(Headless, RunReturnsAtOnceWithoutAForm) {
  App().Run();  // the null backend would fail if the loop waited
  EXPECT_FALSE(App().Terminated());
}

// Enter clicks the focused button, or else the default one, and the default frame moves with the
// focus. Escape is refused until a cancel-kind button exists. Adding it after Show is enough for
// Escape to click it.
TEST_F(Headless, EnterClicksTheFocusedButtonElseTheDefaultOneAndEscapeOnlyACancelButton) {
  auto* form = App().CreateForm<ButtonsForm>();
  form->Show();
  EXPECT_EQ(form->FocusedControl(), form->ok);  // first tab stop
  EXPECT_TRUE(PeerOf(form->ok).Desc().As<ui::backend::GlyphButtonPart>().default_frame);
  EXPECT_FALSE(PeerOf(form->other).Desc().As<ui::backend::GlyphButtonPart>().default_frame);

  EXPECT_TRUE(UserPresses(form, DialogKey::kEnter));
  form->other->SetFocus();
  EXPECT_TRUE(PeerOf(form->other)
                  .Desc()
                  .As<ui::backend::GlyphButtonPart>()
                  .default_frame);  // the focused button takes Enter
  EXPECT_FALSE(PeerOf(form->ok).Desc().As<ui::backend::GlyphButtonPart>().default_frame);
  EXPECT_TRUE(UserPresses(form, DialogKey::kEnter));
  EXPECT_FALSE(UserPresses(form, DialogKey::kEscape));  // no cancel button
  EXPECT_EQ(form->clicks, "ok other ");

  auto* cancel = Add<ui::BitBtn>(form);
  cancel->SetKind(ui::BitBtnKind::kCancel);
  cancel->OnClick = [form](ui::Component&) { form->clicks += "cancel "; };
  EXPECT_TRUE(UserPresses(form, DialogKey::kEscape));
  EXPECT_EQ(form->clicks, "ok other cancel ");
}

// Other is taken out of the tab order so it is not the focused button when the form shows. OK is
// then disabled and other hidden, so Enter finds no button to take it and returns false.
TEST_F(Headless, EnterDoesNothingWhenTheDefaultButtonCannotTakeIt) {
  auto* form = App().CreateForm<ButtonsForm>();
  form->other->SetTabStop(false);
  form->Show();
  form->ok->SetEnabled(false);
  form->other->SetVisible(false);
  EXPECT_FALSE(UserPresses(form, DialogKey::kEnter));
  EXPECT_EQ(form->clicks, "");
}

// The OK kind brings its caption, default flag, modal result and a 16-pixel glyph; alpha sits in
// the top byte of each pixel. The Close kind's click closes the form without running OnClick. The
// form here is the main one, so the application terminates.
TEST_F(Headless, StandardButtonKinds) {
  auto* form = App().CreateForm<ButtonsForm>();
  EXPECT_EQ(form->ok->Caption(), "OK");
  EXPECT_TRUE(form->ok->Default());
  EXPECT_EQ(form->ok->ModalResult(), MessageResult::kOk);
  const ui::Pixels& glyph =
      ui::backend::PixelsOf(PeerOf(form->ok).Desc().As<ui::backend::GlyphButtonPart>().glyph);
  ASSERT_EQ(glyph.width, 16);
  EXPECT_EQ(glyph.At(0, 15) >> 24, 0u) << "the bottom-left colour is transparent";
  EXPECT_EQ(glyph.At(12, 3) >> 24, 255u) << "the check mark is opaque";

  auto* close = Add<ui::BitBtn>(form);
  close->SetKind(ui::BitBtnKind::kClose);
  bool handler_ran = false;
  close->OnClick = [&](ui::Component&) { handler_ran = true; };
  EXPECT_EQ(close->Caption(), "&Close");
  EXPECT_FALSE(close->Default());
  form->Show();
  UserClicks(close);
  EXPECT_TRUE(App().Terminated());  // it closed the main form
  EXPECT_FALSE(handler_ran);
}

TEST(Glyphs, TheBottomLeftColourIsTransparentWhereverItIs) {
  const char* const art[16] = {
      "1111111111111111", "1222222222222221", "1233333333333321", "1111111111111111",
      "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
      "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
      "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
  };
  // Every pixel coloured like the bottom-left pixel becomes transparent, wherever it lies. Here
  // that includes (0, 0), at the top. Pixels of other colours stay opaque.
  const ui::Pixels glyph = ui::WithTransparentBottomLeft(ui::GlyphFromArt(art));
  EXPECT_EQ(glyph.At(0, 0), 0x00800000u);  // maroon, transparent
  EXPECT_EQ(glyph.At(1, 1), 0xFF008000u);  // green, opaque
  EXPECT_EQ(glyph.At(2, 2), 0xFF808000u);  // olive, opaque
}

// The loop runs once ending with OK and once with the close box, on a new dialog each time. While
// the dialog is modal its owner's peer is disabled, and a message box shown then has an owner.
// ShowModal returns the button's modal result, or kCancel when the dialog is closed.
TEST_F(Headless, ShowModalEndsWithTheButtonsResultOrCancelWhenClosed) {
  auto* main = App().CreateForm<ButtonsForm>();
  main->Show();
  for (const bool close_box : {false, true}) {
    ui::Owned<ButtonsForm> dialog = ui::Form::Create<ButtonsForm>(main);
    backend.user_actions.push_back([&] {
      EXPECT_TRUE(PeerOf(main).ModalDisabled());
      EXPECT_FALSE(PeerOf(dialog.get()).ModalDisabled());
      App().MessageBox("Sure?", "Confirm", MessageButtons::kOkCancel);
      if (close_box) {
        UserCloses(dialog.get());
      } else {
        UserClicks(dialog->ok);
      }
    });
    // The owner takes input again before the dialog goes, so that it can become active.
    bool owner_enabled_at_hide = false;
    // Records whether the owner had been re-enabled by the moment the dialog's peer was hidden.
    backend.on_hide = [&](ui::backend::NullWidget& peer) {
      if (&peer == dialog->Peer()) owner_enabled_at_hide = !PeerOf(main).ModalDisabled();
    };
    const MessageResult result = dialog->ShowModal();
    backend.on_hide = nullptr;
    EXPECT_TRUE(owner_enabled_at_hide);
    EXPECT_EQ(result, close_box ? MessageResult::kCancel : MessageResult::kOk);
    EXPECT_FALSE(dialog->Showing());
    EXPECT_FALSE(PeerOf(main).ModalDisabled());
    ASSERT_FALSE(backend.message_boxes.empty());
    EXPECT_TRUE(backend.message_boxes.back().had_owner);
  }
  EXPECT_FALSE(App().Terminated());
}

TEST_F(Headless, MessageBoxReturnsTheButtonThatEndedIt) {
  // The backend answers the next message box from this queue. With no form shown, the box has no
  // owner and, unless asked, no icon.
  backend.message_box_answers.push_back(MessageResult::kCancel);
  EXPECT_EQ(App().MessageBox("Enable autochange?", "Confirm", MessageButtons::kOkCancel),
            MessageResult::kCancel);
  EXPECT_EQ(backend.message_boxes.back().icon, MessageIcon::kNone);
  EXPECT_FALSE(backend.message_boxes.back().had_owner);  // no form on show
}

// In this backend each shown character is 6 pixels wide and a line is 13 high. "&Label" shows as
// five characters (30) while the accelerator is on, and six (36) when "&" is shown as text. An
// empty caption gives width 0 but keeps the height. With AutoSize off, a new caption leaves the
// width as it was.
TEST_F(Headless, ALabelSizesItselfToItsText) {
  auto* form = App().CreateForm<ButtonsForm>();
  ui::Label* label = form->label;
  EXPECT_EQ(label->Width(), 5 * 6);  // "&Label" shows as "Label"
  EXPECT_EQ(label->Height(), 13);
  label->SetShowAccelChar(false);
  EXPECT_EQ(label->Width(), 6 * 6);
  label->SetCaption("");
  EXPECT_EQ(label->Width(), 0);
  EXPECT_EQ(label->Height(), 13);  // an empty label keeps a line's height
  label->SetAutoSize(false);
  label->SetCaption("A much longer caption");
  EXPECT_EQ(label->Width(), 0);
}

TEST_F(Headless, ReportsOfAFailedStartAndOfAnEscapedFailure) {
  // The address is printed as eight zero-padded upper-case hex digits.
  EXPECT_EQ(ui::StartupErrorText(0x0040A1B2), "Runtime error 217 at 0040A1B2");
  EXPECT_EQ(ui::StartupErrorText(0x1F), "Runtime error 217 at 0000001F");
  EXPECT_EQ(ui::UnhandledErrorText("EIniFileException", "dorvane.exe", 0x00401234,
                                   "Unable to write to C:\\d\\dorvane.ini"),
            "Exception EIniFileException in module dorvane.exe at 00401234.\n"
            "Unable to write to C:\\d\\dorvane.ini.");

  // The boxes differ in caption. The unhandled one names the running test executable as the
  // module, and a full stop is added to its message.
  ui::ShowStartupError(0x00405678);
  ui::ShowUnhandledError("EIniFileException", "Unable to write to x");
  ASSERT_EQ(backend.message_boxes.size(), 2u);
  EXPECT_EQ(backend.message_boxes[0].caption, "Error");
  EXPECT_EQ(backend.message_boxes[0].text, "Runtime error 217 at 00405678");
  EXPECT_EQ(backend.message_boxes[1].caption, "Application Error");
  const std::string& text = backend.message_boxes[1].text;
  EXPECT_EQ(text.rfind("Exception EIniFileException in module dorvane_framework_tests", 0), 0u)
      << text;
  EXPECT_NE(text.find(".\nUnable to write to x."), std::string::npos) << text;
}

}  // namespace
}  // namespace dorvane::test
