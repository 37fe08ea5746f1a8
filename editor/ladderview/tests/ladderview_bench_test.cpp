// ladderview_bench fails when its work is taken away: a redraw that leaves
// the view model, a painting that leaves the picture blank, a repaint or a
// scroll that asks for no paint; with the window's own work every case
// passes, with and without name lines.
#include <gtest/gtest.h>

#include "editor/core/tests/test_app.h"
#include "editor/ladderview/tests/ladderviewcases.h"
#include "platform/tests/benchcase.h"

namespace {

using namespace ladderviewbench;

void NoRedraw(Editor&, int16_t&) {}
void NoRender(QWidget&, QImage&) {}
void NoAsk(frm16x12&, int, int) {}

class LadderViewBench : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApp<QApplication>();
  }
};

TEST_P(LadderViewBench, EveryCaseFailsWithoutItsWork) {
  const bool names = GetParam();
  const char* kNotRedrawn = "a redraw left the view model as it was: nothing was redrawn";
  const char* kBlank = "the picture is blank: nothing was painted";
  auto run = [](const std::function<void(benchmark::State&)>& body) { return bench::RunCase("Case", body, 3); };

  EXPECT_EQ(run([&](benchmark::State& s) { RedrawViewModel(s, names, NoRedraw); }).error, kNotRedrawn);
  EXPECT_FALSE(run([&](benchmark::State& s) { RedrawViewModel(s, names, Redraw); }).failed);

  EXPECT_EQ(run([&](benchmark::State& s) { PaintPicture(s, names, NoRender); }).error, kBlank);
  EXPECT_FALSE(run([&](benchmark::State& s) { PaintPicture(s, names, Render); }).failed);

  EXPECT_EQ(run([&](benchmark::State& s) { FullScreenRepaint(s, names, NoRedraw, Render); }).error, kNotRedrawn);
  EXPECT_EQ(run([&](benchmark::State& s) { FullScreenRepaint(s, names, Redraw, NoRender); }).error, kBlank);
  EXPECT_FALSE(run([&](benchmark::State& s) { FullScreenRepaint(s, names, Redraw, Render); }).failed);

  EXPECT_EQ(run([&](benchmark::State& s) { WindowRepaint(s, names, NoRedraw); }).error, kNotRedrawn);
  const bench::CaseReport window = run([&](benchmark::State& s) { WindowRepaint(s, names, Redraw); });
  EXPECT_FALSE(window.failed) << window.error;

  // A repaint that asks for none waits out its guard: once is enough.
  if (!names) {
    EXPECT_EQ(bench::RunCase("Case", [&](benchmark::State& s) { RealWindowRepaintBothPanes(s, names, NoAsk); }).error,
              "no pane was painted");
  }
  const bench::CaseReport panes = run([&](benchmark::State& s) { RealWindowRepaintBothPanes(s, names, AskBothPanes); });
  EXPECT_FALSE(panes.failed) << panes.error;
  EXPECT_EQ(run([&](benchmark::State& s) { RealWindowScrollOneRow(s, names, NoAsk); }).error, "no pane was painted");
  const bench::CaseReport scroll = run([&](benchmark::State& s) { RealWindowScrollOneRow(s, names, ScrollOneRow); });
  EXPECT_FALSE(scroll.failed) << scroll.error;
}

INSTANTIATE_TEST_SUITE_P(NameLines, LadderViewBench, ::testing::Values(false, true));

}  // namespace
