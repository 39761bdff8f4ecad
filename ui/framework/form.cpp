/*
 * Implements the top-level window. It keeps the outer bounds and the client area consistent
 * through the backend's frame size, scales the layout to the screen density at creation and on
 * density changes, and fits the window into the work area when shown and again once a window
 * manager's frame is known. Show, Hide, Close and ShowModal drive visibility; ShowModal runs a
 * nested backend loop until SetModalResult sets a result or the application terminates. The focus
 * pointers feed the default-button frames and Enter/Escape handling, and ControlRemoved clears
 * them when a control goes away.
 */
#include "ui/framework/form.h"

#include <algorithm>

#include "base/errors.h"
#include "ui/framework/application.h"
#include "ui/framework/dispatch.h"
#include "ui/framework/std_controls.h"

namespace dorvane::ui {

Form::Form(Component* owner) : Control(owner, backend::WidgetKind::kForm) {
  visible_ = false;  // until shown
}

Form::~Form() {
  Application& application = Application::Instance();
  // std::erase removes every occurrence of this form, so the application's modal list keeps no
  // pointer to it once it is destroyed.
  std::erase(application.modal_forms_, this);
}

Size Form::FrameSize() const {
  return backend::CurrentBackend().FrameSize(border_);
}

Rect Form::ClientRect() const {
  const Size frame = FrameSize();
  // The client size is the outer size less the frame, clamped at 0: a 200 x 100 form with an 8 x
  // 31 frame has a 192 x 69 client area.
  return {0, 0, std::max(0, Width() - frame.width), std::max(0, Height() - frame.height)};
}

void Form::SetClientSize(int width, int height) {
  const Size frame = FrameSize();
  // The position stays; only the outer size changes, to the requested client size plus the frame.
  SetBounds(Left(), Top(), width + frame.width, height + frame.height);
}

void Form::SetMinClientSize(int width, int height) {
  min_client_ = {width, height};
  Changed();
}

Size Form::MinClientSize() const {
  // min_client_ stays at the design density and is scaled to the current density on every call, so
  // a density change needs no update here.
  Size min{ScaledBy(min_client_.width, pixels_per_inch_, kDesignPixelsPerInch),
           ScaledBy(min_client_.height, pixels_per_inch_, kDesignPixelsPerInch)};
  // Once a work area is known, the limit is capped to it less the frame: a 1000-wide work area and
  // a 16-wide frame cap the minimum width at 984.
  if (work_area_.width > 0 && work_area_.height > 0) {
    const Size frame = FrameSize();
    min.width = std::min(min.width, std::max(0, work_area_.width - frame.width));
    min.height = std::min(min.height, std::max(0, work_area_.height - frame.height));
  }
  return min;
}

Size Form::UnknownFrame() const {
  // Without a native window there is no drawn frame to compare.
  if (!Peer()) return {};
  const Size frame = FrameSize();
  const Size drawn = backend::CurrentBackend().DrawnFrameSize(*Peer(), border_);
  // Clamped at 0, so a drawn frame smaller than FrameSize counts as no extra frame.
  return {std::max(0, drawn.width - frame.width), std::max(0, drawn.height - frame.height)};
}

void Form::FitWorkArea() {
  // Bounds hold the frame FrameSize knows of; a window manager's own frame comes on top.
  const Size extra = UnknownFrame();
  const Rect outer{Left(), Top(), Width() + extra.width, Height() + extra.height};
  const Rect area = backend::CurrentBackend().WorkArea(outer);
  // A work area of no size leaves both the bounds and work_area_ untouched.
  if (area.width <= 0 || area.height <= 0) return;
  work_area_ = {area.left, area.top, area.width - extra.width, area.height - extra.height};
  const int width = std::min(outer.width, area.width);
  const int height = std::min(outer.height, area.height);
  // The top-left corner last, so that a window larger than the area keeps its title bar in it.
  const int left = std::max(std::min(Left(), area.left + area.width - width), area.left);
  const int top = std::max(std::min(Top(), area.top + area.height - height), area.top);
  // The extra frame is taken off again, because the bounds exclude it.
  SetBounds(left, top, width - extra.width, height - extra.height);
}

void Form::SetBorderStyle(FormBorder border) {
  // The client area is read under the old border, so it keeps its size and the outer size follows
  // the new frame.
  const Rect client = ClientRect();
  border_ = border;
  SetClientSize(client.width, client.height);
  Changed();
}

void Form::FillDesc(backend::WidgetDesc& desc) const {
  const Rect client = ClientRect();
  // The description carries the outer position but the client size.
  desc.bounds = {Left(), Top(), client.width, client.height};
  desc.Fill(
      backend::FormPart{border_, border_ == FormBorder::kSizeable ? MinClientSize() : Size{}});
}

Rect Form::ScaledBounds(int to, int from) const {
  const Rect client = ClientRect();
  const Size frame = FrameSize();
  // Only the client area scales; the frame is added back unscaled, as FrameSize depends on the
  // border alone.
  return {Left(), Top(), ScaledBy(client.width, to, from) + frame.width,
          ScaledBy(client.height, to, from) + frame.height};
}

void Form::AfterConstruction() {
  // Designed at 96 pixels per inch; on a denser screen the form grows with it, fonts and all.
  const int density = backend::CurrentBackend().PixelsPerInch();
  // A backend that reports no density leaves the form at its design layout; OnCreate then fires
  // after any scaling.
  if (density > 0) {
    ScaleBy(density, pixels_per_inch_);
    pixels_per_inch_ = density;
  }
  Fire(OnCreate);
}

void Form::BeforeDestruction() {
  // Set before OnDestroy fires, so it already holds while the handler runs.
  destroying_ = true;
  Fire(OnDestroy);
}

void Form::HandleNeeded() {
  CreatePeers();
}

void Form::Show() {
  ShowInState(ShowState::kNormal);
}

void Form::ShowInState(ShowState state) {
  // The native windows exist before placing, so UnknownFrame and Peer()->Show have a window to
  // use.
  HandleNeeded();
  if (position_ == FormPosition::kScreenCenter) {
    const Size screen = backend::CurrentBackend().ScreenSize();
    SetBounds((screen.width - Width()) / 2, (screen.height - Height()) / 2, Width(), Height());
  }
  FitWorkArea();
  // No extra frame known yet means the window manager has not framed the window; NativePlaced fits
  // once more when it has.
  fit_when_framed_ = UnknownFrame() == Size{};
  visible_ = true;
  showing_ = true;
  Changed();
  Peer()->Show(state);
  // The remembered control gets the focus only if it can still take it; otherwise the first
  // focusable tab stop in tab order does.
  Control* target = active_ && active_->CanFocus() ? active_ : FirstFocusable(this);
  if (target) {
    active_ = target;
    if (target->Peer()) target->Peer()->SetFocus();
  }
  UpdateDefaultFrames();
}

void Form::Hide() {
  // Hiding a form that is not showing does nothing, so no Changed call and no peer call follow.
  if (!showing_) return;
  visible_ = false;
  showing_ = false;
  Changed();
  if (Peer()) Peer()->Hide();
}

void Form::Close() {
  // A modal form is not hidden here: the guard in ShowModal hides it after the loop returns.
  if (modal_) {
    SetModalResult(MessageResult::kCancel);
    return;
  }
  Application& application = Application::Instance();
  if (application.MainForm() == this) application.Terminate();
  Hide();
}

MessageResult Form::ShowModal() {
  // Rejects a form that is already shown, disabled or modal.
  if (showing_ || !Enabled() || modal_) {
    throw Error("EInvalidOperation", "Cannot make a visible window modal");
  }
  Application& application = Application::Instance();
  // Reset, so a result left from an earlier run does not end the loop at once.
  modal_result_ = MessageResult::kNone;
  modal_ = true;
  application.BeginModal(this);
  struct Restore {
    Form& form;
    Application& application;
    // The other forms take input again before this one goes: the window system activates the
    // next window when the active one is hidden, and a disabled one cannot be it.
    ~Restore() {
      application.EndModal(&form);
      form.Hide();
      form.modal_ = false;
    }
  } restore{*this, application};
  ShowInState(ShowState::kNormal);
  backend::CurrentBackend().RunLoop(
      [&] { return modal_result_ != MessageResult::kNone || application.Terminated(); });
  // Termination without a result reports Cancel.
  if (modal_result_ == MessageResult::kNone) modal_result_ = MessageResult::kCancel;
  return modal_result_;
}

void Form::SetModalResult(MessageResult result) {
  modal_result_ = result;
  // Wake lets the waiting RunLoop check its condition again; kNone, or a form that is not modal,
  // wakes nothing.
  if (modal_ && result != MessageResult::kNone) backend::CurrentBackend().Wake();
}

std::string Form::ScreenName() const {
  return Peer() ? backend::CurrentBackend().ScreenName(*Peer()) : std::string();
}

void Form::SetActiveControl(Control* control) {
  // nullptr is accepted and clears the active control.
  if (control && control->ParentForm() != this) {
    throw Error("EInvalidOperation", "The control lies on another window");
  }
  active_ = control;
  // The focus moves at once only while showing; otherwise ShowInState gives it to active_ later.
  if (showing_ && control && control->Peer()) control->Peer()->SetFocus();
}

void Form::FocusMoved(Control* control) {
  focused_ = control;
  // The form itself taking the focus keeps active_, so the last control can get the focus back.
  if (control != this) active_ = control;
  UpdateDefaultFrames();
}

void Form::ControlRemoved(Control* control) {
  // Walks up the ancestors, so removing a container also clears a pointer to any control inside
  // it.
  for (Control* c = active_; c; c = c->Parent()) {
    if (c == control) active_ = nullptr;
  }
  for (Control* c = focused_; c; c = c->Parent()) {
    if (c == control) focused_ = nullptr;
  }
  for (Control* c = keyboard_menu_control_; c; c = c->Parent()) {
    if (c == control) keyboard_menu_control_ = nullptr;
  }
}

Control* Form::FirstFocusable(Control* container) const {
  // Depth-first in tab order; a child that cannot take the focus is still searched for focusable
  // controls inside it.
  for (Control* c : container->tab_list_) {
    if (c->CanFocus() && c->TabStop()) return c;
    if (Control* inner = FirstFocusable(c)) return inner;
  }
  return nullptr;
}

std::vector<BitBtn*> Form::Buttons() const {
  std::vector<BitBtn*> buttons;
  std::vector<const Control*> pending{this};
  while (!pending.empty()) {
    const Control* c = pending.back();
    pending.pop_back();
    // Every descendant is visited, not only direct children, so buttons inside panels count too.
    for (auto it = c->Controls().rbegin(); it != c->Controls().rend(); ++it) {
      if (auto* button = dynamic_cast<BitBtn*>(*it)) buttons.push_back(button);
      pending.push_back(*it);
    }
  }
  return buttons;
}

void Form::UpdateDefaultFrames() {
  const bool button_focused = focused_ && focused_->IsButton();
  for (BitBtn* button : Buttons()) {
    // A focused button carries the frame; while a non-button has the focus, the default buttons
    // carry it.
    button->SetDefaultFrame(focused_ == button || (button->Default() && !button_focused));
  }
}

bool Form::DialogKey(backend::DialogKey key) {
  BitBtn* target = nullptr;
  // Enter on a focused button that can take the focus clicks that button, whether or not it is the
  // default.
  if (key == backend::DialogKey::kEnter && focused_ && focused_->IsButton() &&
      focused_->CanFocus()) {
    target = dynamic_cast<BitBtn*>(focused_);
  }
  if (!target) {
    for (BitBtn* button : Buttons()) {
      // Otherwise the first Default button (Enter) or Cancel button (Escape), in Buttons' order,
      // that can take the focus.
      const bool wanted = key == backend::DialogKey::kEnter ? button->Default() : button->Cancel();
      if (wanted && button->CanFocus()) {
        target = button;
        break;
      }
    }
  }
  if (!target) {
    // No button wants Enter: the focused control may (a directory list opens its entry).
    if (key != backend::DialogKey::kEnter || !focused_ || !focused_->CanFocus()) return false;
    bool used = false;
    Control* focused = focused_;
    Dispatch([&used, focused] { used = focused->ReturnPressed(); });
    return used;
  }
  Dispatch([target] { target->Click(); });
  return true;
}

void Form::NativeCloseRequested() {
  // The close request goes through Close, so a modal form ends with Cancel and the main form ends
  // the application.
  Dispatch([this] { Close(); });
}

bool Form::NativeDialogKey(backend::DialogKey key) {
  return DialogKey(key);
}

// Moved to a screen of another density: laid out again for it, where the system suggests.
void Form::NativeDensityChanged(int pixels_per_inch, const Rect& suggested) {
  // A density of zero or less, or the current one, changes nothing.
  if (pixels_per_inch <= 0 || pixels_per_inch == pixels_per_inch_) return;
  ScaleBy(pixels_per_inch, pixels_per_inch_);
  pixels_per_inch_ = pixels_per_inch;
  // Keeps the scaled size and takes only the suggested position.
  SetBounds(suggested.left, suggested.top, Width(), Height());
}

void Form::NativePlaced(const Rect& bounds, ShowState state) {
  window_state_ = state;
  // A minimized report leaves the bounds alone, so they keep the last normal ones.
  if (state == ShowState::kMinimized) return;
  const Size frame = FrameSize();
  // The peer reports client bounds; the frame is added to compare them with the outer bounds.
  const Rect outer{bounds.left, bounds.top, bounds.width + frame.width,
                   bounds.height + frame.height};
  // The peer shows these bounds already: taking them must not send them back, or the window would
  // be put where the form last placed it.
  applied_.bounds = bounds;
  if (outer != BoundsRect()) ApplyBounds(outer);
  // A window manager's frame is known only once it has framed the shown window: the window is
  // fitted again then, once, so that its frame too lies within the work area.
  if (fit_when_framed_ && showing_ && state == ShowState::kNormal && UnknownFrame() != Size{}) {
    // Cleared first, so the fit runs only once per show.
    fit_when_framed_ = false;
    FitWorkArea();
  }
}

}  // namespace dorvane::ui
