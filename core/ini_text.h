#pragma once

#include <optional>
#include <string>
#include <string_view>

// The INI text rules of the settings file, on text in memory: reading a key the way the system's
// profile functions do, and updating one key while every other byte of the text stays as it was.
namespace dorvane::ini {

// Longest value a read returns; longer values are cut.
inline constexpr std::size_t kMaxValueLength = 2047;

// The value of `key` in `section` (both matched in any letter case, first match wins), with blanks
// at either end and one pair of enclosing like quotes dropped, cut to kMaxValueLength. Nothing
// when the section or the key is missing.
std::optional<std::string> ReadValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// `text` with `key` in `section` set to `value`: an existing key line is replaced in place, a
// missing key is added after the last entry of its section, a missing section is added at the end.
// New lines end in CR LF. Everything else is kept byte for byte.
std::string UpdateValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

// The integer a settings value stands for: decimal with an optional sign, or hexadecimal after
// "0x" or "$"; anything that is no integer of the signed 32-bit range is nothing.
std::optional<int32_t> ParseInteger(std::string_view text);

}  // namespace dorvane::ini
