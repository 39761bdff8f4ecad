/*
 * Implements the control tree: parent and child links, bounds, layout by alignment and anchors,
 * inherited font, colour and hints, tab order and focus through the owning form. Each control
 * mirrors its state to a backend widget, its peer, by building a description with Desc and
 * applying it only when it differs from the one last applied. Peers are created top-down, and only
 * under a parent that has a peer; they are destroyed children first. Fire runs handlers through
 * Dispatch, while Notify calls them at once.
 */
#include "ui/framework/control.h"

#include <algorithm>

#include "base/errors.h"
#include "ui/framework/dispatch.h"
#include "ui/framework/form.h"
#include "ui/framework/popup_menu.h"

namespace dorvane::ui {

Control::Control(Component* owner, backend::WidgetKind kind) : Component(owner), kind_(kind) {}

// Peers go first, while the tree links they were built from are still intact; children stay alive
// but lose their parent link.
Control::~Control() {
  DestroyPeers();
  if (parent_) {
    if (Form* form = parent_->ParentForm()) form->ControlRemoved(this);
    std::erase(parent_->children_, this);
    std::erase(parent_->tab_list_, this);
  }
  for (Control* child : children_) child->parent_ = nullptr;
}

void Control::SetParent(Control* parent) {
  if (parent == parent_) return;
  if (parent == this) throw Error("EInvalidOperation", "A control cannot be its own parent");
  // The peers were created under the old parent's peer, so they are dropped and rebuilt below only
  // if the new parent has one.
  DestroyPeers();
  if (parent_) {
    if (Form* form = parent_->ParentForm()) form->ControlRemoved(this);
    std::erase(parent_->children_, this);
    std::erase(parent_->tab_list_, this);
    // The old parent lays out again to close the gap this aligned control leaves.
    if (align_ != Align::kNone) parent_->AlignControls();
  }
  parent_ = parent;
  if (!parent_) return;
  parent_->children_.push_back(this);
  if (Windowed()) parent_->tab_list_.push_back(this);
  // The anchor origin is taken against the new parent's client area before any alignment moves the
  // control.
  RecordAnchorOrigin();
  AdjustSize();
  if (align_ != Align::kNone) parent_->AlignControls(this);
  if (parent_->peer_) {
    CreatePeers();
    parent_->UpdateNativeTabOrder();
  }
}

Form* Control::ParentForm() {
  Control* control = this;
  while (control->parent_) control = control->parent_;
  // Null when the root of the tree is not a Form.
  return dynamic_cast<Form*>(control);
}

void Control::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become zero: SetBounds(10, 10, -5, 20) gives width 0.
  ApplyBounds({left, top, std::max(0, width), std::max(0, height)});
  RecordAnchorOrigin();
  // Skipped while the parent is already laying out, so a size set from inside that layout does not
  // start it again.
  if (align_ != Align::kNone && parent_ && !parent_->in_layout_) parent_->AlignControls(this);
}

// Unlike SetBounds, this records no anchor origin and does not realign the parent, so placing by
// layout never becomes the anchors' new reference.
void Control::SetBoundsFromLayout(const Rect& bounds) {
  ApplyBounds(bounds);
}

void Control::ApplyBounds(const Rect& bounds) {
  // A pure move neither lays out the children again nor fires OnResize.
  const bool resized = bounds.width != bounds_.width || bounds.height != bounds_.height;
  bounds_ = bounds;
  if (resized) AlignControls();
  Changed();
  if (resized) Resized();
}

void Control::Resized() {
  Fire(OnResize);
}

void Control::RecordAnchorOrigin() {
  if (!parent_) return;
  const Rect area = parent_->ClientRect();
  anchor_origin_ = AnchorOrigin{bounds_, {area.width, area.height}};
}

void Control::SetAlign(Align align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->AlignControls(this);
}

void Control::SetAnchors(const ui::Anchors& anchors) {
  anchors_ = anchors;
  RecordAnchorOrigin();
}

void Control::ParentResized() {
  // Positions come from the recorded origin, not from the current bounds, so repeated resizes
  // don't pile up rounding.
  if (!anchor_origin_ || !parent_) return;
  const AnchorOrigin& origin = *anchor_origin_;
  const Rect area = parent_->ClientRect();
  Rect r = origin.bounds;
  // One axis at a time: stretch between two anchored edges, follow the far edge alone, or keep the
  // centre in proportion when anchored to neither.
  auto place = [](bool near, bool far, int& pos, int& extent, int old_size, int new_size) {
    // Example with parent width 200 growing to 300 and a control at left 20, width 40: both edges
    // anchored gives width 140; right edge only gives left 120; neither gives centre 40, then
    // 40*300/200 = 60, so left 40.
    if (near && far) {
      extent = std::max(0, extent + new_size - old_size);
    } else if (far) {
      pos += new_size - old_size;
    } else if (!near && old_size > 0) {
      // Widened so that centre times new_size cannot overflow int.
      const long long centre = pos + extent / 2;
      pos = static_cast<int>(centre * new_size / old_size) - extent / 2;
    }
  };
  place(anchors_.left, anchors_.right, r.left, r.width, origin.parent_size.width, area.width);
  place(anchors_.top, anchors_.bottom, r.top, r.height, origin.parent_size.height, area.height);
  // ApplyBounds is only called when the anchors actually moved something.
  if (r != bounds_) ApplyBounds(r);
}

void Control::AlignControls(Control* moved) {
  if (children_.empty()) return;
  in_layout_ = true;
  // Example in a 400x300 area: a top bar 30 high leaves rest at top 30, height 270; a bottom bar
  // 20 high goes to top 280, leaving height 250; a left panel 100 wide leaves left 100, width 300;
  // a client control then gets (100, 30, 300, 250).
  Rect rest = AlignRect();
  auto aligned = [this, moved](Align align) {
    std::vector<Control*> list;
    for (Control* child : children_) {
      // Hidden children take no space.
      if (child->visible_ && child->align_ == align) list.push_back(child);
    }
    // The one nearest its side goes first; of two at the same place the one just moved, else the
    // older one.
    auto nearness = [align](const Control* c) {
      const Rect& r = c->bounds_;
      switch (align) {
        case Align::kTop:
          return r.top;
        case Align::kBottom:
          // Negated so that the lowest bottom edge sorts first.
          return -(r.top + r.height);
        case Align::kLeft:
          return r.left;
        case Align::kRight:
          return -(r.left + r.width);
        default:
          return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](const Control* a, const Control* b) {
      if (nearness(a) != nearness(b)) return nearness(a) < nearness(b);
      // With equal nearness the moved control wins; stable_sort keeps children_ order, older
      // first, for other ties.
      return a == moved && b != moved;
    });
    return list;
  };
  for (Control* c : aligned(Align::kTop)) {
    // The width is clamped once earlier controls have used up the rest; the control's own height
    // is kept.
    c->SetBoundsFromLayout({rest.left, rest.top, std::max(0, rest.width), c->Height()});
    rest.top += c->Height();
    rest.height -= c->Height();
  }
  for (Control* c : aligned(Align::kBottom)) {
    rest.height -= c->Height();
    c->SetBoundsFromLayout(
        {rest.left, rest.top + rest.height, std::max(0, rest.width), c->Height()});
  }
  for (Control* c : aligned(Align::kLeft)) {
    c->SetBoundsFromLayout({rest.left, rest.top, c->Width(), std::max(0, rest.height)});
    rest.left += c->Width();
    rest.width -= c->Width();
  }
  for (Control* c : aligned(Align::kRight)) {
    rest.width -= c->Width();
    c->SetBoundsFromLayout(
        {rest.left + rest.width, rest.top, c->Width(), std::max(0, rest.height)});
  }
  for (Control* c : aligned(Align::kClient)) {
    c->SetBoundsFromLayout(
        {rest.left, rest.top, std::max(0, rest.width), std::max(0, rest.height)});
  }
  // Unaligned children follow their anchors after the aligned ones have taken their places.
  for (Control* c : children_) {
    if (c->align_ == Align::kNone) c->ParentResized();
  }
  in_layout_ = false;
}

Rect Control::ScaledBounds(int to, int from) const {
  return {ScaledBy(bounds_.left, to, from), ScaledBy(bounds_.top, to, from),
          ScaledBy(bounds_.width, to, from), ScaledBy(bounds_.height, to, from)};
}

void Control::ScaleBy(int to, int from) {
  // Non-positive or equal factors leave everything unchanged.
  if (to <= 0 || from <= 0 || to == from) return;
  ScaleTree(to, from);
  // The whole tree is scaled before any layout, so layout sees only scaled sizes.
  LayOutTree();
}

// Parents first, so that each child records its anchors against its parent's new size.
void Control::ScaleTree(int to, int from) {
  bounds_ = ScaledBounds(to, from);
  // Only a font the control holds itself is scaled; an inherited one follows the parent's.
  if (!parent_font_ || !parent_) font_.height = ScaledBy(font_.height, to, from);
  ScaleExtras(to, from);
  RecordAnchorOrigin();
  for (Control* child : children_) child->ScaleTree(to, from);
  AdjustSize();
}

// Aligned children take their places from the scaled sizes, without the rounding of each.
void Control::LayOutTree() {
  AlignControls();
  Changed();
  for (Control* child : children_) child->LayOutTree();
}

void Control::SetText(const std::string& text) {
  // Setting the same text does nothing, not even AdjustSize.
  if (text == text_) return;
  text_ = text;
  AdjustSize();
  Changed();
}

void Control::SetHint(const std::string& hint) {
  hint_ = hint;
  Changed();
}

bool Control::ShowHint() const {
  // Without its own setting a control takes its parent's; at the root with no setting, hints are
  // off.
  if (show_hint_) return *show_hint_;
  return parent_ ? parent_->ShowHint() : false;
}

void Control::SetShowHint(bool show) {
  show_hint_ = show;
  ParentPropertiesChanged();
}

const ui::Font& Control::Font() const {
  // A root control with parent_font_ set still uses its own font_.
  return parent_font_ && parent_ ? parent_->Font() : font_;
}

void Control::SetFont(const ui::Font& font) {
  font_ = font;
  parent_font_ = false;
  ParentPropertiesChanged();
}

void Control::SetParentFont(bool parent_font) {
  if (parent_font && !parent_font_) font_ = Font();
  parent_font_ = parent_font;
  ParentPropertiesChanged();
}

Color Control::GetColor() const {
  return parent_color_ && parent_ ? parent_->GetColor() : color_;
}

void Control::SetColor(Color color) {
  color_ = color;
  parent_color_ = false;
  ParentPropertiesChanged();
}

void Control::SetParentColor(bool parent_color) {
  parent_color_ = parent_color;
  ParentPropertiesChanged();
}

// Font, colour and hints pass down to the children that take their parent's.
void Control::ParentPropertiesChanged() {
  AdjustSize();
  Changed();
  // Every child is refreshed, and each reads its own parent flags when it builds its description.
  for (Control* child : children_) child->ParentPropertiesChanged();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Only an aligned control changes the parent's layout when shown or hidden.
  if (parent_ && align_ != Align::kNone) parent_->AlignControls();
  Changed();
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed();
}

int Control::TabOrder() const {
  // A root control counts as first if windowed; -1 means the control is not in any tab list.
  if (!parent_) return Windowed() ? 0 : -1;
  const auto& list = parent_->tab_list_;
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Control::SetTabOrder(int order) {
  if (!parent_ || !Windowed()) return;
  auto& list = parent_->tab_list_;
  std::erase(list, this);
  // Out-of-range orders are clamped: with three other controls, order 10 places it last, at 3.
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
  parent_->UpdateNativeTabOrder();
}

void Control::SetTabStop(bool tab_stop) {
  tab_stop_ = tab_stop;
  Changed();
}

void Control::UpdateNativeTabOrder() {
  if (!peer_) return;
  std::vector<backend::Widget*> peers;
  for (Control* c : tab_list_) {
    if (c->peer_) peers.push_back(c->peer_.get());
  }
  // The backend is only told when there are at least two peers to order.
  if (peers.size() > 1) backend::CurrentBackend().SetTabOrder(peers);
}

bool Control::CanFocus() const {
  if (!Focusable()) return false;
  // Every ancestor as well must be visible and enabled.
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_ || !c->enabled_) return false;
  }
  return true;
}

bool Control::Focused() const {
  Form* form = const_cast<Control*>(this)->ParentForm();
  return form && form->FocusedControl() == this;
}

void Control::SetFocus() {
  Form* form = ParentForm();
  if (!CanFocus() || !form) {
    throw Error("EInvalidOperation", "Cannot focus a disabled or invisible window");
  }
  form->SetActiveControl(this);
}

void Control::Click() {
  Fire(OnClick);
}

void Control::Fire(const NotifyEvent& handler) {
  if (handler) Dispatch([&] { handler(*this); });
}

void Control::Notify(const NotifyEvent& handler) {
  if (handler) handler(*this);
}

void Control::NativeClicked() {
  Dispatch([this] { Click(); });
}

void Control::NativeContextMenu(std::optional<Point> at) {
  Dispatch([this, at] { ContextMenuAsked(at); });
}

// The pointer opens the menu of the control under it or, without one, of the nearest parent, at
// the pointer. The keyboard opens the focused control's (or its nearest parent's) at its corner;
// where none of them has a menu, the menu of the form's keyboard menu control.
void Control::ContextMenuAsked(std::optional<Point> at) {
  // Each control passed without a menu adds its Left and Top, turning the point into the menu
  // owner's coordinates: (5, 5) in a button at (10, 20) inside a panel with the menu becomes (15,
  // 25).
  Point place = at.value_or(Point{});
  for (Control* c = this; c; c = c->parent_) {
    if (c->popup_menu_) {
      if (at) {
        c->popup_menu_->Popup(*c, place);
      } else {
        c->popup_menu_->PopupFor(*c);
      }
      return;
    }
    place.x += c->Left();
    place.y += c->Top();
  }
  // The pointer case uses no fallback.
  if (at) return;
  Form* form = ParentForm();
  Control* fallback = form ? form->KeyboardMenuControl() : nullptr;
  // The fallback is used only while it still belongs to this form.
  if (fallback && fallback->popup_menu_ && fallback->ParentForm() == form) {
    fallback->popup_menu_->PopupFor(*fallback);
  }
}

void Control::NativeFocusChanged(bool focused) {
  // Losing focus is ignored; only gaining it is reported to the form.
  if (!focused) return;
  if (Form* form = ParentForm()) form->FocusMoved(this);
}

backend::WidgetDesc Control::Desc() const {
  backend::WidgetDesc desc(kind_);
  desc.bounds = bounds_;
  desc.text = text_;
  // The hint reaches the peer only while hints are in effect for this control.
  if (ShowHint()) desc.hint = hint_;
  desc.font = Font();
  desc.color = GetColor();
  desc.visible = visible_;
  desc.enabled = enabled_;
  desc.tab_stop = tab_stop_;
  FillDesc(desc);
  return desc;
}

void Control::FillDesc(backend::WidgetDesc&) const {}

void Control::Changed() {
  if (!peer_) return;
  backend::WidgetDesc desc = Desc();
  // applied_ holds the last description sent, so unchanged state causes no backend call.
  if (desc == applied_) return;
  peer_->Apply(desc);
  applied_ = std::move(desc);
}

void Control::PeerOutOfDate() {
  if (!peer_) return;
  // Applies the description even when it equals applied_, for cases where the peer no longer
  // matches it.
  applied_ = Desc();
  peer_->Apply(applied_);
}

void Control::CreatePeers() {
  if (peer_) return;
  // A child waits until its parent has a peer; the parent's CreatePeers then creates it.
  if (parent_ && !parent_->peer_) return;
  // Stored as applied_ so that the next Changed compares against what the widget was created with.
  applied_ = Desc();
  peer_ = backend::CurrentBackend().CreateWidget(applied_, parent_ ? parent_->peer_.get() : nullptr,
                                                 *this);
  for (Control* child : children_) child->CreatePeers();
  UpdateNativeTabOrder();
}

void Control::DestroyPeers() {
  // Children's peers go before this control's own.
  for (Control* child : children_) child->DestroyPeers();
  peer_.reset();
}

}  // namespace dorvane::ui
