# The ladder view's double clicks and the E key through the main window,
# with the real entry dialogs offscreen.
if(TARGET editor_mainwindow_ui)
  kelvo_add_test(mainwindow_clicks_tests
    SOURCES frmmain_clicks_test.cpp
    LIBS editor_mainwindow_ui ladder_picture Qt6::Test)
endif()
