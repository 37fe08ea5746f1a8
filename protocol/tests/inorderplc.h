// A simulated PLC that answers in order, for driving the link exchange on a
// clock of its own: the exchange's port is a fake channel, its clock the
// simulation's, and a wait for input moves that clock on. Each request the
// PLC hears gets the next step from a script: its reply's fate (on time or
// late, lost, damaged, refused, split in two, noise in front, another
// station's echo), its delay, and whether it is held back until later
// requests have come in (a converter or PLC that releases a reply only with
// the next request). The replies leave in the order of their requests, a
// late or held one holding back those behind it. Every reply to a read
// carries a serial number in all its data, so no two are alike and a reply
// taken can be traced to the request that got it.
//
// The port can be closed and opened again: what arrives while it is closed
// is lost, what the PLC still has on its way comes once it is open again
// (unless the line drops it, DropOnTheWay). As on a real line, no reply's
// lateness is bounded unless a bound is asked for (maxLateMs): then a
// reply leaves at most that long past the time-out, a split reply's second
// piece too, and no reply is held for later requests.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"
#include "protocol/linkport.h"

namespace linksim {

enum class Fate : uint8_t { Good, Lost, BadChecksum, Split, Noise, OtherStation, Refused };
inline constexpr int kFates = 7;

// The status of a refusal.
inline constexpr char kRefusalStatus[] = "13";

// What happens to the reply of one request: its fate, and how long after
// the request it leaves (at the earliest: never before the reply ahead of
// it). heldFor > 0: the reply also waits until the PLC has heard that many
// later requests (without a bound on lateness only). A split reply:
// splitAt characters first (0: half), the rest splitGapMs later (negative:
// within 97 ms, bounded like a delay).
struct Step {
  Fate fate = Fate::Good;
  int delayMs = 10;
  int heldFor = 0;
  int splitAt = 0;
  int splitGapMs = -1;
};
// No bound on how late a reply may come.
inline constexpr int kNoBound = -1;

class InOrderPlc : public LinkPort {
 public:
  // timeoutMs: how long the program waits for a reply; softParity: the
  // line's parity coding. next gives each request heard its step.
  // maxLateMs: how far past timeoutMs a reply may leave (kNoBound: any
  // time, as on a real line).
  InOrderPlc(int timeoutMs, bool softParity, std::function<Step()> next, int maxLateMs = kNoBound)
      : timeoutMs_(timeoutMs), softParity_(softParity), maxLateMs_(maxLateMs), next_(std::move(next)) {}

  int64_t Now() const { return now_; }
  void Advance(int64_t ms) { now_ += ms; }
  int Sent() const { return sent_; }
  // Every reply the PLC built for the request frame (before damage), in
  // order; a refusal among them.
  const std::vector<QByteArray>& RepliesTo(const QByteArray& frame) const {
    static const std::vector<QByteArray> none;
    const auto it = replies_.find(frame);
    return it == replies_.end() ? none : it->second;
  }
  // Every request frame heard, with the replies built for it.
  const std::map<QByteArray, std::vector<QByteArray>>& Replies() const { return replies_; }
  // Whether the PLC built reply for the request frame.
  bool Built(const QByteArray& frame, const QByteArray& reply) const {
    return built_.count({frame, reply}) > 0;
  }
  // The good reply of a request with a serial: its data characters are the
  // serial's four hex digits over and over (a read's bytes alternate the
  // serial's high and low byte), as many as the command's reply holds.
  static QByteArray GoodReply(const QByteArray& frame, uint16_t serial) {
    const QByteArray station = frame.mid(1, 2);
    const QByteArray command = frame.mid(3, 2);
    const QByteArray word = Hex4OfInt(static_cast<int16_t>(serial)).toLatin1();
    // A read's reply holds the count of bytes asked for; any other the
    // command's reply length (a write's and those of commands the table
    // does not list: none).
    const bool counted = command == csMemRead || command == csByteRead;
    const int length = counted ? 10 + 2 * HexField(frame, 10, 2) : ReplyLength(command, 0);
    QByteArray data;
    while (data.size() < length - 10) data += word;
    data.truncate(std::max(0, length - 10));
    return BuildReplyFrame(station, command, data);
  }
  // Runs before each request is taken in (the caller's checks).
  std::function<void(const QByteArray& frame)> beforeSend;
  // For a trace of the line: each request heard with its step, each piece
  // of a reply as it arrives (received false: the port was closed).
  std::function<void(const QByteArray& frame, const Step& step)> onHeard;
  std::function<void(const QByteArray& bytes, bool received)> onArrived;

  // Replies still on their way are lost (a converter unplugged, its
  // buffers gone).
  void DropOnTheWay() { queue_.clear(); }

  bool IsOpen() override { return open_; }
  bool Open() override {
    // What left while the port was closed is gone.
    Deliver();
    buffer_.clear();
    open_ = true;
    return true;
  }
  void Close() override {
    Deliver();
    buffer_.clear();
    open_ = false;
  }
  void ClearInput() override {
    Deliver();
    buffer_.clear();
  }
  bool Write(const QByteArray& bytes) override {
    if (!open_) return false;
    const QByteArray frame = Plain(bytes);
    if (beforeSend) beforeSend(frame);
    ++sent_;
    Deliver();
    Hear(frame);
    return true;
  }
  int InBufferCount() override {
    Deliver();
    return static_cast<int>(buffer_.size());
  }
  QByteArray ReadAll() override {
    Deliver();
    QByteArray all;
    all.swap(buffer_);
    return all;
  }
  void WaitForInput(int ms) override {
    now_ += ms;
    Deliver();
  }
  int LastError() const override { return 0; }
  QString Description() const override { return QStringLiteral("in-order PLC"); }

 private:
  // One reply on its way: the pieces leave at offsets from its departure.
  struct Outgoing {
    int64_t at = 0;      // earliest departure
    int heldFor = 0;     // later requests still to come before it may leave
    int64_t latest = 0;  // bounded model: latest departure of a second piece
    int splitGapMs = -1;
    std::vector<QByteArray> pieces;
    size_t next = 0;
    int64_t departed = -1;
  };

  QByteArray Plain(const QByteArray& bytes) const {
    QByteArray text = bytes;
    for (char& c : text) c = static_cast<char>(c & 0x7F);
    return text;
  }
  QByteArray Wire(const QByteArray& text) const {
    if (!softParity_) return text;
    QByteArray bytes;
    AddSoftParity(text, bytes, true);
    return bytes;
  }

  void Hear(const QByteArray& frame) {
    // A held reply waits for the requests after its own.
    for (Outgoing& o : queue_) {
      if (o.heldFor > 0 && --o.heldFor == 0) o.at = std::max(o.at, now_);
    }
    const Step step = next_ ? next_() : Step{};
    if (onHeard) onHeard(frame, step);
    QByteArray reply = GoodReply(frame, static_cast<uint16_t>(++serial_));
    if (step.fate == Fate::Refused) reply = BuildErrorReply(frame.mid(1, 2), frame.mid(3, 2), kRefusalStatus);
    replies_[frame].push_back(reply);
    built_.insert({frame, reply});
    if (step.fate == Fate::Lost) return;
    Outgoing o;
    if (maxLateMs_ < 0) {
      o.heldFor = std::max(0, step.heldFor);
      o.at = now_ + std::max(0, step.delayMs);
      o.latest = std::numeric_limits<int64_t>::max();
    } else {
      // Never later than the time-out and maxLateMs after the request.
      o.latest = now_ + timeoutMs_ + maxLateMs_;
      o.at = now_ + std::clamp(step.delayMs, 0, timeoutMs_ + maxLateMs_);
    }
    QByteArray text = reply;
    switch (step.fate) {
      case Fate::BadChecksum: text[text.size() - 1] = text.at(text.size() - 1) == '0' ? '1' : '0'; break;
      case Fate::OtherStation: {
        const QByteArray other = Hex2OfInt(static_cast<int16_t>(HexField(frame, 2, 2) + 1)).toLatin1();
        text = BuildReplyFrame(other, frame.mid(3, 2), reply.mid(7, reply.size() - 10));
        break;
      }
      case Fate::Noise: text = QByteArray("#*") + text; break;
      default: break;
    }
    if (step.fate == Fate::Split) {
      const int cut = step.splitAt > 0 ? std::min<int>(step.splitAt, text.size() - 1) : text.size() / 2;
      o.pieces = {Wire(text.left(cut)), Wire(text.mid(cut))};
      o.splitGapMs = step.splitGapMs >= 0 ? step.splitGapMs : -1 - step.delayMs % 97;
    } else {
      o.pieces = {Wire(text)};
    }
    queue_.push_back(std::move(o));
  }

  // When the second piece of a split reply leaves: its gap after the first
  // (the first model's rule: within 97 ms), and no later than the bound.
  int64_t SecondPieceAt(const Outgoing& o) const {
    const int64_t gap = o.splitGapMs >= 0 ? o.splitGapMs : 1 + (-1 - o.splitGapMs);
    return std::min(o.departed + gap, std::max(o.latest, o.departed));
  }

  // Moves what has left by now into the receive buffer (lost while the
  // port is closed).
  void Deliver() {
    while (!queue_.empty()) {
      Outgoing& o = queue_.front();
      if (o.departed < 0) {
        if (o.heldFor > 0) return;
        const int64_t at = std::max(o.at, lastEnd_);
        if (at > now_) return;
        o.departed = at;
      }
      while (o.next < o.pieces.size()) {
        const int64_t at = o.next == 0 ? o.departed : SecondPieceAt(o);
        if (at > now_) return;
        if (onArrived) onArrived(o.pieces[o.next], open_);
        if (open_) buffer_ += o.pieces[o.next];
        ++o.next;
        lastEnd_ = at;
      }
      queue_.pop_front();
    }
  }

  int timeoutMs_;
  bool softParity_;
  int maxLateMs_;
  std::function<Step()> next_;
  bool open_ = true;
  int64_t now_ = 1000000;
  int64_t lastEnd_ = 0;
  int serial_ = 0;
  int sent_ = 0;
  std::deque<Outgoing> queue_;
  QByteArray buffer_;
  std::map<QByteArray, std::vector<QByteArray>> replies_;
  std::set<std::pair<QByteArray, QByteArray>> built_;
};

}  // namespace linksim
