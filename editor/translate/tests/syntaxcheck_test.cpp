// The syntax check of the whole program: each check with the examples and
// edge cases it must meet, driven through grids drawn from text pictures.
#include "editor/translate/syntaxcheck.h"

#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/translate/translatestate.h"
#include "platform/tests/scriptedsink.h"
#include "translatefixture.h"

namespace {

// A test either runs the whole check through Check, or collects the tables and then calls single
// checks on them. The second way shows which check finds the fault, and leaves the tables open to
// inspection.
class SyntaxTest : public TranslateTest {
 protected:
  // Draws the picture and runs the whole check: true when it passes.
  bool Check(const QString& picture) {
    Draw(picture);
    return CheckProgramSyntax(ed());
  }
  // Draws the picture and runs the label and input checks only.
  SyntaxTables& Tables(const QString& picture) {
    // Only collects the rows; the checks are called by the test. The reference is to the one
    // member t_, so a further call works on the same tables and earlier references show the new
    // content.
    Draw(picture);
    CollectSyntaxRows(ed(), t_);
    return t_;
  }
  // A fresh grid with the picture.
  void Draw(const QString& picture) {
    // A test draws several pictures one after another, so cells and length of the last one must go
    // first. Message boxes are not cleared here; the tests do that themselves.
    ClearLadderGrid(ed(), false);
    ed().ladder.intLadderLength = 0;
    DrawLadder(ed(), picture);
  }
  int16_t Row() const { return ed_->translate.intSyntaxErrorRow; }
  SyntaxTables t_;
};

TEST_F(SyntaxTest, AnEmptyProgramPasses) {
  EXPECT_TRUE(Check("X0 ~ (Y0)\nX1 X2 ~ (T0 K10)"));
  EXPECT_EQ(Boxes(), QStringList());
}

TEST_F(SyntaxTest, DuplicatePLabelNamesTheFirstRow) {
  // The message names row 1, where P10 first stands, while the error row is 3, that of the
  // repeated label. The jump in row 0 gives the label a reference.
  EXPECT_FALSE(Check("X0 ~ [CJ P10]\n~ [P10]\nX1 ~ (Y0)\n~ [P10]"));
  EXPECT_EQ(Boxes(), QStringList{"P pointers are Multiple used ---> P10 at 1 row, it is used."});
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(Row(), 3);
}

TEST_F(SyntaxTest, InterruptPairs) {
  struct Case {
    const char* first;
    const char* second;
    const char* message;  // nullptr: no conflict
  };
  // Labels of one group exclude each other in either order, and the message names the one that
  // came first. I600 lies outside I601 to I699, so it may stand beside I605. The same label used
  // twice gives the message for multiple use instead of the one for the group.
  const Case cases[] = {
      {"I000", "I001", "Only one of [ I000 , I001 ] can be used! I0 at 0 row, it is used."},
      {"I001", "I000", "Only one of [ I000 , I001 ] can be used! I1 at 0 row, it is used."},
      {"I101", "I100", "Only one of [ I100 , I101 ] can be used! I101 at 0 row, it is used."},
      {"I501", "I500", "Only one of [ I500 , I501 ] can be used! I501 at 0 row, it is used."},
      {"I610", "I650", "Only one of [ I601 .. I699 ] can be used! I610 at 0 row, it is used."},
      {"I650", "I610", "Only one of [ I601 .. I699 ] can be used! I650 at 0 row, it is used."},
      {"I710", "I799", "Only one of [ I701 .. I799 ] can be used! I710 at 0 row, it is used."},
      {"I820", "I830", "Only one of [ I801 .. I899 ] can be used! I820 at 0 row, it is used."},
      {"I600", "I605", nullptr},
      {"I605", "I600", nullptr},
      {"I000", "I100", nullptr},
      {"I610", "I710", nullptr},
      {"I001", "I001", "I pointers are Multiple used ---> I001 at 0 row, it is used."},
      // A number beyond the interrupt table is an error, not an index.
      {"I001", "I999", "Error!! Component Number of 'I' is out of range. (I999)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    boxes_.boxes.clear();
    // Set to -1 so that the row found in the case before cannot satisfy this one.
    ed().translate.intSyntaxErrorRow = -1;
    SyntaxTables& t = Tables(QStringLiteral("~ [%1]\n~ [%2]").arg(c.first, c.second));
    const bool ok = CheckPointerLabels(ed(), t);
    if (c.message) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(Boxes(), QStringList{c.message});
      EXPECT_EQ(Row(), 1) << "the later label";
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(Boxes(), QStringList());
    }
  }
}

// The inputs that every high-speed counter claims.
TEST_F(SyntaxTest, HighSpeedCounterClaims) {
  // Entry n - 235 belongs to counter n, so C244 is entry 9 and claims X0, X1 and X6.
  const std::vector<std::vector<int>> claims = {
      {0}, {1}, {2}, {3}, {4}, {5},                            // C235..C240
      {0, 1}, {2, 3}, {4, 5}, {0, 1, 6}, {2, 3, 7},            // C241..C245
      {0, 1}, {0, 1, 2}, {3, 4, 5}, {0, 1, 2, 6}, {3, 4, 5, 7},  // C246..C250
      {0, 1}, {0, 1, 2}, {3, 4, 5}, {0, 1, 2, 6}, {3, 4, 5, 7},  // C251..C255
  };
  for (int n = 235; n <= 255; ++n) {
    SCOPED_TRACE(n);
    // The special counter stands in row 0. C10 in row 1 is an ordinary counter and must add no
    // claim.
    SyntaxTables& t = Tables(QStringLiteral("X0 ~ (C%1 K10)\nX1 ~ (C10 K5)").arg(n));
    ASSERT_TRUE(CheckPointerLabels(ed(), t));
    ASSERT_TRUE(CheckHighSpeedInputs(ed(), t));
    for (int x = 0; x <= 8; ++x) {
      const bool claimed = std::count(claims[n - 235].begin(), claims[n - 235].end(), x) > 0;
      // The table keeps the row of the claiming network as text, so a claimed input holds "0" and
      // a free one stays empty. X8 is in no list and must always be free.
      EXPECT_EQ(t.strHighSpeedInputRows[x], claimed ? QString("0") : QString()) << "X" << x;
    }
  }
  // Counters outside C235..C255 claim nothing.
  SyntaxTables& t = Tables("X0 ~ (C234 K10)\nX0 ~ (C256 K10)");
  ASSERT_TRUE(CheckHighSpeedInputs(ed(), t));
  for (const QString& row : t.strHighSpeedInputRows) EXPECT_TRUE(row.isEmpty());
}

TEST_F(SyntaxTest, HighSpeedInputConflicts) {
  struct Case {
    const char* picture;
    const char* message;
    int row;
  };
  // Counters, SPD and interrupt labels share one table of inputs: C244 claims X6 and meets SPD X6,
  // and I001 claims X0 just as C235 does. The message names the first user's row, the error row is
  // that of the second.
  const Case cases[] = {
      {"X0 ~ (C235 K10)\nX1 ~ (C241 K10)", "High Speed Inputs are Multiple used ---> X0 at 0 row, it is used.", 1},
      {"X0 ~ (C244 K10)\nX1 ~ [SPD X6 K10 D0]", "High Speed Inputs are Multiple used ---> X6 at 0 row, it is used.", 1},
      {"~ [I001]\nX1 ~ (C235 K10)\n~ [IRET]", "High Speed Inputs are Multiple used ---> X0 at 0 row, it is used.", 1},
      {"X0 ~ [SPD X1 K10 D0]\nX1 ~ [SPD X1 K10 D2]", "High Speed Inputs are Multiple used ---> X1 at 0 row, it is used.", 1},
      // An operand beyond the input table is an error, not an index.
      {"X0 ~ [SPD X10 K10 D0]", "Error!! Component Number of 'X','Y' is out of range. (X10)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    boxes_.boxes.clear();
    SyntaxTables& t = Tables(c.picture);
    // The label check runs first, since it also enters the inputs that interrupt labels use; the
    // third case depends on that.
    ASSERT_TRUE(CheckPointerLabels(ed(), t));
    EXPECT_FALSE(CheckHighSpeedInputs(ed(), t));
    EXPECT_EQ(Boxes(), QStringList{c.message});
    EXPECT_EQ(Row(), c.row);
  }
  // Inputs of different counters do not meet.
  SyntaxTables& t = Tables("X0 ~ (C235 K10)\nX1 ~ (C236 K10)\nX2 ~ [SPD X2 K10 D0]");
  EXPECT_TRUE(CheckHighSpeedInputs(ed(), t));
}

TEST_F(SyntaxTest, JumpTargets) {
  // P255 needs no label on any model; P63 only on model 21.
  EXPECT_TRUE(Check("X0 ~ [CJ P255]"));
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_FALSE(Check("X0 ~ [CJ P63]"));
  EXPECT_EQ(Boxes(), QStringList{"P pointers are undefined ---> at 0 row pointer P63 Undefined yet!"});
  EXPECT_EQ(Row(), 0);
  // On this model the same jump to P63 passes without a label.
  UseModel(ed(), kModelKW);
  boxes_.boxes.clear();
  SyntaxTables& t = Tables("X0 ~ [CJ P63]");
  EXPECT_TRUE(CheckPointerLabels(ed(), t));
  EXPECT_TRUE(CheckJumpTargets(ed(), t));
  // The entry for P63 holds a mark instead of a row number, as no label row exists.
  EXPECT_EQ(t.strPLabelRows[63], "_CJ");
  // A pointer beyond the table is an error of the program.
  UseModel(ed(), kModelKY1);
  boxes_.boxes.clear();
  SyntaxTables& label = Tables("~ [P256]");
  EXPECT_FALSE(CheckPointerLabels(ed(), label));
  EXPECT_EQ(Boxes(), QStringList{"Error!! Component Number of 'T', 'C', 'P' is out of range. (P256)"});
  boxes_.boxes.clear();
  // The label check passes here because the program has no label. The number of a jump target is
  // examined only in the jump check, whereas P256 above was a label and failed at once.
  SyntaxTables& big = Tables("X0 ~ [CALL P300]");
  EXPECT_TRUE(CheckPointerLabels(ed(), big));
  EXPECT_FALSE(CheckJumpTargets(ed(), big));
  EXPECT_EQ(Boxes(), QStringList{"Error!! Component Number of 'T', 'C', 'P' is out of range. (P300)"});
}

TEST_F(SyntaxTest, UnreferencedLabelAsks) {
  const QString picture = "X0 ~ (Y0)\n~ [P7]\nX1 ~ (Y1)";
  const QString question = "P pointers are unreference ---> at 1 row pointer P7Unreference! Continue to compile?";
  // The answer must be queued before the check runs, as the question is asked in the middle of it.
  boxes_.Answer(msgbox::Yes);
  EXPECT_TRUE(Check(picture));
  EXPECT_EQ(Boxes(), QStringList{question});
  EXPECT_EQ(msgbox::ButtonsOf(boxes_.boxes[0]), msgbox::YesNo);
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  boxes_.boxes.clear();
  boxes_.Answer(msgbox::No);
  // With No the same picture fails and the error row points at the label; with Yes it passed.
  EXPECT_FALSE(Check(picture));
  EXPECT_EQ(Row(), 1) << "the label's row";
  // An indexed jump suppresses the question, but its pointer must exist.
  boxes_.boxes.clear();
  // P10Z0 may reach other labels at run time, so neither P7 nor P10 raises the question.
  EXPECT_TRUE(Check("X0 ~ [CJ P10Z0]\n~ [P10]\n~ [P7]"));
  EXPECT_EQ(Boxes(), QStringList());
  // The base pointer P11 has no label, which is an error in spite of the index. The message shows
  // the operand with its index.
  EXPECT_FALSE(Check("X0 ~ [CJ P11Z0]\n~ [P10]\n\n\n"));
  EXPECT_EQ(Boxes(), QStringList{"P pointers are undefined ---> at 0 row pointer P11Z0 Undefined yet!"});
}

TEST_F(SyntaxTest, MasterControlAndLoops) {
  struct Case {
    const char* picture;
    const char* message;
    int row;
  };
  // An MCR must close the MC opened last: with N0 and then N1 open, MCR N0 in row 2 is wrong. A
  // missing end is reported at the row that opened the block, a misplaced instruction or label at
  // its own row.
  const Case cases[] = {
      {"X0 ~ [MC N0]\nX1 ~ [MC N1]\n~ [MCR N0]\n~ [MCR N1]", "MC--MCR are a pair. The same N needs to be assigned.", 2},
      {"X0 ~ (Y0)\nX0 ~ [MC N0]\nX1 ~ (Y1)", "MC is more than MCR.", 1},
      {"~ [MCR N0]", "MCR must be used after MC.", 0},
      {"X0 ~ [MC N0]\n~ [SRET]\n~ [MCR N0]", "IRET & SRET can't be used between MC and MCR.", 1},
      {"X0 ~ [MC N0]\n~ [I001]\n~ [MCR N0]", "Interrupt pointer (Ixxx) can't be used between MC and MCR.", 1},
      {"~ [NEXT]", "NEXT must be used after FOR.", 0},
      {"~ [FOR K2]\nX0 ~ (Y0)", "FOR is more than NEXT.", 0},
      {"~ [FOR K2]\n~ [FEND]\n~ [NEXT]", "MC, MCR, IRET, SRET, FEND, END and RET can't be used between FOR and NEXT.", 1},
      {"~ [FOR K2]\n~ [I001]\n~ [NEXT]", "Interrupt pointer (Ixxx) can't be used between FOR and NEXT.", 1},
      {"X0 ~ [MTR X0 Y0 M0 D0]\nX1 ~ [MTR X10 Y10 M10 D10]", "MTR uses one time.", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    boxes_.boxes.clear();
    EXPECT_FALSE(Check(c.picture));
    EXPECT_EQ(Boxes(), QStringList{c.message});
    EXPECT_EQ(Row(), c.row);
  }
  boxes_.boxes.clear();
  // The inner N1 is closed before the outer N0, so the nesting is right.
  EXPECT_TRUE(Check("X0 ~ [MC N0]\nX1 ~ [MC N1]\n~ [MCR N1]\n~ [MCR N0]"));
  EXPECT_TRUE(Check("X0 ~ [MTR X0 Y0 M0 D0]\nX1 ~ [PWM D0 D1 Y1]"));
  EXPECT_EQ(Boxes(), QStringList());
}

TEST_F(SyntaxTest, NestedForLoops) {
  QString six, seven;
  // The loops are nested, so the FOR of level n stands in row n - 1. Two checks give the same
  // message, and the error row tells them apart: with seven levels it is row 6 and not 5, so the
  // loop check runs before the structure check and lets six levels through.
  for (int i = 0; i < 6; ++i) six += "~ [FOR K2]\n";
  for (int i = 0; i < 6; ++i) six += "~ [NEXT]\n";
  EXPECT_FALSE(Check(six));
  EXPECT_EQ(Boxes(), QStringList{"At most 5 levels can be used for a next FOR-NEXT loop."});
  EXPECT_EQ(Row(), 5) << "found by the structure check at the sixth FOR";
  boxes_.boxes.clear();
  for (int i = 0; i < 7; ++i) seven += "~ [FOR K2]\n";
  for (int i = 0; i < 7; ++i) seven += "~ [NEXT]\n";
  EXPECT_FALSE(Check(seven));
  EXPECT_EQ(Boxes(), QStringList{"At most 5 levels can be used for a next FOR-NEXT loop."});
  EXPECT_EQ(Row(), 6) << "found by the loop check at the seventh FOR";
}

TEST_F(SyntaxTest, Subroutines) {
  // The pattern that passes: the main program ends with FEND, and the subroutine runs from its
  // label to SRET behind it. The pictures below each break one part of this.
  const QString good = "X0 ~ [CALL P1]\n~ [FEND]\n~ [P1]\nX1 ~ (Y1)\n~ [SRET]";
  EXPECT_TRUE(Check(good));
  EXPECT_EQ(Boxes(), QStringList());

  EXPECT_FALSE(Check("X0 ~ [CALL P1]\n~ [FEND]\n~ [P1]\nX1 ~ (Y1)\n~ [SRET]\nX2 ~ [CJ P1]"));
  EXPECT_EQ(Boxes(), QStringList{"CJ and CALL don't use the same pointer."});
  // The CJ is at fault, not the CALL that used P1 before it.
  EXPECT_EQ(Row(), 5);

  boxes_.boxes.clear();
  EXPECT_FALSE(Check("X0 ~ [CALL P1]\nX3 ~ (Y3)\n~ [P1]\nX1 ~ (Y1)\n~ [SRET]"));
  EXPECT_EQ(Boxes(), QStringList{"If has subroutine, it needs FEND for main program end."});
  EXPECT_EQ(Row(), 2) << "the label row";

  boxes_.boxes.clear();
  EXPECT_FALSE(Check("~ [SRET]\n~ [FEND]"));
  EXPECT_EQ(Boxes(), QStringList{"There are SRET but no CALL! It doesn't use CJ!"});

  // Timers in a subroutine: one warning, and the check passes.
  boxes_.boxes.clear();
  // T10 and T11 both lie outside the ranges named in the message, and T192 lies inside. Two wrong
  // timers still give only one box, and the result stays true.
  EXPECT_TRUE(Check("X0 ~ [CALL P1]\n~ [FEND]\n~ [P1]\nX1 ~ (T10 K5)\nX2 ~ (T11 K5)\nX3 ~ (T192 K5)\n~ [SRET]"));
  EXPECT_EQ(Boxes(), QStringList{"OUT can use T192~T199 and T246~T249 in Subroutinue!"});
}

TEST_F(SyntaxTest, StepLadderBlocks) {
  // A step block with its RET.
  EXPECT_TRUE(Check("S:S0 X0 ~ [SET S20]\nS:S20 ~ (Y0)\nS:S20 X1 ~ [SET S0]\n. |~ [RET]"));
  EXPECT_EQ(Boxes(), QStringList());
  // A block without RET.
  EXPECT_FALSE(Check("S:S0 X0 ~ [SET S20]\nS:S20 ~ (Y0)\n\n"));
  EXPECT_EQ(Boxes(), QStringList{"Lost RET!"});
  // A plain row inside the block.
  boxes_.boxes.clear();
  // Row 1 starts without a step, so the block counts as ended in front of it. The RET hanging
  // below that row does not help, and the error row is 1.
  EXPECT_FALSE(Check("S:S0 X0 ~ [SET S20]\nX1 ~ (Y0)\n. |~ [RET]"));
  EXPECT_EQ(Boxes(), QStringList{"Lost RET!"});
  EXPECT_EQ(Row(), 1);
  // MC inside a block.
  boxes_.boxes.clear();
  EXPECT_FALSE(Check("S:S0 X0 ~ [SET S20]\nS:S20 X1 ~ [MC N0]\n. |~ [MCR N0]\n. |~ [RET]"));
  EXPECT_EQ(Boxes(), QStringList{"STL net doesn't use MC, MCR!"});
  // RET behind a contact instead of a step.
  boxes_.boxes.clear();
  // The up-link stands in column 2, behind X0, so the RET is reached through contacts. In the
  // pictures that pass, it branches off directly behind the step.
  EXPECT_FALSE(Check("S:S0 X0 ~ [SET S20]\n. . |X2 ~ [RET]"));
  EXPECT_EQ(Boxes(), QStringList{"It serieses STL before RET, not Contact!"});
  EXPECT_EQ(Row(), 1);
  // A step in a subroutine.
  boxes_.boxes.clear();
  // The step row itself has a proper RET; the fault is only that it stands between the label P1
  // and SRET.
  EXPECT_FALSE(Check("X0 ~ [CALL P1]\n~ [FEND]\n~ [P1]\nS:S0 X1 ~ (Y1)\n. |~ [RET]\n~ [SRET]"));
  EXPECT_EQ(Boxes(), QStringList{"Don't use STL Instruction in Subroutinue."});
  EXPECT_EQ(Row(), 3);
}

TEST_F(SyntaxTest, SimultaneousBranchWithoutJunctionOnlyWarns) {
  // Drawing and checks before this point may have moved the view, so only the calls made from here
  // on count.
  view().calls.clear();
  // The condition in row 0 sets S20, and through the output cell's link S21 as well, so two steps
  // become active together. No row joins S20 and S21 again, which gives a box but does not fail
  // the check.
  EXPECT_TRUE(Check("S:S0 X0 ~ [SET S20]\n. . . . . . . . . . |[SET S21]\nS:S20 ~ (Y0)\nS:S21 ~ (Y1)\n. |~ [RET]"));
  EXPECT_EQ(Boxes(), QStringList{"There is a Simultaneous Branch but no Simultaneous Junction."});
  EXPECT_TRUE(view().Moves().size() > 0) << "the view goes to the branch row";
}

TEST_F(SyntaxTest, OutputHasConditionWalksUpTheLinks) {
  // Row 0 has the contact X0 behind its step. Row 1 has only a wire in column 9, linked up to row
  // 0. Row 2 is a step with plain wire to the output, and a step alone does not count as a
  // condition.
  Draw("S:S0 X0 - - - - - - - - (Y0)\n. . . . . . . . . |- (Y1)\nS:S0 - - - - - - - - - (Y2)");
  EXPECT_TRUE(OutputHasCondition(ed(), 0));
  EXPECT_TRUE(OutputHasCondition(ed(), 1)) << "through the up-link to row 0";
  EXPECT_FALSE(OutputHasCondition(ed(), 2));
  // Takes column and row and returns the topmost row reached. Row 1 climbs to 0; row 2 has no
  // up-link in column 9, so it returns itself.
  EXPECT_EQ(FollowLinksUp(ed(), 9, 1), 0);
  EXPECT_EQ(FollowLinksUp(ed(), 9, 2), 2);
}

}  // namespace
