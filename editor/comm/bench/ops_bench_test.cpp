// ops_bench counts the program sectors the PLC received: with a download
// that does nothing it fails, with the editor's download it passes.
#include <gtest/gtest.h>

#include "editor/comm/bench/opscases.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/benchcase.h"

namespace {

void NoDownload(Editor&, LinkPort&, const QString&) {}

TEST(OpsBench, FailsWithoutTheSectorsAndPassesWithThem) {
  TestApp();
  const bench::CaseReport idle =
      bench::RunCase("Idle", [](benchmark::State& s) { opsbench::FullDownload(s, false, NoDownload); }, 1);
  ASSERT_TRUE(idle.ran);
  EXPECT_TRUE(idle.failed);
  EXPECT_EQ(idle.error, "the download did not send every sector");

  const bench::CaseReport real =
      bench::RunCase("Real", [](benchmark::State& s) { opsbench::FullDownload(s, false, DownloadProgram); }, 1);
  ASSERT_TRUE(real.ran);
  EXPECT_FALSE(real.failed) << real.error;
  EXPECT_EQ(real.counters.at("sectors"), opsbench::kSteps / 64 + 1);
}

}  // namespace
