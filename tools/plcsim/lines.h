// The lines the simulated PLC serves: a pseudo-terminal (optionally behind
// the fake modem), a listening or connecting TCP socket, a UDP socket. Each
// carries bytes between its line and a LinkSession.
#pragma once

#include "tools/plcsim/modem.h"
#include "tools/plcsim/session.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace plcsim {

// A host and port as given on the command line: "[HOST:]PORT".
struct Endpoint {
  QString host = QStringLiteral("127.0.0.1");
  quint16 port = 0;
  static bool Parse(const QString& text, Endpoint& out, bool needHost);
};

// A pseudo-terminal line. plcsim holds the slave end open itself, so the
// line outlives the programs that open and close it. Those programs set the
// exclusive flag on open (TIOCEXCL) and clear it on close; a device clears
// it at its last close, but this slave end is never closed last, and a
// program killed on the line never clears it. So the line watches the
// programs open and close the slave end, and when the last one is gone
// (closed, or killed) and none opened it after, it clears the flag itself:
// the next program can open the line. The lock file a killed program left
// for the line goes too (seriallock.h).
class PtyLine : public QObject {
  Q_OBJECT
 public:
  PtyLine(Shared& shared, bool modem, QObject* parent = nullptr);
  ~PtyLine() override;

  bool Open(QString* error);
  QString Path() const { return path_; }
  HayesModem* Modem() { return modem_; }
  // True when the line is quiet: every byte the computer sent has been taken
  // in, and nothing is left to send, queued or timed. Nothing more arrives
  // at the computer until it sends again.
  bool Quiet() const;
  // Quiet, and every byte written to the line has been read by the computer:
  // no answer is still on its way to it.
  bool Settled() const;

 signals:
  // The line was dropped and a new pseudo-terminal stands in its place.
  void Reopened(const QString& path);
  // "opened": a program opened the line; "closed": the program on it is
  // gone (closed it or was killed) and the line is free again.
  void Event(const QString& text);

 private:
  void Close();
  void Drop();
  void OnReadable();
  void OnWritable();
  void Write(const QByteArray& bytes);
  void WatchOpeners(const char* name);
  void OnOpenersChanged();
  // Whether a program other than plcsim has the slave end open.
  bool OthersHoldSlave() const;

  Shared& shared_;
  LinkSession* session_;
  HayesModem* modem_ = nullptr;
  int master_ = -1;
  int slave_ = -1;  // kept open so the line stays up while no program holds it
  QString path_;
  QSocketNotifier* readNotifier_ = nullptr;
  QSocketNotifier* writeNotifier_ = nullptr;
  QByteArray pending_;
  int watch_ = -1;       // inotify: the slave end opened and closed by others
  bool held_ = false;    // a program has the line open
  QSocketNotifier* watchNotifier_ = nullptr;
};

class TcpListenLine : public QObject {
  Q_OBJECT
 public:
  TcpListenLine(Shared& shared, QList<QHostAddress> allowed, QObject* parent = nullptr);
  bool Listen(const Endpoint& at, QString* error);
  quint16 Port() const { return server_.serverPort(); }
  QString Address() const { return server_.serverAddress().toString(); }

 signals:
  void Event(const QString& text);

 private:
  void OnNewConnection();
  Shared& shared_;
  QList<QHostAddress> allowed_;
  QTcpServer server_;
};

class TcpConnectLine : public QObject {
  Q_OBJECT
 public:
  TcpConnectLine(Shared& shared, const Endpoint& peer, QObject* parent = nullptr);
  ~TcpConnectLine() override;
  void Start();

 signals:
  void Event(const QString& text);

 private:
  Shared& shared_;
  Endpoint peer_;
  QTcpSocket socket_;
  LinkSession* session_;
  QTimer retry_;
};

class UdpLine : public QObject {
  Q_OBJECT
 public:
  UdpLine(Shared& shared, QList<QHostAddress> allowed, QObject* parent = nullptr);
  // Listens on at; with a peer, also announces itself to it until the peer
  // sends its first request (for a computer that waits as a UDP server).
  bool Bind(const Endpoint& at, const Endpoint* peer, QString* error);
  quint16 Port() const { return socket_.localPort(); }
  QString Address() const { return socket_.localAddress().toString(); }

 signals:
  void Event(const QString& text);

 private:
  void OnReadyRead();
  Shared& shared_;
  QList<QHostAddress> allowed_;
  QUdpSocket socket_;
  LinkSession* session_;
  QHostAddress peerAddr_;
  quint16 peerPort_ = 0;
  bool heard_ = false;
  QTimer announce_;
};

// True when peer may use a listening line (an empty list allows anyone).
bool PeerAllowed(const QList<QHostAddress>& allowed, const QHostAddress& peer);

}  // namespace plcsim
