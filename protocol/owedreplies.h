// Which request an arriving reply frame answers. Replies to reads carry no
// address, so a PLC that answers late could hand one request's reply to the
// next request of the same kind. The requests sent and still owed a reply
// are kept in order, and every frame is placed against them before it may
// be taken for the request sent now. The same rule serves the editor's
// transaction and the satellites that poll a PLC.
//
// The rule. The PLC answers in order, one reply per request it heard; a
// reply may be lost, damaged, split, preceded by noise, late by any time
// (held back until a later request comes in, by the PLC or a converter on
// the way) or carry another station's echo. An undamaged frame is taken for
// the request sent now only when every owed request that could have
// produced it (the same command echoed, a reply of its length or a refusal;
// any station) was sent with that very frame; where another could have, the
// attempt fails as a link error. What is owed ends only on proof from the
// line: an undamaged frame with the station of an owed request shows that
// every request owed before the first one that could have produced it is
// answered or lost, and that one too. Nothing else ends an entry: not a
// quiet line (no lateness is bounded), not a port closed and opened again,
// not a damaged frame, noise, a broken-off reply or another station's frame.
// Where a reply to the next request could come from one owed, the program
// makes the proof first (NextSend): it sends a proving request, a harmless
// read whose reply no owed request could produce, and the reply to it ends
// everything sent before it.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

// A request frame whose reply may still come and the length of its good
// reply; copies: the same request sent that many times in a row, each still
// owed its reply. otherStations: the stations (two hex digits each) besides
// the frame's own that copies of the same command and data went to.
struct OwedReply {
  QByteArray request;
  int replyLength = 0;
  int64_t copies = 1;
  QByteArray otherStations;
};

// The requests of one line still owed a reply, oldest first, and the start
// of a frame that came last on the line and is not yet complete (its text,
// parity bits cleared), kept until the rest comes.
struct OwedReplies {
  std::vector<OwedReply> entries;
  QByteArray partial;
  bool empty() const { return entries.empty(); }
  size_t size() const { return entries.size(); }
};

// Most requests kept owed before a proof. A request that would owe more
// (one other than the last one owed) goes out only after a proving request
// has shown the earlier ones answered or lost.
inline constexpr size_t kMaxOwedReplies = 8;
// The proving requests: the status read and the reads of 1 to
// kProvingReadCounts bytes from the first special register, pairwise told
// apart by their command or their reply's length. There are more of them
// than kMaxOwedReplies, so one is always free or the last one owed.
inline constexpr int kProvingReadCounts = 8;
// Most entries the list ever holds: kMaxOwedReplies, and beyond them only
// proving requests, each of its own kind (one more copy of the last joins
// it).
inline constexpr size_t kMaxOwedEntries = kMaxOwedReplies + kProvingReadCounts + 1;
// The longest reply frame of the link (a read of 255 bytes): a start of a
// frame that grows longer is no frame.
inline constexpr int kLongestFrame = 10 + 2 * 255;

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

// True when a good reply to request (of expected characters) could come
// from another request still owed: one of the same command and reply
// length. (A refusal could come from any request of the command; one that
// another owed request may have sent fails the attempt, ReplyState::InDoubt,
// and is never taken for the request's.)
bool RepliesInDoubt(const OwedReplies& owed, const QByteArray& request, int expected);
// True when request may not go out before a proof: a good reply to it could
// come from another request owed, or it would owe more than
// kMaxOwedReplies requests.
bool NeedsProof(const OwedReplies& owed, const QByteArray& request, int expected);

// What a program sends next on its way to request: the request itself when
// it needs no proof, else a proving request to its station, readCommand
// being the byte read the program speaks (50, or 51 for the PLC access
// component). A proving request is one whose good reply no owed request
// could produce (the one that shares no command with the request or with
// the requests owed first, the status read before the reads), or, when
// every one is owed, the last request owed when it is a proving request and
// nothing else owed could produce its reply (its reply then ends everything
// before it). Its reply ends every entry up to it. The frame is empty when
// nothing can prove.
struct LineSend {
  QByteArray frame;
  int replyLength = 0;
  bool proving = false;
};
LineSend NextSend(const OwedReplies& owed, const QByteArray& request, int expected, const QByteArray& readCommand);

// Books a request sent: its reply, of expected characters, is owed from now
// on (another copy of the last entry when it is the same request, to this
// station or another). Nothing is
// ever dropped here; the programs keep the list bounded by proving before
// they owe more (NeedsProof).
void OweReply(OwedReplies& owed, const QByteArray& request, int expected);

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
// still owed, and the start of a frame not yet complete (a reply cut off by
// the end of the wait among them) is kept for the next read.
void SettleReply(OwedReplies& owed, const QByteArray& reply, const QByteArray& after = QByteArray());

// The text of bytes received on a line: under software parity bit 7 of each
// byte cleared, else the bytes themselves. A single byte is kept as it is:
// it may be the first of a reply.
QByteArray LineText(const QByteArray& bytes, bool softParity);
// Places the complete reply frames among bytes received before a request is
// sent against the requests owed a reply (none of them answers a request
// sent later), after the start of a frame kept from the last read; a frame
// not yet complete at their end is kept for the next read, the rest is no
// reply to anything.
void PlaceArrivedBytes(OwedReplies& owed, const QByteArray& bytes, bool softParity);
// Adds bytes more, received while the reply to request is awaited, to raw
// (what has come for it so far, after the start of a frame kept from the
// last read) and takes the late replies of other requests at its front off
// (one byte for each character). Complete when the reply is in: expected
// characters and no reply of another request may still be arriving at the
// front.
ReplyState AddReplyBytes(OwedReplies& owed, QByteArray& raw, const QByteArray& more, bool softParity,
                         const QByteArray& request, int expected);
