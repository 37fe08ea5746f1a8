// One command of the PLC link as one synchronous transaction: send the
// request frame, wait for the reply, check and decode it, retry a lost or
// damaged reply, report a failure. Serial links are served here; socket
// links go to the SocketLink of the link state.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

struct Editor;
class LinkPort;
namespace serial {
class CommPort;
}

// Runs one transaction; true when a good reply was received and decoded.
// Afterwards intCommErr holds the code of the last attempt and strCommRx the
// last reply text.
bool blnCommunicate_OK(Editor& ed, LinkPort& port, const QString& station, const QString& command, int16_t& arg1,
                       int16_t& arg2);
bool blnCommunicate_OK(Editor& ed, serial::CommPort& port, const QString& station, const QString& command,
                       int16_t& arg1, int16_t& arg2);
// For callers whose arguments are constants.
bool blnCommunicate_OK(Editor& ed, LinkPort& port, const QString& station, const QString& command, int arg1 = 0,
                       int arg2 = 0);
bool blnCommunicate_OK(Editor& ed, serial::CommPort& port, const QString& station, const QString& command,
                       int arg1 = 0, int arg2 = 0);

// Takes the complete reply frames at the front of text that answer earlier
// requests still owed a reply (udtOwedReplies) off text and drops them, up
// to the first frame that may answer request. The PLC answers in order, so a
// frame is placed against the oldest request still owed: when it cannot be
// that request's reply (another station or command echo, a length that
// request's reply never has, or, for a read of data that does not change
// while the PLC runs, other content than an identical request got), that
// request's reply was lost and its entry goes; otherwise the frame is taken
// as that request's late reply and dropped, as a reply to a read of live
// data gives no way to tell it from the reply to the request sent now. An
// empty request (before a send) places every complete frame.
void SetAsideLateReplies(Editor& ed, QByteArray& text, const QByteArray& request);
// True while text begins with a frame not yet complete that may still be the
// late reply of an earlier request: the wait for request's reply reads on.
bool AwaitingEarlierReply(const Editor& ed, const QByteArray& text, const QByteArray& request);
// Books a request sent (its reply, of expected characters, is owed from now
// on).
void OweReply(Editor& ed, const QByteArray& request, int expected);
// Books the outcome of an attempt of request: reply is the text received
// for it, good tells whether it was a good reply. A good reply answers the
// oldest entry of the request; the others of the same request may still be
// answered, with that very text when the request reads data that stays put.
// Any other reply that came ends the oldest entry too; when nothing came the
// entry stays, as its reply may come late.
void SettleReply(Editor& ed, const QByteArray& request, const QByteArray& reply, bool good);

// Checks a reply: sets intCommErr (0 when good) and, when good, decodes it.
void CheckReply(Editor& ed, const QByteArray& reply, const QString& station, const QString& command, int expected,
                int16_t arg1, int16_t arg2);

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
