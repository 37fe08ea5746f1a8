// startup_bench counts only the starts that showed a main window: a program
// that leaves at once with status 0 fails the case, the editor and the
// empty main window pass it.
#include <gtest/gtest.h>

#include "app/stovel/bench/startupcases.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/benchcase.h"

namespace {

// The case as startup_bench runs it: failed with the run's answer.
bench::CaseReport StartsToShown(const QString& program) {
  return bench::RunCase("Start", [&](benchmark::State& s) {
    const std::string why = startupbench::RunToShown(s, program);
    if (!why.empty()) s.SkipWithError(why.c_str());
  });
}

TEST(StartupBench, CountsOnlyStartsThatShowedTheirWindow) {
  TestApp();
  const bench::CaseReport idle = StartsToShown(QStringLiteral("/bin/true"));
  ASSERT_TRUE(idle.ran);
  EXPECT_TRUE(idle.failed);
  EXPECT_EQ(idle.error, "the program did not show its main window");
  for (const char* program : {KELVO_MINIMAL_WINDOW_PROGRAM, KELVO_STOVEL_PROGRAM}) {
    SCOPED_TRACE(program);
    const bench::CaseReport real = StartsToShown(QString::fromLocal8Bit(program));
    EXPECT_FALSE(real.failed) << real.error;
    EXPECT_EQ(real.counters.at("shown"), 1.0);
  }
}

TEST(StartupBench, ShownIsSaidWithATitle) {
  EXPECT_TRUE(startupbench::SaysShown("shown: Stovel\n"));
  EXPECT_TRUE(startupbench::SaysShown("a warning\nshown: Stovel - [Untitled]\n"));
  EXPECT_FALSE(startupbench::SaysShown("shown: \n"));
  EXPECT_FALSE(startupbench::SaysShown(""));
  EXPECT_FALSE(startupbench::SaysShown("not shown: Stovel\n"));
}

}  // namespace
