#pragma once

#include <functional>

#include "platform/gui_backend.h"

// The plain types of the window framework.
namespace dorvane::ui {

using platform::gui::Color;
using platform::gui::FormBorder;
using platform::gui::MessageButtons;
using platform::gui::MessageIcon;
using platform::gui::MessageResult;
using platform::gui::Pixels;
using platform::gui::Rect;
using platform::gui::ShowState;
using platform::gui::Size;
using Font = platform::gui::FontDesc;
using platform::gui::kClBlack;
using platform::gui::kClBtnFace;
using platform::gui::kClBtnShadow;
using platform::gui::kClNavy;
using platform::gui::kClWindow;
using platform::gui::kClWindowText;
using platform::gui::Rgb;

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
