// files_bench fails when its work is taken away: a build, save, parse or
// open that does nothing, or an open that leaves the project out of the
// editor; with the real work every case passes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "editor/files/bench/filescases.h"
#include "platform/tests/benchcase.h"

namespace {

using namespace filesbench;

QByteArray NoBuild(const Editor&, int16_t) { return QByteArray(); }
// Reports success without writing, so the case cannot stop at its "save failed" check and has to
// notice that the file lacks the mark.
bool NoSave(Editor&, const QString&, const QString&) { return true; }
projfile::ProjectImage NoParse(const QByteArray&) { return projfile::ProjectImage{}; }
void NoApply(Editor&, const projfile::ProjectImage&) {}
// Returns true for the same reason: the failure must come from the state of the editor, not from
// the return value.
bool NoOpen(Editor&, const QString&, bool) { return true; }
// The cases take plain function pointers, whose signature must match exactly, so the real
// functions are wrapped.
bool RealSave(Editor& ed, const QString& path, const QString& backup) { return blnSaveFile(ed, path, backup); }
bool RealOpen(Editor& ed, const QString& path, bool il) { return OpenFile(ed, path, il); }

class FilesBench : public ::testing::Test {
 protected:
  // The recent-file list of the opens goes to a settings folder of its own.
  void SetUp() override { qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); }
  QTemporaryDir config;
};

TEST_F(FilesBench, FirstOpenFailsWithoutTheOpen) {
  // FirstOpen refuses to run once the process has counted an open, so the count is cleared for
  // each run that must get past that check. FirstOpen raises it even for NoOpen, hence the second
  // reset; the last run gets none and is refused.
  opensInProcess = 0;
  EXPECT_EQ(bench::RunCase("NoOpen", [](benchmark::State& s) { FirstOpen(s, NoOpen); }).error,
            "the open did not translate");
  opensInProcess = 0;
  const bench::CaseReport real = bench::RunCase("Real", [](benchmark::State& s) { FirstOpen(s, RealOpen); });
  EXPECT_FALSE(real.failed) << real.error;
  // A second first open of the process is refused.
  EXPECT_EQ(bench::RunCase("Again", [](benchmark::State& s) { FirstOpen(s, RealOpen); }).error,
            "not the first open of the process");
}

TEST_F(FilesBench, BuildSaveAndParseFailWithoutTheirWork) {
  // BuildFile compares the result with a file it builds itself, so an empty one is noticed.
  EXPECT_EQ(bench::RunCase("NoBuild", [](benchmark::State& s) { BuildFile(s, NoBuild); }).error,
            "the file built is not the project's");
  EXPECT_FALSE(bench::RunCase("Build", [](benchmark::State& s) { BuildFile(s, projfile::BuildProjectFile); }).failed);

  for (const bool backup : {false, true}) {
    SCOPED_TRACE(backup);
    // No edit is simulated here. With one, the case would first fail because the used marks were
    // not rebuilt, which is another message than the one expected.
    EXPECT_EQ(bench::RunCase("NoSave", [&](benchmark::State& s) { SaveProject(s, NoSave, false, backup); }, 2).error,
              "a save did not write the document to the file");
    // With the edit simulated, the real save must also clear the request to rebuild the used
    // marks.
    const bench::CaseReport real =
        bench::RunCase("Save", [&](benchmark::State& s) { SaveProject(s, RealSave, true, backup); }, 2);
    EXPECT_FALSE(real.failed) << real.error;
  }

  EXPECT_EQ(bench::RunCase("NoParse", [](benchmark::State& s) { ParseFile(s, NoParse); }).error, "not complete");
  EXPECT_FALSE(bench::RunCase("Parse", [](benchmark::State& s) { ParseFile(s, projfile::ParseProjectFile); }).failed);
}

TEST_F(FilesBench, OpensFailUnlessTheProjectIsInTheEditor) {
  // OpenProject reads and parses the file itself, so only the apply is missing here. The marked
  // cell and nickname then stay in the editor and give it away.
  EXPECT_EQ(bench::RunCase("NoApply", [](benchmark::State& s) { OpenProject(s, NoApply); }).error,
            "an open did not put the project into the editor");
  EXPECT_FALSE(bench::RunCase("Apply", [](benchmark::State& s) { OpenProject(s, ApplyWholeFile); }).failed);

  // The editor already has the length of a maximal project, so the length check alone would pass
  // without an open. The marks are what make this case fail.
  EXPECT_EQ(bench::RunCase("NoOpen", [](benchmark::State& s) { OpenWithTranslationAttempt(s, NoOpen); }).error,
            "not every open: opened");
  EXPECT_FALSE(bench::RunCase("Open", [](benchmark::State& s) { OpenWithTranslationAttempt(s, RealOpen); }).failed);
  EXPECT_EQ(bench::RunCase("NoOpen", [](benchmark::State& s) { OpenWithTranslation(s, NoOpen); }).error,
            "not every open: translated");
  EXPECT_FALSE(bench::RunCase("Open", [](benchmark::State& s) { OpenWithTranslation(s, RealOpen); }).failed);
  // This case has its own loop and so its own message, without the counter name that
  // OpenRepeatedly adds.
  EXPECT_EQ(bench::RunCase("NoOpen", [](benchmark::State& s) { OpenChineseProject(s, NoOpen); }).error,
            "an open did not put the project into the editor");
  const bench::CaseReport chinese = bench::RunCase("Open", [](benchmark::State& s) { OpenChineseProject(s, RealOpen); });
  EXPECT_FALSE(chinese.failed) << chinese.error;
}

}  // namespace
