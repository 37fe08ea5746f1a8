#include "tools/plcsim/control.h"

#include <QCoreApplication>
#include <QLocalSocket>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "protocol/hexformat.h"

namespace plcsim {

namespace {

QString Ok(const QString& text = QString()) { return text.isEmpty() ? QStringLiteral("OK") : QStringLiteral("OK ") + text; }
QString Err(const QString& text) { return QStringLiteral("ERR ") + text; }

bool Number(const QString& text, int& out, int lo = 0, int hi = 0x7FFFFFFF) {
  bool ok = false;
  const int v = text.toInt(&ok, 0);
  if (!ok || v < lo || v > hi) return false;
  out = v;
  return true;
}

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

QString HexText(const std::vector<uint8_t>& v, size_t from, size_t count) {
  return HexText(QByteArray(reinterpret_cast<const char*>(v.data()) + from, qsizetype(count)));
}

bool FromHex(const QString& text, QByteArray& out) {
  const QByteArray t = text.trimmed().toLatin1().toUpper();
  return HexBytes(t, out);
}

QByteArray PlanBytes(const ModulePlan& plan) {
  QByteArray b;
  for (const ModuleSlot& s : plan) {
    b += char(s.module);
    b += char(s.startX);
    b += char(s.startY);
  }
  return b;
}

bool PlanFrom(const QString& hex, ModulePlan& plan) {
  QByteArray b;
  if (!FromHex(hex, b) || b.size() != kSlots * 3) return false;
  for (int i = 0; i < kSlots; ++i) plan[i] = {uint8_t(b[3 * i]), uint8_t(b[3 * i + 1]), uint8_t(b[3 * i + 2])};
  return true;
}

// The text of a fixed-width field: cut or padded with blanks.
QByteArray Field(const QString& raw, int width) {
  QByteArray t = raw.toLatin1().left(width);
  if (t.size() < width) t += QByteArray(width - t.size(), ' ');
  return t;
}

}  // namespace

void PrintLine(const QString& line) {
  const QByteArray bytes = line.toLocal8Bit() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
}

Controller::Controller(Shared& shared, QObject* parent) : QObject(parent), shared_(shared) {
  connect(&local_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = local_.nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, s, [this, s] {
        while (s->canReadLine()) {
          const QString line = QString::fromLocal8Bit(s->readLine()).trimmed();
          s->write((Execute(line) + QLatin1Char('\n')).toLocal8Bit());
        }
      });
    }
  });
}

bool Controller::Listen(const QString& name, QString* error) {
  local_.setSocketOptions(QLocalServer::UserAccessOption);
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

void Controller::OnStdin() {
  char buf[4096];
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    stdinBuffer_.append(buf, n);
  } else {
    // The other side went away (or standard input cannot be read).
    stdinNotifier_->setEnabled(false);
    if (quitOnEof_) emit QuitRequested();
  }
  int nl;
  while ((nl = stdinBuffer_.indexOf('\n')) >= 0) {
    const QString line = QString::fromLocal8Bit(stdinBuffer_.left(nl)).trimmed();
    stdinBuffer_.remove(0, nl + 1);
    if (!line.isEmpty()) PrintLine(Execute(line));
  }
  if (stdinBuffer_.size() > 1 << 20) stdinBuffer_.clear();
}

QString Controller::Execute(const QString& lineIn) {
  QString line = lineIn;
  while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n'))) line.chop(1);
  const QStringList w = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (w.isEmpty()) return Err(QStringLiteral("empty command"));
  const QString verb = w.first().toLower();
  PlcState& s = shared_.state;

  if (verb == QLatin1String("ping")) return Ok(QStringLiteral("pong"));
  if (verb == QLatin1String("info")) {
    QString t = QStringLiteral("station=%1 model=%2 running=%3 status=%4")
                    .arg(QString::fromLatin1(shared_.engine.StationText()))
                    .arg(s.model)
                    .arg(s.running ? 1 : 0)
                    .arg(LastHex(s.StatusWord(), 4));
    if (pty) t += QStringLiteral(" pty=") + pty->Path();
    if (tcp) t += QStringLiteral(" tcp=%1").arg(tcp->Port());
    if (udp) t += QStringLiteral(" udp=%1").arg(udp->Port());
    return Ok(t);
  }
  if (verb == QLatin1String("fault")) {
    QString error;
    int id = 0;
    const QString spec = line.simplified().mid(w.first().size()).trimmed();
    if (!shared_.faults.Add(spec, &error, &id)) return Err(error);
    return Ok(QString::number(id));
  }
  if (verb == QLatin1String("faults")) return Ok(shared_.faults.Describe().join(QStringLiteral(" | ")));
  if (verb == QLatin1String("unfault")) {
    int id = 0;
    if (w.size() != 2 || !Number(w.at(1), id) || !shared_.faults.Remove(id)) return Err(QStringLiteral("no such fault"));
    return Ok();
  }
  if (verb == QLatin1String("clear")) {
    shared_.faults.Clear();
    for (LinkSession* session : shared_.sessions) session->ClearFaultState();
    return Ok();
  }
  if (verb == QLatin1String("count")) {
    if (w.size() == 1) return Ok(QString::number(shared_.journal.total));
    const auto it = shared_.journal.perCommand.find(w.at(1).toLatin1());
    return Ok(QString::number(it == shared_.journal.perCommand.end() ? 0 : it->second));
  }
  if (verb == QLatin1String("frames")) {
    int n = int(shared_.journal.frames.size());
    if (w.size() > 1 && !Number(w.at(1), n)) return Err(QStringLiteral("bad count"));
    n = std::min<int>(n, int(shared_.journal.frames.size()));
    QStringList out;
    for (size_t i = shared_.journal.frames.size() - size_t(n); i < shared_.journal.frames.size(); ++i)
      out << HexText(shared_.journal.frames[i]);
    return Ok(out.join(QLatin1Char(' ')));
  }
  if (verb == QLatin1String("wire")) {
    QStringList out;
    for (const QByteArray& entry : shared_.journal.wire)
      out << QString(QLatin1Char(entry.at(0))) + HexText(entry.mid(1));
    return Ok(out.join(QLatin1Char(' ')));
  }
  if (verb == QLatin1String("sequence")) {
    QStringList out;
    for (const QByteArray& entry : shared_.journal.sequence) out << QString::fromLatin1(entry);
    return Ok(out.join(QLatin1Char(' ')));
  }
  if (verb == QLatin1String("resetlog")) {
    shared_.journal.Reset();
    return Ok();
  }
  if (verb == QLatin1String("peek")) {
    int addr = 0, count = 0;
    if (w.size() != 3 || !Number(w.at(1), addr, 0, kMemBytes - 1) || !Number(w.at(2), count, 0, kMemBytes))
      return Err(QStringLiteral("usage: peek ADDR COUNT"));
    QByteArray bytes;
    if (!s.ReadMem(addr, count, bytes)) return Err(QStringLiteral("out of range"));
    return Ok(HexText(bytes));
  }
  if (verb == QLatin1String("poke")) {
    int addr = 0;
    QByteArray bytes;
    if (w.size() != 3 || !Number(w.at(1), addr, 0, kMemBytes - 1) || !FromHex(w.at(2), bytes))
      return Err(QStringLiteral("usage: poke ADDR HEX"));
    if (!s.WriteMem(addr, bytes)) return Err(QStringLiteral("out of range"));
    return Ok();
  }
  if (verb == QLatin1String("sector") || verb == QLatin1String("packsector")) {
    int sector = 0;
    if (w.size() != 2 || !Number(w.at(1), sector, 0, kSectors - 1)) return Err(QStringLiteral("usage: sector N (0..949)"));
    const ProgramStore& store = verb == QLatin1String("sector") ? s.plc : s.pack;
    return Ok(HexText(store.sectors, size_t(sector) * kSectorBytes, kSectorBytes));
  }
  if (verb == QLatin1String("setsector") || verb == QLatin1String("setpacksector")) {
    int sector = 0;
    QByteArray bytes;
    if (w.size() != 3 || !Number(w.at(1), sector, 0, kSectors - 1) || !FromHex(w.at(2), bytes) || bytes.size() > kSectorBytes)
      return Err(QStringLiteral("usage: setsector N HEX (up to 128 bytes)"));
    ProgramStore& store = verb == QLatin1String("setsector") ? s.plc : s.pack;
    std::copy(bytes.begin(), bytes.end(), store.sectors.begin() + qsizetype(sector) * kSectorBytes);
    return Ok();
  }
  if (verb == QLatin1String("bank") || verb == QLatin1String("setbank")) {
    int page = 0;
    if (w.size() < 2 || !Number(w.at(1), page, 0, kBankPages - 1)) return Err(QStringLiteral("usage: bank PAGE (0..2045)"));
    if (verb == QLatin1String("bank")) return Ok(HexText(s.bank, size_t(page) * kSectorBytes, kSectorBytes));
    QByteArray bytes;
    if (w.size() != 3 || !FromHex(w.at(2), bytes) || bytes.size() > kSectorBytes) return Err(QStringLiteral("usage: setbank PAGE HEX"));
    std::copy(bytes.begin(), bytes.end(), s.bank.begin() + qsizetype(page) * kSectorBytes);
    return Ok();
  }
  if (verb == QLatin1String("sysprog")) {
    int block = 0;
    if (w.size() != 2 || !Number(w.at(1), block, 0, kSysPgmBlocks - 1)) return Err(QStringLiteral("usage: sysprog BLOCK"));
    return Ok(HexText(s.sysPgm, size_t(block) * kSectorBytes, kSectorBytes));
  }
  if (verb == QLatin1String("third")) {
    int sector = 0;
    if (w.size() != 2 || !Number(w.at(1), sector, 0, kThirdAreaWords / 64 - 1)) return Err(QStringLiteral("usage: third SECTOR"));
    QByteArray bytes;
    for (int i = 0; i < 64; ++i) {
      const uint16_t v = s.thirdArea[size_t(sector) * 64 + i];
      bytes += char(v >> 8);
      bytes += char(v & 0xFF);
    }
    return Ok(HexText(bytes));
  }
  if (verb == QLatin1String("get")) {
    if (w.size() < 2) return Err(QStringLiteral("usage: get NAME"));
    return Get(w.at(1).toLower(), w.size() > 2 ? w.at(2) : QString());
  }
  if (verb == QLatin1String("set")) {
    if (w.size() < 2) return Err(QStringLiteral("usage: set NAME VALUE"));
    // The value is the rest of the line as typed (blanks count in texts).
    const int at = line.indexOf(w.at(1), line.indexOf(w.at(0)) + w.at(0).size());
    QString raw = line.mid(at + w.at(1).size());
    if (raw.startsWith(QLatin1Char(' '))) raw.remove(0, 1);
    return Set(w.at(1).toLower(), raw);
  }
  if (verb == QLatin1String("check")) {
    if (w.size() < 2) return Err(QStringLiteral("usage: check password|packpassword TEXT"));
    const QString name = w.at(1).toLower();
    const int at = line.indexOf(w.at(1), line.indexOf(w.at(0)) + w.at(0).size());
    QString raw = line.mid(at + w.at(1).size());
    if (raw.startsWith(QLatin1Char(' '))) raw.remove(0, 1);
    const ProgramPassword* pw = name == QLatin1String("password") ? &s.plc.password
                                : name == QLatin1String("packpassword") ? &s.pack.password
                                                                         : nullptr;
    if (!pw) return Err(QStringLiteral("usage: check password|packpassword TEXT"));
    return Ok(pw->set && pw->text == Field(raw, kPasswordChars) ? QStringLiteral("1") : QStringLiteral("0"));
  }
  if (verb == QLatin1String("quiet")) {
    if (!pty) return Err(QStringLiteral("no pseudo-terminal"));
    return Ok(pty->Quiet() ? QStringLiteral("1") : QStringLiteral("0"));
  }
  if (verb == QLatin1String("modem")) return Modem(w);
  if (verb == QLatin1String("drop")) {
    const std::vector<LinkSession*> sessions = shared_.sessions;
    for (LinkSession* session : sessions) session->RequestDrop();
    return Ok();
  }
  if (verb == QLatin1String("save") || verb == QLatin1String("load")) {
    if (w.size() != 2) return Err(QStringLiteral("usage: %1 FILE").arg(verb));
    QString error;
    if (verb == QLatin1String("save")) return s.SaveFile(w.at(1), &error) ? Ok() : Err(error);
    return s.LoadFile(w.at(1), &error) ? Ok() : Err(QStringLiteral("state not loaded: ") + error);
  }
  if (verb == QLatin1String("quit")) {
    emit QuitRequested();
    return Ok();
  }
  return Err(QStringLiteral("unknown command: ") + verb);
}

QString Controller::Get(const QString& name, const QString& arg) {
  PlcState& s = shared_.state;
  auto flag = [](bool b) { return Ok(b ? QStringLiteral("1") : QStringLiteral("0")); };
  if (name == QLatin1String("status")) return Ok(LastHex(s.StatusWord(), 4));
  if (name == QLatin1String("station")) return Ok(QString::fromLatin1(shared_.engine.StationText()));
  if (name == QLatin1String("model")) return Ok(QString::number(s.model));
  if (name == QLatin1String("version")) return Ok(QString::number(s.version));
  if (name == QLatin1String("memcode")) return Ok(QString::number(s.memCode));
  if (name == QLatin1String("units")) return Ok(QString::number(s.fileRegUnits));
  if (name == QLatin1String("sysprogupdates")) return Ok(QString::number(s.sysPgmUpdates));
  if (name == QLatin1String("sysprogblocks")) return Ok(QString::number(s.sysPgmBlocks));
  if (name == QLatin1String("running")) return flag(s.running);
  if (name == QLatin1String("mempack")) return flag(s.hasMemPack);
  if (name == QLatin1String("mpwriteprotect")) return flag(s.mpWriteProtect);
  if (name == QLatin1String("rtc")) return flag(s.hasRtc);
  if (name == QLatin1String("port2")) return flag(s.hasPort2);
  if (name == QLatin1String("databank")) return flag(s.hasDataBank);
  if (name == QLatin1String("clockfrozen")) return flag(s.clockFrozen);
  if (name == QLatin1String("rundownload")) return flag(shared_.engine.RunDownload());
  if (name == QLatin1String("config")) return Ok(QString::fromLatin1(s.plc.config));
  if (name == QLatin1String("packconfig")) return Ok(QString::fromLatin1(s.pack.config));
  if (name == QLatin1String("port2setting")) return Ok(QString::fromLatin1(s.port2Setting));
  if (name == QLatin1String("password") || name == QLatin1String("packpassword")) {
    const ProgramPassword& pw = name == QLatin1String("password") ? s.plc.password : s.pack.password;
    return Ok(QStringLiteral("set=%1 locked=%2").arg(pw.set ? 1 : 0).arg(pw.locked ? 1 : 0));
  }
  if (name == QLatin1String("unlocked"))
    return Ok(QStringLiteral("plc=%1 pack=%2").arg(shared_.engine.PlcUnlocked() ? 1 : 0).arg(shared_.engine.PackUnlocked() ? 1 : 0));
  if (name == QLatin1String("code3rd")) return Ok(s.code3rd.isEmpty() ? QStringLiteral("any") : QStringLiteral("set"));
  if (name == QLatin1String("clock"))
    return Ok(s.ClockNow().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral(" ") + QString::number(s.ClockWeekday()));
  if (name == QLatin1String("plan")) return Ok(HexText(PlanBytes(s.plan)));
  if (name == QLatin1String("detected")) return Ok(HexText(PlanBytes(s.detected)));
  if (name == QLatin1String("parity"))
    return Ok(shared_.parity == ParityMode::Auto ? QStringLiteral("auto")
              : shared_.parity == ParityMode::Soft ? QStringLiteral("soft")
                                                    : QStringLiteral("plain"));
  if (name == QLatin1String("wirebaud")) return Ok(QString::number(shared_.wireBaud));
  Q_UNUSED(arg);
  return Err(QStringLiteral("unknown name: ") + name);
}

QString Controller::Set(const QString& name, const QString& raw) {
  PlcState& s = shared_.state;
  const QString value = raw.trimmed();
  int n = 0;
  bool b = false;
  auto number = [&](int lo, int hi, int& target) {
    if (!Number(value, n, lo, hi)) return Err(QStringLiteral("bad number: ") + value);
    target = n;
    return Ok();
  };
  auto flag = [&](bool& target) {
    if (!Flag(value, b)) return Err(QStringLiteral("expected 0 or 1: ") + value);
    target = b;
    return Ok();
  };
  if (name == QLatin1String("station")) {
    QByteArray bytes;
    if (!FromHex(value, bytes) || bytes.size() != 1) return Err(QStringLiteral("station is two hex digits"));
    s.station = uint8_t(bytes[0]);
    return Ok();
  }
  if (name == QLatin1String("model") || name == QLatin1String("version") || name == QLatin1String("memcode")) {
    const QString r = name == QLatin1String("model") ? number(0, 65, s.model)
                      : name == QLatin1String("version") ? number(0, 999, s.version)
                                                          : number(0, 32767, s.memCode);
    s.SyncIdentity();
    return r;
  }
  if (name == QLatin1String("units")) return number(0, 15, s.fileRegUnits);
  if (name == QLatin1String("running")) {
    const QString r = flag(s.running);
    s.SyncScanTimes();
    return r;
  }
  if (name == QLatin1String("mempack")) return flag(s.hasMemPack);
  if (name == QLatin1String("mpwriteprotect")) return flag(s.mpWriteProtect);
  if (name == QLatin1String("rtc")) return flag(s.hasRtc);
  if (name == QLatin1String("port2")) return flag(s.hasPort2);
  if (name == QLatin1String("databank")) return flag(s.hasDataBank);
  if (name == QLatin1String("config")) {
    s.plc.config = Field(raw, kConfigChars);
    return Ok();
  }
  if (name == QLatin1String("packconfig")) {
    s.pack.config = Field(raw, kConfigChars);
    return Ok();
  }
  if (name == QLatin1String("port2setting")) {
    s.port2Setting = Field(raw, kPort2Chars);
    return Ok();
  }
  if (name == QLatin1String("password") || name == QLatin1String("packpassword")) {
    ProgramPassword& pw = name == QLatin1String("password") ? s.plc.password : s.pack.password;
    if (raw.isEmpty()) {
      pw = ProgramPassword{QByteArray(kPasswordChars, ' '), false, false};
    } else {
      pw.text = Field(raw, kPasswordChars);
      pw.set = true;
    }
    return Ok();
  }
  if (name == QLatin1String("pwlock")) return flag(s.plc.password.locked);
  if (name == QLatin1String("packpwlock")) return flag(s.pack.password.locked);
  if (name == QLatin1String("code3rd")) {
    const QByteArray code = value.toLatin1();
    if (!code.isEmpty() && (code.size() != 8 || !IsHexText(code) || code.contains('A') || code.contains('B') ||
                            code.contains('C') || code.contains('D') || code.contains('E') || code.contains('F')))
      return Err(QStringLiteral("the code is 8 digits (or nothing for any)"));
    s.code3rd = code;
    return Ok();
  }
  if (name == QLatin1String("clock")) {
    const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return Err(QStringLiteral("usage: set clock yyyy-MM-ddTHH:mm:ss [weekday]"));
    const QDateTime when = QDateTime::fromString(parts.at(0), Qt::ISODate);
    if (!when.isValid()) return Err(QStringLiteral("bad time: ") + parts.at(0));
    int weekday = when.date().dayOfWeek() % 7 + 1;  // 1 Sunday .. 7 Saturday
    if (parts.size() > 1 && !Number(parts.at(1), weekday, 0, 7)) return Err(QStringLiteral("bad weekday"));
    s.SetClock(when, weekday);
    return Ok();
  }
  if (name == QLatin1String("clockfrozen")) {
    bool freeze = false;
    if (!Flag(value, freeze)) return Err(QStringLiteral("expected 0 or 1"));
    if (freeze && !s.clockFrozen) {
      s.frozenAt = s.ClockNow();
      s.clockFrozen = true;
    } else if (!freeze && s.clockFrozen) {
      s.clockFrozen = false;
      s.clockOffsetSecs = QDateTime::currentDateTime().secsTo(s.frozenAt);
    }
    return Ok();
  }
  if (name == QLatin1String("plan")) return PlanFrom(value, s.plan) ? Ok() : Err(QStringLiteral("plan is 192 hex digits"));
  if (name == QLatin1String("detected"))
    return PlanFrom(value, s.detected) ? Ok() : Err(QStringLiteral("plan is 192 hex digits"));
  if (name == QLatin1String("parity")) {
    if (value == QLatin1String("auto")) shared_.parity = ParityMode::Auto;
    else if (value == QLatin1String("soft")) shared_.parity = ParityMode::Soft;
    else if (value == QLatin1String("plain")) shared_.parity = ParityMode::Plain;
    else return Err(QStringLiteral("parity is auto, soft or plain"));
    return Ok();
  }
  if (name == QLatin1String("wirebaud")) return number(0, 10000000, shared_.wireBaud);
  return Err(QStringLiteral("unknown name: ") + name);
}

QString Controller::Modem(const QStringList& w) {
  HayesModem* m = pty ? pty->Modem() : nullptr;
  if (!m) return Err(QStringLiteral("no modem (start with --modem)"));
  if (w.size() < 2) return Err(QStringLiteral("usage: modem state|dialed|answer TEXT|dialms N|guardms N"));
  const QString what = w.at(1).toLower();
  if (what == QLatin1String("state")) return Ok(QString::fromLatin1(HayesModem::ModeName(m->CurrentMode())));
  if (what == QLatin1String("dialed")) return Ok(QString::fromLatin1(m->lastDialed));
  int n = 0;
  if (what == QLatin1String("answer") && w.size() > 2) {
    m->answer = w.mid(2).join(QLatin1Char(' ')).toLatin1();
    return Ok();
  }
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
