// The application instructions by function number: the base mnemonic, its
// written forms, its group and operand count, and the models that offer it.
// The form tables of tables.h are filled from these rows, and code that
// means one instruction names it by its mnemonic through FunctionNumber.
#pragma once

#include <cstdint>
#include <string_view>

namespace funtable {

// Written forms of a function number.
enum Form : uint8_t {
  // Each value is a single bit, so a row can combine them: F16|FD|FP|FDP is 1 + 2 + 4 + 8 = 15. A
  // further form would take the next free bit, 32, and the sum must still fit the uint8_t field
  // forms.
  F16 = 1,   // mnemonic            strFunMnem16
  // For MOV this is DMOV. It does not imply F16: HSCS, HSCR, HSZ and ABS have this bit alone, and
  // rows such as ECMP have it with FDP but without a 16-bit form.
  FD = 2,    // "D" + mnemonic      strFunMnem32
  // For MOV this is MOVP. In the rows below it occurs only together with F16.
  FP = 4,    // mnemonic + "P"      strFunMnemP
  // For MOV this is DMOVP. In the rows below it occurs only together with FD.
  FDP = 8,   // "D" + mnemonic + "P" strFunMnem32P
  // Stands alone in the rows of FEND, RET, MCR and END. Code that tests only the other four bits
  // would take these rows for instructions without any form.
  FM = 16,   // special form         strFunMnemM
};

// On which models a function number is available.
enum Avail : uint8_t {
  kAll,       // every model code
  // Related instructions can differ here: TRD (166) has this value while TWR (167) has kAll, so
  // code 21 has TWR without TRD.
  kNotKW,     // every code except 21
  // Used by PLSR and MBUS.
  kNotR,      // every code except 1
  // Used as it stands by HOUR, SCL and SCL2. kKYFloat and kKYPID narrow the same three codes by an
  // option flag.
  kKY,        // codes 20, 22, 24
  kKY1,       // code 22
  // The model code is not enough here: FLT, INT and the rows of group 16 also need the flag.
  kKYFloat,   // KY and blnFloatInstr
  kKYPID,     // KY and blnOptPID
  // The narrowest condition, used by DVIT alone: code 22 and the option must both hold.
  kKY1DVIT,   // KY1 and blnOptDVIT
  // Used by rows 224 to 246, the contact comparisons. The model code must not be tested for them,
  // since the flag alone decides.
  kCompare,   // whenever blnCompareContact, whatever the code
};

// One table row, filled by position, so the field order must match the rows. {12, "MOV",
// F16|FD|FP|FDP, 2, 2, kAll} reads as number 12, four forms, group 2, two operands, every model.
struct FunRow {
  // The key of the row. It is not the row's index in the table, because numbers are left out.
  int16_t no;
  // The base name without the "D" or "P" of a form. It points to a string literal, so nothing has
  // to be freed.
  const char* mnem;
  // A sum of Form bits. The | yields an int, which the braces accept only as a constant that fits
  // uint8_t; a larger value does not compile.
  uint8_t forms;
  // 0 is used by the contact comparisons alone; the other rows use values from 1 to 17.
  int16_t group;
  // One count for all forms of the number, from 0 to 5 in this table.
  int16_t operands;
  Avail avail;
};

// The rows ascend by number but have gaps, so a row has to be searched for by its field no: 60 has
// no row, and SER (61) therefore sits at index 60. The array length follows from the rows, so
// adding one needs no count changed.
inline constexpr FunRow kFunRows[] = {
    {0, "CJ", F16|FP, 1, 1, kAll},
    {1, "CALL", F16|FP, 1, 1, kAll},
    {2, "SRET", F16, 1, 0, kAll},
    {3, "IRET", F16, 1, 0, kAll},
    {4, "EI", F16, 1, 0, kAll},
    {5, "DI", F16, 1, 0, kAll},
    {6, "FEND", FM, 1, 0, kAll},
    {7, "WDT", F16|FP, 13, 0, kAll},
    {8, "FOR", F16, 1, 1, kAll},
    {9, "NEXT", F16, 1, 0, kAll},
    {10, "CMP", F16|FD|FP|FDP, 3, 3, kAll},
    {11, "ZCP", F16|FD|FP|FDP, 3, 4, kAll},
    {12, "MOV", F16|FD|FP|FDP, 2, 2, kAll},
    {13, "SMOV", F16|FP, 2, 5, kAll},
    {14, "CML", F16|FD|FP|FDP, 2, 2, kAll},
    {15, "BMOV", F16|FP, 2, 3, kAll},
    {16, "FMOV", F16|FD|FP|FDP, 2, 3, kAll},
    {17, "XCH", F16|FD|FP|FDP, 2, 2, kAll},
    {18, "BCD", F16|FD|FP|FDP, 8, 2, kAll},
    {19, "BIN", F16|FD|FP|FDP, 8, 2, kAll},
    {20, "ADD", F16|FD|FP|FDP, 4, 3, kAll},
    {21, "SUB", F16|FD|FP|FDP, 4, 3, kAll},
    {22, "MUL", F16|FD|FP|FDP, 4, 3, kAll},
    {23, "DIV", F16|FD|FP|FDP, 4, 3, kAll},
    {24, "INC", F16|FD|FP|FDP, 4, 1, kAll},
    {25, "DEC", F16|FD|FP|FDP, 4, 1, kAll},
    {26, "WAND", F16|FD|FP|FDP, 5, 3, kAll},
    {27, "WOR", F16|FD|FP|FDP, 5, 3, kAll},
    {28, "WXOR", F16|FD|FP|FDP, 5, 3, kAll},
    {29, "NEG", F16|FD|FP|FDP, 4, 1, kNotKW},
    {30, "ROR", F16|FD|FP|FDP, 7, 2, kAll},
    {31, "ROL", F16|FD|FP|FDP, 7, 2, kAll},
    {32, "RCR", F16|FD|FP|FDP, 7, 2, kAll},
    {33, "RCL", F16|FD|FP|FDP, 7, 2, kAll},
    {34, "SFTR", F16|FP, 6, 4, kAll},
    {35, "SFTL", F16|FP, 6, 4, kAll},
    {36, "WSFR", F16|FP, 6, 4, kNotKW},
    {37, "WSFL", F16|FP, 6, 4, kNotKW},
    {38, "SFWR", F16|FP, 6, 3, kAll},
    {39, "SFRD", F16|FP, 6, 3, kAll},
    {40, "ZRST", F16|FP, 11, 2, kAll},
    {41, "DECO", F16|FP, 8, 3, kAll},
    {42, "ENCO", F16|FP, 8, 3, kAll},
    {43, "SUM", F16|FD|FP|FDP, 11, 2, kNotKW},
    {44, "BON", F16|FD|FP|FDP, 11, 3, kNotKW},
    {45, "MEAN", F16|FD|FP|FDP, 11, 3, kNotKW},
    {46, "ANS", F16, 13, 3, kNotKW},
    {47, "ANR", F16|FP, 13, 0, kNotKW},
    {48, "SQR", F16|FD|FP|FDP, 4, 2, kNotKW},
    {49, "FLT", F16|FD|FP|FDP, 8, 2, kKYFloat},
    {50, "REF", F16|FP, 10, 2, kAll},
    {51, "REFF", F16|FP, 10, 1, kNotKW},
    {52, "MTR", F16, 15, 4, kNotKW},
    {53, "HSCS", FD, 10, 3, kAll},
    {54, "HSCR", FD, 10, 3, kAll},
    {55, "HSZ", FD, 10, 4, kNotKW},
    {56, "SPD", F16, 10, 3, kAll},
    {57, "PLSY", F16|FD, 10, 3, kAll},
    {58, "PWM", F16, 10, 3, kAll},
    {59, "PLSR", F16|FD, 10, 4, kNotR},
    {61, "SER", F16|FD|FP|FDP, 9, 4, kNotKW},
    {62, "ABSD", F16|FD, 9, 4, kAll},
    {63, "INCD", F16, 9, 4, kAll},
    {64, "TTMR", F16, 9, 2, kNotKW},
    {65, "STMR", F16, 9, 3, kNotKW},
    {66, "ALT", F16|FP, 9, 1, kAll},
    {67, "RAMP", F16, 9, 4, kAll},
    {69, "SORT", F16, 11, 5, kNotKW},
    {70, "TKY", F16|FD, 15, 3, kNotKW},
    {71, "HKY", F16|FD, 15, 4, kNotKW},
    {72, "DSW", F16, 15, 4, kNotKW},
    {73, "SEGD", F16|FP, 15, 2, kAll},
    {74, "SEGL", F16, 15, 3, kNotKW},
    {76, "ASC", F16, 8, 2, kNotKW},
    {77, "PR", F16, 15, 2, kNotKW},
    {78, "FROM", F16|FD|FP|FDP, 13, 4, kNotKW},
    {79, "TO", F16|FD|FP|FDP, 13, 4, kNotKW},
    {80, "RS", F16, 15, 4, kAll},
    {81, "PRUN", F16|FD|FP|FDP, 2, 2, kNotKW},
    {82, "ASCI", F16|FP, 8, 3, kAll},
    {83, "HEX", F16|FP, 8, 3, kAll},
    {84, "CCD", F16|FP, 11, 3, kAll},
    {85, "VRRD", F16|FP, 15, 2, kAll},
    {86, "VRSC", F16|FP, 15, 2, kAll},
    {88, "PID", F16, 11, 4, kKYPID},
    {89, "LINK", F16, 11, 2, kNotKW},
    {90, "DBRD", F16|FP, 2, 3, kNotKW},
    {91, "DBWR", F16|FP, 2, 3, kNotKW},
    {92, "TPID", F16, 11, 5, kKYPID},
    {110, "ECMP", FD|FDP, 16, 3, kKYFloat},
    {111, "EZCP", FD|FDP, 16, 4, kKYFloat},
    {118, "EBCD", FD|FDP, 16, 2, kKYFloat},
    {119, "EBIN", FD|FDP, 16, 2, kKYFloat},
    {120, "EADD", FD|FDP, 16, 3, kKYFloat},
    {121, "ESUB", FD|FDP, 16, 3, kKYFloat},
    {122, "EMUL", FD|FDP, 16, 3, kKYFloat},
    {123, "EDIV", FD|FDP, 16, 3, kKYFloat},
    {127, "ESQR", FD|FDP, 16, 2, kKYFloat},
    {129, "INT", F16|FD|FP|FDP, 8, 2, kKYFloat},
    {130, "SIN", FD|FDP, 16, 2, kKYFloat},
    {131, "COS", FD|FDP, 16, 2, kKYFloat},
    {132, "TAN", FD|FDP, 16, 2, kKYFloat},
    {147, "SWAP", F16|FD|FP|FDP, 2, 1, kNotKW},
    {149, "MBUS", F16, 11, 2, kNotR},
    {151, "DVIT", F16|FD, 17, 4, kKY1DVIT},
    {153, "LIR", F16|FD, 17, 2, kKY1},
    {154, "LIA", F16|FD, 17, 2, kKY1},
    {155, "ABS", FD, 17, 3, kKY1},
    {156, "ZRN", F16|FD, 17, 4, kKY1},
    {157, "PLSV", F16|FD, 17, 3, kKY1},
    {158, "DRVI", F16|FD, 17, 4, kKY1},
    {159, "DRVA", F16|FD, 17, 4, kKY1},
    {160, "TCMP", F16|FP, 14, 5, kNotKW},
    {161, "TZCP", F16|FP, 14, 4, kNotKW},
    {162, "TADD", F16|FP, 14, 3, kNotKW},
    {163, "TSUB", F16|FP, 14, 3, kNotKW},
    {166, "TRD", F16|FP, 14, 1, kNotKW},
    {167, "TWR", F16|FP, 14, 1, kAll},
    {169, "HOUR", F16|FD, 14, 3, kKY},
    {170, "GRY", F16|FD|FP|FDP, 8, 2, kNotKW},
    {171, "GBIN", F16|FD|FP|FDP, 8, 2, kNotKW},
    {176, "TFT", F16|FD, 13, 3, kAll},
    {177, "TFH", F16|FD, 13, 3, kAll},
    {178, "TFK", F16|FD, 13, 3, kAll},
    {224, "LD=", F16|FD, 0, 2, kCompare},
    {225, "LD>", F16|FD, 0, 2, kCompare},
    {226, "LD<", F16|FD, 0, 2, kCompare},
    {228, "LD<>", F16|FD, 0, 2, kCompare},
    {229, "LD<=", F16|FD, 0, 2, kCompare},
    {230, "LD>=", F16|FD, 0, 2, kCompare},
    {232, "AND=", F16|FD, 0, 2, kCompare},
    {233, "AND>", F16|FD, 0, 2, kCompare},
    {234, "AND<", F16|FD, 0, 2, kCompare},
    {236, "AND<>", F16|FD, 0, 2, kCompare},
    {237, "AND<=", F16|FD, 0, 2, kCompare},
    {238, "AND>=", F16|FD, 0, 2, kCompare},
    {240, "OR=", F16|FD, 0, 2, kCompare},
    {241, "OR>", F16|FD, 0, 2, kCompare},
    {242, "OR<", F16|FD, 0, 2, kCompare},
    {244, "OR<>", F16|FD, 0, 2, kCompare},
    {245, "OR<=", F16|FD, 0, 2, kCompare},
    {246, "OR>=", F16|FD, 0, 2, kCompare},
    {250, "SCL", F16|FD|FP|FDP, 13, 3, kKY},
    {251, "SCL2", F16|FD|FP|FDP, 13, 3, kKY},
    {253, "RET", FM, 1, 0, kAll},
    {254, "MCR", FM, 1, 1, kAll},
    {255, "END", FM, 1, 0, kAll},
};

}  // namespace funtable

// The function number of a base mnemonic ("CALL", "ZRST"); a name that no row
// holds does not compile.
consteval int16_t FunctionNumber(std::string_view mnemonic) {
  // Compares whole names with regard to case, so "MBUS" gives 149, while a written form such as
  // "DMOV" or "MOVP" matches no row.
  for (const funtable::FunRow& r : funtable::kFunRows)
    if (mnemonic == r.mnem) return r.no;
  // Reaching a throw ends constant evaluation, and a consteval call must be constant, so a
  // misspelt name stops the build instead of giving a wrong number at run time.
  throw "no application instruction of this name";
}
