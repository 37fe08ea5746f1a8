/*
 * Checks the cross-reference list, the used resource list and the resource usage map against an
 * Editor held in memory. Each test gets a fresh fixture: the base one sets the model and the
 * ladder length, and the two derived ones add the filters or an empty undo history. Tests place
 * cells or device flags straight into the editor, run a build, and compare the result as short
 * strings, so order matters as much as content. Sorting is also checked against a plain reference
 * sort, and file writing against real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/crossref/crossref.h"
#include "editor/crossref/resourcelist.h"
#include "editor/crossref/usagemap.h"
#include "editor/translate/translatestate.h"
#include "editor/core/startup_state.h"
#include "editor/editing/undo.h"
#include "editor/core/restext.h"
#include "editor/core/devicedb.h"
#include "editor/core/asmstate.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/core/textids.h"
#include "editor/instructions/nickname.h"
#include "editor/instructions/tables.h"
#include "platform/filesave.h"
#include "platform/messagebox.h"
#include "platform/tests/fulldisk.h"
#include "platform/tests/scriptedsink.h"

namespace {

// "drive:number[*]:remark" for each entry, in list order.
QStringList Entries(const CrossRefList& list) {
  QStringList out;
  // Row 0 is the heading row, so entries start at 1.
  for (size_t r = 1; r < list.rows.size(); ++r) {
    const CrossRefRow& row = list.rows[r];
    out << row[kCrDrive] + u':' + row[kCrNumber] + row[kCrD32] + u':' + row[kCrRemark];
  }
  return out;
}

// Numbers are written in decimal, so octal X names are passed as they read: 10 stands for the name
// X10, the ninth input.
QStringList Range(const char* drive, const char* letter, std::initializer_list<int> numbers, const char* remark) {
  QStringList out;
  for (int n : numbers)
    out << QString::fromLatin1(drive) + u':' + QString::fromLatin1(letter) + QString::number(n) + u':' +
               QString::fromLatin1(remark);
  return out;
}

// Base fixture for the three groups of tests. Expand lists one instruction text on its own, while
// Build scans the whole ladder; both clear the list first, so results never add up between calls.
class CrossRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_.model.lngPlcType = kModelKY1;
    // Setting the type code alone is not enough here: the fixture also calls SetPlcType with the
    // same code, and tests that change the model repeat both steps.
    SetPlcType(ed_, kModelKY1);
    ed_.ladder.intLadderLength = 10;
    ed_.doc.strFileState = QStringLiteral("New");
    ResetCrossRefList(list_);
  }
  QStringList Expand(const QString& text) {
    ResetCrossRefList(list_);
    // Row 0, column 10 is the place of an output box, the same column a grid scan reports for
    // outputs.
    AddInstructionEntries(ed_, list_, 0, 10, text);
    return Entries(list_);
  }
  QStringList Build() {
    ResetCrossRefList(list_);
    BuildCrossRef(ed_, list_);
    return Entries(list_);
  }
  // The grid is indexed column first, then row, while outputs have one cell per row and no column.
  void Contact(int col, int row, char code, const char* text) {
    ed_.ladder.udtContactCells[col][row].code = code;
    ed_.ladder.udtContactCells[col][row].component = QString::fromLatin1(text);
  }
  void Output(int row, char code, const char* operand, const char* instruction) {
    ed_.ladder.udtOcfCells[row].code = code;
    ed_.ladder.udtOcfCells[row].operand = QString::fromLatin1(operand);
    ed_.ladder.udtOcfCells[row].instruction = QString::fromLatin1(instruction);
  }

  Editor ed_;
  CrossRefList list_;
  // Collects the message boxes raised during a test, so that their number and texts can be
  // compared.
  msgbox::ScriptedSink boxes_;
};

struct ExpansionCase {
  int32_t model;
  const char* text;
  QStringList expected;
};

// Runs each instruction text through Expand and compares devices, marks and order. A leading "*"
// is a write and a "*" after the number a 32-bit value, so MUL D0 D2 D4 reads two single words and
// writes the pair D4, while DMUL writes the pairs D4 and D6.
TEST_F(CrossRefTest, InstructionTextsExpandIntoTheirDevices) {
  // K4X0 covers four groups of four bits, sixteen inputs from X0; counted in octal they run X0 to
  // X7 and then X10 to X17.
  const QStringList x0to17 = Range("", "X", {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}, "MOV");
  // Constants give no entry, and neither does an unknown mnemonic, an empty text or a plain
  // contact instruction such as LD X0. An index register splits the operand in two: D0Z1 lists D0
  // as indexed and Z1 as read.
  const std::vector<ExpansionCase> cases = {
      {kModelKY1, "MOV K10 D0", {"*:D0:MOV"}},
      {kModelKY1, "MOV K4X0 D0", x0to17 + QStringList{"*:D0:MOV"}},
      {kModelKY1, "DMOV D0 D10", {":D0*:DMOV", "*:D10*:DMOV"}},
      {kModelKY1, "MOV D0Z1 D10", {"Ind:D0:MOV", ":Z1:MOV", "*:D10:MOV"}},
      {kModelKY1, "BMOV D0 D100 K5",
       Range("", "D", {0, 1, 2, 3, 4}, "BMOV") + QStringList{":M9024:BMOV"} +
           Range("*", "D", {100, 101, 102, 103, 104}, "BMOV")},
      {kModelKY1, "MUL D0 D2 D4", {":D0:MUL", ":D2:MUL", "*:D4*:MUL"}},
      {kModelKY1, "DMUL D0 D2 D4", {":D0*:DMUL", ":D2*:DMUL", "*:D4*:DMUL", "*:D6*:DMUL"}},
      {kModelKY1, "ADD D0 D1 D2", {":D0:ADD", ":D1:ADD", "*:D2:ADD", "*:M9020:ADD", "*:M9021:ADD", "*:M9022:ADD"}},
      {kModelKY1, "LD= K100 D0", {":D0:="}},
      {kModelKY1, "I101", {":I101:", ":X1:I101"}},
      {kModelKY1, "I001", {":I001:", ":X0:I001"}},
      {kModelKY1, "MC N0 M100", {":N0:MC"}},
      {kModelKY1, "LD X0", {}},
      {kModelKY1, "NOSUCH D0", {}},
      {kModelKY1, "", {}},
      // Pulse output: D9136 only off KY1, the channel's register pair, the
      // output itself, then the implied M9029.
      {kModelKY0, "PLSY K1000 D0 Y0", {":D0:PLSY", "*:D9136*:PLSY", "*:D9140*:PLSY", "*:Y0:PLSY", "*:M9029:PLSY"}},
      {kModelKY1, "PLSY K1000 D0 Y0", {":D0:PLSY", "*:D9140*:PLSY", "*:Y0:PLSY", "*:M9029:PLSY"}},
      // The zone compare exists in its 32-bit form only: the counter read,
      // the zone relay's partner and register, the two zone relays, then
      // the counter's input.
      {kModelKY1, "DHSZ K10 K20 C235 M9130",
       {":C235*:DHSZ", "*:M9131:DHSZ", "*:D9130:DHSZ", "*:M9130:DHSZ", "*:M9131:DHSZ", ":X0:DHSZ C235"}},
      {kModelKY1, "RS D0 D1 D10 D20",
       {"Reg:D0..:RS", ":D1:RS", ":D20:RS", ":M9122:RS", ":M9161:RS", ":D9129:RS", "*:M9124:RS", "*Reg:D10..:RS",
        "*:M9063:RS", "*:D9063:RS", "*:M9123:RS", "*:M9129:RS"}},
      {kModelKY1, "DMOV D0Z1 D10", {"Ind:D0*:DMOV", ":Z1*:DMOV", "*:D10*:DMOV"}},
      {kModelKY1, "MOV K4M0Z2 D10", {"Ind:M0:MOV", ":Z2:MOV", "*:D10:MOV"}},
  };
  for (const ExpansionCase& c : cases) {
    // The model is set again for every case because the expected list depends on it: the same PLSY
    // text writes D9136 on one model and not on the other.
    ed_.model.lngPlcType = c.model;
    SetPlcType(ed_, c.model);
    EXPECT_EQ(Expand(QString::fromLatin1(c.text)), c.expected) << c.text;
  }
  // Even the unknown mnemonic and the empty text must be passed over without a message.
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// The key is a class base plus twice the number, plus 1 for a read, with the row as a four-digit
// fraction. X17 is octal for 15, so its write gives 100000 + 30 = 100030, and X0 read in row 3
// gives 100001.0003. Doubling the number leaves room for a write to sort ahead of a read of the
// same device.
TEST_F(CrossRefTest, SortKeysOrderByClassNumberWriteThenRow) {
  // The key each entry gets: a read, a write, a range written, a word that
  // names no device.
  const struct {
    const char* device;
    int row;
    int16_t access;
    const char* key;
  } cases[] = {
      {"X0", 3, kAccessRead, "100001.0003"},
      {"Y0", 0, kAccessWrite, "130000"},
      {"X17", 0, kAccessWrite, "100030"},
      {"D100..", 10, kAccessWrite + kAccessRange, "280200.001"},
      {"word", 8232, kAccessRead, "1.8232"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    // The count includes the heading, so it is also the index at which the next entry lands.
    const int32_t before = list_.intCrossRefRows;
    AddCrossRefEntry(ed_, list_, c.row, 0, QString::fromLatin1(c.device), QString(), c.access, false);
    ASSERT_EQ(list_.intCrossRefRows, before + 1);
    EXPECT_EQ(list_.rows[size_t(before)][kCrSortKey], QString::fromLatin1(c.key));
  }
  // Rows 3 and 4 hold the third and fourth cases, the plain write and the written range.
  EXPECT_EQ(list_.rows[3][kCrDrive], QStringLiteral("*"));
  EXPECT_EQ(list_.rows[4][kCrDrive], QStringLiteral("*Reg"));
  ResetCrossRefList(list_);
  AddCrossRefEntry(ed_, list_, 8232, 10, QStringLiteral("Y0"), QStringLiteral("OUT"), 0, 0);
  ASSERT_EQ(list_.intCrossRefRows, 2);
  // The cell index is row * 10 + column: 8232 * 10 + 10 = 82330.
  EXPECT_EQ(list_.rows[1][kCrCellIndex], QStringLiteral("82330"));
  EXPECT_EQ(list_.rows[1][kCrRow], QStringLiteral(" 8232"));
  EXPECT_EQ(list_.rows[1][kCrCol], QStringLiteral(" 10"));
}

// Entries added outside a scan, to a list and to a copy of it: the texts
// each entry has of its own stay its own, whole and NUL-closed.
TEST_F(CrossRefTest, EntriesOfACopiedListKeepTheirOwnTexts) {
  AddCrossRefEntry(ed_, list_, 3, 2, QStringLiteral("X0"), QStringLiteral("A"), 7, 0);
  CrossRefList copy = list_;
  AddCrossRefEntry(ed_, copy, 5, 4, QStringLiteral("Y1"), QStringLiteral("OUT"), 0, 0);
  AddCrossRefEntry(ed_, list_, 7, 6, QStringLiteral("M2"), QStringLiteral("B"), 7, 0);
  struct Expected {
    const CrossRefList* list;
    size_t row;
    const char* sortKey;
    const char* cellIndex;
  };
  const Expected cases[] = {{&list_, 1, "100001.0003", "32"}, {&list_, 2, "160005.0007", "76"},
                            {&copy, 1, "100001.0003", "32"},  {&copy, 2, "130002.0005", "54"}};
  // The characters as a caller of utf16() reads them: up to the NUL.
  const auto UpToNul = [](const QString& text) {
    // Without a length, fromUtf16 reads up to the first NUL, so a text that ran on into its
    // neighbour would come out longer than expected.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.utf16()));
  };
  for (const Expected& c : cases) {
    const CrossRefRow& row = c.list->rows[c.row];
    EXPECT_EQ(row[kCrSortKey], QLatin1String(c.sortKey)) << c.row;
    EXPECT_EQ(row[kCrCellIndex], QLatin1String(c.cellIndex)) << c.row;
    EXPECT_EQ(UpToNul(row[kCrSortKey]), QLatin1String(c.sortKey)) << c.row;
    EXPECT_EQ(UpToNul(row[kCrCellIndex]), QLatin1String(c.cellIndex)) << c.row;
  }
}

// A scan asks the tables once for each mnemonic it meets: the boxes of a
// grid list what each box lists alone, and the editor is left as a
// look-up of the last box's mnemonic leaves it.
TEST_F(CrossRefTest, GridScanListsEachBoxAsTheBoxAloneAndLeavesTheLastLookUp) {
  const char* texts[] = {"DMOV D0 D2", "MOV D4 D6",  "NOSUCH D1", "DMOV D8 D10", "MC N0 M100",
                         "MOV D4 D6",  "NOSUCH D1", "DMUL D0 D2 D4", "MC N1 M101", "DMOV D12 D14"};
  QStringList alone;
  for (const char* text : texts) alone += Expand(QString::fromLatin1(text));
  // Has to be taken right after the loop, while the editor still holds the look-up of the last
  // text.
  const AssemblerState lookedUp = ed_.assembler;
  const QString lookedUpClass = ed_.assembly.strFunClass;
  const int16_t lookedUpBasic = ed_.checks.intBasicNo;
  // Overwrites the look-up state with other values, so the comparisons after the scan cannot pass
  // on what the single expansions left behind.
  ed_.assembler = AssemblerState{};
  ed_.assembly.strFunClass = QStringLiteral("BI");
  ed_.checks.intBasicNo = 7;
  const int n = static_cast<int>(std::size(texts));
  for (int row = 0; row < n; ++row) Output(row, 'U', "", texts[row]);
  ed_.ladder.intLadderLength = n;
  EXPECT_EQ(Build(), alone);
  EXPECT_EQ(ed_.assembler.intFunNo, lookedUp.intFunNo);
  EXPECT_EQ(ed_.assembler.blnFun32, lookedUp.blnFun32);
  EXPECT_TRUE(ed_.assembler.blnFun32);
  EXPECT_EQ(ed_.assembler.intOperandStride, lookedUp.intOperandStride);
  EXPECT_EQ(ed_.assembler.intAsmBasicIndex, lookedUp.intAsmBasicIndex);
  EXPECT_EQ(ed_.assembly.strFunClass, lookedUpClass);
  EXPECT_EQ(ed_.assembly.strFunClass, QStringLiteral("DFUN"));
  EXPECT_EQ(ed_.checks.intBasicNo, lookedUpBasic);
  EXPECT_EQ(ed_.assembly.intAsmError, 0);
}

// Entries come out row by row. C200 is a 32-bit counter, so its preset D0 is listed as a pair,
// while the preset D10 of T0 is a single word. C235 brings in its counting input X0, with "OUT
// C235" as the remark. The constant K10 and the CMT box add nothing, and a contact whose text is
// no device is still listed.
TEST_F(CrossRefTest, GridScanListsContactsCoilsAndOutputs) {
  Contact(2, 3, 'A', "X0");
  Output(0, 'O', "Y0", "");
  Output(1, 'O', "T0", "D10");
  Output(2, 'O', "C200", "D0");
  Output(4, 'O', "C235", "K10");
  Output(5, 'U', "M0", "SET");
  Output(6, 'U', "net comment", "CMT");
  Contact(0, 7, 'B', "leftover");
  EXPECT_EQ(Build(), (QStringList{"*:Y0:OUT", "*:T0:OUT", ":D10:OUT", "*:C200:OUT", ":D0*:OUT", ":X0:A",
                                  "*:C235:OUT", ":X0:OUT C235", "*:M0:SET", ":leftover:B"}));
  // The sixth entry is X0: two devices each from rows 1 and 2 and one from row 0 stand before it.
  EXPECT_EQ(list_.rows[6][kCrSortKey], QStringLiteral("100001.0003"));
  EXPECT_EQ(list_.rows[6][kCrRow], QStringLiteral(" 3"));
  EXPECT_EQ(list_.rows[6][kCrCol], QStringLiteral(" 2"));
  EXPECT_EQ(list_.rows[1][kCrSortKey], QStringLiteral("130000"));
  EXPECT_TRUE(list_.rows[1][kCrStep].isEmpty());  // not translated
}

// Builds the same two cells twice, first without and then with a translation result, and checks in
// between how an entry leads back to its grid cell.
TEST_F(CrossRefTest, StepColumnOnlyWhileTranslatedAndGotoNeedsAnEntry) {
  Contact(0, 2, 'A', "X1");
  Output(2, 'O', "Y1", "");
  Build();
  EXPECT_TRUE(list_.rows[1][kCrStep].isEmpty());
  int column = -1, row = -1;
  // Valid entries are 1 and 2 here: row 0 is the heading and the list has three rows in all.
  EXPECT_FALSE(CrossRefEntryCell(list_, 0, column, row)) << "the heading row is no entry";
  EXPECT_FALSE(CrossRefEntryCell(list_, 3, column, row)) << "past the list";
  ASSERT_TRUE(CrossRefEntryCell(list_, 2, column, row));
  // Row 2, column 10 has cell index 2 * 10 + 10 = 30, the same as row 3, column 0, so the output
  // column needs to be told apart from the start of the next row.
  EXPECT_EQ(column, 10);
  EXPECT_EQ(row, 2);

  TranslateState& t = ed_.translate;
  t.intCellStepRows = 20;
  t.intCellStep.assign(size_t(20 * kCellStepColumns), 0);
  // The step table is flat, with kCellStepColumns values per row: this is row 2, column 0, and the
  // next line is column 10 of the same row.
  t.intCellStep[size_t(2 * kCellStepColumns + 0)] = 4;
  t.intCellStep[size_t(2 * kCellStepColumns + 10)] = 5;
  // Steps are shown only once this is set, so the table is filled before it.
  ed_.doc.blnParsingOK = true;
  Build();
  EXPECT_EQ(list_.rows[1][kCrStep], QStringLiteral("4"));
  EXPECT_EQ(list_.rows[2][kCrStep], QStringLiteral("5"));
}

// The 'j' cell at the start of the row gives no entry, but the contacts and the coil after it must
// still be listed. A scan that dropped the whole row would lose X5, M7 and Y3.
TEST_F(CrossRefTest, ContinuationRowSkipsOnlyItsJumpTag) {
  Contact(0, 1, 'j', "1");
  Contact(1, 1, 'A', "X5");
  Contact(2, 1, 'B', "M7");
  Output(1, 'O', "Y3", "");
  EXPECT_EQ(Build(), (QStringList{":X5:A", ":M7:B", "*:Y3:OUT"}));
}

TEST_F(CrossRefTest, EmptyLadderGivesHeadingsOnly) {
  EXPECT_TRUE(Build().isEmpty());
  // The heading counts as a row, so a list without entries has a count of 1, not 0.
  EXPECT_EQ(list_.intCrossRefRows, 1);
  EXPECT_EQ(list_.rows[0][kCrDrive], QStringLiteral("Drive"));
}

// 33000 entries exceed 32767, the largest signed 16-bit number, so a narrower counter anywhere on
// the way would go wrong here.
TEST_F(CrossRefTest, EntryCountIsNotBoundTo16Bits) {
  for (int i = 0; i < 33000; ++i) AddCrossRefEntry(ed_, list_, 0, 0, QStringLiteral("M0"), QStringLiteral("A"), 7, 0);
  EXPECT_EQ(list_.intCrossRefRows, 33001);
  EXPECT_EQ(list_.rows.size(), 33001u);
}

// One sort state runs through all the clicks, so each case depends on those before it. Direction 0
// is ascending and 1 descending. The three cells differ in row, column and device order, which
// makes the result of each column recognisable.
TEST_F(CrossRefTest, ColumnClicksSortAndReverse) {
  Contact(0, 2, 'A', "X1");
  Contact(3, 0, 'A', "M5");
  Output(1, 'O', "Y0", "");
  Build();
  // By sort key X1 comes first (base 100000), then Y0 (130000), then M5 (160000).
  SortCrossRefDefault(list_);
  EXPECT_EQ(Entries(list_), (QStringList{":X1:A", "*:Y0:OUT", ":M5:A"}));
  CrossRefSortState sort;
  struct Click {
    int row, column;
    bool acted;
    int16_t dir;
    QStringList order;
  };
  // A click on the same column again turns the direction round, and a click on another column
  // starts ascending. The first Drive click gives a descending order from a fresh state, so the
  // write mark "*" comes first and M5 precedes X1 among the reads.
  const std::vector<Click> clicks = {
      {1, kCrDrive, true, 1, {"*:Y0:OUT", ":M5:A", ":X1:A"}},  // first "Drive" click: descending
      {2, kCrRow, false, 1, {"*:Y0:OUT", ":M5:A", ":X1:A"}},   // other rows never sort
      {1, kCrRow, true, 0, {":M5:A", "*:Y0:OUT", ":X1:A"}},
      {1, kCrRow, true, 1, {":X1:A", "*:Y0:OUT", ":M5:A"}},
      {1, kCrCol, true, 0, {":X1:A", ":M5:A", "*:Y0:OUT"}},     // untranslated: column, then row
      {1, kCrNumber, true, 0, {":X1:A", "*:Y0:OUT", ":M5:A"}},
  };
  for (const Click& c : clicks) {
    bool acted = false;
    CrossRefColumnClick(list_, sort, c.row, c.column, false, &acted);
    EXPECT_EQ(acted, c.acted) << c.column;
    EXPECT_EQ(sort.intCrossRefSortDir, c.dir) << c.column;
    EXPECT_EQ(Entries(list_), c.order) << c.column;
  }
  // The auxiliary key shows the place of the first entry, X1.
  EXPECT_EQ(list_.rows[1][kCrAuxKey], QStringLiteral("2"));  // column 0, row 2
}

// The generic comparison of a key column: cells that read as numbers (with
// blanks around, leading zeros, a sign, a fraction or an exponent) by value
// and before texts; texts without regard to case; equal keys keep their
// order, ascending and descending alike.
TEST_F(CrossRefTest, GenericSortReadsNumbersByValueAndTextsWithoutCase) {
  const QStringList cells = {"10", "abc", " 9 ", "1e1", "ABD", "-0.5", "Abc", "2.50", "007", "X10", "x9", "0"};
  ResetCrossRefList(list_);
  for (int i = 0; i < cells.size(); ++i) {
    CrossRefRow r;
    r[kCrRemark] = cells[i];
    // The original position goes along in the index cell, while the remark cell carries the value
    // to be sorted.
    r[kCrCellIndex] = QString::number(i);
    list_.rows.push_back(r);
  }
  // The rows were pushed in directly, past AddCrossRefEntry, so the count has to be brought into
  // line by hand.
  list_.intCrossRefRows = static_cast<int32_t>(list_.rows.size());
  auto order = [&] {
    QStringList out;
    for (size_t r = 1; r < list_.rows.size(); ++r) out << list_.rows[r][kCrRemark];
    return out;
  };
  SortCrossRefRows(list_, {kCrRemark}, false, false);
  // "10" and "1e1" are both 10 and stay in input order, as do "abc" and "Abc". "007" counts as 7
  // and so stands between 2.50 and 9.
  EXPECT_EQ(order(), (QStringList{"-0.5", "0", "2.50", "007", " 9 ", "10", "1e1", "abc", "Abc", "ABD", "X10", "x9"}));
  SortCrossRefRows(list_, {kCrRemark}, false, true);
  // Not a mirror image of the ascending order: "abc" still precedes "Abc" and "10" still precedes
  // "1e1", because equal keys are not swapped.
  EXPECT_EQ(order(), (QStringList{"x9", "X10", "ABD", "abc", "Abc", "10", "1e1", " 9 ", "007", "2.50", "0", "-0.5"}));
  // Numeric: a text counts as 0.
  SortCrossRefRows(list_, {kCrRemark}, true, false);
  // Starts from the descending order left by the sort before. All texts tie with "0" at value 0,
  // so after -0.5 they follow in that order, x9 first.
  EXPECT_EQ(order().mid(0, 3), (QStringList{"-0.5", "x9", "X10"}));
}

// The straightforward sort the list's sort must agree with: whole rows in
// a stable sort, every key compared afresh at every comparison.
void ReferenceSort(CrossRefList& list, const std::vector<int>& keys, bool numeric, bool descending) {
  const auto number = [](const QString& cell, double& v) {
    bool ok = false;
    v = QStringView(cell).trimmed().toDouble(&ok);
    return ok;
  };
  const auto compare = [&](const QString& a, const QString& b) {
    double x = 0, y = 0;
    const bool nx = number(a, x), ny = number(b, y);
    if (numeric) {
      if (!nx) x = 0;
      if (!ny) y = 0;
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (nx && ny) return x < y ? -1 : (x > y ? 1 : 0);
    // A number precedes a text whatever its value, so the two kinds never mix; the descending
    // order turns this round as well.
    if (nx != ny) return nx ? -1 : 1;
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  };
  std::stable_sort(list.rows.begin() + 1, list.rows.begin() + list.intCrossRefRows,
                   [&](const CrossRefRow& a, const CrossRefRow& b) {
                     for (int k : keys) {
                       const int c = compare(a[size_t(k)], b[size_t(k)]);
                       // Reversing the comparison, rather than the finished list, keeps equal rows
                       // in their incoming order in both directions.
                       if (c != 0) return descending ? c > 0 : c < 0;
                     }
                     return false;
                   });
}

// A large program of every kind of entry, with nicknames that are words in
// either case, numbers, blank, Chinese or missing: the list holds what the
// device look-ups give one by one, and every sort the window offers orders
// it as the straightforward sort does.
TEST_F(CrossRefTest, LargeProgramListAndSortsAgreeWithAStraightforwardComputation) {
  ed_.model.lngPlcType = kModelKY2;
  SetPlcType(ed_, kModelKY2);
  BuildInstructionTables(ed_);
  DeviceDbState& d = ed_.devices;
  auto nick = [](CompTable& t, const QString& prefix) {
    for (size_t i = 0; i < t.size(); ++i) {
      const QString n = QString::number(i);
      const QString texts[] = {"pump" + n, "PUMP" + n, QString::number(i % 13), QString(), " 3.5", QStringLiteral("泵") + n, prefix};
      // The position picks one of seven kinds: number 16 gives 16 % 7 = 2, the numeric text, and
      // 16 % 13 = 3. Repeated and blank nicknames produce many equal keys, so a sort that is not
      // stable shows itself.
      t[i].nickname = texts[i % 7];
    }
  };
  nick(d.udtCompX, QStringLiteral("Start"));
  nick(d.udtCompY, QStringLiteral("lamp"));
  for (const CompSegmentDef& seg : kCompSegments) nick(seg.TableIn(d), QStringLiteral("Valve"));
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // Takes the upper half of the state, since the low bits of such a generator repeat after short
    // periods. The fixed seed makes every run build the same program.
    return (seed >> 16) % n;
  };
  const int rows = 600;
  for (int r = 0; r < rows; ++r) {
    // One to ten contacts, filling columns 0 to 9 from the left.
    const int contacts = 1 + int(next(10));
    for (int c = 0; c < contacts; ++c) {
      const char* letters[] = {"X", "Y", "M", "S", "T", "C", "M"};
      const int l = int(next(7));
      // X and Y numbers stay below 64 and are written in octal, X0 to X77; the others stay below
      // 200 and are decimal.
      const int n = int(next(l < 2 ? 64 : 200));
      ed_.ladder.udtContactCells[c][r].code = 'A';
      ed_.ladder.udtContactCells[c][r].component =
          QString::fromLatin1(letters[l]) + QString::number(n, l < 2 ? 8 : 10);
    }
    typLadderRow& o = ed_.ladder.udtOcfCells[r];
    const int a = int(next(300)), b = int(next(300)), c = int(next(300));
    // Six kinds of output in rotation: a coil, a 16-bit move, a 32-bit sum, a block move, a SET
    // with its operand in its own cell, and a move of a constant.
    switch (r % 6) {
      case 0: o.code = 'O'; o.operand = QStringLiteral("Y%1").arg(next(64), 0, 8); break;
      case 1: o.code = 'U'; o.instruction = QStringLiteral("MOV D%1 D%2").arg(a).arg(b); break;
      case 2: o.code = 'U'; o.instruction = QStringLiteral("DADD D%1 D%2 D%3").arg(a).arg(b).arg(c); break;
      case 3: o.code = 'U'; o.instruction = QStringLiteral("BMOV D%1 D%2 K4").arg(a).arg(b); break;
      case 4: o.code = 'U'; o.instruction = QStringLiteral("SET"); o.operand = QStringLiteral("M%1").arg(a); break;
      default: o.code = 'U'; o.instruction = QStringLiteral("MOV K%1 D%2").arg(a).arg(b); break;
    }
  }
  ed_.ladder.intLadderLength = rows + 1;
  Build();
  // Guards against a test that passes on a nearly empty list. Contacts average 5.5 a row, about
  // 3300, and each of the 100 block moves adds nine entries: four read, M9024 and four written.
  ASSERT_GT(list_.intCrossRefRows, 4000);
  // Leads back from the mark in the Drive column to the access value, which the list does not
  // keep. This works only while the six marks differ from one another.
  QHash<QString, int16_t> accessOf;
  for (const int16_t access : {kAccessWrite, kAccessRead, int16_t(kAccessWrite + kAccessRange),
                               int16_t(kAccessRead + kAccessRange), int16_t(kAccessWrite + kAccessIndex),
                               int16_t(kAccessRead + kAccessIndex)})
    accessOf.insert(AccessMark(access), access);
  for (int32_t r = 1; r < list_.intCrossRefRows; ++r) {
    const CrossRefRow& row = list_.rows[size_t(r)];
    ASSERT_TRUE(accessOf.contains(row[kCrDrive])) << r;
    ASSERT_EQ(row[kCrNickname], GetDeviceNickname(ed_, row[kCrNumber])) << r;
    // The key an entry of that device, row and access gets in a list of its own.
    CrossRefList alone;
    ResetCrossRefList(alone);
    // Row and column texts carry a leading blank, hence the trimming. The entry goes into a list
    // of its own, so nothing remembered from the large build can influence its key.
    AddCrossRefEntry(ed_, alone, row[kCrRow].trimmed().toInt(), row[kCrCol].trimmed().toInt(), row[kCrNumber],
                     QString(), accessOf.value(row[kCrDrive], -1), false);
    ASSERT_EQ(row[kCrSortKey], alone.rows[1][kCrSortKey]) << r;
  }

  struct Sort {
    std::vector<int> keys;
    bool numeric;
  };
  const Sort sorts[] = {{{kCrSortKey, kCrNumber}, false}, {{kCrDrive, kCrSortKey}, false},
                        {{kCrSortKey}, false},            {{kCrNickname, kCrRow, kCrCol}, false},
                        {{kCrRow, kCrCol}, true},         {{kCrCol, kCrStep}, true},
                        {{kCrD32, kCrRemark}, false},     {{kCrRemark, kCrCellIndex}, false},
                        {{kCrNickname}, true}};
  const CrossRefList built = list_;
  for (const Sort& s : sorts) {
    for (const bool descending : {false, true}) {
      SCOPED_TRACE(testing::Message() << s.keys.front() << (descending ? " descending" : " ascending"));
      // Both copies start from the built order, since the outcome of a stable sort depends on the
      // order it receives.
      CrossRefList fast = built, slow = built;
      SortCrossRefRows(fast, s.keys, s.numeric, descending);
      ReferenceSort(slow, s.keys, s.numeric, descending);
      ASSERT_EQ(fast.rows.size(), slow.rows.size());
      // Comparing row by row stops at the first difference and names it.
      for (size_t r = 0; r < fast.rows.size(); ++r) ASSERT_EQ(fast.rows[r], slow.rows[r]) << r;
    }
  }
  CrossRefList fast = built, slow = built;
  SortCrossRefDefault(fast);
  ReferenceSort(slow, {kCrSortKey, kCrNumber}, false, false);
  EXPECT_TRUE(fast.rows == slow.rows);
}

// The sorts read the keys the build wrote as the numbers it made of them,
// in the entries' order after every sort; a key written over afterwards is
// read from its text again, and a list whose entries were written in
// another way sorts by its texts.
TEST_F(CrossRefTest, SortKeysWrittenOverAfterTheBuildAreReadFromTheirTexts) {
  const char* devices[] = {"X3", "M7", "X0", "T2", "M7", "Y1", "C4", "X3"};
  for (int r = 0; r < 8; ++r) Contact(r % 3, r, 'A', devices[r]);
  Output(2, 'O', "Y1", "");
  Build();
  // One stored key per entry and none for the heading, hence the count less one.
  ASSERT_EQ(list_.builtKeys.size(), size_t(list_.intCrossRefRows - 1));
  CrossRefSortState sort;
  CrossRefColumnClick(list_, sort, 1, kCrRemark, false);  // the keys follow their entries
  // With 5 below and 999999.5 above the other keys, these entries must move to the two ends. Had
  // the old numbers been used, they would stay among the rest.
  list_.rows[2][kCrSortKey] = QStringLiteral("5");
  list_.rows[5][kCrSortKey] = QStringLiteral(" 999999.5 ");
  CrossRefList reference = list_;
  // Without stored keys, the column click on this copy further down has to work from the texts
  // alone.
  reference.builtKeys.clear();
  SortCrossRefDefault(list_);
  ReferenceSort(reference, {kCrSortKey, kCrNumber}, false, false);
  EXPECT_EQ(list_.rows[1][kCrSortKey], QStringLiteral("5"));
  EXPECT_EQ(list_.rows[size_t(list_.intCrossRefRows - 1)][kCrSortKey], QStringLiteral(" 999999.5 "));
  for (size_t r = 0; r < list_.rows.size(); ++r) EXPECT_EQ(list_.rows[r], reference.rows[r]) << r;
  // Copies the state left by the Remark click, so both lists take the next click from the same
  // column and direction.
  CrossRefSortState other = sort;
  CrossRefColumnClick(list_, sort, 1, kCrNumber, false);
  CrossRefColumnClick(reference, other, 1, kCrNumber, false);
  for (size_t r = 0; r < list_.rows.size(); ++r) EXPECT_EQ(list_.rows[r], reference.rows[r]) << r;
}

TEST_F(CrossRefTest, TextFileIsTabSeparatedCrLfWithoutBom) {
  AddCrossRefEntry(ed_, list_, 3, 2, QStringLiteral("X0"), QStringLiteral("A"), 7, 0);
  list_.rows[1][kCrNickname] = QStringLiteral("Start\r\nbut\tton");
  // A line break in a field vanishes and a TAB becomes a blank, so "Start\r\nbut\tton" is written
  // as "Startbut ton". Each field ends in a TAB, the last one included.
  const QByteArray expected =
      "Drive\tNumber\tNickname\tRow\tCol\tStep\tD32\tRemark\t\r\n"
      "\tX0\tStartbut ton\t 3\t 2\t\t\tA\t\r\n";
  EXPECT_EQ(CrossRefFileBytes(list_), expected);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("XREF.TXT"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is longer than the new text, so leftover bytes would show if it were not
    // replaced completely.
    old.write(QByteArray(500, 'z'));
  }
  ASSERT_TRUE(SaveCrossRefFile(list_, path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), expected);
  // A folder that does not exist makes the save return false.
  EXPECT_FALSE(SaveCrossRefFile(list_, dir.filePath(QStringLiteral("no/such/dir/X.TXT"))));
}

// The list goes through the one save path: a write that fails names its
// reason and leaves the old file whole.
TEST_F(CrossRefTest, FailedListWriteKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("XREF.TXT"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old list");
  }
  QString error;
  // Starts as true, so the check below can pass only if the call really returned false.
  bool saved = true;
  {
    // The simulation ends with this block, before the file is opened again for reading.
    FullDisk full;
    saved = SaveListFile("new list", path, &error);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(error, FullDisk::Reason());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old list"));
}

// --- The used resource list ---------------------------------------------------

class ResourceListTest : public CrossRefTest {
 protected:
  void SetUp() override {
    CrossRefTest::SetUp();
    // Needs the model that the base SetUp has just set, because the upper bounds come from it.
    PrintInfoInit(ed_, filters_);
  }
  // Writes a row as its first field, followed by "/" and the fourth field if that is filled. The
  // empty row after each class appears as an empty string.
  QStringList Numbers() {
    QStringList out;
    for (int r = 0; r < list_.intResListRows; ++r)
      out << list_.rows[size_t(r)][0] + (list_.rows[size_t(r)][3].isEmpty() ? QString() : u'/' + list_.rows[size_t(r)][3]);
    return out;
  }
  void Build() {
    // Cleared first, so a tick found afterwards was set by the build itself.
    ticked_.fill(false);
    BuildResourceList(ed_, filters_, ticked_, list_);
  }
  ResourceListFilters filters_;
  std::array<bool, kResClasses> ticked_{};
  ResourceList list_;
};

// Index 15 is X17 in octal. D10 is a 32-bit value, so D11 is not listed although it is marked as
// used, while C201 stays visible next to the 32-bit C200. D20 carries both pair flags and shows
// "R".
TEST_F(ResourceListTest, ListsUsedNumbersWithPairMarksAndDropsEmptyClasses) {
  DeviceDbState& d = ed_.devices;
  d.udtCompX[15].used = -1;
  d.udtCompX[15].wiring = QStringLiteral("limit switch");
  d.udtCompD0[10].used = -1;
  d.udtCompD0[11].used = -1;
  d.blnUsedD32[10] = true;
  d.udtCompD0[20].used = -1;
  d.blnUsedD32[20] = true;
  d.blnUsedDKind5[20] = true;
  d.udtCompC2[0].used = -1;  // C200: always 32-bit, hides nothing
  d.udtCompC2[1].used = -1;
  Build();
  EXPECT_EQ(Numbers(), (QStringList{"Number/Wire Info", "X17/limit switch", "", "Number/32-bit", "C200/*",
                                    "C201/*", "", "Number/32-bit", "D10/*", "D20/R", ""}));
  EXPECT_TRUE(list_.isHeading[0]);
  // Class rows count from 1: the X heading lies at index 0 and is recorded as row 1.
  EXPECT_EQ(list_.intResClassRow[0], 1);
  EXPECT_FALSE(filters_.blnResClassOn[1]) << "Y without a used number is switched off";
  EXPECT_TRUE(ticked_[6]);

  // A ticked class without numbers keeps its heading and empty row.
  ticked_.fill(false);
  ticked_[1] = true;
  // The first build switched Y off, so the filter has to be set again along with the box.
  filters_.blnResClassOn[1] = true;
  BuildResourceList(ed_, filters_, ticked_, list_);
  EXPECT_EQ(Numbers().mid(0, 5), (QStringList{"Number/Wire Info", "X17/limit switch", "", "Number/Wire Info", ""}));

  d.udtCompX[15].nickname = QStringLiteral("Limit\r\nleft");
  BuildResourceList(ed_, filters_, ticked_, list_);
  EXPECT_TRUE(ResourceListFileBytes(list_).startsWith(
      "Number\tNickname\tComment\tWire Info\t\r\nX17\tLimitleft\t\tlimit switch\t\r\n\t\t\t\t\r\n"));
}

TEST_F(ResourceListTest, RangeEntriesNeedTwoAscendingParts) {
  struct Case {
    int cls;
    const char* text;
    bool taken;
    const char* shown;
  };
  // Equal, descending, single or threefold parts are refused and leave the full range. An upper
  // bound beyond the class is cut: 5-99999 becomes 5-255 for T. X is read in octal, so 0-18 ends
  // at X1, as 8 is no octal digit.
  const Case cases[] = {
      {4, "10-10", false, "0-255"},  {4, "100-20", false, "0-255"}, {4, "5-99999", true, "5-255"},
      {0, "0-18", true, "0-1"},      {0, "0-8", true, "0-177"},     {6, "0-9999", true, "0-9255"},
      {3, "7", false, "0-999"},      {5, "3-4-5", false, "0-255"},
  };
  for (const Case& c : cases) {
    // Restores the full ranges, so that a refused text shows the default and not the range of the
    // previous case.
    PrintInfoInit(ed_, filters_);
    EXPECT_EQ(ApplyResourceRange(ed_, filters_, c.cls, QString::fromLatin1(c.text)), c.taken) << c.text;
    EXPECT_EQ(ResourceRangeText(filters_, c.cls), QString::fromLatin1(c.shown)) << c.text;
  }
}

// --- The resource usage map --------------------------------------------------

class UsageMapTest : public CrossRefTest {
 protected:
  void SetUp() override {
    CrossRefTest::SetUp();
    // Committing the map writes undo records, so each test begins with an empty history.
    ResetUndo(ed_);
  }
  void Model(int32_t code) {
    ed_.model.lngPlcType = code;
    SetPlcType(ed_, code);
  }
  UsageMapState s_;
};

// Checks labels, visible lamps and scrolling for five combinations of class and model, then the
// reversed order. At most 26 rows show at once.
TEST_F(UsageMapTest, LampGridLayoutsFollowClassAndModel) {
  struct Case {
    int32_t model;
    int cls;
    bool ms8;
    int rowsShown;
    int visibleLamps;
    bool scroll;
    int scrollMax;
    const char* firstLeft;
    const char* firstRight;
    const char* lastLeft;
    const char* lastRight;
  };
  // In the second case row 26 starts at lamp 25 * 8 = 200, which is Y310 in octal, and a scroll
  // maximum of 38 means 38 + 26 = 64 rows. T has 256 lamps in rows of ten, so its 26th row ends
  // after six, at T255; the scroll bar is visible there with nothing to scroll.
  const Case cases[] = {
      {kModelKY0, 0, false, 8, 64, false, 0, "X0", "X7", "X70", "X77"},
      {kModelR, 1, false, 26, 208, true, 38, "Y0", "Y7", "Y310", "Y317"},
      {kModelKY1, 4, false, 26, 256, true, 0, "T0", "T9", "T250", "T255"},
      {kModelKY1, 7, false, 26, 256, true, 0, "M9000", "M9009", "M9250", "M9255"},
      {kModelKY1, 2, true, 26, 208, true, 614, "M0", "M7", "M200", "M207"},
  };
  for (const Case& c : cases) {
    Model(c.model);
    LoadUsageMap(ed_, s_);
    // Set after loading and before the class is selected, so the layout is made with it.
    s_.chkMS8 = c.ms8;
    SelectUsageClass(ed_, s_, c.cls);
    const LampGridView v = PaintLampGrid(ed_, s_);
    EXPECT_EQ(s_.intLampRowsShown, c.rowsShown) << c.cls;
    EXPECT_EQ(std::count(v.visible.begin(), v.visible.end(), true), c.visibleLamps) << c.cls;
    EXPECT_EQ(v.scrollVisible, c.scroll) << c.cls;
    EXPECT_EQ(v.scrollMax, c.scrollMax) << c.cls;
    EXPECT_EQ(v.leftLabel[0], QString::fromLatin1(c.firstLeft));
    EXPECT_EQ(v.rightLabel[0], QString::fromLatin1(c.firstRight));
    EXPECT_EQ(v.leftLabel[size_t(c.rowsShown - 1)], QString::fromLatin1(c.lastLeft));
    EXPECT_EQ(v.rightLabel[size_t(c.rowsShown - 1)], QString::fromLatin1(c.lastRight));
    EXPECT_EQ(v.orderCaption, GetResText(s_.intLampsPerRow == 10 ? kTextSeq0To9 : kTextSeq0To7));
  }
  // Reversed order: row 0 reads X7 .. X0, headers from 7 down to 0.
  Model(kModelKY0);
  LoadUsageMap(ed_, s_);
  s_.chkOrder07 = true;
  SelectUsageClass(ed_, s_, 0);
  const LampGridView v = PaintLampGrid(ed_, s_);
  EXPECT_EQ(v.leftLabel[0], QStringLiteral("X7"));
  EXPECT_EQ(v.column[0], 7);
  EXPECT_EQ(v.header[0], 7);
  // Eight lamps a row use headers 0 to 7, so the ninth header is hidden.
  EXPECT_FALSE(v.headerVisible[8]);
}

// Edits the 32-bit D class by range and by click. A pair covers two words, so the range 10 to 15
// assigns D10, D12 and D14, while the lamps of the odd numbers are coloured along with them.
TEST_F(UsageMapTest, ClicksAndRangesEditOnlyTheWorkingCopies) {
  DeviceDbState& d = ed_.devices;
  LoadUsageMap(ed_, s_);
  s_.usedWork[9][20] = true;  // D20 used as a 32-bit value
  SelectUsageClass(ed_, s_, 9);  // D32
  // Join D10..D15 in D32: D10, D12 and D14.
  ASSERT_TRUE(ApplyManualRange(ed_, s_, QStringLiteral("10"), QStringLiteral("15"), true));
  for (int n = 10; n <= 15; ++n) EXPECT_EQ(s_.work[9][size_t(n)], n % 2 == 0) << n;
  LampGridView v = PaintLampGrid(ed_, s_);
  EXPECT_EQ(v.color[10], ed_.start.lngColorAssigned);
  EXPECT_EQ(v.color[11], ed_.start.lngColorAssigned) << "the pair's second word";
  EXPECT_EQ(v.color[20], ed_.start.lngColorUsed);
  EXPECT_EQ(v.color[21], ed_.start.lngColorUsed);
  // A used number not assigned: a click changes nothing.
  ToggleLampAssign(ed_, s_, 20);
  EXPECT_FALSE(s_.work[9][20]);
  // The last D number cannot take a D32 assignment.
  s_.intClassFirstRow[9] = 794;
  SelectUsageClass(ed_, s_, 9);
  ToggleLampAssign(ed_, s_, 8191 - 794 * 10);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextNoD32Assign));
  // A bad range is refused and changes nothing.
  SelectUsageClass(ed_, s_, 8);
  EXPECT_FALSE(ApplyManualRange(ed_, s_, QStringLiteral("5"), QString(), true)) << "special D below 9000";

  // Nothing reached the tables; Cancel leaves the editor as it was.
  EXPECT_FALSE(d.blnAssignD32[10]);
  EXPECT_FALSE(d.blnUsedD32[20]);
}

// Changes two classes, commits once and expects a single Undo to restore both. The second part
// commits a class whose change has cancelled itself out.
TEST_F(UsageMapTest, OkWritesOneUndoGroupThatUndoTakesBack) {
  DeviceDbState& d = ed_.devices;
  d.blnAssignX[3] = true;
  LoadUsageMap(ed_, s_);
  SelectUsageClass(ed_, s_, 0);
  ToggleLampAssign(ed_, s_, 3);  // X3 taken away
  ToggleLampAssign(ed_, s_, 5);  // X5 assigned
  SelectUsageClass(ed_, s_, 2);
  ApplyManualRange(ed_, s_, QStringLiteral("100"), QStringLiteral("101"), true);
  // Both flags are cleared first, so that finding them set later proves the commit set them.
  ed_.doc.blnModified = false;
  ed_.devices.blnRebuildUsedComps = false;
  ASSERT_TRUE(CommitAssignWork(ed_, s_));
  EXPECT_FALSE(d.blnAssignX[3]);
  EXPECT_TRUE(d.blnAssignX[5]);
  EXPECT_TRUE(d.blnAssignM[100]);
  EXPECT_TRUE(d.blnAssignM[101]);
  EXPECT_TRUE(ed_.doc.blnModified);
  EXPECT_TRUE(ed_.devices.blnRebuildUsedComps);
  // One call has to bring back X3 and remove X5, M100 and M101, which holds only if all the
  // changes share one group.
  Undo(ed_);
  EXPECT_TRUE(d.blnAssignX[3]);
  EXPECT_FALSE(d.blnAssignX[5]);
  EXPECT_FALSE(d.blnAssignM[100]);
  EXPECT_FALSE(d.blnAssignM[101]);

  // Clicking a lamp twice changes no table: OK still counts the class as
  // changed but writes no undo record.
  UsageMapState again;
  LoadUsageMap(ed_, again);
  SelectUsageClass(ed_, again, 4);
  ToggleLampAssign(ed_, again, 7);
  ToggleLampAssign(ed_, again, 7);
  EXPECT_TRUE(CommitAssignWork(ed_, again));
  EXPECT_FALSE(d.blnAssignT[7]);
}

}  // namespace
