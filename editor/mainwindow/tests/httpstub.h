// A small HTTP server on loopback for the version check: serves fixed texts
// by path, answers 404 for any other path and records the paths asked for.
// It runs in the test's thread; the check's own event loop serves it.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class HttpStub : public QTcpServer {
 public:
  HttpStub() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] { Serve(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString Site() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

  QHash<QString, QByteArray> files;  // path -> body
  QStringList requested;

 private:
  void Serve(QTcpSocket* s) {
    QByteArray& buffer = pending_[s];
    buffer += s->readAll();
    if (!buffer.contains("\r\n\r\n")) return;
    const QList<QByteArray> request = buffer.left(buffer.indexOf("\r\n")).split(' ');
    pending_.remove(s);
    const QString path = request.size() >= 2 ? QString::fromLatin1(request[1]) : QString();
    requested << path;
    const auto it = files.constFind(path);
    const bool found = it != files.constEnd();
    const QByteArray body = found ? *it : QByteArray("not found");
    QByteArray reply = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    reply += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
             "\r\nConnection: close\r\n\r\n" + body;
    s->write(reply);
    s->disconnectFromHost();
  }
  QHash<QTcpSocket*, QByteArray> pending_;
};
