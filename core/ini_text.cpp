#include "core/ini_text.h"

#include <cstdint>
#include <vector>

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

// One line of the text: [begin, end) is its content without the line break, `next` the offset
// where the following line starts.
struct Line {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

enum class LineKind { kBlank, kSection, kEntry };

struct ParsedLine {
  Line span;
  LineKind kind;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // entries only, trimmed
};

std::vector<ParsedLine> Parse(std::string_view text) {
  std::vector<ParsedLine> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t newline = text.find('\n', pos);
    Line span{pos, newline == std::string_view::npos ? text.size() : newline,
              newline == std::string_view::npos ? text.size() : newline + 1};
    if (span.end > span.begin && text[span.end - 1] == '\r') --span.end;
    std::string_view content = Trim(text.substr(span.begin, span.end - span.begin));

    ParsedLine line{span, LineKind::kBlank, {}, {}};
    if (!content.empty() && content.front() == '[' && content.rfind(']') != 0 &&
        content.rfind(']') != std::string_view::npos) {
      line.kind = LineKind::kSection;
      line.name = Trim(content.substr(1, content.rfind(']') - 1));
    } else if (!content.empty()) {
      line.kind = LineKind::kEntry;
      std::size_t equals = content.find('=');
      line.name = Trim(content.substr(0, equals));
      if (equals != std::string_view::npos) line.value = Trim(content.substr(equals + 1));
    }
    lines.push_back(line);
    pos = span.next;
  }
  return lines;
}

// Index of the first line of the first section named `section`, or lines.size().
std::size_t FindSection(const std::vector<ParsedLine>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::kSection && SameName(lines[i].name, section)) return i;
  }
  return lines.size();
}

}  // namespace

std::optional<std::string> ReadValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
  std::vector<ParsedLine> lines = Parse(text);
  for (std::size_t i = FindSection(lines, section) + 1; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::kSection) break;
    if (lines[i].kind != LineKind::kEntry || !SameName(lines[i].name, key)) continue;
    std::string_view value = lines[i].value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kMaxValueLength));
  }
  return std::nullopt;
}

std::string UpdateValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  std::vector<ParsedLine> lines = Parse(text);
  std::size_t section_line = FindSection(lines, section);
  std::string result;
  result.reserve(text.size() + section.size() + key.size() + value.size() + 8);

  if (section_line == lines.size()) {
    result.append(text);
    if (!result.empty() && result.back() != '\n') result.append("\r\n");
    result.append("[").append(section).append("]\r\n");
    result.append(key).append("=").append(value).append("\r\n");
    return result;
  }

  std::size_t last_entry = section_line;  // the line after which a new key goes
  for (std::size_t i = section_line + 1; i < lines.size(); ++i) {
    const ParsedLine& line = lines[i];
    if (line.kind == LineKind::kSection) break;
    if (line.kind != LineKind::kEntry) continue;
    if (SameName(line.name, key)) {
      // Replace the line's content in place, keeping the key's own spelling and the line break.
      result.append(text.substr(0, line.span.begin));
      result.append(line.name).append("=").append(value);
      result.append(text.substr(line.span.end));
      return result;
    }
    last_entry = i;
  }

  const Line& after = lines[last_entry].span;
  result.append(text.substr(0, after.next));
  // The last line may lack its line break, or end in a lone CR, which breaks no line.
  if (text[after.next - 1] != '\n') result.append("\r\n");
  result.append(key).append("=").append(value).append("\r\n");
  result.append(text.substr(after.next));
  return result;
}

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
  return static_cast<int32_t>(signed_value);
}

}  // namespace dorvane::ini
