/*
 * Reinterprets settings text for a program whose ANSI code page is UTF-8. Text that is already
 * valid UTF-8 passes unchanged, and so does any text under another code page. Other bytes are read
 * in the system's ANSI code page and re-encoded as UTF-8.
 */
#include "platform/legacy_text.h"

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/win32_util.h"

namespace dorvane::platform {
namespace {

bool ValidUtf8(const std::string& text) {
  return win32::Widen(text, CP_UTF8, MB_ERR_INVALID_CHARS).has_value();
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
  const std::optional<std::wstring> wide = win32::Widen(value, SystemAnsiCodePage());
  // If either conversion fails, the input is returned as it was.
  if (!wide) return value;
  return win32::Narrow(*wide, CP_UTF8).value_or(value);
}

}  // namespace dorvane::platform
