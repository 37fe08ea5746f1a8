// Function boxes of the output column: the line breaks and the size of the
// box, the nickname column beside it, the places of the output name labels
// and of the monitor value labels, and the printed width of the widest row.
#include <QStringList>
#include <algorithm>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/startup_state.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/nickname.h"
#include "editor/instructions/tokentests.h"
#include "editor/ladderview/ladderview.h"
#include "editor/core/roles.h"
#include "editor/ladderview/viewstate.h"
#include "platform/vb.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Length of a text without its blanks at both ends.
int TrimmedLength(const QString& text) {
  // Only the blank character is trimmed, not tabs. For a text of nothing but blanks the first loop
  // reaches the end, the second has nothing left to do, and the length is 0.
  qsizetype from = 0, to = text.size();
  while (from < to && text.at(from) == u' ') ++from;
  while (to > from && text.at(to - 1) == u' ') --to;
  return static_cast<int>(to - from);
}

// Token lengths w0..w5 of the tokens left by TokenizeILLine.
std::array<int, 6> TokenWidths(const Editor& ed) {
  // The tokens sit in the shared ed.assembler and belong to whichever line was tokenized last.
  // Callers therefore tokenize their own line immediately before asking for widths.
  std::array<int, 6> w{};
  for (int i = 0; i < 6; ++i) w[i] = TrimmedLength(ed.assembler.strTokens[i]);
  return w;
}

// Each character counts as 8 pixels, plus 4 for the edges: 10 characters give 84.
int BoxWidth(int characters) { return characters * 8 + 4; }

// The balanced two-line break of k operands after the mnemonic: the width
// of the first line that is longer than the rest.
int BalancedBreakWidth(const std::array<int, 6>& w, int k) {
  // Tries j operands on the first line, starting with one, and stops at the first split where that
  // line is the longer. For widths 4, 5, 5, 5 and k = 3, one operand gives 10 against 11, two give
  // 16 against 5, so the box is BoxWidth(16) = 132. If no split qualifies, the last operand alone
  // is the longest line and sets the width. k may not exceed 5, the last index of w.
  for (int j = 1; j <= k - 1; ++j) {
    int first = w[0];
    for (int m = 1; m <= j; ++m) first += 1 + w[m];
    int second = 0;
    for (int m = j + 1; m <= k; ++m) second += w[m];
    second += k - j - 1;
    if (first > second) return BoxWidth(first);
  }
  return BoxWidth(w[k]);
}

}  // namespace

// Lays out the function box of one screen row: colours by mode, then line breaks, size and place
// from the number of operands. It reads the caption and writes it back with line breaks. A bad
// index is traced and set to 0, and since index is a reference the caller sees the change too.
void ProcessLayout_Function(Editor& ed, const QString& mode, int16_t& index, int16_t& x, int16_t& y) {
  if (index < 0 || index > lv::kScreenRows - 1) {
    if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("ProcessLayout_Function Index=%1").arg(index));
    index = 0;
  }
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int i = index;
  c.lblCompNum_OCF[i].visible = false;
  c.lblCompName_OCF[i + lv::kScreenRows].visible = false;
  c.lblCompName_OCF[i].visible = ed.view.blnFlagComment;

  lv::ViewLabel& box = c.lblKD_Fun_OCF[i];
  box.opaque = true;
  box.visible = true;
  box.border = true;
  box.align = lv::Align::Left;
  const int32_t* pal = ed.start.lngColorValues.data();
  if (mode == u"Normal") {
    // A row with a nonzero mark takes the remark colours. The row is found through intRowOffset as
    // it stands, so that must already belong to the pane being drawn. A mode other than the two
    // tested keeps the label's present colours.
    if (RowOrBlank(ed, v.intRowOffset + i).mark != 0)
      SetLabelColors(box, pal[kColorRemarkForeground], pal[kColorRemarkBackground]);
    else
      SetLabelColors(box, pal[kColorAppliedFunctions], pal[kColorOutFrameBackground]);
  } else if (mode == u"Invert") {
    SetLabelColors(box, pal[kColorCursorForeground], pal[kColorCursorBackground]);
  }

  const QString caption = box.caption;
  // Without text there is nothing to measure, so the box gets a fixed size of one cell width by
  // one line.
  if (vb::Trim(caption).isEmpty()) {
    box.left = x;
    box.top = static_cast<int16_t>(y + 10);
    box.width = 56;
    box.height = 17;
    return;
  }
  TokenizeILLine(ed, caption);
  const auto& t = ed.assembler.strTokens;
  const std::array<int, 6> w = TokenWidths(ed);
  const int L = TrimmedLength(caption);
  const int u = w[0] + 1;
  const QString indent(w[0] + 2, u' ');
  // Token 0 is the mnemonic, so the index of the last token is also the number of operands.
  const int n = ed.assembler.intLastToken;
  const bool expanded = ed.view.blnFlagComment ||
                        (ed.monitorRun.blnMonitorLadder && ed.view.blnInstMonVal);

  QString text = caption;
  int width = BoxWidth(L), height = 17, offset = 10;
  const QString line1 = t[0] + u' ' + t[1];
  // Two operands always take two lines. For "MOV D0 D1" the widths are 3, 2 and 2, so u is 4 and
  // the box is (4 + 2) * 8 + 4 = 52 wide. Its height of 31 fills the low row, hence the offset of
  // 0.
  if (n == 2) {
    text = line1 + kCrLf + indent + t[2];
    width = BoxWidth(u + std::max(w[1], w[2]));
    height = 31;
    offset = 0;
  } else if (n >= 3 && n <= 5 && expanded) {
    // With names or monitor values shown, rows are 55 high and hold four lines. Three or four
    // operands get a line each; five would need one line too many, so two of them share a line:
    // the last two for TPID, the second and third otherwise.
    offset = 0;
    if (n == 3) {
      text = line1 + kCrLf + indent + t[2] + kCrLf + indent + t[3];
      width = BoxWidth(u + std::max({w[1], w[2], w[3]}));
      height = 43;
    } else if (n == 4) {
      text = line1 + kCrLf + indent + t[2] + kCrLf + indent + t[3] + kCrLf + indent + t[4];
      width = BoxWidth(u + std::max({w[1], w[2], w[3], w[4]}));
      height = 55;
    } else if (t[0] == u"TPID") {
      text = line1 + kCrLf + indent + t[2] + kCrLf + indent + t[3] + kCrLf + indent + t[4] + u' ' + t[5];
      width = BoxWidth(u + std::max({w[1], w[2], w[3], w[4] + 1 + w[5]}));
      height = 55;
    } else {
      text = line1 + kCrLf + indent + t[2] + u' ' + t[3] + kCrLf + indent + t[4] + kCrLf + indent + t[5];
      width = BoxWidth(u + std::max({w[1], w[2] + 1 + w[3], w[4], w[5]}));
      height = 55;
    }
  } else if (n >= 3 && n <= 5 && L >= 30) {
    // The caption gets no line breaks here. The box is made too narrow for it, and the painter's
    // word wrap then produces the second line. Texts of up to 29 characters stay on one line;
    // RowPrintWidth uses the same limit, so change both together.
    height = 31;
    offset = 0;
    width = BalancedBreakWidth(w, n);
  }
  box.caption = text;
  box.left = x;
  box.top = static_cast<int16_t>(y + offset);
  box.width = static_cast<int16_t>(width);
  box.height = static_cast<int16_t>(height);
}

// Works on the tokens left by the last TokenizeILLine, so the box must have been laid out just
// before. The result has four lines, blank ones included, so that each nickname stands level with
// its operand in the box; with five operands, unless head is TPID, the second and third share a
// line as they do there.
QString BuildFunctionNicknameText(Editor& ed, const QString& head) {
  if (!ed.view.blnFlagComment) return QString();
  std::array<QString, 6> names;
  const auto& t = ed.assembler.strTokens;
  const int last = std::clamp<int>(ed.assembler.intLastToken, 0, 5);
  const int first = IsPointerLabel(t[0]) ? 0 : 1;
  for (int c = first; c <= last; ++c) {
    AccessCompRecord(ed, QStringLiteral("Read"), t[c]);
    names[c] = ed.devices.strCompNickName;
    // A line feed at the end of a nickname would push the names after it one line down, away from
    // their operands, so the user is told to remove it.
    if (names[c].endsWith(QChar(10)))
      ShowMessage(t[c] + QStringLiteral("'s Nickname has an Enter character! Please delete it."), 0, QString());
  }
  QStringList lines;
  lines << names[0] + names[1];
  if (last == 5 && head != u"TPID") {
    lines << names[2] + u' ' + names[3] << names[4] << names[5];
  } else {
    lines << names[2] << names[3] << names[4];
  }
  return lines.join(kCrLf);
}

// Places the nickname beside or above the output and hands the chosen top back to the caller. The
// box and the second name label must have their places already, as both are read here. For a row
// without a suitable output the label is hidden and top stays unchanged.
void PlaceOutputNameLabels(Editor& ed, int16_t& index, int16_t x, int16_t& top) {
  if (index < 0 || index > lv::kScreenRows - 1) index = 0;
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int i = index;
  c.lblCompName_D[i].visible = false;
  if (!ed.view.blnFlagComment) return;
  // This changes the shared offset to that of the pane holding row i, and it stays so after the
  // return. LayoutCurVal does the same.
  v.intRowOffset = PaneOffsetOfRow(ed, i);
  const typLadderRow& cell = RowOrBlank(ed, v.intRowOffset + i);
  lv::ViewLabel& name = c.lblCompName_OCF[i];
  const lv::ViewLabel& second = c.lblCompName_OCF[i + lv::kScreenRows];
  const lv::ViewLabel& box = c.lblKD_Fun_OCF[i];
  int left;
  // Coils and box instructions carry the name one label height above the second label. When a
  // coil's box caption starts with D, the register's own name also goes 8 pixels to the right of
  // the box.
  if (cell.code == 'O' || (cell.code == 'U' && IsBoxInstruction(cell.instruction))) {
    left = second.left;
    top = static_cast<int16_t>(second.top - second.height);
    if (cell.code == 'O' && box.caption.startsWith(u'D')) {
      lv::ViewLabel& reg = c.lblCompName_D[i];
      reg.top = box.top;
      reg.left = static_cast<int16_t>(box.left + box.width + 8);
      reg.visible = true;
    }
  } else if (cell.code == 'U' && cell.instruction != u"CMT") {
    left = x + box.width + 4;
    top = static_cast<int16_t>(box.top + 3);
  } else {
    name.visible = false;
    return;
  }
  name.top = top;
  name.left = static_cast<int16_t>(left);
}

// Must run after the box and the name labels are placed, since the values are lined up against
// their edges. Both value labels are hidden first; only the register value is switched on again
// here, while lblOutTC_CV is just given its place.
void LayoutCurVal(Editor& ed, int16_t& index, int16_t x, int16_t& top) {
  if (index < 0 || index > lv::kScreenRows - 1) {
    if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("LayoutCurVal Index=%1").arg(index));
    index = 0;
  }
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int i = index;
  lv::ViewLabel& value = c.lblOutTC_CV[i];
  lv::ViewLabel& regValue = c.lblD_CV[i];
  value.visible = false;
  regValue.visible = false;
  if (!ed.monitorRun.blnMonitorLadder || !ed.view.blnInstMonVal) return;
  v.intRowOffset = PaneOffsetOfRow(ed, i);
  int row = v.intRowOffset + i;
  if (row < 0) {
    if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("LayoutCurVal intTemp_Y=%1, intRowOffset=%2").arg(row).arg(v.intRowOffset));
    row = 0;
  }
  const typLadderRow& cell = RowOrBlank(ed, row);
  const lv::ViewLabel& box = c.lblKD_Fun_OCF[i];
  int left;
  if (cell.code == 'O') {
    value.top = static_cast<int16_t>(box.top + box.height);
    left = box.left;
    if (box.caption.startsWith(u'D')) {
      regValue.top = box.top;
      // With names shown, the register value moves past the register's name label; otherwise it
      // takes that place beside the box itself.
      if (ed.view.blnFlagComment)
        regValue.left = static_cast<int16_t>(c.lblCompName_D[i].left + c.lblCompName_D[i].width + 8);
      else
        regValue.left = static_cast<int16_t>(box.left + box.width + 8);
      regValue.visible = true;
    }
  } else if (cell.code == 'U' && IsBoxInstruction(cell.instruction)) {
    const lv::ViewLabel& operand = c.lblCompNum_OCF[i];
    value.top = operand.top;
    left = operand.left + operand.width;
  } else if (cell.code == 'U' && cell.instruction != u"CMT") {
    // Other functions show the value to the right of the box, beyond the name column if names are
    // on, with a gap of 8 pixels.
    left = x + box.width;
    if (ed.view.blnFlagComment) left += c.lblCompName_OCF[i].width;
    left += 8;
    value.top = static_cast<int16_t>(box.top + 2);
  } else {
    return;
  }
  value.left = static_cast<int16_t>(left);
}

// Estimates a row's printed width from its instruction text alone, without touching labels. Rows
// outside the ladder and cells without a function count as 0. It tokenizes the instruction, which
// overwrites the shared tokens of the line handled before.
int16_t RowPrintWidth(Editor& ed, int16_t& row) {
  if (!IsLadderRow(row)) return 0;
  const typLadderRow& cell = ed.ladder.udtOcfCells[row];
  if (cell.code != 'U') return 0;
  TokenizeILLine(ed, cell.instruction);
  const std::array<int, 6> w = TokenWidths(ed);
  const int L = TrimmedLength(cell.instruction);
  const int u = w[0] + 1;
  const int n = ed.assembler.intLastToken;
  const bool names = ed.view.blnFlagComment;
  int box;
  if (n <= 1) {
    box = BoxWidth(L);
  } else if (n == 2) {
    box = BoxWidth(u + std::max(w[1], w[2]));
  } else if (names && (n == 3 || n == 4)) {
    // The end iterator lies one past w[n], so the longest of the operands 1 to n is taken, without
    // the mnemonic.
    box = BoxWidth(u + *std::max_element(w.begin() + 1, w.begin() + 1 + n));
  } else if (names && n == 5) {
    box = BoxWidth(u + std::max({w[1], w[2] + 1 + w[3], w[4], w[5]}));
  } else {
    box = L <= 29 ? BoxWidth(L) : BalancedBreakWidth(w, std::min(n, 5));
  }
  int column = 0;
  // The name column is as wide as the longest operand nickname: a 52 pixel box with an 8 character
  // name gives 52 + 68 = 120.
  if (names) {
    int longest = 0;
    for (int c = 1; c <= std::min<int>(n, 5); ++c)
      longest = std::max<int>(longest, static_cast<int>(GetDeviceNickname(ed, ed.assembler.strTokens[c]).size()));
    column = BoxWidth(longest);
  }
  return static_cast<int16_t>(box + column);
}

// The widest function, but at least 96, is added to the fixed part left of the output column. That
// part is ten cell pitches plus the first cell's place plus 8, as in InitLadderGeometry: 590 + 45
// + 8 = 643 in 3D and 570 + 44 + 8 = 622 flat.
int32_t CalcPrintWidth(Editor& ed) {
  int32_t widest = 96;
  for (int row = 0; row < ed.ladder.intLadderLength && row < kLadderRows; ++row) {
    int16_t r = static_cast<int16_t>(row);
    const int16_t w = RowPrintWidth(ed, r);
    if (w > widest) widest = w;
  }
  return widest + (ed.view.bln3D ? 643 : 622);
}
