#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dorvane {

// Splits a Windows command line into its words, program name first: words are separated by runs
// of blanks (codes 1 to 32), a double-quoted stretch keeps its blanks, and the quotes are dropped.
std::vector<std::string> SplitCommandLine(std::string_view command_line);

// The program's arguments, program name excluded: the system's command line split by
// SplitCommandLine where the system keeps one text (Windows), otherwise argv[1..].
std::vector<std::string> ProgramArguments(int argc, char** argv);

// `text` without characters of codes 1 to 32 at either end.
std::string TrimBlanks(std::string_view text);

// True when the trimmed argument, with a to z made capitals, is exactly "AUTO".
bool IsAutoKeyword(std::string_view argument);

}  // namespace dorvane
