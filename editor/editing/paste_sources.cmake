# Copy buffer, paste and drop; clipboard text; Tidy Net; row insert and
# delete in wrapped networks.
target_sources(editor_edit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/copybuffer.h ${CMAKE_CURRENT_LIST_DIR}/copybuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboardtext.h ${CMAKE_CURRENT_LIST_DIR}/clipboardtext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tidynet.h ${CMAKE_CURRENT_LIST_DIR}/tidynet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wrappedrows.h ${CMAKE_CURRENT_LIST_DIR}/wrappedrows.cpp)
