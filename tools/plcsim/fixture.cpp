/*
 * Runs plcsim as a child process and talks to it in text lines over its standard input and output.
 * ReadLine is the one place where output is taken in: it cuts buffer_ into lines and passes each
 * to Note, which records the line's name or port and keeps whatever is not an answer in events_.
 * Command writes a line and reads on until an answer comes, and the typed calls are built on it.
 * Start must have succeeded before any of them can work.
 */
#include "tools/plcsim/fixture.h"

#include <QDeadlineTimer>
#include <QFileInfo>

namespace plcsim {

Fixture::~Fixture() { Stop(); }

// The folder from the environment counts only if it holds an executable plcsim. The build path is
// returned unchecked, so a program missing there shows up as a failed start.
QString Fixture::ExecutablePath() {
  const QString dir = qEnvironmentVariable("KELVO_BIN_DIR");
  if (!dir.isEmpty()) {
    const QString path = dir + QStringLiteral("/plcsim");
    if (QFileInfo(path).isExecutable()) return path;
  }
  return QStringLiteral(KELVO_BUILD_BIN_DIR "/plcsim");
}

bool Fixture::Start() { return Start(Options{}); }

// Can be called again on a running fixture: the old process is stopped and all that was learned
// from it is forgotten first.
bool Fixture::Start(const Options& o) {
  Stop();
  error_.clear();
  events_.clear();
  buffer_.clear();
  ptyPath_.clear();
  port_ = 0;
  modem_ = o.modem;

  // With --exit-on-eof, closing the program's input is enough to end it, which Stop relies on.
  QStringList args{QStringLiteral("--exit-on-eof"), QStringLiteral("--station"), o.station};
  switch (o.line) {
    case Line::Pty:
      args << QStringLiteral("--pty");
      if (o.modem) args << QStringLiteral("--modem");
      break;
    case Line::TcpListen:
      // Port 0 lets the system choose a free port, so tests can run side by side; Note picks up
      // the real one from the program's output.
      args << QStringLiteral("--tcp-listen") << QStringLiteral("127.0.0.1:0");
      break;
    case Line::TcpConnect:
      args << QStringLiteral("--tcp-connect") << o.connectTo;
      break;
    case Line::Udp:
      args << QStringLiteral("--udp") << QStringLiteral("127.0.0.1:0");
      break;
  }
  args << o.extraArgs;

  process_ = new QProcess;
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->start(ExecutablePath(), args);
  if (!process_->waitForStarted(o.startTimeoutMs)) {
    error_ = QStringLiteral("plcsim did not start (%1): %2").arg(ExecutablePath(), process_->errorString());
    Stop();
    return false;
  }
  // One deadline covers all lines up to READY, apart from the wait for the process to start, so
  // Start can take about twice startTimeoutMs. Lines read on the way still pass through Note,
  // which sets the path or port.
  QDeadlineTimer deadline(o.startTimeoutMs);
  for (;;) {
    QString line;
    if (!ReadLine(line, int(deadline.remainingTime()))) {
      error_ = QStringLiteral("plcsim gave no READY line");
      Stop();
      return false;
    }
    if (line.startsWith(QLatin1String("READY"))) break;
  }
  if (o.line == Line::Pty && ptyPath_.isEmpty()) {
    error_ = QStringLiteral("plcsim named no pseudo-terminal");
    Stop();
    return false;
  }
  return true;
}

// Asks ever more firmly, waiting up to 3 s each time, so it can block for about 9 s. Error and
// events stay readable until the next Start; a failing Start sets error_ before it calls this.
void Fixture::Stop() {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    process_->closeWriteChannel();  // plcsim ends when its input closes
    if (!process_->waitForFinished(3000)) {
      process_->terminate();
      if (!process_->waitForFinished(3000)) {
        process_->kill();
        process_->waitForFinished(3000);
      }
    }
  }
  delete process_;
  process_ = nullptr;
}

bool Fixture::IsRunning() const { return process_ && process_->state() == QProcess::Running; }

void Fixture::Note(const QString& line) {
  if (line.startsWith(QLatin1String("PTY "))) {
    ptyPath_ = line.mid(4).trimmed();
  } else if (line.startsWith(QLatin1String("TCP ")) || line.startsWith(QLatin1String("UDP "))) {
    // Only the digits after the last colon count: "TCP HOST:5020" gives port 5020.
    const int colon = line.lastIndexOf(QLatin1Char(':'));
    port_ = quint16(line.mid(colon + 1).toUInt());
  }
  if (!line.startsWith(QLatin1String("OK")) && !line.startsWith(QLatin1String("ERR"))) events_ << line;
}

bool Fixture::ReadLine(QString& line, int timeoutMs) {
  if (!process_) return false;
  // A negative time would make the deadline endless, so it becomes 0.
  QDeadlineTimer deadline(std::max(timeoutMs, 0));
  for (;;) {
    // The buffer is looked at before the clock, so a line already received is returned even with
    // no time left. An unfinished line stays in buffer_ for the next call.
    const int nl = buffer_.indexOf('\n');
    if (nl >= 0) {
      line = QString::fromLocal8Bit(buffer_.left(nl)).trimmed();
      buffer_.remove(0, nl + 1);
      Note(line);
      return true;
    }
    buffer_ += process_->readAllStandardOutput();
    if (buffer_.contains('\n')) continue;
    // Tested only after the output was read, so that the last lines of a program that has ended
    // are still delivered.
    if (deadline.hasExpired() || process_->state() != QProcess::Running) return false;
    // Waits in slices of at most 100 ms to look at the process state again: 250 ms left is waited
    // as 100, 100 and 50.
    process_->waitForReadyRead(int(std::max<qint64>(1, std::min<qint64>(deadline.remainingTime(), 100))));
  }
}

QString Fixture::Command(const QString& line, int timeoutMs) {
  if (!IsRunning()) return QStringLiteral("ERR not running");
  process_->write((line + QLatin1Char('\n')).toLocal8Bit());
  process_->waitForBytesWritten(timeoutMs);
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    QString answer;
    if (!ReadLine(answer, int(deadline.remainingTime()))) return QStringLiteral("ERR no answer");
    if (answer.startsWith(QLatin1String("OK")) || answer.startsWith(QLatin1String("ERR"))) return answer;
  }
}

// An error and a bare "OK" both come back empty, so Peek and its like return no bytes and Count
// returns 0 when the command fails.
QString Fixture::Value(const QString& line) {
  const QString answer = Command(line);
  if (answer == QLatin1String("OK")) return QString();
  return answer.startsWith(QLatin1String("OK ")) ? answer.mid(3) : QString();
}

QByteArray Fixture::Peek(int address, int count) {
  return QByteArray::fromHex(Value(QStringLiteral("peek %1 %2").arg(address).arg(count)).toLatin1());
}

bool Fixture::Poke(int address, const QByteArray& bytes) {
  return Ok(QStringLiteral("poke %1 %2").arg(address).arg(QString::fromLatin1(bytes.toHex())));
}

QByteArray Fixture::Sector(int sector) {
  return QByteArray::fromHex(Value(QStringLiteral("sector %1").arg(sector)).toLatin1());
}

bool Fixture::SetSector(int sector, const QByteArray& bytes) {
  return Ok(QStringLiteral("setsector %1 %2").arg(sector).arg(QString::fromLatin1(bytes.toHex())));
}

QByteArray Fixture::BankPage(int page) {
  return QByteArray::fromHex(Value(QStringLiteral("bank %1").arg(page)).toLatin1());
}

int Fixture::Count(const QString& code) {
  return Value(code.isEmpty() ? QStringLiteral("count") : QStringLiteral("count ") + code).toInt();
}

QList<QByteArray> Fixture::Frames(int n) {
  const QString v = Value(n < 0 ? QStringLiteral("frames") : QStringLiteral("frames %1").arg(n));
  QList<QByteArray> out;
  for (const QString& h : v.split(QLatin1Char(' '), Qt::SkipEmptyParts)) out << QByteArray::fromHex(h.toLatin1());
  return out;
}

bool Fixture::Drop(int timeoutMs) {
  const QString before = ptyPath_;
  // Taken before the command is sent: a PTY line printed ahead of the OK is read by Command and
  // must still count as new.
  const int seen = int(events_.size());
  if (!Ok(QStringLiteral("drop"))) return false;
  // Without a pseudo-terminal no new PTY line is due, and waiting for one would only time out.
  if (before.isEmpty() || modem_) return true;  // a modem answers NO CARRIER and keeps its line
  return WaitForNewPty(seen, timeoutMs);
}

bool Fixture::WaitForNewPty(int seen, int timeoutMs) {
  // A pty line comes back under a new name.
  return WaitForEvent(QStringLiteral("PTY "), seen, timeoutMs);
}

bool Fixture::WaitForEvent(const QString& line, int seen, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    // Stored events are searched first, then more lines are read. ReadLine adds each new event to
    // events_ itself, so the next pass finds it here.
    for (int i = seen; i < events_.size(); ++i)
      if (events_.at(i).startsWith(line)) return true;
    QString next;
    if (!ReadLine(next, int(deadline.remainingTime()))) return false;
  }
}

}  // namespace plcsim

namespace plcsim {

// Entries are separated by spaces; an empty log and a failed command both give an empty list.
QStringList Fixture::Wire() { return Value(QStringLiteral("wire")).split(u' ', Qt::SkipEmptyParts); }

QStringList Fixture::Timing() { return Value(QStringLiteral("timing")).split(u' ', Qt::SkipEmptyParts); }

QStringList Fixture::Sequence() { return Value(QStringLiteral("sequence")).split(u' ', Qt::SkipEmptyParts); }

}  // namespace plcsim
