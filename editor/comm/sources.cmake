# The link-protocol procedures, with no editor state: frames, checksum,
# parity, reply checks, the command table and block packing. The package
# loader, the PLC access component and the simulated PLC link this.
add_library(comm_protocol STATIC
  ${CMAKE_CURRENT_LIST_DIR}/commprotocol.cpp ${CMAKE_CURRENT_LIST_DIR}/commprotocol.h
  ${CMAKE_CURRENT_LIST_DIR}/commcommand.cpp ${CMAKE_CURRENT_LIST_DIR}/commcommand.h
)
target_include_directories(comm_protocol PUBLIC ${CMAKE_SOURCE_DIR})
# The hex formatters come from the core's number texts.
target_link_libraries(comm_protocol PUBLIC Qt6::Core editor_core)

# The editor's PLC link: link state, request data and reply decoding, the
# serial transaction, link-error reports, the error trace and the PLC image.
add_library(editor_comm STATIC
  ${CMAKE_CURRENT_LIST_DIR}/commstate.h
  ${CMAKE_CURRENT_LIST_DIR}/commdata.cpp ${CMAKE_CURRENT_LIST_DIR}/commdata.h
  ${CMAKE_CURRENT_LIST_DIR}/commerr.cpp ${CMAKE_CURRENT_LIST_DIR}/commerr.h
  ${CMAKE_CURRENT_LIST_DIR}/linkport.cpp ${CMAKE_CURRENT_LIST_DIR}/linkport.h
  ${CMAKE_CURRENT_LIST_DIR}/plcimage.cpp ${CMAKE_CURRENT_LIST_DIR}/plcimage.h
  ${CMAKE_CURRENT_LIST_DIR}/trace.cpp ${CMAKE_CURRENT_LIST_DIR}/trace.h
  ${CMAKE_CURRENT_LIST_DIR}/transaction.cpp ${CMAKE_CURRENT_LIST_DIR}/transaction.h
)
target_include_directories(editor_comm PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(editor_comm PUBLIC comm_protocol editor_core platform_serial Qt6::Network)
# The PLC operations (download, upload, compare, settings transfers ...).
include(${CMAKE_CURRENT_LIST_DIR}/ops_sources.cmake OPTIONAL)
# The operation dispatcher, serial port and modem, socket links and the
# port and connection dialogs.
include(${CMAKE_CURRENT_LIST_DIR}/dispatch_sources.cmake OPTIONAL)
# The PLC information window and the station-number dialogs.
include(${CMAKE_CURRENT_LIST_DIR}/plcinfo_sources.cmake OPTIONAL)

# Round trips against the simulated PLC (not run by ctest).
add_executable(comm_bench ${CMAKE_CURRENT_LIST_DIR}/bench/comm_bench.cpp)
target_link_libraries(comm_bench PRIVATE editor_comm plcsim_fixture benchmark::benchmark)
