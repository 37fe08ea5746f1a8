# IL program file, nickname block and text import / export.
kelvo_add_test(files_il_tests
  SOURCES ${FILES_TESTS_DIR}/il_fixture.h
          ${FILES_TESTS_DIR}/ilfile_test.cpp
          ${FILES_TESTS_DIR}/cnnblock_test.cpp
          ${FILES_TESTS_DIR}/textio_test.cpp
  LIBS editor_files)
kelvo_add_test(files_il_ui_tests
  SOURCES ${FILES_TESTS_DIR}/textio_table_test.cpp
  LIBS editor_files_ui)
