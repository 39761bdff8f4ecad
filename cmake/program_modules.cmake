# The Linux program's modules. Code that needs a large library (Qt, GIO, Xlib) is compiled once,
# as object files that go both into a module, which the program loads only on the path that needs
# it, and into a library linked in the usual way, for the tests, probes and benchmark drivers. A
# module holds only its own code: whatever else it calls it finds in the program, which exports
# its symbols and holds every object of the libraries it is built from.
include(GNUInstallDirs)

# Where the modules go: beside the program in the build tree, under the library folder installed.
set(DORVANE_MODULE_BUILD_DIR ${PROJECT_BINARY_DIR}/app/dorvane-modules)
set(DORVANE_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/dorvane)

# dorvane_module_code(TARGET SOURCES file... LIBRARIES library...): an object library of module
# code, position-independent, compiled against the project's headers and the libraries named.
function(dorvane_module_code target)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${target} OBJECT ${arg_SOURCES})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE dorvane_warnings ${arg_LIBRARIES})
endfunction()

# dorvane_module(NAME CODE objects... SOURCES file... LIBRARIES library...): the module NAME.so,
# of the object libraries and sources given, linked against the libraries named and nothing of the
# program's own.
function(dorvane_module name)
  cmake_parse_arguments(arg "" "" "CODE;SOURCES;LIBRARIES" ${ARGN})
  set(target dorvane_module_${name})
  add_library(${target} MODULE ${arg_SOURCES})
  foreach(code IN LISTS arg_CODE)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${code}>)
  endforeach()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE dorvane_warnings ${arg_LIBRARIES})
  # The program has stand-ins of the same names that load the module: the module's own calls and
  # addresses must stay within it.
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} PREFIX ""
                                             LIBRARY_OUTPUT_DIRECTORY ${DORVANE_MODULE_BUILD_DIR})
  set_property(GLOBAL APPEND PROPERTY DORVANE_MODULES ${target})
endfunction()

# dorvane_system_part(LIBRARY LINKED LOADED): what LIBRARY brings with it of a module: the
# program (a target with the property DORVANE_LOADS_MODULES) links LOADED, the stand-ins that load
# the module; every other target links LINKED, the module's code itself.
function(dorvane_system_part library linked loaded)
  target_link_libraries(${library} INTERFACE
                        "$<IF:$<BOOL:$<TARGET_PROPERTY:DORVANE_LOADS_MODULES>>,${loaded},${linked}>")
endfunction()
