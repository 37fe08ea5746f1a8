// One line of the simulated PLC: gathers the bytes that arrive, cuts them
// into request frames, hands each to the engine, applies the fault rules and
// sends the replies in order with their delays. The transports (pty, TCP,
// UDP, the fake modem) feed it bytes and carry out what it emits.
#pragma once

#include "tools/plcsim/faults.h"
#include "tools/plcsim/plcengine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <map>
#include <vector>

namespace plcsim {

enum class ParityMode {
  Auto,   // a request whose STX carries bit 7 is answered with software parity
  Soft,   // every byte carries even parity in bit 7; a wrong bit is a parity error
  Plain,  // bit 7 is ignored on the way in and never set on the way out
};

// What the simulator has heard, for the control channel.
struct Journal {
  std::map<QByteArray, int> perCommand;  // requests addressed to this PLC, by code
  int total = 0;
  std::deque<QByteArray> frames;         // the raw bytes of the last requests
  static constexpr size_t kKeep = 2000;
  // Every request addressed to this PLC since the last reset, in order: the
  // code, and ":" with the address, sector or page when the request has one
  // ("30:949"). Kept whole up to kKeepSequence entries.
  std::vector<QByteArray> sequence;
  static constexpr size_t kKeepSequence = 1000000;
  // Both directions of the line in order, as the bytes went: "<" and a
  // request frame as heard (noise between frames left out), ">" and the
  // bytes of each piece sent. Kept whole up to kKeepWire entries.
  std::vector<QByteArray> wire;
  static constexpr size_t kKeepWire = 100000;
  // How each piece sent was timed, in the order of the ">" entries of wire:
  // its size, the pause it was held for (ms after the piece before it or,
  // on an idle line, after its request; a lagged reply's pause counts from
  // its request) and its time on a line of the set baud rate (ms).
  struct Pace {
    int bytes = 0;
    int pauseMs = 0;
    int wireMs = 0;
  };
  std::vector<Pace> paces;
  void Record(const QByteArray& code, const QByteArray& raw, bool forUs, int arg1 = -1);
  void RecordSent(const QByteArray& bytes, int pauseMs, int wireMs);
  void Reset();
};

// Everything the sessions of one simulated PLC share.
struct Shared {
  PlcState state;
  PlcEngine engine{state};
  FaultTable faults;
  Journal journal;
  ParityMode parity = ParityMode::Auto;
  int wireBaud = 0;   // >0: replies take the time they would take on a line of this speed
  bool verbose = false;
  std::vector<class LinkSession*> sessions;  // every open line, for the control channel
};

class LinkSession : public QObject {
  Q_OBJECT
 public:
  LinkSession(Shared& shared, QObject* parent = nullptr);
  ~LinkSession() override;

  // Bytes as they came off the line.
  void Feed(const QByteArray& bytes);
  // The line went away (closed, dropped, hung up): buffers and queued replies
  // are thrown away.
  void Reset();
  // Stops a stall and forgets a held late reply (the faults were cleared).
  void ClearFaultState();
  bool Stalled() const;
  // True while replies are queued or timed: bytes may still go out without
  // a new request. Replies held back until more requests come in (and those
  // waiting behind them) do not count.
  bool Busy() const { return (!out_.empty() && !FrontHeld()) || outTimer_.isActive(); }
  // The line was found settled while a reply is held: one reading off a
  // held reply's count ("late:N:Q"). True when that released it, so that
  // bytes are on their way again.
  bool SettledWhileHeld();
  // Drops the line now (the control channel's "drop").
  void RequestDrop() { emit DropLine(); }

 signals:
  void Send(const QByteArray& bytes);
  void DropLine();

 private:
  struct OutItem {
    int waitMs = 0;
    QByteArray bytes;
    bool drop = false;
    // >= 0: sent no earlier than this time of the session's clock (ms),
    // instead of waitMs after the piece before.
    qint64 dueMs = -1;
    // For the journal: the pause the fault asked for (waitMs, or the lag
    // behind the request when dueMs is set) and the piece's wire time.
    int pauseMs = 0;
    int wireMs = 0;
    // >= 0: held back until this many requests have come in (heard_).
    int releaseAt = -1;
    // > 0: released after this many more settled readings while held.
    int settledLeft = 0;
  };

  // How a request frame came in as to software parity: whether it is
  // answered with parity and whether a byte carried a wrong parity bit.
  struct Parity {
    bool soft = false;
    bool error = false;
  };

  void ProcessFrame(const QByteArray& raw, const CommFrame& frame, FrameParse parse);
  Parity ParityOf(const QByteArray& raw) const;
  // Carries out a fault that keeps the request from being heard (silence,
  // stall, drop); false for every other kind.
  bool NotHeard(const FaultRule& rule);
  // The reply text as a fault damages it.
  static QByteArray Damaged(QByteArray reply, const FaultRule& rule, const CommFrame& frame);
  // Sends the reply bytes as a fault times or replaces them.
  void SendFaulty(const QByteArray& bytes, const FaultRule& rule);
  void Enqueue(OutItem item);
  void SendNext();
  // How long the front piece of the queue still waits.
  int FrontWaitMs() const;
  // The front piece waits for requests still to come.
  bool FrontHeld() const { return !out_.empty() && out_.front().releaseAt > heard_; }
  // Starts sending the front piece, unless it is held or already timed.
  void Pump();
  // Garbage bytes for the flood and babble faults.
  QByteArray Noise(int size);
  QByteArray Encode(const QByteArray& reply, bool soft) const;
  int WireMs(int bytes) const;

  Shared& shared_;
  QByteArray rx_;     // received bytes, bit 7 cleared
  QByteArray rxRaw_;  // the same bytes as received
  std::deque<OutItem> out_;
  QTimer outTimer_;
  QByteArray heldLate_;
  bool stallForever_ = false;
  QElapsedTimer stallClock_;
  int stallMs_ = 0;
  uint32_t noise_ = 0x2545F491u;
  QElapsedTimer clock_;   // the session's time, for replies timed from their request
  int lagTurn_ = 0;       // which of a lag rule's two times the next lagged reply takes
  int heard_ = 0;         // requests addressed to this PLC, for replies held until more come
};

}  // namespace plcsim
