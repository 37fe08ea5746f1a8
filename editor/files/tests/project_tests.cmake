# Tests of the project file, the document commands, the hold-area file, the
# file-register formats and the comment conversion, and the save/open
# benchmark of a maximal project (built, not run by ctest).
kelvo_add_test(files_project_tests
  SOURCES
    ${FILES_TESTS_DIR}/project_fixture.h
    ${FILES_TESTS_DIR}/projectfile_test.cpp
    ${FILES_TESTS_DIR}/document_test.cpp
    ${FILES_TESTS_DIR}/formats_test.cpp
  LIBS editor_files)
target_compile_definitions(files_project_tests PRIVATE KELVO_FILES_GOLDEN_DIR="${FILES_TESTS_DIR}/golden")
if(TARGET stovel)
  add_dependencies(files_project_tests stovel)
endif()

add_executable(files_bench ${CMAKE_CURRENT_SOURCE_DIR}/bench/files_bench.cpp)
target_link_libraries(files_bench PRIVATE editor_files benchmark::benchmark)
set_target_properties(files_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
