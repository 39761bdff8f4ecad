#pragma once

// The path separator of the system the program runs on.
namespace dorvane::platform {
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif
}  // namespace dorvane::platform
