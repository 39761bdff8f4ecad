#include "platform/collation.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace dorvane::platform {
namespace {

// The user's collation, set up once (the program does not call setlocale elsewhere), with the
// lower-case wide form of each ASCII byte looked up in advance: names are mostly ASCII, and the
// locale's own conversion per character costs more than the rest of the key together.
struct UserCollation {
  UserCollation() {
    std::setlocale(LC_COLLATE, "");
    std::setlocale(LC_CTYPE, "");
    for (int byte = 1; byte < 128; ++byte) {
      const char c = static_cast<char>(byte);
      std::mbstate_t state{};
      wchar_t wide = 0;
      if (std::mbrtowc(&wide, &c, 1, &state) != 1) {
        ascii_fast = false;
        break;
      }
      ascii_lower[byte] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wide)));
    }
  }
  bool ascii_fast = true;
  wchar_t ascii_lower[128] = {};
};

// The text in lower case as wide characters; a byte that is no character in the locale stands for
// itself.
void WidenLower(const UserCollation& collation, const std::string& text, std::wstring& wide) {
  wide.clear();
  std::mbstate_t state{};
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte != 0 && byte < 128 && collation.ascii_fast && std::mbsinit(&state)) {
      wide.push_back(collation.ascii_lower[byte]);
      ++p;
      continue;
    }
    wchar_t c;
    std::size_t n = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      c = static_cast<wchar_t>(byte);
      n = 1;
      state = std::mbstate_t{};
    } else if (n == 0) {
      n = 1;
    }
    wide.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))));
    p += n;
  }
}

// Appends one collation element so that byte order equals element order and no encoding is the
// start of another: the UTF-8 scheme, extended to 32 bits. Elements are never 0, so neither is a
// byte. Short names give short keys: most elements take one or two bytes.
void AppendElement(uint32_t v, std::string& out) {
  auto tail = [&out, v](int shift) {
    out.push_back(static_cast<char>(0x80 | ((v >> shift) & 0x3F)));
  };
  if (v < 0x80) {
    out.push_back(static_cast<char>(v));
  } else if (v < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (v >> 6)));
    tail(0);
  } else if (v < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (v >> 12)));
    tail(6), tail(0);
  } else if (v < 0x200000) {
    out.push_back(static_cast<char>(0xF0 | (v >> 18)));
    tail(12), tail(6), tail(0);
  } else if (v < 0x4000000) {
    out.push_back(static_cast<char>(0xF8 | (v >> 24)));
    tail(18), tail(12), tail(6), tail(0);
  } else if (v < 0x80000000u) {
    out.push_back(static_cast<char>(0xFC | (v >> 30)));
    tail(24), tail(18), tail(12), tail(6), tail(0);
  } else {
    out.push_back(static_cast<char>(0xFE));
    tail(30), tail(24), tail(18), tail(12), tail(6), tail(0);
  }
}

}  // namespace

std::string CollationKey(const std::string& text) {
  static const UserCollation collation;
  // Scratch space kept between calls: a listing asks for one key per name.
  thread_local std::wstring wide;
  thread_local std::vector<wchar_t> elements;
  WidenLower(collation, text, wide);
  if (elements.size() < wide.size() * 4 + 8) elements.resize(wide.size() * 4 + 8);
  std::size_t n = std::wcsxfrm(elements.data(), wide.c_str(), elements.size());
  if (n >= elements.size()) {
    elements.resize(n + 1);
    n = std::wcsxfrm(elements.data(), wide.c_str(), elements.size());
  }
  std::string key;
  key.reserve(n + n / 4);
  for (std::size_t i = 0; i < n; ++i) AppendElement(static_cast<uint32_t>(elements[i]), key);
  return key;
}

}  // namespace dorvane::platform
