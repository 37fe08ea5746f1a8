#include "protocol/owedreplies.h"

#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"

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

bool ReadsLiveData(const QByteArray& code) {
  return code == csMemRead || code == csByteRead || code == csStatus_Read || code == csRTC_Read ||
         code == csDataBank_Read;
}

bool MayAnswer(const OwedReply& owed, const QByteArray& frame) {
  if (frame.mid(1, 2) != owed.request.mid(1, 2) || frame.mid(3, 2) != owed.request.mid(3, 2)) return false;
  const bool errorReply = frame.size() == 10 && frame.mid(5, 2) != "00";
  if (!errorReply && owed.replyLength > 0 && frame.size() != owed.replyLength) return false;
  if (!owed.knownReply.isEmpty() && owed.knownReply != frame && !ReadsLiveData(owed.request.mid(3, 2))) return false;
  return true;
}

void SetAsideLateReplies(std::vector<OwedReply>& owed, QByteArray& text, const QByteArray& request) {
  while (!owed.empty()) {
    const QByteArray frame = FrontFrame(text);
    if (frame.isEmpty()) return;
    if (DamagedFrame(frame)) {
      // Damaged on the line: it may be anyone's reply, or the request's own
      // when it is owed first. No entry ends on it.
      if (owed.front().request == request) return;
      text.remove(0, frame.size());
      continue;
    }
    // The PLC answers in order: an earlier request whose reply this frame
    // cannot be will not get its reply any more.
    while (!owed.empty() && owed.front().request != request && !MayAnswer(owed.front(), frame))
      owed.erase(owed.begin());
    if (owed.empty() || owed.front().request == request) return;
    // The late reply of an earlier request, or one that cannot be told from
    // it: never taken for the request sent now.
    owed.erase(owed.begin());
    text.remove(0, frame.size());
  }
}

bool RepliesInDoubt(const std::vector<OwedReply>& owed, const QByteArray& request, int expected) {
  return std::any_of(owed.begin(), owed.end(), [&](const OwedReply& o) {
    return o.request != request && o.request.mid(1, 4) == request.mid(1, 4) && o.replyLength == expected;
  });
}

QByteArray SettlingRequest(const QByteArray& station) { return BuildCommandFrame(station, csStatus_Read, QByteArray()); }

int SettlingReplyLength() { return ReplyLength(csStatus_Read, 0); }

bool AwaitingEarlierReply(const std::vector<OwedReply>& owed, const QByteArray& text, const QByteArray& request) {
  if (owed.empty() || owed.front().request == request) return false;
  return !text.isEmpty() && text.at(0) == kACK && FrontFrame(text).isEmpty();
}

void OweReply(std::vector<OwedReply>& owed, const QByteArray& request, int expected, size_t keep) {
  owed.push_back({request, QByteArray(), expected});
  while (owed.size() > std::max<size_t>(keep, 1)) owed.erase(owed.begin());
}

void SettleReply(std::vector<OwedReply>& owed, const QByteArray& request, const QByteArray& reply, bool good,
                 const QByteArray& after) {
  const auto it = std::find_if(owed.begin(), owed.end(), [&](const OwedReply& o) { return o.request == request; });
  if (it != owed.end()) {
    // A bad reply shows that the request was answered only when it is
    // the undamaged frame of an answer to it.
    const bool answered =
        good || (FrontFrame(reply) == reply && !DamagedFrame(reply) && MayAnswer(*it, reply));
    if (answered) owed.erase(it);
    if (good)
      for (OwedReply& o : owed)
        if (o.request == request) o.knownReply = reply;
  }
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

void PlaceArrivedBytes(std::vector<OwedReply>& owed, const QByteArray& bytes, bool softParity) {
  if (owed.empty() || bytes.isEmpty()) return;
  QByteArray text = LineText(bytes, softParity);
  SetAsideLateReplies(owed, text, QByteArray());
}

bool AddReplyBytes(std::vector<OwedReply>& owed, QByteArray& raw, const QByteArray& more, bool softParity,
                   const QByteArray& request, int expected) {
  raw += more;
  QByteArray text = LineText(raw, softParity);
  const qsizetype before = text.size();
  SetAsideLateReplies(owed, text, request);
  raw.remove(0, before - text.size());
  return text.size() >= expected && !AwaitingEarlierReply(owed, text, request);
}
