// The cases of ladderview_bench: the repaint of a full screen of the
// ladder window: the redraw of every visible cell into the view model, the
// painting of the grid picture, and both together, for 36 rows without
// name lines and 17 rows with them on a 1280-pixel-wide window; the window
// as the event loop paints it, and split in two on the screen. Each case
// fails unless it did its work: a redraw must write the view model again (a
// caption blanked before it must be back), a painting must leave a picture
// that is not blank, a repaint must paint what it asked. The redraw, the
// painting and the request to paint are parameters, so that a test can run
// a case with work that does nothing and see it fail.
#pragma once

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

#include <memory>

namespace ladderviewbench {

// How long a repaint may take before the case gives up on it: only a guard
// against a paint that never comes.
constexpr int kPaintGuardMs = 5000;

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
inline bool ShowsRows(benchmark::State& state, const Screen& screen) {
  state.counters["rows"] = screen.ed->view.intRowsShown;
  if (screen.ed->view.intRowsShown > 0) return true;
  state.SkipWithError("the window shows no rows: nothing was drawn");
  return false;
}

// The pixels of the picture that are not the colour of its first pixel
// (the background): none when nothing was painted.
inline int64_t DrawnPixels(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  int64_t n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) n += line[x] != background;
  }
  return n;
}

inline bool PaintedPicture(benchmark::State& state, const QImage& image) {
  const int64_t drawn = DrawnPixels(image);
  state.counters["drawn_pixels"] = static_cast<double>(drawn);
  if (drawn > 0) return true;
  state.SkipWithError("the picture is blank: nothing was painted");
  return false;
}

// The redraw and the painting of a case; the benchmark's are the window's
// own (Redraw, Render).
using RedrawFn = void (*)(Editor& ed, int16_t& firstRow);
using RenderFn = void (*)(QWidget& picture, QImage& target);
inline void Redraw(Editor& ed, int16_t& firstRow) { RealShow_VisualObject_InForm(ed, firstRow); }
inline void Render(QWidget& picture, QImage& target) { picture.render(&target); }

// The first cell of the screen shows its device: a redraw writes its
// caption. It is blanked before each redraw and must be back after it.
struct FirstCaption {
  explicit FirstCaption(Editor& ed) : label(ed.view.ctl.lblCompNum[0]), text(label.caption) {}
  void Blank() { label.caption = QString(); }
  bool Back() const { return !text.isEmpty() && label.caption == text; }
  lv::ViewLabel& label;
  const QString text;
};

// One redraw of the screen from its first row: true when it wrote the view
// model again (the first caption, blanked before it, is back).
inline bool RedrawOnce(Screen& screen, FirstCaption& first, RedrawFn redraw) {
  first.Blank();
  int16_t row = 0;
  redraw(*screen.ed, row);
  return first.Back();
}

inline bool RedrewEvery(benchmark::State& state, int64_t redrawn) {
  if (redrawn >= int64_t(state.iterations())) return true;
  state.SkipWithError("a redraw left the view model as it was: nothing was redrawn");
  return false;
}

inline void RedrawViewModel(benchmark::State& state, bool names, RedrawFn redraw) {
  Screen screen(names);
  FirstCaption first(*screen.ed);
  int64_t redrawn = 0;
  for (auto _ : state) {
    redrawn += RedrawOnce(screen, first, redraw) ? 1 : 0;
  }
  if (ShowsRows(state, screen)) RedrewEvery(state, redrawn);
}

inline void PaintPicture(benchmark::State& state, bool names, RenderFn render) {
  Screen screen(names);
  screen.target.fill(Qt::black);
  for (auto _ : state) {
    render(*screen.frm->Picture1, screen.target);
    benchmark::DoNotOptimize(screen.target.constBits());
  }
  if (ShowsRows(state, screen)) PaintedPicture(state, screen.target);
}

inline void FullScreenRepaint(benchmark::State& state, bool names, RedrawFn redraw, RenderFn render) {
  Screen screen(names);
  FirstCaption first(*screen.ed);
  screen.target.fill(Qt::black);
  int64_t redrawn = 0;
  for (auto _ : state) {
    redrawn += RedrawOnce(screen, first, redraw) ? 1 : 0;
    render(*screen.frm->Picture1, screen.target);
    benchmark::DoNotOptimize(screen.target.constBits());
  }
  if (ShowsRows(state, screen) && PaintedPicture(state, screen.target)) RedrewEvery(state, redrawn);
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The redraw as the window shows it: the view model redrawn, then every
// widget that it left to repaint painted (the grid, and whatever controls
// around it were touched).
inline void WindowRepaint(benchmark::State& state, bool names, RedrawFn redraw) {
  Screen screen(names);
  PaintCounter counter, grid;
  for (QWidget* w : std::initializer_list<QWidget*>{screen.frm->VScroll1, screen.frm->HScroll1, screen.frm->SSTab1})
    w->installEventFilter(&counter);
  screen.frm->pane1->installEventFilter(&grid);
  FirstCaption first(*screen.ed);
  int64_t redrawn = 0;
  for (auto _ : state) {
    redrawn += RedrawOnce(screen, first, redraw) ? 1 : 0;
    QApplication::processEvents();
  }
  const double redraws = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["control_paints_per_redraw"] = double(counter.paints) / redraws;
  state.counters["grid_paints_per_redraw"] = double(grid.paints) / redraws;
  if (ShowsRows(state, screen) && RedrewEvery(state, redrawn) && grid.paints == 0)
    state.SkipWithError("the grid was never painted");
}

// Waits (events running) until the window is on the screen: a repaint of a
// window not yet exposed paints nothing. The time only guards against a
// window that never comes.
inline bool WaitExposed(QWidget& w) {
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
inline bool SplitOnScreen(benchmark::State& state, Screen& screen, PaintCounter& panes) {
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

// How a case asks the window to paint: both panes asked to repaint, as a
// redraw of the view asks (the event loop paints them together and puts
// the window on the screen once), or the upper pane's scroll bar moved.
// step counts the requests, top is the upper pane's first row before them.
using AskFn = void (*)(frm16x12& window, int step, int top);
inline void AskBothPanes(frm16x12& w, int, int) {
  w.pane1->update();
  w.pane2->update();
}

// What the user sees, painted again at once: both panes of the window split
// in two (each shows its own rows), every label, picture and shape of the
// 1280 x 1024 window drawn and put on the screen. Run it in a real X server
// for the figures that count:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" ladderview_bench --benchmark_filter=RealWindow
// It fails unless every repaint painted both panes.
inline void RealWindowRepaintBothPanes(benchmark::State& state, bool names, AskFn ask) {
  Screen screen(names);
  PaintCounter panes;
  if (!SplitOnScreen(state, screen, panes)) return;
  int step = 0;
  for (auto _ : state) {
    const int before = panes.paints;
    ask(*screen.frm, step++, 0);
    QElapsedTimer guard;
    guard.start();
    while (panes.paints < before + 2 && guard.elapsed() < kPaintGuardMs) QApplication::processEvents();
  }
  const double repaints = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["pane_paints_per_repaint"] = double(panes.paints) / repaints;
  if (panes.paints == 0)
    state.SkipWithError("no pane was painted");
  else if (panes.paints < 2 * state.iterations())
    state.SkipWithError("a repaint left a pane unpainted");
}

// The upper pane's scroll bar moved by one row, down and up in turn, as a
// click on its arrows moves it.
inline void ScrollOneRow(frm16x12& w, int step, int top) { w.VScroll1->setValue(step % 2 == 0 ? top + 1 : top); }

// The upper pane scrolled by one row and the window painted as the event
// loop paints it.
inline void RealWindowScrollOneRow(benchmark::State& state, bool names, AskFn ask) {
  Screen screen(names);
  PaintCounter panes;
  if (!SplitOnScreen(state, screen, panes)) return;
  QScrollBar* bar = screen.frm->VScroll1;
  const int top = bar->value();
  int scrolls = 0;
  for (auto _ : state) {
    ask(*screen.frm, scrolls++, top);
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

}  // namespace ladderviewbench
