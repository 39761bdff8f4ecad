/*
 * Builds the window for a failed unattended run in code: title and advice labels, an icon, a
 * sunken static text for the message, and an OK button whose click closes the window. FormCreate
 * loads the application's icon, and SetErrorText replaces the placeholder message.
 */
#include "ui/error_window.h"

#include "ui/framework/application.h"

namespace dorvane::ui {

ErrorWindow::ErrorWindow(Component* owner) : Form(owner) {
  SetName("DorvaneErrF");
  SetBorderStyle(FormBorder::kDialog);
  SetCaption("Dorvane error");
  SetColor(kClBtnFace);
  SetFont(ui::Font{});
  SetClientSize(370, 130);
  // Reuses the size that SetClientSize just gave, so only the position changes.
  SetBounds(319, 111, Width(), Height());
  OnCreate = [this](Component& sender) { FormCreate(sender); };

  // Created in this order, the declaration order of the members aside.
  title_label = new Label(this);
  title_label->SetName("Label1");
  title_label->SetParent(this);
  title_label->SetBounds(12, 7, 0, 0);
  title_label->SetCaption("Dorvane error");

  advice_label = new Label(this);
  advice_label->SetName("Label2");
  advice_label->SetParent(this);
  advice_label->SetBounds(12, 80, 0, 0);
  advice_label->SetCaption("Run Dorvane and correct problem");

  icon_image = new Image(this);
  icon_image->SetName("Image1");
  icon_image->SetParent(this);
  icon_image->SetBounds(12, 28, 32, 32);

  ok_button = new BitBtn(this);
  ok_button->SetName("BitBtn1");
  ok_button->SetParent(this);
  ok_button->SetBounds(288, 96, 75, 25);
  ok_button->SetKind(BitBtnKind::kOK);
  ok_button->OnClick = [this](Component& sender) { OkButtonClick(sender); };

  error_label = new StaticText(this);
  error_label->SetName("ErrL");
  error_label->SetParent(this);
  // Auto size is off so that a long message wraps inside the fixed 313 by 49 box instead of
  // resizing it.
  error_label->SetAutoSize(false);
  error_label->SetBounds(52, 26, 313, 49);
  error_label->SetBorderStyle(StaticBorder::kSunken);
  error_label->SetTabStop(false);
  // A placeholder shown until SetErrorText is called.
  error_label->SetCaption("ErrL");
}

void ErrorWindow::FormCreate(Component&) {
  icon_image->SetPicture(Application::Instance().Icon());
}

// Never shown modally, so the OK button's modal result alone would not close the window.
void ErrorWindow::OkButtonClick(Component&) {
  Close();
}

void ErrorWindow::SetErrorText(const std::string& value) {
  error_label->SetCaption(value);
}

}  // namespace dorvane::ui
