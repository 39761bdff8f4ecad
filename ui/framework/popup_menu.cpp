/*
 * Holds a list of menu items and shows them as a native context menu. Popup records the control
 * for the duration of the call, runs OnPopup so the handler can rebuild the items, and copies the
 * items into backend entries. It then lets the backend track the menu and runs the OnClick of the
 * item the user chose.
 */
#include "ui/framework/popup_menu.h"

#include <utility>

#include "base/errors.h"
#include "ui/framework/backend/backend.h"
#include "ui/framework/control.h"

namespace dorvane::ui {

PopupMenu::PopupMenu(Component* owner) : Component(owner) {}

MenuItem& PopupMenu::Add(std::string caption, NotifyEvent on_click) {
  // The reference returned is valid only until the next Add or AddSeparator, either of which may
  // reallocate items_.
  MenuItem& item = items_.emplace_back();
  item.caption = std::move(caption);
  item.OnClick = std::move(on_click);
  return item;
}

void PopupMenu::AddSeparator() {
  items_.emplace_back().separator = true;
}

void PopupMenu::Popup(Control& control, Point at) {
  if (!control.Peer()) throw Error("EInvalidOperation", "The control has no window to show a menu");
  // Restores the previous popup_component_ on every way out, including exceptions. A nested Popup
  // call therefore leaves the outer call's control in place.
  struct ShownFor {
    Control*& held;
    Control* before;
    ~ShownFor() { held = before; }
  } shown_for{popup_component_, std::exchange(popup_component_, &control)};
  if (OnPopup) OnPopup(*this);
  // The handler may have taken the control's window with it.
  if (!control.Peer()) return;
  std::vector<backend::MenuEntry> entries;
  entries.reserve(items_.size());
  for (const MenuItem& item : items_) {
    backend::MenuEntry& entry = entries.emplace_back();
    entry.text = item.caption;
    entry.separator = item.separator;
    // Items that are not radio items get the check kind of mark; `checked` decides whether any
    // mark is drawn.
    entry.mark = item.radio ? backend::MenuMark::kRadio : backend::MenuMark::kCheck;
    entry.checked = item.checked;
    entry.enabled = item.enabled;
  }
  // If no items remain after OnPopup, no menu is shown and no handler runs.
  if (entries.empty()) return;
  const int chosen = backend::CurrentBackend().TrackPopupMenu(*control.Peer(), at, entries);
  // A result below zero or past the end of items_ chooses nothing.
  if (chosen < 0 || chosen >= static_cast<int>(items_.size())) return;
  const MenuItem& item = items_[static_cast<std::size_t>(chosen)];
  // A separator or a disabled item never runs a handler, whatever the backend returns.
  if (item.separator || !item.enabled) return;
  // A copy: the handler may rebuild the items it belongs to.
  const NotifyEvent handler = item.OnClick;
  if (handler) handler(*this);
}

}  // namespace dorvane::ui
