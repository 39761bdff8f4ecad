/*
 * Tests the error window created as the application's first form, which makes it the main form.
 * The tests check its designed layout and that the error text appears unaltered in a box of fixed
 * size. They also check that the icon is copied when the window is made, and that Enter or the
 * close box ends the program while Escape does not. With a standard error backend, the window's
 * three texts must be written as lines.
 */
#include "ui/error_window.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/framework/headless.h"

namespace dorvane::test {
namespace {

using ui::Rect;
using ui::backend::DialogKey;
using ui::backend::NullWidget;

class ErrorWindow : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // This window is created before any other form, so it is the main form that the first test
    // expects.
    window = App().CreateForm<ui::ErrorWindow>();
  }
  ui::ErrorWindow* window = nullptr;
};

TEST_F(ErrorWindow, IsTheMainFormLaidOutAsDesigned) {
  EXPECT_EQ(App().MainForm(), window);
  EXPECT_EQ(window->Caption(), "Dorvane error");
  EXPECT_EQ(window->BorderStyle(), ui::FormBorder::kDialog);
  EXPECT_EQ(window->Left(), 319);
  EXPECT_EQ(window->Top(), 111);
  EXPECT_EQ(window->ClientWidth(), 370);
  EXPECT_EQ(window->ClientHeight(), 130);
  EXPECT_EQ(window->Font(), ui::Font{});  // MS Sans Serif, 11 pixels
  EXPECT_EQ(PeerOf(window).Desc().bounds, (Rect{319, 111, 370, 130}));

  // Creation order, each with its place; labels take their text's size.
  const std::vector<ui::Control*> expected_order{window->title_label, window->advice_label,
                                                 window->icon_image, window->ok_button,
                                                 window->error_label};
  EXPECT_EQ(window->Controls(), expected_order);
  EXPECT_EQ(window->title_label->Caption(), "Dorvane error");
  // Labels take their text's size at 6 pixels a character and 13 pixels high. "Dorvane error" has
  // 13 characters, so the label is 78 wide.
  EXPECT_EQ(window->title_label->BoundsRect(), (Rect{12, 7, 13 * 6, 13}));
  EXPECT_EQ(window->advice_label->Caption(), "Run Dorvane and correct problem");
  // "Run Dorvane and correct problem" has 31 characters, so the label is 186 wide.
  EXPECT_EQ(window->advice_label->BoundsRect(), (Rect{12, 80, 31 * 6, 13}));
  EXPECT_EQ(window->icon_image->BoundsRect(), (Rect{12, 28, 32, 32}));
  EXPECT_FALSE(window->icon_image->Center());
  EXPECT_EQ(window->ok_button->BoundsRect(), (Rect{288, 96, 75, 25}));
  EXPECT_EQ(window->ok_button->Kind(), ui::BitBtnKind::kOK);
  EXPECT_TRUE(window->ok_button->Default());
  EXPECT_EQ(window->ok_button->TabOrder(), 0);
  EXPECT_EQ(window->error_label->BoundsRect(), (Rect{52, 26, 313, 49}));
  EXPECT_EQ(window->error_label->TabOrder(), 1);
  EXPECT_FALSE(window->error_label->TabStop());
  const auto& box = PeerOf(window->error_label).Desc().As<ui::backend::TextPart>();
  EXPECT_TRUE(box.sunken);
  EXPECT_TRUE(box.word_wrap);
  EXPECT_TRUE(box.show_accelerator);
}

TEST_F(ErrorWindow, ShowsTheErrorTextExactly) {
  // Ampersands, blanks at both ends, 600 characters and the empty string must all come through
  // without trimming or accelerator handling, both in the framework and in the peer.
  const std::string texts[] = {
      "Can't find : ",
      "Can't find : C:\\Pictures & Sounds\\a&&b.bmp",
      "  blanks before and after  ",
      "Can't find Wallpapers directory OR no wallpapers in the directory",
      std::string(600, 'x'),
      "",
  };
  for (const std::string& text : texts) {
    window->SetErrorText(text);
    EXPECT_EQ(window->error_label->Caption(), text);
    EXPECT_EQ(PeerOf(window->error_label).Desc().text, text);
    EXPECT_EQ(window->error_label->BoundsRect(), (Rect{52, 26, 313, 49})) << "the box never grows";
  }
}

TEST_F(ErrorWindow, ShowsACopyOfTheApplicationsIcon) {
  const ui::Pixels icon = App().Icon();
  EXPECT_EQ(window->icon_image->Picture(), icon);
  EXPECT_EQ(
      ui::backend::PixelsOf(PeerOf(window->icon_image).Desc().As<ui::backend::ImagePart>().picture),
      icon);
  // The picture taken when the window was made stays the same after the application's icon
  // changes.
  App().SetIcon(ui::Pixels{1, 1, {0xFFFFFFFF}});
  EXPECT_EQ(window->icon_image->Picture(), icon);
}

TEST_F(ErrorWindow, EscapeDoesNothingAndEnterEndsTheProgram) {
  window->SetErrorText("Can't find : x");
  // Both actions run in order while App().Run() loops. The first shows that Escape is unhandled
  // and the program goes on; the second ends the program with Enter.
  backend.user_actions.push_back([&] {
    EXPECT_TRUE(window->Showing());
    EXPECT_EQ(window->FocusedControl(), window->ok_button);
    EXPECT_TRUE(PeerOf(window->ok_button).Desc().As<ui::backend::GlyphButtonPart>().default_frame);
    EXPECT_FALSE(PeerOf(window).Sink().NativeDialogKey(DialogKey::kEscape));
    EXPECT_TRUE(window->Showing());
    EXPECT_FALSE(App().Terminated());
  });
  backend.user_actions.push_back(
      [&] { EXPECT_TRUE(PeerOf(window).Sink().NativeDialogKey(DialogKey::kEnter)); });
  // Run returns once the window is closed, and the application is then terminated.
  App().Run();
  EXPECT_TRUE(App().Terminated());
  EXPECT_TRUE(backend.message_boxes.empty());
}

TEST_F(ErrorWindow, TheCloseBoxEndsTheProgram) {
  backend.user_actions.push_back([&] { PeerOf(window).Sink().NativeCloseRequested(); });
  App().Run();
  EXPECT_TRUE(App().Terminated());
}

TEST_F(ErrorWindow, WithoutADisplayItsTextsGoToStandardErrorAndItCountsAsClosed) {
  const auto console = ui::backend::MakeStderrBackend();
  ui::backend::SetBackend(console.get());
  // The application is reset before the window is created so that the window is made with the
  // standard error backend.
  App().Reset();
  App().CreateForm<ui::ErrorWindow>()->SetErrorText("Can't find : /a & b.bmp");
  ::testing::internal::CaptureStderr();
  // With this backend, Run writes the texts and returns without any user action.
  App().Run();
  const std::string written = ::testing::internal::GetCapturedStderr();
  // The fixture's backend is put back before the expectation, because console is released when the
  // test returns.
  App().Reset();
  ui::backend::SetBackend(&backend);
  EXPECT_EQ(written, "Dorvane error\nCan't find : /a & b.bmp\nRun Dorvane and correct problem\n");
}

}  // namespace
}  // namespace dorvane::test
