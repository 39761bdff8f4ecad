#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dorvane {

// Splits a Windows command line into its words, program name first: words are separated by runs
// of blanks (codes 1 to 32), a double-quoted stretch keeps its blanks, and the quotes are dropped.
std::vector<std::string> SplitCommandLine(std::string_view command_line);

// The arguments a command line kept as one text holds: its words (SplitCommandLine), program name
// excluded, each trimmed of blanks, since blanks at the ends of a quoted word are the typing's, not
// the name's (Windows takes no name that ends in a blank).
std::vector<std::string> ArgumentsFromCommandLine(std::string_view command_line);

// The program's arguments, program name excluded: ArgumentsFromCommandLine of the system's command
// line where the system keeps one text (Windows), otherwise argv[1..] exactly as given, since each
// is already one whole name (Linux: "x.bmp " names a file of its own).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// `text` without characters of codes 1 to 32 at either end.
std::string TrimBlanks(std::string_view text);

// True when the argument, with a to z made capitals, is exactly "AUTO". Blanks around it make it
// another word (ProgramArguments drops them where the command line was one text).
bool IsAutoKeyword(std::string_view argument);

// The actions beside AUTO. Each is one exact word that starts with "--", which no picture path
// given before them did in practice; any other argument keeps its meaning, a picture's path.
enum class CommandAction { kNone, kPrevious, kNext, kHide, kHelp, kVersion };

// The action `argument` names exactly ("--previous"), or kNone.
CommandAction ActionOfArgument(std::string_view argument);

// What --help shows: how to call the program, each argument on a line of its own.
std::string HelpText();

}  // namespace dorvane
