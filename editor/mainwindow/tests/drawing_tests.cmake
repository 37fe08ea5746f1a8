# A ladder drawn by hand in the main window, compiled, saved and opened again.
if(TARGET editor_mainwindow_ui)
  kelvo_add_test(mainwindow_drawing_tests
    SOURCES drawing_test.cpp newuser_test.cpp
    LIBS editor_mainwindow_ui ladder_picture Qt6::Test)
endif()
