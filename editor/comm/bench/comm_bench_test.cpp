// comm_bench counts the round trips that came back: with an exchange that
// does nothing it fails, with the editor's transaction it passes, on every
// kind of line it times.
#include <gtest/gtest.h>

#include <functional>

#include "editor/comm/bench/commcases.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/benchcase.h"

namespace {

// Claims success and sends nothing.
LinkReply NoExchange(Editor&, LinkPort&, const QString&, const QString&, int, int, const QByteArray&,
                     const std::function<void()>&) {
  LinkReply r;
  r.error = 0;
  return r;
}

// The case as comm_bench runs it, with the given exchange: failed with the
// run's answer.
bench::CaseReport RoundTrips(int kind, const char* code, int first, int count, commbench::Exchange exchange) {
  return bench::RunCase(
      "RoundTrips",
      [&](benchmark::State& s) {
        const std::string why = commbench::Run(s, kind, code, first, count, exchange);
        if (!why.empty()) s.SkipWithError(why.c_str());
      },
      3);
}

class CommBench : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { TestApp(); }
};

TEST_P(CommBench, FailsWithoutRepliesAndPassesWithThem) {
  const int kind = GetParam();
  for (const char* code : {csStatus_Read, csMemRead}) {
    SCOPED_TRACE(code);
    const int count = code == csMemRead ? 128 : 0;
    const int first = code == csMemRead ? plcmap::kDataRegisters.first : 0;
    const bench::CaseReport idle = RoundTrips(kind, code, first, count, NoExchange);
    ASSERT_TRUE(idle.ran);
    EXPECT_TRUE(idle.failed);
    EXPECT_EQ(idle.error, "no round trip reached the PLC and came back");

    const bench::CaseReport real = RoundTrips(kind, code, first, count, Communicate);
    ASSERT_TRUE(real.ran);
    EXPECT_FALSE(real.failed) << real.error;
    EXPECT_EQ(real.counters.at("failures"), 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, CommBench, ::testing::Values(0, 2, 3));

// A round trip the PLC did not hear, or whose reply did not come, fails the
// run.
TEST(CommBenchVerdict, EveryRoundTripNeedsItsReply) {
  EXPECT_EQ(commbench::RoundTripVerdict({5, 5, 5}), "");
  EXPECT_EQ(commbench::RoundTripVerdict({5, 4, 5}), "1 of 5 round trips failed");
  EXPECT_EQ(commbench::RoundTripVerdict({5, 5, 3}), "2 of 5 round trips failed");
  EXPECT_EQ(commbench::RoundTripVerdict({5, 0, 0}), "no round trip reached the PLC and came back");
  EXPECT_EQ(commbench::RoundTripVerdict({0, 0, 0}), "no round trip ran");
}

}  // namespace
