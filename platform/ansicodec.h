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

// Characters that the code page cannot hold become '?'; bytes that are not
// valid in the code page become '?'.
QByteArray Encode(const QString& text, CodePage cp);
QByteArray Encode(const QString& text);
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
