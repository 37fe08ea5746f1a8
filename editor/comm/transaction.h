// One command of the PLC link as one synchronous transaction: send the
// request frame, wait for the reply, check and decode it, retry a lost or
// damaged reply, report a failure. Serial links are served here; socket
// links go to the SocketLink of the link state.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "protocol/commprotocol.h"
#include "protocol/linkexchange.h"

struct Editor;
class LinkPort;
namespace serial {
class CommPort;
}

// The answer of one transaction: the link error code of its last attempt
// (ceOK when a good reply came and was decoded; ceNoResponse when the
// transaction could not start, the link busy or the port closed), the data
// bytes of a good reply to a memory read (50), in address order, and the
// PLC's error status when it refused the request (cePlcError).
struct LinkReply {
  int16_t error = 1;  // ceNoResponse
  std::vector<uint8_t> bytes;
  QByteArray plcStatus;
  bool ok() const { return error == 0; }
};

// The transport of the TCP, UDP and relay links (connect kinds
// kConnectTcpClient and above); the serial transaction hands such links to
// it. writeData: the bytes of a memory write (60) as hex text.
class SocketLink {
 public:
  virtual ~SocketLink() = default;
  virtual LinkReply CommTcpip(Editor& ed, const QString& station, const QString& command, int16_t arg1,
                              int16_t arg2, const QByteArray& writeData) = 0;
};

// Runs one transaction: arg1 is the sector, page, block, PLC byte address
// or bit number, arg2 the byte count of 50 and 60, writeData the bytes of a
// memory write (60) as hex text. The answer is the returned reply (its code
// and bytes); the link also keeps the last reply text in strCommRx, for its
// trace only. waitsLonger runs once the transaction takes longer than one
// wait for its reply (a proving request goes first, or the request is sent
// again), while it still waits without letting events run.
LinkReply Communicate(Editor& ed, LinkPort& port, const QString& station, const QString& command, int arg1 = 0,
                      int arg2 = 0, const QByteArray& writeData = QByteArray(),
                      const std::function<void()>& waitsLonger = {});
// Says that the link's port is closed: "COM Port was Closed!" as an error
// message with a trace line.
void ShowPortClosed();
// The same for a caller that needs only to know that a good reply came.
bool blnCommunicate_OK(Editor& ed, LinkPort& port, const QString& station, const QString& command, int arg1 = 0,
                       int arg2 = 0);
bool blnCommunicate_OK(Editor& ed, serial::CommPort& port, const QString& station, const QString& command,
                       int arg1 = 0, int arg2 = 0);

// Checks a reply and, when good, decodes it: the code (ceOK when good, the
// second-port code when the decoding refused it) and the bytes of a memory
// read.
LinkReply CheckReply(Editor& ed, const QByteArray& reply, const QString& station, const QString& command,
                     int expected, int16_t arg1, int16_t arg2);

// What one command's exchange gave: the code of its last attempt, that
// attempt's checked reply, and the request frame (for the trace).
struct CommandExchange {
  int code = 1;  // ceNoResponse
  LinkReply answer;
  LinkAttempt last;
  QByteArray frame;
};
// The editor's link policy: a transaction makes up to three attempts (a
// quiet one, a probe, one), and a failed check is sent again while a
// refusal of the PLC or a bad second-port setting, which come from a
// well-formed reply and would come again, is not.
inline constexpr int kCommAttempts = 3;
inline bool CommRetries(int code, const LinkAttempt&) { return code >= ceNoResponse && code <= ceChecksum; }

// The one exchange of a command for the serial and the socket links: the
// request frame, the reply length and time-out of the command, each reply
// checked and decoded by CheckReply, a lost or damaged reply sent again up
// to attempts times while a refusal of the PLC or a bad second-port setting
// is not. When a reply could come from a request still owed, proving
// requests (awaited as long as a status read) go first, within the
// attempts. Records the last reply text in strCommRx.
CommandExchange RunCommandExchange(Editor& ed, LinkPort& port, const LinkPolicy& policy, const QString& station,
                                   const QString& command, int16_t arg1, int16_t arg2, const QByteArray& writeData,
                                   int attempts);

// The reply time-out of a command in seconds: 10.3 for 29, 32, 33, 40 and
// 41; otherwise 3 in modem data mode, 2 on a socket link, else 1.
float CommTimeout(const Editor& ed, const QString& command);

// The clock value (seconds of the monotonic clock) at which a wait of the
// given seconds ends.
double TimerDeadline(double seconds);

// Waits ms milliseconds without letting events run.
void DelayMs(int ms);

// Shows the PC port dialog and applies its choice (port number, line
// settings, modem flag) to the port.
void Assign_CommPort2(Editor& ed, serial::CommPort& port);

// The line settings text of the link: the baud rate with ",N,8,1" under
// software parity, else ",E,7,1".
QString LinkSettingsText(const Editor& ed);

// Slice in which a transaction waits for more reply bytes (ms).
inline constexpr int kReplyPollSliceMs = 5;
