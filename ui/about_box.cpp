#include "ui/about_box.h"

#include <string>

#include "dorvane_version.h"
#include "shell/shell.h"
#include "ui/framework/application.h"

namespace dorvane::ui {

namespace {

template <class T>
T* Make(Form* form, Control* parent, const char* name, int left, int top, int width, int height) {
  T* control = new T(form);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

ui::Font BoxFont(int height, bool bold = false) {
  ui::Font font;
  font.height = height;
  font.bold = bold;
  font.color = kClBlack;
  return font;
}

SpeedButton* MakeLink(Form* form, Control* parent, const char* name, int top, const char* caption) {
  auto* link = Make<SpeedButton>(form, parent, name, 16, top, 193, 22);
  link->SetFlat(true);
  link->SetCursor(Cursor::kHandPoint);
  link->SetCaption(caption);
  ui::Font font = BoxFont(-11);
  font.color = kClNavy;
  font.underline = true;
  link->SetFont(font);
  return link;
}

}  // namespace

AboutBox::AboutBox(Component* owner) : Form(owner) {
  SetName("AboutBox");
  SetBorderStyle(FormBorder::kDialog);
  SetCaption("About");
  SetColor(kClBtnFace);
  SetFont(BoxFont(-11));
  SetClientSize(240, 199);
  SetPosition(FormPosition::kScreenCenter);

  Panel1 = Make<Panel>(this, this, "Panel1", 8, 8, 225, 146);
  Panel1->SetBevelOuter(Bevel::kLowered);
  Panel1->SetBevelInner(Bevel::kNone);

  ProgramIcon = Make<Image>(this, Panel1, "ProgramIcon", 16, 8, 34, 34);

  ProductName = Make<Label>(this, Panel1, "ProductName", 56, 15, 0, 0);
  ProductName->SetFont(BoxFont(-16, true));
  ProductName->SetCaption("Product Name");

  Label1 = Make<Label>(this, Panel1, "Label1", 19, 47, 0, 0);
  Label1->SetCaption("Author:");

  Label2 = Make<Label>(this, Panel1, "Label2", 60, 45, 0, 0);
  Label2->SetFont(BoxFont(-13, true));
  Label2->SetCaption(kAuthorName);

  DateL = Make<Label>(this, Panel1, "DateL", 149, 123, 0, 0);
  DateL->SetCaption(kReleaseDate);

  VersionL = Make<Label>(this, Panel1, "VersionL", 19, 123, 0, 0);
  VersionL->SetCaption(std::string("Version ") + DORVANE_VERSION);

  SpeedButton1 = MakeLink(this, Panel1, "SpeedButton1", 67, kContactEmail);
  SpeedButton2 = MakeLink(this, Panel1, "SpeedButton2", 91, kWebAddress);

  BitBtn1 = Make<BitBtn>(this, this, "BitBtn1", 86, 165, 75, 25);
  BitBtn1->SetKind(BitBtnKind::kOK);

  Panel1->SetTabOrder(0);
  BitBtn1->SetTabOrder(1);

  OnCreate = [this](Component& sender) { FormCreate(sender); };
  SpeedButton1->OnClick = [this](Component& sender) { SpeedButton1Click(sender); };
  SpeedButton2->OnClick = [this](Component& sender) { SpeedButton2Click(sender); };
}

void AboutBox::FormCreate(Component&) {
  ProgramIcon->SetPicture(Application::Instance().Icon());
  ProductName->SetCaption(Application::Instance().Title());
}

void AboutBox::SpeedButton1Click(Component&) {
  shell::CurrentShell().OpenAddress(std::string("mailto:") + kContactEmail);
}

void AboutBox::SpeedButton2Click(Component&) {
  shell::CurrentShell().OpenAddress(kWebAddress);
}

}  // namespace dorvane::ui
