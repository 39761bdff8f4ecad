#pragma once

#include <string>

#include "ui/framework/control.h"

namespace dorvane::ui {

class BitBtn;

// The screen density the windows are designed at.
inline constexpr int kDesignPixelsPerInch = 96;

// Where a form appears when it is shown.
enum class FormPosition { kDesigned, kScreenCenter };

// A top-level window. Left and Top are its outer position on the screen, Width and Height its
// outer size; ClientWidth and ClientHeight its inside, where its controls lie. Once shown, the
// window system owns the place and the size: the form reads back every move, resize, maximize and
// restore, and its bounds are always what the user sees (the last normal ones while minimized).
class Form : public Control {
 public:
  explicit Form(Component* owner);
  ~Form() override;

  // Makes a form of class T owned by `owner` (which frees it, unless the holder does first) and
  // runs its creation handler: how a form other than the application's is made.
  template <class T>
  static Owned<T> Create(Component* owner) {
    Owned<T> form(new T(owner));
    form->AfterConstruction();
    return form;
  }

  int ClientWidth() const { return ClientRect().width; }
  int ClientHeight() const { return ClientRect().height; }
  void SetClientSize(int width, int height);
  Rect ClientRect() const override;

  // The smallest client size at which no control hides another, at the design density (scaled
  // with the form); 0 x 0 for none. The user cannot make a sizeable form smaller, unless the
  // screen's work area is smaller still.
  void SetMinClientSize(int width, int height);
  // The limit as it holds now: scaled to the form's density, and no larger than the work area.
  Size MinClientSize() const;

  FormBorder BorderStyle() const { return border_; }
  void SetBorderStyle(FormBorder border);
  FormPosition Position() const { return position_; }
  void SetPosition(FormPosition position) { position_ = position; }

  // The control that has the focus while the form is active, or gets it when the form is shown.
  Control* ActiveControl() const { return active_; }
  void SetActiveControl(Control* control);
  // The control whose peer has the keyboard focus, or nullptr.
  Control* FocusedControl() const { return focused_; }

  // The control whose menu the menu key and Shift+F10 open when neither the focused control nor
  // its parents have one: a picture, say, which never takes the focus. nullptr for none.
  Control* KeyboardMenuControl() const { return keyboard_menu_control_; }
  void SetKeyboardMenuControl(Control* control) { keyboard_menu_control_ = control; }

  // The name the system gives the screen the form lies on (see Backend::ScreenName); "" while the
  // form has no window or the system names none.
  std::string ScreenName() const;

  bool Showing() const { return showing_; }
  // Normal, minimized or maximized, as the window system last reported.
  ShowState WindowState() const { return window_state_; }
  void Show();
  void Hide();
  // Closes the form: a modal form ends its modal display with Cancel; the application's main form
  // ends the application; any other form is hidden.
  void Close();
  // Shows the form and dispatches until it is closed; returns how it ended.
  MessageResult ShowModal();
  MessageResult ModalResult() const { return modal_result_; }
  void SetModalResult(MessageResult result);
  bool Modal() const { return modal_; }

  // Enter and Escape: Enter clicks the focused button, or else the default button; Escape clicks
  // the cancel button. Returns whether a button took the key.
  bool DialogKey(ui::backend::DialogKey key);

  NotifyEvent OnCreate;
  NotifyEvent OnDestroy;

  // The framework's part of creating a form, run by the application after the constructor: the
  // creation handler.
  void AfterConstruction();
  // Makes sure the native window exists (hidden until shown).
  void HandleNeeded();
  // Shows the form in `state`; the message loop does this for the main form.
  void ShowInState(ShowState state);

 protected:
  void FillDesc(ui::backend::WidgetDesc& desc) const override;
  Rect ScaledBounds(int to, int from) const override;
  void BeforeDestruction() override;

  void NativeCloseRequested() override;
  bool NativeDialogKey(ui::backend::DialogKey key) override;
  void NativePlaced(const Rect& bounds, ShowState state) override;
  void NativeDensityChanged(int pixels_per_inch, const Rect& suggested) override;

 private:
  friend class Control;
  friend class BitBtn;
  void FocusMoved(Control* control);
  void ControlRemoved(Control* control);
  void UpdateDefaultFrames();
  Size FrameSize() const;
  // Moved, and shrunk where need be, into the work area of the screen it is to open on, so that
  // its title bar and every control can be reached.
  void FitWorkArea();
  // The part of the frame around the shown window that FrameSize does not count: a window
  // manager's own frame.
  Size UnknownFrame() const;
  Control* FirstFocusable(Control* container) const;
  std::vector<BitBtn*> Buttons() const;

  FormBorder border_ = FormBorder::kSizeable;
  FormPosition position_ = FormPosition::kDesigned;
  Size min_client_;   // at the design density
  Rect work_area_{};  // where the form last opened, less a window manager's frame; empty before
  // Shown before the window system drew its frame: fitted again once it has.
  bool fit_when_framed_ = false;

  Control* active_ = nullptr;
  Control* focused_ = nullptr;
  Control* keyboard_menu_control_ = nullptr;
  bool showing_ = false;
  ShowState window_state_ = ShowState::kNormal;
  int pixels_per_inch_ = kDesignPixelsPerInch;  // the density the form is laid out for
  bool modal_ = false;
  bool destroying_ = false;
  MessageResult modal_result_ = MessageResult::kNone;
};

}  // namespace dorvane::ui
