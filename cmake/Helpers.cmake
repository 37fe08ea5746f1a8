include(GoogleTest)

# kelvo_add_test(<name> SOURCES ... LIBS ... [TIMEOUT <seconds>])
# One GoogleTest binary. ctest runs each of its cases as a test of its own,
# named <name>.<Suite>.<Case>, so `ctest -j` spreads them over the cores;
# the cases are listed when ctest runs, not at build time. TIMEOUT bounds
# one case (default 120 s): it only guards against a hang.
# Every case runs through cmake/run_test.sh: offscreen, with an empty
# settings folder of its own, so no user settings are read or written and
# cases running side by side do not share one, and with the fonts of
# cmake/testfonts.conf only, so what a case measures does not change with the
# other fonts the machine has.
# Test code is compiled without optimisation: it builds faster and runs
# about as fast, the code under test keeps the build type's flags.
# Every test program links the platform's test doubles
# (platform_test_doubles: platform/tests/scriptedsink.h, scriptedprovider.h,
# manualclock.h, portpaths.h).
function(kelvo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} platform_test_doubles GTest::gtest GTest::gtest_main)
  # A test file batched into a unity source keeps its fixture in an anonymous
  # namespace; GCC then warns about each test class that derives from it.
  target_compile_options(${name} PRIVATE -O0 -Wno-subobject-linkage)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR ${KELVO_TEST_RUNNER})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      # One entry only: gtest_discover_tests splits a list value apart.
      ENVIRONMENT "KELVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# kelvo_add_machine_fonts_cases(<name> <filter>)
# Runs the cases of the test program <name> that the GoogleTest filter
# selects once more, named <name>.machine_fonts.<Suite>.<Case>, with the
# machine's own fonts in place of cmake/testfonts.conf: the check of the
# programs under whatever fonts are installed (.ci/run gives the CI machine
# the fonts a desktop commonly has). Only cases that set the fonts they
# measure the way the program does belong here.
function(kelvo_add_machine_fonts_cases name filter)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}.machine_fonts."
    TEST_FILTER "${filter}"
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT 120
      ENVIRONMENT "KELVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
      ENVIRONMENT_MODIFICATION "KELVO_TEST_FONTS=set:machine")
endfunction()

# kelvo_automoc_where_needed()
# Turns AUTOMOC on for the targets of the build with a source or header that
# declares a Qt meta-object (Q_OBJECT, Q_GADGET, Q_NAMESPACE) and leaves it
# off elsewhere: moc steps and their order dependencies cost build time.
# Run at the end of the top CMakeLists.txt; a class that gains Q_OBJECT in a
# target that had none needs cmake to run again.
function(kelvo_automoc_where_needed)
  _kelvo_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    set(needs OFF)
    foreach(s IN LISTS sources)
      if(NOT s MATCHES "\\.(h|cpp)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${dir}/${s}")
      endif()
      # moc also reads the header beside a source, listed or not.
      string(REGEX REPLACE "\\.cpp$" ".h" header "${s}")
      foreach(f IN ITEMS "${s}" "${header}")
        if(EXISTS "${f}")
          file(STRINGS "${f}" hits REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
          if(hits)
            set(needs ON)
          endif()
        endif()
      endforeach()
      if(needs)
        break()
      endif()
    endforeach()
    set_target_properties(${t} PROPERTIES AUTOMOC ${needs})
  endforeach()
endfunction()
