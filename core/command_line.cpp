/*
 * Turns command-line text into program arguments and tells each argument's role: the AUTO keyword,
 * one of the "--" actions, or neither. ProgramArguments prefers the system's single command-line
 * text and uses argv only when the platform gives none.
 */
#include "core/command_line.h"

#include <utility>

#include "platform/program.h"

namespace dorvane {
namespace {
// Only codes 1 to 32 count, so bytes above 127 are never blanks, whether char is signed or not.
bool IsBlank(char c) {
  return c >= 1 && c <= 32;
}
}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view command_line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  // Text after the first NUL is ignored: "a b\0c" gives the words a and b.
  const std::size_t end = command_line.find('\0') == std::string_view::npos
                              ? command_line.size()
                              : command_line.find('\0');
  while (true) {
    while (pos < end && IsBlank(command_line[pos])) ++pos;
    if (pos >= end) break;
    std::string word;
    bool quoted = false;
    for (; pos < end; ++pos) {
      const char c = command_line[pos];
      // Quotes toggle and are dropped wherever they stand: a"b c"d gives the one word ab cd. An
      // unclosed quote runs to the end, and backslashes are not special.
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && IsBlank(c)) {
        break;
      } else {
        word.push_back(c);
      }
    }
    // A word may be empty: a lone "" between blanks still adds an empty argument.
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> ArgumentsFromCommandLine(std::string_view command_line) {
  std::vector<std::string> arguments = SplitCommandLine(command_line);
  // The first word is the program's name, so an empty or all-blank line yields no arguments.
  if (!arguments.empty()) arguments.erase(arguments.begin());
  for (std::string& argument : arguments) argument = TrimBlanks(argument);
  return arguments;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // A failed lookup of the native command line falls back to argv.
  if (const Result<std::string> command_line = platform::NativeCommandLine()) {
    return ArgumentsFromCommandLine(*command_line);
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

std::string TrimBlanks(std::string_view text) {
  // Codes up to 32, the NUL excluded since it cannot occur in a C string.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool IsAutoKeyword(std::string_view argument) {
  std::string word(argument);
  for (char& c : word) {
    // Only ASCII letters are raised, so "auto" and "Auto" match while "AUTO " does not.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word == "AUTO";
}

CommandAction ActionOfArgument(std::string_view argument) {
  static constexpr std::pair<std::string_view, CommandAction> kActions[] = {
      {"--previous", CommandAction::kPrevious}, {"--next", CommandAction::kNext},
      {"--hide", CommandAction::kHide},         {"--help", CommandAction::kHelp},
      {"--version", CommandAction::kVersion},
  };
  for (const auto& [word, action] : kActions) {
    // The match is exact and letter case counts, so "--Next" gives kNone.
    if (argument == word) return action;
  }
  return CommandAction::kNone;
}

std::string HelpText() {
  return "Usage: dorvane [AUTO | --next | --previous | --hide | --help | --version | PICTURE]\n"
         "\n"
         "Without an argument the main window opens.\n"
         "  AUTO, --next  set the next picture of the wallpaper directory\n"
         "  --previous    set again the picture shown before the current one\n"
         "  --hide        never choose the current picture again, and set the next one\n"
         "  --help        show this text\n"
         "  --version     show the program's version\n"
         "  PICTURE       make this picture the wallpaper\n";
}

}  // namespace dorvane
