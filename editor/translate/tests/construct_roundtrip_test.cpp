// Round trip of the construction against the translation: a ladder drawn as
// a text picture translates into an instruction list; the grid built back
// from that list translates into the same list, and building and
// translating again changes nothing more.
//
// The pictures are those of the translation's own instruction-list table
// (ladder_il_test.cpp), followed by wide networks that the construction
// folds with jump tags.
#include "translatefixture.h"

#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translatestate.h"
#include "editor/core/tests/case_name.h"

namespace {

struct RoundTripCase {
  const char* name;
  const char* picture;
};

const RoundTripCase kCases[] = {
    {"one contact and a coil", "X0 ~ (Y0)"},
    {"contacts in series", "X0 /X1 P:X2 F:X3 ~ (Y0)"},
    {"two contacts in parallel at the bus bar", R"(
X0 ~ (Y0)
X1 |.
)"},
    {"three kinds in parallel at the bus bar", R"(
/X0 ~ (Y0)
P:X1 |.
F:X2 |.
)"},
    {"a series block in parallel with a contact", R"(
X0 X1 ~ (Y0)
X2 - |.
)"},
    {"two series blocks in parallel", R"(
X0 X1 ~ (Y0)
X2 X3 |.
)"},
    {"a contact in series with a parallel block", R"(
X0 X1 ~ (Y0)
. |X2 |.
)"},
    {"a parallel block in series with a contact", R"(
X0 - X2 ~ (Y0)
X1 - |.
)"},
    {"nested parallel blocks", R"(
X0 X1 X2 ~ (Y0)
. |. |X3 |.
. |X4 - |.
)"},
    {"inverter", "X0 INV ~ (Y0)"},
    {"a condition with two branches and a coil", R"(
X0 X1 ~ (Y1)
. |X2 ~ (Y2)
. |- ~ (Y3)
)"},
    {"a coil first, then one branch", R"(
X0 ~ (Y0)
. |X1 ~ (Y1)
)"},
    {"a parallel block inside a branch", R"(
X0 X1 ~ (Y1)
. |X2 |.
. |X3 ~ (Y3)
)"},
    {"branches nested three deep", R"(
X0 X1 X2 X3 ~ (Y0)
. . . |- ~ (Y1)
. . |- ~ (Y2)
. |- ~ (Y3)
)"},
    {"two coils on one condition", R"(
X0 ~ (Y0)
. . . . . . . . . . |(Y1)
)"},
    {"a step with three branch rows", R"(
S:S20 X1 ~ (Y1)
. |- ~ (Y2)
. |X3 ~ (Y3)
)"},
    {"a step in series with a contact", "S:S20 X1 ~ (Y1)"},
    {"a step with a line to a coil", "S:S20 ~ (Y1)"},
    {"two steps in series", "S:S20 S:S21 X1 ~ (Y1)"},
    {"a line before the step", "- S:S20 X1 ~ (Y1)"},
    {"a branch after a normal contact is one network", R"(
S:S20 X1 X2 ~ (Y1)
. . |X3 ~ (Y2)
)"},
    {"coils in parallel without condition inside a step", R"(
S:S20 ~ (Y0)
. . . . . . . . . . |(Y1)
)"},
    {"compare contact loads", "{= D0 K10} ~ (Y0)"},
    {"compare contacts in series and in parallel", R"(
X0 {D>= D0 K1} ~ (Y0)
{<> D0 K5} - - - |.
{D<> D0 K5} - |.
)"},
    {"timer and counter", R"(
X0 ~ (T0 K100)
X1 ~ (C0 D10)
)"},
    {"function boxes", R"(
X0 ~ [MOV K10 D0]
X1 ~ [DMOVP D0 D2]
X2 ~ [INCP D0]
X3 ~ [SET M0]
X4 ~ [RST M0]
X5 ~ [PLS M1]
X6 ~ [PLF M2]
)"},
    // RET ends a network by itself in the list, so it is drawn here without
    // the contact the translation's table puts before it.
    {"boxes that stand alone", R"(
~ [FOR K5]
X0 ~ (Y0)
~ [NEXT]
~ [P5]
~ [FEND]
~ [RET]
~ [END]
)"},
    {"net comments", R"(
~ [CMT Pump control]
X0 ~ (Y0)
~ [CMT second]
)"},
    {"a row wrapped by a jump tag", R"(
M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 >J:0
J:0 M11 ~ (Y0)
)"},
    {"a two-row network wrapped once", R"(
M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 >J:0
M11 |. . . . . . . . . >j:1
J:0 M12 ~ (Y0)
j:1
X20 ~ (Y1)
)"},

    // --- Networks the construction folds ---
    {"a row folded twice", R"(
M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 >J:0
J:0 M11 M12 M13 M14 M15 M16 M17 M18 M19 >J:1
J:1 M20 ~ (Y0)
)"},
    {"a compare contact behind the fold", R"(
M1 M2 M3 M4 M5 M6 M7 M8 - - >J:0
J:0 {>= D0 K5} M9 ~ (Y0)
)"},
    {"a step network followed by a second step", R"(
S:S20 X0 ~ (Y0)
. |X1 ~ [SET S21]
S:S21 X2 ~ (Y1)
. |X3 ~ [SET S22]
~ [RET]
~ [END]
)"},
};

class ConstructRoundTrip : public TranslateTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ConstructRoundTrip, GridToListToGridToList) {
  const RoundTripCase& c = GetParam();
  const QStringList first = Translate(c.picture);
  // Some pictures are fragments (a step without its RET): every network
  // translates and only the check of the whole program refuses them. The
  // check reads the grid, so its verdict on a drawn picture may differ from
  // the one on the grid built from the list; the built grids keep theirs.
  const int16_t parseError = ed().translate.blnParseError;
  ASSERT_TRUE(parseError == 0 || (parseError == -1 && !Boxes().isEmpty())) << Boxes().join('|').toStdString();
  ASSERT_FALSE(first.isEmpty());

  QStringList verdict;
  int16_t builtError = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    ConstructLadder(ed(), true);
    ASSERT_EQ(ed().construct.intConstructError, 0);
    boxes_.boxes.clear();
    ParseLadder(ed());
    if (pass == 1) {
      verdict = Boxes();
      builtError = ed().translate.blnParseError;
      EXPECT_TRUE(builtError == 0 || (builtError == -1 && !verdict.isEmpty()));
    }
    EXPECT_EQ(Boxes(), verdict);
    EXPECT_EQ(ed().translate.blnParseError, builtError);
    EXPECT_EQ(IlLines(ed()), first);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ConstructRoundTrip, ::testing::ValuesIn(kCases), CaseName<RoundTripCase>);

}  // namespace

namespace {

// The same round trip on a program of nearly the full 16,384 steps: the
// table's ordinary networks (no steps, labels, END or folds) drawn one
// after another until the program is full, each line of the list read
// several times by the split and the build.
TEST_F(TranslateTest, TheLargestProgramComesBackAsItWasTranslated) {
  QStringList networks;
  for (const RoundTripCase& c : kCases) {
    const QString p = QString::fromUtf8(c.picture).trimmed();
    if (p.contains(QStringLiteral("S:")) || p.contains(QStringLiteral("[END]")) || p.contains(QStringLiteral("[RET]")) ||
        p.contains(QStringLiteral("J:")) || p.contains(QStringLiteral("P:")) || p.contains(QStringLiteral("[P")) ||
        p.contains(QStringLiteral("[I")) || p.contains(QStringLiteral("[FEND")))
      continue;
    networks << p;
  }
  ASSERT_GT(networks.size(), 10);
  QStringList picture;
  int rows = 0;
  for (int i = 0; rows < kLadderRowLimit - 40; ++i) {
    const QString& n = networks[i % networks.size()];
    picture << n;
    rows += static_cast<int>(n.count(u'\n')) + 1;
  }
  const QStringList first = Translate(picture.join(u'\n'));
  ASSERT_EQ(ed().translate.blnParseError, 0) << Boxes().join('|').toStdString();
  ASSERT_GT(ed().prog.intProgSteps, 12000);
  const std::vector<int16_t> words = ed().prog.intProgWords;
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    ConstructLadder(ed(), true);
    ASSERT_EQ(ed().construct.intConstructError, 0);
    ParseLadder(ed());
    EXPECT_EQ(ed().translate.blnParseError, 0);
    EXPECT_EQ(IlLines(ed()), first);
    EXPECT_EQ(ed().prog.intProgWords, words);
  }
}

}  // namespace
