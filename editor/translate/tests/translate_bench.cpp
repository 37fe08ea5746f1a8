// Translating a full grid: 8,232 rows that fill the 16,384 steps of a
// program (8,072 one-row networks of two steps and 80 two-row networks of
// three steps). The status-text waits run on a manual clock, so the figure
// is the translation itself.
#include <benchmark/benchmark.h>

#include <memory>

#include "editor/core/editor.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/instructions/disasm.h"
#include "editor/translate/construct.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"

namespace {

std::unique_ptr<Editor> FullGrid() {
  auto ed = std::make_unique<Editor>();
  FillSpecialRelayWritable(*ed);
  FillSpecialRegisterWritable(*ed);
  ed->model.lngPlcType = kModelKY1;
  SetPlcType(*ed, kModelKY1);
  DrawFullProgram(*ed);
  ed->doc.strFileState = QStringLiteral("New");
  return ed;
}

void BM_ParseLadderFullGrid(benchmark::State& state) {
  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  auto ed = FullGrid();
  for (auto _ : state) {
    ParseLadder(*ed);
    if (!ed->doc.blnParsingOK || ed->prog.intProgSteps != kProgStepLimit) {
      state.SkipWithError("the grid did not translate into 16384 steps");
      break;
    }
  }
  state.counters["rows"] = kLadderRowLimit;
  state.counters["steps"] = ed->prog.intProgSteps;
  state.counters["boxes"] = static_cast<double>(boxes.boxes.size());
}
BENCHMARK(BM_ParseLadderFullGrid)->Unit(benchmark::kMillisecond);

// What follows an upload of the full 16,384-step program into a new
// document: the program words disassembled, the ladder constructed from
// the instruction list, and the ladder translated again.
void BM_UploadedProgramIntoLadder(benchmark::State& state) {
  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  auto ed = FullGrid();
  ParseLadder(*ed);
  const std::vector<int16_t> words = ed->prog.intProgWords;
  const int16_t steps = ed->prog.intProgSteps;
  for (auto _ : state) {
    state.PauseTiming();
    ed->prog.intProgWords = words;
    ed->prog.intProgSteps = steps;
    state.ResumeTiming();
    DisassembleProgram(*ed);
    ConstructLadder(*ed, true);
    ParseLadder(*ed);
    if (ed->assembler.blnDisasmError || ed->construct.intConstructError != 0 || !ed->doc.blnParsingOK ||
        ed->prog.intProgSteps != kProgStepLimit) {
      state.SkipWithError("the program did not come back into a translated ladder");
      break;
    }
  }
  state.counters["steps"] = ed->prog.intProgSteps;
  state.counters["rows"] = ed->ladder.intLadderLength;
}
BENCHMARK(BM_UploadedProgramIntoLadder)->Unit(benchmark::kMillisecond);

}  // namespace
