// Assembling and disassembling a full program of 16,384 steps (asmcases.h).
#include "editor/instructions/tests/asmcases.h"

namespace {

void BM_AssembleFullProgram(benchmark::State& state) { asmbench::AssembleFullProgram(state, AssembleLine); }
BENCHMARK(BM_AssembleFullProgram)->Unit(benchmark::kMillisecond);

void BM_DisassembleFullProgram(benchmark::State& state) { asmbench::DisassembleFullProgram(state, DisassembleProgram); }
BENCHMARK(BM_DisassembleFullProgram)->Unit(benchmark::kMillisecond);

}  // namespace
