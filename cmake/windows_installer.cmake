# The Windows installer, made by NSIS's makensis from packaging/windows/dorvane.nsi (target
# dorvane_installer, part of every Windows build, so that its tests have it): the program stripped
# as the .zip holds it, the version and publisher the packages carry.
find_program(MAKENSIS_PROGRAM makensis REQUIRED)
set(DORVANE_INSTALLER
    ${PROJECT_BINARY_DIR}/dorvane-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}-setup.exe)
set(_staged ${PROJECT_BINARY_DIR}/installer/dorvane.exe)
set(_script ${PROJECT_SOURCE_DIR}/packaging/windows/dorvane.nsi)
add_custom_command(
  OUTPUT ${DORVANE_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/installer
  COMMAND ${CMAKE_STRIP} -o ${_staged} $<TARGET_FILE:dorvane>
  COMMAND ${MAKENSIS_PROGRAM} -V2 -NOCD -DVERSION=${PROJECT_VERSION}
          "-DPUBLISHER=${CPACK_PACKAGE_VENDOR}" -DHOMEPAGE=${CPACK_PACKAGE_HOMEPAGE_URL}
          -DPROGRAM=${_staged} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTFILE=${DORVANE_INSTALLER}
          ${_script}
  DEPENDS dorvane ${_script} ${PROJECT_SOURCE_DIR}/packaging/windows/dorvane-installed.txt
          ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/app/resources/dorvane.ico
  VERBATIM)
add_custom_target(dorvane_installer ALL DEPENDS ${DORVANE_INSTALLER})
