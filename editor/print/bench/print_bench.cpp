// Printing the largest program to a PDF file through the printer's path:
// close to 16,384 steps in networks of one to three rows with contacts,
// branches, compare contacts, timers, boxes and net comments, printed
// without and with nicknames. The counters give the steps, the pages the
// PDF file holds and its size; a case that printed no page, or fewer pages
// than the printout has, fails, and so does the run (exit status 1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <QTemporaryDir>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/instructions/tables.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printerpage.h"
#include "editor/print/printpreview.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"
#include "editor/print/tests/printdialogwindow.h"
#include "editor/print/tests/pdfpages.h"
#include "editor/translate/translate.h"
#include "platform/messagebox.h"
#include "platform/tests/benchrun.h"

namespace {

constexpr int kMaxSteps = 16384;

// A failed case ends the run with exit status 1 (bench::RunBenchmarks).
void Fail(benchmark::State& state, const char* why) { state.SkipWithError(why); }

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
  PrintRunState& run = ed->printRun;
  p.dlg.chkPrintComment = static_cast<int16_t>(state.range(0));
  p.dlg.chkPrint3D = 1;
  p.dlg.optPrintRange = 1;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("largest.pdf")));
    PrinterPrintTarget target(printer);
    run.objPrintTarget = &target;
    run.blnPrintCancel = false;
    SetLadderPrintRange(*ed);
    PrintLadder(*ed);
    run.objPrintTarget = nullptr;
    benchmark::DoNotOptimize(p.intPrintPageCount);
  }
  const QString pdf = dir.filePath(QStringLiteral("largest.pdf"));
  const int pages = PdfPages(pdf);
  state.counters["steps"] = ed->prog.intProgSteps;
  state.counters["pages"] = pages;
  state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(pdf).size());
  if (pages <= 0)
    Fail(state, "no page was printed");
  else if (pages != p.intPrintPageCount)
    Fail(state, "the PDF file's pages are not the printout's");
  state.SetLabel(QStringLiteral("%1 steps, %2 rows").arg(ed->prog.intProgSteps).arg(ed->ladder.intLadderLength).toStdString());
}
BENCHMARK(BM_PrintLargestProgramToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The editor's resident memory in MB (VmRSS).
double ResidentMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The print preview of the largest program opened from the print dialog as
// the user does: the memory it adds while it shows its first page, then
// after a page down and at 100 %. The counters give the resident memory
// before, while shown and the growth.
void BM_PrintPreviewMemory(benchmark::State& state) {
  msgbox::ScriptedSink boxes;
  auto ed = LargestProgram();
  auto fwd = std::make_unique<ViewForward>(*ed);
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
  ProgramPrinting printing(*ed, nullptr);
  printing.installedPrinters = [] { return QStringList(); };
  printing.Printer().setOutputFormat(QPrinter::PdfFormat);
  printing.Printer().setOutputFileName(dir.filePath(QStringLiteral("preview.pdf")));
  printing.ShowPrintDialog();
  frmPrintSetting3& dialog = *PrintDialogWindow();
  QApplication::processEvents();
  double before = 0, shown = 0;
  int16_t pages = 0;
  printing.previewShown = [&](frmPrintPreview& pv) {
    QApplication::processEvents();
    pages = pv.intPageCount;
    QTest::keyClick(pv.Picture1, Qt::Key_PageDown);
    QTest::mouseClick(pv.Picture1, Qt::LeftButton);
    QApplication::processEvents();
    shown = ResidentMb();
    QTest::keyClick(pv.Picture1, Qt::Key_Escape);
  };
  for (auto _ : state) {
    before = ResidentMb();
    dialog.cmdPreview->click();
  }
  state.counters["rss_before_mb"] = before;
  state.counters["rss_shown_mb"] = shown;
  state.counters["rss_growth_mb"] = shown - before;
  state.counters["pages"] = pages;
  if (pages <= 0) Fail(state, "the preview showed no page");
}
BENCHMARK(BM_PrintPreviewMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
