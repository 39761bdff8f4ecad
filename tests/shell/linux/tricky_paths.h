#pragma once

#include <string>
#include <vector>

namespace dorvane::test {

// File names that break a path handed on as text instead of data: blanks, quotes, backslashes,
// "%" (URI escapes, desktop-entry field codes), "$" and backquotes (shell and sway variables,
// command substitution), command separators, non-ASCII letters and a line break. Every wallpaper
// mechanism is tested with each (the scripts get them from `dorvane_shell_probe tricky-names`).
inline const std::vector<std::string>& TrickyNames() {
  static const std::vector<std::string> names{
      "with  two blanks.bmp",
      "say \"hi\" it's.bmp",
      "back\\slash \\$HOME \\\\.bmp",
      "100% %20 $HOME ${x} $(id) `id` $$.bmp",
      "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xD0\x96.bmp",
      "a;b,c[d]{e}#f&g|h<i>j*k?l~m.bmp",
      "new\nline.bmp",
  };
  return names;
}

}  // namespace dorvane::test
