// Command-line splitting under arbitrary input: no crash, blanks stay inside words only where
// quotes kept them, words survive being quoted and joined again, the arguments are the words after
// the first without blanks at their ends, and the keyword test agrees with its definition.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "tests/fuzz/property_check.h"

namespace {

using dorvane::ArgumentsFromCommandLine;
using dorvane::IsAutoKeyword;
using dorvane::SplitCommandLine;

bool Blank(char c) {
  return c >= 1 && c <= 32;
}

bool HasBlank(std::string_view s) {
  for (char c : s) {
    if (Blank(c)) return true;
  }
  return false;
}

std::string Join(const std::vector<std::string>& words, bool quoted) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line.push_back(' ');
    if (quoted) line.push_back('"');
    line.append(word);
    if (quoted) line.push_back('"');
  }
  return line;
}

// What the words hold together: the line up to its first NUL without the quote characters and
// without the blanks that stand outside quotes.
std::string Content(std::string_view line) {
  line = line.substr(0, line.find('\0'));
  std::string content;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted || !Blank(c)) {
      content.push_back(c);
    }
  }
  return content;
}

std::string Concatenated(const std::vector<std::string>& words) {
  std::string all;
  for (const std::string& word : words) all.append(word);
  return all;
}

// The word exactly, blanks included: "AUTO" in any letter case.
bool KeywordByDefinition(std::string_view word) {
  if (word.size() != 4) return false;
  static constexpr std::string_view kAuto = "AUTO";
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = word[i];
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != kAuto[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> words = SplitCommandLine(line);

  const bool any_quote = line.substr(0, line.find('\0')).find('"') != std::string_view::npos;
  for (const std::string& word : words) {
    Check(word.find('"') == std::string::npos, "quotes are dropped");
    Check(word.find('\0') == std::string::npos, "the line ends at NUL");
    if (!any_quote) Check(!word.empty() && !HasBlank(word), "blanks separate unquoted words");
    Check(IsAutoKeyword(word) == KeywordByDefinition(word), "keyword test");
    Check(!IsAutoKeyword("\t " + word + " "), "blanks around the keyword make another word");
  }

  const std::vector<std::string> arguments = ArgumentsFromCommandLine(line);
  Check(arguments.size() == (words.empty() ? 0 : words.size() - 1), "one argument a word");
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view word = words[i + 1];
    while (!word.empty() && Blank(word.front())) word.remove_prefix(1);
    while (!word.empty() && Blank(word.back())) word.remove_suffix(1);
    Check(arguments[i] == word, "an argument is its word without blanks at the ends");
  }
  Check(Concatenated(words) == Content(line), "words keep every character but blanks and quotes");
  Check(SplitCommandLine(Join(words, true)) == words, "quoted words split back");

  bool plain = true;
  for (const std::string& word : words) plain = plain && !word.empty() && !HasBlank(word);
  if (plain) Check(SplitCommandLine(Join(words, false)) == words, "plain words split back");

  Check(IsAutoKeyword(line) == KeywordByDefinition(line), "keyword test on the whole line");
  return 0;
}
