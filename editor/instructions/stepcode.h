// Program words: the encoding of a PLC program as 16-bit words, shared by
// the assemblers, which write one instruction at a time, and the
// disassembler, which reads them back.
//
// Bit devices are named by a 13-bit bit address, 16-bit registers by a
// register address (two address units per register). A first word decides
// the instruction and, for everything but application instructions, how many
// words follow; an application instruction's length follows from the
// operand count of the current instruction tables.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

struct InstructionTables;

namespace stepcode {

constexpr uint16_t kEmptyWord = 0xFFFF;  // also END

// --- Bit addresses (13 bits) ---
constexpr uint16_t kBitX = 0x0000;         // X0..X777 (octal)
constexpr uint16_t kBitY = 0x0200;         // Y0..Y777 (octal)
constexpr uint16_t kBitM = 0x0400;         // M0..M5119
constexpr uint16_t kBitS = 0x1800;         // S0..S1023
constexpr uint16_t kBitT = 0x1C00;         // T0..T255
constexpr uint16_t kBitC = 0x1D00;         // C0..C255
constexpr uint16_t kBitF = 0x1E00;         // F0..F255 (read only)
constexpr uint16_t kBitMSpecial = 0x1F00;  // M9000..M9255
constexpr uint16_t kBitMask = 0x1FFF;

// Operand values of pointers in application instructions.
constexpr uint16_t kPointerP = 0x2000;     // P n = 2000 + n
constexpr uint16_t kPointerI = 0x3000;     // I010..I060 = 3001..3006

// --- Register addresses ---
constexpr uint16_t kRegT = 0x0000;         // T n = 2n
constexpr uint16_t kRegDSpecial = 0x0200;  // D9000 + n = 0200 + 2n
constexpr uint16_t kRegZ = 0x0368;         // Z n = 0368 + 4n (D9180 + 2n)
constexpr uint16_t kRegV = 0x036A;         // V n = 036A + 4n (D9181 + 2n)
constexpr uint16_t kRegC16 = 0x0400;       // C0..C199 = 0400 + 2n
constexpr uint16_t kRegC32 = 0x0600;       // C200..C255 = 0600 + 4(n - 200)
constexpr uint16_t kRegD = 0x0800;         // D0..D8191 = 0800 + 2n
constexpr uint16_t kRegW = 0x4800;         // W0..W7FF = 4800 + 2n (read only)

// --- First words ---
constexpr uint16_t kOpLD = 0x0000, kOpLDI = 0x2000, kOpAND = 0x4000, kOpANI = 0x6000;
constexpr uint16_t kOpOR = 0x8000, kOpORI = 0xA000;
constexpr uint16_t kOutBase = 0xC000;  // OUT Y / OUT M: C000 + bit address
constexpr uint16_t kANB = 0xD800, kORB = 0xD900, kMPS = 0xDA00, kMRD = 0xDB00, kMPP = 0xDC00, kNOP = 0xDD00;
constexpr uint16_t kSET = 0xDE00, kRST = 0xDF00, kPLS = 0xE000, kPLF = 0xE200;
constexpr uint16_t kEdge = 0xE400, kINV = 0xE500;
constexpr uint16_t kOutTK = 0xE600, kOutTD = 0xE700, kSTL = 0xE800;
constexpr uint16_t kOutCK = 0xEC00, kOutCD = 0xED00;       // C0..C199
constexpr uint16_t kOutC32K = 0xEE00, kOutC32D = 0xEF00;   // C200..C255
constexpr uint16_t kOutS = 0xFD00, kOutF = 0xFD01, kOutMSpecial = 0xFD02;
constexpr uint16_t kSetS = 0xFD03, kSetF = 0xFD04, kSetMSpecial = 0xFD05;
constexpr uint16_t kRstS = 0xFD06, kRstF = 0xFD07, kRstMSpecial = 0xFD08;
constexpr uint16_t kRstT = 0xFD09, kRstC16 = 0xFD0A, kRstC32 = 0xFD0B, kRstReg = 0xFD0C;
constexpr uint16_t kLabelP = 0xFD0D, kLabelI = 0xFD0E, kMC = 0xFD0F, kCMT = 0xFD10;
constexpr uint16_t kFEND = 0xFF06, kRET = 0xFFFD, kMCR = 0xFFFE, kEND = 0xFFFF;
constexpr uint16_t kMcrLevel = 0xDD00;  // second word of MCR: DD00 + n

// --- Application instructions ---
constexpr uint16_t kFunBase = 0xF000;
constexpr uint16_t kFun32 = 0x0100;        // "DFUN"
constexpr uint16_t kFunOperands = 0x0200;  // operand words follow
constexpr uint16_t kFunPulse = 0x0400;     // "PFUN"
constexpr uint16_t kFun32Pulse = 0x0800;   // "DPFUN"
constexpr uint16_t kFunSpecial = 0xFF00;   // "MFUN": FEND, RET, MCR, END

// Operand flag word.
constexpr uint16_t kOpGroupSize = 0x0007;  // bit-group size - 1
constexpr uint16_t kOpGroup = 0x0008;      // bit group Kn
constexpr uint16_t kOpKindMask = 0x0030;
constexpr uint16_t kOpKindConst = 0x0000, kOpKindWord = 0x0010, kOpKindBit = 0x0020, kOpKindFile = 0x0030;
constexpr uint16_t kOpHex = 0x0080;
constexpr uint16_t kOp32 = 0x0100;
constexpr uint16_t kOpMore = 0x0200;       // another operand follows
constexpr uint16_t kOpIndexMask = 0x1C00;  // index register number x 0400
constexpr uint16_t kOpIndexZ = 0x2000;
constexpr uint16_t kOpIndexV = 0x4000;
constexpr uint16_t kOpMustBeZero = 0x8040;

// Largest comment number a CMT word may hold + 1.
constexpr int kNetCommentNumberLimit = 5119;

// --- Devices <-> addresses ---

// Bit address of a bit device (letter upper case; X and Y numbers are
// values, not octal digits). nullopt when the device has no bit address.
std::optional<uint16_t> BitAddressOf(QChar letter, int64_t n);
// Register address of a register (T, C, D incl. D9000.., V, Z).
std::optional<uint16_t> RegisterAddressOf(QChar letter, int64_t n);

// Text of a 13-bit bit address as a contact names it (every address has one:
// X, Y, M, S, T, C, F or a special M).
QString BitDeviceText(uint16_t address);
// Text of a bit operand of an application instruction: X, Y, M, S, special
// M, P (2000..20FF) and I010..I060 (3001..3006); nullopt for anything else.
std::optional<QString> BitOperandText(uint16_t address);

// Which register classes a reader accepts.
enum RegisterClass : unsigned {
  kRegClassT = 1, kRegClassC = 2, kRegClassDSpecial = 4, kRegClassD = 8, kRegClassW = 16,
  kRegClassAll = 31,
};
// Text of a register address: T, C, D (D9180..D9195 as Z0/V0..Z7/V7), W in
// hex. Odd addresses, and C32 addresses off their step of 4, have no text.
std::optional<QString> RegisterText(uint16_t address, unsigned classes = kRegClassAll);

// --- Interrupt labels ---

// Interrupt code of an I label number (0, 1, 100, 101 .. 501, 601..699,
// 701..799, 801..899, 10..60); nullopt for any other number.
std::optional<uint16_t> InterruptCodeOf(int64_t n);
// The three characters after "I" for an interrupt code; nullopt when the
// code is not one of the labels.
std::optional<QString> InterruptLabelOf(uint16_t code);

// --- Application words ---

// Form of an application first word F000..FBFF: "WFUN", "DFUN", "PFUN" or
// "DPFUN"; empty for F5xx/F7xx/F9xx/FBxx and words outside F000..FBFF.
QString AppWordClass(uint16_t w);

}  // namespace stepcode
