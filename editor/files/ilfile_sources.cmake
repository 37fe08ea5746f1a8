# IL program file, nickname block and text import / export.
list(APPEND FILES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ilfile.h
  ${CMAKE_CURRENT_LIST_DIR}/ilfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cnnblockstate.h
  ${CMAKE_CURRENT_LIST_DIR}/cnnblock.h
  ${CMAKE_CURRENT_LIST_DIR}/cnnblock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textio.h
  ${CMAKE_CURRENT_LIST_DIR}/textio.cpp)
