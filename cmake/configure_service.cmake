# Run by `cmake --install`: writes the rotation service with the installed program's full path as
# one quoted word of its command line, escaped by the unit format's rules (backslash and quote
# inside quotes; "%" starts a specifier and "$" a variable).
set(_program "${CMAKE_INSTALL_PREFIX}/${DORVANE_BINDIR}/dorvane")
string(REPLACE "\\" "\\\\" _program "${_program}")
string(REPLACE "\"" "\\\"" _program "${_program}")
string(REPLACE "%" "%%" _program "${_program}")
string(REPLACE "$" "$$" _program "${_program}")
set(DORVANE_PROGRAM "\"${_program}\"")
configure_file("${DORVANE_SERVICE_IN}" "${DORVANE_SERVICE_OUT}" @ONLY)
