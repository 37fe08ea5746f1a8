# Model code of the core: grid and buffers, texts, messages and error log,
# number texts, PLC models, device database, operand checks.
list(APPEND CORE_MODEL_SOURCES
  asmstate.h
  numtext.cpp numtext.h
  restext.cpp restext.h
  messages.cpp messages.h
  ladder.cpp ladder.h
  plcmodel.cpp plcmodel.h
  devicedb.cpp devicedb.h
  operands.cpp operands.h
)
