# The main window answers the ladder view's double-click forwards (the E key,
# fast entry) with the view's double-click rules.
target_sources(editor_mainwindow_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frmmain_clicks.cpp)
target_link_libraries(editor_mainwindow_ui PUBLIC editor_ladderinput)
