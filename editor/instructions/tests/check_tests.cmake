kelvo_add_test(instruction_check_tests
  SOURCES netcomment_test.cpp
  LIBS editor_instructions)
