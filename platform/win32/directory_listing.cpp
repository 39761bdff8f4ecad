/*
 * Lists folders and drives on Windows. ListDirectory gives one folder's entries with their
 * directory, hidden and system marks, leaving out "." and "..". ListVolumes gives each present
 * drive as a root and a lower-case name. CurrentDirectory, FullPath and VolumeCurrentDirectory
 * resolve paths through the system, and FullPath trims trailing separators except on the roots
 * IsRoot knows.
 */
#include "platform/directory_listing.h"

#include <windows.h>

#include <vector>

#include "platform/filesystem.h"
#include "platform/win32/win32_util.h"

namespace dorvane::platform {
namespace {

// A drive root ("C:\") or a share's root ("\\server\share\") keeps its separator.
bool IsRoot(const std::string& path) {
  if (path.size() == 3 && path[1] == ':' && path[2] == '\\') return true;
  if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
    int separators = 0;
    for (std::size_t i = 2; i < path.size(); ++i) separators += path[i] == '\\';
    return separators == 2 && path.back() == '\\';
  }
  return false;
}

}  // namespace

Result<std::vector<DirectoryEntry>> ListDirectory(const std::string& dir) {
  // A separator is added only when missing, so "C:\" and "C:\pics" both give a prefix ending in
  // one. An empty dir searches the current directory.
  const std::string prefix = dir.empty() || dir.back() == '\\' ? dir : dir + '\\';
  WIN32_FIND_DATAA data;
  const win32::FindHandle find(FindFirstFileA((prefix + "*").c_str(), &data));
  std::vector<DirectoryEntry> entries;
  if (!find.Valid()) {
    const DWORD code = GetLastError();
    // An empty drive root has not even "." and "..".
    if (code == ERROR_FILE_NOT_FOUND && DirectoryExists(prefix)) return entries;
    return win32::WindowsError("list " + dir, code);
  }
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.directory = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    entry.hidden = data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN;
    entry.system = data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM;
    entries.push_back(std::move(entry));
  } while (FindNextFileA(find.Get(), &data));
  return entries;
}

std::vector<Volume> ListVolumes() {
  std::vector<Volume> volumes;
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    // Bit i stands for drive letter 'A' + i, so a mask of 5 gives A: and C:.
    if (!(drives & (1u << i))) continue;
    const char letter = static_cast<char>('A' + i);
    volumes.push_back(
        {std::string{letter, ':', '\\'}, std::string{static_cast<char>('a' + i), ':'}});
  }
  return volumes;
}

std::string CurrentDirectory() {
  // The size counts the terminating NUL. If the second call fails or the path no longer fits, the
  // result is empty.
  const DWORD size = GetCurrentDirectoryA(0, nullptr);
  std::string buffer(size, '\0');
  const DWORD length = GetCurrentDirectoryA(size, buffer.data());
  buffer.resize(length < size ? length : 0);
  return buffer;
}

std::string FullPath(const std::string& path) {
  const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::string full(size, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
  full.resize(length < size ? length : 0);
  while (full.size() > 1 && full.back() == '\\' && !IsRoot(full)) full.pop_back();
  // A bare "C:" gets its separator back, so it names the drive root.
  if (full.size() == 2 && full[1] == ':') full += '\\';
  return full;
}

std::string VolumeCurrentDirectory(const std::string& root) {
  // "C:" alone names the drive's current directory.
  return FullPath(root.substr(0, 2));
}

}  // namespace dorvane::platform
