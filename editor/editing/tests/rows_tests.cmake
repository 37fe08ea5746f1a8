# Marks, row operations, compare contacts in the grid, block shift and the
# copy, move, export and import of marked rows.
kelvo_add_test(rows_tests
  SOURCES rowsfixture.h marks_test.cpp rowops_test.cpp comparegrid_test.cpp blockshift_test.cpp
          rowcopy_test.cpp
  LIBS editor_edit ladder_picture)
