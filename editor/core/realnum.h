// Single-precision numbers kept as 32-bit patterns in two 16-bit registers
// (the "Real 2" number system of the memory editors and monitor views): the
// pattern of a typed decimal text, the number of a pattern and its text.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The bit pattern of the single-precision number nearest to the decimal text
// (read as far as it goes, as Val reads it; no digits give 0). A number
// beyond the single-precision range shows "Overflow" with the exclamation
// icon and gives 0.
int32_t RealNum2to32(const QString& text);
// The same, with nothing in place of the 0 of a number beyond the range (the
// "Overflow" message is shown either way).
std::optional<int32_t> RealTextBits(const QString& text);

// The single-precision number with the same bit pattern.
float LongBitsToSingle(int32_t bits);

// The text of a pattern: the number in general form with at most 7
// significant digits ("1.5", "-0.1", "1E+07", "1.234568E-08"), or "H" and the
// pattern's eight upper-case hex digits when it is not a number or infinite.
QString SingleBitsText(int32_t bits);

// The text of a pattern for a file that is read back: the shortest decimal
// text (at most 9 significant digits, "E" before an exponent) that reads
// back as the very same single, -0 and the smallest numbers included; "H"
// and the eight hex digits when it is not a number or infinite.
QString SingleBitsFileText(int32_t bits);
// The pattern of such a text (an optional sign, then a decimal number with an
// optional exponent, nothing after it), rounded to the nearest single as a
// whole; nothing for any other text or a number beyond the single range.
std::optional<int32_t> SingleFileTextBits(const QString& text);
