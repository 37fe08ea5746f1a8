#include "editor/files/backup.h"

#include <QStringList>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/files/databankstate.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/core/linkstate.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/files/backupstate.h"
#include "editor/files/binfile.h"
#include "editor/files/cnnblockstate.h"
#include "platform/filesave.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/netcomment.h"
#include "editor/translate/translatestate.h"
#include "platform/vb.h"
#include "protocol/plcimagemap.h"

namespace {

constexpr int kPasswordBytes = 8;
constexpr int kPort2SettingBytes = 14;
constexpr int kDataBankPageBytes = 128;
constexpr int kFileRegsPerUnit = 500;
constexpr int kFormatBytesPerUnit = 125;
constexpr int kMaxFileRegUnits = 14;
constexpr int kPkgCnnRecordBytes = 18;
constexpr int kPkgMaxCnnRecords = 2730;

// The password as the package takes it: 8 bytes, blank padded.
QByteArray Password8(const QByteArray& password) {
  QByteArray p = password.left(kPasswordBytes);
  while (p.size() < kPasswordBytes) p.append(' ');
  return p;
}

bool IsBlank(const QByteArray& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
}

// The 14 characters of the second-port setting, whatever was read.
QByteArray Port2Setting(const QByteArray& setting) {
  QByteArray s = setting.left(kPort2SettingBytes);
  while (s.size() < kPort2SettingBytes) s.append('0');
  return s;
}

void WriteBytes(binfile::Writer& w, std::span<const uint8_t> bytes, qsizetype from, qsizetype count) {
  if (from < 0 || count <= 0 || from + count > static_cast<qsizetype>(bytes.size())) return;
  w.Bytes(QByteArray(reinterpret_cast<const char*>(bytes.data() + from), count));
}

}  // namespace

int32_t PackageVersionNumber(int major, int minor, int revision) {
  const auto two = [](int n) { return QString::number(n % 100).rightJustified(2, u'0'); };
  bool ok = false;
  const qlonglong v = (QString::number(major) + two(minor) + two(revision)).toLongLong(&ok, 16);
  return ok && v <= 0x7FFFFFFF ? static_cast<int32_t>(v) : 0;
}

int32_t PackageVersionNumber() {
  const QStringList v = ProgramVersionText().split(u'.');
  return PackageVersionNumber(v.value(0).toInt(), v.value(1).toInt(), v.value(2).toInt());
}

std::array<PkgHoldRange, 4> PackageHoldRanges(const Editor& ed) {
  using plcmap::AddressOf;
  using C = plcmap::DeviceClass;
  const DeviceSegment d1 = ed.model.SegD(1);
  // M0 up to the byte of S999, T246..T255, every counter value, and the
  // data registers from the first latched one to the model's last.
  return {{{plcmap::kRelayBits.first, AddressOf(C::Step, 999)},
           {AddressOf(C::TimerValue, 246), plcmap::kTimerValues.Last()},
           {plcmap::kCounterValues.first, plcmap::kCounterValues32.Last()},
           {AddressOf(C::DataRegister, d1.base), AddressOf(C::DataRegister, ed.model.intLastD()) + 1}}};
}

DataBankRange ParseDataBankRange(const QString& text, int32_t maxPage, int32_t& first, int32_t& last) {
  const QStringList parts = text.split(u'-');
  if (parts.size() != 2) return DataBankRange::Wrong;
  const auto whole = [](const QString& t) {
    const double v = vb::RoundHalfEven(vb::Val(t));
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
  };
  int32_t f = whole(parts[0]);
  int32_t l = whole(parts[1]);
  if (f < 0) f = 0;
  if (l > maxPage) l = maxPage;
  // A last page below the first would keep an older range without a word.
  if (l < f) return DataBankRange::Wrong;
  first = f;
  last = l;
  return DataBankRange::Ok;
}

QByteArray BuildPackageFile(const Editor& ed, const PackageExtras& extras) {
  const BackupPackageState& p = ed.pkg;
  binfile::Writer w(256 * 1024);

  // The head: version, layout, signature, model and firmware.
  w.Int32(p.lngVersion);
  w.Byte(0);
  w.Byte(8);
  w.Ascii("KelvoPLC");
  w.Int32(0);
  w.Int32(0);
  w.Int32(ed.model.lngPlcType);
  w.Int32(ed.link.intPlcVersion_PLC);
  w.Int32(ed.translate.lngRequiredFirmware);

  // The upload lock, with one more reserved Long when it is on. The package
  // stores its flags as 16-bit -1 / 0.
  w.Int16(vb::Bool(p.blnPkgUnUpload));
  w.Int16(0);
  if (p.blnPkgUnUpload) w.Int32(0);

  // Program and initialise flags, station, password.
  w.Int16(vb::Bool(p.blnPkgProgram));
  w.Int16(vb::Bool(p.blnPkgInitPlc));
  w.Int16(p.intStationNum);
  const QByteArray password = Password8(extras.password);
  const bool hasPassword = !extras.password.isEmpty() && !IsBlank(password);
  w.Int16(vb::Bool(hasPassword));
  if (hasPassword) w.Bytes(PkgPasswordPairs(password, ed.prog.intProgWords));

  // The upload lock again, two reserved Longs, the calendar and the second
  // port with its setting.
  w.Int16(vb::Bool(p.blnPkgUnUpload));
  w.Int32(0);
  w.Int32(0);
  w.Int16(vb::Bool(p.blnPkgCalendar));
  w.Int16(vb::Bool(p.blnPkgComExt));
  if (p.blnPkgComExt) w.Bytes(Port2Setting(ed.plcSettings.port2.strCommPort2Read));

  // The program words 0 to steps.
  const int32_t maxSteps = static_cast<int32_t>(ed.prog.intProgWords.size()) - 1;
  const int16_t steps = p.blnPkgProgram ? static_cast<int16_t>(std::clamp<int32_t>(ed.prog.intProgSteps, 0, maxSteps)) : 0;
  w.Int16(steps);
  if (p.blnPkgProgram)
    for (int i = 0; i <= steps; ++i) w.Int16(ed.prog.intProgWords[size_t(i)]);

  // File registers from D1000 and their packed formats.
  const int16_t units = ed.project.intFileRegUnits >= 0 && ed.project.intFileRegUnits <= kMaxFileRegUnits
                            ? ed.project.intFileRegUnits
                            : 0;
  w.Int16(units);
  if (units > 0) {
    for (int i = 0; i < units * kFileRegsPerUnit; ++i) {
      const size_t index = size_t(1000 + i);
      w.Int16(index < ed.project.FileRegs.size() ? ed.project.FileRegs[index].value : int16_t(0));
    }
    WriteBytes(w, ed.project.bytFileRegFormatBits, 0, units * kFormatBytesPerUnit);
  }

  // The hold area as four counted ranges of the PLC image.
  w.Int16(vb::Bool(p.blnPkgHoldArea));
  if (p.blnPkgHoldArea) {
    const auto ranges = PackageHoldRanges(ed);
    w.Int16(static_cast<int16_t>(ranges.size()));
    for (const PkgHoldRange& r : ranges) {
      w.Int32(r.first);
      w.Int32(r.last);
      WriteBytes(w, ed.link.bytPlcImage, r.first, r.last - r.first + 1);
    }
  }

  // The data bank: the pages first to last that the window read. This
  // version of the package stores its range as first and the page after the
  // last one (its readers take pages first..field - 1), so the field holds
  // last + 1 and no chosen page is left out.
  const qsizetype dbFrom = qsizetype(extras.lngDBFirstPage) * kDataBankPageBytes;
  const qsizetype dbCount = (qsizetype(extras.lngDBLastPage) - extras.lngDBFirstPage + 1) * kDataBankPageBytes;
  const bool dataBank = p.blnPkgDataBank && dbFrom >= 0 && dbCount >= 0 &&
                        dbFrom + dbCount <= static_cast<qsizetype>(ed.dataBank.bytDataBank.size());
  w.Int16(vb::Bool(dataBank));
  if (dataBank) {
    w.Int32(extras.lngDBFirstPage);
    w.Int32(extras.lngDBLastPage + 1);
    WriteBytes(w, ed.dataBank.bytDataBank, dbFrom, dbCount);
  }

  // The nickname block.
  const int16_t cnnCount = ed.cnn.intCnnCount;
  const bool nicknames = p.blnPkgNickname && cnnCount > 0 && cnnCount <= kPkgMaxCnnRecords;
  w.Int16(vb::Bool(nicknames));
  if (nicknames) {
    w.Int16(cnnCount);
    WriteBytes(w, ed.cnn.bytCnnBlock, 0, qsizetype(cnnCount) * kPkgCnnRecordBytes + 2);
  }

  // The net-comment block; a block without a record is left out.
  const int16_t cmtLength = ed.netComments.intNetCmtWritePos;
  const bool comments = p.blnPkgComments && cmtLength > kNetCmtFirstRecord && cmtLength <= kNetCmtBlockSize;
  w.Int16(vb::Bool(comments));
  if (comments) {
    w.Int16(cmtLength);
    WriteBytes(w, ed.netComments.bytNetCmtBlock, 0, cmtLength);
  }

  // The I/O module plan.
  w.Int16(vb::Bool(extras.moduleFlag));
  if (extras.moduleFlag) {
    w.Int16(static_cast<int16_t>(ed.plcSettings.udtModuleSlots.size()));
    for (const typModuleSlot& s : ed.plcSettings.udtModuleSlots) {
      w.Int16(s.intModule);
      w.Int16(s.intStartX);
      w.Int16(s.intStartY);
    }
  }
  return w.Take();
}

bool SavePackageFile(const QString& path, const QByteArray& data, QString* error) {
  return filesave::ReplaceFile(path, data, QString(), error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ResetPackageFlags(Editor& ed) {
  ed.pkg.blnPkgNickname = true;
  ed.pkg.blnPkgComments = true;
}
