// The component's address maps, station handles, request data, poll
// address kinds and its transaction against the simulated PLC.
#include <gtest/gtest.h>

#include <QLocale>

#include "protocol/commprotocol.h"
#include "plcaccess/cblink.h"
#include "protocol/commandcodec.h"
#include "plcaccess/cbports.h"
#include "plcaccess/tests/halvard_fixture.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/steppingclock.h"
#include "tools/plcsim/fixture.h"

using namespace halvard;

namespace {

struct RegisterCase {
  const char* name;
  int32_t address;
  int width;
};

TEST(HalvardAddress, Registers) {
  const RegisterCase cases[] = {
      {"X17", 1, 1},     {"Y0", 64, 1},      {"M9000", 992, 1},   {"M0", 128, 1},    {"S8", 769, 1},
      {"T5", 5130, 2},   {"C199", 6542, 2},  {"C200", 6656, 4},   {"C255", 6876, 4}, {"D0", 7168, 2},
      {"D8191", 23550, 2}, {"D9001", 5634, 2}, {"K4Y0", 64, 2},   {"K8M8", 129, 4},  {"X8", 0, 1},
      {"K1X0", 0, 2},
  };
  for (const auto& c : cases) {
    ErrorReport report;
    report.blnShowMsgBox = false;
    int16_t width = 9;
    EXPECT_EQ(RegisterAddress(QString::fromLatin1(c.name), width, report), c.address) << c.name;
    EXPECT_EQ(width, c.width) << c.name;
    EXPECT_TRUE(report.strErrMsg.isEmpty()) << c.name;
  }
}

TEST(HalvardAddress, RegisterNamesOutsideTheImageAreRefused) {
  // Unknown letters and numbers beyond their area name no device: the
  // address is invalid (never 0, which is X0) and the name is reported.
  const char* names[] = {"Q5", "D8192", "D8999", "D9256", "T256", "C256", "M5120", "X1000", "K4D0", "V0", "D99999"};
  for (const char* name : names) {
    ErrorReport report;
    report.blnShowMsgBox = false;
    int16_t width = 2;
    EXPECT_EQ(RegisterAddress(QString::fromLatin1(name), width, report), kInvalidAddress) << name;
    EXPECT_EQ(width, 1) << name;
    EXPECT_EQ(report.strErrMsg, QStringLiteral("Error : no ") + QString::fromLatin1(name));
  }
  ErrorReport report;
  report.blnShowMsgBox = false;
  int16_t width = 4;
  EXPECT_EQ(RegisterAddress(QString(), width, report), kInvalidAddress);
  EXPECT_EQ(width, 4);
  EXPECT_TRUE(report.strErrMsg.isEmpty());
}

TEST(HalvardAddress, Contacts) {
  const std::pair<const char*, int32_t> cases[] = {
      {"X17", 15},   {"Y0", 512},     {"M0", 1024},    {"M9000", 7936}, {"S0", 6144},   {"T5", 7173},
      {"C0", 7424},  {"X8", 0},       {"M9255", 8191}, {"D0", kInvalidAddress}, {"Q1", kInvalidAddress},
      {"M5120", kInvalidAddress}, {"", kInvalidAddress}, {"K4Y0", kInvalidAddress},
  };
  for (const auto& [name, bit] : cases) EXPECT_EQ(ContactAddress(QString::fromLatin1(name)), bit) << name;
}

TEST(HalvardHandle, BuildAndDecode) {
  EXPECT_EQ(MakeStationHandle(1, 5, 0), 4176);
  EXPECT_EQ(MakeStationHandle(2, 1, 0), 8208);
  const HandleParts h = DecodeStationHandle(4176);
  EXPECT_EQ(h.port, 1);
  EXPECT_EQ(h.station, 5);
  EXPECT_EQ(h.slot, 0);
  const HandleParts last = DecodeStationHandle(MakeStationHandle(16, 255, 15));
  EXPECT_EQ(last.port, 16);
  EXPECT_EQ(last.station, 255);
  EXPECT_EQ(last.slot, 15);
  EXPECT_EQ(DecodeStationHandle(-4176).port, 0);
  EXPECT_EQ(DecodeStationHandle(100).port, 0);
}

TEST(HalvardRequest, DataFields) {
  const struct {
    const char* command;
    int32_t address;
    int32_t value;
    int width;
    const char* data;
  } cases[] = {
      {kCmdWrite, 7168, 0x1234, 2, "1C00023412"},
      {kCmdWrite, 7168, -1, 2, "1C0002FFFF"},
      {kCmdWrite, 0, 300, 1, "0000012C"},
      {kCmdWrite, 6656, 0x12345678, 4, "1A000478563412"},
      {kCmdWrite, 7168, 5, 3, "1C0003"},
      {kCmdRead, 7168, 0, 22, "1C0016"},
      {kCmdSet, 513, 1, 1, "0201"},
      {kCmdReset, 8191, 0, 1, "1FFF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CbRequestData(c.command, c.address, c.value, c.width), QByteArray(c.data)) << c.data;
  EXPECT_EQ(CbReplyLength(kCmdRead, 22), 54);
  EXPECT_EQ(CbReplyLength(kCmdWrite, 2), 10);
  EXPECT_EQ(StationText(1), QByteArray("01"));
  EXPECT_EQ(StationText(300), QByteArray("2C"));
}

TEST(HalvardRequest, ValuesOfBytes) {
  const uint8_t word[] = {0x34, 0x12};
  const uint8_t ones[] = {0xFF, 0xFF, 0xFF, 0xFF};
  const uint8_t counter[] = {0x00, 0x00, 0x01, 0x00};
  EXPECT_EQ(ValueOfBytes(word, 2), 4660);
  EXPECT_EQ(ValueOfBytes(ones, 2), -1);
  EXPECT_EQ(ValueOfBytes(ones, 1), 255);
  EXPECT_EQ(ValueOfBytes(ones, 4), -1);
  EXPECT_EQ(ValueOfBytes(counter, 4), 65536);
  EXPECT_EQ(ValueOfBytes(word, 3), 0);
}

TEST(HalvardPoll, AddressKinds) {
  const std::pair<int32_t, int> cases[] = {
      {0, 1}, {1023, 1}, {2047, 1}, {2048, 2}, {2049, 0}, {6654, 2}, {6656, 4},
      {6658, 0}, {6660, 4}, {6876, 4}, {6878, 0}, {6880, 2}, {7168, 2}, {7169, 0},
  };
  for (const auto& [a, w] : cases) EXPECT_EQ(CbPorts::PollAddressKind(a), w) << a;
}

TEST(HalvardPoll, ReadReplies) {
  // Only a reply that passes every frame check gives data bytes, and only
  // as many as the request asked for.
  struct Case {
    const char* what;
    QByteArray text;
    int expected;
    bool good;
    std::vector<uint8_t> bytes;
  };
  const QByteArray good = BuildReplyFrame("01", kCmdRead, "0A1BFF");
  const Case cases[] = {
      {"good", good, 16, true, {0x0A, 0x1B, 0xFF}},
      {"other station", BuildReplyFrame("02", kCmdRead, "0A1BFF"), 16, false, {}},
      {"other command", BuildReplyFrame("01", kCmdWrite, "0A1BFF"), 16, false, {}},
      {"longer than asked", good, 14, false, {}},
      {"cut short", good.left(12), 16, false, {}},
      {"error reply", BuildErrorReply("01", kCmdRead, "02"), 16, false, {}},
      {"empty", QByteArray(), 16, false, {}},
      {"length below a frame", good, 8, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes{1, 2, 3};
    const int code = ParseReadReply(c.text, "01", c.expected, bytes);
    EXPECT_EQ(code == 0, c.good) << c.what;
    EXPECT_EQ(bytes, c.bytes) << c.what;
  }
  std::vector<uint8_t> none;
  EXPECT_EQ(ParseReadReply(BuildErrorReply("01", kCmdRead, "02"), "01", 16, none), 128);
  // Missing or broken pairs read as HexField reads them; no count, no bytes.
  EXPECT_EQ(BytesOfReply(good.left(13), 5), (std::vector<uint8_t>{0x0A, 0x1B, 0xFF, 0, 0}));
  EXPECT_EQ(BytesOfReply("\x06" "015100" "G1", 1), (std::vector<uint8_t>{0}));
  EXPECT_TRUE(BytesOfReply(good, -3).empty());
}

TEST(HalvardTexts, NumberedTexts) {
  EXPECT_EQ(CbText(101), QStringLiteral("COM Port doesn't open or COM Port is 1~16!"));
  EXPECT_EQ(CbText(102), QStringLiteral("Connect() first!"));
  EXPECT_EQ(CbText(103), QStringLiteral("Open COM Port fail!"));
  EXPECT_EQ(CbText(104), QStringLiteral("No the Station Number!"));
  EXPECT_FALSE(CbText(105).isEmpty());
}

TEST(HalvardTexts, FollowTheLanguage) {
  const struct {
    QLocale locale;
    int number;
    const char* text;
  } cases[] = {
      {QLocale(QLocale::Chinese, QLocale::Taiwan), 103, "開啟通訊埠失敗！"},
      {QLocale(QLocale::Chinese, QLocale::Taiwan), 105, "無效的元件位址！"},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), 103, "Open COM Port fail!"},
  };
  const QLocale saved;
  for (const auto& c : cases) {
    QLocale::setDefault(c.locale);
    EXPECT_EQ(CbText(c.number), QString::fromUtf8(c.text)) << c.locale.name().toStdString() << " " << c.number;
  }
  QLocale::setDefault(saved);
}

// The transaction on a pseudo-terminal: the codes of its reply checks.
class HalvardTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    halvardtest::App();
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(6, sim.PtyPath());
    ASSERT_TRUE(port.setCommPort(6));
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,1")));
    ASSERT_TRUE(port.open());
  }
  int Read(int32_t address, int width, QByteArray& reply) {
    return CbTransaction(port, owed, "00", kCmdRead, CbRequestData(kCmdRead, address, 0, width), reply,
                         CbReplyLength(kCmdRead, width));
  }
  // Reads as a client does that asks again after a failure (at most three
  // times): the data bytes of the good reply, empty when none came.
  QByteArray ReadUntilGood(int32_t address, int width) {
    QByteArray reply;
    for (int n = 0; n < 3; ++n)
      if (Read(address, width, reply) == ceOK) return QByteArray::fromHex(reply.mid(7, 2 * width));
    return QByteArray();
  }
  // A clock that moves on only while the line is quiet (a reply the PLC
  // holds back lets the wait run out at once).
  std::unique_ptr<clktest::SteppingClock> QuietClock() {
    return clktest::QuietLineClock([this] { return sim.IsRunning() && port.isOpen() && sim.LineQuiet() && port.inBufferCount() == 0; });
  }
  plcsim::Fixture sim;
  serial::CommPort port;
  OwedReplies owed;
};

TEST_F(HalvardTransaction, ReplyCodes) {
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x12\x34", 2)));
  QByteArray reply;
  EXPECT_EQ(Read(7168, 2, reply), ceOK);
  EXPECT_EQ(reply.mid(7, 4), QByteArray("3412"));
  // The request went out with even parity in bit 7.
  const QList<QByteArray> frames = sim.Frames(1);
  ASSERT_EQ(frames.size(), 1);
  EXPECT_EQ(halvardtest::Plain(frames[0]).mid(1, 10), QByteArray("00511C0002"));

  const std::pair<const char*, int> faults[] = {
      {"badsum cmd=51 times=1", ceChecksum},
      {"error:12 cmd=51 times=1", cePlcError},
      {"badstation cmd=51 times=1", ceStation},
      {"badcmd cmd=51 times=1", ceCommand},
      {"badack cmd=51 times=1", ceNoACK},
      {"short:3 cmd=51 times=1", ceIncomplete},
  };
  for (const auto& [rule, code] : faults) {
    ASSERT_TRUE(sim.Fault(QString::fromLatin1(rule)));
    EXPECT_EQ(Read(7168, 2, reply), code) << rule;
  }
}

TEST_F(HalvardTransaction, SilenceAndAClosedPortAreFailures) {
  ASSERT_TRUE(sim.Fault(QStringLiteral("silent cmd=51 times=1")));
  QByteArray reply;
  EXPECT_EQ(Read(7168, 2, reply), ceNoResponse);
  // A port that is gone is a failure of the link, never a success.
  port.close();
  EXPECT_EQ(Read(7168, 2, reply), ceNoResponse);
}

// A reply is taken only for the request it answers, under the component's
// policy too. D0's first reply comes while its third request is awaited, the
// second right behind it damaged (checksum, command echo or station echo),
// the third only once two more requests have come in: the damaged reply
// ends no entry, and before D8 goes out a status read and a read of D9000
// prove D0's requests answered (the second releases D0's held reply); D0's
// late reply is set aside instead of being taken as D8's.
TEST_F(HalvardTransaction, DamagedReplyNeverLetsALateReadPassForAnother) {
  const auto clock = QuietClock();
  ASSERT_TRUE(sim.Poke(7168, QByteArray::fromHex("01020304")));
  ASSERT_TRUE(sim.Poke(7184, QByteArray::fromHex("0A0B0C0D")));
  for (const char* damage : {"badsum", "badcmd", "badstation"}) {
    SCOPED_TRACE(damage);
    owed = OwedReplies{};
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_TRUE(sim.ResetLog());
    ASSERT_TRUE(sim.Fault(QStringLiteral("script cmd=51 addr=7168 replies=late:2,%1+delay:300,late:2").arg(damage)));
    ASSERT_TRUE(sim.Fault(QStringLiteral("delay:300 cmd=51 addr=7184")));
    ASSERT_TRUE(sim.Fault(QStringLiteral("delay:300 cmd=03")));
    // 51 shows words low byte first.
    EXPECT_EQ(ReadUntilGood(7168, 4), QByteArray::fromHex("02010403"));
    EXPECT_EQ(ReadUntilGood(7184, 4), QByteArray::fromHex("0B0A0D0C"));
    EXPECT_EQ(sim.Sequence(), QStringList({"51:7168", "51:7168", "51:7168", "03", "51:5632", "51:7184"}))
        << sim.Sequence().join(u' ').toStdString();
  }
}

// Line noise ahead of D8's late reply: the read that ended on the noise
// keeps its request owed; the resend's reply, held until two more requests
// came, is proved answered by a status read and a read of D9000, and D8's
// bytes are never taken as D0's.
TEST_F(HalvardTransaction, NoiseAheadOfALateReplyNeverLetsD8PassForD0) {
  const auto clock = QuietClock();
  ASSERT_TRUE(sim.Poke(7168, QByteArray::fromHex("01020304")));
  ASSERT_TRUE(sim.Poke(7184, QByteArray::fromHex("0A0B0C0D")));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault(QStringLiteral("script cmd=51 addr=7184 replies=noise:3+late:1,late:2")));
  ASSERT_TRUE(sim.Fault(QStringLiteral("delay:300 cmd=51 addr=7168")));
  EXPECT_EQ(ReadUntilGood(7184, 4), QByteArray::fromHex("0B0A0D0C"));
  EXPECT_EQ(ReadUntilGood(7168, 4), QByteArray::fromHex("02010403"));
  EXPECT_EQ(sim.Sequence(), QStringList({"51:7184", "51:7184", "03", "51:5632", "51:7168"}))
      << sim.Sequence().join(u' ').toStdString();
}

}  // namespace
