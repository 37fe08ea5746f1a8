// The hold-area grid's model: the rows each model lists, the value texts of
// the image bytes and the store of typed values into the image.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/tables.h"
#include "editor/memory/holdareagrid.h"
#include "editor/monitor/monitorstate.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Checks how hold-area devices become grid rows and how texts move between cells and the PLC
// image, with no window involved. The fixture sets up an editor for one PLC model; tests set
// device flags in its database, ask for rows or store texts, then compare rows, image bytes and
// recorded message boxes. The database flags decide both which registers form pairs and how a
// typed text is encoded, so they must be set before the call under test. The paste-plan test at
// the end needs no editor, because the plan works on text and row numbers alone.
class HoldAreaModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    Use(kModelKY1);
  }
  // Can be called again within a test to switch the same editor to another model; it sets the
  // model field as well as calling SetPlcType.
  void Use(int32_t model) {
    ed->model.lngPlcType = model;
    SetPlcType(*ed, model);
  }
  QStringList Devices(const std::vector<HoldAreaRow>& rows) {
    QStringList out;
    for (const HoldAreaRow& r : rows) out << r.device;
    return out;
  }
  // Takes an absolute image address, not a device number, and does no bounds check. D registers
  // start at 7168 with two bytes each, so D7000 is at 7168 + 2 * 7000 = 21168.
  uint8_t Byte(int a) const { return ed->link.bytPlcImage[size_t(a)]; }
  std::unique_ptr<Editor> ed;
  msgbox::ScriptedSink sink;
};

// The row counts are written as sums of the device ranges listed. For KY1 the last term is the 512
// D registers, D7000 to D7511. Class 0 lists all classes; 1 to 5 are M, S, T, C and D.
TEST_F(HoldAreaModel, RowsOfEachModelAndClass) {
  struct Case {
    int32_t model;
    int showType;
    size_t rows;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {kModelKY1, 0, 2000 + 400 + 100 + 4 + 6 + 100 + 15 + 21 + 512, "M2000", "D7511"},
      {kModelKY0, 3, 10, "T246", "T255"},
      {kModelKY2, 4, 100 + 15 + 21, "C100", "C255"},
      {kModelR, 1, 3120, "M2000", "M5119"},
      {kModelR, 5, 1192, "D7000", "D8191"},
      {kModelKW, 0, 128 + 128 + 16 + 20 + 128, "M384", "D255"},
      {kModelKW, 2, 128, "S0", "S127"},
      {kModelKW, 3, 0, "", ""},
      {kModelKW, 4, 16 + 20, "C16", "C254"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " class " << c.showType);
    Use(c.model);
    const std::vector<HoldAreaRow> rows = HoldAreaRows(*ed, c.showType, true);
    // Must be an ASSERT: front() and back() below are undefined on an empty list.
    ASSERT_EQ(rows.size(), c.rows);
    if (rows.empty()) continue;
    EXPECT_EQ(rows.front().device, c.first);
    EXPECT_EQ(rows.back().device, c.last);
  }
  // The 32-bit counters carry the marker, the 16-bit ones none.
  Use(kModelKW);
  const std::vector<HoldAreaRow> c = HoldAreaRows(*ed, 4, true);
  EXPECT_EQ(c.front().marker, "");
  EXPECT_EQ(c.back().marker, "*");
}

TEST_F(HoldAreaModel, UsingOnlyListsUsedAndAssignedDevices) {
  EXPECT_TRUE(HoldAreaRows(*ed, 0, false).empty());
  // Index 3 of this array is S503, so its first entry is S500. The flag is an integer with -1 for
  // true.
  ed->devices.udtCompS2[3].used = -1;  // S503
  ed->devices.udtCompS2[3].nickname = QStringLiteral("Lamp");
  ed->devices.udtCompS2[3].comment = QStringLiteral("Latched lamp");
  ed->devices.blnAssignM[2001] = true;
  ed->devices.blnAssignD32[7100] = true;
  const std::vector<HoldAreaRow> rows = HoldAreaRows(*ed, 0, false);
  // Rows come in class order M, S, D, whatever order the flags were set in. A device that is only
  // assigned is listed too, but does not count as used.
  EXPECT_EQ(Devices(rows), QStringList({"M2001", "S503", "D7100"}));
  EXPECT_TRUE(rows[0].assigned);
  EXPECT_FALSE(rows[0].used);
  EXPECT_TRUE(rows[1].used);
  EXPECT_EQ(rows[1].nickname, "Lamp");
  EXPECT_EQ(rows[1].comment, "Latched lamp");
  EXPECT_EQ(rows[2].marker, "*");
}

// A used or assigned 32-bit register takes the next one into its row, so D7001, D7005 and D7009
// vanish and 512 rows become 509. With both real flags set, as on D7008, R10 wins over R.
TEST_F(HoldAreaModel, PairRowsAndTheirMarkers) {
  auto& d = ed->devices;
  d.blnUsedD32[7000] = true;
  d.blnUsedD32[7004] = true;
  d.blnUsedDKind5[7004] = true;
  d.blnAssignD32[7008] = true;
  d.blnUsedDKind5[7008] = true;
  d.blnUsedDReal[7008] = true;
  const std::vector<HoldAreaRow> rows = HoldAreaRows(*ed, 5, true);
  ASSERT_GE(rows.size(), 10u);
  const QStringList want = {"D7000", "D7002", "D7003", "D7004", "D7006", "D7007", "D7008", "D7010"};
  EXPECT_EQ(Devices(rows).mid(0, 8), want);
  EXPECT_EQ(rows[0].marker, "*");
  EXPECT_EQ(rows[1].marker, "");
  EXPECT_EQ(rows[3].marker, "R");
  EXPECT_EQ(rows[6].marker, "R10");
  EXPECT_EQ(rows.size(), 512u - 3u);
}

// The cases share one image that is not cleared between them, and the value checks after the loop
// read what they left there. Each word is stored high byte first, and a pair puts its low word
// first: 100000 is 000186A0 and lands as 86 A0 00 01.
TEST_F(HoldAreaModel, StoresTypedValuesIntoTheImage) {
  auto& d = ed->devices;
  d.blnUsedD32[7000] = true;
  d.blnUsedDKind5[7000] = true;
  d.blnUsedD32[7010] = true;
  d.blnUsedDKind5[7010] = true;
  d.blnUsedDReal[7010] = true;
  d.blnAssignD32[7020] = true;   // marked by hand: stored as shown, a pair
  d.blnUsedDKind5[7030] = true;  // a real mark on a 16-bit row: one word
  d.blnAssignD32[8191] = true;   // no high word beyond the last register
  struct Case {
    const char* device;
    const char* typed;
    bool accepted;
    const char* normal;
    // Pairs of image address and expected byte. Listing a byte beyond the value, such as 21230 for
    // D7030, proves that a second word was not written.
    std::vector<std::pair<int, uint8_t>> bytes;
  };
  const Case cases[] = {
      {"T246", "h1a", true, "H001A", {{5612, 0x00}, {5613, 0x1A}}},
      {"C100", "-2", true, "-2", {{6344, 0xFF}, {6345, 0xFE}}},
      {"M2000", "2", true, "1", {{378, 0x01}}},
      {"S501", "0", true, "0", {{830, 0x00}}},
      {"C235", "100000", true, "100000", {{6796, 0x86}, {6797, 0xA0}, {6798, 0x00}, {6799, 0x01}}},
      {"C236", "hffffffff", true, "HFFFFFFFF", {{6800, 0xFF}, {6803, 0xFF}}},
      {"D7000", "1.5", true, "1.5", {{21168, 0x00}, {21169, 0x00}, {21170, 0x3F}, {21171, 0xC0}}},
      {"D7010", "12E+3", true, "12E+3", {{21188, 0x00}, {21189, 0x0C}, {21190, 0x00}, {21191, 0x03}}},
      {"D7020", "100000", true, "100000", {{21208, 0x86}, {21209, 0xA0}, {21210, 0x00}, {21211, 0x01}}},
      {"D7030", "h1234", true, "H1234", {{21228, 0x12}, {21229, 0x34}, {21230, 0x00}}},
      {"D8191", "hbeef", true, "HBEEF", {{23550, 0xBE}, {23551, 0xEF}}},
      {"D7500", "32768", false, "", {{22168, 0x00}, {22169, 0x00}}},
      {"D7501", "", false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    QString text = QString::fromLatin1(c.typed);
    // The text is passed in and out: an accepted value comes back in its normal form, so h1a
    // becomes H001A and 2 on a bit device becomes 1.
    EXPECT_EQ(HoldAreaStoreText(*ed, QString::fromLatin1(c.device), text), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(text, c.normal);
    }
    for (const auto& [a, v] : c.bytes) EXPECT_EQ(Byte(a), v) << a;
  }
  EXPECT_EQ(HoldAreaRowValueText(*ed, "T246", kHaDec), "26");
  EXPECT_EQ(HoldAreaRowValueText(*ed, "T246", kHaHex), "H001A");
  EXPECT_EQ(HoldAreaRowValueText(*ed, "M2000", kHaDec), "1");
  EXPECT_EQ(HoldAreaRowValueText(*ed, "C235", kHaDec), "100000");
  EXPECT_EQ(HoldAreaRowValueText(*ed, "D7000", kHaDec), "1.5");
  // The hex form joins the pair again with the high word first, so the stored bytes 00 00 3F C0
  // read as H3FC00000.
  EXPECT_EQ(HoldAreaRowValueText(*ed, "D7000", kHaHex), "H3FC00000");
  // Real 2 on a 16-bit row shows it in hex.
  EXPECT_EQ(HoldAreaRowValueText(*ed, "C100", kHaReal2), "HFFFE");
}

TEST_F(HoldAreaModel, RejectedValuesShowTheRangeAndChangeNothing) {
  const std::vector<uint8_t> before = ed->link.bytPlcImage;
  QString text = QStringLiteral("40000");
  EXPECT_FALSE(HoldAreaStoreText(*ed, "C100", text));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, GetResText(kTextMustBeRange) + QStringLiteral("[-32768..32767] !"));
  // None of these names a register the store accepts: the list mixes other device letters, a
  // number that is too high and a letter without a number.
  for (const char* device : {"X0", "D9000", "T", "M99999", "Q5"}) {
    QString t = QStringLiteral("1");
    EXPECT_FALSE(HoldAreaStoreText(*ed, QString::fromLatin1(device), t)) << device;
  }
  EXPECT_EQ(ed->link.bytPlcImage, before);
}

// The marker decides how a text is read: 1.5 under R gives the bits of a single, while 12E+3 under
// R10 puts 12 in the low word and 3 in the high word, 0003000C. HFFFF without a marker is
// sign-extended to -1, but H12345 keeps its full value.
TEST_F(HoldAreaModel, UndoValuesOfCellTexts) {
  struct Case {
    const char* text;
    const char* marker;
    int32_t value;
  };
  const Case cases[] = {
      {"H1A", "", 26},          {"HFFFF", "", -1},          {"H12345", "", 0x12345},
      {"HFFFFFFFF", "*", -1},   {"H", "", 0},               {"1.5", "R", 0x3FC00000},
      {"12E+3", "R10", 0x0003000C}, {"2.5", "", 2},          {"-7", "*", -7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldAreaCellToLong(QString::fromLatin1(c.text), QString::fromLatin1(c.marker)), c.value) << c.text;
  EXPECT_EQ(HoldAreaUndoText(0x3FC00000, "R"), "1.5");
  EXPECT_EQ(HoldAreaUndoText(0x0003000C, "R10"), "12E+3");
  EXPECT_EQ(HoldAreaUndoText(-7, "*"), "-7");
}

}  // namespace

namespace {

// The result is false only when there is nothing to do; a refused paste returns true with a
// message number and a count of 0. Two lines over rows 1 to 4 fill all four, while three rows are
// refused because 3 is no multiple of 2.
TEST(HoldAreaPastePlan, LinesOverTheChosenRows) {
  // A grid of 10 rows.
  struct Case {
    const char* text;
    int t0, t1, current;
    bool paste;
    int message, first, count;
  };
  const Case cases[] = {
      {"5\r\n6\r\n", 1, 4, 1, true, 0, 1, 4},     // repeated over the rows
      {"5\r\n6\r\n", 3, 3, 3, true, 0, 3, 2},     // one row: as many as lines
      {"5\r\n6", 1, 1, 1, true, 0, 1, 1},         // the piece after the last CR LF stays out
      {"5\t6\r\n", 1, 1, 1, true, 8619, 0, 0},
      {"5\t6\r\n", 0, 0, 0, true, 8619, 0, 0},    // checked before the cursor
      {"5\r\n6\r\n", 1, 3, 1, true, 8511, 0, 0},
      {"1\r\n2\r\n", 10, 10, 10, true, 8620, 0, 0},
      {"1\r\n", 8, 11, 8, true, 8620, 0, 0},      // chosen rows past the grid
      {"", 1, 1, 1, false, 0, 0, 0},
      {"5", 1, 1, 1, false, 0, 0, 0},
      {"5\r\n", 0, 0, 0, false, 0, 0, 0},         // no current cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HoldAreaClipPaste plan;
    // Starts at a value no case expects, so a plan that leaves the message unset fails even where
    // nothing is pasted.
    plan.message = 99;
    EXPECT_EQ(PlanHoldAreaPaste(QString::fromLatin1(c.text), c.t0, c.t1, c.current, 10, plan), c.paste);
    EXPECT_EQ(plan.message, c.message);
    EXPECT_EQ(plan.first, c.first);
    EXPECT_EQ(plan.count, c.count);
  }
  HoldAreaClipPaste plan;
  ASSERT_TRUE(PlanHoldAreaPaste(QStringLiteral("5\r\n6\r\n"), 1, 4, 1, 10, plan));
  QStringList lines;
  // Line takes the offset within the pasted rows and wraps around the clipboard lines, so offset 2
  // gives the first of the two lines again.
  for (int i = 0; i < plan.count; ++i) lines << plan.Line(i);
  EXPECT_EQ(lines, QStringList({"5", "6", "5", "6"}));
}

}  // namespace
