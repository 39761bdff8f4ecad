#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/backend/backend.h"

// A backend without native windows: peers only record what the framework told them. Tests use it
// to run windows headless; the Linux build without a display builds on it to write its reports to
// standard error.
namespace dorvane::ui::backend {

class NullBackend;

class NullWidget : public Widget {
 public:
  NullWidget(NullBackend& backend, const WidgetDesc& desc, NullWidget* parent, WidgetSink& sink);
  ~NullWidget() override;

  void Apply(const WidgetDesc& desc) override;
  void SetFocus() override;
  void Show(ShowState state) override;
  void Hide() override;
  void SetModalDisabled(bool disabled) override { modal_disabled_ = disabled; }
  void* Handle() override { return this; }

  const WidgetDesc& Desc() const { return desc_; }
  WidgetSink& Sink() const { return sink_; }
  NullWidget* Parent() const { return parent_; }
  const std::vector<NullWidget*>& Children() const { return children_; }
  bool Shown() const { return shown_; }
  ShowState LastShowState() const { return show_state_; }
  bool ModalDisabled() const { return modal_disabled_; }
  bool Focused() const;
  // How often the framework placed the window (new bounds in Apply) since it was created.
  int PlacedByProgram() const { return placed_by_program_; }

  // What the user or the window system does to a form: moves or resizes it (`bounds` as in
  // WidgetDesc), maximizes it to the backend's work area, minimizes it, restores it to the bounds
  // it had before. Each reports to the framework as a native window system does.
  void UserPlaces(const Rect& bounds);
  // The same, but a size below the form's minimum is kept as asked: as a window system places a
  // window on a screen smaller than it.
  void SystemPlaces(const Rect& bounds);
  void Maximize();
  void Minimize();
  void Restore();

  // What the user's pointer does to a peer that follows it, reported as a native peer reports it
  // (see WidgetSink): comes over it, moves off it while the button is held (the peer keeps the
  // captured pointer), goes away, presses and releases the left button inside or outside, and the
  // system taking the captured pointer away.
  void PointerEnters() { sink_.NativePointerMoved(true); }
  void PointerMovesOff() { sink_.NativePointerMoved(false); }
  void PointerLeaves() { sink_.NativePointerLeft(); }
  void PointerPresses() { sink_.NativePointerPressed(); }
  void PointerReleases(bool inside) { sink_.NativePointerReleased(inside); }
  void CaptureLost() { sink_.NativePointerCancelled(); }
  // The right mouse button at `at` in the peer, or the menu key (nothing) while it has the focus.
  void ContextMenuAsked(std::optional<Point> at) { sink_.NativeContextMenu(at); }

 private:
  void Report();

  NullBackend& backend_;
  WidgetDesc desc_;
  NullWidget* parent_;
  WidgetSink& sink_;
  std::vector<NullWidget*> children_;
  bool shown_ = false;
  bool modal_disabled_ = false;
  ShowState show_state_ = ShowState::kNormal;
  ShowState window_state_ = ShowState::kNormal;
  Rect normal_bounds_;
  int placed_by_program_ = 0;
};

class NullBackend : public Backend {
 public:
  struct MessageBoxCall {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
    bool had_owner;
  };

  struct PopupMenuCall {
    NullWidget* owner;
    Point at;
    std::vector<MenuEntry> entries;
  };

  std::unique_ptr<Widget> CreateWidget(const WidgetDesc& desc, Widget* parent,
                                       WidgetSink& sink) override;
  void SetTabOrder(const std::vector<Widget*>&) override {}
  // Every character 6 pixels wide, a line of font height -11 13 pixels high.
  Size TextExtent(const Font& font, const std::string& text) override;
  Size FrameSize(FormBorder border) override;
  // FrameSize and a window manager's frame around it.
  Size DrawnFrameSize(Widget&, FormBorder border) override {
    const Size frame = FrameSize(border);
    return {frame.width + manager_frame.width, frame.height + manager_frame.height};
  }
  // The frame a window manager draws around each form beyond FrameSize (none unless set).
  Size manager_frame;
  Size ScreenSize() override { return screen_size; }
  Rect WorkArea(const Rect&) override { return work_area; }
  Size screen_size{1024, 768};
  int PixelsPerInch() override { return pixels_per_inch; }
  double DevicePixelRatio() override { return device_pixel_ratio; }
  int pixels_per_inch = 96;
  double device_pixel_ratio = 1.0;
  // Where forms open and maximized ones go: the screen less a task bar at its foot.
  Rect work_area{0, 0, 1024, 740};
  Pixels ApplicationIcon() override;
  MessageResult MessageBox(Widget* owner, const std::string& text, const std::string& caption,
                           MessageButtons buttons, MessageIcon icon) override;
  // Records the menu and answers with the next of `menu_choices`: the entry of that text, as the
  // user would choose it. Nothing queued, no such entry, a separator or a disabled entry: -1, the
  // menu dismissed.
  int TrackPopupMenu(Widget& owner, Point at, const std::vector<MenuEntry>& entries) override;
  std::string ScreenName(Widget&) override { return screen_name; }
  std::string screen_name = "NULL-1";
  ShowState StartupShowState() override { return startup_show_state; }
  void SetBusy(bool busy) override { busy_changes.push_back(busy); }
  // Each SetBusy, in order.
  std::vector<bool> busy_changes;
  // Runs the queued user actions one by one until `done`; fails when `done` is still false and
  // nothing is queued, since a real loop would wait for the user there forever.
  void RunLoop(const std::function<bool()>& done) override;
  void Wake() override {}

  // The peers that exist, in creation order.
  const std::vector<NullWidget*>& Widgets() const { return widgets_; }
  // The peer whose text is `text`, or nullptr.
  NullWidget* FindByText(const std::string& text) const;
  NullWidget* Focus() const { return focus_; }

  // What the user does next while a loop runs.
  std::deque<std::function<void()>> user_actions;
  // Message boxes shown, and the answers they get (the first button when none is queued).
  std::vector<MessageBoxCall> message_boxes;
  std::deque<MessageResult> message_box_answers;
  // Popup menus shown, and the texts of the entries the user chooses in them.
  std::vector<PopupMenuCall> popup_menus;
  std::deque<std::string> menu_choices;
  ShowState startup_show_state = ShowState::kNormal;
  // Runs as a form's peer is hidden, for tests of what holds at that moment.
  std::function<void(NullWidget&)> on_hide;

 private:
  friend class NullWidget;
  std::vector<NullWidget*> widgets_;
  NullWidget* focus_ = nullptr;
};

}  // namespace dorvane::ui::backend

namespace dorvane::ui::backend {

// The backend of a run without a window (a Linux build without a display, or a run that nobody
// watches): message boxes and the texts of a shown form go to standard error, and a shown form
// counts as closed at once. `reason` is its WindowlessReason: why there is no window.
std::unique_ptr<Backend> MakeStderrBackend(const std::string& reason = "no display");

}  // namespace dorvane::ui::backend
