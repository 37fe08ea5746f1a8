/*
 * Gives bounds-checked access to the ladder grid, resets the grid and the program buffers, and
 * holds the refusals and Save commands shared by the editor's commands. All state lives in the
 * Editor passed in. Single-cell functions test the position first, so one outside the grid yields
 * null or changes nothing. The Save commands and RefuseWithoutWorkArea choose their path by
 * doc.strFileState, where an empty text means there is no project.
 */
#include "ladder.h"

#include <algorithm>

#include "editor/core/areastate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/roles.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

typLadderCell* GridCellAt(Editor& ed, int column, int row) {
  if (!IsLadderCell(column, row)) return nullptr;
  return &ed.ladder.udtContactCells[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

const typLadderCell* GridCellAt(const Editor& ed, int column, int row) {
  if (!IsLadderCell(column, row)) return nullptr;
  return &ed.ladder.udtContactCells[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

typLadderRow* GridOcfAt(Editor& ed, int row) {
  if (!IsLadderRow(row)) return nullptr;
  return &ed.ladder.udtOcfCells[static_cast<size_t>(row)];
}

void ClearGridCell(Editor& ed, int column, int row) {
  if (!IsLadderCell(column, row)) return;
  ed.ladder.udtContactCells[column][row] = typLadderCell{};
}

void ClearGridRowRecord(Editor& ed, int row) {
  if (!IsLadderRow(row)) return;
  ed.ladder.udtOcfCells[row] = typLadderRow{};
}

void ClearLadderGrid(Editor& ed, bool withStepTexts) {
  // Every row, up to 8232: rows past 8191 that an earlier project used must
  // not reappear in the next one.
  if (withStepTexts) {
    // May be null, in which case only the step texts are cleared.
    NetworkTableHost* t = ed.roles.networkTable;
    for (int row = 0; row < kLadderRows; ++row) {
      ed.prog.strRowStepNo[row].clear();
      if (t) t->ClearNetworkEntry(static_cast<int16_t>(row));
    }
  }
  // Most cells are blank already: those are left as they are.
  const typLadderCell blankCell{};
  // IsBlank tests the texts with isNull, so a cell holding an empty but non-null text still counts
  // as used and is reset.
  for (std::vector<typLadderCell>& column : ed.ladder.udtContactCells)
    for (typLadderCell& cell : column)
      if (!cell.IsBlank()) cell = blankCell;
  const typLadderRow blankRow{};
  for (typLadderRow& row : ed.ladder.udtOcfCells)
    if (!row.IsBlank()) row = blankRow;
}

void ClearProgramWords(Editor& ed) {
  // -1 marks an unused word; UpdateStepCount finds the program's end by it, so another fill value
  // would make every step look used.
  std::fill(ed.prog.intProgWords.begin(), ed.prog.intProgWords.end(), static_cast<int16_t>(-1));
}

// Scans backwards for the last used word and counts one step beyond it. A last used index of 9
// gives 11, an empty program gives 1, and index 16383 is capped at 16384. Words from 16384 on are
// not examined.
void UpdateStepCount(Editor& ed) {
  int last = -1;
  for (int i = kProgStepLimit - 1; i >= 0; --i) {
    if (ed.prog.intProgWords[i] != -1) {
      last = i;
      break;
    }
  }
  ed.prog.intProgSteps = last < 0 ? 1 : static_cast<int16_t>(std::min(last + 2, kProgStepLimit));
}

void ClearRowStepTexts(Editor& ed) {
  // The clamp keeps the loop inside strRowStepNo even if the stored length is negative or too
  // large.
  const int rows = std::clamp<int>(ed.ladder.intLadderLength, 0, kLadderRows);
  for (int row = 0; row < rows; ++row) ed.prog.strRowStepNo[row].clear();
}

void ClearILLines(Editor& ed) {
  for (QString& line : ed.prog.strILLines) line.clear();
}

bool SetModified(Editor& ed) {
  ed.doc.blnModified = true;
  ed.devices.blnRebuildUsedComps = true;
  ed.doc.blnPageTabsDirty = true;
  // The program buffers no longer match the grid after an edit.
  ed.doc.blnParsingOK = false;
  return true;
}

void ShowNoWorkArea() { ShowMessage(GetResText(kTextWorkAreaCreatedYet), msgbox::OKOnly, QString()); }

void ShowMonitorModeRefusal() { ShowMessage(GetResText(kTextUseCtrlQExit), msgbox::Information, GetResText(kTextMonitorMode)); }

bool RefuseWithoutWorkArea(const Editor& ed) {
  if (!ed.doc.strFileState.isEmpty()) return false;
  ShowNoWorkArea();
  return true;
}

bool RefuseWhileMonitoring(const Editor& ed) {
  if (!ed.monitorRun.blnMonitorRunning) return false;
  ShowMonitorModeRefusal();
  return true;
}

void SaveDocument(Editor& ed) {
  const QString& state = ed.doc.strFileState;
  // Both states go through the naming path; only "Old" is saved with a backup.
  if (state == u"New" || state == u"UpLoad") {
    if (DocumentHost* d = ed.roles.documents) d->SaveUnderNewName(false);
  } else if (state == u"Old") {
    if (DocumentHost* d = ed.roles.documents) d->SaveWithBackup();
  } else {
    ShowNoWorkArea();
  }
}

void SaveDocumentAs(Editor& ed, bool asIL) {
  const QString& state = ed.doc.strFileState;
  if (state == u"New" || state == u"Old" || state == u"UpLoad") {
    if (DocumentHost* d = ed.roles.documents) d->SaveUnderNewName(asIL);
  } else {
    ShowNoWorkArea();
  }
}

void ResetAreaDefaults(Editor& ed) {
  ClearILLines(ed);
  ed.areas = PlcAreaState{};
  if (CrossReference* x = ed.roles.crossReference) x->ResetResourceFilters();
}

bool IsNetCommentRow(const Editor& ed, int row) {
  if (row < 0 || row >= kLadderRows) return false;
  // Only the instruction text decides; the cell's code is not tested.
  return ed.ladder.udtOcfCells[static_cast<size_t>(row)].instruction == QLatin1String("CMT");
}
