// The bridges' shared pieces: remote port-setting messages byte for byte,
// the log ring, the time stamp and the software parity.
#include <gtest/gtest.h>

#include <QLocale>

#include "bridge/bridgecore.h"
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
    EXPECT_EQ(ring.Lines().size(), size);
    EXPECT_EQ(ring.Lines()[0], QString::number(size));
    EXPECT_EQ(ring.Lines()[1], QString()) << "the line after the newest one";
    EXPECT_EQ(ring.Lines()[2], QStringLiteral("3"));
    EXPECT_EQ(ring.Lines()[size - 1], QString()) << "the last index is never written";
    EXPECT_EQ(ring.Text().count(QStringLiteral("\r\n")), size);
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
