#include "tools/plcsim/plcengine.h"

#include "protocol/commcommand.h"

#include <QDate>
#include <QTime>

namespace plcsim {

namespace {

// PLC error statuses.
constexpr char kErrAscii[] = "10";
constexpr char kErrChecksum[] = "11";
constexpr char kErrNoCommand[] = "12";
constexpr char kErrParity[] = "14";
constexpr char kErrNoPack[] = "15";
constexpr char kErrLocked[] = "16";
constexpr char kErrNoRtc[] = "17";
constexpr char kErrPackWrite[] = "20";
constexpr char kErrPackPassword[] = "21";
constexpr char kErrPasswordLocked[] = "22";
constexpr char kErrBadPassword[] = "23";
constexpr char kErrNoPassword[] = "24";
constexpr char kErrPackDiffers[] = "25";
constexpr char kErrRunning[] = "26";
constexpr char kErrIoPlan[] = "27";
constexpr char kErrNoPort2[] = "29";
constexpr char kErrLength[] = "30";
constexpr char kErrNoBank[] = "35";
constexpr char kErrBankPage[] = "36";
constexpr char kErrUploadLocked[] = "40";

QByteArray Hex(const QByteArray& bytes) {
  return HexOfBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

QByteArray Hex(std::initializer_list<uint8_t> bytes) {
  return HexOfBytes(std::span<const uint8_t>(bytes.begin(), bytes.size()));
}

QByteArray HexOfRange(const std::vector<uint8_t>& v, size_t from, size_t count) {
  return HexOfBytes(std::span<const uint8_t>(v.data() + from, count));
}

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

// Commands whose first data field is a 4-digit address, sector, page, block
// or bit number.
bool HasArg1(const QByteArray& code) {
  static const char* const codes[] = {"22", "23", "28", "30", "31", "50", "51", "60", "61", "70", "71", "73", "76", "77"};
  for (const char* c : codes)
    if (code == c) return true;
  return false;
}

bool HasCount(const QByteArray& code) { return code == "50" || code == "51" || code == "60" || code == "61"; }

}  // namespace

bool IsHexText(const QByteArray& text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool HexValue(const QByteArray& text, int& value) {
  if (text.isEmpty() || text.size() > 7 || !IsHexText(text)) return false;
  bool ok = false;
  value = text.toInt(&ok, 16);
  return ok;
}

bool HexBytes(const QByteArray& text, QByteArray& bytes) {
  if (text.size() % 2 != 0 || !IsHexText(text)) return false;
  bytes = QByteArray::fromHex(text);
  return bytes.size() * 2 == text.size();
}

QByteArray PlcEngine::StationText() const { return Hex({state_.station}); }

bool PlcEngine::KnownCommand(const QByteArray& code) {
  if (FindCommCommand(code) != nullptr) return true;
  return code == "51" || code == "61" || code == "70" || code == "71";
}

RequestInfo PlcEngine::Classify(const CommFrame& frame) const {
  RequestInfo r;
  r.code = frame.command;
  const QByteArray st = frame.station.toUpper();
  r.forUs = st == StationText() || (frame.command == "15" && st == "00");
  int v = 0;
  if (HasArg1(frame.command) && HexValue(frame.data.left(4), v) && frame.data.size() >= 4) r.arg1 = v;
  if (frame.command == "39" && HexValue(frame.data.mid(8, 4), v) && frame.data.size() >= 12) r.arg1 = v;
  if (HasCount(frame.command) && HexValue(frame.data.mid(4, 2), v) && frame.data.size() >= 6) r.count = v;
  return r;
}

void PlcEngine::LinkDropped() {
  plcUnlocked_ = false;
  packUnlocked_ = false;
}

QByteArray PlcEngine::Ok(const CommFrame& f, const QByteArray& data) const {
  return BuildReplyFrame(f.station, f.command, data);
}

QByteArray PlcEngine::Err(const CommFrame& f, const char* status) const {
  return BuildErrorReply(f.station, f.command, QByteArray(status));
}

QByteArray PlcEngine::Handle(const CommFrame& frame, FrameParse parse, bool parityError) {
  if (!Classify(frame).forUs) return QByteArray();
  if (!Printable(frame.station) || !Printable(frame.command)) return Err(frame, kErrAscii);
  if (parse == FrameParse::BadChecksum) return Err(frame, kErrChecksum);
  if (parityError) return Err(frame, kErrParity);
  if (!Printable(frame.data)) return Err(frame, kErrAscii);
  if (!KnownCommand(frame.command)) return Err(frame, kErrNoCommand);
  if (RefusedWhileRunning(frame.command)) return Err(frame, kErrRunning);
  return Dispatch(frame);
}

bool PlcEngine::RefusedWhileRunning(const QByteArray& code) const {
  if (!state_.running) return false;
  // The program may change while the PLC runs only between 34 and 35.
  if (code == "06" || code == "08" || code == "30" || code == "32") return !runDownload_;
  static const char* const never[] = {"11", "12", "27", "28", "29", "33", "39", "40"};
  for (const char* c : never)
    if (code == c) return true;
  return false;
}

int PlcEngine::MaxBankPage() const { return (state_.model == 1 ? kBankPagesModel1 : kBankPages) - 1; }

int PlcEngine::ThirdAreaWords() const {
  const int words = (16 - state_.memCode) * 1024;
  return std::clamp(words, 0, kThirdAreaWords);
}

QByteArray PlcEngine::Dispatch(const CommFrame& f) {
  const QByteArray& d = f.data;
  const QByteArray& c = f.command;
  PlcState& s = state_;
  auto noData = [&](const QByteArray& reply) { return d.isEmpty() ? reply : Err(f, kErrLength); };

  if (c == "01") {
    if (!d.isEmpty()) return Err(f, kErrLength);
    if (s.model == 1 && !(s.plan == s.detected)) return Err(f, kErrIoPlan);
    s.running = true;
    s.SyncScanTimes();
    return Ok(f);
  }
  if (c == "02") {
    if (!d.isEmpty()) return Err(f, kErrLength);
    s.running = false;
    runDownload_ = false;
    s.SyncScanTimes();
    return Ok(f);
  }
  if (c == "03") {
    const uint16_t w = s.StatusWord();
    return noData(Ok(f, Hex({uint8_t(w >> 8), uint8_t(w & 0xFF)})));
  }
  if (c == "05") return noData(Ok(f, s.plc.config));
  if (c == "06") {
    if (d.size() != kConfigChars) return Err(f, kErrLength);
    s.plc.config = d;
    return Ok(f);
  }
  if (c == "07") return noData(Ok(f, QByteArray(1, "0123456789ABCDEF"[s.fileRegUnits & 15])));
  if (c == "08") {
    int units = 0;
    if (d.isEmpty() || d.size() > 2) return Err(f, kErrLength);
    if (!HexValue(d, units)) return Err(f, kErrAscii);
    if (units > 15) return Err(f, kErrLength);
    s.fileRegUnits = units;
    return Ok(f);
  }
  if (c == "10") return noData(Ok(f, PlanHex(s.plan)));
  if (c == "12") return noData(Ok(f, PlanHex(s.detected)));
  if (c == "11") {
    QByteArray bytes;
    if (d.size() != kSlots * 6) return Err(f, kErrLength);
    if (!HexBytes(d, bytes)) return Err(f, kErrAscii);
    for (int i = 0; i < kSlots; ++i)
      s.plan[i] = {uint8_t(bytes[3 * i]), uint8_t(bytes[3 * i + 1]), uint8_t(bytes[3 * i + 2])};
    return Ok(f);
  }
  if (c == "13") {
    if (!s.hasPort2) return Err(f, kErrNoPort2);
    return noData(Ok(f, s.port2Setting));
  }
  if (c == "14") {
    if (!s.hasPort2) return Err(f, kErrNoPort2);
    if (d.size() != kPort2Chars) return Err(f, kErrLength);
    s.port2Setting = d;
    return Ok(f);
  }
  if (c == "15") return noData(Ok(f, StationText()));
  if (c == "16") {
    int st = 0;
    if (d.size() != 2) return Err(f, kErrLength);
    if (!HexValue(d, st)) return Err(f, kErrAscii);
    const QByteArray reply = Ok(f);  // answered under the old number
    s.station = uint8_t(st);
    return reply;
  }
  if (c == "20") return d.isEmpty() ? ClockRead(f) : Err(f, kErrLength);
  if (c == "21") return ClockWrite(f);
  if (c == "22" || c == "23") {
    if (!s.hasDataBank) return Err(f, kErrNoBank);
    const bool write = c == "23";
    if (d.size() != (write ? 4 + 2 * kSectorBytes : 4)) return Err(f, kErrLength);
    int page = 0;
    if (!HexValue(d.left(4), page)) return Err(f, kErrAscii);
    if (page > MaxBankPage()) return Err(f, kErrBankPage);
    const size_t at = size_t(page) * kSectorBytes;
    if (!write) return Ok(f, HexOfRange(s.bank, at, kSectorBytes));
    QByteArray bytes;
    if (!HexBytes(d.mid(4), bytes)) return Err(f, kErrAscii);
    std::copy(bytes.begin(), bytes.end(), s.bank.begin() + qsizetype(at));
    return Ok(f);
  }
  if (c == "27") {
    if (!d.isEmpty()) return Err(f, kErrLength);
    sysPgmOpen_ = true;
    s.sysPgmBlocks = 0;
    return Ok(f);
  }
  if (c == "28") {
    int block = 0;
    QByteArray bytes;
    if (d.size() != 4 + 2 * kSectorBytes) return Err(f, kErrLength);
    if (!HexValue(d.left(4), block) || !HexBytes(d.mid(4), bytes)) return Err(f, kErrAscii);
    if (block >= kSysPgmBlocks) return Err(f, kErrLength);
    std::copy(bytes.begin(), bytes.end(), s.sysPgm.begin() + qsizetype(block) * kSectorBytes);
    ++s.sysPgmBlocks;
    return Ok(f);
  }
  if (c == "29") {
    if (!d.isEmpty()) return Err(f, kErrLength);
    if (sysPgmOpen_) ++s.sysPgmUpdates;
    sysPgmOpen_ = false;
    return Ok(f);
  }
  if (c == "30") return SectorWrite(f);
  if (c == "31") return SectorRead(f);
  if (c == "32") {
    if (!d.isEmpty()) return Err(f, kErrLength);
    // The program, its comments, nicknames and used-sector bitmap are erased;
    // file registers and their formats stay.
    auto erase = [&](int first, int last) {
      std::fill(s.plc.sectors.begin() + qsizetype(first) * kSectorBytes,
                s.plc.sectors.begin() + qsizetype(last + 1) * kSectorBytes, uint8_t(0xFF));
    };
    erase(0, kProgramSectors - 1);
    erase(384, 927);
    erase(949, 949);
    s.plc.config = QByteArray(kConfigChars, ' ');
    return Ok(f);
  }
  if (c == "33") {
    if (!d.isEmpty()) return Err(f, kErrLength);
    s.FactoryReset();
    plcUnlocked_ = packUnlocked_ = runDownload_ = sysPgmOpen_ = false;
    return Ok(f);
  }
  if (c == "34") {
    runDownload_ = true;
    return noData(Ok(f));
  }
  if (c == "35") {
    runDownload_ = false;
    return noData(Ok(f));
  }
  if (c == "39") return ThirdAreaWrite(f);
  if (c == "40" || c == "41" || c == "42") {
    if (!d.isEmpty()) return Err(f, kErrLength);
    if (!s.hasMemPack) return Err(f, kErrNoPack);
    if (c == "40") {
      if (s.pack.password.Protected() && !packUnlocked_) return Err(f, kErrLocked);
      s.plc = s.pack;
      plcUnlocked_ = packUnlocked_;
      return Ok(f);
    }
    if (c == "41") {
      if (s.mpWriteProtect) return Err(f, kErrPackWrite);
      if (s.plc.password.Protected() && !plcUnlocked_) return Err(f, kErrLocked);
      s.pack = s.plc;
      packUnlocked_ = plcUnlocked_;
      return Ok(f);
    }
    return s.pack.SameProgram(s.plc) ? Ok(f) : Err(f, kErrPackDiffers);
  }
  if (c == "50") return ReadBytes(f, false);
  if (c == "51") return ReadBytes(f, true);
  if (c == "60") return WriteBytes(f, false);
  if (c == "61") return WriteBytes(f, true);
  if (c == "70") return SetBit(f, true, false, false);
  if (c == "71") return SetBit(f, false, false, false);
  if (c == "76") return SetBit(f, true, true, false);
  if (c == "77") return SetBit(f, false, true, false);
  if (c == "73") return SetBit(f, false, true, true);
  if (c == "74" || c == "75") {
    if (!d.isEmpty()) return Err(f, kErrLength);
    std::fill(s.mem.begin() + kForceMapFirst, s.mem.begin() + kForceMapFirst + kForceMapBytes,
              uint8_t(c == "74" ? 0xFF : 0x00));
    return Ok(f);
  }
  if (c == "80") return PasswordCheck(f, false);
  if (c == "82") return PasswordCheck(f, true);
  if (c == "81") return PasswordWrite(f);
  if (c == "83") return d.isEmpty() ? PasswordLock(f) : Err(f, kErrLength);
  return Err(f, kErrNoCommand);
}

QByteArray PlcEngine::ReadBytes(const CommFrame& f, bool swapped) {
  int addr = 0, count = 0;
  if (f.data.size() != 6) return Err(f, kErrLength);
  if (!HexValue(f.data.left(4), addr) || !HexValue(f.data.mid(4, 2), count)) return Err(f, kErrAscii);
  QByteArray bytes;
  if (!state_.ReadMem(addr, count, bytes)) return Err(f, kErrLength);
  if (swapped) {
    for (int i = 0; i < count; ++i) {
      const int a = PlcState::SwappedAddress(addr + i);
      if (a >= kMemBytes) return Err(f, kErrLength);
      bytes[i] = char(state_.mem[a]);
    }
  }
  return Ok(f, Hex(bytes));
}

QByteArray PlcEngine::WriteBytes(const CommFrame& f, bool swapped) {
  int addr = 0, count = 0;
  if (f.data.size() < 6) return Err(f, kErrLength);
  if (!HexValue(f.data.left(4), addr) || !HexValue(f.data.mid(4, 2), count)) return Err(f, kErrAscii);
  if (f.data.size() != 6 + 2 * count) return Err(f, kErrLength);
  QByteArray bytes;
  if (!HexBytes(f.data.mid(6), bytes)) return Err(f, kErrAscii);
  if (addr + count > kMemBytes) return Err(f, kErrLength);
  if (!swapped) {
    state_.WriteMem(addr, bytes);
    return Ok(f);
  }
  for (int i = 0; i < count; ++i)
    if (PlcState::SwappedAddress(addr + i) >= kMemBytes) return Err(f, kErrLength);
  for (int i = 0; i < count; ++i) state_.mem[PlcState::SwappedAddress(addr + i)] = uint8_t(bytes[i]);
  return Ok(f);
}

QByteArray PlcEngine::SetBit(const CommFrame& f, bool on, bool force, bool release) {
  int bit = 0;
  if (f.data.size() != 4) return Err(f, kErrLength);
  if (!HexValue(f.data, bit)) return Err(f, kErrAscii);
  if (bit >= kBitAreaBytes * 8) return Err(f, kErrLength);
  const int byte = bit / 8;
  const uint8_t mask = uint8_t(1u << (bit % 8));
  uint8_t& flags = state_.mem[kForceMapFirst + byte];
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
  if (!state_.hasRtc) return Err(f, kErrNoRtc);
  const QDateTime now = state_.ClockNow();
  const int year = now.date().year();
  QByteArray data = Hex({uint8_t((year >> 8) & 0xFF), uint8_t(year & 0xFF), uint8_t(now.date().month()),
                         uint8_t(now.date().day()), uint8_t(now.time().hour()), uint8_t(now.time().minute()),
                         uint8_t(now.time().second())});
  data += Hex({uint8_t(state_.ClockWeekday())}).right(1);
  return Ok(f, data);
}

QByteArray PlcEngine::ClockWrite(const CommFrame& f) {
  if (!state_.hasRtc) return Err(f, kErrNoRtc);
  const QByteArray& d = f.data;
  if (d.size() != 15) return Err(f, kErrLength);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
  if (!HexValue(d.mid(0, 4), year) || !HexValue(d.mid(4, 2), month) || !HexValue(d.mid(6, 2), day) ||
      !HexValue(d.mid(8, 2), hour) || !HexValue(d.mid(10, 2), minute) || !HexValue(d.mid(12, 2), second) ||
      !HexValue(d.mid(14, 1), weekday))
    return Err(f, kErrAscii);
  const QDate date(year, month, day);
  const QTime time(hour, minute, second);
  if (!date.isValid() || !time.isValid() || weekday < 1 || weekday > 7) return Err(f, kErrLength);
  state_.SetClock(QDateTime(date, time), weekday);
  return Ok(f);
}

QByteArray PlcEngine::SectorWrite(const CommFrame& f) {
  const QByteArray& d = f.data;
  int sector = 0;
  if (d.size() != 4 && d.size() != 4 + 2 * kSectorBytes) return Err(f, kErrLength);
  if (!HexValue(d.left(4), sector)) return Err(f, kErrAscii);
  if (d.size() == 4) return Ok(f);  // a sector outside the map carries no data
  QByteArray bytes;
  if (!HexBytes(d.mid(4), bytes)) return Err(f, kErrAscii);
  if (sector >= kSectors) return Err(f, kErrLength);
  std::copy(bytes.begin(), bytes.end(), state_.plc.sectors.begin() + qsizetype(sector) * kSectorBytes);
  return Ok(f);
}

QByteArray PlcEngine::SectorRead(const CommFrame& f) {
  int sector = 0;
  if (f.data.size() != 4) return Err(f, kErrLength);
  if (!HexValue(f.data, sector)) return Err(f, kErrAscii);
  // With a memory pack fitted the pack's password guards the program.
  const bool guarded = state_.hasMemPack ? (state_.pack.password.Protected() && !packUnlocked_)
                                         : (state_.plc.password.Protected() && !plcUnlocked_);
  if (guarded) return Err(f, kErrLocked);
  if (state_.plc.config.size() > 10 && state_.plc.config.at(10) == 'T') return Err(f, kErrUploadLocked);
  if (sector >= kSectors) return Ok(f, QByteArray(2 * kSectorBytes, 'F'));
  return Ok(f, HexOfRange(state_.plc.sectors, size_t(sector) * kSectorBytes, kSectorBytes));
}

QByteArray PlcEngine::ThirdAreaWrite(const CommFrame& f) {
  const QByteArray& d = f.data;
  if (d.size() != 8 + 4 + 4 * 64) return Err(f, kErrLength);
  const QByteArray code = d.left(8);
  if (!AllDigits(code)) return Err(f, kErrAscii);
  if (!state_.code3rd.isEmpty() && code != state_.code3rd) return Err(f, kErrBadPassword);
  int sector = 0;
  QByteArray bytes;
  if (!HexValue(d.mid(8, 4), sector) || !HexBytes(d.mid(12), bytes)) return Err(f, kErrAscii);
  if ((sector + 1) * 64 > ThirdAreaWords()) return Err(f, kErrLength);
  for (int i = 0; i < 64; ++i)
    state_.thirdArea[size_t(sector) * 64 + i] = uint16_t((uint8_t(bytes[2 * i]) << 8) | uint8_t(bytes[2 * i + 1]));
  return Ok(f);
}

QByteArray PlcEngine::PasswordCheck(const CommFrame& f, bool plcOwn) {
  if (f.data.size() != kPasswordChars) return Err(f, kErrLength);
  if (plcOwn && !state_.hasMemPack) return Err(f, kErrNoPack);
  const bool pack = !plcOwn && state_.hasMemPack;
  const ProgramPassword& pw = pack ? state_.pack.password : state_.plc.password;
  if (!pw.set) return Err(f, kErrNoPassword);
  if (pw.text != f.data) return Err(f, kErrBadPassword);
  (pack ? packUnlocked_ : plcUnlocked_) = true;
  return Ok(f);
}

QByteArray PlcEngine::PasswordWrite(const CommFrame& f) {
  if (f.data.size() != kPasswordChars) return Err(f, kErrLength);
  const bool pack = state_.hasMemPack;
  ProgramPassword& pw = pack ? state_.pack.password : state_.plc.password;
  bool& unlocked = pack ? packUnlocked_ : plcUnlocked_;
  if (pw.Protected() && !unlocked) return Err(f, kErrPasswordLocked);
  if (pack && state_.mpWriteProtect) return Err(f, kErrPackPassword);
  if (f.data.trimmed().isEmpty()) {
    pw = ProgramPassword{QByteArray(kPasswordChars, ' '), false, false};
  } else {
    pw.text = f.data;
    pw.set = true;
  }
  unlocked = true;
  return Ok(f);
}

QByteArray PlcEngine::PasswordLock(const CommFrame& f) {
  const bool pack = state_.hasMemPack;
  ProgramPassword& pw = pack ? state_.pack.password : state_.plc.password;
  if (!pw.set) return Err(f, kErrNoPassword);
  if (pack && state_.mpWriteProtect) return Err(f, kErrPackPassword);
  pw.locked = true;
  (pack ? packUnlocked_ : plcUnlocked_) = false;
  return Ok(f);
}

}  // namespace plcsim
