# Cursor and edit modes, element entry, insert mode and jump-tag editing.
kelvo_add_test(entry_tests
  SOURCES entryfixture.h editcursor_test.cpp entry_test.cpp insertmode_test.cpp jumptagedit_test.cpp
  LIBS editor_edit ladder_picture)
