#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"

// The plain types of the window framework, shared with its backends (ui/framework/backend), which
// speak the framework's vocabulary.
namespace dorvane::ui {

// Shared with the layers below, which need them too (base/geometry.h).
using dorvane::Rect;
using dorvane::Size;

// A place in a control's client area, in the framework's pixels.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// Colours as 0x00BBGGRR; with the top byte 0xFF the low byte names a system colour by its Windows
// index instead (clBtnFace and friends).
using Color = uint32_t;
inline constexpr Color kSystemColor = 0xFF000000u;
inline constexpr Color kClBtnFace = kSystemColor | 15;
inline constexpr Color kClBtnShadow = kSystemColor | 16;
inline constexpr Color kClWindow = kSystemColor | 5;
inline constexpr Color kClWindowText = kSystemColor | 8;
inline constexpr Color kClBlack = 0x000000;
inline constexpr Color kClNavy = 0x800000;
inline constexpr Color kClWhite = 0xFFFFFF;
constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return Color{r} | (Color{g} << 8) | (Color{b} << 16);
}
constexpr bool IsSystemColor(Color c) {
  return (c & 0xFF000000u) == kSystemColor;
}

struct Font {
  std::string name = "MS Sans Serif";
  // Negative: character height in pixels (8 points at 96 dpi is -11); positive: cell height.
  int height = -11;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color = kClWindowText;
  bool operator==(const Font&) const = default;
};

// A picture as 32-bit pixels, 0xAARRGGBB, rows from the top, alpha not premultiplied.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
  bool Empty() const { return width <= 0 || height <= 0; }
  uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const Pixels&) const = default;
};

enum class FormBorder { kSizeable, kDialog };
enum class ShowState { kNormal, kMinimized, kMaximized };

enum class MessageButtons { kOk, kOkCancel };
enum class MessageIcon { kNone, kError };
// The button that ended a message box (and a modal form's result); the values are Windows' IDOK...
enum class MessageResult {
  kNone = 0,
  kOk = 1,
  kCancel = 2,
  kAbort = 3,
  kRetry = 4,
  kIgnore = 5,
  kYes = 6,
  kNo = 7
};

class Component;

// `value` scaled by to/from, rounded to the nearest whole number (halves away from zero).
constexpr int ScaledBy(int value, int to, int from) {
  const long long product = static_cast<long long>(value) * to;
  const long long half = from / 2;
  return static_cast<int>(product >= 0 ? (product + half) / from : -((-product + half) / from));
}

// An event handler; `sender` is the control that raised the event.
using NotifyEvent = std::function<void(Component& sender)>;

// Where a control sits in its parent when the parent's client area changes: glued to a side (and
// spanning the other direction), filling what the others leave, or nowhere (then `Anchors` rule).
enum class Align { kNone, kTop, kBottom, kLeft, kRight, kClient };

// The parent's edges a control keeps its distance to when the parent changes size. Anchored to
// both opposite edges, it stretches; to neither, it keeps its place in proportion.
struct Anchors {
  bool left = true;
  bool top = true;
  bool right = false;
  bool bottom = false;
  bool operator==(const Anchors&) const = default;
};

}  // namespace dorvane::ui
