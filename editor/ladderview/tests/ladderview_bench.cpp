// Repaint of a full screen of the ladder window: the redraw of every
// visible cell into the view model, the painting of the grid picture, and
// both together, for 36 rows without name lines and 17 rows with them on a
// 1280-pixel-wide window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabBar>
#include <QWindow>

#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/tests/ladderfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/tests/benchrun.h"

namespace {

struct Screen {
  std::unique_ptr<Editor> ed;
  std::unique_ptr<ViewForward> fwd;
  std::unique_ptr<frm16x12> frm;
  QImage target;

  explicit Screen(bool names) {
    ed = MakeViewEditor();
    fwd = std::make_unique<ViewForward>(*ed);
    ed->view.blnFlagComment = names;
    ed->view.blnViewBookMark = true;
    BuildFullScreenLadder(*ed, 36);
    frm = std::make_unique<frm16x12>(*ed);
    Form_Layout_And_Show(*ed, 0);
    const int height = names ? 17 * 55 + 38 : 36 * 31 + 38;
    frm->resize(1280, height);
    frm->show();
    QApplication::processEvents();
    int16_t first = 0;
    Show_VisualObject_InForm(*ed, first);
    QApplication::processEvents();
    target = QImage(1280, height, QImage::Format_RGB32);
  }
};

// The rows the window shows; the benchmark fails when there are none (then
// nothing was drawn).
bool ShowsRows(benchmark::State& state, const Screen& screen) {
  state.counters["rows"] = screen.ed->view.intRowsShown;
  if (screen.ed->view.intRowsShown > 0) return true;
  state.SkipWithError("the window shows no rows: nothing was drawn");
  return false;
}

// The pixels of the picture that are not the colour of its first pixel
// (the background): none when nothing was painted.
int64_t DrawnPixels(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  int64_t n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) n += line[x] != background;
  }
  return n;
}

bool PaintedPicture(benchmark::State& state, const QImage& image) {
  const int64_t drawn = DrawnPixels(image);
  state.counters["drawn_pixels"] = static_cast<double>(drawn);
  if (drawn > 0) return true;
  state.SkipWithError("the picture is blank: nothing was painted");
  return false;
}

void BM_RedrawViewModel(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  for (auto _ : state) {
    int16_t first = 0;
    RealShow_VisualObject_InForm(*screen.ed, first);
  }
  ShowsRows(state, screen);
}

void BM_PaintPicture(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  screen.target.fill(Qt::black);
  for (auto _ : state) {
    screen.frm->Picture1->render(&screen.target);
    benchmark::DoNotOptimize(screen.target.constBits());
  }
  if (ShowsRows(state, screen)) PaintedPicture(state, screen.target);
}

void BM_FullScreenRepaint(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  screen.target.fill(Qt::black);
  for (auto _ : state) {
    int16_t first = 0;
    RealShow_VisualObject_InForm(*screen.ed, first);
    screen.frm->Picture1->render(&screen.target);
    benchmark::DoNotOptimize(screen.target.constBits());
  }
  if (ShowsRows(state, screen)) PaintedPicture(state, screen.target);
}

// The redraw as the window shows it: the view model redrawn, then every
// widget that it left to repaint painted (the grid, and whatever controls
// around it were touched).
// Counts the paint events of the controls around the grid.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void BM_WindowRepaint(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  PaintCounter counter, grid;
  for (QWidget* w : std::initializer_list<QWidget*>{screen.frm->VScroll1, screen.frm->HScroll1, screen.frm->SSTab1})
    w->installEventFilter(&counter);
  screen.frm->pane1->installEventFilter(&grid);
  for (auto _ : state) {
    int16_t first = 0;
    RealShow_VisualObject_InForm(*screen.ed, first);
    QApplication::processEvents();
  }
  const double redraws = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["control_paints_per_redraw"] = double(counter.paints) / redraws;
  state.counters["grid_paints_per_redraw"] = double(grid.paints) / redraws;
  if (ShowsRows(state, screen) && grid.paints == 0) state.SkipWithError("the grid was never painted");
}

// Waits (events running) until the window is on the screen: a repaint of a
// window not yet exposed paints nothing. The time only guards against a
// window that never comes.
bool WaitExposed(QWidget& w) {
  QElapsedTimer guard;
  guard.start();
  while (!(w.windowHandle() && w.windowHandle()->isExposed())) {
    if (guard.elapsed() > 10000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  QApplication::processEvents();
  return true;
}

// The window split in two at full size, on the screen, with a counter of the
// panes' paints; false (the benchmark failed) when that could not be had.
bool SplitOnScreen(benchmark::State& state, Screen& screen, PaintCounter& panes) {
  screen.frm->resize(1280, 1024);
  QApplication::processEvents();
  screen.ed->view.intWindowSplit[0] = -1;
  WindowSplit(*screen.ed);
  QApplication::processEvents();
  int16_t first = 0;
  Show_VisualObject_InForm(*screen.ed, first);
  if (!WaitExposed(*screen.frm)) {
    state.SkipWithError("the window was never exposed");
    return false;
  }
  if (!screen.frm->pane2->isVisible()) {
    state.SkipWithError("the window did not split");
    return false;
  }
  screen.frm->pane1->installEventFilter(&panes);
  screen.frm->pane2->installEventFilter(&panes);
  return ShowsRows(state, screen);
}

// What the user sees, painted again at once: both panes of the window split
// in two (each shows its own rows), every label, picture and shape of the
// 1280 x 1024 window drawn and put on the screen. Run it in a real X server
// for the figures that count:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" ladderview_bench --benchmark_filter=RealWindow
// It fails unless every repaint painted both panes.
void BM_RealWindowRepaintBothPanes(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  PaintCounter panes;
  if (!SplitOnScreen(state, screen, panes)) return;
  // Both panes asked to repaint, as a redraw of the view asks: the event
  // loop paints them together and puts the window on the screen once.
  for (auto _ : state) {
    const int before = panes.paints;
    screen.frm->pane1->update();
    screen.frm->pane2->update();
    QElapsedTimer guard;
    guard.start();
    while (panes.paints < before + 2 && guard.elapsed() < 10000) QApplication::processEvents();
  }
  const double repaints = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["pane_paints_per_repaint"] = double(panes.paints) / repaints;
  if (panes.paints == 0)
    state.SkipWithError("no pane was painted");
  else if (panes.paints < 2 * state.iterations())
    state.SkipWithError("a repaint left a pane unpainted");
}

// The upper pane scrolled by one row (its scroll bar moved as a click on
// its arrow moves it, down and up in turn) and the window painted as the
// event loop paints it.
void BM_RealWindowScrollOneRow(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  PaintCounter panes;
  if (!SplitOnScreen(state, screen, panes)) return;
  QScrollBar* bar = screen.frm->VScroll1;
  const int top = bar->value();
  int scrolls = 0;
  for (auto _ : state) {
    bar->setValue(scrolls++ % 2 == 0 ? top + 1 : top);
    QApplication::processEvents();
  }
  state.counters["pane_paints_per_scroll"] = double(panes.paints) / double(std::max(scrolls, 1));
  if (bar->maximum() <= top)
    state.SkipWithError("the pane cannot scroll");
  else if (panes.paints == 0)
    state.SkipWithError("no pane was painted");
  else if (panes.paints < scrolls)
    state.SkipWithError("a scroll was not painted");
}

BENCHMARK(BM_RedrawViewModel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScreenRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealWindowRepaintBothPanes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealWindowScrollOneRow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
