#pragma once

#include <string>

// Paths as the system the program runs on spells them.
namespace dorvane {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
// Windows matches names without regard to letter case: names that differ only in case, or that
// the user's collation holds equal otherwise, are one file.
inline constexpr bool kFileNamesIgnoreCase = true;
#else
inline constexpr char kPathSeparator = '/';
// Linux matches names byte for byte: "A.bmp" and "a.bmp" are two files.
inline constexpr bool kFileNamesIgnoreCase = false;
#endif

// The settings file's name, in the folder FindSettingsPlace chooses.
inline constexpr char kSettingsFileName[] = "dorvane.ini";

// `path` cut after its last separator, which it keeps; "" when it has none.
std::string DirectoryPart(const std::string& path);

// `path` from after its last separator.
std::string FilePart(const std::string& path);

// The name part of a path as the user reads it: what follows its last separator, and on Windows
// also what follows a drive's ":" ("C:x.bmp" names "x.bmp").
std::string ExtractFileName(const std::string& path);

}  // namespace dorvane
