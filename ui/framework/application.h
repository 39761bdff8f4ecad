#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/component.h"
#include "ui/framework/form.h"
#include "ui/framework/types.h"

namespace dorvane::ui {

// The application object: the title and icon, the forms, the message loop, message boxes and the
// standard error box.
class Application {
 public:
  static Application& Instance();

  // Sets the default title (the program's name). The native side is readied by the first form or
  // message: a run that shows none never loads it.
  void Initialize(const std::string& default_title);

  // The caption of the error boxes and the product name of the about box.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  // The program's main icon, 32 x 32.
  const Pixels& Icon();
  void SetIcon(const Pixels& icon) { icon_ = icon; }

  // Creates a form owned by the application and returns it: its constructor (the owner nullptr,
  // then `args`), then its creation handler. The first form created becomes the main form, and its
  // native window is made at once (hidden).
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    Owned<T> form(new T(nullptr, std::forward<Args>(args)...));
    T* created = form.get();
    AddForm(Owned<Form>(form.release()));
    return created;
  }
  // The same, setting `reference` before the creation handler runs.
  template <class T>
  void CreateForm(T*& reference) {
    Owned<T> form(new T(nullptr));
    reference = form.get();
    AddForm(Owned<Form>(form.release()));
  }

  Form* MainForm() const { return main_form_; }

  // Shows the main form (in the state the system asked for) and dispatches until the application
  // terminates; then frees the forms, as the program ends. Returns at once when there is no form.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // A message box over the active form; returns the button that ended it.
  MessageResult MessageBox(const std::string& text, const std::string& caption,
                           MessageButtons buttons, MessageIcon icon = MessageIcon::kNone);

  // The standard error box for a failure's message: the text by ErrorBoxText, the title as
  // caption, an error icon, OK.
  void ShowException(const std::string& message);

  // The form that message boxes belong to: the innermost modal form, else the main form.
  Form* ActiveForm() const;

  // Frees the forms and forgets title, icon and state: a fresh application, for tests.
  void Reset();

 private:
  friend class Form;
  Application() = default;
  void AddForm(Owned<Form> form);
  void BeginModal(Form* form);
  void EndModal(Form* form);
  void DestroyForms();

  std::string title_;
  std::optional<Pixels> icon_;
  std::vector<Owned<Form>> forms_;
  std::vector<Form*> modal_forms_;
  Form* main_form_ = nullptr;
  bool terminated_ = false;
};

}  // namespace dorvane::ui
