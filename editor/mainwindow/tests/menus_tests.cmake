# The File, Edit, Communication and System menus driven offscreen, against
# the simulated PLC on a pseudo-terminal where they talk to the PLC.
if(TARGET editor_mainwindow_ui)
  kelvo_add_test(mainwindow_menus_tests
    SOURCES menus_test.cpp
    LIBS editor_mainwindow_ui plcsim_fixture Qt6::Test)
endif()
