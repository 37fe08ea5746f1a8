#include "loader/loaderpackage.h"

#include <QFile>
#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/pkgpassword.h"
#include "protocol/plcimagemap.h"
#include "loader/loadertexts.h"
#include "platform/messagebox.h"

namespace carrowby {
namespace {

// Reads the file's bytes in order. A read that passes the end gives zeros
// for the missing bytes and marks the file as ended.
class Cursor {
 public:
  explicit Cursor(const QByteArray& data) : data_(data) {}
  uint8_t Byte() {
    if (pos_ >= data_.size()) {
      ended_ = true;
      ++pos_;
      return 0;
    }
    return static_cast<uint8_t>(data_[pos_++]);
  }
  int16_t Int16() {
    const uint16_t lo = Byte();
    const uint16_t hi = Byte();
    return static_cast<int16_t>(lo | (hi << 8));
  }
  int32_t Int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  bool Flag() { return Int16() != 0; }
  QByteArray Text(int n) {
    QByteArray t;
    for (int i = 0; i < n; ++i) t.append(static_cast<char>(Byte()));
    return t;
  }
  // Bytes into buf[from .. from + count - 1]; false when that lies outside
  // the buffer.
  bool Into(std::vector<uint8_t>& buf, int64_t from, int64_t count) {
    if (count <= 0) return true;
    if (from < 0 || from + count > static_cast<int64_t>(buf.size())) return false;
    for (int64_t i = 0; i < count; ++i) buf[size_t(from + i)] = Byte();
    return true;
  }
  bool Ended() const { return ended_; }

 private:
  const QByteArray& data_;
  qsizetype pos_ = 0;
  bool ended_ = false;
};

// Program words 0..n when n > 0.
bool ReadProgram(Cursor& c, LoaderPackage& p) {
  p.progWordCount = c.Int16();
  if (p.progWordCount <= 0) return true;
  if (p.progWordCount >= kProgramWords) return false;
  for (int i = 0; i <= p.progWordCount; ++i) p.progWords[size_t(i)] = c.Int16();
  return true;
}

// The file-register units, the registers from D1000 and their format bytes.
bool ReadFileRegisters(Cursor& c, LoaderPackage& p) {
  p.fileRegUnits = c.Int16();
  if (p.fileRegUnits <= 0) return true;
  if (p.fileRegUnits > kMaxFileRegUnits) return false;
  for (int i = 0; i < p.fileRegUnits * 500; ++i) p.fileRegs[size_t(1000 + i)] = c.Int16();
  return c.Into(p.fileRegFormat, 0, p.fileRegUnits * 125);
}

// Counted ranges of the PLC image.
bool ReadHoldAreaRanges(Cursor& c, LoaderPackage& p) {
  const int16_t k = c.Int16();
  for (int r = 0; r < k; ++r) {
    const int32_t start = c.Int32();
    const int32_t end = c.Int32();
    if (start < 0 || end < 0 || start >= kHoldBytes || end >= kHoldBytes) return false;
    if (!c.Into(p.hold, start, int64_t(end) - start + 1)) return false;
  }
  return true;
}

// The older fixed form: four ranges of the image.
bool ReadHoldAreaFixed(Cursor& c, LoaderPackage& p) {
  // M2000 up to the byte of S999, T246..T255, C10..C255 and D7000..D8191.
  using plcmap::AddressOf;
  using C = plcmap::DeviceClass;
  static const int kRanges[4][2] = {{AddressOf(C::Relay, 2000), AddressOf(C::Step, 999)},
                                    {AddressOf(C::TimerValue, 246), plcmap::kTimerValues.Last()},
                                    {AddressOf(C::CounterValue, 10), plcmap::kCounterValues32.Last()},
                                    {AddressOf(C::DataRegister, 7000), plcmap::kDataRegisters.Last()}};
  for (const auto& r : kRanges)
    if (!c.Into(p.hold, r[0], r[1] - r[0] + 1)) return false;
  return true;
}

// The data-bank pages. Up to kVersionBankPage64 a page is 64 bytes and the
// pages first..last - 1 are stored, as also up to kVersionBankThrough with
// pages of 128 bytes (the editor writes this form); later packages hold the
// pages first..last.
bool ReadDataBank(Cursor& c, LoaderPackage& p, bool through) {
  p.firstPage = c.Int32();
  p.lastPage = c.Int32();
  const int64_t f = p.firstPage;
  const int64_t l = p.lastPage;
  if (f < 0 || l < f - 1) return false;
  p.bankEndPage = p.lastPage;
  if (p.version <= kVersionBankPage64) return c.Into(p.bank, f * 64, (l - f) * 64);
  if (through && p.version > kVersionBankThrough) {
    p.bankEndPage = p.lastPage + 1;
    return c.Into(p.bank, f * 128, (l - f + 1) * 128);
  }
  return c.Into(p.bank, f * 128, (l - f) * 128);
}

bool ReadNicknames(Cursor& c, LoaderPackage& p) {
  p.nickname = c.Flag();
  if (!p.nickname) return true;
  p.nicknameCount = c.Int16();
  if (p.nicknameCount < 0) return false;
  return c.Into(p.nicknames, 0, int64_t(p.nicknameCount) * 18 + 2);
}

bool ReadNetComments(Cursor& c, LoaderPackage& p) {
  p.netComment = c.Flag();
  if (!p.netComment) return true;
  p.netCommentCount = c.Int16();
  return c.Into(p.netComments, 0, p.netCommentCount);
}

bool ReadModules(Cursor& c, LoaderPackage& p) {
  p.ioModule = c.Flag();
  if (!p.ioModule) return true;
  p.ioModuleCount = c.Int16();
  if (p.ioModuleCount > kModuleSlots) return false;
  for (int i = 0; i < p.ioModuleCount; ++i) {
    ModuleRecord& m = p.modules[size_t(i)];
    m.module = c.Int16();
    m.value1 = c.Int16();
    m.value2 = c.Int16();
  }
  return true;
}

bool StationInRange(int16_t st) { return st >= 0 && st <= 255; }

void ReadComExt(Cursor& c, LoaderPackage& p) {
  p.calendar = c.Flag();
  p.comExt = c.Flag();
  if (p.comExt) {
    p.comExtSetting = c.Text(kPort2Chars);
    p.comExtWorking = p.comExtSetting;
  }
}

PackageRead ReadV2(Cursor& c, LoaderPackage& p) {
  c.Int16();
  if (c.Text(8) != "KelvoPLC") return PackageRead::BadSignature;
  c.Int32();
  c.Int32();
  p.modelCode = c.Int32();
  p.modelName = LoaderPlcTypeName(p.modelCode);
  p.plcVersion = c.Int32();
  if (p.plcVersion == 0) return PackageRead::Ok;
  p.minVersion = c.Int32();
  p.unUpload = c.Flag();
  c.Int16();
  if (p.unUpload) c.Int32();

  p.program = c.Flag();
  p.initPlc = c.Flag();
  p.stationNum = c.Int16();
  if (!StationInRange(p.stationNum)) return PackageRead::WrongContent;
  p.password = c.Flag();
  if (p.password) p.passwordText = PkgPasswordFromPairs(c.Text(2 * kPasswordChars));
  c.Int16();
  c.Int32();
  c.Int32();
  ReadComExt(c, p);
  if (!ReadProgram(c, p) || !ReadFileRegisters(c, p)) return PackageRead::Overrun;
  p.holdArea = c.Flag();
  if (p.holdArea && !ReadHoldAreaRanges(c, p)) return PackageRead::WrongContent;
  p.dataBank = c.Flag();
  if (p.dataBank && !ReadDataBank(c, p, true)) return PackageRead::Overrun;
  if (!ReadNicknames(c, p)) return PackageRead::Overrun;
  if (c.Ended()) return PackageRead::WrongContent;
  if (!ReadNetComments(c, p)) return PackageRead::Overrun;
  if (c.Ended()) return PackageRead::Ok;
  return ReadModules(c, p) ? PackageRead::Ok : PackageRead::Overrun;
}

PackageRead ReadV1(Cursor& c, LoaderPackage& p) {
  p.modelCode = c.Int32();
  p.modelName = LoaderPlcTypeName(p.modelCode);
  p.stationNum = c.Int16();
  if (!StationInRange(p.stationNum)) return PackageRead::WrongContent;
  p.password = c.Flag();
  if (p.password) p.password1 = c.Int32();
  ReadComExt(c, p);
  if (!ReadProgram(c, p)) return PackageRead::Overrun;
  p.program = p.progWordCount > 0;
  if (p.password) p.password2 = c.Int32();
  if (!ReadFileRegisters(c, p)) return PackageRead::Overrun;
  p.holdArea = c.Flag();
  if (p.holdArea) {
    const bool ok = p.version < kVersionFixedHold ? ReadHoldAreaFixed(c, p) : ReadHoldAreaRanges(c, p);
    if (!ok) return PackageRead::WrongContent;
  }
  p.dataBank = c.Flag();
  if (p.dataBank && !ReadDataBank(c, p, false)) return PackageRead::Overrun;
  if (!ReadNicknames(c, p)) return PackageRead::Overrun;
  if (c.Ended()) return PackageRead::WrongContent;
  if (!ReadNetComments(c, p)) return PackageRead::Overrun;
  if (c.Ended()) return PackageRead::Ok;
  if (!ReadModules(c, p)) return PackageRead::Overrun;
  p.plcVersion = c.Int32();
  if (p.plcVersion != 0) {
    p.minVersion = c.Int32();
    p.unUpload = c.Flag();
  }
  return PackageRead::Ok;
}

// The password of the older layout: the second Long, then the first, each
// unmasked and taken low byte first; a Long that unmasks to a negative
// value ends the text.
QByteArray PasswordFromLongs(const LoaderPackage& p) {
  QByteArray text;
  for (const int32_t stored : {p.password2, p.password1}) {
    const int32_t v = PkgMaskPasswordLong(stored);
    if (v < 0) break;
    for (int i = 0; i < 4; ++i) text.append(static_cast<char>((uint32_t(v) >> (8 * i)) & 0xFF));
  }
  return text;
}

}  // namespace

QString LoaderPlcTypeName(int32_t modelCode) {
  // A package names no model with code 0.
  return modelCode == 0 ? QStringLiteral("Unknown") : PlcModelNameOf(modelCode);
}

PackageRead ReadPackageBytes(const QByteArray& data, LoaderPackage& pkg) {
  if (data.size() < kMinPackageBytes) return PackageRead::WrongContent;
  Cursor c(data);
  pkg.version = c.Int32();
  if (pkg.version >= kVersionSigned) return ReadV2(c, pkg);
  const PackageRead r = ReadV1(c, pkg);
  if (r == PackageRead::Ok) pkg.passwordText = PasswordFromLongs(pkg);
  return r;
}

bool OpenPackageFile(const QString& path, LoaderPackage& pkg) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    msgbox::Show(f.errorString() + QStringLiteral(" (") + path + u')', msgbox::Exclamation);
    return false;
  }
  const QByteArray data = f.readAll();
  f.close();
  // A package the reader refuses, for whatever reason, is named as such; the
  // loader then ends without touching a PLC.
  if (ReadPackageBytes(data, pkg) != PackageRead::Ok) {
    msgbox::Show(LoaderText(txtWrongFile), msgbox::Exclamation);
    return false;
  }
  return true;
}

void ClearPackageForRead(LoaderPackage& pkg) {
  std::fill(pkg.progWords.begin(), pkg.progWords.end(), int16_t(-1));
  std::fill(pkg.nicknames.begin(), pkg.nicknames.end(), uint8_t(0));
  std::fill(pkg.netComments.begin(), pkg.netComments.end(), uint8_t(0));
}

}  // namespace carrowby
