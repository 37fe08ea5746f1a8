/*
 * Rebuilds the table of devices a ladder uses, when it is flagged as stale. The scan clears the
 * old marks, goes through the contact cells and then through the output cells, and stops early at
 * an instruction it cannot read. Two kinds of mark are kept: the record of a device, and arrays
 * that tell in which width or number format a word is used. An application instruction is
 * therefore walked twice, first token by token for the records, then along its source and
 * destination operand lists for the word marks, spans and implied special devices.
 */
#include "editor/instructions/usedscan.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/funtable.h"
#include "editor/instructions/tokentests.h"
#include "editor/core/messages.h"
#include "editor/core/roles.h"
#include "editor/core/shorttexthash.h"
#include "editor/core/textids.h"
#include "editor/instructions/roles.h"
#include "platform/vb.h"

namespace {

constexpr int kCompareFunction = FunctionNumber("LD=");  // the compare-contact family

// Sets one mark; an index outside the array changes nothing.
void Mark(MarkArray& marks, int64_t index) {
  if (index >= 0 && index < static_cast<int64_t>(marks.size())) marks[static_cast<size_t>(index)] = true;
}

void MarkIfFree(Editor& ed, const QString& device) { MarkCompUsedIfFree(ed, device); }

// A special register marked used as 16-bit or 32-bit (D9000 + n).
void MarkSpecial16(Editor& ed, int n) {
  // The record goes by the full name and the array by the offset: n = 149 marks D9149 and index
  // 149.
  MarkIfFree(ed, QStringLiteral("D%1").arg(9000 + n));
  Mark(ed.devices.blnUsedDSpecial16, n);
}
void MarkSpecial32(Editor& ed, int n) {
  MarkIfFree(ed, QStringLiteral("D%1").arg(9000 + n));
  Mark(ed.devices.blnUsedDSpecial32, n);
}

void MarkDevices(Editor& ed, std::initializer_list<const char*> devices) {
  for (const char* d : devices) MarkIfFree(ed, QString::fromLatin1(d));
}

// The position-output specials of the pulse instructions (span code 22).
void MarkPulseOutputSpecials(Editor& ed, const QStringList& tokens, int fn) {
  // Position of the pulse output among the operands; 0 stands for an instruction not listed below
  // and makes t 0.
  int outputOperand = 0;
  if (fn == FunctionNumber("PLSY") || fn == FunctionNumber("DRVI") || fn == FunctionNumber("DRVA")) outputOperand = 3;
  else if (fn == FunctionNumber("PLSR") || fn == FunctionNumber("ZRN")) outputOperand = 4;
  else if (fn == FunctionNumber("PLSV")) outputOperand = 2;
  // Y numbers read as octal; a missing operand reads as an empty token and gives 0.
  const int t = outputOperand ? static_cast<int>(TokenNumber(TokenAt(tokens, outputOperand))) : 0;
  // D9136 is a total shared by outputs 0 and 1, which model KY1 does not have.
  if (ed.model.lngPlcType != kModelKY1 && t < 2) MarkSpecial32(ed, 136);
  // Each output has its own register pair, so the step is two: Y0 has D9140, Y1 D9142, up to D9146
  // for Y3.
  if (t >= 0 && t <= 3) MarkSpecial32(ed, 140 + 2 * t);
  if (fn == FunctionNumber("ZRN") || fn == FunctionNumber("DRVI") || fn == FunctionNumber("DRVA")) {
    MarkSpecial16(ed, 149);
    MarkSpecial32(ed, 150);
    MarkSpecial16(ed, 152);
  }
  // Depends on the order of the function table: a new entry numbered between ZRN and DRVA would
  // get these flags too.
  if (fn >= FunctionNumber("ZRN") && fn <= FunctionNumber("DRVA") && t >= 0 && t <= 3) {
    MarkIfFree(ed, QStringLiteral("M%1").arg(9145 + t));
    MarkIfFree(ed, QStringLiteral("M%1").arg(9149 + t));
  }
  // ZRN also takes a second output four above the pulse output: Y4 for Y0, Y7 for Y3.
  if (fn == FunctionNumber("ZRN") && t >= 0 && t <= 3) MarkIfFree(ed, QStringLiteral("Y%1").arg(4 + t));
}

// The specials of DVIT (span code 29).
void MarkInterruptPositionSpecials(Editor& ed, const QStringList& tokens) {
  const int t = static_cast<int>(TokenNumber(TokenAt(tokens, 3)));
  MarkIfFree(ed, QStringLiteral("M%1").arg(9141 + t));
  if (t >= 0 && t <= 3) {
    MarkIfFree(ed, QStringLiteral("M%1").arg(9145 + t));
    MarkIfFree(ed, QStringLiteral("M%1").arg(9149 + t));
    MarkSpecial32(ed, 140 + 2 * t);
  }
  MarkSpecial16(ed, 149);
  MarkSpecial32(ed, 150);
  MarkSpecial16(ed, 152);
}

// LIR / LIA with a constant channel: the outputs and specials of the channel
// pair it drives.
void MarkInterpolationSpecials(Editor& ed, double channel) {
  // Every constant other than 1 falls to the first pair of outputs below.
  if (channel == 1) {
    MarkDevices(ed, {"Y2", "Y3", "Y6", "Y7", "M9147", "M9148", "M9151", "M9152", "D9144", "D9146"});
    // MarkDevices has set just the records, so the 32-bit use of the two registers is noted
    // separately.
    Mark(ed.devices.blnUsedDSpecial32, 144);
    Mark(ed.devices.blnUsedDSpecial32, 146);
  } else {
    MarkDevices(ed, {"Y0", "Y1", "Y4", "Y5", "M9145", "M9146", "M9149", "M9150", "D9140", "D9142"});
    Mark(ed.devices.blnUsedDSpecial32, 140);
    Mark(ed.devices.blnUsedDSpecial32, 142);
  }
}

// vb::Val of an entry of an operand list; its digits (nearly every entry)
// read where they stand, as Val reads plain digits.
double EntryValue(QStringView entry) {
  // Fifteen digits stay below 2^53, so the conversion to double is exact.
  if (const std::optional<int64_t> whole = PlainDigits(entry, 15)) return static_cast<double>(*whole);
  return vb::Val(entry.toString());
}

// None means the cell names no device, Marked that its marks were set, PassedOver that its text
// was met before and nothing was done.
enum class CellMark { None, Marked, PassedOver };
CellMark MarkContactCell(Editor& ed, int column, int row, std::unordered_set<QString, ShortTextHash>* marked);

}  // namespace

// Returns at once unless the table is stale. Contacts come before outputs, and the stale flag is
// cleared even when a broken instruction ends the scan, so callers learn of the failure from
// intScanResult.
void RebuildUsedComps(Editor& ed) {
  if (!ed.devices.blnRebuildUsedComps) return;
  // Must be reset before the scan, as the output loop below stops on a negative value.
  ed.checks.intScanResult = 0;
  ClearAllCompUsedFlags(ed);
  const QString status = GetResText(kTextCreatingTable);
  ShowStatusText(ed, status, 1);

  // Keeps a wrong length from leading past the grid; a negative one scans nothing.
  const int rows = std::clamp<int>(ed.ladder.intLadderLength, 0, kLadderRows);
  // A mark leaves the records of a device as a second mark of the same text
  // would find them, so a contact text met again is passed over. The last
  // contact is marked in any case: the texts read back from the records are
  // then those a mark of every cell leaves behind.
  std::unordered_set<QString, ShortTextHash> marked;
  const QString* skipped = nullptr;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < kLadderColumns; ++column) {
      const CellMark m = MarkContactCell(ed, column, row, &marked);
      // A real mark after a skipped one makes the skipped one obsolete, so after the loops skipped
      // is set only if the last device contact was passed over.
      if (m == CellMark::Marked) skipped = nullptr;
      if (m == CellMark::PassedOver) skipped = &ed.ladder.udtContactCells[column][row].component;
    }
  if (skipped) MarkCompUsed(ed, *skipped);

  // Rounded up, so at most ten progress texts appear: 20 rows give 2, 25 rows give 3 and end at
  // 80%. Zero rows give a step of 0, but then the loop with the division does not run.
  const int step = (rows + 9) / 10;
  for (int row = 0; row < rows; ++row) {
    if (row % step == 0) ShowStatusText(ed, status + u' ' + QString::number(row / step) + QStringLiteral("0%"), 1);
    MarkOutputCellUsed(ed, row);
    // The rows after a broken instruction stay unmarked.
    if (ed.checks.intScanResult < 0) break;
  }
  ed.devices.blnRebuildUsedComps = false;
}

namespace {

// PassedOver when the cell's device text is one of those already marked;
// marked collects the texts of plain contacts.
CellMark MarkContactCell(Editor& ed, int column, int row, std::unordered_set<QString, ShortTextHash>* marked) {
  if (!IsLadderCell(column, row)) return CellMark::None;
  const QString text = ed.ladder.udtContactCells[column][row].component;
  // Empty cells, and the blank cells of a compare contact, name no device.
  if (text.trimmed().isEmpty()) return CellMark::None;
  // No column has this number, so an unfilled head cannot be taken for the first cell.
  int16_t head = -1;
  if (ed.model.blnCompareContact &&
      ed.roles.compareContacts &&
      ed.roles.compareContacts->CompareContactHead(static_cast<int16_t>(column), static_cast<int16_t>(row), head)) {
    // The head cell marks the operands of the whole contact; the other cells mark just their own
    // text.
    if (head == column) {
      const bool fun32 = ed.roles.compareContacts->IsCompareContact32(head, static_cast<int16_t>(row));
      MarkCompareOperands(ed, ed.roles.compareContacts->CompareContactText(head, static_cast<int16_t>(row)), fun32);
    } else {
      MarkCompUsed(ed, text);
    }
    // Compare cells return before the set is used. The same head text can stand before different
    // operands in another contact, so it must not count as already done.
    return CellMark::Marked;
  }
  // insert reports false when the text was already there.
  if (marked && !marked->insert(text).second) return CellMark::PassedOver;
  MarkCompUsed(ed, text);
  return CellMark::Marked;
}

}  // namespace

// The text is split so that the mnemonic is token 0 and its operands start at 1, as the operand
// list counts them: D= D0 D10 gives D0 as operand 1.
void MarkCompareOperands(Editor& ed, const QString& text, bool fun32) {
  MarkOperandList(ed, text.split(u' '), GetSourceOperandList(ed, kCompareFunction), fun32, kCompareFunction);
}

void MarkOutputCellUsed(Editor& ed, int row) {
  if (!IsLadderRow(row)) return;
  // A copy of the cell, which the reference text below points into.
  const typLadderRow cell = ed.ladder.udtOcfCells[row];
  if (cell.code == 'O') {
    const bool c32 = IsCounter32(cell.operand);
    if (!cell.operand.isEmpty()) {
      MarkCompUsed(ed, cell.operand);
      // A high-speed counter occupies its counting inputs without naming them in the ladder: C235
      // also uses X0.
      if (c32) MarkHighSpeedCounterInputs(ed, cell.operand);
    }
    // The setting register of a 32-bit counter is a 32-bit pair.
    if (!cell.instruction.isEmpty() && IsDeviceToken(cell.instruction)) {
      MarkCompUsed(ed, cell.instruction);
      MarkOperandUsed(ed, c32, cell.instruction, 1, kFloatPlain);
    }
    return;
  }
  if (cell.code != 'U') return;
  const QString& text = cell.instruction;
  // Labels have to be caught first; they are no instructions and would fail in the two walks
  // below.
  if (IsPointerLabel(text)) {
    MarkCompUsed(ed, text);
    if (IsInputInterruptPointer(text)) MarkInterruptInput(ed, text);
    return;
  }
  // These four keep their device in the operand field, while other boxes hold the whole line in
  // the instruction field.
  if (text != u"SET" && text != u"RST" && text != u"PLS" && text != u"PLF") {
    // Sets the device records first; the list walk then adds word marks and fills in only records
    // that are still free.
    Set_blnUsing_Comp_Function(ed, row);
    MarkInstructionOperandLists(ed, text);
    return;
  }
  if (!cell.operand.isEmpty()) {
    MarkCompUsed(ed, cell.operand);
    MarkOperandUsed(ed, IsCounter32(cell.operand), cell.operand, 1, kFloatPlain);
  }
}

void MarkInterruptInput(Editor& ed, const QString& text) {
  const auto n = static_cast<int64_t>(vb::Val(text.mid(1, 4)));
  // The hundreds digit is the input number: I501 gives 501 / 100 = 5, so X5.
  MarkCompUsed(ed, QStringLiteral("X") + QString::number(n / 100));
}

void MarkHighSpeedCounterInputs(Editor& ed, const QString& text) {
  const auto n = static_cast<int>(vb::Val(text.mid(1, 4)));
  if (n >= 235 && n <= 240) {
    // C235 to C240 count on one input each, in order: C237 uses X2.
    MarkCompUsed(ed, QStringLiteral("X") + QString::number(n - 235));
    return;
  }
  // Inputs of the two-phase and multi-input counters C241..C255, as octal X
  // numbers 0..7.
  const char* inputs = nullptr;
  switch (n) {
    case 241: case 246: case 251: inputs = "01"; break;
    case 242: inputs = "23"; break;
    case 243: inputs = "45"; break;
    case 244: inputs = "016"; break;
    case 245: inputs = "237"; break;
    case 247: case 252: inputs = "012"; break;
    case 248: case 253: inputs = "345"; break;
    case 249: case 254: inputs = "0126"; break;
    case 250: case 255: inputs = "3457"; break;
    // Other counters have no fixed inputs.
    default: return;
  }
  for (const char* x = inputs; *x; ++x) MarkCompUsed(ed, QStringLiteral("X") + QLatin1Char(*x));
}

// True for the result of the 16-bit multiplication, which is 32 bits wide although the instruction
// is not. DMUL does not match, as its first three letters are DMU.
bool IsMulProductOperand(const QStringList& tokens, int i) {
  return i == 3 && !tokens.isEmpty() && tokens[0].left(3) == u"MUL";
}

void MarkIndexRegisterUsed(Editor& ed, const QString& text) {
  MarkCompUsed(ed, text);
  const bool z = text.startsWith(u'Z');
  if (!z && !text.startsWith(u'V')) return;
  // The last character is the register number, so a single digit is assumed.
  const auto r = static_cast<int>(vb::Val(text.right(1)));
  // Index registers are also special registers, interleaved from D9180: Z1 is D9182, V1 is D9183.
  MarkCompUsed(ed, QStringLiteral("D") + QString::number((z ? 9180 : 9181) + 2 * r));
}

// Marks the records of the devices written in a box, token by token. Spans are not followed here,
// except for the bits of a group such as K4X10. On a token that is too short it sets intScanResult
// to -1, and RebuildUsedComps stops there.
void Set_blnUsing_Comp_Function(Editor& ed, int row) {
  if (!IsLadderRow(row)) return;
  const QString text = ed.ladder.udtOcfCells[row].instruction;
  if (text == u"CMT") return;
  TokenizeILLine(ed, text);
  // A comment line keeps the tokens of the line before: nothing to mark.
  if (ed.assembler.strTokens[0] == u"CMT") return;

  const int last = std::clamp<int>(ed.assembler.intLastToken, 0, kTokenCount - 1);
  // Copied out of the shared assembler state, so the walk does not depend on it staying unchanged.
  QStringList tokens;
  for (int i = 0; i <= last; ++i) tokens.append(ed.assembler.strTokens[i]);
  const QString mnemonic = tokens[0];
  const bool fun32 = IsDoubleWordMnemonic(ed, mnemonic);

  for (int i = 1; i <= last; ++i) {
    if (i == 1 && mnemonic == u"ASC") continue;  // its text operand
    const QString token = tokens[i];
    // The index test below reads the last but one character, so at least two are needed; a lone
    // letter such as D means the line is damaged.
    if (token.size() < 2) {
      ed.checks.intScanResult = -1;
      ShowErrorAndTrace(ed, QStringLiteral("Maybe File was broken! (Set_blnUsing_Comp_Function, Y=") +
                               QString::number(row) + u' ' + text + u')');
      return;
    }
    const QChar first = token.at(0);
    // True for D10Z2, and also for a bare Z2, which is why the V and Z branch below does not look
    // at it.
    const bool indexed = token.at(token.size() - 2) == u'V' || token.at(token.size() - 2) == u'Z';
    if (QStringLiteral("XYMSTCD").contains(first)) {
      QString device = token;
      if (indexed) {
        const QString reg = token.right(2);
        MarkIndexRegisterUsed(ed, reg);
        // The index register is marked in the width of the instruction it serves.
        MarkOperandUsed(ed, fun32, reg, 1, kFloatPlain);
        device.chop(2);
      }
      MarkCompUsed(ed, device);
      // Corrects the width for this one operand: in MUL D0 D2 D4 the product fills the pair D4/D5.
      if (IsMulProductOperand(tokens, i)) MarkOperandUsed(ed, true, token, 1, kFloatPlain);
    } else if (first == u'V' || first == u'Z') {
      MarkIndexRegisterUsed(ed, token);
      MarkOperandUsed(ed, IsMulProductOperand(tokens, i) || fun32, token, 1, kFloatPlain);
    } else if (first == u'P') {
      MarkCompUsed(ed, token);
    } else if (first == u'K' && token.size() >= 3 && QStringLiteral("XYMS").contains(token.at(2)) &&
               token.at(1) >= u'1' && token.at(1) <= u'8') {
      // Each group digit stands for four bits, so K4 covers sixteen devices.
      const int digits = token.at(1).digitValue();
      if (indexed) {
        const QString reg = token.right(2);
        MarkIndexRegisterUsed(ed, reg);
        MarkOperandUsed(ed, fun32, reg, 1, kFloatPlain);
        if (token.size() < 4) {
          ReportUnexpectedError(ed, QStringLiteral("File was broken! (") + text + u')');
          return;
        }
        // Drops the two characters of the prefix and the two of the suffix: K4X10V1 has seven, and
        // the three from position 2 are X10. Just this base device is marked.
        MarkCompUsed(ed, token.mid(2, token.size() - 4));
      } else {
        QString letter;
        int16_t b = 0;
        if (!ParseComponent(token.mid(2), letter, b)) continue;
        const bool octal = letter == u"X" || letter == u"Y";
        // Counts in plain numbers and writes X and Y back in octal: K4X10 runs from 8 to 23, which
        // is X10 to X27.
        for (int n = b; n <= b + 4 * digits - 1; ++n)
          MarkCompUsed(ed, letter + (octal ? vb::Oct(n) : QString::number(n)));
      }
    }
  }
}

void MarkInstructionOperandLists(Editor& ed, const QString& text) {
  // A digit in second place means a label such as P10, which has no operand lists.
  if (text.isEmpty() || IsDigitChar(text.mid(1, 1))) return;
  const QStringList tokens = CheckTokens(text);
  const int16_t fn = GetFunctionNumber(ed, tokens.value(0));
  if (fn < 0) return;
  // Left behind by the look-up just made, so it is read before another look-up can replace it.
  const bool fun32 = ed.assembler.blnFun32;
  MarkOperandList(ed, tokens, GetSourceOperandList(ed, fn), fun32, fn);
  MarkOperandList(ed, tokens, GetDestOperandList(ed, fn), fun32, fn);
}

// Walks a comma-separated list in step with the operands: the first entry belongs to token 1, the
// second to token 2. An entry starting with a letter names a special device the instruction
// implies, 0 skips the operand, and another number is the span code that tells how many devices
// are covered. Sets the word marks and the records behind the first device.
void MarkOperandList(Editor& ed, const QStringList& tokens, const QString& list, bool fun32, int fn) {
  // The counter compared by a high-speed instruction brings its inputs with it; this comes before
  // the empty-list return so that it does not depend on the list.
  if ((fn == FunctionNumber("HSCS") || fn == FunctionNumber("HSCR")) && IsCounter32(TokenAt(tokens, 2))) MarkHighSpeedCounterInputs(ed, TokenAt(tokens, 2));
  if (fn == FunctionNumber("HSZ") && IsCounter32(TokenAt(tokens, 3))) MarkHighSpeedCounterInputs(ed, TokenAt(tokens, 3));
  if (list.isEmpty()) return;

  // The list's entries are read where they stand, without a list of texts
  // made for them: the scan reads the lists of every instruction.
  int k = -1;
  for (const QStringView entry : QStringView(list).tokenize(u',')) {
    // Counted before the entries are sorted out, so empty, implied and 0 entries take up a
    // position as well.
    const int p = ++k + 1;
    if (entry.isEmpty()) continue;
    if (entry.at(0) >= u'A') {
      MarkIfFree(ed, entry.toString());  // an implied special device
      continue;
    }
    if (entry == u"0") continue;
    // The line has fewer operands than the list, so nothing is left to pair.
    if (p >= tokens.size()) return;
    const int16_t kind = OperandFloatKind(fn, p);
    const QString op = tokens[p];

    if (HasIndexSuffix(op)) {
      if (op.size() < 3) return;
      // With an index the span is not followed: D10Z2 marks D10 and then Z2, one device each, and
      // the number format applies to D10 alone.
      MarkOperandUsed(ed, fun32, op.left(op.size() - 2), 1, kind);
      MarkOperandUsed(ed, fun32, op.right(2), 1, kFloatPlain);
      continue;
    }
    if (IsKHConstant(op)) {
      // The channel is the second operand; it is a constant, so its devices have to be marked
      // before the constant is skipped.
      if ((fn == FunctionNumber("LIR") || fn == FunctionNumber("LIA")) && p == 2) MarkInterpolationSpecials(ed, TokenNumber(op));
      continue;
    }

    const auto code = static_cast<int16_t>(EntryValue(entry));
    if (code == 22) MarkPulseOutputSpecials(ed, tokens, fn);
    if (code == 29) MarkInterruptPositionSpecials(ed, tokens);

    QString device = IsBitGroupOperand(op) ? op.mid(2) : op;
    if (fn == FunctionNumber("MUL") && p == 3) {
      // DMUL D10 D12 D14 has a count of 4, which marks the pairs at D14 and D16. The 16-bit
      // product was already marked during the token walk.
      if (fun32) MarkOperandUsed(ed, true, device, 4, kFloatPlain);  // the 64-bit product as two pairs
      return;
    }
    if (fn == FunctionNumber("HSZ")) {
      if (device == u"M9130") MarkSpecial16(ed, 130);
      if (device == u"M9132") MarkSpecial16(ed, 131);
    }
    // Changes the local copy, so the entries after this one are read as 16-bit too.
    if (fn == FunctionNumber("SER") && p == 4 && fun32) fun32 = false;  // the count of SER is one word
    if (fn == FunctionNumber("RS") && ed.model.lngPlcType != kModelKW) MarkIfFree(ed, QStringLiteral("M9124"));
    if (fn == FunctionNumber("HOUR") && code == 37) {
      // HOUR: the hour counter (a pair in the 32-bit form), then the word of
      // the current seconds behind it.
      MarkOperandUsed(ed, fun32, device, 1, kFloatPlain);
      device = NextDeviceName(device);
      // A pair takes up two registers, so for DHOUR the seconds follow two steps on: D600 leads to
      // D602, while HOUR goes from D500 to D501.
      if (fun32) device = NextDeviceName(device);
      MarkOperandUsed(ed, false, device, 1, kFloatPlain);
      return;
    }

    const int16_t n = GetOperandSpan(ed, tokens, p, code, false, fun32);
    MarkOperandUsed(ed, fun32, device, n, kind);
    // The first device was marked token by token; of 32-bit D pairs only the
    // low words get their records marked.
    const bool pairs = fun32 && device.startsWith(u'D');
    // The loop counts registers. For pairs i moves twice per turn: with n = 4 from D10 the first
    // turn marks D12, and the second reaches i = 5 and stops. With n = 2 nothing more is marked.
    // Other operands get a record for each device up to n.
    for (int i = 2; i <= n; ++i) {
      if (pairs) {
        device = NextDeviceName(device);
        ++i;
        if (i > n) break;
      }
      device = NextDeviceName(device);
      MarkIfFree(ed, device);
    }
  }
}

int16_t OperandFloatKind(int fn, int p) {
  // Tested first, because both numbers lie inside the floating-point block and would otherwise
  // come out as kFloatIeee.
  if ((fn == FunctionNumber("EBCD") && p == 2) || (fn == FunctionNumber("EBIN") && p == 1)) return kFloatDecimal;
  // The floating-point block runs from ECMP to function number 139 (free
  // numbers included); INT in it reads a float and writes an integer. FLT
  // writes a float.
  constexpr int kFloatBlockLast = 139;
  if (fn >= FunctionNumber("ECMP") && fn <= kFloatBlockLast && fn != FunctionNumber("INT")) return kFloatIeee;
  // FLT lies outside the block and INT was left out of it above, so their one float operand each
  // is named here.
  if ((fn == FunctionNumber("FLT") && p == 2) || (fn == FunctionNumber("INT") && p == 1)) return kFloatIeee;
  return kFloatPlain;
}

// Sets the word marks only, not the device records, apart from the V half of a 32-bit Z. A count
// above 1 matters for ordinary D registers alone; other letters mark a single device. Bit devices
// pass through without effect.
void MarkOperandUsed(Editor& ed, bool fun32, const QString& text, int count, int16_t kind) {
  if (text.isEmpty()) return;
  DeviceDbState& db = ed.devices;
  const QChar letter = text.at(0);
  const int number = DeviceNumberOf(text);
  if (letter == u'D') {
    if (number >= 9000) {
      // Special registers have arrays of their own, indexed from 0 and ending at 255; the number
      // format is not recorded for them.
      const int n = number - 9000;
      if (n > 255) return;
      Mark(fun32 ? db.blnUsedDSpecial32 : db.blnUsedDSpecial16, n);
      return;
    }
    const int64_t last = static_cast<int64_t>(number) + count - 1;
    for (int64_t i = number; i <= last;) {
      // Ends a run that goes beyond the register array: ten words from D8190 mark what exists and
      // stop.
      if (i >= static_cast<int64_t>(db.blnUsedD16.size())) break;
      if (fun32) {
        Mark(db.blnUsedD32, i);
        if (kind == kFloatDecimal) {
          Mark(db.blnUsedDKind5, i);
          // Kind5 means a float of either format, and Real in addition that it is the decimal one.
          Mark(db.blnUsedDReal, i);
        } else if (kind == kFloatIeee) {
          Mark(db.blnUsedDKind5, i);
        }
        i += 2;
      } else if (kind == kFloatIeee) {
        // A float takes two registers even if the instruction is 16-bit, as the result of FLT
        // does, so it is marked as a pair.
        Mark(db.blnUsedD32, i);
        Mark(db.blnUsedDKind5, i);
        i += 2;
      } else {
        Mark(db.blnUsedD16, i);
        i += 1;
      }
    }
  } else if (letter == u'T') {
    // Timers and counters have a mark for 32-bit use only, so a 16-bit use sets nothing here.
    if (number <= 255 && fun32) Mark(db.blnUsedT32, number);
  } else if (letter == u'C') {
    if (number <= 200 && fun32) Mark(db.blnUsedC32, number);
  } else if (letter == u'Z') {
    // Offset of Zn behind D9000: Z1 has 182, and V1 follows at 183.
    const int n = 180 + 2 * number;
    if (fun32) {
      // A 32-bit index uses Zn with Vn as its other half, so the V record is marked although the
      // text does not name it.
      if (number >= 0 && number < static_cast<int>(db.udtCompV.size())) db.udtCompV[number].used = -1;
      Mark(db.blnUsedDSpecial32, n);
    } else {
      Mark(db.blnUsedDSpecial16, n);
    }
  } else if (letter == u'V') {
    // V is marked as a single word whatever the instruction width, because the pair starts at Z.
    Mark(db.blnUsedDSpecial16, 181 + 2 * number);
  }
}
