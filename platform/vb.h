// Number semantics of the language the PLC tools were first written in, kept
// because stored files, PLC texts and users' entries rely on them: Val's
// leading-number parse, CInt/CLng's banker's rounding with overflow, Hex$/Oct$
// of negative numbers, and -1 as true.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace vb {

constexpr int16_t True = -1;
constexpr int16_t False = 0;
inline int16_t Bool(bool b) { return b ? True : False; }

// Val(): skips leading blanks, tabs and line feeds, ignores blanks inside the
// number, reads a sign, digits, a decimal point and an exponent (E or D), or
// &H/&O (and & followed by an octal digit) radix constants, and stops at the
// first character that does not fit. Nothing readable gives 0.
// A radix constant of up to 16 bits reads as a signed 16-bit value (&HFFFF is
// -1), up to 32 bits as a signed 32-bit value; a trailing & forces 32 bits.
double Val(const QString& text);

// Rounds half to even, as CInt, CLng and the integer operators do.
double RoundHalfEven(double v);

// CInt/CLng: round half to even and check the range. Out of range gives
// nullopt (the "Overflow" error).
std::optional<int16_t> CInt(double v);
std::optional<int32_t> CLng(double v);

// Two's-complement wrap into 16 and 32 bits (what storing &HFFFF in an
// Integer gives).
inline int16_t WrapInt16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }
inline int32_t WrapInt32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFF)); }

// Hex$ and Oct$: upper-case digits without leading zeros. A negative value in
// the 16-bit range shows its 16-bit pattern (Hex$(-1) = "FFFF"), other
// negative values their 32-bit pattern.
QString Hex(int64_t v);
QString Oct(int64_t v);

// Str$: a leading blank for zero and positive numbers, "-" for negative ones.
QString Str(double v);

// Trim$ and RTrim$: blanks (spaces only, not tabs or line ends) off both ends
// or off the right end, as fixed-width text fields are trimmed.
QString Trim(const QString& text);
QString RTrim(const QString& text);

}  // namespace vb
