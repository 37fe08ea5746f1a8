// The file-register plan: cell texts, typed values, formats, insert and
// delete inside the units, the unit choice and the hand-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/memory/fileregplan.h"
#include "editor/memory/tests/regtables.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

class FileRegPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    LoadFrWorkingCopy(wc, ed->project);
  }
  typFileReg& R(int n) { return wc.regs[size_t(n)]; }
  std::string W(int n) { return std::string(R(n).width.data(), 2); }
  std::unique_ptr<Editor> ed;
  FrWorkingCopy wc;
  msgbox::ScriptedSink sink;
};

TEST_F(FileRegPlanTest, SixteenBitValues) {
  struct Case {
    const char* text;
    int16_t value;
    char kind;
    const char* shown;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {"HFFFF", -1, 'H', "HFFFF", nullptr},
      {"h1f", 31, 'H', "H001F", nullptr},
      {"-1", -1, 'D', "-1", nullptr},
      {"255", 255, 'D', "255", nullptr},
      {"40000", 32767, 'D', "32767", "Over 32767! (40000)"},
      {"-40000", -32768, 'D', "-32768", "Over -32768! (-40000)"},
      // Prefixed texts that the entry check lets through are read, not
      // stored as 0.
      {"K123", 123, 'D', "123", nullptr},
      {"k-5", -5, 'D', "-5", nullptr},
      {"B101", 5, 'D', "5", nullptr},
      {"B1111111111111111", -1, 'D', "-1", nullptr},
  };
  for (const auto& c : cases) {
    sink.boxes.clear();
    SetFR16(wc, 1200, c.text);
    EXPECT_EQ(R(1200).value, c.value) << c.text;
    EXPECT_EQ(R(1200).kind, c.kind) << c.text;
    EXPECT_EQ(FrText16(wc, 1200), c.shown) << c.text;
    if (c.message) {
      ASSERT_EQ(sink.boxes.size(), 1) << c.text;
      EXPECT_EQ(sink.boxes[0].text, c.message);
    } else {
      EXPECT_TRUE(sink.boxes.isEmpty()) << c.text;
    }
  }
  EXPECT_TRUE(wc.modified);
}

TEST_F(FileRegPlanTest, ThirtyTwoBitValues) {
  SetFR32(wc, 1000, "H12345678");
  EXPECT_EQ(R(1000).value, 0x5678);
  EXPECT_EQ(R(1001).value, 0x1234);
  EXPECT_EQ(R(1000).kind, 'H');
  EXPECT_EQ(R(1001).kind, 'H');
  EXPECT_EQ(W(1000), "LL");
  EXPECT_EQ(W(1001), "LH");
  EXPECT_EQ(FrText32(wc, 1000), "H12345678");

  SetFR32(wc, 1002, "-1");
  EXPECT_EQ(R(1002).value, -1);
  EXPECT_EQ(R(1003).value, -1);
  EXPECT_EQ(FrText32(wc, 1002), "-1");

  // A real pair: the empty pattern FFFFFFFF shows in hex; 1.5 is 3FC00000.
  SetFrCellKind(wc, 'R', {1004}, FrCellWidth::Pair);
  EXPECT_EQ(FrText32(wc, 1004), "HFFFFFFFF");
  SetFR32(wc, 1004, "1.5");
  EXPECT_EQ(R(1004).value, 0);
  EXPECT_EQ(R(1005).value, 0x3FC0);
  EXPECT_EQ(FrText32(wc, 1004), "1.5");
  // The 16-bit grid shows both words of a real pair in hex.
  EXPECT_EQ(FrText16(wc, 1005), "H3FC0");
  // Beyond the single-precision range: the warning and 0.
  sink.boxes.clear();
  SetFR32(wc, 1004, "1E40");
  EXPECT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(R(1005).value, 0);

  SetFR32(wc, 1006, "K100000");
  EXPECT_EQ(FrText32(wc, 1006), "100000");
  SetFR32(wc, 1006, "B11");
  EXPECT_EQ(FrText32(wc, 1006), "3");
  SetFR32(wc, 1006, "2.5");  // rounds half to even
  EXPECT_EQ(FrText32(wc, 1006), "2");

  // An odd register has no pair; registers outside the table are refused.
  const auto before = wc.regs;
  SetFR32(wc, 1007, "5");
  SetFR32(wc, 8064, "5");
  SetFR16(wc, 8065, "5");
  SetFR16(wc, -1, "5");
  EXPECT_TRUE(SameRegs(wc.regs, before));
  EXPECT_EQ(FrText16(wc, 8065), "");
  EXPECT_EQ(FrText32(wc, 1007), "");
}

TEST_F(FileRegPlanTest, SixteenBitWriteSplitsOnlyItsPair) {
  SetFR32(wc, 1000, "H12345678");
  SetFR32(wc, 1002, "H0000FFFF");
  SetFR16(wc, 1001, "7");
  EXPECT_EQ(W(1000), "W_");
  EXPECT_EQ(W(1001), "W_");
  EXPECT_EQ(R(1000).value, 0x5678);  // the other word keeps its value and kind
  EXPECT_EQ(R(1000).kind, 'H');
  EXPECT_EQ(W(1002), "LL");
  EXPECT_EQ(W(1003), "LH");
}

TEST_F(FileRegPlanTest, CellKinds) {
  SetFrCellKind(wc, 'R', {1000}, FrCellWidth::Pair);
  // Dec on the low word's 16-bit cell: the high word keeps kind R as a word.
  SetFrCellKind(wc, 'D', {1000}, FrCellWidth::Word);
  EXPECT_EQ(R(1000).kind, 'D');
  EXPECT_EQ(R(1001).kind, 'R');
  EXPECT_EQ(W(1000), "W_");
  EXPECT_EQ(W(1001), "W_");
  EXPECT_EQ(FrText16(wc, 1001), "HFFFF");
  // Real is a format of pairs only.
  SetFrCellKind(wc, 'R', {1010}, FrCellWidth::Word);
  EXPECT_EQ(R(1010).kind, 'D');
  // Values never change.
  SetFR16(wc, 1020, "300");
  SetFrCellKind(wc, 'H', {1020, 1021}, FrCellWidth::Word);
  EXPECT_EQ(R(1020).value, 300);
  EXPECT_EQ(FrText16(wc, 1020), "H012C");
  SetFrCellKind(wc, 'H', {1022}, FrCellWidth::Pair);
  EXPECT_EQ(W(1022), "LL");
  EXPECT_EQ(W(1023), "LH");
  EXPECT_EQ(R(1023).kind, 'H');
}

TEST_F(FileRegPlanTest, InsertAndDeleteStayInsideTheUnits) {
  wc.units = 1;
  for (int n = 1000; n <= 1501; ++n) R(n).value = static_cast<int16_t>(n);
  R(1000).kind = 'H';
  InsertFrCell(wc, 1000, 1);
  EXPECT_EQ(R(1000).value, -1);
  EXPECT_EQ(R(1000).kind, 'H');  // the new cell keeps its format
  EXPECT_EQ(R(1001).value, 1000);
  EXPECT_EQ(R(1499).value, 1498);  // 1499 was pushed out
  EXPECT_EQ(R(1500).value, 1500);  // the first register past the unit is untouched

  DeleteFrCell(wc, 1001, 2);
  EXPECT_EQ(R(1001).value, 1002);
  EXPECT_EQ(R(1497).value, 1498);
  EXPECT_EQ(R(1498).value, 1497);  // the last two keep their content
  EXPECT_EQ(R(1499).value, 1498);
  EXPECT_EQ(R(1500).value, 1500);

  // Deleting the last register of the units does not pull D1500 in.
  DeleteFrCell(wc, 1499, 1);
  EXPECT_EQ(R(1499).value, 1498);

  // No unit: nothing lies inside, nothing changes; neither do cells outside.
  const auto before = wc.regs;
  wc.units = 0;
  InsertFrCell(wc, 1000, 1);
  DeleteFrCell(wc, 1000, 1);
  wc.units = 1;
  InsertFrCell(wc, 1500, 1);
  InsertFrCell(wc, 999, 1);
  DeleteFrCell(wc, 0, 2);
  EXPECT_TRUE(SameRegs(wc.regs, before));
  EXPECT_EQ(FrLastRegOfUnits(14), 7999);
  EXPECT_EQ(FrLastRegOfUnits(0), 999);
}

TEST_F(FileRegPlanTest, UnitText) {
  struct Case {
    const char* text;
    int16_t max;
    bool ok;
    int16_t units;
    const char* message;
  };
  const Case cases[] = {
      {"", 14, false, 3, nullptr},
      {"abc", 14, false, 2, "Must be number."},
      {"inf", 14, false, 2, "Must be number."},
      {"5x", 14, false, 2, "Must be number."},
      {"1e1", 14, true, 10, nullptr},
      {"15", 14, false, 2, "Must be [0..14]."},
      {"-1", 14, false, 2, "Must be [0..14]."},
      {"5", 14, true, 5, nullptr},
      {" 7 ", 14, true, 7, nullptr},
      // The limit is the model's: KW offers one unit.
      {"5", 1, false, 2, "Must be [0..1]."},
      {"1", 1, true, 1, nullptr},
  };
  for (const auto& c : cases) {
    wc.units = 3;
    sink.boxes.clear();
    EXPECT_EQ(CheckFrUnitText(wc, c.text, 2, c.max), c.ok) << c.text;
    EXPECT_EQ(wc.units, c.units) << c.text;
    if (c.message) {
      ASSERT_EQ(sink.boxes.size(), 1) << c.text;
      EXPECT_EQ(sink.boxes[0].text, c.message) << c.text;
    } else {
      EXPECT_TRUE(sink.boxes.isEmpty()) << c.text;
    }
  }
}

TEST_F(FileRegPlanTest, HandBack) {
  auto& m = ed->areas;
  struct Case {
    const char* name;
    int bmpUsed, bmpLast;
    int tabUsed, tabStart, tabLen;
    int units;
    std::initializer_list<int> answers;
    bool result;
    int boxes;
    bool bmpKept, tabKept;
  };
  const Case cases[] = {
      {"bitmap D1000-D1499 fits one unit", 1, 1499, 0, 1000, 0, 1, {}, true, 0, true, false},
      {"bitmap and no unit", 1, 1499, 0, 1000, 0, 0, {msgbox::Yes}, true, 1, false, false},
      {"bitmap kept: No", 1, 1499, 0, 1000, 0, 0, {msgbox::No}, false, 1, true, false},
      // A 498-word table at D1002 ends on D1499, inside one unit.
      {"table at D1002 fits", 0, 1499, 1, 1002, 498, 1, {}, true, 0, false, true},
      {"table at D1003 does not", 0, 1499, 1, 1003, 498, 1, {msgbox::Yes}, true, 1, false, false},
      {"Yes to the bitmap, No to the table", 1, 1600, 1, 1400, 200, 1, {msgbox::Yes, msgbox::No}, false, 2, false,
       true},
  };
  for (const auto& c : cases) {
    m.intBmpUsed = static_cast<int16_t>(c.bmpUsed);
    m.intBmpArea = {1000, static_cast<int16_t>(c.bmpLast)};
    m.intCommTabUsed = static_cast<int16_t>(c.tabUsed);
    m.intCommTabInst = 89;
    m.intCommTabStart = static_cast<int16_t>(c.tabStart);
    m.intCommTabLen = static_cast<int16_t>(c.tabLen);
    ed->project.intFileRegUnits = 9;
    ed->project.FileRegs[1000].value = 1;
    ed->doc.blnModified = false;
    LoadFrWorkingCopy(wc, ed->project);
    wc.units = static_cast<int16_t>(c.units);
    SetFR16(wc, 1000, "2");
    msgbox::ScriptedSink s;
    s.Answers(c.answers);
    EXPECT_EQ(CommitFrWorkingCopy(*ed, wc), c.result) << c.name;
    EXPECT_EQ(s.boxes.size(), c.boxes) << c.name;
    EXPECT_TRUE(s.errors.isEmpty()) << c.name;
    EXPECT_TRUE(ed->doc.blnModified) << c.name;  // changed whatever the answers
    EXPECT_EQ(m.intBmpUsed != 0, c.bmpKept && c.bmpUsed != 0) << c.name;
    EXPECT_EQ(m.intCommTabUsed != 0, c.tabKept) << c.name;
    if (c.result) {
      EXPECT_EQ(ed->project.intFileRegUnits, c.units) << c.name;
      EXPECT_EQ(ed->project.FileRegs[1000].value, 2) << c.name;
      EXPECT_FALSE(wc.modified) << c.name;
    } else {
      EXPECT_EQ(ed->project.intFileRegUnits, 9) << c.name;
      EXPECT_EQ(ed->project.FileRegs[1000].value, 1) << c.name;
      EXPECT_TRUE(wc.modified) << c.name;
    }
  }
  // The questions' texts and icons.
  m.intBmpUsed = 1;
  m.intBmpArea = {1000, 1499};
  m.intCommTabUsed = 1;
  m.intCommTabStart = 1000;
  m.intCommTabLen = 8;
  wc.units = 0;
  msgbox::ScriptedSink s;
  s.Answers({msgbox::Yes, msgbox::Yes});
  ASSERT_TRUE(CommitFrWorkingCopy(*ed, wc));
  ASSERT_EQ(s.boxes.size(), 2);
  EXPECT_EQ(s.boxes[0].text, GetResText(kTextBmpEditTooBig));
  EXPECT_TRUE(s.boxes[0].text.contains("\r\nDo you give up Bmp Edit?"));
  EXPECT_EQ(s.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(msgbox::ButtonsOf(s.boxes[0]), msgbox::YesNo);
  EXPECT_EQ(s.boxes[1].text, GetResText(kTextCommTableTooBig));
  EXPECT_EQ(s.boxes[1].Icon(), 0);
  EXPECT_EQ(m.intBmpArea[0], 1000);
  EXPECT_EQ(m.intBmpArea[1], 1499);
  EXPECT_EQ(m.intCommTabLen, 0);
  EXPECT_EQ(m.intCommTabStart, 1000);  // the start and instruction stay
}

}  // namespace

namespace {

TEST_F(FileRegPlanTest, ClipboardPaste) {
  // A grid of ten columns over one unit: rows 1..51, D1000..D1499.
  struct Case {
    const char* text;
    int row, col, cols;
    FrPaste result;
    std::vector<int> written;
  };
  constexpr FrPaste kPasted = FrPaste::Pasted, kNothing = FrPaste::NothingToPaste, kRows = FrPaste::PastTheRows,
                    kColumns = FrPaste::PastTheColumns;
  const Case cases[] = {
      {"1\t2\r\n3\r\n", 1, 9, 10, kPasted, {1008, 1009, 1018}},
      {"7\r\n", 2, 1, 8, kPasted, {1008}},
      {"9", 1, 1, 10, kNothing, {}},             // no complete row
      {"", 1, 1, 10, kNothing, {}},
      {"1\r\n", 0, 1, 10, kNothing, {}},         // the header row
      {"1\r\n", 1, 0, 10, kNothing, {}},         // the label column
      {"1\t2\r\n", 1, 10, 10, kColumns, {}},
      {"1\r\n1\t2\t3\r\n", 1, 9, 10, kColumns, {}},  // every row is checked
      {"1\r\n2\r\n", 50, 1, 10, kRows, {}},
      {"5\t6\t7\t8\t9\t10\r\n", 50, 5, 10, kPasted, {1494, 1495, 1496, 1497, 1498, 1499}},
      {"5\t6\t7\t8\t9\r\n", 63, 1, 8, kPasted, {1496, 1497, 1498, 1499}},  // cells past the units are left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    wc.units = 1;
    for (int n = 1000; n < 1600; ++n) R(n).value = -1;
    const int gridRows = (500 * wc.units + 7) / c.cols + 1;
    std::vector<int> written{4711};
    EXPECT_EQ(PasteFrClipboard(wc, QString::fromLatin1(c.text), c.row, c.col, c.cols, gridRows, written), c.result);
    EXPECT_EQ(written, c.written);
    for (int n = 1000; n < 1600; ++n) {
      if (std::find(written.begin(), written.end(), n) == written.end()) {
        EXPECT_EQ(R(n).value, -1) << n;
      }
    }
  }
  // A refused paste names its message; the others need none.
  EXPECT_EQ(FrPasteRefusalText(kRows), kTextOutRowRange);  // "Out of the Row's range!"
  EXPECT_EQ(FrPasteRefusalText(kColumns), kTextOutColumnRange);  // "Out of the Column's range!"
  EXPECT_EQ(FrPasteRefusalText(kPasted), 0);
  EXPECT_EQ(FrPasteRefusalText(kNothing), 0);
  // The cells are read as typed values are.
  std::vector<int> written;
  ASSERT_EQ(PasteFrClipboard(wc, QStringLiteral("H00FF\tK12\tB101\t-7\r\n"), 1, 1, 10, 51, written), FrPaste::Pasted);
  EXPECT_EQ(R(1000).value, 255);
  EXPECT_EQ(R(1000).kind, 'H');
  EXPECT_EQ(R(1001).value, 12);
  EXPECT_EQ(R(1002).value, 5);
  EXPECT_EQ(R(1003).value, -7);
  EXPECT_EQ(FrClipboardRows(QStringLiteral("a\tb\r\n\r\nc")), (std::vector<QStringList>{{"a", "b"}, {""}}));
}

}  // namespace
