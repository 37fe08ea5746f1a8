// The package loader's transactions (Loader::Transaction: its policy, its
// proving reads, its replies owed) on its own serial port, which leads to
// the simulated in-order PLC (modelserial.h); see linkmodel.h for the line,
// the input and the oracle. Between transactions the loader may open its
// port again as every Download begins (OpenPort: closed, set up, opened),
// the line keeping what is on its way or losing it, or find it closed.
#include "loader/loader.h"
#include "protocol/commcommand.h"
#include "tools/fuzz/linkmodel.h"
#include "tools/fuzz/modelserial.h"

namespace {

constexpr int kComPort = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  fuzz::ModelLine line(data, size);
  linksim::InOrderPlc& plc = line.plc;
  const fuzz::ModelClock clock(plc);
  modelserial::Attach(kComPort, &plc);
  {
    carrowby::Loader loader;
    loader.comPort = kComPort;
    loader.link.dataText = fuzz::kModelWriteData;
    loader.OpenPort();
    plc.beforeSend = [&](const QByteArray&) { fuzz::CheckOwedBeforeSend(loader.link.owed.size()); };
    for (int run = 0; run < 64 && line.in.Rest().size() > 0; ++run) {
      const int kind = line.NextOp();
      if (kind == fuzz::kPortReopen || kind == fuzz::kPortReopenLineDrops) {
        if (kind == fuzz::kPortReopenLineDrops) plc.DropOnTheWay();
        loader.OpenPort();
        continue;
      }
      if (kind == fuzz::kPortClosed) {
        loader.port.close();
        continue;
      }
      const fuzz::ModelRequest& r = fuzz::kModelRequests[kind];
      const QByteArray station(r.station);
      const int sentBefore = plc.Sent();
      const bool ok = loader.Transaction(loader.port, station, r.command, r.address, r.count);
      line.Note("  -> " + QByteArray::number(loader.link.commErr) + " " + loader.link.reply.mid(1));
      fuzz::CheckFrames(plc.Sent() - sentBefore, carrowby::kLoaderAttempts + 1);
      if (ok) fuzz::CheckTaken(plc, loader.BuildRequest(station, r.command, r.address, r.count), loader.link.reply);
    }
    plc.beforeSend = nullptr;
  }
  modelserial::Attach(kComPort, nullptr);
  return 0;
}
