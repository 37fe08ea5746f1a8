// Calls from one subsystem of the editor into subsystems that are built
// later (windows, dialogs, views). Each method does nothing by default; the
// subsystem that owns the target overrides it, and tests install recording
// fakes. Grouped by the subsystem that answers the call.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;
struct ModelMenus;
struct LcidMenus;

// Where the ladder view stands, as GotoLadderCell needs it.
struct LadderViewport {
  int16_t intWindowSplit = 0;  // non-zero: the view is split into two panes
  int16_t intCurPane = 0;      // 2: the lower pane is being edited
  int16_t intPaneRows0 = 0;    // rows of the upper pane
  int16_t intRowsShown = 0;    // screen rows shown
  int16_t intRowOffset = 0;    // grid row on the first screen row of the pane
  int16_t vScroll1Value = 0;   // the upper (or only) pane's scroll bar
  int16_t vScroll1Max = 0;
  int16_t vScroll2Value = 0;   // the lower pane's scroll bar
  int16_t vScroll2Max = -1;
};

// The main window's mouse pointers and the icons of its custom pointer.
namespace pointers {
constexpr int16_t kDefault = 0;
constexpr int16_t kHourglass = 11;
constexpr int16_t kNoDrop = 12;
constexpr int16_t kCustom = 99;
constexpr int16_t kIconDragMark = 201;
constexpr int16_t kIconStepColumn = 202;
}  // namespace pointers

class Forward {
 public:
  virtual ~Forward() = default;

  // --- Ladder translation ---
  // Empties the partial-translation state and every network-table entry.
  virtual void InitPartialParse() {}
  // Sets one row's network-table entry to "no network" (rows 0..8232).
  virtual void ClearNetworkEntry(int16_t row) {}
  // Scrolls the ladder editor to the row and puts the cursor on the cell
  // (column 0..9 a contact cell, 10 the output cell); nothing when either is
  // negative.
  virtual void GotoLadderCell(int16_t column, int16_t row) {}
  // Frees the partial-translation counters and arrays (end of the run).
  virtual void FreePartialParse() {}
  // The syntax check of the whole translated program; false after its
  // message, with the row whose output cell the cursor goes to.
  virtual bool CheckProgramSyntax(int16_t& errorRow) { return true; }
  // The firmware needs of the program: clears the instruction-group flags
  // before a translation; marks the group of each assembled function.
  virtual void ClearInstructionGroups() {}
  virtual void MarkInstructionGroup(int16_t funNo) {}

  // --- Project files ---
  // The backup package includes nicknames and net comments again.
  virtual void ResetPackageFlags() {}
  // Ladder translation: sets lngRequiredFirmware from what the translated
  // program uses (the backup package stores it).
  virtual void CalcRequiredFirmware() {}
  // Every file register D1000..D7999 back to value -1 and its default format.
  virtual void ResetFileRegFormats() {}
  // The Save As dialog, then the save of the project (or of the
  // instruction-list file when an ".IL" name was chosen); -1 when the user
  // cancelled.
  virtual int16_t Cancel_Save_OpenByNew(bool instructionList) { return -1; }
  // The project file becomes "<path>.BAK", then the project is written.
  virtual void SaveWithBackup() {}
  // When the project is changed, asks whether to save it (Yes saves, with
  // the Save As dialog for a new or uploaded project); 0 when the user
  // cancelled, -1 to go on.
  virtual int16_t AskSaveChanges() { return -1; }
  // Reads a project file, or with asIL an IL program file, into the editor
  // with its own messages; on success records the path as a recent file.
  virtual void OpenFile(const QString& path, bool asIL) {}
  // The open dialog, then the load of the chosen file; asIL preselects the
  // IL filter.
  virtual void OpenFile1(bool asIL) {}
  // Clears the whole project, sets the state "New" and gives the first free
  // default project path.
  virtual QString strGetNewFileName() { return QString(); }

  // --- Ladder view ---
  // Loads the ladder child window with the given window state, hidden.
  virtual void frm16x12_LoadHidden(int16_t windowState) {}
  // Lays out the ladder window's scroll bars for the current ladder length.
  virtual void frm16x12_ScrollBar_init() {}
  // One page tab "Page 0" and an empty page-row table.
  virtual void ResetPageTabs() {}
  // A wheel turn over the ladder view (wParam < 0: toward the user, down),
  // on the upper and on the lower scroll bar of the split view.
  virtual void frm16x12_MyVScroll1_Change(int32_t wParam) {}
  virtual void frm16x12_MyVScroll2_Change(int32_t wParam) {}
  // Fills the view geometry (row height, cell widths, the view's width)
  // from the display flags.
  virtual void InitLadderGeometry() {}
  // Adds the height of the default number of rows per screen to height
  // (pixels) and sets the rows per screen.
  virtual void CalcRowsPerScreen(int16_t& height) {}
  // The standard redraw of the ladder from a screen row.
  virtual void frm16x12_Show_VisualObject_InForm(int16_t row) {}
  // Lays the ladder window out again (resize: also its default size).
  virtual void frm16x12_Form_Layout_And_Show(bool resize) {}
  // The transfer progress bar of the ladder window.
  virtual void frm16x12_ShowProgress(bool visible, int16_t value) {}
  // The redraw of background, step numbers, bus bars and cells from a
  // screen row, without the scroll-range work (the backup package's upload).
  virtual void frm16x12_RealShow_VisualObject_InForm(int16_t row) {}
  // The ladder window's caption.
  virtual void frm16x12_SetCaption(const QString& caption) {}
  // Shows or hides the label tab bar and its page buttons.
  virtual void frm16x12_ShowBookmarkBar(bool visible) {}
  // Rebuilds the page tabs from the label rows; lays the window out again.
  virtual void frm16x12_PageUpdateName() {}
  virtual void frm16x12_Form_Resize() {}
  // Draws the cursor at its place.
  virtual void DrawCursor() {}
  // Puts the cursor on a contact cell of the screen (0..359).
  virtual void MoveCursorToContact(int16_t cell) {}
  // The ladder view's panes and scroll bars; false while it has no window.
  virtual bool GetLadderViewport(LadderViewport& view) { return false; }
  // Sets the value of VScroll1 (pane 1) or VScroll2 (pane 2); the view
  // scrolls and redraws.
  virtual void SetLadderVScroll(int16_t pane, int16_t value) {}
  // Redraws the old cursor cell normally, then puts the cursor on the cell
  // (column 0..9 a contact cell, 10 the output cell) of the screen row.
  virtual void PlaceLadderCursor(int16_t column, int16_t screenRow) {}
  // Rewrites the step labels of the visible rows from the network table.
  virtual void frm16x12_Show_lblStepNum(int16_t firstScreenRow) {}

  // --- Ladder editing ---
  // The undo group of comment-table entries: step 1 opens it, step 2
  // records the present entry of the device text, step 9 closes it (a group
  // without records is not kept).
  virtual void RecordCommentImportUndo(int16_t step, const QString& deviceText) {}
  // The device text of a comment-table slot: class letter ("X", "M", "IX"
  // ...) and number within the class.
  virtual QString DeviceTextFromSlot(const QString& classLetter, int32_t number) { return QString(); }
  // After a program was read: the jump-tag counter goes above the highest
  // tag number in the output cells.
  virtual void InitJumpTagCounter() {}
  // True when the contact cell belongs to a compare contact (code 134 the
  // head, 183..186 its following cells); headColumn then gives the head.
  virtual bool CompareContactHead(int16_t column, int16_t row, int16_t& headColumn) { return false; }
  // The compare contact whose head is at (headColumn, row) is the 32-bit form.
  virtual bool IsCompareContact32(int16_t headColumn, int16_t row) { return false; }
  // "operator operand1 operand2" of the compare contact at the head.
  virtual QString CompareContactText(int16_t headColumn, int16_t row) { return QString(); }
  // The first grid row whose step text may be stale (32767 when none).
  virtual int16_t FirstDirtyRow() { return 32767; }
  // Places an element at the cursor: a contact by its letter code (A, B,
  // P, F, S), an output element (O, T, C, S, R, U, D, F), a compare contact.
  virtual void EnterContact(int16_t code) {}
  virtual void EnterOutput(int16_t code) {}
  virtual void EnterCompareContact() {}
  // Places a horizontal line ("H") or an inverter ("I") at the cursor.
  virtual void EnterLineOrInv(int16_t code) {}
  // Adds ("Add") or deletes ("Del") the vertical line under the cursor.
  virtual void EditBranch(const QString& what) {}
  // Opens the entry dialog of the element under the cursor.
  virtual void EditElementAtCursor() {}
  // The entry keys of the ladder view (virtual-key code, shift state 1
  // Shift, 2 Ctrl, 4 Alt); true when the key was one of them.
  virtual bool EditingKeyDown(int16_t keyCode, int16_t shift) { return false; }
  // Takes back or replays one recorded edit.
  virtual void Undo() {}
  virtual void Redo() {}
  // "Undo" / "Redo", followed by a blank and what would be taken back or
  // replayed when there is something; empty until the undo ring exists.
  virtual QString UndoButtonTip(int16_t offset) { return QString(); }
  virtual QString RedoButtonTip() { return QString(); }
  // Empties the undo ring; Undo and Redo become disabled.
  virtual void ResetUndo() {}
  // Frees the copy buffers (end of the run).
  virtual void FreeEditBuffers() {}
  // The ladder view's double click on the element picture of a contact
  // screen cell (0..359) and on the output cell of a screen row (0..35):
  // opens the entry dialog of that element.
  virtual void frm16x12_imgCompType_DblClick(int16_t index) {}
  virtual void frm16x12_imgConnectType_OCF_DblClick(int16_t row) {}
  // No changed row in the step-text history; partial translation off.
  virtual void ResetStepTextHistory() {}
  // Removes the mark colour and the line or block mark.
  virtual void ClearMark() {}
  // The system clipboard's plain text (empty when it holds none), and
  // replacing it by a text (the ladder cells' clipboard format).
  virtual QString ClipboardText() { return QString(); }
  virtual void SetClipboardText(const QString& text) {}

  // --- Main window ---
  // Opens a project file as a recent file (the command-line project).
  virtual void OpenRecentFile(const QString& strFN) {}
  // The version window: its load checks for a newer version and sets
  // blnNewVersion; shown modally only when one was announced.
  virtual void frmVersionUpdate_Load() {}
  virtual void frmVersionUpdate_ShowModal() {}
  virtual void frmVersionUpdate_Unload() {}
  // The trace ring of the main window, oldest line first, each line
  // followed by CR LF.
  virtual QString GetTraceText() { return QString(); }
  // Closes the main window's serial port when it is open.
  virtual void CloseMainPort() {}
  // Puts a text into the message panel of the main status bar.
  virtual void ShowStatusBar(const QString& text) {}
  // Starts the status timer that clears the message panel after interval ms.
  virtual void StartStatusTimer(int interval) {}
  // Shows or hides the menu items and the toolbar button that only some
  // PLC models have (see ModelMenus, plcmodel.h).
  virtual void ApplyModelMenus(const ModelMenus& menus) {}
  // Shows the text with the error icon and adds it to the trace ring.
  virtual void ShowErrorAndTrace(const QString& text) {}
  // Shows "Unpredictable error!" with the text and the error description,
  // then offers to save an open project.
  virtual void ReportUnexpectedError(const QString& text) {}
  // Starts the main window's one-shot key timer (20 ms) that acts on the
  // ladder view's deferred key (intDeferredKey, intDeferredShift).
  virtual void StartKeyTimer() {}
  // Enables or disables the Undo and Redo commands (menu and toolbar).
  virtual void EnableUndoRedo(bool undo, bool redo) {}
  // The four enable states the undo ring keeps: the Undo menu items
  // (mnuUndo, mnuUndo2), mnuRedo, toolbar buttons 11 (Undo) and 12 (Redo).
  virtual void ShowUndoRedoStates(bool undoMenu, bool redoMenu, bool undoButton, bool redoButton) {}
  // Switches the toolbar to its monitor face (true) or its edit face.
  virtual void ShowToolbar(bool monitor) {}
  // Starts the monitor timer (the monitor start, after building the reads).
  virtual void StartMonitorTimer() {}
  // The main window's mouse pointer: 11 the hourglass, 0 normal.
  virtual void SetMousePointer(int16_t pointer) {}
  virtual int16_t MousePointer() { return 0; }
  // The pointer the ladder window's mouse marking shows over the main
  // window: 0 default, 12 no-drop, 99 custom with icon 201 (a mark being
  // dragged) or 202 (the step-number column); LadderPointer gives 0, 12 or
  // 99 (11 while the hourglass shows) and LadderPointerIcon the icon.
  virtual void SetLadderPointer(int16_t pointer, int16_t icon) {}
  virtual int16_t LadderPointer() { return 0; }
  virtual int16_t LadderPointerIcon() { return 0; }
  // Enables or disables a menu item of the main window by its control name
  // (mnuCut, mnuCopy2, mnuClipboardPaste, ...).
  virtual void SetMenuEnabled(const QString& name, bool enabled) {}
  // Pops up the ladder view's menu at the pointer: the Edit popup
  // (mnuEdit2), or while monitoring the Num System menu with the monitor
  // hold flag set during the popup.
  virtual void PopupLadderMenu(bool monitor) {}
  // Shows the PLC model dialog (no model chosen yet).
  virtual void ChoosePlcModel() {}
  // Shows and enables the comment-conversion commands and their separator
  // as the project files decided (see LcidMenus, editor/files/projectstate.h).
  virtual void ApplyLcidMenus(const LcidMenus& menus) {}

  // --- PLC communication ---
  // Sets the link's control characters (STX, ETX, ACK, NAK) and marks the
  // link ready to report failed transactions; called on every table build.
  virtual void InitCommChars() {}
  // The PC port dialog, shown modally; its OK sets intCommPort and
  // strBaudRate (0 for off line).
  virtual void frmCommPortAssign2_ShowModal() {}
  // Gives the loaded PC port dialog the focus when it is visible.
  virtual void frmCommPortAssign2_Activate() {}
  // Runs a named PLC operation ("Download", "RunPLC", ...) through the
  // dispatcher, which first makes the link usable.
  virtual void Communication(const QString& operation) {}
  // One operation each on the main window's port and the station number.
  virtual void PlcRun() {}
  virtual void PlcStop() {}
  virtual void PlcEnableAll() {}
  virtual void PlcDisableAll() {}
  // Hangs the modem up.
  virtual void ModemHangUp() {}
  // The modem dial window, shown modally: it leaves the trimmed number in
  // ed.comm.strPhoneNumber and sets ed.comm.blnPressDial when closed with
  // Dial.
  virtual void frmModemDial_ShowModal() {}
  // Sets up the socket control for the stored connect type (listening,
  // binding); gives the socket error (10048: the local port is in use) or 0.
  virtual int32_t Winsock1_Setup() { return 0; }
  // Closes the socket link when it is connected.
  virtual void Winsock1_Close() {}
  // Loads the relay window hidden; it starts the relay service.
  virtual void frmTethra_LoadHidden() {}
  // The relay-service connect window, shown modeless.
  virtual void frmTethraCN_Show() {}

  // --- Entry dialogs ---
  // The component-comment table window, shown modally (after the undo or
  // redo of a comment import).
  virtual void frmEntry_Comment_Comp2_ShowModal() {}
  // The contact and compare-contact entry dialogs, shown modally.
  virtual void frmEntry_Contact_ShowModal() {}
  virtual void frmEntry_Contact_Compare_ShowModal() {}
  // The coil dialog (SET, RST, PLS, PLF in the cursor row's output cell) and
  // the output dialog (OUT, timers, counters), shown modally.
  virtual void frmEntry_Coil_ShowModal() {}
  virtual void frmEntry_Out2_ShowModal() {}
  // The application-instruction dialog (one line in the cursor row's
  // output cell), shown modally.
  virtual void frmEntry_Fun_Pre_ShowModal() {}
  // The full application-instruction dialog (mnemonic and operands one by
  // one), shown modally; it starts from strFunPreText (ed.entry) when the
  // instruction line dialog hands its line over.
  virtual void frmEntry_Fun_ShowModal() {}

  // --- Monitoring ---
  // Performs at most one queued random write.
  virtual void DoRandomWrite() {}
  // Redraws the monitor states and values of the visible ladder cells from
  // the PLC image.
  virtual void RefreshLadderMonitorCells() {}
  // Rebuilds the monitor read plan from every open monitor view (after the
  // ladder view scrolled or was resized while it shows monitor results).
  virtual void UpdateNeedToComm() {}
  // One monitor cycle: the pending write, the block reads and the refresh.
  virtual void MonitorStep() {}
  // The force dialog of a bit device and the register dialog, opened beside
  // a cell of the ladder view (left, top of the dialog in twips); they read
  // the device and the preselected state from the monitor globals
  // (strForceComp, strOnOffStatus_Now; strForceRegComp, intForceRegLen).
  // Their widths (twips) place them left of an output cell.
  virtual void frmSetting_Contact_ShowNear(int32_t left, int32_t top) {}
  virtual void frmSetting_Register_ShowNear(int32_t left, int32_t top) {}
  virtual int32_t frmSetting_Contact_Width() { return 0; }
  virtual int32_t frmSetting_Register_Width() { return 0; }
  // Leaves monitor mode (views back to editing, monitor windows closed).
  virtual void StopMonitor() {}
  // The monitor page's close query; sets cancel to 2 when the user keeps
  // unsaved pages.
  virtual void frmMonitorPage_QueryUnload(int16_t& cancel) {}
  // Unloads the Monitor Mode Setup window.
  virtual void frmMonitor_Entry_Unload() {}
  // Shows the Monitor Mode Setup window modeless, or brings the loaded one
  // to the front and lets it refresh its usage tables.
  virtual void frmMonitor_Entry_Show() {}

  // --- PLC settings and firmware ---
  // The dialogs leave their results in ed.comm.ops (and the texts they
  // build in ed.comm.nb); the operations set the "cancelled" results before
  // each call, so a dialog that does not exist cancels.
  // The I/O module plan dialog, shown modally; its send button sets
  // blnConfigOK.
  virtual void frmConfig_ShowModal() {}
  // The second-port dialog, shown modally; Transmit builds
  // strCommPort2Setting and empties strUartDlgResult.
  virtual void frmSettingUART_ShowModal() {}
  // The clock window, shown modeless while the clock operation keeps
  // reading the PLC clock; false when it could not be shown. Its Set button
  // fills the intRTC_ values and sets blnSet_RTC; closing it clears
  // blnShowTime_PLC.
  virtual bool frmSetting_RTC_Show() { return false; }
  // The clock window shows the PLC clock values of the last reply to 20.
  virtual void frmSetting_RTC_ShowPlcClock() {}
  virtual void frmSetting_RTC_Unload() {}
  // The password dialog, shown modally with the prompts of intPswCase; OK
  // leaves the password (eight characters) in strPlcPassword and clears
  // blnPswCancel.
  virtual void frmPassword_ShowModal() {}
  // The system-program upgrade window, shown modally: it loads and checks
  // an image into bytSysPgm; OK clears blnSysPgmCancel.
  virtual void frmUgPlcSysPgm_ShowModal() {}
  // Its production variant, which sends the image itself.
  virtual void frmUgPlcSysPgmProduce_ShowModal() {}

  // --- PLC memory editors ---
  // The data-bank editor's defaults (pages 0..100 of 2045, 64 words a page).
  virtual void frmDataBank2_DataBankInit() {}
  // Wheel turns over the data-bank and bitmap editors.
  virtual void frmDataBank2_MyVScroll2_Change(int32_t wParam) {}
  virtual void frmBmpEdit_MyVScroll2_Change(int32_t wParam) {}

  // --- Cross reference ---
  // The resource-usage window on a device class (0 X, 1 Y, 2 M, 3 S, 4 T,
  // 5 C, 6 D, 7 MS, 8 DS, 9 D32, 10 DReal, 11 DS32), shown modally.
  virtual void frmResourceUsing_ShowModal(int16_t resClass) {}
  // Resets the filters of the used-resource list to the current ranges.
  virtual void PrintInfoInit() {}
  // Wheel turns over the resource-usage window and its child window.
  virtual void frmResourceUsing_MyVScroll2_Change(int32_t wParam) {}
  virtual void frmResourceUsingChild_MyVScroll2_Change(int32_t wParam) {}

  // --- SFC editor ---
  // A wheel turn over the sequential function chart.
  virtual void frmSFC_MyVScroll1_Change(int32_t wParam) {}
  // Closes the chart editor, asking when the chart was edited; 2 when the
  // user keeps it (the caller stops), else 0.
  virtual int16_t CloseSfcWindow() { return 0; }

  // --- Trend chart and I/O panel ---
  // True when chart slot 0..7 holds a chart window.
  virtual bool frmChart_Exists(int16_t slot) { return false; }
  // The close query of the chart window in a slot: 2 when the user keeps
  // unsaved samples, -1 when it stops sampling and closes itself later.
  virtual void frmChart_QueryUnload(int16_t slot, int16_t& cancel) {}
  // Unloads the I/O simulation panel.
  virtual void frmSimpHMI_Unload() {}

  // --- Windows and commands the File, Edit and System menus open ---
  // Ladder editing: the find-and-replace window (modeless, or focus when
  // open), the multiple replacement window, the go-to window (tag "1" a row,
  // "2" a step), the driven-coil search and its next step.
  virtual void frmSearchReplaceOld_Show() {}
  virtual void frmMDR_Show() {}
  virtual void frmGoto_Show(const QString& tag) {}
  virtual void FindCoil() {}
  virtual void FindCoilNext() {}
  // Ladder view: the cursor row becomes a label; a label row is removed; the
  // go-to-label list (modal); the output-cell labels take bln3D.
  virtual void frm16x12_mnuPageAdd() {}
  virtual void frm16x12_PageRemoveY(int16_t row) {}
  virtual void frmGotoBookmark2_ShowModal() {}
  virtual void frm16x12_ReLayout() {}
  // The colour window (modeless, or focus when open).
  virtual void frmColorBar_Show() {}
  // Entry dialogs: the net-comment dialog (modal; ed.entry.blnEntryCancel
  // stays set when it was not confirmed).
  virtual void frmEntry_Comment_Net_ShowModal() {}
  // Printing: the print dialog (modeless), the cover-page dialog (modal),
  // the system's printer dialog; whether the system has a printer.
  virtual void frmPrintSetting3_Show() {}
  virtual void frmPrintTitle_ShowModal() {}
  virtual void ShowPrinterDialog() {}
  virtual bool HasPrinter() { return true; }
  // Monitoring: the number system of monitor values (0 decimal, 1 hex) for
  // intNumSys and every screen row's record.
  virtual void SetMonitorNumberSystem(int16_t numSys) {}
  // PLC memory editors: the file-register, hold-area and data-bank editors,
  // shown modally.
  virtual void frmFileReg3_ShowModal() {}
  virtual void frmHoldArea_ShowModal() {}
  virtual void frmDataBank2_ShowModal() {}
  // PLC communication: the third-area code dialog (modal), which an event of
  // the ladder view opens; Enter with eight digits starts "Download3rd".
  virtual void frmPassword3rd_ShowModal() {}

  // Keys of the ladder window that run main-window commands: Delete deletes
  // the component at the cursor (Edit > Delete Component); Ctrl+Shift+Alt+M
  // shows the instruction list, +F the character viewer, +C the ROM image
  // splitter.
  virtual void mnuEditColumnDel_Click() {}
  virtual void ShowMnemonicView() {}
  virtual void frmShowChinese_Show() {}
  virtual void frmRomConvert_ShowModal() {}
  // The check mark of the main window's Window > Split item.
  virtual void SetWindowSplitChecked(bool checked) {}
};
