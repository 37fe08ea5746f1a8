// A stand-in for every role a lower layer calls up the layers, answering
// as if no one answered (what a null role gives): fixtures of the ladder
// view, editing, entry and main-window tests derive their recording fakes
// from it and override the calls they follow. It wires itself into
// ed.roles and unwires itself when it goes.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/comm/roles.h"
#include "editor/core/editor.h"
#include "editor/core/roles.h"
#include "editor/editing/roles.h"
#include "editor/entry/roles.h"
#include "editor/files/roles.h"
#include "editor/instructions/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/mainwindow/roles.h"
#include "editor/translate/roles.h"

// Gives an editor a full set of do-nothing role implementations, so that a test can run
// lower-layer code with no windows present. The constructor points the slots of the editor's role
// table at this one object, and a derived fake's overrides are then reached through those same
// slots by virtual dispatch. The object keeps no record of calls or values; its one field is the
// reference back to the editor, which the destructor uses to empty the slots. The editor must
// therefore outlive the object. Copying is deleted, because a copy would not be wired to anything.
class UnansweredRoles :
                     public DocumentHost,
                     public NetworkTableHost,
                     public MainWindowHost,
                     public StatusSink,
                     public TraceSink,
                     public VersionWindow,
                     public MemoryEditors,
                     public CrossReference,
                     public SfcWindow,
                     public LabelPages,
                     public CompareContacts,
                     public LadderCellJump,
                     public LinkCharacters,
                     public TranslateView,
                     public EditingResets,
                     public DocumentWindow,
                     public DocumentEditing,
                     public MonitorWindows,
                     public TransferView,
                     public PortDialog,
                     public ModemDialWindow,
                     public PlcSettingsDialogs,
                     public MonitorCycle,
                     public LadderHost,
                     public EntryDialogs,
                     public MonitorView,
                     public ShortcutWindows,
                     public UndoButtons,
                     public Clipboard,
                     public CellDoubleClicks,
                     public CommentTableWindow,
                     public FunctionDialog,
                     public LadderRows,
                     public MonitorControl,
                     public ChartWindows,
                     public RelayWindows,
                     public PrintWindows,
                     public EditorWindows {
 public:
  explicit UnansweredRoles(Editor& ed) : rolesEd_(ed) {
    // Taken by reference so that the writes land in the editor's own table. This body runs before
    // a derived fake's fields exist. Once it has finished, the slots already lead to the derived
    // overrides, so a fake that drives the editor from its own initialisers must first have set up
    // the fields those overrides read.
    RoleInterfaces& r = ed.roles;
    // Each assignment converts this to the interface type of its slot, so two slots may hold
    // different addresses although one object stands behind both. Of the document answers,
    // Cancel_Save_OpenByNew gives -1, unlike the other integer answers in this class, which are 0.
    r.documents = this;
    r.networkTable = this;
    r.mainWindow = this;
    // Whatever a slot held before is overwritten and not remembered. If fake A and then fake B are
    // built on one editor, B takes over the slots, and when B goes they become null rather than
    // returning to A.
    r.status = this;
    r.trace = this;
    r.versionWindow = this;
    r.memoryEditors = this;
    r.crossReference = this;
    // CloseSfcWindow answers 0 without closing anything; a test that needs another result has to
    // override it.
    r.sfc = this;
    r.labelPages = this;
    // CompareContactHead answers false and leaves its int16_t reference argument untouched, so a
    // caller still sees the value it put there itself.
    r.compareContacts = this;
    r.cellJump = this;
    r.linkChars = this;
    // The slot name and the interface name differ here: this is the TranslateView part of the
    // object, which places the scroll position and the cursor. The assignments follow the order of
    // the base class list, which is the quickest way to pair the two.
    r.ladderView = this;
    r.editingResets = this;
    // Setters and getters are not linked: MousePointer answers 0 even straight after
    // SetMousePointer was given another value. A test that checks the pointer has to override
    // both.
    r.documentWindow = this;
    r.documentEditing = this;
    r.monitorWindows = this;
    r.transferView = this;
    r.portDialog = this;
    r.modemDial = this;
    // frmSetting_RTC_Show answers false, while the dialogs shown modally return at once, so a test
    // never blocks on them.
    r.plcSettings = this;
    r.monitorCycle = this;
    // As with the mouse pointer, LadderPointer answers 0 whatever SetLadderPointer was told.
    // StartKeyTimer starts nothing, so no later key event comes from it.
    r.ladderHost = this;
    r.entryDialogs = this;
    // Both setting windows report a width of 0, so a position worked out from that width is not
    // shifted by it.
    r.monitorView = this;
    r.shortcutWindows = this;
    r.undoButtons = this;
    // The clipboard holds nothing: text given to SetClipboardText is dropped and ClipboardText
    // stays empty. A copy and paste test needs a fake that stores the text, which also keeps the
    // desktop's real clipboard out of the test.
    r.clipboard = this;
    r.cellDoubleClicks = this;
    r.commentTable = this;
    r.functionDialog = this;
    // CalcRowsPerScreen does not write to its reference argument, so the row count stays as the
    // caller had it.
    r.ladderRows = this;
    // frmMonitorPage_QueryUnload leaves the flag passed by reference as it was, so it neither sets
    // nor clears what the caller started with. The chart window's QueryUnload does the same.
    r.monitorControl = this;
    r.charts = this;
    r.relay = this;
    // HasPrinter is the one yes among the bool answers of this class, so code that asks first goes
    // on to the print calls, which do nothing. Override it with false to follow the path without a
    // printer.
    r.print = this;
    r.editorWindows = this;
  }
  // Only the roles still wired to this object go (a fixture may have put a
  // newer fake in place meanwhile).
  ~UnansweredRoles() override {
    // By now the derived fake's part is already destroyed, so a call arriving through a role would
    // reach the empty answers here and not the overrides. The reference must still name a living
    // editor, which means declaring the editor before the fake in a fixture.
    RoleInterfaces& r = rolesEd_.roles;
    // The comparison converts this to the slot's interface type, just as the assignment did, so it
    // matches exactly when the slot still leads to this object. Each slot is tested by itself. If
    // a fixture has put its own object in r.documents, that pointer stays, while r.networkTable,
    // still wired here, becomes null.
    if (r.documents == this) r.documents = nullptr;
    if (r.networkTable == this) r.networkTable = nullptr;
    if (r.mainWindow == this) r.mainWindow = nullptr;
    if (r.status == this) r.status = nullptr;
    if (r.trace == this) r.trace = nullptr;
    if (r.versionWindow == this) r.versionWindow = nullptr;
    if (r.memoryEditors == this) r.memoryEditors = nullptr;
    if (r.crossReference == this) r.crossReference = nullptr;
    if (r.sfc == this) r.sfc = nullptr;
    if (r.labelPages == this) r.labelPages = nullptr;
    if (r.compareContacts == this) r.compareContacts = nullptr;
    if (r.cellJump == this) r.cellJump = nullptr;
    if (r.linkChars == this) r.linkChars = nullptr;
    if (r.ladderView == this) r.ladderView = nullptr;
    if (r.editingResets == this) r.editingResets = nullptr;
    if (r.documentWindow == this) r.documentWindow = nullptr;
    if (r.documentEditing == this) r.documentEditing = nullptr;
    if (r.monitorWindows == this) r.monitorWindows = nullptr;
    // A fixture that swaps in a separate transfer view keeps it past this point, whichever of the
    // two objects is destroyed first, provided that the other one also clears its own slot.
    if (r.transferView == this) r.transferView = nullptr;
    if (r.portDialog == this) r.portDialog = nullptr;
    if (r.modemDial == this) r.modemDial = nullptr;
    if (r.plcSettings == this) r.plcSettings = nullptr;
    if (r.monitorCycle == this) r.monitorCycle = nullptr;
    if (r.ladderHost == this) r.ladderHost = nullptr;
    if (r.entryDialogs == this) r.entryDialogs = nullptr;
    if (r.monitorView == this) r.monitorView = nullptr;
    if (r.shortcutWindows == this) r.shortcutWindows = nullptr;
    if (r.undoButtons == this) r.undoButtons = nullptr;
    if (r.clipboard == this) r.clipboard = nullptr;
    if (r.cellDoubleClicks == this) r.cellDoubleClicks = nullptr;
    if (r.commentTable == this) r.commentTable = nullptr;
    if (r.functionDialog == this) r.functionDialog = nullptr;
    if (r.ladderRows == this) r.ladderRows = nullptr;
    if (r.monitorControl == this) r.monitorControl = nullptr;
    if (r.charts == this) r.charts = nullptr;
    if (r.relay == this) r.relay = nullptr;
    if (r.print == this) r.print = nullptr;
    // This list has to match the one in the constructor slot for slot. A role wired there but left
    // out here would keep pointing at a destroyed object, and the next call through it would be
    // undefined behaviour. A new role therefore needs its base class, its empty overrides, a line
    // in the constructor and a line here.
    if (r.editorWindows == this) r.editorWindows = nullptr;
  }
  UnansweredRoles(const UnansweredRoles&) = delete;
  UnansweredRoles& operator=(const UnansweredRoles&) = delete;

  // DocumentHost (editor/core/roles.h)
  void OpenRecentFile(const QString&) override {}
  int16_t Cancel_Save_OpenByNew(bool) override { return -1; }
  void SaveWithBackup() override {}
  void ResetFileRegFormats() override {}
  void ResetPackageFlags() override {}
  // NetworkTableHost (editor/core/roles.h)
  void InitPartialParse() override {}
  void ClearNetworkEntry(int16_t) override {}
  // MainWindowHost (editor/core/roles.h)
  void frm16x12_LoadHidden(int16_t) override {}
  void frm16x12_ScrollBar_init() override {}
  void frm16x12_MyVScroll1_Change(int32_t) override {}
  void frm16x12_MyVScroll2_Change(int32_t) override {}
  void CloseMainPort() override {}
  void ApplyModelMenus(const ModelMenus&) override {}
  // StatusSink (editor/core/roles.h)
  void ShowStatusBar(const QString&) override {}
  void StartStatusTimer(int) override {}
  // TraceSink (editor/core/roles.h)
  void ShowErrorAndTrace(const QString&) override {}
  QString GetTraceText() override { return QString(); }
  // VersionWindow (editor/core/roles.h)
  void frmVersionUpdate_Load() override {}
  void frmVersionUpdate_ShowModal() override {}
  void frmVersionUpdate_Unload() override {}
  // MemoryEditors (editor/core/roles.h)
  void frmDataBank2_DataBankInit() override {}
  void frmDataBank2_MyVScroll2_Change(int32_t) override {}
  void frmBmpEdit_MyVScroll2_Change(int32_t) override {}
  void frmFileReg3_ShowModal() override {}
  void frmHoldArea_ShowModal() override {}
  void frmDataBank2_ShowModal() override {}
  // CrossReference (editor/core/roles.h)
  void PrintInfoInit() override {}
  void frmResourceUsing_ShowModal(int16_t) override {}
  void frmResourceUsing_MyVScroll2_Change(int32_t) override {}
  void frmResourceUsingChild_MyVScroll2_Change(int32_t) override {}
  // SfcWindow (editor/core/roles.h)
  void frmSFC_MyVScroll1_Change(int32_t) override {}
  int16_t CloseSfcWindow() override { return 0; }
  // LabelPages (editor/core/roles.h)
  void ResetPageTabs() override {}
  void frm16x12_PageUpdateName() override {}
  void frm16x12_mnuPageAdd() override {}
  void frm16x12_PageRemoveY(int16_t) override {}
  void frmGotoBookmark2_ShowModal() override {}
  // CompareContacts (editor/instructions/roles.h)
  bool CompareContactHead(int16_t, int16_t, int16_t&) override { return false; }
  bool IsCompareContact32(int16_t, int16_t) override { return false; }
  QString CompareContactText(int16_t, int16_t) override { return QString(); }
  // LadderCellJump (editor/instructions/roles.h)
  void GotoLadderCell(int16_t, int16_t) override {}
  // LinkCharacters (editor/instructions/roles.h)
  void InitCommChars() override {}
  // TranslateView (editor/translate/roles.h)
  void SetLadderVScroll(int16_t, int16_t) override {}
  void PlaceLadderCursor(int16_t, int16_t) override {}
  void frm16x12_Show_lblStepNum(int16_t) override {}
  // EditingResets (editor/translate/roles.h)
  void ResetStepTextHistory() override {}
  void ClearMark() override {}
  // DocumentWindow (editor/files/roles.h)
  void ApplyLcidMenus(const LcidMenus&) override {}
  void ChoosePlcModel() override {}
  void SetMousePointer(int16_t) override {}
  int16_t MousePointer() override { return 0; }
  void frm16x12_SetCaption(const QString&) override {}
  void frm16x12_Show_VisualObject_InForm(int16_t) override {}
  void MoveCursorToContact(int16_t) override {}
  // DocumentEditing (editor/files/roles.h)
  void ResetUndo() override {}
  void InitJumpTagCounter() override {}
  void RecordCommentImportUndo(int16_t, const QString&) override {}
  QString DeviceTextFromSlot(const QString&, int32_t) override { return QString(); }
  // MonitorWindows (editor/files/roles.h)
  void frmMonitor_Entry_Unload() override {}
  void frmSimpHMI_Unload() override {}
  // TransferView (editor/comm/roles.h)
  void frm16x12_ShowProgress(bool, int16_t) override {}
  void frm16x12_RealShow_VisualObject_InForm(int16_t) override {}
  // PortDialog (editor/comm/roles.h)
  void frmCommPortAssign2_ShowModal() override {}
  void frmCommPortAssign2_Activate() override {}
  // ModemDialWindow (editor/comm/roles.h)
  void frmModemDial_ShowModal() override {}
  // PlcSettingsDialogs (editor/comm/roles.h)
  void frmConfig_ShowModal() override {}
  void frmSettingUART_ShowModal() override {}
  bool frmSetting_RTC_Show() override { return false; }
  void frmSetting_RTC_ShowPlcClock() override {}
  void frmSetting_RTC_Unload() override {}
  void frmPassword_ShowModal() override {}
  void frmUgPlcSysPgm_ShowModal() override {}
  void frmUgPlcSysPgmProduce_ShowModal() override {}
  // MonitorCycle (editor/comm/roles.h)
  void DoRandomWrite() override {}
  void RefreshLadderMonitorCells() override {}
  void frmMonitor_Entry_Show() override {}
  // LadderHost (editor/ladderview/roles.h)
  void StartKeyTimer() override {}
  void SetLadderPointer(int16_t, int16_t) override {}
  int16_t LadderPointer() override { return 0; }
  void SetMenuEnabled(const QString&, bool) override {}
  void PopupLadderMenu(bool) override {}
  void SetWindowSplitChecked(bool) override {}
  void mnuEditColumnDel_Click() override {}
  void ShowMnemonicView() override {}
  void frmShowChinese_Show() override {}
  void frmPassword3rd_ShowModal() override {}
  // EntryDialogs (editor/ladderview/roles.h)
  void frmEntry_Contact_ShowModal() override {}
  void frmEntry_Contact_Compare_ShowModal() override {}
  void frmEntry_Coil_ShowModal() override {}
  void frmEntry_Out2_ShowModal() override {}
  void frmEntry_Fun_Pre_ShowModal() override {}
  // MonitorView (editor/ladderview/roles.h)
  void UpdateNeedToComm() override {}
  void frmSetting_Contact_ShowNear(int32_t, int32_t) override {}
  void frmSetting_Register_ShowNear(int32_t, int32_t) override {}
  int32_t frmSetting_Contact_Width() override { return 0; }
  int32_t frmSetting_Register_Width() override { return 0; }
  // ShortcutWindows (editor/ladderview/roles.h)
  void frmSearchReplaceOld_Show() override {}
  void frmEntry_Comment_Net_ShowModal() override {}
  void frmRomConvert_ShowModal() override {}
  // UndoButtons (editor/editing/roles.h)
  void ShowUndoRedoStates(bool, bool, bool, bool) override {}
  // Clipboard (editor/editing/roles.h)
  QString ClipboardText() override { return QString(); }
  void SetClipboardText(const QString&) override {}
  // CellDoubleClicks (editor/editing/roles.h)
  void frm16x12_imgCompType_DblClick(int16_t) override {}
  void frm16x12_imgConnectType_OCF_DblClick(int16_t) override {}
  // CommentTableWindow (editor/editing/roles.h)
  void frmEntry_Comment_Comp2_ShowModal() override {}
  // FunctionDialog (editor/entry/roles.h)
  void frmEntry_Fun_ShowModal() override {}
  // LadderRows (editor/mainwindow/roles.h)
  void CalcRowsPerScreen(int16_t&) override {}
  // MonitorControl (editor/mainwindow/roles.h)
  void MonitorStep() override {}
  void StopMonitor() override {}
  void frmMonitorPage_QueryUnload(int16_t&) override {}
  void SetMonitorNumberSystem(int16_t) override {}
  // ChartWindows (editor/mainwindow/roles.h)
  bool frmChart_Exists(int16_t) override { return false; }
  void frmChart_QueryUnload(int16_t, int16_t&) override {}
  // RelayWindows (editor/mainwindow/roles.h)
  void frmTethra_LoadHidden() override {}
  void frmTethraCN_Show() override {}
  // PrintWindows (editor/mainwindow/roles.h)
  void frmPrintSetting3_Show() override {}
  void frmPrintTitle_ShowModal() override {}
  void ShowPrinterDialog() override {}
  bool HasPrinter() override { return true; }
  // EditorWindows (editor/mainwindow/roles.h)
  void frmMDR_Show() override {}
  void frmGoto_Show(const QString&) override {}
  void FindCoil() override {}
  void FindCoilNext() override {}
  void frmColorBar_Show() override {}

 private:
  Editor& rolesEd_;
};
