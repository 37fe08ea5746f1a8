/*
 * Keeps the simulated PLC's state consistent through resets, clock settings, memory access and the
 * trip to JSON and back. The constructor and FactoryReset give the buffers their fixed sizes, and
 * the rest of the code indexes them on that basis. The model, capacity and scan-time registers in
 * mem are copies of other fields, refreshed by the two Sync methods and not by a change of the
 * fields themselves. Saving runs from SaveFile through ToJson; loading runs from LoadFile through
 * FromJson, which checks everything in a temporary state and then moves it over this one.
 */
#include "tools/plcsim/plcstate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace plcsim {

namespace {

QByteArray Blanks(int n) { return QByteArray(n, ' '); }

// A default second-port record: RS-232, Computer Link, station 01, 19200 baud.
QByteArray DefaultPort2() { return QByteArray("1101000000000000").left(kPort2Chars); }

// One [module, startX, startY] triple per slot, in slot order; PlanFromJson relies on both the
// order and the fixed number of slots.
QJsonArray PlanToJson(const ModulePlan& plan) {
  QJsonArray a;
  for (const ModuleSlot& s : plan) a.append(QJsonArray{s.module, s.startX, s.startY});
  return a;
}

// Needs exactly kSlots triples. The result is built in p and copied to plan at the end, so a fault
// in a late slot leaves plan as it was.
bool PlanFromJson(const QJsonValue& v, ModulePlan& plan) {
  if (!v.isArray() || v.toArray().size() != kSlots) return false;
  ModulePlan p{};
  const QJsonArray a = v.toArray();
  for (int i = 0; i < kSlots; ++i) {
    const QJsonArray s = a.at(i).toArray();
    if (s.size() != 3) return false;
    for (int k = 0; k < 3; ++k) {
      // The default of -1 makes a missing, non-numeric or fractional entry fail the range check
      // below, as 256 would, instead of passing as 0.
      const int x = s.at(k).toInt(-1);
      if (x < 0 || x > 255) return false;
    }
    p[i] = {uint8_t(s.at(0).toInt()), uint8_t(s.at(1).toInt()), uint8_t(s.at(2).toInt())};
  }
  plan = p;
  return true;
}

QByteArray Base64Of(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())).toBase64();
}

// The decoded length must equal size exactly, because the buffers are later indexed by their
// constants without asking for their length. out changes only on success.
bool BytesFromJson(const QJsonValue& v, size_t size, std::vector<uint8_t>& out) {
  if (!v.isString()) return false;
  // With this option a stray character yields an empty array, which the length check then refuses;
  // without it the character would be skipped.
  const QByteArray raw = QByteArray::fromBase64(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (size_t(raw.size()) != size) return false;
  out.assign(raw.begin(), raw.end());
  return true;
}

// Latin-1 maps each byte to one character, so the text keeps its length through the JSON string.
QJsonObject PasswordToJson(const ProgramPassword& p) {
  return QJsonObject{{"text", QString::fromLatin1(p.text)}, {"set", p.set}, {"locked", p.locked}};
}

// A text of the wrong length fails, which includes a missing one. A missing set or locked flag
// reads as false.
bool PasswordFromJson(const QJsonValue& v, ProgramPassword& p) {
  if (!v.isObject()) return false;
  const QJsonObject o = v.toObject();
  const QByteArray text = o.value("text").toString().toLatin1();
  if (text.size() != kPasswordChars) return false;
  p.text = text;
  p.set = o.value("set").toBool();
  p.locked = o.value("locked").toBool();
  return true;
}

QJsonObject StoreToJson(const ProgramStore& s) {
  return QJsonObject{{"sectors", QString::fromLatin1(Base64Of(s.sectors))},
                     {"config", QString::fromLatin1(s.config)},
                     {"password", PasswordToJson(s.password)}};
}

// Filled in t and moved to s last, so a bad password record cannot leave s with new sectors and an
// old configuration.
bool StoreFromJson(const QJsonValue& v, ProgramStore& s) {
  if (!v.isObject()) return false;
  const QJsonObject o = v.toObject();
  ProgramStore t;
  if (!BytesFromJson(o.value("sectors"), size_t(kSectors) * kSectorBytes, t.sectors)) return false;
  t.config = o.value("config").toString().toLatin1();
  if (t.config.size() != kConfigChars) return false;
  if (!PasswordFromJson(o.value("password"), t.password)) return false;
  s = std::move(t);
  return true;
}

// Reads a whole number within lo..hi, both included. JSON numbers arrive as doubles: 200 passes,
// while 3.5 fails because int(3.5) is 3. out is untouched on failure.
bool IntIn(const QJsonObject& o, const char* key, int lo, int hi, int& out) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  // The range is tested first, since converting a double that does not fit an int is undefined.
  if (d < lo || d > hi || d != double(int(d))) return false;
  out = int(d);
  return true;
}

}  // namespace

void ProgramStore::Erase() {
  sectors.assign(size_t(kSectors) * kSectorBytes, 0xFF);
  config = Blanks(kConfigChars);
  password = ProgramPassword{Blanks(kPasswordChars), false, false};
}

// Compares the program sectors and the used-sector map; configuration, password and the remaining
// sectors may differ. Both stores must have their full size, as this form of std::equal does not
// check the length of the second range.
bool ProgramStore::SameProgram(const ProgramStore& other) const {
  const size_t programBytes = size_t(kProgramSectors) * kSectorBytes;
  if (!std::equal(sectors.begin(), sectors.begin() + programBytes, other.sectors.begin())) return false;
  const size_t mapAt = size_t(kUsedSectorMapSector) * kSectorBytes;
  return std::equal(sectors.begin() + mapAt, sectors.begin() + mapAt + kSectorBytes, other.sectors.begin() + mapAt);
}

PlcState::PlcState() {
  FactoryReset();
  // FactoryReset does not touch the memory pack, so a reset keeps its contents. The pack therefore
  // gets its size and erased state here.
  pack.Erase();
}

void PlcState::FactoryReset() {
  running = false;
  mem.assign(kMemBytes, 0);
  plc.Erase();
  fileRegUnits = 0;
  bank.assign(size_t(kBankPages) * kSectorBytes, 0);
  sysPgm.assign(size_t(kSysPgmBlocks) * kSectorBytes, 0);
  sysPgmBlocks = 0;
  thirdArea.assign(kThirdAreaWords, 0xFFFF);
  plan = ModulePlan{};
  detected = ModulePlan{};
  port2Setting = DefaultPort2();
  // Must follow the clearing of mem and running above: the identity words would be wiped
  // otherwise, and the scan times are derived from running.
  SyncIdentity();
  SyncScanTimes();
}

// The pack's password bits appear only while a pack is fitted, whatever the pack store holds.
// Running with clock, second port and data bank but no pack or passwords gives 0001 + 0040 + 0080
// + 0400 = 04C1 hex.
uint16_t PlcState::StatusWord() const {
  uint16_t w = 0;
  if (running) w |= stRunning;
  if (hasMemPack) {
    w |= stMemPack;
    if (pack.password.set) w |= stMpPwSet;
    if (pack.password.locked) w |= stMpPwLocked;
  }
  if (plc.password.set) w |= stPlcPwSet;
  if (plc.password.locked) w |= stPlcPwLocked;
  if (hasRtc) w |= stRtc;
  if (hasPort2) w |= stPort2;
  if (hasDataBank) w |= stDataBank;
  return w;
}

QDateTime PlcState::ClockNow() const {
  if (clockFrozen) return frozenAt;
  return QDateTime::currentDateTime().addSecs(clockOffsetSecs);
}

int PlcState::ClockWeekday() const {
  // The PLC counts 1 Sunday .. 7 Saturday.
  if (weekdayZero) return 0;
  const int computed = ClockNow().date().dayOfWeek() % 7;  // Qt: Monday 1 .. Sunday 7; here Sunday 0
  // The offset shifts the calendar's weekday and the last + 1 moves 0..6 to 1..7. On a Wednesday
  // computed is 3, so offset 0 gives 4 and offset 2 gives 6. Adding 7 before the second remainder
  // keeps a negative sum in range.
  return ((computed + weekdayOffset) % 7 + 7) % 7 + 1;
}

// Stores the difference from the host's clock, or the time itself while frozen. The weekday is
// also kept as a difference from the calendar, so a weekday that disagrees with the date still
// advances at midnight.
void PlcState::SetClock(const QDateTime& when, int weekday) {
  if (clockFrozen) {
    frozenAt = when;
  } else {
    clockOffsetSecs = QDateTime::currentDateTime().secsTo(when);
  }
  // weekday: 1 Sunday .. 7 Saturday; 0 is kept as it is.
  weekdayZero = weekday == 0;
  const int computed = when.date().dayOfWeek() % 7;
  // Inverse of ClockWeekday, always 0..6, the range FromJson accepts. Weekday 1 written on a
  // Wednesday: 1 - 1 - 3 = -3, which becomes 4; reading back gives (3 + 4) % 7 + 1 = 1.
  weekdayOffset = weekdayZero ? 0 : ((weekday - 1 - computed) % 7 + 7) % 7;
}

void PlcState::SyncIdentity() {
  // Model and version share one decimal-coded word, stored high byte first: model 24 with version
  // 200 gives 24200, or 5E88 hex, so the bytes are 5E and 88.
  const int word = (model * 1000 + version) & 0xFFFF;
  mem[kAddrModelWord] = uint8_t(word >> 8);
  mem[kAddrModelWord + 1] = uint8_t(word & 0xFF);
  mem[kAddrMemCodeWord] = uint8_t((memCode >> 8) & 0xFF);
  mem[kAddrMemCodeWord + 1] = uint8_t(memCode & 0xFF);
}

void PlcState::SyncScanTimes() {
  const uint8_t now = running ? 2 : 0, min = running ? 1 : 0, max = running ? 3 : 0;
  // Three 16-bit words, high byte first, hence the zeros: current, minimum and maximum.
  const uint8_t v[6] = {0, now, 0, min, 0, max};
  for (int i = 0; i < 6; ++i) mem[kAddrScanTimes + i] = v[i];
}

bool PlcState::ReadMem(int addr, int count, QByteArray& out) const {
  // An empty range passes, even right at the end of the memory. out is left alone on failure.
  if (addr < 0 || count < 0 || addr + count > kMemBytes) return false;
  out = QByteArray(reinterpret_cast<const char*>(mem.data()) + addr, count);
  return true;
}

bool PlcState::WriteMem(int addr, const QByteArray& bytes) {
  if (addr < 0 || addr + bytes.size() > kMemBytes) return false;
  std::copy(bytes.begin(), bytes.end(), mem.begin() + addr);
  return true;
}

QByteArray PlcState::ToJson() const {
  QJsonObject o;
  o["format"] = "plcsim-state-1";
  o["station"] = station;
  o["model"] = model;
  o["version"] = version;
  o["memCode"] = memCode;
  o["hasMemPack"] = hasMemPack;
  o["mpWriteProtect"] = mpWriteProtect;
  o["hasRtc"] = hasRtc;
  o["hasPort2"] = hasPort2;
  o["hasDataBank"] = hasDataBank;
  o["running"] = running;
  o["mem"] = QString::fromLatin1(Base64Of(mem));
  o["plc"] = StoreToJson(plc);
  o["pack"] = StoreToJson(pack);
  o["fileRegUnits"] = fileRegUnits;
  o["bank"] = QString::fromLatin1(Base64Of(bank));
  o["sysPgm"] = QString::fromLatin1(Base64Of(sysPgm));
  o["sysPgmUpdates"] = sysPgmUpdates;
  // Split into bytes by hand, high byte first, so that the file does not depend on the host's byte
  // order.
  std::vector<uint8_t> third;
  third.reserve(thirdArea.size() * 2);
  for (uint16_t w : thirdArea) {
    third.push_back(uint8_t(w >> 8));
    third.push_back(uint8_t(w & 0xFF));
  }
  o["thirdArea"] = QString::fromLatin1(Base64Of(third));
  o["code3rd"] = QString::fromLatin1(code3rd);
  o["plan"] = PlanToJson(plan);
  o["detected"] = PlanToJson(detected);
  o["port2Setting"] = QString::fromLatin1(port2Setting);
  o["clockFrozen"] = clockFrozen;
  // The time itself is saved, not the offset. A state saved at 10:00 and loaded an hour later goes
  // on from 10:00.
  o["clock"] = ClockNow().toString(Qt::ISODate);
  o["weekdayOffset"] = weekdayOffset;
  return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool PlcState::FromJson(const QByteArray& json, QString* error) {
  // Returns false so that a check can report and leave in one statement; error may be null.
  auto fail = [&](const QString& what) {
    if (error) *error = what;
    return false;
  };
  QJsonParseError pe;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
  if (doc.isNull() || !doc.isObject()) return fail(QStringLiteral("not a state file (%1)").arg(pe.errorString()));
  const QJsonObject o = doc.object();
  if (o.value("format").toString() != QLatin1String("plcsim-state-1")) return fail(QStringLiteral("unknown state file format"));

  PlcState t;  // filled completely before it replaces this state
  int v = 0;
  if (!IntIn(o, "station", 0, 255, v)) return fail(QStringLiteral("bad station"));
  t.station = uint8_t(v);
  if (!IntIn(o, "model", 0, 65, t.model)) return fail(QStringLiteral("bad model"));
  if (!IntIn(o, "version", 0, 999, t.version)) return fail(QStringLiteral("bad version"));
  if (!IntIn(o, "memCode", 0, 32767, t.memCode)) return fail(QStringLiteral("bad memory code"));
  t.hasMemPack = o.value("hasMemPack").toBool();
  t.mpWriteProtect = o.value("mpWriteProtect").toBool();
  // The three options that are on by default stay on when the file lacks them; the other flags
  // fall back to false.
  t.hasRtc = o.value("hasRtc").toBool(true);
  t.hasPort2 = o.value("hasPort2").toBool(true);
  t.hasDataBank = o.value("hasDataBank").toBool(true);
  t.running = o.value("running").toBool();
  if (!BytesFromJson(o.value("mem"), kMemBytes, t.mem)) return fail(QStringLiteral("bad byte memory"));
  if (!StoreFromJson(o.value("plc"), t.plc)) return fail(QStringLiteral("bad program store"));
  if (!StoreFromJson(o.value("pack"), t.pack)) return fail(QStringLiteral("bad memory pack"));
  if (!IntIn(o, "fileRegUnits", 0, 15, t.fileRegUnits)) return fail(QStringLiteral("bad file-register units"));
  if (!BytesFromJson(o.value("bank"), size_t(kBankPages) * kSectorBytes, t.bank)) return fail(QStringLiteral("bad data bank"));
  if (!BytesFromJson(o.value("sysPgm"), size_t(kSysPgmBlocks) * kSectorBytes, t.sysPgm)) return fail(QStringLiteral("bad system program"));
  if (!IntIn(o, "sysPgmUpdates", 0, 1 << 30, t.sysPgmUpdates)) return fail(QStringLiteral("bad system-program count"));
  std::vector<uint8_t> third;
  if (!BytesFromJson(o.value("thirdArea"), size_t(kThirdAreaWords) * 2, third)) return fail(QStringLiteral("bad third area"));
  // t.thirdArea already has its size from the constructor, and third was just checked to hold two
  // bytes per word. Bytes 12 34 become 1234 hex, matching ToJson.
  for (int i = 0; i < kThirdAreaWords; ++i) t.thirdArea[i] = uint16_t((third[2 * i] << 8) | third[2 * i + 1]);
  t.code3rd = o.value("code3rd").toString().toLatin1();
  // An empty code is valid and means that no particular code is demanded; otherwise it must have 8
  // characters.
  if (!t.code3rd.isEmpty() && t.code3rd.size() != 8) return fail(QStringLiteral("bad third-area code"));
  if (!PlanFromJson(o.value("plan"), t.plan) || !PlanFromJson(o.value("detected"), t.detected))
    return fail(QStringLiteral("bad I/O plan"));
  t.port2Setting = o.value("port2Setting").toString().toLatin1();
  if (t.port2Setting.size() != kPort2Chars) return fail(QStringLiteral("bad second-port setting"));
  const QDateTime clock = QDateTime::fromString(o.value("clock").toString(), Qt::ISODate);
  if (!clock.isValid()) return fail(QStringLiteral("bad clock"));
  if (!IntIn(o, "weekdayOffset", 0, 6, t.weekdayOffset)) return fail(QStringLiteral("bad weekday"));
  t.clockFrozen = o.value("clockFrozen").toBool();
  if (t.clockFrozen) {
    t.frozenAt = clock;
  } else {
    // The offset is worked out anew against the host's present time, so the clock resumes at the
    // saved moment.
    t.clockOffsetSecs = QDateTime::currentDateTime().secsTo(clock);
  }
  *this = std::move(t);
  return true;
}

bool PlcState::SaveFile(const QString& path, QString* error) const {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  // Set before any content is written, so the passwords are not in the file while others could
  // still read it.
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  f.write(ToJson());
  // QSaveFile writes to a temporary file and replaces the target only here. It remembers an
  // earlier write error and fails the commit, which is why the result of write needs no check of
  // its own.
  if (!f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

bool PlcState::LoadFile(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  // Checked before readAll, so that a wrongly chosen huge file is not pulled into memory. The
  // limit is 64 MiB.
  if (f.size() > (64 << 20)) {
    if (error) *error = QStringLiteral("file too large for a state file");
    return false;
  }
  return FromJson(f.readAll(), error);
}

}  // namespace plcsim
