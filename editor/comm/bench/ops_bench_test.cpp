// ops_bench counts only the downloads that sent every program sector and
// were said to be complete: with a download that does nothing, or one the
// PLC refused in part, it fails; with the editor's download it passes.
#include <gtest/gtest.h>

#include "editor/comm/bench/opscases.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/benchcase.h"

namespace {

void NoDownload(Editor&, LinkPort&, const QString&) {}

// The case as ops_bench runs it, with the given download and PLC fault:
// failed with the run's answer.
bench::CaseReport FullDownloads(opsbench::Download download, const QString& fault = {}) {
  return bench::RunCase("Download", [&](benchmark::State& s) {
    const std::string why = opsbench::FullDownload(s, false, download, fault);
    if (!why.empty()) s.SkipWithError(why.c_str());
  });
}

TEST(OpsBench, FailsWithoutTheSectorsOrTheCompletionAndPassesWithThem) {
  TestApp();
  const bench::CaseReport idle = FullDownloads(NoDownload);
  ASSERT_TRUE(idle.ran);
  EXPECT_TRUE(idle.failed);
  EXPECT_EQ(idle.error, "the download did not send every sector");

  // Every sector went out, then the PLC refused the program's configuration
  // record: the editor says the download failed, so it is no download.
  const bench::CaseReport refused = FullDownloads(DownloadProgram, QString::fromLatin1("error:13 cmd=") + csPgmConfig_Write);
  ASSERT_TRUE(refused.ran);
  EXPECT_TRUE(refused.failed);
  EXPECT_EQ(refused.error, "the download did not say it was complete");

  const bench::CaseReport real = FullDownloads(DownloadProgram);
  ASSERT_TRUE(real.ran);
  EXPECT_FALSE(real.failed) << real.error;
  EXPECT_EQ(real.counters.at("sectors"), opsbench::kSteps / 64 + 1);
}

}  // namespace
