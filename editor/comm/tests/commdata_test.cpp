// Request data from the editor's globals and the decoding of good replies.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/areastate.h"
#include "editor/files/databankstate.h"
#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "editor/comm/commdata.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/netcomment.h"
#include "editor/files/plcsettingsstate.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Gives each test a fresh Editor, so globals set in one cannot reach another. Data exposes the
// data field of a request; decoding tests pass Reply frames to DecodeReply and look at the globals
// it filled.
class CommDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    // Fixed here because the version goes into the program configuration record: PgmConfigRecord
    // expects the digits 1734 after the sum.
    SetProgramVersion(1, 73, 4);
  }
  // The data field of a command's frame, built through the whole frame.
  QByteArray Data(const char* code, int arg1 = 0, int arg2 = 0, const QByteArray& writeData = QByteArray()) {
    const QByteArray frame = BuildCommandFrame(*ed, "00", code, int16_t(arg1), int16_t(arg2), writeData);
    // EXPECT rather than ASSERT, since gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_EQ(frame.at(0), kSTX);
    EXPECT_EQ(frame.at(frame.size() - 3), kETX);
    // Five bytes stand before the data (STX, two of station, two of command) and three after it
    // (ETX and two more), hence size minus 8. A frame of 9 bytes has one data character.
    return frame.mid(5, frame.size() - 8);
  }
  std::unique_ptr<Editor> ed;
};

QByteArray Reply(const char* code, const QByteArray& data) { return BuildReplyFrame("00", code, data); }

TEST_F(CommDataTest, InitCommChars) {
  EXPECT_FALSE(ed->comm.blnCommCharsReady);
  InitCommChars(*ed);
  EXPECT_EQ(ed->comm.strSTX, QByteArray(1, 2));
  EXPECT_EQ(ed->comm.strETX, QByteArray(1, 3));
  EXPECT_EQ(ed->comm.strACK, QByteArray(1, 6));
  EXPECT_EQ(ed->comm.strNAK, QByteArray(1, 21));
  EXPECT_TRUE(ed->comm.blnCommCharsReady);
  // A second call must leave the characters as they are.
  InitCommChars(*ed);
  EXPECT_EQ(ed->comm.strSTX, QByteArray(1, 2));
}

TEST_F(CommDataTest, CommandsWithoutData) {
  for (const char* code : {"01", "02", "03", "05", "07", "10", "12", "13", "15", "20", "27", "29", "32", "33", "34",
                           "35", "40", "41", "42", "74", "75", "83", "04", "99"})
    EXPECT_TRUE(Data(code, 5, 5).isEmpty()) << code;
  // The overload that takes an Editor must give the same bytes as the plain one with empty data.
  EXPECT_EQ(BuildCommandFrame(*ed, "00", "03", 0, 0), BuildCommandFrame("00", "03", ""));
}

// Pins the width of each field: numbers go out as fixed-width upper-case hex, while texts such as
// the port setting and the password pass unchanged.
TEST_F(CommDataTest, SimpleDataFields) {
  ed->project.intFileRegUnits = 0;
  EXPECT_EQ(Data("08"), "0");
  ed->project.intFileRegUnits = 14;
  EXPECT_EQ(Data("08"), "E");
  ed->plcSettings.strCommPort2Setting = "11012000000000";
  EXPECT_EQ(Data("14"), "11012000000000");
  ed->comm.strCP1StNoNew = "1F";
  EXPECT_EQ(Data("16"), "1F");
  ed->plcSettings.intRTC_Year = 2024;
  ed->plcSettings.intRTC_Month = 3;
  ed->plcSettings.intRTC_Day = 2;
  ed->plcSettings.intRTC_Hour = 9;
  ed->plcSettings.intRTC_Minute = 5;
  ed->plcSettings.intRTC_Second = 7;
  ed->plcSettings.intRTC_Weekday = 7;
  // The year takes four hex digits (2024 is 07E8), month to second two each and the weekday one: 4
  // + 10 + 1 = 15.
  EXPECT_EQ(Data("21"), "07E803020905077");
  EXPECT_EQ(Data("21").size(), 15);
  EXPECT_EQ(Data("22", 100), "0064");
  EXPECT_EQ(Data("31", 949), "03B5");
  // The first argument takes four digits and the second two: 5634 is 1602, followed by 02.
  EXPECT_EQ(Data("50", 5634, 2), "160202");
  EXPECT_EQ(Data("73", 7936), "1F00");
  EXPECT_EQ(Data("76", 519), "0207");
  // A negative argument goes out as its 16-bit pattern.
  EXPECT_EQ(Data("77", -1), "FFFF");
  EXPECT_EQ(Data("60", 7168, 2, "00FF"), "1C000200FF");
  // The trailing blanks belong to the expected field; trimming them would shorten it from eight
  // characters to three.
  ed->plcSettings.strPlcPassword = "abc     ";
  for (const char* code : {"80", "81", "82"}) EXPECT_EQ(Data(code), "abc     ") << code;
}

TEST_F(CommDataTest, ModuleSlots) {
  for (int k = 0; k < kModuleSlots; ++k)
    ed->plcSettings.udtModuleSlots[size_t(k)] = {int16_t(k), int16_t(16 * k), int16_t(-1)};
  const QByteArray data = Data("11");
  // Six digits for each of 32 slots: module, first X and first Y, two digits apiece.
  ASSERT_EQ(data.size(), 192);
  EXPECT_EQ(data.left(12), "0000FF0110FF");
  // Only the low byte is sent: slot 31 is 1F, its 16 * 31 = 496 (1F0) becomes F0, and -1 becomes
  // FF.
  EXPECT_EQ(data.right(6), "1FF0FF");
}

TEST_F(CommDataTest, PgmConfigRecord) {
  ed->prog.intProgSteps = 4;
  ed->prog.intProgWords[0] = 0x0008;  // the rest FFFF: E009
  // E009 is the 16-bit sum of 8192 words, one 0008 and 8191 times FFFF: each FFFF counts as -1,
  // and 8 - 8191 = -8183, which is E009.
  EXPECT_EQ(Data("06"), "E00917341        ");
  ed->project.blnUnUpload = true;
  // The T replaces a blank, so the record keeps its 17 characters.
  EXPECT_EQ(Data("06"), "E00917341 T      ");
}

TEST_F(CommDataTest, DataBankAndSystemProgramBlocks) {
  // Page 3 begins at byte 3 * 128 = 384. Giving each byte its own index as value shows a shifted
  // or reordered page at once.
  for (int i = 0; i < 128; ++i) ed->dataBank.bytDataBank[size_t(128 * 3 + i)] = uint8_t(i);
  const QByteArray page = Data("23", 3);
  // Four digits of page number and 128 bytes of two digits each.
  ASSERT_EQ(page.size(), 260);
  EXPECT_EQ(page.left(10), "0003000102");
  EXPECT_EQ(page.right(2), "7F");
  ed->plcSettings.bytSysPgm[128 * 2047 + 127] = 0x5A;
  const QByteArray block = Data("28", 2047);
  EXPECT_EQ(block.left(4), "07FF");
  EXPECT_EQ(block.right(2), "5A");
  // A page beyond the buffer goes out as FF bytes, never read outside it.
  EXPECT_EQ(Data("23", 2048).mid(4), QByteArray(256, 'F'));
  // The lower bound: a negative block number must give the same filler as one past the end.
  EXPECT_EQ(Data("28", -1).mid(4), QByteArray(256, 'F'));
}

TEST_F(CommDataTest, SectorWrites) {
  // A sector is 64 words, so sector 2 begins at word 128. A distinct value there proves the
  // offset.
  ed->prog.intProgWords[64 * 2] = 0x1234;
  QByteArray d = Data("30", 2);
  ASSERT_EQ(d.size(), 4 + 256);
  EXPECT_EQ(d.left(8), "00021234");
  EXPECT_EQ(d.mid(8, 4), "FFFF");

  // File registers follow the program from sector 256 on, beginning with register 1000; sector 257
  // thus begins at 1064, and 500 is 01F4.
  ed->project.FileRegs[1000 + 64].value = 500;
  d = Data("30", 257);
  EXPECT_EQ(d.left(8), "010101F4");

  // Sector 367: 7 words, then exactly 57 "FFFF".
  ed->areas.intBmpUsed = 1;
  ed->areas.intBmpArea = {2000, 2499};
  d = Data("30", 367);
  ASSERT_EQ(d.size(), 4 + 256);
  // Used flag 1, area 2000 (07D0) to 2499 (09C3), then four words of the communication table:
  // 0000, 0095, 03E8 and 0000, the values of a fresh Editor.
  EXPECT_EQ(d.mid(4, 28), "000107D009C30000009503E80000");
  EXPECT_EQ(d.mid(32), QByteArray(57 * 4, 'F'));

  // Format bits begin at sector 368 with 128 bytes to a sector, so byte 128 opens sector 369. In
  // the same way 767 is block 383 counted from 384.
  ed->project.bytFileRegFormatBits[128] = 0xAB;
  EXPECT_EQ(Data("30", 369).mid(4, 2), "AB");
  ed->cnn.bytCnnBlock[128 * 383 + 127] = 0x01;
  EXPECT_EQ(Data("30", 767).right(2), "01");
  ed->netComments.bytNetCmtBlock[0] = 0x00;
  ed->netComments.bytNetCmtBlock[1] = 0x02;
  EXPECT_EQ(Data("30", 768).mid(4, 4), "0002");
  BuildUsedSectorMap(3, ed->comm.intUsedSectorMap);
  d = Data("30", 949);
  // Three used sectors clear the three lowest bits of the first byte, giving F8; a set bit means
  // unused.
  EXPECT_EQ(d.mid(4, 4), "F8FF");
  EXPECT_EQ(d.size(), 4 + 256);
  // Any other sector carries the number alone.
  EXPECT_EQ(Data("30", 940), "03AC");
  // Sector 366 reaches beyond the file registers: those words go out as FFFF.
  EXPECT_EQ(Data("30", 366).right(4), "FFFF");
}

TEST_F(CommDataTest, ThirdAreaSector) {
  ed->comm.strCode3rd = "12345678";
  ed->prog.intProgWords[64] = 0x0008;
  const QByteArray d = Data("39", 1);
  // Eight characters of code, four of sector number and 256 of data.
  ASSERT_EQ(d.size(), 268);
  EXPECT_EQ(d.left(16), "1234567800010008");
}

TEST_F(CommDataTest, DecodeStatusAndConfig) {
  DecodeReply(*ed, Reply("03", "0001"), 0, 0);
  EXPECT_EQ(ed->comm.intPlcStatus, 1);
  DecodeReply(*ed, Reply("03", "FFFF"), 0, 0);
  // The status is a signed 16-bit number, so FFFF reads as -1.
  EXPECT_EQ(ed->comm.intPlcStatus, -1);
  DecodeReply(*ed, Reply("05", "E00917341 T      "), 0, 0);
  // The stored text is the 17 characters of the record plus ETX and the two bytes behind it; code
  // that reads it must not take its length for that of the record.
  EXPECT_EQ(ed->comm.strPlcPgmConfig.size(), 20);
  EXPECT_TRUE(ed->comm.strPlcPgmConfig.startsWith("E00917341 T      \x03"));
  DecodeReply(*ed, Reply("07", "C"), 0, 0);
  EXPECT_EQ(ed->project.intFileRegUnits, 12);
  DecodeReply(*ed, Reply("15", "1F"), 0, 0);
  EXPECT_EQ(ed->comm.strCP1StNo, "1F");
}

TEST_F(CommDataTest, DecodeModulesAndClock) {
  QByteArray slotText;
  for (int k = 0; k < 32; ++k) slotText += QByteArray::number(k % 16, 16).toUpper().rightJustified(2, '0') + "10" + "FF";
  const QByteArray reply = Reply("12", slotText);
  // 192 characters of slots and 10 of framing, two more than a request frame has.
  ASSERT_EQ(reply.size(), 202);
  DecodeReply(*ed, reply, 0, 0);
  EXPECT_EQ(ed->plcSettings.udtModuleSlots[5].intModule, 5);
  EXPECT_EQ(ed->plcSettings.udtModuleSlots[31].intModule, 15);
  EXPECT_EQ(ed->plcSettings.udtModuleSlots[31].intStartX, 16);
  // Read back as an unsigned byte: the -1 that ModuleSlots sends as FF returns as 255, not -1.
  EXPECT_EQ(ed->plcSettings.udtModuleSlots[31].intStartY, 255);

  // The PLC's clock lands in the comm fields, apart from the plcSettings clock that command 21
  // sends.
  DecodeReply(*ed, Reply("20", "07E803020905077"), 0, 0);
  EXPECT_EQ(ed->comm.intPlcRTC_Year, 2024);
  EXPECT_EQ(ed->comm.intPlcRTC_Month, 3);
  EXPECT_EQ(ed->comm.intPlcRTC_Day, 2);
  EXPECT_EQ(ed->comm.intPlcRTC_Hour, 9);
  EXPECT_EQ(ed->comm.intPlcRTC_Minute, 5);
  EXPECT_EQ(ed->comm.intPlcRTC_Second, 7);
  EXPECT_EQ(ed->comm.intPlcRTC_Weekday, 7);
}

TEST_F(CommDataTest, DecodeBytesAndPages) {
  QByteArray page;
  for (int i = 0; i < 128; ++i) page += QByteArray::number(i, 16).toUpper().rightJustified(2, '0');
  // The reply carries no page number; the request's argument, 2, decides where the bytes go, here
  // from 256 on.
  DecodeReply(*ed, Reply("22", page), 2, 0);
  EXPECT_EQ(ed->dataBank.bytDataBank[256 + 127], 127);
  // A page outside the bank is not stored.
  DecodeReply(*ed, Reply("22", page), 4000, 0);

  // The second argument is the number of bytes expected; they come back in the result.
  const std::vector<uint8_t> bytes = DecodeReply(*ed, Reply("50", "00FF7F"), 0, 3).bytes;
  ASSERT_EQ(bytes.size(), 3u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 255);
  EXPECT_EQ(bytes[2], 127);
}

TEST_F(CommDataTest, DecodeSectorReads) {
  QByteArray words;
  // Each word holds its position plus one, so a single value shows which word landed where.
  for (int i = 0; i < 64; ++i) words += QByteArray::number(i + 1, 16).toUpper().rightJustified(4, '0');
  DecodeReply(*ed, Reply("31", words), 255, 0);
  EXPECT_EQ(ed->prog.intProgWords[255 * 64], 1);
  EXPECT_EQ(ed->prog.intProgWords[255 * 64 + 63], 64);
  DecodeReply(*ed, Reply("31", words), 256, 0);
  EXPECT_EQ(ed->project.FileRegs[1000].value, 1);
  // Sector 366 stores only what fits in the table (up to D8064).
  DecodeReply(*ed, Reply("31", words), 366, 0);
  // Register 8064 is word 24 of this sector, counted from 0, and so holds 25.
  EXPECT_EQ(ed->project.FileRegs[8064].value, 8064 - (110 * 64 + 1000) + 1);

  // Sector 367 read back.
  QByteArray s367 = "0000" "0005" "0006" "0001" "0059" "0BB8" "0010" + QByteArray(57 * 4, 'F');
  DecodeReply(*ed, Reply("31", s367), 367, 0);
  EXPECT_EQ(ed->areas.intBmpUsed, 0);
  // With the used flag 0 the area reads 1000 to 1499, not the 5 and 6 of the reply.
  EXPECT_EQ(ed->areas.intBmpArea[0], 1000);
  EXPECT_EQ(ed->areas.intBmpArea[1], 1499);
  EXPECT_EQ(ed->areas.intCommTabUsed, 1);
  // The table words are hex: 0059 is 89, 0BB8 is 3000 and 0010 is 16.
  EXPECT_EQ(ed->areas.intCommTabInst, 89);
  EXPECT_EQ(ed->areas.intCommTabStart, 3000);
  EXPECT_EQ(ed->areas.intCommTabLen, 16);

  QByteArray bytes(256, '0');
  bytes.replace(0, 4, "ABCD");
  DecodeReply(*ed, Reply("31", bytes), 383, 0);
  EXPECT_EQ(ed->project.bytFileRegFormatBits[15 * 128], 0xAB);
  DecodeReply(*ed, Reply("31", bytes), 767, 0);
  EXPECT_EQ(ed->cnn.bytCnnBlock[383 * 128 + 1], 0xCD);
  DecodeReply(*ed, Reply("31", bytes), 927, 0);
  EXPECT_EQ(ed->netComments.bytNetCmtBlock[159 * 128], 0xAB);
  DecodeReply(*ed, Reply("31", "FCFF" + QByteArray(252, 'F')), 949, 0);
  EXPECT_EQ(ed->comm.intUsedSectorMap[0], 0xFC);
  // FC has its two lowest bits clear, so two sectors count as used.
  EXPECT_EQ(UsedSectorCount(ed->comm.intUsedSectorMap), 2);
  // Another sector is not stored.
  const std::vector<int16_t> before = ed->prog.intProgWords;
  DecodeReply(*ed, Reply("31", words), 940, 0);
  EXPECT_EQ(ed->prog.intProgWords, before);
}

TEST_F(CommDataTest, MemoryPackMessages) {
  msgbox::ScriptedSink sink;
  DecodeReply(*ed, Reply("40", ""), 0, 0);
  DecodeReply(*ed, Reply("41", ""), 0, 0);
  DecodeReply(*ed, Reply("42", ""), 0, 0);
  // Fatal on purpose: the lines below index the boxes and must not run with fewer than three.
  ASSERT_EQ(sink.boxes.size(), 3);
  EXPECT_EQ(sink.boxes[0].text, "Memory Pack ---> PLC, Program Copy OK!");
  EXPECT_EQ(sink.boxes[1].text, "Memory Pack <--- PLC, Program Copy OK!");
  EXPECT_EQ(sink.boxes[2].text, "Memory Pack ---> PLC, Program Compare OK!");
  for (const auto& b : sink.boxes) EXPECT_EQ(b.Icon(), msgbox::Information);
}

TEST_F(CommDataTest, SecondPortReplySetsTheCode) {
  struct Case {
    const char* setting;
    int code;
  };
  // Pairs of a port setting as the PLC returns it and the code it must be recognized as; the last
  // setting fits none of the others and gives 0.
  const Case cases[] = {{"00000000000000", 256}, {"12000000000000", 145}, {"23000000000000", 146},
                        {"189600F8000000", 154}, {"289600F8000000", 155}, {"22000902030004", 153},
                        {"11015000000000", 257}, {"22030102030010", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeReply(*ed, Reply("13", c.setting), 0, 0).port2Code, c.code) << c.setting;
    // The raw setting is kept even when the code is 0.
    EXPECT_EQ(ed->plcSettings.port2.strCommPort2Read, c.setting);
  }
  // One Editor serves the whole loop, so these values are the state after the last reply.
  EXPECT_EQ(ed->plcSettings.port2.strCpuLinkSlaves, "00");
  EXPECT_EQ(ed->plcSettings.port2.strCpuLinkTimeOut, "0000");
}

}  // namespace
