// Qt's backend as the program has it: in the module "qt-windows", loaded when a window is to be
// shown on a display that answers.
#include <memory>
#include <string>

#include "platform/linux/program_module.h"
#include "ui/framework/backend/linux/display_choice.h"
#include "ui/framework/backend/null/null_backend.h"

namespace dorvane::ui::backend {

std::unique_ptr<Backend> MakeQtBackend(const DisplayChoice& display) {
  const Result<const QtBackendModule*> module =
      platform::ProgramModuleTable<QtBackendModule>("qt-windows", "dorvane_qt_backend_module");
  // Without it no window can be shown, but every report still reaches standard error.
  if (!module) return MakeStderrBackend("no window can be shown: " + module.failure().Describe());
  return (*module)->make(display);
}

}  // namespace dorvane::ui::backend
