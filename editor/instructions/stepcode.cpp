/*
 * Converts device names and interrupt labels to the numbers used in program words and back, names
 * the form of application words, and assembles the two-word CMT instruction. The conversions keep
 * no state and answer nullopt or an empty text for input outside their ranges. Each direction is
 * written out separately over the constants of the header, so a changed range has to be changed in
 * both. The CMT functions instead work on the editor's assembler state and report errors to the
 * user.
 */
#include "editor/instructions/stepcode.h"

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tables.h"
#include "platform/messagebox.h"

namespace stepcode {

// Each letter has its own number range, and a number outside it leaves the switch and ends as
// nullopt. X10 is passed as n = 8 and gives 0008, Y10 gives 0208, M9001 gives 1F01, while M6000
// falls between the two M ranges and has no address.
std::optional<uint16_t> BitAddressOf(QChar letter, int64_t n) {
  if (n < 0) return std::nullopt;
  switch (letter.unicode()) {
    case 'X': if (n <= 0x1FF) return static_cast<uint16_t>(kBitX + n); break;
    case 'Y': if (n <= 0x1FF) return static_cast<uint16_t>(kBitY + n); break;
    case 'M':
      if (n <= 5119) return static_cast<uint16_t>(kBitM + n);
      if (n >= 9000 && n <= 9255) return static_cast<uint16_t>(kBitMSpecial + (n - 9000));
      break;
    case 'S': if (n <= 1023) return static_cast<uint16_t>(kBitS + n); break;
    case 'T': if (n <= 255) return static_cast<uint16_t>(kBitT + n); break;
    case 'C': if (n <= 255) return static_cast<uint16_t>(kBitC + n); break;
    default: break;
  }
  return std::nullopt;
}

// The factor is the device's width in address units: C199 gives 0400 + 398 = 058E, but C205 lies
// in the 32-bit block and gives 0600 + 4 * 5 = 0614. Z0 and D9180 both give 0368, so the letter is
// lost in the address.
std::optional<uint16_t> RegisterAddressOf(QChar letter, int64_t n) {
  if (n < 0) return std::nullopt;
  switch (letter.unicode()) {
    case 'T': if (n <= 255) return static_cast<uint16_t>(kRegT + 2 * n); break;
    case 'C':
      if (n <= 199) return static_cast<uint16_t>(kRegC16 + 2 * n);
      if (n <= 255) return static_cast<uint16_t>(kRegC32 + 4 * (n - 200));
      break;
    case 'D':
      if (n <= 8191) return static_cast<uint16_t>(kRegD + 2 * n);
      if (n >= 9000 && n <= 9255) return static_cast<uint16_t>(kRegDSpecial + 2 * (n - 9000));
      break;
    case 'V': if (n <= 7) return static_cast<uint16_t>(kRegV + 4 * n); break;
    case 'Z': if (n <= 7) return static_cast<uint16_t>(kRegZ + 4 * n); break;
    default: break;
  }
  return std::nullopt;
}

namespace {

QString Octal(int n) { return QString::number(n, 8); }
QString Decimal(int64_t n) { return QString::number(n); }
QString HexUpper(int64_t n) { return QString::number(n, 16).toUpper(); }

}  // namespace

QString BitDeviceText(uint16_t address) {
  // The tests below rely on the blocks lying in ascending order, each one ending where the next
  // begins. Address 0208 is past X and below M, so it becomes Y with octal 8, Y10.
  const int a = address & kBitMask;
  if (a < kBitY) return QStringLiteral("X") + Octal(a);
  if (a < kBitM) return QStringLiteral("Y") + Octal(a - kBitY);
  if (a < kBitS) return QStringLiteral("M") + Decimal(a - kBitM);
  if (a < kBitT) return QStringLiteral("S") + Decimal(a - kBitS);
  if (a < kBitC) return QStringLiteral("T") + Decimal(a - kBitT);
  if (a < kBitF) return QStringLiteral("C") + Decimal(a - kBitC);
  if (a < kBitMSpecial) return QStringLiteral("F") + Decimal(a - kBitF);
  return QStringLiteral("M") + Decimal(a - kBitMSpecial + 9000);
}

std::optional<QString> BitOperandText(uint16_t a) {
  // The address is compared unmasked, because masking would turn pointer 2005 into X5. T, C and F
  // (1C00..1EFF) pass none of these tests and get nullopt, although BitDeviceText can name them.
  if (a < kBitT) return BitDeviceText(a);  // X, Y, M, S
  if (a >= kBitMSpecial && a <= 0x1FFF) return BitDeviceText(a);
  if (a >= kPointerP && a <= kPointerP + 0xFF) return QStringLiteral("P") + Decimal(a - kPointerP);
  if (a >= kPointerI + 1 && a <= kPointerI + 6) return QStringLiteral("I0") + Decimal(a - kPointerI) + QStringLiteral("0");
  return std::nullopt;
}

// The address alone selects the block, then the class mask decides whether the caller accepts it.
// A refused class and an address in a gap, such as 0590, both reach the nullopt at the end.
std::optional<QString> RegisterText(uint16_t a, unsigned classes) {
  if (a & 1) return std::nullopt;  // registers take two address units
  if (a <= 0x01FE) {
    if (classes & kRegClassT) return QStringLiteral("T") + Decimal(a / 2);
  } else if (a <= 0x03FE) {
    if (classes & kRegClassDSpecial) {
      const int number = 9000 + (a - kRegDSpecial) / 2;
      // The index registers overlay these special registers in Z, V pairs: 036E is D9183, so k = 3
      // and the text is V1.
      if (number >= 9180 && number <= 9195) {
        const int k = number - 9180;
        return (k % 2 == 0 ? QStringLiteral("Z") : QStringLiteral("V")) + Decimal(k / 2);
      }
      return QStringLiteral("D") + Decimal(number);
    }
  } else if (a >= kRegC16 && a <= 0x058E) {
    if (classes & kRegClassC) return QStringLiteral("C") + Decimal((a - kRegC16) / 2);
  } else if (a >= kRegC32 && a <= 0x06DC) {
    // Each 32-bit counter takes four units, so 0604 is C201 while 0602 lies inside C200 and has no
    // text.
    if ((classes & kRegClassC) && (a - kRegC32) % 4 == 0)
      return QStringLiteral("C") + Decimal((a - kRegC32) / 4 + 200);
  } else if (a >= kRegD && a <= 0x47FE) {
    if (classes & kRegClassD) return QStringLiteral("D") + Decimal((a - kRegD) / 2);
  } else if (a >= kRegW && a <= 0x57FE) {
    if (classes & kRegClassW) return QStringLiteral("W") + HexUpper((a - kRegW) / 2);
  }
  return std::nullopt;
}

std::optional<uint16_t> InterruptCodeOf(int64_t n) {
  if (n == 0 || n == 1) return static_cast<uint16_t>(n);
  if (n >= 100 && n <= 501 && (n % 100 == 0 || n % 100 == 1))
    return static_cast<uint16_t>((n / 100) * 0x100 + n % 100);
  // The group digit goes to the high byte and the rest stays a binary number: 699 becomes 0663,
  // not 0699. InterruptLabelOf therefore prints that low byte in decimal.
  if (n >= 601 && n <= 899 && n % 100 != 0) return static_cast<uint16_t>((n / 100) * 0x100 + n % 100);
  // Here the tens digit moves to a hex digit, so 30 becomes 0030 and reads back as the label 030.
  if (n >= 10 && n <= 60 && n % 10 == 0) return static_cast<uint16_t>((n / 10) * 0x10);
  return std::nullopt;
}

std::optional<QString> InterruptLabelOf(uint16_t code) {
  const int high = code >> 8, low = code & 0xFF;
  // I000..I501: the code's last three hex digits are the label's digits.
  if (high <= 5 && (low == 0 || low == 1)) return QStringLiteral("%1").arg(code, 3, 16, QChar('0'));
  // I010..I060.
  if (high == 0 && low >= 0x10 && low <= 0x60 && (low & 0x0F) == 0)
    return QStringLiteral("%1").arg(code, 3, 16, QChar('0'));
  // I6nn..I8nn, nn = 01..99.
  if (high >= 6 && high <= 8 && low >= 1 && low <= 99)
    return QString::number(high) + QStringLiteral("%1").arg(low, 2, 10, QChar('0'));
  return std::nullopt;
}

QString AppWordClass(uint16_t w) {
  if (w < kFunBase || w > 0xFBFF) return QString();
  // The mask drops the function number and the 0200 bit, so F0xx and F2xx are both WFUN. F5xx
  // keeps the 32-bit and the pulse bit together and matches no case.
  switch (w & 0xFD00) {
    case 0xF000: return QStringLiteral("WFUN");
    case 0xF100: return QStringLiteral("DFUN");
    case 0xF400: return QStringLiteral("PFUN");
    case 0xF800: return QStringLiteral("DPFUN");
    default: return QString();  // 32-bit together with a pulse bit
  }
}

}  // namespace stepcode

// ---------------------------------------------------------------------------
// Net-comment words

QString NetCommentLimitText() {
  return QStringLiteral("Too many Net Comment! (Exceed %1)").arg(stepcode::kNetCommentNumberLimit);
}

bool CheckNetCommentNumber(Editor& ed, int number) {
  if (number >= 0 && number < stepcode::kNetCommentNumberLimit) return true;
  // Added to the code already there, not stored over it: 0 becomes 4096. The old error text is
  // cleared because the message is shown here.
  ed.assembly.intAsmError = static_cast<int16_t>(ed.assembly.intAsmError + 4096);
  ed.assembly.strAsmError.clear();
  ShowMessage(NetCommentLimitText(), msgbox::Exclamation);
  return false;
}

bool AssembleNetComment(Editor& ed, int number) {
  if (!CheckNetCommentNumber(ed, number)) return false;
  auto& as = ed.assembler;
  // Reached only with a number in 0..5118, so a refused comment leaves the previous words and step
  // count as they were.
  as.intAsmWords.fill(0);
  as.intAsmWords[0] = static_cast<int16_t>(stepcode::kCMT);
  as.intAsmWords[1] = static_cast<int16_t>(number);
  as.intInstSteps = 2;
  return true;
}
