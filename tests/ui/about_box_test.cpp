/*
 * Tests the about box that the main window's About button shows modally, using the recording
 * backend and shell. Showing the box blocks until something closes it, so each test queues its
 * actions with WhileShown before clicking. Those actions then run in queue order against the box
 * that is the active form. The tests check the box's layout, which keys and clicks close it, that
 * each click builds a new box, and how an address that could not be opened is reported.
 */
#include "ui/about_box.h"

#include <gtest/gtest.h>

#include "dorvane_version.h"
#include "tests/ui/window_test_support.h"
#include "ui/framework/application.h"
#include "ui/main_window.h"

namespace dorvane::test {
namespace {

using ui::AboutBox;
using ui::MessageResult;
using ui::backend::DialogKey;

class AboutBoxTest : public WindowTest {
 protected:
  AboutBoxTest() { settings.options.wallpaper_dir = pictures.Path(); }

  ui::MainWindow& OpenMain() { return OpenMainWindow(); }
  // While the box is shown modally, the test acts through these: the box is the modal form.
  void WhileShown(std::function<void(ui::AboutBox&)> action) {
    // Queued actions run while the box is modal, so this must be called before ClickAbout. Several
    // queued actions all run within one showing until one of them closes the box.
    backend.user_actions.push_back([this, action] {
      auto* box = dynamic_cast<ui::AboutBox*>(App().ActiveForm());
      // A failed ASSERT returns only from this lambda, so the action is skipped instead of running
      // on a null box.
      ASSERT_NE(box, nullptr);
      action(*box);
    });
  }
  // Whether a box is still there: shown, or among the main window's components.
  bool AboutBoxLeft(const ui::MainWindow& w) {
    if (dynamic_cast<const ui::AboutBox*>(App().ActiveForm())) return true;
    for (const ui::Component* component : w.Components()) {
      if (dynamic_cast<const ui::AboutBox*>(component)) return true;
    }
    return false;
  }
  // Returns whether the box handled the key: in these tests Escape gives false and Enter gives
  // true.
  static bool Key(ui::AboutBox& box, DialogKey key) {
    return PeerOf(&box).Sink().NativeDialogKey(key);
  }
  static void ClickAbout(ui::MainWindow& w) { PeerOf(w.about_button).Sink().NativeClicked(); }
};

TEST_F(AboutBoxTest, ShowsTheProductAndTheMakerLaidOutAsDesigned) {
  ui::MainWindow& w = OpenMain();
  WhileShown([&](ui::AboutBox& box) {
    EXPECT_TRUE(box.Modal());
    EXPECT_TRUE(PeerOf(&w).ModalDisabled());
    EXPECT_EQ(box.Caption(), "About");
    EXPECT_EQ(box.BorderStyle(), ui::FormBorder::kDialog);
    EXPECT_EQ(box.ClientWidth(), 240);
    EXPECT_EQ(box.ClientHeight(), 199);
    // The box is centred in a 1024 by 768 area. A box 250 pixels wide would sit at (1024 - 250) /
    // 2 = 387.
    EXPECT_EQ(box.Left(), (1024 - box.Width()) / 2);
    EXPECT_EQ(box.Top(), (768 - box.Height()) / 2);
    EXPECT_EQ(box.product_name->Caption(), "Dorvane");
    EXPECT_EQ(box.author_caption->Caption(), "Author:");
    EXPECT_EQ(box.author_name->Caption(), "The Dorvane developers");
    EXPECT_EQ(box.date_label->Caption(), "Dec. 2026");
    EXPECT_EQ(box.version_label->Caption(), "Version " DORVANE_VERSION);
    EXPECT_EQ(box.mail_link->Caption(), "contact@example.org");
    EXPECT_EQ(box.web_link->Caption(), "www.example.org");
    EXPECT_EQ(box.program_icon->Picture(), App().Icon());
    EXPECT_EQ(box.ok_button->Caption(), "OK");
    EXPECT_EQ(box.ActiveControl(), box.ok_button);

    const std::pair<const ui::Control*, ui::Rect> places[] = {
        {box.panel, {8, 8, 225, 146}},      {box.program_icon, {16, 8, 34, 34}},
        {box.mail_link, {16, 67, 193, 22}}, {box.web_link, {16, 91, 193, 22}},
        {box.ok_button, {86, 165, 75, 25}},
    };
    for (const auto& [control, bounds] : places) {
      EXPECT_EQ(control->BoundsRect(), bounds) << control->Name();
    }
    // These labels are checked by position only. The Size's width and height are reused as left
    // and top, so product_name must sit at (56, 15).
    const std::pair<const ui::Control*, ui::Size> labels[] = {
        {box.product_name, {56, 15}}, {box.author_caption, {19, 47}}, {box.author_name, {60, 45}},
        {box.date_label, {149, 123}}, {box.version_label, {19, 123}},
    };
    for (const auto& [label, place] : labels) {
      EXPECT_EQ(label->Left(), place.width) << label->Name();
      EXPECT_EQ(label->Top(), place.height) << label->Name();
    }
    for (const ui::SpeedButton* link : {box.mail_link, box.web_link}) {
      EXPECT_TRUE(link->Flat());
      EXPECT_EQ(link->GetCursor(), ui::Cursor::kHandPoint);
      EXPECT_EQ(link->Font().color, ui::kClNavy);
      EXPECT_TRUE(link->Font().underline);
    }
    EXPECT_EQ(box.product_name->Font().height, -16);
    EXPECT_TRUE(box.product_name->Font().bold);
    EXPECT_EQ(box.author_name->Font().height, -13);
    // Enter closes the box, which lets ClickAbout return.
    Key(box, DialogKey::kEnter);
  });
  ClickAbout(w);
  // After Enter no box remains, the main window is enabled again and no message box was shown.
  EXPECT_FALSE(AboutBoxLeft(w));
  EXPECT_FALSE(PeerOf(&w).ModalDisabled());
  EXPECT_TRUE(backend.message_boxes.empty());
}

// Links open their addresses each time and leave the box open; Escape does nothing, Enter and the
// close box close it.
TEST_F(AboutBoxTest, LinksOpenTheirAddressesAndOnlyEnterOrTheCloseBoxClose) {
  ui::MainWindow& w = OpenMain();
  WhileShown([](ui::AboutBox& box) {
    PeerOf(box.mail_link).Sink().NativeClicked();
    PeerOf(box.mail_link).Sink().NativeClicked();
    PeerOf(box.web_link).Sink().NativeClicked();
    // Escape is not handled and leaves ModalResult at kNone. The box therefore stays open for the
    // next queued action, which closes it with Enter.
    EXPECT_FALSE(Key(box, DialogKey::kEscape));
    EXPECT_EQ(box.ModalResult(), MessageResult::kNone);
  });
  WhileShown([](ui::AboutBox& box) { EXPECT_TRUE(Key(box, DialogKey::kEnter)); });
  ClickAbout(w);
  // The mail link puts "mailto:" in front of its caption and opens again on each click. The web
  // link passes its caption unchanged.
  EXPECT_EQ(shell.addresses,
            (std::vector<std::string>{"mailto:contact@example.org", "mailto:contact@example.org",
                                      "www.example.org"}));
  // An empty queue shows that both queued actions ran within the one showing.
  EXPECT_TRUE(backend.user_actions.empty());

  // The close box ends the showing just as Enter does.
  WhileShown([](ui::AboutBox& box) { PeerOf(&box).Sink().NativeCloseRequested(); });
  ClickAbout(w);
  EXPECT_FALSE(AboutBoxLeft(w));
  EXPECT_TRUE(backend.user_actions.empty());
}

// Each click makes a new box, which takes the application's title at that moment.
TEST_F(AboutBoxTest, EveryClickMakesAFreshBox) {
  ui::MainWindow& w = OpenMain();
  WhileShown([](ui::AboutBox& box) { Key(box, DialogKey::kEnter); });
  ClickAbout(w);
  // A title changed between clicks appears in the new box. A change made while the box is shown
  // does not reach its caption, which is read once when the box is made.
  App().SetTitle("Renamed");
  WhileShown([this](ui::AboutBox& box) {
    EXPECT_EQ(box.product_name->Caption(), "Renamed");
    App().SetTitle("Later");
    EXPECT_EQ(box.product_name->Caption(), "Renamed");
    Key(box, DialogKey::kEnter);
  });
  ClickAbout(w);
  EXPECT_FALSE(AboutBoxLeft(w));
}

// An address no opener took is said on standard error by what could not be started; the box
// stays open and shows nothing.
TEST_F(AboutBoxTest, AnAddressNoOpenerTookIsSaidOnStandardError) {
  ui::MainWindow& w = OpenMain();
  shell.address_failure = Failure{"start xdg-open for http://www.example.org",
                                  "it is not found in PATH", FailureKind::kNotFound, 2};
  WhileShown([](ui::AboutBox& box) {
    testing::internal::CaptureStderr();
    PeerOf(box.web_link).Sink().NativeClicked();
    // The line is "dorvane: could not " followed by the failure's first text. The second text, the
    // kind and the code do not appear.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "dorvane: could not start xdg-open for http://www.example.org\n");
    EXPECT_EQ(box.ModalResult(), MessageResult::kNone);
    Key(box, DialogKey::kEnter);
  });
  ClickAbout(w);
  // The address was still recorded once, and no message box was shown in addition to the standard
  // error line.
  EXPECT_EQ(shell.addresses, std::vector<std::string>{"www.example.org"});
  EXPECT_TRUE(backend.message_boxes.empty());
}

}  // namespace
}  // namespace dorvane::test
