# The dispatcher, the serial port and modem and the socket links against
# the simulated PLC; the port and connection dialogs offscreen.
kelvo_add_test(comm_dispatch_tests
  SOURCES dispatch_test.cpp socketlink_test.cpp serialmodem_test.cpp ops_fixture.h
  LIBS editor_comm plcsim_fixture
  TIMEOUT 600)
kelvo_add_test(comm_dialog_tests
  SOURCES commdialogs_test.cpp pty.h
  LIBS editor_comm_ui plcsim_fixture Qt6::Test)
