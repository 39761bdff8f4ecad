/*
 * Implements the Win32 helpers: two-pass text conversion between a code page and UTF-16, and
 * turning an error code into readable text and a Failure with a kind.
 */
#include "platform/win32/win32_util.h"

namespace dorvane::platform::win32 {

std::optional<std::wstring> Widen(std::string_view text, UINT code_page, DWORD flags) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  // The first call passes no buffer and only measures the result; zero means the system refused
  // the text, so nothing is returned.
  const int wide_size = ::MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
  if (wide_size <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  ::MultiByteToWideChar(code_page, flags, text.data(), size, wide.data(), wide_size);
  return wide;
}

std::optional<std::string> Narrow(std::wstring_view wide, UINT code_page, DWORD flags,
                                  BOOL* substituted) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int narrow_size =
      ::WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr, substituted);
  if (narrow_size <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(narrow_size), '\0');
  ::WideCharToMultiByte(code_page, flags, wide.data(), size, text.data(), narrow_size, nullptr,
                        substituted);
  return text;
}

std::string WindowsErrorText(DWORD code) {
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the buffer itself, so it is freed
  // with LocalFree whether or not any text was copied from it.
  std::string message = length != 0 && text != nullptr ? std::string(text, length) : std::string();
  if (text != nullptr) ::LocalFree(text);
  // The trailing CR and LF characters the system appends are removed.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  if (message.empty()) {
    char number[32];
    // For example, code 5 with no system text gives "Error 00000005".
    wsprintfA(number, "Error %08lX", code);
    message = number;
  }
  return message;
}

Failure WindowsError(std::string context, DWORD code) {
  FailureKind kind = FailureKind::kOther;
  // Only the not-found and access-denied codes get a kind of their own; every other code stays
  // kOther, and the raw code is kept in the failure.
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) kind = FailureKind::kNotFound;
  if (code == ERROR_ACCESS_DENIED) kind = FailureKind::kAccessDenied;
  return Failure{std::move(context), WindowsErrorText(code), kind, static_cast<long>(code)};
}

}  // namespace dorvane::platform::win32
