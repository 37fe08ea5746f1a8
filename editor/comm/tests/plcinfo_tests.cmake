# The PLC information window, the station-number dialogs and the third-area
# code dialog, offscreen, against the simulated PLC where they talk to it.
kelvo_add_test(comm_plcinfo_tests
  SOURCES plcinfo_test.cpp
  LIBS editor_plcinfo_ui plcsim_fixture Qt6::Test)
