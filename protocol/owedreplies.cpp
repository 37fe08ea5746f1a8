#include "protocol/owedreplies.h"

#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"
#include "protocol/plcimagemap.h"

namespace {

QByteArray StationOf(const QByteArray& frame) { return frame.mid(1, 2); }
QByteArray CommandOf(const QByteArray& frame) { return frame.mid(3, 2); }
// What a request asks, station and checksum aside: its command and data.
QByteArray BodyOf(const QByteArray& frame) { return frame.mid(3, frame.size() - 6); }

bool HasStation(const OwedReply& o, const QByteArray& station) {
  if (StationOf(o.request) == station) return true;
  for (qsizetype i = 0; i + 1 < o.otherStations.size(); i += 2)
    if (o.otherStations.mid(i, 2) == station) return true;
  return false;
}
// Whether some copy of the entry was sent with frame request.
bool Holds(const OwedReply& o, const QByteArray& request) {
  if (o.request == request) return true;
  return !o.otherStations.isEmpty() && BodyOf(o.request) == BodyOf(request) && HasStation(o, StationOf(request));
}
// Whether every copy of the entry was sent with frame request.
bool OnlyOf(const OwedReply& o, const QByteArray& request) {
  return o.otherStations.isEmpty() && o.request == request;
}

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
  const QByteArray station = StationOf(frame);
  for (size_t i = 0; i < owed.entries.size(); ++i) {
    const OwedReply& o = owed.entries[i];
    if (HasStation(o, station)) c.ownStation = true;
    if (!MayAnswer(o, frame)) continue;
    if (c.first < 0) c.first = static_cast<int>(i);
    if (!request.isEmpty() && Holds(o, request)) c.includesRequest = true;
    if (request.isEmpty() || !OnlyOf(o, request)) c.onlyRequest = false;
  }
  return c;
}

// Books what an undamaged frame proves: with the station of an owed
// request, every entry before the first that could have produced it is
// answered or lost, and so is the first copy of that one. Another station's
// frame proves nothing.
void BookFrame(OwedReplies& owed, const Candidates& c) {
  if (c.first < 0 || !c.ownStation) return;
  std::vector<OwedReply>& e = owed.entries;
  e.erase(e.begin(), e.begin() + c.first);
  if (--e.front().copies == 0) e.erase(e.begin());
}

bool OnlyRequestOwed(const OwedReplies& owed, const QByteArray& request) {
  return std::all_of(owed.entries.begin(), owed.entries.end(), [&](const OwedReply& o) { return OnlyOf(o, request); });
}

// The start of a frame at the end of text that is not complete yet (an
// ACK, and no ETX with its checksum behind it); empty when there is none or
// when it is longer than any reply.
QByteArray UnfinishedFrame(const QByteArray& text) {
  const qsizetype at = text.lastIndexOf(kACK);
  if (at < 0 || text.size() - at >= kLongestFrame) return QByteArray();
  const QByteArray tail = text.mid(at);
  return FrontFrame(tail).isEmpty() ? tail : QByteArray();
}

// Places text that came on the line against the requests owed and keeps
// the start of a frame at its end for the next read (while anything is
// owed that it may be the reply of).
void PlaceText(OwedReplies& owed, QByteArray& text) {
  SetAsideLateReplies(owed, text, QByteArray());
  owed.partial = owed.empty() ? QByteArray() : UnfinishedFrame(text);
}

bool StartsFrame(const QByteArray& bytes) { return !bytes.isEmpty() && (bytes.at(0) & 0x7F) == kACK; }

// The proving requests in the order they are tried: the status read, then
// the reads of 1, 2, ... bytes from the first special register.
struct ProvingForm {
  QByteArray command;
  QByteArray data;
  int replyLength = 0;
};
constexpr int kProvingForms = kProvingReadCounts + 1;

ProvingForm FormAt(int i, const QByteArray& readCommand) {
  if (i == 0) return {csStatus_Read, QByteArray(), ReplyLength(csStatus_Read, 0)};
  return {readCommand,
          Hex4OfLong(plcmap::kSpecialRegisters.first).toLatin1() + Hex2OfInt(static_cast<int16_t>(i)).toLatin1(),
          10 + 2 * i};
}

// The first entry whose good reply looks like the form's (the same command
// and reply length), -1 when none.
int FirstLike(const OwedReplies& owed, const ProvingForm& f) {
  for (size_t i = 0; i < owed.entries.size(); ++i) {
    const OwedReply& o = owed.entries[i];
    if (o.replyLength == f.replyLength && CommandOf(o.request) == f.command) return static_cast<int>(i);
  }
  return -1;
}

bool CommandOwed(const OwedReplies& owed, const QByteArray& command) {
  return std::any_of(owed.entries.begin(), owed.entries.end(),
                     [&](const OwedReply& o) { return CommandOf(o.request) == command; });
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
  if (CommandOf(frame) != CommandOf(owed.request)) return false;
  return frame.size() == owed.replyLength || IsErrorReply(frame);
}

bool RepliesInDoubt(const OwedReplies& owed, const QByteArray& request, int expected) {
  const QByteArray command = CommandOf(request);
  return std::any_of(owed.entries.begin(), owed.entries.end(), [&](const OwedReply& o) {
    return o.replyLength == expected && CommandOf(o.request) == command && !OnlyOf(o, request);
  });
}

bool NeedsProof(const OwedReplies& owed, const QByteArray& request, int expected) {
  if (owed.empty()) return false;
  if (owed.size() >= kMaxOwedReplies && BodyOf(owed.entries.back().request) != BodyOf(request)) return true;
  return RepliesInDoubt(owed, request, expected);
}

LineSend NextSend(const OwedReplies& owed, const QByteArray& request, int expected, const QByteArray& readCommand) {
  if (!NeedsProof(owed, request, expected)) return {request, expected, false};
  const QByteArray station = StationOf(request);
  const QByteArray command = CommandOf(request);
  // A free form: none owed could produce its good reply. Best one that
  // shares its command with nothing owed (its refusal proves too) and not
  // with the request (left owed, it would put the request in doubt again).
  int best = -1;
  int bestScore = 4;
  for (int i = 0; i < kProvingForms; ++i) {
    const ProvingForm f = FormAt(i, readCommand);
    if (FirstLike(owed, f) >= 0) continue;
    const int score = (f.command == command ? 2 : 0) + (CommandOwed(owed, f.command) ? 1 : 0);
    if (score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  if (best >= 0) {
    const ProvingForm f = FormAt(best, readCommand);
    return {BuildCommandFrame(station, f.command, f.data), f.replyLength, true};
  }
  // Every form is owed: the last entry is one of them (only a proving
  // request is sent beyond kMaxOwedReplies), free when it was sent, so the
  // reply to one more copy ends everything before it. The copy joins it.
  const QByteArray last = BodyOf(owed.entries.back().request);
  for (int i = 0; i < kProvingForms; ++i) {
    const ProvingForm f = FormAt(i, readCommand);
    if (f.command + f.data == last) return {BuildCommandFrame(station, f.command, f.data), f.replyLength, true};
  }
  return {};
}

void OweReply(OwedReplies& owed, const QByteArray& request, int expected) {
  if (!owed.empty()) {
    OwedReply& last = owed.entries.back();
    if (last.request == request) {
      ++last.copies;
      return;
    }
    if (BodyOf(last.request) == BodyOf(request)) {
      // The same request to another station: copies of one entry, which
      // knows every station they went to.
      ++last.copies;
      if (!HasStation(last, StationOf(request))) last.otherStations += StationOf(request);
      return;
    }
  }
  owed.entries.push_back({request, expected, 1, QByteArray()});
}

ReplyState SetAsideLateReplies(OwedReplies& owed, QByteArray& text, const QByteArray& requestSent) {
  // A request not owed (not sent) is awaited by nobody: every frame is
  // placed.
  const bool sent = !requestSent.isEmpty() && std::any_of(owed.entries.begin(), owed.entries.end(), [&](const OwedReply& o) {
    return Holds(o, requestSent);
  });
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
  const QByteArray front = FrontFrame(reply);
  if (!reply.isEmpty() && front == reply && !DamagedFrame(reply)) BookFrame(owed, CandidatesOf(owed, reply, QByteArray()));
  // A reply that is no frame (cut off by the end of the wait) may be the
  // start of one whose rest is still to come.
  QByteArray rest = front.isEmpty() ? reply + after : after;
  if (!rest.isEmpty()) PlaceText(owed, rest);
}

QByteArray LineText(const QByteArray& bytes, bool softParity) {
  if (!softParity) return bytes;
  QByteArray text = bytes;
  for (char& c : text) c = static_cast<char>(c & 0x7F);
  return text;
}

void PlaceArrivedBytes(OwedReplies& owed, const QByteArray& bytes, bool softParity) {
  if (bytes.isEmpty()) return;
  QByteArray text = LineText(bytes, softParity);
  // The start of a frame kept from the last read goes on with these bytes,
  // unless they begin a frame of their own (then it was broken off).
  if (!owed.partial.isEmpty() && !StartsFrame(text)) text.prepend(owed.partial);
  owed.partial.clear();
  PlaceText(owed, text);
}

ReplyState AddReplyBytes(OwedReplies& owed, QByteArray& raw, const QByteArray& more, bool softParity,
                         const QByteArray& request, int expected) {
  if (!more.isEmpty() && !owed.partial.isEmpty()) {
    if (raw.isEmpty() && !StartsFrame(more)) raw = owed.partial;
    owed.partial.clear();
  }
  raw += more;
  QByteArray text = LineText(raw, softParity);
  const qsizetype before = text.size();
  const ReplyState state = SetAsideLateReplies(owed, text, request);
  raw.remove(0, before - text.size());
  if (state == ReplyState::InDoubt) return state;
  return text.size() >= expected && !AwaitingEarlierReply(owed, text, request) ? ReplyState::Complete
                                                                                : ReplyState::Waiting;
}
