/*
 * Reads and edits INI text line by line, without building a full parse. Lines splits the text into
 * views of each line's body and its end, so that unchanged lines can be written back byte for
 * byte. SectionOf and KeyOf classify a line. IniWithValues and IniValue walk the lines by the same
 * rule: only the first section with the wanted name counts, and later sections of that name are
 * passed over. All views point into the caller's text.
 */
#include "shell/linux/ini_section_text.h"

#include <optional>

namespace dorvane::shell::linux_desktop {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

struct Line {
  std::string_view body;  // without its line end
  std::string_view end;   // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    Line line;
    if (end == std::string_view::npos) {
      line.body = text.substr(at);
      at = text.size();
    } else {
      // The `end > at` test keeps an empty line from looking before its own start; "a\r\nb" gives
      // body "a" with end "\r\n", then body "b" with end "".
      const bool crlf = end > at && text[end - 1] == '\r';
      line.body = text.substr(at, end - at - (crlf ? 1 : 0));
      line.end = text.substr(end - (crlf ? 1 : 0), crlf ? 2 : 1);
      at = end + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

// The section a line opens, or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view body) {
  const std::string_view trimmed = Trim(body);
  // "[]" passes and names the empty section.
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
  return Trim(trimmed.substr(1, trimmed.size() - 2));
}

// The key of a "key = value" line, or nullopt.
std::optional<std::string_view> KeyOf(std::string_view body) {
  const std::string_view trimmed = Trim(body);
  if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') return std::nullopt;
  // Comment lines are ruled out first, even when they hold '='; the key is everything before the
  // first '=', with blanks trimmed.
  const std::size_t equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(body.substr(0, equals));
}

}  // namespace

std::string IniWithValues(std::string_view text, std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values) {
  const std::vector<Line> lines = Lines(text);
  // The file's own line end for the lines added.
  const std::string_view newline =
      !lines.empty() && lines.front().end == "\r\n" ? std::string_view("\r\n") : "\n";
  // Each value is written once. A second line with the same key in the section stays as it was,
  // because its entry is already done.
  std::vector<bool> done(values.size(), false);
  std::string out;
  bool inside = false, seen = false;
  // A last line without its end gets one when something follows it.
  auto end_line = [&] {
    // For "[a]\nx=1", which has no final line end, adding y first appends "\n" so that y starts a
    // line of its own.
    if (!out.empty() && out.back() != '\n') out += newline;
  };
  auto add_missing = [&] {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (done[i]) continue;
      end_line();
      out += values[i].first + " = " + values[i].second;
      out += newline;
      done[i] = true;
    }
  };
  for (const Line& line : lines) {
    if (const std::optional<std::string_view> opened = SectionOf(line.body)) {
      // Leaving the wanted section inserts its missing keys just before the next header, which is
      // after the section's last line, blank and comment lines included.
      if (inside) add_missing();
      // `seen` keeps a second section of the same name from being entered.
      inside = *opened == section && !seen;
      seen = seen || inside;
    } else if (inside) {
      if (const std::optional<std::string_view> key = KeyOf(line.body)) {
        bool replaced = false;
        for (std::size_t i = 0; i < values.size(); ++i) {
          if (!done[i] && *key == values[i].first) {
            // The replaced line is rewritten as "key = value" but keeps its own line end.
            out += values[i].first + " = " + values[i].second;
            out += line.end;
            done[i] = true;
            replaced = true;
            break;
          }
        }
        if (replaced) continue;
      }
    }
    out += line.body;
    out += line.end;
  }
  // Reached when the wanted section is the last one in the file.
  if (inside) add_missing();
  // For empty text this gives "[section]" followed by each value, one line per key.
  if (!seen) {
    end_line();
    out += "[" + std::string(section) + "]";
    out += newline;
    add_missing();
  }
  return out;
}

std::string IniValue(std::string_view text, std::string_view section, std::string_view key) {
  bool inside = false, seen = false;
  for (const Line& line : Lines(text)) {
    if (const std::optional<std::string_view> opened = SectionOf(line.body)) {
      inside = *opened == section && !seen;
      seen = seen || inside;
    } else if (inside) {
      if (const std::optional<std::string_view> found = KeyOf(line.body); found && *found == key) {
        // The value is everything after the first '=', so "a = b = c" gives "b = c".
        return std::string(Trim(line.body.substr(line.body.find('=') + 1)));
      }
    }
  }
  return std::string();
}

}  // namespace dorvane::shell::linux_desktop
