// Settings text under arbitrary input: reading never crashes; an update of one key either reads
// back as written while every other reading and every untouched line stays as it was, or, for a
// name or value holding a line break, is refused. The keys of a family ("WDir.NAME") read as a
// plain reading of the text finds them, update one name alone and are removed all together.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fit_text.h"
#include "core/ini_text.h"
#include "core/wallpaper_mask.h"
#include "tests/fuzz/property_check.h"

namespace {

using dorvane::ini::NamedValue;
using dorvane::ini::ParseInteger;
using dorvane::ini::ReadPrefixedValues;
using dorvane::ini::ReadValue;
using dorvane::ini::RemovePrefixedValues;
using dorvane::ini::UpdatePrefixedValue;
using dorvane::ini::UpdateValue;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool Blank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

bool HasLineBreak(std::string_view s) {
  return s.find('\r') != std::string_view::npos || s.find('\n') != std::string_view::npos;
}

bool BlankAtEnd(std::string_view s) {
  return !s.empty() && (Blank(s.front()) || Blank(s.back()));
}

// Names and values the file format can hold: anything else would change the text's structure
// (a line break, a "=" in a key, a key line that reads as a section) or be changed by reading.
bool HoldableSection(std::string_view s) {
  return !HasLineBreak(s) && !BlankAtEnd(s);
}

bool HoldableKey(std::string_view k) {
  return !HasLineBreak(k) && !BlankAtEnd(k) && k.find('=') == std::string_view::npos &&
         (k.empty() || k.front() != '[');
}

bool HoldableValue(std::string_view v) {
  const bool quoted =
      v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
  return !HasLineBreak(v) && !BlankAtEnd(v) && !quoted;
}

// Lines with their line break (LF, CR LF or a lone CR) included.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      end = text.size();
    } else {
      end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// Section and key names as they stand in the text, a few of each, no two alike.
void CollectNames(std::string_view text, std::vector<std::string>& sections,
                  std::vector<std::string>& keys) {
  constexpr std::size_t kMaxNames = 8;
  auto add = [](std::vector<std::string>& names, std::string_view name) {
    if (names.size() >= kMaxNames) return;
    for (const std::string& known : names) {
      if (SameName(known, name)) return;
    }
    names.emplace_back(name);
  };
  for (std::string_view line : Lines(text)) {
    std::string_view content = TrimBlanks(line);
    if (content.empty()) continue;
    const std::size_t close = content.rfind(']');
    if (content.front() == '[' && close != std::string_view::npos && close > 0) {
      add(sections, TrimBlanks(content.substr(1, close - 1)));
    } else {
      add(keys, TrimBlanks(content.substr(0, content.find('='))));
    }
  }
}

std::string FlipCase(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return s;
}

// A settings value read as the wallpaper directory's patterns: never none, never an empty one,
// none naming a folder, none twice, and the joined mask reads back as the same patterns.
void CheckPatterns(const std::string& mask) {
  const std::vector<std::string> patterns = dorvane::WallpaperPatterns(mask);
  Check(!patterns.empty(), "some pattern");
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    Check(!patterns[i].empty(), "no empty pattern");
    Check(patterns[i].find_first_of("/\\:;") == std::string::npos, "no folder in a pattern");
    for (std::size_t j = 0; j < i; ++j) Check(patterns[i] != patterns[j], "each pattern once");
  }
  Check(dorvane::WallpaperPatterns(dorvane::WallpaperMask(mask)) == patterns, "mask reads back");
}

void CheckInteger(std::string_view text) {
  const std::optional<int32_t> number = ParseInteger(text);
  if (number) Check(ParseInteger(std::to_string(*number)) == number, "integer reads back");
}

// The lines of `before` that `after` does not keep byte for byte: at most one, and that one is
// either the key's own line (replaced) or the last line of an entry block that gained its line
// break before a new line.
void CheckUntouchedLines(std::string_view before, std::string_view after, std::string_view key) {
  const std::vector<std::string_view> old_lines = Lines(before);
  const std::vector<std::string_view> new_lines = Lines(after);
  std::size_t prefix = 0;
  while (prefix < old_lines.size() && prefix < new_lines.size() &&
         old_lines[prefix] == new_lines[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix + prefix < old_lines.size() && suffix + prefix < new_lines.size() &&
         old_lines[old_lines.size() - 1 - suffix] == new_lines[new_lines.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::size_t old_changed = old_lines.size() - prefix - suffix;
  const std::size_t new_changed = new_lines.size() - prefix - suffix;
  Check(old_changed <= 1, "at most one line changed");
  Check(new_changed <= 3, "at most a section line and a key line added");
  if (old_changed == 1) {
    const std::string_view line = old_lines[prefix];
    const bool completed = new_lines[prefix].substr(0, line.size()) == line;
    const bool replaced =
        SameName(TrimBlanks(TrimBlanks(line).substr(0, TrimBlanks(line).find('='))), key);
    Check(completed || replaced, "a changed line is the key's own or gains its line break");
  }
}

// The blanks the settings reader drops around names and values.
bool ReaderBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimReaderBlanks(std::string_view s) {
  while (!s.empty() && ReaderBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && ReaderBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view WithoutLineBreak(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// The keys of a family, read plainly: line by line, names compared one by one.
std::vector<NamedValue> PlainPrefixedRead(std::string_view text, std::string_view section,
                                          std::string_view prefix) {
  std::vector<NamedValue> found;
  bool inside = false;
  for (std::string_view line : Lines(text)) {
    const std::string_view content = TrimReaderBlanks(WithoutLineBreak(line));
    if (content.empty()) continue;
    const std::size_t close = content.rfind(']');
    if (content.front() == '[' && close != std::string_view::npos && close > 0) {
      if (inside) break;
      inside = SameName(TrimReaderBlanks(content.substr(1, close - 1)), section);
      continue;
    }
    if (!inside) continue;
    const std::size_t equals = content.find('=');
    const std::string_view key = TrimReaderBlanks(content.substr(0, equals));
    if (key.size() <= prefix.size() || !SameName(key.substr(0, prefix.size()), prefix)) continue;
    const std::string name(key.substr(prefix.size()));
    bool seen = false;
    for (const NamedValue& known : found) seen = seen || known.name == name;
    if (seen) continue;
    std::string_view value = equals == std::string_view::npos
                                 ? std::string_view()
                                 : TrimReaderBlanks(content.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    found.push_back({name, std::string(value)});
  }
  return found;
}

// The family `prefix` of `section`: read as a plain reading finds it; `name` updated alone, in
// place or after the others; all of it removed with nothing else.
void CheckPrefixed(const std::string& text, const std::string& section, const std::string& prefix,
                   const std::string& name, const std::string& value,
                   const std::vector<std::string>& sections, const std::vector<std::string>& keys) {
  const std::vector<NamedValue> before = ReadPrefixedValues(text, section, prefix);
  Check(before == PlainPrefixedRead(text, section, prefix), "a family reads as a plain reading");
  const std::vector<NamedValue> cut = ReadPrefixedValues(text, section, prefix, 2047);
  Check(cut.size() == before.size(), "a limited read finds the same keys");
  for (std::size_t i = 0; i < cut.size() && i < before.size(); ++i) {
    Check(cut[i].name == before[i].name && cut[i].value == before[i].value.substr(0, 2047),
          "a limited read is the whole read, cut");
  }

  const std::string removed = RemovePrefixedValues(text, section, prefix);
  Check(ReadPrefixedValues(removed, section, prefix).empty(), "a removed family is gone");
  for (const std::string& s : sections) {
    for (const std::string& k : keys) {
      if (k.size() > prefix.size() && SameName(k.substr(0, prefix.size()), prefix)) continue;
      Check(ReadValue(text, s, k) == ReadValue(removed, s, k), "other keys outlive a removal");
    }
  }

  const std::optional<std::string> update = UpdatePrefixedValue(text, section, prefix, name, value);
  const bool breaks =
      HasLineBreak(section) || HasLineBreak(prefix) || HasLineBreak(name) || HasLineBreak(value);
  Check(update.has_value() != breaks, "a line break is refused, anything else written");
  if (name.empty() || !HoldableSection(section) || !HoldableKey(prefix + name) ||
      !HoldableValue(value)) {
    return;
  }
  std::vector<NamedValue> expected = before;
  bool replaced = false;
  for (NamedValue& known : expected) {
    if (known.name == name) {
      known.value = value;
      replaced = true;
    }
  }
  if (!replaced) expected.push_back({name, value});
  Check(ReadPrefixedValues(*update, section, prefix) == expected,
        "one name of a family updated alone");
  CheckUntouchedLines(text, *update, prefix + name);
}

void CheckFit(const std::string& value) {
  const dorvane::Fit fit = dorvane::FitFromText(value);
  const std::string text = dorvane::FitText(fit);
  Check(dorvane::FitFromText(text) == fit, "a fit reads back");
  Check(text.empty() == (fit == dorvane::Fit::kDesktop), "only the desktop's placement is empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Small choices come from the end of the input, the strings from its front.
  const uint8_t mode = input.ConsumeIntegral<uint8_t>();
  const uint8_t section_pick = input.ConsumeIntegral<uint8_t>();
  const uint8_t key_pick = input.ConsumeIntegral<uint8_t>();
  const auto number = input.ConsumeIntegral<int32_t>();
  std::string value = input.ConsumeRandomLengthString(3000);
  std::string section = input.ConsumeRandomLengthString(64);
  std::string key = input.ConsumeRandomLengthString(64);
  const std::string text = input.ConsumeRemainingBytesAsString();

  std::vector<std::string> sections;
  std::vector<std::string> keys;
  CollectNames(text, sections, keys);
  // Most interesting updates hit names the text already has, often in another letter case.
  if ((mode & 1) && !sections.empty()) section = sections[section_pick % sections.size()];
  if ((mode & 2) && !keys.empty()) key = keys[key_pick % keys.size()];
  if (mode & 4) section = FlipCase(section);
  if (mode & 8) key = FlipCase(key);
  // Values often hold a line break somewhere, as a file name on Linux may.
  if ((mode & 16) && !value.empty())
    value.insert(static_cast<uint32_t>(number) % (value.size() + 1), "\n");

  const std::optional<std::string> old_value = ReadValue(text, section, key);
  if (old_value) {
    const std::optional<std::string> cut = ReadValue(text, section, key, 2047);
    Check(cut && *cut == old_value->substr(0, 2047), "a limited read is the whole read, cut");
    CheckInteger(*old_value);
    CheckPatterns(*old_value);
  }
  CheckInteger(value);
  CheckFit(value);
  Check(ParseInteger(std::to_string(number)) == number, "decimal text of an integer reads back");

  // The key split into a family's prefix and a name, or a name of the settings' own families.
  std::string prefix = key.substr(0, static_cast<uint32_t>(number) % (key.size() + 1));
  std::string name = key.substr(prefix.size());
  if (mode & 32) {
    prefix = (mode & 64) ? "WDir." : "wcur.";
    name = key;
  }
  CheckPrefixed(text, section, prefix, name, value, sections, keys);

  const std::optional<std::string> update = UpdateValue(text, section, key, value);
  const bool breaks = HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value);
  Check(update.has_value() != breaks, "a line break is refused, anything else written");
  if (!HoldableSection(section) || !HoldableKey(key) || !HoldableValue(value)) return 0;
  const std::string& updated = *update;

  Check(ReadValue(updated, section, key) == value, "the value written reads back");
  Check(UpdateValue(updated, section, key, value) == updated, "writing the same value again");
  CheckUntouchedLines(text, updated, key);

  sections.push_back(section);
  keys.push_back(key);
  for (const std::string& s : sections) {
    for (const std::string& k : keys) {
      if (SameName(s, section) && SameName(k, key)) continue;
      Check(ReadValue(text, s, k) == ReadValue(updated, s, k), "other readings unchanged");
    }
  }
  return 0;
}
