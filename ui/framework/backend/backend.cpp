/*
 * Decides which backend the framework talks to and holds helpers shared by all backends: a test's
 * replacement wins, then the standard-error backend stored by ReportOnStandardError, then the
 * system's own.
 */
#include "ui/framework/backend/backend.h"

#include <array>
#include <memory>
#include <utility>

#include "ui/framework/backend/null/null_backend.h"

namespace dorvane::ui::backend {
namespace {
Backend* replacement = nullptr;

// A function-local static, so it exists on first use; nothing here clears it once set.
std::unique_ptr<Backend>& Windowless() {
  static std::unique_ptr<Backend> chosen;
  return chosen;
}
}  // namespace

Backend& CurrentBackend() {
  if (replacement) return *replacement;
  if (const std::unique_ptr<Backend>& windowless = Windowless()) return *windowless;
  return SystemBackend();
}

void ReportOnStandardError(const std::string& reason) {
  Windowless() = MakeStderrBackend(reason);
}

void SetBackend(Backend* backend) {
  replacement = backend;
}

WidgetDesc::WidgetDesc(WidgetKind kind) {
  // The default part of each kind, by the kind's index.
  static constexpr auto kDefaults = []<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
    return std::array<WidgetPart (*)(), sizeof...(kIndex)>{
        +[] { return WidgetPart(std::in_place_index<kIndex>); }...};
  }
  (std::make_index_sequence<std::variant_size_v<WidgetPart>>());
  // Each table entry makes the alternative at its own index, and the alternatives follow
  // WidgetKind's order, so a kind picks its own default part; at throws std::out_of_range beyond
  // the table.
  part = kDefaults.at(static_cast<std::size_t>(kind))();
}

const Pixels& PixelsOf(const PixelsRef& ref) {
  static const Pixels kNone;
  return ref ? *ref : kNone;
}

std::string StripAccelerator(const std::string& text, int* underline) {
  std::string shown;
  shown.reserve(text.size());
  if (underline) *underline = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      shown += text[i];
      continue;
    }
    if (i + 1 == text.size()) break;  // a lone "&" at the end marks nothing
    ++i;
    // "Sa&ve && exit" gives "Save & exit" with underline 2; a later mark overrides an earlier one.
    if (text[i] != '&' && underline) *underline = static_cast<int>(shown.size());
    shown += text[i];
  }
  return shown;
}

}  // namespace dorvane::ui::backend
