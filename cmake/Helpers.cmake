# kelvo_add_test(<name> SOURCES ... LIBS ...)
# One GoogleTest binary, run by ctest as one test. Window tests run offscreen;
# each test points XDG_CONFIG_HOME at a folder of its own so no user settings
# are read or written.
function(kelvo_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/testconfig/${name};KELVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
