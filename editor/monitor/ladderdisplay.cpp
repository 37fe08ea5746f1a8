/*
 * Shows live PLC values on the visible ladder rows in two passes. The marking pass walks the rows,
 * marks the image bytes their devices need and stores an operand record for each compare operand
 * and instruction operand. The repaint pass walks the same rows and sets captions, colours and
 * pictures from the image and those records. The records are indexed by screen row, not grid row,
 * so marking has to run again after the visible rows change and before the next repaint. Plain
 * contacts and coils have no record; their text is parsed again on each repaint.
 */
#include "editor/monitor/ladderdisplay.h"

#include <QStringList>
#include <initializer_list>
#include <optional>

#include "editor/comm/plcimage.h"
#include "editor/core/asmstate.h"
#include "editor/core/comparecontact.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/startup_state.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorstate.h"
#include "protocol/operandletter.h"
#include "protocol/plcimagemap.h"

namespace {

// Added to the address of a contact byte, this gives the byte holding its force bits: the bitmap
// mirrors the bit areas from image address 0 on.
constexpr int kForceMapOffset = plcmap::kForceBitmap.first;
// Added to the contact area of a timer or counter, this gives the area of its coil bits. The force
// bitmap goes with the contact address, so force look-ups must use the base before this is added.
constexpr int kCoilAreaOffset = plcmap::kCoilBitsOffset;

int32_t Colour(const Editor& ed, int index) { return ed.start.lngColorValues[size_t(index)]; }

bool IsContactCode(int code) { return code == 'A' || code == 'B' || code == 'P' || code == 'F' || code == 'S'; }

// The grid row on a screen row (after choosing its pane), or -1.
int GridRow(Editor& ed, int screenRow) {
  int16_t r = static_cast<int16_t>(screenRow);
  // The pane has to be chosen before intRowOffset is read. ShowContactCell and the compare
  // functions read the same offset later in the loop, so a row's GridRow call must come before its
  // cells are painted.
  SelectPaneForRow(ed, r);
  const int row = ed.view.intRowOffset + screenRow;
  return row >= 0 && row < kLadderRows ? row : -1;
}

// The place of device n in a class of the image map, or none.
std::optional<plcmap::Location> Place(std::optional<plcmap::DeviceClass> cls, int n) {
  if (!cls) return std::nullopt;
  return plcmap::Locate(*cls, n);
}

// The word address of a register D0..D8191 or D9000..D9255, or -1.
int DRegisterAddr(int n) {
  const auto at = Place(plcmap::ValueClass('D', n), n);
  return at ? at->address : -1;
}

// The bit area of a bit device letter with its number (M9000 up in the
// special-relay area, the number counted from 9000), or false.
bool BitDevice(const QString& letter, int n, int& base, int& number) {
  number = n;
  const auto cls = plcmap::ContactClass(MapLetter(letter), n);
  if (!cls) return false;
  const plcmap::ClassLayout& layout = plcmap::Layout(*cls);
  base = layout.area.first;
  number = n - layout.firstNumber;
  return true;
}

// Whether base is the first byte of one of the areas.
bool StartsArea(int base, std::initializer_list<plcmap::Area> areas) {
  // Compares with the exact first byte, so the base has to come straight from BitDevice with no
  // offset added.
  for (const plcmap::Area& a : areas)
    if (a.first == base) return true;
  return false;
}

bool ParseDevice(const QString& text, QString& letter, int& n) {
  int16_t number = 0;
  if (!ParseComponent(text, letter, number)) return false;
  n = number;
  return true;
}

// T and C current values: the address and width, or -1.
int TcValueAddr(const QString& letter, int n, int& bytes) {
  // Set before the checks, so a caller has a width of 2 even when the result is -1.
  bytes = 2;
  if (letter != u"T" && letter != u"C") return -1;
  const auto at = Place(plcmap::ValueClass(MapLetter(letter), n), n);
  if (!at) return -1;
  bytes = at->width;
  return at->address;
}

// A look-up of the instruction tables that leaves no assembler error
// behind (the monitor only asks, it assembles nothing).
template <typename F>
auto KeepingAsmError(Editor& ed, F f) {
  const int16_t err = ed.assembly.intAsmError;
  const QString text = ed.assembly.strAsmError;
  const auto result = f();
  ed.assembly.intAsmError = err;
  ed.assembly.strAsmError = text;
  return result;
}

int FunctionNumber(Editor& ed, const QString& mnemonic) {
  return KeepingAsmError(ed, [&] { return int(GetFunctionNumber(ed, mnemonic)); });
}

bool DoubleWordMnemonic(Editor& ed, const QString& mnemonic) {
  return KeepingAsmError(ed, [&] { return IsDoubleWordMnemonic(ed, mnemonic); });
}

}  // namespace

// --- Marking ------------------------------------------------------------------

void MarkContactDevice(Editor& ed, const QString& text) {
  QString letter;
  int n = 0, base = 0, number = 0;
  if (!ParseDevice(text, letter, n) || !BitDevice(letter, n, base, number)) return;
  // One byte holds eight devices: M9013 has number 13 in its area and so needs byte base + 1.
  MarkImageBytes(ed, base + number / 8, 1);
}

// Marks the coil state rather than the contact state: timers and counters have separate coil bits,
// while the other bit devices use the same byte for both. A D register has no bit here and needs
// its two value bytes.
void MarkCoilDevice(Editor& ed, const QString& text) {
  QString letter;
  int n = 0;
  if (!ParseDevice(text, letter, n)) return;
  if (letter == u"D") {
    const int a = DRegisterAddr(n);
    if (a >= 0) MarkImageBytes(ed, a, 2);
    return;
  }
  int base = 0, number = 0;
  if (!BitDevice(letter, n, base, number)) return;
  if (letter == u"T" || letter == u"C") base += kCoilAreaOffset;
  MarkImageBytes(ed, base + number / 8, 1);
}

// Adds the current value to what MarkCoilDevice marks, which matters for timers and counters only.
// The width comes from the layout, so a 32-bit counter gets four bytes. Text that is no device
// marks nothing.
void MarkOutputDevice(Editor& ed, const QString& text) {
  MarkCoilDevice(ed, text);
  QString letter;
  int n = 0, bytes = 0;
  if (!ParseDevice(text, letter, n)) return;
  const int a = TcValueAddr(letter, n, bytes);
  if (a >= 0) MarkImageBytes(ed, a, bytes);
}

void LadderMarkContacts(Editor& ed) {
  for (int r = 0; r < ed.view.intRowsShown && r < lv::kScreenRows; ++r) {
    const int row = GridRow(ed, r);
    if (row < 0) continue;
    for (int c = 0; c < kLadderColumns; ++c) {
      const typLadderCell& cell = ed.ladder.udtContactCells[size_t(c)][size_t(row)];
      typMonOperand& record = ed.monitor.udtCmpOperands[size_t(c)][size_t(r)];
      // Cleared for each visible cell, so a cell that is no compare operand keeps no record of
      // what stood on this screen row before.
      record = typMonOperand{};
      if (IsContactCode(cell.code)) {
        MarkContactDevice(ed, cell.component);
      } else if (cell.code >= kCellCompareFirst && cell.code <= kCellCompareFirst + 2) {
        // Operand cells are coded by their distance from the compare head: kCellCompareFirst lies
        // one column right of it, kCellCompareFirst + 2 three columns. An operand in column 4 with
        // code kCellCompareFirst + 1 has its head at 4 - 2 = 2. Only the head tells whether the
        // operand is 16 or 32 bits wide.
        const int head = c - (cell.code - (kCellCompareFirst - 1));
        const bool is32 = head >= 0 && IsCompareContact32(ed, head, row);
        BuildOperandRecord(ed, record, cell.component.trimmed(), is32, 0);
      }
    }
    int16_t screenRow = static_cast<int16_t>(r);
    ClrOldCursorTo_Normal_OCF(ed, screenRow);
  }
}

void LadderMarkOutputs(Editor& ed) {
  for (int r = 0; r < ed.view.intRowsShown && r < lv::kScreenRows; ++r) {
    const int row = GridRow(ed, r);
    if (row < 0) continue;
    // Zeroed before the row's type is known, so a row that now holds a coil or nothing has no
    // operands left from an earlier instruction.
    ed.monitor.udtInstMonRows[size_t(r)].intOpCount = 0;
    const typLadderRow& out = ed.ladder.udtOcfCells[size_t(row)];
    if (out.code == 'O') {
      MarkOutputDevice(ed, out.operand);
      const bool timerOrCounter = out.operand.startsWith(u'T') || out.operand.startsWith(u'C');
      if (timerOrCounter && out.instruction.startsWith(u'D')) {
        QString letter;
        int n = 0;
        // The setting of a 32-bit counter fills two D registers, so four bytes are marked,
        // matching the double word ShowSettingRegister reads. Other settings take the single
        // register path through MarkOutputDevice.
        const bool counter32 = out.operand.startsWith(u'C') && DeviceNumberOf(out.operand) >= plcmap::kCounter32First;
        if (counter32 && ParseDevice(out.instruction, letter, n) && DRegisterAddr(n) >= 0)
          MarkImageBytes(ed, DRegisterAddr(n), 4);
        else
          MarkOutputDevice(ed, out.instruction);
      }
    } else if (out.code == 'U') {
      // A box instruction acts on one device held in the operand field and is marked like a coil.
      // Other instructions carry their operands in the instruction text and need records, except
      // CMT, whose count stays 0.
      if (IsBoxInstruction(out.instruction.trimmed())) MarkOutputDevice(ed, out.operand);
      else if (out.instruction.trimmed() != u"CMT") BuildInstructionOperands(ed, r, out.instruction);
    }
  }
}

// Only adds marks, on top of those of other views; clearing is left to the caller. It also
// rebuilds the records the repaint reads.
void LadderUpdateNeedToComm(Editor& ed) {
  LadderMarkContacts(ed);
  LadderMarkOutputs(ed);
}

// --- Operand records ------------------------------------------------------------

void SetBitOperand(Editor& ed, typMonOperand& record, int base, int number, int kDigits) {
  // Stores a bit operand in one of two forms, told apart by kDigits. For a group intBitInfo is a
  // shift and intBytes the size of the value; for a single bit intBytes is 0 and intBitInfo is a
  // mask. For number 10, a group of 4 digits gives address base + 1, 2 bytes and shift 2, while
  // the single bit gives the same address and mask 4.
  record.intAddr = static_cast<int16_t>(base + number / 8);
  record.intKDigits = static_cast<int16_t>(kDigits);
  if (kDigits > 0) {
    record.intBytes = static_cast<int16_t>((kDigits + 1) / 2);
    record.intBitInfo = static_cast<int16_t>(number % 8);
    // One byte more than the value is marked, because a group that does not start on a byte
    // boundary runs into the next byte: 16 bits from bit 2 touch three bytes.
    MarkImageBytes(ed, record.intAddr, record.intBytes + 1);
  } else {
    record.intBytes = 0;
    record.intBitInfo = static_cast<int16_t>(1 << (number % 8));
    MarkImageBytes(ed, record.intAddr, 1);
  }
}

void SetWordOperand(Editor& ed, typMonOperand& record, int address, int bytes) {
  record.intAddr = static_cast<int16_t>(address);
  record.intBytes = static_cast<int16_t>(bytes);
  record.intKDigits = 0;
  record.intBitInfo = 0;
  MarkImageBytes(ed, address, bytes > 0 ? bytes : 1);
}

// Reads the index register from the last two characters of an operand, so its number is a single
// digit from 0 to 7. D100V3 ends in V3, which is D9180 + 6 + 1 = D9187. Any other ending gives -1.
int IndexRegisterAddr(const QString& text) {
  if (text.size() < 2) return -1;
  const int n = TextToInteger(text.right(1));
  if (n < 0 || n > 7) return -1;
  const QChar l = text.at(text.size() - 2);
  // Zn is D9180 + 2n, Vn the word after it.
  const int z = plcmap::kSpecialFirst + plcmap::kIndexRegisterFirst + 2 * n;
  if (l == u'V') return DRegisterAddr(z + 1);
  if (l == u'Z') return DRegisterAddr(z);
  return -1;
}

// Resolves an operand text to an address, width and bit data and marks its bytes in the same step,
// so a record that is built is also read. Constants and empty text keep the default record and
// mark nothing. The width argument counts only for 32-bit operands, where 0 stands for 4 bytes.
void BuildOperandRecord(Editor& ed, typMonOperand& record, const QString& text, bool is32, int width) {
  record = typMonOperand{};
  if (text.isEmpty()) return;
  QString letter = DeviceLetterOf(text);
  if (letter == u"H" || letter == u"K") return;
  int n = DeviceNumberOf(text);
  // For a bit group the digit count is the second character: K4M10 gives 4. A single bit gives 0,
  // which selects the mask form in SetBitOperand.
  const int m = IsBitGroupOperand(text) ? TextToInteger(text.mid(1, 1)) : 0;
  if (letter == u"Z" && n >= 0 && n <= 7) {
    letter = QStringLiteral("D");
    // Index registers live among the special D registers, so Z2 is handled as D9184 and V2 as
    // D9185, and the D branch below does the rest.
    n = plcmap::kSpecialFirst + plcmap::kIndexRegisterFirst + 2 * n;
  } else if (letter == u"V" && n >= 0 && n <= 7) {
    letter = QStringLiteral("D");
    n = plcmap::kSpecialFirst + plcmap::kIndexRegisterFirst + 1 + 2 * n;
  }
  const int w = is32 ? (width != 0 ? width : 4) : 2;
  int base = 0, number = 0;
  if ((letter == u"X" || letter == u"Y" || letter == u"M" || letter == u"S") && BitDevice(letter, n, base, number)) {
    SetBitOperand(ed, record, base, number, m);
  } else if (int bytes = 0; (letter == u"T" || letter == u"C") && TcValueAddr(letter, n, bytes) >= 0) {
    // A 32-bit counter is always a double word; a 16-bit value as the operand.
    SetWordOperand(ed, record, TcValueAddr(letter, n, bytes), bytes == 4 ? 4 : is32 ? 4 : 2);
  } else if (letter == u"D" && DRegisterAddr(n) >= 0) {
    SetWordOperand(ed, record, DRegisterAddr(n), w);
  } else {
    // Tells ShowCompareOperand to leave the cell's caption alone. Nothing is marked for a device
    // outside the image.
    record.intAddr = -1;
    return;
  }
  if (HasIndexSuffix(text)) {
    record.intIndexAddr = static_cast<int16_t>(IndexRegisterAddr(text));
    // An operand of three or more bytes has two words marked from the index register on; a smaller
    // one has just the register's own word.
    if (record.intIndexAddr >= 0) MarkImageBytes(ed, record.intIndexAddr, record.intBytes >= 3 ? 4 : 2);
  }
}

// Operands count from 1. The exceptions with code 0 are operands that are no reals, such as the
// source of FLT and the result of INT; EBCD and EBIN have one operand in the other real format.
int OperandDisplayCode(Editor& ed, const QString& mnemonic, int operand) {
  const int f = FunctionNumber(ed, mnemonic);
  constexpr int kReal2 = 5, kReal10 = 6;
  switch (f) {
    case 49: return operand == 1 ? 0 : kReal2;                       // FLT
    case 120: case 121: case 122: case 123: case 127:                 // EADD ESUB EMUL EDIV ESQR
    case 130: case 131: case 132: return kReal2;                      // SIN COS TAN
    case 110: return operand == 3 ? 0 : kReal2;                       // ECMP
    case 111: return operand == 4 ? 0 : kReal2;                       // EZCP
    case 118: return operand == 2 ? kReal10 : kReal2;                 // EBCD
    case 119: return operand == 1 ? kReal10 : kReal2;                 // EBIN
    case 129: return operand == 2 ? 0 : kReal2;                       // INT
    default: return 0;
  }
}

// Splits the instruction text on blanks and fills one record per operand. The parts and udtOps
// share an index: part 0 is the mnemonic, so operand k sits in udtOps[k] and record 0 stays
// unused. The row is cleared before the text is looked at, so empty text leaves no operands.
void BuildInstructionOperands(Editor& ed, int screenRow, const QString& text) {
  if (screenRow < 0 || screenRow >= kMonScreenRows) return;
  typInstMonRow& rec = ed.monitor.udtInstMonRows[size_t(screenRow)];
  rec.intOpCount = 0;
  rec.intFuncNo = -1;
  for (auto& op : rec.udtOps) op = typMonOperand{};
  const QString collapsed = text.simplified();
  if (collapsed.isEmpty()) return;
  QStringList parts = collapsed.split(QLatin1Char(' '));
  const QString mnemonic = parts.front();
  // The records hold five operands; further parts of the text are dropped.
  rec.intOpCount = static_cast<int16_t>(std::min<qsizetype>(parts.size() - 1, 5));
  rec.intFuncNo = static_cast<int16_t>(FunctionNumber(ed, mnemonic));
  const bool is32 = DoubleWordMnemonic(ed, mnemonic);
  int first = 1;
  if (mnemonic.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0) {
    // The first operand is a character text: nothing to show.
    if (parts.size() > 2) parts[2] = parts[2].toUpper();
    // Record 1 stays cleared, while the operand count still includes it, so the later operands
    // keep their positions.
    first = 2;
  }
  for (int k = first; k <= rec.intOpCount; ++k) {
    BuildOperandRecord(ed, rec.udtOps[size_t(k)], parts[k], is32, 0);
    rec.udtOps[size_t(k)].lngDispCode = OperandDisplayCode(ed, mnemonic, k);
  }
  if (rec.intOpCount >= 3) {
    // A product is twice as wide as its factors, so operand 3 is built again: 4 bytes for MUL, 8
    // for DMUL. The prefix test also takes longer spellings such as MULP.
    if (mnemonic.startsWith(QLatin1String("MUL"))) {
      BuildOperandRecord(ed, rec.udtOps[3], parts[3], true, 0);
    } else if (mnemonic.startsWith(QLatin1String("DMUL"))) {
      BuildOperandRecord(ed, rec.udtOps[3], parts[3], true, 8);
      // Has to follow the rebuild, which resets the whole record and with it the display code set
      // in the loop.
      rec.udtOps[3].lngDispCode = 9;
    }
  }
}

// --- Repaint ----------------------------------------------------------------------

void ShowForceColours(Editor& ed, int screenCell, int base, int number) {
  if (screenCell < 0 || screenCell >= lv::kScreenCells) return;
  // The special relays show no force colours.
  if (!StartsArea(base, {plcmap::kInputBits, plcmap::kOutputBits, plcmap::kRelayBits, plcmap::kStepBits,
                         plcmap::kTimerContactBits, plcmap::kCounterContactBits}))
    return;
  lv::ViewLabel& label = ed.view.ctl.lblCompNum[size_t(screenCell)];
  // Here base is still the contact area of the device, which is how the force bitmap is laid out.
  // The else branch matters too: it takes the colours back once the force is gone.
  if (GetImageBit(ed, int16_t(base + kForceMapOffset), int16_t(number)))
    SetLabelColors(label, Colour(ed, kColorDisabledForeground), Colour(ed, kColorDisabledBackground));
  else
    SetLabelColors(label, Colour(ed, kColorContactCompNum), Colour(ed, kColorLadderBackground));
}

void ShowContactPicture(Editor& ed, int screenCell, int base, int number, int column, int row) {
  if (screenCell < 0 || screenCell >= lv::kScreenCells || row < 0 || row >= kLadderRows) return;
  const typLadderCell& cell = ed.ladder.udtContactCells[size_t(column)][size_t(row)];
  const bool on = GetImageBit(ed, int16_t(base), int16_t(number));
  // The picture shows whether the contact conducts, not the bare bit: a B contact is drawn
  // inverted while its bit is 0, an A or S contact while its bit is 1.
  const bool conducts = ((cell.code == 'A' || cell.code == 'S') && on) || (cell.code == 'B' && !on);
  const QString style = conducts ? QStringLiteral("Invert") : QStringLiteral("Normal");
  SetCompPicture(ed, ed.view.ctl.imgCompType[size_t(screenCell)], GetContactPictureIndex(ed, cell, style));
}

void ShowContactCell(Editor& ed, int screenCell, const QString& text, int code) {
  QString letter;
  int n = 0, base = 0, number = 0;
  if (!ParseDevice(text, letter, n) || !BitDevice(letter, n, base, number)) return;
  ShowForceColours(ed, screenCell, base, number);
  // Codes P and F get force colours but no state picture. The cell index is screen row times 10
  // plus column, so 23 is column 3 on screen row 2.
  if (code == 'A' || code == 'B' || code == 'S')
    ShowContactPicture(ed, screenCell, base, number, screenCell % 10, ed.view.intRowOffset + screenCell / 10);
}

namespace {

// The forced or normal link picture of an output cell.
void ShowOutputLink(Editor& ed, int screenRow, int row, int base, int number) {
  const typLadderRow& out = ed.ladder.udtOcfCells[size_t(row)];
  lv::ViewImage& link = ed.view.ctl.imgConnectType_OCF[size_t(screenRow)];
  // Needs the base from BitDevice; both callers draw the link before they move the base to the
  // coil area.
  if (GetImageBit(ed, int16_t(base + kForceMapOffset), int16_t(number))) {
    link.list = lv::PictureList::OutLink2D;
    link.picture = static_cast<int16_t>(out.upLink + out.downLink + 33);
  } else {
    SetOutLinkPicture(ed, link, GetOutLinkPictureIndex(ed, out, QStringLiteral("Normal")));
  }
}

// The state colour goes to the shape behind a coil, or to the label's own background for a box
// instruction, which passes shape as false.
void ShowCoilState(Editor& ed, int screenRow, bool on, bool shape) {
  lv::LadderControls& c = ed.view.ctl;
  lv::ViewLabel& label = c.lblCompNum_OCF[size_t(screenRow)];
  label.foreColor = Colour(ed, on ? kColorCursorForeground : kColorContactCompNum);
  const int32_t back = Colour(ed, on ? kColorCursorBackground : kColorOutFrameBackground);
  if (shape) c.shapeOut[size_t(screenRow)].fillColor = back;
  else label.backColor = back;
}

}  // namespace

void ShowOutputCell(Editor& ed, int screenRow, const QString& text, int row) {
  if (screenRow < 0 || screenRow >= lv::kScreenRows || row < 0 || row >= kLadderRows) return;
  QString letter;
  int n = 0, base = 0, number = 0;
  if (!ParseDevice(text, letter, n) || !BitDevice(letter, n, base, number)) return;
  lv::LadderControls& c = ed.view.ctl;
  ShowOutputLink(ed, screenRow, row, base, number);
  const bool tc = letter == u"T" || letter == u"C";
  if (tc) {
    // From here on base points at the coil bits, because the row shows the coil of the timer or
    // counter and not its contact. ShowOutputLink above needed the contact base.
    base += kCoilAreaOffset;
    c.lblOutTC_CV[size_t(screenRow)].visible = true;
  }
  ShowCoilState(ed, screenRow, GetImageBit(ed, int16_t(base), int16_t(number)), true);
  if (!tc) return;
  const bool hex = ed.monitor.udtInstMonRows[size_t(screenRow)].lngHex != 0;
  int bytes = 2;
  const int a = TcValueAddr(letter, n, bytes);
  lv::ViewLabel& value = c.lblOutTC_CV[size_t(screenRow)];
  if (bytes == 4) {
    value.foreColor = Colour(ed, kColorTcCurrentValue);
    SetCaption(ed, value, GetImageDWordText(ed, a, hex));
  } else {
    SetCaption(ed, value, GetImageWordText(ed, a, hex));
  }
}

void ShowSetRstCell(Editor& ed, int screenRow, const QString& text, int row) {
  if (screenRow < 0 || screenRow >= lv::kScreenRows || row < 0 || row >= kLadderRows) return;
  lv::LadderControls& c = ed.view.ctl;
  lv::ViewLabel& value = c.lblOutTC_CV[size_t(screenRow)];
  // Hidden first and shown again only once a value is set, so it stays hidden for plain bit
  // devices, for text that does not parse and while value display is off.
  value.visible = false;
  QString letter;
  int n = 0;
  if (!ParseDevice(text, letter, n)) return;
  const bool hex = ed.monitor.udtInstMonRows[size_t(screenRow)].lngHex != 0;
  const bool showValues = ed.view.blnInstMonVal;
  if (letter == u"D") {
    // A register operand has a value and no state of its own.
    if (showValues && DRegisterAddr(n) >= 0) {
      SetCaption(ed, value, GetImageWordText(ed, DRegisterAddr(n), hex));
      value.visible = true;
    }
    return;
  }
  int base = 0, number = 0;
  if (!BitDevice(letter, n, base, number)) return;
  // Inputs and special relays are not in the list, so their link picture is left as it is. The
  // test must come before base moves to the coil area.
  if (StartsArea(base, {plcmap::kOutputBits, plcmap::kRelayBits, plcmap::kStepBits, plcmap::kTimerContactBits,
                        plcmap::kCounterContactBits}))
    ShowOutputLink(ed, screenRow, row, base, number);
  const bool tc = letter == u"T" || letter == u"C";
  if (tc) {
    int bytes = 2;
    const int a = TcValueAddr(letter, n, bytes);
    if (showValues) {
      SetCaption(ed, value, bytes == 4 ? GetImageDWordText(ed, a, hex) : GetImageWordText(ed, a, hex));
      value.visible = true;
    }
    base += kCoilAreaOffset;
  }
  ShowCoilState(ed, screenRow, GetImageBit(ed, int16_t(base), int16_t(number)), false);
}

// Shows the D register holding a timer or counter setting beside the output. Nothing changes while
// value display is off, for a setting that is not a D register or for a number outside the data
// registers.
void ShowSettingRegister(Editor& ed, int screenRow, const QString& text, bool is32) {
  if (!ed.view.blnInstMonVal || screenRow < 0 || screenRow >= lv::kScreenRows) return;
  QString letter;
  int n = 0;
  if (!ParseDevice(text, letter, n) || letter != u"D") return;
  const auto at = plcmap::Locate(plcmap::DeviceClass::DataRegister, n);
  if (!at) return;
  const bool hex = ed.monitor.udtInstMonRows[size_t(screenRow)].lngHex != 0;
  lv::ViewLabel& label = ed.view.ctl.lblD_CV[size_t(screenRow)];
  SetCaption(ed, label, is32 ? GetImageDWordText(ed, at->address, hex) : GetImageWordText(ed, at->address, hex));
}

// Gives an operand as a signed number whether it is a device or a constant. Device values come
// through the record built by the marking pass; K and H constants are read from the cell text. Any
// other text counts as 0.
MonValue CompareOperandValue(Editor& ed, int column, int row) {
  if (column < 0 || column >= kLadderColumns || row < 0 || row >= kLadderRows) return MonValue::Of(0);
  const QString text = ed.ladder.udtContactCells[size_t(column)][size_t(row)].component.trimmed();
  if (IsDeviceToken(text)) {
    int screenRow = row - ed.view.intRowOffset;
    if (screenRow < 0 || screenRow >= kMonScreenRows) screenRow = 0;
    MonValue v = GetOperandValue(ed, ed.monitor.udtCmpOperands[size_t(column)][size_t(screenRow)], ed.monitor.intNumSys != 0);
    // With hexadecimal display on, a device value arrives as text, which EvalCompareContact would
    // reject. It is turned back into a signed number by its length: HFFFF has four digits and
    // gives -1, H0000FFFF has eight and gives 65535.
    if (v.isText && v.text.startsWith(u'H')) {
      const QString digits = v.text.mid(1);
      const uint64_t raw = digits.toULongLong(nullptr, 16);
      return MonValue::Of(digits.size() <= 4 ? int64_t(int16_t(raw)) : int64_t(int32_t(uint32_t(raw))));
    }
    return v;
  }
  if (text.startsWith(u'K')) return MonValue::Of(text.mid(1).toLongLong());
  if (text.startsWith(u'H')) return MonValue::Of(int64_t(int32_t(text.mid(1).toUInt(nullptr, 16))));
  return MonValue::Of(0);
}

bool EvalCompareContact(Editor& ed, int column, int row) {
  if (column < 0 || column >= kLadderColumns || row < 0 || row >= kLadderRows) return false;
  const bool is32 = IsCompareContact32(ed, column, row);
  QString op = ed.ladder.udtContactCells[size_t(column)][size_t(row)].component.trimmed();
  // The 32-bit form has one more character in front of the operator: D>= becomes >=.
  if (is32) op = op.mid(1);
  const MonValue a = CompareOperandValue(ed, column + 1, row);
  // The second operand lies two columns right of the head, or three in the 32-bit form, where the
  // cell between can take the rest of a long first operand.
  const MonValue b = CompareOperandValue(ed, column + (is32 ? 3 : 2), row);
  // A value that is still text has no number to compare, so the contact shows as not fulfilled.
  if (a.isText || b.isText) return false;
  const int32_t x = int32_t(a.number), y = int32_t(b.number);
  if (op == u"=") return x == y;
  if (op == u"<>") return x != y;
  if (op == u">") return x > y;
  if (op == u">=") return x >= y;
  if (op == u"<") return x < y;
  if (op == u"<=") return x <= y;
  return false;
}

void ShowCompareOperand(Editor& ed, int column, int row) {
  int a = row - ed.view.intRowOffset;
  if (a < 0 || a >= lv::kScreenRows) a = 0;
  if (column < 0 || column >= kLadderColumns) return;
  const typMonOperand& record = ed.monitor.udtCmpOperands[size_t(column)][size_t(a)];
  if (record.intAddr == -1) return;
  const QString text = GetOperandValue(ed, record, ed.monitor.intNumSys != 0).Text();
  lv::LadderControls& c = ed.view.ctl;
  const int cell = a * 10 + column;
  c.lblCompNum[size_t(cell)].caption = text.left(8);
  if (text.size() >= 9 && column + 1 < kLadderColumns) {
    QString rest = text.mid(8);
    // A cell holds 8 characters. The 10 characters of -123456789 are split into -1234567 and 89,
    // and the rest is padded with 6 blanks to fill the second cell.
    if (text.size() < 16) rest += QString(16 - text.size(), QLatin1Char(' '));
    c.lblCompNum[size_t(cell + 1)].caption = rest;
  }
}

void ShowInstructionOperands(Editor& ed, int screenRow, int row) {
  (void)row;
  if (!ed.view.blnInstMonVal || screenRow < 0 || screenRow >= lv::kScreenRows) return;
  const typInstMonRow& rec = ed.monitor.udtInstMonRows[size_t(screenRow)];
  QString text;
  const int count = std::min<int>(rec.intOpCount, 5);
  for (int k = 1; k <= count; ++k) {
    text += GetOperandValue(ed, rec.udtOps[size_t(k)], rec.lngHex != 0).Text();
    // Each operand ends with a line break except the last. With five operands the second ends with
    // a blank too, so the third shares its line and the text takes four lines. Function 92 breaks
    // after every operand, the last included.
    const bool blank = rec.intFuncNo != 92 && (k == count || (count == 5 && k == 2));
    text += blank ? QStringLiteral(" ") : QStringLiteral("\r\n");
  }
  lv::LadderControls& c = ed.view.ctl;
  lv::ViewLabel& label = c.lblOutTC_CV[size_t(screenRow)];
  // The label takes the size of its lines: one per operand.
  SetCaption(ed, label, text);
  lv::ViewShape& cursor = c.shapeCursor;
  // Setting the caption may have resized the label. When the cursor frame stands on this label,
  // its width follows; a cursor elsewhere is not touched.
  if (cursor.left == label.left && cursor.top >= label.top && cursor.top < label.top + label.height &&
      cursor.width != label.width)
    cursor.width = label.width;
  label.visible = true;
}

// Repaints the visible rows from the image and the records, marking nothing itself. Its branches
// mirror those of LadderMarkContacts and LadderMarkOutputs, so a cell type added here needs its
// bytes marked there as well.
void RefreshLadderMonitorCells(Editor& ed) {
  lv::LadderControls& c = ed.view.ctl;
  for (int r = 0; r < ed.view.intRowsShown && r < lv::kScreenRows; ++r) {
    const int row = GridRow(ed, r);
    if (row < 0) continue;
    for (int col = 0; col < kLadderColumns; ++col) {
      const int i = r * 10 + col;
      const typLadderCell& cell = ed.ladder.udtContactCells[size_t(col)][size_t(row)];
      if (IsContactCode(cell.code)) {
        ShowContactCell(ed, i, cell.component, cell.code);
      } else if (cell.code == kCellCompareHead) {
        // The head is evaluated from the image values of its operands, not from their captions, so
        // it does not depend on the operand cells being painted first.
        const bool on = EvalCompareContact(ed, col, row);
        SetLabelColors(c.lblCompName[size_t(i)], Colour(ed, on ? kColorCursorForeground : kColorOutCompNumForeground),
                       Colour(ed, on ? kColorCursorBackground : kColorLadderBackground));
      } else if (cell.code >= kCellCompareFirst && cell.code <= kCellCompareFirst + 2) {
        ShowCompareOperand(ed, col, row);
      }
    }
    const typLadderRow& out = ed.ladder.udtOcfCells[size_t(row)];
    if (out.code == 'O') {
      ShowOutputCell(ed, r, out.operand, row);
      if (out.operand.startsWith(u'T') && out.instruction.startsWith(u'D')) {
        ShowSettingRegister(ed, r, out.instruction, false);
      } else if (out.operand.startsWith(u'C') && out.instruction.startsWith(u'D')) {
        // The width test must agree with the one in LadderMarkOutputs, or a double word would be
        // shown with only its first half marked.
        ShowSettingRegister(ed, r, out.instruction, TextToInteger(out.operand.mid(1)) >= plcmap::kCounter32First);
      }
    } else if (out.code == 'U') {
      if (IsBoxInstruction(out.instruction.trimmed())) ShowSetRstCell(ed, r, out.operand, row);
      else if (out.instruction.trimmed() != u"CMT") ShowInstructionOperands(ed, r, row);
    }
  }
}

// Gives the labels their plain colours back after force and state colouring. It covers the whole
// screen grid rather than just the rows shown, and skips labels with a blank caption.
void ResetMonitorLabelColours(Editor& ed) {
  lv::LadderControls& c = ed.view.ctl;
  const int32_t fore = Colour(ed, kColorContactCompNum), back = Colour(ed, kColorLadderBackground);
  for (int i = 0; i < lv::kScreenCells; ++i)
    if (!c.lblCompNum[size_t(i)].caption.trimmed().isEmpty()) SetLabelColors(c.lblCompNum[size_t(i)], fore, back);
  for (int r = 0; r < lv::kScreenRows; ++r)
    if (!c.lblCompNum_OCF[size_t(r)].caption.trimmed().isEmpty()) SetLabelColors(c.lblCompNum_OCF[size_t(r)], fore, back);
}
