#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/collation.h"

namespace dorvane::platform {
namespace {

// The user's collation, set up once (the program does not call setlocale elsewhere).
struct UserCollation {
  UserCollation() {
    std::setlocale(LC_COLLATE, "");
    std::setlocale(LC_CTYPE, "");
  }
};

std::wstring Widen(const std::string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  std::mbstate_t state{};
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    wchar_t c;
    std::size_t n = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      // A byte that is no character in the locale stands for itself.
      c = static_cast<wchar_t>(static_cast<unsigned char>(*p));
      n = 1;
      state = std::mbstate_t{};
    } else if (n == 0) {
      n = 1;
    }
    wide.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    p += n;
  }
  return wide;
}

}  // namespace

std::string CollationKey(const std::string& text) {
  static const UserCollation collation;
  const std::wstring wide = Widen(text);
  std::wstring key(wide.size() * 4 + 8, L'\0');
  std::size_t n = std::wcsxfrm(key.data(), wide.c_str(), key.size());
  if (n >= key.size()) {
    key.resize(n + 1);
    n = std::wcsxfrm(key.data(), wide.c_str(), key.size());
  }
  key.resize(n);
  // Big-endian bytes of each key element, so that byte order equals element order.
  std::string bytes;
  bytes.reserve(key.size() * 4);
  for (wchar_t element : key) {
    const auto value = static_cast<uint32_t>(element);
    bytes.push_back(static_cast<char>(value >> 24));
    bytes.push_back(static_cast<char>(value >> 16));
    bytes.push_back(static_cast<char>(value >> 8));
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

}  // namespace dorvane::platform
