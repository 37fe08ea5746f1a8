// Used-device scan on fixture grids.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/roles.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/roles.h"
#include "editor/instructions/tests/checkfixture.h"
#include "editor/instructions/usedscan.h"

namespace {

// The main window's status bar and trace, and the compare contacts of the
// ladder editing, as the scan sees them.
struct ScanForward : StatusSink, TraceSink, CompareContacts {
  // Texts in the order shown, so tests can compare the whole sequence.
  QStringList status;
  QStringList errors;
  // Compare contacts: head column 0 of the listed rows, five cells wide.
  std::vector<int> compareRows;
  bool compare32 = true;
  QString compareText;

  void ShowStatusBar(const QString& text) override { status << text; }
  void StartStatusTimer(int) override {}
  QString GetTraceText() override { return QString(); }
  void ShowErrorAndTrace(const QString& text) override { errors << text; }
  // Columns 0 to 4 of a listed row belong to the contact; elsewhere head keeps the caller's value
  // and the result is false.
  bool CompareContactHead(int16_t column, int16_t row, int16_t& head) override {
    for (int r : compareRows) {
      if (r == row && column <= 4) {
        head = 0;
        return true;
      }
    }
    return false;
  }
  bool IsCompareContact32(int16_t, int16_t) override { return compare32; }
  QString CompareContactText(int16_t, int16_t) override { return compareText; }
};

class UsedScanTest : public CheckTest {
 protected:
  void SetUp() override {
    CheckTest::SetUp();
    Wire();
  }
  // Points the roles the scan calls at fwd_. Tests call it again after Model() and before the next
  // scan, so the texts still arrive here.
  void Wire() {
    ed_->roles.status = &fwd_;
    ed_->roles.trace = &fwd_;
    ed_->roles.compareContacts = &fwd_;
  }
  // The old length is the index of the new row, so the first call returns 0 and leaves a length of
  // 1.
  int AddRow() { return ed_->ladder.intLadderLength++; }
  // Code O makes a coil with an optional setting in instruction; code U makes a box whose
  // instruction holds the mnemonic or the whole line.
  int Output(char code, const QString& operand, const QString& instruction) {
    const int row = AddRow();
    typLadderRow& cell = ed_->ladder.udtOcfCells[row];
    cell.code = static_cast<int16_t>(code);
    cell.operand = operand;
    cell.instruction = instruction;
    return row;
  }
  int Box(const QString& instruction) { return Output('U', "", instruction); }
  // Does not lengthen the ladder, so the row has to come from Output, Box or AddRow; the scan
  // reads no row past the length.
  void Contact(int column, int row, const QString& text, char code = 'A') {
    typLadderCell& c = ed_->ladder.udtContactCells[column][row];
    c.code = static_cast<int16_t>(code);
    c.component = text;
  }
  void Scan() {
    // Without the stale flag RebuildUsedComps returns at once.
    ed_->devices.blnRebuildUsedComps = true;
    RebuildUsedComps(*ed_);
  }
  // The record of a device is marked used.
  bool Used(const QString& device) {
    // The read leaves its answer in the shared device state, which is fetched from there right
    // away.
    AccessCompRecord(*ed_, "Read", device);
    return ed_->devices.blnCompAssigned;
  }
  DeviceDbState& db() { return ed_->devices; }

  ScanForward fwd_;
};

TEST_F(UsedScanTest, EmptyGridClearsTheFlagWithoutPercentages) {
  // A mark left from before the scan, to show that it is cleared even when the ladder has no rows.
  db().udtCompX[3].used = -1;
  Scan();
  EXPECT_FALSE(db().blnRebuildUsedComps);
  EXPECT_EQ(fwd_.status, QStringList{"Creating Resource Using Table, please wait..."});
  EXPECT_FALSE(Used("X3"));
  EXPECT_EQ(ed_->checks.intScanResult, 0);
}

TEST_F(UsedScanTest, RunsOnlyWhenStale) {
  // The coil is in the grid from the start; what changes between the two halves is the stale flag.
  Output('O', "Y1", "");
  ed_->devices.blnRebuildUsedComps = false;
  RebuildUsedComps(*ed_);
  EXPECT_FALSE(Used("Y1"));
  EXPECT_TRUE(fwd_.status.isEmpty());
  Scan();
  EXPECT_TRUE(Used("Y1"));
}

TEST_F(UsedScanTest, ProgressCountsInTenths) {
  // Twenty rows give a step of (20 + 9) / 10 = 2, so a text appears at rows 0, 2, ... 18. The
  // names repeat after Y7, which does not matter to the count.
  for (int i = 0; i < 20; ++i) Output('O', QStringLiteral("Y%1").arg(i % 8), "");
  Scan();
  const QString head = "Creating Resource Using Table, please wait...";
  QStringList expected{head};
  // The tenth is followed by a literal 0%, so the first text ends in 00% and the last in 90%.
  for (int i = 0; i < 10; ++i) expected << head + QStringLiteral(" %1").arg(i) + "0%";
  EXPECT_EQ(fwd_.status, expected);
}

TEST_F(UsedScanTest, ContactsAndCoils) {
  // C235 implies its counting input X0; C244 below implies X0, X1 and X6. The constant K10 is no
  // device and must leave no mark.
  int row = Output('O', "C235", "K10");
  Contact(0, row, "X3");
  Contact(1, row, "M100");
  Output('O', "C244", "D100");
  Output('O', "T5", "K100");
  Output('O', "C100", "D20");
  Scan();
  for (const char* d : {"X3", "M100", "C235", "X0", "C244", "X1", "X6", "D100", "T5", "C100", "D20"})
    EXPECT_TRUE(Used(d)) << d;
  for (const char* d : {"X2", "X7", "K10", "K100"}) EXPECT_FALSE(Used(d)) << d;
  EXPECT_TRUE(db().blnUsedD32[100]);  // setting of a 32-bit counter
  EXPECT_FALSE(db().blnUsedD16[100]);
  EXPECT_FALSE(db().blnUsedD32[20]);
  EXPECT_TRUE(db().blnUsedD16[20]);
  EXPECT_TRUE(db().blnUsedC[235]);
  EXPECT_TRUE(db().blnUsedX[6]);
}

TEST_F(UsedScanTest, LabelsAndOutputBoxes) {
  // The hundreds digit of I100 names the input, so X1 is marked and X0 is not.
  Box("I100");
  Box("P10");
  Output('U', "M5", "SET");
  // RST takes its device from the operand field, so the counter record is marked although its
  // number is too high for the 32-bit array.
  Output('U', "C210", "RST");
  Output('U', "D30", "RST");
  Box("CMT");
  Scan();
  EXPECT_TRUE(Used("I100"));
  EXPECT_TRUE(Used("X1"));
  EXPECT_TRUE(Used("P10"));
  EXPECT_FALSE(Used("X0"));
  EXPECT_TRUE(Used("M5"));
  EXPECT_TRUE(Used("C210"));
  EXPECT_FALSE(db().blnUsedC32[210]);  // only C0..C200 carry the 32-bit mark
  EXPECT_TRUE(Used("D30"));
  EXPECT_TRUE(db().blnUsedD16[30]);
  EXPECT_EQ(ed_->checks.intScanResult, 0);
  EXPECT_TRUE(fwd_.errors.isEmpty());
}

TEST_F(UsedScanTest, BitGroupsAndIndexes) {
  Box("MOV K4X10 D0");
  Scan();
  // K4 means 4 * 4 = 16 bits. X10 is octal for 8, so the run is 8 to 23, that is X10 to X27, and
  // X30 (24) lies just outside.
  for (int x = 8; x <= 23; ++x) EXPECT_TRUE(Used(QStringLiteral("X%1").arg(x, 0, 8))) << x;
  EXPECT_FALSE(Used("X30"));
  EXPECT_FALSE(Used("X7"));
  EXPECT_TRUE(Used("D0"));
  EXPECT_TRUE(db().blnUsedD16[0]);

  // Resetting the length makes the next Box overwrite row 0, so the earlier instruction drops out
  // of the scan.
  ed_->ladder.intLadderLength = 0;
  Box("MOV K4X10V1 D0");
  Scan();
  EXPECT_TRUE(Used("X10"));
  // With an index register only the base X10 is marked, not the sixteen bits behind it.
  EXPECT_FALSE(Used("X11"));
  EXPECT_FALSE(Used("X27"));
  // V1 is also the special register D9181 + 2 * 1 = D9183.
  EXPECT_TRUE(Used("D9183"));
  EXPECT_TRUE(ed_->devices.udtCompV[1].used);
  EXPECT_TRUE(Used("D0"));
  EXPECT_TRUE(db().blnUsedDSpecial16[183]);

  ed_->ladder.intLadderLength = 0;
  Box("MOV D10Z2 D20");
  Scan();
  EXPECT_TRUE(Used("D10"));
  // Z2 maps to D9180 + 2 * 2 = D9184.
  EXPECT_TRUE(Used("D9184"));
  EXPECT_TRUE(Used("D20"));
  EXPECT_TRUE(db().blnUsedD16[10]);
  EXPECT_TRUE(db().blnUsedDSpecial16[184]);
}

TEST_F(UsedScanTest, WordMarksOfThirtyTwoBitAndFloatingPoint) {
  Box("MUL D0 D2 D4");
  Box("DMUL D10 D12 D14");
  Box("DMOV D100 D110");
  Box("FLT D200 D210");
  Box("DEBCD D300 D310");
  Box("HOUR K100 D500 Y0");
  Box("DHOUR K100 D600 Y1");
  Scan();
  // A 16-bit MUL still writes a 32-bit product, so D4 gets the pair mark; DMUL writes 64 bits,
  // marked as the pairs D14 and D16.
  EXPECT_TRUE(db().blnUsedD32[4]);
  EXPECT_TRUE(db().blnUsedD32[14]);
  EXPECT_TRUE(db().blnUsedD32[16]);
  EXPECT_TRUE(db().blnUsedD32[100]);
  EXPECT_TRUE(db().blnUsedD32[110]);
  EXPECT_TRUE(Used("D100"));
  EXPECT_TRUE(Used("D110"));
  // For a 32-bit pair the record of the low word alone is marked; D101 is covered by the pair mark
  // on D100.
  EXPECT_FALSE(Used("D101"));
  EXPECT_FALSE(Used("D111"));
  EXPECT_TRUE(db().blnUsedD32[210]);
  EXPECT_TRUE(db().blnUsedDKind5[210]);
  // FLT writes kFloatIeee, which sets the Kind5 mark without the Real mark; the decimal result of
  // DEBCD below sets both.
  EXPECT_FALSE(db().blnUsedDReal[210]);
  EXPECT_TRUE(db().blnUsedD32[310]);
  EXPECT_TRUE(db().blnUsedDKind5[310]);
  EXPECT_TRUE(db().blnUsedDReal[310]);
  // EBCD exists in 32-bit forms only; a decimal floating-point operand of
  // a 16-bit instruction is a plain word.
  MarkOperandUsed(*ed_, false, "D410", 1, kFloatDecimal);
  EXPECT_TRUE(db().blnUsedD16[410]);
  EXPECT_FALSE(db().blnUsedD32[410]);
  EXPECT_FALSE(db().blnUsedDReal[410]);
  // HOUR keeps its hours in D500 and the seconds in D501. DHOUR needs the pair D600/D601 for the
  // hours, which moves the seconds to D602.
  EXPECT_TRUE(db().blnUsedD16[500]);
  EXPECT_TRUE(db().blnUsedD16[501]);
  EXPECT_FALSE(db().blnUsedD32[500]);
  EXPECT_TRUE(db().blnUsedD32[600]);
  EXPECT_TRUE(db().blnUsedD16[602]);
  EXPECT_FALSE(db().blnUsedD16[601]);
}

TEST_F(UsedScanTest, CompareContact32) {
  int row = Output('O', "Y0", "");
  // The five cells of this row now form one contact. The scan takes the operands from compareText
  // at the head, not from the cell texts.
  fwd_.compareRows = {row};
  fwd_.compareText = "D= D0 D10";
  Contact(0, row, "D=", 134);
  Contact(1, row, "D0", 183);
  Contact(2, row, " ", 184);
  Contact(3, row, "D10", 185);
  Contact(4, row, " ", 186);
  Scan();
  EXPECT_TRUE(db().blnUsedD32[0]);
  EXPECT_TRUE(db().blnUsedD32[10]);
  EXPECT_TRUE(Used("D0"));
  EXPECT_TRUE(Used("D10"));
  EXPECT_FALSE(Used("D1"));
  EXPECT_FALSE(Used("D11"));

  // Without compare contacts on the model the cells are plain contacts.
  Model(kModelR);
  Wire();
  Scan();
  // The cells are unchanged; the rebuild has cleared the pair marks and nothing sets them again.
  EXPECT_FALSE(db().blnUsedD32[0]);
  EXPECT_TRUE(Used("D0"));
  EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(UsedScanTest, BrokenInstructionStopsTheScan) {
  // The last operand is a single character, which the scan takes as a sign of a damaged line.
  Box("MOV K1 D");
  Output('O', "Y3", "");
  Scan();
  EXPECT_EQ(ed_->checks.intScanResult, -1);
  EXPECT_EQ(fwd_.errors, QStringList{"Maybe File was broken! (Set_blnUsing_Comp_Function, Y=0 MOV K1 D)"});
  // The coil in the row after the broken one is never reached.
  EXPECT_FALSE(Used("Y3"));
  // The flag is cleared after a failed scan too, so the failure has to be read from intScanResult.
  EXPECT_FALSE(db().blnRebuildUsedComps);
}

TEST_F(UsedScanTest, ImpliedSpecialDevices) {
  Box("PLSY K100 K100 Y1");
  Box("DRVI K100 K100 Y2 D0");
  Box("LIR K0 K1");
  Box("RS D0 K5 D10 K3");
  Scan();
  EXPECT_TRUE(Used("D9142"));  // Y1's pulse count
  EXPECT_TRUE(db().blnUsedDSpecial32[142]);
  EXPECT_FALSE(Used("D9136"));  // KY1 counts no total
  // DRVI drives Y2: its position pair is D9140 + 2 * 2 = D9144, and its flags are M9145 + 2 =
  // M9147 and M9149 + 2 = M9151.
  EXPECT_TRUE(Used("D9144"));
  EXPECT_TRUE(Used("M9147"));
  EXPECT_TRUE(Used("M9151"));
  EXPECT_TRUE(Used("D9149"));
  EXPECT_TRUE(db().blnUsedDSpecial16[149]);
  EXPECT_TRUE(db().blnUsedDSpecial32[150]);
  EXPECT_TRUE(Used("Y2"));
  // Comes from LIR with channel K1, which takes Y2, Y3, Y6 and Y7 with their flags and position
  // pairs.
  EXPECT_TRUE(Used("Y7"));
  EXPECT_TRUE(Used("M9152"));
  EXPECT_TRUE(db().blnUsedDSpecial32[146]);
  EXPECT_TRUE(Used("M9124"));
  // RS reads its lengths from the constants: K5 from D0 covers D0 to D4, and K3 from D10 covers
  // D10 to D12.
  for (int d = 0; d <= 4; ++d) EXPECT_TRUE(Used(QStringLiteral("D%1").arg(d))) << d;
  for (int d = 10; d <= 12; ++d) EXPECT_TRUE(Used(QStringLiteral("D%1").arg(d))) << d;

  Model(kModelKY0);
  Wire();
  ed_->ladder.intLadderLength = 0;
  Box("PLSY K100 K100 Y1");
  Scan();
  EXPECT_TRUE(Used("D9136"));
  EXPECT_TRUE(db().blnUsedDSpecial32[136]);
}

TEST_F(UsedScanTest, OperandMarksDirect) {
  // A special register is stored under its number less 9000, so D9010 has index 10.
  MarkOperandUsed(*ed_, true, "D9010", 1, kFloatPlain);
  EXPECT_TRUE(db().blnUsedDSpecial32[10]);
  MarkOperandUsed(*ed_, false, "D9011", 1, kFloatPlain);
  EXPECT_TRUE(db().blnUsedDSpecial16[11]);
  MarkOperandUsed(*ed_, true, "T5", 1, kFloatPlain);
  EXPECT_TRUE(db().blnUsedT32[5]);
  MarkOperandUsed(*ed_, false, "T6", 1, kFloatPlain);
  // Timers have a 32-bit array here but no 16-bit one, so a 16-bit use leaves no mark.
  EXPECT_FALSE(db().blnUsedT32[6]);
  MarkOperandUsed(*ed_, true, "C200", 1, kFloatPlain);
  EXPECT_TRUE(db().blnUsedC32[200]);
  MarkOperandUsed(*ed_, true, "C201", 1, kFloatPlain);
  EXPECT_FALSE(db().blnUsedC32[201]);
  MarkOperandUsed(*ed_, true, "Z1", 1, kFloatPlain);
  // Z1 has index 180 + 2 * 1 = 182. In 32-bit use V1 is the other half of the pair, so its record
  // is marked as well.
  EXPECT_TRUE(db().blnUsedDSpecial32[182]);
  EXPECT_TRUE(db().udtCompV[1].used);
  MarkOperandUsed(*ed_, false, "Z2", 1, kFloatPlain);
  EXPECT_TRUE(db().blnUsedDSpecial16[184]);
  MarkOperandUsed(*ed_, false, "V2", 1, kFloatPlain);
  EXPECT_TRUE(db().blnUsedDSpecial16[185]);
  // A kFloatIeee operand steps in pairs even in a 16-bit instruction: a count of 3 from D0 touches
  // 0 and 2 and skips 1.
  MarkOperandUsed(*ed_, false, "D0", 3, kFloatIeee);
  EXPECT_TRUE(db().blnUsedD32[0]);
  EXPECT_TRUE(db().blnUsedD32[2]);
  EXPECT_FALSE(db().blnUsedD16[1]);
  // Runs past the end of the arrays stop there.
  MarkOperandUsed(*ed_, true, "D8190", 10, kFloatPlain);
  EXPECT_TRUE(db().blnUsedD32[8190]);
  // From here on the numbers lie beyond the arrays, for example D9300 at index 300. There is
  // nothing to expect except that the calls return.
  MarkOperandUsed(*ed_, false, "D9300", 1, kFloatPlain);
  MarkOperandUsed(*ed_, false, "V40", 1, kFloatPlain);
  MarkOperandUsed(*ed_, true, "Z40", 1, kFloatPlain);
  MarkOperandUsed(*ed_, true, "T300", 1, kFloatPlain);
}

TEST_F(UsedScanTest, HighSpeedCounterInputsAndInterrupts) {
  // Each digit of inputs is one X number; an empty text means the counter has no fixed inputs.
  const struct {
    const char* counter;
    const char* inputs;
  } cases[] = {{"C235", "0"},  {"C240", "5"},   {"C241", "01"},  {"C242", "23"},   {"C243", "45"},
               {"C244", "016"}, {"C245", "237"}, {"C246", "01"}, {"C247", "012"},  {"C248", "345"},
               {"C249", "0126"}, {"C250", "3457"}, {"C251", "01"}, {"C252", "012"}, {"C253", "345"},
               {"C254", "0126"}, {"C255", "3457"}, {"C234", ""},  {"C200", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    // Marks add up, so without this the inputs of the counter before would show in this case.
    ClearAllCompUsedFlags(*ed_);
    MarkHighSpeedCounterInputs(*ed_, c.counter);
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(Used(QStringLiteral("X%1").arg(x)), QString(c.inputs).contains(QString::number(x))) << x;
  }
  for (const char* label : {"I000", "I001", "I501"}) {
    ClearAllCompUsedFlags(*ed_);
    MarkInterruptInput(*ed_, label);
    EXPECT_TRUE(Used(QStringLiteral("X%1").arg(QString(label).mid(1, 1)))) << label;
  }
}

TEST_F(UsedScanTest, FloatKinds) {
  // In function 129 the kind changes with the position: operand 1 is a float, operand 2 an
  // integer. 139 is the last number of the float block, so 140 is plain.
  const struct {
    int fn, p;
    int16_t kind;
  } cases[] = {{118, 2, 6}, {118, 1, 5}, {119, 1, 6}, {119, 2, 5}, {110, 1, 5}, {128, 3, 5}, {129, 1, 5},
               {129, 2, 0}, {130, 1, 5}, {139, 2, 5}, {140, 1, 0}, {49, 2, 5},  {49, 1, 0},  {12, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(OperandFloatKind(c.fn, c.p), c.kind) << c.fn << " " << c.p;
  // MULP matches by its first three letters; DMUL begins with DMU and is left to the operand
  // lists, which mark its two pairs.
  EXPECT_TRUE(IsMulProductOperand({"MULP", "D0", "D2", "D4"}, 3));
  EXPECT_FALSE(IsMulProductOperand({"MUL", "D0", "D2", "D4"}, 2));
  EXPECT_FALSE(IsMulProductOperand({"DMUL", "D0", "D2", "D4"}, 3));
}

}  // namespace
