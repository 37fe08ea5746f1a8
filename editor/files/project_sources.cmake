# Project file and document commands, hold-area file, file-register display
# formats, comment script conversion, and the binary field and safe-save
# helpers the file formats share.
list(APPEND FILES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/projectstate.h
  ${CMAKE_CURRENT_LIST_DIR}/binfile.h
  ${CMAKE_CURRENT_LIST_DIR}/binfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filesave.h
  ${CMAKE_CURRENT_LIST_DIR}/filesave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fileregformat.h
  ${CMAKE_CURRENT_LIST_DIR}/fileregformat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/holdarea.h
  ${CMAKE_CURRENT_LIST_DIR}/holdarea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projectfile.h
  ${CMAKE_CURRENT_LIST_DIR}/projectfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scriptconvert.h
  ${CMAKE_CURRENT_LIST_DIR}/scriptconvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document.h
  ${CMAKE_CURRENT_LIST_DIR}/document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projectforward.h
  ${CMAKE_CURRENT_LIST_DIR}/projectforward.cpp)
