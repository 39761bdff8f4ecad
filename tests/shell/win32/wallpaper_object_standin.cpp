// A stand-in for Windows' per-monitor wallpaper object, which Wine lacks: an in-process COM server
// the shell's tests register under the object's class for the test's duration. It lists the
// system's monitors (in reverse, so that the shell must match them by rectangle) under device
// paths of its own, after a monitor the system does not have, and appends each call that changes
// the wallpaper to the file named by the environment variable DORVANE_STANDIN_LOG: "position N",
// "wallpaper ID|*  PATH" (UTF-8).
#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// One listed monitor: its device path and its rectangle in virtual-screen coordinates, as
// rcMonitor gives it.
struct StandinMonitor {
  std::wstring id;
  RECT rect;
};

// EnumDisplayMonitors callback; data is the monitor vector. Each monitor is inserted at the front
// and numbered by the count before it, so three monitors end up listed as 2, 1, 0. A monitor whose
// info cannot be read is skipped, and returning TRUE keeps enumeration going.
BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(handle, &info) == 0) return TRUE;
  auto& monitors = *reinterpret_cast<std::vector<StandinMonitor>*>(data);
  monitors.insert(monitors.begin(),
                  {L"\\\\?\\DISPLAY#Standin#" + std::to_wstring(monitors.size()), info.rcMonitor});
  return TRUE;
}

// With the variable unset nothing is logged. Passing -1 makes the size include the terminating
// NUL, whose slot then becomes the newline: "position 4" is 10 characters plus NUL, so 11 bytes
// ending in '\n'. The file is opened per line in append mode.
void Log(const std::wstring& line) {
  char path[MAX_PATH] = {};
  if (::GetEnvironmentVariableA("DORVANE_STANDIN_LOG", path, MAX_PATH) == 0) return;
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, text.data(), size, nullptr, nullptr);
  text.back() = '\n';
  if (FILE* file = std::fopen(path, "ab")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
}

// COM convention: the text is allocated with CoTaskMemAlloc for the caller to free, and copied
// with its terminating NUL, so "ab" takes three wide characters.
HRESULT CopyText(const std::wstring& text, LPWSTR* out) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
  if (*out == nullptr) return E_OUTOFMEMORY;
  std::memcpy(*out, text.c_str(), bytes);
  return S_OK;
}

class Standin final : public IDesktopWallpaper {
 public:
  Standin() {
    ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors_));
    // The ghost is inserted after enumeration, so it sits at index 0, ahead of the reversed system
    // monitors, and a caller cannot match monitors by index.
    monitors_.insert(monitors_.begin(), {L"\\\\?\\DISPLAY#Standin#ghost", {-9000, 0, -8000, 600}});
  }

  // Only IUnknown and IDesktopWallpaper are answered; a successful query adds a reference that the
  // caller must release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDesktopWallpaper) {
      *out = static_cast<IDesktopWallpaper*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // Deletes the object when the last reference goes; the count starts at 1 for the creator.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // A null monitor means all monitors and is logged as "*". An unknown id is refused before
  // logging, so a refused call leaves the log unchanged.
  HRESULT STDMETHODCALLTYPE SetWallpaper(LPCWSTR monitor, LPCWSTR wallpaper) override {
    if (wallpaper == nullptr) return E_POINTER;
    if (monitor != nullptr && Find(monitor) == nullptr) return E_INVALIDARG;
    Log(L"wallpaper " + std::wstring(monitor != nullptr ? monitor : L"*") + L" " + wallpaper);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetWallpaper(LPCWSTR, LPWSTR*) override { return E_NOTIMPL; }
  // Indices run over the whole list, ghost included, which is also the count reported below.
  HRESULT STDMETHODCALLTYPE GetMonitorDevicePathAt(UINT index, LPWSTR* id) override {
    if (index >= monitors_.size()) return E_INVALIDARG;
    return CopyText(monitors_[index].id, id);
  }
  HRESULT STDMETHODCALLTYPE GetMonitorDevicePathCount(UINT* count) override {
    *count = static_cast<UINT>(monitors_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMonitorRECT(LPCWSTR id, RECT* rect) override {
    const StandinMonitor* monitor = Find(id);
    if (monitor == nullptr) return E_INVALIDARG;
    *rect = monitor->rect;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetBackgroundColor(COLORREF) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBackgroundColor(COLORREF*) override { return E_NOTIMPL; }
  // The position is logged as its numeric value, unchecked.
  HRESULT STDMETHODCALLTYPE SetPosition(DESKTOP_WALLPAPER_POSITION position) override {
    Log(L"position " + std::to_wstring(static_cast<int>(position)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPosition(DESKTOP_WALLPAPER_POSITION*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSlideshow(IShellItemArray*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSlideshow(IShellItemArray**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSlideshowOptions(DESKTOP_SLIDESHOW_OPTIONS, UINT) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetSlideshowOptions(DESKTOP_SLIDESHOW_OPTIONS*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE AdvanceSlideshow(LPCWSTR, DESKTOP_SLIDESHOW_DIRECTION) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetStatus(DESKTOP_SLIDESHOW_STATE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Enable(WINBOOL) override { return E_NOTIMPL; }

 private:
  // Linear search by exact, case-sensitive comparison of the device path.
  const StandinMonitor* Find(LPCWSTR id) const {
    for (const StandinMonitor& monitor : monitors_) {
      if (monitor.id == id) return &monitor;
    }
    return nullptr;
  }

  ULONG references_ = 1;
  std::vector<StandinMonitor> monitors_;
};

// The factory is one static object, so its reference counts are fixed and its QueryInterface adds
// none.
class Factory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // One factory for the library's lifetime.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The new object starts with one reference, QueryInterface adds one for the caller, and Release
  // drops the creator's; if the query fails the count reaches zero and the object is deleted,
  // leaving out null.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    Standin* standin = new Standin();
    const HRESULT result = standin->QueryInterface(iid, out);
    standin->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(WINBOOL) override { return S_OK; }
};

Factory factory;

}  // namespace

// The class id is ignored: the factory is handed out for whatever class is asked for.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    DllGetClassObject(REFCLSID, REFIID iid, void** out) {
  return factory.QueryInterface(iid, out);
}

// S_FALSE keeps the library loaded, matching the factory that lives as long as the library.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return S_FALSE;
}
