#pragma once

#include <string>
#include <string_view>
#include <utility>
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
  std::string text;                                        // a string's UTF-8
  std::vector<JsonValue> items;                            // an array's elements
  std::vector<std::pair<std::string, JsonValue>> members;  // an object's, in the text's order

  // The member `key` of an object (the last, when the text repeats it); nullptr when this is no
  // object or has none.
  const JsonValue* Find(std::string_view key) const;
};

// The value the whole text holds (blanks around it allowed). Fails (kInvalidData) at the first
// place that is not JSON, or nested too deep; the reason says where.
Result<JsonValue> ParseJson(std::string_view text);

}  // namespace dorvane::shell::linux_desktop
