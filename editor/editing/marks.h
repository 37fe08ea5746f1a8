// Line and block marks: the selection of the ladder editor. A line mark
// holds whole rows (columns 0..10), a block mark a rectangle of cells
// (column 10 is the output cell). The mark state lives in ed.ladder
// (blnLineMark, blnBlockMark, blnMarkApplied, anchor, end and the ordered
// From/To bounds); a cell's mark flag is its painted state.
#pragma once

#include <cstdint>

#include "editor/core/ladder.h"

struct Editor;

// True while a line or a block mark is set.
inline bool AnyMark(const LadderState& e) { return e.blnLineMark || e.blnBlockMark; }

// The From/To bounds of the mark, kept while an operation lends them to
// another area and put back afterwards.
struct SavedMark {
  int16_t colFrom, colTo, rowFrom, rowTo;
  explicit SavedMark(const LadderState& e)
      : colFrom(e.intMarkColFrom), colTo(e.intMarkColTo), rowFrom(e.intMarkRowFrom), rowTo(e.intMarkRowTo) {}
  void Restore(LadderState& e) const {
    e.intMarkColFrom = colFrom;
    e.intMarkColTo = colTo;
    e.intMarkRowFrom = rowFrom;
    e.intMarkRowTo = rowTo;
  }
};

// Alt+L: starts or extends a line mark at the cursor row.
void MarkLines(Editor& ed);
// Alt+B: starts or extends a block mark at the cursor cell.
void MarkBlock(Editor& ed);
// Alt+U: unpaints the mark and resets the three mark flags (bounds stay).
void ClearMark(Editor& ed);
// Alt+D: deletes the marked rows (line mark) or empties the marked cells
// (block mark); recordUndo records the undo group first. False when nothing
// was deleted (no mark, or the capacity question was cancelled).
bool DeleteMarkArea(Editor& ed, bool recordUndo);
// Alt+O: copies the block-marked cells onto the area at the cursor.
void OverwriteWithMark(Editor& ed);
// True when some cell of the mark rectangle still carries the mark flag.
bool MarkIsShown(const Editor& ed);
// Orders anchor and end into intMarkRowFrom/To and intMarkColFrom/To.
void NormaliseMark(Editor& ed);
// NormaliseMark, then widens the columns over cut compare contacts.
void WidenBlockMark(Editor& ed);
// Sets the mark flag of every cell of the rectangle (-1 or 0) and redraws
// those on screen.
void PaintMark(Editor& ed, int16_t flag);
// Draws the cursor again where it stands.
void RedrawCursor(Editor& ed);
// Removes rows intMarkRowFrom..intMarkRowTo from the ladder.
void RemoveMarkedRows(Editor& ed);
// Empties the last n rows in use (cells, output cell, network entry).
void ClearTailRows(Editor& ed, int16_t n);
// Empties every cell of the mark rectangle.
void ClearBlockCells(Editor& ed);
// Target checks, undo record and copy of a block overwrite at the cursor.
void OverwriteBlockAtCursor(Editor& ed);
// The cell copy of a block overwrite at the cursor.
void CopyBlockToCursor(Editor& ed);
// Redraws a contact cell (column 0..9) or the output cell (column 10) of an
// absolute row when that row is on screen in the pane being edited.
void RedrawGridCellIfShown(Editor& ed, int column, int row);
