#include "shell/linux/desktop_entry.h"

#include <cstdlib>

#include "platform/linux/xdg_dirs.h"

namespace dorvane::shell::linux_desktop {
namespace {

constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// Runs its arguments as a command, changing nothing: the niceness goes up by 0.
constexpr std::string_view kStartArguments = "/usr/bin/nice -n 0 ";

bool ValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

bool Representable(std::string_view value) {
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F) return false;
  }
  return ValidUtf8(value);
}

bool IsAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

}  // namespace

std::string AutostartFolder(const char* xdg_config_home, const char* home) {
  if (IsAbsolute(xdg_config_home)) return std::string(xdg_config_home) + "/autostart";
  if (IsAbsolute(home)) return std::string(home) + "/.config/autostart";
  return std::string();
}

std::string CurrentAutostartFolder() {
  const std::string home = platform::xdg::HomeDirectory();
  return AutostartFolder(std::getenv("XDG_CONFIG_HOME"), home.empty() ? nullptr : home.c_str());
}

std::string QuoteExecArgument(std::string_view argument, bool always_quote) {
  const bool quote = always_quote || argument.empty() ||
                     argument.find_first_of(kReserved) != std::string_view::npos;
  std::string out;
  if (quote) out += '"';
  for (char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  if (quote) out += '"';
  return out;
}

std::string EscapeStringValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    switch (const char c = value[i]) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

Result<std::string> AutoStartEntryText(std::string_view name, std::string_view target,
                                       std::string_view argument, std::string_view working_dir) {
  for (std::string_view value : {name, target, argument, working_dir}) {
    if (!Representable(value)) {
      return Failure{"write a desktop entry for " + std::string(target),
                     "a desktop entry holds only UTF-8 text without control characters",
                     FailureKind::kInvalidData};
    }
  }
  // GLib and KDE read an Exec value's backslashes twice (the string escapes, then the quoting);
  // systemd's autostart generator, which starts the entries of GNOME and Plasma sessions, reads
  // them a third time as C escapes, so that "\\q" drops the entry and "\\x41" starts another
  // path. No text gives both readers the same backslash, and a shell in between would have to
  // spell it with one too.
  if (target.find('\\') != std::string_view::npos) {
    return Failure{"write a desktop entry for " + std::string(target),
                   "session managers read a backslash in a program's path differently",
                   FailureKind::kInvalidData};
  }
  std::string exec;
  // GLib's launcher looks the program up by its name before it expands "%%", and drops an entry
  // whose program it cannot find. A path with a "%" therefore goes as an argument, expanded like
  // every other, to a command that starts it: not env, which would take a path with a "=" for a
  // variable, nor a shell script, whose "$" systemd's generator escapes in a way systemd itself
  // does not read.
  if (target.find('%') != std::string_view::npos) exec = kStartArguments;
  exec += QuoteExecArgument(target, true) + ' ' + QuoteExecArgument(argument, false);
  std::string text = "[Desktop Entry]\nType=Application\n";
  text += "Name=" + EscapeStringValue(name) + '\n';
  text += "Exec=" + EscapeStringValue(exec) + '\n';
  text += "Path=" + EscapeStringValue(working_dir) + '\n';
  text += "Terminal=false\n";
  return text;
}

}  // namespace dorvane::shell::linux_desktop
