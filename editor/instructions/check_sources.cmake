# Net-comment block, application-instruction and row output checks, token
# tests, nickname lookup, used-device scan and help topics.
list(APPEND INSTRUCTION_SOURCES
  netcomment.h netcomment.cpp
  tokentests.h tokentests.cpp
  appcheck.h appcheck.cpp
  rowcheck.h rowcheck.cpp
  nickname.h nickname.cpp
  usedscan.h usedscan.cpp
  helptopic.h helptopic.cpp)
