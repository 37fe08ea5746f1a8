// Which request an arriving reply frame answers. Replies to reads carry no
// address, so a PLC that answers late could hand one request's reply to the
// next request of the same kind. The requests sent and still owed a reply
// are kept in order, and every frame is placed against them before it may
// be taken for the request sent now. The same rule serves the editor's
// transaction and the satellites that poll a PLC.
//
// The rule. The PLC answers in order, one reply per request it heard; a
// reply may be lost, damaged, split, preceded by noise, late (up to
// kLateReplyMs past its time-out) or carry another station's echo. An
// undamaged frame is taken for the request sent now only when every owed
// request that could have produced it (the same command echoed, a reply of
// its length or a refusal; any station) was sent with that very frame;
// where another could have, the attempt fails as a link error. What is
// owed ends only on proof: an undamaged frame with the station of an owed
// request shows that every request owed before the first one that could
// have produced it is answered or lost, and that one too; a quiet line
// (nothing sent, nothing received) for longer than the longest reply delay
// of the requests owed shows that nothing more is coming, and every entry
// goes. A damaged frame, noise, a broken-off reply and another station's
// frame prove nothing, and a request whose reply is in doubt keeps its
// entry until one of the two proofs comes.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

// A request frame whose reply may still come, the length of its good reply
// and how long the program waits for it.
struct OwedReply {
  QByteArray request;
  int replyLength = 0;
  int timeoutMs = 0;
};

// The requests of one line still owed a reply, oldest first, and when the
// line last carried anything (a send, received bytes) on the program's
// clock.
struct OwedReplies {
  std::vector<OwedReply> entries;
  int64_t lastTrafficMs = 0;
  bool empty() const { return entries.empty(); }
  size_t size() const { return entries.size(); }
  void clear() { entries.clear(); }
};

// How long past its time-out a PLC's reply may still come: the delay of a
// busy PLC, a modem's buffers. A line quiet for longer than a request's
// time-out and this has no reply of it on its way.
inline constexpr int kLateReplyMs = 3000;
// Most requests kept owed. A program that would owe more waits for a quiet
// line first (QuietProofMs), which ends them all.
inline constexpr size_t kMaxOwedReplies = 8;

// The complete reply frame at the front of text (ACK ... ETX and two
// checksum characters); empty when text does not begin with one.
QByteArray FrontFrame(const QByteArray& text);
// True when a complete frame's checksum does not match its text: it was
// damaged on the line, and nothing in it tells which request it answers.
bool DamagedFrame(const QByteArray& frame);
// The reply to a request expecting expected characters, cut off the front of
// text when another reply (ACK) came behind it: the front frame, when it has
// the expected length or is a 10-character reply; what follows answers a
// later request and stays in text. Otherwise the whole text (text empties):
// other bytes behind a frame make the reply too long.
QByteArray CutReply(QByteArray& text, int expected);

// Whether the owed request could have produced frame: its command echoed,
// and a good reply of that request's length or a refusal (IsErrorReply).
// The station is not compared: a PLC may echo another station.
bool MayAnswer(const OwedReply& owed, const QByteArray& frame);

// True when a reply to request (of expected characters) could come from
// another request still owed: one of the same command (its refusal looks
// like this one's, and so does its good reply when the lengths agree).
bool RepliesInDoubt(const OwedReplies& owed, const QByteArray& request, int expected);
// The request that settles the requests still owed a reply when a reply to
// the next one could come from theirs (RepliesInDoubt): a status read of
// the station, whose reply no other command's can be taken for. When its
// own undamaged reply comes, and no earlier status read is owed, everything
// sent before it is answered or lost. Every program of the link sends it
// before such a request.
QByteArray SettlingRequest(const QByteArray& station);
int SettlingReplyLength();

// The quiet line that proves that no reply of the requests owed is still
// coming: the longest time-out among them and kLateReplyMs.
int64_t QuietProofMs(const OwedReplies& owed);
// Ends every entry when the line has been quiet (nothing sent, nothing
// received) for longer than QuietProofMs at nowMs. True when nothing is
// owed afterwards.
bool ForgetAfterQuiet(OwedReplies& owed, int64_t nowMs);

// Books a request sent at nowMs: its reply, of expected characters, is owed
// from now on and awaited up to timeoutMs. Nothing is ever dropped here;
// the programs keep the list within kMaxOwedReplies by waiting for a quiet
// line.
void OweReply(OwedReplies& owed, const QByteArray& request, int expected, int timeoutMs, int64_t nowMs);

// What the text gathered for a request shows so far.
enum class ReplyState : uint8_t {
  Waiting,   // nothing to take yet: the wait reads on
  Complete,  // the reply (or what stands for it) is at the front of the text
  InDoubt,   // a frame came that this request's reply may be, but another
             // owed request's too: the attempt fails
};

// Takes the complete reply frames at the front of text that are no reply of
// request off text and books what they prove, up to the first frame that
// only request (or an identical request owed) could have produced. A damaged
// frame stays at the front when only identical requests are owed (it is the
// request's reply, damaged), else it is dropped. An undamaged frame that no
// owed request could have produced stays at the front (its checks will
// refuse it). An empty request (bytes that came before a send) places every
// complete frame. InDoubt when a frame was dropped that request's own reply
// may have been.
ReplyState SetAsideLateReplies(OwedReplies& owed, QByteArray& text, const QByteArray& request);
// True while text begins with a frame not yet complete that may still be the
// late reply of another request owed: the wait for request's reply reads on.
bool AwaitingEarlierReply(const OwedReplies& owed, const QByteArray& text, const QByteArray& request);
// Books the reply an attempt of request ended on (the text it took, see
// CutReply), good or not: an undamaged frame with the station of an owed
// request shows what every undamaged frame shows (see the rule). after
// (text that came behind the reply) is then placed against the requests
// still owed.
void SettleReply(OwedReplies& owed, const QByteArray& reply, const QByteArray& after = QByteArray());

// The text of bytes received on a line: under software parity bit 7 of each
// byte cleared, else the bytes themselves. Under software parity a single
// byte counts as nothing received.
QByteArray LineText(const QByteArray& bytes, bool softParity);
// Places the complete reply frames among bytes received at nowMs, before a
// request is sent, against the requests owed a reply (none of them answers
// a request sent later); the rest is no reply to anything.
void PlaceArrivedBytes(OwedReplies& owed, const QByteArray& bytes, bool softParity, int64_t nowMs);
// Adds bytes more, received at nowMs while the reply to request is awaited,
// to raw (what has come for it so far) and takes the late replies of other
// requests at its front off (one byte for each character). Complete when
// the reply is in: expected characters and no reply of another request may
// still be arriving at the front.
ReplyState AddReplyBytes(OwedReplies& owed, QByteArray& raw, const QByteArray& more, bool softParity,
                         const QByteArray& request, int expected, int64_t nowMs);
