// The cross reference window on the largest program (largestprogram.h): the
// window opened until its list is drawn (the used marks, the list's build
// and default sort and the grid's first paint), the first open of the
// process apart from the later ones, and a click on a column heading until
// the sorted list is drawn. Counts the entries shown, the paints of the
// grid, the growth of the heap while the window is open and the fresh
// memory pages the process touched (minor page faults) per open.
// Runs on the display of QT_QPA_PLATFORM, else on the X or Wayland display
// that is set, else offscreen. Before the first open a main window with a
// text is shown and painted, as the main window is in the editor, so that
// the first open pays what the window itself costs, not Qt's own start (its
// font database among it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>

#include "editor/crossref/bench/crossrefwindowcheck.h"
#include "editor/crossref/bench/largestprogram.h"
#include "editor/crossref/crossref.h"
#include "editor/crossref/crossrefwindows.h"
#include "editor/crossref/frmcrossref.h"
#include "platform/messagebox.h"
#include "platform/tests/benchmemory.h"
#include "platform/tests/benchrun.h"
#include "platform/tests/scriptedsink.h"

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

// Runs the event loop until the grid was painted once more (10 s at most).
bool WaitForPaint(PaintCounter& counter, int before) {
  QElapsedTimer guard;
  guard.start();
  while (counter.paints == before && guard.elapsed() < 10000) QApplication::processEvents();
  return counter.paints > before;
}

// The window's grid, as the user sees it.
QTableView* Grid(const frmCrossRef& w) { return w.findChild<QTableView*>(QStringLiteral("MSFlexGrid1")); }

int64_t Shown(const frmCrossRef& w) { return Grid(w)->model()->rowCount(); }

// The sort the grid's headings show: the sorted column (-1 while no sort is
// shown) and its order.
std::pair<int, Qt::SortOrder> SortShown(const QHeaderView& h) {
  return {h.isSortIndicatorShown() ? h.sortIndicatorSection() : -1, h.sortIndicatorOrder()};
}

// The main window's client area, where the list window opens.
QMdiArea* mainArea = nullptr;

// What the opens of the process have shown.
int opensInProcess = 0;

struct OpenResult {
  bool drawn = false;   // painted, with the largest list in its default order
  std::string failure;  // else why not
  double heapGrowth = 0;
  double faults = 0;
};

// The editor with the largest program and the main window's list windows.
struct Program {
  msgbox::ScriptedSink boxes;
  std::unique_ptr<Editor> ed = std::make_unique<Editor>();
  std::unique_ptr<CrossRefWindows> windows;
  Program() {
    FillLargestProgram(*ed);
    windows = std::make_unique<CrossRefWindows>(*ed, mainArea);
  }
};

// The menu command View > Cross Reference List, timed until the grid's
// first paint; the close is left out of the time.
OpenResult OpenOnce(benchmark::State* state, Program& p) {
  OpenResult r;
  r.failure = "the window did not open";
  const double heap = bench::HeapBytes();
  const double faults = bench::MinorFaults();
  PaintCounter counter;
  p.windows->mnuCrossRefList_Click();
  frmCrossRef* w = p.windows->CrossRefWindow();
  if (!w) return r;
  Grid(*w)->viewport()->installEventFilter(&counter);
  const bool painted = WaitForPaint(counter, 0);
  if (state) state->PauseTiming();
  r.faults = bench::MinorFaults() - faults;
  r.heapGrowth = bench::HeapBytes() - heap;
  r.failure = painted ? crossrefbench::ListVerdict(*Grid(*w)->model(), kCrSortKey, false) : "the grid was never painted";
  r.drawn = r.failure.empty();
  Grid(*w)->viewport()->removeEventFilter(&counter);
  w->Frame()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ++opensInProcess;
  if (state) state->ResumeTiming();
  return r;
}

void Report(benchmark::State& state, int64_t drawn, const std::string& failure, double grown, double faults) {
  if (drawn < int64_t(state.iterations())) state.SkipWithError(failure.c_str());
  state.counters["opens_drawn"] = static_cast<double>(drawn);
  state.counters["heap_growth_MB"] = grown / 1048576.0;
  state.counters["page_faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
  state.SetLabel(QGuiApplication::platformName().toStdString());
}

void Opens(benchmark::State& state, Program& p) {
  int64_t drawn = 0;
  std::string failure;
  double grown = 0, faults = 0;
  for (auto _ : state) {
    const OpenResult r = OpenOnce(&state, p);
    drawn += r.drawn ? 1 : 0;
    if (failure.empty()) failure = r.failure;
    grown = std::max(grown, r.heapGrowth);
    faults += r.faults;
  }
  Report(state, drawn, failure, grown, faults);
}

// The first open in the process: must run before any other open (it is
// registered first; a filter that selects it alone keeps it first).
void BM_CrossRefWindowFirstOpen(benchmark::State& state) {
  Program p;
  if (opensInProcess > 0) {
    state.SkipWithError("not the first open of the process");
    return;
  }
  Opens(state, p);
}
BENCHMARK(BM_CrossRefWindowFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Later opens of the same program, each after the window was closed again:
// the second, third, ... open of the process (after an untimed first one).
void BM_CrossRefWindowLaterOpen(benchmark::State& state) {
  Program p;
  OpenOnce(nullptr, p);
  Opens(state, p);
}
BENCHMARK(BM_CrossRefWindowLaterOpen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A click on a heading: the list sorted by that column and drawn again.
void BM_CrossRefWindowHeadingClick(benchmark::State& state) {
  Program p;
  const int column = static_cast<int>(state.range(0));
  p.windows->mnuCrossRefList_Click();
  frmCrossRef* w = p.windows->CrossRefWindow();
  if (!w) {
    state.SkipWithError("the window did not open");
    return;
  }
  PaintCounter counter;
  Grid(*w)->viewport()->installEventFilter(&counter);
  WaitForPaint(counter, 0);
  QHeaderView* header = Grid(*w)->horizontalHeader();
  // The column whose cells the click orders: the number is sorted by its
  // sort key.
  const int key = column == kCrNumber ? kCrSortKey : column;
  int64_t sorted = 0;
  std::string failure;
  for (auto _ : state) {
    const auto before = SortShown(*header);
    const int paints = counter.paints;
    emit header->sectionClicked(column);
    Grid(*w)->viewport()->update();
    WaitForPaint(counter, paints);
    state.PauseTiming();
    const auto after = SortShown(*header);
    const std::string why = crossrefbench::ListVerdict(*Grid(*w)->model(), key, after.second == Qt::DescendingOrder);
    if (after.first == column && after != before && why.empty()) ++sorted;
    else if (failure.empty()) failure = why.empty() ? "a heading click did not sort the largest list" : why;
    state.ResumeTiming();
  }
  if (sorted < int64_t(state.iterations())) state.SkipWithError(failure.c_str());
  state.counters["entries"] = static_cast<double>(Shown(*w));
  state.counters["sorts"] = static_cast<double>(sorted);
  Grid(*w)->viewport()->removeEventFilter(&counter);
  w->Frame()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_CrossRefWindowHeadingClick)
    ->Arg(kCrNumber)
    ->Arg(kCrNickname)
    ->Arg(kCrRemark)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // A display of the user's choice, else the one the session has, else none.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window keeps its place in the settings: a folder of the run's own.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  // The editor's main window stands when a list window opens, and has drawn
  // its texts: Qt's fonts are loaded then, as the editor's start loads them.
  QMainWindow main;
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  main.statusBar()->addWidget(new QLabel(QStringLiteral("Stovel")));
  main.resize(1024, 768);
  main.show();
  QApplication::processEvents();
  mainArea = area;
  return bench::RunBenchmarks(argc, argv);
}
