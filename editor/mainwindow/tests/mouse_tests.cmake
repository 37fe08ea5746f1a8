# The ladder window's mouse inside the main window, driven offscreen.
if(TARGET editor_mainwindow_ui)
  kelvo_add_test(mainwindow_mouse_tests
    SOURCES mouse_ui_test.cpp
    LIBS editor_mainwindow_ui ladder_picture Qt6::Test)
endif()
