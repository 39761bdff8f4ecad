#pragma once

#include <string>

namespace dorvane::platform {

// A value read from the settings file as the program's 8-bit text. On Windows the program runs
// with UTF-8 as its code page (its manifest asks for it); a file written before that, or by
// another program, holds the system's ANSI code page instead, so a value that is no valid UTF-8
// is read in that code page. Elsewhere, and where the system keeps the ANSI code page for the
// program, the value stays as it is.
std::string SettingsValueText(const std::string& value);

}  // namespace dorvane::platform
