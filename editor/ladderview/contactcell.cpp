// Drawing of one contact cell in its normal look and in the cursor look,
// and of a whole compare contact from its head cell.
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/comparecontact.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/ladderview.h"
#include "editor/core/roles.h"
#include "editor/ladderview/viewstate.h"

namespace {

// Returns a reference in both cases. The blank is static so that it outlives the call, and a
// position outside the grid then draws like an empty cell.
const typLadderCell& CellOrBlank(const Editor& ed, int column, int row) {
  static const typLadderCell blank;
  return IsLadderCell(column, row) ? ed.ladder.udtContactCells[column][row] : blank;
}

// The cell belongs to a compare contact of a model that has them; head
// receives the column of its head cell.
bool CompareHeadOf(Editor& ed, int column, int row, int16_t& head) {
  // The position is tested before the grid is searched. On this early return head keeps the
  // caller's value, so it may be used only after a true result.
  if (!ed.model.blnCompareContact || !IsLadderCell(column, row)) return false;
  return CompareContactHead(ed, column, row, head);
}

// The two name lines of a cell from the device's nickname.
void ShowNameLines(Editor& ed, int index, const QString& component, int32_t fore, int32_t back) {
  // The record has to be read first, because the nickname split below is taken from the shared
  // device state and not from a return value.
  AccessCompRecord(ed, QStringLiteral("Read"), component);
  QString line1, line2;
  SplitText8Cols(ed.devices.strCompNickName, line1, line2);
  lv::ViewLabel& name1 = ed.view.ctl.lblCompName[index];
  // Both name lines live in one label array, the second line of a cell kScreenCells places after
  // its first.
  lv::ViewLabel& name2 = ed.view.ctl.lblCompName[index + lv::kScreenCells];
  name1.caption = line1;
  name2.caption = line2;
  SetLabelColors(name1, fore, back);
  SetLabelColors(name2, fore, back);
}

}  // namespace

// Redraws a cell without the cursor, choosing between three cases: a plain cell, the head of a
// compare contact, or one of its following cells. The index is taken by reference and an invalid
// one is set to 0, so a caller passing the stored cursor cell gets that corrected as well.
void ClrOldCursorTo_Normal_Contact(Editor& ed, int16_t& index) {
  if (index < 0 || index > lv::kScreenCells - 1) {
    if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("ClrOldCursorTo_Normal_Contact Index=%1").arg(index));
    index = 0;
  }
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  c.lblCompName[index].border = false;
  c.lblCompName[index].look3D = false;

  // A cell index is screen row * 10 + column, so 37 means screen row 3, column 7. The grid row
  // then adds the scroll offset.
  const int column = index % 10;
  int16_t screenRow = static_cast<int16_t>(index / 10);
  SelectPaneForRow(ed, screenRow);
  int y = static_cast<int16_t>(v.intRowOffset + screenRow);
  if (y < 0) {
    ShowErrorAndTrace(ed, 
        QStringLiteral("ClrOldCursorTo_Normal_Contact intTemp_Y=%1,intRowOffset=%2").arg(y).arg(v.intRowOffset));
    y = 0;
  }

  // Only the head cell can draw a compare contact, since the text and the width of the whole
  // contact start there. For a following cell drawCell goes false, so its pictures and device
  // label are not filled from the single cell, while the control reset and the name lines still
  // run.
  bool drawCell = true;
  int16_t head = 0;
  if (CompareHeadOf(ed, column, y, head)) {
    if (head == column) {
      ShowCompareContact(ed, index, QStringLiteral("Normal"));
      ViewChanged(ed);
      return;
    }
    drawCell = false;
  }
  InitContactCellControls(ed, index);

  const typLadderCell& cell = CellOrBlank(ed, column, y);
  const int32_t* pal = ed.start.lngColorValues.data();
  if (drawCell) {
    SetCompPicture(ed, c.imgCompType[index], GetContactPictureIndex(ed, cell, QStringLiteral("Normal")));
    SetContactLinkPicture(ed, c.imgConnectType_Contact[index],
                          GetContactLinkPictureIndex(ed, cell, QStringLiteral("Normal")));
    c.lblCompNum[index].caption = cell.component;
    // A nonzero mark swaps both colours, so that marked cells keep standing out after the cursor
    // has left them.
    if (cell.mark != 0) SetLabelColors(c.lblCompNum[index], pal[kColorRemarkForeground], pal[kColorRemarkBackground]);
    else SetLabelColors(c.lblCompNum[index], pal[kColorContactCompNum], pal[kColorLadderBackground]);
  }
  if (ed.view.blnFlagComment) {
    if (cell.mark != 0)
      ShowNameLines(ed, index, cell.component, pal[kColorRemarkForeground], pal[kColorRemarkBackground]);
    else
      ShowNameLines(ed, index, cell.component, pal[kColorCompComment], pal[kColorLadderBackground]);
  }
  ViewChanged(ed);
}

// Draws the cell in cursor colours and records it as the cursor place. The index is in and out: it
// comes back as 0 when it was out of range, and as the head cell when it pointed inside a compare
// contact, so callers should go on with the returned value.
void SetNewCursorTo_Invert_Contact(Editor& ed, int16_t& index) {
  if (index < 0 || index > lv::kScreenCells - 1) index = 0;
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  // While monitoring, the cell keeps its own colours and just the outline moves. The place is
  // stored first because ShowShapeCursor reads the cursor row and column from the view state.
  if (ed.monitorRun.blnMonitorLadder) {
    SetCursorToContact(ed, index);
    ShowShapeCursor(ed);
    ViewChanged(ed);
    return;
  }
  const int column = index % 10;
  int16_t screenRow = static_cast<int16_t>(index / 10);
  SelectPaneForRow(ed, screenRow);
  const int y = static_cast<int16_t>(v.intRowOffset + screenRow);
  // Leaves before anything is drawn or stored, so the previous cursor place stays in force.
  if (y < 0) {
    if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("SetNewCursorTo_Invert_Contact intTemp_Y=%1").arg(y));
    return;
  }
  int16_t head = 0;
  if (CompareHeadOf(ed, column, y, head)) {
    // The cursor always sits on the head of a compare contact. With the head in column 2 of screen
    // row 3, a move to cell 34 ends on cell 32.
    index = static_cast<int16_t>(screenRow * 10 + head);
    ShowCompareContact(ed, index, QStringLiteral("Invert"));
    SetCursorToContact(ed, index);
    ViewChanged(ed);
    return;
  }
  InitContactCellControls(ed, index);
  // Moving the cursor below the program's end lengthens the ladder to include that row: with a
  // length of 12, row 15 makes it 16. The scroll range depends on the length and is renewed at
  // once.
  if (y >= ed.ladder.intLadderLength && y < kLadderRows) {
    ed.ladder.intLadderLength = static_cast<int16_t>(y + 1);
    GetNewVScrollBar_Max(ed);
  }
  const typLadderCell& cell = CellOrBlank(ed, column, y);
  const int32_t fore = ed.start.lngColorValues[kColorCursorForeground];
  const int32_t back = ed.start.lngColorValues[kColorCursorBackground];
  SetCompPicture(ed, c.imgCompType[index], GetContactPictureIndex(ed, cell, QStringLiteral("Invert")));
  SetContactLinkPicture(ed, c.imgConnectType_Contact[index],
                        GetContactLinkPictureIndex(ed, cell, QStringLiteral("Invert")));
  c.lblCompNum[index].caption = cell.component;
  SetLabelColors(c.lblCompNum[index], fore, back);
  if (ed.view.blnFlagComment) ShowNameLines(ed, index, cell.component, fore, back);
  SetCursorToContact(ed, index);
  ViewChanged(ed);
}

// Draws a 16-bit compare contact over three cells or a 32-bit one over five, with the head's name
// label stretched across them to hold the full text. The index must be the head cell, as the
// width, the text and the mark are all taken from it. Mode is "Normal" or "Invert", and "Invert"
// also moves the cursor here.
void ShowCompareContact(Editor& ed, int16_t& index, const QString& mode) {
  if (index < 0 || index > lv::kScreenCells - 1) index = 0;
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int i = index;
  const int column = i % 10;
  const int row = v.intRowOffset + i / 10;
  if (!IsLadderCell(column, row)) return;
  const bool is32 = IsCompareContact32(ed, column, row);
  // The cells the contact takes on this row (a contact never runs past
  // column 9, but a damaged grid might).
  const int width = is32 ? 5 : 3;
  // A 32-bit contact with its head in column 7 is cut to min(5, 10 - 7) = 3 cells, which keeps the
  // loops below from running into the next screen row's controls.
  const int cells = qMin(width, 10 - column);
  const int w = ed.view.bln3D ? 3 : 1;

  lv::ViewLabel& headLabel = c.lblCompName[i];
  // The head's second name line goes directly beneath the cell picture, because the first one is
  // used for the contact text.
  lv::ViewLabel& second = c.lblCompName[i + lv::kScreenCells];
  second.top = static_cast<int16_t>(c.imgCompType[i].top + c.imgCompType[i].height);
  second.height = 24;
  headLabel.visible = true;
  headLabel.left = static_cast<int16_t>(c.imgCompType[i].left + 2);
  headLabel.top = c.imgCompType[i].top;
  headLabel.height = 16;
  headLabel.border = true;
  headLabel.align = lv::Align::Left;

  const int16_t headMark = ed.ladder.udtContactCells[column][row].mark;
  // The head's mark is copied into the following grid cells before the pictures are chosen from
  // those cells, so the contact shows one look. This makes drawing write to the ladder data.
  for (int k = 1; k < cells; ++k) ed.ladder.udtContactCells[column + k][row].mark = headMark;

  for (int k = 0; k < cells; ++k) {
    const typLadderCell& cell = ed.ladder.udtContactCells[column + k][row];
    SetCompPicture(ed, c.imgCompType[i + k], GetContactPictureIndex(ed, cell, mode));
    SetContactLinkPicture(ed, c.imgConnectType_Contact[i + k], GetContactLinkPictureIndex(ed, cell, mode));
  }

  // With w = 3 the widths are 5 * 57 = 285 for 32-bit and 162 + 6 = 168 for 16-bit; with w = 1
  // they are 275 and 164. The 16-bit sum counts two gaps for three cells of 54.
  headLabel.width = static_cast<int16_t>(is32 ? 5 * (54 + w) : 162 + 2 * w);
  if (is32) {
    // Clears the fourth and fifth cells, which only a 32-bit contact owns. The loop further down
    // clears the first three for both widths.
    for (int k = 3; k < cells; ++k) c.lblCompNum[i + k].caption.clear();
  }
  headLabel.caption = CompareContactPrintText(ed, column, row, is32);
  // The stretched label overlaps the controls of the neighbouring cells and has to lie above them
  // to be readable.
  headLabel.z = BringToFront(ed);
  for (int k = 0; k < qMin(3, cells); ++k) c.lblCompNum[i + k].caption.clear();
  second.caption.clear();
  headLabel.look3D = false;

  const int32_t* pal = ed.start.lngColorValues.data();
  int32_t numFore, numBack, opFore, opBack, headFore, headBack, nameFore, nameBack;
  bool showLinks;
  // Only an unmarked contact in normal look gets separate foregrounds for its parts; marked and
  // cursor looks use one colour pair throughout. showLinks follows the same split and is false
  // just for the unmarked normal look.
  if (mode == u"Normal" && headMark == 0) {
    numFore = pal[kColorContactCompNum];
    opFore = pal[kColorTcCurrentValue];
    headFore = pal[kColorOutCompNumForeground];
    nameFore = pal[kColorCompComment];
    numBack = opBack = headBack = nameBack = pal[kColorLadderBackground];
    showLinks = false;
  } else if (mode == u"Normal") {
    numFore = opFore = headFore = nameFore = pal[kColorRemarkForeground];
    numBack = opBack = headBack = nameBack = pal[kColorRemarkBackground];
    showLinks = true;
  } else if (mode == u"Invert") {
    numFore = opFore = headFore = nameFore = pal[kColorCursorForeground];
    numBack = opBack = headBack = nameBack = pal[kColorCursorBackground];
    showLinks = true;
  } else {
    // An unknown mode has to stop here, because the colour variables have no values yet.
    return;
  }
  SetLabelColors(c.lblCompNum[i], numFore, numBack);
  SetLabelColors(headLabel, headFore, headBack);
  SetLabelColors(second, nameFore, nameBack);
  // Starts at 1 because the head cell's labels have just been given their own colours, and its
  // link picture keeps the visibility it had.
  for (int k = 1; k < cells; ++k) {
    SetLabelColors(c.lblCompNum[i + k], opFore, opBack);
    SetLabelColors(c.lblCompName[i + k], nameFore, nameBack);
    SetLabelColors(c.lblCompName[i + k + lv::kScreenCells], nameFore, nameBack);
    if (mode == u"Normal" && headMark == 0) c.lblCompNum[i + k].align = lv::Align::Left;
    c.imgConnectType_Contact[i + k].visible = showLinks;
  }
  // Normal look must leave the cursor place alone, since it is also used to wipe the old cursor.
  if (mode == u"Invert") SetCursorToContact(ed, index);
  ViewChanged(ed);
}
