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
  // Whether a command carries a byte count after its address (50, 51, 60,
  // 61): a fault rule's address range then covers every byte it touches.
  static bool CarriesByteCount(const QByteArray& code);
  // Whether a command carries an address, sector, page, block or bit number.
  static bool CarriesAddress(const QByteArray& code);

  bool PlcUnlocked() const { return plcUnlocked_; }
  bool PackUnlocked() const { return packUnlocked_; }
  bool RunDownload() const { return runDownload_; }

 private:
  // Whether a command is taken while the PLC runs.
  enum class WhileRunning {
    Taken,
    InRunDownload,  // only between 34 and 35 (the program changes)
    Refused,
  };
  using Handler = QByteArray (PlcEngine::*)(const CommFrame&);
  // One row of the command table.
  struct CommandRow {
    const char* code;
    Handler handle;
    WhileRunning whileRunning;
    int arg1At;      // character of the 4-digit address, sector, page, block or bit number; -1: none
    bool byteCount;  // a 2-digit byte count follows the address (the byte commands)
  };
  static const CommandRow kCommands[];
  static const CommandRow* FindCommand(const QByteArray& code);

  QByteArray Ok(const CommFrame& f, const QByteArray& data = QByteArray()) const;
  QByteArray Err(const CommFrame& f, const char* status) const;
  // The reply of a command that carries no data: a length error when it does.
  QByteArray NoData(const CommFrame& f, const QByteArray& reply) const;
  bool RefusedWhileRunning(const CommandRow& row) const;
  int MaxBankPage() const;
  int ThirdAreaWords() const;

  // The handlers, one per command (a few share one).
  QByteArray Run(const CommFrame& f);
  QByteArray Stop(const CommFrame& f);
  QByteArray StatusRead(const CommFrame& f);
  QByteArray ConfigRead(const CommFrame& f);
  QByteArray ConfigWrite(const CommFrame& f);
  QByteArray UnitsRead(const CommFrame& f);
  QByteArray UnitsWrite(const CommFrame& f);
  QByteArray PlanRead(const CommFrame& f);
  QByteArray PlanWrite(const CommFrame& f);
  QByteArray DetectedRead(const CommFrame& f);
  QByteArray Port2Read(const CommFrame& f);
  QByteArray Port2Write(const CommFrame& f);
  QByteArray StationRead(const CommFrame& f);
  QByteArray StationWrite(const CommFrame& f);
  QByteArray ClockRead(const CommFrame& f);
  QByteArray ClockWrite(const CommFrame& f);
  QByteArray DataBank(const CommFrame& f);
  QByteArray SysPgmBegin(const CommFrame& f);
  QByteArray SysPgmBlock(const CommFrame& f);
  QByteArray SysPgmEnd(const CommFrame& f);
  QByteArray SectorWrite(const CommFrame& f);
  QByteArray SectorRead(const CommFrame& f);
  QByteArray ClearProgram(const CommFrame& f);
  QByteArray InitPlc(const CommFrame& f);
  QByteArray RunDownloadBegin(const CommFrame& f);
  QByteArray RunDownloadEnd(const CommFrame& f);
  QByteArray ThirdAreaWrite(const CommFrame& f);
  QByteArray PackToPlc(const CommFrame& f);
  QByteArray PlcToPack(const CommFrame& f);
  QByteArray ComparePack(const CommFrame& f);
  // Why a memory-pack command is refused before it starts; empty: it is not.
  QByteArray PackRefusal(const CommFrame& f) const;
  QByteArray MemRead(const CommFrame& f) { return ReadBytes(f, false); }
  QByteArray ByteRead(const CommFrame& f) { return ReadBytes(f, true); }
  QByteArray MemWrite(const CommFrame& f) { return WriteBytes(f, false); }
  QByteArray ByteWrite(const CommFrame& f) { return WriteBytes(f, true); }
  QByteArray BitSet(const CommFrame& f) { return SetBit(f, true, false, false); }
  QByteArray BitReset(const CommFrame& f) { return SetBit(f, false, false, false); }
  QByteArray ForceOn(const CommFrame& f) { return SetBit(f, true, true, false); }
  QByteArray ForceOff(const CommFrame& f) { return SetBit(f, false, true, false); }
  QByteArray ForceRelease(const CommFrame& f) { return SetBit(f, false, true, true); }
  QByteArray DisableAll(const CommFrame& f) { return FillForceMap(f, 0xFF); }
  QByteArray EnableAll(const CommFrame& f) { return FillForceMap(f, 0x00); }
  QByteArray PasswordCheck(const CommFrame& f) { return CheckPassword(f, false); }
  QByteArray PlcPasswordCheck(const CommFrame& f) { return CheckPassword(f, true); }
  QByteArray PasswordWrite(const CommFrame& f);
  QByteArray PasswordLock(const CommFrame& f);

  QByteArray ReadBytes(const CommFrame& f, bool swapped);
  QByteArray WriteBytes(const CommFrame& f, bool swapped);
  QByteArray SetBit(const CommFrame& f, bool on, bool force, bool release);
  QByteArray FillForceMap(const CommFrame& f, uint8_t value);
  QByteArray CheckPassword(const CommFrame& f, bool plcOwn);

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
