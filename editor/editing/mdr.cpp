// Multiple components replacement.
#include "editor/editing/mdr.h"

#include <vector>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/editing/coilsearch.h"
#include "editor/editing/undokinds.h"
#include "editor/files/cnnblock.h"
#include "editor/files/cnnblockstate.h"
#include "editor/instructions/assembler.h"
#include "editor/ladderview/ladderview.h"
#include "editor/core/gridcells.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

namespace {

constexpr int kFirstSpecial = 9000;

int ClassOfLetter(QChar letter) {
  // The position in this string is the class index, X = 0 up to D = 6, and -1 for any other
  // letter. MdrClassLetter, NickWork and the tables in MoveAssignedMarks depend on the same order.
  const int c = static_cast<int>(QStringLiteral("XYMSTCD").indexOf(letter));
  return c;
}

bool ValidateRowRange(Editor& ed, MdrState& s, const MdrInput& in) {
  const QString fromText = in.strRowFrom.trimmed();
  const QString toText = in.strRowTo.trimmed();
  if (fromText.isEmpty() && toText.isEmpty()) {
    ShowMessage(GetResText(kTextRangeBothEmpty), msgbox::Exclamation);
    return false;
  }
  const int length = ed.ladder.intLadderLength;
  // One empty box stands for that end of the ladder. A start outside the ladder is refused, while
  // an end outside it is cut back: with length 100, 80 and 200 give rows 80..99. Reversed rows are
  // swapped, so 80 and 20 give 20..80.
  int from = fromText.isEmpty() ? 0 : TextToInteger(fromText);
  int to = toText.isEmpty() ? length - 1 : TextToInteger(toText);
  if (from < 0 || from >= length) {
    ShowMessage(GetResText(kTextRowOutOfRange), msgbox::Exclamation);
    return false;
  }
  if (to >= length) to = length - 1;
  if (to < 0) to = 0;  // the scan never reaches a negative row
  if (to < from) std::swap(from, to);
  s.intFirstRow = static_cast<int16_t>(from);
  s.intLastRow = static_cast<int16_t>(to);
  return true;
}

// A box of class c: none (nullopt) or the parsed device number; false when
// the text is refused (its message shown).
bool ReadBox(Editor& ed, QChar letter, const QString& box, std::optional<int>& value) {
  const QString text = box.trimmed();
  value.reset();
  if (text.isEmpty()) return true;
  // The user types only the number and the class letter is put in front. ValidateOperandText
  // leaves the parsed number in curOperandValue, which must be read before the next validation
  // replaces it.
  if (!ValidateOperandText(ed, QString(letter) + text.toUpper())) return false;
  value = static_cast<int>(ed.assembly.curOperandValue);
  return true;
}

bool ValidateClassRange(Editor& ed, MdrState& s, const MdrInput& in, int c) {
  const QChar letter = MdrClassLetter(c);
  std::optional<int> low, high, target;
  if (!ReadBox(ed, letter, in.strBoxes[size_t(c)][0], low)) return false;
  if (!ReadBox(ed, letter, in.strBoxes[size_t(c)][1], high)) return false;
  if (!ReadBox(ed, letter, in.strBoxes[size_t(c)][2], target)) return false;
  typMdrRange& r = s.udtMdrRanges[size_t(c)];
  // The class counts as selected only after every check below has passed. Three empty boxes are no
  // error; the class just takes no part.
  r.blnSelected = false;
  if (!low && !high && !target) return true;
  // A single source number, in either box, means a range of one device.
  if (!low) {
    if (!high) {
      ShowMessage(GetResText(kTextNoAssignmentInSource), msgbox::Exclamation);
      return false;
    }
    low = high;
  }
  if (!high) high = low;
  if (!target) {
    ShowMessage(GetResText(kTextNoAssignmentAtDestination), msgbox::Exclamation);
    return false;
  }
  if (*target == *low) {
    ShowMessage(GetResText(kTextSourceIsDestination), msgbox::Exclamation);
    return false;
  }
  if (*high < *low) {
    // The number typed as Low still maps to the number typed as Target.
    *target = *target + *high - *low;
    if (*target < 0) {
      ShowMessage(GetResText(kTextDestinationLowOut), msgbox::Exclamation);
      return false;
    }
    std::swap(*low, *high);
  }
  // A range of M or D stays on one side of the special devices (9000 and
  // up): their nicknames and marks are kept apart from the others.
  const bool special = letter == u'M' || letter == u'D';
  if (special && *low < kFirstSpecial && *high >= kFirstSpecial) {
    ShowMessage(GetResText(kTextNoAssignmentInSource), msgbox::Exclamation);
    return false;
  }
  // The last target number is computed in 64 bits so that large entries cannot overflow. The
  // source 10..20 with target 100 ends at 110, and that number must exist on the model as well.
  const int64_t lastTarget = static_cast<int64_t>(*high) + *target - *low;
  if (!CheckDeviceRange(ed, QString(letter), lastTarget) ||
      (special && *target < kFirstSpecial && lastTarget >= kFirstSpecial)) {
    ShowMessage(GetResText(kTextDestinationHighOut), msgbox::Exclamation);
    return false;
  }
  r.blnSelected = true;
  r.intLow = *low;
  r.intHigh = *high;
  r.intTarget = *target;
  r.intOffset = *target - *low;
  return true;
}

// One operand: shifted when its device lies in a selected source range.
bool ReplaceOperand(Editor& ed, MdrState& s, QString& text, int row, int column) {
  // The operand is taken apart into an optional group prefix, the device and an optional index
  // suffix. Only the device number is tested and shifted, and prefix and suffix are put back
  // unchanged. False means the text was not touched.
  QString work = text;
  QString tail;
  QString head;
  if (HasIndexSuffix(work)) {
    tail = work.right(2);
    work.chop(2);
  }
  QChar letter;
  if (IsBitGroupOperand(work)) {
    head = work.left(2);
    work = work.mid(2);
  }
  if (work.isEmpty()) return false;
  letter = work[0];
  const int c = ClassOfLetter(letter);
  if (c < 0) return false;
  typMdrRange& r = s.udtMdrRanges[size_t(c)];
  if (!r.blnSelected) return false;
  if (!ValidateOperandText(ed, work)) return false;
  const int64_t number = ed.assembly.curOperandValue;
  if (number < r.intLow || number > r.intHigh) return false;
  // Recorded before the text changes. The callers write the result into the grid only after this
  // returns, so the cell still has its old contents here.
  RecordReplaceAllUndo(ed, 2, static_cast<int16_t>(column), static_cast<int16_t>(row));
  text = head + FormatComponent(QString(letter), static_cast<int16_t>(number + r.intOffset)) + tail;
  // Marks the class as really used. Nicknames and usage marks are later moved only for such
  // classes, not for all selected ones.
  r.blnReplaced = true;
  s.blnTokenChanged = true;
  ++s.intReplacedCount;
  return true;
}

void ReplaceToken(Editor& ed, MdrState& s, QString& token) {
  QString head;
  QString tail;
  // For the token K2M15Z1 the head is K2, the tail Z1 and the core M15. With an offset of 90 the
  // device number 15 becomes 105 between the same head and tail.
  if (token.startsWith(u'K') && token.size() > 2 && QStringLiteral("XYMS").contains(token[2])) head = token.left(2);
  if (token.size() > 2 && (token[token.size() - 2] == u'V' || token[token.size() - 2] == u'Z')) tail = token.right(2);
  QString core = token.mid(head.size(), token.size() - head.size() - tail.size());
  if (ReplaceOperand(ed, s, core, -1, kOutputColumn)) token = head + core + tail;
}

void ReplaceInstructionOperands(Editor& ed, MdrState& s, int row) {
  typLadderRow& o = ed.ladder.udtOcfCells[size_t(row)];
  TokenizeILLine(ed, o.instruction);
  const QString mnemonic = ed.assembler.strTokens[0];
  // Lines that begin with these words are left as they stand, so text after them that looks like a
  // device is not renumbered.
  if (mnemonic == QLatin1String("CMT") || mnemonic == QLatin1String("ASC")) return;
  s.blnTokenChanged = false;
  const int last = std::clamp<int>(ed.assembler.intLastToken, 0, kTokenCount - 1);
  // The replacement works on a copy, which leaves the assembler's own token list as the tokenizer
  // filled it. Token 0 is the mnemonic and is skipped in the loop.
  std::array<QString, kTokenCount> tokens = ed.assembler.strTokens;
  for (int k = 1; k <= last; ++k) ReplaceToken(ed, s, tokens[size_t(k)]);
  if (!s.blnTokenChanged) return;
  QString text;
  // The line is built anew with one space after each token, the last one included, so its original
  // spacing is not kept. Lines without a change returned above and keep their text exactly.
  for (int k = 0; k <= last; ++k) text += tokens[size_t(k)] + u' ';
  RecordReplaceAllUndo(ed, 2, kOutputColumn, static_cast<int16_t>(row));
  o.instruction = text;
}

std::vector<QString>* NickWork(Editor& ed, int c) {
  // The cases follow the class index, and any other index gives nullptr, which the caller tests.
  NicknameBlockState& n = ed.cnn;
  switch (c) {
    case 0: return &n.strNickWorkX;
    case 1: return &n.strNickWorkY;
    case 2: return &n.strNickWorkM;
    case 3: return &n.strNickWorkS;
    case 4: return &n.strNickWorkT;
    case 5: return &n.strNickWorkC;
    case 6: return &n.strNickWorkD;
    default: return nullptr;
  }
}

// Counts down when the target lies above the source, so that overlapping
// ranges copy correctly; numbers outside the array are skipped.
template <class F>
void ForEachShift(const typMdrRange& r, F f) {
  // Both ends are included. Shifting 10..12 to 11..13 runs 12 to 13, 11 to 12, 10 to 11; counting
  // up would overwrite 11 before it had been copied.
  const int span = r.intHigh - r.intLow;
  if (r.intLow < r.intTarget)
    for (int i = span; i >= 0; --i) f(r.intLow + i, r.intTarget + i);
  else
    for (int i = 0; i <= span; ++i) f(r.intLow + i, r.intTarget + i);
}

void ShiftClassNicknames(Editor& ed, int c, const typMdrRange& r, bool move) {
  const QChar letter = MdrClassLetter(c);
  // Testing the low end is enough, because ValidateClassRange refuses an M or D range that lies on
  // both sides of the limit.
  if ((letter == u'M' || letter == u'D') && r.intLow >= kFirstSpecial) return;
  std::vector<QString>* work = NickWork(ed, c);
  if (!work) return;
  const int size = static_cast<int>(work->size());
  ForEachShift(r, [&](int from, int to) {
    if (from < 0 || from >= size || to < 0 || to >= size) return;
    (*work)[size_t(to)] = (*work)[size_t(from)];
    // Clearing right after the copy also works for overlapping ranges, since a cleared number that
    // is itself a target is filled by a later step. Moving 10..12 to 11..13 leaves only 10 empty.
    if (move) (*work)[size_t(from)].clear();
  });
}

// Inside the replacement's undo group: one group of usage records.
void MoveAssignedMarks(Editor& ed, const MdrState& s) {
  DeviceDbState& d = ed.devices;
  // Kind 1 opens the group of usage records, kind 2 adds an old value and kind 3 closes it, so the
  // closing call below must be reached in every case.
  RecordUsageStatusUndo(ed, 1, QString(), 0, false);
  for (int c = 0; c < kMdrClasses; ++c) {
    const typMdrRange& r = s.udtMdrRanges[size_t(c)];
    if (!r.blnSelected || !r.blnReplaced) continue;
    std::vector<std::pair<MarkArray*, QString>> tables;
    switch (c) {
      case 0: tables = {{&d.blnAssignX, QStringLiteral("X")}}; break;
      case 1: tables = {{&d.blnAssignY, QStringLiteral("Y")}}; break;
      case 2: tables = {{&d.blnAssignM, QStringLiteral("M")}}; break;
      case 3: tables = {{&d.blnAssignS, QStringLiteral("S")}}; break;
      case 4: tables = {{&d.blnAssignT, QStringLiteral("T")}}; break;
      case 5: tables = {{&d.blnAssignC, QStringLiteral("C")}}; break;
      // Class D has two mark arrays, and both are shifted by the same range.
      default: tables = {{&d.blnAssignD, QStringLiteral("D")}, {&d.blnAssignD32, QStringLiteral("D32")}}; break;
    }
    const int highest = ed.model.Highest(MdrClassLetter(c));
    for (const auto& table : tables) {
      MarkArray* marks = table.first;
      const QString& cls = table.second;
      const int size = static_cast<int>(marks->size());
      ForEachShift(r, [&](int from, int to) {
        if (to > highest || from < 0 || from >= size || to < 0 || to >= size) return;
        // An unmarked source changes nothing, so a mark already set on its target stays.
        if (!(*marks)[size_t(from)]) return;
        // Both old values are recorded before either mark is written; in an overlapping range a
        // number can be a target in one step and a source in another.
        RecordUsageStatusUndo(ed, 2, cls, static_cast<int16_t>(from), (*marks)[size_t(from)]);
        RecordUsageStatusUndo(ed, 2, cls, static_cast<int16_t>(to), (*marks)[size_t(to)]);
        (*marks)[size_t(from)] = false;
        (*marks)[size_t(to)] = true;
      });
    }
  }
  RecordUsageStatusUndo(ed, 3, QString(), 0, false);
}

void RunReplace(Editor& ed, MdrState& s) {
  for (typMdrRange& r : s.udtMdrRanges) r.blnReplaced = false;
  s.intReplacedCount = 0;
  // Opens the undo group for the whole replacement. The call with 3 near the end closes it even
  // when nothing was found.
  RecordReplaceAllUndo(ed, 1, 0, 0);
  for (int row = s.intFirstRow; row <= s.intLastRow && IsLadderRow(row); ++row) {
    for (int column = 0; column <= 9; ++column) {
      typLadderCell& cell = ed.ladder.udtContactCells[size_t(column)][size_t(row)];
      const int16_t code = cell.code;
      // Only contacts with these codes have an operand to renumber; other cells, such as empty
      // ones, are passed over.
      if (code == 'A' || code == 'B' || code == 'S' || code == 'P' || code == 'F' ||
          (code >= kCellCompareFirst && code <= kCellCompareLast)) {
        QString text = cell.component;
        if (ReplaceOperand(ed, s, text, row, column)) cell.component = text;
      }
    }
    typLadderRow& o = ed.ladder.udtOcfCells[size_t(row)];
    if (o.code == 'O') {
      QString text = o.operand;
      if (ReplaceOperand(ed, s, text, row, kOutputColumn)) o.operand = text;
      // A T or C output may take its setting from a D device, kept in the instruction text. That
      // is a second operand, counted and shifted by the range of class D, whether or not the
      // output itself was replaced.
      if ((o.operand.startsWith(u'T') || o.operand.startsWith(u'C')) && o.instruction.startsWith(u'D')) {
        QString setting = o.instruction;
        if (ReplaceOperand(ed, s, setting, row, kOutputColumn)) o.instruction = setting;
      }
    } else if (o.code == 'U') {
      // Coil functions keep their device in the operand field. Other instructions hold their
      // operands inside the instruction text, which has to be split into tokens.
      if (IsCoilFunction(o.instruction)) {
        QString text = o.operand;
        if (ReplaceOperand(ed, s, text, row, kOutputColumn)) o.operand = text;
      } else {
        ReplaceInstructionOperands(ed, s, row);
      }
    }
  }
  if (s.intReplacedCount == 0) {
    ShowMessage(GetResText(kTextCannotFindMore), msgbox::Information);
  } else {
    if (s.handling != MdrNicknames::Leave) {
      // The nicknames are copied to work arrays, shifted there class by class and written back in
      // one go. This stays inside the undo group opened above.
      CopyNicknamesToWork(ed);
      for (int c = 0; c < kMdrClasses; ++c) {
        const typMdrRange& r = s.udtMdrRanges[size_t(c)];
        if (r.blnReplaced) ShiftClassNicknames(ed, c, r, s.handling == MdrNicknames::Move);
      }
      ApplyNicknameWork(ed);
    }
    MoveAssignedMarks(ed, s);
    RedrawLadder(ed);
    SetModified(ed);
  }
  RecordReplaceAllUndo(ed, 3, 0, 0);
  if (s.intReplacedCount > 0)
    ShowMessage(GetResText(kTextTotalNumberExecution) + QString::number(s.intReplacedCount) + GetResText(kTextReplacement), msgbox::Information);
}

}  // namespace

// An index outside the classes is clamped: a negative one gives X and one that is too high gives
// D.
QChar MdrClassLetter(int c) { return QStringLiteral("XYMSTCD").at(std::clamp(c, 0, kMdrClasses - 1)); }

bool MdrOk(Editor& ed, MdrState& s, const MdrInput& in) {
  if (!in.blnRangeAll) {
    if (!ValidateRowRange(ed, s, in)) return false;
  } else {
    s.intFirstRow = 0;
    s.intLastRow = static_cast<int16_t>(ed.ladder.intLadderLength - 1);
  }
  const bool keptSpecial = ed.assembly.blnAllowSpecialDev;
  ed.assembly.blnAllowSpecialDev = true;
  bool any = false;
  // All classes are checked before RunReplace starts, so a refused box leaves the ladder unchanged
  // even when earlier classes were accepted.
  for (int c = 0; c < kMdrClasses; ++c) {
    if (!ValidateClassRange(ed, s, in, c)) {
      ed.assembly.blnAllowSpecialDev = keptSpecial;
      return false;
    }
    s.intClassCheck[size_t(c)] = s.udtMdrRanges[size_t(c)].blnSelected ? 2 : 0;
    any = any || s.udtMdrRanges[size_t(c)].blnSelected;
  }
  // Every box was empty. That is valid for each class alone, but it leaves nothing to replace.
  if (!any) {
    ed.assembly.blnAllowSpecialDev = keptSpecial;
    ShowMessage(GetResText(kTextNoAssignmentToReplace), msgbox::Exclamation);
    return false;
  }
  s.handling = in.handling;
  RunReplace(ed, s);
  return true;
}
