# The version lives in the project() call alone; this makes it a header for the code and the
# Windows resources (target dorvane_version).
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/generated/dorvane_version.h
               @ONLY)
add_library(dorvane_version INTERFACE)
target_include_directories(dorvane_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
