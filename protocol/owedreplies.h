// Which request an arriving reply frame answers. Replies to reads carry no
// address, so a PLC that answers late could hand one request's reply to the
// next request of the same kind. The requests sent and still owed a reply
// are kept in order, and every frame is placed against the oldest of them
// before it may be taken for the request sent now. The same rule serves the
// editor's transaction and the satellites that poll a PLC.
//
// The rule: a reply is taken only for the request it answers, and an entry
// ends only on what shows that its reply will not come any more (its reply,
// an undamaged reply of a later request, or a settling status read's reply);
// a damaged frame, noise or a broken-off reply ends no entry, as the
// request's own reply may still be on its way.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <vector>

// A request frame whose reply has not come (yet), the length of its good
// reply, and the reply an identical request got, when one did.
struct OwedReply {
  QByteArray request;
  QByteArray knownReply;
  int replyLength = 0;
};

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

// Commands that read what a running PLC changes (memory and its bytes,
// status word, clock, data bank): two replies to the same request may
// differ, so the content of one says nothing about whether another is its
// late twin.
bool ReadsLiveData(const QByteArray& code);

// Whether frame may be the reply to the owed request: the station and
// command echoed, a good reply of that request's length or an error reply,
// and for a read of data that stays put, the reply an identical request got.
bool MayAnswer(const OwedReply& owed, const QByteArray& frame);

// Takes the complete reply frames at the front of text that answer earlier
// requests still owed a reply off text and drops them, up to the first
// frame that may answer request. The PLC answers in order, so an undamaged
// frame is placed against the oldest request still owed: when it cannot be
// that request's reply (another station or command echo, a length that
// request's reply never has, or, for a read of data that does not change
// while the PLC runs, other content than an identical request got), that
// request's reply was lost and its entry goes; otherwise the frame is taken
// as that request's late reply and dropped, as a reply to a read of live
// data gives no way to tell it from the reply to the request sent now. A
// damaged frame (DamagedFrame) is dropped while an earlier request is owed
// first, and ends no entry. An empty request (before a send) places every
// complete frame.
void SetAsideLateReplies(std::vector<OwedReply>& owed, QByteArray& text, const QByteArray& request);
// True while text begins with a frame not yet complete that may still be the
// late reply of an earlier request: the wait for request's reply reads on.
bool AwaitingEarlierReply(const std::vector<OwedReply>& owed, const QByteArray& text, const QByteArray& request);
// True when a good reply to request (of expected characters) could be taken
// for the late reply of another request still owed one: the same station
// and command, a reply of the same length.
bool RepliesInDoubt(const std::vector<OwedReply>& owed, const QByteArray& request, int expected);
// The request that settles the requests still owed a reply when a good
// reply to the next one could be taken for theirs (RepliesInDoubt): a
// status read of the station, whose reply no read's can be taken for.
// Whatever comes before its reply is set aside, and its coming shows that
// nothing sent earlier is still to be answered. Every program of the link
// sends it before such a request.
QByteArray SettlingRequest(const QByteArray& station);
int SettlingReplyLength();
// Most requests kept waiting for a reply that may come late; beyond them
// the oldest are taken as lost.
inline constexpr size_t kMaxOwedReplies = 8;
// Books a request sent (its reply, of expected characters, is owed from now
// on); beyond keep requests the oldest are taken as lost. The programs keep
// every send, resends too, whose reply may still come (the default): a
// resend that pushed out the request before it would let that request's
// late reply be taken for the resent one's. Every reply a
// request kept owed may still get costs a later request of the same kind
// one time-out, as that request's own reply cannot be told from it.
void OweReply(std::vector<OwedReply>& owed, const QByteArray& request, int expected, size_t keep = kMaxOwedReplies);
// Books the outcome of an attempt of request: reply is the text received
// for it, good tells whether it was a good reply. A good reply answers the
// oldest entry of the request; the others of the same request may still be
// answered, with that very text when the request reads data that stays put.
// A bad reply ends the oldest entry only when it is an undamaged frame that
// may be the request's answer (an error status, a reply its checks refuse);
// after nothing, noise, a damaged or a broken-off frame the entry stays, as
// its reply may still come. after (text that came behind the reply, see
// CutReply) is then placed against the requests still owed.
void SettleReply(std::vector<OwedReply>& owed, const QByteArray& request, const QByteArray& reply, bool good,
                 const QByteArray& after = QByteArray());

// The text of bytes received on a line: under software parity bit 7 of each
// byte cleared, else the bytes themselves. Under software parity a single
// byte counts as nothing received.
QByteArray LineText(const QByteArray& bytes, bool softParity);
// Places the complete reply frames among bytes that came before request is
// sent against the requests owed a reply (none of them answers a request
// sent later); the rest is no reply to anything.
void PlaceArrivedBytes(std::vector<OwedReply>& owed, const QByteArray& bytes, bool softParity);
// Adds bytes more, received while the reply to request is awaited, to raw
// (what has come for it so far) and takes the late replies of earlier
// requests at its front off (one byte for each character). True when the
// reply is complete: expected characters are in and no reply of an earlier
// request may still be arriving at the front.
bool AddReplyBytes(std::vector<OwedReply>& owed, QByteArray& raw, const QByteArray& more, bool softParity,
                   const QByteArray& request, int expected);
