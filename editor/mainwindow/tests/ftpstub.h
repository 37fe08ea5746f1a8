// A small FTP server on loopback for the error report's upload: one
// control connection, passive data connections, and STOR only. It runs in
// a thread of its own with blocking sockets, because the upload blocks the
// test's thread; every wait is bounded and only guards against a hang.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>
#include <thread>

// Takes one FTP session from login to QUIT and keeps what the client sent for the test to compare.
// The constructor starts Run on its own thread and waits until the control port is known, so a
// test can hand out Port() straight away. Run answers one command at a time through ReadLine and
// Say, and fills the public fields as USER, PASS and STOR arrive. The destructor waits for that
// session to end.
class FtpStub {
 public:
  FtpStub() {
    std::promise<quint16> port;
    port_ = port.get_future();
    // The sockets are created inside Run because Qt ties them to the thread that makes them.
    thread_ = std::thread([this, p = std::move(port)]() mutable { Run(p); });
    portNumber_ = port_.get();
  }
  // If no client ever connects, this join lasts until Run's first wait times out, up to kWait
  // milliseconds.
  ~FtpStub() { thread_.join(); }
  quint16 Port() const { return portNumber_; }

  // What the client sent; read once the upload returned.
  QString user, password, storedName;
  QByteArray storedBytes;

 private:
  static constexpr int kWait = 10000;

  // Returns an empty array on time-out or disconnect; a blank line looks the same, and Run ends
  // the session on either.
  static QByteArray ReadLine(QTcpSocket& s) {
    while (!s.canReadLine())
      if (!s.waitForReadyRead(kWait)) return QByteArray();
    return s.readLine().trimmed();
  }
  static void Say(QTcpSocket& s, const QByteArray& line) {
    s.write(line + "\r\n");
    s.waitForBytesWritten(kWait);
  }

  void Run(std::promise<quint16>& port) {
    QTcpServer control;
    control.listen(QHostAddress::LocalHost, 0);
    port.set_value(control.serverPort());
    if (!control.waitForNewConnection(kWait)) return;
    QTcpSocket* c = control.nextPendingConnection();
    QTcpServer data;
    Say(*c, "220 report server");
    for (;;) {
      const QByteArray line = ReadLine(*c);
      if (line.isEmpty()) break;
      const QByteArray verb = line.split(' ').first().toUpper();
      // Cuts only the verb off, so a file name with spaces stays whole.
      const QByteArray arg = line.mid(verb.size()).trimmed();
      if (verb == "USER") {
        user = QString::fromUtf8(arg);
        Say(*c, "331 password please");
      } else if (verb == "PASS") {
        password = QString::fromUtf8(arg);
        Say(*c, "230 logged in");
      } else if (verb == "PWD") {
        Say(*c, "257 \"/\"");
      } else if (verb == "EPSV") {
        data.close();
        // Listens before replying, since the client may connect as soon as it reads the port; the
        // connection then waits for STOR to pick it up.
        data.listen(QHostAddress::LocalHost, 0);
        Say(*c, "229 Entering Extended Passive Mode (|||" + QByteArray::number(data.serverPort()) + "|)");
      } else if (verb == "PASV") {
        data.close();
        data.listen(QHostAddress::LocalHost, 0);
        const quint16 p = data.serverPort();
        // The port travels as high and low byte: 50123 is sent as 195,203, as 195 * 256 + 203 =
        // 50123.
        Say(*c, "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(p / 256) + "," +
                    QByteArray::number(p % 256) + ")");
      } else if (verb == "TYPE") {
        Say(*c, "200 type set");
      } else if (verb == "STOR") {
        storedName = QString::fromUtf8(arg);
        Say(*c, "150 send it");
        if (data.waitForNewConnection(kWait)) {
          QTcpSocket* d = data.nextPendingConnection();
          while (d->state() == QAbstractSocket::ConnectedState && d->waitForReadyRead(kWait)) storedBytes += d->readAll();
          // The client marks the end of the file by closing the data connection, so bytes that
          // came in with the close are collected here.
          storedBytes += d->readAll();
          delete d;
        }
        Say(*c, "226 stored");
      } else if (verb == "QUIT") {
        Say(*c, "221 bye");
        break;
      } else {
        Say(*c, "502 not here");
      }
    }
    c->disconnectFromHost();
    delete c;
  }

  std::future<quint16> port_;
  quint16 portNumber_ = 0;
  std::thread thread_;
};
