#include "platform/collation.h"

#include <windows.h>

namespace dorvane::platform {

namespace {
constexpr DWORD kSortKeyFlags = LCMAP_SORTKEY | NORM_IGNORECASE;
}  // namespace

// The system's sort key orders byte-wise as CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE)
// orders the texts themselves.
std::string CollationKey(const std::string& text) {
  // The system takes no empty source; its NUL-terminated form gives the empty text's key.
  const char* source = text.empty() ? "" : text.data();
  const int source_length = text.empty() ? -1 : static_cast<int>(text.size());
  const int size =
      ::LCMapStringA(LOCALE_USER_DEFAULT, kSortKeyFlags, source, source_length, nullptr, 0);
  // Only invalid flags or locales make the system fail; the text then stands for its own key.
  if (size <= 0) return text;
  std::string key(static_cast<std::size_t>(size), '\0');
  const int written = ::LCMapStringA(LOCALE_USER_DEFAULT, kSortKeyFlags, source, source_length,
                                     reinterpret_cast<LPSTR>(key.data()), size);
  if (written <= 0) return text;
  key.resize(static_cast<std::size_t>(written));
  // The key ends in a NUL that every key shares and that adds nothing to the order.
  if (!key.empty() && key.back() == '\0') key.pop_back();
  return key;
}

}  // namespace dorvane::platform
