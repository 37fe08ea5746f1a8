// monitor_bench counts the replies of its steps: with a monitor step that
// does nothing it fails, with the monitor step it passes and each step took
// in one reply for each block the screen reads.
#include <gtest/gtest.h>

#include "editor/core/tests/test_app.h"
#include "editor/monitor/bench/monitorcases.h"
#include "platform/tests/benchcase.h"

namespace {

void NoStep(Editor&, LinkPort&, const QString&) {}

class MonitorBench : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { TestApp(); }
};

TEST_P(MonitorBench, FailsWithoutRepliesAndPassesWithThem) {
  const bool tcp = GetParam();
  const bench::CaseReport idle =
      bench::RunCase("Idle", [tcp](benchmark::State& s) { monitorbench::Refreshes(s, tcp, NoStep); }, 3);
  ASSERT_TRUE(idle.ran);
  EXPECT_TRUE(idle.failed);
  EXPECT_EQ(idle.error, "the monitor steps received no replies");

  const bench::CaseReport real =
      bench::RunCase("Real", [tcp](benchmark::State& s) { monitorbench::Refreshes(s, tcp, MonitorStep); }, 3);
  ASSERT_TRUE(real.ran);
  EXPECT_FALSE(real.failed) << real.error;
  EXPECT_GT(real.counters.at("blocks"), 0.0);
  EXPECT_EQ(real.counters.at("replies_per_step"), real.counters.at("blocks"));
}

INSTANTIATE_TEST_SUITE_P(Lines, MonitorBench, ::testing::Values(false, true));

// The verdict on what steps took in: a step short of one block's reply, or
// of its bytes, fails the run as well.
TEST(MonitorBenchVerdict, EveryStepNeedsEveryReply) {
  monitorbench::Replies r;
  r.steps = 4;
  r.blocks = 3;
  r.bytesPerStep = 100;
  r.reads = 12;
  r.replyBytes = 400;
  EXPECT_EQ(monitorbench::RepliesVerdict(r), "");
  r.reads = 11;
  EXPECT_EQ(monitorbench::RepliesVerdict(r), "a monitor step received fewer replies than the screen reads");
  r.reads = 12;
  r.replyBytes = 399;
  EXPECT_EQ(monitorbench::RepliesVerdict(r), "a monitor step received fewer replies than the screen reads");
  r.reads = 0;
  EXPECT_EQ(monitorbench::RepliesVerdict(r), "the monitor steps received no replies");
}

}  // namespace
