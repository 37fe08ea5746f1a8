/*
 * Moves data between the editor's state and the frames of the PLC link, in both directions. For a
 * request, CommandData picks the data by command code and BuildCommandFrame wraps it; for a good
 * reply, DecodeReply picks the destination by the code echoed in it. Sector commands go on to
 * SectorContent and StoreSector, which find the buffer through the same range lookup, so a sector
 * is read from and written to the same place. Requests take the state as it stands at the call, so
 * callers fill it before they build a frame. No port is touched here.
 */
#include "editor/comm/commdata.h"

#include <QStringList>
#include <span>

#include "editor/core/areastate.h"
#include "editor/files/databankstate.h"
#include "protocol/commandcodec.h"
#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/programsectors.h"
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

QByteArray Word(int16_t v) { return Hex4OfInt(v).toLatin1(); }

// Reply word i (four hex digits from character 8 + 4i).
int16_t ReplyWord(const QByteArray& reply, int i) { return static_cast<int16_t>(ReplyField(reply, i, 4)); }

// The bounds are checked per byte, so a block that lies partly outside the buffer still stores the
// part inside. Page -1 of 128 bytes starts at -128, and each of its indexes, -128 to -1, is
// skipped.
void StoreBytes(std::span<uint8_t> buf, int64_t start, const QByteArray& reply, int count) {
  for (int i = 0; i < count; ++i) {
    const int64_t idx = start + i;
    if (idx >= 0 && idx < int64_t(buf.size())) buf[size_t(idx)] = ByteOfReply(reply, i);
  }
}

}  // namespace

// Copies field by field, as StoreFileRegSetting does the other way. A new field has to be added to
// both, or it is lost when sector 367 is sent or stored.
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

// Gives a sector's content as hex text. A sector in no range gives empty text, so the write
// request then carries no content. The index at counts elements of the area's own buffer: words
// for program and registers, bytes for the byte blocks.
QByteArray SectorContent(Editor& ed, int sector) {
  const SectorRange* r = FindSectorRange(sector);
  if (!r) return QByteArray();
  const int64_t at = SectorFirstIndex(*r, sector);
  switch (r->area) {
    case SectorArea::ProgramWords: return SectorHexOfWords(ed.prog.intProgWords, at, -1);
    case SectorArea::FileRegisters: {
      std::vector<int16_t> values;
      values.reserve(kSectorWords);
      // The registers are structs, so their values are first gathered into a plain word list; that
      // list begins at the sector, hence offset 0 below. Indexes past the table get -1, which is
      // FFFF as a word, the same filler the program words use.
      for (int i = 0; i < kSectorWords; ++i) {
        const int64_t idx = at + i;
        values.push_back(idx < int64_t(ed.project.FileRegs.size()) ? ed.project.FileRegs[size_t(idx)].value : int16_t(-1));
      }
      return SectorHexOfWords(values, 0, -1);
    }
    case SectorArea::FileRegSetting: return PackFileRegSetting(FileRegSettingOf(ed.areas));
    case SectorArea::FileRegFormats: return SectorHexOfBytes(ed.project.bytFileRegFormatBits, at, 0xFF);
    case SectorArea::Nicknames: return SectorHexOfBytes(ed.cnn.bytCnnBlock, at, 0xFF);
    case SectorArea::NetComments: return SectorHexOfBytes(ed.netComments.bytNetCmtBlock, at, 0xFF);
    case SectorArea::UsedSectorMap: {
      QByteArray out;
      // The map holds each byte in a 16-bit entry; the mask keeps the low byte, so an entry gives
      // two hex digits.
      for (int16_t v : ed.comm.intUsedSectorMap) out += Hex2OfByte(static_cast<uint8_t>(v & 0xFF)).toLatin1();
      return out;
    }
  }
  return QByteArray();
}

// The reverse of SectorContent: a new area needs a case in both. A sector in no range is dropped
// without a sign to the caller.
void StoreSector(Editor& ed, int sector, const QByteArray& reply) {
  const SectorRange* r = FindSectorRange(sector);
  if (!r) return;
  const int64_t at = SectorFirstIndex(*r, sector);
  switch (r->area) {
    case SectorArea::ProgramWords: {
      std::vector<int16_t>& words = ed.prog.intProgWords;
      for (int i = 0; i < kSectorWords; ++i)
        if (at + i < int64_t(words.size())) words[size_t(at + i)] = ReplyWord(reply, i);
      break;
    }
    case SectorArea::FileRegisters: {
      // The table ends at D8064: of sector 366 only the entries inside it.
      std::vector<typFileReg>& regs = ed.project.FileRegs;
      for (int i = 0; i < kSectorWords; ++i)
        if (at + i < int64_t(regs.size())) regs[size_t(at + i)].value = ReplyWord(reply, i);
      break;
    }
    case SectorArea::FileRegSetting: StoreFileRegSetting(ed.areas, UnpackFileRegSetting(reply)); break;
    case SectorArea::FileRegFormats: StoreBytes(ed.project.bytFileRegFormatBits, at, reply, kSectorBytes); break;
    case SectorArea::Nicknames: StoreBytes(ed.cnn.bytCnnBlock, at, reply, kSectorBytes); break;
    case SectorArea::NetComments: StoreBytes(ed.netComments.bytNetCmtBlock, at, reply, kSectorBytes); break;
    case SectorArea::UsedSectorMap:
      // The map is a fixed array of 128 entries indexed without a check, so kSectorBytes must not
      // exceed that size.
      for (int i = 0; i < kSectorBytes; ++i) ed.comm.intUsedSectorMap[size_t(i)] = ByteOfReply(reply, i);
      break;
  }
}

}  // namespace

void InitCommChars(Editor& ed) {
  CommState& c = ed.comm;
  c.strSTX = QByteArray(1, kSTX);
  c.strETX = QByteArray(1, kETX);
  c.strACK = QByteArray(1, kACK);
  c.strNAK = QByteArray(1, kNAK);
  // Until this flag is set, Handle_CommErr shows no message except for a missing response on a
  // link that is not serial.
  c.blnCommCharsReady = true;
}

QByteArray CurrentPgmConfigRecord(Editor& ed) {
  // The editor's version as "major.minor.revision".
  const QStringList v = ProgramVersionText().split(u'.');
  // QStringList::value gives an empty string for a missing part, and toInt turns that into 0:
  // "1.73" gives 1, 73 and 0.
  const int major = v.value(0).toInt();
  const int minor = v.value(1).toInt();
  const int revision = v.value(2).toInt();
  // The checksum is taken from the program at this moment, so the program must not change between
  // the sending of its sectors and this record.
  const QByteArray checksum = ProgramChecksum(ed.prog.intProgWords, ed.prog.intProgSteps);
  return PgmConfigRecord(checksum, major, minor, revision, ed.project.blnUnUpload);
}

// Codes that take no data and codes that are unknown both end at the empty return, so a mistyped
// code shows up only as a frame without data.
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
    return NumberedBlockData(arg1, SectorHexOfBytes(ed.dataBank.bytDataBank, int64_t(arg1) * kSectorBytes, 0xFF));
  if (code == csSysPgm_Block) return NumberedBlockData(arg1, SectorHexOfBytes(ed.plcSettings.bytSysPgm, int64_t(arg1) * kSectorBytes, 0xFF));
  if (code == csUserPgmSectorWrite) return NumberedBlockData(arg1, SectorContent(ed, arg1));
  // The layout is the area code, the sector number as four hex digits, then the content. The
  // sector counts straight from the start of the program words, without the range lookup of the
  // ordinary sector write.
  if (code == csPgm3rdSectorWrite)
    return c.strCode3rd + Word(arg1) + SectorHexOfWords(ed.prog.intProgWords, int64_t(arg1) * kSectorWords, -1);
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

// Fills plcSettings.port2 only; strCommPort2Setting, which the write command sends, stays as it
// was.
int16_t DecodePort2Reply(Editor& ed, const QByteArray& reply) {
  return static_cast<int16_t>(DecodeCommPort2(Port2TextOfReply(reply), ed.plcSettings.port2));
}

// Dispatches on the code in the reply, but takes the page, sector and byte count from the
// arguments. They must belong to the request that this reply answers, or the data land in the
// wrong place.
DecodedReply DecodeReply(Editor& ed, const QByteArray& reply, int16_t arg1, int16_t arg2) {
  CommState& c = ed.comm;
  const QByteArray code = reply.mid(3, 2);
  if (code == csStatus_Read) {
    c.intPlcStatus = StatusOfReply(reply);
  } else if (code == csPgmConfig_Read) {
    c.strPlcPgmConfig = reply.mid(7);
  } else if (code == csFileRegUnits_Read) {
    ed.project.intFileRegUnits = static_cast<int16_t>(FileRegUnitsOfReply(reply));
  } else if (code == csIO_ConfigRead_User || code == csIO_Config_Read_Plc) {
    // Both module reads fill the same slots that the module write sends, so a read replaces a plan
    // that was being edited.
    for (int k = 0; k < kModuleSlots; ++k) {
      typModuleSlot& s = ed.plcSettings.udtModuleSlots[size_t(k)];
      const ModuleFields f = ModuleOfReply(reply, k);
      s.intModule = static_cast<int16_t>(f.module);
      s.intStartX = static_cast<int16_t>(f.first);
      s.intStartY = static_cast<int16_t>(f.second);
    }
  } else if (code == cs2ndCommPort_Read) {
    return DecodedReply{DecodePort2Reply(ed, reply), {}};
  } else if (code == csCP1StNo_Read) {
    c.strCP1StNo = StationOfReply(reply);
  } else if (code == csRTC_Read) {
    // The PLC's clock goes to the link state, apart from the plcSettings clock that the write
    // sends, so reading does not disturb a time waiting to be written. The first port's station is
    // likewise kept apart from the new one.
    const ClockFields clock = ClockOfReply(reply);
    c.intPlcRTC_Year = static_cast<int16_t>(clock.year);
    c.intPlcRTC_Month = static_cast<int16_t>(clock.month);
    c.intPlcRTC_Day = static_cast<int16_t>(clock.day);
    c.intPlcRTC_Hour = static_cast<int16_t>(clock.hour);
    c.intPlcRTC_Minute = static_cast<int16_t>(clock.minute);
    c.intPlcRTC_Second = static_cast<int16_t>(clock.second);
    c.intPlcRTC_Weekday = static_cast<int16_t>(clock.weekday);
  } else if (code == csDataBank_Read) {
    // CommandData places the page it writes at arg1 times kSectorBytes; the 128 here has to match
    // it, or a page would be read into another place than it is written from. Page 3 starts at
    // byte 384.
    StoreBytes(ed.dataBank.bytDataBank, int64_t(arg1) * 128, reply, 128);
  } else if (code == csUserPgmSectorRead) {
    StoreSector(ed, arg1, reply);
  } else if (code == csCopyPlcPgm__MP_PLC) {
    // The three memory pack commands store nothing; a good reply is itself the success, and the
    // user is told of it here.
    ShowMessage(GetResText(kTextMemoryPackToPlcOk), msgbox::Information, QString());
  } else if (code == csCopyPlcPgm__PLC_MP) {
    ShowMessage(GetResText(kTextPlcToMemoryPackOk), msgbox::Information, QString());
  } else if (code == csCmprPlcPgm__PLC_MP) {
    ShowMessage(GetResText(kTextMemoryPackCompareOk), msgbox::Information, QString());
  } else if (code == csMemRead) {
    // Memory bytes are handed back to the caller and not stored in the editor.
    return DecodedReply{0, BytesOfReply(reply, arg2)};
  }
  return {};
}
