// The bitmap kept in file registers: packing, glyphs, column edits, the
// character cell clipboard and the hand-back.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/files/projectstate.h"
#include "editor/memory/bitmaparea.h"
#include "editor/memory/memorystate.h"
#include "editor/memory/tests/regtables.h"

namespace {

class BitmapAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { ed = std::make_unique<Editor>(); }
  MemoryEditorsState& m() { return ed->memory; }
  uint8_t Col(int c) { return m().bytBmpColumns[size_t(c)]; }
  int16_t Reg(int n) { return ed->project.FileRegs[size_t(n)].value; }
  std::unique_ptr<Editor> ed;
};

TEST_F(BitmapAreaTest, PackingAndRoundTrip) {
  ed->project.FileRegs[1000].value = -1;
  ed->project.FileRegs[1001].value = 0;
  ed->project.FileRegs[1002].value = 0x117E;
  for (int n = 1003; n <= 1499; ++n) ed->project.FileRegs[size_t(n)].value = static_cast<int16_t>(n * 37);
  InitBmpBuffer(m(), ed->project, 1000, 1499);
  EXPECT_EQ(Col(1999), 255);  // outside the range: scratch, all lit
  EXPECT_EQ(Col(2000), 0xFF);
  EXPECT_EQ(Col(2001), 0xFF);
  EXPECT_EQ(Col(2002), 0x00);
  EXPECT_EQ(Col(2003), 0x00);
  EXPECT_EQ(Col(2004), 0x7E);  // left: rows 1 to 6 lit
  EXPECT_EQ(Col(2005), 0x11);  // right: rows 0 and 4 lit
  EXPECT_EQ(Col(3000), 255);   // the range ends with column 2999
  const auto before = ed->project.FileRegs;
  SaveBmpArea(*ed, 1000, 1499);
  for (int n = 1000; n <= 1499; ++n) ASSERT_EQ(Reg(n), before[size_t(n)].value) << n;
  EXPECT_EQ(ed->areas.intBmpUsed, 1);
  EXPECT_TRUE(ed->doc.blnModified);
  // 1000 columns: 166 whole character cells and four columns more.
  EXPECT_EQ((2 * 1499 + 1 - 2 * 1000 + 1) / 6, 166);
  EXPECT_EQ((2 * 1499 + 1 - 2 * 1000 + 1) % 6, 4);
}

TEST_F(BitmapAreaTest, Glyphs) {
  InitBmpBuffer(m(), ed->project, 1000, 1499);
  WriteGlyph(m(), 2000, 'A');
  SaveBmpArea(*ed, 1000, 1002);
  EXPECT_EQ(uint16_t(Reg(1000)), 0x117E);
  EXPECT_EQ(uint16_t(Reg(1001)), 0x1111);
  EXPECT_EQ(uint16_t(Reg(1002)), 0x007E);

  struct Case {
    int code;
    std::array<uint16_t, 3> words;
  };
  const Case cases[] = {
      {32, {0, 0, 0}},                     // space: blank
      {0, {0, 0, 0}},                      {128, {0, 0, 0}},
      {256, {0, 0, 0}},                    {-1, {0, 0, 0}},
      {34, {0x0700, 0x0700, 0x0000}},      // double quote
      {127, {0x1C08, 0x082A, 0x0008}},     // left arrow
      {192, {0x2970, 0x282A, 0x0070}},     // A grave, not cut to 7 bits
      {223, {0x49FE, 0x4E49, 0x0030}},     // sharp s, the only glyph using row 7
      {255, {0x510C, 0x5150, 0x003C}},     // y diaeresis
  };
  for (const auto& c : cases) EXPECT_EQ(GlyphWords(c.code), c.words) << c.code;
  EXPECT_EQ(GlyphCodeOfChar(QChar(0xE9)), 0xE9);
  EXPECT_EQ(GlyphCodeOfChar(QChar('A')), 65);
  EXPECT_EQ(GlyphCodeOfChar(QChar(0x4E2D)), 0);

  // A glyph at an odd column straddles four registers.
  m().bytBmpColumns.assign(kBmpColumns, 255);
  WriteGlyph(m(), 2001, 'A');
  EXPECT_EQ(Col(2000), 255);
  EXPECT_EQ(Col(2001), 0x7E);
  EXPECT_EQ(Col(2006), 0x00);
  EXPECT_EQ(Col(2007), 255);
  // Near the end of the buffer only the columns that exist are written.
  WriteGlyph(m(), 15998, 'A');
  EXPECT_EQ(Col(15998), 0x7E);
  EXPECT_EQ(Col(16000), 0x11);
  EXPECT_EQ(m().bytBmpColumns.size(), size_t(kBmpColumns));
  WriteGlyph(m(), 17000, 'A');
  WriteGlyph(m(), -3, 'A');
  EXPECT_EQ(m().bytBmpColumns.size(), size_t(kBmpColumns));
}

TEST_F(BitmapAreaTest, ColumnEdits) {
  for (int n = 1000; n <= 1010; ++n) ed->project.FileRegs[size_t(n)].value = static_cast<int16_t>(0x0101 * (n - 999));
  InitBmpBuffer(m(), ed->project, 1000, 1010);
  std::vector<uint8_t> before(m().bytBmpColumns);
  // Insert a character at the start: columns 2000..2014 move six right,
  // 2000..2005 clear, column 2021 (high byte of the end register) stays.
  InsertColumns(m(), 2000, 6, 1010);
  for (int c = 2000; c <= 2005; ++c) EXPECT_EQ(Col(c), 0) << c;
  for (int c = 2000; c <= 2014; ++c) EXPECT_EQ(Col(c + 6), before[size_t(c)]) << c;
  EXPECT_EQ(Col(2021), before[2021]);

  before = m().bytBmpColumns;
  DeleteColumns(m(), 2000, 6, 1010);
  for (int c = 2000; c <= 2014; ++c) EXPECT_EQ(Col(c), before[size_t(c + 6)]) << c;
  for (int c = 2015; c <= 2021; ++c) EXPECT_EQ(Col(c), before[size_t(c)]) << c;  // kept, not cleared
  before = m().bytBmpColumns;
  DeleteColumns(m(), 2019, 6, 1010);  // beyond 2 end - n: nothing
  InsertColumns(m(), 2019, 6, 1010);  // only the clearing, inside the buffer
  EXPECT_EQ(Col(2019), 0);
  EXPECT_EQ(Col(2024), 0);
  EXPECT_EQ(Col(2018), before[2018]);

  // Clearing after the cursor on a high-byte column clears its register too.
  FillAfterCursor(m(), 2001, 0, 1010);
  for (int c = 2000; c <= 2021; ++c) EXPECT_EQ(Col(c), 0) << c;
  EXPECT_EQ(Col(2025), 255);
  FillAfterCursor(m(), 2010, 255, 1010);
  EXPECT_EQ(Col(2009), 0);
  EXPECT_EQ(Col(2010), 255);

  TogglePixel(m(), 2000, 3);
  EXPECT_EQ(Col(2000), 0x08);
  TogglePixel(m(), 2000, 3);
  TogglePixel(m(), 2000, 8);  // no row 8
  TogglePixel(m(), 16001, 0);
  EXPECT_EQ(Col(2000), 0);
  // Inserting at the very end of the buffer stays inside it.
  InsertColumns(m(), 15999, 6, 7999);
  EXPECT_EQ(Col(16000), 0);
}

TEST_F(BitmapAreaTest, CharacterCells) {
  InitBmpBuffer(m(), ed->project, 1001, 1010);
  EXPECT_EQ(BmpCharCellStart(2002), 2000);
  EXPECT_EQ(BmpCharCellStart(2006), 2006);
  EXPECT_EQ(BmpCharCellStart(2011), 2006);
  EXPECT_EQ(BmpCharCellStart(1999), 1994);
  // Nothing copied yet: paste does nothing.
  const auto before = m().bytBmpColumns;
  EXPECT_FALSE(PasteCharCell(m(), 2006));
  EXPECT_TRUE(m().bytBmpColumns == before);
  // With the range starting at D1001, the cell of column 2002 begins with
  // the two columns of D1000.
  WriteGlyph(m(), 2000, 'B');
  CopyCharCell(m(), 2002);
  EXPECT_EQ(m().bytCopiedChar[0], 0x7F);
  EXPECT_EQ(m().bytCopiedChar[1], 0x49);
  ASSERT_TRUE(PasteCharCell(m(), 2013));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Col(2012 + k), m().bytCopiedChar[size_t(k)]) << k;
  // The last cell of the buffer: the copy reads 0 past its end, the paste
  // writes only what exists.
  CopyCharCell(m(), 16000);
  EXPECT_TRUE(PasteCharCell(m(), 16000));
  EXPECT_EQ(m().bytBmpColumns.size(), size_t(kBmpColumns));
}

TEST_F(BitmapAreaTest, SaveWidensUnits) {
  ed->project.intFileRegUnits = 1;
  InitBmpBuffer(m(), ed->project, 1000, 1499);
  SaveBmpArea(*ed, 2000, 2600);
  EXPECT_EQ(ed->project.intFileRegUnits, 4);  // D2600 lies in unit 4
  EXPECT_EQ(ed->areas.intBmpArea[0], 2000);
  EXPECT_EQ(ed->areas.intBmpArea[1], 2600);
  SaveBmpArea(*ed, 1000, 1010);
  EXPECT_EQ(ed->project.intFileRegUnits, 4);  // never lowered
  // A range whose last register lies below its first stores nothing, but is
  // recorded and widens the units.
  ed->project.intFileRegUnits = 0;
  const auto before = ed->project.FileRegs;
  m().bytBmpColumns.assign(kBmpColumns, 0);
  SaveBmpArea(*ed, 3000, 2000);
  EXPECT_TRUE(SameRegs(ed->project.FileRegs, before));
  EXPECT_EQ(ed->areas.intBmpUsed, 1);
  EXPECT_EQ(ed->project.intFileRegUnits, 3);
  SaveBmpArea(*ed, 7000, 7999);
  EXPECT_EQ(ed->project.intFileRegUnits, 14);
}

}  // namespace
