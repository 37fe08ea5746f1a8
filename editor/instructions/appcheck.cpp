/*
 * Checks the operands of one application-instruction line against the limits of its instruction
 * and the device ranges. The line is cut into tokens, and the mnemonic look-up leaves the function
 * number and the 32-bit flag in the editor state, where later steps find them, so it must come
 * first. The limit rules run next, picked by function number from two tables; then the source and
 * destination lists turn operands into spans of devices whose last number is range-checked.
 * Refusals made through FailWith show a message and leave the error pair in the assembly state.
 */
#include "editor/instructions/appcheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/funtable.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"
#include "editor/instructions/tokentests.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

constexpr int16_t kLimitError = 9;  // operand-kind and operand-limit failures

int OperandCount(const QStringList& tokens) { return static_cast<int>(tokens.size()) - 1; }

// A 16-bit integer of a computed span: beyond the range it saturates, so the
// range check of the run refuses it rather than wrapping round.
int16_t Saturate16(double v) {
  // A NaN would pass the clamp unchanged, and casting it to an integer is undefined.
  if (std::isnan(v)) return 0;
  const double r = vb::RoundHalfEven(v);
  return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

// value(opN) of the span computation: TokenNumber as a 16-bit integer.
int16_t Value16(const QStringList& tokens, int n) { return Saturate16(TokenNumber(TokenAt(tokens, n))); }

void ShowExclamation(const QString& text) { ShowMessage(text, msgbox::Exclamation); }

// A failure that leaves the error pair: intAsmError 9 and the text.
bool FailWith(Editor& ed, const QString& text) {
  // Refusals that call ShowExclamation alone do not set this pair, so a caller must go by the
  // returned false rather than by intAsmError.
  ed.assembly.strAsmError = text;
  ed.assembly.intAsmError = kLimitError;
  ShowExclamation(text);
  return false;
}

}  // namespace

// Runs of blanks are collapsed before the split, since a double blank would yield an empty token
// and move each later operand up by one position.
QStringList CheckTokens(const QString& text) { return CollapseBlanks(UpperCased(text)).split(u' '); }

// ---------------------------------------------------------------------------
// Look-ups

int16_t GetFunctionNumber(Editor& ed, const QString& mnemonic) {
  // The look-up writes the number only when it finds the name, so the -1 set here marks a miss. It
  // also sets the function class and blnFun32, which callers read afterwards.
  ed.assembler.intFunNo = -1;
  LookupAppMnemonic(ed, mnemonic);
  const int16_t fn = ed.assembler.intFunNo;
  return fn >= 0 && fn <= 255 ? fn : int16_t(-1);
}

// The index is returned and also left in checks.intBasicNo, -1 for no match. The comparison is
// exact, so the mnemonic must come in the case of the table; CheckAppInstruction passes it
// upper-cased.
int16_t GetBasicMnemonicIndex(Editor& ed, const QString& mnemonic) {
  ed.checks.intBasicNo = -1;
  // The length and the first character are compared before the texts (the
  // scans ask this of every instruction they read).
  const qsizetype size = mnemonic.size();
  const QChar first = size > 0 ? mnemonic.front() : QChar();
  for (int i = 0; i < kBasicMnemonicCount; ++i) {
    const QString& name = ed.instr.strBasicMnem[i];
    if (name.size() != size || (size > 0 && name.front() != first)) continue;
    if (name == mnemonic) {
      ed.checks.intBasicNo = static_cast<int16_t>(i);
      break;
    }
  }
  return ed.checks.intBasicNo;
}

// A number outside the function table gives an empty list, which CheckOperandList accepts without
// a check.
QString GetSourceOperandList(const Editor& ed, int fn) {
  return fn >= 0 && fn < kFunctionCount ? ed.instr.strFunSrcList[fn] : QString();
}

QString GetDestOperandList(const Editor& ed, int fn) {
  return fn >= 0 && fn < kFunctionCount ? ed.instr.strFunDestList[fn] : QString();
}

// ---------------------------------------------------------------------------
// The line check

bool CheckAppInstruction(Editor& ed, const QString& text) {
  // An empty text, a label and a basic instruction pass at once. For the rest the order is the
  // mnemonic, the 32-bit rules, the limits of the instruction, then the device spans of sources
  // and destinations; the first refusal ends the check.
  if (text.isEmpty()) return true;
  const QStringList tokens = CheckTokens(text);
  const QString mnemonic = tokens.value(0);

  // A label such as P10 or I001.
  if (IsDigitChar(mnemonic.mid(1, 1))) return true;
  // Basic instructions are not checked here.
  if (GetBasicMnemonicIndex(ed, mnemonic) >= 0) return true;

  // This look-up must precede the rest: it sets blnFun32 for this mnemonic and the intFunNo that
  // WordWidthFactor reads later.
  const int16_t fn = GetFunctionNumber(ed, mnemonic);
  if (fn < 0) {
    ShowExclamation(GetResText(kTextMnemonicUnknown));
    return false;
  }
  const bool fun32 = ed.assembler.blnFun32;

  // A 32-bit instruction refuses an operand that starts with V; V as an index suffix behind
  // another device is left to CheckOperandList.
  if (fun32) {
    for (int p = 1; p < tokens.size(); ++p) {
      if (tokens[p].startsWith(u'V')) {
        ShowExclamation(GetResText(kTextZIndexOnly));
        return false;
      }
    }
  }

  bool hasCounter32 = false;
  for (int p = 1; p < tokens.size(); ++p)
    if (IsCounter32(tokens[p])) hasCounter32 = true;
  // A 32-bit counter needs a 32-bit instruction. ZRST is let through because its own rule,
  // ZrstLimit, makes sure that both ends are of the same counter width.
  if (hasCounter32 && !fun32 && fn != FunctionNumber("ZRST")) {
    ShowExclamation(GetResText(kTextCounter32));
    return false;
  }

  // The limits come first because the spans below are computed from the same counts: SORT with 33
  // rows is refused here, before its table size is worked out.
  if (!CheckOperandLimits(ed, fn, tokens, fun32)) return false;
  if (!CheckOperandList(ed, tokens, GetSourceOperandList(ed, fn), true, fun32)) return false;
  if (!CheckOperandList(ed, tokens, GetDestOperandList(ed, fn), false, fun32)) return false;
  return true;
}

// Entry k of the list belongs to operand k + 1, for sources and destinations alike, so a list
// needs an entry even for a position it does not check. A numeric entry is a span code: the
// operand is extended to the last device it touches, and that one is range-checked. Operands
// missing from the line are not refused here.
bool CheckOperandList(Editor& ed, const QStringList& tokens, const QString& list, bool source, bool fun32) {
  if (list.isEmpty()) return true;
  const QStringList entries = list.split(u',');
  for (int k = 0; k < entries.size(); ++k) {
    const int p = k + 1;
    if (OperandCount(tokens) < p) return true;
    const QString& entry = entries[k];
    if (entry.isEmpty() || entry.at(0) >= u'A' || entry == u"0") continue;
    const auto code = static_cast<int16_t>(vb::Val(entry));
    const QString operand = tokens[p];

    // CheckReadOnlySpecial returns true for a refusal, the reverse of the other checks here;
    // sources are exempt because they are only read.
    if (!source && CheckReadOnlySpecial(ed, operand, true)) return false;

    // The index value is known only when the program runs, so an indexed operand has no computable
    // span: the form of the index is checked, then the base number alone.
    if (HasIndexSuffix(operand)) {
      const QString letter = FirstLetterOf(operand);
      const int16_t number = IndexedDeviceNumber(operand);
      if (letter == u"V" || letter == u"Z") return FailWith(ed, GetResText(kTextVZIndexItself));
      if (letter == u"D" && number >= 9000) return FailWith(ed, GetResText(kTextSpecialDIndex));
      if (letter == u"K" && IsKnIndexedGroup(operand)) return FailWith(ed, GetResText(kTextKnIndex));
      if (operand.at(operand.size() - 2) == u'V' && fun32) return FailWith(ed, GetResText(kTextZIndexOnly));
      if (!CheckDeviceRange(ed, letter, number)) return false;
      continue;
    }

    const int16_t span = GetOperandSpan(ed, tokens, p, code, source, fun32);
    const QString letter = DeviceLetterOf(operand);
    int64_t last = 0;
    if (IsBitGroupOperand(operand)) {
      // The two characters of the group prefix are cut off first: K4M10 with a span of 16 gives 10
      // + 16 - 1, so 25 is the number tested.
      last = static_cast<int64_t>(TokenNumber(operand.mid(2))) + span - 1;
    } else {
      const auto first = static_cast<int64_t>(TokenNumber(operand));
      // Computed in 64 bits, so a high first number plus a saturated span cannot wrap. D100 with a
      // span of 10 ends at 109.
      last = first + span - 1;
      // A run of counters may not start below C200 and reach into the 32-bit counters: C199 with a
      // span of 2 ends at 200 and is refused.
      if (letter == u"C" && first < 200 && last >= 200) {
        ShowExclamation(QStringLiteral("C : 0..199"));
        return false;
      }
    }
    if (!CheckDeviceRange(ed, letter, last)) return false;
  }
  return true;
}

// Gives the registers one value takes: 2 for a 16-bit word register in a 32-bit instruction, such
// as D10 with D11, else 1. The function number comes from intFunNo, so GetFunctionNumber must have
// run for this line.
int16_t WordWidthFactor(const Editor& ed, const QString& operand, bool source, bool fun32) {
  if (!IsWordRegister16(operand) || !fun32) return 1;
  const int16_t fn = ed.assembler.intFunNo;
  const bool compare = fn == FunctionNumber("CMP") || fn == FunctionNumber("ZCP") || fn == FunctionNumber("ECMP") ||
                       fn == FunctionNumber("EZCP");
  // The destination of a comparison receives the outcome, not a 32-bit value, so it is not
  // doubled.
  if (!source && compare) return 1;
  return 2;
}

// Measures how many consecutive devices an operand covers: the bits of a bit group, times the
// count h chosen by the span code, times the register width. Counts are read from other operands,
// so tokens must be the whole line. An operand that is no device gives the code itself, an indexed
// one gives 1.
int16_t GetOperandSpan(Editor& ed, const QStringList& tokens, int p, int16_t code, bool source, bool fun32) {
  const QString operand = TokenAt(tokens, p);
  if (!IsDeviceToken(operand)) return code;
  if (HasIndexSuffix(operand)) return 1;

  // Each digit of a bit group stands for 4 bits: K4M0 gives 16, K8M0 gives 32.
  const double f = IsBitGroupOperand(operand) ? 4.0 * vb::Val(operand.mid(1, 1)) : 1.0;
  const auto v = [&](int n) { return static_cast<double>(Value16(tokens, n)); };
  const auto startsKH = [&](int n) {
    const QString op = TokenAt(tokens, n);
    return op.startsWith(u'K') || op.startsWith(u'H');
  };

  double h = code;
  switch (code) {
    case kSpanZoneReset:
      h = (!HasIndexSuffix(TokenAt(tokens, 1)) && !HasIndexSuffix(TokenAt(tokens, 2))) ? v(2) - v(1) : 1;
      break;
    case kSpanMatrixRows: h = v(4) * 8; break;
    case kSpanSortTable: h = v(2) * v(3); break;
    case kSpanDigitSwitchSets: h = TokenAt(tokens, 4).mid(1, 1) == u"2" ? 2 : 1; break;
    case kSpanSegmentOutputs: h = v(3) > 4 ? 12 : 8; break;
    // A constant 0, or a count held in a register and so unknown here, is taken as 1; the
    // operand's own device is then still range-checked.
    case kSpanConstantCount3: h = (IsKHConstant(TokenAt(tokens, 3)) && v(3) != 0) ? v(3) : 1; break;
    case kSpanDecodeBits:
      // A bit destination takes 2 to the power n bits: n = 3 covers 8, n = 8 covers 256. Another
      // destination counts as one device.
      if (IsBitDeviceToken(operand)) {
        double m = v(3);
        if (m > 8) {
          ShowExclamation(tokens.value(0) + QStringLiteral(" S D n, n=1~8"));
          m = 8;
        }
        h = std::pow(2.0, m);
      } else {
        h = 1;
      }
      break;
    case kSpanNibbleWords:
      if (IsKHConstant(TokenAt(tokens, 3))) {
        // Four digits fill one word, so the count is rounded up: 4 gives 7 / 4 cut to 1, 5 gives 8
        // / 4 = 2.
        h = std::trunc((v(3) + 3) / 4);
        if (h == 0) h = 1;
      } else {
        h = 1;
      }
      break;
    case kSpanPulseOutput:
    case kSpanInterruptInput: h = 1; break;
    case kSpanConstantCount2: h = startsKH(2) ? (v(2) == 0 ? 1 : v(2)) : 1; break;
    case kSpanCount3: h = v(3); break;
    case kSpanConstantCount4:
    case kSpanReceiveCount4: h = startsKH(4) ? (v(4) == 0 ? 1 : v(4)) : 1; break;
    case kSpanCounterCompare: {
      const QString op4 = TokenAt(tokens, 4);
      h = (op4 == u"M9130" || op4 == u"M9132") ? 2 : 3;
      break;
    }
    // The width factor below turns the 1 of the 32-bit form into 2 for a 16-bit register.
    case kSpanWordsOf16Bits: h = fun32 ? 1 : 2; break;
    case kSpanTwiceCount4: h = v(4) * 2; break;
    case kSpanDigitSwitchInputs: h = v(4) * 4; break;
    case kSpanSegmentWords: h = v(3) <= 4 ? 1 : 2; break;
    case kSpanEight:
    case kSpanLinkBlock: h = 8; break;
    case kSpanDecodeSource: h = IsBitDeviceToken(TokenAt(tokens, 1)) ? v(3) : 1; break;
    // Returned directly because these counts already allow for the 32-bit form and must not be
    // doubled by the width factor.
    case kSpanClockWords: return fun32 ? 3 : 2;
    case kSpanDataBankPage: h = 64; break;
    case kSpanPidTable: h = 25; break;
    case kSpanTpidTable: h = v(5) * 10 + 10; break;
    case kSpanTpidCount5: h = v(5); break;
    case kSpanTpidSixPerLoop: h = v(5) * 6; break;
    default: h = code; break;
  }
  // The product may leave 16 bits: 20000 registers doubled are 40000 and become 32767, which stays
  // a large span instead of turning negative.
  return Saturate16(f * h * WordWidthFactor(ed, operand, source, fun32));
}

// ---------------------------------------------------------------------------
// Operand limits per instruction

namespace {

// Holds the limits that differ between models. maxPulseOutputY bounds the output in the PLSY and
// PLSR rules, pulseOutputLimit the one tested by IsPulseOutputY; the two differ only for models
// that take the default row of LimitsOf.
struct ModelLimits {
  int32_t maxPulseOutputY;
  int32_t pulseOutputLimit;
  int32_t maxRefCount;
  int32_t maxModule;   // FROM/TO m1
  int32_t maxBankAddr;  // DBRD/DBWR
};

ModelLimits LimitsOf(int32_t model) {
  switch (model) {
    case kModelR: return {1, 1, 512, 31, 1021};
    case kModelKY0: return {1, 1, 64, 4, 2045};
    case kModelKW: return {0, 0, 16, 31, 2045};
    case kModelKY1: return {3, 3, 128, 8, 2045};
    case kModelKY2: return {1, 1, 128, 16, 2045};
    default: return {1, 0, 512, 31, 2045};
  }
}

using Value = std::optional<int64_t>;

// An operand whose number does not fit has no value and fails here, so overflow is refused like
// any number out of range.
bool In(const Value& v, int64_t low, int64_t high) { return v && *v >= low && *v <= high; }
bool AtLeast(const Value& v, int64_t low) { return v && *v >= low; }

// The operands of one line as the rules read them.
class RuleOperands {
 public:
  explicit RuleOperands(const QStringList& tokens) : tokens_(tokens) {}
  QString op(int n) const { return TokenAt(tokens_, n); }
  int count() const { return OperandCount(tokens_); }
  // valN as a 32-bit (or 16-bit) whole number; none when it does not fit.
  Value v32(int n) const {
    // CLng gives nothing for a number outside 32 bits; rules that test only a lower bound rely on
    // this.
    const auto r = vb::CLng(TokenNumber(op(n)));
    return r ? Value(*r) : std::nullopt;
  }
  Value v16(int n) const {
    const auto r = vb::CInt(TokenNumber(op(n)));
    return r ? Value(*r) : std::nullopt;
  }
  bool kh(int n) const { return IsKHConstant(op(n)); }
  bool starts(int n, const char* letters) const {
    const QString o = op(n);
    if (o.isEmpty()) return false;
    for (const char* p = letters; *p; ++p)
      if (o.at(0) == QLatin1Char(*p)) return true;
    return false;
  }
  bool endsIn0(int n) const { return op(n).endsWith(u'0'); }
  bool knGroup(int n) const { return IsBitGroupOperand(op(n)); }
  int16_t knDigit(int n) const { return TextToInteger(op(n).mid(1, 1)); }
  // The output number as written after the letter (decimal; 0 when it is
  // not a decimal number).
  int16_t y(int n) const {
    const QString rest = op(n).mid(1);
    if (rest.isEmpty() || !IsAllDigits(rest)) return 0;
    return static_cast<int16_t>(std::min(rest.toLongLong(), 32767LL));
  }

 private:
  // Only a reference is kept, so the token list must outlive the object.
  const QStringList& tokens_;
};

QString Num(int64_t v) { return QString::number(v); }

}  // namespace

// Only KY1 depends on the output: Y0 and Y1 reach 20000, Y2 and up 200000.
int32_t MaxPulseFrequency(const Editor& ed, int16_t y) {
  switch (ed.model.lngPlcType) {
    case kModelR: return 20000;
    case kModelKY0:
    case kModelKW:
    case kModelKY2: return 7000;
    case kModelKY1: return y < 2 ? 20000 : 200000;
    default: return 20000;
  }
}

bool IsPulseOutputY(const Editor& ed, const QString& operand, double value) {
  return operand.startsWith(u'Y') && value <= LimitsOf(ed.model.lngPlcType).pulseOutputLimit;
}

// Makes sure that the four register blocks of TPID keep clear of one another. On failure it only
// writes strAsmError and returns false; TpidLimit hands that text on, and FailWith then shows it.
bool CheckTpidOverlap(Editor& ed, const QStringList& tokens) {
  const RuleOperands o(tokens);
  const Value n = o.v16(5);
  Value first[5];
  for (int i = 1; i <= 4; ++i) first[i] = o.v16(i);
  struct Block {
    int64_t first = 0;
    int64_t last = 0;
  };
  Block b[5];
  // Registers each operand takes per unit of s5; index 0 is a filler so that the index matches s1
  // to s4. With s5 = 2, s3 = D100 runs over 22 registers to D121, and s4 = D200 over 12 to D211.
  const int64_t sizes[5] = {0, 1, 1, 11, 6};
  bool fits = n.has_value();
  for (int i = 1; i <= 4 && fits; ++i) {
    if (!first[i]) {
      fits = false;
      break;
    }
    b[i].first = *first[i];
    b[i].last = *first[i] + sizes[i] * *n - 1;
    if (b[i].last < -32768 || b[i].last > 32767) fits = false;
  }
  if (!fits) {
    // Register numbers beyond 16 bits: the count cannot be right.
    ed.assembly.strAsmError = ed.instr.strFunMnem[FunctionNumber("TPID")] + QStringLiteral(" s1 s2 s3 s4 s5, s5=1~16");
    return false;
  }
  const auto inside = [](int64_t v, const Block& blk) { return v >= blk.first && v <= blk.last; };
  // Testing the ends of one block against another misses the case where the first encloses the
  // second, so each pair stands in both orders: s1 = D105 inside s3 = D100 ~ D110 is found only by
  // {1, 3}. The first hit gives the message.
  static const int kPairs[12][2] = {{2, 1}, {3, 1}, {4, 1}, {1, 2}, {3, 2}, {4, 2},
                                    {1, 3}, {2, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}};
  for (const auto& pair : kPairs) {
    const Block& a = b[pair[0]];
    const Block& into = b[pair[1]];
    if (inside(a.first, into) || inside(a.last, into)) {
      ed.assembly.strAsmError = QStringLiteral("TPID s1 s2 s3 s4 s5\r\n") + u's' + Num(pair[0]) +
                                QStringLiteral(" overlaps s") + Num(pair[1]) + QStringLiteral("! (D") +
                                Num(into.first) + QStringLiteral(" ~ D") + Num(into.last) + u')';
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The rules of single instructions. A rule gives the text of the limit the
// line breaks, or "" when the line meets it.

namespace {

// What a rule reads: the operands, the model's limits, the mnemonic as the
// current model writes it and the form of the line.
struct RuleInput {
  // The references belong to the caller and last for one run of CheckOperandLimits; a rule must
  // not keep them.
  Editor& ed;
  const QStringList& tokens;
  const RuleOperands& o;
  const ModelLimits& lim;
  const QString& mnem;
  int fn;
  bool fun32;
  bool kw;  // the KW model
};

using LimitRule = QString (*)(const RuleInput&);

constexpr int16_t kFnDECO = FunctionNumber("DECO");
constexpr int16_t kFnHSCS = FunctionNumber("HSCS");
constexpr int16_t kFnHSCR = FunctionNumber("HSCR");
constexpr int16_t kFnABSD = FunctionNumber("ABSD");
constexpr int16_t kFnINCD = FunctionNumber("INCD");
constexpr int16_t kFnDBRD = FunctionNumber("DBRD");
constexpr int16_t kFnDVIT = FunctionNumber("DVIT");
constexpr int16_t kFnDRVI = FunctionNumber("DRVI");

// The operand texts of the pulse outputs: "D=Y0" on KW, else "D=Y0~n".
QString PulseOutputText(const RuleInput& in) {
  return in.kw ? QStringLiteral(", D=Y0") : QStringLiteral(", D=Y0~") + Num(in.lim.maxPulseOutputY);
}

QString CallLimit(const RuleInput& in) {
  if (In(in.o.v32(1), 0, in.kw ? 62 : 254)) return {};
  return in.mnem + (in.kw ? QStringLiteral(" S, S=P0~P62") : QStringLiteral(" S, S=P0~P254"));
}

// The rule's own text also when the operand count is wrong.
QString SmovLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const Value m1 = o.v16(2), m2 = o.v16(3), n = o.v16(5);
  // m1 is tested before it serves as the bound of m2, and m2 before n, so an absent value is not
  // read. With m1 = 4 and m2 = 2, n may be 2 to 4.
  if (o.count() == 5 && In(m1, 1, 4) && m2 && In(m2, 1, *m1) && n && In(n, *m2, 4)) return {};
  return QStringLiteral("SMOV S m1 m2 D n, m1=1~4, m2=1~m1, n=m2~4");
}

// ROR, ROL, RCR.
QString RotateLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const bool ok = In(o.v32(2), 1, in.fun32 ? 32 : 16) && (!o.knGroup(1) || o.knDigit(1) == (in.fun32 ? 8 : 4));
  if (ok) return {};
  return in.mnem + QStringLiteral(" D n, 32-bit?n=1~32:n=1~16, (32-bit?K8YMS:K4YMS)");
}

// SFTR, SFTL.
QString BitShiftLimit(const RuleInput& in) {
  const Value n1 = in.o.v16(3), n2 = in.o.v16(4);
  if (In(n1, 1, 1024) && n2 && In(n2, 1, *n1)) return {};
  return in.mnem + QStringLiteral(" S D n1 n2, n1=1~1024, n2=1~n1");
}

// WSFR, WSFL: the count rule before the type rule.
QString WordShiftLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const Value n1 = o.v16(3), n2 = o.v16(4);
  if (!(In(n1, 1, 512) && n2 && In(n2, 1, *n1))) return in.mnem + QStringLiteral(" S D n1 n2, n1=1~512, n2=1~n1");
  // A source that starts with K needs a destination with the same digit after its K: K1X0 goes
  // with K1M0 but not with K2M0.
  if (o.starts(1, "K") && !(o.starts(2, "K") && o.op(2).mid(1, 1) == o.op(1).mid(1, 1)))
    return GetResText(kTextSameType);
  return {};
}

QString ZrstLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  bool same = !o.op(1).isEmpty() && o.op(1).left(1) == o.op(2).left(1);
  // Counters must also be of one width: C100 with C200 mixes 16-bit and 32-bit counters and is
  // refused.
  if (o.starts(1, "C")) same = same && IsCounter32(o.op(1)) == IsCounter32(o.op(2));
  return same ? QString() : GetResText(kTextSameType);
}

// DECO, ENCO: the bit device is the destination of DECO, the source of ENCO.
QString CodeLimit(const RuleInput& in) {
  const int bitSide = in.fn == kFnDECO ? 2 : 1;
  // n selects among 2 to the power n bits: 8 reaches 256 bits in a row, while 4 already reaches
  // the 16 bits of one word.
  if (In(in.o.v32(3), 1, IsBitDeviceToken(in.o.op(bitSide)) ? 8 : 4)) return {};
  return in.mnem + QStringLiteral(" S D n, D bit? n=1~8 : n=1~4");
}

QString BonLimit(const RuleInput& in) {
  if (In(in.o.v32(3), 0, in.fun32 ? 31 : 15)) return {};
  return QStringLiteral("BON S D n, 16-bit? n=0~15 : n=0~31");
}

QString AnsLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  if (o.starts(1, "T") && In(o.v16(1), 0, 199) && In(o.v32(2), 1, 32767) && o.starts(3, "S") && In(o.v16(3), 900, 999))
    return {};
  return QStringLiteral("ANS S m D, S=T0~T199, m=1~32767, D=S900~S999");
}

QString RefLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const Value n = o.v32(2);
  // The range test stands before the remainder, which reads n. X10 with n = 16 passes; n = 12 is
  // no multiple of 8, and X12 does not end in 0.
  if (o.starts(1, "XY") && o.endsIn0(1) && In(n, 8, in.lim.maxRefCount) && *n % 8 == 0) return {};
  return QStringLiteral("REF D n, D=XY?0, n=8~") + Num(in.lim.maxRefCount);
}

QString MtrLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  if (o.starts(1, "X") && o.endsIn0(1) && o.starts(2, "Y") && o.endsIn0(2) && o.starts(3, "YMS") && o.endsIn0(3) &&
      In(o.v32(4), 2, 8))
    return {};
  return QStringLiteral("MTR S D1 D2 n, S=X?0, D1=Y?0, n=2~8");
}

// DHSCS, DHSCR: of the failing checks the last one below names the text.
QString HighSpeedCompareLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const QString head = QStringLiteral("D") + in.mnem + QStringLiteral(" S1 S2 D");
  // The D operand is looked at first and S2 last, and the first failing check returns its text.
  // Y17 is octal for 15, the upper bound here.
  if (in.kw && o.starts(3, "Y") && !In(o.v32(3), 0, 15)) return head + QStringLiteral(", D=Y0~Y17");
  // HSCR may name a counter as D only when it is the one being compared, so both operands must be
  // the same text.
  if (in.fn == kFnHSCR && o.starts(3, "C") && o.op(3) != o.op(2)) return head + QStringLiteral(", S2=C235~C255, D=S2");
  if (in.fn == kFnHSCS && o.starts(3, "I")) {
    const Value v3 = o.v32(3);
    if (!(In(v3, 10, 60) && *v3 % 10 == 0)) return head + QStringLiteral(", S2=C235~C255, I=010~060");
  }
  if (!(o.starts(2, "C") && In(o.v32(2), 235, 255))) return head + QStringLiteral(", S2=C235~C255");
  return {};
}

QString HszLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  bool ok = o.starts(3, "C") && In(o.v32(3), 235, 255);
  if (o.starts(4, "Y")) {
    const Value v4 = o.v32(4);
    // The number is already converted from octal, so the remainder is the last digit: Y15 is 13
    // and leaves 5, while Y16 is 14, leaves 6 and is refused.
    ok = ok && v4 && *v4 % 8 <= 5;
  }
  // With M9130 or M9132 as the destination, S1 must be a D register and S2 a count of 1 to 128. A
  // failed counter check from above still refuses the line, with the text of this form.
  if (o.op(4) == u"M9130" || o.op(4) == u"M9132") {
    ok = ok && o.starts(1, "D") && o.starts(2, "K") && In(o.v32(2), 1, 128);
    return ok ? QString() : QStringLiteral("DHSZ S1 S2 S D, D=M9130 or M9132, S1=D Reg, S2=1~128,S=C235~C255");
  }
  return ok ? QString() : QStringLiteral("DHSZ S1 S2 S D, S=C235~C255, D Yn0~Yn5");
}

QString SpdLimit(const RuleInput& in) {
  if (in.o.starts(1, "X") && In(in.o.v32(1), std::numeric_limits<int32_t>::min(), 5)) return {};
  return QStringLiteral("SPD S1 S2 D, S1=X0~X5");
}

QString PlsyLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const int32_t f = MaxPulseFrequency(in.ed, o.y(3));
  bool ok = true;
  // Only a constant can be judged here; the content of a register is known only while the program
  // runs, so it passes.
  if (o.kh(1)) ok = ok && In(o.v32(1), 1, f);
  // In the 32-bit form a lower bound is enough, as v32 has no value above 2147483647.
  if (o.kh(2)) ok = ok && (in.fun32 ? AtLeast(o.v32(2), 0) : In(o.v32(2), 0, 32767));
  ok = ok && o.starts(3, "Y") && In(o.v32(3), 0, in.lim.maxPulseOutputY);
  if (ok) return {};
  return QStringLiteral("PLSY S1 S2 D, S1=1~") + Num(f) + QStringLiteral(", S2=16-bit?0~32767:0~2147483647") +
         PulseOutputText(in);
}

QString PwmLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  bool ok = true;
  if (o.kh(1)) ok = ok && In(o.v32(1), 0, 32767);
  if (o.kh(2)) ok = ok && In(o.v32(2), 1, 32767);
  // maxPulseOutputY is not used for PWM: it would allow Y3 on KY1, where this rule stops at Y1.
  ok = ok && o.starts(3, "Y") && In(o.v32(3), 0, in.kw ? 0 : 1);
  if (ok) return {};
  return in.kw ? QStringLiteral("PWM S1 S2 D, S1=0~32767, S2=1~32767, D=Y0")
               : QStringLiteral("PWM S1 S2 D, S1=0~32767, S2=1~32767, D=Y0~1");
}

QString PlsrLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const int32_t f = MaxPulseFrequency(in.ed, o.y(4));
  bool ok = true;
  if (o.kh(1)) ok = ok && In(o.v32(1), 10, f);
  if (o.kh(2)) ok = ok && AtLeast(o.v32(2), 110);
  if (o.kh(3)) ok = ok && In(o.v32(3), std::numeric_limits<int32_t>::min(), 5000);
  ok = ok && o.starts(4, "Y") && In(o.v32(4), 0, in.lim.maxPulseOutputY);
  if (ok) return {};
  return QStringLiteral("PLSR S1 S2 S3 D, S1=10~") + Num(f) + QStringLiteral(", S2 >= 110, S3 <= 5000") +
         PulseOutputText(in);
}

QString SerLimit(const RuleInput& in) {
  if (!in.o.starts(4, "K") || In(in.o.v32(4), 1, in.fun32 ? 128 : 256)) return {};
  return QStringLiteral("SER S1 S2 D n, 32-bit?n=1~128:n=1~256");
}

// ABSD, INCD: a bit group as the first operand is checked on its own.
QString CamLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  if (o.knGroup(1)) {
    if (o.knDigit(1) != (in.fun32 ? 8 : 4))
      return o.op(1) + (in.fun32 ? QStringLiteral(" (32-bit, K8)") : QStringLiteral(" (16-bit, K4)"));
    // The group must start on a multiple of 8: K4M8 passes, K4M10 does not.
    const Value v1 = o.v32(1);
    if (!(v1 && *v1 % 8 == 0)) return o.op(1) + QStringLiteral(" (") + GetResText(kTextBoundary8) + u')';
    return {};
  }
  const Value v2 = o.v32(2);
  // The counter must match the form, with C200 and up for 32 bits. In the 16-bit form INCD stops
  // one short of ABSD, at C198.
  const bool counterOk = o.starts(2, "C") && (in.fun32 ? In(v2, 200, 255) : In(v2, 0, in.fn == kFnABSD ? 199 : 198));
  if (counterOk && In(o.v32(4), 1, 64)) return {};
  return in.fn == kFnINCD ? in.mnem + QStringLiteral(" S1 S2 D n, S2=C0~C198, n=1~64")
                          : in.mnem + QStringLiteral(" S1 S2 D n, S2=32-bit?C200~C255:C0~C199, n=1~64");
}

QString StmrLimit(const RuleInput& in) {
  if (in.o.starts(1, "T") && In(in.o.v32(1), 0, 199) && In(in.o.v32(2), 1, 32767)) return {};
  return QStringLiteral("STMR S m D, S=T0~T199, m=1~32767");
}

QString SortLimit(const RuleInput& in) {
  if (In(in.o.v16(2), 1, 32) && In(in.o.v16(3), 1, 6)) return {};
  return QStringLiteral("SORT m1 m2 D n, m1=1~32, m2=1~6, (n=1~m2)");
}

// FROM, TO: also notes a module above 8 on KY2 (a firmware requirement).
QString ModuleLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const Value m1 = o.v16(1);
  // This is a note and not a refusal: the flag is set even when the line is refused below, and it
  // is not cleared here.
  if (in.ed.model.lngPlcType == kModelKY2 && m1 && *m1 > 8) in.ed.checks.blnUsesModulesOver8 = true;
  if (In(m1, 1, in.lim.maxModule) && AtLeast(o.v16(2), 0) && In(o.v32(4), 1, 32767)) return {};
  return in.mnem + QStringLiteral(" m1 m2 D n, m1=1~") + Num(in.lim.maxModule) +
         QStringLiteral(", m2=0~32767, n=1~32767");
}

// RS: a count that is no constant, or 0, counts as 1.
QString RsLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  // An operand that is no constant starts as 0, becomes 1 and passes; a constant too large for 32
  // bits has no value and is refused.
  Value m = o.kh(2) ? o.v32(2) : Value(0);
  Value n = o.kh(4) ? o.v32(4) : Value(0);
  if (m && *m == 0) m = 1;
  if (n && *n == 0) n = 1;
  if (In(m, 0, 256) && In(n, 0, 256)) return {};
  return QStringLiteral("RS S m D n, m,n=0~256");
}

QString PrunLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  if (o.knGroup(1) && o.knGroup(2) && o.endsIn0(1) && o.endsIn0(2)) return {};
  return QStringLiteral("PRUN S D, KnXYMn0");
}

// ASCI, HEX, CCD.
QString AsciiLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const bool groupOk = !o.knGroup(1) || o.knDigit(1) == 4;
  const bool countOk = !o.kh(3) || In(o.v32(3), 1, 256);
  if (groupOk && countOk) return {};
  return in.mnem + QStringLiteral(" S D n, K4XYMS, n=1~256");
}

// DBRD, DBWR: the bank address is the source of DBRD, the destination of DBWR.
QString DataBankLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const bool read = in.fn == kFnDBRD;
  // Both forms are written m S D, so the bank address is operand 2 when reading and operand 3 when
  // writing. The highest address is 1021 on model R and 2045 on the others.
  const int addr = read ? 2 : 3;
  const bool ok = (!o.kh(1) || In(o.v32(1), 0, 0)) && (!o.kh(addr) || In(o.v32(addr), 0, in.lim.maxBankAddr));
  if (ok) return {};
  return in.mnem + (read ? QStringLiteral(" m S D, m=0, S=0~") : QStringLiteral(" m S D, m=0, D=0~")) +
         Num(in.lim.maxBankAddr);
}

QString TpidLimit(const RuleInput& in) {
  if (in.o.kh(5) && !In(in.o.v32(5), 1, 16)) return in.mnem + QStringLiteral(" s1 s2 s3 s4 s5, s5=1~16");
  if (!CheckTpidOverlap(in.ed, in.tokens)) return in.ed.assembly.strAsmError;
  return {};
}

// DVIT, DRVI, DRVA: the first failing check decides.
QString PositionLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const QString name = in.fn == kFnDVIT   ? QStringLiteral("DVIT S1 S2 D1 D2")
                       : in.fn == kFnDRVI ? QStringLiteral("DRVI S1 S2 D1 D2")
                                          : QStringLiteral("DRVA S1 S2 D1 D2");
  // The pulse output is operand 3 here, operand 4 in ZRN and operand 2 in PLSV; its number selects
  // the frequency limit.
  const int32_t f = MaxPulseFrequency(in.ed, o.y(3));
  if (o.kh(1) && !(in.fun32 ? o.v32(1).has_value() : In(o.v32(1), -32768, 32767)))
    return name + QStringLiteral(", S1=-32768 ~ 32767/16bits, -999999 ~ 999999/32bits");
  if (o.kh(2) && !In(o.v32(2), 10, f)) return name + QStringLiteral(", S2=10 ~ ") + Num(f);
  if (!IsPulseOutputY(in.ed, o.op(3), TokenNumber(o.op(3)))) return name + QStringLiteral(", D1=Y0 ~ Y3");
  return {};
}

QString ZrnLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const int32_t f = MaxPulseFrequency(in.ed, o.y(4));
  if (o.kh(1) && !In(o.v32(1), 10, f)) return QStringLiteral("ZRN S1 S2 S3 D, S1=10~") + Num(f);
  if (o.kh(2) && !In(o.v32(2), 10, 32767)) return QStringLiteral("ZRN S1 S2 S3 D, S2=10 ~ 32767");
  if (!IsPulseOutputY(in.ed, o.op(4), TokenNumber(o.op(4)))) return QStringLiteral("ZRN S1 S2 S3 D, D=Y0 ~ Y3");
  return {};
}

QString PlsvLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const int32_t f = MaxPulseFrequency(in.ed, o.y(2));
  const Value v1 = o.v32(1);
  // S may go down to -f but may not be 0; the range test runs first, so v1 has a value when it is
  // compared with 0.
  if (o.kh(1) && !(In(v1, -f, f) && *v1 != 0))
    return QStringLiteral("PLSV S D1 D2, S=-") + Num(f) + u'~' + Num(f) + QStringLiteral(", <>0");
  if (!IsPulseOutputY(in.ed, o.op(2), TokenNumber(o.op(2)))) return QStringLiteral("PLSV S D1 D2, D1=Y0 ~ Y3");
  return {};
}

QString TcmpLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  const int32_t highs[] = {23, 59, 59};
  for (int n = 1; n <= 3; ++n)
    if (o.kh(n) && !In(o.v32(n), 0, highs[n - 1])) return QStringLiteral("TCMP S1 S2 S3 S D, S1=0~23, S2=0~59, S3=0~59");
  return {};
}

// GRY, GBIN.
QString GrayLimit(const RuleInput& in) {
  const RuleOperands& o = in.o;
  if (!o.kh(1) || (in.fun32 ? AtLeast(o.v32(1), 0) : In(o.v32(1), 0, 32767))) return {};
  return in.mnem + QStringLiteral(" S D, S=32-bit?0~2147483647:0~32767");
}

struct RuleRow {
  int16_t fn;
  LimitRule rule;
};

// Instructions whose limits need a function of their own. BrokenLimit takes the first row with the
// function number and looks no further, so a second row for the same instruction would have no
// effect.
constexpr RuleRow kRuleLimits[] = {
    {FunctionNumber("CALL"), CallLimit},      {FunctionNumber("SMOV"), SmovLimit},
    {FunctionNumber("ROR"), RotateLimit},     {FunctionNumber("ROL"), RotateLimit},
    {FunctionNumber("RCR"), RotateLimit},     {FunctionNumber("SFTR"), BitShiftLimit},
    {FunctionNumber("SFTL"), BitShiftLimit},  {FunctionNumber("WSFR"), WordShiftLimit},
    {FunctionNumber("WSFL"), WordShiftLimit}, {FunctionNumber("ZRST"), ZrstLimit},
    {FunctionNumber("DECO"), CodeLimit},      {FunctionNumber("ENCO"), CodeLimit},
    {FunctionNumber("BON"), BonLimit},        {FunctionNumber("ANS"), AnsLimit},
    {FunctionNumber("REF"), RefLimit},        {FunctionNumber("MTR"), MtrLimit},
    {FunctionNumber("HSCS"), HighSpeedCompareLimit},
    {FunctionNumber("HSCR"), HighSpeedCompareLimit},
    {FunctionNumber("HSZ"), HszLimit},        {FunctionNumber("SPD"), SpdLimit},
    {FunctionNumber("PLSY"), PlsyLimit},      {FunctionNumber("PWM"), PwmLimit},
    {FunctionNumber("PLSR"), PlsrLimit},      {FunctionNumber("SER"), SerLimit},
    {FunctionNumber("ABSD"), CamLimit},       {FunctionNumber("INCD"), CamLimit},
    {FunctionNumber("STMR"), StmrLimit},      {FunctionNumber("SORT"), SortLimit},
    {FunctionNumber("FROM"), ModuleLimit},    {FunctionNumber("TO"), ModuleLimit},
    {FunctionNumber("RS"), RsLimit},          {FunctionNumber("PRUN"), PrunLimit},
    {FunctionNumber("ASCI"), AsciiLimit},     {FunctionNumber("HEX"), AsciiLimit},
    {FunctionNumber("CCD"), AsciiLimit},      {FunctionNumber("DBRD"), DataBankLimit},
    {FunctionNumber("DBWR"), DataBankLimit},  {FunctionNumber("TPID"), TpidLimit},
    {FunctionNumber("DVIT"), PositionLimit},  {FunctionNumber("DRVI"), PositionLimit},
    {FunctionNumber("DRVA"), PositionLimit},  {FunctionNumber("ZRN"), ZrnLimit},
    {FunctionNumber("PLSV"), PlsvLimit},      {FunctionNumber("TCMP"), TcmpLimit},
    {FunctionNumber("GRY"), GrayLimit},       {FunctionNumber("GBIN"), GrayLimit},
};

// One operand within a range: the limits that differ only in their numbers.
struct RangeRow {
  int16_t fn;
  int operand;
  int32_t low;
  int32_t high;
  bool constantOnly;   // checked only when the operand is a K or H constant
  bool afterMnemonic;  // the text follows the mnemonic of the current model
  const char* text;
};

// The plain case of one operand and one range. A function listed in kRuleLimits is not looked up
// here, so an instruction belongs in one table only. FOR alone restricts the test to constants:
// FOR D0 passes, FOR K0 does not.
constexpr RangeRow kRangeLimits[] = {
    {FunctionNumber("FOR"), 1, 1, 32767, true, true, " n, n=1~32767"},
    {FunctionNumber("BMOV"), 3, 1, 512, false, true, " S D n, n=1~512"},
    {FunctionNumber("FMOV"), 3, 1, 512, false, true, " S D n, n=1~512"},
    {FunctionNumber("SFWR"), 3, 2, 512, false, true, " S D n, n=2~512"},
    {FunctionNumber("SFRD"), 3, 2, 512, false, true, " S D n, n=2~512"},
    {FunctionNumber("MEAN"), 3, 1, 64, false, false, "MEAN S D n, n=1~64"},
    {FunctionNumber("REFF"), 1, 0, 60, false, false, "REFF n, n=0~60"},
    {FunctionNumber("TTMR"), 2, 0, 2, false, false, "TTMR D n, n=0~2"},
    {FunctionNumber("RAMP"), 4, 1, 32767, false, false, "RAMP S1 S2 D m, m=1~32767"},
    {FunctionNumber("DSW"), 4, 1, 2, false, false, "DSW S D1 D2 n, n=1~2"},
    {FunctionNumber("SEGL"), 3, 0, 7, false, false, "SEGL S D n, n=0~7"},
    {FunctionNumber("VRRD"), 1, 1, 2, false, true, " S D, S=1~2"},
    {FunctionNumber("VRSC"), 1, 1, 2, false, true, " S D, S=1~2"},
    {FunctionNumber("LIR"), 2, 0, 1, false, true, " S D, D=K0~K1"},
    {FunctionNumber("LIA"), 2, 0, 1, false, true, " S D, D=K0~K1"},
};

QString RangeLimit(const RangeRow& row, const RuleInput& in) {
  if (row.constantOnly && !in.o.kh(row.operand)) return {};
  if (In(in.o.v32(row.operand), row.low, row.high)) return {};
  const QString text = QLatin1String(row.text);
  return row.afterMnemonic ? in.mnem + text : text;
}

// The text of the limit the line breaks, "" when it meets its rule or the
// instruction has none.
QString BrokenLimit(const RuleInput& in) {
  for (const RuleRow& row : kRuleLimits)
    if (row.fn == in.fn) return row.rule(in);
  for (const RangeRow& row : kRangeLimits)
    if (row.fn == in.fn) return RangeLimit(row, in);
  return {};
}

}  // namespace

bool CheckOperandLimits(Editor& ed, int fn, const QStringList& tokens, bool fun32) {
  // This test must come first, since fn indexes the mnemonic table below; a number outside the
  // table passes without a check.
  if (fn < 0 || fn >= kFunctionCount) return true;
  const RuleOperands o(tokens);
  const ModelLimits lim = LimitsOf(ed.model.lngPlcType);
  const RuleInput in{ed, tokens, o, lim, ed.instr.strFunMnem[size_t(fn)], fn, fun32, ed.model.lngPlcType == kModelKW};
  // A rule only returns its text; the message and the error pair are set in this one place, so a
  // rule should not show a message itself.
  const QString text = BrokenLimit(in);
  if (text.isEmpty()) return true;
  return FailWith(ed, text);
}
