# IL program file, nickname block and text import / export.
list(APPEND FILES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ilfile.h
  ${CMAKE_CURRENT_LIST_DIR}/ilfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cnnblockstate.h
  ${CMAKE_CURRENT_LIST_DIR}/cnnblock.h
  ${CMAKE_CURRENT_LIST_DIR}/cnnblock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textio.h
  ${CMAKE_CURRENT_LIST_DIR}/textio.cpp)
# The table-widget side of the TAB export (grid windows).
list(APPEND FILES_UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/textio_table.h
  ${CMAKE_CURRENT_LIST_DIR}/textio_table.cpp)
