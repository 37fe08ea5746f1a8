// The case of monitor_bench: monitor refreshes per second for a full ladder
// screen of mixed devices (36 rows of X, M, Y, S, T and C contacts with Y,
// T, 32-bit C and MOV outputs), one monitor step after another against the
// simulated PLC, over a pseudo-terminal whose replies take their time on a
// 115,200 baud line or over TCP loopback. A refresh counts only with its
// replies: the case counts the reads the PLC answered and the reply bytes
// the program took in per step, and fails when a step took in fewer than
// the screen reads. The step is a parameter, so that a test can run the
// case with a step that does nothing and see it fail.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor/comm/commdata.h"
#include "editor/comm/linkport.h"
#include "editor/comm/tests/countinglinkport.h"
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
#include "protocol/commcommand.h"
#include "platform/tests/portpaths.h"
#include "tools/plcsim/fixture.h"

namespace monitorbench {

constexpr int kBaud = 115200;
constexpr int kBenchCom = 15;

using Step = void (*)(Editor& ed, LinkPort& port, const QString& station);

inline void FullScreen(Editor& ed) {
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

// What the steps of a run took in, against what the screen reads.
struct Replies {
  int64_t steps = 0;
  int64_t reads = 0;         // block reads the PLC answered during the steps
  int64_t replyBytes = 0;    // bytes the program took in during the steps
  int blocks = 0;            // block reads of one step
  int64_t bytesPerStep = 0;  // reply bytes of one step's reads
};

// Empty when every step had its replies; else why the run fails.
inline std::string RepliesVerdict(const Replies& r) {
  if (r.steps == 0) return {};
  if (r.reads == 0 || r.replyBytes == 0) return "the monitor steps received no replies";
  if (r.reads < r.steps * r.blocks || r.replyBytes < r.steps * r.bytesPerStep)
    return "a monitor step received fewer replies than the screen reads";
  return {};
}

inline void Refreshes(benchmark::State& state, bool tcp, Step step) {
  auto ed = MakeViewEditor();
  plcsim::Fixture sim;
  serial::CommPort com;
  std::unique_ptr<LinkPort> line;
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
    line = std::make_unique<TcpLinkPort>(QStringLiteral("127.0.0.1"), sim.Port());
  } else {
    serial::SetPortPath(kBenchCom, sim.PtyPath());
    com.setCommPort(kBenchCom);
    com.setSettings(LinkSettingsText(*ed));
    line = std::make_unique<SerialLinkPort>(com);
  }
  CountingLinkPort port(*line);
  if (!port.Open()) {
    state.SkipWithError("no link");
    return;
  }
  FullScreen(*ed);
  MonitorSetupForm form;
  MonitorSetupLoad(*ed, form);
  if (!StartMonitor(*ed, form, port, QStringLiteral("00"))) {
    state.SkipWithError("no PLC status");
    return;
  }
  // The read list ends at its first block of no bytes, as the monitor step
  // reads it.
  Replies r;
  int bytes = 0;
  for (const auto& b : ed->monitor.udtMonBlocks) {
    if (b.intCount == 0) break;
    ++r.blocks;
    bytes += b.intCount;
    r.bytesPerStep += ReplyLength(QByteArray(csMemRead), b.intCount);
  }
  if (bytes == 0) {
    state.SkipWithError("the screen asks for no bytes");
    return;
  }
  const int readsBefore = sim.Count(QString::fromLatin1(csMemRead));
  const int64_t bytesBefore = port.received;
  for (auto _ : state) {
    step(*ed, port, QStringLiteral("00"));
    if (ed->monitorRun.blnMonitorAbort) {
      state.SkipWithError("link error");
      break;
    }
  }
  r.steps = state.iterations();
  r.reads = sim.Count(QString::fromLatin1(csMemRead)) - readsBefore;
  r.replyBytes = port.received - bytesBefore;
  state.counters["refreshes_per_s"] = benchmark::Counter(double(r.steps), benchmark::Counter::kIsRate);
  state.counters["blocks"] = r.blocks;
  state.counters["bytes"] = bytes;
  state.counters["replies_per_step"] = r.steps > 0 ? double(r.reads) / double(r.steps) : 0.0;
  state.counters["reply_bytes_per_step"] = r.steps > 0 ? double(r.replyBytes) / double(r.steps) : 0.0;
  if (const std::string why = RepliesVerdict(r); !why.empty()) state.SkipWithError(why.c_str());
  port.Close();
  sim.Stop();
  serial::SetPortPath(kBenchCom, QString());
}

}  // namespace monitorbench
