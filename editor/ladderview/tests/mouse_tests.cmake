# Mouse marking, drag and drop, auto-scroll and the popup menu of the ladder
# window on the view model.
kelvo_add_test(ladderview_mouse_tests
  SOURCES mouse_test.cpp
  LIBS editor_ladderinput ladder_picture)
