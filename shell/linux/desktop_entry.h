#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

// Desktop Entry files as the XDG autostart folder holds them.
namespace dorvane::shell::linux_desktop {

// The XDG autostart folder: `xdg_config_home`/autostart, or `home`/.config/autostart when
// XDG_CONFIG_HOME is unset, empty or relative (base directories must be absolute). "" when
// neither gives an absolute folder. Either argument may be null.
std::string AutostartFolder(const char* xdg_config_home, const char* home);

// The same for this process's environment (the password database stands in for a missing HOME).
std::string CurrentAutostartFolder();

// One argument of an Exec value, before the file's string escaping: quoted in double quotes when
// `always_quote` is set or it holds a reserved character, with `"`, `` ` ``, `$` and `\` escaped
// inside the quotes, and every `%` doubled so that no field code can arise.
std::string QuoteExecArgument(std::string_view argument, bool always_quote);

// The file format's escaping of a string value: `\\`, `\n`, `\t`, `\r`, and `\s` for a leading
// blank, which readers would otherwise strip.
std::string EscapeStringValue(std::string_view value);

// The text of an entry that starts `target` with the single argument `argument` in `working_dir`
// (through nice, as an argument, when the path holds a "%").
// Fails (kInvalidData) when a value cannot be represented: the format holds UTF-8 text and, of the
// control characters, only tab, newline and carriage return (through their escapes); and the
// program's path holds no backslash, which systemd's autostart generator reads once more than
// the format's other readers.
Result<std::string> AutoStartEntryText(std::string_view name, std::string_view target,
                                       std::string_view argument, std::string_view working_dir);

}  // namespace dorvane::shell::linux_desktop
