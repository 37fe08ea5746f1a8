#include "editor/comm/commdata.h"

#include <QStringList>
#include <span>

#include "editor/core/areastate.h"
#include "editor/files/databankstate.h"
#include "protocol/commandcodec.h"
#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "protocol/port2setting.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/netcomment.h"
#include "editor/files/plcsettingsstate.h"
#include "platform/messagebox.h"

namespace {

// Two hex digits per byte of buf[start .. start + count - 1]; bytes outside
// the buffer go out as FF.
QByteArray HexOfRange(std::span<const uint8_t> buf, int64_t start, int count) {
  QByteArray out;
  out.reserve(count * 2);
  for (int i = 0; i < count; ++i) {
    const int64_t idx = start + i;
    const uint8_t b = (idx >= 0 && idx < int64_t(buf.size())) ? buf[size_t(idx)] : uint8_t(0xFF);
    out += Hex2OfByte(b).toLatin1();
  }
  return out;
}

QByteArray HexOfProgWords(const std::vector<int16_t>& words, int64_t start, int count) {
  QByteArray out;
  out.reserve(count * 4);
  for (int i = 0; i < count; ++i) {
    const int64_t idx = start + i;
    const int16_t w = (idx >= 0 && idx < int64_t(words.size())) ? words[size_t(idx)] : int16_t(-1);
    out += Hex4OfInt(w).toLatin1();
  }
  return out;
}

QByteArray Word(int16_t v) { return Hex4OfInt(v).toLatin1(); }

// Reply word i (four hex digits from character 8 + 4i).
int16_t ReplyWord(const QByteArray& reply, int i) { return static_cast<int16_t>(ReplyField(reply, i, 4)); }

void StoreBytes(std::span<uint8_t> buf, int64_t start, const QByteArray& reply, int count) {
  for (int i = 0; i < count; ++i) {
    const int64_t idx = start + i;
    if (idx >= 0 && idx < int64_t(buf.size())) buf[size_t(idx)] = ByteOfReply(reply, i);
  }
}

}  // namespace

FileRegSetting FileRegSettingOf(const PlcAreaState& m) {
  FileRegSetting s;
  s.intBmpUsed = m.intBmpUsed;
  s.intBmpArea[0] = m.intBmpArea[0];
  s.intBmpArea[1] = m.intBmpArea[1];
  s.intCommTabUsed = m.intCommTabUsed;
  s.intCommTabInst = m.intCommTabInst;
  s.intCommTabStart = m.intCommTabStart;
  s.intCommTabLen = m.intCommTabLen;
  return s;
}

void StoreFileRegSetting(PlcAreaState& m, const FileRegSetting& s) {
  m.intBmpUsed = s.intBmpUsed;
  m.intBmpArea = {s.intBmpArea[0], s.intBmpArea[1]};
  m.intCommTabUsed = s.intCommTabUsed;
  m.intCommTabInst = s.intCommTabInst;
  m.intCommTabStart = s.intCommTabStart;
  m.intCommTabLen = s.intCommTabLen;
}

namespace {

QByteArray SectorContent(Editor& ed, int sector) {
  if (sector >= 0 && sector <= 255) return HexOfProgWords(ed.prog.intProgWords, int64_t(sector) * 64, 64);
  if (sector >= 256 && sector <= 366) {
    QByteArray out;
    const int64_t base = int64_t(sector - 256) * 64 + 1000;
    for (int i = 0; i < 64; ++i) {
      const int64_t idx = base + i;
      out += Word(idx < int64_t(ed.project.FileRegs.size()) ? ed.project.FileRegs[size_t(idx)].value : int16_t(-1));
    }
    return out;
  }
  if (sector == kFileRegSettingSector) return PackFileRegSetting(FileRegSettingOf(ed.areas));
  if (sector >= 368 && sector <= 383)
    return HexOfRange(ed.project.bytFileRegFormatBits, int64_t(sector - 368) * 128, 128);
  if (sector >= 384 && sector <= 767) return HexOfRange(ed.cnn.bytCnnBlock, int64_t(sector - 384) * 128, 128);
  if (sector >= 768 && sector <= 927) return HexOfRange(ed.netComments.bytNetCmtBlock, int64_t(sector - 768) * 128, 128);
  if (sector == kUsedSectorMapSector) {
    QByteArray out;
    for (int16_t v : ed.comm.intUsedSectorMap) out += Hex2OfByte(static_cast<uint8_t>(v & 0xFF)).toLatin1();
    return out;
  }
  return QByteArray();
}

void StoreSector(Editor& ed, int sector, const QByteArray& reply) {
  if (sector >= 0 && sector <= 255) {
    std::vector<int16_t>& words = ed.prog.intProgWords;
    for (int i = 0; i < 64; ++i) {
      const size_t idx = size_t(sector) * 64 + size_t(i);
      if (idx < words.size()) words[idx] = ReplyWord(reply, i);
    }
  } else if (sector >= 256 && sector <= 366) {
    // The table ends at D8064: of sector 366 only the entries inside it.
    const size_t base = size_t(sector - 256) * 64 + 1000;
    std::vector<typFileReg>& regs = ed.project.FileRegs;
    for (int i = 0; i < 64; ++i)
      if (base + size_t(i) < regs.size()) regs[base + size_t(i)].value = ReplyWord(reply, i);
  } else if (sector == kFileRegSettingSector) {
    StoreFileRegSetting(ed.areas, UnpackFileRegSetting(reply));
  } else if (sector >= 368 && sector <= 383) {
    StoreBytes(ed.project.bytFileRegFormatBits, int64_t(sector - 368) * 128, reply, 128);
  } else if (sector >= 384 && sector <= 767) {
    StoreBytes(ed.cnn.bytCnnBlock, int64_t(sector - 384) * 128, reply, 128);
  } else if (sector >= 768 && sector <= 927) {
    StoreBytes(ed.netComments.bytNetCmtBlock, int64_t(sector - 768) * 128, reply, 128);
  } else if (sector == kUsedSectorMapSector) {
    for (int i = 0; i < 128; ++i) ed.comm.intUsedSectorMap[size_t(i)] = ByteOfReply(reply, i);
  }
}

}  // namespace

void InitCommChars(Editor& ed) {
  CommState& c = ed.comm;
  c.strSTX = QByteArray(1, kSTX);
  c.strETX = QByteArray(1, kETX);
  c.strACK = QByteArray(1, kACK);
  c.strNAK = QByteArray(1, kNAK);
  c.blnCommCharsReady = true;
}

QByteArray CurrentPgmConfigRecord(Editor& ed) {
  // The editor's version as "major.minor.revision".
  const QStringList v = ProgramVersionText().split(u'.');
  const int major = v.value(0).toInt();
  const int minor = v.value(1).toInt();
  const int revision = v.value(2).toInt();
  const QByteArray checksum = ProgramChecksum(ed.prog.intProgWords, ed.prog.intProgSteps);
  return PgmConfigRecord(checksum, major, minor, revision, ed.project.blnUnUpload);
}

QByteArray CommandData(Editor& ed, const QByteArray& code, int16_t arg1, int16_t arg2, const QByteArray& writeData) {
  const CommState& c = ed.comm;
  if (code == csPgmConfig_Write) return CurrentPgmConfigRecord(ed);
  if (code == csFileRegUnits_Write) return FileRegUnitsData(ed.project.intFileRegUnits);
  if (code == csIO_ConfigWrite) {
    std::vector<ModuleFields> plan;
    for (const typModuleSlot& s : ed.plcSettings.udtModuleSlots) plan.push_back({s.intModule, s.intStartX, s.intStartY});
    return ModulesData(plan);
  }
  if (code == cs2ndCommPort_Write) return ed.plcSettings.strCommPort2Setting;
  if (code == csCP1StNo_Write) return c.strCP1StNoNew;
  if (code == csRTC_Write) {
    const PlcSettingsState& s = ed.plcSettings;
    return ClockData({s.intRTC_Year, s.intRTC_Month, s.intRTC_Day, s.intRTC_Hour, s.intRTC_Minute, s.intRTC_Second,
                      s.intRTC_Weekday});
  }
  if (code == csDataBank_Read || code == csUserPgmSectorRead) return NumberData(arg1);
  if (code == csDataBank_Write)
    return NumberedBlockData(arg1, HexOfRange(ed.dataBank.bytDataBank, int64_t(arg1) * 128, 128));
  if (code == csSysPgm_Block) return NumberedBlockData(arg1, HexOfRange(ed.plcSettings.bytSysPgm, int64_t(arg1) * 128, 128));
  if (code == csUserPgmSectorWrite) return NumberedBlockData(arg1, SectorContent(ed, arg1));
  if (code == csPgm3rdSectorWrite)
    return c.strCode3rd + Word(arg1) + HexOfProgWords(ed.prog.intProgWords, int64_t(arg1) * 64, 64);
  if (code == csMemRead) return MemReadData(arg1, arg2);
  if (code == csMemWrite) return MemWriteData(arg1, arg2, writeData);
  if (code == csForceRelease || code == csForceOn || code == csForceOff) return NumberData(arg1);
  if (code == csChkPSW || code == csPgmPSW_Write || code == csChkPSW_PLC) return ed.plcSettings.strPlcPassword;
  return QByteArray();
}

QByteArray BuildCommandFrame(Editor& ed, const QString& station, const QString& code, int16_t arg1, int16_t arg2,
                             const QByteArray& writeData) {
  const QByteArray cmd = code.toLatin1();
  return BuildCommandFrame(station.toLatin1(), cmd, CommandData(ed, cmd, arg1, arg2, writeData));
}

void DecodePort2Reply(Editor& ed, const QByteArray& reply) {
  const int code = DecodeCommPort2(Port2TextOfReply(reply), ed.plcSettings.port2);
  if (code != 0) ed.comm.intCommErr = static_cast<int16_t>(code);
}

std::vector<uint8_t> DecodeReply(Editor& ed, const QByteArray& reply, int16_t arg1, int16_t arg2) {
  CommState& c = ed.comm;
  const QByteArray code = reply.mid(3, 2);
  if (code == csStatus_Read) {
    c.intPlcStatus = StatusOfReply(reply);
  } else if (code == csPgmConfig_Read) {
    c.strPlcPgmConfig = reply.mid(7);
  } else if (code == csFileRegUnits_Read) {
    ed.project.intFileRegUnits = static_cast<int16_t>(FileRegUnitsOfReply(reply));
  } else if (code == csIO_ConfigRead_User || code == csIO_Config_Read_Plc) {
    for (int k = 0; k < kModuleSlots; ++k) {
      typModuleSlot& s = ed.plcSettings.udtModuleSlots[size_t(k)];
      const ModuleFields f = ModuleOfReply(reply, k);
      s.intModule = static_cast<int16_t>(f.module);
      s.intStartX = static_cast<int16_t>(f.first);
      s.intStartY = static_cast<int16_t>(f.second);
    }
  } else if (code == cs2ndCommPort_Read) {
    DecodePort2Reply(ed, reply);
  } else if (code == csCP1StNo_Read) {
    c.strCP1StNo = StationOfReply(reply);
  } else if (code == csRTC_Read) {
    const ClockFields clock = ClockOfReply(reply);
    c.intPlcRTC_Year = static_cast<int16_t>(clock.year);
    c.intPlcRTC_Month = static_cast<int16_t>(clock.month);
    c.intPlcRTC_Day = static_cast<int16_t>(clock.day);
    c.intPlcRTC_Hour = static_cast<int16_t>(clock.hour);
    c.intPlcRTC_Minute = static_cast<int16_t>(clock.minute);
    c.intPlcRTC_Second = static_cast<int16_t>(clock.second);
    c.intPlcRTC_Weekday = static_cast<int16_t>(clock.weekday);
  } else if (code == csDataBank_Read) {
    StoreBytes(ed.dataBank.bytDataBank, int64_t(arg1) * 128, reply, 128);
  } else if (code == csUserPgmSectorRead) {
    StoreSector(ed, arg1, reply);
  } else if (code == csCopyPlcPgm__MP_PLC) {
    ShowMessage(GetResText(kTextMemoryPackToPlcOk), msgbox::Information, QString());
  } else if (code == csCopyPlcPgm__PLC_MP) {
    ShowMessage(GetResText(kTextPlcToMemoryPackOk), msgbox::Information, QString());
  } else if (code == csCmprPlcPgm__PLC_MP) {
    ShowMessage(GetResText(kTextMemoryPackCompareOk), msgbox::Information, QString());
  } else if (code == csMemRead) {
    return BytesOfReply(reply, arg2);
  }
  return {};
}
