/*
 * Converts between Fit values and their lower-case settings names through one table read both
 * ways, so a name FitText writes reads back as the same fit.
 */
#include "core/fit_text.h"

#include <array>
#include <utility>

namespace dorvane {

namespace {

constexpr std::array<std::pair<Fit, std::string_view>, 6> kNames = {{
    {Fit::kFill, "fill"},
    {Fit::kFit, "fit"},
    {Fit::kStretch, "stretch"},
    {Fit::kCenter, "center"},
    {Fit::kTile, "tile"},
    {Fit::kSpan, "span"},
}};

// `lower_name` must already be lower case, since only `text` is lowered: "Fill" matches "fill".
bool SameLetters(std::string_view text, std::string_view lower_name) {
  if (text.size() != lower_name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != lower_name[i]) return false;
  }
  return true;
}

}  // namespace

Fit FitFromText(std::string_view text) {
  for (const auto& [fit, name] : kNames) {
    if (SameLetters(text, name)) return fit;
  }
  return Fit::kDesktop;
}

std::string FitText(Fit fit) {
  for (const auto& [known, name] : kNames) {
    if (known == fit) return std::string(name);
  }
  // kDesktop has no name in the table, so it writes as "", and "" reads back as kDesktop.
  return std::string();
}

}  // namespace dorvane
