// The program download: the compiled program, the used-sector bitmap, the
// configuration record, the comments when chosen and the file registers
// with their display formats, sector by sector.
#include <QString>

#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "editor/comm/commdata.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/ops_common.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/cnnblock.h"
#include "editor/files/fileregformat.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/netcomment.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/translate.h"

using namespace ops;

namespace {

// Sends sectors first .. first + n - 1 with command 30: after each one the
// progress (and, with a text number, the status text), an event run and a
// 1 ms pause; 0.11 s when the range is complete.
bool SendSectorRange(Editor& ed, LinkPort& port, const QString& station, int first, int32_t n, int textNumber) {
  ed.comm.ops.lngXferCount = n;
  for (int32_t s = 0; s < n; ++s) {
    if (!Tx(ed, port, station, csUserPgmSectorWrite, first + s)) return false;
    const int progress = Progress(ed, s, textNumber);
    LetEventsRun();
    DelayMs(1);
    if (progress == 100) Delay(0.11f);
  }
  return true;
}

}  // namespace

int FileRegFormatSectors(int units) { return FileRegFormatSectorCount(units); }

void DelayUnless(float seconds, bool skip) {
  if (!skip) Delay(seconds);
}

void BuildUsedSectorMap(Editor& ed) {
  ::BuildUsedSectorMap(static_cast<int>(ed.comm.ops.lngXferCount), ed.comm.intUsedSectorMap);
}

void UsedSectorCount(Editor& ed) { ed.comm.ops.lngXferCount = ::UsedSectorCount(ed.comm.intUsedSectorMap); }

bool FirmwareIgnoresUploadLock(int model, int version) {
  if (model == 20 || model == 24) return version <= 160;
  if (model == 21) return version <= 60;
  if (model == 22) return version <= 150;
  return false;
}

bool WritePgmConfig(Editor& ed, LinkPort& port, const QString& station) {
  return Tx(ed, port, station, csPgmConfig_Write);
}

bool DownloadPreCheck(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  // Only a program whose translation succeeded goes to the PLC: after one
  // that failed the program words are an older run's, or half of a new one.
  if (!ed.doc.blnParsingOK) {
    ShowMessage(GetResText(kTextOnlyCorrectLadderDownloading), kWarn);
    return false;
  }
  if (GetUsedRowCount(ed) == -1) return false;
  if (CheckPlcMemorySize(ed, port, station)) return false;
  if (ed.project.blnUnUpload && FirmwareIgnoresUploadLock(ed.link.intPlcType_PLC, ed.link.intPlcVersion_PLC)) {
    if (ShowMessage(StringTableText(kTextPlcLacksDisableUpload), kOKCancel) == msgbox::Cancel) return false;
  }
  c.ops.lngXferCount = SectorCount(int(ed.prog.intProgSteps) * 2);
  if (c.ops.lngXferCount == 0) {
    ShowMessage(GetResText(kTextOnlyCorrectLadderDownloading), kWarn);
    return false;
  }
  StatusText(ed, kTextReadingStatusPlc);
  Delay(0.11f);
  if (!Tx(ed, port, station, csStatus_Read)) return false;
  return ShowMessage(GetResText(kTextOverwritePlcProgramAsk), kYesNoWarn) == msgbox::Yes;
}

void DownloadProgram(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  if (!DownloadPreCheck(ed, port, station)) return;
  const int32_t programSectors = c.ops.lngXferCount;
  PackNicknames(ed);
  const int cnnCount = ed.cnn.intCnnCount;
  const int netCmtEnd = ed.netComments.intNetCmtWritePos;
  const bool hasNetComments = netCmtEnd > kNetCmtFirstRecord && IsValidNetCommentEnd(netCmtEnd);

  bool running = false;
  bool withComments = ed.main.blnFlagCmtDL;
  if (StatusBit(ed, 0)) {
    const int answer = ShowMessage(GetResText(kTextPlcRunningDownloadAsk), msgbox::YesNo | kWarn | msgbox::DefaultButton2);
    if (answer != msgbox::Yes) {
      ShowMessage(GetResText(kTextDownloadCancelled), kWarn);
      return;
    }
    running = true;
    withComments = false;
    if (ed.main.blnFlagCmtDL && (hasNetComments || cnnCount >= 1)) {
      const QString text = GetResText(kTextPlcHasComments) + QStringLiteral("\r\t") + GetResText(kTextYesTakesLonger) + QStringLiteral("\r\t") +
                           GetResText(kTextNoClearsComments);
      withComments = ShowMessage(text, kYesNoWarn) == msgbox::Yes;
    }
  }

  if (running && !Tx(ed, port, station, csRunDownload_Begin)) return;

  // From here on the PLC's program is being replaced. A failed command ends
  // the download; a running PLC still gets its end of the transfer. The user
  // always learns that the download failed and the program in the PLC is
  // not whole, whatever the link: a quiet link (TCP) reports nothing itself.
  const auto abandon = [&]() {
    EndTransfer(ed);
    if (running) {
      ed.link.blnCommQuiet = true;
      Tx(ed, port, station, csRunDownload_End);
    }
    ShowMessage(GetResText(kTextDownloadIncomplete), kWarn);
  };

  StatusText(ed, kTextClearingPlcProgramWait);
  DelayUnless(0.11f, running);
  if (!Tx(ed, port, station, csClrPlcPgm)) return abandon();

  BeginTransfer(ed, programSectors);
  if (!SendSectorRange(ed, port, station, FirstSectorOf(SectorArea::ProgramWords), programSectors, kTextDownloadingProgramCompleted)) return abandon();

  StatusText(ed, kTextRecordingSizeProgram);
  DelayUnless(0.11f, running);
  c.ops.lngXferCount = programSectors;
  BuildUsedSectorMap(ed);
  if (!Tx(ed, port, station, csUserPgmSectorWrite, kUsedSectorMapSector)) return abandon();

  StatusText(ed, kTextRecordingChecksumPlcProgram);
  DelayUnless(0.11f, running);
  if (!WritePgmConfig(ed, port, station)) return abandon();

  if (withComments) {
    if (cnnCount > 0) {
      if (!SendSectorRange(ed, port, station, FirstSectorOf(SectorArea::Nicknames), SectorCount(cnnCount * 18 + 2), kTextDownloadingComponentCommentsCompleted)) return abandon();
    }
    if (hasNetComments) {
      if (!SendSectorRange(ed, port, station, FirstSectorOf(SectorArea::NetComments), SectorCount(netCmtEnd), kTextDownloadingProgramCommentsCompleted)) return abandon();
    }
  }

  const bool kw = ed.model.lngPlcType == kModelKW;
  if (!kw) {
    StatusText(ed, kTextRecordingUsedNumberFile);
    DelayUnless(0.11f, running);
  }
  if (!Tx(ed, port, station, csFileRegUnits_Write)) return abandon();

  const int units = ed.project.intFileRegUnits;
  if (units >= 1 && units <= 14) {
    if (!SendSectorRange(ed, port, station, FirstSectorOf(SectorArea::FileRegisters), SectorCount(units * 1000), kw ? 0 : kTextDownloadingContentFileRegister)) return abandon();
    if (!Tx(ed, port, station, csUserPgmSectorWrite, kFileRegSettingSector)) return abandon();
    PackFileRegFormats(ed);
    if (!SendSectorRange(ed, port, station, FirstSectorOf(SectorArea::FileRegFormats), FileRegFormatSectors(units), kw ? 0 : kTextDownloadingPropertyFileRegister)) return abandon();
  }

  if (running && !Tx(ed, port, station, csRunDownload_End)) {
    EndTransfer(ed);
    return;
  }

  EndTransfer(ed);
  StatusText(ed, kTextDone);
  Delay(0.11f);
  ShowMessage(GetResText(kTextDownloadOk), kInfo);
  Status(ed, QStringLiteral(" "));
}
