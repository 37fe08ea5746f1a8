// The editor's serial transactions (Communicate: its policy, its settling
// read, its error handling, which closes and opens the port after a failed
// transaction) against the simulated in-order PLC, see linkmodel.h for the
// line, the input and the oracle. The editor keeps its port and its list of
// replies owed: between operations the port may be closed and opened again
// (the device lost and back, the port dialog), or left closed for the next
// operation to find. The first byte chooses whether the monitor runs (a
// failure then leaves the port as it is).
#include <vector>

#include "editor/comm/commdata.h"
#include "editor/comm/commstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/ladder.h"
#include "protocol/commcommand.h"
#include "tools/fuzz/linkmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  fuzz::ModelLine line(data, size);
  linksim::InOrderPlc& plc = line.plc;
  // The editor's short pause between two attempts waits on the clock.
  const fuzz::ModelClock clock(plc, 1);
  // One context for every run (made once: it is large); what the
  // transactions read and change starts afresh in each.
  static Editor* const ed = new Editor;
  static const std::vector<int16_t> programWords = ed->prog.intProgWords;
  ed->comm = CommState{};
  InitCommChars(*ed);
  ed->link = LinkState{};
  ed->monitorRun = MonitorRunState{};
  ed->prog.intProgWords = programWords;
  ed->monitorRun.blnMonitorRunning = (line.in.Byte() & 1) != 0;
  plc.beforeSend = [&](const QByteArray&) { fuzz::CheckOwedBeforeSend(ed->comm.udtOwedReplies.size()); };
  for (int run = 0; run < 64 && line.in.Rest().size() > 0; ++run) {
    const int kind = line.NextOp();
    if (kind == fuzz::kPortReopen || kind == fuzz::kPortReopenLineDrops) {
      plc.Close();
      if (kind == fuzz::kPortReopenLineDrops) plc.DropOnTheWay();
      plc.Open();
      continue;
    }
    if (kind == fuzz::kPortClosed) {
      plc.Close();
      continue;
    }
    const fuzz::ModelRequest& r = fuzz::kModelRequests[kind];
    const QString station = QString::fromLatin1(r.station);
    const QString command = QString::fromLatin1(r.command);
    const int16_t arg1 = static_cast<int16_t>(r.address);
    const int16_t arg2 = static_cast<int16_t>(r.count);
    const QByteArray writeData = command == QLatin1String(csMemWrite) ? fuzz::kModelWriteData : "";
    // Every operation starts with the link not lost (the dispatcher).
    ed->link.blnCommLost = false;
    const int sentBefore = plc.Sent();
    const LinkReply reply = Communicate(*ed, plc, station, command, arg1, arg2, writeData);
    line.Note("  -> " + QByteArray::number(reply.error) + " " + ed->comm.strCommRx.mid(1));
    fuzz::CheckFrames(plc.Sent() - sentBefore, kCommAttempts + 1);
    if (reply.ok())
      fuzz::CheckTaken(plc, BuildCommandFrame(*ed, station, command, arg1, arg2, writeData), ed->comm.strCommRx);
  }
  return 0;
}
