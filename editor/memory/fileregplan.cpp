/*
 * Edits a working copy of the file registers and hands it back to the project on request.
 * LoadFrWorkingCopy fills the copy, the text functions turn registers into cell texts and back,
 * and CommitFrWorkingCopy stores the result. Each register carries a value, a kind and a width,
 * and the setters keep the widths of an even register and its odd neighbour in step, so that both
 * are single words or both form a pair. The unit count in the copy limits paste, insert and
 * delete, while the setters are limited only by the table.
 */
#include "editor/memory/fileregplan.h"

#include <QRegularExpression>
#include <algorithm>

#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "protocol/hexformat.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/realnum.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

namespace {

constexpr std::array<char, 2> kFrWord{'W', '_'};
constexpr std::array<char, 2> kFrLow{'L', 'L'};
constexpr std::array<char, 2> kFrHigh{'L', 'H'};

bool FrInTable(int n) { return n >= 0 && n < kFileRegCount; }
// n is the low word of a pair that lies in the table.
bool FrPairInTable(int n) { return n >= 0 && n % 2 == 0 && n + 1 < kFileRegCount; }

bool StartsWithLetter(const QString& text, char16_t upper) {
  return !text.isEmpty() && text[0].toUpper() == QChar(upper);
}

// The pair that holds register n becomes two single words.
void SplitFrPair(FrWorkingCopy& wc, int n) {
  // Clearing the lowest bit finds the pair's even register: 1001 and 1000 both give 1000.
  const int low = n & ~1;
  wc.regs[size_t(low)].width = kFrWord;
  if (low + 1 < kFileRegCount) wc.regs[size_t(low) + 1].width = kFrWord;
}

// Callers test FrPairInTable(n) first, since n + 1 is written unchecked.
void MakeFrPair(FrWorkingCopy& wc, int n) {
  wc.regs[size_t(n)].width = kFrLow;
  wc.regs[size_t(n) + 1].width = kFrHigh;
}

// Each half goes through uint16_t before it is widened. Without that a low word of -1 would spread
// its sign over the high half; with it, low -1 and high 0 give 65535.
uint32_t FrPairBits(const FrWorkingCopy& wc, int n) {
  return (uint32_t(uint16_t(wc.regs[size_t(n) + 1].value)) << 16) | uint16_t(wc.regs[size_t(n)].value);
}

// A text the way a numeric entry reads it: blanks around, a sign, digits, a
// decimal point and an exponent.
bool FrIsNumber(const QString& text) {
  // Accepts "1.", ".5" and "1D3", but needs at least one digit, so a lone sign or point is no
  // number.
  static const QRegularExpression number(
      QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?\s*$)"));
  return number.match(text).hasMatch();
}

}  // namespace

// No unit gives 999, one unit 1499 and 14 units 7999. A negative count is treated as none, and
// more than 14 stop at 7999.
int FrLastRegOfUnits(int units) { return std::min(kFrFirstReg - 1 + kFrUnitRegs * std::max(units, 0), kFrLastReg); }

void LoadFrWorkingCopy(FrWorkingCopy& wc, const ProjectFilesState& project) {
  wc.regs = project.FileRegs;
  // The project's table may have another length; the functions here index up to kFileRegCount - 1
  // without looking at the size.
  wc.regs.resize(kFileRegCount);
  wc.units = project.intFileRegUnits;
  wc.modified = false;
}

bool CheckFrUnitText(FrWorkingCopy& wc, const QString& text, int16_t committedUnits, int16_t maxUnits) {
  if (text.isEmpty()) return false;
  if (!FrIsNumber(text)) {
    wc.units = committedUnits;
    ShowMessage(GetResText(kTextMustBeNumber));
    return false;
  }
  const int16_t units = TextToInteger(text.trimmed());
  if (units < 0 || units > maxUnits) {
    wc.units = committedUnits;
    QString message = GetResText(kTextMustBe0To14);
    message.replace(QStringLiteral("14"), QString::number(maxUnits));
    ShowMessage(message);
    return false;
  }
  // Compared with the copy's own count, so confirming an unchanged number does not mark an edit.
  if (units != wc.units) wc.modified = true;
  wc.units = units;
  return true;
}

QString FrText16(const FrWorkingCopy& wc, int n) {
  if (!FrInTable(n)) return QString();
  const typFileReg& r = wc.regs[size_t(n)];
  // Only 'D' is decimal here. A word of a real pair shown in a 16-bit cell therefore appears as
  // hex, since half a pattern has no number of its own.
  if (r.kind == 'D') return QString::number(r.value);
  return QStringLiteral("H") + Hex4OfInt(r.value);
}

QString FrText32(const FrWorkingCopy& wc, int n) {
  if (!FrPairInTable(n)) return QString();
  // Signed on purpose, so a high word of -1 with a low word of -2 shows as -2 in decimal.
  const auto bits = static_cast<int32_t>(FrPairBits(wc, n));
  switch (wc.regs[size_t(n)].kind) {
    case 'H':
      return QStringLiteral("H") + Hex8OfLong(bits);
    case 'R':
      return SingleBitsText(bits);
    default:
      return QString::number(bits);
  }
}

void SetFR16(FrWorkingCopy& wc, int n, const QString& text) {
  if (!FrInTable(n)) return;
  char kind = 'D';
  int16_t value = 0;
  if (StartsWithLetter(text, u'H')) {
    kind = 'H';
    // The "&" turns "H00FF" into the notation "&H00FF".
    value = TextToInteger(QStringLiteral("&") + text.toUpper());
  } else if (StartsWithLetter(text, u'K')) {
    value = TextToInteger(text.mid(1));
  } else if (StartsWithLetter(text, u'B')) {
    // The digits are read back as unsigned and then narrowed, so FFFF is stored as -1.
    value = static_cast<int16_t>(ConstToHex4(text).toUInt(nullptr, 16));
  } else {
    value = TextToInteger(text);
  }
  typFileReg& r = wc.regs[size_t(n)];
  r.value = value;
  r.kind = kind;
  if (r.width != kFrWord) SplitFrPair(wc, n);
  wc.modified = true;
}

std::vector<QStringList> FrClipboardRows(const QString& text) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  // split returns at least one piece even for an empty text, so there is always one to remove. A
  // text without CR LF loses its only piece and gives no rows.
  lines.removeLast();  // the piece after the last CR LF is no row
  std::vector<QStringList> rows;
  rows.reserve(size_t(lines.size()));
  for (const QString& line : lines) rows.push_back(line.split(u'\t'));
  return rows;
}

FrPaste PasteFrClipboard(FrWorkingCopy& wc, const QString& text, int row, int col, int cols, int gridRows,
                         std::vector<int>& written) {
  written.clear();
  if (text.isEmpty()) return FrPaste::NothingToPaste;
  const std::vector<QStringList> rows = FrClipboardRows(text);
  if (rows.empty() || row < 1 || col < 1 || cols < 1) return FrPaste::NothingToPaste;
  // Rows count from 1 and the last is gridRows - 1: with gridRows 11, two rows fit at row 9 (9 + 2
  // = 11) and three do not. This and the column test run before the first write, so a refused
  // paste leaves the copy as it was.
  if (row + int64_t(rows.size()) > gridRows) return FrPaste::PastTheRows;
  // Every row must fit the columns, not only the first.
  for (const QStringList& cells : rows)
    if (col + int64_t(cells.size()) - 1 > cols) return FrPaste::PastTheColumns;
  const int last = FrLastRegOfUnits(wc.units);
  for (size_t i = 0; i < rows.size(); ++i)
    for (int j = 0; j < int(rows[i].size()); ++j) {
      // With 10 columns, the cell at row 2, column 3 is 1000 + 10 x 1 + 3 - 1 = D1012.
      const int n = kFrFirstReg + cols * (row + int(i) - 1) + col + j - 1;
      if (n > last) continue;  // cells past the units are left out
      SetFR16(wc, n, rows[i][j]);
      written.push_back(n);
    }
  return FrPaste::Pasted;
}

int FrPasteRefusalText(FrPaste result) {
  switch (result) {
    case FrPaste::PastTheRows: return kTextOutRowRange;
    case FrPaste::PastTheColumns: return kTextOutColumnRange;
    case FrPaste::Pasted:
    case FrPaste::NothingToPaste: break;
  }
  return 0;
}

void SetFR32(FrWorkingCopy& wc, int n, const QString& text) {
  if (!FrPairInTable(n)) return;
  typFileReg& low = wc.regs[size_t(n)];
  typFileReg& high = wc.regs[size_t(n) + 1];
  uint32_t bits = 0;
  if (StartsWithLetter(text, u'H')) {
    low.kind = high.kind = 'H';
    bits = ConstToHex8(text).toUInt(nullptr, 16);
  } else if (low.kind != 'R') {
    // The low word's old kind decides between decimal and real, so it is tested before it is
    // overwritten. A real pair keeps its kinds in the last branch.
    low.kind = high.kind = 'D';
    bits = ConstToHex8(text).toUInt(nullptr, 16);
  } else {
    bits = static_cast<uint32_t>(RealNum2to32(text));
  }
  // Bits hex 00010002 leave 2 in the even register and 1 in the odd one.
  low.value = static_cast<int16_t>(bits & 0xFFFF);
  high.value = static_cast<int16_t>(bits >> 16);
  MakeFrPair(wc, n);
  wc.modified = true;
}

void SetFrCellKind(FrWorkingCopy& wc, char kind, const std::vector<int>& cells, FrCellWidth width) {
  if (kind != 'D' && kind != 'H' && kind != 'R') return;
  for (int n : cells) {
    if (width == FrCellWidth::Word) {
      // Real Number 2 is a format of 32-bit cells only.
      if (kind == 'R' || !FrInTable(n)) continue;
      wc.regs[size_t(n)].kind = kind;
      SplitFrPair(wc, n);
    } else {
      if (!FrPairInTable(n)) continue;
      wc.regs[size_t(n)].kind = kind;
      wc.regs[size_t(n) + 1].kind = kind;
      MakeFrPair(wc, n);
    }
    wc.modified = true;
  }
}

void InsertFrCell(FrWorkingCopy& wc, int n, int a) {
  const int last = FrLastRegOfUnits(wc.units);
  if (a < 1 || n < kFrFirstReg || n > last) return;
  // Runs from the top down because source and target overlap; upwards, the first register would be
  // copied over the rest. With last 1499 and a = 2 it starts with 1497 to 1499. If fewer than a
  // registers follow n, nothing is moved.
  for (int i = last - a; i >= n; --i) wc.regs[size_t(i + a)] = wc.regs[size_t(i)];
  for (int i = n; i < n + a && i <= last; ++i) wc.regs[size_t(i)].value = -1;
  wc.modified = true;
}

void DeleteFrCell(FrWorkingCopy& wc, int n, int a) {
  const int last = FrLastRegOfUnits(wc.units);
  if (a < 1 || n < kFrFirstReg || n > last) return;
  // Runs upwards for the same reason as insert runs down. Deleting one register with last 1499
  // ends with 1499 copied to 1498, so both then hold the same content.
  for (int i = n; i <= last - a; ++i) wc.regs[size_t(i)] = wc.regs[size_t(i + a)];
  wc.modified = true;
}

bool CommitFrWorkingCopy(Editor& ed, FrWorkingCopy& wc) {
  // Set before the questions, so the project counts as changed even when a No ends the hand-back.
  ed.doc.blnModified = true;
  const int units = wc.units;
  const int last = FrLastRegOfUnits(units);
  PlcAreaState& areas = ed.areas;
  // intBmpArea[1] is the area's last register, which belongs to it: with one unit an area ending
  // at 1499 stays, one ending at 1500 is asked about.
  if (areas.intBmpUsed != 0 && areas.intBmpArea[1] > last) {
    if (ShowMessage(GetResText(kTextBmpEditTooBig), msgbox::YesNo | msgbox::Exclamation) != msgbox::Yes) return false;
    areas.intBmpUsed = 0;
    areas.intBmpArea = {1000, 1499};
  }
  // The table's last word is start + length - 1.
  if (areas.intCommTabUsed != 0 && areas.intCommTabStart + areas.intCommTabLen - 1 > last) {
    if (ShowMessage(GetResText(kTextCommTableTooBig), msgbox::YesNo) != msgbox::Yes) return false;
    areas.intCommTabUsed = 0;
    areas.intCommTabLen = 0;
  }
  ed.project.intFileRegUnits = static_cast<int16_t>(units);
  ed.project.FileRegs = wc.regs;
  wc.modified = false;
  return true;
}
