#pragma once

// Windows only: owners and helpers shared by the Win32 files of the platform layer, included by
// them alone, after <windows.h>.
#include <windows.h>

#include <string>

#include "base/result.h"

namespace dorvane::platform::win32 {

// Owns a kernel handle (a file from CreateFileA, for one) and closes it at the end of its scope.
class UniqueHandle {
 public:
  explicit UniqueHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Close(); }

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  // Closes now; false when closing failed, which for a written file can mean lost data.
  bool Close() {
    if (!Valid()) return true;
    const bool ok = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE handle_;
};

// Owns a directory search from FindFirstFileA or FindFirstFileW.
class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() {
    if (Valid()) ::FindClose(handle_);
  }

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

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

// The system's text for an error code (a Win32 error or an HRESULT), without the line break the
// system appends; "Error 8007000E" style when the system has no text for it.
std::string WindowsErrorText(DWORD code);

// The failure `code` (from GetLastError) means for the attempt `context`.
Failure WindowsError(std::string context, DWORD code);

// Owns one reference to a COM object, released at the end of its scope.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (object_ != nullptr) object_->Release();
  }
  T* operator->() const { return object_; }
  T* Get() const { return object_; }
  // Where a call that creates the object puts it, typed or as QueryInterface takes it.
  T** Receive() { return &object_; }
  void** ReceiveVoid() { return reinterpret_cast<void**>(&object_); }

 private:
  T* object_ = nullptr;
};

}  // namespace dorvane::platform::win32
