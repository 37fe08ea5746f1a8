# Marks, row operations, compare contacts in the grid, block shift and the
# copy, move, export and import of marked rows.
target_sources(editor_edit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/marks.h ${CMAKE_CURRENT_LIST_DIR}/marks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rowops.h ${CMAKE_CURRENT_LIST_DIR}/rowops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/comparegrid.h ${CMAKE_CURRENT_LIST_DIR}/comparegrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/blockshift.h ${CMAKE_CURRENT_LIST_DIR}/blockshift.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rowcopy.h ${CMAKE_CURRENT_LIST_DIR}/rowcopy.cpp)
