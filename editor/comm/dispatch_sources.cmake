# The operation dispatcher, the serial port and modem, the socket link and
# the port scan (model code), and their windows in editor_comm_ui.
target_sources(editor_comm PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dispatch.h ${CMAKE_CURRENT_LIST_DIR}/dispatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dispatchwait.h ${CMAKE_CURRENT_LIST_DIR}/dispatchwait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serialmodem.h ${CMAKE_CURRENT_LIST_DIR}/serialmodem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socketlink.h ${CMAKE_CURRENT_LIST_DIR}/socketlink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/portscan.h ${CMAKE_CURRENT_LIST_DIR}/portscan.cpp)

# The PC port dialog, the TCP/IP connection dialog and the dialing window.
add_library(editor_comm_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmcommportassign2.h ${CMAKE_CURRENT_LIST_DIR}/frmcommportassign2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmtcpipassign3.h ${CMAKE_CURRENT_LIST_DIR}/frmtcpipassign3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmmodemdialing.h ${CMAKE_CURRENT_LIST_DIR}/frmmodemdialing.cpp)
target_include_directories(editor_comm_ui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(editor_comm_ui PUBLIC editor_comm editor_core_ui Qt6::Widgets)
