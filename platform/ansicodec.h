// The "ANSI code page" of files, comments and PLC texts: Traditional Chinese
// (950), Simplified Chinese (936) or Western (1252). One codec for the whole
// tree. Byte widths are counted on the encoded bytes: a double-byte character
// counts 2 and is never split.
#pragma once

#include <QByteArray>
#include <QString>

namespace ansi {

enum class CodePage { Western = 1252, Simplified = 936, Traditional = 950 };

// The code page that goes with a Windows locale id (1028 Taiwan, 3076 Hong
// Kong, 5124 Macau: Traditional; 2052 PRC, 4100 Singapore: Simplified; every
// other id: Western).
CodePage CodePageForLcid(int lcid);

// The code page in force when a caller does not name one (set from the
// language setting at start-up and when the language changes).
CodePage Current();
void SetCurrent(CodePage cp);

// Characters that the code page cannot hold become '?'. A byte that forms
// no character of the code page (a lead byte cut off at the end of a field,
// a pair the page does not define, one of the bytes 1252 leaves undefined)
// decodes to a character of its own, U+F800 plus the byte (U+F880 for 80,
// U+F8FF for FF), which encodes back to the same byte: a text read from a
// file is written again byte for byte, and a text edited around such a byte
// keeps it where it stood. The same character typed by a user is written as
// that byte.
QByteArray Encode(const QString& text, CodePage cp);
QByteArray Encode(const QString& text);
// True for the character that stands for such a byte.
bool IsRawByte(QChar c);
QString Decode(const QByteArray& bytes, CodePage cp);
QString Decode(const QByteArray& bytes);

// Number of bytes the text takes in the code page (LenB of the ANSI form).
int ByteLength(const QString& text, CodePage cp);
int ByteLength(const QString& text);

// The longest head of the text that fits in maxBytes without splitting a
// double-byte character.
QString LeftBytes(const QString& text, int maxBytes, CodePage cp);
QString LeftBytes(const QString& text, int maxBytes);

// Cuts encoded bytes at maxBytes, backing off one byte rather than leaving
// the lead byte of a double-byte character alone at the end.
QByteArray CutBytes(const QByteArray& bytes, int maxBytes, CodePage cp);

// A fixed-width field: the encoded text cut to width (never splitting a
// character) and padded with fill bytes.
QByteArray FixedField(const QString& text, int width, CodePage cp, char fill = ' ');

// True when b is a lead byte of a double-byte character in the code page.
bool IsLeadByte(unsigned char b, CodePage cp);

}  // namespace ansi
