#include "platform/file_bytes.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "platform/win32/win32_util.h"

namespace dorvane::platform {

using win32::WindowsError;

Result<FileBytes> ReadFileBytes(const std::string& path) {
  const win32::UniqueHandle file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.Valid()) return WindowsError("open " + path, GetLastError());
  // A device or a pipe (a name such as "con.bmp" names one on older systems) might never end.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
    return Failure{"open " + path, "The file is not a disk file."};
  }

  LARGE_INTEGER length;
  if (!GetFileSizeEx(file.Get(), &length)) return WindowsError("open " + path, GetLastError());
  // Read, not mapped: a mapping would keep others from changing the file for as long as its
  // picture is shown.
  const auto size = static_cast<std::size_t>(length.QuadPart);
  std::shared_ptr<uint8_t> data(new (std::nothrow) uint8_t[size == 0 ? 1 : size],
                                std::default_delete<uint8_t[]>());
  if (!data) return WindowsError("read " + path, ERROR_NOT_ENOUGH_MEMORY);
  std::size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    DWORD read = 0;
    if (!ReadFile(file.Get(), data.get() + done, chunk, &read, nullptr)) {
      return WindowsError("read " + path, GetLastError());
    }
    if (read == 0) break;
    done += read;
  }
  return FileBytes{std::move(data), done};
}

void ForgetFileBytes(const uint8_t*, std::size_t, std::size_t) {}

const uint8_t* ReadFileBytesOnce(const uint8_t* data, std::size_t from, std::size_t,
                                 std::vector<uint8_t>&) {
  return data + from;  // files are read whole
}

}  // namespace dorvane::platform
