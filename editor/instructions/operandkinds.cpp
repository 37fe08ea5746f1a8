// Operand kinds and operand roles: the catalogue of kinds, the kind of each
// operand slot and the written/read operand lists of every function number.
#include "editor/instructions/operandkinds.h"

namespace {

// Flag bits of a kind, in record order (flag n is bit n - 1).
enum : uint32_t {
  fX = 1u << 0, fY = 1u << 1, fM = 1u << 2, fS = 1u << 3,
  fKnX = 1u << 4, fKnY = 1u << 5, fKnM = 1u << 6, fKnS = 1u << 7,
  fT = 1u << 8, fC = 1u << 9, fD = 1u << 10, fIndexed = 1u << 11,
  fV = 1u << 12, fZ = 1u << 13, fConstant = 1u << 14, fK = 1u << 15,
  fH = 1u << 16, fP = 1u << 17, fI = 1u << 18, fN = 1u << 19,
  fLabel = 1u << 20, fSpare = 1u << 21,
};
constexpr int kOperandTypeFlags = 22;

// Kinds lo..hi accept the classes in mask; kinds not listed accept nothing.
struct KindRange {
  int16_t lo;
  int16_t hi;
  uint32_t mask;
};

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
  int16_t no;
  int16_t kinds[kFunctionSlots];
};

constexpr KindRow kKindRows[] = {
    {0, {90}},  // CJ
    {1, {90}},  // CALL
    {8, {1}},  // FOR
    {10, {1, 1, 28}},  // CMP
    {11, {1, 1, 1, 28}},  // ZCP
    {12, {1, 59}},  // MOV
    {13, {2, 111, 111, 50, 111}},  // SMOV
    {14, {1, 3}},  // CML
    {15, {7, 5, 117}},  // BMOV
    {16, {1, 5, 117}},  // FMOV
    {17, {3, 3}},  // XCH
    {18, {2, 3}},  // BCD
    {19, {2, 3}},  // BIN
    {20, {1, 1, 3}},  // ADD
    {21, {1, 1, 3}},  // SUB
    {22, {1, 1, 4}},  // MUL
    {23, {1, 1, 4}},  // DIV
    {24, {3}},  // INC
    {25, {3}},  // DEC
    {26, {1, 1, 3}},  // WAND
    {27, {1, 1, 3}},  // WOR
    {28, {1, 1, 3}},  // WXOR
    {29, {3}},  // NEG
    {30, {3, 113}},  // ROR
    {31, {3, 113}},  // ROL
    {32, {3, 113}},  // RCR
    {33, {3, 113}},  // RCL
    {34, {20, 21, 118, 120}},  // SFTR
    {35, {20, 21, 118, 120}},  // SFTL
    {36, {7, 5, 117, 120}},  // WSFR
    {37, {7, 5, 117, 120}},  // WSFL
    {38, {1, 51, 122}},  // SFWR
    {39, {5, 3, 122}},  // SFRD
    {40, {72, 72}},  // ZRST
    {41, {70, 74, 104}},  // DECO
    {42, {71, 50, 104}},  // ENCO
    {43, {1, 3}},  // SUM
    {44, {1, 21, 105}},  // BON
    {45, {7, 3, 115}},  // MEAN
    {46, {55, 119, 39}},  // ANS
    {48, {80, 54}},  // SQR
    {49, {54, 54}},  // FLT
    {50, {33, 124}},  // REF
    {51, {106}},  // REFF
    {52, {34, 35, 42, 121}},  // MTR
    {53, {1, 56, 41}},  // HSCS
    {54, {1, 56, 73}},  // HSCR
    {55, {1, 1, 56, 21}},  // HSZ
    {56, {36, 1, 50}},  // SPD
    {57, {1, 1, 37}},  // PLSY
    {58, {1, 1, 37}},  // PWM
    {59, {1, 1, 1, 37}},  // PLSR
    {61, {7, 1, 5, 83}},  // SER
    {62, {8, 53, 21, 115}},  // ABSD
    {63, {8, 53, 21, 115}},  // INCD
    {64, {54, 101}},  // TTMR
    {65, {55, 119, 21}},  // STMR
    {66, {21}},  // ALT
    {67, {54, 54, 54, 119}},  // RAMP
    {69, {57, 114, 112, 57, 84}},  // SORT
    {70, {25, 9, 26}},  // TKY
    {71, {29, 30, 50, 27}},  // HKY
    {72, {40, 30, 50, 109}},  // DSW
    {73, {1, 3}},  // SEGD
    {74, {1, 24, 103}},  // SEGL
    {76, {92, 0, 0, 0, 51}},  // ASC
    {77, {51, 32}},  // PR
    {78, {103, 107, 3, 119}},  // FROM
    {79, {103, 107, 1, 119}},  // TO
    {80, {54, 82, 85, 82}},  // RS
    {81, {11, 12}},  // PRUN
    {82, {1, 51, 116}},  // ASCI
    {83, {6, 51, 116}},  // HEX
    {84, {7, 51, 116}},  // CCD
    {85, {110, 3}},  // VRRD
    {86, {110, 3}},  // VRSC
    {88, {57, 57, 57, 57}},  // PID
    {89, {54, 57}},  // LINK
    {90, {106, 80, 54}},  // DBRD
    {91, {106, 54, 80}},  // DBWR
    {92, {57, 57, 57, 57, 113}},  // TPID
    {110, {80, 80, 28}},  // ECMP
    {111, {80, 80, 80, 28}},  // EZCP
    {118, {54, 54}},  // EBCD
    {119, {54, 54}},  // EBIN
    {120, {80, 80, 54}},  // EADD
    {121, {80, 80, 54}},  // ESUB
    {122, {80, 80, 54}},  // EMUL
    {123, {80, 80, 54}},  // EDIV
    {127, {81, 54}},  // ESQR
    {129, {54, 54}},  // INT
    {130, {54, 54}},  // SIN
    {131, {54, 54}},  // COS
    {132, {54, 54}},  // TAN
    {147, {3}},  // SWAP
    {149, {54, 54}},  // MBUS
    {151, {1, 1, 37, 21}},  // DVIT
    {153, {54, 100}},  // LIR
    {154, {54, 100}},  // LIA
    {155, {20, 21, 3}},  // ABS
    {156, {1, 1, 20, 37}},  // ZRN
    {157, {1, 37, 21}},  // PLSV
    {158, {1, 1, 37, 21}},  // DRVI
    {159, {1, 1, 37, 21}},  // DRVA
    {160, {1, 1, 1, 51, 28}},  // TCMP
    {161, {51, 51, 51, 28}},  // TZCP
    {162, {51, 51, 51}},  // TADD
    {163, {51, 51, 51}},  // TSUB
    {166, {58}},  // TRD
    {167, {51}},  // TWR
    {169, {1, 54, 28}},  // HOUR
    {170, {1, 3}},  // GRY
    {171, {1, 3}},  // GBIN
    {176, {54, 80, 28}},  // TFT
    {177, {54, 80, 28}},  // TFH
    {178, {54, 80, 28}},  // TFK
    {250, {1, 54, 5}},  // SCL
    {251, {1, 54, 5}},  // SCL2
    {254, {92}},  // MCR
};

// The compare contacts: their rows exist only while compare contacts are
// available on the model.
constexpr int16_t kCompareFunctions[] = {224, 225, 226, 228, 229, 230,
                                         232, 233, 234, 236, 237, 238,
                                         240, 241, 242, 244, 245, 246};
constexpr int16_t kCompareKinds[] = {1, 1};
constexpr const char* kCompareSrcList = "1,1";

// Written (destination) and read (source) operand lists.
struct RoleRow {
  int16_t no;
  const char* dest;
  const char* src;
};

constexpr RoleRow kRoleRows[] = {
    {0, "", "1"},  // CJ
    {1, "", "1"},  // CALL
    {7, "D9000", ""},  // WDT
    {8, "", "1"},  // FOR
    {10, "0,0,3", "1,1"},  // CMP
    {11, "0,0,0,3", "1,1,1"},  // ZCP
    {12, "0,1", "1"},  // MOV
    {13, "0,0,0,1", "1,M9168"},  // SMOV
    {14, "0,1", "1"},  // CML
    {15, "0,24", "24,M9024"},  // BMOV
    {16, "0,24", "1"},  // FMOV
    {17, "1,1", ""},  // XCH
    {18, "0,1", "1"},  // BCD
    {19, "0,1", "1"},  // BIN
    {20, "0,0,1,M9020,M9021,M9022", "1,1"},  // ADD
    {21, "0,0,1,M9020,M9021,M9022", "1,1"},  // SUB
    {22, "0,0,2", "1,1"},  // MUL
    {23, "0,0,2", "1,1"},  // DIV
    {24, "1", ""},  // INC
    {25, "1", ""},  // DEC
    {26, "0,0,1", "1,1"},  // WAND
    {27, "0,0,1", "1,1"},  // WOR
    {28, "0,0,1", "1,1"},  // WXOR
    {29, "1", ""},  // NEG
    {30, "1,M9022", ""},  // ROR
    {31, "1,M9022", ""},  // ROL
    {32, "1,M9022", ""},  // RCR
    {33, "1,M9022", ""},  // RCL
    {34, "0,24", "25"},  // SFTR
    {35, "0,24", "25"},  // SFTL
    {36, "0,24", "25"},  // WSFR
    {37, "0,24", "25"},  // WSFL
    {38, "0,24,M9022", "1"},  // SFWR
    {39, "0,1,M9020", "24"},  // SFRD
    {40, "12,1", ""},  // ZRST
    {41, "0,18", "35"},  // DECO
    {42, "0,1", "18"},  // ENCO
    {43, "0,1,M9020", "1"},  // SUM
    {44, "0,1", "1"},  // BON
    {45, "0,1", "24"},  // MEAN
    {46, "0,0,1,M9048,D9049", "1,M9049"},  // ANS
    {48, "0,1,M9020,M9021,M9067", "1"},  // SQR
    {49, "0,28", "1,0,M9023"},  // FLT
    {50, "23", ""},  // REF
    {51, "D9020", ""},  // REFF
    {52, "0,25,13,M9029", "8"},  // MTR
    {53, "0,0,1", "1,1"},  // HSCS
    {54, "0,0,1", "1,1,M9025"},  // HSCR
    {55, "0,0,0,27", "1,1,1"},  // HSZ
    {56, "0,0,3", "1,1"},  // SPD
    {57, "0,0,22,M9029", "1,1"},  // PLSY
    {58, "0,0,1", "1,1"},  // PWM
    {59, "0,0,0,22,M9029", "1,1,1"},  // PLSR
    {61, "0,0,5", "25,1,0,1"},  // SER
    {62, "0,0,25", "30,1"},  // ABSD
    {63, "0,0,25,M9029", "25,2"},  // INCD
    {64, "2", ""},  // TTMR
    {65, "0,0,4", "1"},  // STMR
    {66, "1", ""},  // ALT
    {67, "0,0,2,M9029", "1,1,M9026"},  // RAMP
    {69, "0,0,0,14,M9029", "14,0,0,0,1"},  // SORT
    {70, "0,1,10", "10"},  // TKY
    {71, "0,4,1,8,M9029", "4,M9167"},  // HKY
    {72, "0,4,15,M9029", "31"},  // DSW
    {73, "0,1", "1"},  // SEGD
    {74, "0,16,M9029", "32"},  // SEGL
    {76, "0,8", "M9161"},  // ASC
    {77, "0,10,M9029", "8,M9027"},  // PR
    {78, "0,0,25", ""},  // FROM
    {79, "", "0,0,25"},  // TO
    {80, "0,0,26,M9063,D9063,M9123,M9129", "23,1,0,1,M9122,M9161,D9129"},  // RS
    {81, "0,1", "1"},  // PRUN
    {82, "0,17", "20,0,1,M9161"},  // ASCI
    {83, "0,20", "17,0,1,M9161"},  // HEX
    {84, "0,2", "17,0,1,M9161"},  // CCD
    {85, "0,1", "1"},  // VRRD
    {86, "0,1", "1"},  // VRSC
    {88, "0,0,0,1", "1,1,125"},  // PID
    {89, "8,4,M9199", "34"},  // LINK
    {90, "0,0,64", "0,1"},  // DBRD
    {91, "", "0,64,1"},  // DBWR
    {92, "", "127,127,126,128"},  // TPID
    {110, "0,0,3", "1,1"},  // ECMP
    {111, "0,0,0,3", "1,1,1"},  // EZCP
    {118, "0,1", "1"},  // EBCD
    {119, "0,1", "1"},  // EBIN
    {120, "0,0,1,M9020,M9021,M9022", "1,1"},  // EADD
    {121, "0,0,1,M9020,M9021,M9022", "1,1"},  // ESUB
    {122, "0,0,1", "1,1"},  // EMUL
    {123, "0,0,1", "1,1"},  // EDIV
    {127, "0,1,M9020", "1"},  // ESQR
    {129, "0,1,M9020,M9021,M9022", "28"},  // INT
    {130, "0,1", "1"},  // SIN
    {131, "0,1", "1"},  // COS
    {132, "0,1", "1"},  // TAN
    {147, "1", ""},  // SWAP
    {149, "0,4,M9199", "34,M9129"},  // MBUS
    {151, "0,0,29,1,M9029", "1,1,D9148"},  // DVIT
    {153, "0,0,M9029", "9,1"},  // LIR
    {154, "0,0,M9029", "9,1"},  // LIA
    {155, "0,3,2,M9029", "3"},  // ABS
    {156, "0,0,0,22,M9029", "1,1,1,M9140"},  // ZRN
    {157, "0,22,1", "1"},  // PLSV
    {158, "0,0,22,1,M9029", "1,1"},  // DRVI
    {159, "0,0,22,1,M9029", "1,1"},  // DRVA
    {160, "0,0,0,0,3", "1,1,1,3"},  // TCMP
    {161, "0,0,0,3", "3,3,3"},  // TZCP
    {162, "0,0,3,M9020,M9022", "3,3"},  // TADD
    {163, "0,0,3,M9020,M9021", "3,3"},  // TSUB
    {166, "7", "D9013,D9014,D9015,D9016,D9017,D9018,D9019"},  // TRD
    {167, "D9013,D9014,D9015,D9016,D9017,D9018,D9019", "7"},  // TWR
    {169, "0,0,1", "1,37,1"},  // HOUR
    {170, "0,1", "1"},  // GRY
    {171, "0,1", "1"},  // GBIN
    {176, "1,0,1", "0,1"},  // TFT
    {177, "1,0,1", "0,1"},  // TFH
    {178, "1,0,1", "0,1"},  // TFK
    {250, "0,0,1,M9067,D9067", "1,1"},  // SCL
    {251, "0,0,1,M9067,D9067", "1,1"},  // SCL2
    {254, "", "1"},  // MCR
};

// Flag n (1..22) of a kind record, or null; works on const records too.
template <class Record>
auto FlagSlot(Record& t, int flagNo) -> decltype(&t.X) {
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
    default: return nullptr;
  }
}

}  // namespace

int16_t OperandTypeFlag(const typOperandTypes& t, int flagNo) {
  const int16_t* p = FlagSlot(t, flagNo);
  return p != nullptr ? *p : 0;
}

int16_t FunOperandKind(const FunKindTable& table, int funNo, int slot) {
  if (funNo < 0 || funNo >= kFunctionCount || slot < 1 || slot > kFunctionSlots) return 0;
  return table[funNo][slot];
}

const typOperandTypes& OperandTypeOf(const OperandTypeTable& table, int kind) {
  static const typOperandTypes kNone{};
  if (kind < 0 || kind >= kOperandKindTableSize) return kNone;
  return table[kind];
}

void FillOperandKinds(FunKindTable& table, const InstructionModel& m) {
  for (auto& row : table) row.fill(0);
  for (const KindRow& r : kKindRows)
    for (int slot = 1; slot <= kFunctionSlots; ++slot) table[r.no][slot] = r.kinds[slot - 1];
  if (m.blnCompareContact)
    for (int16_t no : kCompareFunctions) {
      table[no][1] = kCompareKinds[0];
      table[no][2] = kCompareKinds[1];
    }
}

void FillOperandTypes(OperandTypeTable& table) {
  for (int kind = 1; kind <= kOperandKindLast; ++kind) table[kind] = typOperandTypes{};
  for (const KindRange& r : kKindCatalogue)
    for (int kind = r.lo; kind <= r.hi && kind <= kOperandKindLast; ++kind)
      for (int flag = 1; flag <= kOperandTypeFlags; ++flag)
        if (r.mask & (1u << (flag - 1))) *FlagSlot(table[kind], flag) = -1;
}

void FillDestOperandLists(FunTextTable& table) {
  table.fill(QString());
  for (const RoleRow& r : kRoleRows) table[r.no] = QLatin1String(r.dest);
}

void FillSourceOperandLists(FunTextTable& table, const InstructionModel& m) {
  table.fill(QString());
  for (const RoleRow& r : kRoleRows) table[r.no] = QLatin1String(r.src);
  if (m.blnCompareContact)
    for (int16_t no : kCompareFunctions) table[no] = QLatin1String(kCompareSrcList);
}
