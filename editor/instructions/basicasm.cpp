// The basic path of the assembler: the 29 basic mnemonics and the P / I
// labels, their operand counts and device letters, the reading and range
// check of operand numbers, and the words of contacts, outputs, timers,
// counters, resets, labels, MC and STL.
#include <cmath>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/stepcode.h"
#include "editor/instructions/tables.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

using namespace stepcode;

namespace {

// Basic indexes.
enum : int {
  // These values double as row numbers: FindBasicMnemonic stores the matching index of
  // strBasicMnem here unchanged, and intBasicOperands and intBasicClass are read with the same
  // number. IsContact and IsEdgeContact test spans, so 0 to 5 and 17 to 22 have to stay unbroken
  // runs of contacts.
  kLD = 0, kLDI = 1, kAND = 2, kANI = 3, kOR = 4, kORI = 5, kOUT = 6,
  kIxANB = 7, kIxORB = 8, kIxMPS = 9, kIxMRD = 10, kIxMPP = 11, kIxNOP = 12,
  kIxSET = 13, kIxRST = 14, kIxPLS = 15, kIxPLF = 16,
  kLDP = 17, kLDF = 18, kANDP = 19, kANDF = 20, kORP = 21, kORF = 22,
  kIxINV = 23, kIxSTL = 24, kIxMC = 25, kIxCMT = 26, kIxP = 27, kIxI = 28,
};

// Setting class of OUT T / OUT C.
constexpr int kSettingClass = 6;

// Amounts are summed, so two failures in one line end up in one number: 32 for the device and 16
// for its setting give 48. The encoders only ask whether the result is nonzero before they write
// words.
void AddError(AssemblyState& a, int code) { a.intAsmError = static_cast<int16_t>(a.intAsmError + code); }
// Unlike AddError, setting the same bit twice leaves the number as it was.
void OrError(AssemblyState& a, int bits) { a.intAsmError = static_cast<int16_t>(a.intAsmError | bits); }

char Letter(const AssemblerState& as, int token) { return static_cast<char>(as.bytTokens[token][0]); }
// The length comes from the string form of the token while the characters come from the byte form,
// so both have to describe the same text.
int Length(const AssemblerState& as, int token) { return static_cast<int>(as.strTokens[token].size()); }
uint8_t CharAt(const AssemblerState& as, int token, int i) {
  // A position outside the buffer reads as 0, which none of the digit checks accepts, so a token
  // that runs past the buffer is refused rather than cut short.
  return (i >= 0 && i < kTokenChars) ? as.bytTokens[token][i] : 0;
}
// An index suffix ends the number: in D10V2 the value read is 10. The scans start at position 1,
// so the leading letter of a V or Z operand does not end its own number.
bool EndsNumber(uint8_t c) { return c == 'V' || c == 'Z'; }

// M9000.. and D9000.. are special by their text: "9" second and at least
// five characters.
bool IsSpecialText(const AssemblerState& as, int token) {
  // M900 has only four characters, so it is judged as an ordinary relay although its second
  // character is 9.
  return Length(as, token) >= 5 && CharAt(as, token, 1) == '9';
}

int DeviceColumn(char c) {
  switch (c) {
    case 'X': return kColX; case 'Y': return kColY; case 'M': return kColM; case 'S': return kColS;
    case 'T': return kColT; case 'C': return kColC; case 'D': return kColD; case 'V': return kColV;
    case 'Z': return kColZ; case 'K': return kColK; case 'H': return kColH; case 'N': return kColN;
    default: return -1;
  }
}

bool IsContact(int index) {
  return (index >= kLD && index <= kORI) || (index >= kLDP && index <= kORF);
}
bool IsEdgeContact(int index) { return index >= kLDP && index <= kORF; }

// --- Digit checks and values of one token ---

bool IsOctalNumber(Editor& ed, int t) {
  // A token that is too long sets bit 128 and a digit outside 0 to 7 sets bit 64, so X18 fails on
  // its last digit. The number itself is read later by OctalValue.
  const AssemblerState& as = ed.assembler;
  const int len = Length(as, t);
  if (len > 8) {
    OrError(ed.assembly, 128);
    return false;
  }
  for (int i = 1; i < len; ++i) {
    const uint8_t c = CharAt(as, t, i);
    if (EndsNumber(c)) break;
    if (c < '0' || c > '7') {
      OrError(ed.assembly, 64);
      return false;
    }
  }
  return true;
}

bool IsDecimalNumber(Editor& ed, int t) {
  const AssemblerState& as = ed.assembler;
  const int len = Length(as, t);
  if (len < 2 || len > 14) {
    OrError(ed.assembly, 128);
    return false;
  }
  for (int i = 1; i < len; ++i) {
    const uint8_t c = CharAt(as, t, i);
    if (EndsNumber(c)) break;
    // A minus sign counts only directly after the letter: K-5 passes, K5- does not. It is accepted
    // for whichever letter the token has, so D-1 passes this check and is refused by
    // CheckOperandRange for being below 0.
    if ((c >= '0' && c <= '9') || (c == '-' && i == 1)) continue;
    OrError(ed.assembly, 64);
    return false;
  }
  return true;
}

bool IsHexNumber(Editor& ed, int t) {
  const AssemblerState& as = ed.assembler;
  const int len = Length(as, t);
  // At most ten hex digits follow the letter, which is 40 bits, so DigitsValue cannot overflow its
  // 64-bit sum. The 13 characters allowed to a decimal number keep within it as well.
  if (len < 2 || len > 11) {
    OrError(ed.assembly, 128);
    return false;
  }
  for (int i = 1; i < len; ++i) {
    const uint8_t c = CharAt(as, t, i);
    if (EndsNumber(c)) break;
    // Only capital A to F count as digits, which is also what the conversion in DigitsValue relies
    // on.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) continue;
    OrError(ed.assembly, 64);
    return false;
  }
  return true;
}

constexpr int64_t kInt32Min = -2147483648LL;
constexpr int64_t kInt32Max = 2147483647LL;

// The digits after the letter, up to V, Z or the end, in the given base.
// The digit checks ran first, so every character read is a digit.
int64_t DigitsValue(const AssemblerState& as, int t, int base, bool allowSign) {
  const int len = Length(as, t);
  int64_t v = 0;
  bool negative = false;
  for (int i = 1; i < len; ++i) {
    const uint8_t c = CharAt(as, t, i);
    if (EndsNumber(c)) break;
    if (allowSign && i == 1 && c == '-') {
      negative = true;
      continue;
    }
    // Letters stand above the digits in the character code, so one comparison separates them. H1F
    // gives 1, then 1 * 16 + 15 = 31; X17 in base 8 gives 1 * 8 + 7 = 15.
    const int d = (c >= 'A') ? c - 'A' + 10 : c - '0';
    v = v * base + d;
  }
  return negative ? -v : v;
}

int64_t OctalValue(Editor& ed, int t) {
  const int64_t v = DigitsValue(ed.assembler, t, 8, false);
  if (v < 0 || v > ed.model.intMaxX) OrError(ed.assembly, 128);
  return v;
}

int64_t DecimalValue(Editor& ed, int t) {
  const int64_t v = DigitsValue(ed.assembler, t, 10, true);
  // The value is read in 64 bits so that K2147483648 is seen as one too large instead of wrapping
  // to a negative number.
  if (v < kInt32Min || v > kInt32Max) OrError(ed.assembly, 128);
  return v;
}

// Plain (unsigned) reading of the hex digits: eight digits from 80000000
// are out of the range of H and refused.
int64_t HexValue(Editor& ed, int t) {
  const int64_t v = DigitsValue(ed.assembler, t, 16, false);
  if (v < kInt32Min || v > kInt32Max) OrError(ed.assembly, 128);
  return v;
}

QString InterruptRangeText() {
  const QString crlf = QStringLiteral("\r\n");
  return GetResText(kInterruptRangeText) + crlf + QStringLiteral("I00x~I50x : ") + GetResText(kTextRisingFallingEdge) + crlf +
         QStringLiteral("I6xx~I8xx : xx= 01~99 mS") + crlf + QStringLiteral("I010~I060");
}

// The text replaces an earlier one while the amount is added to the earlier error, so the last
// refusal decides what the user reads.
void Refuse(AssemblyState& a, int add, const QString& text) {
  AddError(a, add);
  a.strAsmError = text;
}

// Checks the value by letter and model; a failure adds its amount and
// leaves the message with the valid range.
void CheckOperandRange(Editor& ed, int t, int64_t v) {
  // The value must already be read from token t; the token itself is still needed for its letter
  // and for the special text test. A value in range leaves the error and the message as they were.
  AssemblyState& a = ed.assembly;
  const ModelState& m = ed.model;
  const char letter = Letter(ed.assembler, t);
  const bool kw = m.lngPlcType == kModelKW;
  switch (letter) {
    case 'X':
    case 'Y': {
      // The limits are plain numbers, but X and Y are written in octal, so the message prints them
      // in base 8: a limit of 127 appears as X177.
      const int max = letter == 'X' ? m.intMaxX : m.intMaxY;
      if (v < 0 || v > max) {
        const QString l(QChar::fromLatin1(letter));
        Refuse(a, 128, GetResText(kInputRangeText) + QStringLiteral(" (") + l + QStringLiteral("0~") + l +
                           QString::number(max, 8) + QStringLiteral(")"));
        return;
      }
      // 128 is X200 or Y200 in octal. The flag is set here and not cleared, so a later operand
      // with a low number does not take it back.
      if (v >= 128) ed.assembler.blnUsesIO512 = true;
      return;
    }
    case 'M':
      // The text picks the range, not the value: M9300 is measured against 9000 to 9255 and
      // refused there, whatever the last ordinary relay of the model is.
      if (IsSpecialText(ed.assembler, t)) {
        if (v < 9000 || v > 9255) Refuse(a, 64, GetResText(kTextErrorComponentNumberSm) + QStringLiteral(" (M9000~M9255)"));
      } else if (v < 0 || v > m.intLastM()) {
        Refuse(a, 64, GetResText(kTextErrorComponentNumberM) + QStringLiteral(" (M0~M%1)").arg(m.intLastM()));
      }
      return;
    case 'S':
      if (v < 0 || v > m.intLastS()) Refuse(a, 128, GetResText(kTextErrorComponentNumberS) + QStringLiteral(" (S0~S%1)").arg(m.intLastS()));
      return;
    case 'T':
      if (v < 0 || v > m.intLastT()) Refuse(a, 128, GetResText(kPointerRangeText) + QStringLiteral(" (T0~T%1)").arg(m.intLastT()));
      return;
    case 'C':
      if (kw) {
        // On this model the counters lie in two separate stretches, segment 1 from 0 and segment 4
        // from its own base. A number in the gap between them is refused.
        const int last1 = m.SegC(1).Last();
        const int first4 = m.SegC(4).base, last4 = m.SegC(4).Last();
        if (!((v >= 0 && v <= last1) || (v >= first4 && v <= last4)))
          Refuse(a, 128, GetResText(kPointerRangeText) + QStringLiteral(" (C0~C%1, C%2~C%3)").arg(last1).arg(first4).arg(last4));
      } else if (v < 0 || v > 255) {
        Refuse(a, 128, GetResText(kPointerRangeText));
      }
      return;
    case 'P':
      if (v < 0 || v > m.intMaxP) Refuse(a, 128, GetResText(kPointerRangeText) + QStringLiteral(" (P0~P%1)").arg(m.intMaxP));
      return;
    case 'N':
      if (v < 0 || v > m.intMaxN) Refuse(a, 128, GetResText(kTextErrorComponentNumberN) + QStringLiteral(" (N0~N%1)").arg(m.intMaxN));
      return;
    case 'D':
      if (IsSpecialText(ed.assembler, t)) {
        if (v < 9000 || v > 9255) Refuse(a, 64, GetResText(kTextErrorComponentNumberD));
      } else if (kw) {
        // Here the upper limit comes from the model's first D segment, while the other models use
        // the fixed 8191 below.
        const int last = m.SegD(1).Last();
        if (v < 0 || v > last)
          Refuse(a, 64, GetResText(kTextErrorComponentNumberD) + QStringLiteral(" (D0~D%1, D%2~D%3)")
                            .arg(last).arg(m.SegDSpecial().base).arg(m.SegDSpecial().Last()));
      } else if (v < 0 || v > 8191) {
        Refuse(a, 64, GetResText(kTextErrorComponentNumberD) + QStringLiteral(" (D0~D8191, D9000~D9255)"));
      }
      return;
    case 'V':
      if (v < 0 || v > m.intMaxV) Refuse(a, 128, GetResText(kTextErrorComponentNumberV) + QStringLiteral(" (V0~%1)").arg(m.intMaxV));
      return;
    case 'Z':
      if (v < 0 || v > m.intMaxZ) Refuse(a, 128, GetResText(kTextErrorComponentNumberV) + QStringLiteral(" (Z0~%1)").arg(m.intMaxZ));
      return;
    case 'K':
      // DecimalValue flags the same values but leaves no text, so the message for the user comes
      // from here. HexValue and the H case work together in the same way.
      if (v < kInt32Min || v > kInt32Max) Refuse(a, 128, GetResText(kTextErrorComponentNumberK));
      return;
    case 'H':
      if (v < kInt32Min || v > kInt32Max) Refuse(a, 128, GetResText(kTextErrorComponentNumberH));
      return;
    case 'I':
      // There is no plain range for interrupts: a number is valid exactly when it has an interrupt
      // code.
      if (!InterruptCodeOf(v)) Refuse(a, 128, InterruptRangeText());
      return;
    default:
      return;
  }
}

// --- The mnemonic and its operand count ---

void FindBasicMnemonic(Editor& ed, const QString& mnemonic) {
  // Success is reported through strFunClass, which becomes BI. A failure sets error 1 and leaves
  // strFunClass alone, so it must not still hold BI from an earlier line when AssembleBasic is
  // called.
  AssemblerState& as = ed.assembler;
  if (!mnemonic.isEmpty()) {
    for (int i = 0; i < kBasicMnemonicCount; ++i) {
      if (ed.instr.strBasicMnem[i] == mnemonic) {
        as.intAsmBasicIndex = static_cast<int16_t>(i);
        ed.assembly.strFunClass = QStringLiteral("BI");
        return;
      }
    }
    // Labels have no table entry of their own number, so P10 or I101 is recognised by its letter
    // and one digit. The remaining characters are checked later, when EncodeOperand reads token 0.
    if (mnemonic.size() >= 2 && (mnemonic[0] == QLatin1Char('P') || mnemonic[0] == QLatin1Char('I')) &&
        mnemonic[1] >= QLatin1Char('0') && mnemonic[1] <= QLatin1Char('9')) {
      as.intAsmBasicIndex = mnemonic[0] == QLatin1Char('P') ? kIxP : kIxI;
      ed.assembly.strFunClass = QStringLiteral("BI");
      return;
    }
  }
  ed.assembly.intAsmError = 1;
}

void CheckBasicOperandCount(Editor& ed) {
  const AssemblerState& as = ed.assembler;
  // Token 0 is the mnemonic, so the index of the last token equals the number of operands.
  const int index = as.intAsmBasicIndex;
  if (index == kOUT) {
    const char c = Letter(as, 1);
    int need = -1;
    // OUT depends on its device: OUT Y0 has one operand, OUT T0 K10 has two because the setting
    // follows. L, B and F pass the count here, but DeviceColumn has no column for them, so
    // CheckBasicDeviceClass refuses them with 32.
    if (c == 'Y' || c == 'M' || c == 'L' || c == 'B' || c == 'S' || c == 'F') need = 1;
    else if (c == 'T' || c == 'C') need = 2;
    if (need < 0 || as.intLastToken != need) AddError(ed.assembly, 2);
    return;
  }
  if (as.intLastToken != ed.instr.intBasicOperands[index]) AddError(ed.assembly, 2);
}

void CheckBasicDeviceClass(Editor& ed) {
  const AssemblerState& as = ed.assembler;
  AssemblyState& a = ed.assembly;
  const int index = as.intAsmBasicIndex;
  const int cls = ed.instr.intBasicClass[index];
  const char c1 = Letter(as, 1);
  const int col = DeviceColumn(c1);
  // The column is tested first because -1 must not reach the table. 32 means a letter without a
  // column, 16 a known device that this class of instruction does not take.
  if (col < 0) AddError(a, 32);
  else if (cls < 0 || cls >= kBasicClassCount || !ed.instr.intBasicDeviceAllowed[cls][col]) AddError(a, 16);

  if (index == kOUT && (c1 == 'T' || c1 == 'C')) {
    const char c2 = Letter(as, 2);
    const int col2 = DeviceColumn(c2);
    // K, H and D all have a column, so the table lookup in the second branch cannot be reached
    // with -1.
    if (c2 != 'K' && c2 != 'H' && c2 != 'D') AddError(a, 32);
    else if (!ed.instr.intBasicDeviceAllowed[kSettingClass][col2]) AddError(a, 16);
    if (c2 == 'K') {
      // Counters from C200 hold 32-bit values and skip the 32767 limit. For OUT T5 K40000 the
      // limit applies and the line is refused before a word is formed; an H setting is measured
      // later, in EncodeTimerCounter.
      const bool counter32 = c1 == 'C' && vb::Val(as.strTokens[1].mid(1)) >= 200;
      if (!counter32) {
        const double v = vb::Val(as.strTokens[2].mid(1));
        if (v < 0 || v > 32767) {
          a.strAsmError = GetResText(kTextLegalKTimerCounter);
          AddError(a, 17);
        }
      }
    }
  }
}

// --- Words ---

int ContactOperation(int index) {
  // Rising-edge contacts share the operation of the normal contact and falling-edge contacts that
  // of the inverted one. The kEdge word that EncodeContact puts in front is what tells LDP from
  // LD.
  switch (index) {
    case kLD: case kLDP: return kOpLD;
    case kLDI: case kLDF: return kOpLDI;
    case kAND: case kANDP: return kOpAND;
    case kANI: case kANDF: return kOpANI;
    case kOR: case kORP: return kOpOR;
    default: return kOpORI;  // ORI, ORF
  }
}

// A device that passed its range check always has an address; should one
// not, the line is refused rather than given a wrong word.
bool BitAddress(Editor& ed, char letter, int64_t n, uint16_t& address) {
  const auto a = BitAddressOf(QChar(letter), n);
  if (!a) {
    AddError(ed.assembly, 32);
    return false;
  }
  address = *a;
  return true;
}

void EncodeContact(Editor& ed, int index, char letter, int64_t n) {
  AssemblerState& as = ed.assembler;
  uint16_t address = 0;
  if (!BitAddress(ed, letter, n, address)) return;
  // Operation and device share one word. DecodeInstruction takes the operation back from the top
  // three bits, so an address has to stay below 2000 hex or it would change the instruction.
  const uint16_t word = static_cast<uint16_t>(ContactOperation(index) + address);
  if (IsEdgeContact(index)) {
    SetAsmWord(as, 0, kEdge);
    SetAsmWord(as, 1, word);
    as.intInstSteps = 2;
  } else {
    SetAsmWord(as, 0, word);
    as.intInstSteps = 1;
  }
}

void EncodeBitOutput(Editor& ed, int index, char letter, int64_t n) {
  AssemblerState& as = ed.assembler;
  uint16_t address = 0;
  if (!BitAddress(ed, letter, n, address)) return;
  // OUT needs only this word. SET, RST, PLS and PLF keep the same word as their second one and say
  // in the first what is done to the device.
  const uint16_t out = static_cast<uint16_t>(kOutBase + address);
  if (index == kOUT) {
    SetAsmWord(as, 0, out);
    as.intInstSteps = 1;
    return;
  }
  // The last choice stands for PLF without a test, so no index beyond OUT, SET, RST, PLS and PLF
  // may be passed in.
  const uint16_t first = index == kIxSET ? kSET : index == kIxRST ? kRST : index == kIxPLS ? kPLS : kPLF;
  SetAsmWord(as, 0, first);
  SetAsmWord(as, 1, out);
  as.intInstSteps = 2;
}

void EncodeSpecialOutput(Editor& ed, int index, char letter, int64_t n) {
  AssemblerState& as = ed.assembler;
  uint16_t address = 0;
  if (!BitAddress(ed, letter, n, address)) return;
  uint16_t first;
  // The first word names both the action and the device area, and the bare address follows without
  // kOutBase. That is why OUT S takes two words where OUT Y takes one. A letter other than S is
  // taken as a special relay.
  if (letter == 'S') first = index == kOUT ? kOutS : index == kIxSET ? kSetS : kRstS;
  else first = index == kOUT ? kOutMSpecial : index == kIxSET ? kSetMSpecial : kRstMSpecial;
  SetAsmWord(as, 0, first);
  SetAsmWord(as, 1, address);
  as.intInstSteps = 2;
}

void EncodeResetRegister(Editor& ed, char letter, int64_t n) {
  AssemblerState& as = ed.assembler;
  const auto address = RegisterAddressOf(QChar(letter), n);
  if (!address) {
    AddError(ed.assembly, 32);
    return;
  }
  uint16_t first = kRstReg;
  if (letter == 'T') first = kRstT;
  else if (letter == 'C') first = n < 200 ? kRstC16 : kRstC32;
  SetAsmWord(as, 0, first);
  SetAsmWord(as, 1, *address);
  as.intInstSteps = 2;
}

// OUT T t / OUT C t with its setting in token 2.
void EncodeTimerCounter(Editor& ed, char letter, int64_t t) {
  AssemblerState& as = ed.assembler;
  AssemblyState& a = ed.assembly;
  // This puts the setting into curOperandValue, replacing the timer or counter number, which is
  // why that number arrives as the argument t.
  EncodeOperand(ed, 2);
  if (a.intAsmError != 0) return;
  const int64_t v = a.curOperandValue;
  const char setting = Letter(as, 2);
  const bool counter32 = letter == 'C' && t >= 200;

  if (setting == 'D') {
    // The setting word holds D0..D8191 only; a special register has no form.
    if (IsSpecialText(as, 2)) {
      Refuse(a, 64, GetResText(kTextErrorComponentNumberD) + QStringLiteral(" (D0~D%1)").arg(ed.model.intLastD()));
      return;
    }
    if (counter32 && v == ed.model.intLastD()) {
      // A 32-bit counter set by D v takes D v and D v+1.
      AddError(a, 64);
      // This refusal is shown at once in a message box, and strAsmError is left unchanged, unlike
      // the other refusals in this method.
      ShowMessage(GetResText(kTextErrorComponentNumberD) + QStringLiteral(" (32-bit, D0~D%1)").arg(ed.model.intLastD()), msgbox::Exclamation);
      return;
    }
    // Register addresses advance by two for each register, so D10 lies 20 above kRegD.
    const uint16_t reg = static_cast<uint16_t>(kRegD + 2 * v);
    const uint16_t first = letter == 'T' ? kOutTD : counter32 ? kOutC32D : kOutCD;
    SetAsmWord(as, 0, static_cast<uint16_t>(first + t));
    SetAsmWord(as, 1, reg);
    as.intInstSteps = 2;
    return;
  }

  // K or H constant.
  if (counter32) {
    // The conversion through int32_t keeps the bit pattern of negative values. The high half goes
    // first: K100000 is 000186A0 hex and gives the words 0001 and 86A0, while K-1 gives FFFF
    // twice.
    const uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(v));
    SetAsmWord(as, 0, static_cast<uint16_t>(kOutC32K + t));
    SetAsmWord(as, 1, static_cast<uint16_t>(u >> 16));
    SetAsmWord(as, 2, static_cast<uint16_t>(u & 0xFFFF));
    as.intInstSteps = 3;
    return;
  }
  // A 16-bit setting holds 0..32767 (an H setting from 8000 does not fit).
  if (v < 0 || v > 32767) {
    Refuse(a, 17, GetResText(kTextLegalKTimerCounter));
    return;
  }
  // The timer or counter number is added to the operation word and the setting stands alone: OUT
  // T5 K100 gives kOutTK + 5, then 100.
  SetAsmWord(as, 0, static_cast<uint16_t>((letter == 'T' ? kOutTK : kOutCK) + t));
  SetAsmWord(as, 1, static_cast<uint16_t>(v));
  as.intInstSteps = 2;
}

void AssembleNoOperand(Editor& ed) {
  AssemblerState& as = ed.assembler;
  const int index = as.intAsmBasicIndex;
  uint16_t word = 0;
  switch (index) {
    case kIxANB: word = kANB; break;
    case kIxORB: word = kORB; break;
    case kIxMPS: word = kMPS; break;
    case kIxMRD: word = kMRD; break;
    case kIxMPP: word = kMPP; break;
    case kIxNOP: word = kNOP; break;
    case kIxINV: word = kINV; break;
    case kIxP:
    case kIxI: {
      // A label is its own operand, so token 0 is read here, the same token that served as the
      // mnemonic. P10 becomes kLabelP followed by 10.
      EncodeOperand(ed, 0);
      if (ed.assembly.intAsmError != 0) return;
      const int64_t n = ed.assembly.curOperandValue;
      if (index == kIxP) {
        SetAsmWord(as, 0, kLabelP);
        SetAsmWord(as, 1, static_cast<uint16_t>(n));
      } else {
        // An interrupt label stores its code, not its number, so the number is translated before
        // either word is written.
        const auto code = InterruptCodeOf(n);
        if (!code) {
          Refuse(ed.assembly, 128, InterruptRangeText());
          return;
        }
        SetAsmWord(as, 0, kLabelI);
        SetAsmWord(as, 1, *code);
      }
      as.intInstSteps = 2;
      return;
    }
    default:
      // An index without a case leaves the words and the step count untouched.
      return;
  }
  SetAsmWord(as, 0, word);
  as.intInstSteps = 1;
}

void AssembleBasicOperand(Editor& ed) {
  AssemblerState& as = ed.assembler;
  AssemblyState& a = ed.assembly;
  const int index = as.intAsmBasicIndex;

  // The checks go from device to number to words, and each stage returns on an error. A refused
  // line therefore never gets as far as writing its words.
  CheckBasicDeviceClass(ed);
  if (a.intAsmError != 0) return;
  EncodeOperand(ed, 1);
  if (a.intAsmError != 0) return;
  // The number is copied because EncodeTimerCounter reads a second operand into the same field.
  const int64_t n = a.curOperandValue;
  const char letter = Letter(as, 1);

  if (IsContact(index)) {
    EncodeContact(ed, index, letter, n);
    return;
  }

  const bool output = index == kOUT || index == kIxSET || index == kIxRST;
  const bool pulse = index == kIxPLS || index == kIxPLF;
  if ((output || pulse) && (letter == 'Y' || letter == 'M')) {
    // Y and the relays below 9000 have the one-word output form; a special relay continues below
    // to its own words.
    if (letter == 'Y' || n < 9000) {
      EncodeBitOutput(ed, index, letter, n);
      return;
    }
    // A special relay: a read-only one is refused as such first, whatever
    // writes it; PLS and PLF have no word form even for a writable one.
    if (CheckReadOnlySpecial(ed, as.strTokens[1], false)) {
      // The fixed -1 replaces the sum of error amounts, so this refusal can be told from the ones
      // that are added up.
      a.intAsmError = -1;
      return;
    }
    if (pulse) {
      Refuse(a, 16, GetResText(kTextSmUsedParameter));
      return;
    }
    EncodeSpecialOutput(ed, index, letter, n);
    return;
  }
  if (output && letter == 'S') {
    EncodeSpecialOutput(ed, index, letter, n);
    return;
  }
  if (index == kOUT && (letter == 'T' || letter == 'C')) {
    EncodeTimerCounter(ed, letter, n);
    return;
  }
  if (index == kIxRST) {
    // T, C, D, V or Z.
    if (CheckReadOnlySpecial(ed, as.strTokens[1], false)) {
      a.intAsmError = -1;
      return;
    }
    EncodeResetRegister(ed, letter, n);
    return;
  }
  if (index == kIxMC) {
    // The nesting number has a word of its own, so MC N3 becomes kMC followed by 3.
    SetAsmWord(as, 0, kMC);
    SetAsmWord(as, 1, static_cast<uint16_t>(n));
    as.intInstSteps = 2;
    return;
  }
  if (index == kIxSTL) {
    // The step number is part of the instruction word, so STL takes a single step: STL S20 is kSTL
    // + 20.
    SetAsmWord(as, 0, static_cast<uint16_t>(kSTL + n));
    as.intInstSteps = 1;
  }
}

}  // namespace

void EncodeOperand(Editor& ed, int t) {
  // An index outside the token array returns without an error and leaves curOperandValue as it
  // was, so callers must not take that value as freshly read. The same holds for a letter with no
  // case below.
  if (t < 0 || t >= kTokenCount) return;
  AssemblyState& a = ed.assembly;
  const char letter = Letter(ed.assembler, t);
  switch (letter) {
    case 'X':
    case 'Y':
      if (!IsOctalNumber(ed, t)) {
        Refuse(a, 64, GetResText(kTextUsingWrongNumberSystem));
        return;
      }
      a.curOperandValue = OctalValue(ed, t);
      break;
    case 'H':
      if (!IsHexNumber(ed, t)) {
        Refuse(a, 64, GetResText(kTextUsingWrongNumberSystem));
        return;
      }
      a.curOperandValue = HexValue(ed, t);
      break;
    case 'M': case 'S': case 'T': case 'C': case 'D': case 'V': case 'Z':
    case 'K': case 'P': case 'I': case 'N':
      if (!IsDecimalNumber(ed, t)) {
        // The length check sets bit 128 and the digit check sets 64, so this bit decides which of
        // the two messages fits.
        a.strAsmError = GetResText((a.intAsmError & 128) ? kTextNumberTooBig : kTextUsingWrongNumberSystem);
        return;
      }
      a.curOperandValue = DecimalValue(ed, t);
      break;
    default:
      return;
  }
  // The range check comes last because it needs the finished value. An index suffix such as V2 in
  // D10V2 has been skipped, so only the base number is measured.
  CheckOperandRange(ed, t, a.curOperandValue);
}

void AssembleBasic(Editor& ed, const QString& /*line*/) {
  AssemblerState& as = ed.assembler;
  AssemblyState& a = ed.assembly;
  // Cleared first so that an index from the previous line cannot pass for this one when no
  // mnemonic matches.
  as.intAsmBasicIndex = -1;
  FindBasicMnemonic(ed, as.strTokens[0]);
  if (a.strFunClass != QLatin1String("BI")) return;
  if (as.intAsmBasicIndex == kIxCMT) {
    // The translation writes net-comment words itself (AssembleNetComment).
    AddError(a, 2);
    a.strAsmError = GetResText(kTextFunctionParametersDiffer);
    return;
  }
  CheckBasicOperandCount(ed);
  // The comparison is exact, so it relies on intAsmError being 0 on entry; a leftover amount would
  // change the sum and let the line go on with a wrong operand count.
  if (a.intAsmError == 2) {
    a.strAsmError = GetResText(kTextFunctionParametersDiffer);
    return;
  }
  if (ed.instr.intBasicOperands[as.intAsmBasicIndex] == 0) AssembleNoOperand(ed);
  else AssembleBasicOperand(ed);
}
