// Operand kinds and operand roles: the kind catalogue, the kinds per slot and
// the written/read operand lists.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"
#include "editor/instructions/tests/tablehelpers.h"

namespace {

// The 22 flags of a record in their numbered order, with the names the
// tables below show.
using R = typOperandTypes;
// Pointers to members let one loop walk all the flags of a record. The order here is the order of
// names in the strings Accepted() builds, so the expected texts below must list their names in the
// same order. Three flags print as their position, 15, 21 and 22.
constexpr struct {
  int16_t R::* field;
  const char* name;
} kFlags[22] = {{&R::X, "X"},     {&R::Y, "Y"},     {&R::M, "M"},   {&R::S, "S"},       {&R::KnX, "KnX"},
                {&R::KnY, "KnY"}, {&R::KnM, "KnM"}, {&R::KnS, "KnS"}, {&R::T, "T"},       {&R::C, "C"},
                {&R::D, "D"},     {&R::Indexed, "Indexed"},         {&R::V, "V"},       {&R::Z, "Z"},
                {&R::Constant, "15"},               {&R::K, "K"},   {&R::H, "H"},       {&R::P, "P"},
                {&R::I, "I"},     {&R::N, "N"},     {&R::Label, "21"},                  {&R::Spare, "22"}};

// Turns a record into the blank-separated names of its set flags, so a mismatch shows readable
// text instead of 22 numbers.
QString Accepted(const typOperandTypes& t) {
  QStringList s;
  for (const auto& f : kFlags) {
    const int16_t v = t.*f.field;
    // Flags are stored as 0 or -1. Another value, such as 1, is reported here and its name is left
    // out of the result.
    EXPECT_TRUE(v == 0 || v == -1) << f.name;
    if (v == -1) s << QString::fromLatin1(f.name);
  }
  return s.join(' ');
}

// Joins the kinds of slots 1 to 6 of one function, for example "1 59 0 0 0 0" for number 12. Slots
// count from 1, and the array is read directly, so the number must lie within the table; the
// out-of-range test uses FunOperandKind() instead.
QString Kinds(const InstructionTables& t, int no) {
  QStringList s;
  for (int slot = 1; slot <= kFunctionSlots; ++slot) s << QString::number(t.intFunOperandKind[no][slot]);
  return s.join(' ');
}

// Hands out a fresh set of tables per call, so a test that uses it cannot see rows left behind by
// an earlier model switch.
InstructionTables Built(int32_t code) {
  InstructionTables t;
  SwitchTo(t, ModelFor(code));
  return t;
}

// --- Catalogue -------------------------------------------------------------

struct KindCase {
  // Index into udtOperandTypes, read there without a range check.
  int kind;
  // Expected result of Accepted(), in the order of kFlags.
  const char* accepted;
};

// Samples of the catalogue, not in numeric order. Different kinds may accept the same devices,
// such as 20 and 25, so the flags alone do not identify a kind. Kind 0 marks an unused slot and
// accepts nothing, as do numbers such as 13, 19 and 150.
const KindCase kKindCases[] = {
    {0, ""},
    {1, "KnX KnY KnM KnS T C D Indexed V Z 15 K H"},
    {2, "KnX KnY KnM KnS T C D Indexed V Z"},
    {3, "KnY KnM KnS T C D Indexed V Z"},
    {4, "KnY KnM KnS T C D Indexed Z"},
    {5, "KnY KnM KnS T C D Indexed"},
    {6, "KnX KnY KnM KnS T C D Indexed 15 K H"},
    {8, "KnX KnY KnM KnS T C D Indexed"},
    {10, "KnM KnS T C D Indexed"},
    {11, "KnX KnM Indexed"},
    {12, "KnY KnM Indexed"},
    {13, ""},
    {19, ""},
    {20, "X Y M S Indexed"},
    {25, "X Y M S Indexed"},
    {28, "Y M S Indexed"},
    {22, "X Y M"},
    {34, "X"},
    {37, "Y Indexed"},
    {40, "X Indexed"},
    {35, "Y"},
    {33, "X Y"},
    {39, "S Indexed"},
    {41, "Y M S Indexed I"},
    {67, "Y M S"},
    {45, ""},
    {50, "T C D Indexed V Z"},
    {51, "T C D Indexed"},
    {52, "T C"},
    {56, "C Indexed"},
    {85, "D Indexed"},
    {55, "T Indexed"},
    {57, "D"},
    {58, "T C D Indexed"},
    {59, "KnX KnY KnM KnS T C D Indexed V Z"},
    {62, ""},
    {64, "S"},
    {65, "X Y M S T C"},
    {66, "Y M S T C"},
    {68, "Y M S T C D Indexed V Z"},
    {74, "Y M S T C D Indexed V Z"},
    {69, "Y M"},
    {70, "X Y M S T C D Indexed V Z 15 K H"},
    {71, "X Y M S T C D Indexed V Z"},
    {72, "Y M S T C D Indexed"},
    {73, "X Y M S C Indexed"},
    {77, ""},
    {80, "D Indexed 15 K H"},
    {81, "D Indexed 15 K H"},
    {82, "D 15 K H"},
    {116, "D 15 K H"},
    {88, ""},
    {90, "Indexed P"},
    {91, "I"},
    {92, "N"},
    {93, "21"},
    {96, ""},
    {99, "22"},
    {100, "15 K H"},
    {109, "15 K H"},
    {110, "Indexed 15 K H"},
    {111, "15 K H"},
    {115, "15 K H"},
    {117, "15 K H"},
    {124, "15 K H"},
    {125, ""},
    {149, ""},
    {150, ""},
};

// The number of the kind is streamed into the failure text because the loop would otherwise not
// tell which row failed.
TEST(OperandKinds, Catalogue) {
  const InstructionTables t = Built(kModelKY1);
  for (const KindCase& c : kKindCases)
    EXPECT_EQ(Accepted(t.udtOperandTypes[c.kind]), QString::fromLatin1(c.accepted)) << c.kind;
}

// Flag 15 is set exactly where K and H are; flags 21 and 22 only in 93 and 99.
TEST(OperandKinds, UnnamedFlags) {
  const InstructionTables t = Built(kModelR);
  for (int kind = 0; kind < kOperandKindTableSize; ++kind) {
    const typOperandTypes& r = t.udtOperandTypes[kind];
    // Comparing the flags with one another covers the whole table, including kinds that the sample
    // list above leaves out.
    EXPECT_EQ(r.Constant, r.K) << kind;
    EXPECT_EQ(r.Constant, r.H) << kind;
    EXPECT_EQ(r.Label, kind == 93 ? -1 : 0) << kind;
    EXPECT_EQ(r.Spare, kind == 99 ? -1 : 0) << kind;
  }
}

TEST(OperandKinds, OutOfRangeReadsAcceptNothing) {
  const InstructionTables t = Built(kModelKY0);
  // Two valid reads of MOV come first, to show that the accessor does not simply return 0 for
  // everything.
  EXPECT_EQ(FunOperandKind(t.intFunOperandKind, 12, 1), 1);
  EXPECT_EQ(FunOperandKind(t.intFunOperandKind, 12, 2), 59);
  // The first pair spells out its type, which fixes the element type for the bare pairs after it.
  // They probe slots 0 and 7, either side of the valid 1 to 6, and function numbers below and
  // above the table.
  for (auto [no, slot] : {std::pair{12, 0}, {12, 7}, {-1, 1}, {256, 1}, {1000, 3}})
    EXPECT_EQ(FunOperandKind(t.intFunOperandKind, no, slot), 0) << no << "/" << slot;
  EXPECT_EQ(OperandTypeOf(t.udtOperandTypes, 1).KnX, -1);
  // 151 is one past 150, the highest kind the catalogue test reads. Such reads yield a record with
  // all flags 0, so a caller that tests a flag sees a kind accepting nothing.
  for (int kind : {-1, 151, 32767}) EXPECT_EQ(Accepted(OperandTypeOf(t.udtOperandTypes, kind)), "");
}

// --- Kinds per slot --------------------------------------------------------

struct SlotCase {
  // Function number, the row index into intFunOperandKind.
  int no;
  const char* kinds;  // slots 1..6
};

// Expected texts of Kinds(). Instructions without operands and unused numbers look alike here,
// with six zeros, so a row of zeros does not show that a number is free. ASC is the odd one: its
// two operands sit in slots 1 and 5 with a gap between them.
const SlotCase kSlotCases[] = {
    {0, "90 0 0 0 0 0"},       // CJ
    {2, "0 0 0 0 0 0"},        // SRET
    {6, "0 0 0 0 0 0"},        // FEND
    {7, "0 0 0 0 0 0"},        // WDT
    {10, "1 1 28 0 0 0"},      // CMP
    {12, "1 59 0 0 0 0"},      // MOV
    {13, "2 111 111 50 111 0"},  // SMOV
    {41, "70 74 104 0 0 0"},   // DECO
    {50, "33 124 0 0 0 0"},    // REF
    {69, "57 114 112 57 84 0"},  // SORT
    {76, "92 0 0 0 51 0"},     // ASC: register operand in slot 5
    {92, "57 57 57 57 113 0"}, // TPID
    {155, "20 21 3 0 0 0"},    // ABS
    {160, "1 1 1 51 28 0"},    // TCMP
    {251, "1 54 5 0 0 0"},     // SCL2
    {253, "0 0 0 0 0 0"},      // RET
    {254, "92 0 0 0 0 0"},     // MCR
    {255, "0 0 0 0 0 0"},      // END
    {60, "0 0 0 0 0 0"},       // no instruction
    {224, "1 1 0 0 0 0"},      // LD=
    {246, "1 1 0 0 0 0"},      // OR>=
    {227, "0 0 0 0 0 0"},      // no instruction between the compare contacts
};

TEST(OperandKinds, KindsPerSlot) {
  const InstructionTables t = Built(kModelKY1);
  for (const SlotCase& c : kSlotCases) EXPECT_EQ(Kinds(t, c.no), QString::fromLatin1(c.kinds)) << c.no;
}

// Slots 1..n are filled without a gap (except ASC), n being the operand
// count; the largest kind in use is 124, and 93, 99 belong to no function.
TEST(OperandKinds, SlotsMatchOperandCounts) {
  // Two checks work together: the number of non-zero slots must equal the operand count, and then
  // each slot must be filled exactly when its number is within that count. The second one catches
  // a gap that the first would miss.
  const InstructionTables t = Built(kModelKY1);
  int largest = 0;
  for (int no = 0; no < kFunctionCount; ++no) {
    SCOPED_TRACE(no);
    int filled = 0;
    for (int slot = 1; slot <= kFunctionSlots; ++slot) {
      const int k = t.intFunOperandKind[no][slot];
      EXPECT_NE(k, 93);
      EXPECT_NE(k, 99);
      EXPECT_LE(k, kOperandKindLast);
      // Tracked so that the final check can ask for exactly 124. The upper limit in the loop would
      // still hold if the highest kinds had dropped out of use.
      if (k > largest) largest = k;
      if (k != 0) ++filled;
    }
    EXPECT_EQ(filled, t.intFunOperandCount[no]);
    // ASC has kinds 92 and 51 in slots 1 and 5. Its count of 2 matches, but slot 2 is empty and
    // slot 5 is filled, so the check by position cannot apply.
    if (no == 76) continue;
    for (int slot = 1; slot <= kFunctionSlots; ++slot)
      EXPECT_EQ(t.intFunOperandKind[no][slot] != 0, slot <= t.intFunOperandCount[no]) << slot;
  }
  EXPECT_EQ(largest, 124);
}

TEST(OperandKinds, CompareRowsFollowTheModel) {
  // One table object goes through R, KW and R again, so the test covers both filling the compare
  // rows and clearing them. Tables from Built() would not show rows left over from the model
  // before.
  InstructionTables t;
  SwitchTo(t, ModelFor(kModelR));
  for (int no : {224, 230, 238, 246}) {
    EXPECT_EQ(Kinds(t, no), "0 0 0 0 0 0") << no;
    EXPECT_EQ(t.strFunSrcList[no], "") << no;
    EXPECT_EQ(t.strFunDestList[no], "") << no;
  }
  SwitchTo(t, ModelFor(kModelKW));
  for (int no : {224, 230, 238, 246}) {
    EXPECT_EQ(Kinds(t, no), "1 1 0 0 0 0") << no;
    EXPECT_EQ(t.strFunSrcList[no], "1,1") << no;
    EXPECT_EQ(t.strFunDestList[no], "") << no;
  }
  // Switching back must empty the rows that KW filled, or an R model would keep operand kinds for
  // contacts it does not have.
  SwitchTo(t, ModelFor(kModelR));
  EXPECT_EQ(Kinds(t, 224), "0 0 0 0 0 0");
  EXPECT_EQ(t.strFunSrcList[224], "");
  // Apart from the compare rows the kinds and lists are model independent.
  const InstructionTables ky0 = Built(kModelKY0);
  const InstructionTables r = Built(kModelR);
  // Stops before 224, the first compare contact, because those rows do differ between models.
  for (int no = 0; no < 224; ++no) {
    EXPECT_EQ(Kinds(ky0, no), Kinds(r, no)) << no;
    EXPECT_EQ(ky0.strFunDestList[no], r.strFunDestList[no]) << no;
    EXPECT_EQ(ky0.strFunSrcList[no], r.strFunSrcList[no]) << no;
  }
}

// --- Operand lists ---------------------------------------------------------

struct ListCase {
  // Function number, the index into both list tables.
  int no;
  // Operands and special devices the instruction writes.
  const char* dest;
  // Operands and special devices the instruction reads.
  const char* src;
};

// A code's place in a list matches the operand's place, with 0 holding the place of an operand
// that does not have this role. CMP reads operands 1 and 2, giving "1,1", and writes operand 3,
// giving "0,0,3". XCH has both operands in the written list. Special devices the instruction
// touches on its own follow the codes, as M9020 to M9022 do for ADD.
const ListCase kListCases[] = {
    {0, "", "1"},                                         // CJ
    {2, "", ""},                                          // SRET
    {6, "", ""},                                          // FEND
    {7, "D9000", ""},                                     // WDT
    {9, "", ""},                                          // NEXT
    {10, "0,0,3", "1,1"},                                 // CMP
    {15, "0,24", "24,M9024"},                             // BMOV
    {17, "1,1", ""},                                      // XCH
    {20, "0,0,1,M9020,M9021,M9022", "1,1"},               // ADD
    {40, "12,1", ""},                                     // ZRST
    {41, "0,18", "35"},                                   // DECO
    {49, "0,28", "1,0,M9023"},                            // FLT
    {51, "D9020", ""},                                    // REFF
    {61, "0,0,5", "25,1,0,1"},                            // SER
    {69, "0,0,0,14,M9029", "14,0,0,0,1"},                 // SORT
    {76, "0,8", "M9161"},                                 // ASC
    {79, "", "0,0,25"},                                   // TO
    {80, "0,0,26,M9063,D9063,M9123,M9129", "23,1,0,1,M9122,M9161,D9129"},  // RS
    {88, "0,0,0,1", "1,1,125"},                           // PID
    {91, "", "0,64,1"},                                   // DBWR
    {92, "", "127,127,126,128"},                          // TPID
    {151, "0,0,29,1,M9029", "1,1,D9148"},                 // DVIT
    {166, "7", "D9013,D9014,D9015,D9016,D9017,D9018,D9019"},  // TRD
    {167, "D9013,D9014,D9015,D9016,D9017,D9018,D9019", "7"},  // TWR
    {169, "0,0,1", "1,37,1"},                             // HOUR
    {251, "0,0,1,M9067,D9067", "1,1"},                    // SCL2
    {253, "", ""},                                        // RET
    {254, "", "1"},                                       // MCR
    {255, "", ""},                                        // END
    {60, "", ""},                                         // no instruction
};

TEST(OperandKinds, OperandLists) {
  const InstructionTables t = Built(kModelKY1);
  for (const ListCase& c : kListCases) {
    EXPECT_EQ(t.strFunDestList[c.no], QString::fromLatin1(c.dest)) << c.no;
    EXPECT_EQ(t.strFunSrcList[c.no], QString::fromLatin1(c.src)) << c.no;
  }
}

// Every list is codes first, then special-device names M9000..M9255 or
// D9000..D9255, comma separated without blanks; codes are in the span table.
TEST(OperandKinds, ListsAreWellFormed) {
  // The codes a list may use besides 0, which is accepted separately below. Numbers such as 11 or
  // 19 are absent, so a list that contains one fails.
  const QList<int> spanCodes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17,
                                18, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                37, 64, 125, 126, 127, 128};
  // The pattern alone would let M9999 through. The three captured digits are compared with 255
  // further down: M9161 gives 161 and passes.
  const QRegularExpression special(QStringLiteral("^[MD]9(\\d{3})$"));
  const InstructionTables t = Built(kModelKY1);
  int lists = 0;
  for (int no = 0; no < kFunctionCount; ++no)
    for (const QString* list : {&t.strFunDestList[no], &t.strFunSrcList[no]}) {
      if (list->isEmpty()) continue;
      ++lists;
      SCOPED_TRACE(no);
      // Starts afresh for each list, since the rule that codes come before names holds within one
      // list.
      bool namesStarted = false;
      for (const QString& e : list->split(',')) {
        // Ends the test at once, because the next step reads the first character and an empty
        // entry has none.
        ASSERT_FALSE(e.isEmpty()) << list->toStdString();
        EXPECT_FALSE(e.contains(' '));
        // Digits sort before 'A', so this tells codes from names. A stray sign also lands in this
        // branch and fails there, as no negative code is in the list.
        if (e[0] < QLatin1Char('A')) {
          EXPECT_FALSE(namesStarted) << "code after a name: " << list->toStdString();
          bool ok = false;
          const int code = e.toInt(&ok);
          EXPECT_TRUE(ok) << e.toStdString();
          EXPECT_TRUE(code == 0 || spanCodes.contains(code)) << code;
        } else {
          namesStarted = true;
          const auto m = special.match(e);
          EXPECT_TRUE(m.hasMatch()) << e.toStdString();
          EXPECT_LE(m.captured(1).toInt(), 255) << e.toStdString();
        }
      }
    }
  // 120 numbers carry a list of their own, plus the 18 compare contacts.
  EXPECT_GT(lists, 0);
  // Counts function numbers, not lists, so CMP with both lists adds one, just like CJ, which has a
  // read list alone. The total of 138 changes when a number gains its first list or loses its last
  // one.
  int numbers = 0;
  for (int no = 0; no < kFunctionCount; ++no)
    if (!t.strFunDestList[no].isEmpty() || !t.strFunSrcList[no].isEmpty()) ++numbers;
  EXPECT_EQ(numbers, 120 + 18);
}

// A number without an instruction on any model has no kinds and no lists.
TEST(OperandKinds, EmptyNumbersStayEmpty) {
  const InstructionTables t = Built(kModelKY1);
  for (int no = 0; no < kFunctionCount; ++no) {
    // An empty mnemonic marks a number without an instruction, and the remaining numbers are
    // skipped.
    if (!t.strFunMnem[no].isEmpty()) continue;
    EXPECT_EQ(Kinds(t, no), "0 0 0 0 0 0") << no;
    EXPECT_EQ(t.strFunDestList[no], "") << no;
    EXPECT_EQ(t.strFunSrcList[no], "") << no;
  }
}

}  // namespace
