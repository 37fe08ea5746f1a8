# The PLC backup package: the file layout and its writer (model code) and the
# PLC Backup window, which reads the PLC through the link's operations.
list(APPEND FILES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/backupstate.h
  ${CMAKE_CURRENT_LIST_DIR}/backup.h
  ${CMAKE_CURRENT_LIST_DIR}/backup.cpp)
list(APPEND FILES_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/frmpackage.h
  ${CMAKE_CURRENT_LIST_DIR}/frmpackage.cpp)
# The window runs the upload, hold-area and data-bank reads of the link; the
# window library is defined after this file is read, so the link is added
# once the folder is done.
cmake_language(DEFER CALL target_link_libraries editor_files_ui PUBLIC editor_comm)
