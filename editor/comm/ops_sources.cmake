# The PLC operations: download, upload and compare, run and stop, settings
# transfers, passwords and memory pack, system program, memory access.
target_sources(editor_comm PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ops.h ${CMAKE_CURRENT_LIST_DIR}/opsstate.h
  ${CMAKE_CURRENT_LIST_DIR}/ops_common.h ${CMAKE_CURRENT_LIST_DIR}/ops_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ops_neighbours.h ${CMAKE_CURRENT_LIST_DIR}/ops_neighbours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ops_download.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ops_upload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ops_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ops_password.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ops_sysprog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ops_memory.cpp)
# The operations compile the ladder, rebuild it from an uploaded program and
# pack nicknames and file-register formats; those libraries are defined
# after this folder, so they are linked by name.
target_link_libraries(editor_comm PUBLIC editor_translate editor_files)

# Operations against the simulated PLC on a pseudo-terminal.
kelvo_add_test(comm_ops_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/ops_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/ops_download_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ops_upload_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ops_control_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ops_password_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ops_sysprog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ops_memory_test.cpp
  LIBS editor_comm plcsim_fixture)

# Download time of a full program at 115,200 baud (not run by ctest).
add_executable(ops_bench ${CMAKE_CURRENT_LIST_DIR}/bench/ops_bench.cpp)
target_link_libraries(ops_bench PRIVATE editor_comm plcsim_fixture benchmark::benchmark)
