/*
 * Converts the link table between file registers and CommRow entries, and supplies the texts of
 * its grid. ReadCommTable checks the words and decodes them into rows; StoreCommTable encodes rows
 * back, records the settings in ed.areas and raises the register unit count. Both use the same
 * device code and address conversions, so a change to one direction needs the matching change in
 * the other. CorrectCommTabSettings repairs stored settings separately and does not touch the
 * registers.
 */
#include "editor/memory/commtable.h"

#include <algorithm>

#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "protocol/hexformat.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

namespace {

// Enough for the highest file register: (7999 - 1000) / 500 + 1 = 14.
constexpr int kCommMaxUnits = 14;

int CommBaseReg(const Editor& ed) { return ed.model.intBaseR > 0 ? ed.model.intBaseR : 1000; }
// intLastR is an offset from the base, not a register number: without model values the last
// register is 1000 + 6999 = 7999.
int CommLastReg(const Editor& ed) { return CommBaseReg(ed) + (ed.model.intLastR > 0 ? ed.model.intLastR : 6999); }

// No range check here; the caller must have made sure that n lies inside regs.
int16_t CommWord(const std::vector<typFileReg>& regs, int n) { return regs[size_t(n)].value; }

// The device text of a code and number when it names a device, and for
// LINK slave data also passes the operand check.
bool CommDeviceOk(Editor& ed, int16_t code, int16_t number, bool checkOperand, QString& text) {
  // The text is set before the checks, so it may be filled although the result is false;
  // ReadCommTable then drops the whole row.
  text = CommDeviceText(code, number);
  if (text.isEmpty()) return false;
  return !checkOperand || ValidateOperandText(ed, text);
}

}  // namespace

int CommFirstFileReg(const Editor& ed) { return CommBaseReg(ed); }
int CommLastFileReg(const Editor& ed) { return CommLastReg(ed); }

int16_t CommDeviceNumber(const QString& device) { return TextToInteger(device.mid(1)); }

// The row kind matters for T and C alone; the other letters have one code for both kinds.
// Lower-case letters are accepted.
int16_t CommDeviceCode(const QString& device, bool bitRow) {
  if (device.isEmpty()) return 0;
  switch (device[0].toUpper().unicode()) {
    case 'X':
      return 1;
    case 'Y':
      return 2;
    case 'M':
      return 3;
    case 'S':
      return 4;
    case 'T':
      return bitRow ? 5 : 10;
    case 'C':
      if (bitRow) return 6;
      // C199 gives 11 and C200 gives 12, so the counter number itself selects the code.
      return CommDeviceNumber(device) < 200 ? 11 : 12;
    case 'D':
      return 13;
    default:
      return 0;
  }
}

// Undoes CommDeviceCode except for the row kind: 5 and 10 both become "T". A reader that needs Bit
// or Word has to take it from the code, as ReadCommTable does.
QString CommDeviceText(int16_t code, int16_t number) {
  QString letter;
  switch (code) {
    case 1: letter = QStringLiteral("X"); break;
    case 2: letter = QStringLiteral("Y"); break;
    case 3: letter = QStringLiteral("M"); break;
    case 4: letter = QStringLiteral("S"); break;
    case 5:
    case 10: letter = QStringLiteral("T"); break;
    case 6:
    case 11:
    case 12: letter = QStringLiteral("C"); break;
    case 13: letter = QStringLiteral("D"); break;
    default: return QString();
  }
  return letter + QString::number(number);
}

// The one extra word is the row count in front of the rows: 3 rows take 22 words.
int CommTableLength(int rows) { return rows <= 0 ? 0 : kCommRowWords * rows + 1; }

int CommTableUnits(int start, int length) {
  // An empty table counts as one word, so its start register is still covered. Start 1490 with
  // length 15 ends at 1504, which needs 504 / 500 + 1 = 2 units.
  const int last = start + std::max(length, 1) - 1;
  return std::clamp((last - 1000) / 500 + 1, 0, kCommMaxUnits);
}

QString CommAddressText(const typFileReg& reg) {
  if (reg.kind == 'H') return QStringLiteral("H") + Hex4OfInt(reg.value);
  // Through uint16_t because addresses above 32767 are held as negative values: -25536 reads as
  // 40000.
  return QString::number(static_cast<uint16_t>(reg.value));
}

bool CommTableCanGrow(const Editor& ed, int start, int length, int rows) {
  // The first row also brings the row count, so an empty table grows by 8 words and any other by
  // 7. A table of 8 words at D7990 would end at D8004 and cannot grow when D7999 is the last
  // register.
  const int grown = length == 0 ? CommTableLength(1) : length + kCommRowWords;
  return rows < kCommMaxRows && start + grown - 1 <= CommLastReg(ed);
}

QStringList CommGridHeaders(int16_t inst) {
  // Every instruction other than LINK is treated as MBUS, here and in the functions below.
  const bool mbus = inst != kCommInstLink;
  return {GetResText(kTextNumberColumn),
          GetResText(kTextCommand),
          GetResText(kTextMasterData),
          QString(),
          GetResText(kTextSlaveId),
          mbus ? GetResText(kTextSlaveDataType) : QString(),
          GetResText(mbus ? kTextSlaveDataNumber : kTextSlaveDataColumn),
          GetResText(kTextLength),
          GetResText(kTextWordBitHeading),
          QString(),
          QString()};
}

QStringList CommRowCells(const CommRow& row, int16_t inst, int number) {
  const bool mbus = inst != kCommInstLink;
  QString command;
  // The command texts have consecutive numbers, 8691 to 8693 for the codes 1 to 3; another code
  // leaves the cell empty.
  if (row.intCmd >= 1 && row.intCmd <= 3) command = GetResText(8690 + row.intCmd);
  return {QString::number(number),
          command,
          row.strMaster,
          row.intCmd == 1 ? QStringLiteral("<--") : QStringLiteral("-->"),
          QString::number(row.intSlave),
          mbus ? QString::number(row.intSlaveType) : QStringLiteral(" "),
          row.strSlaveData,
          QString::number(row.intLen),
          row.intBit != 0 ? QStringLiteral("B") : QStringLiteral("W"),
          QStringLiteral(" "),
          QString::number(row.intCmd)};
}

CommTableRead ReadCommTable(Editor& ed, const std::vector<typFileReg>& regs, int start, int16_t inst,
                            std::vector<CommRow>& rows) {
  rows.clear();
  const int base = CommBaseReg(ed);
  // Limited by the vector as well as by the model, so that a short register list is not read past
  // its end.
  const int last = std::min(CommLastReg(ed), int(regs.size()) - 1);
  if (start < base || start >= last) {
    ShowMessage(GetResText(kTextMustBeFileRegister), msgbox::Exclamation);
    return CommTableRead::NotFileRegister;
  }
  // The count is whatever the register holds, so it is checked before a row is read: first against
  // the rows the whole register range could hold (6999 / 7 = 999 for D1000 to D7999), then against
  // the room left after start. A count of 0 passes and gives Ok with no rows.
  const int n = CommWord(regs, start);
  const int span = last - base;
  if (n < 0 || n > span / kCommRowWords || start + CommTableLength(n) - 1 > last) return CommTableRead::NoTable;

  const bool link = inst == kCommInstLink;
  for (int r = 0; r < n; ++r) {
    // Row 0 starts one word after the count: with start 1000 the rows begin at 1001, 1008, 1015.
    const int w = start + 1 + kCommRowWords * r;
    CommRow row;
    row.intSlave = CommWord(regs, w);
    row.intCmd = CommWord(regs, w + 1);
    row.intLen = CommWord(regs, w + 2);
    const int16_t slaveCode = CommWord(regs, w + 5);
    bool ok = row.intSlave >= 0 && row.intSlave <= 255 && row.intCmd >= 0 && row.intCmd <= 3 && row.intLen >= 1 &&
              row.intLen <= 64 && CommDeviceOk(ed, CommWord(regs, w + 3), CommWord(regs, w + 4), false, row.strMaster);
    if (ok && link) {
      ok = CommDeviceOk(ed, slaveCode, CommWord(regs, w + 6), true, row.strSlaveData);
      // Codes 1 to 6 are the bit devices; the word devices start at 10. The slave code alone
      // decides the row kind here.
      row.intBit = slaveCode <= 6 ? 1 : 0;
    } else if (ok) {
      ok = slaveCode >= 0 && slaveCode <= 4;
      row.intSlaveType = slaveCode;
      // Coils and inputs (0 and 1) make a Bit row, higher types a Word row.
      row.intBit = slaveCode <= 1 ? 1 : 0;
      row.strSlaveData = CommAddressText(regs[size_t(w + 6)]);
    }
    // One bad row rejects the whole table, including the rows already decoded, so the caller never
    // gets part of a table.
    if (!ok) {
      rows.clear();
      ShowMessage(GetResText(kTextWrongFormat), msgbox::Exclamation);
      return CommTableRead::WrongFormat;
    }
    rows.push_back(row);
  }
  return CommTableRead::Ok;
}

void CorrectCommTabSettings(Editor& ed) {
  PlcAreaState& areas = ed.areas;
  // The corrections run in this order because the length test below uses the corrected start. A
  // start of 0 with length 8 becomes 1000 and then ends at 1007, which fits.
  if (areas.intCommTabInst != kCommInstLink && areas.intCommTabInst != kCommInstMbus) areas.intCommTabInst = kCommInstMbus;
  if (areas.intCommTabStart < 1000 || areas.intCommTabStart > 7999) {
    ShowMessage(QStringLiteral("Start address is wrong! Use D1000."), msgbox::Exclamation);
    areas.intCommTabStart = 1000;
  }
  // The last word, start + length - 1, must be a file register.
  if (areas.intCommTabStart + areas.intCommTabLen - 1 > CommLastReg(ed)) {
    ShowMessage(QStringLiteral("Over the range of File Register! Length uses 0."), msgbox::Exclamation);
    areas.intCommTabLen = 0;
  }
}

bool StoreCommTable(Editor& ed, int16_t inst, int start, const std::vector<CommRow>& rows, bool changed) {
  PlcAreaState& areas = ed.areas;
  const int length = CommTableLength(int(rows.size()));
  if (length == 0) {
    // Without rows just the settings change; the words of an earlier table stay in the registers.
    areas.intCommTabUsed = 0;
    areas.intCommTabInst = inst;
    areas.intCommTabStart = static_cast<int16_t>(start);
    areas.intCommTabLen = 0;
  } else {
    // Tested before the first write, so a refusal leaves settings and registers as they were. The
    // number in the message is the first register after the table. More than 255 rows give the
    // same message.
    if (start < CommBaseReg(ed) || start + length - 1 > CommLastReg(ed) || int(rows.size()) > kCommMaxRows) {
      ShowMessage(GetResText(kTextOverMaxFileRegister) + QStringLiteral("(D") + QString::number(start + length) + u')',
                  msgbox::Exclamation);
      return false;
    }
    areas.intCommTabUsed = 1;
    areas.intCommTabInst = inst;
    areas.intCommTabStart = static_cast<int16_t>(start);
    areas.intCommTabLen = static_cast<int16_t>(length);
    const int units = CommTableUnits(start, length);
    if (ed.project.intFileRegUnits < units) ed.project.intFileRegUnits = static_cast<int16_t>(units);

    auto& regs = ed.project.FileRegs;
    regs[size_t(start)].value = static_cast<int16_t>(rows.size());
    const bool link = inst == kCommInstLink;
    for (size_t r = 0; r < rows.size(); ++r) {
      const CommRow& row = rows[r];
      // Must match the row position in ReadCommTable. Two rows at D1000 take D1001 to D1007 and
      // D1008 to D1014.
      const size_t w = size_t(start) + 1 + kCommRowWords * r;
      const bool bit = row.intBit != 0;
      regs[w].value = row.intSlave;
      regs[w + 1].value = row.intCmd;
      regs[w + 2].value = row.intLen;
      // The row kind goes into the code: T5 is stored as 5 in a Bit row and as 10 in a Word row.
      regs[w + 3].value = CommDeviceCode(row.strMaster, bit);
      regs[w + 4].value = CommDeviceNumber(row.strMaster);
      if (link) {
        regs[w + 5].value = CommDeviceCode(row.strSlaveData, bit);
        regs[w + 6].value = CommDeviceNumber(row.strSlaveData);
      } else {
        regs[w + 5].value = row.intSlaveType;
        const QString address = row.strSlaveData.trimmed().toUpper();
        const bool hex = address.startsWith(u'H');
        const uint32_t value = hex ? address.mid(1).toUInt(nullptr, 16) : address.toUInt();
        // The kind keeps the way the address was typed, and CommAddressText uses it to give the
        // same form back. "H9C40" is stored as -25536 with kind 'H', "40000" as the same value
        // with kind 'D'. Text that is not a number gives 0.
        regs[w + 6].kind = hex ? 'H' : 'D';
        regs[w + 6].value = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
      }
    }
  }
  // The registers are rewritten in either case; the caller decides whether that counts as a change
  // to the project.
  if (changed) ed.doc.blnModified = true;
  return true;
}
