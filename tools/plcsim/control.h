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
#include <QStringList>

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
  // A control line: as given (without its line end), its words and its
  // first word in lower case.
  struct ControlLine {
    QString line;
    QStringList w;
    QString verb;
  };
  // One control command: its first word and its handler.
  struct VerbRow {
    const char* verb;
    QString (Controller::*run)(const ControlLine& c);
  };
  static const VerbRow kVerbs[];

  QString Ping(const ControlLine& c);
  QString Info(const ControlLine& c);
  QString AddFault(const ControlLine& c);
  QString ListFaults(const ControlLine& c);
  QString RemoveFault(const ControlLine& c);
  QString ClearFaults(const ControlLine& c);
  QString Count(const ControlLine& c);
  QString Frames(const ControlLine& c);
  QString Wire(const ControlLine& c);
  QString Timing(const ControlLine& c);
  QString Sequence(const ControlLine& c);
  QString ResetLog(const ControlLine& c);
  QString Peek(const ControlLine& c);
  QString Poke(const ControlLine& c);
  QString ShowSector(const ControlLine& c);   // sector, packsector
  QString WriteSector(const ControlLine& c);  // setsector, setpacksector
  QString Bank(const ControlLine& c);         // bank, setbank
  QString SysProg(const ControlLine& c);
  QString Third(const ControlLine& c);
  QString Get(const ControlLine& c);
  QString Set(const ControlLine& c);
  QString Check(const ControlLine& c);
  QString Quiet(const ControlLine& c);
  QString Settled(const ControlLine& c);
  QString Modem(const ControlLine& c);
  QString Drop(const ControlLine& c);
  QString SaveOrLoad(const ControlLine& c);
  QString Quit(const ControlLine& c);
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
