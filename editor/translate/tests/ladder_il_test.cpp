// Ladders drawn as text pictures and the exact instruction list each one
// translates into.
#include "editor/core/asmstate.h"
#include "editor/core/ladder.h"
#include "editor/translate/syntaxcheck.h"
#include "editor/translate/translatestate.h"
#include "translatefixture.h"
#include "editor/core/tests/case_name.h"

namespace {

// Translates small ladders drawn as text and compares the instruction list with the expected one,
// line by line. Each table row becomes its own test, which draws the picture, translates it and
// then looks at the program state. A picture that raises no box must leave a clean parse. One that
// does raise boxes must get the same boxes again from the whole-program check, so fragments can be
// tested without completing them.
struct IlCase {
  const char* name;
  // Cells are separated by blanks. A dot is an empty cell, "-" a wire, "~" a line up to the
  // output, and a leading "|" links the cell's left edge to the row above. "/" inverts a contact,
  // P: and F: make it an edge contact, S: a step contact, and ">J:0" continues at the tag J:0.
  const char* picture;
  // Matched exactly, blanks included. Mnemonics with operands are padded to seven characters,
  // compare contacts take a single blank, and a coil without a second operand ends in a blank, as
  // in "OUT    Y0 ".
  QStringList lines;
};

// A single contact in parallel folds into OR, while a series block needs its own LD and a closing
// ORB; a parallel block after a contact is joined by ANB. Branches save the condition with MPS,
// reread it with MRD and take it back with MPP for the last one, so three branches give MPS, MRD,
// MPP. A coil ahead of a single branch needs no stack, because OUT leaves the condition unchanged.
// Directly behind a step contact each branch starts with a fresh LD instead.
const IlCase kCases[] = {
    // --- Series, parallel and their combinations ---
    {"one contact and a coil", "X0 ~ (Y0)", {"LD     X0", "OUT    Y0 "}},
    {"contacts in series", "X0 /X1 P:X2 F:X3 ~ (Y0)",
     {"LD     X0", "ANI    X1", "ANDP   X2", "ANDF   X3", "OUT    Y0 "}},
    {"two contacts in parallel at the bus bar", R"(
X0 ~ (Y0)
X1 |.
)",
     {"LD     X0", "OR     X1", "OUT    Y0 "}},
    {"three kinds in parallel at the bus bar", R"(
/X0 ~ (Y0)
P:X1 |.
F:X2 |.
)",
     {"LDI    X0", "ORP    X1", "ORF    X2", "OUT    Y0 "}},
    {"a series block in parallel with a contact", R"(
X0 X1 ~ (Y0)
X2 - |.
)",
     {"LD     X0", "AND    X1", "OR     X2", "OUT    Y0 "}},
    {"two series blocks in parallel", R"(
X0 X1 ~ (Y0)
X2 X3 |.
)",
     {"LD     X0", "AND    X1", "LD     X2", "AND    X3", "ORB", "OUT    Y0 "}},
    {"a contact in series with a parallel block", R"(
X0 X1 ~ (Y0)
. |X2 |.
)",
     {"LD     X0", "LD     X1", "OR     X2", "ANB", "OUT    Y0 "}},
    {"a parallel block in series with a contact", R"(
X0 - X2 ~ (Y0)
X1 - |.
)",
     {"LD     X0", "OR     X1", "AND    X2", "OUT    Y0 "}},
    {"nested parallel blocks", R"(
X0 X1 X2 ~ (Y0)
. |. |X3 |.
. |X4 - |.
)",
     {"LD     X0", "LD     X1", "LD     X2", "OR     X3", "ANB", "OR     X4", "ANB", "OUT    Y0 "}},
    {"inverter", "X0 INV ~ (Y0)", {"LD     X0", "INV", "OUT    Y0 "}},

    // --- Several outputs on one condition ---
    {"a condition with two branches and a coil", R"(
X0 X1 ~ (Y1)
. |X2 ~ (Y2)
. |- ~ (Y3)
)",
     {"LD     X0", "MPS", "AND    X1", "OUT    Y1 ", "MRD", "AND    X2", "OUT    Y2 ", "MPP", "OUT    Y3 "}},
    {"a coil first, then one branch", R"(
X0 ~ (Y0)
. |X1 ~ (Y1)
)",
     {"LD     X0", "OUT    Y0 ", "AND    X1", "OUT    Y1 "}},
    {"a parallel block inside a branch", R"(
X0 X1 ~ (Y1)
. |X2 |.
. |X3 ~ (Y3)
)",
     {"LD     X0", "MPS", "LD     X1", "OR     X2", "ANB", "OUT    Y1 ", "MPP", "AND    X3", "OUT    Y3 "}},
    {"branches nested three deep", R"(
X0 X1 X2 X3 ~ (Y0)
. |. |. |- ~ (Y1)
. |. |- ~ (Y2)
. |- ~ (Y3)
)",
     {"LD     X0", "MPS", "AND    X1", "MPS", "AND    X2", "MPS", "AND    X3", "OUT    Y0 ", "MPP", "OUT    Y1 ",
      "MPP", "OUT    Y2 ", "MPP", "OUT    Y3 "}},
    {"two coils on one condition", R"(
X0 ~ (Y0)
. . . . . . . . . . |(Y1)
)",
     {"LD     X0", "OUT    Y0 ", "OUT    Y1 "}},

    // --- Step ladder ---
    {"a step with three branch rows", R"(
S:S20 X1 ~ (Y1)
. |- ~ (Y2)
. |X3 ~ (Y3)
)",
     {"STL    S20", "LD     X1", "OUT    Y1 ", "OUT    Y2 ", "LD     X3", "OUT    Y3 "}},
    {"a step in series with a contact", "S:S20 X1 ~ (Y1)", {"STL    S20", "LD     X1", "OUT    Y1 "}},
    {"a step with a line to a coil", "S:S20 ~ (Y1)", {"STL    S20", "OUT    Y1 "}},
    {"two steps in series", "S:S20 S:S21 X1 ~ (Y1)", {"STL    S20", "STL    S21", "LD     X1", "OUT    Y1 "}},
    {"a line before the step", "- S:S20 X1 ~ (Y1)", {"STL    S20", "LD     X1", "OUT    Y1 "}},
    {"a branch after a normal contact is one network", R"(
S:S20 X1 X2 ~ (Y1)
. . |X3 ~ (Y2)
)",
     {"STL    S20", "LD     X1", "MPS", "AND    X2", "OUT    Y1 ", "MPP", "AND    X3", "OUT    Y2 "}},
    {"coils in parallel without condition inside a step", R"(
S:S20 ~ (Y0)
. . . . . . . . . . |(Y1)
)",
     {"STL    S20", "OUT    Y0 ", "OUT    Y1 "}},

    {"a wrapped step row continues at its tag after the step contact", R"(
S:S20 M1 M2 M3 M4 M5 M6 M7 M10 M11 >J:0
. J:0 M12 ~ (Y0)
X0 ~ (Y1)
)",
     {"STL    S20", "LD     M1", "AND    M2", "AND    M3", "AND    M4", "AND    M5", "AND    M6", "AND    M7",
      "AND    M10", "AND    M11", "AND    M12", "OUT    Y0 ", "LD     X0", "OUT    Y1 "}},

    // --- Compare contacts ---
    {"compare contact loads", "{= D0 K10} ~ (Y0)", {"LD= D0 K10", "OUT    Y0 "}},
    {"compare contacts in series and in parallel", R"(
X0 {D>= D0 K1} ~ (Y0)
{<> D0 K5} - - - |.
{D<> D0 K5} - |.
)",
     {"LD     X0", "DAND>= D0 K1", "OR<> D0 K5", "DOR<> D0 K5", "OUT    Y0 "}},

    // --- Timers, counters and function boxes ---
    {"timer and counter", R"(
X0 ~ (T0 K100)
X1 ~ (C0 D10)
)",
     {"LD     X0", "OUT    T0 K100", "LD     X1", "OUT    C0 D10"}},
    {"function boxes", R"(
X0 ~ [MOV K10 D0]
X1 ~ [DMOVP D0 D2]
X2 ~ [INCP D0]
X3 ~ [SET M0]
X4 ~ [RST M0]
X5 ~ [PLS M1]
X6 ~ [PLF M2]
)",
     {"LD     X0", "MOV    K10 D0", "LD     X1", "DMOVP  D0 D2", "LD     X2", "INCP   D0", "LD     X3",
      "SET    M0", "LD     X4", "RST    M0", "LD     X5", "PLS    M1", "LD     X6", "PLF    M2"}},
    {"boxes that stand alone", R"(
~ [FOR K5]
X0 ~ (Y0)
~ [NEXT]
~ [P5]
~ [FEND]
X1 ~ [RET]
~ [END]
)",
     {"FOR    K5", "LD     X0", "OUT    Y0 ", "NEXT  ", "P5    ", "FEND  ", "LD     X1", "RET   ", "END   "}},

    // --- Net comments ---
    {"net comments", R"(
~ [CMT Pump control]
X0 ~ (Y0)
~ [CMT second]
)",
     {"CMT    Pump control", "LD     X0", "OUT    Y0 ", "CMT    second"}},

    // --- Wrapped networks ---
    {"a row wrapped by a jump tag", R"(
M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 >J:0
J:0 M11 ~ (Y0)
)",
     {"LD     M1", "AND    M2", "AND    M3", "AND    M4", "AND    M5", "AND    M6", "AND    M7", "AND    M8",
      "AND    M9", "AND    M10", "AND    M11", "OUT    Y0 "}},
    {"a two-row network wrapped once", R"(
M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 >J:0
M11 |. . . . . . . . . >j:1
J:0 M12 ~ (Y0)
j:1
X20 ~ (Y1)
)",
     {"LD     M1", "OR     M11", "AND    M2", "AND    M3", "AND    M4", "AND    M5", "AND    M6", "AND    M7",
      "AND    M8", "AND    M9", "AND    M10", "AND    M12", "OUT    Y0 ", "LD     X20", "OUT    Y1 "}},
};

// The fixture is built anew for each picture, so no ladder, box or error carries over from the
// previous case.
class LadderIl : public TranslateTest, public ::testing::WithParamInterface<IlCase> {};

TEST_P(LadderIl, TranslatesIntoTheInstructionList) {
  const IlCase& c = GetParam();
  EXPECT_EQ(Translate(c.picture), c.lines);
  // The list can read correctly although a line failed to assemble, so the assembler's error is
  // checked separately, with its text as the failure message.
  EXPECT_EQ(ed().assembly.intAsmError, 0) << ed().assembly.strAsmError.toStdString();
  if (Boxes().isEmpty()) {
    // An integer despite its prefix: 0 after a clean parse and -1 after a refusal.
    EXPECT_EQ(ed().translate.blnParseError, 0);
    EXPECT_TRUE(ed().doc.blnParsingOK);
  } else {
    // Some pictures are fragments (a step without its RET, boxes without
    // their partners): every network translates, and only the check of
    // the whole program refuses them.
    const QStringList shown = Boxes();
    // Emptied so that the comparison below sees only what the direct call shows.
    boxes_.boxes.clear();
    EXPECT_FALSE(CheckProgramSyntax(ed()));
    // Identical boxes prove that the messages came from the program check and not from translating
    // a network.
    EXPECT_EQ(Boxes(), shown);
    EXPECT_EQ(ed().translate.blnParseError, -1);
    EXPECT_FALSE(ed().doc.blnParsingOK);
  }
}

// GoogleTest needs the generated names to be unique within the suite and made of letters, digits
// and underscores, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Pictures, LadderIl, ::testing::ValuesIn(kCases), CaseName<IlCase>);

}  // namespace
