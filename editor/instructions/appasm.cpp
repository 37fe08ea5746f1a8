// The application path of the assembler: the mnemonic looked up in the form
// tables of the current model, the operand count, and each operand encoded
// into its flag word and value words after the device, bit-group, constant
// and index checks of its operand kind.
#include <optional>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/funtable.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/stepcode.h"
#include "editor/instructions/tables.h"
#include "platform/vb.h"

using namespace stepcode;

namespace {

constexpr int kFunASC = FunctionNumber("ASC");

// Sets the error pair; false for the caller to return.
bool Fail(AssemblyState& a, int code, int text) {
  a.intAsmError = static_cast<int16_t>(code);
  a.strAsmError = GetResText(text);
  return false;
}

bool IsWide(const Editor& ed) {
  return ed.assembly.strFunClass == QLatin1String("DFUN") || ed.assembly.strFunClass == QLatin1String("DPFUN");
}

// The look-up's answer for a name found in a form: its class, number,
// operand stride and width.
void TakeForm(Editor& ed, FunForm form, int16_t fn) {
  static const struct {
    const char* cls;
    int16_t stride;
    bool wide;
  } kForms[kFunFormCount] = {{"WFUN", 2, false}, {"DFUN", 3, true}, {"PFUN", 2, false}, {"DPFUN", 3, true}, {"MFUN", 1, false}};
  const auto& f = kForms[form];
  ed.assembly.strFunClass = QString::fromLatin1(f.cls);
  ed.assembler.intFunNo = fn;
  ed.assembler.intOperandStride = f.stride;
  if (f.wide) ed.assembler.blnFun32 = true;
}

// Flag of a device letter in an operand kind, with its refusal code and
// text; 0 for a letter the check does not know.
struct DeviceRule {
  int16_t typOperandTypes::*flag;
  int code;
};
const DeviceRule* RuleOf(QChar letter) {
  static const DeviceRule x{&typOperandTypes::X, 264}, y{&typOperandTypes::Y, 265}, m{&typOperandTypes::M, 266},
      s{&typOperandTypes::S, 267}, t{&typOperandTypes::T, 268}, c{&typOperandTypes::C, 269},
      d{&typOperandTypes::D, 270}, v{&typOperandTypes::V, 271}, z{&typOperandTypes::Z, 272},
      k{&typOperandTypes::K, 273}, h{&typOperandTypes::H, 274}, p{&typOperandTypes::P, 275},
      n{&typOperandTypes::N, 276}, i{&typOperandTypes::I, 277};
  switch (letter.unicode()) {
    case 'X': return &x; case 'Y': return &y; case 'M': return &m; case 'S': return &s;
    case 'T': return &t; case 'C': return &c; case 'D': return &d; case 'V': return &v;
    case 'Z': return &z; case 'K': return &k; case 'H': return &h; case 'P': return &p;
    case 'N': return &n; case 'I': return &i;
    default: return nullptr;
  }
}

// CheckOperandDevice with the kind given: true when allowed.
bool CheckDevice(Editor& ed, QChar letter, int kind) {
  const DeviceRule* rule = RuleOf(letter);
  if (!rule) return true;
  const typOperandTypes& type = OperandTypeOf(ed.instr.udtOperandTypes, kind);
  if (!(type.*(rule->flag))) return Fail(ed.assembly, rule->code, 4000 + rule->code);
  // 32-bit multiplication and division keep their result out of Z.
  if (letter == QLatin1Char('Z') && kind == 4 && IsWide(ed)) return Fail(ed.assembly, 280, kTextMulDiv32NoZ);
  return true;
}

bool CheckBitGroupDevice(Editor& ed, QChar letter, int kind) {
  const typOperandTypes& type = OperandTypeOf(ed.instr.udtOperandTypes, kind);
  int16_t flag = 0;
  int code = 0;
  switch (letter.unicode()) {
    case 'X': flag = type.KnX; code = 260; break;
    case 'Y': flag = type.KnY; code = 261; break;
    case 'M': flag = type.KnM; code = 262; break;
    default: flag = type.KnS; code = 263; break;
  }
  if (!flag) return Fail(ed.assembly, code, 4000 + code);
  return true;
}

bool IsBitLetter(QChar c) {
  return c == QLatin1Char('X') || c == QLatin1Char('Y') || c == QLatin1Char('M') || c == QLatin1Char('S');
}

void EncodeAscText(Editor& ed) {
  AssemblerState& as = ed.assembler;
  AssemblyState& a = ed.assembly;
  int len = 0;
  while (len < kTokenChars && as.bytTokens[1][len] != 0) ++len;
  if (len > 8) {
    a.intAsmError = static_cast<int16_t>(a.intAsmError + 2049);
    a.strAsmError = GetResText(kTextAscOver8);
    return;
  }
  std::array<uint8_t, 8> text;
  text.fill(0x20);
  for (int i = 0; i < len; ++i) {
    const uint8_t c = as.bytTokens[1][i];
    if (c < 0x20 || c > 0x7E) {
      a.intAsmError = static_cast<int16_t>(a.intAsmError + 2048);
      a.strAsmError = GetResText(kTextAscUniversalCode);
      return;
    }
    text[i] = c;
  }
  for (int i = 0; i < 4; ++i) {
    SetAsmWord(as, 1 + 2 * i, kOpMore);
    SetAsmWord(as, 2 + 2 * i, static_cast<uint16_t>(text[2 * i] << 8 | text[2 * i + 1]));
  }
}

}  // namespace

void LookupAppMnemonic(Editor& ed, const QString& mnemonic) {
  AssemblerState& as = ed.assembler;
  AssemblyState& a = ed.assembly;
  as.intAsmBasicIndex = -1;
  a.strFunClass.clear();
  as.blnFun32 = false;
  // The forms in their order, each table from number 0 upwards: the first
  // that holds the name wins.
  const FunFormNumbers forms = FunFormsOf(ed.instr, mnemonic);
  bool found = false;
  for (int form = 0; form < kFunFormCount && !found; ++form) {
    if (forms[form] < 0) continue;
    TakeForm(ed, static_cast<FunForm>(form), forms[form]);
    found = true;
  }
  if (!found) {
    a.intAsmError = static_cast<int16_t>(a.intAsmError + 1);
    a.strAsmError = GetResText(kTextErrorAppliedInstructionMnemonic);
  }
}

bool CheckDeviceForOperandKind(Editor& ed, QChar letter, int kind) {
  ed.assembly.intAsmError = 0;
  return CheckDevice(ed, letter.toUpper(), kind);
}

void AssembleAppInstruction(Editor& ed) {
  AssemblerState& as = ed.assembler;
  AssemblyState& a = ed.assembly;
  LookupAppMnemonic(ed, as.strTokens[0]);
  if (a.intAsmError != 0) return;

  const int fn = as.intFunNo;
  const QString cls = a.strFunClass;
  a.blnOperand32 = false;
  uint16_t first = static_cast<uint16_t>(kFunBase + fn);
  if (cls == QLatin1String("DFUN")) first = static_cast<uint16_t>(kFunBase + kFun32 + fn);
  else if (cls == QLatin1String("PFUN")) first = static_cast<uint16_t>(kFunBase + kFunPulse + fn);
  else if (cls == QLatin1String("DPFUN")) first = static_cast<uint16_t>(kFunBase + kFun32Pulse + fn);
  else if (cls == QLatin1String("MFUN")) first = static_cast<uint16_t>(kFunSpecial + fn);
  if (IsWide(ed)) a.blnOperand32 = true;
  SetAsmWord(as, 0, first);

  const int count = ed.instr.intFunOperandCount[fn];
  if (as.intLastToken != count) {
    a.intAsmError = static_cast<int16_t>(a.intAsmError + 2);
    a.strAsmError = GetResText(kTextFunctionParametersDiffer) + QStringLiteral(" (%1 <> %2)").arg(as.intLastToken).arg(count);
    return;
  }
  if (cls != QLatin1String("MFUN") && count != 0) SetAsmWord(as, 0, static_cast<uint16_t>(first | kFunOperands));

  const QString& mnemonic = as.strTokens[0];
  if (fn == kFunASC && (mnemonic == QLatin1String("ASC") || mnemonic == QLatin1String("ASCP"))) {
    EncodeAscText(ed);
    if (a.intAsmError != 0) return;
    // The destination is operand group 5, checked against the kind of slot 5.
    as.strTokens[5] = as.strTokens[2];
    as.bytTokens[5] = as.bytTokens[2];
    AssembleOperand(ed, 5);
    if (a.intAsmError != 0) return;
    as.intInstSteps = 11;
    return;
  }

  for (int slot = 1; slot < kTokenCount && FunOperandKind(ed.instr.intFunOperandKind, fn, slot) != 0; ++slot) {
    AssembleOperand(ed, slot);
    if (a.intAsmError != 0) return;
  }
  as.intInstSteps = static_cast<int16_t>(as.intOperandStride * as.intLastToken + 1);
}

// ---------------------------------------------------------------------------
// One operand: its parts read from the token, then its flag and value words.

namespace {

// The parts of an operand token.
struct OperandParts {
  QChar letter;            // device letter, or K / H for a constant
  int groupDigits = 0;     // n of a bit group KnX, KnY, KnM, KnS; 0 for none
  int indexRegister = -1;  // 0..7 of a V or Z suffix; -1 for none
  bool indexV = false;     // the suffix is V
  QString operand;         // the text whose number is read: no group prefix, no suffix
};

// The bit group KnL...: n is 1..8, and above 4 only in a 32-bit instruction.
bool ReadBitGroup(Editor& ed, const QString& token, int kind, bool wide, OperandParts& parts) {
  const QChar digit = token[1];
  if (digit < QLatin1Char('1') || digit > QLatin1Char('8')) return Fail(ed.assembly, 220, kTextLegalDigitsKn8);
  const QChar letter = token[2].toUpper();
  if (!CheckBitGroupDevice(ed, letter, kind)) return false;
  parts.letter = letter;
  parts.groupDigits = digit.unicode() - '0';
  if (!wide && parts.groupDigits > 4) return Fail(ed.assembly, 222, kTextLegalDigitsKn4);
  return true;
}

// The device letter (or constant letter) of the token, checked against the
// operand kind; false with the error pair set.
bool ReadDeviceLetter(Editor& ed, const QString& token, int kind, bool wide, OperandParts& parts) {
  AssemblyState& a = ed.assembly;
  const QChar c1 = token.isEmpty() ? QChar() : token[0].toUpper();
  const QChar c3 = token.size() > 2 ? token[2].toUpper() : QChar();
  static const QString kDevices = QStringLiteral("XYMSTCDVZIPN");
  if (!c1.isNull() && kDevices.contains(c1)) {
    parts.letter = c1;
    return CheckDevice(ed, c1, kind);
  }
  if (c1 == QLatin1Char('H')) {
    parts.letter = c1;
    if (!CheckDevice(ed, c1, kind)) return false;
    if (!wide) {
      // Read as "&H" and the digits; more than 8 digits are said ("Over 8
      // digits!") and read as the first 8. Eight digits with bit 31 set
      // read negative, and are no 16-bit value either.
      QString hex = u'&' + token;
      const int32_t v = TextToLong(hex);
      if (v < 0 || v > 65535) return Fail(a, 253, kTextLegalH16);
    }
    return true;
  }
  if (c1 == QLatin1Char('K') && IsBitLetter(c3)) return ReadBitGroup(ed, token, kind, wide, parts);
  if (c1 == QLatin1Char('K')) {
    if (!OperandTypeOf(ed.instr.udtOperandTypes, kind).K) return Fail(a, 273, kTextKUsedParameter);
    parts.letter = c1;
    if (!wide) {
      const double v = vb::Val(token.mid(1));
      if (v < -32768 || v > 32767) return Fail(a, 252, kTextLegalK16);
    }
    return true;
  }
  return Fail(a, 279, kTextUndefinedComponentUsedParameter);
}

// The index suffix V0..V7 or Z0..Z7 behind the device, and the text whose
// number is read; false with the error pair set.
bool ReadIndexSuffix(Editor& ed, const QString& token, int kind, OperandParts& parts) {
  AssemblyState& a = ed.assembly;
  const int len = static_cast<int>(token.size());
  const bool group = parts.groupDigits != 0;
  if (len == 1) return Fail(a, 281, kTextUseCharacterComponentNumber);
  if (len == 2) {
    parts.operand = token;
    return true;
  }
  const QChar suffix = token[len - 2];
  if (suffix != QLatin1Char('V') && suffix != QLatin1Char('Z')) {
    parts.operand = group ? token.mid(2) : token;
    return true;
  }
  if (!OperandTypeOf(ed.instr.udtOperandTypes, kind).Indexed) return Fail(a, 278, kTextIndexRegisterVZ);
  const QChar d = token[len - 1];
  if (d < QLatin1Char('0') || d > QLatin1Char('7')) return Fail(a, 221, kTextLegalIndexRegister);
  parts.indexRegister = d.unicode() - '0';
  parts.indexV = suffix == QLatin1Char('V');
  if (!group) {
    parts.operand = token.left(len - 2);
    return true;
  }
  if (len - 2 < 4) {
    a.intAsmError = -1;
    a.strAsmError = token + QStringLiteral(" is wrong!");
    return false;
  }
  parts.operand = token.mid(2, len - 4);
  return true;
}

// The flag word of an operand: bit group, kind of device, 32 bits, "another
// operand follows" and the index register.
uint16_t OperandFlagWord(const OperandParts& parts, bool wide, bool more) {
  uint16_t flag = 0;
  if (parts.groupDigits != 0) flag += static_cast<uint16_t>(kOpGroup + (parts.groupDigits - 1));
  const char l = static_cast<char>(parts.letter.unicode());
  if (l == 'H') flag += kOpHex;
  else if (l == 'T' || l == 'C' || l == 'D' || l == 'V' || l == 'Z') flag += kOpKindWord;
  else if (l == 'X' || l == 'Y' || l == 'M' || l == 'S' || l == 'P' || l == 'I') flag += kOpKindBit;
  if (wide) flag += kOp32;
  if (more) flag += kOpMore;
  if (parts.indexRegister >= 0)
    flag += static_cast<uint16_t>(parts.indexRegister * 0x0400 + (parts.indexV ? kOpIndexV : kOpIndexZ));
  return flag;
}

// The program address of a device operand with the number n; none when the
// device has no address in the program words.
std::optional<uint16_t> OperandAddress(QChar letter, int64_t n, bool wide) {
  const char l = static_cast<char>(letter.unicode());
  if (l == 'P') return wide ? uint16_t(0) : static_cast<uint16_t>(kPointerP + n);
  if (l == 'I') return static_cast<uint16_t>(kPointerI + n / 10);
  if (IsBitLetter(letter)) return BitAddressOf(letter, n);
  return RegisterAddressOf(letter, n);
}

// The words after the flag word at `at`: the constant, or the address of the
// device (the nesting level of MCR replaces the flag word itself). False
// when the device has no address.
bool WriteValueWords(AssemblerState& as, int at, QChar letter, int64_t n, bool wide) {
  const char l = static_cast<char>(letter.unicode());
  if (l == 'N') {
    SetAsmWord(as, at, static_cast<uint16_t>(kMcrLevel + n));
    return true;
  }
  if (l == 'K' || l == 'H') {
    const uint32_t u = static_cast<uint32_t>(n & 0xFFFFFFFF);
    if (wide) {
      SetAsmWord(as, at + 1, static_cast<uint16_t>(u >> 16));
      SetAsmWord(as, at + 2, static_cast<uint16_t>(u & 0xFFFF));
    } else {
      SetAsmWord(as, at + 1, static_cast<uint16_t>(u & 0xFFFF));
    }
    return true;
  }
  const std::optional<uint16_t> address = OperandAddress(letter, n, wide);
  if (!address) return false;
  if (wide) {
    SetAsmWord(as, at + 1, 0);
    SetAsmWord(as, at + 2, *address);
  } else {
    SetAsmWord(as, at + 1, *address);
  }
  return true;
}

}  // namespace

void AssembleOperand(Editor& ed, int slot) {
  AssemblerState& as = ed.assembler;
  AssemblyState& a = ed.assembly;
  a.strAsmError.clear();
  if (slot < 1 || slot >= kTokenCount) return;
  const int fn = as.intFunNo;
  const int kind = FunOperandKind(ed.instr.intFunOperandKind, fn, slot);
  const bool wide = IsWide(ed);
  const QString token = as.strTokens[slot];

  OperandParts parts;
  if (!ReadDeviceLetter(ed, token, kind, wide, parts)) return;
  if (!ReadIndexSuffix(ed, token, kind, parts)) return;

  // Number system, digits and ranges of the current model.
  a.blnAllowSpecialDev = true;
  if (!ValidateOperandText(ed, parts.operand)) {
    a.intAsmError = -1;
    return;
  }
  const int64_t n = a.curOperandValue;
  // Only the counter interrupt pointers I010..I060 have an operand value.
  if (parts.letter == QLatin1Char('I') && (n < 10 || n > 60 || n % 10 != 0)) {
    Fail(a, 277, kTextIUsedParameter);
    return;
  }

  const int at = 1 + (slot - 1) * as.intOperandStride;
  const bool more = FunOperandKind(ed.instr.intFunOperandKind, fn, slot + 1) != 0;
  SetAsmWord(as, at, OperandFlagWord(parts, wide, more));
  // Passed the range check but has no address in the program words.
  if (!WriteValueWords(as, at, parts.letter, n, wide)) Fail(a, 279, kTextUndefinedComponentUsedParameter);
}
