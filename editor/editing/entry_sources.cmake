# Cursor and edit modes, element entry, insert mode and jump-tag editing.
target_sources(editor_edit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/editcursor.h ${CMAKE_CURRENT_LIST_DIR}/editcursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/entry.h ${CMAKE_CURRENT_LIST_DIR}/entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insertmode.h ${CMAKE_CURRENT_LIST_DIR}/insertmode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jumptagedit.h ${CMAKE_CURRENT_LIST_DIR}/jumptagedit.cpp)
