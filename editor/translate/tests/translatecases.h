// The cases of translate_bench: translating a full grid, 8,232 rows that
// fill the 16,384 steps of a program (8,072 one-row networks of two steps
// and 80 two-row networks of three steps), and what follows an upload of
// that program. The status-text waits run on a manual clock, so the figure
// is the translation itself. Each case fails unless every run left the
// translated program (the editor's translation marks are cleared before
// each run); the translation and the upload's steps are parameters, so that
// a test can run a case with work that does nothing and see it fail.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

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
#include "platform/tests/benchmemory.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"

namespace translatebench {

using Parse = void (*)(Editor& ed);
using Take = std::function<void(Editor& ed, const std::vector<int16_t>& words)>;

// An editor as started: an empty new document of the KY1.
inline std::unique_ptr<Editor> EmptyDocument() {
  auto ed = std::make_unique<Editor>();
  FillSpecialRelayWritable(*ed);
  FillSpecialRegisterWritable(*ed);
  ed->model.lngPlcType = kModelKY1;
  SetPlcType(*ed, kModelKY1);
  ed->doc.strFileState = QStringLiteral("New");
  return ed;
}

inline std::unique_ptr<Editor> FullGrid() {
  auto ed = EmptyDocument();
  DrawFullProgram(*ed);
  return ed;
}

// The marks of a translation, cleared before a run that must set them.
inline void ClearTranslated(Editor& ed) {
  ed.doc.blnParsingOK = false;
  ed.prog.intProgSteps = 0;
}
inline bool TranslatedFull(const Editor& ed) { return ed.doc.blnParsingOK && ed.prog.intProgSteps == kProgStepLimit; }

inline void ParseFullGrid(benchmark::State& state, Parse parse) {
  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  auto ed = FullGrid();
  for (auto _ : state) {
    ClearTranslated(*ed);
    parse(*ed);
    if (!TranslatedFull(*ed)) {
      state.SkipWithError("the grid did not translate into 16384 steps");
      break;
    }
  }
  state.counters["rows"] = kLadderRowLimit;
  state.counters["steps"] = ed->prog.intProgSteps;
  state.counters["boxes"] = static_cast<double>(boxes.boxes.size());
}

// What follows an upload of the full 16,384-step program, as a user meets
// it: the editor holds an empty new document, as after a start or File
// New, and takes the PLC's words; they are disassembled, the ladder is
// constructed from the instruction list and translated again.
inline void TakeUploadedWords(Editor& ed, const std::vector<int16_t>& words) {
  ed.prog.intProgWords = words;
  UpdateStepCount(ed);
  ClearCompDatabase(ed);
  DisassembleProgram(ed);
  ConstructLadder(ed, true);
  ParseLadder(ed);
}

// The upload came back into a translated ladder of the whole program, its
// first cell as the upload constructs it (first).
inline bool Uploaded(const Editor& ed, const QString& first) {
  return !ed.assembler.blnDisasmError && ed.construct.intConstructError == 0 && TranslatedFull(ed) &&
         ed.ladder.intLadderLength >= kLadderRowLimit && ed.ladder.udtContactCells[0][0].component == first;
}

// Each upload starts from such a document in an editor of its own, made
// untimed, so no upload builds into what the one before left (or, over a
// held program, into the editor that holds it, its marks cleared and its
// first cell marked). Counts
// the uploads that came back into a translated ladder and the fresh memory
// pages (minor page faults) an upload touches.
inline void Uploads(benchmark::State& state, bool intoHeldProgram, const Take& take) {
  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  std::vector<int16_t> words;
  {
    auto source = FullGrid();
    ParseLadder(*source);
    words = source->prog.intProgWords;
  }
  std::unique_ptr<Editor> held = EmptyDocument();
  TakeUploadedWords(*held, words);
  const QString first = held->ladder.udtContactCells[0][0].component;
  if (!intoHeldProgram) held.reset();
  int64_t uploaded = 0;
  double faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Editor> fresh = intoHeldProgram ? nullptr : EmptyDocument();
    Editor& ed = intoHeldProgram ? *held : *fresh;
    ClearTranslated(ed);
    ed.ladder.udtContactCells[0][0].component = QStringLiteral("X777");
    const double before = bench::MinorFaults();
    state.ResumeTiming();
    take(ed, words);
    state.PauseTiming();
    faults += bench::MinorFaults() - before;
    uploaded += Uploaded(ed, first) ? 1 : 0;
    fresh.reset();
    state.ResumeTiming();
  }
  state.counters["uploaded"] = static_cast<double>(uploaded);
  state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  if (uploaded < int64_t(state.iterations()))
    state.SkipWithError("the program did not come back into a translated ladder");
}

}  // namespace translatebench
