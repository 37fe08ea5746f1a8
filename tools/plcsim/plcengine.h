// The command handlers of the simulated PLC: one request frame in, one reply
// frame out (or none). Knows nothing of lines, timing or faults; LinkSession
// feeds it and applies those.
#pragma once

#include "protocol/commprotocol.h"
#include "tools/plcsim/plcstate.h"

#include <QByteArray>
#include <map>

namespace plcsim {

// What a request addresses, for the choice of a fault rule.
struct RequestInfo {
  bool forUs = false;   // addressed to this PLC (or the port-1 station query to "00")
  QByteArray code;      // the command code as sent
  int arg1 = -1;        // address, sector, page, block or bit number; -1 when none
  int count = 0;        // byte count of 50, 51, 60, 61
};

class PlcEngine {
 public:
  explicit PlcEngine(PlcState& state) : state_(state) {}

  PlcState& State() { return state_; }
  const PlcState& State() const { return state_; }

  // The station text this PLC answers to (two upper-case hex digits).
  QByteArray StationText() const;

  RequestInfo Classify(const CommFrame& frame) const;

  // Runs one request frame (bit 7 already cleared). parse tells whether its
  // checksum matched; parityError that a byte arrived with a wrong parity
  // bit. Returns the reply text without parity, or an empty text when the
  // PLC stays silent (a frame for another station).
  QByteArray Handle(const CommFrame& frame, FrameParse parse, bool parityError);

  // The line went down: password checks passed on it no longer count.
  void LinkDropped();

  // The codes this PLC knows: the editor's table plus 51, 61, 70 and 71.
  static bool KnownCommand(const QByteArray& code);

  bool PlcUnlocked() const { return plcUnlocked_; }
  bool PackUnlocked() const { return packUnlocked_; }
  bool RunDownload() const { return runDownload_; }

 private:
  QByteArray Dispatch(const CommFrame& f);
  QByteArray Ok(const CommFrame& f, const QByteArray& data = QByteArray()) const;
  QByteArray Err(const CommFrame& f, const char* status) const;
  bool RefusedWhileRunning(const QByteArray& code) const;
  int MaxBankPage() const;
  int ThirdAreaWords() const;

  QByteArray ReadBytes(const CommFrame& f, bool swapped);
  QByteArray WriteBytes(const CommFrame& f, bool swapped);
  QByteArray SetBit(const CommFrame& f, bool on, bool force, bool release);
  QByteArray ClockRead(const CommFrame& f);
  QByteArray ClockWrite(const CommFrame& f);
  QByteArray SectorWrite(const CommFrame& f);
  QByteArray SectorRead(const CommFrame& f);
  QByteArray ThirdAreaWrite(const CommFrame& f);
  QByteArray PasswordCheck(const CommFrame& f, bool plcOwn);
  QByteArray PasswordWrite(const CommFrame& f);
  QByteArray PasswordLock(const CommFrame& f);

  PlcState& state_;
  bool plcUnlocked_ = false;
  bool packUnlocked_ = false;
  bool runDownload_ = false;
  bool sysPgmOpen_ = false;
};

// Strict hex fields of a request: upper-case digits only.
bool IsHexText(const QByteArray& text);
// The value of an all-hex text; false when it is empty or not hex.
bool HexValue(const QByteArray& text, int& value);
// Two hex digits per byte; false when the text is not hex or of odd length.
bool HexBytes(const QByteArray& text, QByteArray& bytes);

}  // namespace plcsim
