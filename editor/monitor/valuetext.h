// Monitor values as texts, and texts back into the PLC's value formats.
// Words lie high byte first, double words low word first (each word high
// byte first); "Real 2" is an IEEE single in a double word, "Real 10" a
// mantissa word and a power-of-ten exponent word. Every reader checks the
// image bounds: bytes outside the image read as 0.
#pragma once

#include "editor/core/realnum.h"

#include <QString>
#include <cstdint>
#include <optional>

struct Editor;
struct typMonOperand;

// A value that is a number or a text (a value not read yet is the empty
// text).
struct MonValue {
  bool isText = true;
  QString text;
  int64_t number = 0;
  QString Text() const { return isText ? text : QString::number(number); }
  static MonValue Of(int64_t n) { return MonValue{false, QString(), n}; }
  static MonValue OfText(const QString& t) { return MonValue{true, t, 0}; }
};

// Raw readers.
uint8_t ImageByte(const Editor& ed, int address);
uint16_t ImageWord(const Editor& ed, int address);
uint32_t ImageDWord(const Editor& ed, int address);

// Display codes: 0 signed word, 1 word hex, 2 word as 4 x 4 bits, 3 byte
// decimal, 4 byte hex, 5 Real 2, 6 Real 10, 7 signed double word, 8 double
// word hex; other codes give an empty text.
QString GetImageValueText(Editor& ed, int address, int code);
QString ImageWordDec(const Editor& ed, int address);
QString ImageWordHex(const Editor& ed, int address);
QString ImageDWordDec(const Editor& ed, int address);
QString ImageDWordHex(const Editor& ed, int address);
QString ImageByteDec(const Editor& ed, int address);
QString ImageByteHex(const Editor& ed, int address);
// "H" and the hex digits when hex, else the signed decimal value; "" for a
// value that is not wholly inside the image (a double word at the last
// register has no high word to show).
QString GetImageWordText(const Editor& ed, int address, bool hex);
QString GetImageDWordText(const Editor& ed, int address, bool hex);

// Whether a write of bytes at an image address lies inside the image. When
// it does not (a 32-bit value into the last register, which has no high
// word) the user is told so and nothing may be sent.
bool WriteFitsImage(int address, int bytes);
// Real 2 and Real 10 texts of the double word at an address.
QString GetMonCompValReal2(Editor& ed, int address);
QString GetImageReal10Text(const Editor& ed, int address);
// The Real 2 text of a 32-bit pattern: the general number format with at
// most 7 significant digits; a NaN or an infinity as "H" and 8 hex digits.
QString Real2PatternText(uint32_t pattern);

// The raw hex text of an operand (bit, Km group, word, double word, the
// 64-bit product).
QString GetOperandHex(const Editor& ed, int address, int bytes, int kDigits, int bitInfo);
// The value of a monitored operand, with its index register applied.
MonValue GetOperandValue(Editor& ed, const typMonOperand& op, bool hex);

// Whether a text starts with a number (a sign, then a digit or a point and
// a digit; blanks ignored).
bool IsRealNumberText(const QString& text);
// Text into the bits of the single nearest to its number. A number no
// single can hold, or a text without a number, shows a message and gives
// nothing.
std::optional<int32_t> RealNum2to32(Editor& ed, const QString& text);
// Text into a Real 10 pattern (exponent high word, mantissa low word);
// nothing for a text without a number or when the mantissa or the exponent
// does not fit 16 bits.
std::optional<int32_t> Real10TextToLong(const QString& text);
QString Real10LongToText(int32_t pattern);

// The real format chosen for a register D0..D8191 (5 Real 2, 6 Real 10,
// other codes clear it), and the number system it selects into intNumSys.
void SetDRealMark(Editor& ed, const QString& text, int32_t code);
void GetDRealMark(Editor& ed, const QString& text);
