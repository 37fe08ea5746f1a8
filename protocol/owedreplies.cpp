#include "protocol/owedreplies.h"

#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"

namespace {

// What an undamaged frame shows about the requests owed: the first that
// could have produced it (-1: none could), whether its station is one an
// owed request was sent to, and whether every one that could have produced
// it was sent with frame request.
struct Candidates {
  int first = -1;
  bool ownStation = false;
  bool onlyRequest = true;
  bool includesRequest = false;
};

Candidates CandidatesOf(const OwedReplies& owed, const QByteArray& frame, const QByteArray& request) {
  Candidates c;
  const QByteArray station = frame.mid(1, 2);
  for (size_t i = 0; i < owed.entries.size(); ++i) {
    const OwedReply& o = owed.entries[i];
    if (o.request.mid(1, 2) == station) c.ownStation = true;
    if (!MayAnswer(o, frame)) continue;
    if (c.first < 0) c.first = static_cast<int>(i);
    if (o.request == request) c.includesRequest = true;
    else c.onlyRequest = false;
  }
  return c;
}

// Books what an undamaged frame proves: with the station of an owed
// request, every entry up to the first that could have produced it is
// answered or lost. Another station's frame proves nothing.
void BookFrame(OwedReplies& owed, const Candidates& c) {
  if (c.first >= 0 && c.ownStation) owed.entries.erase(owed.entries.begin(), owed.entries.begin() + c.first + 1);
}

bool OnlyRequestOwed(const OwedReplies& owed, const QByteArray& request) {
  return std::all_of(owed.entries.begin(), owed.entries.end(),
                     [&](const OwedReply& o) { return o.request == request; });
}

}  // namespace

QByteArray FrontFrame(const QByteArray& text) {
  if (text.isEmpty() || text.at(0) != kACK) return QByteArray();
  const qsizetype etx = text.indexOf(kETX);
  if (etx < 5 || etx + 2 >= text.size()) return QByteArray();
  return text.left(etx + 3);
}

bool DamagedFrame(const QByteArray& frame) {
  return frame.size() < 5 || frame.right(2) != FrameChecksum(frame.mid(1, frame.size() - 3));
}

QByteArray CutReply(QByteArray& text, int expected) {
  const QByteArray frame = FrontFrame(text);
  // Only the start of another reply (ACK) is cut off; other bytes behind a
  // frame make the reply too long.
  if (frame.isEmpty() || frame.size() == text.size() || text.at(frame.size()) != kACK ||
      (frame.size() != expected && frame.size() != 10)) {
    QByteArray all;
    all.swap(text);
    return all;
  }
  text.remove(0, frame.size());
  return frame;
}

bool MayAnswer(const OwedReply& owed, const QByteArray& frame) {
  if (frame.mid(3, 2) != owed.request.mid(3, 2)) return false;
  return frame.size() == owed.replyLength || IsErrorReply(frame);
}

bool RepliesInDoubt(const OwedReplies& owed, const QByteArray& request, int) {
  return std::any_of(owed.entries.begin(), owed.entries.end(), [&](const OwedReply& o) {
    return o.request != request && o.request.mid(3, 2) == request.mid(3, 2);
  });
}

QByteArray SettlingRequest(const QByteArray& station) { return BuildCommandFrame(station, csStatus_Read, QByteArray()); }

int SettlingReplyLength() { return ReplyLength(csStatus_Read, 0); }

int64_t QuietProofMs(const OwedReplies& owed) {
  int longest = 0;
  for (const OwedReply& o : owed.entries) longest = std::max(longest, o.timeoutMs);
  return int64_t{longest} + kLateReplyMs;
}

bool ForgetAfterQuiet(OwedReplies& owed, int64_t nowMs) {
  if (!owed.empty() && nowMs - owed.lastTrafficMs > QuietProofMs(owed)) owed.clear();
  return owed.empty();
}

void OweReply(OwedReplies& owed, const QByteArray& request, int expected, int timeoutMs, int64_t nowMs) {
  owed.entries.push_back({request, expected, timeoutMs});
  owed.lastTrafficMs = nowMs;
}

ReplyState SetAsideLateReplies(OwedReplies& owed, QByteArray& text, const QByteArray& requestSent) {
  // A request not owed (not sent) is awaited by nobody: every frame is
  // placed.
  const bool sent = std::any_of(owed.entries.begin(), owed.entries.end(),
                                [&](const OwedReply& o) { return o.request == requestSent; });
  const QByteArray request = sent ? requestSent : QByteArray();
  // A frame set aside that the request's own reply may have been: the
  // attempt is in doubt, unless a reply follows it (the PLC sends one reply
  // per request), which is then placed in turn.
  bool doubt = false;
  while (!owed.empty()) {
    const QByteArray frame = FrontFrame(text);
    if (frame.isEmpty()) break;
    if (DamagedFrame(frame)) {
      // Damaged on the line: it may be anyone's reply. It is the request's
      // own, damaged, when nothing else is owed; no entry ends on it.
      if (!request.isEmpty() && OnlyRequestOwed(owed, request)) return ReplyState::Complete;
      text.remove(0, frame.size());
      doubt = doubt || !request.isEmpty();
      continue;
    }
    const Candidates c = CandidatesOf(owed, frame, request);
    if (!request.isEmpty() && (c.first < 0 || c.onlyRequest)) {
      // Only this request (or one sent with the same frame) could have
      // produced it, or none could: the reply, for its checks.
      return ReplyState::Complete;
    }
    BookFrame(owed, c);
    text.remove(0, frame.size());
    doubt = doubt || c.includesRequest;
  }
  if (doubt && (text.isEmpty() || text.at(0) != kACK)) return ReplyState::InDoubt;
  return ReplyState::Waiting;
}

bool AwaitingEarlierReply(const OwedReplies& owed, const QByteArray& text, const QByteArray& request) {
  if (OnlyRequestOwed(owed, request)) return false;
  return !text.isEmpty() && text.at(0) == kACK && FrontFrame(text).isEmpty();
}

void SettleReply(OwedReplies& owed, const QByteArray& reply, const QByteArray& after) {
  if (!reply.isEmpty() && FrontFrame(reply) == reply && !DamagedFrame(reply))
    BookFrame(owed, CandidatesOf(owed, reply, QByteArray()));
  if (!after.isEmpty()) {
    QByteArray rest = after;
    SetAsideLateReplies(owed, rest, QByteArray());
  }
}

QByteArray LineText(const QByteArray& bytes, bool softParity) {
  if (!softParity) return bytes;
  QByteArray copy = bytes;
  QByteArray text;
  StripSoftParity(copy, text, true);
  return text;
}

void PlaceArrivedBytes(OwedReplies& owed, const QByteArray& bytes, bool softParity, int64_t nowMs) {
  if (bytes.isEmpty()) return;
  owed.lastTrafficMs = nowMs;
  if (owed.empty()) return;
  QByteArray text = LineText(bytes, softParity);
  SetAsideLateReplies(owed, text, QByteArray());
}

ReplyState AddReplyBytes(OwedReplies& owed, QByteArray& raw, const QByteArray& more, bool softParity,
                         const QByteArray& request, int expected, int64_t nowMs) {
  if (!more.isEmpty()) owed.lastTrafficMs = nowMs;
  raw += more;
  QByteArray text = LineText(raw, softParity);
  const qsizetype before = text.size();
  const ReplyState state = SetAsideLateReplies(owed, text, request);
  raw.remove(0, before - text.size());
  if (state == ReplyState::InDoubt) return state;
  return text.size() >= expected && !AwaitingEarlierReply(owed, text, request) ? ReplyState::Complete
                                                                                : ReplyState::Waiting;
}
