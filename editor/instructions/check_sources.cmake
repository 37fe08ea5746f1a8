# Net-comment block, application-instruction and row output checks, token
# tests, nickname lookup, used-device scan and help topics.
list(APPEND INSTRUCTION_SOURCES
  netcomment.h netcomment.cpp)
