// The memory and settings of the simulated PLC: the byte memory of the image
// map (bit areas, timer and counter values, registers, force bitmap), the
// program sectors, file-register units, data bank, system-program buffer,
// third program area, clock, status word, I/O plan, second-port record,
// passwords and the memory pack. Plain data with its own bounds checks; the
// command handlers live in PlcEngine.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/plcimagemap.h"
#include "protocol/programsectors.h"

namespace plcsim {

inline constexpr int kMemBytes = plcmap::kImageBytes;  // the image map's byte memory
inline constexpr int kSectorBytes = ::kSectorBytes;  // also a data-bank page and a system-program block
inline constexpr int kSectors = kPlcSectorCount;
inline constexpr int kProgramSectors = kProgramSectorCount;
inline constexpr int kBankPages = 2046;          // pages 0..2045
inline constexpr int kBankPagesModel1 = 1022;    // pages 0..1021 on the R series
inline constexpr int kSysPgmBlocks = 1024;       // 128 KB of 128-byte blocks
inline constexpr int kThirdAreaWords = 16384;
inline constexpr int kSlots = 32;
inline constexpr int kConfigChars = 17;
inline constexpr int kPort2Chars = 14;
inline constexpr int kPasswordChars = 8;

// Addresses of the byte memory that the PLC itself keeps up to date.
inline constexpr int kAddrModelWord = plcmap::kModelWord;
inline constexpr int kAddrMemCodeWord = plcmap::kMemCodeWord;
inline constexpr int kAddrScanTimes = plcmap::kScanTimeWords;
inline constexpr int kForceMapFirst = plcmap::kForceBitmap.first;
inline constexpr int kForceMapBytes = plcmap::kForceBitmap.bytes;
inline constexpr int kBitAreaBytes = plcmap::kBitAreas.bytes;  // mirrored by the force bitmap
inline constexpr int kWordAreaFirst = plcmap::kWordAreasFirst;  // registers from here on are 16-bit words

// Status word bits (command 03).
enum StatusBit : uint16_t {
  stRunning = 1u << 0,
  stMemPack = 1u << 1,
  stPlcPwSet = 1u << 2,
  stPlcPwLocked = 1u << 3,
  stMpPwSet = 1u << 4,
  stMpPwLocked = 1u << 5,
  stRtc = 1u << 6,
  stPort2 = 1u << 7,
  stDataBank = 1u << 10,
};

struct ModuleSlot {
  uint8_t module = 0;
  uint8_t startX = 0;
  uint8_t startY = 0;
  bool operator==(const ModuleSlot&) const = default;
};
using ModulePlan = std::array<ModuleSlot, kSlots>;

// A program password: set (status bit 2 or 4) and locked (bit 3 or 5). The
// program counts as protected when both are on.
struct ProgramPassword {
  QByteArray text;  // 8 characters
  bool set = false;
  bool locked = false;
  bool Protected() const { return set && locked; }
};

// The program store that a memory pack holds (and the PLC's own copy).
struct ProgramStore {
  std::vector<uint8_t> sectors;  // kSectors x 128 bytes, erased = FF
  QByteArray config;             // the 17-character program configuration record
  ProgramPassword password;
  void Erase();                  // every sector FF, config blanks, no password
  bool SameProgram(const ProgramStore& other) const;  // program sectors and bitmap
};

struct PlcState {
  PlcState();

  // Identity and hardware.
  uint8_t station = 0;
  int model = 24;        // 0/1 R series, 20 KY0, 21 KW, 22 KY1, 24 KY2
  int version = 200;
  int memCode = 16;      // D9002: program capacity in units of 1024 steps
  bool hasMemPack = false;
  bool mpWriteProtect = false;
  bool hasRtc = true;
  bool hasPort2 = true;
  bool hasDataBank = true;

  bool running = false;

  std::vector<uint8_t> mem;   // kMemBytes
  ProgramStore plc;           // the PLC's own program sectors, record and password
  ProgramStore pack;          // the memory pack (used while hasMemPack)
  int fileRegUnits = 0;       // 0..15
  std::vector<uint8_t> bank;  // kBankPages x 128
  std::vector<uint8_t> sysPgm;  // kSysPgmBlocks x 128, the last system program sent
  int sysPgmBlocks = 0;       // blocks received since the last begin
  int sysPgmUpdates = 0;      // completed transfers (command 29)
  std::vector<uint16_t> thirdArea;  // kThirdAreaWords, erased = FFFF
  QByteArray code3rd;         // the third area's code; empty accepts any 8 digits
  ModulePlan plan{};          // the stored I/O plan (10, 11)
  ModulePlan detected{};      // what the PLC finds fitted (12)
  QByteArray port2Setting;    // 14 characters

  // Clock: the PLC's time is the host's time plus an offset, or frozen.
  qint64 clockOffsetSecs = 0;
  int weekdayOffset = 0;
  bool weekdayZero = false;  // set to weekday 0, which no day has: reported as 0 until the next set
  bool clockFrozen = false;
  QDateTime frozenAt;

  uint16_t StatusWord() const;

  // The PLC's clock now and setting it (the weekday is kept as written).
  QDateTime ClockNow() const;
  int ClockWeekday() const;  // 0 = Sunday .. 6
  void SetClock(const QDateTime& when, int weekday);

  // Writes the model, version and capacity words into the byte memory.
  void SyncIdentity();
  // Scan-time registers: some values while running, 0 while stopped.
  void SyncScanTimes();
  // Everything back to the factory state; identity, hardware options,
  // station and clock stay.
  void FactoryReset();

  // Byte memory access with bounds: false (and nothing changed) when any
  // byte of the range lies outside the memory.
  bool ReadMem(int addr, int count, QByteArray& out) const;
  bool WriteMem(int addr, const QByteArray& bytes);
  // The same memory as the access component sees it: in the word areas
  // (kWordAreaFirst up) the two bytes of every 16-bit word are swapped, so values
  // travel low byte first.
  static int SwappedAddress(int addr) { return addr >= kWordAreaFirst ? (addr ^ 1) : addr; }

  // Whole state as a JSON document (big blocks base64) and back. Loading
  // checks every size and leaves the state untouched on any fault.
  QByteArray ToJson() const;
  bool FromJson(const QByteArray& json, QString* error);

  // The same through a file: written in full before it replaces the old one
  // and readable by its owner only (it holds the program passwords); a file
  // that cannot be read or is damaged changes nothing.
  bool SaveFile(const QString& path, QString* error) const;
  bool LoadFile(const QString& path, QString* error);
};

}  // namespace plcsim
