// The cases of comm_bench: round trips per second of the link transaction
// against the simulated PLC, over a pseudo-terminal and over TCP loopback,
// beside the limit that the frames' time on a 115,200 baud line sets (10
// bits per byte). A round trip counts only when the PLC heard its request
// and its reply came back with its data (the status word in the editor, the
// bytes read); the run answers why the case fails unless every one did
// (empty: each did), and the benchmark fails the case with that answer. The
// exchange is a parameter, so that a test can run the case with an exchange
// that does nothing and see it fail.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "protocol/commcommand.h"
#include "editor/comm/commdata.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatchwait.h"
#include "editor/comm/linkport.h"
#include "editor/comm/tests/tcplinkport.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "platform/serialport.h"
#include "protocol/plcimagemap.h"
#include "editor/core/linkstate.h"
#include "platform/tests/portpaths.h"
#include "tools/plcsim/fixture.h"

namespace commbench {

constexpr int kBaud = 115200;
constexpr int kBenchCom = 16;

// Round trips per second a 115,200 baud line allows for one command.
inline double WireLimit(const char* code, int count) {
  const int request = static_cast<int>(BuildCommandFrame("00", code, QByteArray(code == QByteArray(csMemRead) ? 6 : 0, '0')).size());
  const int reply = ReplyLength(code, count);
  return kBaud / (10.0 * (request + reply));
}

struct Link {
  std::unique_ptr<Editor> ed = std::make_unique<Editor>();
  plcsim::Fixture sim;
  serial::CommPort com;
  std::unique_ptr<LinkPort> port;
  QString error;

  bool StartPty(bool emulateWire) {
    plcsim::Fixture::Options o;
    if (emulateWire) o.extraArgs = {QStringLiteral("--wire-baud"), QString::number(kBaud)};
    if (!sim.Start(o)) return Fail(sim.Error());
    serial::SetPortPath(kBenchCom, sim.PtyPath());
    ed->link.strBaudRate = QString::number(kBaud);
    com.setCommPort(kBenchCom);
    com.setSettings(LinkSettingsText(*ed));
    if (!com.open()) return Fail(com.lastErrorText());
    port = std::make_unique<SerialLinkPort>(com);
    InitCommChars(*ed);
    return true;
  }
  bool StartTcp() {
    plcsim::Fixture::Options o;
    o.line = plcsim::Fixture::Line::TcpListen;
    if (!sim.Start(o)) return Fail(sim.Error());
    port = std::make_unique<TcpLinkPort>(QStringLiteral("127.0.0.1"), sim.Port());
    if (!port->Open()) return Fail(QStringLiteral("no TCP connection"));
    InitCommChars(*ed);
    return true;
  }
  // The editor's own TCP client link (connect type 2): the socket control
  // whose transaction waits while window events run.
  bool StartWinsockTcp() {
    plcsim::Fixture::Options o;
    o.line = plcsim::Fixture::Line::TcpListen;
    if (!sim.Start(o)) return Fail(sim.Error());
    InitCommChars(*ed);
    winsock = std::make_unique<WinsockLink>(*ed);
    winsock->setPanel2 = [](const QString&) {};
    winsock->panel2 = [] { return QString(); };
    ed->comm.socketLink = winsock.get();
    ed->link.intConnectType = 2;
    winsock->SetProtocol(WinsockLink::sckTCPProtocol);
    winsock->RemoteHost = QStringLiteral("127.0.0.1");
    winsock->RemotePort = sim.Port();
    if (!winsock->Connect() ||
        !WaitLettingEventsRun(5.0, [this] { return winsock->State() == WinsockLink::sckConnected; }))
      return Fail(QStringLiteral("no TCP connection"));
    port = std::make_unique<SerialLinkPort>(com);  // not used by a socket link
    return true;
  }
  std::unique_ptr<WinsockLink> winsock;
  bool Fail(const QString& e) {
    error = e;
    return false;
  }
  ~Link() {
    if (port) port->Close();
    sim.Stop();
    serial::SetPortPath(kBenchCom, QString());
  }
};

// What the round trips of a run did: the requests the PLC heard and the
// replies that came back with data.
struct RoundTripCount {
  int64_t tries = 0;
  int64_t heard = 0;
  int64_t replies = 0;
};

// Empty when every round trip was heard and answered; else why the run
// fails (a run of none fails too).
inline std::string RoundTripVerdict(const RoundTripCount& n) {
  if (n.tries == 0) return "no round trip ran";
  if (n.heard == 0 || n.replies == 0) return "no round trip reached the PLC and came back";
  if (n.heard < n.tries || n.replies < n.tries)
    return std::to_string(n.tries - std::min(n.heard, n.replies)) + " of " + std::to_string(n.tries) +
           " round trips failed";
  return {};
}

// The transaction the editor runs for a command (Communicate).
using Exchange = LinkReply (*)(Editor& ed, LinkPort& port, const QString& station, const QString& command,
                               int arg1, int arg2, const QByteArray& writeData,
                               const std::function<void()>& waitsLonger);

// A status read's reply comes back as the status word in the editor, a
// memory read's as its bytes: the status word is learnt first, untimed, and
// stands changed before each read.
inline std::string RoundTrips(benchmark::State& state, Link& link, const char* code, int arg1, int arg2, Exchange exchange) {
  RoundTripCount n;
  const QString command = QString::fromLatin1(code);
  const QString station = QStringLiteral("00");
  const bool status = command == QLatin1String(csStatus_Read);
  int16_t& word = link.ed->comm.intPlcStatus;
  if (status && !Communicate(*link.ed, *link.port, station, command, 0, 0).ok()) return "no PLC status";
  const int16_t plcStatus = word;
  const int heardBefore = link.sim.Count(command);
  for (auto _ : state) {
    if (status) word = static_cast<int16_t>(~plcStatus);
    const LinkReply reply = exchange(*link.ed, *link.port, station, command, arg1, arg2, QByteArray(), {});
    if (reply.ok() && (status ? word == plcStatus : reply.bytes.size() == size_t(arg2))) ++n.replies;
  }
  n.tries = state.iterations();
  n.heard = link.sim.Count(command) - heardBefore;
  state.counters["round_trips_per_s"] = benchmark::Counter(double(n.replies), benchmark::Counter::kIsRate);
  state.counters["wire_limit_per_s_115200"] = WireLimit(code, arg2);
  state.counters["failures"] = double(n.tries - n.replies);
  return RoundTripVerdict(n);
}

// kind: 0 a pseudo-terminal, 1 the same with the replies' line time, 2 TCP
// through a channel of the tests, 3 the editor's own TCP client link.
inline std::string Run(benchmark::State& state, int kind, const char* code, int arg1, int arg2, Exchange exchange) {
  Link link;
  const bool ok = kind == 3 ? link.StartWinsockTcp() : kind == 2 ? link.StartTcp() : link.StartPty(kind == 1);
  if (!ok) return link.error.toStdString();
  return RoundTrips(state, link, code, arg1, arg2, exchange);
}

}  // namespace commbench
