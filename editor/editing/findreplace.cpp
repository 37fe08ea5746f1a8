// Find and replace over the ladder grid: matching, replacement, Replace All
// and the walk of the find-and-replace dialog.
#include "editor/editing/findreplace.h"

#include "editor/core/asmstate.h"
#include "editor/core/comparecontact.h"
#include "editor/core/devicetests.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/editing/coilsearch.h"
#include "editor/editing/editstate.h"
#include "editor/editing/undokinds.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/nickname.h"
#include "editor/instructions/tables.h"
#include "editor/instructions/tokentests.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/translate.h"
#include "editor/core/gridcells.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

namespace {

constexpr int kMaxParts = 16;
constexpr int kCompareOperandFunction = 224;  // "LD=": its first operand's kind

// Lines and inverters are left out because they carry no device.
bool IsReplaceableContact(int16_t code) {
  return code == 'A' || code == 'B' || code == 'S' || code == 'P' || code == 'F' ||
         (code >= kCellCompareFirst && code <= kCellCompareLast);
}

QString UpperTrimmed(const QString& text) { return text.trimmed().toUpper(); }

// T: the search box trimmed and upper-cased, read at each test.
QString BoxTarget(const SearchReplaceState& s) { return UpperTrimmed(s.strTargetBox); }

// The cursor to the matched cell. The cursor of a compare contact is drawn
// on its head; the column stays on the operand cell that matched, so that
// Replace writes that cell and the next walk goes on after it.
void Matched(Editor& ed, SearchReplaceState& s, int column, int row) {
  GotoLadderCell(ed, column, row);
  // The row test makes sure that the jump reached the row; otherwise the column would be set on
  // some other row's cursor.
  if (column < kOutputColumn && CursorGridRow(ed) == row) ed.view.intCursorCol = static_cast<int16_t>(column);
  if (s.showDialog) s.showDialog();
}

// The reference points into the shared token store, which the next TokenizeILLine fills anew.
const QString& Token(const Editor& ed, int i) { return ed.assembler.strTokens[size_t(i)]; }

// This is an index, not a count, so loops over the tokens run up to and including it. The clamp
// keeps it inside the token array.
int LastToken(const Editor& ed) { return std::clamp<int>(ed.assembler.intLastToken, 0, kTokenCount - 1); }

}  // namespace

// ---- Component texts ----------------------------------------------------------

QStringList SplitComponentText(const QString& text) {
  // A new part starts at each letter: "K4M0" gives "K4" and "M0", "D0Z1" gives "D0" and "Z1". A
  // text whose second character is no digit, such as a mnemonic, gives an empty list. isDigit()
  // also accepts digits of other scripts, hence the extra test against '9'.
  QStringList parts;
  if (text.size() < 2 || !text[1].isDigit() || text[1].unicode() > '9') return parts;
  parts << QString(text[0]);
  for (qsizetype i = 1; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    // Once the limit of parts is reached, further letters join the last part, so no text is lost
    // when the parts are joined again.
    if (letter && parts.size() < kMaxParts)
      parts << QString(c);
    else
      parts.last() += c;
  }
  return parts;
}

bool SameComponent(const QString& part, const QString& search) {
  if (search.isEmpty() || part.isEmpty()) return part == search;
  const QChar letter = search[0].toUpper();
  // X and Y are numbered in octal and compared by number, so X07 equals X7. Other devices are
  // compared as text, so M07 and M7 differ.
  if (letter != u'X' && letter != u'Y') return part == search;
  if (part[0] != letter) return false;
  return LeadingNumber(part.mid(1), -1, true) == LeadingNumber(search.mid(1), -1, true);
}

// The whole text is tried first, because a text that cannot be split has no parts to compare.
// Through the parts, D0 is found in "D0Z1".
bool MatchComponentText(const QString& text, const QString& search) {
  if (text == search) return true;
  for (const QString& p : SplitComponentText(text))
    if (SameComponent(p, search)) return true;
  return false;
}

// Parts are compared as exact text here, not by number as in SameComponent. Each equal part is
// replaced: D0 to D10 turns "D0Z1" into "D10Z1". A text that cannot be split is left unchanged and
// gives false.
bool ReplaceComponentPart(QString& text, const QString& find, const QString& replace) {
  QStringList parts = SplitComponentText(text);
  if (parts.isEmpty()) return false;
  bool replaced = false;
  for (QString& p : parts)
    if (p == find) {
      p = replace;
      replaced = true;
    }
  text = parts.join(QString());
  return replaced;
}

bool IsDeviceInBitGroup(const QString& device, const QString& operand) {
  if (device.isEmpty() || !IsBitGroupOperand(operand) || operand.size() < 3) return false;
  const QChar letter = device[0].toUpper();
  if (operand[2] != letter) return false;
  const bool octal = letter == u'X' || letter == u'Y';
  const int n = LeadingNumber(device.mid(1), 4, octal);
  const int k = operand[1].digitValue();
  const int s = LeadingNumber(operand.mid(3), 4, octal);
  // The digit after K counts groups of four devices. K2M0 covers M0 to M7. K1X10 starts at octal
  // 10, which is 8, and covers 8 to 11, that is X10 to X13.
  return s <= n && n <= s + 4 * k - 1;
}

bool IsDeviceInTokenBitGroups(const Editor& ed, const QString& device) {
  // Token 0 is the mnemonic, so the operands start at 1.
  for (int i = 1; i <= LastToken(ed); ++i)
    if (IsDeviceInBitGroup(device, Token(ed, i))) return true;
  return false;
}

// ---- Matching -----------------------------------------------------------------

bool MatchNickname(const Editor& ed, const SearchReplaceState& s, const QString& text) {
  // Texts that are no device have no nickname to look up.
  if (text.isEmpty() || !IsDeviceToken(text)) return false;
  QString nick = GetDeviceNickname(ed, text);
  QString box = s.strTargetBox;
  if (!s.blnMatchCase) {
    nick = nick.toUpper();
    box = box.toUpper();
  }
  // An empty box would be contained in every nickname; FindNext turns one away before it walks.
  return s.blnWholeWord ? nick == box : nick.contains(box);
}

bool MatchStlCell(const Editor& ed, const SearchReplaceState& s, int column, int row) {
  if (s.strFindText.isEmpty()) return false;
  const typLadderCell* cell = GridCellAt(ed, column, row);
  if (!cell) return false;
  // STL is the one instruction a contact cell can match, as the "S" contact. Just the first word
  // is looked at, so "STL S20" stops at an "S" contact with another device too.
  return s.strFindText.split(u' ').first() == QLatin1String("STL") && cell->code == 'S';
}

bool MatchContactCell(Editor& ed, SearchReplaceState& s, int column, int row) {
  if (column > 9) return false;
  const typLadderCell* cell = GridCellAt(ed, column, row);
  if (!cell) return false;
  const QString t = BoxTarget(s);
  bool match = false;
  // The search types are 1 for a device, 2 for an instruction and 3 for a nickname.
  switch (s.intSearchType) {
    case 1: {
      match = MatchComponentText(cell->component, t);
      int16_t head = 0;
      // A contact cell is tested for a bit group only when it belongs to a compare contact. There
      // K2M0 is also found by a search for M5.
      if (!match && CompareContactHead(ed, column, row, head)) match = IsDeviceInBitGroup(t, cell->component);
      break;
    }
    case 2: match = MatchStlCell(ed, s, column, row); break;
    case 3: match = MatchNickname(ed, s, cell->component); break;
    default: break;
  }
  // A match has a side effect: it moves the cursor to the cell. Callers therefore stop at the
  // first match.
  if (match) Matched(ed, s, column, row);
  return match;
}

bool MatchOutputCell(Editor& ed, SearchReplaceState& s, int row) {
  if (!IsLadderRow(row)) return false;
  const typLadderRow o = ed.ladder.udtOcfCells[size_t(row)];
  const QString t = BoxTarget(s);
  const int type = s.intSearchType;
  bool match = false;
  if (o.code == 'O') {
    if (type == 1) {
      // The flag tells ReplaceAtCursor which of a coil's two texts to overwrite. It is cleared at
      // each test, and the operand wins when both texts are equal.
      s.blnMatchInSecondText = false;
      if (t == o.operand) {
        match = true;
      } else if (t == o.instruction) {
        match = true;
        s.blnMatchInSecondText = true;
      }
    } else if (type == 3) {
      match = MatchNickname(ed, s, o.operand) || MatchNickname(ed, s, o.instruction);
    }
  } else if (o.code == 'U' && IsCoilFunction(o.instruction)) {
    // These functions keep the device in the operand and the mnemonic in the instruction, so no
    // tokenizing is needed.
    if (type == 1) match = t == o.operand;
    else if (type == 2) match = t == o.instruction;
    else if (type == 3) match = MatchNickname(ed, s, o.operand);
  } else if (o.code == 'U' && o.instruction != QLatin1String("CMT")) {
    TokenizeILLine(ed, o.instruction);
    if (type == 2) {
      // The three widths of an instruction search are the whole line, the exact mnemonic and a
      // part of the mnemonic. With the last, MOV also finds DMOV.
      if (s.blnWholeInst) match = s.strFindText == o.instruction;
      else if (s.blnWholeWord) match = t == Token(ed, 0);
      else match = Token(ed, 0).contains(t);
    } else {
      // Token 0 is included, since a line may consist of a pointer label alone.
      for (int i = 0; i <= LastToken(ed) && !match; ++i)
        match = type == 1 ? MatchComponentText(Token(ed, i), t) : type == 3 && MatchNickname(ed, s, Token(ed, i));
    }
  }
  // Next also stops where a bit-group operand covers the searched bit
  // device; Replace does not count that as a match.
  if (!match && s.blnFindNextClick && type == 1 && o.instruction != QLatin1String("CMT") && !o.instruction.isEmpty()) {
    // Coils and coil functions have not been tokenized above, so the store may still hold another
    // row's tokens.
    TokenizeILLine(ed, o.instruction);
    match = IsDeviceInTokenBitGroups(ed, t);
  }
  if (match) Matched(ed, s, kOutputColumn, row);
  return match;
}

bool MatchAtCursor(Editor& ed, SearchReplaceState& s) {
  const int row = CursorGridRow(ed);
  if (ed.view.blnCursorInContact) return MatchContactCell(ed, s, ed.view.intCursorCol, row);
  return MatchOutputCell(ed, s, row);
}

// ---- Replacement ----------------------------------------------------------------

bool IsSearchableLetter(QChar letter) {
  return QStringLiteral("XYMSTCDVZKHIPN").contains(letter) && !letter.isNull();
}

bool IsIgnoredReplaceText(const QString& text) {
  if (!text.startsWith(u'I') && !text.startsWith(u'i')) return false;
  const int n = LeadingNumber(text.mid(1), 4, false);
  // I2 to I8 and I61 to I89 are ignored; I9 and I60 are not.
  return (n >= 2 && n <= 8) || (n >= 61 && n <= 89);
}

bool IsValidReplaceText(Editor& ed, const SearchReplaceState& s, const QString& text, bool& red) {
  // Other search types take any text, and red keeps the value the caller gave it.
  if (s.intSearchType != 1) return true;
  const QString r = UpperTrimmed(text);
  // Red stays set on the failing paths below, except for an empty box, which is not valid but not
  // marked either. A single letter fails without a message from here, as its number is still to be
  // typed.
  red = true;
  if (r.isEmpty()) {
    red = false;
    return false;
  }
  if (!IsSearchableLetter(r[0])) {
    ShowMessage(GetResText(kTextSearchableComponentXY));
    return false;
  }
  if (r.size() < 2) return false;
  if (!ValidateOperandText(ed, r)) return false;
  red = false;
  return true;
}

namespace {

// A read-only special device as replacement: the reason in strAsmError.
bool IsReadOnlyReplacement(Editor& ed, const QString& replace) {
  return CheckReadOnlySpecial(ed, replace, false);
}

// The result is always false, so a check can store its reason and refuse in one return statement.
bool RefuseWith(Editor& ed, int text) {
  ed.assembly.strAsmError = GetResText(text);
  return false;
}

}  // namespace

// Works out an operand kind from the cell and leaves the final word on the replacement's first
// letter to CheckDeviceForOperandKind. A refusal may leave its reason in strAsmError, which is
// cleared first so that an older text is not shown for it.
bool CheckReplacement(Editor& ed, int column, int row, const QString& find, const QString& replace) {
  ed.assembly.strAsmError.clear();
  // This also guarantees that replace[0] exists at the end.
  if (replace.isEmpty()) return false;
  int kind = -1;
  if (column <= 9) {
    const typLadderCell* cell = GridCellAt(ed, column, row);
    if (!cell) return false;
    const int16_t code = cell->code;
    // Contacts need a bit device, so a D register is refused. The edge contacts "P" and "F" below
    // refuse special M devices as well.
    if (code == 'A' || code == 'B' || code == 'S') {
      return replace.startsWith(u'D') ? RefuseWith(ed, kTextDUsedParameter) : true;
    } else if (code == 'P' || code == 'F') {
      if (replace.startsWith(u'D')) return RefuseWith(ed, kTextDUsedParameter);
      if (IsSpecialM(replace)) return RefuseWith(ed, kTextSmUsedParameter);
      return true;
    } else if (code >= kCellCompareFirst && code <= kCellCompareLast) {
      // One function's first operand gives the kind for all compare codes, whichever comparison
      // the cell makes.
      kind = FunOperandKind(ed.instr.intFunOperandKind, kCompareOperandFunction, 1);
    } else {
      return true;
    }
  } else {
    if (!IsLadderRow(row)) return false;
    const typLadderRow& o = ed.ladder.udtOcfCells[size_t(row)];
    if (o.code == 'O') {
      if (!o.instruction.isEmpty()) {
        // A coil with a second text has two replaceable places, and find decides which is meant.
        // With T0 and K10, a search for K10 gives kind 80 and one for T0 gives 52.
        kind = o.instruction == find ? 80 : 52;
      } else {
        if (IsReadOnlyReplacement(ed, replace)) return false;
        kind = 26;
      }
    } else if (o.code == 'U') {
      const QString& inst = o.instruction;
      if (inst == QLatin1String("SET")) {
        if (IsReadOnlyReplacement(ed, replace)) return false;
        kind = 67;
      } else if (inst == QLatin1String("RST")) {
        kind = 68;
      } else if (inst == QLatin1String("PLS") || inst == QLatin1String("PLF")) {
        if (IsSpecialM(replace)) return RefuseWith(ed, kTextSmUsedParameter);
        kind = 69;
      } else if (inst == QLatin1String("CMT")) {
        // Comment text is never replaced.
        return false;
      } else {
        const QStringList words = inst.split(u' ');
        // A line of one word has no operands, so it passes only as a pointer label.
        if (words.size() == 1) return IsPointerLabel(inst);
        const int16_t fn = GetFunctionNumber(ed, words[0]);
        // Cleared again so that a message from the number lookup is not taken for the reason of a
        // refusal.
        ed.assembly.strAsmError.clear();
        // The loop ends at the first operand that settles the kind. That operand also decides
        // whether the read-only test applies.
        for (int i = 1; i < words.size() && kind < 0; ++i) {
          if (words[i] == find) {
            if (IsOperandWritten(ed, fn, i) && IsReadOnlyReplacement(ed, replace)) return false;
            kind = FunOperandKind(ed.instr.intFunOperandKind, fn, i);
          } else if (!find.isEmpty() && words[i].contains(find)) {
            // The searched text is just a part of the operand. A bit device is accepted there
            // inside a bit group, such as M0 in K4M0. Any other device, such as D0 in D0Z1, takes
            // the kind of the operand's position.
            if (IsBitDeviceToken(find)) {
              if (!IsBitGroupOperand(words[i])) return false;
              kind = 20;
            } else {
              kind = FunOperandKind(ed.instr.intFunOperandKind, fn, i);
            }
          }
        }
        // No operand contains the searched text, so there is nothing to replace and no reason to
        // show.
        if (kind < 0) return false;
      }
    } else {
      return true;
    }
  }
  return CheckDeviceForOperandKind(ed, replace[0], kind);
}

void ShowReplaceError(Editor& ed, int column, int row) {
  // The cursor goes to the refused cell even when there is no reason to show.
  GotoLadderCell(ed, column, row);
  if (!ed.assembly.strAsmError.isEmpty()) ShowMessage(ed.assembly.strAsmError, msgbox::Exclamation);
}

// Writes without any check of its own. The caller has to have matched the cell, passed
// CheckReplacement and recorded the undo first.
void ReplaceAtCursor(Editor& ed, SearchReplaceState& s) {
  const int row = CursorGridRow(ed);
  const QString t = BoxTarget(s);
  const QString r = UpperTrimmed(s.strReplaceBox);
  if (ed.view.blnCursorInContact) {
    typLadderCell* cell = GridCellAt(ed, ed.view.intCursorCol, row);
    if (!cell) return;
    const int16_t code = cell->code;
    // A plain contact takes the new device as its whole text, while a compare operand changes just
    // the equal parts, so an index or a bit-group prefix stays.
    if (code == 'A' || code == 'B' || code == 'S' || code == 'P' || code == 'F')
      cell->component = r;
    else if (code >= kCellCompareFirst && code <= kCellCompareLast)
      ReplaceComponentPart(cell->component, t, r);
    return;
  }
  typLadderRow* o = GridOcfAt(ed, row);
  if (!o) return;
  if (o->code == 'O') {
    (s.blnMatchInSecondText ? o->instruction : o->operand) = r;
  } else if (o->code == 'U' && IsCoilFunction(o->instruction)) {
    o->operand = r;
  } else if (o->code == 'U' && o->instruction != QLatin1String("CMT")) {
    // The instruction is put together anew from its tokens, so equal parts in several operands
    // change at once.
    TokenizeILLine(ed, o->instruction);
    QString text;
    for (int i = 0; i <= LastToken(ed); ++i) {
      QString token = Token(ed, i);
      ReplaceComponentPart(token, t, r);
      text += token + u' ';
    }
    o->instruction = text;
  }
}

void ReplaceAll(Editor& ed, SearchReplaceState& s, const QString& find, const QString& replace) {
  RememberText(find, s.strTargetHistory, s.targetItems);
  RememberText(replace, s.strReplaceHistory, s.replaceItems);
  int count = 0;
  // Step 1 opens the undo group, step 2 records a cell just before it is written and step 3 closes
  // the group, so that one undo takes the whole run back.
  RecordReplaceAllUndo(ed, 1, 0, 0);
  for (int16_t row = 0; row < ed.ladder.intLadderLength && IsLadderRow(row); ++row) {
    for (int16_t column = 0; column <= 9; ++column) {
      typLadderCell& cell = ed.ladder.udtContactCells[size_t(column)][size_t(row)];
      if (!IsReplaceableContact(cell.code)) continue;
      // The change is tried on a copy, and the cell is written only after the check has passed and
      // its undo is recorded.
      QString copy = cell.component;
      if (!ReplaceComponentPart(copy, find, replace)) continue;
      if (CheckReplacement(ed, column, row, find, replace)) {
        RecordReplaceAllUndo(ed, 2, column, row);
        cell.component = copy;
        ++count;
      } else {
        // A refused cell is shown to the user, and the walk then goes on with the next one.
        ShowReplaceError(ed, column, row);
      }
    }
    typLadderRow& o = ed.ladder.udtOcfCells[size_t(row)];
    if (o.code == 'O') {
      if (o.operand == find) {
        if (!CheckReplacement(ed, kOutputColumn, row, find, replace)) {
          ShowReplaceError(ed, kOutputColumn, row);
          // After a refused operand the coil's second text is not tried; the walk goes on with the
          // next row.
          continue;
        }
        RecordReplaceAllUndo(ed, 2, kOutputColumn, row);
        o.operand = replace;
        ++count;
      }
      // Both texts of a coil can be replaced in one pass, which counts as two replacements.
      if (o.instruction == find) {
        if (CheckReplacement(ed, kOutputColumn, row, find, replace)) {
          RecordReplaceAllUndo(ed, 2, kOutputColumn, row);
          o.instruction = replace;
          ++count;
        } else {
          ShowReplaceError(ed, kOutputColumn, row);
        }
      }
    } else if (o.code == 'U' && IsCoilFunction(o.instruction)) {
      if (o.operand == find) {
        if (CheckReplacement(ed, kOutputColumn, row, find, replace)) {
          RecordReplaceAllUndo(ed, 2, kOutputColumn, row);
          o.operand = replace;
          ++count;
        } else {
          ShowReplaceError(ed, kOutputColumn, row);
        }
      }
    } else if (o.code == 'U' && o.instruction != QLatin1String("CMT") && !o.instruction.isEmpty()) {
      TokenizeILLine(ed, o.instruction);
      QStringList tokens;
      int changed = 0;
      // The tokens are copied into a list of their own, so the new line no longer depends on the
      // shared store when it is joined.
      for (int i = 0; i <= LastToken(ed); ++i) {
        QString token = Token(ed, i);
        if (ReplaceComponentPart(token, find, replace)) ++changed;
        tokens << token;
      }
      if (changed == 0) continue;
      if (CheckReplacement(ed, kOutputColumn, row, find, replace)) {
        RecordReplaceAllUndo(ed, 2, kOutputColumn, row);
        o.instruction = tokens.join(u' ');
        // Changed operands are counted, not rows: replacing D0 in "ADD D0 D1 D0" adds 2, with a
        // single undo record.
        count += changed;
      } else {
        ShowReplaceError(ed, kOutputColumn, row);
      }
    }
  }
  RecordReplaceAllUndo(ed, 3, 0, 0);
  // The stored count is 16 bits wide and stops at 32767, while the message shows the full number.
  s.intReplaceCount = static_cast<int16_t>(std::min(count, 32767));
  if (count == 0) {
    ShowMessage(GetResText(kTextCannotFindMore));
    return;
  }
  SetModified(ed);
  ShowMessage(GetResText(kTextTotalNumberExecution) + QString::number(count) + GetResText(kTextReplacement));
}

// ---- The dialog's procedures -----------------------------------------------------

void RememberText(const QString& text, std::array<QString, kSearchHistorySlots>& history, QStringList& items) {
  if (text.isEmpty()) return;  // an empty text equals a free slot
  // A known text keeps its old place and is not moved to the front.
  for (const QString& h : history)
    if (h == text) return;
  // Slots fill from the first one up, so later slots hold newer texts. With no slot free, the text
  // goes into the list alone.
  for (QString& h : history)
    if (h.isEmpty()) {
      h = text;
      break;
    }
  items.prepend(text);
}

QStringList FillComboFromHistory(const std::array<QString, kSearchHistorySlots>& history) {
  QStringList items;
  // Walks the slots backwards to put the newest text first, the order that RememberText keeps by
  // prepending.
  for (int i = kSearchHistorySlots - 1; i >= 0; --i)
    if (!history[size_t(i)].isEmpty()) items << history[size_t(i)];
  return items;
}

QString SearchTextOf(const SearchReplaceState& s, const QString& box) {
  // Nicknames stay as typed, because their search can be case-sensitive.
  return s.intSearchType == 3 ? box : UpperTrimmed(box);
}

void SetTargetFromCell(const Editor& ed, SearchReplaceState& s, const QString& text) {
  if (s.intSearchType == 1) {
    s.strTargetBox = text;
  } else if (s.intSearchType == 3) {
    const QString nick = GetDeviceNickname(ed, text);
    // A device without a nickname puts its own name in the box. For an instruction search the box
    // is not filled from a cell.
    s.strTargetBox = nick.isEmpty() ? text : nick;
  }
}

void FillTargetFromCursor(Editor& ed, SearchReplaceState& s) {
  s.strTargetBox.clear();
  const int row = CursorGridRow(ed);
  LadderViewState& v = ed.view;
  if (v.blnCursorInContact) {
    int16_t head = 0;
    // Inside a compare contact the cursor column itself moves one cell to the right before the
    // text is read, so the change lasts beyond this call. The limit of 9 keeps it within the
    // contact cells.
    if (ed.model.blnCompareContact && v.intCursorCol < 9 && CompareContactHead(ed, v.intCursorCol, row, head))
      ++v.intCursorCol;
    if (const typLadderCell* cell = GridCellAt(ed, v.intCursorCol, row)) SetTargetFromCell(ed, s, cell->component);
  } else if (const typLadderRow* o = GridOcfAt(ed, row)) {
    // A function line has several operands and no single one to offer, so the box stays empty.
    if (o->code == 'O' || (o->code == 'U' && IsCoilFunction(o->instruction))) SetTargetFromCell(ed, s, o->operand);
  }
}

namespace {

// Both ends are included. A range with from above to is empty and gives false, which callers use
// at the edges of a row.
bool SearchCells(Editor& ed, SearchReplaceState& s, int row, int from, int to) {
  for (int c = from; c <= to; ++c)
    if (MatchContactCell(ed, s, c, row)) return true;
  return false;
}

bool SearchRestOfRow(Editor& ed, SearchReplaceState& s) {
  // The output cell is the last one in a row, so nothing is left to search behind it.
  if (!ed.view.blnCursorInContact) return false;
  const int row = CursorGridRow(ed);
  // The order is the reading order, contacts from left to right and then the output.
  return SearchCells(ed, s, row, ed.view.intCursorCol + 1, 9) || MatchOutputCell(ed, s, row);
}

bool SearchRows(Editor& ed, SearchReplaceState& s, int from, int to) {
  for (int r = from; r <= to; ++r)
    if (SearchCells(ed, s, r, 0, 9) || MatchOutputCell(ed, s, r)) return true;
  return false;
}

// The start cell itself; a match there ends the circle.
bool MatchStartCell(Editor& ed, SearchReplaceState& s) {
  const bool match = s.blnStartInContact ? MatchContactCell(ed, s, s.intStartCol, s.intStartRow)
                                         : MatchOutputCell(ed, s, s.intStartRow);
  // The next SearchAll sees this flag and reports the end instead of starting a second round.
  if (match) s.blnStartReached = true;
  return match;
}

bool SearchStartRowToStart(Editor& ed, SearchReplaceState& s) {
  // A start on the output cell has all ten contact cells in front of it.
  const int last = s.blnStartInContact ? s.intStartCol - 1 : 9;
  return SearchCells(ed, s, s.intStartRow, 0, last) || MatchStartCell(ed, s);
}

void StartAtCursor(Editor& ed, SearchReplaceState& s) {
  s.intStartCol = ed.view.intCursorCol;
  s.intStartRow = CursorGridRow(ed);
  s.blnStartInContact = ed.view.blnCursorInContact;
}

void ReportSearchEnd(Editor& ed, SearchReplaceState& s) {
  // After earlier finds the search is closed, so the next one takes a new start. After none it
  // stays open, with its start moved to the present cursor.
  if (s.blnFoundSome) {
    ShowMessage(GetResText(kTextAssignedAreaSearched));
    s.blnFoundSome = false;
    s.blnSearchStarted = false;
  } else {
    ShowMessage(GetResText(kTextCannotFindMore));
    StartAtCursor(ed, s);
  }
}

void SearchAll(Editor& ed, SearchReplaceState& s) {
  if (s.blnStartReached) {
    ShowMessage(GetResText(kTextAssignedAreaSearched));
    s.blnStartReached = s.blnSearchStarted = s.blnFoundSome = false;
    return;
  }
  const int row = CursorGridRow(ed);
  const int col = ed.view.intCursorCol;
  bool found;
  // A cursor above the start row means the walk has already wrapped. With the start in row 5 and
  // the cursor in row 2, it takes the rest of row 2, rows 3 and 4, and row 5 up to the start cell.
  if (row < s.intStartRow) {
    found = SearchRestOfRow(ed, s) || SearchRows(ed, s, row + 1, s.intStartRow - 1) || SearchStartRowToStart(ed, s);
  } else if (row == s.intStartRow && col < s.intStartCol) {
    // The walk is back in the start row, left of the start cell, so only the cells between them
    // and the start itself remain.
    found = SearchCells(ed, s, row, col + 1, s.intStartCol - 1) || MatchStartCell(ed, s);
  } else {
    // Not wrapped yet, which includes the first step with the cursor on the start cell. The walk
    // runs to the ladder's end, then from row 0 round to the start.
    found = SearchRestOfRow(ed, s) || SearchRows(ed, s, row + 1, ed.ladder.intLadderLength - 1) ||
            SearchRows(ed, s, 0, s.intStartRow - 1) || SearchStartRowToStart(ed, s);
  }
  if (found)
    s.blnFoundSome = true;
  else
    ReportSearchEnd(ed, s);
}

void SearchDown(Editor& ed, SearchReplaceState& s) {
  const int row = CursorGridRow(ed);
  // This direction ends at the last row and does not wrap.
  if (!(SearchRestOfRow(ed, s) || SearchRows(ed, s, row + 1, ed.ladder.intLadderLength - 1))) ReportSearchEnd(ed, s);
}

void SearchUp(Editor& ed, SearchReplaceState& s) {
  const int row = CursorGridRow(ed);
  // From the output cell all the row's contacts lie to the left, so the walk begins at column 9.
  const int from = ed.view.blnCursorInContact ? ed.view.intCursorCol - 1 : 9;
  for (int c = from; c >= 0; --c)
    if (MatchContactCell(ed, s, c, row)) return;
  for (int r = row - 1; r >= 0; --r) {
    // Backwards the output comes first, being the rightmost cell of its row.
    if (MatchOutputCell(ed, s, r)) return;
    for (int c = 9; c >= 0; --c)
      if (MatchContactCell(ed, s, c, r)) return;
  }
  ReportSearchEnd(ed, s);
}

}  // namespace

void FindNext(Editor& ed, SearchReplaceState& s) {
  if (s.strTargetBox.isEmpty()) return;
  if (s.intSearchType == 1 && !IsDeviceOrConstToken(s.strTargetBox.toUpper())) {
    ShowMessage(GetResText(kTextNotValidComponentNumber), msgbox::Exclamation);
    return;
  }
  // Just the first word has to be a known instruction; operands may follow it. A nickname search
  // takes any text that is not empty.
  if (s.intSearchType == 2 && !IsInstructionMnemonic(ed, s.strTargetBox.trimmed().split(u' ').first())) {
    ShowMessage(GetResText(kTextNotValidInstruction), msgbox::Exclamation);
    return;
  }
  // The start is fixed once per search. SearchAll measures its round against it, so it must not
  // move with each step.
  if (!s.blnSearchStarted) {
    StartAtCursor(ed, s);
    s.blnSearchStarted = true;
  }
  RememberText(s.strFindText, s.strTargetHistory, s.targetItems);
  switch (s.intDirection) {
    case 1: SearchDown(ed, s); break;
    case 2: SearchUp(ed, s); break;
    default: SearchAll(ed, s); break;
  }
  // The cursor's column back into view.
  if (ed.view.intCursorCol < ed.view.ctl.HScroll1.value) SetHScroll1Value(ed, ed.view.intCursorCol);
}

void ReplaceAtCursorAndFindNext(Editor& ed, SearchReplaceState& s) {
  RememberText(s.strFindText, s.strTargetHistory, s.targetItems);
  RememberText(s.strReplaceText, s.strReplaceHistory, s.replaceItems);
  // A cursor cell that does not match is left as it is, and the call only moves on to the next
  // match.
  if (MatchAtCursor(ed, s)) {
    if (!CheckReplacement(ed, ed.view.blnCursorInContact ? ed.view.intCursorCol : kOutputColumn, CursorGridRow(ed),
                          s.strFindText, s.strReplaceText)) {
      ShowMessage(ed.assembly.strAsmError, msgbox::Exclamation);
      // A refused replacement ends the call, so the cursor stays on the cell in question.
      return;
    }
    RecordReplaceUndo(ed);
    ReplaceAtCursor(ed, s);
    DrawCursor(ed);
    SetModified(ed);
  }
  // Cleared so that MatchOutputCell no longer stops at operands whose bit group merely covers the
  // device.
  s.blnFindNextClick = false;
  FindNext(ed, s);
}

std::optional<int> DialogTopOffCursor(const Editor& ed, int left, int top, int width, int height) {
  const LadderViewState& v = ed.view;
  // The factor 15 brings the grid's measures to the unit in which the dialog's position and size
  // are given.
  const int cellLeft = (v.intColPitch * v.intCursorCol + v.intFirstCellX) * 15;
  const int cellRight = cellLeft + v.intColPitch * 15;
  const int cellTop = v.intCursorRow * v.intRowHeight * 15;
  const int cellBottom = cellTop + v.intRowHeight * 15;
  // The comparisons are strict, so a dialog that just touches the cell does not overlap it and
  // need not move.
  const bool overlap = cellBottom > top && cellTop < top + height && cellRight > left && cellLeft < left + width;
  if (!overlap) return std::nullopt;
  // Above the cell is preferred, with a gap of 500. For a cell from 2400 to 3000 a height of 1500
  // gives top 400. A height of 2000 would give -100, so the dialog goes below, to 3500.
  const int above = cellTop - height - 500;
  return above > 0 ? above : cellBottom + 500;
}
