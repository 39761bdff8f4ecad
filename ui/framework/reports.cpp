/*
 * Builds and shows the two terminal error boxes. The text builders are kept separate from the Show
 * functions so that the texts can be formed without a backend. Every address is printed as 8
 * upper-case hex digits. ShowUnhandledError takes its address from its own return address and its
 * module name from the program file's name.
 */
#include "ui/framework/reports.h"

#include <cstdio>

#include "base/path.h"
#include "platform/filesystem.h"
#include "ui/framework/backend/backend.h"
#include "ui/framework/dispatch.h"

namespace dorvane::ui {

std::string StartupErrorText(uint32_t code_address) {
  // 48 bytes is more than the fixed text (21 characters) plus 8 digits and the terminator need.
  char text[48];
  std::snprintf(text, sizeof text, "Runtime error 217 at %08X",
                static_cast<unsigned>(code_address));
  return text;
}

std::string UnhandledErrorText(const std::string& class_name, const std::string& module,
                               uint32_t code_address, const std::string& message) {
  // Holds 8 hex digits and the terminator.
  char address[16];
  std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(code_address));
  return "Exception " + class_name + " in module " + module + " at " + address + ".\n" +
         ErrorBoxText(message);
}

void ShowStartupError(uint32_t code_address) {
  backend::CurrentBackend().MessageBox(nullptr, StartupErrorText(code_address), "Error",
                                       MessageButtons::kOk, MessageIcon::kError);
}

void ShowUnhandledError(const std::string& class_name, const std::string& message) {
  // Where the report was asked for stands for where the failure surfaced.
  const auto address =
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(__builtin_return_address(0)) & 0xFFFFFFFFu);
  // When the program's path is unknown, an empty path is passed on.
  const std::string module = FilePart(platform::ProgramFilePath().value_or(std::string()));
  backend::CurrentBackend().MessageBox(
      nullptr, UnhandledErrorText(class_name, module, address, message), "Application Error",
      MessageButtons::kOk, MessageIcon::kError);
}

}  // namespace dorvane::ui
