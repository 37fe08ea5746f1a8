/*
 * Turns an operation name into work on the PLC link. Communication first makes the chosen
 * transport usable, then CheckCommAllowed decides whether the request may run now, and
 * RunOperation maps the name to its procedure, handing over the editor, link_ and the station
 * number. Results come back through shared editor state rather than return values: strWork_Now
 * tells how far an upload got, and blnMP_CommOK carries a failure to the MP_ methods. The two
 * compares read PLC data into the editor's own buffers, so they save the PC's copy first and put
 * it back afterwards.
 */
#include "editor/comm/dispatch.h"

#include <vector>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatchwait.h"
#include "editor/comm/ops.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/transaction.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/usedscan.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/translate.h"
#include "editor/translate/firmwarecheck.h"
#include "editor/comm/roles.h"
#include "editor/core/roles.h"
#include "editor/files/roles.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"

namespace {

constexpr int kCompareWords = 16384;       // program words 0..16383

// These names may wait in the monitor's request ring while monitoring runs; other names are
// refused then. The match is exact and case-sensitive.
bool IsQueueable(const QString& name) {
  return name == u"RunPLC" || name == u"StopPLC" || name == u"EnableAll" || name == u"DisableAll" ||
         name == u"CommMonitorPage";
}

// The first used number above the limit, or -1.
int FirstUsedAbove(const MarkArray& used, int limit) {
  // The index is the device number itself, and a mark on the limit still passes: with limit 255,
  // marks at 255 and 256 give 256.
  for (size_t n = 0; n < used.size(); ++n)
    if (used[n] && static_cast<int>(n) > limit) return static_cast<int>(n);
  return -1;
}

}  // namespace

// The editor, port, socket and host are held by reference or plain pointer and not owned, so they
// must outlive the dispatcher.
CommDispatcher::CommDispatcher(Editor& ed, serial::CommPort& port, WinsockLink* winsock, CommHost* host)
    : ed_(ed), port_(port), link_(port), winsock_(winsock), host_(host) {}

CommDispatcher::~CommDispatcher() = default;

void CommDispatcher::Communication(const QString& strWork_Comm) {
  CommState& c = ed_.comm;
  // noHost_ stands in for a null host, so the calls below need no null check.
  CommHost& host = host_ ? *host_ : noHost_;
  // Cleared before any check, so a loss noted during an earlier request does not carry over into
  // this one.
  ed_.link.blnCommLost = false;

  const int type = ed_.link.intConnectType;
  const int protocol = winsock_ ? winsock_->Protocol() : WinsockLink::sckTCPProtocol;
  if (type == kConnectTcpClient) {
    // The detail of the next error report names the remote host of this
    // call only.
    ed_.err.strErrDetail = QStringLiteral("Remote : ") + (winsock_ ? winsock_->RemoteHost : QString());
    if (!winsock_) return;
    // An open connection is reused. Otherwise the socket is closed and given up to 2 seconds to
    // reach the closed state before a new connect, with events running so that its state can
    // change.
    if (winsock_->State() != WinsockLink::sckConnected) {
      winsock_->Close();
      WaitLettingEventsRun(2.0, [this] { return winsock_->State() == WinsockLink::sckClosed; });
      // The dialog appears only when no remote host is known. A host still empty after it ends the
      // request before anything is sent.
      if (winsock_->RemoteHost.isEmpty()) host.ShowTcpipDialog();
      if (winsock_->RemoteHost.isEmpty()) return;
      // Local port 0 lets the system pick a free port for the outgoing connection.
      winsock_->LocalPort = 0;
      winsock_->Connect();
      WaitLettingEventsRun(3.0, [this] { return winsock_->State() == WinsockLink::sckConnected; });
    }
  } else if (type == kConnectTcpServer || (type == kConnectRelay && protocol == WinsockLink::sckTCPProtocol)) {
    // A server cannot call out, it can only wait for a client, so a missing connection ends the
    // request with a message instead of a connect attempt. The relay over TCP is treated the same
    // way.
    if (!winsock_ || winsock_->State() != WinsockLink::sckConnected) {
      ShowMessage(GetResText(kTextNoTcpClient), msgbox::Exclamation);
      return;
    }
  } else if (type == kConnectUdpClient || type == kConnectUdpServer || type == kConnectRelay) {
    // Datagrams need no connection.
  } else {
    // The order matters: the modem gate is asked only once the port is open, because || stops at
    // the first failure. blnMP_CommOK then carries the failure to MP_PlcRun and its siblings,
    // which set it to true beforehand.
    if (!EnsureCommPortOpen() || !CheckModemGate(strWork_Comm)) {
      c.blnMP_CommOK = false;
      return;
    }
  }

  ed_.work.strStatusMsg = QStringLiteral(" ");
  // False covers both a refused request and one that was queued for the monitor; in either case
  // nothing runs here and the link is not marked busy.
  if (!CheckCommAllowed(strWork_Comm)) return;
  ed_.link.blnCommWorking = true;
  RunOperation(strWork_Comm);
  // RunOperation reports no result, so the mark is cleared whether the operation succeeded or
  // failed.
  ed_.link.blnCommWorking = false;
}

// Names are compared in turn, and one that matches no branch does nothing. The station number is
// copied first, so an operation that changes strStNo still works with the one it started with.
void CommDispatcher::RunOperation(const QString& name) {
  Editor& ed = ed_;
  LinkPort& p = link_;
  const QString st = ed.link.strStNo;
  if (name == u"Upload") {
    if (DocumentWindow* d = ed.roles.documentWindow) d->SetMousePointer(11);
    ed.work.strWork_Now = QStringLiteral("Upload");
    UploadProgram(ed, p, st);
    // The window is looked up again after the upload, so the pointer is reset on whichever
    // document window is registered by then.
    if (DocumentWindow* d = ed.roles.documentWindow) d->SetMousePointer(0);
  } else if (name == u"Compare_PC2PLCMP") {
    ComparePcPlc();
  } else if (name == u"Download") {
    RunDownload();
  } else if (name == u"RunPLC") {
    PlcRun(ed, p, st);
  } else if (name == u"StopPLC") {
    PlcStop(ed, p, st);
  } else if (name == u"ClearUserPgm") {
    ClearUserProgram(ed, p, st);
  } else if (name == u"Copy_MP2PLC") {
    CopyMpToPlc(ed, p, st);
  } else if (name == u"Copy_PLC2MP") {
    CopyPlcToMp(ed, p, st);
  } else if (name == u"Compare_PLC2MP") {
    ComparePlcMp(ed, p, st);
  } else if (name == u"Monitor") {
    OpenMonitorSetup();
  } else if (name == u"PasswordSetting") {
    PasswordSetting(ed, p, st);
  } else if (name == u"PasswordLock") {
    PasswordLock(ed, p, st);
  } else if (name == u"MIO_ViewSet") {
    IoConfigViewSet(ed, p, st);
  } else if (name == u"MIO_AutoDetect") {
    IoConfigAutoDetect(ed, p, st);
  } else if (name == u"RTC_Write") {
    PlcClockSet(ed, p, st);
  } else if (name == u"2ndPort_Setting") {
    SecondPortSetting(ed, p, st);
  } else if (name == u"InitPLC") {
    InitPlc(ed, p, st);
  } else if (name == u"DisableAll") {
    PlcDisableAll(ed, p, st);
  } else if (name == u"EnableAll") {
    PlcEnableAll(ed, p, st);
  } else if (name == u"ModemDial") {
    ModemDialOp();
  } else if (name == u"ModemHang") {
    ModemHangUp();
  } else if (name == u"ManageStNo") {
    // The caller talks to the PLC itself.
  } else if (name == u"UpdateSysPgmPLC") {
    UpdateSysPgm(ed, p, st);
  } else if (name == u"DataBank_Read") {
    DataBankRead(ed, p, st);
  } else if (name == u"DataBank_Write") {
    DataBankWrite(ed, p, st);
  } else if (name == u"DataBank_WriteOnePage") {
    // Communication carries only a name, so the page number travels in intDataBankPage, which
    // DataBankWriteOnePage sets just before the call.
    WriteDataBankPage(ed, p, st, ed.comm.intDataBankPage);
  } else if (name == u"HoldArea_Read") {
    HoldAreaRead(ed, p, st);
  } else if (name == u"HoldArea_Write") {
    HoldAreaWrite(ed, p, st);
  } else if (name == u"Download3rd") {
    Download3rdArea(ed, p, st);
  } else if (name == u"UpdateSysPgmPLCProduce") {
    UpdateSysPgmProduce(ed, p, st);
  } else if (name == u"PlcInfo") {
    ReadPlcInfo(ed, p, st);
  } else if (name == u"PlcInfo2") {
    ReadPlcInfo2(ed, p, st);
  }
}

// Without monitoring, each request may run at once. With it, a queueable name goes to the host's
// ring and the others get the refusal message; both return false.
bool CommDispatcher::CheckCommAllowed(const QString& strWork_Comm) {
  const bool monitoring = ed_.monitorRun.blnMonitorRunning;
  if (IsQueueable(strWork_Comm)) {
    if (!monitoring) return true;
    CommHost& host = host_ ? *host_ : noHost_;
    host.QueueCommRequest(strWork_Comm);
    return false;
  }
  if (!monitoring) return true;
  ShowMonitorModeRefusal();
  return false;
}

void CommDispatcher::ComparePcPlc() {
  Editor& ed = ed_;
  QString& work = ed.work.strWork_Now;
  work = QStringLiteral("Compare_PC2PLCMP");
  // The compare needs the program words of a parsed ladder, so an unparsed one is translated
  // first, and a failed parse ends the compare before the link is used.
  if (!ed.doc.blnParsingOK) {
    ParseLadder(ed);
    if (!ed.doc.blnParsingOK) {
      work.clear();
      return;
    }
  }
  // A full copy, not a reference: the upload puts the PLC's program into the same intProgWords,
  // and each path after it restores this copy.
  const std::vector<int16_t> pc = ed.prog.intProgWords;
  UploadProgram(ed, link_, ed.link.strStNo);
  // strWork_Now is both the request to the upload and its answer. Only the _UPOK text means that
  // the PLC's words are complete enough to compare.
  if (work != u"Compare_PC2PLCMP_UPOK") {
    ed.prog.intProgWords = pc;
    return;
  }
  // Taking the smallest of the three sizes keeps the index valid in both vectors: with 8000 words
  // on one side and 16384 on the other, words 0 to 7999 are compared.
  const size_t n = std::min({static_cast<size_t>(kCompareWords), pc.size(), ed.prog.intProgWords.size()});
  for (size_t i = 0; i < n; ++i) {
    if (pc[i] == ed.prog.intProgWords[i]) continue;
    // Only the first difference is shown. The cursor moves before the message opens, so the user
    // sees the place while reading the number.
    GotoStepRow(static_cast<int32_t>(i));
    ShowMessage(GetResText(kTextDifferentAt) + QString::number(i), msgbox::Exclamation);
    ed.prog.intProgWords = pc;
    return;
  }
  ed.prog.intProgWords = pc;
  // For this model the program words are the whole compare. For others the success message is left
  // to CompareFileRegs, so the user gets one final result and not two.
  if (ed.model.lngPlcType == kModelKW)
    ShowMessage(GetResText(kTextCompareOK), msgbox::Information);
  else
    CompareFileRegs();
  work.clear();
}

void CommDispatcher::CompareFileRegs() {
  Editor& ed = ed_;
  // Kept because the command below brings the PLC's unit count into the same field; it serves for
  // the comparison and for the restore.
  const int16_t units = ed.project.intFileRegUnits;
  if (!blnCommunicate_OK(ed, link_, ed.link.strStNo, QString::fromLatin1(csFileRegUnits_Read))) return;
  if (ed.project.intFileRegUnits != units) {
    ShowMessage(GetResText(kTextUnitsDiffer), msgbox::Exclamation);
    ed.project.intFileRegUnits = units;
    return;
  }
  // Both sides have no file registers here, so they count as equal without a read.
  if (units == 0) {
    ShowMessage(GetResText(kTextCompareOK), msgbox::Information);
    return;
  }
  const std::vector<typFileReg> pc = ed.project.FileRegs;
  const bool uploaded = UploadFileRegs(ed, link_, ed.link.strStNo);
  // A read that stopped early has reported its failure; what FileRegs then
  // holds is not the PLC's, so nothing is compared.
  if (!uploaded || ed.project.intFileRegUnits != units) {
    ed.project.FileRegs = pc;
    ed.project.intFileRegUnits = units;
    return;
  }
  // File registers start at D1000 and each unit holds 500: 1 unit ends at D1499, 3 units at D2499.
  // The vector index is the register number, so entries below 1000 are left out.
  const int last = 999 + 500 * units;
  int diff = -1;
  const std::vector<typFileReg>& plc = ed.project.FileRegs;
  for (int i = 1000; i <= last && i < static_cast<int>(pc.size()) && i < static_cast<int>(plc.size()); ++i) {
    if (pc[size_t(i)].value != plc[size_t(i)].value) {
      diff = i;
      break;
    }
  }
  if (StatusSink* s = ed.roles.status) s->ShowStatusBar(QString());
  if (diff < 0)
    ShowMessage(GetResText(kTextCompareOK), msgbox::Information);
  else
    ShowMessage(GetResText(kTextDifferentAt) + QStringLiteral(" (D") + QString::number(diff) + QStringLiteral(", ") +
                    QString::number(pc[size_t(diff)].value) + QStringLiteral(" <> ") +
                    QString::number(ed.project.FileRegs[size_t(diff)].value) + QStringLiteral(")"),
                msgbox::Exclamation);
  // Restored only after the message, because the text above still reads the PLC's value from
  // FileRegs, as in "(D1203, 5 <> 7)".
  ed.project.FileRegs = pc;
}

// Finds the first cell, row by row, whose step is not below intStep. With cell steps 0, 5 and 9,
// step 6 selects the cell with 9.
void CommDispatcher::GotoStepRow(int32_t intStep) {
  const TranslateState& t = ed_.translate;
  const int rows = ed_.ladder.intLadderLength;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col <= 10; ++col) {
      // Cells lie row by row with 11 columns each: row 2, column 3 is entry 25.
      const size_t i = static_cast<size_t>(row) * 11 + static_cast<size_t>(col);
      // The step table may cover fewer rows than the ladder; the search then ends and the cursor
      // stays where it is.
      if (row >= t.intCellStepRows || i >= t.intCellStep.size()) return;
      if (t.intCellStep[i] >= intStep) {
        ::GotoLadderCell(ed_, static_cast<int16_t>(col), static_cast<int16_t>(row));
        return;
      }
    }
  }
}

void CommDispatcher::RunDownload() {
  Editor& ed = ed_;
  if (!ReadPlcModel(ed, link_, ed_.link.strStNo)) return;
  // ReadPlcModel has refreshed intPlcType_PLC, so this compares the project's model with the
  // connected PLC's.
  if (ed.model.lngPlcType != ed_.link.intPlcType_PLC) {
    if (ShowMessage(GetResText(kTextOtherModel), msgbox::OKCancel) == msgbox::Cancel) return;
    const int32_t old = ed.model.lngPlcType;
    ed.model.lngPlcType = ed_.link.intPlcType_PLC;
    SetPlcType(ed, ed_.link.intPlcType_PLC);
    // The earlier translation was made for the old model, so it no longer counts and the ladder is
    // parsed again after the range check.
    ed.doc.blnParsingOK = false;
    if (!CheckProgramFitsPlc()) return;
    ParseLadder(ed);
    if (!ed.doc.blnParsingOK) {
      // The new model could not take the program, so the project returns to its former one.
      ed.model.lngPlcType = old;
      SetPlcType(ed, old);
      return;
    }
  } else if (!ed.doc.blnParsingOK) {
    ed.work.strWork_Now = QStringLiteral("DownLoad");
    ParseLadder(ed);
  }
  if (CheckFirmwareForProgram(ed)) {
    if (ed.doc.blnParsingOK) DownloadProgram(ed, link_, ed_.link.strStNo);
  }
  // Reached whether or not a download ran, so the progress display does not remain after a failed
  // parse or firmware check.
  ed.main.blnCommXfer = false;
  if (TransferView* t = ed.roles.transferView) t->ShowTransferProgress(false, 0);
}

bool CommDispatcher::CheckProgramFitsPlc() {
  Editor& ed = ed_;
  // True means that the check failed, the opposite sense of this method's own result.
  if (CheckPlcMemorySize(ed, link_, ed.link.strStNo)) return false;
  // The marks must match the present ladder before they are held against the model's limits.
  RebuildUsedComps(ed);
  const DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  struct Check {
    const char* letter;
    const MarkArray* used;
    int limit;
    bool octal;
  };
  // X and Y are numbered in octal, so number 128 is reported as X200. D appears twice because
  // 16-bit and 32-bit uses are marked in separate arrays.
  const Check checks[] = {
      {"X", &d.blnUsedX, m.intMaxX, true},  {"Y", &d.blnUsedY, m.intMaxY, true},
      {"M", &d.blnUsedM, m.intLastM(), false}, {"S", &d.blnUsedS, m.intLastS(), false},
      {"T", &d.blnUsedT, m.intLastT(), false}, {"C", &d.blnUsedC, m.intLastC(), false},
      {"D", &d.blnUsedD16, m.intLastD(), false}, {"D", &d.blnUsedD32, m.intLastD(), false},
  };
  for (const Check& k : checks) {
    // The first hit in table order is reported and ends the check, so a program with several
    // faults shows them one at a time.
    const int n = FirstUsedAbove(*k.used, k.limit);
    if (n < 0) continue;
    ShowMessage(GetResText(kTextOutOfRange) + QStringLiteral(" (") + QLatin1String(k.letter) +
                    QString::number(n, k.octal ? 8 : 10) + QStringLiteral(")"),
                0);
    return false;
  }
  return true;
}

void CommDispatcher::OpenMonitorSetup() {
  // True means that the request was refused, so no window is closed or opened.
  if (RefuseWithoutWorkArea(ed_)) return;
  if (CrossReference* x = ed_.roles.crossReference) x->CloseResourceUsageWindow();
  if (MonitorCycle* m = ed_.roles.monitorCycle) m->ShowMonitorSetup();
}

// --- Public methods of the main window --------------------------------------

void CommDispatcher::DataBankWriteOnePage(int16_t intPage2) {
  ed_.comm.intDataBankPage = intPage2;
  Communication(QStringLiteral("DataBank_WriteOnePage"));
}

// The flag starts as true and is only lowered by a failure on the way, so true also comes back
// when the request was merely queued for the monitor.
bool CommDispatcher::MP_PlcRun() {
  ed_.comm.blnMP_CommOK = true;
  Communication(QStringLiteral("RunPLC"));
  return ed_.comm.blnMP_CommOK;
}

bool CommDispatcher::MP_PlcStop() {
  ed_.comm.blnMP_CommOK = true;
  Communication(QStringLiteral("StopPLC"));
  return ed_.comm.blnMP_CommOK;
}

bool CommDispatcher::MP_CommMonitorPage() {
  ed_.comm.blnMP_CommOK = true;
  Communication(QStringLiteral("CommMonitorPage"));
  return ed_.comm.blnMP_CommOK;
}

void CommDispatcher::MP_EnableAll() { Communication(QStringLiteral("EnableAll")); }

void CommDispatcher::MP_DisableAll() { Communication(QStringLiteral("DisableAll")); }

// Sends straight over link_ without Communication: there is no monitoring check, no busy mark and
// no preparing of the transport, so the link must already be usable.
void CommDispatcher::MP_SetForceContact(const QString& strCompType, int32_t intCompNum, const QString& strCmd) {
  const int16_t bit = ForceBitNumber(strCompType, static_cast<int16_t>(intCompNum));
  blnCommunicate_OK(ed_, link_, ed_.link.strStNo, strCmd, bit, 0);
}

