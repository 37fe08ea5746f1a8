// The cross reference window on the largest program (largestprogram.h),
// offscreen: the window opened until its list is drawn (the used marks, the
// list's build and default sort and the grid's first paint), and a click on
// a column heading until the sorted list is drawn. Counts the entries shown,
// the paints of the grid and the growth of the heap while the window is
// open.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <malloc.h>
#include <memory>

#include "editor/crossref/bench/largestprogram.h"
#include "editor/crossref/crossref.h"
#include "editor/crossref/frmcrossref.h"
#include "platform/messagebox.h"

namespace {

// Paints of a widget, counted by an event filter.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, e);
  }
};

// Heap memory in use in bytes (glibc): unlike the resident size it falls
// again when the window is gone, so every repetition measures alike.
double HeapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// Runs the event loop until the grid was painted once more (10 s at most).
bool WaitForPaint(PaintCounter& counter, int before) {
  QElapsedTimer guard;
  guard.start();
  while (counter.paints == before && guard.elapsed() < 10000) QApplication::processEvents();
  return counter.paints > before;
}

int64_t Shown(const frmCrossRef& w) { return w.Grid()->model()->rowCount(); }

void BM_CrossRefWindowOpen(benchmark::State& state) {
  msgbox::ScriptedSink boxes;
  auto ed = std::make_unique<Editor>();
  FillLargestProgram(*ed);
  int64_t shown = 0, painted = 0;
  double grown = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    PaintCounter counter;
    auto* w = new frmCrossRef(*ed, nullptr);
    w->Grid()->viewport()->installEventFilter(&counter);
    w->show();
    painted += WaitForPaint(counter, 0) ? 1 : 0;
    state.PauseTiming();
    grown = std::max(grown, HeapBytes() - before);
    shown = Shown(*w);
    w->Grid()->viewport()->removeEventFilter(&counter);
    delete w;
    QApplication::processEvents();
    state.ResumeTiming();
  }
  if (shown < 100000 || painted < int64_t(state.iterations()))
    state.SkipWithError("the window did not show the largest list");
  state.counters["entries"] = static_cast<double>(shown);
  state.counters["paints"] = static_cast<double>(painted);
  state.counters["heap_growth_MB"] = grown / 1048576.0;
}
BENCHMARK(BM_CrossRefWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

// A click on a heading: the list sorted by that column and drawn again.
void BM_CrossRefWindowHeadingClick(benchmark::State& state) {
  msgbox::ScriptedSink boxes;
  auto ed = std::make_unique<Editor>();
  FillLargestProgram(*ed);
  const int column = static_cast<int>(state.range(0));
  auto* w = new frmCrossRef(*ed, nullptr);
  PaintCounter counter;
  w->Grid()->viewport()->installEventFilter(&counter);
  w->show();
  WaitForPaint(counter, 0);
  QHeaderView* header = w->Grid()->horizontalHeader();
  int64_t sorted = 0;
  for (auto _ : state) {
    const int16_t dir = w->Sort().intCrossRefSortDir, col = w->Sort().intCrossRefSortCol;
    const int paints = counter.paints;
    emit header->sectionClicked(column);
    w->Grid()->viewport()->update();
    WaitForPaint(counter, paints);
    if (w->Sort().intCrossRefSortCol == column && (col != column || w->Sort().intCrossRefSortDir != dir)) ++sorted;
  }
  if (sorted < int64_t(state.iterations()) || Shown(*w) < 100000)
    state.SkipWithError("a heading click did not sort the largest list");
  state.counters["entries"] = static_cast<double>(Shown(*w));
  state.counters["sorts"] = static_cast<double>(sorted);
  w->Grid()->viewport()->removeEventFilter(&counter);
  delete w;
}
BENCHMARK(BM_CrossRefWindowHeadingClick)
    ->Arg(kCrNumber)
    ->Arg(kCrNickname)
    ->Arg(kCrRemark)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window keeps its place in the settings: a folder of the run's own.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
