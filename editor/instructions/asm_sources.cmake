# Program words, the IL assembler and the disassembler.
list(APPEND INSTRUCTION_SOURCES
  assembler.h assembler.cpp
  basicasm.cpp
  appasm.cpp
  stepcode.h stepcode.cpp
  disasm.h disasm.cpp)

# The mnemonic view window.
add_library(editor_instructions_ui STATIC mnemonicview.h mnemonicview.cpp)
target_link_libraries(editor_instructions_ui PUBLIC editor_instructions Qt6::Widgets)
