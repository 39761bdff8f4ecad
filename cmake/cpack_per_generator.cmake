# Read by cpack once per package it makes (CPACK_PROJECT_CONFIG_FILE), CPACK_GENERATOR naming it.
# An archive is made by an install under the staging folder as the prefix, so that the rotation
# service would name the build machine's folder; installed through DESTDIR instead, it is given
# the prefix the archive unpacks to, as the Debian package is.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
endif()
