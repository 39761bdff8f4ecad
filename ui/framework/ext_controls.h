#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/framework/control.h"

// Containers and buttons of the main window and the about box: panel, group box, check box, radio
// group, flat speed button.
//
// Events fire whenever the state they report changes, also during a form's constructor; set the
// design values (ItemIndex, Checked, ...) before assigning the handlers, as loading a design does.
namespace dorvane::ui {

using ui::backend::Bevel;
using ui::backend::Cursor;

// A container with a bevelled edge; its caption is drawn centred, beneath its children. Aligned
// children lie inside the bevels (one pixel per bevel that is not kNone).
class Panel : public Control {
 public:
  explicit Panel(Component* owner);  // raised outer bevel, no inner bevel, clBtnFace

  Bevel BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(Bevel bevel);
  Bevel BevelInner() const { return bevel_inner_; }
  void SetBevelInner(Bevel bevel);

 protected:
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  Rect AlignRect() const override;

 private:
  Bevel bevel_outer_ = Bevel::kRaised;
  Bevel bevel_inner_ = Bevel::kNone;
};

// A frame with its caption in the top edge, around its children.
class GroupBox : public Control {
 public:
  explicit GroupBox(Component* owner);

 protected:
  Rect AlignRect() const override;
};

// A box with its caption to the right. OnClick fires after the checked state changed, whether the
// user clicked it (or pressed Space) or the program set Checked to a new value.
class CheckBox : public Control {
 public:
  explicit CheckBox(Component* owner);  // tab stop

  bool Checked() const { return checked_; }
  // A different value changes the box and runs Click; the same value does nothing.
  void SetChecked(bool checked);
  // Runs OnClick. A failure in it goes to the caller (a user's click: the standard error box).
  void Click() override;

 protected:
  bool Focusable() const override { return true; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  void NativeClicked() override;

 private:
  bool checked_ = false;
};

// A group box with one radio button per item, in one column. ItemIndex is the selected item (from
// 0), or -1 for none.
class RadioGroup : public Control {
 public:
  explicit RadioGroup(Component* owner);

  const std::vector<std::string>& Items() const { return items_; }
  // Replaces the items; the selection stays when it still names an item, else it becomes -1. Fires
  // nothing.
  void SetItems(const std::vector<std::string>& items);

  int ItemIndex() const { return item_index_; }
  // Clamped to -1 .. last item. When that changes the selection to an item, Click runs (OnClick
  // fires) just as for the user's click; -1 or the same item fires nothing.
  void SetItemIndex(int index);

  // Each radio's place within the group: one column below the caption, the height shared evenly.
  std::vector<Rect> ItemBounds() const;
  // Runs OnClick. A failure in it goes to the caller (a user's click: the standard error box).
  void Click() override;

 protected:
  bool Focusable() const override { return true; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  Rect AlignRect() const override;
  // The user's click on a radio: the selected one fires nothing, another becomes ItemIndex.
  void NativeItemSelected(int index) override;

 private:
  std::vector<std::string> items_;
  int item_index_ = -1;
};

// The pointer's state over a speed button. The click comes on release over the button after a
// press on it; while the button is held, the pointer leaving and coming back only changes `hot`.
class SpeedButtonState {
 public:
  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }
  // Shown pressed: held down with the pointer over it.
  bool Down() const { return pressed_ && hot_; }

  // Each returns whether the face changed.
  bool Move(bool inside);
  bool Leave();
  bool Press();
  // Returns whether the release is a click.
  bool Release(bool inside);
  // The pointer was taken away (capture lost) while held: no click.
  bool Cancel();

 private:
  bool hot_ = false;
  bool pressed_ = false;
};

// A button drawn on its parent that never takes the focus. Flat, it shows only its caption
// (centred) on the parent's colour while Transparent, with a raised edge while the pointer is over
// it and a sunken one while pressed. The caption uses the font's colour and underline.
class SpeedButton : public Control {
 public:
  explicit SpeedButton(Component* owner);

  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  // Lets the parent show through (the face takes the parent's colour).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  ui::Cursor GetCursor() const { return cursor_; }
  void SetCursor(ui::Cursor cursor);

 protected:
  bool Windowed() const override { return false; }
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  void NativePointerMoved(bool inside) override;
  void NativePointerLeft() override;
  void NativePointerPressed() override;
  void NativePointerReleased(bool inside) override;
  void NativePointerCancelled() override;

 private:
  // Runs one step of the pointer's state; the face is applied again when it says it changed.
  void Follow(const std::function<bool()>& step);

  SpeedButtonState state_;
  bool flat_ = false;
  bool transparent_ = true;
  ui::Cursor cursor_ = ui::Cursor::kDefault;
};

}  // namespace dorvane::ui
