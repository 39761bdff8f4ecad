#pragma once

#include "ui/framework/ext_controls.h"
#include "ui/framework/form.h"
#include "ui/framework/std_controls.h"

namespace dorvane::ui {

// The maker's details that the about box shows; the links open these addresses.
inline constexpr char kAuthorName[] = "The Dorvane developers";
// Abbreviated: the whole month name would run past the panel in the design font.
inline constexpr char kReleaseDate[] = "Dec. 2026";
inline constexpr char kContactEmail[] = "contact@example.org";
inline constexpr char kWebAddress[] = "www.example.org";

// The modal box that names the product, its author and release, with links to the maker's e-mail
// and web site. The main window makes a fresh one for each showing.
class AboutBox : public Form {
 public:
  explicit AboutBox(Component* owner);

  // The controls, each with its component name (SetName).
  Panel* panel;           // Panel1
  Image* program_icon;    // ProgramIcon
  Label* product_name;    // ProductName
  Label* author_caption;  // Label1
  Label* author_name;     // Label2
  Label* date_label;      // DateL
  // The program's version, as its package and version resource give it.
  Label* version_label;    // VersionL
  BitBtn* ok_button;       // BitBtn1
  SpeedButton* mail_link;  // SpeedButton1
  SpeedButton* web_link;   // SpeedButton2

  void FormCreate(Component& sender);
  void WebLinkClick(Component& sender);
  void MailLinkClick(Component& sender);
};

}  // namespace dorvane::ui
