kelvo_add_test(core_model_tests
  SOURCES numtext_test.cpp restext_test.cpp messages_test.cpp ladder_test.cpp plcmodel_test.cpp devicedb_test.cpp operands_test.cpp
  LIBS editor_core)
