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

  Panel* Panel1;
  Image* ProgramIcon;
  Label* ProductName;
  Label* Label1;
  Label* Label2;
  Label* DateL;
  Label* VersionL;  // the program's version, as its package and version resource give it
  BitBtn* BitBtn1;
  SpeedButton* SpeedButton1;
  SpeedButton* SpeedButton2;

  void FormCreate(Component& sender);
  void SpeedButton2Click(Component& sender);
  void SpeedButton1Click(Component& sender);
};

}  // namespace dorvane::ui
