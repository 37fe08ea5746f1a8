kelvo_add_test(instruction_check_tests
  SOURCES netcomment_test.cpp tokentests_test.cpp appcheck_test.cpp rowcheck_test.cpp nickname_test.cpp
          helptopic_test.cpp usedscan_test.cpp checkfixture.h
  LIBS editor_instructions)
