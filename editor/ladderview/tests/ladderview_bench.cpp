// Repaint of a full screen of the ladder window (ladderviewcases.h).
#include "editor/ladderview/tests/ladderviewcases.h"
#include "platform/tests/benchrun.h"

namespace {

using namespace ladderviewbench;

void BM_RedrawViewModel(benchmark::State& s) { RedrawViewModel(s, s.range(0) != 0, Redraw); }
void BM_WindowRepaint(benchmark::State& s) { WindowRepaint(s, s.range(0) != 0, Redraw); }
void BM_PaintPicture(benchmark::State& s) { PaintPicture(s, s.range(0) != 0, Render); }
void BM_FullScreenRepaint(benchmark::State& s) { FullScreenRepaint(s, s.range(0) != 0, Redraw, Render); }
// Run the real-window cases in a real X server for the figures that count:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" ladderview_bench --benchmark_filter=RealWindow
void BM_RealWindowRepaintBothPanes(benchmark::State& s) { RealWindowRepaintBothPanes(s, s.range(0) != 0, AskBothPanes); }
void BM_RealWindowScrollOneRow(benchmark::State& s) { RealWindowScrollOneRow(s, s.range(0) != 0, ScrollOneRow); }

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
