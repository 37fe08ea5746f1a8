# The main window itself.
add_library(editor_mainwindow_ui STATIC
  frmmain.cpp frmmain.h
  toolicons.cpp toolicons.h
)
target_link_libraries(editor_mainwindow_ui PUBLIC editor_mainwindow editor_core_ui editor_comm editor_ladderview_ui Qt6::Widgets)
# The project files answer the document calls frmMain inherits.
target_link_libraries(editor_mainwindow_ui PUBLIC editor_files editor_translate_ui editor_editing)
# The main window's commands of the other subsystems, a file each: the
# communication dispatcher, the File/Edit/Communication/System menus and the
# ladder-editing calls.
include(${CMAKE_CURRENT_LIST_DIR}/comm_sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/menus_sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/editing_sources.cmake OPTIONAL)
# The main window's side of the ladder window's clicks and mouse.
include(${CMAKE_CURRENT_LIST_DIR}/clicks_sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/mouse_sources.cmake OPTIONAL)
