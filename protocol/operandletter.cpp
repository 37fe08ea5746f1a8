/*
 * Finds device letters by position and case alone: "K4M0" gives "M", "D10" gives "D".
 */
#include "operandletter.h"

bool IsBitGroupOperand(const QString& text) {
  // The size check keeps at(0) and at(2) in range.
  if (text.size() < 3 || text.at(0) != u'K') return false;
  const QChar c = text.at(2);
  return c == u'X' || c == u'Y' || c == u'M' || c == u'S';
}

QString DeviceLetterOf(const QString& text) { return IsBitGroupOperand(text) ? text.mid(2, 1) : text.left(1); }

// A character outside Latin-1 also gives '\0'.
char MapLetter(const QString& letter) { return letter.size() == 1 ? letter.at(0).toLatin1() : '\0'; }
