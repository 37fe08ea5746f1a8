// The PLC-to-PLC link table kept in file registers: the parameters of the
// link instructions MBUS (function 149, Modbus master) and LINK (function
// 89), the device codes of its words, and the reading and storing of the
// table that the link-table window does between FileRegs and its rows.
//
// Layout from D(start), n rows of seven words each after the row count:
//   D(start)              row count n
//   D(start + 1 + 7r + 0) slave station 0..255
//              + 1        command: 1 Read, 2 Write, 3 Single Write
//              + 2        data length 1..64
//              + 3, + 4   device code and number of the master data
//              + 5, + 6   LINK: device code and number of the slave data;
//                         MBUS: Modbus data type (0 coils, 1 inputs, 3 input
//                         registers, 4 holding registers) and the address
//                         0..65535, whose register kind records how it was
//                         typed ('H' hex, 'D' decimal)
// A table of n rows is 7n + 1 words long; no rows, no words.
//
// The settings (PlcAreaState, ed.areas): intCommTabUsed, intCommTabInst,
// intCommTabStart (the register that holds the row count) and
// intCommTabLen (the length in words). The file registers run from intBaseR
// to intBaseR + intLastR of the model (D1000..D7999, D1000..D1499 on KW).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "editor/files/projectstate.h"

struct Editor;

inline constexpr int16_t kCommInstLink = 89;
inline constexpr int16_t kCommInstMbus = 149;
inline constexpr int kCommMaxRows = 255;
inline constexpr int kCommRowWords = 7;

// One row of the table as the list window and the row dialog hold it.
struct CommRow {
  int16_t intSlave = 0;      // slave station, 0..255
  int16_t intCmd = 1;        // 1 Read, 2 Write, 3 Single Write
  int16_t intLen = 1;        // data length, 1..64
  QString strMaster;         // master device text, "D100"
  QString strSlaveData;      // LINK: slave device text; MBUS: address text ("H9C40" or "40000")
  int16_t intBit = 0;        // 1 Bit row, 0 Word row
  int16_t intSlaveType = 0;  // MBUS data type
};

// The device code of a device text for a Bit or Word row: X 1, Y 2, M 3,
// S 4, T 5 (Bit) or 10 (Word), C 6 (Bit), 11 (Word, below C200) or 12 (Word,
// C200 and up), D 13; 0 for any other text. The number is the part after the
// letter, read as a decimal number.
int16_t CommDeviceCode(const QString& device, bool bitRow);
// The number part of a device text (TextToInteger of the text after its
// letter).
int16_t CommDeviceNumber(const QString& device);
// The device text of a code and number: its letter (5 and 10 "T", 6, 11 and
// 12 "C") and the number in decimal; "" for a code without a device.
QString CommDeviceText(int16_t code, int16_t number);

// The first and the last file register of the model (D1000 and D7999,
// D1499 on KW).
int CommFirstFileReg(const Editor& ed);
int CommLastFileReg(const Editor& ed);

// The length in words of a table of that many rows: 0, else 7 rows + 1.
int CommTableLength(int rows);
// The unit count that holds a table: (last word - 1000) \ 500 + 1, with the
// last word start + length - 1.
int CommTableUnits(int start, int length);
// The MBUS address text of a register: "H" + 4 hex digits for kind 'H', else
// the unsigned decimal value.
QString CommAddressText(const typFileReg& reg);
// Add and Insert are offered while the table has fewer than 255 rows and one
// more row still ends on a file register.
bool CommTableCanGrow(const Editor& ed, int start, int length, int rows);

// The list window's grid: 11 columns, with their headers for the
// instruction ("Number", "Command", "Master Data", "", "Slave ID", "Slave
// Data Type" (MBUS) or "", "Slave Data" (LINK) or "Slave Data #" (MBUS),
// "Length", "Word/Bit", "", ""), and the cells of a row numbered from 1:
// number, command text ("Read", "Write", "Single Write", "" for another
// code), master device, "<--" for Read else "-->", slave station, MBUS data
// type (LINK " "), slave data, length, "B" or "W", " ", command code.
inline constexpr int kCommGridColumns = 11;
QStringList CommGridHeaders(int16_t inst);
QStringList CommRowCells(const CommRow& row, int16_t inst, int number);

// Reads the table at D(start) from the registers for the instruction
// (kCommInstLink or kCommInstMbus).
enum class CommTableRead {
  Ok,               // rows hold the table (possibly none)
  NotFileRegister,  // start outside the file registers: text 8698 shown
  NoTable,          // row count out of range, or rows past the file registers: no rows, no message
  WrongFormat,      // a row's words make no row: text 8726 shown, no rows
};
CommTableRead ReadCommTable(Editor& ed, const std::vector<typFileReg>& regs, int start, int16_t inst,
                            std::vector<CommRow>& rows);

// The corrections of the stored settings when the list window opens: an
// instruction other than 89 or 149 becomes 149; a start outside the file
// registers shows "Start address is wrong! Use D1000." and becomes 1000; a
// table whose last word lies past the file registers shows "Over the range of
// File Register! Length uses 0." and gets the length 0.
void CorrectCommTabSettings(Editor& ed);

// The OK of the list window: stores the rows at D(start) for the
// instruction. No rows: the table is not in use (length 0), instruction and
// start are kept, true. A table whose last word lies past the file registers
// shows text 8725 followed by "(D" + (start + length) + ")" and stores
// nothing (false). Otherwise the settings are set, intFileRegUnits is raised
// to hold the table, the row count and the rows are written into FileRegs,
// and when changed is set the project is marked changed.
bool StoreCommTable(Editor& ed, int16_t inst, int start, const std::vector<CommRow>& rows, bool changed);
