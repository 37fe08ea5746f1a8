// Assembling and disassembling a full program of 16,384 steps.
#include <benchmark/benchmark.h>

#include <QStringList>
#include <memory>

#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/disasm.h"
#include "platform/messagebox.h"

namespace {

constexpr int kSteps = 16384;

std::unique_ptr<Editor> NewEditor() {
  auto ed = std::make_unique<Editor>();
  FillSpecialRelayWritable(*ed);
  FillSpecialRegisterWritable(*ed);
  ed->model.lngPlcType = kModelKY1;
  SetPlcType(*ed, kModelKY1);
  return ed;
}

// A mix of basic and application lines repeated until the program holds
// exactly 16,384 steps (the tail filled with NOP).
QStringList ProgramLines(Editor& ed) {
  const QStringList mix = {"LD X10",        "ANI M100",         "OUT T5 K100",        "LDP X1",
                           "OUT C200 K-1",  "MOV K10 D100V1",   "DMOV K100000 D0",    "ADD D0 D1 D2",
                           "CMP K1 D0 M0",  "OUT Y17",          "SET M10",            "RST D10",
                           "ASC ABCDEFGH D0", "DMUL D0 D2 D4",  "LD= K1 D0",          "MPS",
                           "OUT M5",        "MPP",              "ZRST M0 M99",        "P10"};
  QStringList lines;
  int steps = 0;
  for (int i = 0;; ++i) {
    const QString& line = mix[i % mix.size()];
    AssembleLine(ed, line);
    if (steps + ed.assembler.intInstSteps > kSteps) break;
    steps += ed.assembler.intInstSteps;
    lines << line;
  }
  while (steps < kSteps) {
    lines << QStringLiteral("NOP");
    ++steps;
  }
  return lines;
}

void BM_AssembleFullProgram(benchmark::State& state) {
  auto ed = NewEditor();
  const QStringList lines = ProgramLines(*ed);
  for (auto _ : state) {
    int step = 0;
    for (const QString& line : lines) {
      AssembleLine(*ed, line);
      for (int i = 0; i < ed->assembler.intInstSteps; ++i) ed->prog.intProgWords[step++] = ed->assembler.intAsmWords[i];
    }
    ed->prog.intProgSteps = static_cast<int16_t>(step);
    benchmark::DoNotOptimize(ed->prog.intProgWords.data());
  }
  state.counters["lines"] = lines.size();
  state.counters["steps"] = ed->prog.intProgSteps;
  if (ed->prog.intProgSteps < lines.size()) state.SkipWithError("the lines did not assemble into their steps");
}
BENCHMARK(BM_AssembleFullProgram)->Unit(benchmark::kMillisecond);

void BM_DisassembleFullProgram(benchmark::State& state) {
  auto ed = NewEditor();
  const QStringList lines = ProgramLines(*ed);
  int step = 0;
  for (const QString& line : lines) {
    AssembleLine(*ed, line);
    for (int i = 0; i < ed->assembler.intInstSteps; ++i) ed->prog.intProgWords[step++] = ed->assembler.intAsmWords[i];
  }
  ed->prog.intProgSteps = static_cast<int16_t>(step);
  for (auto _ : state) {
    DisassembleProgram(*ed);
    if (ed->assembler.blnDisasmError) state.SkipWithError("program code has errors");
    benchmark::DoNotOptimize(ed->prog.strILLines.data());
  }
  state.counters["lines"] = lines.size();
  state.counters["steps"] = step;
  if (ed->prog.strILLines.empty() || ed->prog.strILLines.front().isEmpty())
    state.SkipWithError("no line was disassembled");
}
BENCHMARK(BM_DisassembleFullProgram)->Unit(benchmark::kMillisecond);

}  // namespace
