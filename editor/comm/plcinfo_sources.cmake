# The PLC information window, the station-number dialogs and the third-area
# code dialog: their model code in editor_comm, the windows in
# editor_plcinfo_ui.
target_sources(editor_comm PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/plcinfo.h ${CMAKE_CURRENT_LIST_DIR}/plcinfo.cpp)
add_library(editor_plcinfo_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmplcinfo.h ${CMAKE_CURRENT_LIST_DIR}/frmplcinfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmsetting_stno.h ${CMAKE_CURRENT_LIST_DIR}/frmsetting_stno.cpp)
target_link_libraries(editor_plcinfo_ui PUBLIC editor_comm editor_core_ui Qt6::Widgets)
