/*
 * Turns a parsed frame into a reply in three stages: Handle drops frames for other stations,
 * screens the rest in a fixed order of errors, then calls the handler that the command's row in
 * kCommands points to. A handler checks length, then digits, then range before it copies data into
 * the shared PlcState, and builds its answer with Ok or Err. Four flags live here and not in
 * PlcState: two for passed password checks, one for an open run download and one for an open
 * system program transfer. They link separate requests: a sector read depends on an earlier
 * password check, and a program write while running on an earlier run download begin.
 */
#include "tools/plcsim/plcengine.h"

#include "protocol/commcommand.h"
#include "protocol/programsectors.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace plcsim {

namespace {

QByteArray Hex(const QByteArray& bytes) {
  return HexOfBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

QByteArray Hex(std::initializer_list<uint8_t> bytes) {
  return HexOfBytes(std::span<const uint8_t>(bytes.begin(), bytes.size()));
}

// Does no range check of its own: the caller must have made sure that from + count lies inside v,
// as the bank and sector reads do by testing the page or sector number first.
QByteArray HexOfRange(const std::vector<uint8_t>& v, size_t from, size_t count) {
  return HexOfBytes(std::span<const uint8_t>(v.data() + from, count));
}

// The cast to unsigned matters: where char is signed, a byte from 0x80 up would be negative. Empty
// text passes.
bool Printable(const QByteArray& text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) > 0x7E) return false;
  return true;
}

bool AllDigits(const QByteArray& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Three bytes and so six hex digits per slot, in slot order; PlanWrite parses the same layout.
QByteArray PlanHex(const ModulePlan& plan) {
  QByteArray bytes;
  bytes.reserve(kSlots * 3);
  for (const ModuleSlot& s : plan) {
    bytes += char(s.module);
    bytes += char(s.startX);
    bytes += char(s.startY);
  }
  return Hex(bytes);
}

// The station a port-1 station query (15) may be addressed to, whatever the
// PLC's own number.
constexpr char kAnyStation[] = "00";

}  // namespace

// Lower-case digits fail, and empty text passes, so callers that need at least one digit must test
// for that themselves.
bool IsHexText(const QByteArray& text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// Seven digits at most keeps the result at or below 0xFFFFFFF, so it fits an int and is not
// negative. The digit test comes first because toInt alone would also take a sign or a "0x"
// prefix. When the text is refused here, value keeps what it held.
bool HexValue(const QByteArray& text, int& value) {
  if (text.isEmpty() || text.size() > 7 || !IsHexText(text)) return false;
  bool ok = false;
  value = text.toInt(&ok, 16);
  return ok;
}

// fromHex skips characters that are not hex digits instead of failing, hence the test before it.
// Empty text succeeds and gives no bytes.
bool HexBytes(const QByteArray& text, QByteArray& bytes) {
  if (text.size() % 2 != 0 || !IsHexText(text)) return false;
  bytes = QByteArray::fromHex(text);
  return bytes.size() * 2 == text.size();
}

// Built from the state on each call, so a new station number counts from the next frame on.
QByteArray PlcEngine::StationText() const { return Hex({state_.station}); }

// The commands this PLC answers, in code order: the handler, whether the
// command is taken while running, and where its address field sits.
const PlcEngine::CommandRow PlcEngine::kCommands[] = {
    {csPlcRun, &PlcEngine::Run, WhileRunning::Taken, -1, false},
    {csPlcStop, &PlcEngine::Stop, WhileRunning::Taken, -1, false},
    {csStatus_Read, &PlcEngine::StatusRead, WhileRunning::Taken, -1, false},
    {csPgmConfig_Read, &PlcEngine::ConfigRead, WhileRunning::Taken, -1, false},
    {csPgmConfig_Write, &PlcEngine::ConfigWrite, WhileRunning::InRunDownload, -1, false},
    {csFileRegUnits_Read, &PlcEngine::UnitsRead, WhileRunning::Taken, -1, false},
    {csFileRegUnits_Write, &PlcEngine::UnitsWrite, WhileRunning::InRunDownload, -1, false},
    {csIO_ConfigRead_User, &PlcEngine::PlanRead, WhileRunning::Taken, -1, false},
    {csIO_ConfigWrite, &PlcEngine::PlanWrite, WhileRunning::Refused, -1, false},
    {csIO_Config_Read_Plc, &PlcEngine::DetectedRead, WhileRunning::Refused, -1, false},
    {cs2ndCommPort_Read, &PlcEngine::Port2Read, WhileRunning::Taken, -1, false},
    {cs2ndCommPort_Write, &PlcEngine::Port2Write, WhileRunning::Taken, -1, false},
    {csCP1StNo_Read, &PlcEngine::StationRead, WhileRunning::Taken, -1, false},
    {csCP1StNo_Write, &PlcEngine::StationWrite, WhileRunning::Taken, -1, false},
    {csRTC_Read, &PlcEngine::ClockRead, WhileRunning::Taken, -1, false},
    {csRTC_Write, &PlcEngine::ClockWrite, WhileRunning::Taken, -1, false},
    {csDataBank_Read, &PlcEngine::DataBank, WhileRunning::Taken, 0, false},
    {csDataBank_Write, &PlcEngine::DataBank, WhileRunning::Taken, 0, false},
    {csSysPgm_Begin, &PlcEngine::SysPgmBegin, WhileRunning::Refused, -1, false},
    {csSysPgm_Block, &PlcEngine::SysPgmBlock, WhileRunning::Refused, 0, false},
    {csSysPgm_End, &PlcEngine::SysPgmEnd, WhileRunning::Refused, -1, false},
    {csUserPgmSectorWrite, &PlcEngine::SectorWrite, WhileRunning::InRunDownload, 0, false},
    {csUserPgmSectorRead, &PlcEngine::SectorRead, WhileRunning::Taken, 0, false},
    {csClrPlcPgm, &PlcEngine::ClearProgram, WhileRunning::InRunDownload, -1, false},
    {csInitPlc, &PlcEngine::InitPlc, WhileRunning::Refused, -1, false},
    {csRunDownload_Begin, &PlcEngine::RunDownloadBegin, WhileRunning::Taken, -1, false},
    {csRunDownload_End, &PlcEngine::RunDownloadEnd, WhileRunning::Taken, -1, false},
    {csPgm3rdSectorWrite, &PlcEngine::ThirdAreaWrite, WhileRunning::Refused, 8, false},  // after the 8-digit code
    {csCopyPlcPgm__MP_PLC, &PlcEngine::PackToPlc, WhileRunning::Refused, -1, false},
    {csCopyPlcPgm__PLC_MP, &PlcEngine::PlcToPack, WhileRunning::Taken, -1, false},
    {csCmprPlcPgm__PLC_MP, &PlcEngine::ComparePack, WhileRunning::Taken, -1, false},
    {csMemRead, &PlcEngine::MemRead, WhileRunning::Taken, 0, true},
    {csByteRead, &PlcEngine::ByteRead, WhileRunning::Taken, 0, true},
    {csMemWrite, &PlcEngine::MemWrite, WhileRunning::Taken, 0, true},
    {csByteWrite, &PlcEngine::ByteWrite, WhileRunning::Taken, 0, true},
    {csBitSet, &PlcEngine::BitSet, WhileRunning::Taken, 0, false},
    {csBitReset, &PlcEngine::BitReset, WhileRunning::Taken, 0, false},
    {csForceRelease, &PlcEngine::ForceRelease, WhileRunning::Taken, 0, false},
    {csDisableAll, &PlcEngine::DisableAll, WhileRunning::Taken, -1, false},
    {csEnableAll, &PlcEngine::EnableAll, WhileRunning::Taken, -1, false},
    {csForceOn, &PlcEngine::ForceOn, WhileRunning::Taken, 0, false},
    {csForceOff, &PlcEngine::ForceOff, WhileRunning::Taken, 0, false},
    {csChkPSW, &PlcEngine::PasswordCheck, WhileRunning::Taken, -1, false},
    {csPgmPSW_Write, &PlcEngine::PasswordWrite, WhileRunning::Taken, -1, false},
    {csChkPSW_PLC, &PlcEngine::PlcPasswordCheck, WhileRunning::Taken, -1, false},
    {csPgmPSW_Lock, &PlcEngine::PasswordLock, WhileRunning::Taken, -1, false},
};

// The comparison is by content, and the code must match a row exactly. Null means an unknown
// command, which Handle turns into an error reply.
const PlcEngine::CommandRow* PlcEngine::FindCommand(const QByteArray& code) {
  for (const CommandRow& row : kCommands)
    if (code == row.code) return &row;
  return nullptr;
}

bool PlcEngine::KnownCommand(const QByteArray& code) { return FindCommand(code) != nullptr; }

bool PlcEngine::CarriesByteCount(const QByteArray& code) {
  const CommandRow* row = FindCommand(code);
  return row && row->byteCount;
}

// An offset of 0 is a real position (the address opens the data), so the test is >= 0 and only -1
// means none.
bool PlcEngine::CarriesAddress(const QByteArray& code) {
  const CommandRow* row = FindCommand(code);
  return row && row->arg1At >= 0;
}

// Works on any frame, even a malformed one: fields that can't be read keep their defaults, so arg1
// stays -1 and count 0. Handle uses only forUs from the result.
RequestInfo PlcEngine::Classify(const CommFrame& frame) const {
  RequestInfo r;
  r.code = frame.command;
  // Upper-cased to match StationText, so a frame sent to "0a" reaches station 0A.
  const QByteArray st = frame.station.toUpper();
  r.forUs = st == StationText() || (frame.command == csCP1StNo_Read && st == kAnyStation);
  const CommandRow* row = FindCommand(frame.command);
  if (!row) return r;
  int v = 0;
  const QByteArray& d = frame.data;
  // The whole four-digit field must be there: for the command with its field at character 8, that
  // means at least 12 characters of data. v is copied only after a successful parse.
  if (row->arg1At >= 0 && d.size() >= row->arg1At + 4 && HexValue(d.mid(row->arg1At, 4), v)) r.arg1 = v;
  // The fixed position 4 holds because each row with a byte count has its address at character 0.
  if (row->byteCount && d.size() >= 6 && HexValue(d.mid(4, 2), v)) r.count = v;
  return r;
}

// Clears only the password flags; a run download or system program transfer that was open stays
// open.
void PlcEngine::LinkDropped() {
  plcUnlocked_ = false;
  packUnlocked_ = false;
}

// Replies carry the station text of the request, not the PLC's own number, so a station query sent
// to "00" is answered as "00".
QByteArray PlcEngine::Ok(const CommFrame& f, const QByteArray& data) const {
  return BuildReplyFrame(f.station, f.command, data);
}

QByteArray PlcEngine::Err(const CommFrame& f, const char* status) const {
  return BuildErrorReply(f.station, f.command, QByteArray(status));
}

// The reply is already built when this runs and is simply dropped if the request carried data.
QByteArray PlcEngine::NoData(const CommFrame& f, const QByteArray& reply) const {
  return f.data.isEmpty() ? reply : Err(f, kPlcErrLength);
}

// The order of the tests decides which error is reported when several apply. A frame for another
// station gets silence before anything else is looked at, and a bad checksum is reported ahead of
// a parity error. Unprintable data is reported only once both of those have passed, and the
// running state matters only for a command that exists.
QByteArray PlcEngine::Handle(const CommFrame& frame, FrameParse parse, bool parityError) {
  if (!Classify(frame).forUs) return QByteArray();
  if (!Printable(frame.station) || !Printable(frame.command)) return Err(frame, kPlcErrAscii);
  if (parse == FrameParse::BadChecksum) return Err(frame, kPlcErrChecksum);
  if (parityError) return Err(frame, kPlcErrParity);
  if (!Printable(frame.data)) return Err(frame, kPlcErrAscii);
  const CommandRow* row = FindCommand(frame.command);
  if (!row) return Err(frame, kPlcErrNoCommand);
  if (RefusedWhileRunning(*row)) return Err(frame, kPlcErrRunning);
  return (this->*row->handle)(frame);
}

// A stopped PLC refuses nothing here. While it runs, the program-changing commands pass only as
// long as runDownload_ is set.
bool PlcEngine::RefusedWhileRunning(const CommandRow& row) const {
  if (!state_.running) return false;
  switch (row.whileRunning) {
    case WhileRunning::Taken:
      return false;
    case WhileRunning::InRunDownload:
      return !runDownload_;
    case WhileRunning::Refused:
      return true;
  }
  return false;
}

// Pages count from 0, so the highest one is the page count less one.
int PlcEngine::MaxBankPage() const { return (state_.model == 1 ? kBankPagesModel1 : kBankPages) - 1; }

// Each step of memCode takes away 1024 words: 12 gives 4096 and 16 gives 0, while 17 would give
// -1024 and is raised to 0. The upper limit is kThirdAreaWords, whatever memCode says.
int PlcEngine::ThirdAreaWords() const {
  const int words = (16 - state_.memCode) * 1024;
  return std::clamp(words, 0, kThirdAreaWords);
}

QByteArray PlcEngine::Run(const CommFrame& f) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  // Only model 1 insists that the stored module plan equals the detected one; the other models
  // start with any plan.
  if (state_.model == 1 && !(state_.plan == state_.detected)) return Err(f, kPlcErrIoPlan);
  state_.running = true;
  state_.SyncScanTimes();
  return Ok(f);
}

QByteArray PlcEngine::Stop(const CommFrame& f) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  state_.running = false;
  // Stopping also closes the run download, so after the next start the program writes are refused
  // again until a new begin command.
  runDownload_ = false;
  state_.SyncScanTimes();
  return Ok(f);
}

QByteArray PlcEngine::StatusRead(const CommFrame& f) {
  const uint16_t w = state_.StatusWord();
  // High byte first: a status word of 0x1234 is sent as "1234".
  return NoData(f, Ok(f, Hex({uint8_t(w >> 8), uint8_t(w & 0xFF)})));
}

QByteArray PlcEngine::ConfigRead(const CommFrame& f) { return NoData(f, Ok(f, state_.plc.config)); }

// The text is stored as sent, with only its length checked. Its character at index 10 matters
// later: SectorRead refuses uploads when it is 'T'.
QByteArray PlcEngine::ConfigWrite(const CommFrame& f) {
  if (f.data.size() != kConfigChars) return Err(f, kPlcErrLength);
  state_.plc.config = f.data;
  return Ok(f);
}

QByteArray PlcEngine::UnitsRead(const CommFrame& f) {
  // A single hex digit: 10 units read back as "A". The mask keeps the index inside the 16 digits.
  return NoData(f, Ok(f, QByteArray(1, "0123456789ABCDEF"[state_.fileRegUnits & 15])));
}

QByteArray PlcEngine::UnitsWrite(const CommFrame& f) {
  int units = 0;
  // One or two digits are taken, so "A" and "0A" both mean 10. "10" is 16 and fails the limit
  // below.
  if (f.data.isEmpty() || f.data.size() > 2) return Err(f, kPlcErrLength);
  if (!HexValue(f.data, units)) return Err(f, kPlcErrAscii);
  if (units > 15) return Err(f, kPlcErrLength);
  state_.fileRegUnits = units;
  return Ok(f);
}

QByteArray PlcEngine::PlanRead(const CommFrame& f) { return NoData(f, Ok(f, PlanHex(state_.plan))); }

QByteArray PlcEngine::DetectedRead(const CommFrame& f) { return NoData(f, Ok(f, PlanHex(state_.detected))); }

QByteArray PlcEngine::PlanWrite(const CommFrame& f) {
  QByteArray bytes;
  if (f.data.size() != kSlots * 6) return Err(f, kPlcErrLength);
  if (!HexBytes(f.data, bytes)) return Err(f, kPlcErrAscii);
  // Slot 2, for example, takes bytes 6, 7 and 8, which are characters 12 to 17 of the data. Length
  // and digits were checked for the whole plan beforehand, so a refused write changes no slot.
  for (int i = 0; i < kSlots; ++i)
    state_.plan[i] = {uint8_t(bytes[3 * i]), uint8_t(bytes[3 * i + 1]), uint8_t(bytes[3 * i + 2])};
  return Ok(f);
}

QByteArray PlcEngine::Port2Read(const CommFrame& f) {
  // A missing port 2 is reported ahead of any length error.
  if (!state_.hasPort2) return Err(f, kPlcErrNoPort2);
  return NoData(f, Ok(f, state_.port2Setting));
}

QByteArray PlcEngine::Port2Write(const CommFrame& f) {
  if (!state_.hasPort2) return Err(f, kPlcErrNoPort2);
  if (f.data.size() != kPort2Chars) return Err(f, kPlcErrLength);
  state_.port2Setting = f.data;
  return Ok(f);
}

QByteArray PlcEngine::StationRead(const CommFrame& f) { return NoData(f, Ok(f, StationText())); }

// Any value from 00 to FF is accepted. The next request must use the new number, except the
// station query, which may still go to "00".
QByteArray PlcEngine::StationWrite(const CommFrame& f) {
  int st = 0;
  if (f.data.size() != 2) return Err(f, kPlcErrLength);
  if (!HexValue(f.data, st)) return Err(f, kPlcErrAscii);
  const QByteArray reply = Ok(f);  // answered under the old number
  state_.station = uint8_t(st);
  return reply;
}

// Serves both the read and the write command; the command code tells them apart, and the expected
// length follows from it.
QByteArray PlcEngine::DataBank(const CommFrame& f) {
  const QByteArray& d = f.data;
  if (!state_.hasDataBank) return Err(f, kPlcErrNoBank);
  const bool write = f.command == csDataBank_Write;
  if (d.size() != (write ? 4 + 2 * kSectorBytes : 4)) return Err(f, kPlcErrLength);
  int page = 0;
  if (!HexValue(d.left(4), page)) return Err(f, kPlcErrAscii);
  // This limit keeps the offset below inside the pages the model has, for reads as well as writes.
  if (page > MaxBankPage()) return Err(f, kPlcErrBankPage);
  const size_t at = size_t(page) * kSectorBytes;
  if (!write) return Ok(f, HexOfRange(state_.bank, at, kSectorBytes));
  QByteArray bytes;
  if (!HexBytes(d.mid(4), bytes)) return Err(f, kPlcErrAscii);
  std::copy(bytes.begin(), bytes.end(), state_.bank.begin() + qsizetype(at));
  return Ok(f);
}

// Restarts the block count, so the count belongs to the transfer now open.
QByteArray PlcEngine::SysPgmBegin(const CommFrame& f) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  sysPgmOpen_ = true;
  state_.sysPgmBlocks = 0;
  return Ok(f);
}

QByteArray PlcEngine::SysPgmBlock(const CommFrame& f) {
  const QByteArray& d = f.data;
  int block = 0;
  QByteArray bytes;
  if (d.size() != 4 + 2 * kSectorBytes) return Err(f, kPlcErrLength);
  if (!HexValue(d.left(4), block) || !HexBytes(d.mid(4), bytes)) return Err(f, kPlcErrAscii);
  // Block numbers run from 0 to kSysPgmBlocks - 1; the copy below relies on it.
  if (block >= kSysPgmBlocks) return Err(f, kPlcErrLength);
  std::copy(bytes.begin(), bytes.end(), state_.sysPgm.begin() + qsizetype(block) * kSectorBytes);
  // Counts accepted writes, not distinct blocks: sending one block twice adds two.
  ++state_.sysPgmBlocks;
  return Ok(f);
}

QByteArray PlcEngine::SysPgmEnd(const CommFrame& f) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  // Only an end that follows a begin counts as an update; a second end in a row is answered OK but
  // adds nothing.
  if (sysPgmOpen_) ++state_.sysPgmUpdates;
  sysPgmOpen_ = false;
  return Ok(f);
}

QByteArray PlcEngine::ClearProgram(const CommFrame& f) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  // The program, its comments, nicknames and used-sector bitmap are erased;
  // file registers and their formats stay.
  auto erase = [&](int first, int last) {
    // last is inclusive, hence the + 1: sectors 2 to 4 are filled from 2 * kSectorBytes up to, but
    // not including, 5 * kSectorBytes.
    std::fill(state_.plc.sectors.begin() + qsizetype(first) * kSectorBytes,
              state_.plc.sectors.begin() + qsizetype(last + 1) * kSectorBytes, uint8_t(0xFF));
  };
  for (const SectorRange& r : kProgramSectorTable)
    if (r.area == SectorArea::ProgramWords || r.area == SectorArea::Nicknames || r.area == SectorArea::NetComments ||
        r.area == SectorArea::UsedSectorMap)
      erase(r.first, r.last);
  // Blanking the configuration also removes a 'T' upload lock. The password is not touched.
  state_.plc.config = QByteArray(kConfigChars, ' ');
  return Ok(f);
}

QByteArray PlcEngine::InitPlc(const CommFrame& f) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  state_.FactoryReset();
  // These flags are outside PlcState, so FactoryReset can't clear them; left set, an unlock or an
  // open transfer would outlive the reset.
  plcUnlocked_ = packUnlocked_ = runDownload_ = sysPgmOpen_ = false;
  return Ok(f);
}

// Opens the window in which InRunDownload commands pass while the PLC runs; the end command, Stop
// and InitPlc close it.
QByteArray PlcEngine::RunDownloadBegin(const CommFrame& f) {
  runDownload_ = true;
  return NoData(f, Ok(f));
}

QByteArray PlcEngine::RunDownloadEnd(const CommFrame& f) {
  runDownload_ = false;
  return NoData(f, Ok(f));
}

QByteArray PlcEngine::PackRefusal(const CommFrame& f) const {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  if (!state_.hasMemPack) return Err(f, kPlcErrNoPack);
  return QByteArray();
}

// The whole program image is copied, password included, so the unlock flag must move with it: the
// PLC's program is now guarded by the password that guarded the pack.
QByteArray PlcEngine::PackToPlc(const CommFrame& f) {
  if (QByteArray refused = PackRefusal(f); !refused.isEmpty()) return refused;
  if (state_.pack.password.Protected() && !packUnlocked_) return Err(f, kPlcErrLocked);
  state_.plc = state_.pack;
  plcUnlocked_ = packUnlocked_;
  return Ok(f);
}

QByteArray PlcEngine::PlcToPack(const CommFrame& f) {
  if (QByteArray refused = PackRefusal(f); !refused.isEmpty()) return refused;
  // Write protection is reported before the password, so unlocking the PLC does not help with a
  // protected pack.
  if (state_.mpWriteProtect) return Err(f, kPlcErrPackWrite);
  if (state_.plc.password.Protected() && !plcUnlocked_) return Err(f, kPlcErrLocked);
  state_.pack = state_.plc;
  // The mirror of PackToPlc: the pack now holds the PLC's password, so it takes over the PLC's
  // unlock flag too.
  packUnlocked_ = plcUnlocked_;
  return Ok(f);
}

QByteArray PlcEngine::ComparePack(const CommFrame& f) {
  if (QByteArray refused = PackRefusal(f); !refused.isEmpty()) return refused;
  return state_.pack.SameProgram(state_.plc) ? Ok(f) : Err(f, kPlcErrPackDiffers);
}

// 0xFF sets the force flag of every bit in the map and 0x00 clears it; the bit values themselves
// stay as they are.
QByteArray PlcEngine::FillForceMap(const CommFrame& f, uint8_t value) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  std::fill(state_.mem.begin() + kForceMapFirst, state_.mem.begin() + kForceMapFirst + kForceMapBytes, value);
  return Ok(f);
}

QByteArray PlcEngine::ReadBytes(const CommFrame& f, bool swapped) {
  int addr = 0, count = 0;
  if (f.data.size() != 6) return Err(f, kPlcErrLength);
  if (!HexValue(f.data.left(4), addr) || !HexValue(f.data.mid(4, 2), count)) return Err(f, kPlcErrAscii);
  QByteArray bytes;
  // Tests the plain range and fills bytes; the swapped read then overwrites that result one byte
  // at a time.
  if (!state_.ReadMem(addr, count, bytes)) return Err(f, kPlcErrLength);
  if (swapped) {
    for (int i = 0; i < count; ++i) {
      // Each swapped address needs its own test, since ReadMem was asked only about the unswapped
      // range.
      const int a = PlcState::SwappedAddress(addr + i);
      if (a >= kMemBytes) return Err(f, kPlcErrLength);
      bytes[i] = char(state_.mem[a]);
    }
  }
  return Ok(f, Hex(bytes));
}

QByteArray PlcEngine::WriteBytes(const CommFrame& f, bool swapped) {
  int addr = 0, count = 0;
  if (f.data.size() < 6) return Err(f, kPlcErrLength);
  if (!HexValue(f.data.left(4), addr) || !HexValue(f.data.mid(4, 2), count)) return Err(f, kPlcErrAscii);
  // The count must agree with the data sent: a count of 03 needs exactly 12 characters. A count of
  // 00 with 6 characters passes and writes nothing.
  if (f.data.size() != 6 + 2 * count) return Err(f, kPlcErrLength);
  QByteArray bytes;
  if (!HexBytes(f.data.mid(6), bytes)) return Err(f, kPlcErrAscii);
  if (addr + count > kMemBytes) return Err(f, kPlcErrLength);
  if (!swapped) {
    state_.WriteMem(addr, bytes);
    return Ok(f);
  }
  // All swapped addresses are tested before the first byte is stored, so a refused write leaves
  // memory unchanged.
  for (int i = 0; i < count; ++i)
    if (PlcState::SwappedAddress(addr + i) >= kMemBytes) return Err(f, kPlcErrLength);
  for (int i = 0; i < count; ++i) state_.mem[PlcState::SwappedAddress(addr + i)] = uint8_t(bytes[i]);
  return Ok(f);
}

// Shared by set, reset, force and release. Each bit has its value near the start of memory and a
// force flag at the same byte and bit position counted from kForceMapFirst.
QByteArray PlcEngine::SetBit(const CommFrame& f, bool on, bool force, bool release) {
  int bit = 0;
  if (f.data.size() != 4) return Err(f, kPlcErrLength);
  if (!HexValue(f.data, bit)) return Err(f, kPlcErrAscii);
  if (bit >= kBitAreaBytes * 8) return Err(f, kPlcErrLength);
  // Bit 001D is 29: byte 3, bit 5, mask 0x20. The range test above must come first, because both
  // references below index memory with this byte.
  const int byte = bit / 8;
  const uint8_t mask = uint8_t(1u << (bit % 8));
  uint8_t& flags = state_.mem[kForceMapFirst + byte];
  // A release clears the flag only; the bit keeps its last value and the on argument plays no
  // part.
  if (release) {
    flags &= uint8_t(~mask);
    return Ok(f);
  }
  if (force) flags |= mask;
  uint8_t& value = state_.mem[byte];
  value = on ? uint8_t(value | mask) : uint8_t(value & ~mask);
  return Ok(f);
}

QByteArray PlcEngine::ClockRead(const CommFrame& f) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  if (!state_.hasRtc) return Err(f, kPlcErrNoRtc);
  const QDateTime now = state_.ClockNow();
  const int year = now.date().year();
  // Every field is sent in hex, the year as two bytes with the high one first: 2024 becomes "07E8"
  // and 13 o'clock "0D".
  QByteArray data = Hex({uint8_t((year >> 8) & 0xFF), uint8_t(year & 0xFF), uint8_t(now.date().month()),
                         uint8_t(now.date().day()), uint8_t(now.time().hour()), uint8_t(now.time().minute()),
                         uint8_t(now.time().second())});
  // The weekday is a single digit, which brings the data to 15 characters, the length ClockWrite
  // expects.
  data += Hex({uint8_t(state_.ClockWeekday())}).right(1);
  return Ok(f, data);
}

QByteArray PlcEngine::ClockWrite(const CommFrame& f) {
  if (!state_.hasRtc) return Err(f, kPlcErrNoRtc);
  const QByteArray& d = f.data;
  if (d.size() != 15) return Err(f, kPlcErrLength);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
  if (!HexValue(d.mid(0, 4), year) || !HexValue(d.mid(4, 2), month) || !HexValue(d.mid(6, 2), day) ||
      !HexValue(d.mid(8, 2), hour) || !HexValue(d.mid(10, 2), minute) || !HexValue(d.mid(12, 2), second) ||
      !HexValue(d.mid(14, 1), weekday))
    return Err(f, kPlcErrAscii);
  const QDate date(year, month, day);
  const QTime time(hour, minute, second);
  // QDate rejects days that don't exist, such as 30 February. The weekday must be 1 to 7 but is
  // not compared with the date; it is handed to the clock separately.
  if (!date.isValid() || !time.isValid() || weekday < 1 || weekday > 7) return Err(f, kPlcErrLength);
  state_.SetClock(QDateTime(date, time), weekday);
  return Ok(f);
}

QByteArray PlcEngine::SectorWrite(const CommFrame& f) {
  const QByteArray& d = f.data;
  int sector = 0;
  // Two forms are valid: a bare sector number, or the number followed by a full sector. The first
  // stores nothing and its number is not checked against the sector count.
  if (d.size() != 4 && d.size() != 4 + 2 * kSectorBytes) return Err(f, kPlcErrLength);
  if (!HexValue(d.left(4), sector)) return Err(f, kPlcErrAscii);
  if (d.size() == 4) return Ok(f);  // a sector outside the map carries no data
  QByteArray bytes;
  if (!HexBytes(d.mid(4), bytes)) return Err(f, kPlcErrAscii);
  if (sector >= kSectors) return Err(f, kPlcErrLength);
  std::copy(bytes.begin(), bytes.end(), state_.plc.sectors.begin() + qsizetype(sector) * kSectorBytes);
  return Ok(f);
}

QByteArray PlcEngine::SectorRead(const CommFrame& f) {
  int sector = 0;
  if (f.data.size() != 4) return Err(f, kPlcErrLength);
  if (!HexValue(f.data, sector)) return Err(f, kPlcErrAscii);
  // With a memory pack fitted the pack's password guards the program.
  const bool guarded = state_.hasMemPack ? (state_.pack.password.Protected() && !packUnlocked_)
                                         : (state_.plc.password.Protected() && !plcUnlocked_);
  if (guarded) return Err(f, kPlcErrLocked);
  // This lock is separate from the password: a passed password check does not lift it. The size
  // test protects the access to index 10.
  if (state_.plc.config.size() > 10 && state_.plc.config.at(10) == 'T') return Err(f, kPlcErrUploadLocked);
  // A sector past the end reads as all 0xFF, just like one erased by ClearProgram, and not as an
  // error.
  if (sector >= kSectors) return Ok(f, QByteArray(2 * kSectorBytes, 'F'));
  return Ok(f, HexOfRange(state_.plc.sectors, size_t(sector) * kSectorBytes, kSectorBytes));
}

QByteArray PlcEngine::ThirdAreaWrite(const CommFrame& f) {
  const QByteArray& d = f.data;
  // An 8-digit code, a 4-digit sector and 64 words of four digits each: 268 characters.
  if (d.size() != 8 + 4 + 4 * 64) return Err(f, kPlcErrLength);
  const QByteArray code = d.left(8);
  if (!AllDigits(code)) return Err(f, kPlcErrAscii);
  // With no code stored, any eight digits are accepted.
  if (!state_.code3rd.isEmpty() && code != state_.code3rd) return Err(f, kPlcErrBadPassword);
  int sector = 0;
  QByteArray bytes;
  if (!HexValue(d.mid(8, 4), sector) || !HexBytes(d.mid(12), bytes)) return Err(f, kPlcErrAscii);
  // Tests the end of the sector, not its start: with 4096 words available, sector 63 ends at
  // exactly 4096 and fits, while sector 64 is refused.
  if ((sector + 1) * 64 > ThirdAreaWords()) return Err(f, kPlcErrLength);
  // Words arrive high byte first, so the bytes 12 34 become 0x1234. The casts to unsigned stop a
  // byte from 0x80 up from spreading its sign into the word.
  for (int i = 0; i < 64; ++i)
    state_.thirdArea[size_t(sector) * 64 + i] = uint16_t((uint8_t(bytes[2 * i]) << 8) | uint8_t(bytes[2 * i + 1]));
  return Ok(f);
}

QByteArray PlcEngine::CheckPassword(const CommFrame& f, bool plcOwn) {
  if (f.data.size() != kPasswordChars) return Err(f, kPlcErrLength);
  if (plcOwn && !state_.hasMemPack) return Err(f, kPlcErrNoPack);
  // The plain check goes to the pack when one is fitted and to the PLC otherwise. The PLC's own
  // check exists only beside a pack and always goes to the PLC.
  const bool pack = !plcOwn && state_.hasMemPack;
  const ProgramPassword& pw = pack ? state_.pack.password : state_.plc.password;
  if (!pw.set) return Err(f, kPlcErrNoPassword);
  if (pw.text != f.data) return Err(f, kPlcErrBadPassword);
  (pack ? packUnlocked_ : plcUnlocked_) = true;
  return Ok(f);
}

QByteArray PlcEngine::PasswordWrite(const CommFrame& f) {
  if (f.data.size() != kPasswordChars) return Err(f, kPlcErrLength);
  const bool pack = state_.hasMemPack;
  ProgramPassword& pw = pack ? state_.pack.password : state_.plc.password;
  bool& unlocked = pack ? packUnlocked_ : plcUnlocked_;
  // A protected password can be changed or removed only after a passed check on the same program.
  if (pw.Protected() && !unlocked) return Err(f, kPlcErrPasswordLocked);
  if (pack && state_.mpWriteProtect) return Err(f, kPlcErrPackPassword);
  // An all-blank password means removal: the text goes back to blanks and both flags are cleared.
  if (f.data.trimmed().isEmpty()) {
    pw = ProgramPassword{QByteArray(kPasswordChars, ' '), false, false};
  } else {
    pw.text = f.data;
    // The locked mark is left alone here; setting it is the job of PasswordLock.
    pw.set = true;
  }
  // Whoever has just set the password need not enter it again before going on.
  unlocked = true;
  return Ok(f);
}

QByteArray PlcEngine::PasswordLock(const CommFrame& f) {
  if (!f.data.isEmpty()) return Err(f, kPlcErrLength);
  const bool pack = state_.hasMemPack;
  ProgramPassword& pw = pack ? state_.pack.password : state_.plc.password;
  if (!pw.set) return Err(f, kPlcErrNoPassword);
  if (pack && state_.mpWriteProtect) return Err(f, kPlcErrPackPassword);
  // Locking also drops the unlock flag of the same program, so even the side that sent the lock
  // must pass a password check again.
  pw.locked = true;
  (pack ? packUnlocked_ : plcUnlocked_) = false;
  return Ok(f);
}

}  // namespace plcsim
