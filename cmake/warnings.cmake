# The warnings every target of the project builds with. The base library passes them on to
# everything built on it; the few programs outside that tree link this target themselves.
add_library(dorvane_warnings INTERFACE)
target_compile_options(dorvane_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
                              -Werror=return-type>)
