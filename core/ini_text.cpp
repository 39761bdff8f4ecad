/*
 * Reads and rewrites INI-style settings text, keeping no state between calls. LineReader cuts the
 * text into lines, Parse classes each line, and ForEachEntry visits the entries of the first
 * section with the requested name. Reads return copied values. Updates return a whole new text
 * with only one line changed or one line added, and they refuse values holding line breaks.
 * Section and key names compare regardless of ASCII letter case.
 */
#include "core/ini_text.h"

#include <cstdint>
#include <unordered_set>

namespace dorvane::ini {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// A key's name: `prefix` in any letter case, then `rest` exactly.
struct KeyName {
  std::string_view prefix;
  std::string_view rest;

  // Example: prefix "Hide" and rest "a.jpg" match "HIDEa.jpg" but not "Hidea.JPG".
  bool Matches(std::string_view name) const {
    return name.size() == prefix.size() + rest.size() &&
           SameName(name.substr(0, prefix.size()), prefix) && name.substr(prefix.size()) == rest;
  }
};

// Whether `name` starts with `prefix` in any letter case and holds more after it.
bool HasPrefix(std::string_view name, std::string_view prefix) {
  return name.size() > prefix.size() && SameName(name.substr(0, prefix.size()), prefix);
}

// One line of the text: [begin, end) is its content without the line break, `next` the offset
// where the following line starts (end when the text ends without a line break).
struct Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

// The lines of a text, one at a time, without copying it.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // A lone CR, a lone LF and a CR LF pair each end one line: "a\r\nb" gives "a" then "b". A text
  // ending in a break yields no empty last line.
  bool Next(Line& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    std::size_t next = end;
    if (next < text_.size()) {
      const bool crlf = text_[next] == '\r' && next + 1 < text_.size() && text_[next + 1] == '\n';
      next += crlf ? 2 : 1;
    }
    line = Line{pos_, end, next};
    pos_ = next;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class LineKind { kBlank, kSection, kEntry };

struct ParsedLine {
  LineKind kind;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // entries only, trimmed
};

// Any non-blank line that is not a section header is an entry, a ';' line included. A line without
// '=' is an entry whose whole text is the name and whose value is empty.
ParsedLine Parse(std::string_view content) {
  content = Trim(content);
  if (content.empty()) return {LineKind::kBlank, {}, {}};
  const std::size_t close = content.rfind(']');
  // The last ']' closes the name, so "[a]b" names section a and drops the rest. A lone "[" stays
  // an entry.
  if (content.front() == '[' && close != 0 && close != std::string_view::npos) {
    return {LineKind::kSection, Trim(content.substr(1, close - 1)), {}};
  }
  const std::size_t equals = content.find('=');
  return {LineKind::kEntry, Trim(content.substr(0, equals)),
          equals == std::string_view::npos ? std::string_view() : Trim(content.substr(equals + 1))};
}

std::string_view Content(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.end - line.begin);
}

// An entry's value as it reads: one pair of enclosing like quotes dropped, cut to `max_length`.
std::string ValueRead(std::string_view value, std::size_t max_length) {
  // Only like quotes are dropped: "\"a\"" gives a, while "'a\"" and a single quote character stay
  // as they are. The cut to max_length comes after.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, max_length));
}

// Calls `visit(line, parsed)` for each entry of the first section named `section`.
template <typename Visit>
void ForEachEntry(std::string_view text, std::string_view section, Visit visit) {
  LineReader reader(text);
  Line line;
  bool inside = false;
  while (reader.Next(line)) {
    const ParsedLine parsed = Parse(Content(text, line));
    if (parsed.kind == LineKind::kSection) {
      // A second header ends the visit, so entries in a later section of the same name are never
      // seen.
      if (inside) return;
      inside = SameName(parsed.name, section);
      continue;
    }
    if (inside && parsed.kind == LineKind::kEntry) visit(line, parsed);
  }
}

std::optional<std::string> Update(std::string_view text, std::string_view section,
                                  const KeyName& key, std::string_view value) {
  // A value with a line break would add lines of its own, so the update is refused with nullopt.
  if (HoldsLineBreak(section) || HoldsLineBreak(key.prefix) || HoldsLineBreak(key.rest) ||
      HoldsLineBreak(value)) {
    return std::nullopt;
  }
  std::string result;
  result.reserve(text.size() + section.size() + key.prefix.size() + key.rest.size() + value.size() +
                 8);
  auto append_new_line = [&] {
    result.append(key.prefix).append(key.rest).append("=").append(value).append("\r\n");
  };

  LineReader reader(text);
  Line line;
  bool found_section = false;
  // Starts at the section's header, so a section without entries gets its new key right below the
  // header.
  Line last_entry{};  // the line after which a new key goes
  while (reader.Next(line)) {
    const ParsedLine parsed = Parse(Content(text, line));
    if (parsed.kind == LineKind::kSection) {
      if (found_section) break;
      if (SameName(parsed.name, section)) {
        found_section = true;
        last_entry = line;
      }
      continue;
    }
    // Blank lines do not move last_entry, so a new key goes after the section's last entry and
    // ahead of blank lines that separate it from the next section.
    if (!found_section || parsed.kind != LineKind::kEntry) continue;
    if (key.Matches(parsed.name)) {
      // Replace the line's content in place, keeping the key's own spelling and the line break.
      result.append(text.substr(0, line.begin));
      // Leading blanks before the key are dropped and the separator becomes a bare '='. The text
      // after the old content, line break included, is kept.
      result.append(parsed.name).append("=").append(value);
      result.append(text.substr(line.end));
      return result;
    }
    last_entry = line;
  }

  if (!found_section) {
    result.append(text);
    // A text ending without a break gets one before the new header; an empty text starts with the
    // header itself.
    if (!result.empty() && result.back() != '\n' && result.back() != '\r') result.append("\r\n");
    result.append("[").append(section).append("]\r\n");
    append_new_line();
    return result;
  }

  result.append(text.substr(0, last_entry.next));
  // next equals end only on a last line with no break, which needs one before the new key.
  if (last_entry.next == last_entry.end) result.append("\r\n");  // the text's last line
  append_new_line();
  result.append(text.substr(last_entry.next));
  return result;
}

}  // namespace

bool HoldsLineBreak(std::string_view value) {
  return value.find_first_of("\r\n") != std::string_view::npos;
}

std::optional<std::string> ReadValue(std::string_view text, std::string_view section,
                                     std::string_view key, std::size_t max_length) {
  std::optional<std::string> found;
  ForEachEntry(text, section, [&](const Line&, const ParsedLine& parsed) {
    // The first matching entry wins; later duplicates of the key are ignored.
    if (!found && SameName(parsed.name, key)) found = ValueRead(parsed.value, max_length);
  });
  return found;
}

std::vector<NamedValue> ReadPrefixedValues(std::string_view text, std::string_view section,
                                           std::string_view prefix, std::size_t max_length) {
  std::vector<NamedValue> found;
  // The views point into `text`, which stays alive for the whole call, so no names are copied for
  // the check.
  std::unordered_set<std::string_view> seen;  // names within `text`
  ForEachEntry(text, section, [&](const Line&, const ParsedLine& parsed) {
    if (!HasPrefix(parsed.name, prefix)) return;
    const std::string_view name = parsed.name.substr(prefix.size());
    // Names after the prefix compare exactly, so "a.jpg" and "A.jpg" are both kept while a second
    // "a.jpg" is dropped.
    if (!seen.insert(name).second) return;
    found.push_back({std::string(name), ValueRead(parsed.value, max_length)});
  });
  return found;
}

std::optional<std::string> UpdateValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value) {
  return Update(text, section, KeyName{key, {}}, value);
}

std::optional<std::string> UpdatePrefixedValue(std::string_view text, std::string_view section,
                                               std::string_view prefix, std::string_view name,
                                               std::string_view value) {
  return Update(text, section, KeyName{prefix, name}, value);
}

std::string RemovePrefixedValues(std::string_view text, std::string_view section,
                                 std::string_view prefix) {
  std::string result;
  result.reserve(text.size());
  std::size_t kept = 0;  // the text before it is in `result` or dropped
  ForEachEntry(text, section, [&](const Line& line, const ParsedLine& parsed) {
    if (!HasPrefix(parsed.name, prefix)) return;
    // Each matching line is cut together with its line break, from begin to next, and the text
    // between matches is copied unchanged.
    result.append(text.substr(kept, line.begin - kept));
    kept = line.next;
  });
  result.append(text.substr(kept));
  return result;
}

// Example: "$1F", "0x1f" and "+31" all give 31, and "-2147483648" gives the least int32. " 5",
// "+-5" and "2147483648" give nullopt.
std::optional<int32_t> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;

  // Checked after each digit, magnitude stays at most 2^31 before the next multiply, so the uint64
  // never overflows.
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  uint64_t magnitude = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  int64_t signed_value =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  // The cast is exact: the limit keeps the value within int32, with -2^31 reachable only when
  // negative.
  return static_cast<int32_t>(signed_value);
}

}  // namespace dorvane::ini
