// Calls from one subsystem of the editor into subsystems that are built
// later (windows, dialogs, views). Each method does nothing by default; the
// subsystem that owns the target overrides it, and tests install recording
// fakes. Grouped by the subsystem that answers the call.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;
struct ModelMenus;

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

  // --- Project files ---
  // The backup package includes nicknames and net comments again.
  virtual void ResetPackageFlags() {}
  // Every file register D1000..D7999 back to value -1 and its default format.
  virtual void ResetFileRegFormats() {}
  // The Save As dialog, then the save of the project (or of the
  // instruction-list file when an ".IL" name was chosen); -1 when the user
  // cancelled.
  virtual int16_t Cancel_Save_OpenByNew(bool instructionList) { return -1; }
  // The project file becomes "<path>.BAK", then the project is written.
  virtual void SaveWithBackup() {}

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

  // --- Ladder editing ---
  // True when the contact cell belongs to a compare contact (code 134 the
  // head, 183..186 its following cells); headColumn then gives the head.
  virtual bool CompareContactHead(int16_t column, int16_t row, int16_t& headColumn) { return false; }
  // The compare contact whose head is at (headColumn, row) is the 32-bit form.
  virtual bool IsCompareContact32(int16_t headColumn, int16_t row) { return false; }
  // "operator operand1 operand2" of the compare contact at the head.
  virtual QString CompareContactText(int16_t headColumn, int16_t row) { return QString(); }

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

  // --- PLC communication ---
  // Sets the link's control characters (STX, ETX, ACK, NAK) and marks the
  // link ready to report failed transactions; called on every table build.
  virtual void InitCommChars() {}
  // The PC port dialog, shown modally; its OK sets intCommPort and
  // strBaudRate (0 for off line).
  virtual void frmCommPortAssign2_ShowModal() {}
  // Gives the loaded PC port dialog the focus when it is visible.
  virtual void frmCommPortAssign2_Activate() {}

  // --- Entry dialogs ---

  // --- Monitoring ---
  // Performs at most one queued random write.
  virtual void DoRandomWrite() {}
  // Redraws the monitor states and values of the visible ladder cells from
  // the PLC image.
  virtual void RefreshLadderMonitorCells() {}

  // --- PLC memory editors ---
  // The data-bank editor's defaults (pages 0..100 of 2045, 64 words a page).
  virtual void frmDataBank2_DataBankInit() {}
  // Wheel turns over the data-bank and bitmap editors.
  virtual void frmDataBank2_MyVScroll2_Change(int32_t wParam) {}
  virtual void frmBmpEdit_MyVScroll2_Change(int32_t wParam) {}

  // --- Cross reference ---
  // Resets the filters of the used-resource list to the current ranges.
  virtual void PrintInfoInit() {}
  // Wheel turns over the resource-usage window and its child window.
  virtual void frmResourceUsing_MyVScroll2_Change(int32_t wParam) {}
  virtual void frmResourceUsingChild_MyVScroll2_Change(int32_t wParam) {}

  // --- SFC editor ---
  // A wheel turn over the sequential function chart.
  virtual void frmSFC_MyVScroll1_Change(int32_t wParam) {}

  // --- Trend chart and I/O panel ---
};
