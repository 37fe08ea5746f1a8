// The numbered user texts of the editor, built into the program: one table
// per language, each a data file of lines "number TAB text" where \n, \t and
// \\ stand for a line break, a tab and a backslash.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace texts {

enum class Language { English, TraditionalChinese, SimplifiedChinese };

// Parses a table file's content. Malformed lines are skipped and counted.
struct ParsedTable {
  QHash<int, QString> texts;
  int badLines = 0;
};
ParsedTable ParseTable(const QByteArray& content);

// The built-in table of a language (loaded on first use).
const QHash<int, QString>& Table(Language language);

// The text of a number in a language's table; nullopt when the table does
// not hold it.
std::optional<QString> Lookup(Language language, int number);

}  // namespace texts
