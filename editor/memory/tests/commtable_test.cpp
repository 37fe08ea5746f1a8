// The PLC-to-PLC link table: device codes, lengths, storing and reading the
// table in the file registers, and the checks of its settings.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/tables.h"
#include "editor/memory/commtable.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Exercises the link table through its functions alone, without a window. Rows go in through
// StoreCommTable, which writes a count and seven words per row into project.FileRegs and records
// instruction, start, length and use in areas; ReadCommTable checks those words and rebuilds the
// rows from them. Further tests cover device codes, grid texts, the growth limit and the
// correction of stored settings. The fixture gives each test its own Editor set to model KY0, and
// sink collects the message boxes, so a test can check both that a message came and that none did.
class CommTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    SetPlcType(*ed, kModelKY0);
  }
  // The data type comes last and defaults to 0, so link rows can leave it out and Modbus rows pass
  // it.
  CommRow Row(int16_t slave, int16_t cmd, int16_t len, const char* master, const char* slaveData, int16_t bit,
              int16_t type = 0) {
    CommRow r;
    r.intSlave = slave;
    r.intCmd = cmd;
    r.intLen = len;
    r.strMaster = master;
    r.strSlaveData = slaveData;
    r.intBit = bit;
    r.intSlaveType = type;
    return r;
  }
  int16_t Reg(int n) { return ed->project.FileRegs[size_t(n)].value; }
  std::unique_ptr<Editor> ed;
  msgbox::ScriptedSink sink;
};

TEST_F(CommTableTest, DeviceCodes) {
  struct Case {
    const char* device;
    bool bit;
    int16_t code;
    int16_t number;
    const char* back;
  };
  // The same name can give two codes: T5 is 5 as a bit and 10 as a word. Word counters split too,
  // C150 giving 11 and C200 giving 12, while D gives 13 even when a bit is asked for. Code 0 means
  // no usable device, as for the constant K5 and the empty text.
  const Case cases[] = {
      {"X17", true, 1, 17, "X17"},     {"Y0", true, 2, 0, "Y0"},       {"M100", true, 3, 100, "M100"},
      {"S5", true, 4, 5, "S5"},        {"T5", true, 5, 5, "T5"},       {"T5", false, 10, 5, "T5"},
      {"C5", true, 6, 5, "C5"},        {"C150", false, 11, 150, "C150"}, {"C235", false, 12, 235, "C235"},
      {"C200", false, 12, 200, "C200"}, {"D100", false, 13, 100, "D100"}, {"d7", true, 13, 7, "D7"},
      {"K5", false, 0, 5, ""},         {"", false, 0, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommDeviceCode(c.device, c.bit), c.code) << c.device;
    // For code 0 only the code itself is checked; the number and text listed for K5 and the empty
    // name are not compared.
    if (c.code != 0) {
      EXPECT_EQ(CommDeviceNumber(c.device), c.number) << c.device;
      EXPECT_EQ(CommDeviceText(c.code, c.number), c.back) << c.device;
    }
  }
  // A code that stands for no device, such as 0 or the gap at 7, turns into empty text.
  EXPECT_EQ(CommDeviceText(7, 1), "");
  EXPECT_EQ(CommDeviceText(0, 1), "");
  // The length is one count word plus seven words per row, so 3 rows take 1 + 3 x 7 = 22. With no
  // rows the count word is not counted either.
  EXPECT_EQ(CommTableLength(0), 0);
  EXPECT_EQ(CommTableLength(1), 8);
  EXPECT_EQ(CommTableLength(3), 22);
  // A unit is 500 registers from D1000 on, and the last register of the table decides. 1002 + 498
  // - 1 is D1499, still in unit 1; one register later it is D1500 and needs unit 2. D7999 gives
  // 6999 / 500 + 1 = 14.
  EXPECT_EQ(CommTableUnits(1002, 498), 1);
  EXPECT_EQ(CommTableUnits(1003, 498), 2);
  EXPECT_EQ(CommTableUnits(7985, 15), 14);
}

TEST_F(CommTableTest, LinkTableStoredAndReadBack) {
  const std::vector<CommRow> rows = {
      Row(1, 1, 10, "D100", "D200", 0),
      Row(2, 2, 16, "M0", "M100", 1),
      Row(255, 3, 64, "C235", "T5", 0),
  };
  // Starting from 0 units proves that the store itself enlarges the file registers to hold the
  // table.
  ed->project.intFileRegUnits = 0;
  ASSERT_TRUE(StoreCommTable(*ed, kCommInstLink, 2000, rows, true));
  EXPECT_TRUE(sink.boxes.isEmpty());
  const auto& m = ed->areas;
  EXPECT_EQ(m.intCommTabUsed, 1);
  EXPECT_EQ(m.intCommTabInst, 89);
  EXPECT_EQ(m.intCommTabStart, 2000);
  EXPECT_EQ(m.intCommTabLen, 22);  // D2000 to D2021
  EXPECT_EQ(ed->project.intFileRegUnits, 3);
  EXPECT_TRUE(ed->doc.blnModified);
  // First the row count 3, then per row: slave, command, length, master code, master number, slave
  // code, slave number. The last row reads 255, 3, 64, then 12, 235 for C235 and 10, 5 for T5 as a
  // word.
  const int16_t want[] = {3, 1, 1, 10, 13, 100, 13, 200, 2, 2, 16, 3, 0, 3, 100, 255, 3, 64, 12, 235, 10, 5};
  for (int i = 0; i < 22; ++i) EXPECT_EQ(Reg(2000 + i), want[i]) << i;

  std::vector<CommRow> back;
  ASSERT_EQ(ReadCommTable(*ed, ed->project.FileRegs, 2000, kCommInstLink, back), CommTableRead::Ok);
  ASSERT_EQ(back.size(), rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(back[r].intSlave, rows[r].intSlave) << r;
    EXPECT_EQ(back[r].intCmd, rows[r].intCmd) << r;
    EXPECT_EQ(back[r].intLen, rows[r].intLen) << r;
    EXPECT_EQ(back[r].strMaster, rows[r].strMaster) << r;
    EXPECT_EQ(back[r].strSlaveData, rows[r].strSlaveData) << r;
    // None of the seven words holds the bit flag, so reading has to recover it from the device
    // codes: M has bit code 3, while C235 and T5 were stored with word codes.
    EXPECT_EQ(back[r].intBit, rows[r].intBit) << r;
  }
  EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(CommTableTest, ModbusAddresses) {
  const std::vector<CommRow> rows = {
      Row(1, 1, 4, "D0", "H9C40", 0, 4),
      Row(2, 2, 8, "Y0", "40000", 1, 0),
      Row(3, 1, 2, "D10", " h1 ", 0, 3),
  };
  // With D1000 holding the count, the rows begin at D1001, D1008 and D1015. In a Modbus row the
  // sixth word is the data type and the seventh the address, so D1006 and D1007 close the first
  // row and D1014 ends the second.
  ASSERT_TRUE(StoreCommTable(*ed, kCommInstMbus, 1000, rows, false));
  EXPECT_FALSE(ed->doc.blnModified);  // nothing was changed in the window
  const auto& regs = ed->project.FileRegs;
  // 40000 does not fit a signed 16-bit register value, so the address is compared as unsigned.
  EXPECT_EQ(uint16_t(regs[1007].value), 0x9C40);
  // Both addresses are the same word 0x9C40. Only the kind of the register remembers whether it
  // was typed in hex or decimal, and the text is rebuilt from it.
  EXPECT_EQ(regs[1007].kind, 'H');
  EXPECT_EQ(uint16_t(regs[1014].value), 0x9C40);
  EXPECT_EQ(regs[1014].kind, 'D');
  EXPECT_EQ(regs[1006].value, 4);
  EXPECT_EQ(CommAddressText(regs[1007]), "H9C40");
  EXPECT_EQ(CommAddressText(regs[1014]), "40000");
  std::vector<CommRow> back;
  ASSERT_EQ(ReadCommTable(*ed, regs, 1000, kCommInstMbus, back), CommTableRead::Ok);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].strSlaveData, "H9C40");
  EXPECT_EQ(back[1].strSlaveData, "40000");
  // Blanks, a small h and missing digits are evened out: " h1 " comes back as H and four digits.
  EXPECT_EQ(back[2].strSlaveData, "H0001");
  EXPECT_EQ(back[0].intBit, 0);  // holding registers
  EXPECT_EQ(back[1].intBit, 1);  // coils
  EXPECT_EQ(back[2].intSlaveType, 3);
}

TEST_F(CommTableTest, ReadRefusals) {
  auto& regs = ed->project.FileRegs;
  // One valid row serves as the base: D3000 is the count, D3001 the slave, D3002 the command,
  // D3003 the length, D3004 the master code and D3007 the slave number. The cases below spoil
  // these by register number.
  ASSERT_TRUE(StoreCommTable(*ed, kCommInstLink, 3000, {Row(1, 1, 10, "D100", "D200", 0)}, true));
  struct Case {
    const char* name;
    int start;
    int word;  // register to spoil, 0 for none
    int16_t value;
    CommTableRead result;
    int text;  // message shown, 0 for none
  };
  // A wrong start and a wrong row are reported, but a count that makes no sense is not: it only
  // means that no table is there, so its text is 0.
  const Case cases[] = {
      {"start below the file registers", 999, 0, 0, CommTableRead::NotFileRegister, 8698},
      {"start on D7999", 7999, 0, 0, CommTableRead::NotFileRegister, 8698},
      {"negative count", 3000, 3000, -1, CommTableRead::NoTable, 0},
      {"count 1000", 3000, 3000, 1000, CommTableRead::NoTable, 0},
      {"length 0", 3000, 3003, 0, CommTableRead::WrongFormat, 8726},
      {"length 65", 3000, 3003, 65, CommTableRead::WrongFormat, 8726},
      {"slave 256", 3000, 3001, 256, CommTableRead::WrongFormat, 8726},
      {"command 4", 3000, 3002, 4, CommTableRead::WrongFormat, 8726},
      {"master code 7", 3000, 3004, 7, CommTableRead::WrongFormat, 8726},
      {"slave D out of range", 3000, 3007, 30000, CommTableRead::WrongFormat, 8726},
  };
  for (const auto& c : cases) {
    // The registers are put back after each case, so every refusal comes from a single spoiled
    // word.
    const std::vector<typFileReg> saved = regs;
    if (c.word != 0) regs[size_t(c.word)].value = c.value;
    sink.boxes.clear();
    // The list starts with one row so that the check for empty shows that a refused read clears
    // what the caller passed in.
    std::vector<CommRow> rows = {CommRow()};
    EXPECT_EQ(ReadCommTable(*ed, regs, c.start, kCommInstLink, rows), c.result) << c.name;
    EXPECT_TRUE(rows.empty()) << c.name;
    if (c.text != 0) {
      // The operand check may have said why before the table's own message.
      ASSERT_GE(sink.boxes.size(), 1) << c.name;
      EXPECT_EQ(sink.boxes.last().text, GetResText(c.text)) << c.name;
      EXPECT_EQ(sink.boxes.last().Icon(), msgbox::Exclamation) << c.name;
    } else {
      EXPECT_TRUE(sink.boxes.isEmpty()) << c.name;
    }
    regs = saved;
  }
  // A count whose rows would run past D7999 is no table.
  regs[7990].value = 5;
  // Five rows need 1 + 5 x 7 = 36 words, which from D7990 would reach D8025.
  std::vector<CommRow> rows;
  EXPECT_EQ(ReadCommTable(*ed, regs, 7990, kCommInstLink, rows), CommTableRead::NoTable);
  // An MBUS row with data type 5.
  ASSERT_TRUE(StoreCommTable(*ed, kCommInstMbus, 4000, {Row(1, 1, 4, "D0", "1", 0, 5)}, true));
  // The store accepts data type 5 without complaint; it is the read that refuses it.
  EXPECT_EQ(ReadCommTable(*ed, regs, 4000, kCommInstMbus, rows), CommTableRead::WrongFormat);
}

TEST_F(CommTableTest, StoreLimits) {
  // Start D7990 with two rows (length 15) runs to D8004: refused, nothing
  // stored.
  const std::vector<CommRow> two = {Row(1, 1, 1, "D0", "D0", 0), Row(2, 1, 1, "D0", "D0", 0)};
  ed->areas.intCommTabUsed = 0;
  const std::vector<typFileReg> before = ed->project.FileRegs;
  EXPECT_FALSE(StoreCommTable(*ed, kCommInstLink, 7990, two, true));
  ASSERT_EQ(sink.boxes.size(), 1);
  // The message names the register after the table's end: 7990 + 15 = 8005, one past the last word
  // at D8004.
  EXPECT_EQ(sink.boxes[0].text, GetResText(kTextOverMaxFileRegister) + "(D8005)");
  EXPECT_EQ(ed->areas.intCommTabUsed, 0);
  EXPECT_EQ(ed->project.FileRegs[7990].value, before[7990].value);

  // Ending on D7999 is fine, needs 14 units, and opens again unchanged.
  sink.boxes.clear();
  ASSERT_TRUE(StoreCommTable(*ed, kCommInstLink, 7985, two, true));
  EXPECT_EQ(ed->areas.intCommTabLen, 15);
  EXPECT_EQ(ed->project.intFileRegUnits, 14);
  // The correction must allow the same last register as the store, 7985 + 15 - 1 = 7999, or a
  // table that was just stored would lose its length on opening.
  CorrectCommTabSettings(*ed);
  EXPECT_TRUE(sink.boxes.isEmpty());
  EXPECT_EQ(ed->areas.intCommTabLen, 15);

  // No rows: the table is given up, instruction and start kept.
  ASSERT_TRUE(StoreCommTable(*ed, kCommInstMbus, 1500, {}, true));
  EXPECT_EQ(ed->areas.intCommTabUsed, 0);
  EXPECT_EQ(ed->areas.intCommTabLen, 0);
  EXPECT_EQ(ed->areas.intCommTabStart, 1500);
  EXPECT_EQ(ed->areas.intCommTabInst, 149);

  // Growing: at most 255 rows, and one more row must still end on D7999.
  EXPECT_TRUE(CommTableCanGrow(*ed, 1000, 0, 0));
  EXPECT_TRUE(CommTableCanGrow(*ed, 7992, 0, 0));   // 8 words: D7992..D7999
  // One register further on, the 8 words of a first row would end on D8000.
  EXPECT_FALSE(CommTableCanGrow(*ed, 7993, 0, 0));
  EXPECT_TRUE(CommTableCanGrow(*ed, 7985, 8, 1));   // 15 words: ..D7999
  // Here the row limit alone refuses: 256 rows from D1000 would end on D2792, well inside the file
  // registers.
  EXPECT_FALSE(CommTableCanGrow(*ed, 1000, 7 * 255 + 1, 255));
  EXPECT_TRUE(CommTableCanGrow(*ed, 1000, 7 * 254 + 1, 254));
}

TEST_F(CommTableTest, GridCells) {
  const CommRow link = Row(7, 1, 10, "D100", "M20", 1);
  // The arrow shows the direction of the data, "<--" for a read into the master. Link rows have a
  // blank where Modbus rows show the data type, and the last cell repeats the command as a number.
  EXPECT_EQ(CommRowCells(link, kCommInstLink, 1),
            QStringList({"1", "Read", "D100", "<--", "7", " ", "M20", "10", "B", " ", "1"}));
  const CommRow mbus = Row(3, 3, 2, "D0", "H9C40", 0, 4);
  EXPECT_EQ(CommRowCells(mbus, kCommInstMbus, 12),
            QStringList({"12", "Single Write", "D0", "-->", "3", "4", "H9C40", "2", "W", " ", "3"}));
  CommRow odd = link;
  odd.intCmd = 0;
  // A command without a name leaves its cell empty but still gets the "-->" arrow.
  EXPECT_EQ(CommRowCells(odd, kCommInstLink, 2)[1], "");
  EXPECT_EQ(CommRowCells(odd, kCommInstLink, 2)[3], "-->");
  EXPECT_EQ(CommGridHeaders(kCommInstLink),
            QStringList({"Number", "Command", "Master Data", "", "Slave ID", "", "Slave Data", "Length", "Word/Bit",
                         "", ""}));
  EXPECT_EQ(CommGridHeaders(kCommInstMbus)[5], "Slave Data Type");
  EXPECT_EQ(CommGridHeaders(kCommInstMbus)[6], "Slave Data #");
  EXPECT_EQ(CommGridHeaders(kCommInstMbus).size(), kCommGridColumns);
}

TEST_F(CommTableTest, OpeningCorrections) {
  struct Case {
    const char* name;
    int16_t inst, start, len;
    int16_t wantInst, wantStart, wantLen;
    QStringList messages;
  };
  // An unknown instruction silently becomes 149. A start outside the file registers moves to D1000
  // with a message, and a table running past the end, here 7995 + 8 - 1 = 8002, keeps its start
  // but loses its length.
  const Case cases[] = {
      {"good", 89, 2000, 22, 89, 2000, 22, {}},
      {"unknown instruction", 5, 2000, 22, 149, 2000, 22, {}},
      {"start D999", 149, 999, 8, 149, 1000, 8, {"Start address is wrong! Use D1000."}},
      {"start D8000", 149, 8000, 8, 149, 1000, 8, {"Start address is wrong! Use D1000."}},
      {"past D7999", 149, 7995, 8, 149, 7995, 0, {"Over the range of File Register! Length uses 0."}},
  };
  for (const auto& c : cases) {
    ed->areas.intCommTabInst = c.inst;
    ed->areas.intCommTabStart = c.start;
    ed->areas.intCommTabLen = c.len;
    sink.boxes.clear();
    CorrectCommTabSettings(*ed);
    EXPECT_EQ(ed->areas.intCommTabInst, c.wantInst) << c.name;
    EXPECT_EQ(ed->areas.intCommTabStart, c.wantStart) << c.name;
    EXPECT_EQ(ed->areas.intCommTabLen, c.wantLen) << c.name;
    QStringList shown;
    for (const auto& b : sink.boxes) shown << b.text;
    EXPECT_EQ(shown, c.messages) << c.name;
  }
  // KW: the file registers end at D1499.
  SetPlcType(*ed, kModelKW);
  // 1400 + 200 - 1 is D1599, which KY0 would accept but which lies past the end on KW.
  ed->areas.intCommTabStart = 1400;
  ed->areas.intCommTabLen = 200;
  sink.boxes.clear();
  CorrectCommTabSettings(*ed);
  EXPECT_EQ(ed->areas.intCommTabLen, 0);
  // The existing 8 words end exactly on D1499, so any further row is too much.
  EXPECT_FALSE(CommTableCanGrow(*ed, 1492, 8, 1));
}

}  // namespace
