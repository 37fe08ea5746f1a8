# The key table of the ladder window.
kelvo_add_test(ladder_keys_tests
  SOURCES keys_test.cpp
  LIBS editor_ladderinput ladder_picture)

# The split panes, the wheel and the splitter bar of the ladder window.
kelvo_add_test(ladder_split_tests
  SOURCES split_test.cpp viewfixture.h
  LIBS editor_ladderview_ui Qt6::Test)
