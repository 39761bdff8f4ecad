#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One section of an INI-style configuration file (wf-shell.ini), changed in place.
namespace dorvane::shell::linux_desktop {

// `text` with each key of `values` set in the section `section`: a line "key = ..." of that
// section (the first one; blanks around the key do not count) is replaced, a key it lacks is
// added after the section's last line, and a missing section is added at the end. Every other
// byte stays as it was, the line ends ("\n" or "\r\n") too.
std::string IniWithValues(std::string_view text, std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values);

// The value of `key` in `section` as IniWithValues would find it (blanks around it dropped);
// "" when it has none.
std::string IniValue(std::string_view text, std::string_view section, std::string_view key);

}  // namespace dorvane::shell::linux_desktop
