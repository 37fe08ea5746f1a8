// Frames, checksum, parity and reply checks of the link protocol.
#include <gtest/gtest.h>

#include <QByteArray>

#include "protocol/commprotocol.h"

namespace {

// Takes int codes because values above 7F hex do not fit a signed char in a braced list; the cast
// keeps the bit pattern.
QByteArray Bytes(std::initializer_list<int> codes) {
  QByteArray b;
  for (int c : codes) b += static_cast<char>(c);
  return b;
}

QByteArray Etx() { return QByteArray(1, kETX); }

// The sum is written as two upper-case hex digits. For "0003" and ETX it is 30+30+30+33+03 = C6
// hex.
TEST(FrameChecksum, WorkedExamples) {
  EXPECT_EQ(FrameChecksum("0003" + Etx()), "C6");
  EXPECT_EQ(FrameChecksum(QByteArray()), "00");
  // Codes adding up to 300 give the low byte only: 2C.
  EXPECT_EQ(FrameChecksum(Bytes({100, 100, 100})), "2C");
  // 255 + 1 = 256 wraps to zero, and a small sum such as 10 keeps its leading zero.
  EXPECT_EQ(FrameChecksum(Bytes({255, 1})), "00");
  EXPECT_EQ(FrameChecksum(Bytes({10})), "0A");
}

TEST(BuildCommandFrame, StatusRequestByteForByte) {
  const QByteArray frame = BuildCommandFrame("00", "03", QByteArray());
  EXPECT_EQ(frame, Bytes({0x02, 0x30, 0x30, 0x30, 0x33, 0x03, 0x43, 0x36}));
  // The checksum never covers STX: a different station changes it, STX does not.
  EXPECT_EQ(BuildCommandFrame("01", "03", QByteArray()).right(2), "C7");
}

// Eight characters are fixed: STX, two for the station, two for the command, ETX and two for the
// checksum. With eight data characters ETX lands at index 1 + 4 + 8 = 13, and the sum covers the
// 13 characters from the station through ETX.
TEST(BuildCommandFrame, DataFieldAndLength) {
  const QByteArray frame = BuildCommandFrame("0A", "50", "16020002");
  EXPECT_EQ(frame.size(), 8 + 8);
  EXPECT_EQ(frame.mid(1, 12), "0A5016020002");
  EXPECT_EQ(frame.at(13), kETX);
  EXPECT_EQ(frame.right(2), FrameChecksum(frame.mid(1, 13)));
}

// Bit 7 is set where the seven-bit code has an odd number of ones: 02 has one and becomes 82, 43
// has three and becomes C3, while 30, 33, 03 and 36 are even and stay.
TEST(SoftParity, StatusRequestOnTheWire) {
  const QByteArray text = BuildCommandFrame("00", "03", QByteArray());
  QByteArray wire;
  AddSoftParity(text, wire, true);
  EXPECT_EQ(wire, Bytes({0x82, 0x30, 0x30, 0x30, 0x33, 0x03, 0xC3, 0x36}));
  QByteArray back;
  // Stripping changes its input too, so a copy goes in and the wire bytes stay as they were.
  QByteArray copy = wire;
  StripSoftParity(copy, back, true);
  EXPECT_EQ(back, text);
  EXPECT_EQ(copy, text);  // bit 7 cleared in place
}

// With the flag off the output argument is not filled, not even with a plain copy, so a caller has
// to go on using its own input.
TEST(SoftParity, FlagOffLeavesEverything) {
  QByteArray bytes = "kept";
  AddSoftParity("abc", bytes, false);
  EXPECT_EQ(bytes, "kept");
  QByteArray in = Bytes({0x82, 0x30});
  QByteArray text = "untouched";
  StripSoftParity(in, text, false);
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(in, Bytes({0x82, 0x30}));
}

// Two bytes are the least that is converted; a single one yields no text.
TEST(SoftParity, OneByteCountsAsNothing) {
  QByteArray one = Bytes({0x86});
  QByteArray text;
  StripSoftParity(one, text, true);
  EXPECT_TRUE(text.isEmpty());
  QByteArray two = Bytes({0x86, 0xB0});
  StripSoftParity(two, text, true);
  EXPECT_EQ(text, Bytes({0x06, 0x30}));
}

// B0 has three ones and so breaks even parity, yet bit 7 is just dropped. Damage to a reply has to
// be caught by the checksum instead.
TEST(SoftParity, WrongParityBitIsIgnored) {
  // "0" (30 hex) arriving with bit 7 set is still "0".
  QByteArray in = Bytes({0x06, 0xB0, 0xB0});
  QByteArray text;
  StripSoftParity(in, text, true);
  EXPECT_EQ(text, Bytes({0x06, 0x30, 0x30}));
}

TEST(IsOddParity, Table) {
  struct Case {
    int value;
    bool odd;
  };
  const Case cases[] = {{0x02, true}, {0x43, true}, {0x01, true},  {0x80, true},  {0x00, false},
                        {0x03, false}, {0x30, false}, {0x33, false}, {0xFF, false}, {0x36, false}};
  for (const auto& c : cases) EXPECT_EQ(IsOddParity(uint8_t(c.value)), c.odd) << std::hex << c.value;
  // Every byte with the parity bit has an even number of ones.
  for (int v = 0; v < 128; ++v) EXPECT_FALSE(IsOddParity(WithSoftParity(uint8_t(v)))) << v;
}

// A reply carries a two-character status behind the command, "00" when good. The sum leaves out
// ACK: station, command, status, data and ETX add up to 1E7 hex, hence "E7".
TEST(Replies, GoodAndErrorRepliesByteForByte) {
  EXPECT_EQ(BuildReplyFrame("00", "03", "0001"),
            Bytes({0x06, 0x30, 0x30, 0x30, 0x33, 0x30, 0x30, 0x30, 0x30, 0x30, 0x31, 0x03, 0x45, 0x37}));
  const QByteArray refusal = BuildErrorReply("00", "03", "12");
  EXPECT_EQ(refusal.size(), 10);
  EXPECT_EQ(refusal, QByteArray(1, kACK) + "000312" + Etx() + "29");
}

// The good reply has 14 characters: ACK at 0, station, command, status and data up to 10, ETX at
// 11 and the checksum at 12 and 13. The damaged copies change one character each by these indexes.
TEST(CheckReplyFrame, Codes) {
  const QByteArray good = BuildReplyFrame("00", "03", "0001");
  QByteArray badSum = good;
  badSum[13] = 'F';
  QByteArray noAck = good;
  noAck[0] = 'X';
  QByteArray noEtx = good;
  noEtx[11] = 'X';
  struct Case {
    const char* name;
    QByteArray reply;
    QByteArray station;
    QByteArray command;
    int expected;
    int code;
  };
  // Ten characters is the length of an error reply, so it is let through even where 14 are
  // expected: with status 12 it gives cePlcError, with status 00 ceNoETX rather than ceIncomplete.
  // Overwriting ETX spoils the sum as well, so the ceNoETX rows also fix that ETX is checked
  // before the checksum.
  const Case cases[] = {
      {"good", good, "00", "03", 14, ceOK},
      {"empty", QByteArray(), "00", "03", 14, ceNoResponse},
      {"too long", good + "X", "00", "03", 14, ceIncomplete},
      {"11 for 10", BuildReplyFrame("00", "01", "") + "X", "00", "01", 10, ceIncomplete},
      {"no ACK", noAck, "00", "03", 14, ceNoACK},
      {"station", good, "01", "03", 14, ceStation},
      {"command", good, "00", "02", 14, ceCommand},
      {"no ETX", noEtx, "00", "03", 14, ceNoETX},
      {"checksum", badSum, "00", "03", 14, ceChecksum},
      {"error reply", BuildErrorReply("00", "03", "12"), "00", "03", 14, cePlcError},
      {"10-char 00 reply to a data command", BuildReplyFrame("00", "03", ""), "00", "03", 14, ceNoETX},
      {"good short", BuildReplyFrame("00", "01", ""), "00", "01", 10, ceOK},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckReplyFrame(c.reply, c.station, c.command, c.expected), c.code) << c.name;

  // An error reply must be intact before its status counts: index 9 is its last checksum digit and
  // index 7 its ETX.
  QByteArray errBadSum = BuildErrorReply("00", "03", "12");
  errBadSum[9] = '0';
  EXPECT_EQ(CheckReplyFrame(errBadSum, "00", "03", 14), ceChecksum);
  QByteArray errNoEtx = BuildErrorReply("00", "03", "12");
  errNoEtx[7] = '0';
  EXPECT_EQ(CheckReplyFrame(errNoEtx, "00", "03", 14), ceNoETX);
  EXPECT_EQ(ReplyStatus(BuildErrorReply("00", "03", "12")), "12");
}

TEST(ParseCommandFrame, RoundTripAndFaults) {
  CommFrame f;
  int used = 0;
  const QByteArray frame = BuildCommandFrame("05", "50", "16020002");
  // Bytes behind the frame are allowed; used tells the caller how many to take off its buffer, 16
  // here.
  EXPECT_EQ(ParseCommandFrame(frame + "rest", f, used), FrameParse::Ok);
  EXPECT_EQ(used, frame.size());
  EXPECT_EQ(f.station, "05");
  EXPECT_EQ(f.command, "50");
  EXPECT_EQ(f.data, "16020002");
  EXPECT_EQ(f.Build(), frame);

  // Incomplete means that more bytes may still finish the frame, Malformed that they cannot, as
  // with a first byte other than STX.
  EXPECT_EQ(ParseCommandFrame(frame.left(frame.size() - 1), f, used), FrameParse::Incomplete);
  EXPECT_EQ(ParseCommandFrame(frame.left(5), f, used), FrameParse::Incomplete);
  EXPECT_EQ(ParseCommandFrame("X0003", f, used), FrameParse::Malformed);
  QByteArray bad = frame;
  bad[bad.size() - 1] = 'Z';
  EXPECT_EQ(ParseCommandFrame(bad, f, used), FrameParse::BadChecksum);
  // ETX comes before a command could fit. The checksum is wrong too, but the shape is judged
  // first.
  EXPECT_EQ(ParseCommandFrame(QByteArray(1, kSTX) + "00" + Etx() + "00", f, used), FrameParse::Malformed);
}

// Masking goes by the command code. The checksum is starred as well, since it is computed from the
// password; the number of stars still shows the data length.
TEST(FrameForLog, SecretsAreMasked) {
  const QByteArray pw = BuildCommandFrame("00", "80", "secret12");
  const QString shown = FrameForLog(pw);
  EXPECT_FALSE(shown.contains("secret"));
  EXPECT_EQ(shown, "<STX>0080********<ETX>**");
  for (const char* code : {"81", "82"}) EXPECT_FALSE(FrameForLog(BuildCommandFrame("00", code, "hunter22")).contains("hunter"));
  // Command 39 carries further data behind the eight password characters.
  const QByteArray third = BuildCommandFrame("00", "39", "87654321" "0001");
  EXPECT_FALSE(FrameForLog(third).contains("87654321"));
  // A password holding a control character does not show it either.
  EXPECT_FALSE(FrameForLog(BuildCommandFrame("00", "80", QByteArray("ab") + kACK + "defgh")).contains("<ACK>"));
  // Other frames are shown in full.
  EXPECT_EQ(FrameForLog(BuildCommandFrame("00", "03", "")), "<STX>0003<ETX>C6");
  EXPECT_EQ(FrameForLog(BuildErrorReply("00", "03", "12")), "<ACK>000312<ETX>29");
  EXPECT_TRUE(IsSecretCommand("39"));
  EXPECT_FALSE(IsSecretCommand("83"));
}

}  // namespace
