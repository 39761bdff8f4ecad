#pragma once

#include <string>

#include "ui/framework/form.h"
#include "ui/framework/std_controls.h"

namespace dorvane::ui {

// The window that reports the failure of an unattended run; closing it ends the program.
class ErrorWindow : public Form {
 public:
  explicit ErrorWindow(Component* owner);

  // The controls, each with its component name (SetName; the end-to-end probes read them).
  Label* title_label;       // Label1
  BitBtn* ok_button;        // BitBtn1
  StaticText* error_label;  // ErrL
  Label* advice_label;      // Label2
  Image* icon_image;        // Image1

  void OkButtonClick(Component& sender);
  void FormCreate(Component& sender);

  // Shows `value` in error_label exactly as it is.
  void SetErrorText(const std::string& value);
};

}  // namespace dorvane::ui
