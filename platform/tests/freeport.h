// A loopback TCP port that nothing listens on, for tests that listen or
// connect on loopback.
#pragma once

#include <QHostAddress>
#include <QTcpServer>

inline quint16 FreeLoopbackPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}
