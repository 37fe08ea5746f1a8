// translate_bench and partial_bench fail when their work is taken away: a
// translation or an upload that does nothing leaves no translated program;
// with the real work every case passes.
#include <gtest/gtest.h>

#include "editor/translate/bench/partialcases.h"
#include "editor/translate/tests/translatecases.h"
#include "platform/tests/benchcase.h"

namespace {

// Has the signature of a translation but leaves doc.blnParsingOK alone, so the mark stays false
// once the case has cleared it.
void NoParse(Editor&) {}

// The exact error text is compared, so the case has to fail for the missing translation and not
// for some other reason.
TEST(TranslateBench, FullGridFailsWithoutTheTranslation) {
  using translatebench::ParseFullGrid;
  EXPECT_EQ(bench::RunCase("NoParse", [](benchmark::State& s) { ParseFullGrid(s, NoParse); }, 2).error,
            "the grid did not translate into 16384 steps");
  const bench::CaseReport real = bench::RunCase("Parse", [](benchmark::State& s) { ParseFullGrid(s, ParseLadder); }, 2);
  EXPECT_FALSE(real.failed) << real.error;
}

// Both values of held go through three takes: one that stops short of the translation, one that
// does nothing, and the real one. The first two must end in the same error.
TEST(TranslateBench, UploadsFailWithoutTheirSteps) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held);
    // Only the translation left out: the ladder comes back, untranslated.
    const translatebench::Take untranslated = [](Editor& ed, const std::vector<int16_t>& words) {
      ed.prog.intProgWords = words;
      UpdateStepCount(ed);
      DisassembleProgram(ed);
      ConstructLadder(ed, true);
    };
    EXPECT_EQ(bench::RunCase("NoParse", [&](benchmark::State& s) { translatebench::Uploads(s, held, untranslated); })
                  .error,
              "the program did not come back into a translated ladder");
    EXPECT_EQ(bench::RunCase("Nothing", [&](benchmark::State& s) {
                translatebench::Uploads(s, held, [](Editor&, const std::vector<int16_t>&) {});
              }).error,
              "the program did not come back into a translated ladder");
    const bench::CaseReport real = bench::RunCase(
        "Take", [&](benchmark::State& s) { translatebench::Uploads(s, held, translatebench::TakeUploadedWords); });
    EXPECT_FALSE(real.failed) << real.error;
  }
}

// FullSizeProgram translates once with the real ParseLadder whatever translation is passed in, so
// NoParse gets past the setup. The partial case therefore reports the failure of its first timed
// run, not the setup's message.
TEST(PartialBench, EveryCaseFailsWithoutItsTranslation) {
  using namespace partialbench;
  EXPECT_EQ(bench::RunCase("NoParse", [](benchmark::State& s) { PartialAfterOneEdit(s, NoParse); }, 2).error,
            "the partial translation failed");
  EXPECT_FALSE(bench::RunCase("Partial", [](benchmark::State& s) { PartialAfterOneEdit(s, PartialParseLadder); }, 2)
                   .failed);
  // Here the setup's translation does not count either: Translate clears the mark before each run,
  // so NoParse counts no run as translated and the total stays below the iterations.
  EXPECT_EQ(bench::RunCase("NoParse", [](benchmark::State& s) { FullParse(s, NoParse); }, 2).error,
            "the program did not translate");
  EXPECT_FALSE(bench::RunCase("Full", [](benchmark::State& s) { FullParse(s, ParseLadder); }, 2).failed);
  EXPECT_EQ(bench::RunCase("NoParse", [](benchmark::State& s) { FullParseWithEventLoop(s, NoParse); }).error,
            "the program did not translate");
  EXPECT_FALSE(bench::RunCase("Loop", [](benchmark::State& s) { FullParseWithEventLoop(s, ParseLadder); }).failed);
}

}  // namespace
