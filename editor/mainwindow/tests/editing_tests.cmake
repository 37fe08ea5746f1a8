# The Edit menu of the main window driven offscreen.
if(TARGET editor_mainwindow_ui)
  kelvo_add_test(mainwindow_editing_tests
    SOURCES editing_test.cpp
    LIBS editor_mainwindow_ui ladder_picture Qt6::Test)
endif()
