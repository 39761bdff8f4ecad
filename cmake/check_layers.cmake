# Checks that every source file includes only headers of its own layer or of the layers beneath
# it, so that a dependency pointing upwards cannot creep back in:
#
#   base  <-  platform  <-  core, ui/framework, ui/picture  <-  ui  <-  app
#
# Run as `cmake -DSOURCE_DIR=<project> -P check_layers.cmake`; it lists every offending include and
# fails if there is one. Headers named without a folder are generated ones and always allowed.

# Each rule: a folder (the first that matches a file wins, so deeper folders come first) and the
# folders its files may include from.
set(rules
  "ui/framework/:base/,platform/,ui/framework/"
  "ui/picture/:base/,platform/,ui/picture/"
  "base/:base/"
  "platform/:base/,platform/"
  "core/:base/,platform/,core/"
  "ui/:base/,platform/,core/,ui/"
  "app/:base/,platform/,core/,ui/,app/"
)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Set SOURCE_DIR to the project's folder")
endif()

set(offences "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/base/*.h ${SOURCE_DIR}/base/*.cpp
     ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
     ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp
     ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/ui/*.cpp
     ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)

foreach(file IN LISTS files)
  set(allowed "")
  foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" rule "${rule}")
    list(GET rule 0 layer)
    string(FIND "${file}" "${layer}" at)
    if(at EQUAL 0)
      list(GET rule 1 allowed)
      string(REPLACE "," ";" allowed "${allowed}")
      break()
    endif()
  endforeach()

  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()
    endif()
    set(permitted FALSE)
    foreach(prefix IN LISTS allowed)
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0)
        set(permitted TRUE)
        break()
      endif()
    endforeach()
    if(NOT permitted)
      string(APPEND offences "  ${file} includes ${header}\n")
    endif()
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "Includes from a layer above the including file's own:\n${offences}")
endif()
list(LENGTH files count)
message(STATUS "${count} files include only their own layer and the layers beneath it")
