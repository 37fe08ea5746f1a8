// The dynamic data exchange service the DDE server library is written
// against, built on local sockets: a server instance registers a service
// name and listens on a local socket of that name (reachable by this user
// only); each client connection is one conversation on one topic. Every
// transaction reaches the server through the instance's callback, called on
// the thread that created the instance while it runs its event loop.
//
// Handles are small numbers that are valid in their instance only: string
// handles (names compare without regard to letter case and share one handle)
// and data handles (owned by the instance once returned from the callback).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace dde {

using Hsz = uint32_t;
using HDdeData = uint32_t;
using HConv = uint32_t;

// Transaction types handed to the callback.
enum XType : uint32_t {
  XTYP_ERROR = 0x8002,
  XTYP_ADVDATA = 0x4010,
  XTYP_ADVREQ = 0x2022,
  XTYP_ADVSTART = 0x1030,
  XTYP_ADVSTOP = 0x8040,
  XTYP_EXECUTE = 0x4050,
  XTYP_CONNECT = 0x1062,
  XTYP_CONNECT_CONFIRM = 0x8072,
  XTYP_XACT_COMPLETE = 0x8080,
  XTYP_POKE = 0x4090,
  XTYP_REGISTER = 0x80A2,
  XTYP_REQUEST = 0x20B0,
  XTYP_DISCONNECT = 0x80C2,
  XTYP_UNREGISTER = 0x80D2,
  XTYP_WILDCONNECT = 0x20E2,
};

// Answer flags of poke, advise data and execute transactions.
inline constexpr uintptr_t DDE_FACK = 0x8000;
inline constexpr uintptr_t DDE_FNOTPROCESSED = 0;

// Clipboard format of plain text.
inline constexpr uint32_t CF_TEXT = 1;

// The callback: (type, format, conversation, string handle 1, string handle
// 2, data handle, extra 1, extra 2). Its meaning per type follows the
// transaction: a boolean for connect and advise start, a data handle for
// requests, advise requests and wild connects (a list of Hsz pairs, service
// then topic, ended by a pair of zeros), answer flags for poke and execute.
using Callback = std::function<uintptr_t(uint32_t type, uint32_t fmt, HConv conv, Hsz hsz1, Hsz hsz2,
                                         HDdeData data, uintptr_t data1, uintptr_t data2)>;

// Creates an instance; its id, never 0.
uint32_t Initialize(Callback callback);
// Ends an instance: closes its conversations and its service. False for an
// unknown id.
bool Uninitialize(uint32_t inst);

// Registers (or, with unregister, withdraws) a service name: the instance
// listens for clients under that name. False when the name is taken by a
// live server or cannot be listened on.
bool NameService(uint32_t inst, Hsz service, bool unregister = false);

Hsz CreateStringHandle(uint32_t inst, const QString& text);
bool FreeStringHandle(uint32_t inst, Hsz hsz);
// The text of a string handle; empty for 0 or an unknown handle.
QString QueryString(uint32_t inst, Hsz hsz);
// 0 when both name the same text (letter case ignored), -1 or 1 otherwise.
int CmpStringHandles(uint32_t inst, Hsz a, Hsz b);

HDdeData CreateDataHandle(uint32_t inst, const QByteArray& bytes, Hsz item, uint32_t fmt);
// The bytes of a data handle; nullptr for an unknown handle.
const QByteArray* AccessData(uint32_t inst, HDdeData data);
bool UnaccessData(uint32_t inst, HDdeData data);
bool FreeDataHandle(uint32_t inst, HDdeData data);

// Asks the callback (advise request) for the data of every advise link on
// (topic, item) and sends it to the linked clients. False when no instance.
bool PostAdvise(uint32_t inst, Hsz topic, Hsz item);

struct ConvInfo {
  Hsz service = 0;
  Hsz topic = 0;
  // True when the partner of the conversation is this instance itself.
  bool ownPartner = false;
};
bool QueryConvInfo(uint32_t inst, HConv conv, ConvInfo* info);
bool Disconnect(uint32_t inst, HConv conv);

// Services are the user's own: their sockets are made in a folder that only
// the user can enter, and each end checks that the other is the same user.
// The folder: KELVO_DDE_DIR when set (tests keep their services apart with
// it), else the user's runtime folder ($XDG_RUNTIME_DIR) when it is the
// user's only, else ".kelvo-dde" in the user's home ($HOME when it is the
// user's own, else the user database's), made for the user only: no other
// user can occupy it first. Empty, with the reason in why, when that folder
// is someone else's or open to others.
QString ServiceFolder(QString* why = nullptr);
// The local socket name of a service in that folder; empty when none.
QString SocketNameOf(const QString& service, QString* why = nullptr);
// Why a service cannot take its name now, the one cause that applies: the
// folder's reason (no folder of the user's own), or "another server holds
// it (socket)"; empty when nothing is in the way. socketName receives the
// socket the service listens on (empty without a folder).
QString ServiceUnavailable(const QString& service, QString* socketName = nullptr);
// The user a peer must be: this process's effective user, unless a test
// sets another.
uint32_t ExpectedPeerUid();
void SetExpectedPeerUid(std::optional<uint32_t> uid);
// The user at the other end of a connected local socket.
std::optional<uint32_t> PeerUid(qintptr descriptor);

// The debugger output: one text per call. By default it goes to the
// standard error stream; a program or test may install a sink of its own.
void OutputDebugText(const QByteArray& text);
void SetDebugSink(std::function<void(const QByteArray&)> sink);

}  // namespace dde
