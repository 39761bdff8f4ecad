#include <windows.h>

#include "platform/legacy_text.h"

namespace dorvane::platform {
namespace {

bool ValidUtf8(const std::string& text) {
  return text.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

// The system's ANSI code page, which the program's own code page (GetACP) may replace.
UINT SystemAnsiCodePage() {
  DWORD code_page = 0;
  if (::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&code_page),
                       sizeof code_page / sizeof(WCHAR)) <= 0) {
    return 1252;
  }
  return code_page;
}

}  // namespace

std::string SettingsValueText(const std::string& value) {
  if (::GetACP() != CP_UTF8 || ValidUtf8(value)) return value;
  const UINT code_page = SystemAnsiCodePage();
  const int size = static_cast<int>(value.size());
  const int wide_size = ::MultiByteToWideChar(code_page, 0, value.data(), size, nullptr, 0);
  if (wide_size <= 0) return value;
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  ::MultiByteToWideChar(code_page, 0, value.data(), size, wide.data(), wide_size);
  const int utf8_size =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
  if (utf8_size <= 0) return value;
  std::string utf8(static_cast<std::size_t>(utf8_size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, utf8.data(), utf8_size, nullptr,
                        nullptr);
  return utf8;
}

}  // namespace dorvane::platform
