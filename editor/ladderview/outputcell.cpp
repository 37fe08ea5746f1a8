// Drawing of the output cell of a screen row in its normal look and in the
// cursor look: coils with their set values, SET/RST/PLS/PLF boxes, function
// boxes, comment rows, jump tags and the cover of an empty cell.
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/instructions/nickname.h"
#include "editor/ladderview/ladderview.h"
#include "editor/translate/translate.h"
#include "editor/core/messages.h"
#include "editor/core/roles.h"

namespace {

bool IsBoxInstruction(const QString& text) {
  return text == u"SET" || text == u"RST" || text == u"PLS" || text == u"PLF";
}

void Place(lv::ViewLabel& l, int left, int top, int width, int height) {
  l.left = static_cast<int16_t>(left);
  l.top = static_cast<int16_t>(top);
  l.width = static_cast<int16_t>(width);
  l.height = static_cast<int16_t>(height);
}

// Left edge of the output cell's labels and top of the row on screen.
void CellOrigin(const Editor& ed, int r, int16_t& x, int16_t& y) {
  const LadderViewState& v = ed.view;
  x = static_cast<int16_t>(v.intColPitch * 10 + v.intFirstCellX + 8 -
                           ScrollOffsetX(ed, static_cast<int16_t>(v.ctl.HScroll1.value)));
  int top = r * v.intRowHeight;
  if (v.intWindowSplit[0] != 0 && r >= v.intPaneRows[0]) top += 10;
  y = static_cast<int16_t>(top);
}

// The comment row's two labels: left edge, width and the first line's place.
void PlaceCommentLines(Editor& ed, int r, int16_t y, int line2Height) {
  lv::LadderControls& c = ed.view.ctl;
  const int16_t left = c.HScroll1.value != 0 ? 0 : ed.view.intFirstCellX;
  Place(c.lblCompNum_OCF[r], left, y, 602, 12);
  Place(c.lblKD_Fun_OCF[r], left, y + 12, 602, line2Height);
}

void StyleCommentLine(lv::ViewLabel& l, int32_t fore, int32_t back) {
  l.opaque = true;
  l.border = false;
  l.align = lv::Align::Left;
  l.font = lv::LabelFont::Comment;
  SetLabelColors(l, fore, back);
}

}  // namespace

void ClrOldCursorTo_Normal_OCF(Editor& ed, int16_t& row) {
  if (row < 0 || row > lv::kScreenRows - 1) {
    if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("ClrOldCursorTo_Normal_OCF %1").arg(row));
    row = 0;
  }
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int r = row;
  SelectPaneForRow(ed, row);
  int y = static_cast<int16_t>(v.intRowOffset + r);
  if (y < 0) {
    ShowErrorAndTrace(ed, 
        QStringLiteral("ClrOldCursorTo_Normal_OCF intTemp_Y=%1, intRowOffset=%2").arg(y).arg(v.intRowOffset));
    y = 0;
  }
  if (!IsLadderRow(y)) ReportUnexpectedError(ed, QStringLiteral("ClrOldCursorTo_Normal_OCF %1 %2").arg(r).arg(y));
  const typLadderRow& cell = IsLadderRow(y) ? ed.ladder.udtOcfCells[y] : ed.ladder.udtBlankOcfCell;
  const int32_t* pal = ed.start.lngColorValues.data();
  const bool names = ed.neighbours.blnFlagComment != 0;
  const bool marked = cell.mark != 0;

  SetOutLinkPicture(ed, c.imgConnectType_OCF[r], GetOutLinkPictureIndex(ed, cell, QStringLiteral("Normal")));
  lv::ViewLabel& operand = c.lblCompNum_OCF[r];
  lv::ViewLabel& second = c.lblKD_Fun_OCF[r];
  lv::ViewLabel& name1 = c.lblCompName_OCF[r];
  lv::ViewLabel& name2 = c.lblCompName_OCF[r + lv::kScreenRows];
  operand.caption = cell.operand;
  second.caption = cell.instruction;
  c.imgCompType_OCF[r].picture = 0;
  c.imgCompType_OCF[r].list = lv::PictureList::None;
  if (cell.instruction != u"CMT" && names) {
    AccessCompRecord(ed, QStringLiteral("Read"), cell.operand);
    QString line1, line2;
    SplitText8Cols(ed.devices.strCompNickName, line1, line2);
    SetCaption(ed, name1, line1);
    SetCaption(ed, name2, line2);
  }
  int16_t x = 0, top = 0;
  CellOrigin(ed, r, x, top);
  c.shapeOut[r].visible = false;
  c.lblNullCompNum_Out[r].visible = false;
  c.lblOutTC_CV[r].visible = false;
  c.lblCompName_D[r].visible = false;
  operand.align = lv::Align::Center;
  operand.font = lv::LabelFont::Operand;
  second.font = lv::LabelFont::Operand;

  switch (cell.code) {
    case 'O': {
      c.lblNullCompNum_Out[r].visible = true;
      c.lblNullCompNum_Out[r].left = x;
      lv::ViewShape& oval = c.shapeOut[r];
      oval.visible = true;
      oval.width = 56;
      oval.height = 25;
      oval.left = x;
      oval.borderColor = marked ? pal[kColorRemarkForeground] : pal[kColorOutOvalLine];
      oval.fillColor = marked ? pal[kColorRemarkBackground] : pal[kColorOutFrameBackground];
      operand.visible = true;
      operand.opaque = false;
      operand.border = false;
      operand.foreColor = marked ? pal[kColorRemarkForeground] : pal[kColorOutCompNumForeground];
      Place(operand, x, top + 11, 56, 20);
      if (names) {
        name1.visible = true;
        name2.visible = true;
        name1.left = static_cast<int16_t>(x + 4);
        name2.left = static_cast<int16_t>(x + 4);
        SetLabelColors(name1, pal[kColorCompComment], pal[kColorLadderBackground]);
        SetLabelColors(name2, pal[kColorCompComment], pal[kColorLadderBackground]);
        SetLabelColors(c.lblCompName_D[r], pal[kColorCompComment], pal[kColorLadderBackground]);
      }
      if (cell.operand.startsWith(u'T') || cell.operand.startsWith(u'C')) {
        SetCaption(ed, c.lblCompName_D[r], GetDeviceNickname(ed, cell.instruction));
        second.visible = true;
        second.align = lv::Align::Left;
        second.border = false;
        if (marked) SetLabelColors(second, pal[kColorRemarkForeground], pal[kColorRemarkBackground]);
        else SetLabelColors(second, pal[kColorOutTcSetting], pal[kColorLadderBackground]);
        Place(second, x + 56, top + 2, 8 * static_cast<int>(cell.instruction.size()), 13);
      } else {
        second.visible = false;
      }
      break;
    }
    case 'U':
      if (IsBoxInstruction(cell.instruction)) {
        second.visible = true;
        second.align = lv::Align::Center;
        second.opaque = true;
        second.border = true;
        if (marked) SetLabelColors(second, pal[kColorRemarkForeground], pal[kColorRemarkBackground]);
        else SetLabelColors(second, pal[kColorAppliedFunctions], pal[kColorOutFrameBackground]);
        Place(second, x, top + 10, 36, 17);
        operand.visible = true;
        operand.opaque = true;
        operand.border = true;
        if (marked) SetLabelColors(operand, pal[kColorRemarkForeground], pal[kColorRemarkBackground]);
        else SetLabelColors(operand, pal[kColorOutCompNumForeground], pal[kColorOutFrameBackground]);
        Place(operand, x + 36, top + 10, 52, 17);
        if (names) {
          name1.visible = true;
          name2.visible = true;
          name1.left = static_cast<int16_t>(x + 38);
          name2.left = static_cast<int16_t>(x + 38);
          SetLabelColors(name1, pal[kColorCompComment], pal[kColorLadderBackground]);
          SetLabelColors(name2, pal[kColorCompComment], pal[kColorLadderBackground]);
        }
      } else if (cell.instruction == u"CMT") {
        operand.z = BringToFront(ed);
        second.z = BringToFront(ed);
        QString line1, line2;
        SplitNetCommentLine(cell.operand, line1, line2);
        operand.caption = line1;
        second.caption = line2;
        const int32_t fore = marked ? pal[kColorRemarkForeground] : pal[kColorNetCommentForeground];
        const int32_t back = marked ? pal[kColorRemarkBackground] : pal[kColorNetCommentBackground];
        StyleCommentLine(operand, fore, back);
        StyleCommentLine(second, fore, back);
        int line2Height = 19;
        if (names) {
          line2Height = (marked ? 43 : 31) + 2;
          name1.visible = false;
          name2.visible = false;
        }
        PlaceCommentLines(ed, r, top, line2Height);
        operand.visible = true;
        second.visible = true;
      } else {
        SetLabelColors(name1, pal[kColorCompComment], pal[kColorLadderBackground]);
        int16_t index = static_cast<int16_t>(r);
        int16_t boxX = x, boxY = top;
        ProcessLayout_Function(ed, QStringLiteral("Normal"), index, boxX, boxY);
        SetCaption(ed, name1, BuildFunctionNicknameText(ed, cell.instruction.left(4)));
      }
      break;
    case 'J': {
      operand.opaque = false;
      operand.border = false;
      operand.visible = true;
      second.border = false;
      typLadderCell tag;
      tag.code = 'J';
      tag.mark = cell.mark;
      lv::ViewImage& picture = c.imgCompType_OCF[r];
      picture.visible = true;
      SetCompPicture(ed, picture, static_cast<int16_t>(GetContactPictureIndex(ed, tag, QStringLiteral("Normal")) + 1));
      picture.z = BringToFront(ed);
      second.backColor = pal[kColorLadderBackground];
      SetLabelColors(operand, pal[kColorContactCompNum], pal[kColorLadderBackground]);
      break;
    }
    case 'j':
      operand.opaque = false;
      operand.border = false;
      operand.visible = true;
      name1.visible = false;
      name2.visible = false;
      second.visible = false;
      second.backColor = pal[kColorLadderBackground];
      SetLabelColors(operand, pal[kColorContactCompNum], pal[kColorLadderBackground]);
      break;
    case 0:
      operand.visible = false;
      name1.visible = false;
      name2.visible = false;
      second.visible = true;
      second.opaque = ed.neighbours.blnPrintRun == 0;
      second.border = false;
      second.backColor = pal[kColorLadderBackground];
      Place(second, x, top, 56, v.intRowHeight);
      break;
    default: break;
  }
  int16_t index = static_cast<int16_t>(r);
  PlaceOutputNameLabels(ed, index, x, top);
  LayoutCurVal(ed, index, x, top);
  ViewChanged(ed);
}

void SetNewCursorTo_Invert_OCF(Editor& ed, int16_t& row) {
  if (row < 0 || row > lv::kScreenRows - 1) row = 0;
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  if (ed.neighbours.blnMonitorLadder != 0) {
    SetCursorToOutput(ed, row);
    ShowShapeCursor(ed);
    ViewChanged(ed);
    return;
  }
  const int r = row;
  SelectPaneForRow(ed, row);
  int y = static_cast<int16_t>(v.intRowOffset + r);
  if (y < 0) {
    ShowErrorAndTrace(ed, 
        QStringLiteral("SetNewCursorTo_Invert_OCF intTemp_Y=%1, intRowOffset=%2").arg(y).arg(v.intRowOffset));
    y = 0;
  }
  const typLadderRow& cell = IsLadderRow(y) ? ed.ladder.udtOcfCells[y] : ed.ladder.udtBlankOcfCell;
  const int32_t* pal = ed.start.lngColorValues.data();
  const int32_t fore = pal[kColorCursorForeground];
  const int32_t back = pal[kColorCursorBackground];
  const bool names = ed.neighbours.blnFlagComment != 0;

  SetOutLinkPicture(ed, c.imgConnectType_OCF[r], GetOutLinkPictureIndex(ed, cell, QStringLiteral("Normal")));
  lv::ViewLabel& operand = c.lblCompNum_OCF[r];
  lv::ViewLabel& second = c.lblKD_Fun_OCF[r];
  lv::ViewLabel& name1 = c.lblCompName_OCF[r];
  lv::ViewLabel& name2 = c.lblCompName_OCF[r + lv::kScreenRows];
  operand.caption = cell.operand;
  second.caption = cell.instruction;
  int16_t x = 0, top = 0;
  CellOrigin(ed, r, x, top);
  c.shapeOut[r].visible = false;
  c.lblNullCompNum_Out[r].visible = false;
  c.lblOutTC_CV[r].visible = false;
  operand.align = lv::Align::Center;
  operand.font = lv::LabelFont::Operand;
  second.font = lv::LabelFont::Operand;
  operand.bold = false;
  second.bold = false;

  switch (cell.code) {
    case 'O':
      c.lblNullCompNum_Out[r].visible = true;
      c.lblNullCompNum_Out[r].left = x;
      c.shapeOut[r].visible = true;
      c.shapeOut[r].left = x;
      c.shapeOut[r].borderColor = fore;
      c.shapeOut[r].fillColor = back;
      operand.visible = true;
      operand.opaque = false;
      operand.border = false;
      operand.foreColor = fore;
      Place(operand, x, top + 11, 56, 20);
      if (names) {
        name1.visible = true;
        name2.visible = true;
        name1.left = static_cast<int16_t>(x + 4);
        name2.left = static_cast<int16_t>(x + 4);
      }
      if (cell.operand.startsWith(u'T') || cell.operand.startsWith(u'C')) {
        second.visible = true;
        second.align = lv::Align::Left;
        second.border = false;
        SetLabelColors(second, fore, back);
        Place(second, x + 56, top + 2, 8 * static_cast<int>(cell.instruction.size()), 13);
      } else {
        second.visible = false;
      }
      break;
    case 'U':
      if (IsBoxInstruction(cell.instruction)) {
        second.visible = true;
        second.align = lv::Align::Center;
        second.border = true;
        SetLabelColors(second, fore, back);
        Place(second, x, top + 10, 36, 17);
        operand.visible = true;
        operand.opaque = true;
        operand.border = true;
        SetLabelColors(operand, fore, back);
        Place(operand, x + 36, top + 10, 52, 17);
        if (names) {
          name1.visible = true;
          name2.visible = true;
          name1.left = static_cast<int16_t>(x + 38);
          name2.left = static_cast<int16_t>(x + 38);
        }
      } else if (cell.instruction == u"CMT") {
        QString line1, line2;
        SplitNetCommentLine(cell.operand, line1, line2);
        operand.caption = line1;
        second.caption = line2;
        const int32_t f = cell.mark != 0 ? pal[kColorRemarkForeground] : fore;
        const int32_t b = cell.mark != 0 ? pal[kColorRemarkBackground] : back;
        StyleCommentLine(operand, f, b);
        StyleCommentLine(second, f, b);
        int line2Height = 19;
        if (names) {
          line2Height = 33;
          name1.visible = false;
          name2.visible = false;
        }
        PlaceCommentLines(ed, r, top, line2Height);
        operand.visible = true;
        second.visible = true;
      } else {
        int16_t index = static_cast<int16_t>(r);
        int16_t boxX = x, boxY = top;
        ProcessLayout_Function(ed, QStringLiteral("Invert"), index, boxX, boxY);
        PlaceOutputNameLabels(ed, index, x, top);
      }
      break;
    case 'J': {
      operand.opaque = false;
      operand.border = false;
      operand.visible = true;
      second.border = false;
      typLadderCell tag;
      tag.code = 'J';
      tag.mark = cell.mark;
      c.imgCompType_OCF[r].visible = true;
      SetCompPicture(ed, c.imgCompType_OCF[r],
                     static_cast<int16_t>(GetContactPictureIndex(ed, tag, QStringLiteral("Invert")) + 1));
      break;
    }
    case 'j':
      operand.opaque = false;
      operand.border = false;
      operand.visible = true;
      break;
    case 0:
      second.visible = true;
      second.opaque = true;
      second.border = true;
      second.backColor = back;
      Place(second, x, top, 56, v.intRowHeight);
      break;
    default: break;
  }
  if (y >= ed.ladder.intLadderLength && y < kLadderRows) {
    ed.ladder.intLadderLength = static_cast<int16_t>(y + 1);
    GetNewVScrollBar_Max(ed);
  }
  SetCursorToOutput(ed, row);
  ViewChanged(ed);
}
