// plcsim: a simulated PLC that serves the link protocol for one station on a
// pseudo-terminal, a TCP port or a UDP port. A test peer and a demo device;
// see tools/plcsim/README.md.
#include "tools/plcsim/control.h"
#include "tools/plcsim/lines.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};

void OnSignal(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = ::write(g_signalFds[1], &c, 1);
}

int Fail(const QString& text) {
  std::fprintf(stderr, "plcsim: %s\n", qPrintable(text));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("plcsim"));

  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("A simulated PLC serving the link protocol for one station."));
  p.addHelpOption();
  const QCommandLineOption optPty(QStringLiteral("pty"), QStringLiteral("Serve on a new pseudo-terminal (the default when no line is given)."));
  const QCommandLineOption optModem(QStringLiteral("modem"), QStringLiteral("Put a fake Hayes modem between the pseudo-terminal and the PLC."));
  const QCommandLineOption optTcp(QStringLiteral("tcp-listen"), QStringLiteral("Listen for TCP connections ([ADDR:]PORT, port 0 = any free port)."), QStringLiteral("addr"));
  const QCommandLineOption optTcpOut(QStringLiteral("tcp-connect"), QStringLiteral("Connect out to a computer that listens (HOST:PORT)."), QStringLiteral("addr"));
  const QCommandLineOption optUdp(QStringLiteral("udp"), QStringLiteral("Serve on a UDP port ([ADDR:]PORT)."), QStringLiteral("addr"));
  const QCommandLineOption optUdpPeer(QStringLiteral("udp-peer"), QStringLiteral("Announce the UDP line to a computer that waits as a UDP server (HOST:PORT)."), QStringLiteral("addr"));
  const QCommandLineOption optAllow(QStringLiteral("allow"), QStringLiteral("Listening lines accept only these peers (comma-separated addresses; default any)."), QStringLiteral("hosts"));
  const QCommandLineOption optStation(QStringLiteral("station"), QStringLiteral("Station number, two hex digits (default 00)."), QStringLiteral("hex"), QStringLiteral("00"));
  const QCommandLineOption optParity(QStringLiteral("parity"), QStringLiteral("auto (default), soft or plain."), QStringLiteral("mode"), QStringLiteral("auto"));
  const QCommandLineOption optModel(QStringLiteral("model"), QStringLiteral("Model code: 0/1 R, 20 KY0, 21 KW, 22 KY1, 24 KY2 (default 24)."), QStringLiteral("n"));
  const QCommandLineOption optVersion(QStringLiteral("version"), QStringLiteral("Firmware version 0..999 (default 200)."), QStringLiteral("n"));
  const QCommandLineOption optMemCode(QStringLiteral("mem-code"), QStringLiteral("Memory capacity code, units of 1024 steps (default 16)."), QStringLiteral("n"));
  const QCommandLineOption optMemPack(QStringLiteral("mempack"), QStringLiteral("A memory pack is fitted."));
  const QCommandLineOption optNoRtc(QStringLiteral("no-rtc"), QStringLiteral("No clock."));
  const QCommandLineOption optNoPort2(QStringLiteral("no-port2"), QStringLiteral("No second communication port."));
  const QCommandLineOption optNoBank(QStringLiteral("no-databank"), QStringLiteral("No data bank."));
  const QCommandLineOption optRunning(QStringLiteral("running"), QStringLiteral("Start in run mode."));
  const QCommandLineOption optCode3rd(QStringLiteral("code3rd"), QStringLiteral("The third area's 8-digit code (default: any code)."), QStringLiteral("digits"));
  const QCommandLineOption optState(QStringLiteral("state"), QStringLiteral("Load the state from this file at start."), QStringLiteral("file"));
  const QCommandLineOption optSave(QStringLiteral("save-on-exit"), QStringLiteral("Save the state to this file at the end."), QStringLiteral("file"));
  const QCommandLineOption optFault(QStringLiteral("fault"), QStringLiteral("A fault rule (repeatable), e.g. \"silent cmd=03 times=3\"."), QStringLiteral("rule"));
  const QCommandLineOption optControl(QStringLiteral("control"), QStringLiteral("Also take control commands on this local socket."), QStringLiteral("name"));
  const QCommandLineOption optEof(QStringLiteral("exit-on-eof"), QStringLiteral("End when standard input closes."));
  const QCommandLineOption optWire(QStringLiteral("wire-baud"), QStringLiteral("Delay replies by their time on a serial line of this speed."), QStringLiteral("baud"));
  const QCommandLineOption optDialMs(QStringLiteral("modem-dial-ms"), QStringLiteral("Time from ATD to the modem's answer (default 300)."), QStringLiteral("ms"));
  const QCommandLineOption optGuardMs(QStringLiteral("modem-guard-ms"), QStringLiteral("Silence after +++ before the escape counts (default 1000)."), QStringLiteral("ms"));
  const QCommandLineOption optAnswer(QStringLiteral("modem-answer"), QStringLiteral("The dial's answer (default \"CONNECT 9600\"; BUSY, NO CARRIER, none ...)."), QStringLiteral("text"));
  const QCommandLineOption optVerbose(QStringLiteral("verbose"), QStringLiteral("Log every frame to standard error (secrets masked)."));
  for (const auto* o : {&optPty, &optModem, &optTcp, &optTcpOut, &optUdp, &optUdpPeer, &optAllow, &optStation, &optParity,
                        &optModel, &optVersion, &optMemCode, &optMemPack, &optNoRtc, &optNoPort2, &optNoBank, &optRunning,
                        &optCode3rd, &optState, &optSave, &optFault, &optControl, &optEof, &optWire, &optDialMs,
                        &optGuardMs, &optAnswer, &optVerbose})
    p.addOption(*o);
  p.process(app);

  plcsim::Shared shared;
  plcsim::PlcState& s = shared.state;

  if (p.isSet(optState)) {
    QString error;
    if (!s.LoadFile(p.value(optState), &error))
      return Fail(QStringLiteral("state file %1 not loaded: %2").arg(p.value(optState), error));
  }
  auto intOption = [&](const QCommandLineOption& o, int lo, int hi, int& target) {
    if (!p.isSet(o)) return true;
    bool ok = false;
    const int v = p.value(o).toInt(&ok);
    if (!ok || v < lo || v > hi) return false;
    target = v;
    return true;
  };
  if (p.isSet(optStation) || !p.isSet(optState)) {
    bool ok = false;
    const int st = p.value(optStation).toInt(&ok, 16);
    if (!ok || st < 0 || st > 255 || p.value(optStation).size() != 2) return Fail(QStringLiteral("--station takes two hex digits"));
    s.station = uint8_t(st);
  }
  if (!intOption(optModel, 0, 65, s.model)) return Fail(QStringLiteral("bad --model"));
  if (!intOption(optVersion, 0, 999, s.version)) return Fail(QStringLiteral("bad --version"));
  if (!intOption(optMemCode, 0, 32767, s.memCode)) return Fail(QStringLiteral("bad --mem-code"));
  if (!intOption(optWire, 0, 10000000, shared.wireBaud)) return Fail(QStringLiteral("bad --wire-baud"));
  if (p.isSet(optMemPack)) s.hasMemPack = true;
  if (p.isSet(optNoRtc)) s.hasRtc = false;
  if (p.isSet(optNoPort2)) s.hasPort2 = false;
  if (p.isSet(optNoBank)) s.hasDataBank = false;
  if (p.isSet(optRunning)) s.running = true;
  s.SyncIdentity();
  s.SyncScanTimes();
  shared.verbose = p.isSet(optVerbose);

  plcsim::Controller control(shared);
  QObject owner;  // the lines go before the state they share
  if (p.isSet(optCode3rd)) {
    const QString r = control.Execute(QStringLiteral("set code3rd ") + p.value(optCode3rd));
    if (!r.startsWith(QLatin1String("OK"))) return Fail(QStringLiteral("bad --code3rd"));
  }
  {
    const QString r = control.Execute(QStringLiteral("set parity ") + p.value(optParity));
    if (!r.startsWith(QLatin1String("OK"))) return Fail(QStringLiteral("--parity is auto, soft or plain"));
  }
  for (const QString& rule : p.values(optFault)) {
    QString error;
    if (!shared.faults.Add(rule, &error)) return Fail(QStringLiteral("bad --fault \"%1\": %2").arg(rule, error));
  }

  QList<QHostAddress> allowed;
  for (const QString& h : p.value(optAllow).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    QHostAddress a;
    if (!a.setAddress(h.trimmed())) return Fail(QStringLiteral("bad --allow address: %1").arg(h));
    allowed << a;
  }

  const bool anyNet = p.isSet(optTcp) || p.isSet(optTcpOut) || p.isSet(optUdp);
  QString error;
  plcsim::PtyLine* pty = nullptr;
  if (p.isSet(optPty) || p.isSet(optModem) || !anyNet) {
    pty = new plcsim::PtyLine(shared, p.isSet(optModem), &owner);
    if (!pty->Open(&error)) return Fail(error);
    if (plcsim::HayesModem* m = pty->Modem()) {
      if (!intOption(optDialMs, 0, 600000, m->dialMs)) return Fail(QStringLiteral("bad --modem-dial-ms"));
      if (!intOption(optGuardMs, 0, 600000, m->guardMs)) return Fail(QStringLiteral("bad --modem-guard-ms"));
      if (p.isSet(optAnswer)) m->answer = p.value(optAnswer).toLatin1();
    }
    plcsim::PrintLine(QStringLiteral("PTY ") + pty->Path());
    QObject::connect(pty, &plcsim::PtyLine::Reopened, &app, [](const QString& path) {
      plcsim::PrintLine(QStringLiteral("EVENT dropped"));
      plcsim::PrintLine(QStringLiteral("PTY ") + path);
    });
    control.pty = pty;
  }
  auto event = [](const QString& what) { plcsim::PrintLine(QStringLiteral("EVENT ") + what); };
  if (p.isSet(optTcp)) {
    plcsim::Endpoint at;
    if (!plcsim::Endpoint::Parse(p.value(optTcp), at, false)) return Fail(QStringLiteral("bad --tcp-listen"));
    auto* tcp = new plcsim::TcpListenLine(shared, allowed, &owner);
    if (!tcp->Listen(at, &error)) return Fail(QStringLiteral("cannot listen on %1: %2").arg(p.value(optTcp), error));
    QObject::connect(tcp, &plcsim::TcpListenLine::Event, &app, event);
    plcsim::PrintLine(QStringLiteral("TCP %1:%2").arg(tcp->Address()).arg(tcp->Port()));
    control.tcp = tcp;
  }
  if (p.isSet(optTcpOut)) {
    plcsim::Endpoint peer;
    if (!plcsim::Endpoint::Parse(p.value(optTcpOut), peer, true)) return Fail(QStringLiteral("bad --tcp-connect (HOST:PORT)"));
    auto* out = new plcsim::TcpConnectLine(shared, peer, &owner);
    QObject::connect(out, &plcsim::TcpConnectLine::Event, &app, event);
    out->Start();
    plcsim::PrintLine(QStringLiteral("TCPOUT %1:%2").arg(peer.host).arg(peer.port));
  }
  if (p.isSet(optUdp)) {
    plcsim::Endpoint at, peer;
    if (!plcsim::Endpoint::Parse(p.value(optUdp), at, false)) return Fail(QStringLiteral("bad --udp"));
    if (p.isSet(optUdpPeer) && !plcsim::Endpoint::Parse(p.value(optUdpPeer), peer, true))
      return Fail(QStringLiteral("bad --udp-peer (HOST:PORT)"));
    auto* udp = new plcsim::UdpLine(shared, allowed, &owner);
    if (!udp->Bind(at, p.isSet(optUdpPeer) ? &peer : nullptr, &error))
      return Fail(QStringLiteral("cannot bind %1: %2").arg(p.value(optUdp), error));
    QObject::connect(udp, &plcsim::UdpLine::Event, &app, event);
    plcsim::PrintLine(QStringLiteral("UDP %1:%2").arg(udp->Address()).arg(udp->Port()));
    control.udp = udp;
  }
  if (p.isSet(optControl)) {
    if (!control.Listen(p.value(optControl), &error)) return Fail(QStringLiteral("control socket: %1").arg(error));
    plcsim::PrintLine(QStringLiteral("CTL ") + p.value(optControl));
  }

  QObject::connect(&control, &plcsim::Controller::QuitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  control.WatchStdin(p.isSet(optEof));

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

  plcsim::PrintLine(QStringLiteral("READY station=%1").arg(QString::fromLatin1(shared.engine.StationText())));
  const int rc = app.exec();
  if (p.isSet(optSave)) {
    QString error;
    if (!s.SaveFile(p.value(optSave), &error)) {
      std::fprintf(stderr, "plcsim: cannot save the state to %s: %s\n", qPrintable(p.value(optSave)), qPrintable(error));
      return 1;
    }
  }
  return rc;
}
