# Settings of the end-to-end tests, shared by every test directory: the X display, the Wine
# prefix and the fixtures a test needs. Each build gets its own display number so that both can
# run at once.
if(WIN32)
  set(DORVANE_E2E_DISPLAY ":93" CACHE STRING "X display of the Windows end-to-end tests")
else()
  set(DORVANE_E2E_DISPLAY ":92" CACHE STRING "X display of the Linux end-to-end tests")
endif()
set(E2E_LIB ${CMAKE_CURRENT_LIST_DIR}/lib)
set(E2E_STATE ${CMAKE_BINARY_DIR}/e2e-state)
string(REPLACE ":" "" _display_number "${DORVANE_E2E_DISPLAY}")

set(DORVANE_E2E_ENV "DISPLAY=${DORVANE_E2E_DISPLAY}" "E2E_LIB=${E2E_LIB}")
if(WIN32)
  set(WINE_PREFIX_DIR ${CMAKE_BINARY_DIR}/wineprefix)
  list(APPEND DORVANE_E2E_ENV "WINEPREFIX=${WINE_PREFIX_DIR}" "WINEDEBUG=-all"
       "WINEDLLOVERRIDES=mscoree,mshtml=")
  set(DORVANE_E2E_FIXTURES "xvfb;wine")
else()
  set(DORVANE_E2E_FIXTURES "xvfb")
endif()

# dorvane_e2e_test(NAME SCRIPT): a bash script run with the shared fixtures; it finds the program
# in DORVANE_EXE (Windows) or DORVANE_BIN (Linux). Its waits last up to two minutes each on a
# loaded machine (E2E_WAIT in lib/common.sh), so the limit of the whole script is far above.
function(dorvane_e2e_test name script)
  add_test(NAME ${name} COMMAND bash ${script})
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED "${DORVANE_E2E_FIXTURES}"
    ENVIRONMENT "${DORVANE_E2E_ENV};DORVANE_EXE=$<TARGET_FILE:dorvane>;DORVANE_BIN=$<TARGET_FILE:dorvane>"
    RESOURCE_LOCK display TIMEOUT 900)
endfunction()

# dorvane_add_gtest(TARGET WINDOWS_NAME [PROPERTIES...]): registers a GoogleTest program. On Linux
# each case becomes its own test (PROPERTIES are added to each); under Wine the whole program is
# one test named WINDOWS_NAME, in the shared prefix.
function(dorvane_add_gtest target windows_name)
  if(WIN32)
    add_test(NAME ${windows_name} COMMAND ${target})
    set_tests_properties(${windows_name} PROPERTIES FIXTURES_REQUIRED "${DORVANE_E2E_FIXTURES}"
                         ENVIRONMENT "${DORVANE_E2E_ENV}" RESOURCE_LOCK display LABELS unit)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                         PROPERTIES LABELS unit ${ARGN})
  endif()
endfunction()
