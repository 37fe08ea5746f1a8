// What the ladder editing asks of the main window and of the subsystems
// built above it, one small role each, wired in ed.roles
// (editor/core/rolewiring.h); a null pointer means that nothing answers
// yet.
#pragma once

#include <QString>
#include <cstdint>

// The Undo and Redo commands of the main window. Implemented by frmMain.
class UndoButtons {
 public:
  virtual ~UndoButtons() = default;
  // The four enable states the undo ring keeps: the Undo menu items
  // (mnuUndo, mnuUndo2), mnuRedo, toolbar buttons 11 (Undo) and 12 (Redo).
  virtual void ShowUndoRedoStates(bool undoMenu, bool redoMenu, bool undoButton, bool redoButton) = 0;
};

// The system clipboard. Implemented by frmMain.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The plain text (empty when it holds none, or when nothing answers).
  virtual QString ClipboardText() = 0;
  // Replaces it by a text (the ladder cells' clipboard format).
  virtual void SetClipboardText(const QString& text) = 0;
};

// The ladder view's double click on the element picture of a contact screen
// cell (0..359) and on the output cell of a screen row (0..35): opens the
// entry dialog of that element. Implemented by LadderCellDoubleClicks
// (editor/ladderview/viewclicks.h), which the main window owns.
class CellDoubleClicks {
 public:
  virtual ~CellDoubleClicks() = default;
  virtual void OpenContactEntry(int16_t index) = 0;
  virtual void OpenOutputEntry(int16_t row) = 0;
};

// The component-comment table window, shown modally (Edit > Component
// Comment, and after the undo or redo of a comment import).
class CommentTableWindow {
 public:
  virtual ~CommentTableWindow() = default;
  virtual void ShowCommentTable() = 0;
};

