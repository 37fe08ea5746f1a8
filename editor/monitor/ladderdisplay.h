// The ladder view while it shows monitor results: the marking of the image
// bytes of the visible rows (contacts, coils, timer and counter values,
// setting registers, compare-contact and applied-instruction operands), the
// operand records kept for them, and the repaint of the visible rows from
// the PLC image into the view model of the ladder window (contact pictures,
// forced colours, coil colours, value labels, compare results).
#pragma once

#include <QString>
#include <cstdint>

#include "editor/monitor/valuetext.h"

struct Editor;
struct typMonOperand;

// Marking.
void LadderUpdateNeedToComm(Editor& ed);
void LadderMarkContacts(Editor& ed);
void LadderMarkOutputs(Editor& ed);
void MarkContactDevice(Editor& ed, const QString& text);
void MarkOutputDevice(Editor& ed, const QString& text);
void MarkCoilDevice(Editor& ed, const QString& text);

// Operand records.
void BuildOperandRecord(Editor& ed, typMonOperand& record, const QString& text, bool is32, int width);
void SetBitOperand(Editor& ed, typMonOperand& record, int base, int number, int kDigits);
void SetWordOperand(Editor& ed, typMonOperand& record, int address, int bytes);
int IndexRegisterAddr(const QString& text);
void BuildInstructionOperands(Editor& ed, int screenRow, const QString& text);
int OperandDisplayCode(Editor& ed, const QString& mnemonic, int operand);

// Repaint.
void RefreshLadderMonitorCells(Editor& ed);
void ShowContactCell(Editor& ed, int screenCell, const QString& text, int code);
void ShowForceColours(Editor& ed, int screenCell, int base, int number);
void ShowContactPicture(Editor& ed, int screenCell, int base, int number, int column, int row);
void ShowOutputCell(Editor& ed, int screenRow, const QString& text, int row);
void ShowSetRstCell(Editor& ed, int screenRow, const QString& text, int row);
void ShowSettingRegister(Editor& ed, int screenRow, const QString& text, bool is32);
void ShowCompareOperand(Editor& ed, int column, int row);
bool EvalCompareContact(Editor& ed, int column, int row);
MonValue CompareOperandValue(Editor& ed, int column, int row);
void ShowInstructionOperands(Editor& ed, int screenRow, int row);
// Every non-empty device label of the view back to its normal colours.
void ResetMonitorLabelColours(Editor& ed);
