# What `cmake --install` puts under the prefix on Linux, where desktops and man look for it: the
# program and its modules, its menu entry, its icons in the hicolor theme, its manual page, its
# software-centre entry, the user units of the timed rotation and its licence. Installed this way
# the program cannot write beside itself, so it keeps its settings in the user's configuration
# folder.
include(GNUInstallDirs)
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_generated ${PROJECT_BINARY_DIR}/install-files)

install(TARGETS dorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The windowed program and the modules it loads, where the installed program looks for them
# (platform/linux/program_module.h).
install(TARGETS dorvane_windowed RUNTIME DESTINATION ${DORVANE_MODULE_INSTALL_DIR})
get_property(_modules GLOBAL PROPERTY DORVANE_MODULES)
install(TARGETS ${_modules} LIBRARY DESTINATION ${DORVANE_MODULE_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/resources/dorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon at every size desktops and software centres ask for, and the drawing they come from
# (scripts/make_icons.sh renders them).
set(_icons ${PROJECT_SOURCE_DIR}/app/resources/icons)
foreach(_size 16 22 24 32 48 64 128 256)
  install(FILES ${_icons}/dorvane-${_size}.png RENAME dorvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
install(FILES ${_icons}/dorvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(${PROJECT_SOURCE_DIR}/docs/dorvane.1.in ${_generated}/dorvane.1 @ONLY)

# Manual page and changelog compressed, as distributions ship them (no name or time stamp inside,
# so that builds are reproducible).
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(_file ${_generated}/dorvane.1 ${PROJECT_SOURCE_DIR}/packaging/changelog)
  get_filename_component(_name ${_file} NAME)
  add_custom_command(OUTPUT ${_generated}/${_name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${_generated}
                     COMMAND ${GZIP_PROGRAM} -9n -c ${_file} > ${_generated}/${_name}.gz
                     DEPENDS ${_file} VERBATIM)
  list(APPEND _compressed ${_generated}/${_name}.gz)
endforeach()
add_custom_target(dorvane_install_files ALL DEPENDS ${_compressed})
install(FILES ${_generated}/dorvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_generated}/changelog.gz ${_packaging}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dorvane)

configure_file(${_packaging}/org.example.dorvane.metainfo.xml
               ${_generated}/org.example.dorvane.metainfo.xml @ONLY)
install(FILES ${_generated}/org.example.dorvane.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The service names the installed program by its full path, known only once the prefix is: the
# prefix given to `cmake --install --prefix` or the package's. The path is one quoted word of the
# unit's command line (configure_service.cmake).
install(CODE "
  set(DORVANE_SERVICE_IN \"${_packaging}/dorvane-rotate.service.in\")
  set(DORVANE_SERVICE_OUT \"${_generated}/dorvane-rotate.service\")
  set(DORVANE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/configure_service.cmake\")
")
install(FILES ${_generated}/dorvane-rotate.service ${_packaging}/dorvane-rotate.timer
        DESTINATION lib/systemd/user)
# The log-on entry that hands each session's environment to the user's service manager, so that
# the timed rotation finds the desktop. Desktops read it from the system's configuration folder:
# /etc for a copy installed under /usr (the packages), else the prefix's own etc/. Decided at
# install time, when the packages' prefix is known.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(_dorvane_autostart /etc/xdg/autostart)
  else()
    set(_dorvane_autostart \"\${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart\")
  endif()
  file(INSTALL \"${_packaging}/dorvane-session.desktop\" DESTINATION \"\${_dorvane_autostart}\")
")
