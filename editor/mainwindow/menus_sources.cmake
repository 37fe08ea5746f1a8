# The main window's File, Edit, Communication and System menu commands: the
# backup window, the PLC information window and the station dialogs join.
target_sources(editor_mainwindow_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frmmain_menus.cpp)
target_link_libraries(editor_mainwindow_ui PUBLIC editor_files_ui editor_plcinfo_ui editor_edit)
