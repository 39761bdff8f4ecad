#include <windows.h>

#include <algorithm>
#include <new>

#include "platform/file_bytes.h"

namespace dorvane::platform {
namespace {

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message(text != nullptr ? text : "", length);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

}  // namespace

std::optional<FileBytes> ReadFileBytes(const std::string& path, std::string& reason) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    reason = SystemMessage(GetLastError());
    return std::nullopt;
  }
  struct Closer {
    HANDLE handle;
    ~Closer() { CloseHandle(handle); }
  } closer{file};
  // A device or a pipe (a name such as "con.bmp" names one on older systems) might never end.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    reason = "The file is not a disk file.";
    return std::nullopt;
  }

  LARGE_INTEGER length;
  if (!GetFileSizeEx(file, &length)) {
    reason = SystemMessage(GetLastError());
    return std::nullopt;
  }
  // Read, not mapped: a mapping would keep others from changing the file for as long as its
  // picture is shown.
  const auto size = static_cast<std::size_t>(length.QuadPart);
  std::shared_ptr<uint8_t> data(new (std::nothrow) uint8_t[size == 0 ? 1 : size],
                                std::default_delete<uint8_t[]>());
  if (!data) {
    reason = SystemMessage(ERROR_NOT_ENOUGH_MEMORY);
    return std::nullopt;
  }
  std::size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD read = 0;
    if (!ReadFile(file, data.get() + done, chunk, &read, nullptr)) {
      reason = SystemMessage(GetLastError());
      return std::nullopt;
    }
    if (read == 0) break;
    done += read;
  }
  return FileBytes{std::move(data), done};
}

}  // namespace dorvane::platform
