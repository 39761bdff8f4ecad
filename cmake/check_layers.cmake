cmake_minimum_required(VERSION 3.25)

# Checks the include rules of the source tree, so that a dependency pointing the wrong way cannot
# creep back in:
#
#   base  <-  platform  <-  picture  <-  shell  <-  core, ui/framework  <-  ui  <-  app
#
# (the shell reads the picture it puts on the X root window through the picture library)
#
# - a file includes only headers of its own library or of the libraries beneath it;
# - the program logic and the windows reach the desktop only through the shell's seam
#   (shell/shell.h); only the program body installs the system's shell (shell/system_shell.h);
# - the window framework, and everything above it, reaches its native side only through the
#   backend's seam (ui/framework/backend/backend.h); the backends see the framework's vocabulary
#   (ui/framework/types.h) and nothing else of it;
# - the headers of a system (<windows.h>, Qt, GLib, X11, POSIX) are included only in the folder of
#   that system (win32/, posix/, linux/, qt/), never in portable code.
#
# Run as `cmake -DSOURCE_DIR=<project> -P check_layers.cmake`; it lists every offending include and
# fails if there is one. Headers named without a folder are generated ones and always allowed.

# Each rule: a folder (the first that matches a file wins, so deeper folders come first), the
# folders and headers its files may include, and the folders they may not include even so. A
# header named exactly in the second list is allowed even inside a forbidden folder.
set(rules
  "ui/framework/backend/|base/,platform/,ui/framework/types.h,ui/framework/backend/|"
  "ui/framework/|base/,platform/,ui/framework/,ui/framework/backend/backend.h|ui/framework/backend/"
  "ui/|base/,platform/,shell/shell.h,picture/,core/,ui/|ui/framework/backend/"
  "app/|base/,platform/,shell/,picture/,core/,ui/,app/,ui/framework/backend/backend.h|ui/framework/backend/"
  "core/|base/,platform/,shell/shell.h,core/|"
  "picture/|base/,platform/,picture/|"
  "shell/|base/,platform/,picture/,shell/|"
  "platform/|base/,platform/|"
  "base/|base/|"
)
# The system headers, and the folders that may include them.
set(system_header_regex "^(windows|winuser|wingdi|shlobj|shobjidl|objbase|wincodec|commctrl|Q[A-Za-z]+|Qt[A-Za-z]+/|glib|gio/|X11/|jpeglib|jerror|unistd|fcntl|dirent|sys/|pwd|mntent|poll)")
set(system_folder_regex "/(win32|posix|linux|qt)/")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Set SOURCE_DIR to the project's folder")
endif()

set(offences "")
set(globs "")
foreach(layer base platform shell picture core ui app)
  list(APPEND globs ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${globs})

# Whether `path` starts with one of the entries of `list`.
function(starts_with_any path list result)
  set(found FALSE)
  foreach(prefix IN LISTS list)
    string(FIND "${path}" "${prefix}" at)
    if(at EQUAL 0)
      set(found TRUE)
      break()
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

foreach(file IN LISTS files)
  set(allowed "")
  set(forbidden "")
  foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 layer)
    string(FIND "${file}" "${layer}" at)
    if(at EQUAL 0)
      list(GET parts 1 allowed)
      list(GET parts 2 forbidden)
      string(REPLACE "," ";" allowed "${allowed}")
      string(REPLACE "," ";" forbidden "${forbidden}")
      break()
    endif()
  endforeach()

  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "<([^>]*)>")
      set(header "${CMAKE_MATCH_1}")
      if(header MATCHES "${system_header_regex}" AND NOT "/${file}" MATCHES "${system_folder_regex}")
        string(APPEND offences "  ${file} includes the system header <${header}>\n")
      endif()
      continue()
    endif()
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()
    endif()
    list(FIND allowed "${header}" named)
    starts_with_any("${header}" "${allowed}" inside)
    starts_with_any("${header}" "${forbidden}" outside)
    if(NOT named EQUAL -1 OR (inside AND NOT outside))
      continue()
    endif()
    string(APPEND offences "  ${file} includes ${header}\n")
  endforeach()
endforeach()

if(offences)
  message(FATAL_ERROR "Includes against the layers of the tree:\n${offences}")
endif()
list(LENGTH files count)
message(STATUS "${count} files keep to the include rules of their layer")
