#include "shell/win32/display_monitors.h"

#include <windows.h>

#include "shell/monitor_order.h"

namespace dorvane::shell::win32 {
namespace {

// Makes the calling thread see physical pixels for its scope. The program's manifest asks for
// that already; a thread of a program without it (a test, a tool) would get the sizes scaled to
// 96 dpi. Systems older than Windows 10 1607 lack the call and give the process's view.
class PhysicalPixelsScope {
 public:
  PhysicalPixelsScope() {
    using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const HMODULE user32 = ::GetModuleHandleA("user32.dll");
    if (user32 == nullptr) return;
    set_ = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "SetThreadDpiAwarenessContext")));
    if (set_ != nullptr) previous_ = set_(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  }
  PhysicalPixelsScope(const PhysicalPixelsScope&) = delete;
  PhysicalPixelsScope& operator=(const PhysicalPixelsScope&) = delete;
  ~PhysicalPixelsScope() {
    if (previous_ != nullptr) set_(previous_);
  }

 private:
  DPI_AWARENESS_CONTEXT(WINAPI* set_)(DPI_AWARENESS_CONTEXT) = nullptr;
  DPI_AWARENESS_CONTEXT previous_ = nullptr;
};

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM data) {
  MONITORINFOEXA info{};
  info.cbSize = sizeof info;
  // A monitor that went away while the list was made is not listed.
  if (::GetMonitorInfoA(handle, &info) == 0) return TRUE;
  const RECT& rect = info.rcMonitor;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  reinterpret_cast<std::vector<Monitor>*>(data)->push_back(
      Monitor{info.szDevice, Rect{rect.left, rect.top, width, height}, Size{width, height}});
  return TRUE;
}

}  // namespace

std::vector<Monitor> DisplayMonitors() {
  const PhysicalPixelsScope physical;
  std::vector<Monitor> monitors;
  ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  OrderMonitors(monitors);
  return monitors;
}

}  // namespace dorvane::shell::win32
