// Operand kinds and operand roles: the catalogue of kinds, the kind of each
// operand slot and the written/read operand lists of every function number.
#include "editor/instructions/operandkinds.h"

#include "editor/instructions/funtable.h"

namespace {

// Flag bits of a kind, in record order (flag n is bit n - 1).
enum : uint32_t {
  // The bit order is tied to the case numbers in FlagSlot, because FillOperandTypes maps bit flag
  // - 1 to flag number flag. For example, fKnX is bit 4, so it becomes flag 5, which FlagSlot
  // resolves to KnX. Moving a bit here without moving its case would make kinds accept the wrong
  // device class.
  fX = 1u << 0, fY = 1u << 1, fM = 1u << 2, fS = 1u << 3,
  fKnX = 1u << 4, fKnY = 1u << 5, fKnM = 1u << 6, fKnS = 1u << 7,
  fT = 1u << 8, fC = 1u << 9, fD = 1u << 10, fIndexed = 1u << 11,
  fV = 1u << 12, fZ = 1u << 13, fConstant = 1u << 14, fK = 1u << 15,
  fH = 1u << 16, fP = 1u << 17, fI = 1u << 18, fN = 1u << 19,
  fLabel = 1u << 20, fSpare = 1u << 21,
};
// Upper bound of the flag loop in FillOperandTypes. It has to equal both the number of bits above
// and the number of cases in FlagSlot: a smaller value would silently drop the highest flags, and
// a larger one could ask FlagSlot for a field that does not exist.
constexpr int kOperandTypeFlags = 22;

// Kinds lo..hi accept the classes in mask; kinds not listed accept nothing.
struct KindRange {
  // Both ends are inclusive, so a single kind is written with lo equal to hi.
  int16_t lo;
  int16_t hi;
  // An OR of the flag bits above; every kind in the range receives the same set.
  uint32_t mask;
};

// Each kind code occurs in one row only, so the order of the rows does not matter. If two rows did
// overlap, their masks would merge, because the fill only sets flags. Several codes share one
// mask, such as 7 and 8 or 26, 27 and 28, yet they remain separate kinds that can be told apart by
// number. Codes in the gaps, such as 13 to 19, keep cleared records.
constexpr KindRange kKindCatalogue[] = {
    {1, 1, fKnX | fKnY | fKnM | fKnS | fT | fC | fD | fIndexed | fV | fZ | fConstant | fK | fH},
    {2, 2, fKnX | fKnY | fKnM | fKnS | fT | fC | fD | fIndexed | fV | fZ},
    {3, 3, fKnY | fKnM | fKnS | fT | fC | fD | fIndexed | fV | fZ},
    {4, 4, fKnY | fKnM | fKnS | fT | fC | fD | fIndexed | fZ},
    {5, 5, fKnY | fKnM | fKnS | fT | fC | fD | fIndexed},
    {6, 6, fKnX | fKnY | fKnM | fKnS | fT | fC | fD | fIndexed | fConstant | fK | fH},
    {7, 7, fKnX | fKnY | fKnM | fKnS | fT | fC | fD | fIndexed},
    {8, 8, fKnX | fKnY | fKnM | fKnS | fT | fC | fD | fIndexed},
    {9, 9, fKnY | fKnM | fKnS | fT | fC | fD | fIndexed | fV | fZ},
    {10, 10, fKnM | fKnS | fT | fC | fD | fIndexed},
    {11, 11, fKnX | fKnM | fIndexed},
    {12, 12, fKnY | fKnM | fIndexed},
    {20, 20, fX | fY | fM | fS | fIndexed},
    {25, 25, fX | fY | fM | fS | fIndexed},
    {21, 21, fY | fM | fS | fIndexed},
    {26, 26, fY | fM | fS | fIndexed},
    {27, 27, fY | fM | fS | fIndexed},
    {28, 28, fY | fM | fS | fIndexed},
    {22, 22, fX | fY | fM},
    {23, 23, fX},
    {34, 34, fX},
    {24, 24, fY | fIndexed},
    {30, 30, fY | fIndexed},
    {32, 32, fY | fIndexed},
    {37, 37, fY | fIndexed},
    {29, 29, fX | fIndexed},
    {36, 36, fX | fIndexed},
    {40, 40, fX | fIndexed},
    {31, 31, fY},
    {35, 35, fY},
    {33, 33, fX | fY},
    {38, 38, fS | fIndexed},
    {39, 39, fS | fIndexed},
    {41, 41, fY | fM | fS | fIndexed | fI},
    {42, 42, fY | fM | fS},
    {67, 67, fY | fM | fS},
    {50, 50, fT | fC | fD | fIndexed | fV | fZ},
    {51, 51, fT | fC | fD | fIndexed},
    {52, 52, fT | fC},
    {53, 53, fC | fIndexed},
    {56, 56, fC | fIndexed},
    {54, 54, fD | fIndexed},
    {85, 85, fD | fIndexed},
    {55, 55, fT | fIndexed},
    {57, 57, fD},
    {58, 58, fT | fC | fD | fIndexed},
    {59, 59, fKnX | fKnY | fKnM | fKnS | fT | fC | fD | fIndexed | fV | fZ},
    {64, 64, fS},
    {65, 65, fX | fY | fM | fS | fT | fC},
    {66, 66, fY | fM | fS | fT | fC},
    {68, 68, fY | fM | fS | fT | fC | fD | fIndexed | fV | fZ},
    {74, 74, fY | fM | fS | fT | fC | fD | fIndexed | fV | fZ},
    {69, 69, fY | fM},
    {70, 70, fX | fY | fM | fS | fT | fC | fD | fIndexed | fV | fZ | fConstant | fK | fH},
    {71, 71, fX | fY | fM | fS | fT | fC | fD | fIndexed | fV | fZ},
    {72, 72, fY | fM | fS | fT | fC | fD | fIndexed},
    {73, 73, fX | fY | fM | fS | fC | fIndexed},
    {80, 80, fD | fIndexed | fConstant | fK | fH},
    {81, 81, fD | fIndexed | fConstant | fK | fH},
    {82, 82, fD | fConstant | fK | fH},
    {83, 83, fD | fConstant | fK | fH},
    {84, 84, fD | fConstant | fK | fH},
    {116, 116, fD | fConstant | fK | fH},
    {90, 90, fIndexed | fP},
    {91, 91, fI},
    {92, 92, fN},
    {93, 93, fLabel},
    {99, 99, fSpare},
    {100, 109, fConstant | fK | fH},
    {111, 115, fConstant | fK | fH},
    {117, 124, fConstant | fK | fH},
    {110, 110, fIndexed | fConstant | fK | fH},
};

// Kinds of operand slots 1..6 of a function number.
struct KindRow {
  // The function number, used directly as the row index of the filled table, so it has to stay
  // within 0 to kFunctionCount - 1.
  int16_t no;
  // Stored from index 0, so slot 1 is kinds[0]. Slots left out of an initializer become 0, meaning
  // no operand: {1, 59} for MOV leaves slots 3 to 6 at 0. A gap in the middle must be written out,
  // as ASC does with zeros for slots 2 to 4 before kind 51 in slot 5.
  int16_t kinds[kFunctionSlots];
};

// Every code used here needs an entry in kKindCatalogue, or the slot would accept nothing. The
// choice of code carries the restriction: MOV takes kind 1 in slot 1, which allows K and H
// constants, but kind 59 in slot 2, which allows devices only. The table is linked to kRoleRows by
// function number alone, so a change to an instruction's operands has to be made in both. WDT has
// a role row but none here, so its slots all read 0.
constexpr KindRow kKindRows[] = {
    {FunctionNumber("CJ"), {90}},
    {FunctionNumber("CALL"), {90}},
    {FunctionNumber("FOR"), {1}},
    {FunctionNumber("CMP"), {1, 1, 28}},
    {FunctionNumber("ZCP"), {1, 1, 1, 28}},
    {FunctionNumber("MOV"), {1, 59}},
    {FunctionNumber("SMOV"), {2, 111, 111, 50, 111}},
    {FunctionNumber("CML"), {1, 3}},
    {FunctionNumber("BMOV"), {7, 5, 117}},
    {FunctionNumber("FMOV"), {1, 5, 117}},
    {FunctionNumber("XCH"), {3, 3}},
    {FunctionNumber("BCD"), {2, 3}},
    {FunctionNumber("BIN"), {2, 3}},
    {FunctionNumber("ADD"), {1, 1, 3}},
    {FunctionNumber("SUB"), {1, 1, 3}},
    {FunctionNumber("MUL"), {1, 1, 4}},
    {FunctionNumber("DIV"), {1, 1, 4}},
    {FunctionNumber("INC"), {3}},
    {FunctionNumber("DEC"), {3}},
    {FunctionNumber("WAND"), {1, 1, 3}},
    {FunctionNumber("WOR"), {1, 1, 3}},
    {FunctionNumber("WXOR"), {1, 1, 3}},
    {FunctionNumber("NEG"), {3}},
    {FunctionNumber("ROR"), {3, 113}},
    {FunctionNumber("ROL"), {3, 113}},
    {FunctionNumber("RCR"), {3, 113}},
    {FunctionNumber("RCL"), {3, 113}},
    {FunctionNumber("SFTR"), {20, 21, 118, 120}},
    {FunctionNumber("SFTL"), {20, 21, 118, 120}},
    {FunctionNumber("WSFR"), {7, 5, 117, 120}},
    {FunctionNumber("WSFL"), {7, 5, 117, 120}},
    {FunctionNumber("SFWR"), {1, 51, 122}},
    {FunctionNumber("SFRD"), {5, 3, 122}},
    {FunctionNumber("ZRST"), {72, 72}},
    {FunctionNumber("DECO"), {70, 74, 104}},
    {FunctionNumber("ENCO"), {71, 50, 104}},
    {FunctionNumber("SUM"), {1, 3}},
    {FunctionNumber("BON"), {1, 21, 105}},
    {FunctionNumber("MEAN"), {7, 3, 115}},
    {FunctionNumber("ANS"), {55, 119, 39}},
    {FunctionNumber("SQR"), {80, 54}},
    {FunctionNumber("FLT"), {54, 54}},
    {FunctionNumber("REF"), {33, 124}},
    {FunctionNumber("REFF"), {106}},
    {FunctionNumber("MTR"), {34, 35, 42, 121}},
    {FunctionNumber("HSCS"), {1, 56, 41}},
    {FunctionNumber("HSCR"), {1, 56, 73}},
    {FunctionNumber("HSZ"), {1, 1, 56, 21}},
    {FunctionNumber("SPD"), {36, 1, 50}},
    {FunctionNumber("PLSY"), {1, 1, 37}},
    {FunctionNumber("PWM"), {1, 1, 37}},
    {FunctionNumber("PLSR"), {1, 1, 1, 37}},
    {FunctionNumber("SER"), {7, 1, 5, 83}},
    {FunctionNumber("ABSD"), {8, 53, 21, 115}},
    {FunctionNumber("INCD"), {8, 53, 21, 115}},
    {FunctionNumber("TTMR"), {54, 101}},
    {FunctionNumber("STMR"), {55, 119, 21}},
    {FunctionNumber("ALT"), {21}},
    {FunctionNumber("RAMP"), {54, 54, 54, 119}},
    {FunctionNumber("SORT"), {57, 114, 112, 57, 84}},
    {FunctionNumber("TKY"), {25, 9, 26}},
    {FunctionNumber("HKY"), {29, 30, 50, 27}},
    {FunctionNumber("DSW"), {40, 30, 50, 109}},
    {FunctionNumber("SEGD"), {1, 3}},
    {FunctionNumber("SEGL"), {1, 24, 103}},
    {FunctionNumber("ASC"), {92, 0, 0, 0, 51}},
    {FunctionNumber("PR"), {51, 32}},
    {FunctionNumber("FROM"), {103, 107, 3, 119}},
    {FunctionNumber("TO"), {103, 107, 1, 119}},
    {FunctionNumber("RS"), {54, 82, 85, 82}},
    {FunctionNumber("PRUN"), {11, 12}},
    {FunctionNumber("ASCI"), {1, 51, 116}},
    {FunctionNumber("HEX"), {6, 51, 116}},
    {FunctionNumber("CCD"), {7, 51, 116}},
    {FunctionNumber("VRRD"), {110, 3}},
    {FunctionNumber("VRSC"), {110, 3}},
    {FunctionNumber("PID"), {57, 57, 57, 57}},
    {FunctionNumber("LINK"), {54, 57}},
    {FunctionNumber("DBRD"), {106, 80, 54}},
    {FunctionNumber("DBWR"), {106, 54, 80}},
    {FunctionNumber("TPID"), {57, 57, 57, 57, 113}},
    {FunctionNumber("ECMP"), {80, 80, 28}},
    {FunctionNumber("EZCP"), {80, 80, 80, 28}},
    {FunctionNumber("EBCD"), {54, 54}},
    {FunctionNumber("EBIN"), {54, 54}},
    {FunctionNumber("EADD"), {80, 80, 54}},
    {FunctionNumber("ESUB"), {80, 80, 54}},
    {FunctionNumber("EMUL"), {80, 80, 54}},
    {FunctionNumber("EDIV"), {80, 80, 54}},
    {FunctionNumber("ESQR"), {81, 54}},
    {FunctionNumber("INT"), {54, 54}},
    {FunctionNumber("SIN"), {54, 54}},
    {FunctionNumber("COS"), {54, 54}},
    {FunctionNumber("TAN"), {54, 54}},
    {FunctionNumber("SWAP"), {3}},
    {FunctionNumber("MBUS"), {54, 54}},
    {FunctionNumber("DVIT"), {1, 1, 37, 21}},
    {FunctionNumber("LIR"), {54, 100}},
    {FunctionNumber("LIA"), {54, 100}},
    {FunctionNumber("ABS"), {20, 21, 3}},
    {FunctionNumber("ZRN"), {1, 1, 20, 37}},
    {FunctionNumber("PLSV"), {1, 37, 21}},
    {FunctionNumber("DRVI"), {1, 1, 37, 21}},
    {FunctionNumber("DRVA"), {1, 1, 37, 21}},
    {FunctionNumber("TCMP"), {1, 1, 1, 51, 28}},
    {FunctionNumber("TZCP"), {51, 51, 51, 28}},
    {FunctionNumber("TADD"), {51, 51, 51}},
    {FunctionNumber("TSUB"), {51, 51, 51}},
    {FunctionNumber("TRD"), {58}},
    {FunctionNumber("TWR"), {51}},
    {FunctionNumber("HOUR"), {1, 54, 28}},
    {FunctionNumber("GRY"), {1, 3}},
    {FunctionNumber("GBIN"), {1, 3}},
    {FunctionNumber("TFT"), {54, 80, 28}},
    {FunctionNumber("TFH"), {54, 80, 28}},
    {FunctionNumber("TFK"), {54, 80, 28}},
    {FunctionNumber("SCL"), {1, 54, 5}},
    {FunctionNumber("SCL2"), {1, 54, 5}},
    {FunctionNumber("MCR"), {92}},
};

// The compare contacts: their rows exist only while compare contacts are
// available on the model.
constexpr int16_t kCompareFunctions[] = {
    FunctionNumber("LD="), FunctionNumber("LD>"), FunctionNumber("LD<"),
    FunctionNumber("LD<>"), FunctionNumber("LD<="), FunctionNumber("LD>="),
    FunctionNumber("AND="), FunctionNumber("AND>"), FunctionNumber("AND<"),
    FunctionNumber("AND<>"), FunctionNumber("AND<="), FunctionNumber("AND>="),
    FunctionNumber("OR="), FunctionNumber("OR>"), FunctionNumber("OR<"),
    FunctionNumber("OR<>"), FunctionNumber("OR<="), FunctionNumber("OR>="),
};
// Kinds of slots 1 and 2, shared by all the compare contacts: both sides of the comparison may be
// a word device, a bit group or a constant.
constexpr int16_t kCompareKinds[] = {1, 1};
// Two operands, each reading one device. There is no matching destination list, as these contacts
// write nothing; FillDestOperandLists leaves their entries empty.
constexpr const char* kCompareSrcList = "1,1";

// Written (destination) and read (source) operand lists.
struct RoleRow {
  // Index into both text tables; a second row with the same number would overwrite the first in
  // each of them.
  int16_t no;
  // Comma-separated, with numeric entries matched to operands by position. Leading zeros therefore
  // hold places: "0,0,3" leaves operands 1 and 2 unchecked and marks three devices from operand 3
  // on. Trailing operands may be left out. The names of special devices stand after the numbers
  // and belong to no operand.
  const char* dest;
  // Same format as dest. An operand that is both read and changed may appear in dest alone: INC
  // has dest "1" and an empty src.
  const char* src;
};

// A number below kSpanFirstRule is a literal count and a higher one names a rule, so 24 does not
// mean 24 devices. BMOV with a third operand of K10 has source "24,M9024" and destination "0,24":
// ten devices are read from operand 1, ten are written from operand 2, and M9024 is read as well.
// For DECO on a bit device with a third operand of K3, "0,18" writes 2^3 = 8 bits from operand 2,
// while source rule 35 covers 3 bits of operand 1. A new literal count of 12 or more needs its own
// span code, as kSpanEight shows even for a small count.
constexpr RoleRow kRoleRows[] = {
    {FunctionNumber("CJ"), "", "1"},
    {FunctionNumber("CALL"), "", "1"},
    {FunctionNumber("WDT"), "D9000", ""},
    {FunctionNumber("FOR"), "", "1"},
    {FunctionNumber("CMP"), "0,0,3", "1,1"},
    {FunctionNumber("ZCP"), "0,0,0,3", "1,1,1"},
    {FunctionNumber("MOV"), "0,1", "1"},
    {FunctionNumber("SMOV"), "0,0,0,1", "1,M9168"},
    {FunctionNumber("CML"), "0,1", "1"},
    {FunctionNumber("BMOV"), "0,24", "24,M9024"},
    {FunctionNumber("FMOV"), "0,24", "1"},
    {FunctionNumber("XCH"), "1,1", ""},
    {FunctionNumber("BCD"), "0,1", "1"},
    {FunctionNumber("BIN"), "0,1", "1"},
    {FunctionNumber("ADD"), "0,0,1,M9020,M9021,M9022", "1,1"},
    {FunctionNumber("SUB"), "0,0,1,M9020,M9021,M9022", "1,1"},
    {FunctionNumber("MUL"), "0,0,2", "1,1"},
    {FunctionNumber("DIV"), "0,0,2", "1,1"},
    {FunctionNumber("INC"), "1", ""},
    {FunctionNumber("DEC"), "1", ""},
    {FunctionNumber("WAND"), "0,0,1", "1,1"},
    {FunctionNumber("WOR"), "0,0,1", "1,1"},
    {FunctionNumber("WXOR"), "0,0,1", "1,1"},
    {FunctionNumber("NEG"), "1", ""},
    {FunctionNumber("ROR"), "1,M9022", ""},
    {FunctionNumber("ROL"), "1,M9022", ""},
    {FunctionNumber("RCR"), "1,M9022", ""},
    {FunctionNumber("RCL"), "1,M9022", ""},
    {FunctionNumber("SFTR"), "0,24", "25"},
    {FunctionNumber("SFTL"), "0,24", "25"},
    {FunctionNumber("WSFR"), "0,24", "25"},
    {FunctionNumber("WSFL"), "0,24", "25"},
    {FunctionNumber("SFWR"), "0,24,M9022", "1"},
    {FunctionNumber("SFRD"), "0,1,M9020", "24"},
    {FunctionNumber("ZRST"), "12,1", ""},
    {FunctionNumber("DECO"), "0,18", "35"},
    {FunctionNumber("ENCO"), "0,1", "18"},
    {FunctionNumber("SUM"), "0,1,M9020", "1"},
    {FunctionNumber("BON"), "0,1", "1"},
    {FunctionNumber("MEAN"), "0,1", "24"},
    {FunctionNumber("ANS"), "0,0,1,M9048,D9049", "1,M9049"},
    {FunctionNumber("SQR"), "0,1,M9020,M9021,M9067", "1"},
    {FunctionNumber("FLT"), "0,28", "1,0,M9023"},
    {FunctionNumber("REF"), "23", ""},
    {FunctionNumber("REFF"), "D9020", ""},
    {FunctionNumber("MTR"), "0,25,13,M9029", "8"},
    {FunctionNumber("HSCS"), "0,0,1", "1,1"},
    {FunctionNumber("HSCR"), "0,0,1", "1,1,M9025"},
    {FunctionNumber("HSZ"), "0,0,0,27", "1,1,1"},
    {FunctionNumber("SPD"), "0,0,3", "1,1"},
    {FunctionNumber("PLSY"), "0,0,22,M9029", "1,1"},
    {FunctionNumber("PWM"), "0,0,1", "1,1"},
    {FunctionNumber("PLSR"), "0,0,0,22,M9029", "1,1,1"},
    {FunctionNumber("SER"), "0,0,5", "25,1,0,1"},
    {FunctionNumber("ABSD"), "0,0,25", "30,1"},
    {FunctionNumber("INCD"), "0,0,25,M9029", "25,2"},
    {FunctionNumber("TTMR"), "2", ""},
    {FunctionNumber("STMR"), "0,0,4", "1"},
    {FunctionNumber("ALT"), "1", ""},
    {FunctionNumber("RAMP"), "0,0,2,M9029", "1,1,M9026"},
    {FunctionNumber("SORT"), "0,0,0,14,M9029", "14,0,0,0,1"},
    {FunctionNumber("TKY"), "0,1,10", "10"},
    {FunctionNumber("HKY"), "0,4,1,8,M9029", "4,M9167"},
    {FunctionNumber("DSW"), "0,4,15,M9029", "31"},
    {FunctionNumber("SEGD"), "0,1", "1"},
    {FunctionNumber("SEGL"), "0,16,M9029", "32"},
    {FunctionNumber("ASC"), "0,8", "M9161"},
    {FunctionNumber("PR"), "0,10,M9029", "8,M9027"},
    {FunctionNumber("FROM"), "0,0,25", ""},
    {FunctionNumber("TO"), "", "0,0,25"},
    {FunctionNumber("RS"), "0,0,26,M9063,D9063,M9123,M9129", "23,1,0,1,M9122,M9161,D9129"},
    {FunctionNumber("PRUN"), "0,1", "1"},
    {FunctionNumber("ASCI"), "0,17", "20,0,1,M9161"},
    {FunctionNumber("HEX"), "0,20", "17,0,1,M9161"},
    {FunctionNumber("CCD"), "0,2", "17,0,1,M9161"},
    {FunctionNumber("VRRD"), "0,1", "1"},
    {FunctionNumber("VRSC"), "0,1", "1"},
    {FunctionNumber("PID"), "0,0,0,1", "1,1,125"},
    {FunctionNumber("LINK"), "8,4,M9199", "34"},
    {FunctionNumber("DBRD"), "0,0,64", "0,1"},
    {FunctionNumber("DBWR"), "", "0,64,1"},
    {FunctionNumber("TPID"), "", "127,127,126,128"},
    {FunctionNumber("ECMP"), "0,0,3", "1,1"},
    {FunctionNumber("EZCP"), "0,0,0,3", "1,1,1"},
    {FunctionNumber("EBCD"), "0,1", "1"},
    {FunctionNumber("EBIN"), "0,1", "1"},
    {FunctionNumber("EADD"), "0,0,1,M9020,M9021,M9022", "1,1"},
    {FunctionNumber("ESUB"), "0,0,1,M9020,M9021,M9022", "1,1"},
    {FunctionNumber("EMUL"), "0,0,1", "1,1"},
    {FunctionNumber("EDIV"), "0,0,1", "1,1"},
    {FunctionNumber("ESQR"), "0,1,M9020", "1"},
    {FunctionNumber("INT"), "0,1,M9020,M9021,M9022", "28"},
    {FunctionNumber("SIN"), "0,1", "1"},
    {FunctionNumber("COS"), "0,1", "1"},
    {FunctionNumber("TAN"), "0,1", "1"},
    {FunctionNumber("SWAP"), "1", ""},
    {FunctionNumber("MBUS"), "0,4,M9199", "34,M9129"},
    {FunctionNumber("DVIT"), "0,0,29,1,M9029", "1,1,D9148"},
    {FunctionNumber("LIR"), "0,0,M9029", "9,1"},
    {FunctionNumber("LIA"), "0,0,M9029", "9,1"},
    {FunctionNumber("ABS"), "0,3,2,M9029", "3"},
    {FunctionNumber("ZRN"), "0,0,0,22,M9029", "1,1,1,M9140"},
    {FunctionNumber("PLSV"), "0,22,1", "1"},
    {FunctionNumber("DRVI"), "0,0,22,1,M9029", "1,1"},
    {FunctionNumber("DRVA"), "0,0,22,1,M9029", "1,1"},
    {FunctionNumber("TCMP"), "0,0,0,0,3", "1,1,1,3"},
    {FunctionNumber("TZCP"), "0,0,0,3", "3,3,3"},
    {FunctionNumber("TADD"), "0,0,3,M9020,M9022", "3,3"},
    {FunctionNumber("TSUB"), "0,0,3,M9020,M9021", "3,3"},
    {FunctionNumber("TRD"), "7", "D9013,D9014,D9015,D9016,D9017,D9018,D9019"},
    {FunctionNumber("TWR"), "D9013,D9014,D9015,D9016,D9017,D9018,D9019", "7"},
    {FunctionNumber("HOUR"), "0,0,1", "1,37,1"},
    {FunctionNumber("GRY"), "0,1", "1"},
    {FunctionNumber("GBIN"), "0,1", "1"},
    {FunctionNumber("TFT"), "1,0,1", "0,1"},
    {FunctionNumber("TFH"), "1,0,1", "0,1"},
    {FunctionNumber("TFK"), "1,0,1", "0,1"},
    {FunctionNumber("SCL"), "0,0,1,M9067,D9067", "1,1"},
    {FunctionNumber("SCL2"), "0,0,1,M9067,D9067", "1,1"},
    {FunctionNumber("MCR"), "", "1"},
};

// Flag n (1..22) of a kind record, or null.
int16_t* FlagSlot(typOperandTypes& t, int flagNo) {
  // Returns the address of a field inside the caller's record, so writing through it changes that
  // record. The numbering repeats the bit order of the enum, with 1 for bit 0 and 22 for bit 21,
  // and has to change together with it.
  switch (flagNo) {
    case 1: return &t.X;
    case 2: return &t.Y;
    case 3: return &t.M;
    case 4: return &t.S;
    case 5: return &t.KnX;
    case 6: return &t.KnY;
    case 7: return &t.KnM;
    case 8: return &t.KnS;
    case 9: return &t.T;
    case 10: return &t.C;
    case 11: return &t.D;
    case 12: return &t.Indexed;
    case 13: return &t.V;
    case 14: return &t.Z;
    case 15: return &t.Constant;
    case 16: return &t.K;
    case 17: return &t.H;
    case 18: return &t.P;
    case 19: return &t.I;
    case 20: return &t.N;
    case 21: return &t.Label;
    case 22: return &t.Spare;
    // FillOperandTypes dereferences the result without a test, so its loop has to stay within 1 to
    // 22.
    default: return nullptr;
  }
}

}  // namespace

int16_t FunOperandKind(const FunKindTable& table, int funNo, int slot) {
  // Slot 0 is refused although the row has a column for it, since operands are numbered from 1.
  // The fallback 0 is itself a usable kind: passed on to OperandTypeOf, it yields a record without
  // flags, so a caller can chain the two reads without checking in between.
  if (funNo < 0 || funNo >= kFunctionCount || slot < 1 || slot > kFunctionSlots) return 0;
  return table[funNo][slot];
}

const typOperandTypes& OperandTypeOf(const OperandTypeTable& table, int kind) {
  // Static because the function returns a reference: a local record would be gone once the call
  // ended. All failed lookups share this one constant record.
  static const typOperandTypes kNone{};
  // The limit is the table size and not kOperandKindLast, so kinds 0 and 150 are read from the
  // table itself, while -1 and 151 get kNone.
  if (kind < 0 || kind >= kOperandKindTableSize) return kNone;
  // The reference points into the caller's table: it must not outlive that table, and a later
  // FillOperandTypes changes what it shows.
  return table[kind];
}

// Rebuilds the whole table from the model flags, so it has to run again when blnCompareContact
// changes. That is the only flag it reads: the rows for ECMP or PID, for example, are stored
// whatever blnFloatInstr and blnOptPID say.
void FillOperandKinds(FunKindTable& table, const InstructionModel& m) {
  // Clearing comes first so that compare-contact kinds from an earlier fill do not survive a
  // switch to a model without them. It also zeroes the unused column 0.
  for (auto& row : table) row.fill(0);
  // Shifts the zero-based kinds to the one-based slots: {1, 1, 28} for CMP becomes table[no][1] =
  // 1, [2] = 1 and [3] = 28. All six slots are written, including the zeros of absent operands.
  for (const KindRow& r : kKindRows)
    for (int slot = 1; slot <= kFunctionSlots; ++slot) table[r.no][slot] = r.kinds[slot - 1];
  if (m.blnCompareContact)
    for (int16_t no : kCompareFunctions) {
      // Only slots 1 and 2 are set; slots 3 to 6 keep the 0 from the clearing above.
      table[no][1] = kCompareKinds[0];
      table[no][2] = kCompareKinds[1];
    }
}

void FillOperandTypes(OperandTypeTable& table) {
  // Replaces each record with a fresh one, whose fields all default to 0. This is required before
  // the loop below, which can switch flags on but never off. Kinds 0 and 150 are not touched here
  // or below, so they keep whatever the table already held.
  for (int kind = 1; kind <= kOperandKindLast; ++kind) table[kind] = typOperandTypes{};
  // Expands each row over its kinds and then over its mask bits. The row {117, 124} sets flags 15,
  // 16 and 17, which are Constant, K and H, in eight records. The limit kOperandKindLast keeps a
  // range from running into record 150 or past the end of the table. An accepted class is stored
  // as -1, so readers should test for non-zero and not compare with 1.
  for (const KindRange& r : kKindCatalogue)
    for (int kind = r.lo; kind <= r.hi && kind <= kOperandKindLast; ++kind)
      for (int flag = 1; flag <= kOperandTypeFlags; ++flag)
        if (r.mask & (1u << (flag - 1))) *FlagSlot(table[kind], flag) = -1;
}

// Takes no model, unlike the source lists, because the written operands come from kRoleRows alone;
// a change of model does not alter the result.
void FillDestOperandLists(FunTextTable& table) {
  table.fill(QString());
  // The assignment converts the Latin-1 literal into a QString of its own, so the table does not
  // depend on kRoleRows afterwards. Functions without a row keep the empty string, which reads the
  // same as a row with an empty list.
  for (const RoleRow& r : kRoleRows) table[r.no] = QLatin1String(r.dest);
}

void FillSourceOperandLists(FunTextTable& table, const InstructionModel& m) {
  // Needed for refills: the compare-contact entries are written only under the flag below, so old
  // ones would otherwise remain after it is switched off.
  table.fill(QString());
  for (const RoleRow& r : kRoleRows) table[r.no] = QLatin1String(r.src);
  // The same flag guards the compare rows in FillOperandKinds. Both tables should be filled from
  // the same InstructionModel, or a contact could have operand kinds but no read list, or the
  // reverse.
  if (m.blnCompareContact)
    for (int16_t no : kCompareFunctions) table[no] = QLatin1String(kCompareSrcList);
}
