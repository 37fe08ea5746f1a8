/*
 * Checks the texts typed into the element entry dialogs and, once they pass, writes them into the
 * ladder grid. The contact, coil and output commits share one path: find the cursor cell, check
 * the device, record undo, write the cell and the device record, then refresh the name labels,
 * place the cursor and set the modified flag. A compare contact covers three or five cells of a
 * row, so its commit also has to find or make room. The steps pass data through ed: the tokens in
 * ed.assembler, the flags in ed.assembly and the current record in ed.devices. Later calls
 * overwrite these, so the order of the calls matters.
 */
#include "editor/entry/entrycommit.h"

#include <QStringList>
#include <algorithm>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/comparecontact.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/entry/entryframe.h"
#include "editor/editing/insertmode.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tokentests.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "platform/messagebox.h"

namespace {

constexpr int kPlain = 0;        // OK button, no icon
constexpr int kExclamation = 48;  // OK button with the exclamation icon

// Returns false so that a check can show its message and give up in one return statement.
bool Refuse(int text, int style = kPlain) {
  ShowMessage(GetResText(text), style);
  return false;
}

// The record travels through ed.devices: the fields must be filled before the "Write" call, and
// whatever CompDetailChanged had read into them is lost here.
void WriteCompRecord(Editor& ed, const QString& text, const CompDetails& d) {
  ed.devices.blnCompAssigned = true;
  ed.devices.strCompNickName = d.nickname;
  ed.devices.strCompWireInfo = d.wiring;
  ed.devices.strCompComment = d.comment;
  AccessCompRecord(ed, QStringLiteral("Write"), text);
}

// Characters after the letter (up to four) read as a number in 900..924.
bool IsReservedNumber(const QString& word) {
  // A word such as "M900Z" fails the conversion and is not reserved, while "M0900" reads as 900
  // and is. Of "M9000" all four digits count, giving 9000, which is out of range.
  bool ok = false;
  const int n = word.mid(1, 4).toInt(&ok);
  return ok && n >= 900 && n <= 924;
}

// Code 'H' counts as free because it carries no element; CompareContactCommit itself leaves it
// behind in cells it gives up. A vertical link on either side makes the cell occupied even then.
bool CellIsFree(const typLadderCell& c) {
  return c.upLink == 0 && c.downLink == 0 && (c.code == 0 || c.code == 'H');
}

}  // namespace

// The column may equal kLadderColumns, one past the last contact cell, because the output and coil
// commits use only the row. Callers that index udtContactCells must refuse that column themselves.
// Both results are set even when the return is false.
bool EntryCursorCell(const Editor& ed, int& column, int& row) {
  column = ed.view.intCursorCol;
  row = ed.view.intRowOffset + ed.view.intCursorRow;
  return column >= 0 && column <= kLadderColumns && IsLadderRow(row);
}

// Overwrites the current record in ed.devices, so a commit has to call it before WriteCompRecord;
// afterwards it would compare the boxes with themselves. The box texts are compared exactly, so an
// added blank counts as a change.
bool CompDetailChanged(Editor& ed, const QString& text, const CompDetails& d) {
  AccessCompRecord(ed, QStringLiteral("Read"), text.trimmed().toUpper());
  const DeviceDbState& db = ed.devices;
  return db.strCompWireInfo != d.wiring || db.strCompComment != d.comment || db.strCompNickName != d.nickname;
}

// --- Contact ----------------------------------------------------------------

bool CheckContactOperand(Editor& ed, const QString& text) {
  const QString t = text.trimmed().toUpper();
  if (t.size() == 1) return Refuse(kTextUseCharacterComponentNumber);
  // An empty text gives a null character, which matches no letter and ends in the last refusal.
  const QChar l = t.isEmpty() ? QChar() : t[0];
  if (l == u'S') return ValidateOperandText(ed, t);
  if (l == u'X' || l == u'Y' || l == u'M' || l == u'T' || l == u'C') {
    // While the current operand kind is a step, S is the sole letter let through, hence its own
    // test above this one.
    if (ed.assembly.intCurOperandKind == kOpKindStep) return Refuse(kTextLegalComponentType);
    return ValidateOperandText(ed, t);
  }
  return Refuse(kTextLegalComponentTypeX);
}

// Nothing is written until the cursor column and the operand have passed. Undo is then recorded
// before the cell and the record change, since it needs their old content.
bool ContactEntryCommit(Editor& ed, const QString& textIn, const CompDetails& d) {
  const QString text = textIn.trimmed().toUpper();
  int col = 0, row = 0;
  if (text.isEmpty() || !EntryCursorCell(ed, col, row) || col >= kLadderColumns) return false;
  if (!CheckContactOperand(ed, text)) return false;

  typLadderCell& cell = ed.ladder.udtContactCells[col][row];
  bool chain = false;
  // chain ends up true just when a cell undo was recorded. It tells RecordComponentEditUndo that
  // the comment change belongs to the same OK; with the cell unchanged, the comment edit stands
  // alone.
  if (cell.component != text || cell.code != ed.view.intEntryElementCode) {
    RecordCellUndo(ed, static_cast<int16_t>(col), static_cast<int16_t>(row));
    CloseUndoGroup(ed);
    chain = true;
  }
  if (CompDetailChanged(ed, text, d)) RecordComponentEditUndo(ed, text, chain);
  cell.code = ed.view.intEntryElementCode;
  cell.component = text;
  WriteCompRecord(ed, text, d);
  // The nickname is taken from ed.devices, which WriteCompRecord has just filled from the box.
  RefreshNameLabels(ed, text, ed.devices.strCompNickName);
  int16_t cursorCell = ed.view.intCursorCell;
  SetNewCursorTo_Invert_Contact(ed, cursorCell);
  SetModified(ed);
  return true;
}

// --- Coil -------------------------------------------------------------------

QString CoilKindText(int coilKind) {
  switch (coilKind) {
    case 0: return QStringLiteral("SET");
    case 1: return QStringLiteral("RST");
    case 2: return QStringLiteral("PLS");
    case 3: return QStringLiteral("PLF");
    default: return QString();
  }
}

int16_t CoilKindOperandKind(int coilKind) {
  switch (coilKind) {
    case 0: return kOpKindSet;
    case 1: return kOpKindReset;
    // PLS and PLF share the pulse kind, and so does a number outside 0..3.
    default: return kOpKindPulse;
  }
}

// Blanks around the text are ignored but case is not: " SET " gives 0 and "set" gives -1. An empty
// text gives -1 too, as none of the four texts is empty.
int CoilKindOf(const QString& secondText) {
  const QString t = secondText.trimmed();
  for (int k = 0; k < 4; ++k)
    if (t == CoilKindText(k)) return k;
  return -1;
}

// Which devices a coil takes depends on its kind: Y and M go with all four, S with SET and RST,
// and T, C, D, V and Z with RST alone. Passing this table still leaves the number to
// ValidateOperandText.
bool CheckCoilOperand(Editor& ed, const QString& operandIn, int coilKind) {
  const QString operand = operandIn.trimmed().toUpper();
  if (operand.size() == 1) return Refuse(kTextUseCharacterComponentNumber);
  // The four refusal texts have consecutive ids in coil kind order, so PLS (2) gives 6040. The
  // clamp keeps an unknown kind of -1 on 6038.
  const int message = 6038 + std::clamp(coilKind, 0, 3);
  const QChar l = operand.isEmpty() ? QChar() : operand[0];
  if (l == u'Y' || l == u'M') return ValidateOperandText(ed, operand);
  if (l == u'S') {
    if (coilKind == 0 || coilKind == 1) return ValidateOperandText(ed, operand);
    return Refuse(message);
  }
  if (l == u'T' || l == u'C' || l == u'D' || l == u'V' || l == u'Z') {
    if (coilKind == 1) return ValidateOperandText(ed, operand);
    return Refuse(message);
  }
  return Refuse(message);
}

// The row's instruction is read here but not written: the caller must have put the chosen second
// text into the row already. savedRow is the row as it was before that, and serves both the undo
// and the release of the old device.
bool CoilEntryCommit(Editor& ed, const QString& operandIn, int coilKind, const CompDetails& d,
                     const typLadderRow& savedRow) {
  const QString operand = operandIn.trimmed().toUpper();
  int col = 0, row = 0;
  if (operand.isEmpty() || !EntryCursorCell(ed, col, row)) return false;
  typLadderRow& ocf = ed.ladder.udtOcfCells[row];
  const QString kind = ocf.instruction.trimmed();
  // Taken from the instruction in the row, not from coilKind, and set before the check so that
  // ValidateOperandText runs with it.
  ed.assembly.blnAllowSpecialDev = kind == QLatin1String("SET") || kind == QLatin1String("RST");
  if (!CheckCoilOperand(ed, operand, coilKind)) return false;
  // A true result means the device was refused, the opposite sense of the check above.
  if (CheckReadOnlySpecial(ed, operand, true)) return false;

  bool chain = false;
  // The grid row may already hold the new instruction, so the undo is built from savedRow;
  // recording the current row would bring back the half-edited state.
  if (ocf.instruction != savedRow.instruction || ocf.operand != operand) {
    RecordOcfUndoFrom(ed, static_cast<int16_t>(row), savedRow);
    CloseUndoGroup(ed);
    chain = true;
  }
  if (CompDetailChanged(ed, operand, d)) RecordComponentEditUndo(ed, operand, chain);
  ocf.operand = operand;
  WriteCompRecord(ed, operand, d);
  RefreshNameLabels(ed, operand, ed.devices.strCompNickName);
  // Comes after the new operand is stored, so that this row no longer counts as a user of the old
  // device.
  if (!savedRow.operand.isEmpty() && savedRow.operand != operand) ReleaseCompIfUnused(ed, savedRow.operand);
  ClearOldCursor(ed);
  int16_t screenRow = ed.view.intCursorRow;
  SetNewCursorTo_Invert_OCF(ed, screenRow);
  SetModified(ed);
  return true;
}

// --- Output -----------------------------------------------------------------

OutputCheck CheckOutputText(Editor& ed, const QString& text) {
  OutputCheck r;
  const QString t = text.trimmed();
  if (t.isEmpty()) return r;
  TokenizeILLine(ed, t);
  const QString w0 = ed.assembler.strTokens[0];
  const QString w1 = ed.assembler.strTokens[1];
  // Leaves the result at its defaults, so the box keeps both its tooltip and its colour.
  if (w0.startsWith(u'M') && IsReservedNumber(w0)) return r;
  // For a text such as "T0 D900" the box goes black while its old tooltip stays, and the value is
  // not checked further.
  if (w1.startsWith(u'D') && IsReservedNumber(w1)) {
    r.changed = true;
    r.red = false;
    r.message = QString();
    r.keepTooltip = true;
    return r;
  }
  QString message;
  const QChar l = w0.isEmpty() ? QChar() : w0[0];
  if (l == u'Y' || l == u'M' || l == u'S') {
    ed.assembly.blnAllowSpecialDev = true;
    if (ValidateOperandText(ed, w0) && !w1.isEmpty()) message = GetResText(kTextOutNoSettingValue);
  } else if (l == u'T' || l == u'C') {
    ed.assembly.blnAllowSpecialDev = false;
    if (ValidateOperandText(ed, w0)) {
      if (w1.isEmpty()) {
        message = GetResText(kTextOutNeedsSettingValue);
      } else if (w1.startsWith(u'K')) {
        // The width must be set before the K value is checked, and it follows the counter in the
        // first word. The same flag then picks the matching message.
        ed.assembly.blnOperand32 = IsCounter32(w0);
        ed.assembly.strFunClass.clear();
        if (!ValidateOperandText(ed, w1)) message = GetResText(ed.assembly.blnOperand32 ? kTextLegalKCounter32 : kTextLegalKTimerCounter);
      } else if (w1.startsWith(u'D')) {
        if (!ValidateOperandText(ed, w1)) message = GetResText(kTextLegalDTimerCounter);
      } else {
        // This case and the unknown device letter below also open a message box; the other
        // messages are handed back as tooltip text only.
        message = GetResText(kTextTimerCounterValue);
        ShowMessage(message, kExclamation);
      }
    }
  } else {
    message = GetResText(kTextLegalComponentYM);
    ShowMessage(message, kExclamation);
  }
  r.changed = true;
  r.message = message;
  r.red = !message.isEmpty();
  return r;
}

// The text is split twice. The first split serves the read-only checks; AssembleLine then works on
// the text with "OUT " in front, which moves the words up by one. For "T0 K10" the device is token
// 0 at first and token 1 later, with K10 as token 2.
bool OutputEntryCommit(Editor& ed, const QString& boxText, const CompDetails& d, const QString& loadedText) {
  int col = 0, row = 0;
  if (!EntryCursorCell(ed, col, row)) return false;
  TokenizeILLine(ed, boxText);
  const QString w0 = ed.assembler.strTokens[0];
  const QString w1 = ed.assembler.strTokens[1];
  if (w0.isEmpty()) return false;
  // intLastToken is the index of the last word, so 1 means a device followed by exactly one value.
  if (ed.assembler.intLastToken == 1 && CheckReadOnlySpecial(ed, w1, true)) return false;
  if (CheckReadOnlySpecial(ed, w0, true)) return false;

  AssembleLine(ed, QStringLiteral("OUT ") + boxText);
  if (ed.assembly.intAsmError != 0) {
    // An error without text ends the commit silently.
    if (!ed.assembly.strAsmError.isEmpty())
      ShowMessage(GetResText(kTextErrorCode) + QString::number(ed.assembly.intAsmError) + QStringLiteral("  ") +
                      ed.assembly.strAsmError,
                  kExclamation);
    return false;
  }
  const QString device = ed.assembler.strTokens[1];
  QString setValue = ed.assembler.strTokens[2];
  // Must run before the row is written below, as it records the row's present content.
  if (boxText != loadedText) {
    RecordOcfUndo(ed, static_cast<int16_t>(row));
    CloseUndoGroup(ed);
  }
  typLadderRow& ocf = ed.ladder.udtOcfCells[row];
  // In an output row the instruction field holds the setting value. A bit device has none, so the
  // field is emptied.
  if (IsBitDevice(device)) setValue.clear();
  ocf.operand = device;
  ocf.instruction = setValue;
  WriteCompRecord(ed, device, d);
  RefreshNameLabels(ed, device, ed.devices.strCompNickName);
  ClearOldCursor(ed);
  int16_t screenRow = ed.view.intCursorRow;
  SetNewCursorTo_Invert_OCF(ed, screenRow);
  SetModified(ed);
  return true;
}

// --- Compare contact --------------------------------------------------------

bool IsCompareOperator(const QString& text) {
  // The comparison is exact, so the caller trims and upper-cases first. The leading D marks the
  // 32-bit form, which CompareContactCommit tests for.
  static const QStringList ops{QStringLiteral("="),  QStringLiteral(">"),   QStringLiteral("<"),
                               QStringLiteral("<>"), QStringLiteral(">="),  QStringLiteral("<="),
                               QStringLiteral("D="), QStringLiteral("D>"),  QStringLiteral("D<"),
                               QStringLiteral("D<>"), QStringLiteral("D>="), QStringLiteral("D<=")};
  return ops.contains(text);
}

// "d>= d0  k5" gives "D>=", "D0" and "K5", while "D0>K5" is a single word and fails. The three
// results are left untouched on failure.
bool SplitCompareLine(const QString& line, QString& op, QString& operand1, QString& operand2) {
  const QString t = CollapseBlanks(line.trimmed().toUpper());
  const QStringList w = t.split(QLatin1Char(' '));
  if (t.isEmpty() || w.size() != 3) return false;
  op = w[0];
  operand1 = w[1];
  operand2 = w[2];
  return true;
}

// The checks come first, then the room, then the cells. newCompare tells whether a compare is
// being added at the cursor or the one standing there is edited, which decides how many cells must
// be free.
bool CompareContactCommit(Editor& ed, const QString& opIn, const QString& a, const QString& b, bool newCompare) {
  const QString op = opIn.trimmed().toUpper();
  const QString op1 = a.trimmed().toUpper();
  const QString op2 = b.trimmed().toUpper();
  if (op.isEmpty()) return false;
  if (!IsCompareOperator(op)) return Refuse(kTextErrorAppliedInstructionMnemonic, kExclamation);
  if (op1.isEmpty() || op2.isEmpty()) return Refuse(kTextInputTwoParametersComparison);
  int col = 0, row = 0;
  if (!EntryCursorCell(ed, col, row) || col >= kLadderColumns) return false;

  int width;
  QString check;
  // The 32-bit form takes five cells: the operator and two cells per operand. The head can
  // therefore stand no further right than column kLadderColumns - 5.
  if (op.startsWith(u'D')) {
    width = 5;
    if (col + 4 >= kLadderColumns) return Refuse(kTextSpaceNotEnough, kExclamation);
    ed.assembly.blnOperand32 = true;
    // The trial line has "=" whatever operator was typed. The operator has passed
    // IsCompareOperator already, so only the operands and their width remain to be assembled.
    check = QStringLiteral("DLD= ") + op1 + QLatin1Char(' ') + op2;
  } else {
    width = 3;
    ed.assembly.blnOperand32 = false;
    if (IsCounter32(op1) || IsCounter32(op2)) return Refuse(kTextCounter32, kExclamation);
    check = QStringLiteral("LD= ") + op1 + QLatin1Char(' ') + op2;
  }
  if (col + width - 1 >= kLadderColumns) return Refuse(kTextSpaceNotEnough, kExclamation);
  AssembleLine(ed, check);
  if (ed.assembly.intAsmError != 0) {
    if (!ed.assembly.strAsmError.isEmpty()) ShowMessage(ed.assembly.strAsmError, kExclamation);
    return false;
  }
  if (!CheckAppInstruction(ed, check)) return false;

  auto& cells = ed.ladder.udtContactCells;
  // Has to be read before the cells are rewritten, because the undo span and the clearing of
  // leftover cells depend on the old width.
  const bool old32 = IsCompareContact32(ed, col, row);
  // With these start values the loop below does not run and the space counts as free. That is
  // right for an edit that keeps or reduces the width; growing from three cells to five needs just
  // the two at col + 3 and col + 4.
  int freeFrom = 0, freeTo = -1;  // columns that must be free
  if (newCompare) {
    freeFrom = col, freeTo = col + width - 1;
  } else if (!old32 && width == 5) {
    freeFrom = col + 3, freeTo = col + 4;
  }
  bool allFree = true;
  for (int c = freeFrom; c <= freeTo; ++c)
    if (c >= kLadderColumns || !CellIsFree(cells[c][row])) allFree = false;

  if (allFree) {
    // An old 32-bit compare has five cells to restore even if the new one has three. At column 2
    // the marked block is then columns 2 to 6.
    const int span = old32 ? 5 : width;
    ed.ladder.intMarkRowFrom = ed.ladder.intMarkRowTo = static_cast<int16_t>(row);
    ed.ladder.intMarkColFrom = static_cast<int16_t>(col);
    ed.ladder.intMarkColTo = static_cast<int16_t>(col + span - 1);
    if (!RecordBlockOverwriteUndo(ed, QStringLiteral("O"))) return false;
  } else {
    // An edit gets here only when growing from three cells to five, so two more cells are enough.
    const int16_t n = newCompare ? static_cast<int16_t>(width) : 2;
    if (!InsertCompareContactSpace(ed, n)) return Refuse(kTextSpaceNotEnough, kExclamation);
  }

  // Going from 32 to 16 bits leaves the last two of the five cells over; they are emptied so that
  // no part of the old second operand remains.
  if (old32 && width == 3) {
    for (int c = col + 3; c <= col + 4 && c < kLadderColumns; ++c) {
      cells[c][row].code = 'H';
      cells[c][row].component.clear();
    }
  }
  cells[col][row].code = kCellCompareHead;
  cells[col][row].component = op;
  if (width == 3) {
    cells[col + 1][row].code = 183, cells[col + 1][row].component = op1;
    cells[col + 2][row].code = 184, cells[col + 2][row].component = op2;
  } else {
    // In the 32-bit form the second cell of each operand holds a single blank. "D>= D0 D10"
    // becomes "D>=", "D0", " ", "D10", " ".
    cells[col + 1][row].code = 183, cells[col + 1][row].component = op1;
    cells[col + 2][row].code = 184, cells[col + 2][row].component = QStringLiteral(" ");
    cells[col + 3][row].code = 185, cells[col + 3][row].component = op2;
    cells[col + 4][row].code = 186, cells[col + 4][row].component = QStringLiteral(" ");
  }
  int16_t cursorCell = ed.view.intCursorCell;
  SetNewCursorTo_Invert_Contact(ed, cursorCell);
  SetModified(ed);
  return true;
}
