kelvo_add_test(comm_editor_tests
  SOURCES commdata_test.cpp commerr_test.cpp trace_test.cpp plcimage_test.cpp
  LIBS editor_comm)
kelvo_add_test(comm_transaction_tests
  SOURCES transaction_test.cpp pty.h
  LIBS editor_comm plcsim_fixture)
