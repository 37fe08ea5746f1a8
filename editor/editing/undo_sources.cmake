# The undo ring, its record kinds and the step-text history.
target_sources(editor_edit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/undo.h ${CMAKE_CURRENT_LIST_DIR}/undo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo_internal.h
  ${CMAKE_CURRENT_LIST_DIR}/undokinds.h
  ${CMAKE_CURRENT_LIST_DIR}/undokinds_cells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undokinds_areas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undokinds_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/steptexts.h ${CMAKE_CURRENT_LIST_DIR}/steptexts.cpp)

# Undo and redo of a 1,000-row delete (built, not run by ctest).
add_executable(undo_bench ${CMAKE_CURRENT_LIST_DIR}/bench/undo_bench.cpp)
target_link_libraries(undo_bench PRIVATE editor_edit ladder_picture benchmark::benchmark)
