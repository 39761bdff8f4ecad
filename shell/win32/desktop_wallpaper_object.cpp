/*
 * Sets wallpapers through the shell's IDesktopWallpaper object. ShowThroughWallpaperObject creates
 * the object and matches each named monitor of the layout to the object's device path by comparing
 * rectangles. It then sets the position for the fit and hands each picture to SetPicture. An empty
 * device path becomes a null monitor id, which the object applies to every monitor. All lookups
 * finish before the position or any picture changes, and when the object cannot be created the
 * caller gets no result at all.
 */
#include "shell/win32/desktop_wallpaper_object.h"

#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <shobjidl.h>

#include <string>

#include "platform/win32/win32_util.h"

namespace dorvane::shell::win32 {
namespace {

// The shell's wallpaper object; mingw-w64 declares its interface but not the class.
constexpr CLSID kDesktopWallpaperClass = {
    0xc2cf3110, 0x460e, 0x4fc1, {0xb9, 0xd0, 0x8a, 0x1c, 0x0c, 0x9c, 0xc4, 0xbd}};

using platform::win32::ComPtr;

// The HRESULT's bits are taken unchanged as a Windows error code for the message.
Failure ObjectError(std::string context, HRESULT result) {
  return platform::win32::WindowsError(std::move(context), static_cast<DWORD>(result));
}

// A text the object allocated, freed at the end of its scope.
class TaskText {
 public:
  TaskText() = default;
  TaskText(const TaskText&) = delete;
  TaskText& operator=(const TaskText&) = delete;
  // CoTaskMemFree ignores a null pointer, so a holder that never received text frees nothing.
  ~TaskText() { ::CoTaskMemFree(text_); }
  // Hands the object the address to write into; a fresh holder is made on each loop pass, so it
  // always receives into an empty one.
  LPWSTR* Receive() { return &text_; }
  LPCWSTR Get() const { return text_; }

 private:
  LPWSTR text_ = nullptr;
};

// There is no value for kDesktop, and the caller then leaves the object's current position as it
// is.
std::optional<DESKTOP_WALLPAPER_POSITION> PositionOf(Fit fit) {
  switch (fit) {
    case Fit::kFill:
      return DWPOS_FILL;
    case Fit::kFit:
      return DWPOS_FIT;
    case Fit::kStretch:
      return DWPOS_STRETCH;
    case Fit::kCenter:
      return DWPOS_CENTER;
    case Fit::kTile:
      return DWPOS_TILE;
    case Fit::kSpan:
      return DWPOS_SPAN;
    case Fit::kDesktop:
      break;
  }
  return std::nullopt;
}

// The object's name for the monitor at `bounds`: the device path whose rectangle it is.
Result<std::wstring> MonitorId(IDesktopWallpaper& object, const Monitor& monitor) {
  UINT count = 0;
  if (const HRESULT counted = object.GetMonitorDevicePathCount(&count); FAILED(counted)) {
    return ObjectError("count the wallpaper's monitors", counted);
  }
  for (UINT i = 0; i < count; ++i) {
    TaskText id;
    RECT rect{};
    // A monitor that is not attached has no rectangle.
    if (FAILED(object.GetMonitorDevicePathAt(i, id.Receive())) || id.Get() == nullptr ||
        FAILED(object.GetMonitorRECT(id.Get(), &rect))) {
      continue;
    }
    const Rect& at = monitor.bounds;
    // RECT holds edges and Rect holds width and height, so RECT {1920, 0, 3840, 1080} matches Rect
    // {1920, 0, 1920, 1080}.
    if (rect.left == at.left && rect.top == at.top && rect.right - rect.left == at.width &&
        rect.bottom - rect.top == at.height) {
      return std::wstring(id.Get());
    }
  }
  return Failure{"set the wallpaper of " + monitor.name,
                 "the system's wallpaper object has no monitor at its place",
                 FailureKind::kNotFound};
}

Result<void> SetPicture(IDesktopWallpaper& object, LPCWSTR monitor_id, const std::string& path) {
  // The path is read as text in the system's ANSI code page; without a conversion nothing is set.
  const std::optional<std::wstring> wide = platform::win32::Widen(path, CP_ACP);
  if (!wide) {
    return Failure{"set the wallpaper " + path, "the path is no text of the system's code page",
                   FailureKind::kInvalidData};
  }
  if (const HRESULT set = object.SetWallpaper(monitor_id, wide->c_str()); FAILED(set)) {
    return ObjectError("set the wallpaper " + path, set);
  }
  return {};
}

const Monitor* Named(const std::vector<Monitor>& monitors, const std::string& name) {
  for (const Monitor& monitor : monitors) {
    if (monitor.name == name) return &monitor;
  }
  return nullptr;
}

}  // namespace

std::optional<Result<void>> ShowThroughWallpaperObject(const WallpaperLayout& layout,
                                                       const std::vector<Monitor>& monitors) {
  ComPtr<IDesktopWallpaper> object;
  if (FAILED(::CoCreateInstance(kDesktopWallpaperClass, nullptr, CLSCTX_ALL, IID_IDesktopWallpaper,
                                object.ReceiveVoid()))) {
    // With no object, the empty optional tells the caller to fall back, before the layout is even
    // checked.
    return std::nullopt;
  }
  if (layout.pictures.empty()) {
    return Result<void>(
        Failure{"set the wallpaper", "the layout holds no picture", FailureKind::kInvalidData});
  }
  // Every monitor is found before anything changes, so that a monitor gone loses nothing.
  std::vector<std::wstring> ids;
  // Span shows one picture over all monitors, so no ids are gathered; otherwise ids stays parallel
  // to layout.pictures, one entry per picture.
  if (layout.fit != Fit::kSpan) {
    for (const WallpaperLayout::Placed& placed : layout.pictures) {
      if (placed.monitor.empty()) {
        // An empty id stands for a picture meant for every monitor.
        ids.emplace_back();
        continue;
      }
      const Monitor* monitor = Named(monitors, placed.monitor);
      if (monitor == nullptr) {
        return Result<void>(Failure{"set the wallpaper of " + placed.monitor,
                                    "the system has no such monitor", FailureKind::kNotFound});
      }
      Result<std::wstring> id = MonitorId(*object.Get(), *monitor);
      if (!id) return Result<void>(id.failure());
      ids.push_back(std::move(*id));
    }
  }
  // The position is set once, before any picture, and applies to all monitors.
  if (const std::optional<DESKTOP_WALLPAPER_POSITION> position = PositionOf(layout.fit)) {
    if (const HRESULT placed = object->SetPosition(*position); FAILED(placed)) {
      return Result<void>(ObjectError("set the wallpaper's position", placed));
    }
  }
  if (layout.fit == Fit::kSpan) return SetPicture(*object.Get(), nullptr, layout.pictures[0].path);
  for (std::size_t i = 0; i < layout.pictures.size(); ++i) {
    // Pictures go in layout order, so a later all-monitor picture covers earlier per-monitor ones;
    // a failure stops the loop with the earlier pictures already shown.
    const LPCWSTR id = ids[i].empty() ? nullptr : ids[i].c_str();
    if (Result<void> set = SetPicture(*object.Get(), id, layout.pictures[i].path); !set) return set;
  }
  return Result<void>();
}

}  // namespace dorvane::shell::win32
