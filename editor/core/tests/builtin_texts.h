// Every text a built-in table of the editor holds, found number by number
// through the lookup the program uses (the editor's text numbers are four
// digits; the search goes well beyond them).
#pragma once

#include <QMap>
#include <QString>

#include "editor/core/texttable.h"

inline QMap<int, QString> BuiltInTexts(texts::Language language) {
  QMap<int, QString> all;
  for (int number = 0; number < 100000; ++number)
    if (const auto text = texts::Lookup(language, number)) all.insert(number, *text);
  return all;
}
