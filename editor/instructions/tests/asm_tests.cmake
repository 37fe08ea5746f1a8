# Program words, the IL assembler, the disassembler and the mnemonic view.
kelvo_add_test(instruction_asm_tests
  SOURCES asmfixture.h stepcode_test.cpp tokenizer_test.cpp basicasm_test.cpp appasm_test.cpp
          disasm_test.cpp roundtrip_test.cpp
  LIBS editor_instructions)
kelvo_add_test(instruction_asm_ui_tests
  SOURCES asmfixture.h mnemonicview_test.cpp
  LIBS editor_instructions_ui Qt6::Test)

# Assembling and disassembling a full program (run by hand, not by ctest).
add_executable(asm_bench asm_bench.cpp)
target_link_libraries(asm_bench PRIVATE editor_instructions benchmark::benchmark benchmark::benchmark_main)
