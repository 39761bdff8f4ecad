#pragma once

// Facts about paths on the system the program runs on.
namespace dorvane::platform {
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
}  // namespace dorvane::platform
