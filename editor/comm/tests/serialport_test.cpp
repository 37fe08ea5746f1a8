// Serial ports by COM number over pseudo-terminals.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "editor/comm/tests/pty.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"

namespace {

TEST(SerialSettings, Parse) {
  serial::LineSettings s;
  ASSERT_TRUE(serial::ParseSettings("19200,N,8,1", s));
  EXPECT_EQ(s.baud, 19200);
  EXPECT_EQ(s.parity, 'N');
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.stopBits, 1);
  ASSERT_TRUE(serial::ParseSettings("9600,e,7,1", s));
  // The parity letter is stored in upper case, so "e" and "E" give the same setting.
  EXPECT_EQ(s.parity, 'E');
  EXPECT_EQ(s.dataBits, 7);
  // In turn: empty, fields missing, baud not a number, unknown parity, 9 data bits, 3 stop bits,
  // and baud 0.
  for (const char* bad : {"", "19200", "19200,N,8", "x,N,8,1", "19200,Q,8,1", "19200,N,9,1", "19200,N,8,3", "0,N,8,1"})
    EXPECT_FALSE(serial::ParseSettings(bad, s)) << bad;
}

TEST(SerialPorts, MappingBySettings) {
  serial::SetPortPath(5, "/dev/pts/9999");
  EXPECT_EQ(serial::PortPath(5), "/dev/pts/9999");
  // An empty path removes the mapping, so port 5 falls back to the system list.
  serial::SetPortPath(5, QString());
  EXPECT_NE(serial::PortPath(5), "/dev/pts/9999");
  // Port numbers run from 1 to 16; 0 and 17 lie just outside and have no path.
  EXPECT_TRUE(serial::PortPath(0).isEmpty());
  EXPECT_TRUE(serial::PortPath(17).isEmpty());
  // Without a mapping the n-th listed system port is used.
  const QStringList system = serial::SystemPortPaths();
  for (const QString& p : system) {
    EXPECT_TRUE(p.startsWith("/dev/tty")) << p.toStdString();
  }
  // Numbers start at 1 and the list at 0, so port 1 is the first entry.
  if (!system.isEmpty()) { EXPECT_EQ(serial::PortPath(1), system.first()); }
}

TEST(SerialPorts, ErrorsByNumber) {
  serial::CommPort port;
  EXPECT_FALSE(port.setCommPort(17));
  EXPECT_EQ(port.lastError(), serial::errInvalidPortNumber);
  serial::SetPortPath(16, QString());
  ASSERT_TRUE(port.setCommPort(16));
  // Port 16 is a valid number but has no path unless the machine lists 16 ports, hence the
  // condition. Without a path, open() reports the number as invalid; a path that cannot be opened
  // gives errDeviceNotOpen instead.
  if (serial::SystemPortPaths().size() < 16) {
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.lastError(), serial::errInvalidPortNumber);
  }
  serial::SetPortPath(15, "/nonexistent/tty");
  ASSERT_TRUE(port.setCommPort(15));
  EXPECT_FALSE(port.open());
  EXPECT_EQ(port.lastError(), serial::errDeviceNotOpen);
  EXPECT_FALSE(port.output("x"));
  EXPECT_EQ(port.lastError(), serial::errPortNotOpen);
  EXPECT_FALSE(port.setSettings("fast,N,8,1"));
  EXPECT_EQ(port.lastError(), serial::errSetCommState);
  // Settings that fail to parse leave the earlier ones in force.
  EXPECT_EQ(port.settings(), "9600,N,8,1");
  // The mapping belongs to no port object, so it is removed here to keep it from later tests.
  serial::SetPortPath(15, QString());
}

TEST(SerialPorts, BytesThroughAPty) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  serial::SetPortPath(3, pty.slavePath());
  serial::CommPort port;
  int sends = 0, receives = 0;
  // Anything other than evSend counts as a receive.
  port.onComm = [&](int ev) { (ev == serial::evSend ? sends : receives)++; };
  ASSERT_TRUE(port.setCommPort(3));
  ASSERT_TRUE(port.setSettings("115200,N,8,1"));
  ASSERT_TRUE(port.open()) << port.lastErrorText().toStdString();
  EXPECT_TRUE(port.isOpen());
  // Neither the number can be changed nor the port opened again while it is open.
  EXPECT_FALSE(port.setCommPort(4));
  EXPECT_EQ(port.lastError(), serial::errPortAlreadyOpen);
  EXPECT_FALSE(port.open());
  EXPECT_EQ(port.lastError(), serial::errPortAlreadyOpen);

  // Every byte value goes out unchanged (8 data bits, no translation).
  QByteArray all;
  // This includes 0, carriage return, line feed and the flow-control characters, which a terminal
  // not in raw mode would change or swallow.
  for (int i = 0; i < 256; ++i) all += char(i);
  ASSERT_TRUE(port.output(all));
  EXPECT_EQ(pty.read(256), all);
  EXPECT_GE(sends, 1);

  pty.write(QByteArray("\x86\x30\x03", 3));
  // The bytes may come in pieces, so this waits until all three are there, for at most 100 rounds
  // of 20 ms, about two seconds.
  for (int i = 0; i < 100 && port.inBufferCount() < 3; ++i) port.waitForInput(20);
  EXPECT_EQ(port.inBufferCount(), 3);
  EXPECT_EQ(port.input(), QByteArray("\x86\x30\x03", 3));
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_GE(receives, 1);

  // Emptying the receive buffer drops what arrived.
  pty.write("stale");
  // All five bytes must be in before the buffer is emptied, or late ones would turn up afterwards.
  for (int i = 0; i < 100 && port.inBufferCount() < 5; ++i) port.waitForInput(20);
  port.clearInBuffer();
  EXPECT_EQ(port.inBufferCount(), 0);

  port.close();
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_EQ(port.lastError(), serial::errPortNotOpen);
  serial::SetPortPath(3, QString());
}

}  // namespace
