// The relay service (connect type 6): the peer table, the datagram socket on
// the service port, one state machine per peer driven by a one-second tick,
// the listing of the peers and the connect action that asks a peer to open
// the PLC link back to the editor. The windows (editor/comm/frmtethra.h)
// show and drive this model.
//
// Peer states: Idle (0), Host (1, registered), Keep (2, keep-alives sent
// without answer), Act (3, the peer answers). Deadlines are whole seconds
// of the injectable clock (platform/clock.h).
//
// The service port is the setting "TCPIP"/"TethraPort" (60). A new peer
// never takes index 30000 or above, so the table stays bounded. The PLC link
// a peer opens back is taken only from that peer's source address.
#pragma once

#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/comm/tethrapacket.h"

class QUdpSocket;
class WinsockLink;

enum PeerState : int32_t { kPeerIdle = 0, kPeerHost = 1, kPeerKeep = 2, kPeerAct = 3 };

struct typTethraClient {
  bool blnUsed = false;
  int32_t lngState = kPeerIdle;
  int32_t lngWanIP = 0;
  uint16_t intWanPort = 0;  // source ports above 32767 kept whole
  int32_t lngLanIP = 0;
  int16_t intLanPort = 0;
  QString strName;
  int16_t intInterval = 0;
  QDateTime dtNext;
  QDateTime dtExpire;
  int16_t intRetry = 0;
  int16_t intLinkState = 0;
  uint8_t bytProtocol = 0;
  uint8_t bytSpare = 0;
  int32_t lngConnIP = 0;
  int16_t intConnPort = 0;
  int32_t lngRow = 0;
  // Our own address that the peer's datagrams reached: the one it can
  // connect back to.
  int32_t lngLocalIP = 0;
};

inline constexpr int kTethraGridCols = 11;
inline constexpr int32_t kTethraTableStep = 100;
inline constexpr int32_t kTethraIndexLimit = 30000;

class TethraService : public QObject {
  Q_OBJECT
 public:
  explicit TethraService(QObject* parent = nullptr);
  ~TethraService() override;

  // The service port of the settings ("TCPIP"/"TethraPort", 60).
  static int ServicePort();

  // An empty table of 100 entries, the default interval, the grid rows.
  void InitPeerTable();
  // The grid's heading row from the text tables (again after a language
  // switch).
  void SetGridHeadings();
  // Binds the datagram socket to port. False with LastError (10048 when the
  // port is in use: another program serves it).
  bool Start(int port);
  void Stop();
  int LastError() const { return lastError_; }
  QString LastErrorText() const { return lastErrorText_; }

  // A datagram from a peer (the socket calls it).
  void HandleDatagram(const QByteArray& bytes, const QHostAddress& from, quint16 fromPort,
                      const QHostAddress& to = QHostAddress());
  // The one-second tick of the state machines.
  void Timer1_Timer();

  void SendPeerAck(int32_t index);
  void SendPeerKeep(int32_t index);
  // Records ip and port in the entry and sends the peer a connection request.
  bool SendTethraConnReq(int32_t index, int32_t ip, int16_t port);

  int32_t FindPeer(const QString& name, int32_t wanIP, int32_t lanIP);
  int32_t FindFreePeerSlot() const;
  static QString PeerStateName(int32_t state);
  // Rebuilds the listing: rows 1 on list the entries in use in table order.
  void RefreshPeerGrid();

  // The entry in use listed in a grid row; 0 when none.
  int32_t PeerAtRow(int32_t row) const;
  // Entries in use and not Idle.
  int CountReady() const;
  // The connect action: reopens the PLC socket on localPort (UDP when the
  // peer wants it, else listening TCP), tied to the peer's source address,
  // and sends the connection request. False (with a message shown) when a
  // socket call failed.
  bool ConnectPeer(int32_t index, WinsockLink& winsock, int32_t localPort);

  std::vector<typTethraClient> udtTethraClients;
  int32_t lngTethraClientMax = 0;
  int16_t intDefaultInterval = 60;
  bool blnPeerActive = false;
  // The grid: lngTethraClientMax + 1 rows of 11 texts, row 0 the headers.
  QList<QStringList> grid;

  // The window follows the grid.
  std::function<void()> onGridChanged;

 private:
  void TakeDatagrams();
  bool SendToPeer(int32_t index, const typTethraPacket& packet);
  // An acknowledgement or keep-alive: the peer's index and interval.
  void SendPeerCommand(int32_t index, int16_t cmd);
  void GridChanged();
  QDateTime Now() const;
  void ResizeGrid();

  std::unique_ptr<QUdpSocket> udpServer_;
  int lastError_ = 0;
  QString lastErrorText_;
};
