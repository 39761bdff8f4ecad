#pragma once

#include <string>
#include <vector>

#include "ui/framework/component.h"
#include "ui/framework/types.h"

// Context menus: a menu of items that a control shows where the user asks for it (the right mouse
// button, the menu key, Shift+F10). The menu decides its items just before it shows, so that their
// check marks tell the state of that moment.
namespace dorvane::ui {

class Control;

struct MenuItem {
  std::string caption;  // "&" marks an accelerator
  bool separator = false;
  bool checked = false;
  // Drawn with a radio mark instead of a check mark while checked: one of a set of choices.
  bool radio = false;
  bool enabled = true;
  // Runs when the user chooses the item; the sender is the menu.
  NotifyEvent OnClick;
};

class PopupMenu : public Component {
 public:
  explicit PopupMenu(Component* owner);

  const std::vector<MenuItem>& Items() const { return items_; }
  MenuItem& Item(int index) { return items_.at(static_cast<std::size_t>(index)); }
  MenuItem& Add(std::string caption, NotifyEvent on_click = {});
  void AddSeparator();
  void Clear() { items_.clear(); }

  // The control the menu is shown for, while OnPopup and the chosen item's OnClick run.
  Control* PopupComponent() const { return popup_component_; }

  // Shows the menu for `control` with its corner at `at` in the control's client area: runs
  // OnPopup, shows the items, and runs the chosen item's OnClick once the menu is gone. A failure
  // in either goes to the caller (a user's request: the standard error box). The control needs
  // its native peer (its form's window exists).
  void Popup(Control& control, Point at);
  // The same at the control's top left corner, as the keyboard asks for it.
  void PopupFor(Control& control) { Popup(control, {0, 0}); }

  // Builds or updates the items just before they show; the sender is the menu.
  NotifyEvent OnPopup;

 private:
  std::vector<MenuItem> items_;
  Control* popup_component_ = nullptr;
};

}  // namespace dorvane::ui
