// The PLC access component (commPlcCB and its port table, plcaccess/) as a
// client drives it, on COM 1 leading to the simulated in-order PLC
// (modelserial.h), on a thread whose event loop runs on the model's clock
// (modelevents.h): its poller's timer ticks come from that clock. See
// linkmodel.h for the line, the input and the oracle.
//
// Operations: connecting stations 0 and 1 (the first opens the port and
// reads the PLC's model word as its probe; a failed probe closes the port
// again), disconnecting them (the last one closes the port), direct reads
// and a write of registers (GetItem waiting for the PLC, SetItem: the
// poller is paused for them), the device going away under the open port
// (the poller closes it, says so, opens it again a period later), and,
// with the poller, watching registers and no longer watching them. Time
// passes between operations in the event loop's ticks, the poller polling
// what is watched. The oracle adds: every value the component shows
// (Advise, GetItem from the polled image) is the bytes of a good reply the
// PLC sent to a read of that station that covers them, and a direct read
// holds a reply to exactly its frame.
#pragma once

#include <QCoreApplication>
#include <QVariant>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/com/comobject.h"
#include "plcaccess/cblink.h"
#include "plcaccess/cbports.h"
#include "plcaccess/commplccb.h"
#include "protocol/commandcodec.h"
#include "protocol/plcimagemap.h"
#include "tools/fuzz/linkmodel.h"
#include "tools/fuzz/modelevents.h"
#include "tools/fuzz/modelserial.h"

namespace fuzz {

// A value shown for station at address (width 2 or 4, low byte first): it
// must be the bytes at its place in a good reply the PLC sent to a read of
// the station covering it (to frame only, when given). Each read's reply
// holds its serial's bytes, high and low byte by turns, which names the one
// reply that could hold the value.
// what: how it was shown (for the finding's message).
inline void CheckShown(const char* what, const linksim::InOrderPlc& plc, int station, int32_t address, int width,
                       int32_t value, const QByteArray& frame = QByteArray()) {
  std::array<uint8_t, 4> bytes{};
  for (int i = 0; i < width; ++i) bytes[size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  const QByteArray st = halvard::StationText(station);
  for (const auto& [request, replies] : plc.Replies()) {
    if (!frame.isEmpty() && request != frame) continue;
    if (request.mid(1, 2) != st || request.mid(3, 2) != halvard::kCmdRead) continue;
    const int start = HexField(request, 6, 4);
    const int count = HexField(request, 10, 2);
    if (address < start || address + width > start + count) continue;
    const int at = address - start;
    const uint16_t serial = at % 2 == 0 ? static_cast<uint16_t>(bytes[0] << 8 | bytes[1])
                                        : static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
    const QByteArray reply = linksim::InOrderPlc::GoodReply(request, serial);
    if (!plc.Built(request, reply)) continue;
    const std::vector<uint8_t> data = BytesOfReply(reply, count);
    if (std::equal(bytes.begin(), bytes.begin() + width, data.begin() + at)) return;
  }
  Violation(what, st + ' ' + QByteArray::number(address) + '=' + QByteArray::number(value));
}

// The receiver of the component's change callbacks (the client's Advise):
// each value is checked as it comes.
class AdviseCheck : public com::IDispatch {
 public:
  explicit AdviseCheck(const linksim::InOrderPlc& plc) : plc_(plc) {}
  com::DispId GetIDOfName(const QString& name) const override {
    return name.compare(QStringLiteral("Advise"), Qt::CaseInsensitive) == 0 ? 1 : com::kDispIdUnknown;
  }
  bool Invoke(com::DispId id, com::InvokeKind, QVariantList& args, QVariant*) override {
    if (id != 1 || args.size() != 6) return false;
    // hStation, key, address, length, value, contact
    const halvard::HandleParts h = halvard::DecodeStationHandle(args[0].toInt());
    if (!args[5].toBool())
      CheckShown("a value advised that no reply to a read of it held:", plc_, h.station, args[2].toInt(),
                 args[3].toInt(), args[4].toInt());
    return true;
  }

 private:
  const linksim::InOrderPlc& plc_;
};

struct HalvardItem {
  int32_t address;
  int16_t width;
};
// D0, D8 (in D0's block when both are watched), D12 and D24 (blocks of
// their own, with replies of D0's length), and a 32-bit counter (C200).
inline constexpr int32_t kHalvardD0 = plcmap::kDataRegisters.first;
inline constexpr HalvardItem kHalvardItems[] = {
    {kHalvardD0, 2}, {kHalvardD0 + 16, 2}, {kHalvardD0 + 24, 2}, {kHalvardD0 + 48, 2},
    {plcmap::kCounterValues32.first, 4},
};
inline constexpr int kHalvardItemCount = static_cast<int>(std::size(kHalvardItems));

inline int RunHalvardModel(const uint8_t* data, size_t size, bool poller) {
  EnsureApp();
  RunOnModelThread([&] {
    constexpr int kCom = 1;
    ModelLine line(data, size);
    linksim::InOrderPlc& plc = line.plc;
    const ModelClock clock(plc);
    modelserial::Attach(kCom, &plc);
    {
      AdviseCheck receiver(plc);
      halvard::commPlcCB cb;
      cb.put_blnShowMsgBox(false);
      std::vector<QByteArray> heard;
      plc.beforeSend = [&](const QByteArray& frame) {
        heard.push_back(frame);
        if (halvard::CbPorts* ports = halvard::CbPorts::Current())
          CheckOwedBeforeSend(ports->Port(kCom).udtOwed.size());
      };
      struct Station {
        int32_t handle;
        int station;
      };
      std::vector<Station> stations;
      struct Watched {
        int32_t handle;
        int station;
        int item;
      };
      std::vector<Watched> watched;
      int nextItem = 0;
      const auto connect = [&](int station) {
        heard.clear();
        const int32_t h = cb.Connect(kCom, static_cast<int16_t>(station));
        line.Note("  connect " + QByteArray::number(station) + " -> " + QByteArray::number(h));
        CheckFrames(static_cast<int>(heard.size()), halvard::kCbAttempts + 1);
        if (h == 0) return;
        // A probe that passed had a good reply to it (the exchange's own
        // proving reads, 51 too, may have gone unanswered).
        const QByteArray probe = halvard::CbRequestData(halvard::kCmdRead, plcmap::kModelWord, 0, 2);
        for (const QByteArray& frame : heard)
          if (frame.mid(3, 2) == halvard::kCmdRead && frame.mid(5, probe.size()) == probe) CheckAnsweredWell(plc, frame);
        cb.RegAdivse(h, QString(), &receiver, true);
        stations.push_back({h, station});
      };
      const auto disconnect = [&](size_t k) {
        if (k >= stations.size()) return;
        const int32_t h = stations[k].handle;
        cb.Disconnect(h);
        stations.erase(stations.begin() + static_cast<long>(k));
        std::erase_if(watched, [h](const Watched& w) { return w.handle == h; });
      };
      // A direct request pauses the poller, which may first finish the
      // block it has in flight.
      const int directBound = halvard::kCbAttempts + 1 + (poller ? halvard::kPollResends + 2 : 0);
      const auto read = [&](size_t k, int item) {
        const Station s = k < stations.size() ? stations[k] : Station{0, 0};
        const HalvardItem& it = kHalvardItems[item];
        heard.clear();
        int32_t value = 0;
        const bool ok = cb.GetItem(s.handle, it.address, it.width, value, false, true);
        line.Note("  read " + QByteArray::number(it.address) + (ok ? " -> " + QByteArray::number(value) : " failed"));
        CheckFrames(static_cast<int>(heard.size()), directBound);
        if (ok)
          CheckShown("a value read that no reply to exactly its read held:", plc, s.station, it.address, it.width,
                     value, BuildCommandFrame(halvard::StationText(s.station), halvard::kCmdRead,
                                              halvard::CbRequestData(halvard::kCmdRead, it.address, 0, it.width)));
      };
      const auto write = [&](size_t k) {
        const Station s = k < stations.size() ? stations[k] : Station{0, 0};
        constexpr int32_t kValue = 0x1234;
        heard.clear();
        const bool ok = cb.SetItem(s.handle, kHalvardD0, 2, kValue, false);
        CheckFrames(static_cast<int>(heard.size()), directBound);
        if (ok)
          CheckAnsweredWell(plc, BuildCommandFrame(halvard::StationText(s.station), halvard::kCmdWrite,
                                                   halvard::CbRequestData(halvard::kCmdWrite, kHalvardD0, kValue, 2)));
      };
      const auto watch = [&](size_t k) {
        if (k >= stations.size()) return;
        const int item = nextItem++ % kHalvardItemCount;
        const HalvardItem& it = kHalvardItems[item];
        if (cb.AddItem(stations[k].handle, static_cast<int32_t>(watched.size()) + 1, it.address, it.width, false))
          watched.push_back({stations[k].handle, stations[k].station, item});
      };
      const auto unwatch = [&] {
        if (watched.empty()) return;
        const Watched w = watched.back();
        watched.pop_back();
        const HalvardItem& it = kHalvardItems[w.item];
        // Another entry may watch the same register.
        const bool again = std::any_of(watched.begin(), watched.end(), [&](const Watched& o) {
          return o.handle == w.handle && o.item == w.item;
        });
        if (!again) cb.RemoveItem(w.handle, it.address, it.width, false);
      };
      // What the polled image shows now.
      const auto checkImage = [&] {
        for (const Watched& w : watched) {
          const HalvardItem& it = kHalvardItems[w.item];
          int32_t value = 0;
          if (cb.GetItem(w.handle, it.address, it.width, value, false, false))
            CheckShown("a value in the polled image that no reply to a read of it held:", plc, w.station, it.address,
                       it.width, value);
        }
      };
      // Time passes in the event loop's ticks.
      const auto pass = [&](int ms) {
        for (int t = 0; t < ms; t += halvard::kPollTickMs) {
          plc.Advance(halvard::kPollTickMs);
          QCoreApplication::processEvents();
        }
      };
      // A run spans at most two minutes of the line's time (the poller's
      // work grows with it).
      const int64_t end = plc.Now() + 120000;
      for (int run = 0; run < 32 && line.in.Rest().size() > 0 && plc.Now() < end; ++run) {
        const int kind = line.NextOp(pass);
        checkImage();
        const size_t last = stations.empty() ? 0 : stations.size() - 1;
        switch (kind) {
          case 0: connect(0); break;
          case 1: connect(1); break;
          case 2: disconnect(0); break;
          case 3: case 4: case 5: case 6: case 7: read(0, kind - 3); break;
          case 8: write(0); break;
          case 9: modelserial::LoseDevice(kCom); break;
          case 10:
            plc.DropOnTheWay();
            modelserial::LoseDevice(kCom);
            break;
          case 11: poller ? watch(0) : read(last, 0); break;
          case 12: poller ? watch(last) : read(last, 2); break;
          case 13: poller ? unwatch() : disconnect(last); break;
          case 14: break;
          case 15:
            // Every station gone (the port closes), then the first again.
            while (!stations.empty()) disconnect(0);
            connect(0);
            break;
        }
        checkImage();
      }
      pass(kIdleMs[7]);
      checkImage();
      plc.beforeSend = nullptr;
      while (!stations.empty()) disconnect(0);
    }
    modelserial::Attach(kCom, nullptr);
  });
  return 0;
}

}  // namespace fuzz
