// The condition-contact check of the entry dialogs.
#include "editor/translate/condcheck.h"

#include "editor/instructions/tokentests.h"
#include "translatefixture.h"

namespace {

// Asks the condition-contact check about one mnemonic at a time on a grid whose rows are a bare
// line, a contact and undrawn cells, then tests label recognition on plain strings. A refusal has
// to show as a false result and as exactly one exclamation box, an acceptance as true and no box.
TEST_F(TranslateTest, ConditionContactCheck) {
  DrawLadder(ed(), R"(
- - - - - - - - - -
X0 - - - - - - - - -
. . . . . . . . . .
)");
  const QString refuseLines = "There is a Condition Contact before this Instruction.";
  const QString refuseCondition =
      "One of the applied instructions in this net cannot have condiction contact before the instruction.";
  struct Case {
    int row;
    const char* mnemonic;
    QString message;  // empty: accepted
  };
  const Case cases[] = {
      {0, "FEND", ""},        {0, "FOR", ""},         {0, "P10", ""},         {0, "I001", ""},
      {0, "SRET", ""},        {0, "END", ""},         {0, "MOV", refuseLines}, {0, "CJ", refuseLines},
      {0, "MC", refuseLines}, {0, "RET", refuseLines}, {1, "MOV", ""},         {1, "RET", ""},
      {1, "FEND", refuseCondition}, {1, "NEXT", refuseCondition}, {1, "P10", refuseCondition},
      // Cells not drawn yet count as a condition.
      {2, "MOV", ""},         {2, "FEND", refuseCondition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.mnemonic);
    // Boxes pile up over the loop, so a refusal left from an earlier case would make the next
    // accepted one fail.
    boxes_.boxes.clear();
    const bool result = CheckConditionContact(ed(), static_cast<int16_t>(c.row), c.mnemonic);
    EXPECT_EQ(result, c.message.isEmpty());
    EXPECT_EQ(Boxes(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    if (!c.message.isEmpty()) { EXPECT_EQ(boxes_.boxes[0].style, msgbox::Exclamation); }
  }
  // A row outside the grid has no lines.
  EXPECT_TRUE(CheckConditionContact(ed(), -1, "MOV"));
}

// The second character decides: "P-" passes, so it need not be a digit, while the letters in "PLS"
// and "IRET" fail.
TEST(PointerLabel, FirstTwoCharacters) {
  for (const char* yes : {"P0", "I100", "P-", "P10"}) EXPECT_TRUE(IsPointerLabel(yes)) << yes;
  for (const char* no : {"PLS", "IRET", "P", "", "p10"}) EXPECT_FALSE(IsPointerLabel(no)) << no;
}

}  // namespace
