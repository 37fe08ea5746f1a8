// Number texts and small common helpers shared by many windows: checks and
// conversions of the constants users type (decimal, "H" hex, "B" binary), a
// short busy wait, window centring, a timed status-bar text and the file name
// of a path. The fixed-width hex formatters and word/byte splitting come from
// hexformat.h, which the link protocol uses without the rest.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>

#include "protocol/hexformat.h"

struct Editor;

// --- Number texts (the checks upper-case the caller's text in place) ---

// A 16-bit constant for the memory editors and monitor pages: H0..HFFFF,
// B + up to 16 digits, or -32768..32767. Shows the range message on a refusal;
// an empty text is refused without a message.
bool CheckInt16Text(QString& text);
// The same for 32-bit constants; an empty text counts as 0 and passes.
bool CheckInt32Text(QString& text);

// Upper-cases the text in place; true when every character from the second
// on is a hex digit (a text of one character or none passes).
bool IsHexAfterPrefix(QString& text);
// True when every character from the second on is a decimal digit. An empty
// text is no number and gives false.
bool IsDigitsAfterFirst(const QString& text);

// The numeric value of a text (Val) as a whole number, rounded half to even;
// values beyond 64 bits are held at the limits.
int64_t WholeValue(const QString& text);

// The editor's general text-to-number conversion: the value, or 32767 /
// -32768 with the "Over 32767! (" / "Over -32768! (" message.
int16_t TextToInteger(const QString& text);
// Decimal text or "&H" + hex digits (up to 4 digits read unsigned, 0..65535),
// read as far as they go: what follows the digits is ignored ("&H8000Z3" is
// 32768). Upper-cases the text in place. More than 8 hex digits: "Over 8 digits! ("
// message and the value of the first 10 characters.
int32_t TextToLong(QString& text);

// Four (eight) hex digits of a constant text for the memory editors.
QString ConstToHex4(const QString& text);
QString ConstToHex8(const QString& text);

// "B" + binary digits to exactly 4 (8) hex digits; the first character is
// dropped, the rest padded on the left or cut to its last 16 (32).
QString BinaryToHex4(const QString& text);
QString BinaryToHex8(const QString& text);
// Four characters, "1" counts as a one bit, anything else as zero.
QString BinaryNibbleToHex(const QString& four);

// --- Other helpers ---

// Waits the given seconds on the monotonic clock without letting events run,
// then lets pending events run once.
void Delay(float seconds);

// Top-left corner that centres a window of the given size in the main
// window's client area (0 on an axis where it does not fit).
QPoint CenterInMainWindow(int clientWidth, int clientHeight, int width, int height);

// Puts the text into the message panel of the main status bar and starts the
// status timer that clears it after the interval (ms).
void ShowStatusText(Editor& ed, const QString& text, int16_t interval);

// The part after the last path separator (a separator in the last position
// is not used); empty when there is none.
QString FileNameOfPath(const QString& path);
