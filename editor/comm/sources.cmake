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
