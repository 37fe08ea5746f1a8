// Row drawing of the ladder view: places of the controls of the 36 screen
// rows, the redraw of a range of rows (step labels, contact cells, output
// cells, bus bar), which controls of a row are shown, and the small view
// services (grid hiding, label look, step marks, deferred entry keys, help
// context).
#include <algorithm>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/keycodes.h"
#include "editor/core/ladder.h"
#include "editor/core/startup_state.h"
#include "editor/instructions/helptopic.h"
#include "editor/ladderview/ladderview.h"
#include "editor/core/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"

namespace {

// Pixel top of a screen row. While the window is split, the rows of the lower pane start 10 pixels
// further down: with a row height of 31 and three rows in the upper pane, row 2 starts at 62 and
// row 3 at 103 instead of 93.
int16_t RowTop(const LadderViewState& v, int r) {
  int y = r * v.intRowHeight;
  if (v.intWindowSplit[0] != 0 && r >= v.intPaneRows[0]) y += 10;
  return static_cast<int16_t>(y);
}

// List and index are set together because the same index means another picture in the other list;
// the size follows the list as well.
void SetBusBarPicture(lv::ViewImage& image, lv::PictureList list, int16_t index) {
  image.list = list;
  image.picture = index;
  image.width = PictureWidth(list);
  image.height = PictureHeight(list);
}

}  // namespace

// Lets callers read any grid row without a range check of their own: a row outside the grid yields
// the shared blank cell. The result is a reference into ed.ladder, not a copy.
const typLadderRow& RowOrBlank(const Editor& ed, int row) {
  return IsLadderRow(row) ? ed.ladder.udtOcfCells[row] : ed.ladder.udtBlankOcfCell;
}

// The drawing functions take the start row by reference and may correct it, so a local variable is
// needed here.
void RedrawLadder(Editor& ed) {
  int16_t top = 0;
  Show_VisualObject_InForm(ed, top);
}

// Redraws from startRow down with the picture hidden, so that half-drawn rows do not show. The
// scroll ranges are only ever enlarged here; a ladder that became shorter keeps its larger range.
void Show_VisualObject_InForm(Editor& ed, int16_t& startRow) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  myVisible(ed, false);
  const int16_t length = ed.ladder.intLadderLength;
  // With 20 ladder rows and 12 rows in the upper pane, a maximum below 8 is raised to 8, so the
  // last row can be scrolled into view.
  if (v.intPaneRows[0] + c.VScroll1.max < length) SetScrollMax(ed, c.VScroll1, length - v.intPaneRows[0]);
  // A grid row of the lower pane is its offset plus the screen row counted from the top of the
  // window, so all shown rows are subtracted here, not just those of the lower pane.
  if (v.intWindowSplit[0] != 0 && v.intRowsShown + c.VScroll2.max < length)
    SetScrollMax(ed, c.VScroll2, length - v.intRowsShown);
  RealShow_VisualObject_InForm(ed, startRow);
  myVisible(ed, true);
}

// The cells are drawn in their normal look, the cursor cell included, so the cursor has to be
// drawn after them. A negative startRow is set to 0 in the caller's variable too.
void RealShow_VisualObject_InForm(Editor& ed, int16_t& startRow) {
  if (startRow < 0) startRow = 0;
  ed.view.ctl.backColor = ed.start.lngColorValues[kColorLadderBackground];
  Show_lblStepNum(ed, startRow);
  ShowContactCells(ed, startRow);
  ShowOutputCells(ed, startRow);
  ShowBusBar(ed, startRow);
  RedrawCursorInView(ed);
  ViewChanged(ed);
}

// Writes the start step of each network beside its row. intRowOffset is set to the offset of each
// row's pane while the loop runs and must be restored afterwards, because other code adds it to
// the cursor row (see LadderHelpContext).
void Show_lblStepNum(Editor& ed, int16_t& startRow) {
  LadderViewState& v = ed.view;
  const int16_t saved = v.intRowOffset;
  const int16_t dirty = ed.view.intFirstDirtyRow;
  for (int r = std::max<int>(startRow, 0); r < v.intRowsShown && r < lv::kScreenRows; ++r) {
    v.intRowOffset = PaneOffsetOfRow(ed, r);
    int y = v.intRowOffset + r;
    if (y < 0) {
      if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("Show_lblStepNum Y=%1, intRowOffset=%2").arg(y).arg(v.intRowOffset));
      y = 0;
    }
    lv::ViewLabel& label = v.ctl.lblStepNum[r];
    const auto& table = ed.translate.net.udtNetworkTable;
    int16_t start = -1, end = -1, state = kNetNone;
    // Rows past the end of the table keep the -1 defaults and so get an empty caption.
    if (y < static_cast<int>(table.size())) {
      start = table[y].startStep;
      end = table[y].endStep;
      state = table[y].state;
    }
    label.caption = (start == -1 || end == -1) ? QString() : QString::number(start);
    switch (state) {
      case kNetAssembled:
        // An assembled network keeps the normal colour only above the first dirty row. With the
        // first dirty row at 1, row 0 takes the palette colour and row 1 is drawn like a changed
        // network.
        label.foreColor = y < dirty ? ed.start.lngColorValues[kColorStepNumber] : 0x0000FF;
        break;
      case kNetMoved: label.foreColor = 0xFF0000; break;
      case kNetChanged: label.foreColor = 0x0000FF; break;
      // Without a known state the label keeps the colour of its last drawing.
      default: break;
    }
  }
  v.intRowOffset = saved;
  ViewChanged(ed);
}

// Cells are numbered row by row, ten to a row: screen row 3, column 2 is cell 32. Each call gets
// its own index variable, because the callee sets an index that is out of range to 0.
void ShowContactCells(Editor& ed, int16_t& startRow) {
  for (int r = std::max<int>(startRow, 0); r < ed.view.intRowsShown && r < lv::kScreenRows; ++r)
    for (int k = 0; k < 10; ++k) {
      int16_t index = static_cast<int16_t>(r * 10 + k);
      ClrOldCursorTo_Normal_Contact(ed, index);
    }
}

void ShowOutputCells(Editor& ed, int16_t& startRow) {
  for (int r = std::max<int>(startRow, 0); r < ed.view.intRowsShown && r < lv::kScreenRows; ++r) {
    int16_t row = static_cast<int16_t>(r);
    ClrOldCursorTo_Normal_OCF(ed, row);
  }
}

// The flat bar looks the same in every row, so the grid row is worked out only for the 3D bar.
// There a negative grid row is reported and ends the loop: this row and those below it keep their
// pictures.
void ShowBusBar(Editor& ed, int16_t& startRow) {
  LadderViewState& v = ed.view;
  const bool white = ed.start.lngColorValues[kColorLadderBackground] == 0xFFFFFF;
  for (int r = std::max<int>(startRow, 0); r < v.intRowsShown && r < lv::kScreenRows; ++r) {
    lv::ViewImage& bar = v.ctl.imgMother[r];
    if (!ed.view.bln3D) {
      SetBusBarPicture(bar, lv::PictureList::BusBar2D, 1);
      continue;
    }
    const int y = PaneOffsetOfRow(ed, r) + r;
    if (y < 0) {
      ShowErrorAndTrace(ed, QStringLiteral("Show_imgMotherLine YY=%1Y=%2, intRowOffset1=%3, intRowOffset2=%4")
                                   .arg(y)
                                   .arg(r)
                                   .arg(v.intRowOffset1)
                                   .arg(v.intRowOffset2));
      break;
    }
    // The first column decides whether the row counts as used. The index is 1 for an unused and 2
    // for a used row, and 3 or 4 on a white background.
    const bool used = IsLadderRow(y) && ed.ladder.udtContactCells[0][y].code != 0;
    SetBusBarPicture(bar, lv::PictureList::BusBar3D, static_cast<int16_t>((used ? 2 : 1) + (white ? 2 : 0)));
  }
  ViewChanged(ed);
}

// Puts the controls of all 36 screen rows, shown or not, at their default places. Drawing an
// output cell moves and resizes some of them (a timer's set value goes to the right of its oval),
// so the cells have to be redrawn after this call.
void LayoutRows(Editor& ed) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int o = ScrollOffsetX(ed, static_cast<int16_t>(c.HScroll1.value));
  const bool names = ed.view.blnFlagComment;
  // Left edge of the output cell, after the ten contact columns. Its connection picture takes the
  // first 8 pixels and the box the next 56, hence the offsets 8 and 64 below.
  const int X = 10 * v.intColPitch + v.intFirstCellX - o;
  for (int r = 0; r < lv::kScreenRows; ++r) {
    const int y = RowTop(v, r);
    Place(c.lblStepNum[r], v.intStepLabelX - o, y + v.intStepLabelTop, v.intStepColWidth, 13);
    c.lblStepNum[r].backColor = 0xC0C0C0;
    Place(c.imgMother[r], v.intBusBarX - o, y, v.intBusBarWidth, v.intRowHeight);
    Place(c.imgConnectType_OCF[r], X, y, 8, v.intRowHeight);
    Place(c.imgCompType_OCF[r], X, y + 12, 8, v.intRowHeight);
    c.imgCompType_OCF[r].visible = false;
    Place(c.lblCompNum_OCF[r], X + 8, y, 56, 12);
    Place(c.lblKD_Fun_OCF[r], X + 8, y + 12, 56, 19);
    c.shapeOut[r].left = static_cast<int16_t>(X + 8);
    c.shapeOut[r].top = static_cast<int16_t>(y + 5);
    c.shapeOut[r].visible = false;
    Place(c.lblNullCompNum_Out[r], X + 8, y + 5, 56, 6);
    c.lblNullCompNum_Out[r].caption.clear();
    Place(c.lblCompName_OCF[r], X + 12, y + 31, v.intCellWidth, 12);
    // The second name line of a row is stored 36 entries after the first; for contact cells the
    // distance is kScreenCells.
    Place(c.lblCompName_OCF[r + lv::kScreenRows], X + 12, y + 43, v.intCellWidth, 12);
    for (int line : {r, r + lv::kScreenRows}) {
      c.lblCompName_OCF[line].visible = names;
      if (names) c.lblCompName_OCF[line].backColor = 0xC0C0C0;
    }
    c.lblOutTC_CV[r].left = static_cast<int16_t>(X + 64);
    c.lblOutTC_CV[r].top = static_cast<int16_t>(y + 16);
    c.lblOutTC_CV[r].visible = false;
    c.lblD_CV[r].visible = false;
  }
  for (int r = 0; r < lv::kScreenRows; ++r) {
    const int y = RowTop(v, r);
    for (int k = 0; k < 10; ++k) {
      const int i = r * 10 + k;
      const int x = k * v.intColPitch + v.intFirstCellX - o;
      // Within a contact cell the parts are stacked without gaps: operand 0 to 12, picture to 31,
      // first name line to 43, second to 57.
      Place(c.imgConnectType_Contact[i], x, y, v.intLinkWidth, v.intRowHeight);
      Place(c.lblCompNum[i], x + v.intLinkWidth, y, v.intCellWidth, 12);
      Place(c.imgCompType[i], x + v.intLinkWidth, y + 12, v.intCellWidth, 19);
      Place(c.lblCompName[i], x + v.intLinkWidth, y + 31, v.intCellWidth, 12);
      Place(c.lblCompName[i + lv::kScreenCells], x + v.intLinkWidth, y + 43, v.intCellWidth, 14);
      c.lblCompName[i].visible = names;
      c.lblCompName[i + lv::kScreenCells].visible = names;
    }
  }
  ViewChanged(ed);
}

// Only turns controls on, so whatever an earlier element left visible stays visible unless it was
// hidden before. startRow limits the step label, bus bar and output cell; the contact cells are
// turned on in all shown rows.
void ShowRowControls(Editor& ed, int16_t& startRow) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int16_t saved = v.intRowOffset;
  const bool names = ed.view.blnFlagComment;
  for (int r = std::max<int>(startRow, 0); r < v.intRowsShown && r < lv::kScreenRows; ++r) {
    v.intRowOffset = PaneOffsetOfRow(ed, r);
    c.lblStepNum[r].visible = true;
    c.imgMother[r].visible = true;
    c.imgConnectType_OCF[r].visible = true;
    const typLadderRow& cell = RowOrBlank(ed, v.intRowOffset + r);
    if (cell.code == 'O') {
      c.lblNullCompNum_Out[r].visible = true;
      c.shapeOut[r].visible = true;
      c.lblCompNum_OCF[r].visible = true;
      if (names) {
        c.lblCompName_OCF[r].visible = true;
        c.lblCompName_OCF[r + lv::kScreenRows].visible = true;
      }
      // Only timers and counters have a set value to show beside the oval.
      if (cell.operand.startsWith(u'T') || cell.operand.startsWith(u'C')) c.lblKD_Fun_OCF[r].visible = true;
    } else if (cell.code == 'U' && IsBoxInstruction(cell.instruction)) {
      c.lblKD_Fun_OCF[r].visible = true;
      c.lblCompNum_OCF[r].visible = true;
      if (names) {
        c.lblCompName_OCF[r].visible = true;
        c.lblCompName_OCF[r + lv::kScreenRows].visible = true;
      }
    } else if (cell.code == 'U' || cell.code == 0) {
      c.lblKD_Fun_OCF[r].visible = true;
    }
  }
  for (int r = 0; r < v.intRowsShown && r < lv::kScreenRows; ++r)
    for (int k = 0; k < 10; ++k) {
      const int i = r * 10 + k;
      c.imgConnectType_Contact[i].visible = true;
      c.lblCompNum[i].visible = true;
      c.imgCompType[i].visible = true;
      if (names) {
        c.lblCompName[i].visible = true;
        c.lblCompName[i + lv::kScreenCells].visible = true;
      }
    }
  v.intRowOffset = saved;
  ViewChanged(ed);
}

// Counterpart of ShowRowControls for one screen row; a row outside the screen is ignored. The name
// labels need hiding only while names are on, since LayoutRows hides them otherwise.
void HideRowControls(Editor& ed, int16_t& row) {
  if (row < 0 || row >= lv::kScreenRows) return;
  lv::LadderControls& c = ed.view.ctl;
  const bool names = ed.view.blnFlagComment;
  const int r = row;
  c.lblStepNum[r].visible = false;
  c.imgMother[r].visible = false;
  c.imgConnectType_OCF[r].visible = false;
  c.lblKD_Fun_OCF[r].visible = false;
  c.lblCompNum_OCF[r].visible = false;
  if (names) {
    c.lblCompName_OCF[r].visible = false;
    c.lblCompName_OCF[r + lv::kScreenRows].visible = false;
  }
  c.shapeOut[r].visible = false;
  c.lblNullCompNum_Out[r].visible = false;
  for (int k = 0; k < 10; ++k) {
    const int i = r * 10 + k;
    c.imgConnectType_Contact[i].visible = false;
    c.lblCompNum[i].visible = false;
    c.imgCompType[i].visible = false;
    if (names) {
      c.lblCompName[i].visible = false;
      c.lblCompName[i + lv::kScreenCells].visible = false;
    }
  }
  ViewChanged(ed);
}

// --- Small view services ---

void myVisible(Editor& ed, bool visible) {
  lv::LadderControls& c = ed.view.ctl;
  if (visible) c.formVisible = true;
  c.pictureVisible = visible;
  ViewChanged(ed);
}

// Copies the 3D setting to the output labels, which hold their own flag; no control is moved.
void ReLayout(Editor& ed) {
  const bool look3D = ed.view.bln3D;
  for (int i = 0; i < lv::kScreenRows; ++i) {
    ed.view.ctl.lblCompNum_OCF[i].look3D = look3D;
    ed.view.ctl.lblKD_Fun_OCF[i].look3D = look3D;
  }
  ViewChanged(ed);
}

// The code is stored before the timer starts, because it tells the later dialog which element to
// enter.
void DeferCellDoubleClick(Editor& ed, int16_t code) {
  ed.view.intDeferredKey = code;
  if (LadderHost* l = ed.roles.ladderHost) l->StartKeyTimer();
}

EntryRequest ContactEntryRequest(int16_t code) {
  return EntryRequest{code, code == 'S' ? kOpKindStep : kOpKindContact, !(code == 'P' || code == 'F')};
}

EntryRequest CompareEntryRequest() { return EntryRequest{kCellCompareHead, kOpKindWordSource, true}; }

// The kind letter is not the element code that gets stored: 'U' as a kind means PLS, while SET,
// RST, PLS, PLF and instruction lines are all stored as 'U' and differ in their operand kind. An
// unlisted letter is treated as an output.
EntryRequest OutputEntryRequest(int16_t kind) {
  switch (kind) {
    case 'S': return EntryRequest{'U', kOpKindSet, true};
    case 'R': return EntryRequest{'U', kOpKindReset, true};
    case 'U':
    case 'D': return EntryRequest{'U', kOpKindPulse, false};
    case 'F': return EntryRequest{'U', kOpKindFunction, true};
    default: return EntryRequest{'O', kOpKindOutput, true};  // 'O', 'T', 'C'
  }
}

void ApplyEntryRequest(Editor& ed, const EntryRequest& request) {
  ed.view.intEntryElementCode = request.elementCode;
  ed.assembly.intCurOperandKind = request.operandKind;
  ed.assembly.blnAllowSpecialDev = request.allowSpecialDev;
}

// A row outside the grid leaves the help context as it was.
void SetHelpContextOfRow(Editor& ed, int16_t row) {
  if (row < 0 || !IsLadderRow(row)) return;
  ed.view.ctl.helpContext = HelpContextOfInstruction(ed, ed.ladder.udtOcfCells[row].instruction);
}

// Cursor column 10 is the output cell, where the help topic follows the instruction; the contact
// columns 0 to 9 share the general ladder topic.
int32_t LadderHelpContext(Editor& ed) {
  LadderViewState& v = ed.view;
  if (v.intCursorCol == 10)
    SetHelpContextOfRow(ed, static_cast<int16_t>(v.intRowOffset + v.intCursorRow));
  else
    v.ctl.helpContext = kLadderHelpContext;
  return v.ctl.helpContext;
}
