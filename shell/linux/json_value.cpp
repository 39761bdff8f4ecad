/*
 * Parses JSON text into a tree of JsonValue by recursive descent. JsonReader holds the text, a
 * byte offset and the last problem found. Each grammar method advances the offset and returns
 * false after Fail has recorded a problem; Document turns that into one kInvalidData failure
 * naming the offset. Only nested arrays and objects count toward kJsonDepthLimit. Find looks up
 * members, and the last of duplicate names wins.
 */
#include "shell/linux/json_value.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace dorvane::shell::linux_desktop {
namespace {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The whole text must be one value, with nothing but blanks after it.
  Result<JsonValue> Document() {
    JsonValue value;
    if (!Value(value, 0)) return Error();
    SkipBlanks();
    if (at_ != text_.size()) {
      problem_ = "text after the value";
      return Error();
    }
    return value;
  }

 private:
  Failure Error() const {
    // `at_` is where reading stopped: "[1 2]" reports byte 4, one past the '2' that stands where a
    // comma belongs.
    return Failure{
        {}, "not JSON at byte " + std::to_string(at_) + ": " + problem_, FailureKind::kInvalidData};
  }

  bool Fail(const char* problem) {
    problem_ = problem;
    return false;
  }

  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool Literal(std::string_view word) {
    // substr stops at the text's end, so a cut-off "tru" fails instead of reading past it.
    if (text_.substr(at_, word.size()) != word) return Fail("an unknown word");
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& out, int depth) {
    SkipBlanks();
    if (at_ == text_.size()) return Fail("the text ends where a value belongs");
    switch (text_[at_]) {
      case '{':
        out.kind = JsonValue::Kind::kObject;
        // The top-level object or array has depth 1, and each level inside adds one; in "[[1]]"
        // the inner array has depth 2.
        return Object(out, depth + 1);
      case '[':
        out.kind = JsonValue::Kind::kArray;
        return Array(out, depth + 1);
      case '"':
        out.kind = JsonValue::Kind::kString;
        return String(out.text);
      case 't':
        out.kind = JsonValue::Kind::kBool;
        out.boolean = true;
        return Literal("true");
      case 'f':
        out.kind = JsonValue::Kind::kBool;
        return Literal("false");
      case 'n':
        return Literal("null");
      // Every other first character goes to Number, which rejects anything that is not a digit or
      // '-' with "no value".
      default:
        out.kind = JsonValue::Kind::kNumber;
        return Number(out.number);
    }
  }

  bool Array(JsonValue& out, int depth) {
    if (depth > kJsonDepthLimit) return Fail("nested too deep");
    ++at_;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    while (true) {
      // The element is appended first and parsed in place. On failure the partial tree is thrown
      // away, because Document returns the error.
      out.items.emplace_back();
      // A trailing comma, as in "[1,]", reaches Value at ']', which Number rejects.
      if (!Value(out.items.back(), depth)) return false;
      SkipBlanks();
      if (at_ == text_.size()) return Fail("an array that does not end");
      const char c = text_[at_++];
      if (c == ']') return true;
      if (c != ',') return Fail("no comma between elements");
    }
  }

  bool Object(JsonValue& out, int depth) {
    if (depth > kJsonDepthLimit) return Fail("nested too deep");
    ++at_;
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    while (true) {
      SkipBlanks();
      if (at_ == text_.size() || text_[at_] != '"') return Fail("a member without a quoted name");
      // Names and values are pushed together, so index i of each belongs to the same member.
      out.names.emplace_back();
      out.values.emplace_back();
      if (!String(out.names.back())) return false;
      SkipBlanks();
      if (at_ == text_.size() || text_[at_] != ':') return Fail("no colon after a member's name");
      ++at_;
      if (!Value(out.values.back(), depth)) return false;
      SkipBlanks();
      if (at_ == text_.size()) return Fail("an object that does not end");
      const char c = text_[at_++];
      if (c == '}') return true;
      if (c != ',') return Fail("no comma between members");
    }
  }

  bool Hex4(std::uint32_t& out) {
    // `at_` never passes the end, so the subtraction cannot wrap.
    if (text_.size() - at_ < 4) return Fail("a short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      out <<= 4;
      if (c >= '0' && c <= '9') {
        out |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        out |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        out |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return Fail("a \\u escape that is not hexadecimal");
      }
    }
    return true;
  }

  // Hex4 gives at most 0xFFFF and a pair at most 0x10FFFF, so four bytes always suffice; 0xE9
  // becomes the two bytes C3 A9.
  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool Escape(std::string& out) {
    if (at_ == text_.size()) return Fail("a string that does not end");
    const char c = text_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u': {
        std::uint32_t code = 0;
        if (!Hex4(code)) return false;
        // A character beyond the first plane comes as two halves; a half alone stays a
        // replacement character rather than invalid UTF-8.
        if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
          at_ += 2;
          std::uint32_t low = 0;
          if (!Hex4(low)) return false;
          if (low >= 0xDC00 && low < 0xE000) {
            AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
            return true;
          }
          // A high half followed by something other than a low half becomes U+FFFD, and the second
          // escape is then handled on its own below.
          AppendUtf8(out, 0xFFFD);
          code = low;
        }
        // A lone low half, or a high half with no escape after it, becomes U+FFFD.
        AppendUtf8(out, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
        return true;
      }
      default:
        return Fail("an unknown escape");
    }
  }

  bool String(std::string& out) {
    ++at_;
    while (true) {
      if (at_ == text_.size()) return Fail("a string that does not end");
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        return Fail("a control character in a string");
      } else {
        out += c;
      }
    }
  }

  // JSON's own grammar, checked before the conversion, which would take more ("inf", "0x1").
  bool Number(double& out) {
    const std::size_t start = at_;
    auto digits = [&] {
      const std::size_t first = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > first;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    // A leading zero stands alone: in "01" only "0" is read, and the "1" is then reported as text
    // after the value.
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return Fail("no value");
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return Fail("a number without digits after its point");
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return Fail("a number without digits in its exponent");
    }
    // strtod in the C locale, as std::from_chars does it, without the maths library that
    // from_chars would bring into the program body for its rounding mode.
    static const locale_t c_numbers = ::newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    if (c_numbers == locale_t{}) return Fail("an unreadable number");
    const std::string number(text_.substr(start, at_ - start));
    char* end = nullptr;
    // errno is cleared so that an ERANGE can only come from this call.
    errno = 0;
    out = ::strtod_l(number.c_str(), &end, c_numbers);
    // Out of a double's range: the callers check ranges anyway, so zero or the largest magnitude
    // will do.
    if (errno == ERANGE) {
      const std::size_t exponent = number.find_first_of("eE");
      // "1e-400" and "0.000…1" count as tiny and give 0; "1e400" gives 1e308 and "-1e400" gives
      // -1e308. The grammar guarantees a character after the 'e'.
      const bool tiny = (exponent != std::string::npos && number[exponent + 1] == '-') ||
                        number.starts_with("0") || number.starts_with("-0");
      out = tiny ? 0 : (number.front() == '-' ? -1e308 : 1e308);
      return true;
    }
    // After the grammar check this holds unless strtod stops early.
    return end == number.c_str() + number.size() ? true : Fail("an unreadable number");
  }

  std::string_view text_;
  std::size_t at_ = 0;
  const char* problem_ = "";
};

}  // namespace

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind != Kind::kObject) return nullptr;
  // The search runs from the back, so the last of duplicate names is found.
  for (std::size_t i = names.size(); i-- > 0;) {
    if (names[i] == key) return &values[i];
  }
  return nullptr;
}

Result<JsonValue> ParseJson(std::string_view text) {
  // Each call uses a fresh reader, so no state is carried over between calls.
  return JsonReader(text).Document();
}

}  // namespace dorvane::shell::linux_desktop
