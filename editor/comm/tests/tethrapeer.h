// A relay peer of the tests: a loopback UDP socket that registers with the
// editor's relay service, answers it and receives what it sends; a free
// port for the service and a look whether something holds it; and a wait
// for an event-driven condition.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "editor/comm/tethrapacket.h"

namespace tethratest {

inline QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }

class Peer {
 public:
  // A peer whose datagrams come from address (a loopback address).
  explicit Peer(const QHostAddress& address = QHostAddress::LocalHost) { EXPECT_TRUE(sock.bind(address, 0)); }
  void Send(quint16 to, int16_t cmd, const QByteArray& name = "PLANT", int32_t lanIP = 0x0A000002,
            uint8_t protocol = 0, uint8_t linkState = 0x81) {
    QByteArray b = Hex("0000 0000 0000 0000 00000000 0000 00 00 0000");
    b[0] = char(uint16_t(cmd) >> 8);
    b[1] = char(cmd & 0xFF);
    b[7] = char(linkState);
    for (int i = 0; i < 4; ++i) b[8 + i] = char(uint32_t(lanIP) >> (24 - 8 * i));
    b[12] = 0x13;
    b[13] = 0x88;
    b[14] = char(protocol);
    b = b + name + QByteArray(1, '\0');
    sock.writeDatagram(b, QHostAddress::LocalHost, to);
  }
  // Waits for one datagram (the guard only stops a hang).
  typTethraPacket Receive() {
    QDeadlineTimer guard(5000);
    while (!sock.hasPendingDatagrams() && !guard.hasExpired()) sock.waitForReadyRead(100);
    typTethraPacket p;
    p.intCmd = 0;
    if (!sock.hasPendingDatagrams()) return p;
    const QByteArray b = sock.receiveDatagram().data();
    EXPECT_EQ(b.size(), 17);
    ParseTethraPacket(p, b + QByteArray(2, '\0'));
    return p;
  }
  // Everything the service has sent the peer and the peer has not read
  // yet: the peer sends itself a marker and takes what came before it
  // (the guard only stops a hang).
  QList<typTethraPacket> Drain() {
    const QByteArray marker("-- marker --");
    sock.writeDatagram(marker, sock.localAddress(), sock.localPort());
    QList<typTethraPacket> out;
    QDeadlineTimer guard(5000);
    while (!guard.hasExpired()) {
      if (!sock.hasPendingDatagrams()) {
        sock.waitForReadyRead(100);
        continue;
      }
      const QByteArray b = sock.receiveDatagram().data();
      if (b == marker) return out;
      EXPECT_EQ(b.size(), 17);
      typTethraPacket p;
      ParseTethraPacket(p, b + QByteArray(2, '\0'));
      out << p;
    }
    ADD_FAILURE() << "the marker did not come back";
    return out;
  }
  QUdpSocket sock;
};

// A UDP port that nothing is bound to, for the relay service of a test.
inline quint16 FreeUdpPort() {
  QUdpSocket s;
  s.bind(QHostAddress::AnyIPv4, 0);
  return s.localPort();
}

// True while something holds the UDP port (the relay service while it
// runs): the port cannot be bound again.
inline bool UdpPortHeld(quint16 port) {
  QUdpSocket probe;
  return !probe.bind(QHostAddress::AnyIPv4, port) && probe.error() == QAbstractSocket::AddressInUseError;
}

// Runs events until done() holds; the guard only stops a hang.
template <class F>
bool WaitFor(F done) {
  QDeadlineTimer guard(10000);
  while (!done() && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace tethratest
