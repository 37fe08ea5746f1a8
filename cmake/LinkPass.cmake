# The dead-code pass (scripts/linkpass): a build of the programs and shared
# libraries in which the linker drops every function nothing reaches and
# lists what it dropped. Configured with -DKELVO_LINK_PASS=ON in a build
# folder of its own; the ordinary build never includes this file.
#
# - Every function gets a section of its own (-ffunction-sections), inline
#   functions too (-fkeep-inline-functions), compiled without optimisation
#   so no call disappears into its caller.
# - Each program links its static libraries whole, so a file of a library
#   that nothing calls is linked and found instead of being left out
#   silently.
# - The programs link without --export-dynamic and the shared libraries
#   with a version script that exports their real entry points only, so
#   that no symbol is kept merely because it is visible.
# scripts/linkpass.py then reads the lists: a function is dead when every
# program and library that links it dropped it.

set(KELVO_LINK_PASS_PROGRAMS
  stovel helptopics carrowby dunmark tamblin wexcombe quillet plcsim comreg ddeclient)
set(KELVO_LINK_PASS_LIBRARIES halvard pellow)

macro(kelvo_link_pass_flags)
  add_compile_options(-O0 -ffunction-sections -fkeep-inline-functions)
  set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--whole-archive <LINK_LIBRARIES> -Wl,--no-whole-archive")
  set(CMAKE_CXX_CREATE_SHARED_LIBRARY
    "<CMAKE_CXX_COMPILER> <CMAKE_SHARED_LIBRARY_CXX_FLAGS> <LANGUAGE_COMPILE_FLAGS> <LINK_FLAGS> <CMAKE_SHARED_LIBRARY_CREATE_CXX_FLAGS> <SONAME_FLAG><TARGET_SONAME> -o <TARGET> <OBJECTS> -Wl,--whole-archive <LINK_LIBRARIES> -Wl,--no-whole-archive")
endmacro()

function(kelvo_link_pass_targets)
  set(launcher ${CMAKE_SOURCE_DIR}/cmake/linkpass/launcher.sh)
  foreach(t IN LISTS KELVO_LINK_PASS_PROGRAMS KELVO_LINK_PASS_LIBRARIES)
    set_target_properties(${t} PROPERTIES ENABLE_EXPORTS OFF CXX_LINKER_LAUNCHER ${launcher})
    target_link_options(${t} PRIVATE -Wl,--gc-sections -Wl,--print-gc-sections)
  endforeach()
  foreach(t IN LISTS KELVO_LINK_PASS_LIBRARIES)
    target_link_options(${t} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/linkpass/${t}.map)
  endforeach()
  add_custom_target(link_pass DEPENDS ${KELVO_LINK_PASS_PROGRAMS} ${KELVO_LINK_PASS_LIBRARIES})
  # The outputs the pass reads, one a line, for scripts/linkpass.py.
  set(outputs "")
  foreach(t IN LISTS KELVO_LINK_PASS_PROGRAMS KELVO_LINK_PASS_LIBRARIES)
    string(APPEND outputs "$<TARGET_FILE:${t}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/linkpass_outputs.txt CONTENT "${outputs}")
endfunction()
