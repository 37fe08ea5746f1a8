/*
 * Turns command lines from standard input and from local socket clients into calls on the
 * simulated PLC, and hands back one answer line per command. Both channels meet in Execute, which
 * splits the line and finds the handler for its first word in kVerbs; "get" and "set" go on to a
 * second table, kSettings. The handlers work directly on the one Shared object, so a change made
 * over one channel shows at once on the other. Values are parsed and range-checked by the small
 * helpers at the top before they are stored.
 */
#include "tools/plcsim/control.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "protocol/hexformat.h"

namespace plcsim {

namespace {

// Without a text the answer is a bare "OK" with no trailing blank, which is also what a list
// command gives when its list is empty.
QString Ok(const QString& text = QString()) { return text.isEmpty() ? QStringLiteral("OK") : QStringLiteral("OK ") + text; }
QString Err(const QString& text) { return QStringLiteral("ERR ") + text; }

// Base 0 lets toInt take the base from the prefix: "16" and "0x10" both give 16, while "010" gives
// 8. out is written only on success, so a caller's default survives a refused text.
bool Number(const QString& text, int& out, int lo = 0, int hi = 0x7FFFFFFF) {
  bool ok = false;
  const int v = text.toInt(&ok, 0);
  if (!ok || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Anything but 1, 0, on or off (the words in either case) is refused and leaves out alone, so a
// mistyped word is not taken for "off".
bool Flag(const QString& text, bool& out) {
  if (text == QLatin1String("1") || text.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0) {
    out = true;
    return true;
  }
  if (text == QLatin1String("0") || text.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
    out = false;
    return true;
  }
  return false;
}

QString HexText(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

// The range is not checked here: callers limit the sector, page or block number before they
// multiply it by kSectorBytes.
QString HexText(const std::vector<uint8_t>& v, size_t from, size_t count) {
  return HexText(QByteArray(reinterpret_cast<const char*>(v.data()) + from, qsizetype(count)));
}

// Letters are raised to upper case before HexBytes sees them, so "0a" and "0A" mean the same.
bool FromHex(const QString& text, QByteArray& out) {
  const QByteArray t = text.trimmed().toLatin1().toUpper();
  return HexBytes(t, out);
}

// Three bytes per slot, in the order PlanFrom reads them back, so the digits "get plan" shows can
// be given to "set plan".
QByteArray PlanBytes(const ModulePlan& plan) {
  QByteArray b;
  for (const ModuleSlot& s : plan) {
    b += char(s.module);
    b += char(s.startX);
    b += char(s.startY);
  }
  return b;
}

// Slot i comes from bytes 3*i to 3*i+2, so slot 2 takes bytes 6, 7 and 8. The size is checked
// before the first slot is written, so a refused text leaves the plan as it was. The 192 digits
// SetPlan asks for are 32 slots of 3 bytes, 2 digits each.
bool PlanFrom(const QString& hex, ModulePlan& plan) {
  QByteArray b;
  if (!FromHex(hex, b) || b.size() != kSlots * 3) return false;
  for (int i = 0; i < kSlots; ++i) plan[i] = {uint8_t(b[3 * i]), uint8_t(b[3 * i + 1]), uint8_t(b[3 * i + 2])};
  return true;
}

// The text of a fixed-width field: cut or padded with blanks.
QByteArray Field(const QString& raw, int width) {
  // The result has exactly width bytes: at width 4, "ABCDE" becomes "ABCD" and "AB" gets two
  // blanks behind it.
  QByteArray t = raw.toLatin1().left(width);
  if (t.size() < width) t += QByteArray(width - t.size(), ' ');
  return t;
}

}  // namespace

// Without the flush a pipe would keep the line in the stdio buffer, and a program waiting for its
// answer would wait on.
void PrintLine(const QString& line) {
  const QByteArray bytes = line.toLocal8Bit() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
}

// Only connects the handlers of the socket channel; no client can connect until Listen has opened
// the server.
Controller::Controller(Shared& shared, QObject* parent) : QObject(parent), shared_(shared) {
  connect(&local_, &QLocalServer::newConnection, this, [this] {
    // Several clients may be waiting by the time the signal is handled, so the queue is emptied
    // until it returns null.
    while (QLocalSocket* s = local_.nextPendingConnection()) {
      // The server is the parent of its sockets and would keep closed ones until its own end.
      // deleteLater puts the deletion off until the socket's signal has been handled.
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      // The socket is also the context of the connection, so the lambda goes with it and cannot
      // run on a deleted s.
      connect(s, &QLocalSocket::readyRead, s, [this, s] {
        // A notice may bring part of a line or several lines. An unfinished line stays in the
        // socket's buffer until its newline arrives.
        while (s->canReadLine()) {
          // Trimming takes off the line end and also blanks at the end of a value; Field pads
          // fixed-width texts with blanks again.
          const QString line = QString::fromLocal8Bit(s->readLine()).trimmed();
          s->write((Execute(line) + QLatin1Char('\n')).toLocal8Bit());
        }
      });
    }
  });
}

bool Controller::Listen(const QString& name, QString* error) {
  // Has to come before listen, which creates the socket with the access rights set by then.
  local_.setSocketOptions(QLocalServer::UserAccessOption);
  // A run that crashed can leave its socket file behind, and listen would then fail because the
  // name is in use.
  QLocalServer::removeServer(name);
  if (!local_.listen(name)) {
    if (error) *error = local_.errorString();
    return false;
  }
  return true;
}

void Controller::WatchStdin(bool quitOnEof) {
  quitOnEof_ = quitOnEof;
  // Standard input stays blocking (it may be the user's terminal, shared
  // with the shell); one read per notice never waits.
  stdinNotifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(stdinNotifier_, &QSocketNotifier::activated, this, &Controller::OnStdin);
}

// Input arrives in pieces of up to 4096 bytes that need not end at a line end, so they are
// gathered in stdinBuffer_ and run from there line by line.
void Controller::OnStdin() {
  char buf[4096];
  ssize_t n;
  // A signal can interrupt read before it has any data; that is not the end of the input, so the
  // call is repeated.
  do {
    n = ::read(STDIN_FILENO, buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  // Zero means end of input and a negative count an error. Both switch the notifier off, because a
  // descriptor at its end stays readable and would go on firing.
  if (n > 0) {
    stdinBuffer_.append(buf, n);
  } else {
    // The other side went away (or standard input cannot be read).
    stdinNotifier_->setEnabled(false);
    if (quitOnEof_) emit QuitRequested();
  }
  int nl;
  // One read can bring several commands, which run in the order they came. What follows the last
  // newline waits for the next read.
  while ((nl = stdinBuffer_.indexOf('\n')) >= 0) {
    const QString line = QString::fromLocal8Bit(stdinBuffer_.left(nl)).trimmed();
    stdinBuffer_.remove(0, nl + 1);
    if (!line.isEmpty()) PrintLine(Execute(line));
  }
  // Only an unfinished line can be left here. The shift binds tighter than the comparison, so the
  // limit is 1048576 bytes; beyond it the text is dropped to keep the buffer from growing without
  // end.
  if (stdinBuffer_.size() > 1 << 20) stdinBuffer_.clear();
}

// ---- Names that "get" reads and "set" changes ----------------------------

namespace {

QString FlagText(bool b) { return Ok(b ? QStringLiteral("1") : QStringLiteral("0")); }

// Setters get the rest of the line as typed, so blanks around the number are taken off here. A
// value outside lo..hi gives an error answer and leaves target unchanged.
QString SetNumber(const QString& raw, int lo, int hi, int& target) {
  const QString value = raw.trimmed();
  int n = 0;
  if (!Number(value, n, lo, hi)) return Err(QStringLiteral("bad number: ") + value);
  target = n;
  return Ok();
}

QString SetFlag(const QString& raw, bool& target) {
  const QString value = raw.trimmed();
  bool b = false;
  if (!Flag(value, b)) return Err(QStringLiteral("expected 0 or 1: ") + value);
  target = b;
  return Ok();
}

// Tells whether a password is set and locked but not its text; the "check" command compares a text
// with it.
QString PasswordFlags(const ProgramPassword& pw) {
  return Ok(QStringLiteral("set=%1 locked=%2").arg(pw.set ? 1 : 0).arg(pw.locked ? 1 : 0));
}

// raw is not trimmed, because blanks are part of a password.
QString SetPassword(const QString& raw, ProgramPassword& pw) {
  if (raw.isEmpty()) {
    // An empty value removes the password and lifts the lock with it.
    pw = ProgramPassword{QByteArray(kPasswordChars, ' '), false, false};
  } else {
    // The locked flag keeps its value here; "pwlock" and "packpwlock" change it.
    pw.text = Field(raw, kPasswordChars);
    pw.set = true;
  }
  return Ok();
}

// Read as hex without a prefix and exactly one byte long: "10" is station 16 here, where SetNumber
// would read 10.
QString SetStation(Shared& sh, const QString& raw) {
  QByteArray bytes;
  if (!FromHex(raw.trimmed(), bytes) || bytes.size() != 1) return Err(QStringLiteral("station is two hex digits"));
  sh.state.station = uint8_t(bytes[0]);
  return Ok();
}

// Model, version and capacity code also show in the byte memory.
QString SetIdentity(Shared& sh, const QString& raw, int hi, int& target) {
  // The number has to be stored before SyncIdentity runs, or the byte memory would show the old
  // one. After a refused number the sync runs with target unchanged.
  const QString r = SetNumber(raw, 0, hi, target);
  sh.state.SyncIdentity();
  return r;
}

// The flag is stored first, so that SyncScanTimes works with the new running state.
QString SetRunning(Shared& sh, const QString& raw) {
  const QString r = SetFlag(raw, sh.state.running);
  sh.state.SyncScanTimes();
  return r;
}

QString SetCode3rd(Shared& sh, const QString& raw) {
  const QByteArray code = raw.trimmed().toLatin1();
  const bool digits = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
  // An empty value passes and clears the code, after which "get code3rd" answers "any". Otherwise
  // "12345678" is accepted, while "1234567" and "1234567A" are refused.
  if (!code.isEmpty() && (code.size() != 8 || !digits)) return Err(QStringLiteral("the code is 8 digits (or nothing for any)"));
  sh.state.code3rd = code;
  return Ok();
}

// Time and weekday come in the order SetClock reads them, so the answer's text can be used to set
// the clock again.
QString ClockText(const PlcState& s) {
  return Ok(s.ClockNow().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(" ") +
            QString::number(s.ClockWeekday()));
}

QString SetClock(Shared& sh, const QString& raw) {
  // The line is split at blanks, so date and time have to be joined by the "T"; a blank between
  // them would make the time the weekday argument.
  const QStringList parts = raw.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.isEmpty()) return Err(QStringLiteral("usage: set clock yyyy-MM-ddTHH:mm:ss [weekday]"));
  const QDateTime when = QDateTime::fromString(parts.at(0), Qt::ISODate);
  if (!when.isValid()) return Err(QStringLiteral("bad time: ") + parts.at(0));
  // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
  int weekday = when.date().dayOfWeek() % 7 + 1;  // 1 Sunday .. 7 Saturday
  // A typed weekday replaces the computed one without being compared with the date. The clock is
  // set only after both parts have been accepted.
  if (parts.size() > 1 && !Number(parts.at(1), weekday, 0, 7)) return Err(QStringLiteral("bad weekday"));
  sh.state.SetClock(when, weekday);
  return Ok();
}

QString SetClockFrozen(Shared& sh, const QString& raw) {
  PlcState& s = sh.state;
  bool freeze = false;
  if (!Flag(raw.trimmed(), freeze)) return Err(QStringLiteral("expected 0 or 1"));
  // Acts only on a change, so a second "1" keeps the moment at which the clock was first frozen.
  if (freeze && !s.clockFrozen) {
    // The time is taken while the clock still counts as running, before the flag is raised.
    s.frozenAt = s.ClockNow();
    s.clockFrozen = true;
  } else if (!freeze && s.clockFrozen) {
    s.clockFrozen = false;
    // Seconds from the host's time to the frozen time: frozen at 12:00:00 and released at 12:05:00
    // on a host clock without offset, this gives -300, so the clock goes on from where it stood.
    s.clockOffsetSecs = QDateTime::currentDateTime().secsTo(s.frozenAt);
  }
  return Ok();
}

QString SetPlan(const QString& raw, ModulePlan& plan) {
  return PlanFrom(raw.trimmed(), plan) ? Ok() : Err(QStringLiteral("plan is 192 hex digits"));
}

struct ParityName {
  ParityMode mode;
  const char* name;
};
// One table serves both directions, so "set parity" accepts the words "get parity" answers with.
constexpr ParityName kParityNames[] = {
    {ParityMode::Auto, "auto"}, {ParityMode::Soft, "soft"}, {ParityMode::Plain, "plain"}};

QString ParityText(ParityMode mode) {
  for (const ParityName& p : kParityNames)
    if (p.mode == mode) return Ok(QLatin1String(p.name));
  // Reached only for a mode that has no row in kParityNames; a new mode needs a row there to be
  // shown under its own name.
  return Ok(QStringLiteral("plain"));
}

// The comparison is exact: "Auto" is refused, unlike "On" for a flag.
QString SetParity(Shared& sh, const QString& raw) {
  const QString value = raw.trimmed();
  for (const ParityName& p : kParityNames) {
    if (value == QLatin1String(p.name)) {
      sh.parity = p.mode;
      return Ok();
    }
  }
  return Err(QStringLiteral("parity is auto, soft or plain"));
}

// One name of "get" and "set": how it reads and how it changes; nullptr
// where it cannot. The value a setter gets is the rest of the line as typed.
struct Setting {
  // Has to be in lower case: Get and Set lower the typed name before FindSetting compares it
  // exactly.
  const char* name;
  QString (*get)(const Shared& sh);
  QString (*set)(Shared& sh, const QString& raw);
};

// The lambdas capture nothing, which lets them convert to plain function pointers; what they need
// has to come through sh. The two lock rows can only be set, and their state is read through
// "password" and "packpassword".
const Setting kSettings[] = {
    {"status", [](const Shared& sh) { return Ok(LastHex(sh.state.StatusWord(), 4)); }, nullptr},
    {"station", [](const Shared& sh) { return Ok(QString::fromLatin1(sh.engine.StationText())); }, SetStation},
    {"model", [](const Shared& sh) { return Ok(QString::number(sh.state.model)); },
     [](Shared& sh, const QString& raw) { return SetIdentity(sh, raw, 65, sh.state.model); }},
    {"version", [](const Shared& sh) { return Ok(QString::number(sh.state.version)); },
     [](Shared& sh, const QString& raw) { return SetIdentity(sh, raw, 999, sh.state.version); }},
    {"memcode", [](const Shared& sh) { return Ok(QString::number(sh.state.memCode)); },
     [](Shared& sh, const QString& raw) { return SetIdentity(sh, raw, 32767, sh.state.memCode); }},
    {"units", [](const Shared& sh) { return Ok(QString::number(sh.state.fileRegUnits)); },
     [](Shared& sh, const QString& raw) { return SetNumber(raw, 0, 15, sh.state.fileRegUnits); }},
    {"sysprogupdates", [](const Shared& sh) { return Ok(QString::number(sh.state.sysPgmUpdates)); }, nullptr},
    {"sysprogblocks", [](const Shared& sh) { return Ok(QString::number(sh.state.sysPgmBlocks)); }, nullptr},
    {"running", [](const Shared& sh) { return FlagText(sh.state.running); }, SetRunning},
    {"mempack", [](const Shared& sh) { return FlagText(sh.state.hasMemPack); },
     [](Shared& sh, const QString& raw) { return SetFlag(raw, sh.state.hasMemPack); }},
    {"mpwriteprotect", [](const Shared& sh) { return FlagText(sh.state.mpWriteProtect); },
     [](Shared& sh, const QString& raw) { return SetFlag(raw, sh.state.mpWriteProtect); }},
    {"rtc", [](const Shared& sh) { return FlagText(sh.state.hasRtc); },
     [](Shared& sh, const QString& raw) { return SetFlag(raw, sh.state.hasRtc); }},
    {"port2", [](const Shared& sh) { return FlagText(sh.state.hasPort2); },
     [](Shared& sh, const QString& raw) { return SetFlag(raw, sh.state.hasPort2); }},
    {"databank", [](const Shared& sh) { return FlagText(sh.state.hasDataBank); },
     [](Shared& sh, const QString& raw) { return SetFlag(raw, sh.state.hasDataBank); }},
    {"clockfrozen", [](const Shared& sh) { return FlagText(sh.state.clockFrozen); }, SetClockFrozen},
    {"rundownload", [](const Shared& sh) { return FlagText(sh.engine.RunDownload()); }, nullptr},
    {"config", [](const Shared& sh) { return Ok(QString::fromLatin1(sh.state.plc.config)); },
     [](Shared& sh, const QString& raw) { sh.state.plc.config = Field(raw, kConfigChars); return Ok(); }},
    {"packconfig", [](const Shared& sh) { return Ok(QString::fromLatin1(sh.state.pack.config)); },
     [](Shared& sh, const QString& raw) { sh.state.pack.config = Field(raw, kConfigChars); return Ok(); }},
    {"port2setting", [](const Shared& sh) { return Ok(QString::fromLatin1(sh.state.port2Setting)); },
     [](Shared& sh, const QString& raw) { sh.state.port2Setting = Field(raw, kPort2Chars); return Ok(); }},
    {"password", [](const Shared& sh) { return PasswordFlags(sh.state.plc.password); },
     [](Shared& sh, const QString& raw) { return SetPassword(raw, sh.state.plc.password); }},
    {"packpassword", [](const Shared& sh) { return PasswordFlags(sh.state.pack.password); },
     [](Shared& sh, const QString& raw) { return SetPassword(raw, sh.state.pack.password); }},
    {"pwlock", nullptr, [](Shared& sh, const QString& raw) { return SetFlag(raw, sh.state.plc.password.locked); }},
    {"packpwlock", nullptr, [](Shared& sh, const QString& raw) { return SetFlag(raw, sh.state.pack.password.locked); }},
    {"unlocked",
     [](const Shared& sh) {
       return Ok(QStringLiteral("plc=%1 pack=%2").arg(sh.engine.PlcUnlocked() ? 1 : 0).arg(sh.engine.PackUnlocked() ? 1 : 0));
     },
     nullptr},
    {"code3rd", [](const Shared& sh) { return Ok(sh.state.code3rd.isEmpty() ? QStringLiteral("any") : QStringLiteral("set")); },
     SetCode3rd},
    {"clock", [](const Shared& sh) { return ClockText(sh.state); }, SetClock},
    {"plan", [](const Shared& sh) { return Ok(HexText(PlanBytes(sh.state.plan))); },
     [](Shared& sh, const QString& raw) { return SetPlan(raw, sh.state.plan); }},
    {"detected", [](const Shared& sh) { return Ok(HexText(PlanBytes(sh.state.detected))); },
     [](Shared& sh, const QString& raw) { return SetPlan(raw, sh.state.detected); }},
    {"parity", [](const Shared& sh) { return ParityText(sh.parity); }, SetParity},
    {"wirebaud", [](const Shared& sh) { return Ok(QString::number(sh.wireBaud)); },
     [](Shared& sh, const QString& raw) { return SetNumber(raw, 0, 10000000, sh.wireBaud); }},
};

// Returns null for an unknown name. A found row belongs to the static table, so the pointer stays
// valid.
const Setting* FindSetting(const QString& name) {
  for (const Setting& row : kSettings)
    if (name == QLatin1String(row.name)) return &row;
  return nullptr;
}

// The rest of a control line after its first two words, as typed (blanks
// count in texts): the value of "set" and "check".
QString RestAfterSecondWord(const QString& line, const QStringList& w) {
  // The search for the second word starts behind the first, or "set s" would find the "s" of
  // "set". In "set password AB C" the name starts at 4 and ends before 12, which leaves " AB C".
  const int at = line.indexOf(w.at(1), line.indexOf(w.at(0)) + w.at(0).size());
  QString raw = line.mid(at + w.at(1).size());
  // Only one blank is the separator; a second one already belongs to the value.
  if (raw.startsWith(QLatin1Char(' '))) raw.remove(0, 1);
  return raw;
}

}  // namespace

// ---- The control commands ---------------------------------------------------

const Controller::VerbRow Controller::kVerbs[] = {
    {"ping", &Controller::Ping},
    {"info", &Controller::Info},
    {"fault", &Controller::AddFault},
    {"faults", &Controller::ListFaults},
    {"unfault", &Controller::RemoveFault},
    {"clear", &Controller::ClearFaults},
    {"count", &Controller::Count},
    {"frames", &Controller::Frames},
    {"wire", &Controller::Wire},
    {"timing", &Controller::Timing},
    {"sequence", &Controller::Sequence},
    {"resetlog", &Controller::ResetLog},
    {"peek", &Controller::Peek},
    {"poke", &Controller::Poke},
    {"sector", &Controller::ShowSector},
    {"packsector", &Controller::ShowSector},
    {"setsector", &Controller::WriteSector},
    {"setpacksector", &Controller::WriteSector},
    {"bank", &Controller::Bank},
    {"setbank", &Controller::Bank},
    {"sysprog", &Controller::SysProg},
    {"third", &Controller::Third},
    {"get", &Controller::Get},
    {"set", &Controller::Set},
    {"check", &Controller::Check},
    {"quiet", &Controller::Quiet},
    {"settled", &Controller::Settled},
    {"modem", &Controller::Modem},
    {"drop", &Controller::Drop},
    {"save", &Controller::SaveOrLoad},
    {"load", &Controller::SaveOrLoad},
    {"quit", &Controller::Quit},
};

// Keeps the line in two forms: c.line with its blanks as typed, for handlers that need the raw
// value, and c.w with the words alone. The first word is matched without regard to case.
QString Controller::Execute(const QString& lineIn) {
  ControlLine c;
  c.line = lineIn;
  while (c.line.endsWith(QLatin1Char('\r')) || c.line.endsWith(QLatin1Char('\n'))) c.line.chop(1);
  c.w = c.line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Blank lines from a socket end here and get an error answer, while OnStdin skips them before
  // calling.
  if (c.w.isEmpty()) return Err(QStringLiteral("empty command"));
  // Kept for the handlers that serve two commands, such as ShowSector and Bank, which choose by it
  // what to do.
  c.verb = c.w.first().toLower();
  for (const VerbRow& row : kVerbs)
    if (c.verb == QLatin1String(row.verb)) return (this->*row.run)(c);
  return Err(QStringLiteral("unknown command: ") + c.verb);
}

QString Controller::Ping(const ControlLine&) { return Ok(QStringLiteral("pong")); }

QString Controller::Info(const ControlLine&) {
  const PlcState& s = shared_.state;
  QString t = QStringLiteral("station=%1 model=%2 running=%3 status=%4")
                  .arg(QString::fromLatin1(shared_.engine.StationText()))
                  .arg(s.model)
                  .arg(s.running ? 1 : 0)
                  .arg(LastHex(s.StatusWord(), 4));
  // A line that is not in use is left out, so readers should look for the key and not for a
  // position.
  if (pty) t += QStringLiteral(" pty=") + pty->Path();
  if (tcp) t += QStringLiteral(" tcp=%1").arg(tcp->Port());
  if (udp) t += QStringLiteral(" udp=%1").arg(udp->Port());
  return Ok(t);
}

QString Controller::AddFault(const ControlLine& c) {
  QString error;
  int id = 0;
  // The simplified line starts with the first word, so cutting off its length leaves the rule,
  // with runs of blanks shrunk to one. The number answered is the one "unfault" takes.
  const QString rule = c.line.simplified().mid(c.w.first().size()).trimmed();
  if (!shared_.faults.Add(rule, &error, &id)) return Err(error);
  return Ok(QString::number(id));
}

QString Controller::ListFaults(const ControlLine&) { return Ok(shared_.faults.Describe().join(QStringLiteral(" | "))); }

QString Controller::RemoveFault(const ControlLine& c) {
  int id = 0;
  // The order matters: the second word is touched only once the count is known to be 2, and Remove
  // runs only with a number that was read.
  if (c.w.size() != 2 || !Number(c.w.at(1), id) || !shared_.faults.Remove(id)) return Err(QStringLiteral("no such fault"));
  return Ok();
}

QString Controller::ClearFaults(const ControlLine&) {
  shared_.faults.Clear();
  // The rule list does not cover what the sessions hold themselves, so each one is told to clear
  // its own fault state too.
  for (LinkSession* session : shared_.sessions) session->ClearFaultState();
  return Ok();
}

QString Controller::Count(const ControlLine& c) {
  if (c.w.size() == 1) return Ok(QString::number(shared_.journal.total));
  // find does not add an entry for a command that was not seen, as operator[] would; such a
  // command counts 0.
  const auto it = shared_.journal.perCommand.find(c.w.at(1).toLatin1());
  return Ok(QString::number(it == shared_.journal.perCommand.end() ? 0 : it->second));
}

QString Controller::Frames(const ControlLine& c) {
  const std::deque<QByteArray>& frames = shared_.journal.frames;
  int n = int(frames.size());
  if (c.w.size() > 1 && !Number(c.w.at(1), n)) return Err(QStringLiteral("bad count"));
  // Keeps the start of the loop from wrapping below zero. With 10 frames, a count of 3 starts at
  // index 7 and a count of 50 is cut to 10 and starts at 0.
  n = std::min<int>(n, int(frames.size()));
  QStringList out;
  for (size_t i = frames.size() - size_t(n); i < frames.size(); ++i) out << HexText(frames[i]);
  return Ok(out.join(QLatin1Char(' ')));
}

QString Controller::Wire(const ControlLine&) {
  QStringList out;
  // The first byte of an entry is shown as a character and the rest as hex, so "X" followed by
  // bytes 02 and 35 gives "X0235". An entry must not be empty, since at(0) needs a byte.
  for (const QByteArray& entry : shared_.journal.wire) out << QString(QLatin1Char(entry.at(0))) + HexText(entry.mid(1));
  return Ok(out.join(QLatin1Char(' ')));
}

QString Controller::Timing(const ControlLine&) {
  QStringList out;
  for (const Journal::Pace& p : shared_.journal.paces)
    out << QStringLiteral("%1:%2:%3").arg(p.bytes).arg(p.pauseMs).arg(p.wireMs);
  return Ok(out.join(QLatin1Char(' ')));
}

QString Controller::Sequence(const ControlLine&) {
  QStringList out;
  for (const QByteArray& entry : shared_.journal.sequence) out << QString::fromLatin1(entry);
  return Ok(out.join(QLatin1Char(' ')));
}

QString Controller::ResetLog(const ControlLine&) {
  shared_.journal.Reset();
  return Ok();
}

QString Controller::Peek(const ControlLine& c) {
  int addr = 0, count = 0;
  // Only the start and the count are limited here, each by itself; a range whose sum runs past the
  // end is for ReadMem to refuse.
  if (c.w.size() != 3 || !Number(c.w.at(1), addr, 0, kMemBytes - 1) || !Number(c.w.at(2), count, 0, kMemBytes))
    return Err(QStringLiteral("usage: peek ADDR COUNT"));
  QByteArray bytes;
  if (!shared_.state.ReadMem(addr, count, bytes)) return Err(QStringLiteral("out of range"));
  return Ok(HexText(bytes));
}

QString Controller::Poke(const ControlLine& c) {
  int addr = 0;
  QByteArray bytes;
  // The bytes have to be one word without blanks between them, because exactly three words are
  // accepted.
  if (c.w.size() != 3 || !Number(c.w.at(1), addr, 0, kMemBytes - 1) || !FromHex(c.w.at(2), bytes))
    return Err(QStringLiteral("usage: poke ADDR HEX"));
  if (!shared_.state.WriteMem(addr, bytes)) return Err(QStringLiteral("out of range"));
  return Ok();
}

QString Controller::ShowSector(const ControlLine& c) {
  int sector = 0;
  if (c.w.size() != 2 || !Number(c.w.at(1), sector, 0, kSectors - 1)) return Err(QStringLiteral("usage: sector N (0..949)"));
  // Anything but "sector" means the pack here, which holds because kVerbs leads only "sector" and
  // "packsector" to this handler.
  const ProgramStore& store = c.verb == QLatin1String("sector") ? shared_.state.plc : shared_.state.pack;
  return Ok(HexText(store.sectors, size_t(sector) * kSectorBytes, kSectorBytes));
}

QString Controller::WriteSector(const ControlLine& c) {
  int sector = 0;
  QByteArray bytes;
  if (c.w.size() != 3 || !Number(c.w.at(1), sector, 0, kSectors - 1) || !FromHex(c.w.at(2), bytes) ||
      bytes.size() > kSectorBytes)
    return Err(QStringLiteral("usage: setsector N HEX (up to 128 bytes)"));
  ProgramStore& store = c.verb == QLatin1String("setsector") ? shared_.state.plc : shared_.state.pack;
  // Fewer bytes than a sector replace only its beginning; the rest keeps its contents. The size
  // check above keeps the copy from running into the next sector.
  std::copy(bytes.begin(), bytes.end(), store.sectors.begin() + qsizetype(sector) * kSectorBytes);
  return Ok();
}

QString Controller::Bank(const ControlLine& c) {
  PlcState& s = shared_.state;
  int page = 0;
  if (c.w.size() < 2 || !Number(c.w.at(1), page, 0, kBankPages - 1)) return Err(QStringLiteral("usage: bank PAGE (0..2045)"));
  // The reading form returns before the hex text is looked at; the checks below apply to "setbank"
  // alone.
  if (c.verb == QLatin1String("bank")) return Ok(HexText(s.bank, size_t(page) * kSectorBytes, kSectorBytes));
  QByteArray bytes;
  if (c.w.size() != 3 || !FromHex(c.w.at(2), bytes) || bytes.size() > kSectorBytes) return Err(QStringLiteral("usage: setbank PAGE HEX"));
  std::copy(bytes.begin(), bytes.end(), s.bank.begin() + qsizetype(page) * kSectorBytes);
  return Ok();
}

QString Controller::SysProg(const ControlLine& c) {
  int block = 0;
  if (c.w.size() != 2 || !Number(c.w.at(1), block, 0, kSysPgmBlocks - 1)) return Err(QStringLiteral("usage: sysprog BLOCK"));
  return Ok(HexText(shared_.state.sysPgm, size_t(block) * kSectorBytes, kSectorBytes));
}

QString Controller::Third(const ControlLine& c) {
  int sector = 0;
  // A sector is 64 words here, so the highest number is the word count divided by 64, less one.
  if (c.w.size() != 2 || !Number(c.w.at(1), sector, 0, kThirdAreaWords / 64 - 1)) return Err(QStringLiteral("usage: third SECTOR"));
  QByteArray bytes;
  for (int i = 0; i < 64; ++i) {
    const uint16_t v = shared_.state.thirdArea[size_t(sector) * 64 + i];
    // The high byte goes first whatever the host's byte order, so the word 0x1234 is shown as
    // "1234".
    bytes += char(v >> 8);
    bytes += char(v & 0xFF);
  }
  return Ok(HexText(bytes));
}

QString Controller::Get(const ControlLine& c) {
  if (c.w.size() < 2) return Err(QStringLiteral("usage: get NAME"));
  const QString name = c.w.at(1).toLower();
  const Setting* row = FindSetting(name);
  // A name that can only be set, such as "pwlock", gets the same answer as one that does not
  // exist.
  if (!row || !row->get) return Err(QStringLiteral("unknown name: ") + name);
  return row->get(shared_);
}

QString Controller::Set(const ControlLine& c) {
  if (c.w.size() < 2) return Err(QStringLiteral("usage: set NAME VALUE"));
  const QString name = c.w.at(1).toLower();
  const Setting* row = FindSetting(name);
  if (!row || !row->set) return Err(QStringLiteral("unknown name: ") + name);
  // The value is taken from the raw line, not from the words, to keep its blanks. With no value
  // typed the setter gets an empty text, which clears a password but is refused as a number.
  return row->set(shared_, RestAfterSecondWord(c.line, c.w));
}

QString Controller::Check(const ControlLine& c) {
  const QString usage = QStringLiteral("usage: check password|packpassword TEXT");
  if (c.w.size() < 2) return Err(usage);
  const QString name = c.w.at(1).toLower();
  const ProgramPassword* pw = name == QLatin1String("password")       ? &shared_.state.plc.password
                              : name == QLatin1String("packpassword") ? &shared_.state.pack.password
                                                                      : nullptr;
  if (!pw) return Err(usage);
  const QString raw = RestAfterSecondWord(c.line, c.w);
  // The text is cut and padded as SetPassword does it, so short passwords match without their
  // padding, and characters beyond kPasswordChars do not count. With no password set the answer is
  // 0 for every text.
  return Ok(pw->set && pw->text == Field(raw, kPasswordChars) ? QStringLiteral("1") : QStringLiteral("0"));
}

QString Controller::Quiet(const ControlLine&) {
  if (!pty) return Err(QStringLiteral("no pseudo-terminal"));
  return Ok(pty->Quiet() ? QStringLiteral("1") : QStringLiteral("0"));
}

QString Controller::Settled(const ControlLine&) {
  if (!pty) return Err(QStringLiteral("no pseudo-terminal"));
  // Returns before the sessions are asked, so a reading taken while the line is busy does not
  // count for a held reply.
  if (!pty->Settled()) return Ok(QStringLiteral("0"));
  // A reply held for a number of settled readings counts this one; once
  // released it is on its way, and the line is not settled.
  bool released = false;
  // The call stands before the "||" so that every session counts this reading; the other way
  // round, the first release would skip the sessions after it.
  for (LinkSession* session : shared_.sessions) released = session->SettledWhileHeld() || released;
  return Ok(released ? QStringLiteral("0") : QStringLiteral("1"));
}

QString Controller::Drop(const ControlLine&) {
  // The loop runs over a copy, so a change to the shared list while the drops are requested does
  // not upset it.
  const std::vector<LinkSession*> sessions = shared_.sessions;
  for (LinkSession* session : sessions) session->RequestDrop();
  return Ok();
}

QString Controller::SaveOrLoad(const ControlLine& c) {
  // Exactly two words are accepted, so the file name cannot contain blanks. Its case is kept, as
  // only the first word is lowered.
  if (c.w.size() != 2) return Err(QStringLiteral("usage: %1 FILE").arg(c.verb));
  QString error;
  if (c.verb == QLatin1String("save")) return shared_.state.SaveFile(c.w.at(1), &error) ? Ok() : Err(error);
  return shared_.state.LoadFile(c.w.at(1), &error) ? Ok() : Err(QStringLiteral("state not loaded: ") + error);
}

QString Controller::Quit(const ControlLine&) {
  // The answer is written only after the signal's receivers have returned, so a receiver that
  // ended the process at once would swallow the "OK".
  emit QuitRequested();
  return Ok();
}

QString Controller::Modem(const ControlLine& c) {
  const QStringList& w = c.w;
  // Null both without a pseudo-terminal and with one that has no modem; the two cases share one
  // error answer.
  HayesModem* m = pty ? pty->Modem() : nullptr;
  if (!m) return Err(QStringLiteral("no modem (start with --modem)"));
  if (w.size() < 2) return Err(QStringLiteral("usage: modem state|dialed|answer TEXT|dialms N|guardms N"));
  const QString what = w.at(1).toLower();
  if (what == QLatin1String("state")) return Ok(QString::fromLatin1(HayesModem::ModeName(m->CurrentMode())));
  if (what == QLatin1String("dialed")) return Ok(QString::fromLatin1(m->lastDialed));
  int n = 0;
  if (what == QLatin1String("answer") && w.size() > 2) {
    // Joined again from the words, so the case is kept but a run of blanks becomes a single one.
    m->answer = w.mid(2).join(QLatin1Char(' ')).toLatin1();
    return Ok();
  }
  // The range check is part of the condition, so a number outside 0 to 600000 (ten minutes) falls
  // through to the usage answer below and changes nothing.
  if (what == QLatin1String("dialms") && w.size() == 3 && Number(w.at(2), n, 0, 600000)) {
    m->dialMs = n;
    return Ok();
  }
  if (what == QLatin1String("guardms") && w.size() == 3 && Number(w.at(2), n, 0, 600000)) {
    m->guardMs = n;
    return Ok();
  }
  return Err(QStringLiteral("usage: modem state|dialed|answer TEXT|dialms N|guardms N"));
}

}  // namespace plcsim
