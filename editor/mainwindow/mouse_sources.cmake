# The main window's side of the ladder window's mouse marking: the pointer
# shapes, the Edit menu's enable states and the popup menus.
target_sources(editor_mainwindow_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frmmain_mouse.cpp)
