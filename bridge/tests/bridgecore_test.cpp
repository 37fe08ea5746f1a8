// The bridges' shared pieces: remote port-setting messages byte for byte,
// the log ring, the time stamp, the software parity and how Wexcombe
// gathers the editor's requests.
#include <gtest/gtest.h>

#include <QLocale>
#include <iterator>
#include <random>

#include "bridge/bridgecore.h"
#include "bridge/tests/requestoracle.h"
#include "protocol/commprotocol.h"
#include "protocol/remoteportmsg.h"

namespace {

TEST(RemotePortMsg, BytesOfEachMessage) {
  struct Case {
    const char* body;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"01", QByteArray::fromHex("013031043636")},
      {"01,1,3", QByteArray("\x01" "01,1,3" "\x04" "22")},
      {"02,2,19200,e,7,1", QByteArray("\x01" "02,2,19200,e,7,1" "\x04" "3E")},
      {"03,0", QByteArray::fromHex("0130332C30044334")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const QByteArray m = BuildRemotePortMsg(c.body);
    EXPECT_EQ(m, c.bytes);
    EXPECT_TRUE(IsRemotePortMsg(m));
    EXPECT_EQ(RemotePortMsgBody(m), QByteArray(c.body));
  }
}

TEST(RemotePortMsg, WhatIsNoMessage) {
  QByteArray wrongSum = BuildRemotePortMsg("02");
  wrongSum[wrongSum.size() - 1] = '0';
  const QByteArray cases[] = {
      wrongSum,
      QByteArray("\x01"),
      QByteArray("\x01\x04"),
      QByteArray("\x01\x04" "0"),
      BuildRemotePortMsg("02") + "X",  // with other bytes in the chunk
      QByteArray("\x02" "0003\x03" "C6"),
  };
  for (const QByteArray& c : cases) {
    EXPECT_FALSE(IsRemotePortMsg(c)) << c.toHex().toStdString();
    EXPECT_TRUE(RemotePortMsgBody(c).isEmpty());
  }
  EXPECT_EQ(RemotePortMsgFields(" 03 , COM 3,4800 ,None,8,2"),
            (QList<QByteArray>{"03", "COM 3", "4800", "None", "8", "2"}));
}

TEST(LogRing, WrapsAndKeepsABlankLineAfterTheNewest) {
  for (int size : {13, 16}) {
    SCOPED_TRACE(size);
    bridge::LogRing ring(size);
    for (int i = 1; i <= size; ++i) ring.Show2(QString::number(i));
    // size - 1 lines fill indexes 0..size-2; the next one overwrites 0.
    // The text shows every line in index order, each ended by CR LF.
    const QString text = ring.Text();
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), size);
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), size);
    EXPECT_EQ(lines[0], QString::number(size));
    EXPECT_EQ(lines[1], QString()) << "the line after the newest one";
    EXPECT_EQ(lines[2], QStringLiteral("3"));
    EXPECT_EQ(lines[size - 1], QString()) << "the last index is never written";
    QString expected = QString::number(size) + QStringLiteral("\r\n\r\n");
    for (int i = 3; i <= size - 1; ++i) expected += QString::number(i) + QStringLiteral("\r\n");
    EXPECT_EQ(text, expected + QStringLiteral("\r\n"));
  }
}

TEST(Bridge, TimeStampAndParity) {
  EXPECT_EQ(bridge::BridgeTimeStamp(QTime(9, 5, 3)), QStringLiteral("09:05:03"));
  EXPECT_EQ(bridge::BridgeTimeStamp(QTime(23, 59, 59)), QStringLiteral("23:59:59"));
  // Toward the PLC every 7-bit character leaves with even parity in bit 7:
  // STX (1 bit) gets it, "0" (0x30, 2 bits) does not, "3" (0x33, 4) not,
  // "C" (0x43, 3) gets it.
  EXPECT_EQ(bridge::ProcParityTx(QByteArray("\x02" "03C")), QByteArray::fromHex("823033C3"));
  // From the PLC bit 7 goes; one byte alone is nothing.
  EXPECT_EQ(bridge::ProcParityRx(QByteArray::fromHex("86B030")), QByteArray("\x06" "00"));
  EXPECT_EQ(bridge::ProcParityRx(QByteArray::fromHex("86")), QByteArray());
}

TEST(Bridge, TextsOfEachProgram) {
  using bridge::Side;
  EXPECT_EQ(bridge::BridgeText(Side::Tamblin, 1000), QStringLiteral("TCP to PLC Client"));
  EXPECT_EQ(bridge::BridgeText(Side::Wexcombe, 1000), QStringLiteral("TCP to PLC Server"));
  EXPECT_EQ(bridge::BridgeText(Side::Wexcombe, 1014), QStringLiteral("User Connected "));
  EXPECT_EQ(bridge::BridgeText(Side::Tamblin, 1016).left(34), QStringLiteral("Program minimized in System Tray. "));
  EXPECT_EQ(bridge::BridgeText(Side::Wexcombe, 1016), QStringLiteral("Port Number is used!"));
}

// Each program's own table comes before the shared one, in the user's
// language; a language without tables of its own reads the English ones.
TEST(Bridge, TextsFollowTheLanguage) {
  using bridge::Side;
  struct Case {
    QLocale locale;
    Side side;
    int number;
    const char* text;
  };
  const Case cases[] = {
      {QLocale(QLocale::Chinese, QLocale::Taiwan), Side::Tamblin, 1000, "TCP 轉 PLC 用戶端"},
      {QLocale(QLocale::Chinese, QLocale::Taiwan), Side::Wexcombe, 1016, "埠號已被使用！"},
      {QLocale(QLocale::Chinese, QLocale::Taiwan), Side::Wexcombe, 1014, "使用者已連線 "},
      {QLocale(QLocale::Chinese, QLocale::HongKong), Side::Tamblin, 1003, "測試(&T)"},
      {QLocale(QLocale::Chinese, QLocale::China), Side::Tamblin, 1000, "TCP 转 PLC 用户端"},
      {QLocale(QLocale::Chinese, QLocale::China), Side::Wexcombe, 1014, "用户已连接 "},
      {QLocale(QLocale::English, QLocale::UnitedStates), Side::Wexcombe, 1014, "User Connected "},
  };
  const QLocale saved;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " " + std::to_string(c.number));
    QLocale::setDefault(c.locale);
    EXPECT_EQ(bridge::BridgeText(c.side, c.number), QString::fromUtf8(c.text));
  }
  QLocale::setDefault(saved);
}

}  // namespace

// Wexcombe passes the editor's bytes on request by request: whole, well
// formed frames and remote port messages (bit 7 set or not), in the order
// heard; pieces that start no request, a piece cut off by a new start (one
// where a checksum digit is due included), a request longer than the
// longest the editor sends (in one read or in pieces), and a request left
// incomplete for the hold time after its last byte, are dropped. A whole
// request is never lost behind a broken one.
TEST(RequestGatherer, WholeWellFormedRequestsPassPiecesAreDropped) {
  const QByteArray status = BuildCommandFrame("00", "03", QByteArray());  // 8 bytes
  const QByteArray parity = bridge::ProcParityTx(status);
  const QByteArray message = BuildRemotePortMsg("02");
  // A frame with n bytes in all: STX, station, command, data, ETX, checksum.
  const auto frame = [](int n) { return BuildCommandFrame("00", "30", QByteArray(n - 8, '7')); };
  const QByteArray write268 = frame(268);
  const QByteArray longest = frame(bridge::RequestGatherer::kMaxBytes);
  const QByteArray tooLong = frame(bridge::RequestGatherer::kMaxBytes + 1);
  const QByteArray huge1128 = frame(1128), huge1528 = frame(1528);
  // The status request with bit 7 set in a byte whose parity bit it is not
  // (the "0" of the station), and with parity bits but one byte plain (the
  // STX, whose parity bit is set).
  QByteArray plainWithBit7 = status;
  plainWithBit7[1] = static_cast<char>(plainWithBit7[1] | 0x80);
  QByteArray parityButOne = parity;
  parityButOne[0] = kSTX;
  const QByteArray password = BuildCommandFrame("00", "80", "ab c    ");
  struct Chunk {
    int64_t atMs;  // when it is heard
    QByteArray bytes;
  };
  const auto every500 = [](const QList<QByteArray>& pieces) {
    QList<Chunk> chunks;
    for (const QByteArray& p : pieces) chunks.append({500 * int64_t(chunks.size()), p});
    return chunks;
  };
  const struct {
    const char* what;
    QList<Chunk> chunks;
    QByteArray requests;  // passed on, all chunks together
    int dropped;
    int held;             // bytes still held at the end
  } cases[] = {
      {"one frame", every500({status}), status, 0, 0},
      {"one frame with parity", every500({parity}), parity, 0, 0},
      {"two frames in one chunk", every500({status + parity}), status + parity, 0, 0},
      {"a frame in three pieces", every500({parity.left(1), parity.mid(1, 5), parity.mid(6)}), parity, 0, 0},
      {"a remote port message", every500({message}), message, 0, 0},
      {"junk before a frame", every500({"xyz" + status}), status, 3, 0},
      {"a frame and the start of the next", every500({status + status.left(3)}), status, 0, 3},
      {"a piece cut off by a new start", every500({status.left(4) + status}), status, 4, 0},
      {"junk alone", every500({"hello"}), QByteArray(), 5, 0},
      {"waiting for the checksum", every500({status.left(7)}), QByteArray(), 0, 7},
      // A frame cut after its end byte, then 250 ms later a whole status
      // frame: the start byte where a checksum is due begins the new frame.
      {"a start byte where the checksum is due",
       {{0, QByteArray::fromHex("023003")}, {250, QByteArray::fromHex("0230303033034336")}},
       QByteArray::fromHex("0230303033034336"), 3, 0},
      {"a start byte as the second checksum digit", every500({status.left(7), status}), status, 7, 0},
      {"a checksum digit that is no hex digit", every500({status.left(6) + "xy" + status}), status, 8, 0},
      {"a control byte in the body", every500({QByteArray("\x02" "00\x06" "03\x03" "C6") + status}), status, 9, 0},
      // A 268-byte write frame in three pieces 1.2 s apart: each pause is
      // shorter than the hold time.
      {"a write frame in three pieces 1.2 s apart",
       {{0, write268.left(100)}, {1200, write268.mid(100, 100)}, {2400, write268.mid(200)}}, write268, 0, 0},
      {"a piece whose last byte came 2 s before the rest",
       {{0, status.left(3)}, {1000, status.mid(3, 1)}, {3000, status.mid(4)}}, QByteArray(), 8, 0},
      {"the longest request in one read", every500({longest}), longest, 0, 0},
      {"the longest request in pieces", every500({longest.left(150), longest.mid(150)}), longest, 0, 0},
      {"one byte longer in one read", every500({tooLong + status}), status, int(tooLong.size()), 0},
      {"one byte longer in pieces", every500({tooLong.left(150), tooLong.mid(150), status}), status, int(tooLong.size()), 0},
      {"a 1,128-byte frame in one read", every500({huge1128 + status}), status, 1128, 0},
      {"a 1,528-byte frame in one read", every500({huge1528}), QByteArray(), 1528, 0},
      {"a 1,128-byte frame in pieces", every500({huge1128.left(500), huge1128.mid(500), status}), status, 1128, 0},
      // Only what the editor sends passes: the station in hex, a command of
      // the link's table, printable data, the checksum that matches, bit 7
      // clear in every byte or the parity bit of every byte.
      {"STX ETX and two bytes", every500({QByteArray::fromHex("02034336") + status}), status, 4, 0},
      {"a station that is no hex", every500({"\x02zz\x03" + FrameChecksum("zz\x03") + status}), status, 6, 0},
      {"a station in lower case", every500({BuildCommandFrame("0a", "03", QByteArray()) + status}), status, 8, 0},
      {"a command outside the table", every500({BuildCommandFrame("00", "04", QByteArray()) + status}), status, 8, 0},
      {"a checksum that does not match", every500({QByteArray::fromHex("0230303033033636") + status}), status, 8, 0},
      {"bytes with bit 7 in the data",
       every500({BuildCommandFrame("00", "50", QByteArray::fromHex("b1c2d3e4f5a6")) + status}), status, 14, 0},
      {"bit 7 not the parity bit", every500({plainWithBit7 + status}), status, 8, 0},
      {"parity bits with a plain byte", every500({parityButOne + status}), status, 8, 0},
      {"a control byte as data", every500({BuildCommandFrame("00", "50", QByteArray("1C\x06" "02")) + status}), status, 13, 0},
      {"a password with blanks", every500({password}), password, 0, 0},
      {"a remote port message with a control byte", every500({BuildRemotePortMsg("03,\x07") + status}), status, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bridge::RequestGatherer g;
    QByteArray requests;
    int dropped = 0;
    for (const Chunk& chunk : c.chunks) {
      const auto taken = g.Take(chunk.bytes, chunk.atMs);
      requests += taken.requests;
      dropped += taken.dropped;
    }
    EXPECT_EQ(requests.toHex().toStdString(), c.requests.toHex().toStdString());
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(g.held(), c.held);
  }
}

// Random bytes from the editor's side (a peer that sends noise, or a client
// that is no editor), in chunks of random size at random times, with the
// editor's own requests among them: everything that reaches the PLC is a
// request the editor can send (the oracle builds each again from its
// fields), every byte heard is passed, dropped or still held, and every
// request sent whole within a chunk reaches the PLC, in order.
TEST(RequestGatherer, OnlyWellFormedRequestsReachThePlcFromRandomBytes) {
  std::mt19937 random(20240117);
  const auto below = [&random](int n) { return static_cast<int>(random() % uint32_t(n)); };
  const QByteArray requests[] = {
      BuildCommandFrame("00", "03", QByteArray()),
      BuildCommandFrame("1F", "50", "1C0002"),
      BuildCommandFrame("00", "60", "1C000234120000"),
      BuildCommandFrame("00", "30", "0000" + QByteArray(256, 'F')),
      BuildCommandFrame("07", "80", "pass    "),
      BuildRemotePortMsg("03,COM 3,4800,None,8,2"),
  };
  bridge::RequestGatherer g;
  QByteArray passed, sentWhole;
  qint64 heard = 0, dropped = 0;
  int64_t now = 0;
  int whole = 0;
  while (heard < 4 * 1024 * 1024) {
    QByteArray chunk(1 + below(1024), '\0');
    for (char& c : chunk) c = static_cast<char>(random());
    if (below(8) == 0) {
      QByteArray request = requests[below(int(std::size(requests)))];
      if (below(2) == 0) request = bridge::ProcParityTx(request);
      chunk.insert(below(int(chunk.size())), request);
      sentWhole += request;
      ++whole;
    }
    now += below(2500);
    const bridge::RequestGatherer::Taken taken = g.Take(chunk, now);
    passed += taken.requests;
    dropped += taken.dropped;
    heard += chunk.size();
  }
  EXPECT_EQ(bridgetest::BadRequestIn(passed), "");
  EXPECT_EQ(qint64(passed.size()) + dropped + g.held(), heard);
  // The requests sent whole, in order, among what was passed.
  qsizetype from = 0;
  int found = 0;
  for (qsizetype at = 0; at < sentWhole.size();) {
    const QByteArray rest = sentWhole.mid(at);
    int length = 0;
    for (const QByteArray& r : requests)
      for (const QByteArray& form : {r, bridge::ProcParityTx(r)})
        if (rest.startsWith(form)) length = int(form.size());
    ASSERT_GT(length, 0);
    const qsizetype where = passed.indexOf(rest.left(length), from);
    if (where >= 0) {
      ++found;
      from = where + length;
    }
    at += length;
  }
  EXPECT_EQ(found, whole);
  EXPECT_GT(whole, 500);
}

// An incomplete request is held for the hold time from its last byte: a
// request that keeps coming within the hold time is kept, one that stops is
// dropped the hold time after its last byte.
TEST(RequestGatherer, AnIncompleteRequestIsDroppedTheHoldTimeAfterItsLastByte) {
  const QByteArray status = bridge::ProcParityTx(BuildCommandFrame("00", "03", QByteArray()));
  constexpr int64_t hold = bridge::RequestGatherer::kHoldMs;
  bridge::RequestGatherer g;
  EXPECT_EQ(g.Take(status.left(1), 0).dropped, 0);
  EXPECT_EQ(g.Expire(hold - 1), 0);
  EXPECT_EQ(g.held(), 1);
  EXPECT_EQ(g.Expire(hold), 1);
  EXPECT_EQ(g.held(), 0);
  // Byte by byte, one every 1.5 s: held on, and whole at the end.
  QByteArray passed;
  for (int i = 0; i < status.size(); ++i) {
    const int64_t now = 10000 + int64_t(i) * 1500;
    EXPECT_EQ(g.Expire(now), 0);
    const auto taken = g.Take(status.mid(i, 1), now);
    passed += taken.requests;
    EXPECT_EQ(taken.dropped, 0);
  }
  EXPECT_EQ(passed, status);
  // Three bytes, the last at 20 s: still held 1.9 s later, gone at 2 s.
  g.Take(status.left(2), 19000);
  g.Take(status.mid(2, 1), 20000);
  EXPECT_EQ(g.Expire(20000 + hold - 100), 0);
  EXPECT_EQ(g.Expire(20000 + hold), 3);
  EXPECT_EQ(g.held(), 0);
}
