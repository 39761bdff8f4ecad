/*
 * Builds the about box in code: a lowered panel holding the icon, name, author, date and version
 * labels and two flat link buttons, with an OK button below it. FormCreate then replaces the icon
 * and the placeholder product name with the application's own, and each link's click opens its
 * address through the current shell. A failed open only prints a line to standard error.
 */
#include "ui/about_box.h"

#include <cstdio>
#include <string>

#include "core/current_shell.h"
#include "dorvane_version.h"
#include "ui/framework/application.h"

namespace dorvane::ui {

namespace {

// An address no opener took is said on standard error, by what could not be started; the box
// stays as it is.
void OpenAddress(const std::string& address) {
  // The failure's context names what could not be started, and it completes the "could not"
  // sentence.
  if (const Result<void> opened = CurrentShell().OpenAddress(address); !opened) {
    std::fprintf(stderr, "dorvane: could not %s\n", opened.failure().context.c_str());
  }
}

template <class T>
T* Make(Form* form, Control* parent, const char* name, int left, int top, int width, int height) {
  // The form owns each control; the parent decides where it is drawn, and the bounds are set last,
  // relative to that parent.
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
  // Both links share the left edge, width and height, and differ only in their top.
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

  panel = Make<Panel>(this, this, "Panel1", 8, 8, 225, 146);
  panel->SetBevelOuter(Bevel::kLowered);
  panel->SetBevelInner(Bevel::kNone);

  program_icon = Make<Image>(this, panel, "ProgramIcon", 16, 8, 34, 34);

  product_name = Make<Label>(this, panel, "ProductName", 56, 15, 0, 0);
  product_name->SetFont(BoxFont(-16, true));
  // A placeholder until FormCreate puts the application's title here.
  product_name->SetCaption("Product Name");

  author_caption = Make<Label>(this, panel, "Label1", 19, 47, 0, 0);
  author_caption->SetCaption("Author:");

  author_name = Make<Label>(this, panel, "Label2", 60, 45, 0, 0);
  author_name->SetFont(BoxFont(-13, true));
  author_name->SetCaption(kAuthorName);

  // Shares its top with the version label, so the date must end before the panel's right edge.
  date_label = Make<Label>(this, panel, "DateL", 149, 123, 0, 0);
  date_label->SetCaption(kReleaseDate);

  version_label = Make<Label>(this, panel, "VersionL", 19, 123, 0, 0);
  // DORVANE_VERSION is joined as text, so it must expand to a string literal.
  version_label->SetCaption(std::string("Version ") + DORVANE_VERSION);

  mail_link = MakeLink(this, panel, "SpeedButton1", 67, kContactEmail);
  web_link = MakeLink(this, panel, "SpeedButton2", 91, kWebAddress);

  ok_button = Make<BitBtn>(this, this, "BitBtn1", 86, 165, 75, 25);
  ok_button->SetKind(BitBtnKind::kOK);

  // Tab moves from the panel's contents to the OK button.
  panel->SetTabOrder(0);
  ok_button->SetTabOrder(1);

  // The handlers capture `this`, so they are valid only while this box exists.
  OnCreate = [this](Component& sender) { FormCreate(sender); };
  mail_link->OnClick = [this](Component& sender) { MailLinkClick(sender); };
  web_link->OnClick = [this](Component& sender) { WebLinkClick(sender); };
}

void AboutBox::FormCreate(Component&) {
  program_icon->SetPicture(Application::Instance().Icon());
  product_name->SetCaption(Application::Instance().Title());
}

void AboutBox::MailLinkClick(Component&) {
  // Only the e-mail gets a scheme prefix; the web address is passed as written.
  OpenAddress(std::string("mailto:") + kContactEmail);
}

void AboutBox::WebLinkClick(Component&) {
  OpenAddress(kWebAddress);
}

}  // namespace dorvane::ui
