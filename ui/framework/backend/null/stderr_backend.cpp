#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/backend/null/null_backend.h"

namespace dorvane::ui::backend {
namespace {

void WriteLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

class StderrBackend : public NullBackend {
 public:
  explicit StderrBackend(std::string reason) : reason_(std::move(reason)) {}

  std::string WindowlessReason() override { return reason_; }

  MessageResult MessageBox(Widget* owner, const std::string& text, const std::string& caption,
                           MessageButtons buttons, MessageIcon icon) override {
    WriteLine(caption + ": " + text);
    return NullBackend::MessageBox(owner, text, caption, buttons, icon);
  }

  // Reports each shown form and closes it, as a user who read it would.
  void RunLoop(const std::function<bool()>& done) override {
    while (!done()) {
      NullWidget* form = ShownForm();
      if (!form) return;
      Report(*form);
      form->Sink().NativeCloseRequested();
      if (form->Shown() && !done()) return;  // it would not close: nobody is there to insist
    }
  }

 private:
  NullWidget* ShownForm() const {
    for (auto it = Widgets().rbegin(); it != Widgets().rend(); ++it) {
      if ((*it)->Desc().Kind() == WidgetKind::kForm && (*it)->Shown()) return *it;
    }
    return nullptr;
  }

  // The caption, then the visible texts in reading order (top to bottom, left to right), the
  // caption's repeats left out.
  static void Report(const NullWidget& form) {
    WriteLine(form.Desc().text);
    ReportChildren(form, form.Desc().text);
  }

  static void ReportChildren(const NullWidget& parent, const std::string& caption) {
    std::vector<const NullWidget*> children(parent.Children().begin(), parent.Children().end());
    std::stable_sort(children.begin(), children.end(),
                     [](const NullWidget* a, const NullWidget* b) {
                       const Rect& ra = a->Desc().bounds;
                       const Rect& rb = b->Desc().bounds;
                       return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
                     });
    for (const NullWidget* widget : children) {
      const WidgetDesc& desc = widget->Desc();
      if (!desc.visible) continue;
      if (desc.Kind() == WidgetKind::kLabel || desc.Kind() == WidgetKind::kStaticText) {
        // As the program set it: a console has no underlined accelerators to turn "&" into.
        if (!desc.text.empty() && desc.text != caption) WriteLine(desc.text);
      }
      ReportChildren(*widget, caption);
    }
  }

  std::string reason_;
};

}  // namespace

std::unique_ptr<Backend> MakeStderrBackend(const std::string& reason) {
  return std::make_unique<StderrBackend>(reason);
}

}  // namespace dorvane::ui::backend
