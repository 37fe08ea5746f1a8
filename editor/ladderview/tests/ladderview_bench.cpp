// Repaint of a full screen of the ladder window: the redraw of every
// visible cell into the view model, the painting of the grid picture, and
// both together, for 36 rows without name lines and 17 rows with them on a
// 1280-pixel-wide window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabBar>

#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/tests/ladderfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"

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

void BM_RedrawViewModel(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  for (auto _ : state) {
    int16_t first = 0;
    RealShow_VisualObject_InForm(*screen.ed, first);
  }
  state.counters["rows"] = screen.ed->view.intRowsShown;
}

void BM_PaintPicture(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  for (auto _ : state) {
    screen.frm->RenderPicture(screen.target);
    benchmark::DoNotOptimize(screen.target.constBits());
  }
  state.counters["rows"] = screen.ed->view.intRowsShown;
}

void BM_FullScreenRepaint(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  for (auto _ : state) {
    int16_t first = 0;
    RealShow_VisualObject_InForm(*screen.ed, first);
    screen.frm->RenderPicture(screen.target);
    benchmark::DoNotOptimize(screen.target.constBits());
  }
  state.counters["rows"] = screen.ed->view.intRowsShown;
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
  state.counters["rows"] = screen.ed->view.intRowsShown;
  const double redraws = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["control_paints_per_redraw"] = double(counter.paints) / redraws;
  state.counters["grid_paints_per_redraw"] = double(grid.paints) / redraws;
}

// What the user sees, painted again at once: both panes of the window split
// in two (each shows its own rows), every label, picture and shape of the
// 1280 x 1024 window drawn and put on the screen. Run it in a real X server
// (QT_QPA_PLATFORM=xcb under xvfb-run) for the figures that count.
void BM_RealWindowRepaintBothPanes(benchmark::State& state) {
  Screen screen(state.range(0) != 0);
  screen.frm->resize(1280, 1024);
  QApplication::processEvents();
  screen.ed->view.intWindowSplit[0] = -1;
  WindowSplit(*screen.ed);
  QApplication::processEvents();
  int16_t first = 0;
  Show_VisualObject_InForm(*screen.ed, first);
  QApplication::processEvents();
  PaintCounter panes;
  screen.frm->pane1->installEventFilter(&panes);
  screen.frm->pane2->installEventFilter(&panes);
  if (!screen.frm->pane2->isVisible()) {
    state.SkipWithError("the window did not split");
    return;
  }
  for (auto _ : state) {
    screen.frm->pane1->repaint();
    screen.frm->pane2->repaint();
  }
  state.counters["rows"] = screen.ed->view.intRowsShown;
  state.counters["pane_paints_per_repaint"] = double(panes.paints) / double(std::max<int64_t>(state.iterations(), 1));
}

BENCHMARK(BM_RedrawViewModel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScreenRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealWindowRepaintBothPanes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
