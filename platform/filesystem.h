#pragma once

#include <optional>
#include <string>
#include <vector>

// File-system services, one implementation per system (filesystem_win32.cpp, filesystem_posix.cpp).
// Paths are the program's 8-bit strings: the ANSI code page on Windows, UTF-8 on Linux.
namespace dorvane::platform {

// True when `path` names an existing file; a directory does not count. Relative paths are looked
// up from the current directory.
bool FileExists(const std::string& path);

// True when `path` names an existing directory.
bool DirectoryExists(const std::string& path);

// The names (without directory) of the entries of `dir` that match "*.bmp" as the system's
// wildcard match decides: every attribute, sub-directories included. `dir` ends in the separator.
// Nothing when `dir` cannot be searched or holds no match.
std::optional<std::vector<std::string>> FindBitmapEntries(const std::string& dir);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces `path` by a file holding `content` so that a crash at any moment leaves either the old
// file or the new one: the content goes to a temporary file beside it, reaches the disk, and is
// renamed over `path`. Fails (returns false, leaving `path` as it was) when the directory takes no
// new file or `path` exists but is read-only.
[[nodiscard]] bool ReplaceFileAtomically(const std::string& path, const std::string& content);

// Deletes a file; the result tells whether it is gone.
bool DeleteFileAt(const std::string& path);

// Full path of the running program's own file, as the system reports it.
std::string ProgramFilePath();

}  // namespace dorvane::platform
