// Save and open of a maximal project: 8,232 used rows (every contact cell
// and output cell filled), a comment for every device of the KY2 model,
// fourteen file-register units. Reports the time of building the file in
// memory, of the whole save to disk, of taking the file apart and of the
// whole open (without the translation of the ladder, and with the attempt
// to translate it, which the program's length refuses). The open with the
// translation is measured on a project that translates: a full program of
// 16,384 steps with a nickname and a comment for every device.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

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
#include "platform/tests/manualclock.h"

namespace {

constexpr int kRows = 8232;

std::unique_ptr<Editor> MaximalProject() {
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

void BM_BuildProjectFile(benchmark::State& state) {
  auto ed = MaximalProject();
  qsizetype size = 0;
  for (auto _ : state) {
    const QByteArray bytes = projfile::BuildProjectFile(*ed, kRows);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.constData());
  }
  state.counters["bytes"] = static_cast<double>(size);
  if (size == 0) state.SkipWithError("no file was built");
}
BENCHMARK(BM_BuildProjectFile)->Unit(benchmark::kMillisecond);

// The save as the document command runs it. After an edit the used-device
// marks are built anew first (an edit asks for that), before the range check.
// With a backup the old file is kept as the plain Save keeps it.
void SaveProject(benchmark::State& state, bool afterEdit, bool backup = false) {
  Quiet quiet;
  clk::ManualClock clock;  // the status pauses take no time
  auto ed = MaximalProject();
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/max.PLC");
  // The recent-file list the save updates goes to a settings folder of its own.
  const QByteArray config = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  if (backup && !blnSaveFile(*ed, path)) state.SkipWithError("save failed");  // the file the backups keep
  for (auto _ : state) {
    if (afterEdit) ed->devices.blnRebuildUsedComps = true;
    if (!blnSaveFile(*ed, path, backup ? path + QStringLiteral(".BAK") : QString())) state.SkipWithError("save failed");
    if (afterEdit && ed->devices.blnRebuildUsedComps) state.SkipWithError("the used marks were not rebuilt");
  }
  state.counters["file_bytes"] = static_cast<double>(QFileInfo(path).size());
  if (QFileInfo(path).size() == 0) state.SkipWithError("nothing was written");
  if (backup && QFileInfo(path + QStringLiteral(".BAK")).size() == 0) state.SkipWithError("no backup was kept");
  if (config.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", config);
}
void BM_SaveProject(benchmark::State& state) { SaveProject(state, false); }
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
void BM_SaveProjectAfterEdit(benchmark::State& state) { SaveProject(state, true); }
BENCHMARK(BM_SaveProjectAfterEdit)->Unit(benchmark::kMillisecond);
void BM_SaveProjectWithBackup(benchmark::State& state) { SaveProject(state, false, true); }
BENCHMARK(BM_SaveProjectWithBackup)->Unit(benchmark::kMillisecond);

void BM_ParseProjectFile(benchmark::State& state) {
  auto ed = MaximalProject();
  const QByteArray bytes = projfile::BuildProjectFile(*ed, kRows);
  for (auto _ : state) {
    const projfile::ProjectImage img = projfile::ParseProjectFile(bytes);
    if (img.result != projfile::ReadResult::Complete) state.SkipWithError("not complete");
    benchmark::DoNotOptimize(img.grid.data());
  }
}
BENCHMARK(BM_ParseProjectFile)->Unit(benchmark::kMillisecond);

// The whole open of the file from disk into the editor, the translation of
// the ladder left out (it has a benchmark of its own).
void BM_OpenProject(benchmark::State& state) {
  Quiet quiet;
  clk::ManualClock clock;
  auto ed = MaximalProject();
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/max.PLC");
  blnSaveFile(*ed, path);
  auto target = MaximalProject();
  for (auto _ : state) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    const projfile::ProjectImage img = projfile::ParseProjectFile(data);
    projfile::ApplyLadderGrid(*target, img);
    projfile::ApplyCompComments(*target, img);
    projfile::ApplyFileAreas(*target, img);
    if (img.result != projfile::ReadResult::Complete) state.SkipWithError("not complete");
  }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

// Opens the file again and again into an editor of the maximal project;
// counts the opens after which done() holds, and fails unless every one did.
template <class Done>
void OpenRepeatedly(benchmark::State& state, Editor& source, const char* counter, Done done) {
  Quiet quiet;
  clk::ManualClock clock;
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/project.PLC");
  auto ed = MaximalProject();
  if (!blnSaveFile(source, path)) state.SkipWithError("the project was not saved");
  int64_t count = 0;
  for (auto _ : state) {
    ed->doc.blnParsingOK = false;
    if (!OpenFile(*ed, path)) state.SkipWithError("open failed");
    count += done(*ed) ? 1 : 0;
  }
  state.counters[counter] = static_cast<double>(count);
  if (count < int64_t(state.iterations())) state.SkipWithError((std::string("not every open: ") + counter).c_str());
}

// The whole OpenFile of the maximal project: its translation is attempted
// and refused (the rows hold far more than the 16,384 steps of a program).
void BM_OpenFileWithTranslationAttempt(benchmark::State& state) {
  auto source = MaximalProject();
  OpenRepeatedly(state, *source, "opened", [](const Editor& ed) { return ed.ladder.intLadderLength >= kRows; });
}
BENCHMARK(BM_OpenFileWithTranslationAttempt)->Unit(benchmark::kMillisecond);

// A project that fills the program: 8,232 rows of 16,384 steps, with a
// nickname and a comment for every device of the model.
std::unique_ptr<Editor> FullProgramProject() {
  auto ed = MaximalProject();
  ClearLadderGrid(*ed, true);
  DrawFullProgram(*ed);
  return ed;
}

// The whole OpenFile of a project that translates, the translation of its
// 16,384 steps included; fails when an open did not translate.
void BM_OpenFileWithTranslation(benchmark::State& state) {
  auto source = FullProgramProject();
  OpenRepeatedly(state, *source, "translated", [](const Editor& ed) {
    return ed.doc.blnParsingOK && ed.prog.intProgSteps == kProgStepLimit;
  });
}
BENCHMARK(BM_OpenFileWithTranslation)->Unit(benchmark::kMillisecond);

// The same project written in Traditional Chinese (every nickname, comment
// and net comment in CP950) and opened by an editor in Simplified Chinese:
// the whole OpenFile with the comments decoded, the translation of the
// ladder and the offer to convert the comments (OpenCC) included.
void BM_OpenChineseProjectWithTranslation(benchmark::State& state) {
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
  for (auto _ : state) {
    if (!OpenFile(*target, path)) state.SkipWithError("open failed");
  }
  state.counters["comment_bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_OpenChineseProjectWithTranslation)->Unit(benchmark::kMillisecond);

}  // namespace
