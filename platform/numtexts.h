// Tables of numbered user texts: the data-file form every program's table
// takes (lines "number TAB text", where \n, \t, \r and \\ stand for a line
// break, a tab, a carriage return and a backslash), and the user's language
// that chooses a table.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace texts {

enum class Language { English, TraditionalChinese, SimplifiedChinese };

// Parses a table file's content. Malformed lines are skipped and counted.
struct ParsedTable {
  QHash<int, QString> texts;
  int badLines = 0;
};
ParsedTable ParseTable(const QByteArray& content);
// The texts of a table file or resource; empty when it cannot be read.
QHash<int, QString> LoadTable(const QString& path);

// The language of the locale (the system's, unless the program set a
// default locale): Chinese of Taiwan, Hong Kong and
// Macau reads Traditional, other Chinese Simplified, everything else English.
Language SystemLanguage();

}  // namespace texts
