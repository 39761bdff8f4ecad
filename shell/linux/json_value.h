#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// JSON as the compositors' sockets send it, read into a tree the callers walk. Bounded: nesting
// deeper than kJsonDepthLimit is refused rather than followed, so a hostile reply cannot exhaust
// the stack.
namespace dorvane::shell::linux_desktop {

constexpr int kJsonDepthLimit = 64;

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;              // a string's UTF-8
  std::vector<JsonValue> items;  // an array's elements
  // An object's members in the text's order: their names, and their values at the same index.
  std::vector<std::string> names;
  std::vector<JsonValue> values;

  // The member `key` of an object (the last, when the text repeats it); nullptr when this is no
  // object or has none.
  const JsonValue* Find(std::string_view key) const;
};

// The value the whole text holds (blanks around it allowed). Fails (kInvalidData) at the first
// place that is not JSON, or nested too deep; the reason says where.
Result<JsonValue> ParseJson(std::string_view text);

}  // namespace dorvane::shell::linux_desktop
