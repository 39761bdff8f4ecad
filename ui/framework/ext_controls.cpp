#include "ui/framework/ext_controls.h"

#include <algorithm>
#include <utility>

#include "ui/framework/dispatch.h"

namespace dorvane::ui {

namespace {

// Height of a character cell of `font`, as the frames of group boxes are placed by it.
int TextHeight(const ui::Font& font) {
  return backend::CurrentBackend().TextExtent(font, "0").height;
}

int BevelSize(Bevel bevel) {
  return bevel == Bevel::kNone ? 0 : 1;
}

// The area inside a group box's frame: below the caption, one pixel in from the edge and one more
// for the frame's 3-D line.
Rect InsideFrame(const Rect& client, const ui::Font& font) {
  const int top = TextHeight(font);
  return {client.left + 2, client.top + top + 2, std::max(0, client.width - 4),
          std::max(0, client.height - top - 4)};
}

}  // namespace

Panel::Panel(Component* owner) : Control(owner, backend::WidgetKind::kPanel) {}

void Panel::SetBevelOuter(Bevel bevel) {
  bevel_outer_ = bevel;
  AlignControls();
  Changed();
}

void Panel::SetBevelInner(Bevel bevel) {
  bevel_inner_ = bevel;
  AlignControls();
  Changed();
}

void Panel::FillDesc(backend::WidgetDesc& desc) const {
  desc.Fill(backend::PanelPart{bevel_outer_, bevel_inner_});
}

Rect Panel::AlignRect() const {
  const int inset = BevelSize(bevel_outer_) + BevelSize(bevel_inner_);
  const Rect client = ClientRect();
  return {inset, inset, std::max(0, client.width - 2 * inset),
          std::max(0, client.height - 2 * inset)};
}

GroupBox::GroupBox(Component* owner) : Control(owner, backend::WidgetKind::kGroupBox) {}

Rect GroupBox::AlignRect() const {
  return InsideFrame(ClientRect(), Font());
}

CheckBox::CheckBox(Component* owner) : Control(owner, backend::WidgetKind::kCheckBox) {
  SetTabStop(true);
}

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
  Click();
}

void CheckBox::Click() {
  // The click of a box follows its Checked property; a click on the box comes in the dispatch.
  Notify(OnClick);
}

void CheckBox::FillDesc(backend::WidgetDesc& desc) const {
  desc.Fill(backend::CheckBoxPart{checked_});
}

void CheckBox::NativeClicked() {
  Dispatch([this] { SetChecked(!checked_); });
}

RadioGroup::RadioGroup(Component* owner) : Control(owner, backend::WidgetKind::kRadioGroup) {}

void RadioGroup::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  if (item_index_ >= static_cast<int>(items_.size())) item_index_ = -1;
  Changed();
}

void RadioGroup::SetItemIndex(int index) {
  index = std::clamp(index, -1, static_cast<int>(items_.size()) - 1);
  if (index == item_index_) return;
  item_index_ = index;
  Changed();
  if (index >= 0) Click();
}

void RadioGroup::Click() {
  // As a check box's: follows ItemIndex.
  Notify(OnClick);
}

std::vector<Rect> RadioGroup::ItemBounds() const {
  std::vector<Rect> bounds;
  if (items_.empty()) return bounds;
  const int count = static_cast<int>(items_.size());
  const int text_height = TextHeight(Font());
  const int free = Height() - text_height - 5;
  const int height = std::max(0, free / count);
  const int top = text_height + 1 + std::max(0, free % count) / 2;
  const int width = std::max(0, Width() - 10);
  for (int i = 0; i < count; ++i) bounds.push_back({8, top + i * height, width, height});
  return bounds;
}

void RadioGroup::FillDesc(backend::WidgetDesc& desc) const {
  backend::ListPart list;
  list.items = items_;
  list.index = item_index_;
  list.item_bounds = ItemBounds();
  desc.Fill(std::move(list));
}

Rect RadioGroup::AlignRect() const {
  return InsideFrame(ClientRect(), Font());
}

void RadioGroup::NativeItemSelected(int index) {
  Dispatch([this, index] {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    SetItemIndex(index);
  });
}

SpeedButton::SpeedButton(Component* owner) : Control(owner, backend::WidgetKind::kSpeedButton) {
  SetParentColor(true);
}

void SpeedButton::SetFlat(bool flat) {
  flat_ = flat;
  Changed();
}

void SpeedButton::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Changed();
}

void SpeedButton::SetCursor(ui::Cursor cursor) {
  cursor_ = cursor;
  Changed();
}

void SpeedButton::FillDesc(backend::WidgetDesc& desc) const {
  desc.cursor = cursor_;
  desc.Fill(backend::SpeedButtonPart{flat_, transparent_, state_.Hot(), state_.Down()});
}

// The native side only follows the pointer; what it means is decided here, in the dispatch as any
// user's action. A disabled button takes no notice of the pointer.
void SpeedButton::Follow(const std::function<bool()>& step) {
  Dispatch([this, &step] {
    if (Enabled() && step()) Changed();
  });
}

void SpeedButton::NativePointerMoved(bool inside) {
  Follow([this, inside] { return state_.Move(inside); });
}

void SpeedButton::NativePointerLeft() {
  Follow([this] { return state_.Leave(); });
}

void SpeedButton::NativePointerPressed() {
  Follow([this] { return state_.Press(); });
}

void SpeedButton::NativePointerReleased(bool inside) {
  bool clicked = false;
  Follow([this, inside, &clicked] {
    clicked = state_.Release(inside);
    return true;
  });
  if (clicked) NativeClicked();
}

void SpeedButton::NativePointerCancelled() {
  Follow([this] { return state_.Cancel(); });
}

bool SpeedButtonState::Move(bool inside) {
  if (inside == hot_) return false;
  hot_ = inside;
  return true;
}

bool SpeedButtonState::Leave() {
  // A held button keeps its state until the release says where the pointer is.
  if (pressed_) return false;
  return Move(false);
}

bool SpeedButtonState::Press() {
  const bool changed = !pressed_ || !hot_;
  pressed_ = true;
  hot_ = true;
  return changed;
}

bool SpeedButtonState::Release(bool inside) {
  const bool clicked = pressed_ && inside;
  pressed_ = false;
  hot_ = inside;
  return clicked;
}

bool SpeedButtonState::Cancel() {
  if (!pressed_) return false;
  pressed_ = false;
  return true;
}

}  // namespace dorvane::ui
