// The control channel of the simulated PLC: one command per line, one answer
// line per command ("OK ..." or "ERR ..."). Read from standard input and,
// when asked for, from a local socket. The commands are listed in
// tools/plcsim/README.md.
#pragma once

#include "tools/plcsim/lines.h"

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

namespace plcsim {

class Controller : public QObject {
  Q_OBJECT
 public:
  explicit Controller(Shared& shared, QObject* parent = nullptr);

  // The lines whose addresses "info" reports and whose modem "modem" drives.
  PtyLine* pty = nullptr;
  TcpListenLine* tcp = nullptr;
  UdpLine* udp = nullptr;

  // Runs one command line and returns its answer line (without newline).
  QString Execute(const QString& line);

  // Standard input as a control channel; quitOnEof ends the program when the
  // other side goes away.
  void WatchStdin(bool quitOnEof);
  // A local socket as a second control channel, for the current user only.
  bool Listen(const QString& name, QString* error);

 signals:
  void QuitRequested();

 private:
  QString Get(const QString& name, const QString& arg);
  QString Set(const QString& name, const QString& rawValue);
  QString Modem(const QStringList& words);
  void OnStdin();

  Shared& shared_;
  QSocketNotifier* stdinNotifier_ = nullptr;
  QByteArray stdinBuffer_;
  bool quitOnEof_ = false;
  QLocalServer local_;
};

// Writes one line to standard output at once (answers and events share it).
void PrintLine(const QString& line);

}  // namespace plcsim
