#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/backend/backend.h"
#include "ui/framework/component.h"
#include "ui/framework/types.h"

namespace dorvane::ui {

class Form;
class PopupMenu;

// A visible control: its place in its parent (bounds in pixels at 96 dpi, Align, Anchors), what
// it shows (text, hint, font, colour) and its events. Every control may hold child controls. The
// native peer exists while the control's form has its native window; the control works the same
// without one.
class Control : public Component, protected ui::backend::WidgetSink {
 public:
  Control(Component* owner, ui::backend::WidgetKind kind);
  ~Control() override;

  Control* Parent() const { return parent_; }
  void SetParent(Control* parent);
  // The child controls in creation order.
  const std::vector<Control*>& Controls() const { return children_; }
  // The form this control lies on (itself for a form), or nullptr.
  Form* ParentForm();

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  const Rect& BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  // The area that holds the children, in the control's own coordinates.
  virtual Rect ClientRect() const { return {0, 0, Width(), Height()}; }

  Align GetAlign() const { return align_; }
  void SetAlign(Align align);
  const ui::Anchors& GetAnchors() const { return anchors_; }
  void SetAnchors(const ui::Anchors& anchors);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& caption) { SetText(caption); }

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  // Whether the hint shows as a tool tip; unset follows the parent.
  bool ShowHint() const;
  void SetShowHint(bool show);

  // The font in effect: the parent's while ParentFont holds, which setting a font ends.
  const ui::Font& Font() const;
  void SetFont(const ui::Font& font);
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool parent_font);

  // The background colour in effect: the parent's while ParentColor holds.
  Color GetColor() const;
  void SetColor(Color color);
  void SetParentColor(bool parent_color);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Position among the siblings that have a tab order (windowed controls), or -1.
  int TabOrder() const;
  // Moves the control to `order` among its siblings (clamped), shifting the others.
  void SetTabOrder(int order);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop);

  // Whether the control can take the keyboard focus now: a focusable kind, shown and enabled with
  // all its parents.
  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();

  // The menu the user opens on the control (right mouse button, menu key, Shift+F10), or nullptr:
  // then the nearest parent's. The menu outlives the control, or is unset before it goes.
  ui::PopupMenu* GetPopupMenu() const { return popup_menu_; }
  void SetPopupMenu(ui::PopupMenu* menu) { popup_menu_ = menu; }

  NotifyEvent OnClick;
  NotifyEvent OnResize;

  // What a click does: runs OnClick. Called for the user's clicks and by the program.
  virtual void Click();

  // Scales the control and its children from `from` to `to` pixels per inch: their bounds, the
  // fonts they set themselves and what their kind adds; a form keeps its place on the screen.
  void ScaleBy(int to, int from);

  // The native peer, or nullptr while there is none.
  ui::backend::Widget* Peer() const { return peer_.get(); }

 protected:
  // Whether the control has a native window of its own and with it a tab order; a graphic control
  // (label, image) is drawn on its parent's.
  virtual bool Windowed() const { return true; }
  // Whether the kind of control takes the keyboard focus at all.
  virtual bool Focusable() const { return false; }
  // Whether the control is a push button (Enter pressed on it clicks it).
  virtual bool IsButton() const { return false; }
  // Sets the fields of the peer description that the kind adds.
  virtual void FillDesc(ui::backend::WidgetDesc& desc) const;
  // The children's area for Align, after borders.
  virtual Rect AlignRect() const { return ClientRect(); }
  // The part of ScaleBy that a kind adds (a list's entry height).
  virtual void ScaleExtras(int /*to*/, int /*from*/) {}
  // The bounds ScaleBy gives the control.
  virtual Rect ScaledBounds(int to, int from) const;
  // After the text or the font changed: a self-sizing control takes its new size here.
  virtual void AdjustSize() {}
  // Runs after the control took a new size and its children were laid out again.
  virtual void Resized();
  // Enter pressed while the control has the focus and no button of the form took it; true when the
  // control used the key.
  virtual bool ReturnPressed() { return false; }

  // The two ways a handler runs. Fire: in the dispatch, for an event that starts at the window
  // system or at a dialog key; a failure is shown in the standard error box and goes no further.
  // Notify: at once, for the change event of a property that was just set; whoever set it (the
  // program, or a user's action already inside the dispatch) gets the failure.
  void Fire(const NotifyEvent& handler);
  void Notify(const NotifyEvent& handler);
  // Brings the peer up to date with the control.
  void Changed();
  // Applies the whole description again, for when the native side shows what the control refused
  // (a drive that could not be entered).
  void PeerOutOfDate();
  // Creates the peers of this control and its children, parents first.
  void CreatePeers();
  void DestroyPeers();

  void NativeClicked() override;
  void NativeFocusChanged(bool focused) override;
  void NativeContextMenu(std::optional<Point> at) override;

  // Bounds set by the layout, not by the program: anchors keep the program's placement.
  void SetBoundsFromLayout(const Rect& bounds);
  // Takes new bounds: lays the children out again and runs Resized when the size changed.
  void ApplyBounds(const Rect& bounds);
  // Lays the children out in the client area. `moved`, a child that was just placed or aligned,
  // goes first among those at the same place.
  void AlignControls(Control* moved = nullptr);

 private:
  struct AnchorOrigin {
    Rect bounds;
    Size parent_size;
  };
  void RecordAnchorOrigin();
  void ParentResized();
  ui::backend::WidgetDesc Desc() const;
  void UpdateNativeTabOrder();
  void ScaleTree(int to, int from);
  void LayOutTree();
  void ParentPropertiesChanged();
  void ContextMenuAsked(std::optional<Point> at);

  ui::backend::WidgetKind kind_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  std::vector<Control*> tab_list_;  // the windowed children in tab order
  Rect bounds_;
  Align align_ = Align::kNone;
  ui::Anchors anchors_;
  std::optional<AnchorOrigin> anchor_origin_;
  std::string text_;
  std::string hint_;
  std::optional<bool> show_hint_;
  ui::Font font_;
  bool parent_font_ = true;
  Color color_ = kClBtnFace;
  bool parent_color_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  bool tab_stop_ = false;
  bool in_layout_ = false;
  ui::PopupMenu* popup_menu_ = nullptr;
  std::unique_ptr<ui::backend::Widget> peer_;
  ui::backend::WidgetDesc applied_;

  friend class Form;
};

}  // namespace dorvane::ui
