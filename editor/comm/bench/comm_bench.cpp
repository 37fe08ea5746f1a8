// Round trips per second of the link transaction against the simulated PLC,
// over a pseudo-terminal and over TCP loopback, beside the limit that the
// frames' time on a 115,200 baud line sets (10 bits per byte).
//
// Run: build/bin/comm_bench (plcsim is found beside it).
#include <benchmark/benchmark.h>

#include <memory>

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

namespace {

constexpr int kBaud = 115200;
constexpr int kBenchCom = 16;

// Round trips per second a 115,200 baud line allows for one command.
double WireLimit(const char* code, int count) {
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

void RoundTrips(benchmark::State& state, Link& link, const char* code, int arg1, int arg2) {
  int64_t failures = 0;
  for (auto _ : state) {
    if (!blnCommunicate_OK(*link.ed, *link.port, QStringLiteral("00"), QString::fromLatin1(code), arg1, arg2)) ++failures;
  }
  state.counters["round_trips_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["wire_limit_per_s_115200"] = WireLimit(code, arg2);
  state.counters["failures"] = double(failures);
  if (failures > 0)
    state.SkipWithError(QStringLiteral("%1 of %2 round trips failed").arg(failures).arg(state.iterations()).toStdString().c_str());
}

void Run(benchmark::State& state, int kind, const char* code, int arg1, int arg2) {
  Link link;
  const bool ok = kind == 3 ? link.StartWinsockTcp() : kind == 2 ? link.StartTcp() : link.StartPty(kind == 1);
  if (!ok) {
    state.SkipWithError(link.error.toStdString().c_str());
    return;
  }
  RoundTrips(state, link, code, arg1, arg2);
}

// Status request (8-byte request, 14-byte reply).
void BM_PtyStatus(benchmark::State& s) { Run(s, 0, csStatus_Read, 0, 0); }
void BM_PtyWire115200Status(benchmark::State& s) { Run(s, 1, csStatus_Read, 0, 0); }
void BM_TcpStatus(benchmark::State& s) { Run(s, 2, csStatus_Read, 0, 0); }
void BM_WinsockTcpStatus(benchmark::State& s) { Run(s, 3, csStatus_Read, 0, 0); }
// Read of 128 bytes (14-byte request, 266-byte reply).
void BM_PtyRead128(benchmark::State& s) { Run(s, 0, csMemRead, plcmap::kDataRegisters.first, 128); }
void BM_PtyWire115200Read128(benchmark::State& s) { Run(s, 1, csMemRead, plcmap::kDataRegisters.first, 128); }
void BM_TcpRead128(benchmark::State& s) { Run(s, 2, csMemRead, plcmap::kDataRegisters.first, 128); }
void BM_WinsockTcpRead128(benchmark::State& s) { Run(s, 3, csMemRead, plcmap::kDataRegisters.first, 128); }

BENCHMARK(BM_PtyStatus)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PtyWire115200Status)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TcpStatus)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WinsockTcpStatus)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PtyRead128)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PtyWire115200Read128)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TcpRead128)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WinsockTcpRead128)->MinTime(2.0)->UseRealTime();

}  // namespace
