// The case of ops_bench: the download time of a full 16,384-step program to
// the simulated PLC over a pseudo-terminal at 115,200 baud, beside the time
// its frames take on a real line of that speed (10 bits per byte, requests
// and replies).
//
// The simulated PLC holds every reply back by its own time on the line
// (--wire-baud); requests cross the pseudo-terminal at once, so the
// measured time is the replies' line time, the pauses the download makes
// and the processing on both sides. On a real line the requests' line time
// comes on top: wire_limit_s + pauses_s + (time - reply_line_s - pauses_s).
//
// A download counts only when the PLC received every program sector of it
// and the editor then said that the download was complete; the run answers
// why the case fails unless every download did (empty: each did), and the
// benchmark fails the case with that answer. The download is a parameter,
// so that a test can run the case with one that does nothing and see it
// fail.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "protocol/commcommand.h"
#include "editor/comm/commdata.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"
#include "tools/plcsim/fixture.h"

namespace opsbench {


constexpr int kBaud = 115200;
constexpr int kBenchCom = 15;
constexpr int kSteps = 16384;

// Answers every box with Yes or OK, keeping the last text.
class YesSink : public msgbox::Sink {
 public:
  int Show(const msgbox::Request& r) override {
    last = r.text;
    const int buttons = msgbox::ButtonsOf(r);
    return (buttons == msgbox::YesNo || buttons == msgbox::YesNoCancel) ? msgbox::Yes : msgbox::OK;
  }
  QString last;
};

struct Link {
  std::unique_ptr<Editor> ed = std::make_unique<Editor>();
  plcsim::Fixture sim;
  serial::CommPort com;
  std::unique_ptr<LinkPort> port;
  QString error;

  bool Start() {
    SetProgramVersion(1, 73, 4);
    plcsim::Fixture::Options o;
    o.extraArgs = {QStringLiteral("--wire-baud"), QString::number(kBaud)};
    if (!sim.Start(o)) return Fail(sim.Error());
    serial::SetPortPath(kBenchCom, sim.PtyPath());
    ed->link.strBaudRate = QString::number(kBaud);
    ed->model.lngPlcType = kModelKY2;
    SetPlcType(*ed, kModelKY2);
    com.setCommPort(kBenchCom);
    com.setSettings(LinkSettingsText(*ed));
    if (!com.open()) return Fail(com.lastErrorText());
    port = std::make_unique<SerialLinkPort>(com);
    ed->comm.ops.objCommPort = port.get();
    InitCommChars(*ed);
    ed->ladder.udtContactCells[0][0].code = 'A';
    ed->ladder.udtContactCells[0][0].component = QStringLiteral("X0");
    ed->ladder.intLadderLength = 1;
    // A full program: 16,383 NOPs and END.
    AssembleLine(*ed, QStringLiteral("NOP"));
    const int16_t nop = ed->assembler.intAsmWords[0];
    AssembleLine(*ed, QStringLiteral("END"));
    const int16_t end = ed->assembler.intAsmWords[0];
    for (int i = 0; i < kSteps - 1; ++i) ed->prog.intProgWords[size_t(i)] = nop;
    ed->prog.intProgWords[kSteps - 1] = end;
    ed->prog.intProgSteps = kSteps;
    ed->doc.blnParsingOK = true;  // the words as a translation that succeeded leaves them
    return true;
  }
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

// Bytes of one request.
inline int Frame(const char* code, const QByteArray& data) { return int(BuildCommandFrame("00", code, data).size()); }

// The download's frames: the checks (model and memory size, the status),
// the clear, 256 program sectors, the bitmap, the configuration record and
// the file-register count; 34 and 35 around them on a running PLC.
struct Frames {
  int64_t requestBytes = 0;
  int64_t replyBytes = 0;
  void Add(const char* code, const QByteArray& data, int count = 0) {
    requestBytes += Frame(code, data);
    replyBytes += ReplyLength(code, count);
  }
};
inline Frames DownloadFrames(bool running) {
  Frames f;
  f.Add(csMemRead, QByteArray(6, '0'), 2);
  f.Add(csMemRead, QByteArray(6, '0'), 2);
  f.Add(csStatus_Read, QByteArray());
  if (running) f.Add(csRunDownload_Begin, QByteArray());
  f.Add(csClrPlcPgm, QByteArray());
  for (int s = 0; s < kSteps / 64; ++s) f.Add(csUserPgmSectorWrite, QByteArray(4 + 256, '0'));
  f.Add(csUserPgmSectorWrite, QByteArray(4 + 256, '0'));
  f.Add(csPgmConfig_Write, QByteArray(17, '0'));
  f.Add(csFileRegUnits_Write, QByteArray(1, '0'));
  if (running) f.Add(csRunDownload_End, QByteArray());
  return f;
}
inline double LineSeconds(int64_t bytes) { return double(bytes) * 10.0 / kBaud; }

// The pauses the download makes by design: 1 ms after each of the 256
// program sectors and 0.11 s at the status read, at the end of the program
// range and after "Done."; on a stopped PLC also before the clear, the
// bitmap, the configuration record and the file-register count.
inline double PauseSeconds(bool running) { return 256 * 0.001 + 0.11 * (running ? 3 : 7); }

// The download the editor runs (DownloadProgram).
using Download = void (*)(Editor& ed, LinkPort& port, const QString& station);

// fault: a rule of the simulated PLC's faults that holds through every
// download (none when empty).
inline std::string FullDownload(benchmark::State& state, bool running, Download download, const QString& fault = {}) {
  Link link;
  if (!link.Start()) return link.error.toStdString();
  if (running) link.sim.Set(QStringLiteral("running"), QStringLiteral("1"));
  if (!fault.isEmpty() && !link.sim.Fault(fault)) return "the simulated PLC refused the fault " + fault.toStdString();
  constexpr int kSectors = kSteps / 64 + 1;
  const QString complete = GetResText(kTextDownloadOk);
  YesSink sink;
  msgbox::Sink* previous = msgbox::SetSink(&sink);
  std::string why = "no download ran";
  int sectors = 0;  // the sectors the PLC received in the last download
  for (auto _ : state) {
    link.sim.ResetLog();
    sink.last.clear();
    download(*link.ed, *link.port, QStringLiteral("00"));
    state.PauseTiming();
    why.clear();
    sectors = link.sim.Count(QString::fromLatin1(csUserPgmSectorWrite));
    if (sectors != kSectors)
      why = "the download did not send every sector";
    else if (sink.last != complete)
      why = "the download did not say it was complete";
    state.ResumeTiming();
    if (!why.empty()) break;
  }
  msgbox::SetSink(previous);
  if (!why.empty()) return why;
  const Frames f = DownloadFrames(running);
  // The line time of every request and reply: the least a real line needs.
  state.counters["wire_limit_s"] = LineSeconds(f.requestBytes + f.replyBytes);
  // The replies' share, which the simulated PLC reproduces.
  state.counters["reply_line_s"] = LineSeconds(f.replyBytes);
  state.counters["pauses_s"] = PauseSeconds(running);
  state.counters["sectors"] = sectors;
  return {};
}

}  // namespace opsbench
