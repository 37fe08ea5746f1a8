# The main window's communication against the simulated PLC.
if(TARGET editor_mainwindow_ui)
  kelvo_add_test(mainwindow_comm_tests
    SOURCES frmmain_comm_test.cpp
    LIBS editor_mainwindow_ui plcsim_fixture Qt6::Test)
endif()
