// The simulated PLC's command handlers, in process: one request frame in,
// the reply frame out, byte for byte.
#include "protocol/commprotocol.h"
#include "tools/plcsim/faults.h"
#include "tools/plcsim/plcengine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plcsim;

namespace {

class EngineTest : public ::testing::Test {
 protected:
  PlcState state;
  PlcEngine engine{state};

  QByteArray Send(const char* code, const QByteArray& data = QByteArray(), const char* station = "00") {
    const QByteArray frame = BuildCommandFrame(station, code, data);
    CommFrame f;
    int used = 0;
    const FrameParse parse = ParseCommandFrame(frame, f, used);
    return engine.Handle(f, parse, false);
  }
  // The data field of a good reply, or "ERR xx" for an error reply.
  QByteArray Data(const char* code, const QByteArray& data = QByteArray(), const char* station = "00") {
    const QByteArray reply = Send(code, data, station);
    if (reply.size() < 10) return "SILENT";
    if (reply.mid(5, 2) != "00") return "ERR " + reply.mid(5, 2);
    EXPECT_EQ(reply, BuildReplyFrame(station, code, reply.mid(7, reply.size() - 10)));
    return reply.mid(7, reply.size() - 10);
  }
  QByteArray Status(const char* code, const QByteArray& data = QByteArray()) {
    const QByteArray reply = Send(code, data);
    return reply.size() >= 7 ? reply.mid(5, 2) : QByteArray("--");
  }
};

}  // namespace

TEST_F(EngineTest, StatusRequestMatchesTheWorkedExample) {
  state.hasRtc = state.hasPort2 = state.hasDataBank = false;
  state.running = true;
  const QByteArray reply = Send("03");
  EXPECT_EQ(reply, QByteArray::fromHex("0630303033303030303031034537"));
}

TEST_F(EngineTest, StatusWordCarriesTheOptionsAndPasswordBits) {
  EXPECT_EQ(Data("03"), "04C0");  // clock, second port, data bank; stopped
  state.hasMemPack = true;
  state.plc.password.set = state.plc.password.locked = true;
  state.pack.password.set = true;
  state.running = true;
  EXPECT_EQ(Data("03"), "04DF");
}

TEST_F(EngineTest, ErrorRepliesAreTenBytes) {
  struct Case {
    const char* code;
    QByteArray data;
    const char* status;
  } cases[] = {
      {"04", "", "12"},             // not a command
      {"99", "", "12"},
      {"50", "1C00", "30"},         // count missing
      {"50", "1c0002", "10"},       // lower-case hex
      {"50", "5BFF02", "30"},       // runs past the last byte 23551
      {"60", "1C000212", "30"},     // one byte of data for a count of 2
      {"31", "03B5", "00"},         // sector 949 reads fine
      {"08", "G", "10"},
      {"08", "10", "30"},           // 16 units
      {"21", "07E8010203040506", "30"},
      {"73", "2000", "30"},         // bit 8192 is past the force bitmap
  };
  for (const Case& c : cases) {
    const QByteArray reply = Send(c.code, c.data);
    if (QByteArray(c.status) == "00") {
      EXPECT_EQ(reply.mid(5, 2), "00") << c.code;
      continue;
    }
    EXPECT_EQ(reply, BuildErrorReply("00", c.code, c.status)) << c.code << " " << c.data.constData();
    EXPECT_EQ(reply.size(), 10);
  }
}

TEST_F(EngineTest, BadChecksumAndOtherStations) {
  QByteArray frame = BuildCommandFrame("00", "03", "");
  frame[frame.size() - 1] = 'F';  // "C6" -> "CF"
  CommFrame f;
  int used = 0;
  const FrameParse parse = ParseCommandFrame(frame, f, used);
  EXPECT_EQ(parse, FrameParse::BadChecksum);
  EXPECT_EQ(engine.Handle(f, parse, false), BuildErrorReply("00", "03", "11"));
  // A parity error comes before everything but the checksum.
  ParseCommandFrame(BuildCommandFrame("00", "03", ""), f, used);
  EXPECT_EQ(engine.Handle(f, FrameParse::Ok, true), BuildErrorReply("00", "03", "14"));
  // Frames for another station get no answer.
  EXPECT_TRUE(Send("03", "", "01").isEmpty());
  state.station = 0x1A;
  EXPECT_EQ(Data("03", "", "1A"), "04C0");
  EXPECT_EQ(Data("03", "", "1a"), "04C0");  // answered under the station as sent
}

TEST_F(EngineTest, PortOneStationIsReadThroughStationZero) {
  state.station = 0x05;
  EXPECT_TRUE(Send("03", "", "00").isEmpty());
  EXPECT_EQ(Data("15", "", "00"), "05");
  EXPECT_EQ(Data("16", "07", "05"), "");
  EXPECT_EQ(engine.StationText(), "07");
  EXPECT_TRUE(Send("03", "", "05").isEmpty());
  EXPECT_EQ(Data("03", "", "07"), "04C0");
}

TEST_F(EngineTest, ByteReadsAndWritesMoveRawBytes) {
  // D100 at 7168 + 200 = 1CC8 hex: the high byte first.
  EXPECT_EQ(Data("60", "1CC8" "02" "1234"), "");
  EXPECT_EQ(state.mem[7368], 0x12);
  EXPECT_EQ(state.mem[7369], 0x34);
  EXPECT_EQ(Data("50", "1CC8" "02"), "1234");
  EXPECT_EQ(Data("50", "1CC8" "00"), "");
  // The model word D9001 and the capacity code D9002.
  state.model = 21;
  state.version = 60;
  state.memCode = 8;
  state.SyncIdentity();
  EXPECT_EQ(Data("50", "1602" "04"), "5244" "0008");  // 21060 = 5244 hex
}

TEST_F(EngineTest, AccessComponentCommandsCarryValuesLowByteFirst) {
  // D0 holds 1234 hex, stored high byte first at 7168.
  state.mem[7168] = 0x12;
  state.mem[7169] = 0x34;
  EXPECT_EQ(Data("51", "1C00" "02"), "3412");
  // Writing 1234 hex to D0 low byte first leaves the image order.
  EXPECT_EQ(Data("61", "1C00" "02" "3412"), "");
  EXPECT_EQ(state.mem[7168], 0x12);
  EXPECT_EQ(state.mem[7169], 0x34);
  // C200, 32 bits: the low word first, each word high byte first.
  EXPECT_EQ(Data("61", "1A00" "04" "78563412"), "");
  EXPECT_EQ(Data("50", "1A00" "04"), "56781234");
  EXPECT_EQ(Data("51", "1A00" "04"), "78563412");
  // Bit areas have no byte order: K4Y0 is bytes 64 and 65 as they stand.
  state.mem[64] = 0x2B;
  state.mem[65] = 0xCD;
  EXPECT_EQ(Data("51", "0040" "02"), "2BCD");
  // Set and reset contact by bit address: Y7 is bit 519.
  EXPECT_EQ(Data("70", "0207"), "");
  EXPECT_EQ(state.mem[64], 0xAB);
  EXPECT_EQ(Data("71", "0207"), "");
  EXPECT_EQ(state.mem[64], 0x2B);
}

TEST_F(EngineTest, ForceCommandsKeepTheForceBitmap) {
  // M9000 is force bit 7936: byte 992, flag byte 3296.
  EXPECT_EQ(Data("76", "1F00"), "");
  EXPECT_EQ(state.mem[992], 0x01);
  EXPECT_EQ(state.mem[3296], 0x01);
  EXPECT_EQ(Data("77", "1F00"), "");
  EXPECT_EQ(state.mem[992], 0x00);
  EXPECT_EQ(state.mem[3296], 0x01);
  EXPECT_EQ(Data("73", "1F00"), "");
  EXPECT_EQ(state.mem[3296], 0x00);
  EXPECT_EQ(Data("74"), "");
  EXPECT_EQ(Data("50", "0900" "04"), "FFFFFFFF");
  EXPECT_EQ(Data("50", "0CFC" "04"), "FFFFFFFF");  // 3324..3327
  EXPECT_EQ(state.mem[3328], 0x00);
  EXPECT_EQ(Data("75"), "");
  EXPECT_EQ(Data("50", "0900" "02"), "0000");
}

TEST_F(EngineTest, RunAndStop) {
  EXPECT_EQ(Data("01"), "");
  EXPECT_TRUE(state.running);
  EXPECT_EQ(Data("50", "1614" "06"), "000200010003");  // scan times while running
  EXPECT_EQ(Data("01"), "");  // running already: still accepted
  // The program cannot change while the PLC runs, except between 34 and 35.
  EXPECT_EQ(Status("32"), "26");
  EXPECT_EQ(Status("33"), "26");
  EXPECT_EQ(Status("30", "0000"), "26");
  EXPECT_EQ(Status("11", QByteArray(192, '0')), "26");
  EXPECT_EQ(Status("34"), "00");
  EXPECT_EQ(Status("32"), "00");
  EXPECT_EQ(Status("30", "0000" + QByteArray(256, 'A')), "00");
  EXPECT_EQ(Status("35"), "00");
  EXPECT_EQ(Status("30", "0000" + QByteArray(256, 'A')), "26");
  EXPECT_EQ(Status("60", "1C00" "01" "55"), "00");  // data may change
  EXPECT_EQ(Data("02"), "");
  EXPECT_FALSE(state.running);
  EXPECT_EQ(Data("50", "1614" "06"), "000000000000");
}

TEST_F(EngineTest, RunOfTheModularSeriesChecksTheIoPlan) {
  state.model = 1;
  state.detected[0] = {0x11, 0x00, 0x00};
  EXPECT_EQ(Status("01"), "27");
  const QByteArray plan = Data("12");
  ASSERT_EQ(plan.size(), 192);
  EXPECT_EQ(plan.left(6), "110000");
  EXPECT_EQ(Data("11", plan), "");
  EXPECT_EQ(Data("10"), plan);
  EXPECT_EQ(Status("01"), "00");
}

TEST_F(EngineTest, SectorsAndClear) {
  EXPECT_EQ(Data("31", "0000"), QByteArray(256, 'F'));  // erased
  QByteArray words;
  for (int i = 0; i < 64; ++i) words += QByteArray::number(0x1000 + i, 16).toUpper();
  EXPECT_EQ(Data("30", "0000" + words), "");
  EXPECT_EQ(Data("31", "0000"), words);
  // The file-register setting sector: 7 words, then 57 "FFFF".
  const QByteArray setting = "0001" "03E8" "05DB" "0000" "0095" "03E8" "0000" + QByteArray(57 * 4, 'F');
  EXPECT_EQ(Data("30", "016F" + setting), "");
  EXPECT_EQ(Data("31", "016F"), setting);
  // A sector outside the map carries the number alone.
  EXPECT_EQ(Data("30", "03A0"), "");
  EXPECT_EQ(Status("30", "03B6" + QByteArray(256, '0')), "30");  // 950 does not exist
  EXPECT_EQ(Data("31", "03B6"), QByteArray(256, 'F'));
  // Clearing erases the program, comments and bitmap, not the file registers.
  EXPECT_EQ(Data("30", "0180" + QByteArray(256, '1')), "");  // nicknames, 384
  EXPECT_EQ(Data("30", "03B5" + QByteArray(256, '0')), "");  // bitmap, 949
  EXPECT_EQ(Data("06", "12341734" "1 " "T      "), "");
  EXPECT_EQ(Data("32"), "");
  EXPECT_EQ(Data("31", "0000"), QByteArray(256, 'F'));
  EXPECT_EQ(Data("31", "0180"), QByteArray(256, 'F'));
  EXPECT_EQ(Data("31", "03B5"), QByteArray(256, 'F'));
  EXPECT_EQ(Data("31", "016F"), setting);
  EXPECT_EQ(Data("05"), QByteArray(17, ' '));
}

TEST_F(EngineTest, UploadLockAndPasswords) {
  EXPECT_EQ(Data("06", "ABCD1734" "1 " "T      "), "");
  EXPECT_EQ(Data("05"), "ABCD1734" "1 " "T      ");
  EXPECT_EQ(Status("31", "03B5"), "40");
  EXPECT_EQ(Data("06", "ABCD1734" "1 " "       "), "");
  EXPECT_EQ(Status("31", "03B5"), "00");

  // No password yet.
  EXPECT_EQ(Status("80", "secret  "), "24");
  EXPECT_EQ(Status("83"), "24");
  EXPECT_EQ(Status("81", "secret  "), "00");
  EXPECT_EQ(Data("03"), "04C4");  // bit 2: a password is set
  EXPECT_EQ(Status("83"), "00");
  EXPECT_EQ(Data("03"), "04CC");  // bits 2 and 3: protected
  // Protected: reads refused, a new password refused, until a good check.
  EXPECT_EQ(Status("31", "0000"), "16");
  EXPECT_EQ(Status("81", "other   "), "22");
  EXPECT_EQ(Status("80", "Secret  "), "23");
  EXPECT_EQ(Status("31", "0000"), "16");
  EXPECT_EQ(Status("80", "secret  "), "00");
  EXPECT_EQ(Status("31", "0000"), "00");
  // A dropped line forgets the check.
  engine.LinkDropped();
  EXPECT_EQ(Status("31", "0000"), "16");
  EXPECT_EQ(Status("82", "secret  "), "15");  // the PLC's own check needs a memory pack
}

TEST_F(EngineTest, MemoryPack) {
  EXPECT_EQ(Status("40"), "15");
  EXPECT_EQ(Status("41"), "15");
  EXPECT_EQ(Status("42"), "15");
  state.hasMemPack = true;
  EXPECT_EQ(Status("42"), "00");  // both erased
  EXPECT_EQ(Data("30", "0000" + QByteArray(256, '7')), "");
  EXPECT_EQ(Status("42"), "25");
  EXPECT_EQ(Status("41"), "00");
  EXPECT_EQ(Status("42"), "00");
  state.mpWriteProtect = true;
  EXPECT_EQ(Status("41"), "20");
  EXPECT_EQ(Status("81", "pack    "), "21");
  state.mpWriteProtect = false;
  // With a pack fitted, 80, 81 and 83 work on the pack's password.
  EXPECT_EQ(Status("81", "pack    "), "00");
  EXPECT_EQ(Status("83"), "00");
  EXPECT_EQ(Data("03"), "04F2");
  EXPECT_EQ(Status("31", "0000"), "16");
  EXPECT_EQ(Status("40"), "16");
  EXPECT_EQ(Status("80", "pack    "), "00");
  EXPECT_EQ(Status("40"), "00");
  EXPECT_TRUE(state.plc.password.Protected());  // the copy took the pack's password along
  EXPECT_EQ(Status("82", "wrong   "), "23");
  EXPECT_EQ(Status("82", "pack    "), "00");
}

TEST_F(EngineTest, ClockDataBankAndSecondPort) {
  state.clockFrozen = true;
  EXPECT_EQ(Data("21", "07E8" "02" "1D" "17" "3B" "3A" "4"), "");  // 2024-02-29 23:59:58, Thursday
  EXPECT_EQ(Data("20"), "07E8021D173B3A4");
  EXPECT_EQ(Status("21", "07E8" "02" "1E" "00" "00" "00" "4"), "30");  // 30 February
  state.hasRtc = false;
  EXPECT_EQ(Status("20"), "17");

  EXPECT_EQ(Data("23", "07FD" + QByteArray(128, char(0x5A)).toHex().toUpper()), "");
  EXPECT_EQ(Data("22", "07FD"), QByteArray(128, char(0x5A)).toHex().toUpper());
  EXPECT_EQ(Status("22", "07FE"), "36");
  state.model = 1;
  EXPECT_EQ(Status("22", "03FD"), "00");
  EXPECT_EQ(Status("22", "03FE"), "36");
  state.hasDataBank = false;
  EXPECT_EQ(Status("22", "0000"), "35");

  EXPECT_EQ(Data("13"), "11010000000000");
  EXPECT_EQ(Data("14", "28F70000000000"), "");
  EXPECT_EQ(Data("13"), "28F70000000000");
  EXPECT_EQ(Status("14", "2800"), "30");
  state.hasPort2 = false;
  EXPECT_EQ(Status("13"), "29");
}

TEST_F(EngineTest, UnitsSystemProgramAndThirdArea) {
  EXPECT_EQ(Data("07"), "0");
  EXPECT_EQ(Data("08", "E"), "");
  EXPECT_EQ(Data("07"), "E");
  EXPECT_EQ(Data("08", "F"), "");
  EXPECT_EQ(Data("07"), "F");

  EXPECT_EQ(Data("27"), "");
  EXPECT_EQ(Data("28", "03FF" + QByteArray(256, 'C')), "");
  EXPECT_EQ(Status("28", "0400" + QByteArray(256, 'C')), "30");
  EXPECT_EQ(Data("29"), "");
  EXPECT_EQ(state.sysPgmUpdates, 1);
  EXPECT_EQ(state.sysPgm[1023 * 128], 0xCC);

  state.memCode = 15;  // 1024 steps of third area: sectors 0..15
  QByteArray words(256, '0');
  EXPECT_EQ(Data("39", "12345678" "000F" + words), "");
  EXPECT_EQ(Status("39", "12345678" "0010" + words), "30");
  EXPECT_EQ(Status("39", "1234567A" "0000" + words), "10");
  state.code3rd = "87654321";
  EXPECT_EQ(Status("39", "12345678" "0000" + words), "23");
  EXPECT_EQ(Status("39", "87654321" "0000" + words), "00");
}

TEST_F(EngineTest, InitialiseKeepsIdentityAndStation) {
  state.station = 0x03;
  state.model = 22;
  state.SyncIdentity();
  state.mem[7168] = 0x77;
  state.plc.password = ProgramPassword{"abcdefgh", true, true};
  EXPECT_EQ(Status("33"), "--");  // station 00 is not ours any more
  EXPECT_EQ(Data("33", "", "03"), "");
  EXPECT_EQ(state.mem[7168], 0x00);
  EXPECT_FALSE(state.plc.password.set);
  EXPECT_EQ(state.model, 22);
  EXPECT_EQ(state.mem[kAddrModelWord], uint8_t((22 * 1000 + 200) >> 8));
}

TEST(PlcStateFile, RoundTripAndDamagedFiles) {
  PlcState a;
  a.station = 0x12;
  a.mem[100] = 0x42;
  a.plc.sectors[5] = 0x01;
  a.plc.password = ProgramPassword{"pw      ", true, false};
  a.bank[300] = 9;
  a.port2Setting = "28F70000000000";
  a.detected[3] = {1, 2, 3};
  a.clockFrozen = true;
  a.frozenAt = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5));
  QTemporaryDir dir;
  const QString path = dir.filePath("plc.json");
  QString error;
  ASSERT_TRUE(a.SaveFile(path, &error)) << error.toStdString();
  EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

  PlcState b;
  ASSERT_TRUE(b.LoadFile(path, &error)) << error.toStdString();
  EXPECT_EQ(b.station, 0x12);
  EXPECT_EQ(b.mem, a.mem);
  EXPECT_EQ(b.plc.sectors, a.plc.sectors);
  EXPECT_EQ(b.plc.password.text, "pw      ");
  EXPECT_EQ(b.bank, a.bank);
  EXPECT_EQ(b.port2Setting, a.port2Setting);
  EXPECT_TRUE(b.detected == a.detected);
  EXPECT_EQ(b.ClockNow(), a.frozenAt);

  // Damaged files are refused and change nothing.
  const QByteArray good = a.ToJson();
  QByteArray shortMem = good;
  shortMem.replace("\"station\": 18", "\"station\": 300");
  const QByteArray damaged[] = {"", "{", "[]", "{\"format\": \"other\"}", shortMem, good.left(good.size() / 2)};
  for (const QByteArray& d : damaged) {
    PlcState c;
    c.mem[1] = 0x99;
    EXPECT_FALSE(c.FromJson(d, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(c.mem[1], 0x99);
  }
  EXPECT_FALSE(b.LoadFile(dir.filePath("missing.json"), &error));
}

TEST(FaultRules, ParsingAndMatching) {
  FaultTable t;
  QString error;
  struct Bad {
    const char* ruleText;
  } bad[] = {{""}, {"nonsense"}, {"error"}, {"error:00"}, {"error:123"}, {"delay:x"}, {"silent cmd=3"},
             {"silent addr=9-1"}, {"silent times=0"}, {"silent colour=red"}, {"silent:1:2:3"},
             {"script"}, {"script replies=late:0"}, {"script replies=ok,soon"}, {"silent replies=ok"},
             {"script replies=noise:x"}, {"script replies=badsum:1"}, {"script replies=late:1:0"},
             {"script replies=delay:5:2"}, {"script replies=late:1:2:3"}};
  for (const Bad& b : bad) EXPECT_FALSE(t.Add(b.ruleText, &error)) << b.ruleText;
  EXPECT_TRUE(t.Describe().isEmpty()) << t.Describe().join(u'|').toStdString();

  int id = 0;
  ASSERT_TRUE(t.Add("silent cmd=50 addr=100-110", &error, &id));
  ASSERT_TRUE(t.Add("error:12 cmd=03 times=2 skip=1", &error));
  auto req = [](const char* code, int arg1, int count) {
    RequestInfo r;
    r.forUs = true;
    r.code = code;
    r.arg1 = arg1;
    r.count = count;
    return r;
  };
  EXPECT_EQ(t.Match(req("50", 0, 2)), nullptr);
  EXPECT_EQ(t.Match(req("50", 111, 2)), nullptr);
  ASSERT_NE(t.Match(req("50", 105, 1)), nullptr);
  ASSERT_NE(t.Match(req("50", 95, 6)), nullptr);  // 95..100 touches 100
  EXPECT_EQ(t.Match(req("50", 94, 6)), nullptr);
  EXPECT_EQ(t.Match(req("60", 105, 1)), nullptr);
  // skip one, then twice, then spent
  EXPECT_EQ(t.Match(req("03", -1, 0)), nullptr);
  const FaultRule* r = t.Match(req("03", -1, 0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, FaultKind::Error);
  EXPECT_EQ(r->status, "12");
  EXPECT_NE(t.Match(req("03", -1, 0)), nullptr);
  EXPECT_EQ(t.Match(req("03", -1, 0)), nullptr);
  EXPECT_TRUE(t.Remove(id));
  EXPECT_FALSE(t.Remove(id));
  EXPECT_EQ(t.Match(req("50", 105, 1)), nullptr);

  // A script gives each matching request its own step, then is spent.
  ASSERT_TRUE(t.Add("script cmd=31 replies=late:2+noise:3,badsum,delay:40+noreply", &error)) << error.toStdString();
  const FaultRule* s1 = t.Match(req("31", 1, 0));
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->kind, FaultKind::Script);
  EXPECT_EQ(s1->Step().lateRequests, 2);
  EXPECT_EQ(s1->Step().lateSettled, 0);
  EXPECT_EQ(s1->Step().noise, 3);
  EXPECT_EQ(s1->Step().damage, FaultKind::Script);
  const FaultRule* s2 = t.Match(req("31", 1, 0));
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->Step().damage, FaultKind::BadSum);
  EXPECT_EQ(s2->Step().lateRequests, 0);
  const FaultRule* s3 = t.Match(req("31", 0, 0));
  ASSERT_NE(s3, nullptr);
  EXPECT_EQ(s3->Step().delayMs, 40);
  EXPECT_TRUE(s3->Step().noReply);
  EXPECT_EQ(t.Match(req("31", 1, 0)), nullptr);

  ASSERT_TRUE(t.Add("script cmd=32 replies=late:3:40", &error)) << error.toStdString();
  const FaultRule* s4 = t.Match(req("32", -1, 0));
  ASSERT_NE(s4, nullptr);
  EXPECT_EQ(s4->Step().lateRequests, 3);
  EXPECT_EQ(s4->Step().lateSettled, 40);
}
