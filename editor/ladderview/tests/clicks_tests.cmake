# Clicks and double clicks on the cells of the ladder window.
kelvo_add_test(ladderview_clicks_tests
  SOURCES clicks_test.cpp
  LIBS editor_ladderinput ladder_picture)
