// The cursor of the ladder view: its place in the cursor globals with the
// status texts, moving it (old cell in normal colours, new cell in cursor
// colours), the advance after an entry, drawing it again after a redraw,
// and the outline cursor of the monitor view.
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/ladderview.h"
#include "editor/core/roles.h"
#include "editor/core/textids.h"
#include "editor/ladderview/viewstate.h"

namespace {

// Shows the grid row, not the screen row: with an offset of 20 and the cursor on screen row 3 the
// number is 23.
QString RowText(const Editor& ed) {
  const int16_t row = static_cast<int16_t>(ed.view.intRowOffset + ed.view.intCursorRow);
  return GetResText(kTextRow) + u':' + QString::number(row);
}

}  // namespace

// Stores the place without drawing. Cell, column and row are kept together, so 47 gives row 4 and
// column 7, and the status texts come last because they are built from the stored values.
void SetCursorToContact(Editor& ed, int16_t& index) {
  if (index < 0 || index > lv::kScreenCells - 1) index = 0;
  LadderViewState& v = ed.view;
  v.blnCursorInContact = true;
  v.intCursorCell = index;
  v.intCursorCol = static_cast<int16_t>(index % 10);
  v.intCursorRow = static_cast<int16_t>(index / 10);
  SelectPaneForRow(ed, v.intCursorRow);
  NoteCursorPlace(ed);
}

void SetCursorToOutput(Editor& ed, int16_t& row) {
  if (row < 0 || row > lv::kScreenRows - 1) row = 0;
  LadderViewState& v = ed.view;
  v.blnCursorInContact = false;
  v.intCursorOcfRow = row;
  v.intCursorRow = row;
  // Column 10 stands for the output cell, one past the contact columns 0..9. intCursorCell is left
  // alone, so blnCursorInContact has to be checked before using it.
  v.intCursorCol = 10;
  NoteCursorPlace(ed);
}

int16_t CursorGridRow(const Editor& ed) {
  return static_cast<int16_t>(ed.view.intRowOffset + ed.view.intCursorRow);
}

void NoteCursorPlace(Editor& ed) {
  ed.view.strStatusRow = RowText(ed);
  ed.view.strStatusCol = GetResText(kTextCol) + u':' + QString::number(ed.view.intCursorCol);
}

// The old cell must be wiped first: its place is known only from the cursor globals, which the
// second call overwrites.
void MoveCursorToContact(Editor& ed, int16_t& index) {
  ClearOldCursor(ed);
  SetNewCursorTo_Invert_Contact(ed, index);
}

void MoveCursorToOutput(Editor& ed, int16_t& row) {
  ClearOldCursor(ed);
  SetNewCursorTo_Invert_OCF(ed, row);
}

// The stored place is passed by reference, so an out-of-range contact cell is corrected in the
// view state too.
void ClearOldCursor(Editor& ed) {
  LadderViewState& v = ed.view;
  if (v.blnCursorInContact) ClrOldCursorTo_Normal_Contact(ed, v.intCursorCell);
  else ClrOldCursorTo_Normal_OCF(ed, v.intCursorOcfRow);
}

void DrawCursor(Editor& ed) {
  LadderViewState& v = ed.view;
  if (v.blnCursorInContact) SetNewCursorTo_Invert_Contact(ed, v.intCursorCell);
  else SetNewCursorTo_Invert_OCF(ed, v.intCursorOcfRow);
}

// Goes one cell right, from column 9 to the output of the same row, and from an output to the
// first contact of the next row.
void AdvanceCursorAfterEntry(Editor& ed) {
  LadderViewState& v = ed.view;
  EnsureSpareRow(ed);
  if (v.blnCursorInContact) {
    ClearOldCursor(ed);
    // Cell 39 leads to the output of row 3, while cell 34 leads to 35.
    if (v.intCursorCell % 10 == 9) {
      SetNewCursorTo_Invert_OCF(ed, v.intCursorRow);
    } else {
      v.intCursorCell = static_cast<int16_t>(v.intCursorCell + 1);
      SetNewCursorTo_Invert_Contact(ed, v.intCursorCell);
    }
  } else {
    // With 8 rows shown, outputs 0..6 step down one row, and output 7 stays on its screen row
    // while the view scrolls by one instead. intCursorOcfRow is not changed here, so
    // ClearOldCursor still finds the output cell being left.
    if (v.intCursorOcfRow + 1 < v.intRowsShown) v.intCursorRow = static_cast<int16_t>(v.intCursorRow + 1);
    else SetVScroll1Value(ed, v.ctl.VScroll1.value + 1);
    ClearOldCursor(ed);
    // A local copy is needed because the callee takes a reference and may change it to the head of
    // a compare contact.
    int16_t cell = static_cast<int16_t>(v.intCursorRow * 10);
    SetNewCursorTo_Invert_Contact(ed, cell);
  }
}

// Rebuilds the place from the row and column rather than from intCursorCell or intCursorOcfRow, so
// those two are brought back into line with it. A bad row becomes 0, and so does a column outside
// 0..9 when the cursor is in a contact.
void RestoreCursor(Editor& ed) {
  LadderViewState& v = ed.view;
  if (v.intCursorRow < 0 || v.intCursorRow > lv::kScreenRows - 1) v.intCursorRow = 0;
  if (v.blnCursorInContact) {
    const int column = (v.intCursorCol >= 0 && v.intCursorCol <= 9) ? v.intCursorCol : 0;
    int16_t cell = static_cast<int16_t>(v.intCursorRow * 10 + column);
    SetNewCursorTo_Invert_Contact(ed, cell);
  } else {
    int16_t row = v.intCursorRow;
    SetNewCursorTo_Invert_OCF(ed, row);
  }
}

// Lays the monitor outline over the control that shows the cell's content, and hides it outside
// monitoring. The cursor place must already be stored, as it is read from the view state.
void ShowShapeCursor(Editor& ed) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  lv::ViewShape& shape = c.shapeCursor;
  const int gridRow = v.intRowOffset + v.intCursorRow;
  shape.visible = ed.monitorRun.blnMonitorLadder;
  if (!shape.visible) {
    ViewChanged(ed);
    return;
  }
  shape.z = BringToFront(ed);
  shape.borderColor = ed.start.lngColorValues[kColorCursorBackground];
  // Generic because it is used with both labels and shapes, which share the four position members.
  auto over = [&shape](const auto& control, lv::ShapeKind kind) {
    shape.shape = kind;
    shape.left = control.left;
    shape.top = control.top;
    shape.width = control.width;
    shape.height = control.height;
  };
  if (v.blnCursorInContact) {
    const int cell = v.intCursorRow * 10 + v.intCursorCol;
    if (cell < 0 || cell > lv::kScreenCells - 1) {
      if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("ShowShapeCursor intCur_Y=%1").arg(v.intCursorRow));
      return;
    }
    // An empty cell gets no outline, though the shape is still moved there.
    if (c.lblCompNum[cell].caption.isEmpty() && c.lblCompName[cell].caption.isEmpty()) shape.visible = false;
    over(c.lblCompNum[cell], lv::ShapeKind::Rectangle);
  } else {
    const int r = v.intCursorRow;
    if (r < 0 || r > lv::kScreenRows - 1) {
      if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("ShowShapeCursor intCur_Y=%1").arg(v.intCursorRow));
      return;
    }
    // The first visible content wins: the coil as an oval, then the device label, then the
    // instruction label.
    if (c.shapeOut[r].visible) {
      over(c.shapeOut[r], lv::ShapeKind::Oval);
    } else if (!c.lblCompNum_OCF[r].caption.isEmpty()) {
      over(c.lblCompNum_OCF[r], lv::ShapeKind::Rectangle);
    } else {
      // A row outside the grid counts as empty. Empty rows and those holding just CMT show no
      // outline.
      const QString text = IsLadderRow(gridRow) ? ed.ladder.udtOcfCells[gridRow].instruction : QString();
      if (text.isEmpty() || text == u"CMT") shape.visible = false;
      over(c.lblKD_Fun_OCF[r], lv::ShapeKind::Rectangle);
    }
  }
  ViewChanged(ed);
}
