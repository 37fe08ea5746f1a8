// asm_bench fails when its work is taken away: an assembler or a
// disassembler that does nothing; with the real ones both cases pass.
#include <gtest/gtest.h>

#include "editor/instructions/tests/asmcases.h"
#include "platform/tests/benchcase.h"

namespace {

void NoAssemble(Editor&, const QString&) {}
void NoDisassemble(Editor&) {}

TEST(AsmBench, FailsWithoutItsWork) {
  using namespace asmbench;
  EXPECT_EQ(bench::RunCase("NoAssemble", [](benchmark::State& s) { AssembleFullProgram(s, NoAssemble); }).error,
            "the lines did not assemble into their steps");
  const bench::CaseReport assembled =
      bench::RunCase("Assemble", [](benchmark::State& s) { AssembleFullProgram(s, AssembleLine); }, 2);
  EXPECT_FALSE(assembled.failed) << assembled.error;
  EXPECT_EQ(bench::RunCase("NoDisassemble", [](benchmark::State& s) { DisassembleFullProgram(s, NoDisassemble); }).error,
            "not every line was disassembled");
  const bench::CaseReport disassembled =
      bench::RunCase("Disassemble", [](benchmark::State& s) { DisassembleFullProgram(s, DisassembleProgram); }, 2);
  EXPECT_FALSE(disassembled.failed) << disassembled.error;
}

}  // namespace
