// The main window's socket control (Winsock1) and the socket transaction of
// the TCP and UDP links (connect types 2 to 6): the same link frames as on
// the serial line, sent through a TCP stream or as UDP datagrams, with the
// reply gathered from the socket's data events while window events run.
//
// The control keeps the classic shape: a protocol (0 TCP, 1 UDP), a state
// (0 closed, 1 open, 2 listening, 6 connecting, 7 connected), the remote
// host and port, the local port, Connect, Listen, Bind, Close, SendData and
// GetData, and the events Close, Connect, DataArrival, ConnectionRequest
// and Error, whose handlers (the main window's) live here too.
//
// A listening control takes only the peer it expects: the hosts of the
// setting "TCPIP"/"AllowedHosts" (comma-separated addresses; empty: any
// host), and while a connection is up only a new connection from the same
// host, which replaces the old one. A UDP server answers only the peer it
// first heard from; a UDP client hears only the host it sends to.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "editor/comm/transaction.h"

class QTcpServer;
class QTcpSocket;
class QUdpSocket;
struct Editor;

class WinsockLink : public QObject, public SocketLink {
  Q_OBJECT
 public:
  enum State : int {
    sckClosed = 0,
    sckOpen = 1,
    sckListening = 2,
    sckConnecting = 6,
    sckConnected = 7,
  };
  enum Protocol : int { sckTCPProtocol = 0, sckUDPProtocol = 1 };
  // Socket errors told apart by the callers.
  static constexpr int kErrAddressInUse = 10048;
  static constexpr int kErrBadAddress = 10014;

  explicit WinsockLink(Editor& ed, QObject* parent = nullptr);
  ~WinsockLink() override;

  // --- Properties ---
  int Protocol() const { return protocol_; }
  void SetProtocol(int protocol);
  int State() const;
  QString RemoteHost;
  int32_t RemotePort = 0;
  int32_t LocalPort = 0;
  // The machine's own address as shown for the server modes.
  QString LocalIP() const;

  // --- Methods; false (with LastError) when the socket refused ---
  bool Connect();
  bool Listen();
  bool Bind();
  void Close();
  bool SendData(const QByteArray& data);
  // Everything received and not yet taken.
  QByteArray GetData();
  int LastError() const { return lastError_; }
  QString LastErrorText() const { return lastErrorText_; }

  // Hosts a listening control accepts (addresses or names; empty: any).
  QStringList allowedHosts;
  // The relay link: the one host that may open the link back (empty: the
  // allowed hosts decide). Forgets the UDP peer of an earlier link.
  void ExpectPeer(const QString& host);

  // --- What the handlers show: status panel 2 of the main window ---
  std::function<void(const QString&)> setPanel2;
  std::function<QString()> panel2;
  // The remote port-settings window: open, and its receiver (true when it
  // took the text).
  std::function<bool()> remotePortDialogOpen;
  std::function<bool(const QByteArray&)> DoRx;

  // --- The socket transaction ---
  // A DataArrival event came since the transaction last cleared it.
  bool blnSockRx = false;
  LinkReply CommTcpip(Editor& ed, const QString& station, const QString& command, int16_t arg1, int16_t arg2,
                      const QByteArray& writeData) override;

  // --- Event handlers of the control ---
  void Winsock1_Close();
  void Winsock1_Connect();
  void Winsock1_DataArrival();
  void Winsock1_ConnectionRequest();
  void Winsock1_Error();

 private:
  void Fail(int code, const QString& text);
  void SetPanel2(const QString& text);
  QString Panel2() const;
  bool HostAllowed(const QHostAddress& address) const;
  void TakeDatagrams();
  void AttachTcp(QTcpSocket* socket);
  void DropTcp();

  Editor& ed_;
  int protocol_ = sckTCPProtocol;
  std::unique_ptr<QTcpServer> server_;
  QTcpSocket* tcp_ = nullptr;  // the connection (client, or accepted)
  std::unique_ptr<QUdpSocket> udp_;
  QHostAddress udpPeer_;        // the UDP peer datagrams go to and come from
  quint16 udpPeerPort_ = 0;
  QString expectedPeer_;        // the relay peer that may connect back
  QByteArray pending_;          // received and not yet taken by GetData
  // The peer's address of the connection or of the last datagram heard
  // (status panel 2 shows it); empty when there is none.
  QString remoteHostIP_;
  int lastError_ = 0;
  QString lastErrorText_;
  bool gathering_ = false;      // a transaction collects the arrivals of its reply
  QByteArray gathered_;         // what arrived for it and was not yet taken
  bool busy_ = false;           // a transaction runs
};

// The address text of an address, IPv4-mapped addresses as plain IPv4.
QString AddressText(const QHostAddress& address);
