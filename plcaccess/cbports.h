// The port table of the PLC access component and its poller: one record per
// serial port 1..16 with the station slots connected on it, the serial port
// and the poll timer of each, the background poll of the watched bytes in
// blocks of at most 24 bytes, the change callbacks to the clients' Advise,
// the pause that direct reads and writes take, and the link procedures that
// work on the station slots (direct reads that refresh the polled image,
// writes, cached values).
//
// One table per thread, shared by every client object created on that
// thread and kept while any of them lives: a new object leaves the ports of
// the others alone, and a released object gives up only its own stations.
#pragma once

#include <QByteArray>
#include <QObject>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "plcaccess/cblink.h"

class QTimer;

namespace com {
class IDispatch;
}
namespace serial {
class CommPort;
}

namespace halvard {

// One connected station on a port.
struct typCbStation {
  bool blnUsed = false;
  bool blnOnline = false;
  int16_t intStation = 0;
  bool blnAdvise = false;
  com::IDispatch* objCaller = nullptr;    // not owned
  std::vector<uint8_t> bytBits;           // 0..2048: watched bits per contact byte
  std::vector<int16_t> intMark;           // 0..kImageBytes: 2 = watched byte
  std::vector<uint8_t> bytImage;          // 0..kImageBytes: the polled image
  std::vector<uint8_t> bytRead;           // 0..kImageBytes: 1 = read from the PLC since the line came up
  std::vector<int32_t> lngBitKey;         // 0..8192: item key per contact bit
  std::vector<int32_t> lngWordKey;        // 0..11776: item key per register word
  int owner = 0;                          // the client object that connected it
  void FreshArrays();
};

// One serial port.
struct typCbPort {
  bool blnOpen = false;
  bool blnPauseReq = false;
  bool blnPauseAck = false;
  QByteArray strStation;   // two hex digits of the polled station; empty: none chosen
  QByteArray strRequest;   // the poll frame in flight, for re-sending
  int16_t intReplyLen = 0;
  int16_t intResend = 0;
  int32_t lngBlockAddr = 0;
  int32_t lngNextAddr = 0;
  int16_t intSlot = 0;
  int16_t intMaxSlot = -1;
  std::vector<typCbStation> udtSlots;
  bool blnSweepDone = false;  // the block in flight ends the sweep of intSlot
  // The frame in flight for the block and the length of its reply: the
  // block's request, or a proving request that goes before it while a reply
  // to it could come from a request still owed (blnProving).
  QByteArray strInFlight;
  int16_t intInFlightLen = 0;
  bool blnProving = false;
  bool blnBlockSent = false;  // the block's own request went out at least once
  bool blnFirstSend = true;   // nothing sent for the block yet
  // Requests sent on the port (polls and direct ones) still owed a reply,
  // oldest first, and the bytes received for the frame in flight. Kept
  // while the port is closed and opened again: only the line proves a reply
  // will not come.
  OwedReplies udtOwed;
  QByteArray strRx;
  // The device went away under the open port: the port is closed, its
  // stations offline, and the poller opens it again, one try a period.
  bool blnLost = false;
  int16_t intReopenTries = 0;  // tries since the device went away
  // The notices that said the loss; taken away when the port opens again.
  std::vector<int> lossNotices;
};

// Poll periods in milliseconds.
inline constexpr int kPollAfterConnectMs = 100;
inline constexpr int kPollReplyTimeoutMs = 1000;
inline constexpr int kPollAfterReplyMs = 20;
// How often the poller tries to open a port whose device went away.
inline constexpr int kReopenPeriodMs = 1000;
// Re-sends of a poll request (four sends in all).
inline constexpr int kPollResends = 3;
// Longest wait for the poller of a port to fall quiet.
inline constexpr int kPauseWaitMs = 6000;
// Largest poll block.
inline constexpr int kBlockBytes = 24;

// The timer of a port's poller: a period and whether it runs, like a
// window timer, but measured on the monotonic clock (platform/clock.h), so
// that tests move it with the clock they install. While it runs, a short
// real tick looks whether the period is up.
class PollTimer {
 public:
  void setInterval(int ms) { periodMs_ = ms; }
  // Starts (again) a full period from now.
  void start();
  void stop();
  // True (and the next period begun) when the period is up.
  bool Due();
  QTimer* tick = nullptr;  // owned by the port table

 private:
  int periodMs_ = 0;
  int64_t dueMs_ = 0;
  bool active_ = false;
};
// The real tick of a running poll timer.
inline constexpr int kPollTickMs = 5;

class CbPorts : public QObject {
 public:
  // The table of this thread, made by the first client object; Release
  // gives up a client's stations and ends the table with the last client.
  // report is where the client's errors go (the loss of a port's device is
  // said there, once).
  static CbPorts& Acquire(int& owner, ErrorReport* report = nullptr);
  static void Release(int owner);
  // The table of this thread, or nullptr.
  static CbPorts* Current();

  typCbPort& Port(int p) { return udtPorts_[p]; }
  serial::CommPort& MSComm1(int p) { return *MSComm1_[p]; }
  PollTimer& Timer1(int p) { return Timer1_[p]; }
  bool WaitReply(int p) const { return blnWaitReply_[p]; }
  // The slot of a handle's parts, or nullptr when the port has no such
  // slot.
  typCbStation* Slot(int p, int slot);

  // Opens a port for the component's line ("19200,N,8,1", binary input).
  bool OpenPort(int p);
  void ClosePort(int p);
  // Takes a free slot (lowest first) or a new one: its index, or -1 when
  // the port already holds the most slots a handle can carry.
  int TakeSlot(int p);
  // Frees a slot; when no slot of the port is in use the port closes.
  void FreeSlot(int p, int slot);
  void StartPolling(int p);

  // Pauses the poller of a port; false when it did not fall quiet within
  // the bounded wait (the pause is then not held).
  bool PausePoller(int p);
  void ReleasePause(int p);

  // Direct link procedures on the station slots.
  bool CbReadBytes(int p, int station, int32_t address, int32_t& value, int width);
  bool BuildCbRequest(int p, int station, int32_t address, int32_t value, int width, const QByteArray& command);
  bool CbWriteRegister(int p, int station, int32_t address, int32_t value, int width);
  bool CbWriteContact(int p, int station, int32_t bitAddress, int32_t value);
  // True when the bytes address .. address + width - 1 of a slot's image
  // were read from the PLC (a value never read is no value).
  bool WasRead(int p, int slot, int32_t address, int width);
  // The value in the polled image of a station: of the given slot when it
  // holds that station, else of the first slot that does (0 when none).
  int32_t CachedValue(int p, int station, int32_t address, int width, int slot = -1);

  // The poller.
  void PollStep(int p);
  void PollTimeout(int p);
  int PollNextBlock(int p);
  void ReceiveEvent(int p);
  // Takes the reply to the poll in flight; after (what came behind it) is
  // placed against the requests still owed once it is booked.
  void ParsePollReply(int p, const QByteArray& text, const QByteArray& after = QByteArray());
  // Width of a change that starts at an image byte, 0 when the byte starts
  // no value (the high byte of a word, the upper half of a counter).
  static int PollAddressKind(int32_t address);
  void AdviseChanges(int p, int station, int slot, int32_t address, int width, uint8_t changed);

 private:
  CbPorts();
  ~CbPorts() override;
  void OnComm(int p, int event);
  // The device of an open port went away: closed, its stations offline, the
  // clients told once; the poller tries to open it again every period.
  void PortLost(int p);
  // One try to open a lost port again; polling resumes when it opens.
  void ReopenLost(int p);
  // Sends what the block needs next, as the link exchange decides
  // (NextPollSend): its request, or a proving request while a reply to it
  // could come from a request still owed. Every send but the first takes
  // one of the block's re-sends; the block's request still goes out once
  // after a proof that took the last of them. When none is left (or nothing
  // can prove), the block is given up.
  void SendForBlock(int p);
  // The block is given up: the station is offline and the next step moves
  // on to the next block.
  void GiveUpBlock(int p);
  // The slot of the block in flight, while it still holds the station the
  // block is read from (a disconnect may have given it to another); else
  // nullptr.
  typCbStation* BlockSlot(int p);
  // The bytes gathered for the frame in flight are left to the line's
  // account (a frame not yet complete among them is kept for the next
  // read).
  void KeepGathered(int p);
  void NextUsedSlot(int p);
  void SetThreshold(int p, int n) { rThreshold_[p] = n; }

  std::array<typCbPort, kMaxPort + 1> udtPorts_;
  std::array<bool, kMaxPort + 1> blnWaitReply_{};
  std::array<int, kMaxPort + 1> rThreshold_{};
  std::array<bool, kMaxPort + 1> inComm_{};
  std::array<std::unique_ptr<serial::CommPort>, kMaxPort + 1> MSComm1_;
  std::array<PollTimer, kMaxPort + 1> Timer1_{};
  int clients_ = 0;
  int nextOwner_ = 0;
  std::map<int, ErrorReport*> reports_;  // by owner
  int busy_ = 0;           // depth of the poller's events now running
  bool endWhenIdle_ = false;
  friend struct BusyScope;
};

}  // namespace halvard
