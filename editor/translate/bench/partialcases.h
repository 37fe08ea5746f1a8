// The cases of partial_bench: partial translation of a full-size program
// after one network was edited: 16,000 steps in networks of one to three
// rows with boxes, timers and net comments. Each iteration edits a contact
// in the middle network (its undo record makes the network table mark it),
// then translates partially; beside it the full translation of the same
// grid, also with an application's event loop present. Each case fails
// unless every run left the program translated (the translation's mark is
// cleared before each run); the translation is a parameter, so that a test
// can run a case with one that does nothing and see it fail.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/translate/networktable.h"
#include "editor/translate/partialparse.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"

namespace partialbench {

using Parse = void (*)(Editor& ed);

constexpr int kTargetSteps = 16000;

inline std::unique_ptr<Editor> FullSizeProgram(int& middleRow) {
  auto ed = std::make_unique<Editor>();
  FillSpecialRelayWritable(*ed);
  FillSpecialRegisterWritable(*ed);
  ed->model.lngPlcType = kModelKY1;
  SetPlcType(*ed, kModelKY1);
  ed->doc.strFileState = QStringLiteral("New");
  InitPartialParse(*ed);
  // Networks of 2 to 7 steps; the loop stops well before 16,384 steps.
  const char* const shapes[] = {
      "X0 X1 ~ (Y0)\nX2 - |.",
      "X3 ~ (T0 K10)",
      "T0 ~ [MOV K10 D0]",
      "X4 X5 ~ (Y1)\n. |X6 ~ (Y2)",
      "M0 ~ [ADD D0 K1 D2]",
      "~ [CMT a net comment]",
      "X7 /X1 ~ (M10)",
  };
  int row = 0;
  int steps = 0;
  const int shapeSteps[] = {4, 3, 6, 7, 8, 2, 3};  // generous estimates
  for (int i = 0; steps < kTargetSteps - 16 && row < kLadderRowLimit - 4; ++i) {
    const int k = i % 7;
    row += DrawLadder(*ed, shapes[k], row);
    steps += shapeSteps[k];
  }
  ed->ladder.intLadderLength = static_cast<int16_t>(row + 1);
  ParseLadder(*ed);
  // The middle one-row contact network.
  middleRow = row / 2;
  while (ed->ladder.udtOcfCells[middleRow].operand != QLatin1String("M10")) ++middleRow;
  return ed;
}

inline void EditContact(Editor& ed, int row, bool flip) {
  typUndoRecord& r = ed.edit.udtUndoRecords[ed.edit.lngUndoPos];
  r = typUndoRecord{};
  r.intGroup = 1;
  r.strCode = QStringLiteral("@A");
  r.intRow = static_cast<int16_t>(row);
  r.strCount = QStringLiteral("1");
  UpdateNetworkTableAfterEdit(ed, r, static_cast<int16_t>(row));
  ed.ladder.udtContactCells[0][row].component = flip ? QStringLiteral("X5") : QStringLiteral("X7");
}

// The real monotonic time for the pacing of window events, while the fixed
// pauses of the run (status texts that paint) pass at once.
class RealTimeWithoutPauses : public clk::Clock {
 public:
  RealTimeWithoutPauses() : previous_(clk::Set(this)) { real_.start(); }
  ~RealTimeWithoutPauses() override { clk::Set(previous_); }
  int64_t TickMs() const override { return real_.elapsed() + skipped_; }
  QDateTime Now() const override { return QDateTime::currentDateTime(); }
  void SleepMs(int64_t ms) override { skipped_ += ms > 0 ? ms : 0; }

 private:
  QElapsedTimer real_;
  int64_t skipped_ = 0;
  clk::Clock* previous_;
};

// Every run of a case must set the translation's mark again.
inline bool Translate(Editor& ed, Parse parse) {
  ed.doc.blnParsingOK = false;
  parse(ed);
  return ed.doc.blnParsingOK;
}

inline void PartialAfterOneEdit(benchmark::State& state, Parse partial) {
  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  int middle = 0;
  auto ed = FullSizeProgram(middle);
  if (!ed->doc.blnParsingOK) {
    state.SkipWithError("the program did not translate");
    return;
  }
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    EditContact(*ed, middle, flip = !flip);
    state.ResumeTiming();
    if (!Translate(*ed, partial)) {
      state.SkipWithError("the partial translation failed");
      break;
    }
  }
  state.counters["rows"] = ed->ladder.intLadderLength;
  state.counters["steps"] = ed->prog.intProgSteps;
  state.counters["boxes"] = static_cast<double>(boxes.boxes.size());
}

inline void FullParse(benchmark::State& state, Parse parse) {
  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  int middle = 0;
  auto ed = FullSizeProgram(middle);
  int64_t translated = 0;
  for (auto _ : state) translated += Translate(*ed, parse) ? 1 : 0;
  if (translated < int64_t(state.iterations())) state.SkipWithError("the program did not translate");
  state.counters["steps"] = ed->prog.intProgSteps;
}

// The full translation as the program runs it: an application's event loop
// present (with a timer of its own pending), events let run during the run.
inline void FullParseWithEventLoop(benchmark::State& state, Parse parse) {
  int argc = 1;
  char name[] = "partial_bench";
  char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> own;
  if (!QCoreApplication::instance()) own = std::make_unique<QCoreApplication>(argc, argv);
  QTimer ticking;
  ticking.start(50);
  RealTimeWithoutPauses clock;
  msgbox::ScriptedSink boxes;
  int middle = 0;
  auto ed = FullSizeProgram(middle);
  int64_t translated = 0;
  for (auto _ : state) translated += Translate(*ed, parse) ? 1 : 0;
  if (translated < int64_t(state.iterations())) state.SkipWithError("the program did not translate");
  state.counters["steps"] = ed->prog.intProgSteps;
}

}  // namespace partialbench
