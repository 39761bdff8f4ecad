#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

// File-system services, one implementation per system (win32/, posix/).
// Paths are the program's 8-bit strings: the ANSI code page on Windows, UTF-8 on Linux.
namespace dorvane::platform {

// True when `path` names an existing file; a directory does not count. Relative paths are looked
// up from the current directory.
bool FileExists(const std::string& path);

// True when `path` names an existing directory.
bool DirectoryExists(const std::string& path);

// The name under which the file `path` is handed to the desktop, when it names a regular file (a
// symbolic link to one counts; a folder, pipe, socket or device does not); nothing otherwise.
// Linux: the file's full name with every link, "." and ".." resolved as the system resolves them
// in opening the file, and checked to name that very file, so that a reader that tidies ".." as
// text (the desktop does) still reads the file checked. Windows: `path` unchanged, since the
// system tidies ".." as text itself; a device name ("NUL", "\\.\pipe\x") is refused unopened.
std::optional<std::string> RegularFileName(const std::string& path);

// Calls `visit` once with the name (without directory) of each file of `dir` whose name matches
// one of `patterns` ("*.bmp", "*.jpg"), in the order the system lists them: every attribute, but
// never a folder. `dir` ends in the separator. Visits nothing when `dir` cannot be searched. The
// name itself must match (platform/wildcard.h; on Windows the system's search decides where the
// file has no short name, since a short name "XBMPOL~1.BMP" would let "x.bmpold" match "*.bmp").
// On Linux only regular files count (links followed): no pipe, socket, device or dangling link.
// On Windows a name the program's code page cannot hold is passed over. The name is valid during
// the call only.
void ForEachMatchingEntry(const std::string& dir, const std::vector<std::string>& patterns,
                          const std::function<void(const std::string& name)>& visit);

// The same for the bitmaps, "*.bmp".
inline void ForEachBitmapEntry(const std::string& dir,
                               const std::function<void(const std::string& name)>& visit) {
  ForEachMatchingEntry(dir, {"*.bmp"}, visit);
}

// The names ForEachMatchingEntry visits, gathered; nothing when there are none.
inline std::optional<std::vector<std::string>> FindBitmapEntries(
    const std::string& dir, const std::vector<std::string>& patterns = {"*.bmp"}) {
  std::vector<std::string> names;
  ForEachMatchingEntry(dir, patterns, [&names](const std::string& name) { names.push_back(name); });
  if (names.empty()) return std::nullopt;
  return names;
}

// The whole content of a file, or the failure when it cannot be read or is no regular file (a pipe
// or a device is never read, so reading never blocks).
Result<std::string> ReadWholeFile(const std::string& path);

// The file an update of `path` (ReplaceFileAtomically) reads and replaces: Linux the end of the
// chain of symbolic links that starts at `path`, followed as ReplaceFileAtomically follows it, or
// the refusal (code 0, a reason worded for the user); Windows `path` itself.
Result<std::string> FileToUpdate(const std::string& path);

// The content of a file about to be updated: "" when nothing is there yet, the failure when
// something is there that cannot be read as ReadWholeFile reads it, or a link that is not followed.
inline Result<std::string> ReadFileToUpdate(const std::string& path) {
  const Result<std::string> target = FileToUpdate(path);
  if (!target) return target.failure();
  Result<std::string> content = ReadWholeFile(*target);
  if (!content && content.failure().kind == FailureKind::kNotFound) return std::string();
  return content;
}

// Replaces the content of `path` by `content` so that a crash at any moment leaves either the old
// file or the new one: the content goes to a temporary file beside it, reaches the disk, and is
// renamed over it. A symbolic link is followed and the file it ends at is replaced, in that file's
// folder. Linux follows a link only as the system does where links are protected: in a sticky
// folder that everyone may write to, only a link of the process's own user or of the folder's
// owner; another link there, or a link to nothing, is refused and left as it is, its target not
// made (such a refusal of the program's own has the code 0 and a reason worded for the user). A
// new file gets the permissions the process gives new files; a replaced file keeps its
// permissions and attributes, and its owner and group where the process may set them. When the
// folder takes no new file or no rename but the file itself is writable, the file is updated in
// place instead (written over, then cut to length), as the system's profile functions do. Fails
// (leaving `path` as it was) when `path` exists but is read-only or no regular file, or does not
// exist and its folder takes no new file.
[[nodiscard]] Result<void> ReplaceFileAtomically(const std::string& path,
                                                 const std::string& content);

// Creates the folder `path` and each of its missing parents (on Linux private to the user, as the
// base directory rules ask). Every level is tried even when one fails, since a folder the process
// may not list can still hold one it may create; fails, with the last reason the system gave, when
// `path` is no folder at the end.
Result<void> CreateDirectories(const std::string& path);

// Deletes a file; fails when it could not be deleted (or was not there).
Result<void> DeleteFileAt(const std::string& path);

// Full path of the running program's own file, as the system reports it; fails when the system
// does not tell it.
Result<std::string> ProgramFilePath();

}  // namespace dorvane::platform
