#include "cbports.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/commandcodec.h"
#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"
#include "protocol/owedreplies.h"
#include "protocol/plcimagemap.h"
#include "platform/clock.h"
#include "platform/com/comobject.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"

namespace halvard {
namespace {

thread_local CbPorts* g_ports = nullptr;

constexpr int kContactByteEnd = plcmap::kBitAreas.End();  // contact bytes lie below
constexpr int kByteArea = 2048;         // bytes below are reported as single bytes
constexpr int kCounter32First = plcmap::kCounterValues32.first;  // the 32-bit counters C200..C255
constexpr int kCounter32End = plcmap::kCounterValues32.End();

}  // namespace

// Marks a poller event as running, so that a client released inside Advise
// does not end the table under it.
struct BusyScope {
  explicit BusyScope(CbPorts& p) : ports(p) { ++ports.busy_; }
  ~BusyScope() {
    if (--ports.busy_ == 0 && ports.endWhenIdle_) {
      g_ports = nullptr;
      ports.deleteLater();
    }
  }
  CbPorts& ports;
};

void PollTimer::start() {
  active_ = true;
  dueMs_ = clk::TickMs() + periodMs_;
  if (tick && !tick->isActive()) tick->start();
}

void PollTimer::stop() {
  active_ = false;
  if (tick) tick->stop();
}

bool PollTimer::Due() {
  if (!active_) return false;
  const int64_t now = clk::TickMs();
  if (now < dueMs_) return false;
  dueMs_ = now + periodMs_;
  return true;
}

void typCbStation::FreshArrays() {
  bytBits.assign(2049, 0);
  intMark.assign(kImageBytes + 1, 0);
  bytImage.assign(kImageBytes + 1, 0);
  bytRead.assign(kImageBytes + 1, 0);
  lngBitKey.assign(kContactBits + 1, 0);
  lngWordKey.assign(kImageBytes / 2 + 1, 0);
}

CbPorts::CbPorts() {
  for (int p = 1; p <= kMaxPort; ++p) {
    MSComm1_[p] = std::make_unique<serial::CommPort>();
    MSComm1_[p]->onComm = [this, p](int event) { OnComm(p, event); };
    Timer1_[p].tick = new QTimer(this);
    Timer1_[p].tick->setInterval(kPollTickMs);
    QObject::connect(Timer1_[p].tick, &QTimer::timeout, this, [this, p] {
      if (Timer1_[p].Due()) PollStep(p);
    });
  }
}

CbPorts::~CbPorts() {
  for (int p = 1; p <= kMaxPort; ++p) {
    Timer1_[p].stop();
    if (MSComm1_[p]->isOpen()) MSComm1_[p]->close();
  }
}

CbPorts& CbPorts::Acquire(int& owner, ErrorReport* report) {
  if (!g_ports) g_ports = new CbPorts();
  g_ports->endWhenIdle_ = false;
  ++g_ports->clients_;
  owner = ++g_ports->nextOwner_;
  if (report) g_ports->reports_[owner] = report;
  return *g_ports;
}

void CbPorts::Release(int owner) {
  CbPorts* t = g_ports;
  if (!t) return;
  for (int p = 1; p <= kMaxPort; ++p) {
    typCbPort& port = t->udtPorts_[p];
    for (int s = 0; s < static_cast<int>(port.udtSlots.size()); ++s)
      if (port.udtSlots[s].blnUsed && port.udtSlots[s].owner == owner) t->FreeSlot(p, s);
  }
  t->reports_.erase(owner);
  if (--t->clients_ > 0) return;
  if (t->busy_ > 0) {
    t->endWhenIdle_ = true;
    return;
  }
  g_ports = nullptr;
  delete t;
}

CbPorts* CbPorts::Current() { return g_ports; }

typCbStation* CbPorts::Slot(int p, int slot) {
  if (p < 1 || p > kMaxPort) return nullptr;
  typCbPort& port = udtPorts_[p];
  if (slot < 0 || slot > port.intMaxSlot || slot >= static_cast<int>(port.udtSlots.size())) return nullptr;
  return &port.udtSlots[slot];
}

bool CbPorts::OpenPort(int p) {
  serial::CommPort& com = MSComm1(p);
  if (com.isOpen()) return true;
  com.setCommPort(p);
  com.setSettings(QStringLiteral("19200,N,8,1"));
  SetThreshold(p, 0);
  blnWaitReply_[p] = false;
  com.open();
  return com.isOpen();
}

void CbPorts::ClosePort(int p) {
  Timer1(p).stop();
  udtPorts_[p].blnLost = false;
  blnWaitReply_[p] = false;
  SetThreshold(p, 0);
  // What the line still owes stays owed: a reply held back may come once
  // the port is open again, and only the line can prove it will not.
  KeepGathered(p);
  if (MSComm1(p).isOpen()) PlaceLineBytes(MSComm1(p), udtPorts_[p].udtOwed);
  udtPorts_[p].blnProving = false;
  if (MSComm1(p).isOpen()) MSComm1(p).close();
}

int CbPorts::TakeSlot(int p) {
  typCbPort& port = udtPorts_[p];
  for (int s = 0; s <= port.intMaxSlot; ++s)
    if (!port.udtSlots[s].blnUsed) return s;
  if (port.intMaxSlot + 1 >= kMaxSlots) return -1;
  ++port.intMaxSlot;
  port.udtSlots.resize(port.intMaxSlot + 1);
  return port.intMaxSlot;
}

void CbPorts::FreeSlot(int p, int slot) {
  typCbStation* s = Slot(p, slot);
  if (!s) return;
  s->blnUsed = false;
  s->blnAdvise = false;
  s->objCaller = nullptr;
  typCbPort& port = udtPorts_[p];
  for (const typCbStation& other : port.udtSlots)
    if (other.blnUsed) return;
  port.blnOpen = false;
  port.strStation.clear();
  port.blnPauseReq = false;
  ClosePort(p);
}

void CbPorts::StartPolling(int p) {
  Timer1(p).setInterval(kPollAfterConnectMs);
  Timer1(p).start();
}

bool CbPorts::PausePoller(int p) {
  typCbPort& port = udtPorts_[p];
  port.blnPauseAck = false;
  port.blnPauseReq = true;
  // With no poll request in flight the poller sends nothing more while the
  // pause is held: it is granted at once (so also inside Advise, which runs
  // after the reply was taken).
  if (!blnWaitReply_[p]) {
    port.blnPauseAck = true;
    return true;
  }
  const int64_t deadline = clk::TickMs() + kPauseWaitMs;
  while (!port.blnPauseAck) {
    if (clk::TickMs() >= deadline) {
      port.blnPauseReq = false;
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    MSComm1(p).waitForInput(5);
  }
  return true;
}

void CbPorts::ReleasePause(int p) { udtPorts_[p].blnPauseReq = false; }

bool CbPorts::CbReadBytes(int p, int station, int32_t address, int32_t& value, int width) {
  if (!MSComm1(p).isOpen() || width > 4 || width < 1 || address < 0) return false;
  QByteArray reply;
  const int expected = CbReplyLength(kCmdRead, width);
  if (CbTransaction(MSComm1(p), udtPorts_[p].udtOwed, StationText(station), kCmdRead,
                    CbRequestData(kCmdRead, address, 0, width), reply, expected) != 0)
    return false;
  const std::vector<uint8_t> bytes = BytesOfReply(reply, width);
  value = (width == 1 || width == 2 || width == 4) ? ValueOfBytes(bytes.data(), width) : 0;
  // A direct read refreshes the polled image of the station (no callback),
  // in every slot that holds it.
  typCbPort& port = udtPorts_[p];
  for (int s = 0; s <= port.intMaxSlot; ++s) {
    typCbStation& slot = port.udtSlots[s];
    if (slot.intStation != station) continue;
    for (int k = 0; k < width && address + k < kImageBytes; ++k) {
      slot.bytImage[address + k] = bytes[k];
      slot.bytRead[address + k] = 1;
    }
  }
  return true;
}

bool CbPorts::BuildCbRequest(int p, int station, int32_t address, int32_t value, int width,
                             const QByteArray& command) {
  if (width > 4) return false;
  QByteArray reply;
  return CbTransaction(MSComm1(p), udtPorts_[p].udtOwed, StationText(station), command,
                       CbRequestData(command, address, value, width), reply, CbReplyLength(command, width)) == 0;
}

bool CbPorts::CbWriteRegister(int p, int station, int32_t address, int32_t value, int width) {
  return BuildCbRequest(p, station, address, value, width, kCmdWrite);
}

bool CbPorts::CbWriteContact(int p, int station, int32_t bitAddress, int32_t value) {
  return BuildCbRequest(p, station, bitAddress, value, 1, value != 0 ? kCmdSet : kCmdReset);
}

bool CbPorts::WasRead(int p, int slotIndex, int32_t address, int width) {
  const typCbStation* slot = Slot(p, slotIndex);
  if (!slot || address < 0 || address + width > kImageBytes) return false;
  return std::all_of(slot->bytRead.begin() + address, slot->bytRead.begin() + address + width,
                     [](uint8_t r) { return r != 0; });
}

int32_t CbPorts::CachedValue(int p, int station, int32_t address, int width, int slotIndex) {
  if (p < 1 || p > kMaxPort || address < 0 || address + width > kImageBytes) return 0;
  // Two slots may hold the same station: each keeps its own image.
  if (const typCbStation* own = Slot(p, slotIndex); own && own->intStation == station)
    return ValueOfBytes(own->bytImage.data() + address, width);
  typCbPort& port = udtPorts_[p];
  for (int s = 0; s <= port.intMaxSlot; ++s) {
    const typCbStation& slot = port.udtSlots[s];
    if (slot.intStation == station) return ValueOfBytes(slot.bytImage.data() + address, width);
  }
  return 0;
}

// ---- The poller ------------------------------------------------------------

void CbPorts::NextUsedSlot(int p) {
  typCbPort& port = udtPorts_[p];
  const int count = port.intMaxSlot + 1;
  port.lngNextAddr = 0;
  port.blnSweepDone = false;
  for (int k = 1; k <= count; ++k) {
    const int s = (port.intSlot + k) % count;
    if (port.udtSlots[s].blnUsed) {
      port.intSlot = static_cast<int16_t>(s);
      port.strStation = StationText(port.udtSlots[s].intStation);
      return;
    }
  }
  port.strStation.clear();
}

void CbPorts::PollStep(int p) {
  BusyScope busy(*this);
  typCbPort& port = udtPorts_[p];
  if (blnWaitReply_[p]) {
    // A reply already at the port is taken before the time-out is judged: on
    // a busy machine its receive event may not have run yet.
    if (rThreshold_[p] > 0 && !inComm_[p] && MSComm1(p).inBufferCount() >= rThreshold_[p])
      ReceiveEvent(p);
    else
      PollTimeout(p);
    return;
  }
  if (port.blnPauseReq) {
    port.blnPauseAck = true;
    return;
  }
  if (!port.blnOpen) return;
  if (port.blnLost) {
    ReopenLost(p);
    return;
  }
  if (port.strStation.isEmpty()) {
    int first = -1;
    for (int s = 0; s <= port.intMaxSlot; ++s)
      if (port.udtSlots[s].blnUsed) {
        first = s;
        break;
      }
    if (first < 0) return;
    port.intSlot = static_cast<int16_t>(first);
    port.strStation = StationText(port.udtSlots[first].intStation);
    port.lngNextAddr = 0;
    port.blnSweepDone = false;
  }
  if (port.intSlot > port.intMaxSlot || !port.udtSlots[port.intSlot].blnUsed ||
      StationText(port.udtSlots[port.intSlot].intStation) != port.strStation) {
    // The station was disconnected (its slot may hold another one now):
    // choose again at the next step.
    port.strStation.clear();
    return;
  }
  // The sweep of the station ended with the block answered last: go on
  // with the next used slot.
  if (port.blnSweepDone) NextUsedSlot(p);
  if (port.strStation.isEmpty()) return;
  const int n = PollNextBlock(p);
  if (n > 0) {
    port.intReplyLen = static_cast<int16_t>(2 * n + 10);
    port.strRequest = BuildCommandFrame(port.strStation, kCmdRead, CbRequestData(kCmdRead, port.lngNextAddr, 0, n));
    port.intResend = kPollResends;
    port.blnFirstSend = true;
    port.blnBlockSent = false;
    port.lngBlockAddr = port.lngNextAddr;
    port.lngNextAddr += kBlockBytes;
    if (port.lngNextAddr >= kImageBytes) {
      port.lngNextAddr = 0;
      port.blnSweepDone = true;
    }
    SendForBlock(p);
    return;
  }
  // Nothing (more) to read on this station.
  NextUsedSlot(p);
}

void CbPorts::SendForBlock(int p) {
  typCbPort& port = udtPorts_[p];
  PlaceLineBytes(MSComm1(p), port.udtOwed);
  const LineSend next = NextPollSend(port.udtOwed, port.strRequest, port.intReplyLen);
  bool allowed = !next.frame.isEmpty();
  if (allowed && !port.blnFirstSend) {
    if (port.intResend > 0)
      --port.intResend;
    else
      allowed = !next.proving && !port.blnBlockSent;
  }
  if (!allowed) {
    GiveUpBlock(p);
    return;
  }
  port.blnFirstSend = false;
  port.strInFlight = next.frame;
  port.intInFlightLen = static_cast<int16_t>(next.replyLength);
  port.blnProving = next.proving;
  if (!next.proving) port.blnBlockSent = true;
  blnWaitReply_[p] = true;
  Timer1(p).setInterval(kPollReplyTimeoutMs);
  Timer1(p).start();
  SetThreshold(p, port.intInFlightLen);
  port.strRx.clear();
  SendRequest(MSComm1(p), port.udtOwed, port.strInFlight, port.intInFlightLen);
}

void CbPorts::GiveUpBlock(int p) {
  typCbPort& port = udtPorts_[p];
  blnWaitReply_[p] = false;
  port.blnProving = false;
  if (typCbStation* s = BlockSlot(p)) s->blnOnline = false;
  // The request is given up: a reply to a later direct transaction must not
  // be taken as its answer.
  SetThreshold(p, 0);
  Timer1(p).setInterval(kPollReplyTimeoutMs);
  Timer1(p).start();
}

typCbStation* CbPorts::BlockSlot(int p) {
  const typCbPort& port = udtPorts_[p];
  typCbStation* s = Slot(p, port.intSlot);
  return s && s->blnUsed && StationText(s->intStation) == port.strStation ? s : nullptr;
}

void CbPorts::KeepGathered(int p) {
  typCbPort& port = udtPorts_[p];
  PlaceArrivedBytes(port.udtOwed, port.strRx, true);
  port.strRx.clear();
}

int CbPorts::PollNextBlock(int p) {
  typCbPort& port = udtPorts_[p];
  const typCbStation& slot = port.udtSlots[port.intSlot];
  int i = std::max(0, port.lngNextAddr);
  while (i < kImageBytes && slot.intMark[i] == 0) ++i;
  if (i >= kImageBytes) {
    port.lngNextAddr = 0;
    return 0;
  }
  port.lngNextAddr = i;
  int j = std::min(i + kBlockBytes - 1, kImageBytes - 1);
  while (j > i && slot.intMark[j] == 0) --j;
  return j - i + 1;
}

void CbPorts::PollTimeout(int p) {
  typCbPort& port = udtPorts_[p];
  Timer1(p).stop();
  blnWaitReply_[p] = false;
  if (!port.blnOpen) return;
  // A proof that waits longer than a proving request's time-out holds the
  // station's values up: they are not live until a good reply comes again.
  if (port.blnProving) {
    if (typCbStation* s = BlockSlot(p)) s->blnOnline = false;
  }
  // What a late or partial reply left stays on the line's account, so that
  // it neither spoils the next send nor is lost; then the block is sent
  // again, proved first, or given up.
  KeepGathered(p);
  SendForBlock(p);
}

void CbPorts::OnComm(int p, int event) {
  if (event == serial::evDeviceLost) {
    PortLost(p);
    return;
  }
  if (event != serial::evReceive || inComm_[p] || rThreshold_[p] <= 0) return;
  inComm_[p] = true;
  const int count = MSComm1(p).inBufferCount();
  inComm_[p] = false;
  if (count >= rThreshold_[p] && rThreshold_[p] > 0) ReceiveEvent(p);
}

void CbPorts::PortLost(int p) {
  typCbPort& port = udtPorts_[p];
  if (!MSComm1(p).isOpen() || port.blnLost) return;
  BusyScope busy(*this);
  // Nothing more comes from the dead line, and it is not polled: closed at
  // once. What was owed on it stays owed: the PLC may still hold a reply
  // and send it once the device is back.
  Timer1(p).stop();
  blnWaitReply_[p] = false;
  SetThreshold(p, 0);
  KeepGathered(p);
  port.blnProving = false;
  MSComm1(p).close();
  if (!port.blnOpen) return;
  port.blnLost = true;
  port.intReopenTries = 0;
  // A value read before is no longer good.
  std::vector<int> owners;
  for (typCbStation& s : port.udtSlots) {
    if (!s.blnUsed) continue;
    s.blnOnline = false;
    std::fill(s.bytRead.begin(), s.bytRead.end(), uint8_t{0});
    if (std::find(owners.begin(), owners.end(), s.owner) == owners.end()) owners.push_back(s.owner);
  }
  Timer1(p).setInterval(kReopenPeriodMs);
  Timer1(p).start();
  const QString text = CbText(txtOpenFail) + QStringLiteral(" (COM %1)").arg(p);
  for (int owner : owners) {
    const auto it = reports_.find(owner);
    if (it == reports_.end()) continue;
    const int notice = it->second->PostOrKeepError(text);
    if (CbPorts::Current() != this || endWhenIdle_) return;
    if (notice) port.lossNotices.push_back(notice);
  }
}

void CbPorts::ReopenLost(int p) {
  typCbPort& port = udtPorts_[p];
  ++port.intReopenTries;
  if (!OpenPort(p)) return;  // the timer tries again a period later
  port.blnLost = false;
  // What the notices said holds no more.
  for (int notice : port.lossNotices) msgbox::Withdraw(notice);
  port.lossNotices.clear();
  port.strStation.clear();
  port.lngNextAddr = 0;
  port.blnSweepDone = false;
  StartPolling(p);
}

void CbPorts::ReceiveEvent(int p) {
  BusyScope busy(*this);
  typCbPort& port = udtPorts_[p];
  // A reply of an earlier request (a poll given up, a resend's twin) is set
  // aside: the wait for this one's reads on within its time-out.
  const int expected = port.intInFlightLen;
  const ReplyState state =
      AddReplyBytes(port.udtOwed, port.strRx, MSComm1(p).input(), true, port.strInFlight, expected);
  if (state == ReplyState::Waiting) {
    if (port.blnProving && !NeedsProof(port.udtOwed, port.strRequest, port.intReplyLen)) {
      // Another request's late reply made the proof: the block's request
      // goes out now, the proving request's reply is placed when it comes.
      Timer1(p).stop();
      blnWaitReply_[p] = false;
      SetThreshold(p, 0);
      KeepGathered(p);
      SendForBlock(p);
      return;
    }
    SetThreshold(p, std::max(1, expected - static_cast<int>(port.strRx.size())));
    return;
  }
  Timer1(p).stop();
  blnWaitReply_[p] = false;
  SetThreshold(p, 0);
  // What came behind the reply answers something sent later, or nothing. A
  // reply in doubt (another request owed may have produced it) is none: the
  // request fails as if nothing came, and is sent again.
  QByteArray after = LineText(port.strRx, true);
  const QByteArray text = state == ReplyState::InDoubt ? QByteArray() : CutReply(after, expected);
  port.strRx.clear();
  if (port.blnProving) {
    // The proving request's reply ends what it proves; then the block goes
    // on.
    SettleReply(port.udtOwed, text, after);
    SendForBlock(p);
    return;
  }
  ParsePollReply(p, text, after);
}

int CbPorts::PollAddressKind(int32_t address) {
  if (address < kByteArea) return 1;
  if (address % 2 != 0) return 0;
  if (address >= kCounter32First && address < kCounter32End) return (address - kCounter32First) % 4 == 0 ? 4 : 0;
  return 2;
}

void CbPorts::ParsePollReply(int p, const QByteArray& text, const QByteArray& after) {
  typCbPort& port = udtPorts_[p];
  std::vector<uint8_t> data;
  const int code = ParseReadReply(text, port.strStation, port.intReplyLen, data);
  SettleReply(port.udtOwed, text, after);
  if (code != 0) {
    // Sent again (proved first when a reply could now come from another
    // request), or given up when no re-send is left.
    SendForBlock(p);
    return;
  }
  const int slotIndex = port.intSlot;
  typCbStation* slot = BlockSlot(p);
  if (slot) {
    slot->blnOnline = true;
    const int station = slot->intStation;
    const int n = static_cast<int>(data.size());
    const int32_t blockAddr = port.lngBlockAddr;
    bool noted = false;
    uint8_t changed = 0;
    for (int i = n - 1; i >= 0; --i) {
      const int32_t a = blockAddr + i;
      // Advise may connect or disconnect stations: look the slot up again.
      slot = BlockSlot(p);
      if (!slot || a >= kImageBytes) break;
      const uint8_t b = data[static_cast<size_t>(i)];
      slot->bytRead[a] = 1;
      if (b != slot->bytImage[a]) {
        changed = slot->bytImage[a] ^ b;
        slot->bytImage[a] = b;
        noted = true;
      }
      if (!noted) continue;
      const int width = PollAddressKind(a);
      if (width == 0) continue;  // reported at the start of its value
      noted = false;
      AdviseChanges(p, station, slotIndex, a, width, changed);
      if (CbPorts::Current() != this || endWhenIdle_) return;
    }
  }
  // A port that Advise closed stays quiet until the next Connect.
  if (!port.blnOpen) return;
  Timer1(p).setInterval(kPollAfterReplyMs);
  Timer1(p).start();
}

void CbPorts::AdviseChanges(int p, int station, int slotIndex, int32_t address, int width, uint8_t changed) {
  typCbStation* slot = Slot(p, slotIndex);
  if (!slot || !slot->blnAdvise || !slot->objCaller) return;
  com::IDispatch* receiver = slot->objCaller;
  const int32_t hStation = MakeStationHandle(p, station, slotIndex);
  auto call = [&](int32_t key, int32_t addr, int16_t len, int32_t value, bool contact) {
    QVariantList args{QVariant::fromValue<qint32>(hStation), QVariant::fromValue<qint32>(key),
                      QVariant::fromValue<qint32>(addr), QVariant::fromValue<qint16>(len),
                      QVariant::fromValue<qint32>(value), QVariant(contact)};
    // A receiver without Advise, or one that fails in it, is left alone.
    com::InvokeByName(*receiver, QStringLiteral("Advise"), args);
  };
  if (address < kContactByteEnd) {
    const int32_t v = CachedValue(p, station, address, 1, slotIndex);
    const uint8_t watched = slot->bytBits[address];
    for (int bit = 0; bit < 8; ++bit) {
      const uint8_t mask = static_cast<uint8_t>(1u << bit);
      if ((watched & changed & mask) == 0) continue;
      slot = Slot(p, slotIndex);
      if (!slot || !slot->blnAdvise || slot->objCaller != receiver) return;
      const int32_t bitAddress = 8 * address + bit;
      call(slot->lngBitKey[bitAddress], bitAddress, 1, (v & mask) ? 1 : 0, true);
      if (CbPorts::Current() != this || endWhenIdle_) return;
    }
    return;
  }
  if (address < kByteArea) return;
  call(slot->lngWordKey[address / 2], address, static_cast<int16_t>(width),
       CachedValue(p, station, address, width, slotIndex), false);
}

}  // namespace halvard
