# The main window's ladder-editing commands and the element entry dialogs
# that the editing forward calls open.
target_sources(editor_mainwindow_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frmmain_editing.cpp)
target_link_libraries(editor_mainwindow_ui PUBLIC editor_edit editor_entry_ui)
