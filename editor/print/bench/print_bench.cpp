// Printing the largest program to a PDF file through the printer's path:
// close to 16,384 steps in networks of one to three rows with contacts,
// branches, compare contacts, timers, boxes and net comments, printed
// without and with nicknames. The counters give the steps and the pages.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/instructions/tables.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printerpage.h"
#include "editor/print/printstate.h"
#include "editor/translate/translate.h"
#include "platform/messagebox.h"

namespace {

constexpr int kMaxSteps = 16384;

std::unique_ptr<Editor> LargestProgram() {
  auto ed = MakeViewEditor();
  ed->doc.strFileState = QStringLiteral("New");
  ed->doc.strProjectFile = QStringLiteral("C:\\PLC\\LARGEST.PLC");
  const char* const shapes[] = {
      "X0 X1 X2 /X3 P:X4 ~ (Y0)\nX5 - |.",
      "X6 ~ (T0 K100)",
      "T0 {>= D0 K10} ~ [MOV K10 D0]",
      "X7 X10 ~ (Y1)\n. |X11 ~ (Y2)",
      "M0 ~ [ADD D0 K1 D2]",
      "~ [CMT Conveyor section: start, stop and jam detection]",
      "X12 /X13 F:X14 ~ [SET M10]",
  };
  const int shapeSteps[] = {9, 4, 9, 7, 8, 2, 5};  // generous estimates
  for (int i = 0; i < 64; ++i) SetNickname(*ed, QStringLiteral("X%1").arg(i, 0, 8), QStringLiteral("Input %1").arg(i));
  SetNickname(*ed, QStringLiteral("Y0"), QStringLiteral("MotorOn"));
  SetNickname(*ed, QStringLiteral("D0"), QStringLiteral("Counter"));
  int row = 0, steps = 0;
  for (int i = 0; steps < kMaxSteps - 40 && row < kLadderRowLimit - 4; ++i) {
    const int k = i % 7;
    row += DrawLadder(*ed, shapes[k], row);
    steps += shapeSteps[k];
  }
  ed->ladder.intLadderLength = static_cast<int16_t>(row + 1);
  ParseLadder(*ed);
  return ed;
}

void BM_PrintLargestProgramToPdf(benchmark::State& state) {
  msgbox::ScriptedSink boxes;
  auto ed = LargestProgram();
  auto fwd = std::make_unique<ViewForward>(*ed);
  QTemporaryDir dir;
  PrintState& p = ed->print;
  p.dlg.chkPrintComment = static_cast<int16_t>(state.range(0));
  p.dlg.chkPrint3D = 1;
  p.dlg.optPrintRange = 1;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("largest.pdf")));
    PrinterPrintTarget target(printer);
    p.objPrintTarget = &target;
    p.blnPrintCancel = 0;
    SetLadderPrintRange(*ed);
    PrintLadder(*ed);
    p.objPrintTarget = nullptr;
    benchmark::DoNotOptimize(target.Sheets());
  }
  state.counters["steps"] = ed->prog.intProgSteps;
  state.counters["pages"] = p.intPrintPageCount;
  state.SetLabel(QStringLiteral("%1 steps, %2 rows").arg(ed->prog.intProgSteps).arg(ed->ladder.intLadderLength).toStdString());
}
BENCHMARK(BM_PrintLargestProgramToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
