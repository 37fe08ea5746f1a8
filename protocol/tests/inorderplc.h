// A simulated PLC that answers in order, for driving the link exchange on a
// clock of its own: the exchange's port is a fake channel, its clock the
// simulation's, and a wait for input moves that clock on. Each request the
// PLC hears gets the next fate from a script (on time, late past the
// time-out; lost, damaged, split in two, noise in front, another station's
// echo); the replies leave in the order of their requests, a late one
// holding back those behind it. Every reply to a read carries a serial
// number, so no two are alike and a reply taken can be traced to the
// request that got it.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"
#include "protocol/linkport.h"

namespace linksim {

enum class Fate : uint8_t { Good, Lost, BadChecksum, Split, Noise, OtherStation };
inline constexpr int kFates = 6;

// What happens to the reply of one request: its fate, and how long after
// the request it leaves: within the time-out (on time) or up to kMaxLateMs
// past it (late). A split reply's second half follows within the same
// bound.
struct Step {
  Fate fate = Fate::Good;
  int delayMs = 10;
};
inline constexpr int kMaxLateMs = 2500;

class InOrderPlc : public LinkPort {
 public:
  // timeoutMs: how long the program waits for a reply; softParity: the
  // line's parity coding. next gives each request heard its step.
  InOrderPlc(int timeoutMs, bool softParity, std::function<Step()> next)
      : timeoutMs_(timeoutMs), softParity_(softParity), next_(std::move(next)) {}

  int64_t Now() const { return now_; }
  void Advance(int64_t ms) { now_ += ms; }
  int Sent() const { return sent_; }
  // Every reply the PLC built for the request frame (before damage), in
  // order.
  const std::vector<QByteArray>& RepliesTo(const QByteArray& frame) const {
    static const std::vector<QByteArray> none;
    const auto it = replies_.find(frame);
    return it == replies_.end() ? none : it->second;
  }
  // Runs before each request is taken in (the caller's checks).
  std::function<void()> beforeSend;

  bool IsOpen() override { return true; }
  bool Open() override { return true; }
  void Close() override {}
  void ClearInput() override { buffer_.clear(); }
  bool Write(const QByteArray& bytes) override {
    if (beforeSend) beforeSend();
    ++sent_;
    Hear(Plain(bytes));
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
  struct Piece {
    int64_t at;
    QByteArray bytes;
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

  // The good reply of a request: reads carry the serial in their data.
  QByteArray ReplyOf(const QByteArray& frame) {
    const QByteArray station = frame.mid(1, 2);
    const QByteArray command = frame.mid(3, 2);
    const QByteArray data = frame.mid(5, frame.size() - 8);
    ++serial_;
    const QByteArray word = Hex4OfInt(static_cast<int16_t>(serial_)).toLatin1();
    if (command == csStatus_Read) return BuildReplyFrame(station, command, word);
    if (command == csUserPgmSectorRead) return BuildReplyFrame(station, command, word + QByteArray(252, 'F'));
    if (command == csMemRead || command == csByteRead) {
      const int count = HexField(frame, 10, 2);
      QByteArray bytes;
      for (int i = 0; i < count; ++i) bytes += i < 2 ? word.mid(2 * i, 2) : Hex2OfInt(static_cast<int16_t>(i)).toLatin1();
      return BuildReplyFrame(station, command, bytes);
    }
    return BuildReplyFrame(station, command, QByteArray());
  }

  void Hear(const QByteArray& frame) {
    const Step step = next_ ? next_() : Step{};
    const QByteArray reply = ReplyOf(frame);
    replies_[frame].push_back(reply);
    if (step.fate == Fate::Lost) return;
    // The reply leaves after its delay, never ahead of the one before it,
    // and never later than the time-out and kMaxLateMs after its request.
    const int64_t latest = now_ + timeoutMs_ + kMaxLateMs;
    int64_t at = now_ + std::clamp(step.delayMs, 0, timeoutMs_ + kMaxLateMs);
    at = std::min(std::max(at, lastAt_), std::max(latest, lastAt_));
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
      const int64_t second = std::min(at + 1 + step.delayMs % 97, std::max(latest, at));
      queue_.push_back({at, Wire(text.left(text.size() / 2))});
      queue_.push_back({second, Wire(text.mid(text.size() / 2))});
      lastAt_ = second;
      return;
    }
    queue_.push_back({at, Wire(text)});
    lastAt_ = at;
  }

  void Deliver() {
    while (!queue_.empty() && queue_.front().at <= now_) {
      buffer_ += queue_.front().bytes;
      queue_.pop_front();
    }
  }

  int timeoutMs_;
  bool softParity_;
  std::function<Step()> next_;
  int64_t now_ = 1000000;
  int64_t lastAt_ = 0;
  int serial_ = 0;
  int sent_ = 0;
  std::deque<Piece> queue_;
  QByteArray buffer_;
  std::map<QByteArray, std::vector<QByteArray>> replies_;
};

}  // namespace linksim
