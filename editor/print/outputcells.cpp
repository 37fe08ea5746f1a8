// Drawing the output cell of a printed ladder row: the link strip, and a
// coil, a SET/RST/PLS/PLF box or a function box with its nicknames.
#include <algorithm>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/startup_state.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/nickname.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/pagedraw.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "platform/vb.h"

using namespace printdraw;

namespace {

// Draws one ladder row's output cell on the print target: first the link strip that joins it to
// the contacts, then, by cell code and instruction, a coil, a pair of boxes or a function box.
// Positions are built in drawing units from the left margin, the cell's column offset and the
// row's top, and become twips just before drawing. Device records and the tokenizer hand over
// their results through shared editor state, so a nickname has to be used before the next lookup,
// and a function box has to be laid out before its nicknames are printed.
QString Trimmed(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text.at(from) == u' ') ++from;
  while (to > from && text.at(to - 1) == u' ') --to;
  return text.mid(from, to - from);
}

// The whole instruction must match, so the same word followed by operands or blanks is drawn as a
// function box instead.
bool IsSetRstBox(const QString& text) {
  return text == u"SET" || text == u"RST" || text == u"PLS" || text == u"PLF";
}

// Left edge of the symbol without the left margin, which the callers add; the 8 units are the
// width of the link strip painted in front of it.
double OutputCellX(const Editor& ed) { return 10.0 * ed.view.intColPitch + ed.view.intFirstCellX + 8; }

// Breaks a nickname in two and prints the second part 12 units lower, leaving it out when the
// first line holds the whole name.
void NameLines(Editor& ed, const QString& nickname, double x, double y) {
  QString line1, line2;
  SplitText8Cols(nickname, line1, line2);
  Text(ed, x, y, line1);
  if (!line2.isEmpty()) Text(ed, x, y + 12, line2);
}

void Print_Coil(Editor& ed, int16_t r, const typLadderRow& cell) {
  PrintTarget& t = *ed.printRun.objPrintTarget;
  const double L = ed.print.intPL_Left;
  const double xo = OutputCellX(ed);
  const double y0 = RowTop(ed, r);
  // The coil takes the colour the step number left (black in monochrome).
  t.SetDrawWidth(2);
  // The outline spans 56 units from the cell's left edge; its vertical radius is 28 * 23 / 56 =
  // 11.5 units, so it runs from y0 + 7 to y0 + 30 before the line width is added.
  t.DrawEllipse(Tw(ed, L + xo + 28), Tw(ed, y0 + 18.5), Tw(ed, 28), Tw(ed, 28) * 23.0 / 56.0);
  SetFont(ed, Font::OcfNum);
  SetTextColour(ed, kColorPrintCompNumber);
  // Centres the operand at 6 units a character: three characters start (56 - 18) / 2 = 19 units
  // into the coil. From ten characters on the start turns negative and the text sticks out on the
  // left.
  if (!cell.operand.isEmpty())
    Text(ed, L + xo + (56.0 - 6.0 * double(cell.operand.size())) / 2.0, y0 + 13, cell.operand);
  // Timer and counter coils carry their setting in the instruction field; it goes to the right of
  // the coil.
  if (cell.operand.startsWith(u'T') || cell.operand.startsWith(u'C')) {
    SetTextColour(ed, kColorPrintTcSetting);
    if (!cell.instruction.isEmpty()) Text(ed, L + xo + 56 + kTextClearance, y0 + 4, cell.instruction);
  }
  if (!Nicknames(ed)) return;
  SetTextColour(ed, kColorPrintCompComment);
  // The lookup answers in the shared strCompNickName, so the operand's name is taken out and drawn
  // before the setting is looked up in the same field.
  AccessCompRecord(ed, QStringLiteral("Read"), cell.operand);
  if (!ed.devices.strCompNickName.isEmpty()) {
    const QString nickname = ed.devices.strCompNickName;
    SetFont(ed, Font::OcfName);
    // One unit below the coil's outline, whose line reaches down to y0 + 31.
    NameLines(ed, nickname, L + xo + 4, y0 + 32);
  }
  AccessCompRecord(ed, QStringLiteral("Read"), cell.instruction);
  if (!ed.devices.strCompNickName.isEmpty()) {
    // TextWidth answers in twips of the target; dividing by sngTwips gives the drawing units that
    // place the name behind the printed setting.
    const double v =
        vb::RoundHalfEven(t.TextWidth(QStringLiteral("X")) * double(cell.instruction.size()) / ed.printRun.sngTwips);
    Text(ed, L + xo + 64 + kTextClearance + v, y0 + 2, ed.devices.strCompNickName);
  }
}

// Draws two boxes side by side, instruction and operand. A three-letter instruction gives a frame
// of 3 + 2 characters, which at 6 units each ends at 30, where the operand's frame begins.
void Print_SetRstBox(Editor& ed, int16_t r, const typLadderRow& cell) {
  const double L = ed.print.intPL_Left;
  const double xo = OutputCellX(ed);
  const double y0 = RowTop(ed, r);
  // The frame adds the left margin itself and gets xo alone, while the text call below needs the
  // margin included in its corner.
  Print_BoxFrame(ed, xo, r, 10, static_cast<int16_t>(cell.instruction.size()), 17);
  Print_BoxText(ed, L + xo, y0 + 10, cell.instruction);
  Print_BoxFrame(ed, xo + 30, r, 10, 8, 17);
  // The operand's frame is 10 characters or 60 units wide, so its middle lies 60 units from xo.
  // For three characters the corner is 30 + 24 - 9 = 45; the text starts 6 further at 51 and ends
  // at 69, centred on 60.
  if (!cell.operand.isEmpty())
    Print_BoxText(ed, L + xo + 30 + 24 - 3.0 * double(cell.operand.size()), y0 + 10, cell.operand);
  if (!Nicknames(ed)) return;
  SetFont(ed, Font::OcfName);
  SetTextColour(ed, kColorPrintCompComment);
  AccessCompRecord(ed, QStringLiteral("Read"), cell.operand);
  if (!ed.devices.strCompNickName.isEmpty()) NameLines(ed, ed.devices.strCompNickName, L + xo + 36, y0 + 31);
}

// Besides drawing the box, this leaves the tokens in ed.assembler and the right edge in
// intFunBoxRightX, both of which Print_FunctionNicknames reads afterwards.
void Print_FunctionBox(Editor& ed, int16_t r, const typLadderRow& cell) {
  const double L = ed.print.intPL_Left;
  const double xo = OutputCellX(ed);
  const double y0 = RowTop(ed, r);
  const PrintFunctionBox box = LayoutPrintFunctionBox(ed, cell.instruction, Nicknames(ed));
  int width = box.width;
  if (box.lines.size() <= 1) {
    Print_BoxFrame(ed, xo, r, 10, static_cast<int16_t>(cell.instruction.size()), 17);
    Print_BoxText(ed, L + xo, y0 + 10, cell.instruction);
  } else {
    const int count = static_cast<int>(box.lines.size());
    // Four lines, the most the layout makes, give 4 * 12 + 7 = 55 and so a frame 54 units high,
    // which still fits a 55-unit row.
    Print_BoxFrame(ed, xo, r, 0, static_cast<int16_t>(width), static_cast<int16_t>(count * 12 + 7));
    for (int i = 0; i < count; ++i) Print_BoxText(ed, L + xo, y0 + 13.0 * i, box.lines[i]);
  }
  const double c = CharWidth(ed);
  // Stored without the left margin, measured in the font in use once the box is drawn. The added 2
  // matches the two extra characters of Print_BoxFrame.
  ed.print.intFunBoxRightX = static_cast<int16_t>(vb::RoundHalfEven((width + 2) * c / ed.printRun.sngTwips + xo));
}

void Print_FunctionNicknames(Editor& ed, int16_t r) {
  if (!Nicknames(ed)) return;
  PrintTarget& t = *ed.printRun.objPrintTarget;
  const auto& tokens = ed.assembler.strTokens;
  const int n = std::clamp<int>(ed.assembler.intLastToken, 0, 5);
  const double x = ed.print.intPL_Left + ed.print.intFunBoxRightX;
  // A one-line box sits 10 units down the row, so its name starts lower; taller boxes start at the
  // row's top.
  double y = RowTop(ed, r) + (n <= 1 ? 12 : 0);
  SetTextColour(ed, kColorPrintCompComment);
  // The line advances even when an operand has no nickname, which keeps the following names beside
  // their own operands.
  for (int i = 1; i <= n; ++i) {
    if (n == 5 && i == 3) continue;  // printed on the line of operand 2
    const QString nickname = GetDeviceNickname(ed, Trimmed(tokens[size_t(i)]));
    if (!nickname.isEmpty()) Text(ed, x + 6, y + 2, nickname);
    if (n == 5 && i == 2) {
      const QString third = GetDeviceNickname(ed, Trimmed(tokens[3]));
      // The gap is the width of one X after operand 2's name; if that name is empty, the third
      // still starts one character in.
      if (!third.isEmpty()) Text(ed, x + 6 + t.TextWidth(nickname + u'X') / ed.printRun.sngTwips, y + 2, third);
    }
    y += 13;
  }
}

}  // namespace

// Chooses between one line, a line per operand and two balanced lines. Tokenizing overwrites
// ed.assembler, and callers rely on those tokens afterwards.
PrintFunctionBox LayoutPrintFunctionBox(Editor& ed, const QString& text, bool nicknames) {
  PrintFunctionBox box;
  TokenizeILLine(ed, text);
  const int n = std::clamp<int>(ed.assembler.intLastToken, 0, 5);
  std::array<QString, 6> t;
  std::array<int, 6> len{};
  for (int i = 0; i < 6; ++i) {
    t[size_t(i)] = Trimmed(ed.assembler.strTokens[size_t(i)]);
    len[size_t(i)] = static_cast<int>(t[size_t(i)].size());
  }
  const int m = len[0];
  const int whole = static_cast<int>(Trimmed(text).size());
  const QString indent(m + 1, u' ');
  const QString first = t[0] + u' ' + t[1];
  // One operand or none stays on one line. Three or more do so without nicknames up to 29
  // characters; exactly two operands are split however short they are.
  if (n <= 1 || (n >= 3 && !nicknames && whole <= 29)) {
    box.lines << text;
    box.width = whole + 1;
    return box;
  }
  // Operands line up under the first one: MOV K1 D0 becomes "MOV K1" and "D0" indented by four,
  // with width 3 + 1 + 2 = 6.
  if (n == 2 || nicknames) {
    box.lines << first;
    // Five operands would need five lines, so the second and third share one and the box stays at
    // four.
    if (n == 5) {
      box.lines << indent + t[2] + u' ' + t[3] << indent + t[4] << indent + t[5];
      box.width = m + 1 + std::max({len[1], len[2] + 1 + len[3], len[4], len[5]});
    } else {
      int widest = len[1];
      for (int i = 2; i <= n; ++i) {
        box.lines << indent + t[size_t(i)];
        widest = std::max(widest, len[size_t(i)]);
      }
      box.width = m + 1 + widest;
    }
    return box;
  }
  // Two lines: the first takes the fewest leading operands that leave a
  // shorter rest.
  int taken = 1;
  int firstLength = m + 1 + len[1];
  // With a 4-character name and four operands of 7, the first line starts at 12 against a rest of
  // 23; taking a second operand makes it 20 against 15, so the split falls there and the width is
  // 20. Stopping at taken + 1 >= n keeps one operand for the second line.
  for (;;) {
    int rest = 0;
    for (int i = taken + 1; i <= n; ++i) rest += len[size_t(i)] + (i > taken + 1 ? 1 : 0);
    if (rest < firstLength || taken + 1 >= n) {
      QStringList head{t[0]}, tail;
      for (int i = 1; i <= taken; ++i) head << t[size_t(i)];
      for (int i = taken + 1; i <= n; ++i) tail << t[size_t(i)];
      box.lines << head.join(u' ') << tail.join(u' ');
      box.width = rest < firstLength ? firstLength : std::max(firstLength, rest);
      return box;
    }
    ++taken;
    firstLength += 1 + len[size_t(taken)];
  }
}

// The link strip is painted for any valid ladder row, including those with no output symbol; a CMT
// box or an empty instruction gets nothing more.
void Print_OcfCell(Editor& ed, int16_t r) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  if (!run.objPrintTarget) return;
  const int g = p.udtPrintPage.firstRow + r;
  if (!IsLadderRow(g)) return;
  const typLadderRow& cell = ed.ladder.udtOcfCells[size_t(g)];
  const int normal = GetOutLinkPictureIndex(ed, cell, QStringLiteral("Normal"));
  // Folds the picture number into the eight white strips: 11 becomes (11 - 1) % 8 + 1 + 24 = 27.
  const int link = (normal - 1) % 8 + 1 + kPrintLinkBand;
  run.objPrintTarget->PaintPicture(ed.view.bln3D ? lv::PictureList::OutLink3D : lv::PictureList::OutLink2D, link,
                                 Tw(ed, p.intPL_Left + ed.view.intFirstCellX + 10 * ed.view.intColPitch),
                                 Tw(ed, RowTop(ed, r)), Tw(ed, 8), Tw(ed, 55));
  if (cell.code == kCellCoil) {
    Print_Coil(ed, r, cell);
  } else if (cell.code == kCellBox && IsSetRstBox(cell.instruction)) {
    Print_SetRstBox(ed, r, cell);
  } else if (cell.code == kCellBox && cell.instruction != u"CMT") {
    if (cell.instruction.isEmpty()) return;
    Print_FunctionBox(ed, r, cell);
    Print_FunctionNicknames(ed, r);
  }
}
