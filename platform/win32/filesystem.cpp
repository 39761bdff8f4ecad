#include "platform/filesystem.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "platform/wildcard.h"
#include "platform/win32/win32_util.h"

namespace dorvane::platform {
namespace {

// The name ForEachBitmapEntry knows the search owner by.
using ScopedFind = win32::FindHandle;
using win32::UniqueHandle;
using win32::WindowsError;

bool WriteAll(HANDLE file, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const std::size_t left = content.size() - done;
    const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!::WriteFile(file, content.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

// A name beside `path` that no other writer of this or another process picks.
std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%lx-%x.tmp", ::GetCurrentProcessId(), counter++);
  return path + suffix;
}

// Creates a new, empty file beside `path` for writing; `temp_path` receives its name.
HANDLE CreateTemporaryBeside(const std::string& path, DWORD attributes, std::string& temp_path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp_path = TemporaryNameBeside(path);
    HANDLE handle = ::CreateFileA(temp_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  attributes, nullptr);
    if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return handle;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

// A file's content. Only disk files are read: a pipe or a device named like a file is refused.
Result<std::string> ReadWholeFile(const std::string& path) {
  const UniqueHandle file(::CreateFileA(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return WindowsError("open " + path, ::GetLastError());
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
    return WindowsError("open " + path, ERROR_INVALID_FUNCTION);
  }
  LARGE_INTEGER size{};
  std::string content;
  if (::GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0) {
    content.reserve(static_cast<std::size_t>(size.QuadPart));
  }
  char buffer[65536];
  while (true) {
    DWORD read = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) {
      return WindowsError("read " + path, ::GetLastError());
    }
    if (read == 0) break;
    content.append(buffer, read);
  }
  return content;
}

namespace {

// The way the profile functions write: over the old content, then cut to the new length; the file
// keeps its attributes and security. A crash meanwhile can leave a torn file, so this serves only
// where the folder takes no temporary file or no rename.
Result<void> UpdateInPlace(const std::string& path, const std::string& content) {
  UniqueHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return WindowsError("open " + path, ::GetLastError());
  const bool written = WriteAll(file.Get(), content) && ::SetEndOfFile(file.Get()) != 0 &&
                       ::FlushFileBuffers(file.Get()) != 0;
  const DWORD error = written ? ERROR_SUCCESS : ::GetLastError();
  const bool closed = file.Close();
  if (written && closed) return {};
  return WindowsError("update " + path, written ? ::GetLastError() : error);
}

// True for the reasons of a folder that takes no new file or no rename (a write-protected medium
// is what Wine reports for a read-only mount), where updating the file in place may still succeed.
bool FolderRefused(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

// `text` in the program's 8-bit code page as UTF-16; empty when it holds no valid text.
std::wstring WideFromProgramText(const std::string& text) {
  return win32::Widen(text, CP_ACP, MB_ERR_INVALID_CHARS).value_or(std::wstring());
}

// A system name in the program's 8-bit code page, exactly: false when a character has no place
// in it (the 8-bit calls would put "?" or a look-alike there).
bool ProgramTextFromWide(const wchar_t* wide, std::string& text) {
  const bool utf8 = ::GetACP() == CP_UTF8;
  // UTF-8 holds every character, but no unpaired surrogate; other code pages report a
  // substitute.
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL substituted = FALSE;
  std::optional<std::string> narrow =
      win32::Narrow(wide, CP_ACP, flags, utf8 ? nullptr : &substituted);
  if (!narrow || substituted) return false;
  text = std::move(*narrow);
  return true;
}

constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

bool FileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

// Whether `path`, made full as the system makes it, lies in the device namespace: "NUL" or "COM1"
// become "\\.\NUL" and "\\.\COM1", and "\\?\" leads to a device as well unless a drive
// or a server share follows it.
bool NamesADevice(const std::string& path) {
  std::string full(MAX_PATH, '\0');
  DWORD length =
      ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length =
        ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return true;
  full.resize(length);
  if (full.rfind("\\\\.\\", 0) == 0) return true;
  if (full.rfind("\\\\?\\", 0) != 0) return false;
  const std::string rest = full.substr(4, 4);
  const bool drive = rest.size() >= 3 && rest[1] == ':' && rest[2] == '\\';
  const bool share = ::lstrcmpiA(rest.c_str(), "UNC\\") == 0;
  return !drive && !share;
}

}  // namespace

std::optional<std::string> RegularFileName(const std::string& path) {
  if (path.empty() || NamesADevice(path)) return std::nullopt;
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  // What the name opens, asked only for its attributes: a disk file, not a pipe or a device that
  // a server share or a link may still lead to.
  const UniqueHandle file(::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid() || ::GetFileType(file.Get()) != FILE_TYPE_DISK) return std::nullopt;
  return path;
}

void ForEachMatchingEntry(const std::string& dir, const std::vector<std::string>& patterns,
                          const std::function<void(const std::string& name)>& visit) {
  // The search runs on the system's own names, so that a name the program's code page cannot
  // hold is passed over: its 8-bit form ("????.bmp") would name no file.
  const std::wstring wide_dir = WideFromProgramText(dir);
  if (wide_dir.empty() && !dir.empty()) return;
  // One search per pattern; a name that two patterns match is visited once.
  std::set<std::wstring> seen;
  for (const std::string& pattern : patterns) {
    const std::wstring wide_pattern = WideFromProgramText(pattern);
    if (wide_pattern.empty()) continue;
    WIN32_FIND_DATAW entry;
    const ScopedFind search(::FindFirstFileW((wide_dir + wide_pattern).c_str(), &entry));
    if (!search.Valid()) continue;
    std::string name;
    do {
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      if (!ProgramTextFromWide(entry.cFileName, name)) continue;
      // The search matches the short name too: "x.bmpold" (XBMPOL~1.BMP) would pass for "*.bmp".
      if (entry.cAlternateFileName[0] != L'\0' && !MatchesWildcard(name, pattern)) continue;
      if (patterns.size() > 1 && !seen.insert(entry.cFileName).second) continue;
      visit(name);
    } while (::FindNextFileW(search.Get(), &entry));
  }
}

Result<std::string> FileToUpdate(const std::string& path) {
  return path;
}

Result<void> ReplaceFileAtomically(const std::string& path, const std::string& content) {
  const DWORD existing = ::GetFileAttributesA(path.c_str());
  const bool exists = existing != INVALID_FILE_ATTRIBUTES;
  // The rename would go through a read-only file on some systems (Wine run by root, for one), so
  // the attribute is honoured here.
  if (exists && (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    return WindowsError("replace " + path, ERROR_ACCESS_DENIED);
  }
  // The replacement keeps the hidden and system marks of the file it replaces.
  const DWORD attributes = exists && (existing & kKeptAttributes) != 0 ? existing & kKeptAttributes
                                                                       : FILE_ATTRIBUTE_NORMAL;

  std::string temp_path;
  UniqueHandle temp(CreateTemporaryBeside(path, attributes, temp_path));
  if (!temp.Valid()) {
    const DWORD error = ::GetLastError();
    if (exists && FolderRefused(error)) return UpdateInPlace(path, content);
    return WindowsError("create " + temp_path, error);
  }

  bool ok = WriteAll(temp.Get(), content) && ::FlushFileBuffers(temp.Get()) != 0;
  ok = temp.Close() && ok;
  if (!ok) {
    const DWORD error = ::GetLastError();
    ::DeleteFileA(temp_path.c_str());
    return WindowsError("write " + temp_path, error);
  }
  if (!::MoveFileExA(temp_path.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileA(temp_path.c_str());
    if (exists && FolderRefused(error)) return UpdateInPlace(path, content);
    return WindowsError("rename " + temp_path + " to " + path, error);
  }
  return {};
}

Result<void> CreateDirectories(const std::string& path) {
  DWORD error = ERROR_PATH_NOT_FOUND;
  // Either separator; the first level after a drive ("C:") or a server share is already there.
  for (std::size_t slash = path.find_first_of("\\/", 1);;
       slash = path.find_first_of("\\/", slash + 1)) {
    const std::string level = path.substr(0, slash);
    if (!level.empty() && level.back() != ':' && !::CreateDirectoryA(level.c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      error = ::GetLastError();
    }
    if (slash == std::string::npos) break;
  }
  if (DirectoryExists(path)) return {};
  return WindowsError("create the folder " + path, error);
}

Result<void> DeleteFileAt(const std::string& path) {
  if (!::DeleteFileA(path.c_str())) return WindowsError("delete " + path, ::GetLastError());
  return {};
}

Result<std::string> ProgramFilePath() {
  // The buffer grows until the path fits: GetModuleFileNameA cuts a long path to the buffer.
  for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
    std::string buffer(size, '\0');
    const DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), size);
    if (length == 0) return WindowsError("ask for the program's file name", ::GetLastError());
    if (length < size) {
      buffer.resize(length);
      return buffer;
    }
  }
  return Failure{"ask for the program's file name", "the name is longer than 65536 characters"};
}

}  // namespace dorvane::platform
