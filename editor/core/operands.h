// Device operand texts: the grammar (letter + number, K and H constants, bit
// groups KnX..KnS, index suffixes V0..V7 / Z0..Z7), the number system and
// digit count of every letter, the device ranges of the current PLC model,
// and the splitting and formatting of component texts.
//
// A failed check shows its message at once and leaves intAsmError = -1 and
// strAsmError empty (ed.assembly), so callers only test the result.
#pragma once

#include <QString>
#include <cstdint>

#include "protocol/operandletter.h"

struct Editor;

// The full check of a plain device or constant text (no bit group, no index).
bool ValidateOperandText(Editor& ed, const QString& text);

// Letter = first character; number text = the rest, upper-cased and
// trimmed. False when the trimmed text has fewer than 2 characters.
bool SplitOperandText(const QString& text, QString& letter, QString& number);

bool CheckNumberSystem(Editor& ed, const QString& letter, const QString& number);
bool CheckDigitCount(Editor& ed, const QString& letter, const QString& number);
// The value of a number text for its letter (X, Y octal; H two's complement
// by digit count); also stored in curOperandValue. An unknown letter leaves
// curOperandValue as it was and returns it.
int64_t OperandValue(Editor& ed, const QString& letter, const QString& number);
bool CheckOperandValue(Editor& ed, const QString& letter, int64_t value);
bool CheckDeviceRange(Editor& ed, const QString& letter, int64_t value);
bool CheckSpecialDevice(Editor& ed, const QString& letter, int64_t value);
bool CheckConstantWidth(Editor& ed, const QString& letter, int64_t value);

// The from/to boxes of the used-resource list: both checked (special
// devices allowed), swapped into order, checked against the resource class
// (6, 9: below 9000; 8, 11: 9000 and up) and taken from 9000 when special.
bool ParseRangePair(Editor& ed, const QString& letter, QString& from, QString& to, int16_t& first, int16_t& last,
                    int resourceClass);

// Device letter and number of a component text (bit groups and index
// suffixes allowed; X and Y octal). False for K, H, N and other letters.
bool ParseComponent(const QString& text, QString& letter, int16_t& number);
// The same with the letter as one character (every device it reads has a
// one-letter name), without building a text for it.
bool ParseComponent(const QString& text, QChar& letter, int16_t& number);
// Letter and number back to text; empty for a letter it does not know.
QString FormatComponent(const QString& letter, int16_t number);

// The number part (without an index suffix, after the "Kn" and its letter).
QString DeviceNumberTextOf(const QString& text);
// X, Y octal; K and H 0; others decimal.
int16_t DeviceNumberOf(const QString& text);

// Digit tests (an empty text passes them).
bool IsOctalDigits(const QString& text);
bool IsDecimalDigits(const QString& text, const QString& letter);
bool IsHexDigits(QString& text);    // upper-cases in place

// Token tests shared by the operand checks of the editor.
// X Y M S T C D V Z P I N with a digit second and last; or "K", a digit and
// one of X Y M S V Z.
bool IsDeviceToken(const QString& token);
// At least 4 characters, "V" or "Z" second to last, the last at most "7".
bool HasIndexSuffix(const QString& token);
