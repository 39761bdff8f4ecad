# The Linux desktop mechanisms: GSettings and D-Bus through GIO, sway's IPC socket (its JSON read
# by Qt), the X11 root window (Xlib, RandR) with Qt's image reader for the picture.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DORVANE_GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(DORVANE_X11 REQUIRED IMPORTED_TARGET x11 xrandr)
find_package(Qt6 REQUIRED COMPONENTS Gui)

target_sources(dorvane_shell PRIVATE
  shell_linux.cpp
  linux/address_opener.cpp
  linux/desktop_bus_text.cpp
  linux/desktop_detect.cpp
  linux/desktop_entry.cpp
  linux/fill_geometry.cpp
  linux/sway_text.cpp
  linux/wallpaper_desktop_bus.cpp
  linux/wallpaper_gsettings.cpp
  linux/wallpaper_sway.cpp
  linux/wallpaper_x11root.cpp
  linux/x11_outputs.cpp
)
target_link_libraries(dorvane_shell PRIVATE PkgConfig::DORVANE_GIO PkgConfig::DORVANE_X11 Qt6::Gui)
