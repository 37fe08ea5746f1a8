// Printing to a PDF file through the printer's path, as the user waits for
// it: the light program (close to 16,384 steps in networks of one to three
// rows with short net comments) and the dense one (7,200 rows with every
// contact cell used, compare contacts, 200-character net comments), each
// without and with nicknames. The counters give the steps, the pages, the
// file's size and the pictures drawn: the rectangles of the lines and the
// symbols placed, read back from the file; a case whose file lacks a page of
// the printout or holds a page without pictures fails, and so does the run
// (exit status 1).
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

#include "editor/print/tests/atpreview.h"
#include "editor/core/editor.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printerpage.h"
#include "editor/print/printpreview.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"
#include "editor/print/tests/printdialogwindow.h"
#include "editor/print/tests/pdfpages.h"
#include "editor/print/tests/printprograms.h"
#include "platform/messagebox.h"
#include "platform/tests/benchrun.h"
#include "platform/tests/scriptedsink.h"

namespace {

// A failed case ends the run with exit status 1 (bench::RunBenchmarks).
void Fail(benchmark::State& state, const QString& why) { state.SkipWithError(why.toStdString().c_str()); }

void PrintToPdf(benchmark::State& state, std::unique_ptr<Editor> ed) {
  msgbox::ScriptedSink boxes;
  auto fwd = std::make_unique<ViewForward>(*ed);
  QTemporaryDir dir;
  PrintState& p = ed->print;
  PrintRunState& run = ed->printRun;
  p.dlg.chkPrintComment = static_cast<int16_t>(state.range(0));
  p.dlg.chkPrint3D = 1;
  p.dlg.optPrintRange = 1;
  const QString pdf = dir.filePath(QStringLiteral("printout.pdf"));
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    PrinterPrintTarget target(printer);
    run.objPrintTarget = &target;
    run.blnPrintCancel = false;
    SetLadderPrintRange(*ed);
    PrintLadder(*ed);
    run.objPrintTarget = nullptr;
    benchmark::DoNotOptimize(p.intPrintPageCount);
  }
  const PdfDrawing drawing = ReadPdfDrawing(pdf);
  PictureMarks marks;
  for (const QByteArray& page : drawing.pages) {
    const PictureMarks m = MarksOf(page);
    marks.rectangles += m.rectangles;
    marks.images += m.images;
  }
  state.counters["steps"] = ed->prog.intProgSteps;
  state.counters["pages"] = double(drawing.pages.size());
  state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(pdf).size());
  state.counters["line_rects"] = marks.rectangles;
  state.counters["symbols"] = marks.images;
  const QString fault = LadderPrintoutFault(drawing, p.intPrintPageCount);
  if (!fault.isEmpty()) Fail(state, fault);
  state.SetLabel(QStringLiteral("%1 steps, %2 rows").arg(ed->prog.intProgSteps).arg(ed->ladder.intLadderLength).toStdString());
}

void BM_PrintLightProgramToPdf(benchmark::State& state) { PrintToPdf(state, printprograms::LightProgram()); }
BENCHMARK(BM_PrintLightProgramToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrintDenseProgramToPdf(benchmark::State& state) { PrintToPdf(state, printprograms::DenseProgram()); }
BENCHMARK(BM_PrintDenseProgramToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The editor's resident memory in MB (VmRSS).
double ResidentMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// The print preview of the light program opened from the print dialog as
// the user does: the memory it adds while it shows its first page, then
// after a page down and at 100 %. The counters give the resident memory
// before, while shown and the growth.
void BM_PrintPreviewMemory(benchmark::State& state) {
  msgbox::ScriptedSink boxes;
  auto ed = printprograms::LightProgram();
  auto fwd = std::make_unique<ViewForward>(*ed);
  QTemporaryDir dir;
  qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
  ProgramPrinting printing(*ed, nullptr);
  printing.Printer().setOutputFormat(QPrinter::PdfFormat);
  printing.Printer().setOutputFileName(dir.filePath(QStringLiteral("preview.pdf")));
  printing.ShowPrintDialog();
  frmPrintSetting3& dialog = *PrintDialogWindow();
  QApplication::processEvents();
  double before = 0, shown = 0;
  int16_t pages = 0;
  AtPreview user([&](frmPrintPreview& pv) {
    QApplication::processEvents();
    pages = pv.intPageCount;
    QTest::keyClick(pv.Picture1, Qt::Key_PageDown);
    QTest::mouseClick(pv.Picture1, Qt::LeftButton);
    QApplication::processEvents();
    shown = ResidentMb();
    QTest::keyClick(pv.Picture1, Qt::Key_Escape);
  });
  for (auto _ : state) {
    before = ResidentMb();
    dialog.cmdPreview->click();
  }
  state.counters["rss_before_mb"] = before;
  state.counters["rss_shown_mb"] = shown;
  state.counters["rss_growth_mb"] = shown - before;
  state.counters["pages"] = pages;
  if (pages <= 0) Fail(state, QStringLiteral("the preview showed no page"));
}
BENCHMARK(BM_PrintPreviewMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
