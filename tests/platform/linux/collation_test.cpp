// Collation keys on Linux: their bytes order texts as the user's locale does with letter case
// ignored, for characters of every encoded length.
#include "platform/collation.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace dorvane::platform {
namespace {

int Sign(int value) {
  return (value > 0) - (value < 0);
}

// The locale's own comparison of two texts with case ignored.
int LocaleOrder(const std::string& a, const std::string& b) {
  auto lower_wide = [](const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    const std::size_t n = std::mbstowcs(wide.data(), text.c_str(), wide.size());
    wide.resize(n == static_cast<std::size_t>(-1) ? 0 : n);
    for (wchar_t& c : wide) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return wide;
  };
  return Sign(std::wcscoll(lower_wide(a).c_str(), lower_wide(b).c_str()));
}

TEST(CollationKey, OrdersAsTheLocaleWithCaseIgnored) {
  // ASCII; été and ÉTÉ (two-byte characters); аб and АБ (Cyrillic); 一, 丿 and 乀 (three bytes,
  // the last two differing in their middle and last bytes in opposite ways); 😀 (four bytes).
  const std::vector<std::string> texts = {"",
                                          "a",
                                          "A",
                                          "ab",
                                          "a b",
                                          "a.bmp",
                                          "B.bmp",
                                          "b",
                                          "zebra",
                                          "Zebra2",
                                          "10",
                                          "9",
                                          "ete",
                                          "x\x01y",
                                          "x\x7fy",
                                          "\xC3\xA9t\xC3\xA9",
                                          "\xC3\x89T\xC3\x89",
                                          "\xD0\xB0\xD0\xB1",
                                          "\xD0\x90\xD0\x91",
                                          "\xE4\xB8\x80",
                                          "\xE4\xB8\xBF",
                                          "\xE4\xB9\x80",
                                          "\xF0\x9F\x98\x80"};
  (void)CollationKey("");  // sets the locale up, which LocaleOrder relies on as well
  if (std::string(nl_langinfo(CODESET)) != "UTF-8") {
    GTEST_SKIP() << "the texts are UTF-8; the locale's character set is " << nl_langinfo(CODESET);
  }
  EXPECT_EQ(CollationKey("\xC3\x89T\xC3\x89"), CollationKey("\xC3\xA9t\xC3\xA9"));
  for (const std::string& a : texts) {
    const std::string key_a = CollationKey(a);
    EXPECT_EQ(key_a.find('\0'), std::string::npos) << a;
    for (const std::string& b : texts) {
      EXPECT_EQ(Sign(key_a.compare(CollationKey(b))), LocaleOrder(a, b)) << a << " / " << b;
    }
  }
}

TEST(CollationKey, IgnoresLetterCase) {
  EXPECT_EQ(CollationKey("Holiday Beach.BMP"), CollationKey("holiday beach.bmp"));
  EXPECT_NE(CollationKey("a"), CollationKey("b"));
}

}  // namespace
}  // namespace dorvane::platform
