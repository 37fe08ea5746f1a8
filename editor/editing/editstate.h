// State of ladder editing: the undo ring and its work record, the copy
// buffer, the row buffer and the step-text history. It lives for the
// whole run in ed.edit; each editing procedure file owns the fields it
// documents. The mark is the grid's (ed.ladder), the edit modes and what
// the ladder window asks of the editing (paste ready, the dirty step texts)
// the ladder view's (ed.view), the next jump-tag number the construction's
// (ed.construct).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "editor/core/ladder.h"
#include "editor/translate/undorecord.h"

constexpr int kUndoSlots = 10001;       // ring slots 0..10000
constexpr int kUndoLastSlot = 10000;
constexpr int kUndoGroupLimit = 1000;   // group numbers 0..1000
constexpr int kStepTextRingSlots = 5001;

// Slots and counts of the recorders that write their group in steps.
struct UndoWork {
  // Comment import "N": first slot and records written.
  int32_t lngImportFirst = 0;
  int16_t intImportCount = 0;
  // Replace-all "P": first slot, cells recorded, last recorded cell.
  int32_t lngReplaceFirst = 0;
  int32_t lngReplaceCount = 0;
  int16_t intReplaceCol = 0;
  int16_t intReplaceRow = 0;
  // Usage status "U": first slot and records written.
  int32_t lngUsageFirst = 0;
  int16_t intUsageCount = 0;
  // Line fill "H": first slot and cells filled.
  int32_t lngFillFirst = 0;
  int16_t intFillCount = 0;
  // Drag and drop "m": slot of the part being recorded.
  int32_t lngDragFirst = 0;
  // Drag and drop: first slot of its first part, -1 when that part
  // recorded nothing.
  int32_t lngDragPart1 = -1;
  // Insert space "r": first slot, code text and slot of the shift group.
  int32_t lngSpaceFirst = 0;
  QString strSpaceCode;
  int32_t lngSpaceShift = 0;
  // Groups written in steps or bracketing others (drag and drop, jump-tag
  // operation, comment import, replace-all, usage status, line fill) that
  // are open: one bit each; the slot where the outermost began; set when
  // the history was emptied while they were open (they then record nothing).
  int16_t intOpenGroups = 0;
  int32_t lngOpenFirst = 0;
  bool blnOpenDropped = false;
};

struct EditState {
  // --- Undo ring ---
  std::vector<typUndoRecord> udtUndoRecords = std::vector<typUndoRecord>(kUndoSlots);
  int32_t lngUndoPos = 0;
  int16_t intUndoGroup = 0;
  UndoWork udtUndoWork;
  // Enable states of the Undo and Redo commands: menu items mnuUndo and
  // mnuUndo2, mnuRedo, toolbar buttons 11 and 12.
  bool blnUndoMenuEnabled = false;
  bool blnRedoMenuEnabled = false;
  bool blnUndoButtonEnabled = false;
  bool blnRedoButtonEnabled = false;

  // --- Copy buffer (Cut/Copy/Paste) ---
  int16_t intCopyRows = 0;  // rows in the copy buffer
  std::vector<typLadderCell> udtCopyContacts;
  std::vector<typLadderRow> udtCopyOcf;
  int16_t intCopyCols = 0;
  bool blnCopyHasOcf = false;

  // --- Edit modes toggled (the main window shows them at its next tick) ---
  bool blnInsertModeChanged = false;  // blnEditModes(0) was toggled
  bool blnEntryModeChanged = false;   // blnEditModes(1) was toggled

  // Cell templates the load fills and the editing copies into the grid: a
  // horizontal line ("H") and an empty cell.
  typLadderCell udtLineCell;
  typLadderCell udtEmptyCell;

  // --- Row buffer (export/import of marked rows) ---
  std::vector<std::array<typLadderCell, kLadderColumns>> udtRowBufContacts;
  std::vector<typLadderRow> udtRowBufOcf;
  int16_t intRowBufCount = 0;

  // --- Step-text history (its first dirty row is the ladder view's) ---
  std::vector<int16_t> intStepTextRing = std::vector<int16_t>(kStepTextRingSlots, 0);
  int16_t intStepTextRingPos = 0;

  // --- Insert mode: the room the single-row insert found ---
  int16_t intInsRoomCol = 0;
  int16_t intInsRoomRow = 0;
  bool blnInsRoomRight = false;  // room right of the cursor (else left)

  // --- Find Driven: the device sought, the row last examined and the row
  // at which the circle ends ---
  QString strFindCoilDevice;
  int16_t intFindCoilRow = 0;
  int16_t intFindCoilStartRow = 0;
};
