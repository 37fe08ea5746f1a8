// plcsim: a simulated PLC that serves the link protocol for one station on a
// pseudo-terminal, a TCP port or a UDP port. A test peer and a demo device;
// see tools/plcsim/README.md.
#include "tools/plcsim/control.h"
#include "tools/plcsim/lines.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <variant>

namespace {

// What the command line asks for, as given; the values are checked where
// they are used.
struct StartOptions {
  bool pty = false;
  bool modem = false;
  bool memPack = false;
  bool noRtc = false;
  bool noPort2 = false;
  bool noDataBank = false;
  bool running = false;
  bool exitOnEof = false;
  bool verbose = false;
  std::optional<QString> tcpListen, tcpConnect, udp, udpPeer, allow;
  std::optional<QString> station, parity, model, version, memCode, code3rd, wireBaud;
  std::optional<QString> stateFile, saveOnExit, control;
  std::optional<QString> dialMs, guardMs, answer;
  QStringList faults;
};

// What an option sets: a switch, a value (the last one given wins) or every
// value given.
using OptionTarget =
    std::variant<bool StartOptions::*, std::optional<QString> StartOptions::*, QStringList StartOptions::*>;

struct OptionRow {
  const char* name;
  const char* valueName;  // nullptr: a switch that takes no value
  const char* help;
  OptionTarget sets;
};

// The options, in the order the usage text lists them.
const OptionRow kOptions[] = {
    {"pty", nullptr, "Serve on a new pseudo-terminal (the default when no line is given).", &StartOptions::pty},
    {"modem", nullptr, "Put a fake Hayes modem between the pseudo-terminal and the PLC.", &StartOptions::modem},
    {"tcp-listen", "addr", "Listen for TCP connections ([ADDR:]PORT, port 0 = any free port).", &StartOptions::tcpListen},
    {"tcp-connect", "addr", "Connect out to a computer that listens (HOST:PORT).", &StartOptions::tcpConnect},
    {"udp", "addr", "Serve on a UDP port ([ADDR:]PORT).", &StartOptions::udp},
    {"udp-peer", "addr", "Announce the UDP line to a computer that waits as a UDP server (HOST:PORT).",
     &StartOptions::udpPeer},
    {"allow", "hosts", "Listening lines accept only these peers (comma-separated addresses; default any).",
     &StartOptions::allow},
    {"station", "hex", "Station number, two hex digits (default 00).", &StartOptions::station},
    {"parity", "mode", "auto (default), soft or plain.", &StartOptions::parity},
    {"model", "n", "Model code: 0/1 R, 20 KY0, 21 KW, 22 KY1, 24 KY2 (default 24).", &StartOptions::model},
    {"version", "n", "Firmware version 0..999 (default 200).", &StartOptions::version},
    {"mem-code", "n", "Memory capacity code, units of 1024 steps (default 16).", &StartOptions::memCode},
    {"mempack", nullptr, "A memory pack is fitted.", &StartOptions::memPack},
    {"no-rtc", nullptr, "No clock.", &StartOptions::noRtc},
    {"no-port2", nullptr, "No second communication port.", &StartOptions::noPort2},
    {"no-databank", nullptr, "No data bank.", &StartOptions::noDataBank},
    {"running", nullptr, "Start in run mode.", &StartOptions::running},
    {"code3rd", "digits", "The third area's 8-digit code (default: any code).", &StartOptions::code3rd},
    {"state", "file", "Load the state from this file at start.", &StartOptions::stateFile},
    {"save-on-exit", "file", "Save the state to this file at the end.", &StartOptions::saveOnExit},
    {"fault", "rule", "A fault rule (repeatable), e.g. \"silent cmd=03 times=3\".", &StartOptions::faults},
    {"control", "name", "Also take control commands on this local socket.", &StartOptions::control},
    {"exit-on-eof", nullptr, "End when standard input closes.", &StartOptions::exitOnEof},
    {"wire-baud", "baud", "Delay replies by their time on a serial line of this speed.", &StartOptions::wireBaud},
    {"modem-dial-ms", "ms", "Time from ATD to the modem's answer (default 300).", &StartOptions::dialMs},
    {"modem-guard-ms", "ms", "Silence after +++ before the escape counts (default 1000).", &StartOptions::guardMs},
    {"modem-answer", "text", "The dial's answer (default \"CONNECT 9600\"; BUSY, NO CARRIER, none ...).",
     &StartOptions::answer},
    {"verbose", nullptr, "Log every frame to standard error (secrets masked).", &StartOptions::verbose},
};

// Reads the command line; a wrong option, or --help, ends the program here
// with the usage text.
StartOptions ParseCommandLine(const QCoreApplication& app) {
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("A simulated PLC serving the link protocol for one station."));
  p.addHelpOption();
  for (const OptionRow& row : kOptions) {
    const QString name = QLatin1String(row.name);
    const QString help = QString::fromUtf8(row.help);
    p.addOption(row.valueName ? QCommandLineOption(name, help, QLatin1String(row.valueName)) : QCommandLineOption(name, help));
  }
  p.process(app);

  StartOptions o;
  for (const OptionRow& row : kOptions) {
    const QString name = QLatin1String(row.name);
    if (!p.isSet(name)) continue;
    if (const auto* flag = std::get_if<bool StartOptions::*>(&row.sets))
      o.*(*flag) = true;
    else if (const auto* value = std::get_if<std::optional<QString> StartOptions::*>(&row.sets))
      o.*(*value) = p.value(name);
    else
      o.*std::get<QStringList StartOptions::*>(row.sets) = p.values(name);
  }
  return o;
}

int Fail(const QString& text) {
  std::fprintf(stderr, "plcsim: %s\n", qPrintable(text));
  return 2;
}

// A whole number in lo..hi into target; true when it is, or when the option
// was not given (target keeps its value).
bool IntOption(const std::optional<QString>& text, int lo, int hi, int& target) {
  if (!text) return true;
  bool ok = false;
  const int v = text->toInt(&ok);
  if (!ok || v < lo || v > hi) return false;
  target = v;
  return true;
}

// The PLC's memory, identity and hardware as the options describe them; an
// error text, or an empty one.
QString SetUpPlc(const StartOptions& o, plcsim::Shared& shared) {
  plcsim::PlcState& s = shared.state;
  if (o.stateFile) {
    QString error;
    if (!s.LoadFile(*o.stateFile, &error)) return QStringLiteral("state file %1 not loaded: %2").arg(*o.stateFile, error);
  }
  if (o.station || !o.stateFile) {
    const QString text = o.station.value_or(QStringLiteral("00"));
    bool ok = false;
    const int st = text.toInt(&ok, 16);
    if (!ok || st < 0 || st > 255 || text.size() != 2) return QStringLiteral("--station takes two hex digits");
    s.station = uint8_t(st);
  }
  if (!IntOption(o.model, 0, 65, s.model)) return QStringLiteral("bad --model");
  if (!IntOption(o.version, 0, 999, s.version)) return QStringLiteral("bad --version");
  if (!IntOption(o.memCode, 0, 32767, s.memCode)) return QStringLiteral("bad --mem-code");
  if (!IntOption(o.wireBaud, 0, 10000000, shared.wireBaud)) return QStringLiteral("bad --wire-baud");
  if (o.memPack) s.hasMemPack = true;
  if (o.noRtc) s.hasRtc = false;
  if (o.noPort2) s.hasPort2 = false;
  if (o.noDataBank) s.hasDataBank = false;
  if (o.running) s.running = true;
  s.SyncIdentity();
  s.SyncScanTimes();
  shared.verbose = o.verbose;
  return QString();
}

// The third area's code, the parity mode and the fault rules of the start;
// an error text, or an empty one.
QString SetUpLink(const StartOptions& o, plcsim::Controller& control, plcsim::Shared& shared) {
  if (o.code3rd && !control.Execute(QStringLiteral("set code3rd ") + *o.code3rd).startsWith(QLatin1String("OK")))
    return QStringLiteral("bad --code3rd");
  if (!control.Execute(QStringLiteral("set parity ") + o.parity.value_or(QStringLiteral("auto"))).startsWith(QLatin1String("OK")))
    return QStringLiteral("--parity is auto, soft or plain");
  for (const QString& rule : o.faults) {
    QString error;
    if (!shared.faults.Add(rule, &error)) return QStringLiteral("bad --fault \"%1\": %2").arg(rule, error);
  }
  return QString();
}

// The addresses --allow names; an error text, or an empty one.
QString AllowedHosts(const StartOptions& o, QList<QHostAddress>& allowed) {
  for (const QString& h : o.allow.value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    QHostAddress a;
    if (!a.setAddress(h.trimmed())) return QStringLiteral("bad --allow address: %1").arg(h);
    allowed << a;
  }
  return QString();
}

void PrintEvent(const QString& what) { plcsim::PrintLine(QStringLiteral("EVENT ") + what); }

QString OpenPty(const StartOptions& o, plcsim::Shared& shared, plcsim::Controller& control, QObject* owner) {
  auto* pty = new plcsim::PtyLine(shared, o.modem, owner);
  QString error;
  if (!pty->Open(&error)) return error;
  if (plcsim::HayesModem* m = pty->Modem()) {
    if (!IntOption(o.dialMs, 0, 600000, m->dialMs)) return QStringLiteral("bad --modem-dial-ms");
    if (!IntOption(o.guardMs, 0, 600000, m->guardMs)) return QStringLiteral("bad --modem-guard-ms");
    if (o.answer) m->answer = o.answer->toLatin1();
  }
  plcsim::PrintLine(QStringLiteral("PTY ") + pty->Path());
  QObject::connect(pty, &plcsim::PtyLine::Reopened, QCoreApplication::instance(), [](const QString& path) {
    PrintEvent(QStringLiteral("dropped"));
    plcsim::PrintLine(QStringLiteral("PTY ") + path);
  });
  QObject::connect(pty, &plcsim::PtyLine::Event, QCoreApplication::instance(), PrintEvent);
  control.pty = pty;
  return QString();
}

QString OpenTcpListen(const QString& text, plcsim::Shared& shared, const QList<QHostAddress>& allowed,
                      plcsim::Controller& control, QObject* owner) {
  plcsim::Endpoint at;
  if (!plcsim::Endpoint::Parse(text, at, false)) return QStringLiteral("bad --tcp-listen");
  auto* tcp = new plcsim::TcpListenLine(shared, allowed, owner);
  QString error;
  if (!tcp->Listen(at, &error)) return QStringLiteral("cannot listen on %1: %2").arg(text, error);
  QObject::connect(tcp, &plcsim::TcpListenLine::Event, QCoreApplication::instance(), PrintEvent);
  plcsim::PrintLine(QStringLiteral("TCP %1:%2").arg(tcp->Address()).arg(tcp->Port()));
  control.tcp = tcp;
  return QString();
}

QString OpenTcpConnect(const QString& text, plcsim::Shared& shared, QObject* owner) {
  plcsim::Endpoint peer;
  if (!plcsim::Endpoint::Parse(text, peer, true)) return QStringLiteral("bad --tcp-connect (HOST:PORT)");
  auto* out = new plcsim::TcpConnectLine(shared, peer, owner);
  QObject::connect(out, &plcsim::TcpConnectLine::Event, QCoreApplication::instance(), PrintEvent);
  out->Start();
  plcsim::PrintLine(QStringLiteral("TCPOUT %1:%2").arg(peer.host).arg(peer.port));
  return QString();
}

QString OpenUdp(const StartOptions& o, plcsim::Shared& shared, const QList<QHostAddress>& allowed,
                plcsim::Controller& control, QObject* owner) {
  plcsim::Endpoint at, peer;
  if (!plcsim::Endpoint::Parse(*o.udp, at, false)) return QStringLiteral("bad --udp");
  if (o.udpPeer && !plcsim::Endpoint::Parse(*o.udpPeer, peer, true)) return QStringLiteral("bad --udp-peer (HOST:PORT)");
  auto* udp = new plcsim::UdpLine(shared, allowed, owner);
  QString error;
  if (!udp->Bind(at, o.udpPeer ? &peer : nullptr, &error)) return QStringLiteral("cannot bind %1: %2").arg(*o.udp, error);
  QObject::connect(udp, &plcsim::UdpLine::Event, QCoreApplication::instance(), PrintEvent);
  plcsim::PrintLine(QStringLiteral("UDP %1:%2").arg(udp->Address()).arg(udp->Port()));
  control.udp = udp;
  return QString();
}

// Opens the lines the options ask for (a pseudo-terminal when no network
// line is asked for) and prints where they are; an error text, or an empty
// one.
QString OpenLines(const StartOptions& o, plcsim::Shared& shared, plcsim::Controller& control, QObject* owner) {
  QList<QHostAddress> allowed;
  QString error = AllowedHosts(o, allowed);
  const bool anyNet = o.tcpListen || o.tcpConnect || o.udp;
  if (error.isEmpty() && (o.pty || o.modem || !anyNet)) error = OpenPty(o, shared, control, owner);
  if (error.isEmpty() && o.tcpListen) error = OpenTcpListen(*o.tcpListen, shared, allowed, control, owner);
  if (error.isEmpty() && o.tcpConnect) error = OpenTcpConnect(*o.tcpConnect, shared, owner);
  if (error.isEmpty() && o.udp) error = OpenUdp(o, shared, allowed, control, owner);
  if (error.isEmpty() && o.control) {
    if (!control.Listen(*o.control, &error)) return QStringLiteral("control socket: %1").arg(error);
    plcsim::PrintLine(QStringLiteral("CTL ") + *o.control);
  }
  return error;
}

int g_signalFds[2] = {-1, -1};

void OnSignal(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(g_signalFds[1], &c, 1);
}

// Ctrl-C, a kill or a hang-up end the event loop (so the state may still be
// saved); a closed pipe or a background read of the terminal do not end the
// program.
void InstallSignalHandlers(QCoreApplication& app) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) == 0) {
    auto* sn = new QSocketNotifier(g_signalFds[0], QSocketNotifier::Read, &app);
    QObject::connect(sn, &QSocketNotifier::activated, &app, [] {
      char c;
      [[maybe_unused]] ssize_t n = ::read(g_signalFds[0], &c, 1);
      QCoreApplication::quit();
    });
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGHUP, OnSignal);
  }
  std::signal(SIGPIPE, SIG_IGN);
  // Started in the background of a shell, a read of the terminal fails
  // instead of stopping the simulator; standard input is then left alone.
  std::signal(SIGTTIN, SIG_IGN);
}

// The exit code: the event loop's, or 1 when the state could not be saved.
int SaveOnExit(const StartOptions& o, const plcsim::PlcState& s, int rc) {
  if (!o.saveOnExit) return rc;
  QString error;
  if (!s.SaveFile(*o.saveOnExit, &error)) {
    std::fprintf(stderr, "plcsim: cannot save the state to %s: %s\n", qPrintable(*o.saveOnExit), qPrintable(error));
    return 1;
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("plcsim"));
  const StartOptions o = ParseCommandLine(app);

  plcsim::Shared shared;
  if (const QString error = SetUpPlc(o, shared); !error.isEmpty()) return Fail(error);
  plcsim::Controller control(shared);
  QObject owner;  // the lines go before the state they share
  if (const QString error = SetUpLink(o, control, shared); !error.isEmpty()) return Fail(error);
  if (const QString error = OpenLines(o, shared, control, &owner); !error.isEmpty()) return Fail(error);

  QObject::connect(&control, &plcsim::Controller::QuitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  control.WatchStdin(o.exitOnEof);
  InstallSignalHandlers(app);

  plcsim::PrintLine(QStringLiteral("READY station=%1").arg(QString::fromLatin1(shared.engine.StationText())));
  return SaveOnExit(o, shared.state, app.exec());
}
