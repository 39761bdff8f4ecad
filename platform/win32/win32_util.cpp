#include "platform/win32/win32_util.h"

namespace dorvane::platform::win32 {

std::string WindowsErrorText(DWORD code) {
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = length != 0 && text != nullptr ? std::string(text, length) : std::string();
  if (text != nullptr) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  if (message.empty()) {
    char number[32];
    wsprintfA(number, "Error %08lX", code);
    message = number;
  }
  return message;
}

Failure WindowsError(std::string context, DWORD code) {
  FailureKind kind = FailureKind::kOther;
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) kind = FailureKind::kNotFound;
  if (code == ERROR_ACCESS_DENIED) kind = FailureKind::kAccessDenied;
  return Failure{std::move(context), WindowsErrorText(code), kind, static_cast<long>(code)};
}

}  // namespace dorvane::platform::win32
