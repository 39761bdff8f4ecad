#pragma once

#include <string>

#include "ui/framework/form.h"
#include "ui/framework/std_controls.h"

namespace dorvane::ui {

// The window that reports the failure of an unattended run; closing it ends the program.
class ErrorWindow : public Form {
 public:
  explicit ErrorWindow(Component* owner);

  Label* Label1;
  BitBtn* BitBtn1;
  StaticText* ErrL;
  Label* Label2;
  Image* Image1;

  void BitBtn1Click(Component& sender);
  void FormCreate(Component& sender);

  // Shows `value` in ErrL exactly as it is.
  void SetErrorText(const std::string& value);
};

}  // namespace dorvane::ui
