// What the core asks of the subsystems and windows built above it. Each
// interface is small and named for its role; whoever owns the answer
// implements it and the program wires it once (frmMain's constructor), in
// ed.roles (editor/core/rolewiring.h). A null pointer means that nothing
// answers yet: the caller then does nothing, or takes the answer given with
// the method.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/core/saveresult.h"

struct ModelMenus;

// The project files: the command-line project, the save the model switch
// asks for, the file-register formats and the backup package's choices.
// Implemented by ProjectFilesHost (editor/files/projectforward.h), which the
// main window derives from.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // Opens a project file as a recent file (the command-line project).
  virtual void OpenRecentFile(const QString& strFN) = 0;
  // The Save As dialog, then the save of the project (or of the
  // instruction-list file when an ".IL" name was chosen).
  virtual SaveResult SaveUnderNewName(bool instructionList) = 0;
  // The project file becomes "<path>.BAK", then the project is written.
  virtual SaveResult SaveWithBackup() = 0;
  // Every file register D1000..D7999 back to value -1 and its default format.
  virtual void ResetFileRegFormats() = 0;
  // The backup package includes nicknames and net comments again.
  virtual void ResetPackageFlags() = 0;
};

// The translation's network table, which the start-up and the ladder's
// row clearing reset. Implemented by TranslationAnswers
// (editor/translate/translationanswers.h), which the main window owns.
class NetworkTableHost {
 public:
  virtual ~NetworkTableHost() = default;
  // Empties the partial-translation state and every network-table entry.
  virtual void InitPartialParse() = 0;
  // Sets one row's network-table entry to "no network" (rows 0..8232).
  virtual void ClearNetworkEntry(int16_t row) = 0;
};

// The main window as the start-up, the window hooks and the model switch
// need it. Implemented by frmMain.
class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  // Loads the ladder child window with the given window state, hidden.
  virtual void LoadLadderWindowHidden(int16_t windowState) = 0;
  // Lays out the ladder window's scroll bars for the current ladder length.
  virtual void LayOutLadderScrollBars() = 0;
  // Closes the main window's serial port when it is open.
  virtual void CloseMainPort() = 0;
  // Shows or hides the menu items and the toolbar button that only some
  // PLC models have (see ModelMenus, plcmodel.h).
  virtual void ApplyModelMenus(const ModelMenus& menus) = 0;
};

// The message panel of the main status bar. Implemented by frmMain.
class StatusSink {
 public:
  virtual ~StatusSink() = default;
  // Puts a text into the message panel.
  virtual void ShowStatusBar(const QString& text) = 0;
  // Starts the status timer that clears the message panel after interval ms.
  virtual void StartStatusTimer(int interval) = 0;
};

// The trace ring of the link (editor/comm/trace.h), which sits above the
// layers that report into it. Implemented by CommAnswers
// (editor/comm/commanswers.h), which the main window owns.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // Shows the text with the error icon and adds it to the trace ring.
  virtual void ShowErrorAndTrace(const QString& text) = 0;
  // Adds an ordinary line to the trace ring (nothing by default).
  virtual void AddTrace(const QString&) {}
  // The trace ring, oldest line first, each line followed by CR LF (empty
  // when nothing answers).
  virtual QString GetTraceText() = 0;
};

// The version window: its load checks for a newer version and sets
// blnNewVersion; shown modally only when one was announced.
class VersionWindow {
 public:
  virtual ~VersionWindow() = default;
  virtual void CheckForNewVersion() = 0;
  virtual void ShowNewVersion() = 0;
  virtual void CloseVersionWindow() = 0;
};

// The PLC memory editors: the data-bank editor's defaults (pages 0..100 of
// 2045, 64 words a page), and the file-register editor, shown modally.
class MemoryEditors {
 public:
  virtual ~MemoryEditors() = default;
  virtual void ResetDataBank() = 0;
  virtual void ShowFileRegisters() = 0;
};

// The cross reference: the filters of the used-resource list back to the
// current ranges, and the resource-usage window on a device class (0 X, 1 Y, 2 M,
// 3 S, 4 T, 5 C, 6 D, 7 MS, 8 DS, 9 D32, 10 DReal, 11 DS32), shown modally
// (the undo of a resource edit).
class CrossReference {
 public:
  virtual ~CrossReference() = default;
  virtual void ResetResourceFilters() = 0;
  virtual void ShowResourceUsage(int16_t resClass) = 0;
  // Closes the resource usage map's child window when it is open (the
  // monitor set-up does so before it shows, and before its manual
  // assignment shows the modal map).
  virtual void CloseResourceUsageWindow() {}
};

// The sequential function chart editor.
class SfcWindow {
 public:
  virtual ~SfcWindow() = default;
  // Closes the chart editor, asking when the chart was edited; 2 when the
  // user keeps it (the caller stops), else 0 (also when nothing answers).
  virtual int16_t CloseSfcWindow() = 0;
};

// The label pages of the ladder window (its page tabs).
class LabelPages {
 public:
  virtual ~LabelPages() = default;
  // One page tab "Page 0" and an empty page-row table.
  virtual void ResetPageTabs() = 0;
  // Rebuilds the page tabs from the label rows; lays the window out again.
  virtual void UpdatePageTabs() = 0;
};

struct Editor;

// Shows the text with the error icon and adds it to the trace ring through
// ed.roles.trace; nothing while no one answers.
void ShowErrorAndTrace(Editor& ed, const QString& text);
