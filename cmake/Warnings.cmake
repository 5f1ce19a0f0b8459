# Warnings are errors in our own code; third-party headers come in as SYSTEM includes.
add_library(dash_warnings INTERFACE)
target_compile_options(dash_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Werror
  # g++ 12 reports false -Wrestrict and -Wstringop-overflow on std::string concatenation at -O2
  # and above (GCC bugs 105329, 105651).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict -Wno-stringop-overflow>)

# Sources of one layer, gathered so that adding a file needs no edit here.
function(dash_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${found} PARENT_SCOPE)
endfunction()
