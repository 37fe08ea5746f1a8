/*
 * Keeps a table of relay peers that register by UDP datagram, and sends a chosen one a request to
 * connect back to the editor. Datagrams go from TakeDatagrams to HandleDatagram, which finds or
 * creates the entry, moves its state and answers. Timer1_Timer handles silence by comparing each
 * entry's dtNext and dtExpire with the clock. Both paths end in the grid, whose rows are tied to
 * entries through lngRow and announced by onGridChanged. Start must succeed before anything can be
 * sent, while the table exists from construction and outlives Stop.
 */
#include "editor/comm/tethra.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "editor/comm/socketlink.h"
#include "editor/comm/trace.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace {

constexpr int kErrAddressInUse = 10048;

// An IPv4 number of an address; false for anything else.
bool Ipv4Of(const QHostAddress& a, int32_t& ip) {
  bool ok = false;
  const quint32 v = a.toIPv4Address(&ok);
  if (!ok) return false;
  ip = static_cast<int32_t>(v);
  return true;
}

// A deadline that was never set is an invalid QDateTime and never passes; one equal to now has
// passed.
bool Passed(const QDateTime& deadline, const QDateTime& now) { return deadline.isValid() && now >= deadline; }

}  // namespace

TethraService::TethraService(QObject* parent) : QObject(parent) { InitPeerTable(); }

// Defined here because the header only forward-declares QUdpSocket, and unique_ptr needs the
// complete type to delete it.
TethraService::~TethraService() = default;

int TethraService::ServicePort() {
  bool ok = false;
  const int port =
      settings::GetSetting(ProgramTitle(), QStringLiteral("TCPIP"), QStringLiteral("TethraPort"), QStringLiteral("60"))
          .trimmed()
          .toInt(&ok);
  // Text that is no number, or a number such as 70000, falls back to 60; 0 is accepted.
  return ok && port >= 0 && port <= 65535 ? port : 60;
}

QDateTime TethraService::Now() const {
  // Whole seconds of the local clock.
  const QDateTime now = clk::Now();
  // 12:00:05.734 becomes 12:00:05.000, so a deadline set late in one second is not missed by a
  // tick that comes early in its target second.
  return now.addMSecs(-now.time().msec());
}

void TethraService::InitPeerTable() {
  lngTethraClientMax = kTethraTableStep;
  // One entry more than the maximum, because index 0 is kept free: FindPeer and PeerAtRow return 0
  // for "none".
  udtTethraClients.assign(size_t(lngTethraClientMax) + 1, typTethraClient());
  intDefaultInterval = 60;
  blnPeerActive = false;
  // ResizeGrid only appends rows, so old ones must be cleared first. The headings then create row
  // 0 before the peer rows are added.
  grid.clear();
  SetGridHeadings();
  ResizeGrid();
}

void TethraService::SetGridHeadings() {
  if (grid.isEmpty()) grid << QStringList();
  grid[0] = QStringList({GetResText(kTextHostColumn), QStringLiteral("WAN IP"), QStringLiteral("LAN IP"),
                         GetResText(kTextInterval), GetResText(kTextStatus), GetResText(kTextProtocol), QString(),
                         QString(), QString(), GetResText(kTextState), QString()});
}

void TethraService::ResizeGrid() {
  while (grid.size() < lngTethraClientMax + 1) grid << QStringList(QList<QString>(kTethraGridCols));
}

bool TethraService::Start(int port) {
  // Frees the port held by an earlier socket, which could otherwise make the new bind fail.
  Stop();
  lastError_ = 0;
  lastErrorText_.clear();
  udpServer_ = std::make_unique<QUdpSocket>();
  connect(udpServer_.get(), &QUdpSocket::readyRead, this, &TethraService::TakeDatagrams);
  // The range is tested before the cast, since 65536 would wrap to 0 and bind to a port picked by
  // the system.
  if (port < 0 || port > 65535 || !udpServer_->bind(QHostAddress::AnyIPv4, static_cast<quint16>(port))) {
    const bool inUse = udpServer_->error() == QAbstractSocket::AddressInUseError;
    lastError_ = inUse ? kErrAddressInUse : 10000 + static_cast<int>(udpServer_->error());
    lastErrorText_ = udpServer_->errorString();
    udpServer_.reset();
    return false;
  }
  return true;
}

void TethraService::Stop() { udpServer_.reset(); }

void TethraService::TakeDatagrams() {
  // Reads until nothing is pending, because Qt does not signal readyRead again for datagrams left
  // unread. The pointer is retested each round, as handling a datagram can reach onGridChanged and
  // so a caller's Stop.
  while (udpServer_ && udpServer_->hasPendingDatagrams()) {
    const QNetworkDatagram d = udpServer_->receiveDatagram();
    if (!d.isValid()) continue;
    HandleDatagram(d.data(), d.senderAddress(), static_cast<quint16>(d.senderPort()), d.destinationAddress());
  }
}

void TethraService::HandleDatagram(const QByteArray& bytes, const QHostAddress& from, quint16 fromPort,
                                   const QHostAddress& to) {
  typTethraPacket p;
  // A datagram too short for its fields, or from no IPv4 sender, is ignored.
  if (!ParseTethraPacket(p, bytes)) return;
  int32_t wanIP = 0;
  if (!Ipv4Of(from, wanIP)) return;
  if (p.lngIP == 0) return;
  // FindPeer compares names exactly, so upper case makes "plc1" and "PLC1" the same peer.
  p.strName = p.strName.toUpper();

  const int32_t found = FindPeer(p.strName, wanIP, p.lngIP);
  int32_t index = found;
  if (index == 0) {
    // A new peer registers only from a real source.
    if (wanIP == 0 || fromPort == 0) return;
    index = FindFreePeerSlot();
    // Tested before the table grows. The highest index handed out is 29999, which also fits the
    // 16-bit index field of a packet.
    if (index >= kTethraIndexLimit) return;
    // A full table yields its own maximum as the free index: with 100, index 100 is returned and
    // the maximum becomes 200. The resize must come before the reference below is taken, as it can
    // move the entries.
    if (index >= lngTethraClientMax) {
      lngTethraClientMax += kTethraTableStep;
      udtTethraClients.resize(size_t(lngTethraClientMax) + 1);
      ResizeGrid();
    }
  }
  typTethraClient& e = udtTethraClients[size_t(index)];
  const QDateTime now = Now();
  e.bytProtocol = p.bytProtocol;
  e.bytSpare = p.bytSpare;
  e.intLinkState = p.intLinkState;
  // Every accepted datagram renews the expiry, whatever its command: with an interval of 60 the
  // entry lives another 600 seconds.
  e.dtExpire = now.addSecs(10 * qint64(e.intInterval));
  int32_t local = 0;
  // An unknown destination leaves the address learned earlier in place.
  if (!to.isNull() && Ipv4Of(to, local) && local != 0) e.lngLocalIP = local;

  // A new peer starts from Idle whatever its free entry held before.
  switch (found == 0 ? kPeerIdle : e.lngState) {
    case kPeerHost:
      if (p.intCmd == CmdHost) {
        // dtNext is left alone, so repeated registrations do not put off the first keep-alive.
        e.intRetry = 0;
        SendPeerAck(index);
      }
      break;
    case kPeerKeep:
      if (p.intCmd == CmdHost) {
        e.lngState = kPeerHost;
        e.intRetry = 0;
        SendPeerAck(index);
      } else if (p.intCmd == CmdAck || p.intCmd == CmdKeep) {
        e.lngState = kPeerAct;
        blnPeerActive = true;
      }
      break;
    case kPeerAct:
      blnPeerActive = true;
      if (p.intCmd == CmdHost) {
        e.lngState = kPeerHost;
        e.intRetry = 0;
        SendPeerAck(index);
      } else if (p.intCmd == CmdKeep) {
        // One second longer than the tick's own step: at an interval of 60 this is 62 seconds, so
        // a peer sending each minute keeps moving the deadline ahead of the tick.
        e.dtNext = now.addSecs(qint64(e.intInterval) + 2);
      }
      break;
    default: {  // Idle or free
      if (found == 0) {
        // Wipes what a dropped peer left in the slot, including the fields written above, which is
        // why they are set again here.
        e = typTethraClient();
        e.strName = p.strName;
        e.lngWanIP = wanIP;
        e.intWanPort = fromPort;
        e.lngLanIP = p.lngIP;
        e.intLanPort = p.intPort;
        e.intInterval = intDefaultInterval;
        e.blnUsed = true;
        e.bytProtocol = p.bytProtocol;
        e.bytSpare = p.bytSpare;
        e.intLinkState = p.intLinkState;
        e.lngLocalIP = local;
        e.dtNext = now.addSecs(qint64(e.intInterval) + 1);
        e.dtExpire = now.addSecs(10 * qint64(e.intInterval));
      }
      // Any command brings an Idle or new peer to Host, not only CmdHost. The default interval
      // replaces one that Timer1_Timer had halved.
      e.lngState = kPeerHost;
      e.intInterval = intDefaultInterval;
      SendPeerAck(index);
      break;
    }
  }
  RefreshPeerGrid();
}

int32_t TethraService::FindPeer(const QString& name, int32_t wanIP, int32_t lanIP) {
  // The entry at the maximum is never filled without the table growing first, so the strict bound
  // misses no peer.
  for (int32_t i = 1; i < lngTethraClientMax; ++i) {
    typTethraClient& e = udtTethraClients[size_t(i)];
    if (!e.blnUsed || e.lngWanIP != wanIP || e.lngLanIP != lanIP) continue;
    // An entry without a name takes the caller's name when both addresses match, so this search
    // can change the table.
    if (e.strName.trimmed().isEmpty()) {
      e.strName = name;
      return i;
    }
    if (e.strName == name) return i;
  }
  return 0;
}

int32_t TethraService::FindFreePeerSlot() const {
  for (int32_t i = 1; i < lngTethraClientMax; ++i)
    if (!udtTethraClients[size_t(i)].blnUsed) return i;
  return lngTethraClientMax;
}

QString TethraService::PeerStateName(int32_t state) {
  switch (state) {
    case kPeerIdle: return QStringLiteral("Idle");
    case kPeerHost: return QStringLiteral("Host");
    case kPeerKeep: return QStringLiteral("Keep");
    case kPeerAct: return QStringLiteral("Act");
    default: return QString::number(state);
  }
}

void TethraService::Timer1_Timer() {
  const QDateTime now = Now();
  bool dropped = false;
  bool cells = false;
  for (int32_t i = 0; i <= lngTethraClientMax; ++i) {
    typTethraClient& e = udtTethraClients[size_t(i)];
    if (!e.blnUsed) continue;
    if (Passed(e.dtNext, now)) {
      switch (e.lngState) {
        case kPeerHost:
          e.lngState = kPeerKeep;
          e.intRetry = 0;
          e.dtNext = now.addSecs(qint64(e.intInterval) + 1);
          // Sent after the state change, because SendPeerKeep also rebuilds the grid and should
          // show Keep.
          SendPeerKeep(i);
          break;
        case kPeerKeep:
          // With an interval of 60 and registration at second 0, keep-alives go out at 61, 122,
          // 183, 244 and 305. If none is answered, the peer turns Idle at 366.
          if (e.intRetry < 4) {
            ++e.intRetry;
            e.dtNext = now.addSecs(qint64(e.intInterval) + 1);
            SendPeerKeep(i);
          } else {
            e.lngState = kPeerIdle;
            if (e.lngRow > 0 && e.lngRow < grid.size()) grid[e.lngRow][9] = PeerStateName(kPeerIdle);
            cells = true;
            e.intInterval = static_cast<int16_t>(e.intInterval / 2);
            // 60 is halved to 30; 9 would give 4, which is below 5 and so returns to the default.
            if (e.intInterval < 5) e.intInterval = intDefaultInterval;
            e.intRetry = 0;
          }
          break;
        case kPeerAct:
          // A deadline that finds the flag set only clears it; one that finds it clear falls back
          // to Keep, where keep-alives start again.
          if (blnPeerActive) {
            blnPeerActive = false;
          } else {
            e.lngState = kPeerKeep;
            if (e.lngRow > 0 && e.lngRow < grid.size()) grid[e.lngRow][9] = PeerStateName(kPeerKeep);
            cells = true;
          }
          e.dtNext = now.addSecs(qint64(e.intInterval) + 1);
          break;
        default: break;
      }
    }
    // Checked apart from dtNext and in every state, so Idle entries are removed too. The slot is
    // then free for FindFreePeerSlot.
    if (Passed(e.dtExpire, now)) {
      e.blnUsed = false;
      e.lngState = kPeerIdle;
      e.intLinkState = 0;
      dropped = true;
    }
  }
  // A dropped peer shifts the rows below it, which needs a full rebuild; that also covers cells
  // changed singly.
  if (dropped)
    RefreshPeerGrid();
  else if (cells)
    GridChanged();
}

bool TethraService::SendToPeer(int32_t index, const typTethraPacket& packet) {
  if (index < 0 || index > lngTethraClientMax) return false;
  if (!udpServer_) {
    lastError_ = 10057;
    lastErrorText_ = QStringLiteral("The relay service is not running");
    return false;
  }
  const typTethraClient& e = udtTethraClients[size_t(index)];
  const QByteArray bytes = TethraDatagram(packet);
  // Goes to the source address and port seen at registration, not to the LAN address the peer
  // reported.
  if (udpServer_->writeDatagram(bytes, QHostAddress(static_cast<quint32>(e.lngWanIP)), e.intWanPort) !=
      bytes.size()) {
    lastError_ = 10000 + static_cast<int>(udpServer_->error());
    lastErrorText_ = udpServer_->errorString();
    // A lost datagram is like one lost on the way: the state machine repeats.
    AddTrace(QStringLiteral("Tethra: send to %1:%2 failed: %3")
                 .arg(IpLongToText(e.lngWanIP))
                 .arg(e.intWanPort)
                 .arg(udpServer_->errorString()));
    return false;
  }
  return true;
}

void TethraService::SendPeerCommand(int32_t index, int16_t cmd) {
  typTethraPacket p;
  p.intCmd = cmd;
  p.intIndex = static_cast<int16_t>(index);
  p.intInterval = udtTethraClients[size_t(index)].intInterval;
  SendToPeer(index, p);
}

void TethraService::SendPeerAck(int32_t index) { SendPeerCommand(index, CmdAck); }

void TethraService::SendPeerKeep(int32_t index) {
  SendPeerCommand(index, CmdKeep);
  RefreshPeerGrid();
}

bool TethraService::SendTethraConnReq(int32_t index, int32_t ip, int16_t port) {
  if (index < 1 || index > lngTethraClientMax) return false;
  typTethraClient& e = udtTethraClients[size_t(index)];
  // Recorded before sending, so the entry keeps the requested address even when the send fails.
  e.lngConnIP = ip;
  e.intConnPort = port;
  typTethraPacket p;
  p.intCmd = CmdConnReq;
  p.lngIP = ip;
  p.intPort = port;
  return SendToPeer(index, p);
}

void TethraService::RefreshPeerGrid() {
  int32_t row = 0;
  for (int32_t i = 1; i <= lngTethraClientMax; ++i) {
    typTethraClient& e = udtTethraClients[size_t(i)];
    if (!e.blnUsed) continue;
    ++row;
    if (row >= grid.size()) break;
    QStringList& r = grid[row];
    r = QStringList(QList<QString>(kTethraGridCols));
    r[0] = e.strName;
    r[1] = IpLongToText(e.lngWanIP);
    r[2] = e.lngLanIP == 0 ? QString() : IpLongToText(e.lngLanIP);
    r[3] = QString::number(e.intInterval);
    // The range test precedes the narrowing: 256 would wrap to 0 and show the text of another
    // state.
    r[4] = e.intLinkState >= 0 && e.intLinkState <= 255 ? TethraStateText(uint8_t(e.intLinkState)) : QString();
    r[5] = e.bytProtocol == 1 ? QStringLiteral("UDP") : QStringLiteral("TCP");
    r[9] = PeerStateName(e.lngState);
    // PeerAtRow and the tick's single-cell updates rely on this row number.
    e.lngRow = row;
  }
  // Blanks the rows that a longer list filled before.
  for (int32_t r = row + 1; r < grid.size(); ++r) grid[r] = QStringList(QList<QString>(kTethraGridCols));
  GridChanged();
}

void TethraService::GridChanged() {
  if (onGridChanged) onGridChanged();
}

int32_t TethraService::PeerAtRow(int32_t row) const {
  // Row 0 holds the headings, and an entry not yet listed has lngRow 0, so it must not be searched
  // for.
  if (row < 1) return 0;
  for (int32_t i = 1; i <= lngTethraClientMax; ++i) {
    const typTethraClient& e = udtTethraClients[size_t(i)];
    if (e.blnUsed && e.lngRow == row) return i;
  }
  return 0;
}

int TethraService::CountReady() const {
  int n = 0;
  for (int32_t i = 1; i <= lngTethraClientMax; ++i) {
    const typTethraClient& e = udtTethraClients[size_t(i)];
    if (e.blnUsed && e.lngState != kPeerIdle) ++n;
  }
  return n;
}

bool TethraService::ConnectPeer(int32_t index, WinsockLink& w, int32_t localPort) {
  if (index < 1 || index > lngTethraClientMax || !udtTethraClients[size_t(index)].blnUsed) return false;
  // A copy, because processEvents below can run HandleDatagram, which may resize the table and
  // invalidate a reference.
  const typTethraClient e = udtTethraClients[size_t(index)];
  w.Close();
  clk::SleepMs(500);
  QCoreApplication::processEvents();
  const bool udp = e.bytProtocol == 1;
  w.SetProtocol(udp ? WinsockLink::sckUDPProtocol : WinsockLink::sckTCPProtocol);
  // Only this peer may open the link back (it comes from the address its
  // datagrams come from).
  w.ExpectPeer(IpLongToText(e.lngWanIP));
  w.LocalPort = localPort;
  const bool ok = udp ? w.Bind() : w.Listen();
  if (!ok) {
    ShowMessage(QStringLiteral("ERROR ") + QString::number(w.LastError()) + QStringLiteral(": ") + w.LastErrorText(),
                msgbox::Exclamation, ProgramTitle());
    return false;
  }
  int32_t local = e.lngLocalIP;
  // Used when no datagram has shown which of our addresses the peer reaches.
  if (local == 0) local = IpTextToLong(w.LocalIP());
  // Sent only once the link is open, so the peer finds it waiting. The casts keep the port's 16
  // bits: 40000 travels as -25536.
  if (!SendTethraConnReq(index, local, static_cast<int16_t>(static_cast<uint16_t>(localPort)))) {
    ShowMessage(QStringLiteral("ERROR ") + QString::number(lastError_) + QStringLiteral(": ") + lastErrorText_,
                msgbox::Exclamation, ProgramTitle());
    return false;
  }
  return true;
}
