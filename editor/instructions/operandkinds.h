// Operand kinds and operand roles of the application instructions: which
// devices, bit groups and constants each operand kind accepts, the kind of
// every operand slot of every function number, and the lists of operands
// (with their spans) and special devices that an instruction writes or reads.
#pragma once

#include <array>
#include <cstdint>

#include <QString>

#include "editor/core/plcmodel.h"  // model codes

constexpr int kFunctionCount = 256;  // function numbers 0..255
constexpr int kFunctionSlots = 6;    // operand slots 1..6
constexpr int kOperandKindLast = 149;  // kind codes 1..149 are defined

// What the model-dependent fillers read: the model code and the flags that
// SetPlcType derived (blnFloatInstr, blnCompareContact) together with the two
// switches that the fillers read directly (blnOptPID, blnOptDVIT).
struct InstructionModel {
  int32_t lngPlcType = 0;
  bool blnFloatInstr = false;
  bool blnCompareContact = false;
  bool blnOptPID = true;
  bool blnOptDVIT = true;
};

using FunTextTable = std::array<QString, kFunctionCount>;
using FunIntTable = std::array<int16_t, kFunctionCount>;
// Indexed [function number][slot]; slots run 1..6, index 0 is never set.
using FunKindTable = std::array<std::array<int16_t, kFunctionSlots + 1>, kFunctionCount>;

// One operand kind: 22 flags, -1 where the kind accepts that class.
struct typOperandTypes {
  int16_t X = 0;        // 1  X inputs
  int16_t Y = 0;        // 2  Y outputs
  int16_t M = 0;        // 3  M relays
  int16_t S = 0;        // 4  S step relays
  int16_t KnX = 0;      // 5  bit group K1X..K8X
  int16_t KnY = 0;      // 6
  int16_t KnM = 0;      // 7
  int16_t KnS = 0;      // 8
  int16_t T = 0;        // 9  timers
  int16_t C = 0;        // 10 counters
  int16_t D = 0;        // 11 data registers
  int16_t Indexed = 0;  // 12 index suffix V0..V7 / Z0..Z7 behind the device
  int16_t V = 0;        // 13 index registers V
  int16_t Z = 0;        // 14 index registers Z
  int16_t Constant = 0; // 15 set exactly where K and H are; read by nothing
  int16_t K = 0;        // 16 decimal constant
  int16_t H = 0;        // 17 hexadecimal constant
  int16_t P = 0;        // 18 pointer
  int16_t I = 0;        // 19 interrupt pointer
  int16_t N = 0;        // 20 nesting level
  int16_t Label = 0;    // 21 set only in kind 93 (P or I label); read by nothing
  int16_t Spare = 0;    // 22 set only in kind 99; read by nothing
};

// Indexed by kind code. Kinds 0 and 150 exist but accept nothing.
constexpr int kOperandKindTableSize = kOperandKindLast + 2;
using OperandTypeTable = std::array<typOperandTypes, kOperandKindTableSize>;

// Bounds-checked reads for kinds, slots and function numbers that come from
// outside: anything out of range is kind 0 / a record that accepts nothing.
int16_t FunOperandKind(const FunKindTable& table, int funNo, int slot);
const typOperandTypes& OperandTypeOf(const OperandTypeTable& table, int kind);

// Clears every slot, then stores the kinds; the compare-contact rows only
// when m.blnCompareContact is set.
void FillOperandKinds(FunKindTable& table, const InstructionModel& m);
// Clears all 22 flags of kinds 1..149, then sets the catalogue.
void FillOperandTypes(OperandTypeTable& table);
// An entry of an operand list is a special device, 0 (an operand the list
// does not check) or a span code: below kSpanFirstRule the number of
// consecutive devices the operand covers, from there on the rule that
// GetOperandSpan (appcheck.h) applies to the instruction's other operands.
enum OperandSpanCode : int16_t {
  kSpanFirstRule = 12,
  kSpanZoneReset = 12,           // ZRST: from the first operand to the second
  kSpanMatrixRows = 13,          // MTR: 8 outputs per row, rows in the 4th operand
  kSpanSortTable = 14,           // SORT: rows (2nd operand) times columns (3rd)
  kSpanDigitSwitchSets = 15,     // DSW: 2 sets when the 4th operand is K2.., else 1
  kSpanSegmentOutputs = 16,      // SEGL: 12 outputs when the 3rd operand is over 4, else 8
  kSpanConstantCount3 = 17,      // ASCI, HEX, CCD: the 3rd operand when a non-zero constant, else 1
  kSpanDecodeBits = 18,          // DECO: 2^n bits (n the 3rd operand, at most 8) of a bit device, else 1
  kSpanNibbleWords = 20,         // ASCI, HEX: (3rd operand + 3) / 4 words when a constant, else 1
  kSpanPulseOutput = 22,         // PLSY, PLSR, ZRN, PLSV, DRVI, DRVA: one pulse output
  kSpanConstantCount2 = 23,      // REF, RS: the 2nd operand when a constant (0 counts 1), else 1
  kSpanCount3 = 24,              // BMOV, FMOV, MEAN, SFRD ...: the 3rd operand
  kSpanConstantCount4 = 25,      // SFTR, SFTL, FROM, TO ...: the 4th operand when a constant (0 counts 1), else 1
  kSpanReceiveCount4 = 26,       // RS, the received data: as kSpanConstantCount4
  kSpanCounterCompare = 27,      // HSZ: 2 in the M9130 and M9132 modes, else 3
  kSpanWordsOf16Bits = 28,       // FLT, INT: 1 in a 32-bit instruction, else 2
  kSpanInterruptInput = 29,      // DVIT: one input
  kSpanTwiceCount4 = 30,         // ABSD: the 4th operand times 2
  kSpanDigitSwitchInputs = 31,   // DSW: the 4th operand times 4
  kSpanSegmentWords = 32,        // SEGL: 1 word when the 3rd operand is 4 or less, else 2
  kSpanEight = 33,               // 8 devices
  kSpanLinkBlock = 34,           // LINK, MBUS: 8 devices, listed as a range
  kSpanDecodeSource = 35,        // DECO source: the 3rd operand of a bit device, else 1
  kSpanClockWords = 37,          // HOUR: 3 in a 32-bit instruction, else 2
  kSpanDataBankPage = 64,        // DBRD, DBWR: 64 words
  kSpanPidTable = 125,           // PID: 25 words
  kSpanTpidTable = 126,          // TPID: the 5th operand times 10, plus 10
  kSpanTpidCount5 = 127,         // TPID: the 5th operand
  kSpanTpidSixPerLoop = 128,     // TPID: the 5th operand times 6
};

// Clears every entry, then stores the destination (written) lists.
void FillDestOperandLists(FunTextTable& table);
// Clears every entry, then stores the source (read) lists; the compare
// contacts only when m.blnCompareContact is set.
void FillSourceOperandLists(FunTextTable& table, const InstructionModel& m);
