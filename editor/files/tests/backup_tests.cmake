# The backup package: its layout without a PLC, and the PLC Backup window
# against the simulated PLC on a pseudo-terminal.
kelvo_add_test(files_backup_tests
  SOURCES ${FILES_TESTS_DIR}/backup_test.cpp
  LIBS editor_files)
kelvo_add_test(files_backup_ui_tests
  SOURCES ${FILES_TESTS_DIR}/frmpackage_test.cpp
  LIBS editor_files_ui editor_comm plcsim_fixture Qt6::Test)
