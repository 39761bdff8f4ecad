# Packages made by cpack (scripts/package.sh runs it): on Linux a Debian package and a .tar.gz of
# the installed tree under /usr; on Windows a .zip of the program, README and LICENSE, and the
# installer (windows_installer.cmake).
set(CPACK_PACKAGE_NAME dorvane)
set(CPACK_PACKAGE_VENDOR "The Dorvane developers")
set(CPACK_PACKAGE_CONTACT "The Dorvane developers <contact@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop wallpaper changer")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  install(TARGETS dorvane RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_installer.cmake)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
  set(CPACK_SYSTEM_NAME linux-x86_64)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_per_generator.cmake)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Beside the libraries the program and its modules link: Qt's Wayland plugin, loaded by Qt
  # itself, so that the windows open natively in a Wayland session.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
  # The log-on entry under /etc is the administrator's to change: dpkg keeps their changes.
  file(WRITE ${CMAKE_BINARY_DIR}/debian-control/conffiles "/etc/xdg/autostart/dorvane-session.desktop\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian-control/conffiles)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Dorvane keeps one folder of pictures as its wallpaper directory and makes
one of them the desktop wallpaper: chosen and previewed in its window, or
the next one, in order or at random, at every log-on or on a timer.

It sets the wallpaper through the running desktop's own mechanism: GNOME,
Cinnamon, MATE, Xfce, KDE Plasma, LXQt and sway, and any X11 session.")
endif()
include(CPack)
