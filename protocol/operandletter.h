// The device letter of an operand text, for code that has no editor state
// (the PLC access component reads device names with it).
#pragma once

#include <QString>

// "K" first and "X", "Y", "M" or "S" third (the second character is not
// examined).
bool IsBitGroupOperand(const QString& text);
// Third character of a bit group, else the first; not checked further.
QString DeviceLetterOf(const QString& text);
// A device letter text as the image map's look-ups take it (plcimagemap.h):
// the character of a one-letter text, else '\0', which names no class.
char MapLetter(const QString& letter);
