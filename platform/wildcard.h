#pragma once

#include <string_view>

// The wildcard match of file names: the file list's mask on both systems, on Linux the rotation's
// search, where no system call does it, and on Windows the check of a long name that the system's
// search may have found by its short name.
namespace dorvane::platform {

// Whether the whole of `name` matches `pattern`: "*" for any run of characters, "?" for any one,
// letters A to Z in either case.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// Whether `name` matches one of the patterns of `mask`, which are separated by ";"; empty
// patterns match nothing.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace dorvane::platform
