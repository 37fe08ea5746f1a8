// The cases of files_bench: save and open of a maximal project: 8,232 used
// rows (every contact cell and output cell filled), a comment for every
// device of the KY2 model, fourteen file-register units. Times the build of
// the file in memory, the whole save to disk, the file taken apart and the
// whole open (without the translation of the ladder, and with the attempt
// to translate it, which the program's length refuses). The open with the
// translation runs on a project that translates: a full program of 16,384
// steps with a nickname and a comment for every device; its first open in
// the process apart from the later ones, with the fresh memory pages each
// open touches.
//
// Each case fails unless it did its work, checked on what the user would
// see: a save leaves a file that holds what was saved (the document is
// marked before each save), an open leaves the project in the editor (the
// editor is marked before each open). The work is a parameter, so that a
// test can run a case with work that does nothing and see it fail.
#pragma once

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/files/document.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/tables.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/benchmemory.h"
#include "platform/tests/manualclock.h"

namespace filesbench {

constexpr int kRows = 8232;

using Build = QByteArray (*)(const Editor& ed, int16_t rows);
using Save = bool (*)(Editor& ed, const QString& path, const QString& backup);
using Parse = projfile::ProjectImage (*)(const QByteArray& data);
using Apply = void (*)(Editor& ed, const projfile::ProjectImage& img);
using Open = bool (*)(Editor& ed, const QString& path, bool il);

inline std::unique_ptr<Editor> MaximalProject() {
  auto ed = std::make_unique<Editor>();
  ed->model.lngPlcType = kModelKY2;
  SetPlcType(*ed, kModelKY2);
  BuildInstructionTables(*ed);
  ed->start.lngUiLcid = 1033;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < 10; ++c) {
      typLadderCell& cell = ed->ladder.udtContactCells[c][r];
      cell.code = 'A';
      cell.component = QStringLiteral("M") + QString::number((r * 10 + c) % 5000);
    }
    typLadderRow& o = ed->ladder.udtOcfCells[r];
    if (r % 50 == 0) {
      o.code = 'U';
      o.instruction = QStringLiteral("CMT");
      o.operand = QStringLiteral("Net comment of row ") + QString::number(r) + QString(150, u'.');
    } else {
      o.code = 'O';
      o.operand = QStringLiteral("Y") + QString::number(r % 64, 8);
    }
  }
  ed->ladder.intLadderLength = kRows + 1;
  auto fill = [](CompTable& t, const QString& prefix) {
    for (size_t i = 0; i < t.size(); ++i) {
      t[i].nickname = prefix + QString::number(i);
      t[i].comment = QStringLiteral("Comment of ") + prefix + QString::number(i);
    }
  };
  DeviceDbState& d = ed->devices;
  for (auto* t : {&d.udtCompX, &d.udtCompY}) fill(*t, QStringLiteral("IO"));
  for (const CompSegmentDef& s : kCompSegments)
    if (!s.IsSpecial()) fill(s.TableIn(d), QStringLiteral("Dev"));
  fill(d.udtCompP, QStringLiteral("Dev"));
  ed->project.intFileRegUnits = 14;
  for (int i = 1000; i <= 7999; ++i) ed->project.FileRegs[i].value = static_cast<int16_t>(i);
  ed->doc.strFileState = QStringLiteral("New");
  return ed;
}

struct Quiet {
  Quiet() { msgbox::SetSink(&sink); }
  ~Quiet() { msgbox::SetSink(nullptr); }
  struct Sink : msgbox::Sink {
    int Show(const msgbox::Request& r) override { return msgbox::DefaultAnswer(r.style); }
  } sink;
};

// A project that fills the program: 8,232 rows of 16,384 steps, with a
// nickname and a comment for every device of the model.
inline std::unique_ptr<Editor> FullProgramProject() {
  auto ed = MaximalProject();
  ClearLadderGrid(*ed, true);
  DrawFullProgram(*ed);
  return ed;
}

// The translated full program, as an open must leave it.
inline bool Translated(const Editor& ed) { return ed.doc.blnParsingOK && ed.prog.intProgSteps == kProgStepLimit; }

// The opens the cases of the process have made (OpenFile and the open's
// own steps alike).
inline int opensInProcess = 0;

// The first open of the process: the project of OpenWithTranslation opened
// by an editor as the program starts it (an empty new document). It must
// run before any other open (it is registered first; a filter that selects
// it alone keeps it first) and counts the fresh memory pages the open
// touched.
inline void FirstOpen(benchmark::State& state, Open open) {
  Quiet quiet;
  clk::ManualClock clock;
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/project.PLC");
  if (!blnSaveFile(*FullProgramProject(), path)) state.SkipWithError("the project was not saved");
  auto ed = std::make_unique<Editor>();
  ed->model.lngPlcType = kModelKY2;
  SetPlcType(*ed, kModelKY2);
  ed->doc.strFileState = QStringLiteral("New");
  if (opensInProcess > 0) {
    state.SkipWithError("not the first open of the process");
    return;
  }
  int64_t translated = 0;
  double faults = 0;
  for (auto _ : state) {
    const double before = bench::MinorFaults();
    ++opensInProcess;
    if (!open(*ed, path, false)) state.SkipWithError("open failed");
    faults += bench::MinorFaults() - before;
    translated += Translated(*ed) ? 1 : 0;
  }
  state.counters["translated"] = static_cast<double>(translated);
  state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  if (translated < int64_t(state.iterations())) state.SkipWithError("the open did not translate");
}

inline void BuildFile(benchmark::State& state, Build build) {
  auto ed = MaximalProject();
  const QByteArray whole = projfile::BuildProjectFile(*ed, kRows);
  QByteArray bytes;
  for (auto _ : state) {
    bytes = build(*ed, kRows);
    benchmark::DoNotOptimize(bytes.constData());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  if (bytes != whole) state.SkipWithError("the file built is not the project's");
}

// The save as the document command runs it. After an edit the used-device
// marks are built anew first (an edit asks for that), before the range
// check. With a backup the old file is kept as the plain Save keeps it.
// Before each save the document gets a nickname of its own, which the file
// must hold afterwards.
inline void SaveProject(benchmark::State& state, Save save, bool afterEdit, bool backup = false,
                        std::unique_ptr<Editor> (*project)() = MaximalProject) {
  Quiet quiet;
  clk::ManualClock clock;  // the status pauses take no time
  auto ed = project();
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/max.PLC");
  // The recent-file list the save updates goes to a settings folder of its own.
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  if (backup && !blnSaveFile(*ed, path)) state.SkipWithError("save failed");  // the file the backups keep
  int64_t saved = 0, count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QByteArray mark = "Save" + QByteArray::number(++count);
    ed->devices.udtCompX[0].nickname = QString::fromLatin1(mark);
    state.ResumeTiming();
    if (afterEdit) ed->devices.blnRebuildUsedComps = true;
    if (!save(*ed, path, backup ? path + QStringLiteral(".BAK") : QString())) state.SkipWithError("save failed");
    if (afterEdit && ed->devices.blnRebuildUsedComps) state.SkipWithError("the used marks were not rebuilt");
    state.PauseTiming();
    QFile f(path);
    saved += f.open(QIODevice::ReadOnly) && f.readAll().contains(mark) ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(QFileInfo(path).size());
  if (saved < count) state.SkipWithError("a save did not write the document to the file");
  if (backup && QFileInfo(path + QStringLiteral(".BAK")).size() == 0) state.SkipWithError("no backup was kept");
  if (config.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", config);
}

// The maximal project with every second row a net comment (4,116 comment
// rows of 60 characters).
inline std::unique_ptr<Editor> CommentRowsProject() {
  auto ed = MaximalProject();
  for (int r = 1; r < kRows; r += 2) {
    typLadderRow& o = ed->ladder.udtOcfCells[r];
    o.code = 'U';
    o.instruction = QStringLiteral("CMT");
    o.operand = QStringLiteral("Conveyor %1: start, stop and jam detection of the belt").arg(r, 5);
  }
  return ed;
}
inline void ParseFile(benchmark::State& state, Parse parse) {
  auto ed = MaximalProject();
  const QByteArray bytes = projfile::BuildProjectFile(*ed, kRows);
  for (auto _ : state) {
    const projfile::ProjectImage img = parse(bytes);
    if (img.result != projfile::ReadResult::Complete || img.gridRows != kRows) state.SkipWithError("not complete");
    benchmark::DoNotOptimize(img.gridRows);
  }
}

// The grid rows, the comments and the areas of the file, as the open puts
// them into the editor.
inline void ApplyWholeFile(Editor& ed, const projfile::ProjectImage& img) {
  projfile::ApplyLadderGrid(ed, img);
  projfile::ApplyCompComments(ed, img);
  projfile::ApplyFileAreas(ed, img);
}

// What an open leaves in the editor that marks a project taken: a cell and
// a nickname of the grid and comments read. Mark() puts other texts there.
inline bool HoldsProject(const Editor& ed, const Editor& source) {
  return ed.ladder.udtContactCells[9][kRows - 1].component == source.ladder.udtContactCells[9][kRows - 1].component &&
         ed.devices.udtCompX[7].nickname == source.devices.udtCompX[7].nickname;
}
inline void Mark(Editor& ed) {
  ed.ladder.udtContactCells[9][kRows - 1].component = QStringLiteral("X777");
  ed.devices.udtCompX[7].nickname = QStringLiteral("marked");
}

// The whole open of the file from disk into the editor, the translation of
// the ladder left out (it has a benchmark of its own).
inline void OpenProject(benchmark::State& state, Apply apply) {
  Quiet quiet;
  clk::ManualClock clock;
  auto ed = MaximalProject();
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/max.PLC");
  blnSaveFile(*ed, path);
  auto target = MaximalProject();
  int64_t opened = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Mark(*target);
    state.ResumeTiming();
    ++opensInProcess;
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    const projfile::ProjectImage img = projfile::ParseProjectFile(data);
    apply(*target, img);
    if (img.result != projfile::ReadResult::Complete) state.SkipWithError("not complete");
    opened += HoldsProject(*target, *ed) ? 1 : 0;
  }
  state.counters["opened"] = static_cast<double>(opened);
  if (opened < int64_t(state.iterations())) state.SkipWithError("an open did not put the project into the editor");
}

// Opens the file again and again into an editor of the maximal project,
// marked before each open; counts the opens after which done() holds, and
// fails unless every one did.
template <class Done>
void OpenRepeatedly(benchmark::State& state, Open open, Editor& source, const char* counter, Done done) {
  Quiet quiet;
  clk::ManualClock clock;
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/project.PLC");
  auto ed = MaximalProject();
  if (!blnSaveFile(source, path)) state.SkipWithError("the project was not saved");
  int64_t count = 0;
  double faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Mark(*ed);
    ed->doc.blnParsingOK = false;
    ed->prog.intProgSteps = 0;
    state.ResumeTiming();
    const double before = bench::MinorFaults();
    ++opensInProcess;
    if (!open(*ed, path, false)) state.SkipWithError("open failed");
    faults += bench::MinorFaults() - before;
    count += HoldsProject(*ed, source) && done(*ed) ? 1 : 0;
  }
  state.counters[counter] = static_cast<double>(count);
  state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  if (count < int64_t(state.iterations())) state.SkipWithError((std::string("not every open: ") + counter).c_str());
}

// The whole OpenFile of the maximal project: its translation is attempted
// and refused (the rows hold far more than the 16,384 steps of a program).
inline void OpenWithTranslationAttempt(benchmark::State& state, Open open) {
  auto source = MaximalProject();
  OpenRepeatedly(state, open, *source, "opened", [](const Editor& ed) { return ed.ladder.intLadderLength >= kRows; });
}

// The whole OpenFile of a project that translates, the translation of its
// 16,384 steps included; fails when an open did not translate.
inline void OpenWithTranslation(benchmark::State& state, Open open) {
  auto source = FullProgramProject();
  OpenRepeatedly(state, open, *source, "translated", Translated);
}

// The same project written in Traditional Chinese (every nickname, comment
// and net comment in CP950) and opened by an editor in Simplified Chinese:
// the whole OpenFile with the comments decoded, the translation of the
// ladder and the offer to convert the comments (OpenCC) included.
inline void OpenChineseProject(benchmark::State& state, Open open) {
  Quiet quiet;
  clk::ManualClock clock;
  auto ed = MaximalProject();
  ed->start.lngUiLcid = 1028;
  ed->project.lngProjectLcid = 1028;
  auto chinese = [](CompTable& t) {
    for (size_t i = 0; i < t.size(); ++i) {
      t[i].nickname = QStringLiteral("馬達") + QString::number(i);
      t[i].comment = QStringLiteral("輸送帶起動停止與卡料檢出 ") + QString::number(i);
    }
  };
  DeviceDbState& d = ed->devices;
  for (auto* t : {&d.udtCompX, &d.udtCompY, &d.udtCompM0, &d.udtCompM1, &d.udtCompM2, &d.udtCompD0, &d.udtCompD1,
                  &d.udtCompD2, &d.udtCompT0, &d.udtCompC0})
    chinese(*t);
  for (int r = 0; r < kRows; r += 50) ed->ladder.udtOcfCells[r].operand = QStringLiteral("輸送帶第") + QString::number(r) + QStringLiteral("段");
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/chinese.PLC");
  blnSaveFile(*ed, path);
  auto target = MaximalProject();
  target->start.lngUiLcid = 2052;
  target->project.blnOptLcidConvert = true;
  int64_t opened = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Mark(*target);
    state.ResumeTiming();
    ++opensInProcess;
    if (!open(*target, path, false)) state.SkipWithError("open failed");
    opened += HoldsProject(*target, *ed) ? 1 : 0;
  }
  state.counters["comment_bytes"] = static_cast<double>(QFileInfo(path).size());
  state.counters["opened"] = static_cast<double>(opened);
  if (opened < int64_t(state.iterations())) state.SkipWithError("an open did not put the project into the editor");
}

}  // namespace filesbench
