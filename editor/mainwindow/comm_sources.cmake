# The main window's communication: the dispatcher, the socket control and
# the port and connection dialogs.
target_sources(editor_mainwindow_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frmmain_comm.cpp)
target_link_libraries(editor_mainwindow_ui PUBLIC editor_comm_ui)
