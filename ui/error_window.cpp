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
  SetBounds(319, 111, Width(), Height());
  OnCreate = [this](Component& sender) { FormCreate(sender); };

  // Created in this order, the declaration order of the members aside.
  Label1 = new Label(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  Label1->SetBounds(12, 7, 0, 0);
  Label1->SetCaption("Dorvane error");

  Label2 = new Label(this);
  Label2->SetName("Label2");
  Label2->SetParent(this);
  Label2->SetBounds(12, 80, 0, 0);
  Label2->SetCaption("Run Dorvane and correct problem");

  Image1 = new Image(this);
  Image1->SetName("Image1");
  Image1->SetParent(this);
  Image1->SetBounds(12, 28, 32, 32);

  BitBtn1 = new BitBtn(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetParent(this);
  BitBtn1->SetBounds(288, 96, 75, 25);
  BitBtn1->SetKind(BitBtnKind::kOK);
  BitBtn1->OnClick = [this](Component& sender) { BitBtn1Click(sender); };

  ErrL = new StaticText(this);
  ErrL->SetName("ErrL");
  ErrL->SetParent(this);
  ErrL->SetAutoSize(false);
  ErrL->SetBounds(52, 26, 313, 49);
  ErrL->SetBorderStyle(StaticBorder::kSunken);
  ErrL->SetTabStop(false);
  ErrL->SetCaption("ErrL");
}

void ErrorWindow::FormCreate(Component&) {
  Image1->SetPicture(Application::Instance().Icon());
}

// Never shown modally, so the OK button's modal result alone would not close the window.
void ErrorWindow::BitBtn1Click(Component&) {
  Close();
}

void ErrorWindow::SetErrorText(const std::string& value) {
  ErrL->SetCaption(value);
}

}  // namespace dorvane::ui
