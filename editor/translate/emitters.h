// The instruction emitters: each builds one instruction-list line and
// appends it to strILLines at intInstCount. Contact, output and STL
// mnemonics are padded with blanks to seven characters before the operand;
// the stack and INV lines are bare; compare contacts are joined to their
// prefix unpadded; an OUT line always ends its operand with a blank;
// application instructions pad the mnemonic to six characters.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// Contacts by kind: "A" normally open, "B" normally closed, "P" rising,
// "F" falling, 134 compare contact (operand = its compare text).
void EmitLD(Editor& ed, int16_t kind, const QString& operand);
void EmitAND(Editor& ed, int16_t kind, const QString& operand);
void EmitOR(Editor& ed, int16_t kind, const QString& operand);
void EmitSTL(Editor& ed, const QString& operand);
void EmitINV(Editor& ed);
void EmitANB(Editor& ed);
void EmitORB(Editor& ed);
void EmitMPS(Editor& ed);
void EmitMRD(Editor& ed);
void EmitMPP(Editor& ed);
// "O" coil, timer or counter; "U" function cell by its second text (SET,
// RST, PLS, PLF, CMT or an application instruction); other kinds nothing.
void EmitOutput(Editor& ed, int16_t kind, const QString& second, const QString& operand);
void EmitOUT(Editor& ed, const QString& operand, const QString& second);
void EmitSET(Editor& ed, const QString& operand);
void EmitRST(Editor& ed, const QString& operand);
void EmitPLS(Editor& ed, const QString& operand);
void EmitPLF(Editor& ed, const QString& operand);
void EmitCMT(Editor& ed, const QString& operand);
void EmitAppInstruction(Editor& ed, const QString& text);

// The line texts themselves (what the emitters append).
QString ContactLine(const QString& prefix, int16_t kind, const QString& operand);
QString AppInstructionLine(const QString& text);
