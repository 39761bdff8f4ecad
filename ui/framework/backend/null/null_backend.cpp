/*
 * Each NullWidget adds itself to its backend's list of peers and to its parent's children, and its
 * destructor undoes both and drops the backend's focus if it held it. Forms keep a window state
 * and the normal bounds to return to, and every Maximize, Minimize, Restore or placement reports
 * the result through the sink's NativePlaced. NullBackend answers message boxes and popup menus
 * from queues that tests fill beforehand, and RunLoop runs queued user actions as the user's
 * input.
 */
#include "ui/framework/backend/null/null_backend.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace dorvane::ui::backend {

NullWidget::NullWidget(NullBackend& backend, const WidgetDesc& desc, NullWidget* parent,
                       WidgetSink& sink)
    : backend_(backend), desc_(desc), parent_(parent), sink_(sink), normal_bounds_(desc.bounds) {
  if (parent_) parent_->children_.push_back(this);
  // Appended here, so widgets_ stays in creation order, which FindByText searches.
  backend_.widgets_.push_back(this);
}

NullWidget::~NullWidget() {
  if (backend_.focus_ == this) backend_.focus_ = nullptr;
  std::erase(backend_.widgets_, this);
  if (parent_) std::erase(parent_->children_, this);
  // Children that outlive this peer get a null parent, so their own destructors never erase from
  // this freed vector.
  for (NullWidget* child : children_) child->parent_ = nullptr;
}

void NullWidget::Apply(const WidgetDesc& desc) {
  // Only a form's changed bounds count as the program placing it; while maximized or minimized,
  // normal_bounds_ keeps the bounds Restore returns to.
  if (desc.Kind() == WidgetKind::kForm && desc.bounds != desc_.bounds) {
    ++placed_by_program_;
    if (window_state_ == ShowState::kNormal) normal_bounds_ = desc.bounds;
  }
  desc_ = desc;
}

void NullWidget::Show(ShowState state) {
  shown_ = true;
  show_state_ = state;
  // Goes through Maximize or Minimize so that the state change is reported as a window system
  // would report it.
  if (state == ShowState::kMaximized) Maximize();
  if (state == ShowState::kMinimized) Minimize();
}

void NullWidget::Hide() {
  shown_ = false;
  if (backend_.on_hide) backend_.on_hide(*this);
}

void NullWidget::Report() {
  sink_.NativePlaced(desc_.bounds, window_state_);
}

void NullWidget::UserPlaces(const Rect& bounds) {
  // Grows each side to at least the form's minimum: 100x50 with a minimum of 200x150 becomes
  // 200x150 at the same top left.
  const Size min = desc_.As<FormPart>().min_client;
  SystemPlaces({bounds.left, bounds.top, std::max(bounds.width, min.width),
                std::max(bounds.height, min.height)});
}

void NullWidget::SystemPlaces(const Rect& bounds) {
  window_state_ = ShowState::kNormal;
  desc_.bounds = normal_bounds_ = bounds;
  Report();
}

void NullWidget::Maximize() {
  // Saved only from the normal state, so maximizing a minimized form still restores to the bounds
  // from before it was minimized.
  if (window_state_ == ShowState::kNormal) normal_bounds_ = desc_.bounds;
  window_state_ = ShowState::kMaximized;
  const Size frame = backend_.FrameSize(desc_.As<FormPart>().border);
  const Rect& area = backend_.work_area;
  // The work area less the frame: with the default 1024x740 area and a non-dialog frame of 8x27,
  // the bounds become 0,0,1016,713.
  desc_.bounds = {area.left, area.top, area.width - frame.width, area.height - frame.height};
  Report();
}

void NullWidget::Minimize() {
  if (window_state_ == ShowState::kNormal) normal_bounds_ = desc_.bounds;
  window_state_ = ShowState::kMinimized;
  Report();
}

void NullWidget::Restore() {
  window_state_ = ShowState::kNormal;
  desc_.bounds = normal_bounds_;
  Report();
}

void NullWidget::SetFocus() {
  // Refocusing the focused peer reports nothing; otherwise the old peer hears of its loss before
  // the new one of its gain.
  if (backend_.focus_ == this) return;
  NullWidget* old = backend_.focus_;
  backend_.focus_ = this;
  if (old) old->sink_.NativeFocusChanged(false);
  sink_.NativeFocusChanged(true);
}

bool NullWidget::Focused() const {
  return backend_.focus_ == this;
}

std::unique_ptr<Widget> NullBackend::CreateWidget(const WidgetDesc& desc, Widget* parent,
                                                  WidgetSink& sink) {
  return std::make_unique<NullWidget>(*this, desc, static_cast<NullWidget*>(parent), sink);
}

Size NullBackend::TextExtent(const Font& font, const std::string& text) {
  const int em = std::abs(font.height);
  // For a font height of -11: em is 11 and the height 11 + 15/6 = 13; a five-character text, "&"
  // removed, is 30 wide.
  return {static_cast<int>(StripAccelerator(text).size()) * 6, em + (em + 4) / 6};
}

Size NullBackend::FrameSize(FormBorder border) {
  // Classic Windows metrics: a 3 or 4 pixel frame and an 18 pixel caption with its line.
  return border == FormBorder::kDialog ? Size{6, 25} : Size{8, 27};
}

Pixels NullBackend::ApplicationIcon() {
  Pixels icon{32, 32, std::vector<uint32_t>(32 * 32, 0xFF000080u)};
  return icon;
}

MessageResult NullBackend::MessageBox(Widget* owner, const std::string& text,
                                      const std::string& caption, MessageButtons buttons,
                                      MessageIcon icon) {
  message_boxes.push_back({text, caption, buttons, icon, owner != nullptr});
  // Queued answers are used in order, one per box; with none left the answer is kOk.
  if (!message_box_answers.empty()) {
    MessageResult answer = message_box_answers.front();
    message_box_answers.pop_front();
    return answer;
  }
  return MessageResult::kOk;
}

int NullBackend::TrackPopupMenu(Widget& owner, Point at, const std::vector<MenuEntry>& entries) {
  popup_menus.push_back({static_cast<NullWidget*>(&owner), at, entries});
  if (menu_choices.empty()) return -1;
  const std::string choice = std::move(menu_choices.front());
  menu_choices.pop_front();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    // The first non-separator entry with that text decides; a disabled one dismisses the menu.
    if (entry.text == choice && !entry.separator) return entry.enabled ? static_cast<int>(i) : -1;
  }
  return -1;
}

void NullBackend::RunLoop(const std::function<bool()>& done) {
  while (!done()) {
    if (user_actions.empty()) {
      // Throwing here ends a test that would otherwise wait forever.
      throw std::logic_error("the message loop waits for input that no test action gives");
    }
    std::function<void()> action = std::move(user_actions.front());
    user_actions.pop_front();
    action();
  }
}

NullWidget* NullBackend::FindByText(const std::string& text) const {
  for (NullWidget* widget : widgets_) {
    if (widget->Desc().text == text) return widget;
  }
  return nullptr;
}

}  // namespace dorvane::ui::backend
