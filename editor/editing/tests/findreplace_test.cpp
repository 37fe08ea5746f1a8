// Find and replace: component texts and their parts, the cell matching of
// the three search types, the replacement at the cursor and Replace All with
// its count and undo, the walk in the three directions and the histories.
#include <gtest/gtest.h>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/findreplace.h"
#include "editor/editing/tests/findfixture.h"
#include "editor/editing/undo.h"

namespace {

// A text divides into letter-and-digits parts that search and replacement handle one by one: D10V2
// gives D10 and V2. HFF, K-5 and the empty text give an empty list, not a list holding the text
// itself.
TEST(ComponentTexts, SplitIntoParts) {
  struct Case {
    const char* text;
    QStringList parts;
  } cases[] = {
      {"D10V2", {"D10", "V2"}}, {"K2M0", {"K2", "M0"}}, {"X17", {"X17"}}, {"HFF", {}}, {"K-5", {}}, {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitComponentText(QString::fromLatin1(c.text)), c.parts) << c.text;
}

// The search text may equal one part of the component, as V2 does in D10V2. X and Y numbers
// compare by their octal value, so X010 equals X10, and X8 equals X0 because 8 is no octal digit.
// Other letters compare as written, which keeps M010 and M10 apart.
TEST(ComponentTexts, SameComponentReadsXAndYAsOctal) {
  struct Case {
    const char* text;
    const char* search;
    bool match;
  } cases[] = {
      {"X010", "X10", true}, {"X8", "X0", true},   {"Y017", "Y17", true}, {"M010", "M10", false},
      {"D10V2", "V2", true}, {"D10V2", "V3", false}, {"K2M0", "M0", true}, {"X11", "X10", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchComponentText(QString::fromLatin1(c.text), QString::fromLatin1(c.search)), c.match)
        << c.text << " / " << c.search;
}

// Replacement is stricter than matching: X010 matches a search for X10 but is not rewritten, since
// the part must be spelled the same. HFF stays even when the search text is identical, because it
// splits into no parts.
TEST(ComponentTexts, ReplacePartComparesExactly) {
  struct Case {
    const char* text;
    const char* find;
    const char* replace;
    const char* result;
    bool replaced;
  } cases[] = {
      {"D10V2", "V2", "V3", "D10V3", true},
      {"X010", "X10", "X20", "X010", false},
      {"K2M0", "M0", "M100", "K2M100", true},
      {"HFF", "HFF", "H0", "HFF", false},
  };
  for (const Case& c : cases) {
    // The function rewrites its argument in place, so each case works on its own string; when it
    // answers false the text must come back unchanged.
    QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(ReplaceComponentPart(text, QString::fromLatin1(c.find), QString::fromLatin1(c.replace)), c.replaced)
        << c.text;
    EXPECT_EQ(text, QString::fromLatin1(c.result));
  }
}

// The digit after K counts groups of four devices from the one named. K2M0 covers 2 x 4 = 8
// devices, M0 to M7, so M8 is outside. X and Y count in octal: K4Y0 covers 16 devices, Y0 to Y17,
// and Y20 is the first one beyond. A different device letter is never covered.
TEST(ComponentTexts, BitGroupsCoverTheirDevices) {
  struct Case {
    const char* device;
    const char* group;
    bool covered;
  } cases[] = {
      {"M5", "K2M0", true},   {"M8", "K2M0", false}, {"M12", "K4M0", true},  {"M16", "K4M0", false},
      {"Y17", "K4Y0", true},  {"Y20", "K4Y0", false}, {"X17", "K2X10", true}, {"X20", "K2X10", false},
      {"M5", "K2Y0", false},  {"M5", "D0", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsDeviceInBitGroup(QString::fromLatin1(c.device), QString::fromLatin1(c.group)), c.covered)
        << c.device << " in " << c.group;
}

// Letter case makes no difference (i70), and the text is not compared by its beginning: I5 is
// ignored while I50 is not.
TEST(ReplaceTexts, IgnoredAndSearchable) {
  EXPECT_TRUE(IsIgnoredReplaceText(QStringLiteral("I5")));
  EXPECT_TRUE(IsIgnoredReplaceText(QStringLiteral("i70")));
  EXPECT_FALSE(IsIgnoredReplaceText(QStringLiteral("I50")));
  EXPECT_FALSE(IsIgnoredReplaceText(QStringLiteral("X5")));
  EXPECT_TRUE(IsSearchableLetter(u'N'));
  EXPECT_FALSE(IsSearchableLetter(u'Q'));
}

class FindReplaceTest : public FindTest {
 protected:
  // Starts a new search as typed text would. The type is set first because SearchTextOf is handed
  // s. Direction, whole-word and case options are left alone, so a test sets those itself, and
  // they stay for its next search.
  void Search(const QString& text, int type = 1) {
    s.intSearchType = static_cast<int16_t>(type);
    s.strTargetBox = text;
    s.strFindText = SearchTextOf(s, text);
    // A leftover blnStartReached would make the next click report the end of the search instead of
    // looking for the new text.
    s.blnSearchStarted = s.blnStartReached = s.blnFoundSome = false;
  }
  // The click flag is up only during the call, so a later ReplaceAtCursorAndFindNext does not run
  // as a Find Next click.
  void Next() {
    s.blnFindNextClick = true;
    FindNext(ed(), s);
    s.blnFindNextClick = false;
  }
  // Leaves the search flags as they are, so a replacement continues the search that found the
  // current cell.
  void ReplaceBy(const QString& text) {
    s.strReplaceBox = text;
    s.strReplaceText = SearchTextOf(s, text);
  }
  SearchReplaceState s;
};

// The head of the compare contact takes column 0 and its first operand column 1. The cursor starts
// below the rung, so the search has to wrap to reach it. Only the part V2 of D10V2 changes.
TEST_F(FindReplaceTest, CompareContactOperandPartIsFoundAndReplaced) {
  DrawLadder(ed(), QStringLiteral("{>= D10V2 K5} (Y0)\n"));
  CursorAt(0, 2);
  Search(QStringLiteral("V2"));
  Next();
  EXPECT_EQ(Cursor(), QPoint(1, 0));
  ReplaceBy(QStringLiteral("V3"));
  ReplaceAtCursorAndFindNext(ed(), s);
  EXPECT_EQ(cell(1, 0).component, QStringLiteral("D10V3"));
  Undo(ed());
  EXPECT_EQ(cell(1, 0).component, QStringLiteral("D10V2"));
}

TEST_F(FindReplaceTest, OctalEqualityFindsButReplaceAllLeavesTheCell) {
  DrawLadder(ed(), QStringLiteral("X010 (Y0)\n"));
  CursorAt(0, 3);
  Search(QStringLiteral("X10"));
  Next();
  EXPECT_EQ(Cursor(), QPoint(0, 0));
  ReplaceAll(ed(), s, QStringLiteral("X10"), QStringLiteral("X20"));
  EXPECT_EQ(cell(0, 0).component, QStringLiteral("X010"));
  EXPECT_EQ(Boxes().last(), GetResText(kTextCannotFindMore));
}

// K2M0 covers M0 to M7, so searching M5 stops there, but no part of the instruction is spelled M5
// and nothing can be substituted.
TEST_F(FindReplaceTest, NextStopsAtACoveringBitGroupButReplaceDoesNotWriteThere) {
  DrawLadder(ed(), QStringLiteral("X0 [MOV K3 K2M0]\nX1 (M5)\n"));
  CursorAt(0, 3);
  Search(QStringLiteral("M5"));
  Next();
  EXPECT_EQ(Cursor(), QPoint(10, 0));
  ReplaceBy(QStringLiteral("M6"));
  ReplaceAtCursorAndFindNext(ed(), s);
  EXPECT_EQ(out(0).instruction, QStringLiteral("MOV K3 K2M0"));
  // It went on to the coil M5 without writing it.
  EXPECT_EQ(Cursor(), QPoint(10, 1));
  EXPECT_EQ(out(1).operand, QStringLiteral("M5"));
}

TEST_F(FindReplaceTest, ReplaceAllCountsChangedTokensAndUndoesInOneStep) {
  DrawLadder(ed(), QStringLiteral("X0 [ADD D0 D0 D2]\nX1 [MOV K1 D0]\nD0 (Y0)\n"));
  // The scripted message box collects texts for the whole test, so only those after this mark
  // belong to Replace All.
  const int before = static_cast<int>(Boxes().size());
  ReplaceAll(ed(), s, QStringLiteral("D0"), QStringLiteral("D1"));
  EXPECT_EQ(out(0).instruction, QStringLiteral("ADD D1 D1 D2"));
  EXPECT_EQ(out(1).instruction, QStringLiteral("MOV K1 D1"));
  // The D register in a contact is refused, with its message.
  EXPECT_EQ(cell(0, 2).component, QStringLiteral("D0"));
  const QStringList boxes = Boxes().mid(before);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], GetResText(kTextDUsedParameter));
  EXPECT_EQ(boxes[1], QStringLiteral("Total Number of Execution3replacement!"));
  // Two operands of ADD and one of MOV make 3; the refused contact is not counted.
  EXPECT_EQ(s.intReplaceCount, 3);
  Undo(ed());
  EXPECT_EQ(out(0).instruction, QStringLiteral("ADD D0 D0 D2"));
  EXPECT_EQ(out(1).instruction, QStringLiteral("MOV K1 D0"));
}

// Whether a text is allowed depends on the cell: M3 may stand in the contact X0, but D0 may not,
// and M9001 is refused in the P: contact as M9002 is in PLS. A refusal leaves its reason in
// strAsmError.
TEST_F(FindReplaceTest, ReplacementChecksByPlace) {
  DrawLadder(ed(), QStringLiteral("X0 P:M1 (T0 K100)\nX1 [PLS M2]\n"));
  struct Case {
    int column, row;
    const char* find;
    const char* replace;
    bool allowed;
    int text;  // 0: no text expected
  } cases[] = {
      {0, 0, "X0", "D0", false, 4270},   {0, 0, "X0", "M3", true, 0},       {1, 0, "M1", "M9001", false, 8597},
      {1, 0, "M1", "D1", false, 4270},   {10, 1, "M2", "M9002", false, 8597}, {10, 1, "M2", "M3", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckReplacement(ed(), c.column, c.row, QString::fromLatin1(c.find), QString::fromLatin1(c.replace)),
              c.allowed)
        << c.find << " -> " << c.replace;
    if (c.text) {
      EXPECT_EQ(ed().assembly.strAsmError, GetResText(c.text));
    }
  }
}

// A timer coil holds two texts, T0 in operand and K100 in instruction. blnMatchInSecondText
// records that the match was in the latter, and T0 must survive the replacement.
TEST_F(FindReplaceTest, CoilSetValueIsReplacedWhenItMatched) {
  DrawLadder(ed(), QStringLiteral("X0 (T0 K100)\n"));
  CursorAt(0, 2);
  Search(QStringLiteral("K100"));
  Next();
  EXPECT_EQ(Cursor(), QPoint(10, 0));
  EXPECT_TRUE(s.blnMatchInSecondText);
  ReplaceBy(QStringLiteral("K200"));
  ReplaceAtCursorAndFindNext(ed(), s);
  EXPECT_EQ(out(0).operand, QStringLiteral("T0"));
  EXPECT_EQ(out(0).instruction, QStringLiteral("K200"));
}

TEST_F(FindReplaceTest, AllWalksACircleAndReportsTheEnd) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\nX1 (Y1)\nX0 (Y2)\n"));
  CursorAt(5, 1);
  Search(QStringLiteral("X0"));
  Next();
  EXPECT_EQ(Cursor(), QPoint(0, 2));
  Next();  // wraps to row 0
  EXPECT_EQ(Cursor(), QPoint(0, 0));
  Next();  // back at the start cell without a match there
  EXPECT_EQ(Boxes().last(), GetResText(kTextAssignedAreaSearched));
  EXPECT_FALSE(s.blnSearchStarted);
}

// The only match is the start cell itself, so the search goes full circle and stops on it. That
// click shows the match; blnStartReached holds the end message back for the next one.
TEST_F(FindReplaceTest, AllStoppingOnItsStartCellReportsOnTheNextClick) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\n"));
  CursorAt(0, 0);
  Search(QStringLiteral("X0"));
  Next();
  EXPECT_TRUE(s.blnStartReached);
  EXPECT_EQ(Cursor(), QPoint(0, 0));
  const int before = static_cast<int>(Boxes().size());
  Next();
  ASSERT_EQ(Boxes().size(), before + 1);
  EXPECT_EQ(Boxes().last(), GetResText(kTextAssignedAreaSearched));
  EXPECT_FALSE(s.blnStartReached);
}

// Direction 1 walks down and 2 walks up, both leaving out the cursor's own cell: standing on the
// coil Y0, neither finds it.
TEST_F(FindReplaceTest, DownAndUpEndWithoutWrapping) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\nX1 (Y1)\n"));
  struct Case {
    int direction, column, row;
    QPoint found;  // (-1, -1): "Cannot find any more."
  } cases[] = {
      {1, 5, 0, QPoint(10, 0)}, {1, 10, 0, QPoint(-1, -1)}, {2, 10, 0, QPoint(-1, -1)}, {2, 0, 0, QPoint(-1, -1)},
  };
  for (const Case& c : cases) {
    CursorAt(c.column, c.row);
    Search(QStringLiteral("Y0"));
    s.intDirection = static_cast<int16_t>(c.direction);
    const int before = static_cast<int>(Boxes().size());
    Next();
    if (c.found.x() < 0) {
      ASSERT_EQ(Boxes().size(), before + 1) << c.direction << " " << c.row << " at " << Cursor().x() << ","
                                            << Cursor().y();
      EXPECT_EQ(Boxes().last(), GetResText(kTextCannotFindMore));
    } else {
      EXPECT_EQ(Cursor(), c.found);
    }
  }
  // Up from the output cell of row 1 meets the coil Y0 of row 0.
  CursorAt(10, 1);
  Search(QStringLiteral("Y0"));
  s.intDirection = 2;
  Next();
  EXPECT_EQ(Cursor(), QPoint(10, 0));
}

// MOV as a fragment is found in MOV, DMOV and MOVP, as a whole word in the first only. STL S0
// finds the step contact S20, so the number after STL does not decide the match.
TEST_F(FindReplaceTest, InstructionTypeMatchesMnemonicsAndStepContacts) {
  DrawLadder(ed(), QStringLiteral("X0 [MOV K1 D0]\nX1 [DMOV K1 D0]\nX2 [MOVP K1 D0]\nS:S20 (Y0)\n"));
  struct Case {
    const char* text;
    bool whole, wholeInst;
    int rows;  // matches from row 0 walking Down
  } cases[] = {
      {"MOV", false, false, 3}, {"MOV", true, false, 1}, {"MOV K1 D0", false, true, 1}, {"STL S0", false, false, 1},
  };
  for (const Case& c : cases) {
    CursorAt(0, 0);
    Search(QString::fromLatin1(c.text), 2);
    s.blnWholeWord = c.whole;
    s.blnWholeInst = c.wholeInst;
    s.intDirection = 1;
    int found = 0;
    // Six rounds exceed the highest expected count of 3, so a walk that failed to end would give a
    // wrong count rather than hang the test.
    for (int i = 0; i < 6; ++i) {
      const int before = static_cast<int>(Boxes().size());
      Next();
      if (Boxes().size() > before) break;
      ++found;
    }
    EXPECT_EQ(found, c.rows) << c.text;
  }
}

TEST_F(FindReplaceTest, NicknameTypeComparesWithOptions) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\n"));
  // The record is written from these shared device fields, so they are filled before the call that
  // stores it under Y0.
  ed().devices.strCompNickName = QStringLiteral("MOTOR1");
  ed().devices.strCompComment.clear();
  ed().devices.strCompWireInfo.clear();
  ed().devices.blnCompAssigned = true;
  AccessCompRecord(ed(), QStringLiteral("Write"), QStringLiteral("Y0"));
  struct Case {
    const char* box;
    bool whole, matchCase, match;
  } cases[] = {
      {"mot", false, false, true}, {"mot", false, true, false}, {"MOTOR1", true, true, true}, {"MOT", true, false, false},
  };
  for (const Case& c : cases) {
    Search(QString::fromLatin1(c.box), 3);
    s.blnWholeWord = c.whole;
    s.blnMatchCase = c.matchCase;
    EXPECT_EQ(MatchNickname(ed(), s, QStringLiteral("Y0")), c.match) << c.box;
  }
}

// The compare head carries no operand text, so the cursor moves from column 0 to column 1 and the
// search box takes D7 from there.
TEST_F(FindReplaceTest, OpeningOnACompareContactTakesItsFirstOperand) {
  DrawLadder(ed(), QStringLiteral("{>= D7 K5} (Y0)\n"));
  CursorAt(0, 0);
  FillTargetFromCursor(ed(), s);
  EXPECT_EQ(view().intCursorCol, 1);
  EXPECT_EQ(s.strTargetBox, QStringLiteral("D7"));
}

// New texts go to the front of the list. With M0 to M31 kept, M32 still appears in the open list
// but is gone when the list is rebuilt from the history. Repeating M3 neither adds it nor moves it
// forward.
TEST(SearchHistory, ThirtyThirdTextIsListedButNotKept) {
  std::array<QString, kSearchHistorySlots> history;
  QStringList items;
  for (int i = 0; i < 33; ++i) RememberText(QStringLiteral("M%1").arg(i), history, items);
  RememberText(QStringLiteral("M3"), history, items);  // already there
  RememberText(QString(), history, items);             // never added
  EXPECT_EQ(items.size(), 33);
  EXPECT_EQ(items.first(), QStringLiteral("M32"));
  const QStringList next = FillComboFromHistory(history);
  EXPECT_EQ(next.size(), 32);
  EXPECT_EQ(next.first(), QStringLiteral("M31"));
  EXPECT_EQ(next.last(), QStringLiteral("M0"));
}

}  // namespace
