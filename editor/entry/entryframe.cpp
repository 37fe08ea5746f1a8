/*
 * Places an entry dialog beside the cursor cell and judges the device number typed into it.
 * CheckCompTypeNumText settles the wiring and nickname boxes for a typed number and then takes the
 * colour from ColourCompTypeNum, whose letter test reads ed.assembly.intCurOperandKind; that kind
 * must be set first. A range option takes another path: ValidCompSegmentOf turns its code into a
 * segment, and FillCompNumberList lists the segment's used numbers and proposes a free one.
 */
#include "editor/entry/entryframe.h"

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"
#include "editor/ladderview/viewstate.h"
#include "platform/ansicodec.h"
#include "platform/twips.h"

// The dialog goes below the cursor row in the upper half of the rows shown and above it in the
// lower half. With a row height of 40 and cursor row 2 it starts at (3 * 40 + 96) * 15 = 3240
// twips. x stays in pixels until p.left is set.
EntryPlacement PlaceEntryFormAtCursor(Editor& ed, int column, int formWidth, int formHeight, const MainFrame& main) {
  const LadderViewState& v = ed.view;
  const int tpp = twips::PerPixel;
  int x = column * v.intColPitch + v.intFirstCellX + 10;
  const int h = v.intRowsShown / 2;
  int y;
  if (v.intCursorRow < h) {
    y = ((v.intCursorRow + 1) * v.intRowHeight + 96) * tpp;
  } else {
    y = (v.intCursorRow * v.intRowHeight + 95) * tpp - formHeight;
    // There is no room above the row: the dialog moves to the top and one column to the right,
    // which keeps the cursor cell uncovered.
    if (y < 0) {
      y = 96 * tpp;
      x = (column + 1) * v.intColPitch + v.intFirstCellX + 10;
    }
  }
  EntryPlacement p;
  p.left = main.left + x * tpp;
  p.top = main.top + y;
  // The left clamp comes last, so a dialog wider than the main window keeps its left edge in view.
  if (p.left + formWidth > main.left + main.width) p.left = main.left + main.width - formWidth;
  if (p.left < main.left) p.left = main.left;
  return p;
}

// An empty letter fails for the kinds listed here and shows their message, so ColourCompTypeNum
// returns on an empty word before it asks.
bool IsLegalCompLetter(Editor& ed, const QString& letter) {
  const QString l = letter.left(1).toUpper();
  QString allowed;
  int text = 0;
  switch (ed.assembly.intCurOperandKind) {
    case kOpKindStep: allowed = QStringLiteral("S"), text = 4210; break;
    case kOpKindContact: allowed = QStringLiteral("XYMSTC"), text = 4211; break;
    case kOpKindOutput: allowed = QStringLiteral("YMSTC"), text = 4212; break;
    case kOpKindSet: allowed = QStringLiteral("YMS"), text = 4213; break;
    case kOpKindReset: allowed = QStringLiteral("YMSTCDVZ"), text = 4214; break;
    case kOpKindPulse: allowed = QStringLiteral("YM"), text = 4215; break;
    default: return true;
  }
  if (!l.isEmpty() && allowed.contains(l)) return true;
  ShowMessage(GetResText(text), 0);
  return false;
}

bool FitsByteWidth(const QString& text, int maxBytes) {
  // The character count is a quick refusal, the byte count decides the rest: nine double-byte
  // characters make 18 bytes and miss the 16 of a nickname.
  if (text.size() > maxBytes) return false;
  return ansi::ByteLength(text) <= maxBytes;
}

bool IsBitDevice(const QString& text) {
  const QString l = text.left(1).toUpper();
  return l == QLatin1String("X") || l == QLatin1String("Y") || l == QLatin1String("M") || l == QLatin1String("S");
}

bool OperandAcceptsIndexReg(const Editor& ed) {
  return OperandTypeOf(ed.instr.udtOperandTypes, ed.assembly.intCurOperandKind).Indexed != 0;
}

BoxColour ColourCompTypeNum(Editor& ed, const QString& text) {
  const QString t = text.trimmed().toUpper();
  const QString word = t.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
  if (word.isEmpty()) return BoxColour::Unchanged;
  if (!IsLegalCompLetter(ed, word.left(1))) return BoxColour::Red;
  QString w = word;
  if (w.size() > 1 && ValidateOperandText(ed, w)) return BoxColour::Black;
  return BoxColour::Red;
}

CompNumberState CheckCompTypeNumText(Editor& ed, QString& text) {
  CompNumberState s;
  text = text.trimmed().toUpper();
  if (text.isEmpty()) return s;
  // Characters 2 to 5 read as a number; 900..924 ends the handling here.
  {
    const QString digits = text.mid(1, 4);
    bool ok = false;
    const int n = digits.toInt(&ok);
    // The letter plays no part here: M900 and D910 both leave with the wiring hidden, the nickname
    // box enabled and the colour unchanged. M9000 reads as 9000 and goes on.
    if (ok && n >= 900 && n <= 924) return s;
  }
  const QString letter = text.left(1);
  if (letter == QLatin1String("X") || letter == QLatin1String("Y")) s.wiringVisible = true;
  if (letter == QLatin1String("M") && text.size() == 5) {
    bool ok = false;
    const int n = text.mid(1).toInt(&ok);
    if (ok && n >= 9000 && n <= 9255) s.nicknameEnabled = false;
  }
  s.colour = ColourCompTypeNum(ed, text);
  return s;
}

namespace {

// The segment that a segment code names: 2 to 20 the segments of M, S, T, C
// and D in the order of kCompSegments up to D segment 1, 33 D segment 2, 22
// the special registers; nullptr for the other codes.
const CompSegmentDef* SegmentOfCode(int n) {
  // Code 20 reads entry 18. The build stops when that entry is not D segment 1, because codes 2 to
  // 20 depend on the table's order.
  static_assert(kCompSegments[18].letter[0] == 'D' && kCompSegments[18].index == 1);
  if (n >= 2 && n <= 20) return &kCompSegments[n - 2];
  if (n == 33) return FindCompSegment(u'D', 2);
  if (n == 22) return FindCompSegment(u'D', -1);
  return nullptr;
}

}  // namespace

bool ValidCompSegmentOf(Editor& ed, int n, ValidCompSegment& seg) {
  DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  // highest is an offset from first and not a device number: case 28 covers 6 to 8. The table
  // pointer leads into ed.devices, so the segment must not outlive the editor state.
  auto set = [&](const char* letter, CompTable& table, int first, int highest) {
    seg.letter = QString::fromLatin1(letter);
    seg.table = &table;
    seg.first = first;
    seg.highest = highest;
    return true;
  };
  if (const CompSegmentDef* c = SegmentOfCode(n)) {
    const DeviceSegment s = c->In(m);
    return set(c->letter, c->TableIn(d), s.base, s.max);
  }
  switch (n) {
    case 0: return set("X", d.udtCompX, 0, m.intMaxX);
    case 1: return set("Y", d.udtCompY, 0, m.intMaxY);
    case 23: return set("V", d.udtCompV, 0, m.intMaxV);
    case 24: return set("Z", d.udtCompZ, 0, m.intMaxZ);
    case 27: return set("I", d.udtCompIX, 0, 5);
    case 28: return set("I", d.udtCompIT, 6, 2);
    case 29: return set("I", d.udtCompIC, 1, 5);
    case 30: case 32: return set("P", d.udtCompP, 0, 255);
    case 31: return set("N", d.udtCompN, 0, 255);
    default: return false;  // 21 file registers, 25 and 26 constants
  }
}

namespace {

// X and Y count in octal: offset 8 from 0 gives X10, where the other letters give a decimal
// number.
QString NumberText(const ValidCompSegment& seg, int i) {
  const int n = seg.first + i;
  if (seg.letter == QLatin1String("X") || seg.letter == QLatin1String("Y"))
    return seg.letter + QString::number(n, 8);
  return seg.letter + QString::number(n);
}

// Interrupt numbers are composed from the number: offset 1 gives I100 when first is 0, I020 when
// it is 1 and I701 when it is 6.
QString Suggestion(const ValidCompSegment& seg, int i) {
  const int n = seg.first + i;
  if (seg.letter != QLatin1String("I")) return NumberText(seg, i);
  if (seg.first == 0) return QStringLiteral("I") + QString::number(100 * n);
  if (seg.first == 1) return QStringLiteral("I0") + QString::number(10 * n);
  return QStringLiteral("I") + QString::number(100 * n + 1);  // timer interrupts
}

}  // namespace

CompNumberList FillCompNumberList(const ValidCompSegment& seg) {
  CompNumberList out;
  if (seg.highest == -1 || seg.table == nullptr) return out;
  out.changed = true;
  int firstFree = -1;
  const int size = static_cast<int>(seg.table->size());
  for (int i = 0; i <= seg.highest; ++i) {
    // The table is indexed by offset, not by device number, and offsets past its end count as
    // free.
    const bool used = i < size && (*seg.table)[i].used != 0;
    if (used) out.items << NumberText(seg, i);
    else if (firstFree < 0) firstFree = i;
  }
  // For letter M, first 500 and highest 3 with offsets 0 and 2 used, the list holds M500 and M502
  // and the box gets M501.
  if (firstFree >= 0) {
    out.text = Suggestion(seg, firstFree);
    out.clearDetails = true;
  } else {
    out.text = NumberText(seg, seg.highest);
    out.allUsed = true;
  }
  return out;
}
