// Test fixture for the simulated PLC: starts the plcsim program on a
// pseudo-terminal or a loopback port, scripts its faults and reads or
// writes its memory through its control channel, and stops it. Blocking
// calls with time-outs; no event loop needed.
//
//   plcsim::Fixture sim;
//   ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
//   serialPort.setPortName(sim.PtyPath());
//   sim.Fault("silent cmd=03 times=3");
//   ... run a transaction ...
//   EXPECT_EQ(sim.Count("03"), 3);
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace plcsim {

class Fixture {
 public:
  enum class Line {
    Pty,         // a pseudo-terminal; PtyPath() names the slave side
    TcpListen,   // listens on 127.0.0.1; Port() is the port
    TcpConnect,  // connects out to Options::connectTo
    Udp,         // a UDP port on 127.0.0.1; Port() is the port
  };
  struct Options {
    Line line = Line::Pty;
    bool modem = false;          // a fake Hayes modem in front (pty only)
    QString station = QStringLiteral("00");
    QString connectTo;           // "127.0.0.1:PORT" for TcpConnect
    QStringList extraArgs;       // further plcsim options (--mempack, --fault ...)
    int startTimeoutMs = 10000;
  };

  Fixture() = default;
  ~Fixture();
  Fixture(const Fixture&) = delete;
  Fixture& operator=(const Fixture&) = delete;

  bool Start();
  bool Start(const Options& options);
  void Stop();
  bool IsRunning() const;
  QString Error() const { return error_; }

  QString PtyPath() const { return ptyPath_; }
  quint16 Port() const { return port_; }
  // Unsolicited lines the program printed ("EVENT ...", "PTY ..."), in order.
  QStringList Events() const { return events_; }

  // One control command; returns its answer line ("OK ..." or "ERR ..."),
  // or "ERR no answer" on a time-out.
  QString Command(const QString& line, int timeoutMs = 5000);
  bool Ok(const QString& line) { return Command(line).startsWith(QLatin1String("OK")); }
  // The text after "OK " (empty on an error).
  QString Value(const QString& line);

  bool Fault(const QString& rule) { return Ok(QStringLiteral("fault ") + rule); }
  bool ClearFaults() { return Ok(QStringLiteral("clear")); }
  QString Get(const QString& name) { return Value(QStringLiteral("get ") + name); }
  bool Set(const QString& name, const QString& value) { return Ok(QStringLiteral("set %1 %2").arg(name, value)); }

  // The PLC's byte memory, sectors and data bank as raw bytes.
  QByteArray Peek(int address, int count);
  bool Poke(int address, const QByteArray& bytes);
  QByteArray Sector(int sector);
  bool SetSector(int sector, const QByteArray& bytes);
  QByteArray BankPage(int page);

  // Requests heard for a command (all commands when code is empty).
  int Count(const QString& code = QString());
  // The raw bytes of the last requests heard (all kept when n < 0).
  QList<QByteArray> Frames(int n = -1);
  // Both directions of the line since the last ResetLog, in order: each
  // entry "<" and a request frame as heard, or ">" and the bytes of a piece
  // the PLC sent, in hex (the "wire" command).
  QStringList Wire();
  // How each piece of Wire()'s ">" entries was timed, in the same order:
  // "SIZE:PAUSE:WIRE" (bytes, the pause in ms it was held for, its time in
  // ms on a line of --wire-baud); the "timing" command.
  QStringList Timing();
  bool ResetLog() { return Ok(QStringLiteral("resetlog")); }
  // Every request heard since the start or the last ResetLog, in order:
  // "03", "30:949" (code, and the address, sector or page when it has one).
  QStringList Sequence();
  // The pseudo-terminal is quiet: everything sent was taken in and nothing
  // is left to answer (see the "quiet" command).
  bool LineQuiet() { return Value(QStringLiteral("quiet")) == QLatin1String("1"); }
  // Quiet, and every answer written has been read by the program under test
  // (see the "settled" command).
  bool LineSettled() { return Value(QStringLiteral("settled")) == QLatin1String("1"); }

  // Drops every line. On a pseudo-terminal a new one takes its place; this
  // waits for it and updates PtyPath().
  bool Drop(int timeoutMs = 5000);
  // Waits for the new pseudo-terminal of a line plcsim dropped by a fault;
  // the events seen before index `seen` do not count.
  bool WaitForNewPty(int seen, int timeoutMs = 5000);
  // Waits for an unsolicited line that starts with `line` ("EVENT closed");
  // the events seen before index `seen` do not count.
  bool WaitForEvent(const QString& line, int seen, int timeoutMs = 5000);

  // The plcsim program: $KELVO_BIN_DIR/plcsim, else the build's bin folder.
  static QString ExecutablePath();

 private:
  bool ReadLine(QString& line, int timeoutMs);
  void Note(const QString& line);

  QProcess* process_ = nullptr;
  QString error_;
  QString ptyPath_;
  quint16 port_ = 0;
  bool modem_ = false;
  QStringList events_;
  QByteArray buffer_;
};

}  // namespace plcsim
