// Monitor refreshes per second for a full ladder screen of mixed devices
// (36 rows of X, M, Y, S, T and C contacts with Y, T, 32-bit C and MOV
// outputs), one monitor step after another against the simulated PLC: over
// a pseudo-terminal whose replies take their time on a 115,200 baud line,
// and over TCP loopback.
//
// Run: build/bin/monitor_bench (plcsim is found beside it).
#include <benchmark/benchmark.h>

#include <memory>

#include "editor/comm/commdata.h"
#include "editor/comm/linkport.h"
#include "editor/comm/tests/tcplinkport.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorsetup.h"
#include "editor/monitor/monitorstate.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "tools/plcsim/fixture.h"

namespace {

constexpr int kBaud = 115200;
constexpr int kBenchCom = 15;

void FullScreen(Editor& ed) {
  LayOutWindow(ed, 1000, HeightForRows(ed, 36));
  for (int r = 0; r < 36; ++r) {
    PutContact(ed, 0, r, 'A', QStringLiteral("X%1").arg(r, 0, 8));
    PutContact(ed, 1, r, 'B', QStringLiteral("M%1").arg(r * 20));
    PutContact(ed, 2, r, 'A', QStringLiteral("Y%1").arg(r + 64, 0, 8));
    PutContact(ed, 3, r, 'A', QStringLiteral("S%1").arg(r));
    PutContact(ed, 4, r, 'B', QStringLiteral("T%1").arg(r));
    PutContact(ed, 5, r, 'A', QStringLiteral("C%1").arg(r));
    switch (r % 4) {
      case 0: PutOutput(ed, r, 'O', QStringLiteral("Y%1").arg(r, 0, 8), QString()); break;
      case 1: PutOutput(ed, r, 'O', QStringLiteral("T%1").arg(r), QStringLiteral("K100")); break;
      case 2: PutOutput(ed, r, 'O', QStringLiteral("C%1").arg(200 + r), QStringLiteral("K1000")); break;
      default: PutOutput(ed, r, 'U', QString(), QStringLiteral("MOV D%1 D%2").arg(r * 10).arg(1000 + r * 10)); break;
    }
  }
  ed.ladder.intLadderLength = 36;
  int16_t top = 0;
  Show_VisualObject_InForm(ed, top);
}

void Refreshes(benchmark::State& state, bool tcp) {
  auto ed = MakeViewEditor();
  plcsim::Fixture sim;
  serial::CommPort com;
  std::unique_ptr<LinkPort> port;
  plcsim::Fixture::Options o;
  if (tcp) o.line = plcsim::Fixture::Line::TcpListen;
  else o.extraArgs = {QStringLiteral("--wire-baud"), QString::number(kBaud)};
  if (!sim.Start(o)) {
    state.SkipWithError(sim.Error().toStdString().c_str());
    return;
  }
  InitCommChars(*ed);
  ed->link.strBaudRate = QString::number(kBaud);
  if (tcp) {
    port = std::make_unique<TcpLinkPort>(QStringLiteral("127.0.0.1"), sim.Port());
  } else {
    serial::SetPortPath(kBenchCom, sim.PtyPath());
    com.setCommPort(kBenchCom);
    com.setSettings(LinkSettingsText(*ed));
    port = std::make_unique<SerialLinkPort>(com);
  }
  if (!port->Open()) {
    state.SkipWithError("no link");
    return;
  }
  FullScreen(*ed);
  MonitorSetupForm form;
  MonitorSetupLoad(*ed, form);
  if (!StartMonitor(*ed, form, *port, QStringLiteral("00"))) {
    state.SkipWithError("no PLC status");
    return;
  }
  // The read list ends at its first block of no bytes, as the monitor step
  // reads it.
  int blocks = 0;
  int bytes = 0;
  for (const auto& b : ed->monitor.udtMonBlocks) {
    if (b.intCount == 0) break;
    ++blocks;
    bytes += b.intCount;
  }
  if (bytes == 0) {
    state.SkipWithError("the screen asks for no bytes");
    return;
  }
  for (auto _ : state) {
    MonitorStep(*ed, *port, QStringLiteral("00"));
    if (ed->monitorRun.blnMonitorAbort) {
      state.SkipWithError("link error");
      break;
    }
  }
  state.counters["refreshes_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["blocks"] = blocks;
  state.counters["bytes"] = bytes;
  port->Close();
  sim.Stop();
  serial::SetPortPath(kBenchCom, QString());
}

void BM_FullScreenPtyWire115200(benchmark::State& s) { Refreshes(s, false); }
void BM_FullScreenTcp(benchmark::State& s) { Refreshes(s, true); }

BENCHMARK(BM_FullScreenPtyWire115200)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_FullScreenTcp)->MinTime(3.0)->UseRealTime();

}  // namespace
