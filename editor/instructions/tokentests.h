// Small tests and transformations of operand tokens that the line checks,
// the operand spans, the used-device scan and many windows share. Each takes
// one token (or text) unchanged; the first character is the device letter.
// Comparisons are case-sensitive and by character code. None of them shows a
// message.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

// IsDeviceToken and HasIndexSuffix live with the operand parsing.
#include "editor/core/operands.h"

struct Editor;

// Token p of a split line; empty past its end.
inline QString TokenAt(const QStringList& tokens, int p) {
  return p >= 0 && p < tokens.size() ? tokens[p] : QString();
}

// Numeric value of an operand: a bit group (K4M10) is first cut to its
// device (M10); then "K" reads the decimal number the rest begins with, "H"
// the hexadecimal value of at most nine digits (0 for "H" alone or "H-..."),
// X and Y the octal number the rest begins with, any other letter the
// decimal number after the letter (0 when no digit follows). An index
// suffix does not count (D100Z1 reads 100).
double TokenNumber(const QString& token);

// The number a text of plain digits 0..9 writes, as the lists and the
// translation write their numbers: none for an empty text, one of more than
// maxDigits characters (at most 18) or one with any other character (which
// the caller reads its own way). Inline: the scans read every entry so.
inline std::optional<int64_t> PlainDigits(QStringView text, int maxDigits) {
  if (text.isEmpty() || text.size() > maxDigits) return std::nullopt;
  int64_t value = 0;
  for (const QChar c : text) {
    const unsigned d = c.unicode() - unsigned(u'0');
    if (d > 9) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

// Every run of blanks becomes one blank and a blank at the very end is
// dropped; a leading blank stays.
QString CollapseBlanks(const QString& text);
// text.toUpper(); a text of ASCII characters without a small letter (what
// the scans mostly read) is handed back as it is, without a look at the
// case tables.
QString UpperCased(const QString& text);

// A device as above (first-letter branch), "K" followed by a digit or "-",
// or "H" with only hex digits after it.
bool IsDeviceOrConstToken(const QString& token);
// The text is exactly one of "0".."9".
bool IsDigitChar(const QString& text);
// A 16-bit word register: T, D, or C numbered below 200.
bool IsWordRegister16(const QString& token);
// "K" first, "V" or "Z" third and one of X Y M S fifth.
bool IsKnIndexedGroup(const QString& token);
// First character one of X Y M S.
bool IsBitDeviceToken(const QString& token);
// The first character ("" for an empty token).
QString FirstLetterOf(const QString& token);
// The device number of an indexed operand: the token up to the first
// letter after its first character, read as DeviceNumberOf reads it.
int16_t IndexedDeviceNumber(const QString& token);

// A K or H constant: "K" with at most 3 characters or a digit third (K100,
// not K4M0); "H" with only hex digits after it ("H" alone counts).
bool IsKHConstant(const QString& token);
// The next device in address order (the high word of a 32-bit operand):
// X17 -> X20, Z3 -> V3, V3 -> Z4, D100 -> D101.
QString NextDeviceName(const QString& token);
// "C" numbered 200 or more (an index suffix does not change the number).
bool IsCounter32(const QString& token);
// Every character 0..9; also true for the empty text.
bool IsAllDigits(const QString& text);
// The first word (upper-cased) is a basic mnemonic, an application mnemonic
// of the current model in any form, or becomes one with a leading "D".
// Leaves the look-up results as the look-ups always do.
bool IsInstructionMnemonic(Editor& ed, const QString& text);

// A pointer or interrupt label: "P" or "I" followed by a digit or "-".
bool IsPointerLabel(const QString& text);
