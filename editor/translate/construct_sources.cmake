# Construction of the ladder grid from the instruction list (the reverse of
# the translation), in the translation library, with its tests.
target_sources(editor_translate PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/constructstate.h
  ${CMAKE_CURRENT_LIST_DIR}/construct.h
  ${CMAKE_CURRENT_LIST_DIR}/construct.cpp)

# The round trip draws its ladders with the text-picture helper of the
# editing tests (a target of a folder configured later).
kelvo_add_test(translate_construct_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/construct_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tests/construct_roundtrip_test.cpp
  LIBS editor_translate ladder_picture)
