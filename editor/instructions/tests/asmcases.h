// The cases of asm_bench: assembling and disassembling a full program of
// 16,384 steps. The assembly must give the program's words (assembled once
// untimed before), the disassembly a line for every instruction; the
// program words are cleared before each assembly and the lines before each
// disassembly. The assembler and disassembler are parameters, so that a
// test can run a case with one that does nothing and see it fail.
#pragma once

#include <benchmark/benchmark.h>

#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/disasm.h"
#include "platform/messagebox.h"

namespace asmbench {

using Assemble = void (*)(Editor& ed, const QString& line);
using Disassemble = void (*)(Editor& ed);

constexpr int kSteps = 16384;

inline std::unique_ptr<Editor> NewEditor() {
  auto ed = std::make_unique<Editor>();
  FillSpecialRelayWritable(*ed);
  FillSpecialRegisterWritable(*ed);
  ed->model.lngPlcType = kModelKY1;
  SetPlcType(*ed, kModelKY1);
  return ed;
}

// A mix of basic and application lines repeated until the program holds
// exactly 16,384 steps (the tail filled with NOP).
inline QStringList ProgramLines(Editor& ed) {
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

// The lines assembled into the program words, as the assembly case does.
inline int AssembleInto(Editor& ed, const QStringList& lines, Assemble assemble) {
  int step = 0;
  for (const QString& line : lines) {
    assemble(ed, line);
    for (int i = 0; i < ed.assembler.intInstSteps; ++i) ed.prog.intProgWords[step++] = ed.assembler.intAsmWords[i];
  }
  ed.prog.intProgSteps = static_cast<int16_t>(step);
  return step;
}

inline void AssembleFullProgram(benchmark::State& state, Assemble assemble) {
  auto ed = NewEditor();
  const QStringList lines = ProgramLines(*ed);
  AssembleInto(*ed, lines, AssembleLine);
  const std::vector<int16_t> words(ed->prog.intProgWords.begin(), ed->prog.intProgWords.begin() + kSteps);
  int64_t right = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::fill(ed->prog.intProgWords.begin(), ed->prog.intProgWords.end(), int16_t(0));
    state.ResumeTiming();
    const int steps = AssembleInto(*ed, lines, assemble);
    benchmark::DoNotOptimize(ed->prog.intProgWords.data());
    state.PauseTiming();
    right += steps == kSteps && std::equal(words.begin(), words.end(), ed->prog.intProgWords.begin()) ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["lines"] = lines.size();
  state.counters["steps"] = ed->prog.intProgSteps;
  if (right < int64_t(state.iterations())) state.SkipWithError("the lines did not assemble into their steps");
}

inline void DisassembleFullProgram(benchmark::State& state, Disassemble disassemble) {
  auto ed = NewEditor();
  const QStringList lines = ProgramLines(*ed);
  const int steps = AssembleInto(*ed, lines, AssembleLine);
  int64_t right = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ed->prog.strILLines.assign(ed->prog.strILLines.size(), QString());
    state.ResumeTiming();
    disassemble(*ed);
    if (ed->assembler.blnDisasmError) state.SkipWithError("program code has errors");
    benchmark::DoNotOptimize(ed->prog.strILLines.data());
    state.PauseTiming();
    const auto filled = std::count_if(ed->prog.strILLines.begin(), ed->prog.strILLines.end(),
                                      [](const QString& l) { return !l.isEmpty(); });
    right += filled >= lines.size() ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["lines"] = lines.size();
  state.counters["steps"] = steps;
  if (right < int64_t(state.iterations())) state.SkipWithError("not every line was disassembled");
}

}  // namespace asmbench
