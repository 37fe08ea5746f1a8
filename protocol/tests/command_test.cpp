// The command table, hex fields and the block packing of the link.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "protocol/commprotocol.h"
#include "protocol/port2setting.h"

namespace {

// A reply carries 10 characters around its data: ACK, station, command and status of two each, ETX
// and two checksum characters. Code 50 adds two hex digits per byte asked for, so 2 bytes give 10
// + 4 = 14 and 128 give 266. Code 60 stays at 10 whatever the count, and a length of 0 stands for
// a code without a reply length.
TEST(ReplyLength, Table) {
  struct Case {
    const char* code;
    int count;
    int length;
  };
  const Case cases[] = {
      {"50", 2, 14}, {"50", 0, 10}, {"50", 128, 266}, {"04", 0, 0},  {"99", 0, 0},  {"", 0, 0},
      {"01", 0, 10}, {"02", 0, 10}, {"03", 0, 14},    {"05", 0, 27}, {"06", 0, 10}, {"07", 0, 11},
      {"08", 0, 10}, {"10", 0, 202}, {"11", 0, 10},   {"12", 0, 202}, {"13", 0, 24}, {"14", 0, 10},
      {"15", 0, 12}, {"16", 0, 10}, {"20", 0, 25},    {"21", 0, 10}, {"22", 0, 266}, {"23", 0, 10},
      {"27", 0, 10}, {"28", 0, 10}, {"29", 0, 10},    {"30", 0, 10}, {"31", 0, 266}, {"32", 0, 10},
      {"33", 0, 10}, {"34", 0, 10}, {"35", 0, 10},    {"39", 0, 10}, {"40", 0, 10}, {"41", 0, 10},
      {"42", 0, 10}, {"60", 5, 10}, {"73", 0, 10},    {"74", 0, 10}, {"75", 0, 10}, {"76", 0, 10},
      {"77", 0, 10}, {"80", 0, 10}, {"81", 0, 10},    {"82", 0, 10}, {"83", 0, 10}, {"51", 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplyLength(c.code, c.count), c.length) << c.code << " " << c.count;
  int known = 0;  // of all two-digit codes
  for (int v = 0; v < 256; ++v)
    if (FindCommCommand(QByteArray::number(v, 16).toUpper().rightJustified(2, '0'))) ++known;
  // The codes are counted as hex, 00 to FF. The 42 found match the 42 different codes that have a
  // nonzero length above, so adding a command to the table needs this number changed and a row of
  // its own.
  EXPECT_EQ(known, 42);
  ASSERT_NE(FindCommCommand("03"), nullptr);
  EXPECT_STREQ(FindCommCommand("03")->name, "csStatus_Read");
  EXPECT_STREQ(csPgm3rdSectorWrite, "39");
}

// The long wait replaces the caller's time-out and is not added to it: normals of 1, 2 and 3 s all
// end at 10.3. Other codes, the empty one included, hand the normal value back.
TEST(ReplyTimeout, LongCommandsWaitLonger) {
  struct Case {
    const char* code;
    double normal;
    double seconds;
  };
  const Case cases[] = {{"29", 1.0, 10.3}, {"32", 2.0, 10.3}, {"33", 3.0, 10.3}, {"40", 1.0, 10.3},
                        {"41", 1.0, 10.3}, {"28", 1.0, 1.0},  {"03", 2.0, 2.0},  {"42", 3.0, 3.0},
                        {"30", 1.0, 1.0},  {"", 1.0, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReplyTimeoutSecs(c.code, c.normal), c.seconds) << c.code;
}

TEST(ForceAction, CommandOfEachAction) {
  struct Case {
    ForceAction action;
    const char* code;
  };
  // On and Pulse share command 76, so the command alone doesn't tell them apart. None has no
  // command and gives an empty array.
  const Case cases[] = {{ForceAction::On, "76"},      {ForceAction::Off, "77"}, {ForceAction::Release, "73"},
                        {ForceAction::Pulse, "76"},   {ForceAction::None, ""}};
  for (const auto& c : cases) EXPECT_EQ(ForceCommandOf(c.action), QByteArray(c.code)) << int(c.action);
}

// Positions count from 1, as the last three checks show: "FF" is read from 1. Four digits are
// taken as a signed 16-bit word, so FFFF is -1 and 8000 is -32768, while two digits stay unsigned
// and FF is 255.
TEST(HexField, Conversions) {
  // The ACK is character 1, station, command and status are 2 to 7, and the data starts at 8. The
  // words FFFF and 0001 therefore stand at 8 and 12, 7F at 16, G1 at 18 and 1G at 20.
  const QByteArray reply = QByteArray(1, kACK) + "000300" + "FFFF" + "0001" + "7F" + "G1" + "1G";
  // The field index counts from 0 in units of the field's width: index 1 of width 4 starts at 8 +
  // 4 = 12.
  EXPECT_EQ(ReplyField(reply, 0, 4), -1);
  EXPECT_EQ(ReplyField(reply, 1, 4), 1);
  EXPECT_EQ(HexField(reply, 16, 2), 127);
  EXPECT_EQ(HexField(reply, 18, 2), 0);   // starts with a non-hex character
  EXPECT_EQ(HexField(reply, 20, 2), 1);   // read up to the first non-hex character
  EXPECT_EQ(HexField(reply, 200, 4), 0);  // beyond the text
  EXPECT_EQ(HexField("FF", 1, 2), 255);
  EXPECT_EQ(HexField("8000", 1, 4), -32768);
  EXPECT_EQ(HexField("7", 1, 1), 7);
}

// Each byte becomes two upper-case digits and each word four, high digit first and with leading
// zeros kept. Receivers find fields by position, so a dropped zero would shift everything behind
// it.
TEST(HexPacking, BytesAndWords) {
  const uint8_t bytes[] = {0x00, 0x0A, 0xFF, 0x80};
  EXPECT_EQ(HexOfBytes(bytes), "000AFF80");
  const int16_t words[] = {0, 10, -1, 0x1234};
  EXPECT_EQ(HexOfWords(words), "0000000AFFFF1234");
}

// A sector holds 128 bytes and a started one counts whole: 129 bytes need 2. The format count goes
// by 125 bytes a unit, so 14 units are 1750 / 128 = 13.7, rounded up to 14.
TEST(Sectors, Counts) {
  EXPECT_EQ(SectorCount(0), 0);
  EXPECT_EQ(SectorCount(1), 1);
  EXPECT_EQ(SectorCount(128), 1);
  EXPECT_EQ(SectorCount(129), 2);
  EXPECT_EQ(SectorCount(20480), 160);
  EXPECT_EQ(FileRegFormatSectorCount(14), 14);  // 1750 bytes
  EXPECT_EQ(FileRegFormatSectorCount(1), 1);    // 125 bytes
  EXPECT_EQ(FileRegFormatSectorCount(0), 0);
}

// The first index is the area's base plus the sectors before this one times the elements in each:
// 64 for words, 128 for bytes. Sector 365 is the 110th of the file registers, whose numbering
// starts at 1000: 1000 + 109 * 64 = 7976. Nickname sector 767 gives 383 * 128 = 49024.
TEST(ProgramSectors, EachSectorHasOneArea) {
  struct Case {
    int sector;
    bool inArea;
    SectorArea area;
    int64_t firstIndex;
  };
  // The rows sit on both edges of the areas, where an off-by-one would show. Rows marked false lie
  // in no area; their last two values are fillers that are never compared.
  const Case cases[] = {
      {0, true, SectorArea::ProgramWords, 0},        {255, true, SectorArea::ProgramWords, 16320},
      {256, true, SectorArea::FileRegisters, 1000},  {365, true, SectorArea::FileRegisters, 7976},
      {366, true, SectorArea::FileRegisters, 8040},  {367, true, SectorArea::FileRegSetting, 0},
      {368, true, SectorArea::FileRegFormats, 0},    {383, true, SectorArea::FileRegFormats, 1920},
      {384, true, SectorArea::Nicknames, 0},         {767, true, SectorArea::Nicknames, 49024},
      {768, true, SectorArea::NetComments, 0},       {927, true, SectorArea::NetComments, 20352},
      {928, false, SectorArea::ProgramWords, 0},     {948, false, SectorArea::ProgramWords, 0},
      {949, true, SectorArea::UsedSectorMap, 0},     {950, false, SectorArea::ProgramWords, 0},
      {-1, false, SectorArea::ProgramWords, 0},
  };
  for (const auto& c : cases) {
    const SectorRange* r = FindSectorRange(c.sector);
    // Stops the test on a mismatch, so that a missing row is not dereferenced below.
    ASSERT_EQ(r != nullptr, c.inArea) << c.sector;
    if (!r) continue;
    EXPECT_EQ(r->area, c.area) << c.sector;
    EXPECT_EQ(SectorFirstIndex(*r, c.sector), c.firstIndex) << c.sector;
  }
  // Fourteen units of file registers end inside the area, before the record.
  EXPECT_EQ(FirstSectorOf(SectorArea::FileRegisters) + SectorCount(14 * 1000) - 1, 365);
  // The counts are one past the last sector: program words fill 0 to 255, and the used-sector map
  // at 949 is the last of 950.
  EXPECT_EQ(kFileRegSettingSector, 367);
  EXPECT_EQ(kUsedSectorMapSector, 949);
  EXPECT_EQ(kPlcSectorCount, 950);
  EXPECT_EQ(kProgramSectorCount, 256);
}

// One sector is always 256 hex digits, that is 64 words or 128 bytes. The second argument is the
// index of the first element, the third the value put wherever the buffer has none.
TEST(ProgramSectors, HexOfASectorFillsBeyondTheBuffer) {
  const std::vector<int16_t> words = {1, -2, 0x1234};
  const QByteArray w = SectorHexOfWords(words, 1, -1);
  ASSERT_EQ(w.size(), 256);
  EXPECT_EQ(w.left(12), "FFFE1234FFFF");
  EXPECT_EQ(SectorHexOfWords(words, 0, 0).left(16), "0001FFFE12340000");
  const std::vector<uint8_t> bytes = {0xA5, 0x07};
  const QByteArray b = SectorHexOfBytes(bytes, 1, 0xFF);
  ASSERT_EQ(b.size(), 256);
  EXPECT_EQ(b.left(6), "07FFFF");
  // A start of -1 puts one filler in front of the buffer: 00, then A5 and 07, then fillers again.
  // Positions before the buffer are thus filled, not read.
  EXPECT_EQ(SectorHexOfBytes(bytes, -1, 0).left(8), "00A50700");
}

// Each entry covers eight sectors from its lowest bit up, and a cleared bit marks a used sector.
// Three sectors clear bits 0 to 2 of entry 0 and leave F8; 17 use up entries 0 and 1 and clear one
// bit of entry 2, leaving FE.
TEST(UsedSectorMap, BuildAndCount) {
  struct Case {
    int sectors;
    int entry;      // the partly used entry
    int value;      // its value
  };
  const Case cases[] = {{1, 0, 0xFE}, {2, 0, 0xFC}, {3, 0, 0xF8}, {4, 0, 0xF0},
                        {5, 0, 0xE0}, {6, 0, 0xC0}, {7, 0, 0x80}, {17, 2, 0xFE}};
  // The map is shared by all the builds below, so each has to write all 128 entries and not just
  // clear bits.
  std::array<int16_t, 128> map{};
  for (const auto& c : cases) {
    BuildUsedSectorMap(c.sectors, map);
    for (int k = 0; k < c.entry; ++k) EXPECT_EQ(map[k], 0);
    EXPECT_EQ(map[c.entry], c.value) << c.sectors;
    for (int k = c.entry + 1; k < 128; ++k) EXPECT_EQ(map[k], 0xFF);
    EXPECT_EQ(UsedSectorCount(map), c.sectors);
  }
  // Follows the build for 17 sectors: entry 2 must go back from FE to FF. A build that only
  // cleared bits would still count 17.
  BuildUsedSectorMap(16, map);
  EXPECT_EQ(map[1], 0);
  EXPECT_EQ(map[2], 0xFF);
  EXPECT_EQ(UsedSectorCount(map), 16);
  BuildUsedSectorMap(0, map);
  EXPECT_EQ(UsedSectorCount(map), 0);
  // 256 / 8 = 32 full entries, so 31 is the last cleared one.
  BuildUsedSectorMap(256, map);
  EXPECT_EQ(map[31], 0);
  EXPECT_EQ(map[32], 0xFF);
  BuildUsedSectorMap(5000, map);  // more than the bitmap can hold: every entry used
  EXPECT_EQ(map[127], 0);
}

TEST(ProgramChecksum, CoversTheWholeArea) {
  // Two words more than the larger area holds. If they were summed too, the result for 9000 steps
  // would be C007 instead of C009.
  std::vector<int16_t> words(16386, int16_t(-1));
  // 8192 words of FFFF: sum -8192 = E000 hex.
  EXPECT_EQ(ProgramChecksum(words, 100), "E000");
  words[0] = 0x0008;  // +9 against FFFF
  EXPECT_EQ(ProgramChecksum(words, 100), "E009");
  // Above 8192 steps the sum runs over 16384 words: -16384 + 9 = C009.
  EXPECT_EQ(ProgramChecksum(words, 9000), "C009");
  // Words beyond the array count as FFFF.
  std::vector<int16_t> shortWords(10, 0);
  // Ten zeros and 8182 missing words of -1 add up to -8182, which is E00A in 16 bits.
  EXPECT_EQ(ProgramChecksum(shortWords, 10), "E00A");
}

// The flag sets the eleventh character to T and otherwise leaves it blank. The padding gives way
// for it, so the record keeps its 17 characters.
TEST(PgmConfigRecord, Layout) {
  EXPECT_EQ(PgmConfigRecord("1A2B", 1, 73, 4, false), "1A2B17341        ");
  EXPECT_EQ(PgmConfigRecord("1A2B", 1, 73, 4, true), "1A2B17341 T      ");
  EXPECT_EQ(PgmConfigRecord("1A2B", 1, 73, 4, true).size(), 17);
}

// The words go out in the order of the assignments below: 2000 is 07D0, 2499 is 09C3, 89 is 0059
// and 3000 is 0BB8. Seven words take 28 digits and 57 words of FFFF fill the sector to 256.
TEST(FileRegSetting, SectorWriteIsSevenWordsThenFFFF) {
  FileRegSetting s;
  s.intBmpUsed = 1;
  s.intBmpArea[0] = 2000;
  s.intBmpArea[1] = 2499;
  s.intCommTabUsed = 1;
  s.intCommTabInst = 89;
  s.intCommTabStart = 3000;
  s.intCommTabLen = 16;
  const QByteArray data = PackFileRegSetting(s);
  ASSERT_EQ(data.size(), 256);
  EXPECT_EQ(data.left(28), "000107D009C3000100590BB80010");
  EXPECT_EQ(data.mid(28), QByteArray(57 * 4, 'F'));
}

// Only a used word of exactly 1 lets the values behind it through. With 0 or 2 the bitmap area
// falls back to 1000 to 1499 and the table to 149, 1000 and 0, whatever was stored, while the used
// word itself is kept. The two halves are judged separately.
TEST(FileRegSetting, ReadBackRules) {
  struct Case {
    const char* name;
    const char* words;  // the first seven words
    FileRegSetting want;
  };
  auto make = [](int16_t bu, int16_t b0, int16_t b1, int16_t cu, int16_t ci, int16_t cs, int16_t cl) {
    FileRegSetting s;
    s.intBmpUsed = bu;
    s.intBmpArea[0] = b0;
    s.intBmpArea[1] = b1;
    s.intCommTabUsed = cu;
    s.intCommTabInst = ci;
    s.intCommTabStart = cs;
    s.intCommTabLen = cl;
    return s;
  };
  const Case cases[] = {
      {"both on", "000107D009C3000100590BB80010", make(1, 2000, 2499, 1, 89, 3000, 16)},
      {"bitmap off", "000007D009C3000100590BB80010", make(0, 1000, 1499, 1, 89, 3000, 16)},
      {"table off", "000107D009C3000000590BB80010", make(1, 2000, 2499, 0, 149, 1000, 0)},
      {"both 2", "000207D009C3000200590BB80010", make(2, 1000, 1499, 2, 149, 1000, 0)},
  };
  for (const auto& c : cases) {
    // All four replies carry the same "00" as checksum, so the fields must be read without a check
    // of the frame. The literal is split because a hex escape takes in every hex digit that
    // follows it.
    const QByteArray reply = QByteArray(1, kACK) + "003100" + QByteArray(c.words) + QByteArray(57 * 4, 'F') + "\x03" "00";
    const FileRegSetting got = UnpackFileRegSetting(reply);
    EXPECT_EQ(got.intBmpUsed, c.want.intBmpUsed) << c.name;
    EXPECT_EQ(got.intBmpArea[0], c.want.intBmpArea[0]) << c.name;
    EXPECT_EQ(got.intBmpArea[1], c.want.intBmpArea[1]) << c.name;
    EXPECT_EQ(got.intCommTabUsed, c.want.intCommTabUsed) << c.name;
    EXPECT_EQ(got.intCommTabInst, c.want.intCommTabInst) << c.name;
    EXPECT_EQ(got.intCommTabStart, c.want.intCommTabStart) << c.name;
    EXPECT_EQ(got.intCommTabLen, c.want.intCommTabLen) << c.name;
  }
}

// The first character is the port kind, the second the application, and the rest is laid out by
// application. Kind and application rules end the decoding when they fail; the later ones all run,
// and the last to fail gives the code. With slave 09 and time-out 4 the result is the time-out's.
TEST(DecodeCommPort2, Rules) {
  struct Case {
    const char* name;
    const char* setting;
    int code;
  };
  // In a CPU Link setting, 22 00 01 02 03 0010 reads as kind and application, station, slaves,
  // content, retries and time-out, all numbers in hex. 0010 is therefore 16, and 00FF passes as
  // 255 where 0100 fails as 256.
  const Case cases[] = {
      {"no second port", "00000000000000", cePort2Missing},
      {"bad kind", "31000000000000", cePort2Type},
      {"RS-232 CPU Link", "12000000000000", cePort2Rs232App},
      {"RS-485 Modem", "23000000000000", cePort2Rs485App},
      {"RS-232 app 9", "19000000000000", cePort2Rs232App},
      {"RS-485 app 0", "20000000000000", cePort2Rs485App},
      {"Computer Link ok", "11010000000000", 0},
      {"Computer Link baud 3", "11013000000000", 0},
      {"Computer Link baud 4", "11014000000000", cePort2Baud},
      {"Pelto 00", "25000000000000", cePort2PeltoStNo},
      {"Pelto FF", "25FF0000000000", 0},
      {"Pelto 00 and bad baud: baud check last", "25009000000000", cePort2Baud},
      {"Parallel ok", "26011000000000", 0},
      {"Parallel bad baud", "2601X000000000", cePort2Baud},
      {"Modem", "13XXXXXXXXXXXX", 0},
      {"FX", "27XXXXXXXXXXXX", 0},
      {"Non Protocol", "14960002030000", 0},
      {"Modbus RS-232 00", "18960000000000", cePort2Rs232ModbusStNo},
      {"Modbus RS-485 00", "28960000000000", cePort2Rs485ModbusStNo},
      {"Modbus F8", "189600F8000000", cePort2Rs232ModbusStNo},
      {"Modbus F7", "189600F7000000", 0},
      {"CPU Link station 08", "22080000000000", cePort2CpuLinkStNo},
      {"CPU Link master ok", "22000102030010", 0},
      {"CPU Link master retries 0A", "220001020A00FF", 0},
      {"CPU Link master slave 09", "22000902030010", cePort2CpuSlaveSt},
      {"CPU Link master content 04", "22000104030010", cePort2CpuContent},
      {"CPU Link master retries 0B", "220001020B0010", cePort2CpuRetries},
      {"CPU Link master time-out 4", "22000102030004", cePort2CpuTimeOut},
      {"CPU Link master time-out 256", "22000102030100", cePort2CpuTimeOut},
      {"CPU Link master slave 09 and time-out 4: last wins", "22000902030004", cePort2CpuTimeOut},
      {"CPU Link master slave 09 and content 05", "22000905030010", cePort2CpuContent},
  };
  for (const auto& c : cases) {
    // Fresh fields for each case, since a failing rule leaves later fields as they were. The raw
    // setting is kept even when decoding fails.
    Port2Fields f;
    EXPECT_EQ(DecodeCommPort2(c.setting, f), c.code) << c.name;
    EXPECT_EQ(f.strCommPort2Read, c.setting) << c.name;
  }
}

TEST(DecodeCommPort2, FieldsAndResets) {
  Port2Fields f;
  EXPECT_EQ(DecodeCommPort2("00000000000000", f), cePort2Missing);
  EXPECT_EQ(f.strPort2Type, "0");
  EXPECT_TRUE(f.strPort2App.isEmpty());  // not read after the failing rule

  // A CPU Link slave with master fields passes and gets them zeroed.
  f = Port2Fields();
  // Station 03 makes this a slave, and master fields mean nothing there: they are cleared instead
  // of being checked. Station 00 would have kept 01, 02, 03 and 0010.
  EXPECT_EQ(DecodeCommPort2("22030102030010", f), 0);
  EXPECT_EQ(f.strPort2StNo, "03");
  EXPECT_EQ(f.strCpuLinkSlaves, "00");
  EXPECT_EQ(f.strCpuLinkContent, "00");
  EXPECT_EQ(f.strCpuLinkRetry, "00");
  EXPECT_EQ(f.strCpuLinkTimeOut, "0000");

  // A Modbus station out of range becomes "01".
  f = Port2Fields();
  // The call still reports the station it replaced, so a caller must look at the code and not only
  // at the fields. The format before it is read all the same.
  EXPECT_EQ(DecodeCommPort2("28960000000000", f), cePort2Rs485ModbusStNo);
  EXPECT_EQ(f.strPort2StNo, "01");
  EXPECT_EQ(f.strPort2Format, "9600");

  f = Port2Fields();
  EXPECT_EQ(DecodeCommPort2("14960002030000", f), 0);
  EXPECT_EQ(f.strPort2Format, "9600");
  EXPECT_EQ(f.strPort2StartCh, "02");
  EXPECT_EQ(f.strPort2StopCh, "03");

  f = Port2Fields();
  EXPECT_EQ(DecodeCommPort2("11012000000000", f), 0);
  EXPECT_EQ(f.strPort2StNo, "01");
  EXPECT_EQ(f.strPort2Baud, "2");

  EXPECT_EQ(Port2AppName("2"), "CPU Link");
  EXPECT_EQ(Port2AppName("5"), "Pelto Link");
  EXPECT_EQ(Port2AppName("9"), "");
  EXPECT_EQ(Port2AppName(""), "");
}

}  // namespace

// Every area of the program memory finds its own row of the sector table,
// by its number.
TEST(ProgramSectors, EachAreaFindsItsOwnRow) {
  // Checked at compile time, as the rows must stand in the order of the enum's values.
  static_assert(RowsFollowTheAreas());
  for (size_t i = 0; i < kSectorAreaCount; ++i) {
    const SectorArea area = static_cast<SectorArea>(i);
    EXPECT_EQ(SectorRangeOf(area).area, area) << i;
    // Compares addresses, not contents: the lookup by sector and the one by area must end at the
    // same row, which also shows that no other row claims the area's first sector.
    EXPECT_EQ(FindSectorRange(FirstSectorOf(area)), &SectorRangeOf(area)) << i;
  }
}
