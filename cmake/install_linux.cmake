# What `cmake --install` puts under the prefix on Linux, where desktops and man look for it: the
# program, its menu entry, its icon in the hicolor theme and its manual page. Installed this way
# the program cannot write beside itself, so it keeps its settings in the user's configuration
# folder.
include(GNUInstallDirs)
install(TARGETS dorvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/resources/dorvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/resources/dorvane.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${PROJECT_SOURCE_DIR}/docs/dorvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
