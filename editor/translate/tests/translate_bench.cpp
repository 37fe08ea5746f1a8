// Translating a full grid: 8,232 rows that fill the 16,384 steps of a
// program (8,072 one-row networks of two steps and 80 two-row networks of
// three steps). The status-text waits run on a manual clock, so the figure
// is the translation itself.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

#include "editor/core/editor.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/devicedb.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/instructions/disasm.h"
#include "editor/translate/construct.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"

namespace {

// An editor as started: an empty new document of the KY1.
std::unique_ptr<Editor> EmptyDocument() {
  auto ed = std::make_unique<Editor>();
  FillSpecialRelayWritable(*ed);
  FillSpecialRegisterWritable(*ed);
  ed->model.lngPlcType = kModelKY1;
  SetPlcType(*ed, kModelKY1);
  ed->doc.strFileState = QStringLiteral("New");
  return ed;
}

std::unique_ptr<Editor> FullGrid() {
  auto ed = EmptyDocument();
  DrawFullProgram(*ed);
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

// Minor page faults of the process so far.
double MinorFaults() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_minflt);
}

// What follows an upload of the full 16,384-step program, as a user meets
// it: the editor holds an empty new document, as after a start or File
// New, and takes the PLC's words; they are disassembled, the ladder is
// constructed from the instruction list and translated again. Each upload
// starts from such a document in an editor of its own, made untimed, so no
// upload builds into what the one before left. Counts the uploads that came
// back into a translated ladder and the fresh memory pages (minor page
// faults) an upload touches.
// The upload's steps once the words have come; true when they came back
// into a translated ladder of the whole program.
bool TakeUploadedWords(Editor& ed, const std::vector<int16_t>& words) {
  ed.prog.intProgWords = words;
  UpdateStepCount(ed);
  ClearCompDatabase(ed);
  DisassembleProgram(ed);
  ConstructLadder(ed, true);
  ParseLadder(ed);
  return !ed.assembler.blnDisasmError && ed.construct.intConstructError == 0 && ed.doc.blnParsingOK &&
         ed.prog.intProgSteps == kProgStepLimit && ed.ladder.intLadderLength >= kLadderRowLimit;
}

void Uploads(benchmark::State& state, bool intoHeldProgram) {
  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  std::vector<int16_t> words;
  {
    auto source = FullGrid();
    ParseLadder(*source);
    words = source->prog.intProgWords;
  }
  std::unique_ptr<Editor> held;
  if (intoHeldProgram) {
    held = EmptyDocument();
    TakeUploadedWords(*held, words);
  }
  int64_t uploaded = 0;
  double faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Editor> fresh = intoHeldProgram ? nullptr : EmptyDocument();
    Editor& ed = intoHeldProgram ? *held : *fresh;
    const double before = MinorFaults();
    state.ResumeTiming();
    const bool ok = TakeUploadedWords(ed, words);
    state.PauseTiming();
    faults += MinorFaults() - before;
    uploaded += ok ? 1 : 0;
    fresh.reset();
    state.ResumeTiming();
  }
  state.counters["uploaded"] = static_cast<double>(uploaded);
  state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  if (uploaded < int64_t(state.iterations()))
    state.SkipWithError("the program did not come back into a translated ladder");
}

void BM_UploadedProgramIntoLadder(benchmark::State& state) { Uploads(state, false); }
BENCHMARK(BM_UploadedProgramIntoLadder)->Unit(benchmark::kMillisecond);

// The same upload into an editor that holds the translated program already
// (an upload over the open project): the old ladder is cleared first.
void BM_UploadedProgramOverHeldProgram(benchmark::State& state) { Uploads(state, true); }
BENCHMARK(BM_UploadedProgramOverHeldProgram)->Unit(benchmark::kMillisecond);

}  // namespace
