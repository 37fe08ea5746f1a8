// Drawing of the output cell of a screen row in its normal look and in the
// cursor look: coils with their set values, SET/RST/PLS/PLF boxes, function
// boxes, comment rows, jump tags and the cover of an empty cell.
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/startup_state.h"
#include "editor/instructions/nickname.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/translate.h"
#include "editor/core/messages.h"
#include "editor/core/roles.h"

namespace {

// Left edge of the output cell's labels and top of the row on screen.
void CellOrigin(const Editor& ed, int r, int16_t& x, int16_t& y) {
  const LadderViewState& v = ed.view;
  x = static_cast<int16_t>(v.intColPitch * 10 + v.intFirstCellX + 8 -
                           ScrollOffsetX(ed, static_cast<int16_t>(v.ctl.HScroll1.value)));
  int top = r * v.intRowHeight;
  if (v.intWindowSplit[0] != 0 && r >= v.intPaneRows[0]) top += 10;
  y = static_cast<int16_t>(top);
}

constexpr int kCommentLineWidth = 602;

// The comment row's two labels: left edge, width and the first line's place.
void PlaceCommentLines(Editor& ed, int r, int16_t y, int line2Height) {
  lv::LadderControls& c = ed.view.ctl;
  const int16_t left = c.HScroll1.value != 0 ? 0 : ed.view.intFirstCellX;
  Place(c.lblCompNum_OCF[r], left, y, kCommentLineWidth, 12);
  Place(c.lblKD_Fun_OCF[r], left, y + 12, kCommentLineWidth, line2Height);
}

// Width of a text in a label font: the window's measure, or 7 pixels a
// character while no window measures.
int TextWidthIn(const Editor& ed, const QString& text, lv::LabelFont font) {
  return ed.view.measureText ? ed.view.measureText(text, font) : 7 * static_cast<int>(text.size());
}

// The lines a comment row shows, each as wide as the room at most. The
// stored split ends the first line at a carriage return or after 100 bytes;
// a line wider than the room goes on in the next one (broken after its last
// blank that fits, else between two characters), and where the split was
// not at a carriage return the rest follows on without a break. Every
// character of the comment is on one of the lines.
QStringList CommentLines(const Editor& ed, const QString& comment, int room) {
  QString line1, rest;
  SplitNetCommentLine(comment, line1, rest);
  const bool atReturn = line1.size() < comment.size() && comment.at(line1.size()) == u'\r';
  QStringList paragraphs{line1};
  if (atReturn) paragraphs << QString();
  rest.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  const QStringList restLines = rest.split(u'\r');
  paragraphs.last() += restLines.first();
  for (qsizetype i = 1; i < restLines.size(); ++i) paragraphs << restLines[i];
  QStringList lines;
  for (const QString& paragraph : paragraphs) {
    QString left = paragraph;
    while (TextWidthIn(ed, left, lv::LabelFont::Comment) > room) {
      qsizetype fit = 1;  // at least one character a line
      while (fit < left.size() && TextWidthIn(ed, left.left(fit + 1), lv::LabelFont::Comment) <= room) ++fit;
      const qsizetype blank = left.lastIndexOf(u' ', fit - 1);
      if (blank > 0 && left.at(fit) != u' ') fit = blank + 1;
      lines << left.left(fit);
      left = left.mid(fit);
    }
    lines << left;
  }
  return lines;
}

void StyleCommentLine(lv::ViewLabel& l, int32_t fore, int32_t back) {
  l.opaque = true;
  l.border = false;
  l.align = lv::Align::Left;
  l.font = lv::LabelFont::Comment;
  SetLabelColors(l, fore, back);
}

// The colours of the output cell in one look: the normal look (a marked cell
// in the remark colours) or the cursor look. The normal look also colours
// and fills the name labels, brings a comment to the front and fills the
// word label of a SET/RST/PLS/PLF box.
struct OutputCellLook {
  bool normal;
  int32_t ovalLine, ovalFill, coilOperand;   // coil
  int32_t settingFore, settingBack;          // set value of a timer or counter coil
  int32_t boxFore, boxBack;                  // word of a SET/RST/PLS/PLF box
  int32_t boxOperandFore, boxOperandBack;    // its operand
  int32_t commentFore, commentBack;          // comment row
  int32_t nameFore, nameBack;                // name labels (normal look)
  int commentLine2Height;                    // comment's second line when names show
};

OutputCellLook NormalOutputLook(const int32_t* pal, bool marked) {
  const int32_t rf = pal[kColorRemarkForeground], rb = pal[kColorRemarkBackground];
  OutputCellLook k{};
  k.normal = true;
  k.ovalLine = marked ? rf : pal[kColorOutOvalLine];
  k.ovalFill = marked ? rb : pal[kColorOutFrameBackground];
  k.coilOperand = marked ? rf : pal[kColorOutCompNumForeground];
  k.settingFore = marked ? rf : pal[kColorOutTcSetting];
  k.settingBack = marked ? rb : pal[kColorLadderBackground];
  k.boxFore = marked ? rf : pal[kColorAppliedFunctions];
  k.boxBack = marked ? rb : pal[kColorOutFrameBackground];
  k.boxOperandFore = marked ? rf : pal[kColorOutCompNumForeground];
  k.boxOperandBack = marked ? rb : pal[kColorOutFrameBackground];
  k.commentFore = marked ? rf : pal[kColorNetCommentForeground];
  k.commentBack = marked ? rb : pal[kColorNetCommentBackground];
  k.nameFore = pal[kColorCompComment];
  k.nameBack = pal[kColorLadderBackground];
  k.commentLine2Height = (marked ? 43 : 31) + 2;
  return k;
}

// Everything in the cursor colours but a marked comment row.
OutputCellLook CursorOutputLook(const int32_t* pal, bool marked) {
  const int32_t fore = pal[kColorCursorForeground], back = pal[kColorCursorBackground];
  OutputCellLook k{};
  k.normal = false;
  k.ovalLine = k.coilOperand = k.settingFore = k.boxFore = k.boxOperandFore = fore;
  k.ovalFill = k.settingBack = k.boxBack = k.boxOperandBack = back;
  k.commentFore = marked ? pal[kColorRemarkForeground] : fore;
  k.commentBack = marked ? pal[kColorRemarkBackground] : back;
  k.commentLine2Height = 33;
  return k;
}

// The labels of one screen row's output cell.
struct OutputCellLabels {
  lv::ViewLabel& operand;
  lv::ViewLabel& second;
  lv::ViewLabel& name1;
  lv::ViewLabel& name2;
};

void ShowOutputNames(OutputCellLabels& l, int16_t left, const OutputCellLook& k) {
  l.name1.visible = true;
  l.name2.visible = true;
  l.name1.left = left;
  l.name2.left = left;
  if (!k.normal) return;
  SetLabelColors(l.name1, k.nameFore, k.nameBack);
  SetLabelColors(l.name2, k.nameFore, k.nameBack);
}

// A coil: the oval with its operand, and the set value of a timer or counter.
void LayoutCoilCell(Editor& ed, int r, const typLadderRow& cell, int16_t x, int16_t top, bool names,
                    OutputCellLabels& l, const OutputCellLook& k) {
  lv::LadderControls& c = ed.view.ctl;
  c.lblNullCompNum_Out[r].visible = true;
  c.lblNullCompNum_Out[r].left = x;
  lv::ViewShape& oval = c.shapeOut[r];
  oval.visible = true;
  oval.width = 56;
  oval.height = 25;
  oval.left = x;
  oval.borderColor = k.ovalLine;
  oval.fillColor = k.ovalFill;
  l.operand.visible = true;
  l.operand.opaque = false;
  l.operand.border = false;
  l.operand.foreColor = k.coilOperand;
  Place(l.operand, x, top + 11, 56, 20);
  if (names) {
    ShowOutputNames(l, static_cast<int16_t>(x + 4), k);
    if (k.normal) SetLabelColors(c.lblCompName_D[r], k.nameFore, k.nameBack);
  }
  if (cell.operand.startsWith(u'T') || cell.operand.startsWith(u'C')) {
    if (k.normal) SetCaption(ed, c.lblCompName_D[r], GetDeviceNickname(ed, cell.instruction));
    l.second.visible = true;
    l.second.align = lv::Align::Left;
    l.second.border = false;
    SetLabelColors(l.second, k.settingFore, k.settingBack);
    Place(l.second, x + 56, top + 2, 8 * static_cast<int>(cell.instruction.size()), 13);
  } else {
    l.second.visible = false;
  }
}

// A SET/RST/PLS/PLF box: the word, then the operand.
void LayoutBoxCell(int16_t x, int16_t top, bool names, OutputCellLabels& l, const OutputCellLook& k) {
  l.second.visible = true;
  l.second.align = lv::Align::Center;
  if (k.normal) l.second.opaque = true;
  l.second.border = true;
  SetLabelColors(l.second, k.boxFore, k.boxBack);
  Place(l.second, x, top + 10, 36, 17);
  l.operand.visible = true;
  l.operand.opaque = true;
  l.operand.border = true;
  SetLabelColors(l.operand, k.boxOperandFore, k.boxOperandBack);
  Place(l.operand, x + 36, top + 10, 52, 17);
  if (names) ShowOutputNames(l, static_cast<int16_t>(x + 38), k);
}

// A comment row: two lines across the row.
void LayoutCommentCell(Editor& ed, int r, const typLadderRow& cell, int16_t top, bool names, OutputCellLabels& l,
                       const OutputCellLook& k) {
  if (k.normal) {
    l.operand.z = BringToFront(ed);
    l.second.z = BringToFront(ed);
  }
  // The labels' text rooms are a pixel in from either edge.
  QStringList lines = CommentLines(ed, cell.operand, kCommentLineWidth - 2);
  l.operand.caption = lines.takeFirst();
  l.second.caption = lines.join(u'\n');
  StyleCommentLine(l.operand, k.commentFore, k.commentBack);
  StyleCommentLine(l.second, k.commentFore, k.commentBack);
  int line2Height = 19;
  if (names) {
    line2Height = k.commentLine2Height;
    l.name1.visible = false;
    l.name2.visible = false;
  }
  PlaceCommentLines(ed, r, top, line2Height);
  l.operand.visible = true;
  l.second.visible = true;
}

// A jump tag: the operand label and the tag's picture in the look's colours.
lv::ViewImage& LayoutJumpTagCell(Editor& ed, int r, const typLadderRow& cell, OutputCellLabels& l,
                                 const OutputCellLook& k) {
  l.operand.opaque = false;
  l.operand.border = false;
  l.operand.visible = true;
  l.second.border = false;
  typLadderCell tag;
  tag.code = 'J';
  tag.mark = cell.mark;
  lv::ViewImage& picture = ed.view.ctl.imgCompType_OCF[r];
  picture.visible = true;
  const QString look = k.normal ? QStringLiteral("Normal") : QStringLiteral("Invert");
  SetCompPicture(ed, picture, static_cast<int16_t>(GetContactPictureIndex(ed, tag, look) + 1));
  return picture;
}

// The cells both looks draw alike: a coil, a SET/RST/PLS/PLF box and a
// comment row. False (nothing done) for any other cell.
bool LayoutCommonOutputCell(Editor& ed, int r, const typLadderRow& cell, int16_t x, int16_t top, bool names,
                            OutputCellLabels& l, const OutputCellLook& k) {
  if (cell.code == 'O') {
    LayoutCoilCell(ed, r, cell, x, top, names, l, k);
  } else if (cell.code == 'U' && IsBoxInstruction(cell.instruction)) {
    LayoutBoxCell(x, top, names, l, k);
  } else if (cell.code == 'U' && cell.instruction == u"CMT") {
    LayoutCommentCell(ed, r, cell, top, names, l, k);
  } else {
    return false;
  }
  return true;
}

// What both looks do first: the link picture, the captions, the cell's
// place, the coil's shapes hidden and the operand fonts. Gives the labels.
OutputCellLabels StartOutputCell(Editor& ed, int r, const typLadderRow& cell, int16_t& x, int16_t& top) {
  lv::LadderControls& c = ed.view.ctl;
  SetOutLinkPicture(ed, c.imgConnectType_OCF[r], GetOutLinkPictureIndex(ed, cell, QStringLiteral("Normal")));
  OutputCellLabels l{c.lblCompNum_OCF[r], c.lblKD_Fun_OCF[r], c.lblCompName_OCF[r],
                     c.lblCompName_OCF[r + lv::kScreenRows]};
  l.operand.caption = cell.operand;
  l.second.caption = cell.instruction;
  CellOrigin(ed, r, x, top);
  c.shapeOut[r].visible = false;
  c.lblNullCompNum_Out[r].visible = false;
  c.lblOutTC_CV[r].visible = false;
  l.operand.align = lv::Align::Center;
  l.operand.font = lv::LabelFont::Operand;
  l.second.font = lv::LabelFont::Operand;
  return l;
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
  const bool names = ed.view.blnFlagComment;
  const bool marked = cell.mark != 0;

  int16_t x = 0, top = 0;
  OutputCellLabels labels = StartOutputCell(ed, r, cell, x, top);
  lv::ViewLabel& operand = labels.operand;
  lv::ViewLabel& second = labels.second;
  lv::ViewLabel& name1 = labels.name1;
  lv::ViewLabel& name2 = labels.name2;
  const OutputCellLook look = NormalOutputLook(pal, marked);
  c.imgCompType_OCF[r].picture = 0;
  c.imgCompType_OCF[r].list = lv::PictureList::None;
  if (cell.instruction != u"CMT" && names) {
    AccessCompRecord(ed, QStringLiteral("Read"), cell.operand);
    QString line1, line2;
    SplitText8Cols(ed.devices.strCompNickName, line1, line2);
    SetCaption(ed, name1, line1);
    SetCaption(ed, name2, line2);
  }
  c.lblCompName_D[r].visible = false;

  if (!LayoutCommonOutputCell(ed, r, cell, x, top, names, labels, look)) {
    switch (cell.code) {
      case 'U': {
        SetLabelColors(name1, pal[kColorCompComment], pal[kColorLadderBackground]);
        int16_t index = static_cast<int16_t>(r);
        int16_t boxX = x, boxY = top;
        ProcessLayout_Function(ed, QStringLiteral("Normal"), index, boxX, boxY);
        SetCaption(ed, name1, BuildFunctionNicknameText(ed, cell.instruction.left(4)));
        break;
      }
      case 'J': {
        lv::ViewImage& picture = LayoutJumpTagCell(ed, r, cell, labels, look);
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
        second.opaque = !ed.printRun.blnPrintRun;
        second.border = false;
        second.backColor = pal[kColorLadderBackground];
        Place(second, x, top, 56, v.intRowHeight);
        break;
      default: break;
    }
  }
  int16_t index = static_cast<int16_t>(r);
  PlaceOutputNameLabels(ed, index, x, top);
  LayoutCurVal(ed, index, x, top);
  ViewChanged(ed);
}

void SetNewCursorTo_Invert_OCF(Editor& ed, int16_t& row) {
  if (row < 0 || row > lv::kScreenRows - 1) row = 0;
  LadderViewState& v = ed.view;
  if (ed.monitorRun.blnMonitorLadder) {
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
  const int32_t back = pal[kColorCursorBackground];
  const bool names = ed.view.blnFlagComment;
  const OutputCellLook look = CursorOutputLook(pal, cell.mark != 0);

  int16_t x = 0, top = 0;
  OutputCellLabels labels = StartOutputCell(ed, r, cell, x, top);
  lv::ViewLabel& operand = labels.operand;
  lv::ViewLabel& second = labels.second;
  operand.bold = false;
  second.bold = false;

  if (!LayoutCommonOutputCell(ed, r, cell, x, top, names, labels, look)) {
    switch (cell.code) {
      case 'U': {
        int16_t index = static_cast<int16_t>(r);
        int16_t boxX = x, boxY = top;
        ProcessLayout_Function(ed, QStringLiteral("Invert"), index, boxX, boxY);
        PlaceOutputNameLabels(ed, index, x, top);
        break;
      }
      case 'J': LayoutJumpTagCell(ed, r, cell, labels, look); break;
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
  }
  if (y >= ed.ladder.intLadderLength && y < kLadderRows) {
    ed.ladder.intLadderLength = static_cast<int16_t>(y + 1);
    GetNewVScrollBar_Max(ed);
  }
  SetCursorToOutput(ed, row);
  ViewChanged(ed);
}
