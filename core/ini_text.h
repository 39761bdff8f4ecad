#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The INI text rules of the settings file, on text in memory: reading a key the way the system's
// profile functions do, and updating one key while every other byte of the text stays as it was.
namespace dorvane::ini {

// Lines end in LF, CR LF or a lone CR, as the profile reader reads them. Reading and updating
// take time in proportion to the text's length.

// No limit on the length of a value read.
inline constexpr std::size_t kWholeValue = std::string_view::npos;

// The value of `key` in `section` (both matched in any letter case, first match wins), with blanks
// at either end and one pair of enclosing like quotes dropped, cut to `max_length` characters.
// Nothing when the section or the key is missing.
std::optional<std::string> ReadValue(std::string_view text, std::string_view section,
                                     std::string_view key, std::size_t max_length = kWholeValue);

// A key of a family that shares a prefix ("WDir." in "WDir.HDMI-1"): the name after the prefix,
// and its value.
struct NamedValue {
  std::string name;
  std::string value;
  bool operator==(const NamedValue&) const = default;
};

// Every key of `section` (its first match, in any letter case) that starts with `prefix` in any
// letter case and goes on with a name of at least one character, in the order of the text, with its
// value read as ReadValue reads it. Names are matched exactly: of keys whose names are the same
// byte for byte, the first counts. Nothing when there is none.
std::vector<NamedValue> ReadPrefixedValues(std::string_view text, std::string_view section,
                                           std::string_view prefix,
                                           std::size_t max_length = kWholeValue);

// True when `value` holds a CR or an LF: written into the text, it would end its line there.
bool HoldsLineBreak(std::string_view value);

// `text` with `key` in `section` set to `value`: an existing key line is replaced in place, a
// missing key is added after the last entry of its section, a missing section is added at the end.
// New lines end in CR LF. Everything else is kept byte for byte. Nothing when the section, the key
// or the value holds a line break, which would end its line early and start lines of its own.
std::optional<std::string> UpdateValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value);

// UpdateValue for the key `prefix` + `name`, the prefix matched in any letter case and the name
// exactly: "WCur.hdmi-1" is another key than "WCur.HDMI-1".
std::optional<std::string> UpdatePrefixedValue(std::string_view text, std::string_view section,
                                               std::string_view prefix, std::string_view name,
                                               std::string_view value);

// `text` without the lines of the keys ReadPrefixedValues would read, each with its line break;
// everything else kept byte for byte.
std::string RemovePrefixedValues(std::string_view text, std::string_view section,
                                 std::string_view prefix);

// The integer a settings value stands for: decimal with an optional sign, or hexadecimal after
// "0x" or "$"; anything that is no integer of the signed 32-bit range is nothing.
std::optional<int32_t> ParseInteger(std::string_view text);

}  // namespace dorvane::ini
