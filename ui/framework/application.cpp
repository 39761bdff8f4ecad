/*
 * Holds the one process-wide application: it owns every form, takes the first one added as the
 * main form, and Run shows that form, loops until Terminate, then destroys every form. A stack of
 * modal forms decides which forms take input and which form owns a message box. Dispatch runs
 * handlers so that exceptions become error boxes rather than escaping. Reset returns the state to
 * that of a fresh start between tests.
 */
#include "ui/framework/application.h"

#include <algorithm>
#include <exception>

#include "ui/framework/dispatch.h"

namespace dorvane::ui {

Application& Application::Instance() {
  static Application application;
  return application;
}

void Application::Initialize(const std::string& default_title) {
  title_ = default_title;
}

const Pixels& Application::Icon() {
  // Asked of the backend on first use only and cached until Reset.
  if (!icon_) icon_ = backend::CurrentBackend().ApplicationIcon();
  return *icon_;
}

void Application::AddForm(Owned<Form> form) {
  Form* raw = form.get();
  forms_.push_back(std::move(form));
  // Runs after the form is stored, so the application already owns it when its creation handlers
  // run.
  raw->AfterConstruction();
  // Only the first form added becomes the main form and gets its window created here.
  if (!main_form_) {
    main_form_ = raw;
    raw->HandleNeeded();
  }
}

void Application::Run() {
  if (!main_form_) return;
  // Showing goes through Dispatch, so a failure while showing becomes a message box rather than
  // leaving Run.
  Dispatch([this] { main_form_->ShowInState(backend::CurrentBackend().StartupShowState()); });
  // Terminate sets the flag and wakes the loop so the predicate is checked again.
  backend::CurrentBackend().RunLoop([this] { return terminated_; });
  DestroyForms();
}

void Application::Terminate() {
  terminated_ = true;
  backend::CurrentBackend().Wake();
}

MessageResult Application::MessageBox(const std::string& text, const std::string& caption,
                                      MessageButtons buttons, MessageIcon icon) {
  // The innermost modal form owns the box, otherwise the main form if it is showing, otherwise no
  // form does.
  Form* owner = ActiveForm();
  return backend::CurrentBackend().MessageBox(owner ? owner->Peer() : nullptr, text, caption,
                                              buttons, icon);
}

void Application::ShowException(const std::string& message) {
  MessageBox(ErrorBoxText(message), title_, MessageButtons::kOk, MessageIcon::kError);
}

Form* Application::ActiveForm() const {
  if (!modal_forms_.empty()) return modal_forms_.back();
  return main_form_ && main_form_->Showing() ? main_form_ : nullptr;
}

void Application::BeginModal(Form* form) {
  for (const auto& other : forms_) {
    if (other.get() != form && other->Peer()) other->Peer()->SetModalDisabled(true);
  }
  for (Form* other : modal_forms_) {
    if (other->Peer()) other->Peer()->SetModalDisabled(true);
  }
  modal_forms_.push_back(form);
}

void Application::EndModal(Form* form) {
  // Every entry for `form` is removed, even one not at the top of the stack.
  std::erase(modal_forms_, form);
  // Only the innermost modal form, or every form when none is left, takes input again.
  if (!modal_forms_.empty()) {
    if (modal_forms_.back()->Peer()) modal_forms_.back()->Peer()->SetModalDisabled(false);
    return;
  }
  for (const auto& other : forms_) {
    if (other->Peer()) other->Peer()->SetModalDisabled(false);
  }
}

void Application::DestroyForms() {
  // The newest first, as an owner frees what it owns.
  while (!forms_.empty()) {
    // The form moves out of the list and is destroyed at the end of each pass; main_form_ is
    // cleared first so it never points at a freed form.
    Owned<Form> form = std::move(forms_.back());
    forms_.pop_back();
    if (form.get() == main_form_) main_form_ = nullptr;
  }
  main_form_ = nullptr;
}

void Application::Reset() {
  DestroyForms();
  modal_forms_.clear();
  title_.clear();
  icon_.reset();
  terminated_ = false;
}

void Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    Application::Instance().ShowException(error.what());
  } catch (...) {
    Application::Instance().ShowException("Unknown failure");
  }
}

std::string ErrorBoxText(const std::string& message) {
  // Adds a period unless the last byte is '.', or a lower one such as '!', ',' or a space; "Disk
  // full" becomes "Disk full." and "Stopped!" stays as it is.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace dorvane::ui
