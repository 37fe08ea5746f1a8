// frmMain's commands of the File, Edit, Communication and System menus and
// of the ladder view's two popup menus: each checks its preconditions (no
// work area: text 4410; monitor mode: texts 6066 and 6067), asks where it
// must, and calls the editing procedures, the operation dispatcher or the
// window it opens.
#include <QAction>
#include <QApplication>

#include "editor/core/gridcells.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/frmplcinfo.h"
#include "editor/comm/frmsetting_stno.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/editing/blockshift.h"
#include "editor/core/comparecontact.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/editing/entry.h"
#include "editor/editing/marks.h"
#include "editor/editing/rowcopy.h"
#include "editor/editing/rowops.h"
#include "editor/editing/wrappedrows.h"
#include "editor/files/frmpackage.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/editing/editingwindows.h"
#include "editor/memory/memoryeditors.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/print/printwindows.h"
#include "editor/entry/entrywindows.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/core/roles.h"
#include "editor/core/textids.h"
#include "editor/editing/roles.h"
#include "editor/files/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/messagebox.h"
#include "protocol/commcommand.h"

namespace {

// Style values for ShowMessage: 48 shows the exclamation icon, 4 offers Yes and No.
constexpr int kExclamation = 48;
constexpr int kYesNo = 4;

// The cursor row is a net-comment row.
bool IsCommentRowAtCursor(const Editor& ed) { return IsNetCommentRow(ed, CursorGridRow(ed)); }

}  // namespace

// Registers a handler for each item name. RunCommand can call these handlers even when the item is
// hidden or disabled, so a greyed-out menu item is no protection: each command has to check its
// own preconditions.
void frmMain::ConnectMenuCommands() {
  // File.
  On("mnuFilePackage", [this] { mnuFilePackage_Click(); });
  On("mnuFileExport", [this] { ExportMarkedLines(ed_); });
  On("mnuFileImport", [this] { ImportRows(ed_); });
  On("mnuFilePrinterSetup", [this] { mnuFilePrinterSetup_Click(); });
  On("mnuFilePrint", [this] { mnuFilePrint_Click(); });

  // Edit and the popup menus.
  On("mnuEditColumnDel", [this] { DeleteComponentAtCursor(); });
  for (const char* n : {"mnuEditRowInsert", "mnuInsertLine2"}) On(n, [this] { mnuEditRowInsert_Click(); });
  On("mnuEditRowDelete", [this] { mnuEditRowDelete_Click(); });
  // The popup's delete has a handler of its own and does not share mnuEditRowDelete_Click
  // directly, because it also clears a mark that is no longer shown.
  On("mnuDelLine2", [this] { mnuDelLine2_Click(); });
  On("mnuEditFastEntry", [this] { mnuEditFastEntry_Click(); });
  for (const char* n : {"mnuEditSearchReplace", "mnuEditSearchReplace2", "mnuEditSearchReplace3"})
    On(n, [this] { mnuEditSearchReplace_Click(); });
  On("mnuEditMDR", [this] { mnuEditMDR_Click(); });
  // Go To Row and Go To Step Number open the same window; the argument "1" or "2" selects which of
  // them is meant.
  for (const char* n : {"mnuFindRow", "mnuFindRow2"})
    On(n, [this] { editingWindows_->ShowGoTo(QStringLiteral("1")); });
  for (const char* n : {"mnuFindStepNum", "mnuFindStepNum2"})
    On(n, [this] { editingWindows_->ShowGoTo(QStringLiteral("2")); });
  for (const char* n : {"mnuFindCoil", "mnuFindCoil2", "mnuFindCoil3"})
    On(n, [this] { editingWindows_->FindCoil(); });
  for (const char* n : {"mnuFindCoilNext", "mnuFindCoilNext2", "mnuFindCoilNext3"})
    On(n, [this] { editingWindows_->FindCoilNext(); });
  for (const char* n : {"mnuBookmarkSet", "mnuBookmarkSet2"}) On(n, [this] { mnuBookmarkSet_Click(); });
  for (const char* n : {"mnuBookmarkGoto", "mnuBookmarkGoto2"}) On(n, [this] { mnuBookmarkGoto_Click(); });
  for (const char* n : {"mnuBookmarkDel", "mnuBookmarkDel2"}) On(n, [this] { mnuBookmarkDel_Click(); });
  On("mnuBookmarkDelCmt", [this] { mnuBookmarkDelCmt_Click(); });
  for (const char* n : {"mnuShiftLeft", "mnuShiftLeft2"}) On(n, [this] { mnuShiftLeft_Click(); });
  for (const char* n : {"mnuShiftRight", "mnuShiftRight2"}) On(n, [this] { mnuShiftRight_Click(); });
  On("mnuEditCompComment", [this] { mnuEditCompComment_Click(); });
  On("mnuEditPrintTitle", [this] { printing_->ShowCoverPageDialog(); });
  On("mnuEditLadder_NetCmt", [this] { mnuEditLadder_NetCmt_Click(); });
  On("mnuInstList", [this] { mnuInstList_Click(); });
  On("mnuNumSys10", [this] { mnuNumSys10_Click(); });
  On("mnuNumSys16", [this] { mnuNumSys16_Click(); });

  // Communication.
  On("mnuCommUpload", [this] { mnuCommUpload_Click(); });
  On("mnuCommComparePC2PLCMP", [this] { mnuCommComparePC2PLCMP_Click(); });
  On("mnuCommModemDial", [this] { mnuCommModemDial_Click(); });

  // System.
  for (const char* n : {"mnuSystem_LadderComment", "mnuSystem_Ladder3D", "mnuSystem_InstMonVal", "mnuSystem_CmtDL",
                        "mnuSysTidyNet", "mnuSysUnUpload"}) {
    // One handler serves all six items and tells them apart by name, so the name is captured by
    // value, a separate copy for each item.
    const QString item = QString::fromLatin1(n);
    On(n, [this, item] { mnuSystemOption_Click(item); });
  }
  // Needs a work area but, unlike several of its neighbours, is not refused here while monitoring.
  On("mnuSystem_ColorAssign", [this] {
    if (RefuseWithoutWorkArea(ed_)) return;
    editingWindows_->ShowColourWindow();
  });
  On("mnuPlcInfo", [this] { mnuPlcInfo_Click(); });
  for (const char* n : {"mnuSystem_FileReg", "mnuSystem__HoldAreaAccess", "mnuSystem__DataBankAccess"}) {
    const QString item = QString::fromLatin1(n);
    On(n, [this, item] { mnuSystemEditor_Click(item); });
  }
  On("mnuSystem__StNo_Setting_Zt", [this] { mnuSystemStNoZt_Click(); });
  On("mnuSystem__StNo_Setting_CP1", [this] { mnuSystemStNoCP1_Click(); });
}

// --- File ---------------------------------------------------------------------

void frmMain::mnuFilePackage_Click() {
  // Not while monitoring; unsaved changes first; a fresh project name.
  if (RefuseWhileMonitoring(ed_)) return;
  // Asked before strProjectFile is overwritten, so that the question still concerns the project
  // under its present name. A cancel leaves everything as it was.
  if (!MayGoOn(AskSaveChanges())) return;
  ed_.doc.strProjectFile = strGetNewFileName();
  // No operation of that name: only the link is made usable.
  Dispatcher().Communication(QStringLiteral("PlcPackage"));
  LinkPort* port = MainLinkPort();
  if (!port) return;
  // The PLC must answer; a running PLC is stopped only if the user agrees.
  if (!blnCommunicate_OK(ed_, *port, ed_.link.strStNo, QString::fromLatin1(csStatus_Read))) return;
  // The status read just above fills intPlcStatus, and its lowest bit means running: a status of 5
  // (binary 101) gives 1 and leads to the question, 4 (binary 100) gives 0 and goes straight to
  // the package window.
  if (ed_.comm.intPlcStatus & 1) {
    if (ShowMessage(GetResText(kTextPlcStopBackup), kYesNo) != msgbox::Yes) return;
    // If the stop command fails the method ends here, so the package window does not open over a
    // PLC that may still be running.
    if (!blnCommunicate_OK(ed_, *port, ed_.link.strStNo, QString::fromLatin1(csPlcStop))) return;
  }
  // The package window.
  frmPackage window(ed_, this);
  window.exec();
}

void frmMain::mnuFilePrinterSetup_Click() {
  // Without a printer there is nothing to set up, so the user gets a message instead of the
  // dialog.
  if (!printing_->HasPrinter()) {
    ShowMessage(GetResText(kTextErrorNoPrinter), kExclamation);
    return;
  }
  printing_->ShowPrinterDialog();
}

void frmMain::mnuFilePrint_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  printing_->ShowPrintDialog();
}

// --- Edit -----------------------------------------------------------------------

bool frmMain::IsCursorRowEmpty() const {
  // Tells whether a net comment may go on the cursor row. A row outside the table counts as not
  // empty, so the caller refuses it. The bound is taken from the output cells, and the same index
  // is then used in each contact column, so those columns must have at least as many rows.
  const int16_t row = CursorGridRow(ed_);
  if (row < 0 || row >= static_cast<int>(ed_.ladder.udtOcfCells.size())) return false;
  if (ed_.ladder.udtOcfCells[size_t(row)].code != 0) return false;
  for (const auto& column : ed_.ladder.udtContactCells) {
    const typLadderCell& c = column[size_t(row)];
    // A down-link alone also makes the row occupied: a comment there would cut a vertical
    // connection between the rows above and below.
    if (c.code != 0 || c.downLink != 0) return false;
  }
  return true;
}

void frmMain::DeleteComponentAtCursor() {
  // Not while monitoring, and only with a work area.
  if (ed_.monitorRun.blnMonitorRunning) return;
  // The two refusals differ: monitoring ends the command silently, a missing work area is reported
  // to the user.
  if (RefuseWithoutWorkArea(ed_)) return;
  LadderViewState& v = ed_.view;
  const int16_t row = CursorGridRow(ed_);
  // Any cell of a compare contact: the whole compare contact.
  int16_t head = v.intCursorCol;
  // A compare contact spans several cells, so deleting just the one under the cursor would leave a
  // fragment. CompareContactHead writes the first column of the contact into head, and the cursor
  // moves there. Only columns up to 9 are looked at, and only on models that have compare
  // contacts.
  if (ed_.model.blnCompareContact && v.intCursorCol <= 9 && ::CompareContactHead(ed_, v.intCursorCol, row, head)) {
    v.intCursorCol = head;
    // A mark the user has already set takes precedence; only without one is the compare contact
    // marked here, so that the deletion below takes the marked-area path.
    if (!ed_.ladder.blnLineMark && !ed_.ladder.blnBlockMark && v.blnCursorInContact) {
      ed_.ladder.intMarkRowFrom = ed_.ladder.intMarkRowTo = row;
      ed_.ladder.blnBlockMark = true;
      ed_.ladder.intMarkColFrom = head;
      // The column range includes both ends: with head 3, an ordinary compare contact is marked
      // from 3 to 5 (three cells) and a 32-bit one from 3 to 7 (five cells).
      ed_.ladder.intMarkColTo = static_cast<int16_t>(head + (::IsCompareContact32(ed_, head, row) ? 4 : 2));
    }
  }
  // A marked area goes as a whole; otherwise the element at the cursor.
  if (ed_.ladder.blnLineMark || ed_.ladder.blnBlockMark) {
    // Also reached with the mark set above for a compare contact, not only with one the user made.
    DeleteMarkArea(ed_, true);
  } else {
    DeleteElementAtCursor(ed_);
    // The single-element path refreshes the page tabs itself, after the deletion, so that they
    // reflect the ladder as it now stands.
    editingWindows_->UpdatePageTabs();
  }
  RedrawLadder(ed_);
}

void frmMain::mnuEditRowInsert_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  InsertRowsWithJumpTags(ed_, ed_.view.intCursorCol, CursorGridRow(ed_), 1);
  // Follow-up work after rows have moved; insert and delete both end with this call, and a new row
  // command should do the same.
  AfterRowInsertDelete(ed_);
}

void frmMain::mnuEditRowDelete_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  DeleteRowsWithJumpTags(ed_, CursorGridRow(ed_));
  AfterRowInsertDelete(ed_);
}

void frmMain::mnuDelLine2_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  // Reuses the Edit menu's command, so both delete rows and handle jump tags in the same way.
  mnuEditRowDelete_Click();
  // When the mark is no longer shown, the three flags are cleared together. Left set, they would
  // make a later command such as DeleteComponentAtCursor act on an area the user cannot see.
  if (!MarkIsShown(ed_)) ed_.ladder.blnBlockMark = ed_.ladder.blnLineMark = ed_.ladder.blnMarkApplied = false;
}

void frmMain::mnuEditFastEntry_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  // The flag is set before FastEntry runs, so the procedure already finds fast entry switched on.
  ed_.view.blnFastEntry = true;
  FastEntry(ed_);
}

void frmMain::mnuEditSearchReplace_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  editingWindows_->ShowFindReplace();
}

void frmMain::mnuEditMDR_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  editingWindows_->ShowMultipleReplace();
}

void frmMain::mnuBookmarkSet_Click() {
  editingWindows_->AddPage();
}

void frmMain::mnuBookmarkGoto_Click() {
  editingWindows_->ShowGoToLabel();
}

void frmMain::mnuBookmarkDel_Click() {
  // On a row that is not a net comment the command does nothing, and no message is shown.
  if (!IsCommentRowAtCursor(ed_)) return;
  editingWindows_->RemovePage(CursorGridRow(ed_));
}

void frmMain::mnuBookmarkDelCmt_Click() {
  if (!IsCommentRowAtCursor(ed_)) return;
  // Unlike mnuBookmarkDel_Click, which hands the row to RemovePage, this deletes the comment row
  // itself. The tabs and the drawing are renewed afterwards, in that order, from the rows that
  // remain.
  DeleteRows(ed_, CursorGridRow(ed_), 1, true);
  editingWindows_->UpdatePageTabs();
  RedrawLadder(ed_);
}

void frmMain::mnuShiftLeft_Click() {
  ShiftMarkLeft(ed_, true);
  // The left shift asks for a redraw here only while intWindowSplit[0] is not zero; the right
  // shift below does so each time.
  if (ed_.view.intWindowSplit[0]) RedrawLadder(ed_);
}

void frmMain::mnuShiftRight_Click() {
  ShiftMarkRight(ed_, true);
  RedrawLadder(ed_);
}

void frmMain::mnuEditCompComment_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  entryWindows_->ShowCommentTable();
}

void frmMain::mnuEditLadder_NetCmt_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  // A net comment takes a row for itself, so a row holding an element or a down-link is refused
  // before the dialog opens.
  if (!IsCursorRowEmpty()) {
    ShowMessage(GetResText(kTextNetCommentNullRow), kExclamation);
    return;
  }
  if (!entryWindows_->RunNetCommentDialog()) return;
  // Reached only when the comment dialog was confirmed; after a cancel the entry is not finished
  // and the cursor row stays as it was.
  FinishCellEntry(ed_);
}

void frmMain::mnuInstList_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  // Override cursors are stacked, so each set needs its restore. A return added between the two
  // calls would leave the hourglass on for the whole application. The list window is not modal, so
  // the pointer returns once it is shown.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  entryWindows_->frmInstList_Show();
  QApplication::restoreOverrideCursor();
}

void frmMain::mnuNumSys10_Click() {
  // The argument is a selector, not the base: 0 for the decimal item, 1 for the hexadecimal one.
  // Monitor() may answer null, and then the command has no effect.
  if (MonitorAnswers* m = Monitor()) m->SetMonitorNumberSystem(0);
}
void frmMain::mnuNumSys16_Click() {
  if (MonitorAnswers* m = Monitor()) m->SetMonitorNumberSystem(1);
}

// --- Communication ------------------------------------------------------------

void frmMain::mnuCommUpload_Click() {
  // Comes first, so that a cancel ends the command before a window is closed or the PLC is
  // addressed. No work area is required, since the program comes from the PLC.
  if (!MayGoOn(AskSaveChanges())) return;
  if (ed_.project.blnSimpHmiLoaded) Tools().CloseIoPanel();
  // The I/O panel and the monitor setup window are closed before the transfer, each only if it is
  // loaded.
  if (ed_.project.blnMonitorEntryLoaded) CloseMonitorSetup();
  Dispatcher().Communication(QStringLiteral("Upload"));
  // Whatever the result, the progress bar goes.
  ed_.main.blnCommXfer = false;
  ShowTransferProgress(false, 0);
}

void frmMain::mnuCommComparePC2PLCMP_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  Dispatcher().Communication(QStringLiteral("Compare_PC2PLCMP"));
}

void frmMain::mnuCommModemDial_Click() {
  WinsockLink* socket = Winsock1();
  // Only a connected socket blocks dialing; one that is idle or listening does not. Winsock1()
  // creates the link objects if this is their first use.
  if (socket && socket->State() == WinsockLink::sckConnected) {
    ShowMessage(QStringLiteral("TCP/IP is connected! Please disconnect."), kExclamation);
    return;
  }
  // Dialing goes over the serial port, so the connect type changes to serial and stays so after
  // the call.
  if (ed_.link.intConnectType != kConnectSerial) ed_.link.intConnectType = kConnectSerial;
  // Entry 1 of the scan flags is off just for the dialing and is set to true afterwards, whatever
  // the dialing's result. An early return added between the two assignments would leave it off.
  ed_.link.blnScanComPort[1] = false;
  Dispatcher().Communication(QStringLiteral("ModemDial"));
  ed_.link.blnScanComPort[1] = true;
}

void frmMain::mnuCommDownload3rd_Click() { Dispatcher().Communication(QStringLiteral("Download3rd")); }

void frmMain::mnuSystem_DataBankAccess_ReadFromPLC_Click() { Dispatcher().Communication(QStringLiteral("DataBank_Read")); }

void frmMain::mnuSystem_DataBankAccess_WriteToPLC_Click() { Dispatcher().Communication(QStringLiteral("DataBank_Write")); }

void frmMain::AskThirdAreaCode() {
  // The dialog receives the download as a callback, so the transfer is started from the dialog and
  // not after exec returns.
  frmPassword3rd dialog(ed_, [this] { mnuCommDownload3rd_Click(); }, this);
  dialog.exec();
}

// --- System ---------------------------------------------------------------------

void frmMain::ReLayoutLadderView() {
  frm16x12_ReLayout();
  RefitLadderView();
}

void frmMain::mnuSystemOption_Click(const QString& item) {
  QAction* action = Item(item);
  // Inverts the flag, makes the check mark follow it and returns the new value. The flag is the
  // authority: it changes even when there is no menu item to check.
  const auto toggle = [action](bool& flag) {
    flag = !flag;
    if (action) action->setChecked(flag);
    return flag;
  };
  if (item == u"mnuSystem_LadderComment" || item == u"mnuSystem_Ladder3D") {
    // The monitoring test runs first, and if it refuses, the second test is skipped, so the user
    // sees one message at most.
    if (RefuseWhileMonitoring(ed_) || RefuseWithoutWorkArea(ed_)) {
      // A checkable item flips its own check mark when clicked, before this code runs. On a
      // refusal the mark is therefore set back from the flag, or it would show a state that does
      // not apply.
      if (action) action->setChecked(item == u"mnuSystem_Ladder3D" ? ed_.view.bln3D
                                                                    : ed_.view.blnFlagComment);
      return;
    }
    toggle(item == u"mnuSystem_Ladder3D" ? ed_.view.bln3D : ed_.view.blnFlagComment);
    // Both options change how the cells are laid out, so the view is laid out and fitted again,
    // not merely redrawn.
    ReLayoutLadderView();
  } else if (item == u"mnuSystem_InstMonVal") {
    if (RefuseWhileMonitoring(ed_)) {
      // Refused only while monitoring; no work area is needed, and the check mark is put back as
      // above.
      if (action) action->setChecked(ed_.view.blnInstMonVal);
      return;
    }
    toggle(ed_.view.blnInstMonVal);
  } else if (item == u"mnuSystem_CmtDL") {
    toggle(ed_.main.blnFlagCmtDL);
  } else if (item == u"mnuSysTidyNet" || item == u"mnuSysUnUpload") {
    // Kept at once; the mark holds for this run when the file cannot keep it.
    const bool tidy = item == u"mnuSysTidyNet";
    QString why;
    // The toggle happens inside the argument, before the save: with blnTidyNet false, it becomes
    // true, the item is checked and the text for true is stored under "TidyNet". When saving fails
    // the flag is not turned back; the user is told the reason instead.
    if (!SaveMainSetting(QStringLiteral("Settings"), tidy ? QStringLiteral("TidyNet") : QStringLiteral("UnUpload"),
                         FlagText(toggle(tidy ? ed_.main.blnTidyNet : ed_.project.blnUnUpload)), &why))
      SayUnsavedSettings(ed_, why, this);
  }
}

void frmMain::mnuPlcInfo_Click() {
  // Both callbacks are evaluated when the window calls them: the first sends an operation through
  // the dispatcher, the second reads the current lost-focus state instead of a copy taken at
  // opening.
  ShowPlcInfo(
      ed_, this, [this](const QString& op) { Dispatcher().Communication(op); }, [this] { return blnLostFocus(); });
}

void frmMain::mnuSystemEditor_Click(const QString& item) {
  if (RefuseWithoutWorkArea(ed_)) return;
  if (RefuseWhileMonitoring(ed_)) return;
  // The last branch has no test of its own: an item newly wired to this handler would open the
  // data bank window until it gets its own condition.
  if (item == u"mnuSystem_FileReg")
    memoryEditors_->ShowFileRegisters();
  else if (item == u"mnuSystem__HoldAreaAccess")
    memoryEditors_->ShowHoldArea();
  else
    memoryEditors_->ShowDataBank();
}

void frmMain::mnuSystemStNoZt_Click() {
  if (RefuseWhileMonitoring(ed_)) return;
  frmSetting_StNo_Zt dialog(ed_, this);
  dialog.exec();
}

void frmMain::mnuSystemStNoCP1_Click() {
  if (RefuseWhileMonitoring(ed_)) return;
  // The station setup gets the dispatcher as a callback, so its operations pass the same link and
  // monitoring checks as the menu commands.
  SetupCP1Station(ed_, this, [this](const QString& op) { Dispatcher().Communication(op); });
}
