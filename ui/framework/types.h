#pragma once

#include <functional>

#include "ui/framework/backend/backend.h"

// The plain types of the window framework.
namespace dorvane::ui {

using ui::backend::Color;
using ui::backend::FormBorder;
using ui::backend::MessageButtons;
using ui::backend::MessageIcon;
using ui::backend::MessageResult;
using ui::backend::Pixels;
using ui::backend::Rect;
using ui::backend::ShowState;
using ui::backend::Size;
using Font = ui::backend::FontDesc;
using ui::backend::kClBlack;
using ui::backend::kClBtnFace;
using ui::backend::kClBtnShadow;
using ui::backend::kClNavy;
using ui::backend::kClWindow;
using ui::backend::kClWindowText;
using ui::backend::Rgb;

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
