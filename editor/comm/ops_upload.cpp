// The program upload: the program words, nicknames, net comments and file
// registers read back from the PLC, decoded into an instruction list and a
// ladder, and presented as a new, unsaved project; in comparison mode only
// the program words. Everything is first read into scratch copies; the
// project is replaced only once the PLC part is complete and the program
// decodes, so a broken link or a damaged area never leaves a half-replaced
// project behind. A program that decodes but cannot be drawn as a ladder
// becomes the project as its instruction list.
#include <QString>
#include <algorithm>

#include "editor/core/areastate.h"
#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "editor/comm/commdata.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/ops_common.h"
#include "editor/comm/transaction.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/files/cnnblock.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/fileregformat.h"
#include "editor/files/projectfile.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/disasm.h"
#include "editor/instructions/netcomment.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"
#include "editor/comm/roles.h"
#include "editor/core/roles.h"
#include "editor/files/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/translate/translatestate.h"

using namespace ops;

namespace {

// The buffers that command 31 fills, as one copy.
struct LinkBuffers {
  std::vector<int16_t> words;
  std::vector<uint8_t> cnn;
  NetCommentState net;
  std::vector<typFileReg> fileRegs;
  std::vector<uint8_t> formats;
  int16_t units = 0;
  FileRegSetting setting;

  static LinkBuffers Take(const Editor& ed) {
    LinkBuffers b;
    b.words = ed.prog.intProgWords;
    b.cnn = ed.cnn.bytCnnBlock;
    b.net = ed.netComments;
    b.fileRegs = ed.project.FileRegs;
    b.formats = ed.project.bytFileRegFormatBits;
    b.units = ed.project.intFileRegUnits;
    b.setting = FileRegSettingOf(ed.areas);
    return b;
  }
  void Put(Editor& ed) const {
    ed.prog.intProgWords = words;
    ed.cnn.bytCnnBlock = cnn;
    ed.netComments = net;
    ed.project.FileRegs = fileRegs;
    ed.project.bytFileRegFormatBits = formats;
    ed.project.intFileRegUnits = units;
    StoreFileRegSetting(ed.areas, setting);
  }
};

// What the PLC part of an upload read.
struct UploadImage {
  LinkBuffers data;
  int32_t plcModel = 0;    // the model the project takes
  int cnnCount = 0;        // nickname records (0: none)
  int netCmtEnd = -1;      // end index of the net-comment block (-1 or 0: none)
  bool fileRegsRead = false;  // units 1..14: values, setting sector and formats were read
};

// The project as it stood before the upload changed it.
struct ProjectSnapshot {
  LadderState ladder;
  ProgramState prog;
  NetCommentState net;
  DeviceDbState devices;
  NicknameBlockState cnn;
  DocumentState doc;
  int32_t model = 0;
  LinkBuffers link;

  static ProjectSnapshot Take(const Editor& ed) {
    return {ed.ladder,  ed.prog, ed.netComments,        ed.devices,
            ed.cnn,     ed.doc,  ed.model.lngPlcType,   LinkBuffers::Take(ed)};
  }
  void Put(Editor& ed) const {
    if (ed.model.lngPlcType != model) {
      ed.model.lngPlcType = model;
      SetPlcType(ed, model);
    }
    ed.ladder = ladder;
    ed.prog = prog;
    ed.netComments = net;
    ed.devices = devices;
    ed.cnn = cnn;
    ed.doc = doc;
    link.Put(ed);
  }
};

int16_t HighFirstWord(uint8_t high, uint8_t low) { return static_cast<int16_t>((high << 8) | low); }

// Reads sectors first + from .. first + n - 1 with command 31, each followed
// by the progress ((s + 1) x 100) \ n, the status text, an event run and a
// 1 ms pause.
bool ReadSectorRange(Editor& ed, LinkPort& port, const QString& station, int first, int from, int32_t n,
                     int textNumber) {
  ed.comm.ops.lngXferCount = n;
  for (int32_t s = from; s < n; ++s) {
    if (!Tx(ed, port, station, csUserPgmSectorRead, first + s)) return false;
    Progress(ed, s, textNumber);
    LetEventsRun();
    DelayMs(1);
  }
  return true;
}

void ShowCorruptUpload(int labelNumber, int value) {
  ShowMessage(GetResText(kTextUploadCorrupt) + QStringLiteral(" (") + GetResText(labelNumber) + QStringLiteral(" = ") +
                  QString::number(value) + QStringLiteral(")"),
              kWarn);
}

// The PLC part of the upload. The buffers the replies fill serve as scratch:
// on return they hold the project's contents again, and on success the PLC's
// contents are in image.
bool FetchFromPlc(Editor& ed, LinkPort& port, const QString& station, bool compare, UploadImage& image) {
  CommState& c = ed.comm;
  const LinkBuffers before = LinkBuffers::Take(ed);
  const auto fail = [&]() {
    before.Put(ed);
    EndTransfer(ed);
    return false;
  };

  StatusText(ed, kTextReadingSizeProgram);
  if (!Tx(ed, port, station, csUserPgmSectorRead, kUsedSectorMapSector)) return fail();
  UsedSectorCount(ed);
  const int32_t sectors = c.ops.lngXferCount;
  if (sectors == 0) {
    ShowMessage(GetResText(kTextPlcNoProgram), kWarn);
    return fail();
  }
  if (int64_t(sectors) * 128 / 2 > 16384) {
    ShowMessage(GetResText(kTextTooBig), kWarn);
    return fail();
  }

  ClearProgramWords(ed);
  BeginTransfer(ed, sectors);
  if (!ReadSectorRange(ed, port, station, FirstSectorOf(SectorArea::ProgramWords), 0, sectors, kTextUploadingProgramCompleted)) return fail();
  if (compare) {
    image.data = LinkBuffers::Take(ed);
    before.Put(ed);
    return true;
  }

  // Nicknames: the count stands in the first two bytes of the first nickname sector.
  if (!Tx(ed, port, station, csUserPgmSectorRead, FirstSectorOf(SectorArea::Nicknames))) return fail();
  const int cnnCount = HighFirstWord(ed.cnn.bytCnnBlock[0], ed.cnn.bytCnnBlock[1]);
  if (cnnCount != -1 && cnnCount != 0) {
    if (!IsUploadCnnCount(cnnCount)) {
      ShowCorruptUpload(kTextNicknameCount, cnnCount & 0xFFFF);
      return fail();
    }
    if (!ReadSectorRange(ed, port, station, FirstSectorOf(SectorArea::Nicknames), 1, SectorCount(cnnCount * 18 + 2), kTextUploadingComponentNicknameCompleted)) return fail();
  }
  image.cnnCount = cnnCount > 0 ? cnnCount : 0;

  // Net comments: the end index stands in the first two bytes of the first net-comment sector.
  ClearNetCmtBlock(ed);
  if (!Tx(ed, port, station, csUserPgmSectorRead, FirstSectorOf(SectorArea::NetComments))) return fail();
  const uint8_t* net = ed.netComments.bytNetCmtBlock.data();
  int netEnd = HighFirstWord(net[0], net[1]);
  if (netEnd == -1) {
    ClearNetCmtBlock(ed);
  } else if (netEnd != 0) {
    if (!IsUploadNetCmtEnd(netEnd)) {
      ShowCorruptUpload(kTextNetCommentSize, netEnd & 0xFFFF);
      return fail();
    }
    if (!ReadSectorRange(ed, port, station, FirstSectorOf(SectorArea::NetComments), 1, SectorCount(netEnd), kTextProgramCommentsUploadingCompleted)) return fail();
  }
  image.netCmtEnd = netEnd;

  // File registers: the values start as -1 where the PLC sends none.
  const bool kw = image.plcModel == 21;
  auto& regs = ed.project.FileRegs;
  for (size_t i = 1000; i <= 7999 && i < regs.size(); ++i) regs[i].value = -1;
  if (!kw) StatusText(ed, kTextReadingUnitsCountFile);
  if (!Tx(ed, port, station, csFileRegUnits_Read)) return fail();
  const int units = ed.project.intFileRegUnits;
  if (units >= 1 && units <= 14) {
    if (!ReadSectorRange(ed, port, station, FirstSectorOf(SectorArea::FileRegisters), 0, SectorCount(units * 1000), kw ? 0 : kTextContentFileRegisterUploading)) return fail();
    if (!Tx(ed, port, station, csUserPgmSectorRead, kFileRegSettingSector)) return fail();
    if (!ReadSectorRange(ed, port, station, FirstSectorOf(SectorArea::FileRegFormats), 0, FileRegFormatSectors(units), kw ? 0 : kTextPropertyFileRegisterUploading)) return fail();
    image.fileRegsRead = true;
  }

  image.data = LinkBuffers::Take(ed);
  before.Put(ed);
  return true;
}

// The line of the instruction list where the ladder construction stopped.
int FailedConstructLine(const Editor& ed) {
  const ConstructState& cs = ed.construct;
  return cs.intConstructError == kConstructBadStart ? cs.intConstructStartLine : cs.intConstructCurLine;
}

// The uploaded program becomes the document: the undo ring, the panel tables
// and the page tabs start afresh, the ladder is shown (without the scroll
// work for a backup package) under the upload caption, unchanged.
void ShowUploadedDocument(Editor& ed, bool package) {
  if (DocumentEditing* d = ed.roles.documentEditing) d->ResetUndo();
  projfile::ResetHmiTables(ed);
  if (LabelPages* l = ed.roles.labelPages) l->ResetPageTabs();
  if (package) {
    if (TransferView* t = ed.roles.transferView) t->RedrawLadderForTransfer(0);
  } else {
    if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  }
  if (DocumentWindow* d = ed.roles.documentWindow) d->SetLadderCaption(GetResText(kTextUploadPlc));
  ed.doc.strFileState = QStringLiteral("UpLoad");
  ed.doc.blnModified = false;
}

// The PLC's program cannot be drawn as a ladder (the construction has said
// why). The project still becomes the PLC's program: its words, instruction
// list, comments and registers; the ladder shows the networks drawn before
// the failing one, so nothing of the old ladder stays on screen. The user is
// told the step where drawing stopped and sees the whole instruction list.
void KeepProgramAsInstructionList(Editor& ed, bool package) {
  const int line = FailedConstructLine(ed);
  const std::vector<int16_t> steps = DisassembledLineSteps(ed);
  auto& lineSteps = ed.translate.intLineStep;
  std::fill(lineSteps.begin(), lineSteps.end(), int16_t(0));
  std::copy_n(steps.begin(), std::min(steps.size(), lineSteps.size()), lineSteps.begin());

  ShowUploadedDocument(ed, package);
  ed.doc.blnParsingOK = false;  // the ladder is not the whole program
  ed.doc.strProjectFile.clear();
  ed.project.blnFileNamed = false;
  if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();

  if (line >= 0 && static_cast<size_t>(line) < steps.size()) {
    const QString& text = ed.prog.strILLines[static_cast<size_t>(line)];
    ShowMessage(GetResText(kTextStep) + u' ' + QString::number(steps[static_cast<size_t>(line)]) + QStringLiteral(": ") +
                    text.simplified(),
                kWarn);
  }
  if (LadderHost* h = ed.roles.ladderHost; h && !package) h->ShowMnemonicView();
}

// The model the upload switches the project to.
void AdoptPlcModel(Editor& ed, int32_t model) {
  if (ed.model.lngPlcType == model) return;
  ed.model.lngPlcType = model;
  SetPlcType(ed, model);
}

}  // namespace

bool IsUploadCnnCount(int count) { return count >= 0 && count <= 2730; }

bool IsUploadNetCmtEnd(int endIndex) { return endIndex >= kNetCmtFirstRecord && endIndex <= kNetCmtBlockSize; }

void ClearNetCmtBlock(Editor& ed) { ed.netComments.bytNetCmtBlock.fill(0); }

void UploadProgram(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  QString& work = ed.work.strWork_Now;
  const bool compare = work == u"Compare_PC2PLCMP";
  const bool package = work == u"PlcPackage";

  ed.checks.intScanResult = -1;
  if (!UploadPasswordCheck(ed, port, station)) return;

  ed.project.blnFileJustOpened = false;
  UploadImage image;
  image.plcModel = ed.model.lngPlcType;
  // The project takes the connected PLC's model, when it could be read.
  if (ReadPlcModel(ed, port, station)) image.plcModel = ed.link.intPlcType_PLC;

  if (!FetchFromPlc(ed, port, station, compare, image)) return;

  if (compare) {
    AdoptPlcModel(ed, image.plcModel);
    ed.prog.intProgWords = image.data.words;
    work = QStringLiteral("Compare_PC2PLCMP_UPOK");
    EndTransfer(ed);
    Status(ed, QStringLiteral(" "));
    return;
  }

  // The PLC part is complete. Until the new ladder stands, a failure puts
  // the project back as it was.
  const ProjectSnapshot previous = ProjectSnapshot::Take(ed);
  const auto rollBack = [&]() {
    previous.Put(ed);
    Status(ed, QStringLiteral(" "));
  };

  AdoptPlcModel(ed, image.plcModel);
  ed.prog.intProgWords = image.data.words;
  UpdateStepCount(ed);
  ClearCompDatabase(ed);

  ed.cnn.bytCnnBlock = image.data.cnn;
  ed.cnn.intCnnCount = static_cast<int16_t>(image.cnnCount);
  if (image.cnnCount > 0) UnpackNicknames(ed);

  ClearNetCommentBlock(ed.netComments);
  if (IsUploadNetCmtEnd(image.netCmtEnd)) {
    const QByteArray bytes(reinterpret_cast<const char*>(image.data.net.bytNetCmtBlock.data()), kNetCmtBlockSize);
    LoadNetCommentBlock(ed.netComments, image.netCmtEnd, bytes);
  }

  ResetFileRegFormats(ed);
  ResetAreaDefaults(ed);
  ed.project.intFileRegUnits = image.data.units;
  if (image.fileRegsRead) {
    for (size_t i = 1000; i < ed.project.FileRegs.size() && i < image.data.fileRegs.size(); ++i)
      ed.project.FileRegs[i].value = image.data.fileRegs[i].value;
    const FileRegSetting& s = image.data.setting;
    StoreFileRegSetting(ed.areas, s);
    ed.project.bytFileRegFormatBits = image.data.formats;
    UnpackFileRegFormats(ed);
  }

  ed.checks.intScanResult = 0;
  EndTransfer(ed);

  StatusText(ed, kTextDisassemblingWait);
  ed.netComments.blnCmtWrongCode = false;
  DisassembleProgram(ed);
  if (ed.assembler.blnDisasmError) return rollBack();
  if (ed.netComments.blnCmtWrongCode) ShowMessage(GetResText(kTextCommentsWrongCode), kWarn);

  StatusText(ed, kTextConstructingLadderWait);
  ConstructLadder(ed, true);
  if (ed.construct.intConstructError != kConstructOk) {
    KeepProgramAsInstructionList(ed, package);
    Status(ed, QStringLiteral(" "));
    return;
  }

  // The new ladder stands: the project's other tables start afresh.
  ShowUploadedDocument(ed, package);
  if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
  ParseLadder(ed);
  if (ed.doc.blnParsingOK) {
    projfile::ClearAssignMarks(ed);
    ed.devices.blnRebuildUsedComps = true;
    StatusText(ed, kTextDone);
    if (!package) ShowMessage(GetResText(kTextUploadOk), kInfo);
    ed.doc.strProjectFile.clear();
    ed.project.blnFileNamed = false;
    c.ops.blnUploadNoFile = true;
  }
  Status(ed, QStringLiteral(" "));
}

bool UploadFileRegs(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  if (!Tx(ed, port, station, csFileRegUnits_Read)) return false;
  const int units = ed.project.intFileRegUnits;
  if (units < 0 || units > 14) return false;
  c.ops.lngXferCount = SectorCount(units * 1000);
  for (int32_t s = 0; s < c.ops.lngXferCount; ++s) {
    if (!Tx(ed, port, station, csUserPgmSectorRead, FirstSectorOf(SectorArea::FileRegisters) + s)) return false;
    Progress(ed, s, kTextContentFileRegisterUploading);
    LetEventsRun();
  }
  return true;
}
