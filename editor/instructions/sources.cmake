list(APPEND INSTRUCTION_SOURCES
  tables.cpp
  operandkinds.h
  operandkinds.cpp)
