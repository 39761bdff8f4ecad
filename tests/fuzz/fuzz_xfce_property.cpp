// xfconf's backdrop property names under arbitrary input: no crash; a name taken as a picture's
// property names its monitor, which is rebuilt into the same name and has a style property beside
// it; a monitor name found among the monitors is found in range, by its name where it has one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/linux/desktop_bus_text.h"
#include "shell/linux/layout_text.h"
#include "tests/fuzz/property_check.h"

namespace {

using dorvane::shell::Monitor;
namespace linux_desktop = dorvane::shell::linux_desktop;

const std::vector<Monitor> kMonitors = {
    {"eDP-1", {0, 0, 1920, 1080}, {1920, 1080}},
    {"HDMI-1", {1920, 0, 1280, 1024}, {1280, 1024}},
    {"1", {3200, 0, 800, 600}, {800, 600}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view property(reinterpret_cast<const char*>(data), size);
  const std::string_view monitor = linux_desktop::XfceBackdropMonitor(property);
  if (linux_desktop::IsXfceBackdropImage(property)) {
    Check(!monitor.empty(), "a picture's property names a monitor");
    Check(property.find("/monitor" + std::string(monitor) + "/workspace") != std::string_view::npos,
          "the monitor is the part after /monitor");
    const std::string style = linux_desktop::XfceImageStyleProperty(property);
    Check(style.size() >= 12 && style.substr(style.size() - 12) == "/image-style",
          "the style property ends in /image-style");
    Check(style.substr(0, style.size() - 11) == property.substr(0, property.size() - 10),
          "the style property is beside the picture's");
  } else {
    Check(monitor.empty(), "no monitor for another property");
  }

  const int index = linux_desktop::XfceMonitorIndex(property, kMonitors);
  Check(index >= -1 && index < static_cast<int>(kMonitors.size()), "the index is in range");
  for (std::size_t i = 0; i < kMonitors.size(); ++i) {
    if (kMonitors[i].name == property) Check(index == static_cast<int>(i), "a name finds itself");
  }
  return 0;
}
