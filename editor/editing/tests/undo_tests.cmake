# The undo ring, its record kinds and the step-text history.
kelvo_add_test(undo_tests
  SOURCES undofixture.h undo_ring_test.cpp undo_kinds_test.cpp steptexts_test.cpp
  LIBS editor_edit ladder_picture)
