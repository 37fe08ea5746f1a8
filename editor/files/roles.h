// What the project files ask of the subsystems and windows built above
// them, one small role each, wired in ed.roles (editor/core/rolewiring.h);
// a null pointer means that nothing answers yet.
#pragma once

#include <QString>
#include <cstdint>

struct LcidMenus;

// The main window and its ladder window as a document load, save or
// conversion needs them. Implemented by frmMain.
class DocumentWindow {
 public:
  virtual ~DocumentWindow() = default;
  // Shows and enables the comment-conversion commands and their separator
  // as the project files decided (see LcidMenus, projectstate.h).
  virtual void ApplyLcidMenus(const LcidMenus& menus) = 0;
  // Shows the PLC model dialog (no model chosen yet).
  virtual void ChoosePlcModel() = 0;
  // The main window's mouse pointer: 11 the hourglass, 0 normal (0 when
  // nothing answers). MousePointer also answers 11 while the application
  // shows its busy cursor.
  virtual void SetMousePointer(int16_t pointer) = 0;
  virtual int16_t MousePointer() = 0;
  // The ladder window's caption.
  virtual void SetLadderCaption(const QString& caption) = 0;
  // The standard redraw of the ladder from a screen row (the ladder window
  // is created when it is not there yet).
  virtual void ShowLadderFromRow(int16_t row) = 0;
  // Puts the cursor on a contact cell of the screen (0..359).
  virtual void MoveCursorToContact(int16_t cell) = 0;
};

// The editing state a loaded document starts with, and the undo group of
// a comment import. Implemented by EditingAnswers
// (editor/editing/editinganswers.h), which the main window owns.
class DocumentEditing {
 public:
  virtual ~DocumentEditing() = default;
  // Empties the undo ring; Undo and Redo become disabled.
  virtual void ResetUndo() = 0;
  // After a program was read: the jump-tag counter goes above the highest
  // tag number in the output cells.
  virtual void InitJumpTagCounter() = 0;
  // The undo group of comment-table entries: step 1 opens it, step 2
  // records the present entry of the device text, step 9 closes it (a group
  // without records is not kept).
  virtual void RecordCommentImportUndo(int16_t step, const QString& deviceText) = 0;
  // The device text of a comment-table slot: class letter ("X", "M", "IX"
  // ...) and number within the class (empty when nothing answers).
  virtual QString DeviceTextFromSlot(const QString& classLetter, int32_t number) = 0;
};

// The monitor windows a new or opened document closes.
class MonitorWindows {
 public:
  virtual ~MonitorWindows() = default;
  // Unloads the Monitor Mode Setup window.
  virtual void CloseMonitorSetup() = 0;
  // Unloads the I/O simulation panel.
  virtual void CloseIoPanel() = 0;
};
