#pragma once

// Windows only: owners and helpers shared by the Win32 files of the platform layer, included by
// them alone, after <windows.h>.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/unique_handle.h"

namespace dorvane::platform::win32 {

// A kernel handle (a file from CreateFileA, for one); both INVALID_HANDLE_VALUE and null own
// nothing.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Valid(Handle handle) { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
  static bool Close(Handle handle) { return ::CloseHandle(handle) != 0; }
};
// Owns a kernel handle and closes it at the end of its scope.
using UniqueHandle = dorvane::UniqueHandle<KernelHandleTraits>;

// A directory search from FindFirstFileA or FindFirstFileW.
struct FindTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Close(Handle handle) { return ::FindClose(handle) != 0; }
};
using FindHandle = dorvane::UniqueHandle<FindTraits>;

// A GDI object (font, brush, bitmap) from one of the Create... calls.
template <typename T>
struct GdiObjectTraits {
  using Handle = T;
  static constexpr Handle Invalid() { return nullptr; }
  static bool Close(Handle object) { return ::DeleteObject(object) != 0; }
};
template <typename T>
using GdiObject = dorvane::UniqueHandle<GdiObjectTraits<T>>;

// A memory device context from CreateCompatibleDC.
struct MemoryDcTraits {
  using Handle = HDC;
  static constexpr Handle Invalid() { return nullptr; }
  static bool Close(Handle dc) { return ::DeleteDC(dc) != 0; }
};
using MemoryDc = dorvane::UniqueHandle<MemoryDcTraits>;

// The screen's device context, from GetDC(nullptr).
struct ScreenDcTraits {
  using Handle = HDC;
  static constexpr Handle Invalid() { return nullptr; }
  static bool Close(Handle dc) { return ::ReleaseDC(nullptr, dc) == 1; }
};
using ScreenDc = dorvane::UniqueHandle<ScreenDcTraits>;

// An icon made or loaded for the program alone (not a shared one).
struct IconTraits {
  using Handle = HICON;
  static constexpr Handle Invalid() { return nullptr; }
  static bool Close(Handle icon) { return ::DestroyIcon(icon) != 0; }
};
using IconOwner = dorvane::UniqueHandle<IconTraits>;

// An enhanced metafile from SetEnhMetaFileBits or SetWinMetaFileBits.
struct MetafileTraits {
  using Handle = HENHMETAFILE;
  static constexpr Handle Invalid() { return nullptr; }
  static bool Close(Handle metafile) { return ::DeleteEnhMetaFile(metafile) != 0; }
};
using MetafileOwner = dorvane::UniqueHandle<MetafileTraits>;

// Selects a GDI object into a device context for the guard's scope and puts the previous one
// back at its end. Selecting nothing (a null object) leaves the context as it is.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (previous_ != nullptr) ::SelectObject(dc_, previous_);
  }

  // False when the object could not be selected.
  bool Selected() const { return previous_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Text between a code page and UTF-16, by MultiByteToWideChar and WideCharToMultiByte with
// `flags`. Empty text converts to empty text; any other text the system refuses (invalid in the
// code page under MB_ERR_INVALID_CHARS or WC_ERR_INVALID_CHARS, for one) gives nothing.
std::optional<std::wstring> Widen(std::string_view text, UINT code_page, DWORD flags = 0);
// `substituted`, where given, tells whether a character had no place in the code page.
std::optional<std::string> Narrow(std::wstring_view wide, UINT code_page, DWORD flags = 0,
                                  BOOL* substituted = nullptr);

// The system's text for an error code (a Win32 error or an HRESULT), without the line break the
// system appends; "Error 8007000E" style when the system has no text for it.
std::string WindowsErrorText(DWORD code);

// The failure `code` (from GetLastError) means for the attempt `context`.
Failure WindowsError(std::string context, DWORD code);

// One reference to a COM object.
template <typename T>
struct ComTraits {
  using Handle = T*;
  static constexpr Handle Invalid() { return nullptr; }
  static bool Close(Handle object) {
    object->Release();
    return true;
  }
};
// Owns one reference to a COM object, released at the end of its scope. Receive and ReceiveVoid
// give where a call that creates the object puts it, typed or as QueryInterface takes it.
template <typename T>
using ComPtr = dorvane::UniqueHandle<ComTraits<T>>;

}  // namespace dorvane::platform::win32
