// Instruction tables of the editor: the basic mnemonics with their operand
// counts and classes, the devices each basic operand class accepts, and for
// every application-instruction function number (0..255) the mnemonic the
// current PLC model offers, its written forms, group, operand count, operand
// kinds and written/read operand lists.
//
// The tables are rebuilt as a whole whenever the PLC model changes
// (SetPlcType) and are only read in between.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include <QString>

#include "editor/core/shorttexthash.h"
#include "editor/instructions/operandkinds.h"

struct Editor;

constexpr int kBasicMnemonicCount = 29;     // basic indexes 0..28
constexpr int kBasicClassCount = 9;         // operand classes 0..8 (class 9 "CMT" has no row)
constexpr int kBasicDeviceColumns = 14;     // device columns 0..13 (12 and 13 unused)

// Device columns of intBasicDeviceAllowed.
enum BasicDeviceColumn : int {
  kColX = 0, kColY = 1, kColM = 2, kColS = 3, kColT = 4, kColC = 5, kColD = 6,
  kColV = 7, kColZ = 8, kColK = 9, kColH = 10, kColN = 11
};

using BasicTextTable = std::array<QString, kBasicMnemonicCount>;
using BasicIntTable = std::array<int16_t, kBasicMnemonicCount>;
using BasicDeviceTable = std::array<std::array<int16_t, kBasicDeviceColumns>, kBasicClassCount>;

// The five written forms of an application instruction, in the order a
// written name is looked up in them.
enum FunForm : int { kForm16 = 0, kForm32 = 1, kFormP = 2, kForm32P = 3, kFormM = 4, kFunFormCount = 5 };
// Where a written name stands in each form table: the first (lowest)
// function number of that table that holds it, -1 where it holds none.
using FunFormNumbers = std::array<int16_t, kFunFormCount>;
using FunFormIndex = std::unordered_map<QString, FunFormNumbers, ShortTextHash>;

struct InstructionTables {
  // Basic instructions, indexed 0..28.
  BasicTextTable strBasicMnem;
  BasicIntTable intBasicOperands{};
  BasicIntTable intBasicClass{};
  BasicDeviceTable intBasicDeviceAllowed{};

  // Application instructions, indexed by function number 0..255.
  FunTextTable strFunMnem;     // mnemonic on the current model (filled by SetPlcType)
  FunTextTable strFunMnem16;   // class "WFUN"
  FunTextTable strFunMnem32;   // class "DFUN"
  FunTextTable strFunMnemP;    // class "PFUN"
  FunTextTable strFunMnem32P;  // class "DPFUN"
  FunTextTable strFunMnemM;    // class "MFUN"
  // Every name of the five form tables above, where it stands in each:
  // built with them, so that a name is found without reading the tables.
  FunFormIndex funFormIndex;
  FunIntTable intFunCategory{};
  FunIntTable intFunOperandCount{};

  // Operand kinds and roles.
  FunKindTable intFunOperandKind{};
  OperandTypeTable udtOperandTypes{};
  FunTextTable strFunDestList;
  FunTextTable strFunSrcList;
};

// --- Basic tables ---
void FillBasicMnemonics(BasicTextTable& table);
void FillBasicOperandCounts(BasicIntTable& table);
void FillBasicOperandClasses(BasicIntTable& table);
void FillBasicDeviceAllowed(BasicDeviceTable& table);

// --- Application tables ---
void FillFunctionCategories(FunIntTable& table);
void FillFunctionMnemonics16(FunTextTable& table, const InstructionModel& m);
void FillFunctionMnemonics32(FunTextTable& table, const InstructionModel& m);
void FillFunctionMnemonicsP(FunTextTable& table, const InstructionModel& m);
void FillFunctionMnemonics32P(FunTextTable& table, const InstructionModel& m);
void FillFunctionMnemonicsM(FunTextTable& table, const InstructionModel& m);
// Does not clear: the compare-contact counts keep their value while compare
// contacts are unavailable.
void FillFunctionOperandCounts(FunIntTable& table, const InstructionModel& m);

// strFunMnem for any model code except 21 / for code 21 (KW).
void FillFunctionMnemonics(FunTextTable& table, const InstructionModel& m);
void FillFunctionMnemonicsKW(FunTextTable& table, const InstructionModel& m);

// Every table except strFunMnem, for the given model. Does not touch the
// link protocol (see the Editor overload).
void BuildInstructionTables(InstructionTables& t, const InstructionModel& m);
// Where a written name stands in each form table (all -1 for a name none
// holds, the empty name among them: absent functions are stored as "").
FunFormNumbers FunFormsOf(const InstructionTables& t, const QString& name);

// --- On the editor context ---
// The model code and flags as the editor holds them now.
InstructionModel InstructionModelOf(const Editor& ed);
// Fill ed.instr.strFunMnem for the current model (SetPlcType).
void FillFunctionMnemonics(Editor& ed);
void FillFunctionMnemonicsKW(Editor& ed);
// Rebuild every instruction table except strFunMnem for the current model,
// and set the link protocol's control characters.
void BuildInstructionTables(Editor& ed);
// The operand kind being entered (ed.assembly.intCurOperandKind) accepts
// KnX, KnY, KnM or KnS; an unknown kind accepts nothing.
bool OperandAcceptsBitGroup(const Editor& ed);

// Switches the editor to a PLC model (the caller has set lngPlcType): the
// device ranges, special-device names, capability flags and model menus of
// editor/core/plcmodel.h, then the instruction tables above.
void SetPlcType(Editor& ed, int32_t code);
