#include "editor/files/ilfile.h"

#include <QFile>
#include <algorithm>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/files/binfile.h"
#include "editor/files/cnnblock.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/fileregformat.h"
#include "platform/filesave.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/disasm.h"
#include "editor/instructions/netcomment.h"
#include "editor/files/recentfiles.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"
#include "editor/core/roles.h"
#include "editor/core/textids.h"
#include "editor/files/roles.h"
#include "editor/translate/translatestate.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

constexpr char kTagHeader[] = "Quarnel ";
constexpr char kTagProgram[] = "Area_IL ";
constexpr char kTagFileRegs[] = "Area_FR ";
constexpr char kTagNicknames[] = "Area_CN ";
constexpr char kTagNetComments[] = "Area_NC ";
constexpr char kTagEnd[] = "AreaEnd ";

// Bytes of the header after its tag: two Longs, four Integers, two Longs.
constexpr int kHeaderBytes = 4 + 4 + 2 + 2 + 2 + 2 + 4 + 4;

// The language the file records: the project's, else the interface's.
int32_t FileLcid(const Editor& ed) {
  return ed.project.lngProjectLcid != 0 ? ed.project.lngProjectLcid : ed.start.lngUiLcid;
}

// The nicknames and net comments of a file are bytes of the code page of the
// language the file records, whatever the interface's code page is. The
// procedures that turn them into bytes and back work in the current code
// page; this keeps the file's in force around them.
class FileCodePage {
 public:
  explicit FileCodePage(ansi::CodePage cp) : previous_(ansi::Current()) { ansi::SetCurrent(cp); }
  ~FileCodePage() { ansi::SetCurrent(previous_); }
  FileCodePage(const FileCodePage&) = delete;
  FileCodePage& operator=(const FileCodePage&) = delete;

 private:
  ansi::CodePage previous_;
};

// The net-comment block in code page cp. The translation stored the texts in
// the current code page, where a character of another script may have
// become "?"; the texts themselves are still in the CMT lines of the
// instruction list that the same translation wrote. When those lines match
// the block record for record, the records are written anew from them in cp
// (each keeps its step); otherwise, or when the block would no longer fit,
// the block is taken as it is.
QByteArray NetCommentsInCodePage(const Editor& ed, ansi::CodePage cp) {
  const QByteArray block = NetCommentBlockBytes(ed.netComments);
  if (cp == ansi::Current()) return block;

  QStringList texts;
  for (const QString& line : ed.prog.strILLines) {
    if (line.isEmpty()) break;
    if (line.startsWith(kCmtLinePrefix)) texts << line.mid(kCmtLinePrefix.size());
  }
  struct Record {
    QByteArray step;
    QByteArray text;
  };
  std::vector<Record> records;
  for (int p = kNetCmtFirstRecord; p < block.size();) {
    if (p + kNetCmtRecordHead > block.size()) return block;
    const int n = static_cast<uint8_t>(block[p + 2]);
    if (p + kNetCmtRecordHead + n > block.size()) return block;
    records.push_back({block.mid(p, 2), block.mid(p + kNetCmtRecordHead, n)});
    p += kNetCmtRecordHead + n;
  }
  if (records.size() != static_cast<size_t>(texts.size())) return block;
  for (size_t k = 0; k < records.size(); ++k)
    if (NetCommentTextBytes(texts[static_cast<qsizetype>(k)]) != records[k].text) return block;

  QByteArray out(kNetCmtFirstRecord, '\0');
  {
    FileCodePage scope(cp);
    for (size_t k = 0; k < records.size(); ++k) {
      const QByteArray text = NetCommentTextBytes(texts[static_cast<qsizetype>(k)]);
      out += records[k].step;
      out += static_cast<char>(text.size());
      out += text;
    }
  }
  if (out.size() > kNetCmtBlockSize) return block;
  out[0] = static_cast<char>(out.size() >> 8);
  out[1] = static_cast<char>(out.size() & 0xFF);
  return out;
}

void ReportFileError(Editor& ed, int32_t number, const QString& description, const QString& path) {
  ed.err.strErrModule = QStringLiteral("modFileAccess");
  ed.err.strErrProc = QStringLiteral("OpenFileIL");
  RaiseRuntimeError(ed, number, description);
  ReportError(ed, path, QString());
  ClearRuntimeError(ed);
}

}  // namespace

uint16_t IlWordKey(int32_t n, int32_t i) {
  // A mixing of the step count and the word's index: a different key for
  // every word of a program, the same in the writer and the reader.
  uint32_t s = static_cast<uint32_t>(n) * 0x9E3779B1u ^ 0x5A17C3E5u;
  s += static_cast<uint32_t>(i) * 0x7F4A7C15u;
  s ^= s >> 15;
  s *= 0x2C1B3C6Du;
  s ^= s >> 12;
  return static_cast<uint16_t>(s ^ (s >> 16));
}

QString IlVersionText(int major, int minor, int revision) {
  return QString::number(major) + Hex2OfByte(static_cast<uint8_t>(minor)) + Hex2OfByte(static_cast<uint8_t>(revision));
}

int32_t IlVersionNumber(int major, int minor, int revision) {
  // Hex digits with a letter end the number where they begin (Val).
  const double v = vb::Val(IlVersionText(major, minor, revision));
  return v > 2147483647.0 ? 0 : static_cast<int32_t>(v);
}

int32_t IlVersionNumber() {
  const QStringList v = ProgramVersionText().split(u'.');
  return IlVersionNumber(v.value(0).toInt(), v.value(1).toInt(), v.value(2).toInt());
}

IlRead ParseIlFile(const QByteArray& data, IlFileContents& out, QString* why) {
  out = IlFileContents{};
  binfile::Reader r(data);
  auto damaged = [&](const QString& reason) {
    if (why) *why = reason;
    return IlRead::Damaged;
  };
  const QString cut = QStringLiteral("The file ends inside the section %1.");
  for (;;) {
    // The end of the data before the end tag: no further tag to read.
    if (r.Remaining() < kIlTagBytes) return IlRead::NoEnd;
    const QByteArray tag = r.Bytes(kIlTagBytes);
    if (tag == kTagHeader) {
      if (r.Remaining() < kHeaderBytes) return damaged(cut.arg(QLatin1String(tag)));
      out.hasHeader = true;
      out.version = r.Int32();
      out.model = r.Int32();
      out.plcFirmware = r.Int16();
      out.requiredFirmware = r.Int16();
      out.upLoadLock = r.Int16();
      r.Int16();
      out.lcid = r.Int32();
      r.Int32();
    } else if (tag == kTagProgram) {
      if (r.Remaining() < 4) return damaged(cut.arg(QLatin1String(tag)));
      const int32_t n = r.Int32();
      if (n < 0 || n > kIlMaxSteps)
        return damaged(QStringLiteral("The program holds %1 steps; at most %2 fit.").arg(n).arg(kIlMaxSteps));
      out.hasProgram = true;
      out.steps = n;
      out.words.clear();
      if (n > 0) {
        if (r.Remaining() < 2 * (static_cast<qsizetype>(n) + 1)) return damaged(cut.arg(QLatin1String(tag)));
        out.words.resize(static_cast<size_t>(n) + 1);
        for (int32_t i = 0; i <= n; ++i)
          out.words[static_cast<size_t>(i)] = static_cast<int16_t>(static_cast<uint16_t>(r.Int16()) ^ IlWordKey(n, i));
      }
    } else if (tag == kTagFileRegs) {
      if (r.Remaining() < 2) return damaged(cut.arg(QLatin1String(tag)));
      const int16_t units = r.Int16();
      if (units < 0 || units > kFileRegMaxUnits)
        return damaged(
            QStringLiteral("The file holds %1 file-register units; at most %2 fit.").arg(units).arg(kFileRegMaxUnits));
      out.hasFileRegs = true;
      out.fileRegUnits = units;
      out.fileRegValues.clear();
      out.fileRegFormats.clear();
      if (units > 0) {
        const int values = units * kFileRegUnitSize;
        const int formats = units * kFileRegUnitBytes;
        if (r.Remaining() < 2 * values + formats) return damaged(cut.arg(QLatin1String(tag)));
        out.fileRegValues.resize(static_cast<size_t>(values));
        for (int i = 0; i < values; ++i) out.fileRegValues[static_cast<size_t>(i)] = r.Int16();
        out.fileRegFormats = r.Bytes(formats);
      }
    } else if (tag == kTagNicknames) {
      if (r.Remaining() < 2) return damaged(cut.arg(QLatin1String(tag)));
      const int16_t count = r.Int16();
      if (!IsValidCnnCount(count))
        return damaged(
            QStringLiteral("The file holds %1 nicknames; at most %2 fit.").arg(count).arg(kCnnMaxRecords));
      out.hasNicknames = true;
      out.nicknameCount = count;
      out.nicknameBlock.clear();
      if (count != 0) {
        const int bytes = count * kCnnRecordBytes + 2;
        if (r.Remaining() < bytes) return damaged(cut.arg(QLatin1String(tag)));
        out.nicknameBlock = r.Bytes(bytes);
      }
    } else if (tag == kTagNetComments) {
      if (r.Remaining() < 2) return damaged(cut.arg(QLatin1String(tag)));
      const int16_t length = r.Int16();
      if (length != 0 && !IsValidNetCommentEnd(length))
        return damaged(QStringLiteral("The net comments take %1 bytes; %2 to %3 fit.")
                           .arg(length)
                           .arg(kNetCmtFirstRecord)
                           .arg(kNetCmtBlockSize));
      out.hasNetComments = true;
      out.netCommentLength = length;
      out.netCommentBlock.clear();
      if (length != 0) {
        if (r.Remaining() < length) return damaged(cut.arg(QLatin1String(tag)));
        out.netCommentBlock = r.Bytes(length);
      }
    } else if (tag == kTagEnd) {
      return IlRead::Ok;
    } else {
      return IlRead::NoEnd;
    }
  }
}

QByteArray WriteIlFile(Editor& ed) {
  const ansi::CodePage cp = ansi::CodePageForLcid(FileLcid(ed));
  {
    FileCodePage scope(cp);
    PackNicknames(ed);
  }
  binfile::Writer w(64 * 1024);

  w.Ascii(kTagHeader);
  w.Int32(IlVersionNumber());
  w.Int32(ed.model.lngPlcType);
  w.Int16(ed.link.intPlcVersion_PLC);
  w.Int16(static_cast<int16_t>(ed.translate.lngRequiredFirmware));
  w.Int16(vb::Bool(ed.project.blnUnUpload));  // the file stores the lock as -1 / 0
  w.Int16(0);
  w.Int32(FileLcid(ed));
  w.Int32(0);

  w.Ascii(kTagProgram);
  const int32_t n = std::clamp<int32_t>(ed.prog.intProgSteps, 0, kIlMaxSteps);
  w.Int32(n);
  if (n > 0)
    for (int32_t i = 0; i <= n; ++i)
      w.Int16(static_cast<int16_t>(static_cast<uint16_t>(ed.prog.intProgWords[static_cast<size_t>(i)]) ^ IlWordKey(n, i)));

  w.Ascii(kTagFileRegs);
  const int units = FileRegUnitsInUse(ed.project);
  w.Int16(static_cast<int16_t>(units));
  if (units > 0) {
    const auto& regs = ed.project.FileRegs;
    for (int i = 0; i < units * kFileRegUnitSize; ++i) w.Int16(regs[static_cast<size_t>(kFileRegFirst + i)].value);
    const auto& bits = ed.project.bytFileRegFormatBits;
    for (int i = 0; i < units * kFileRegUnitBytes; ++i) w.Byte(bits[static_cast<size_t>(i)]);
  }

  w.Ascii(kTagNicknames);
  w.Int16(ed.cnn.intCnnCount);
  if (ed.cnn.intCnnCount != 0) w.Bytes(CnnBlockBytes(ed));

  w.Ascii(kTagNetComments);
  const QByteArray netComments = NetCommentsInCodePage(ed, cp);
  w.Int16(static_cast<int16_t>(netComments.size()));
  if (!netComments.isEmpty()) w.Bytes(netComments);

  w.Ascii(kTagEnd);
  return w.Take();
}

void StoreIlFile(Editor& ed, const IlFileContents& c) {
  if (c.hasHeader) {
    ed.model.lngPlcType = c.model;
    ed.link.intPlcVersion_PLC = c.plcFirmware;
    ed.translate.lngRequiredFirmware = c.requiredFirmware;
    ed.project.blnUnUpload = c.upLoadLock != 0;
    ed.project.lngProjectLcid = c.lcid;
  }
  if (c.hasProgram) {
    ed.prog.intProgSteps = static_cast<int16_t>(std::min<int32_t>(c.steps, 32767));
    const size_t words = std::min(c.words.size(), ed.prog.intProgWords.size());
    std::copy_n(c.words.begin(), words, ed.prog.intProgWords.begin());
  }
  if (c.hasFileRegs) {
    ed.project.intFileRegUnits = c.fileRegUnits;
    for (size_t i = 0; i < c.fileRegValues.size(); ++i) {
      const size_t index = static_cast<size_t>(kFileRegFirst) + i;
      if (index < ed.project.FileRegs.size()) ed.project.FileRegs[index].value = c.fileRegValues[i];
    }
    const qsizetype formats = std::min<qsizetype>(c.fileRegFormats.size(), ed.project.bytFileRegFormatBits.size());
    for (qsizetype i = 0; i < formats; ++i)
      ed.project.bytFileRegFormatBits[static_cast<size_t>(i)] = static_cast<uint8_t>(c.fileRegFormats[i]);
  }
  if (c.hasNicknames) {
    if (c.nicknameCount == 0)
      ed.cnn.intCnnCount = 0;
    else
      LoadCnnBlock(ed, c.nicknameCount, c.nicknameBlock);
  }
  if (c.hasNetComments) {
    if (c.netCommentLength == 0)
      ClearNetCommentBlock(ed.netComments);
    else
      LoadNetCommentBlock(ed.netComments, c.netCommentLength, c.netCommentBlock);
  }
}

bool blnSaveFileIL(Editor& ed, const QString& path) {
  const QByteArray data = WriteIlFile(ed);
  QString error;
  if (filesave::ReplaceFile(path, data, QString(), &error)) return true;
  ShowMessage(error + QStringLiteral(" (") + path + QStringLiteral(")"), msgbox::Exclamation, QString());
  return false;
}

bool OpenFileIL(Editor& ed, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ReportFileError(ed, f.exists() ? 75 : 53, f.errorString(), path);
    return false;
  }
  const QByteArray data = f.readAll();
  f.close();

  // The whole file is read and checked before anything of the open project
  // is cleared.
  IlFileContents c;
  QString why;
  const IlRead read = ParseIlFile(data, c, &why);
  if (read == IlRead::NoEnd) {
    ShowMessage(GetResText(kTextWrongFile), msgbox::Exclamation, QString());
    return false;
  }
  if (read == IlRead::Damaged) {
    ReportFileError(ed, 9, why, path);
    return false;
  }

  // The texts are in the code page of the language the file records;
  // without one, in the open project's, which the file then takes on.
  const int32_t lcid = c.hasHeader && c.lcid != 0 ? c.lcid : FileLcid(ed);

  ed.ladder.intLadderLength = 0;
  ClearProgramWords(ed);
  ClearCompDatabase(ed);
  ClearNetCommentBlock(ed.netComments);
  ClearLadderGrid(ed, true);
  StoreIlFile(ed, c);
  ed.project.lngProjectLcid = lcid;

  SetPlcType(ed, ed.model.lngPlcType);
  {
    FileCodePage scope(ansi::CodePageForLcid(lcid));
    DisassembleProgram(ed);
    UnpackNicknames(ed);
  }

  // The document is this file's from here on. Should the program not
  // rebuild, it must not keep the name and state of the project it
  // replaced, or a plain Save would write the partial ladder over that
  // project's file.
  const QString documentName = IsIlPath(path) ? path.left(path.size() - 3) : path;
  ed.doc.strFileState = QStringLiteral("New");
  ed.doc.strProjectFile = documentName;

  bool ok = false;
  if (!ed.assembler.blnDisasmError) {
    ConstructLadder(ed, true);
    if (ed.construct.intConstructError == 0) {
      ParseLadder(ed);
      ok = ed.translate.blnParseError == 0;
      if (LabelPages* p = ed.roles.labelPages; ok && p) p->UpdatePageTabs();
      if (DocumentWindow* d = ed.roles.documentWindow) d->SetLadderCaption(GetResText(kTextLadderEntryEdit));
      // The document has no name yet: the next save asks for one.
      ed.doc.strProjectFile = documentName;
      ed.doc.strFileState = QStringLiteral("New");
      ed.doc.blnModified = false;
      if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
      if (DocumentEditing* d = ed.roles.documentEditing) d->InitJumpTagCounter();
    }
  }
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  return ok;
}
