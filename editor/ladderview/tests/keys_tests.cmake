# The key table of the ladder window.
kelvo_add_test(ladder_keys_tests
  SOURCES keys_test.cpp
  LIBS editor_ladderinput ladder_picture)
