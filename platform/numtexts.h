// Tables of numbered user texts: the data-file form every program's table
// takes (lines "number TAB text", where \n, \t, \r and \\ stand for a line
// break, a tab, a carriage return and a backslash), and the user's language
// that chooses a table.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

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

// Qt's own texts (the labels and buttons of the file dialogs and of the other
// windows Qt draws itself) in a language: the translations the system ships
// with Qt (Debian's qt6-translations-l10n) take the place of the ones set
// before, and English sets none. False when the system has none for the
// language or no application object exists yet: Qt's windows stay English.
bool UseQtTranslations(Language language);

// The table files of one program, per language; a language may read several
// files in order (the first that holds a number gives its text).
struct TableFiles {
  QStringList english, traditional, simplified;
  // The three tables of a folder: english.txt, tchinese.txt, schinese.txt.
  static TableFiles InFolder(const QString& folder);
};

// One program's numbered texts: a table per language, and English for every
// number the language's table lacks. A language's files are read once, when
// its texts are first asked for (a program that speaks one language never
// reads the other two).
class TextTables {
 public:
  // registerResources, when given, runs before the files are read (it makes
  // the program's compiled-in tables visible).
  explicit TextTables(const TableFiles& files, void (*registerResources)() = nullptr);

  // The texts of a language, all of its files merged.
  const QHash<int, QString>& Table(Language language) const;
  // The text of a number in a language's own table; nullopt when it lacks it.
  std::optional<QString> Lookup(Language language, int number) const;
  // The text in the language, else in English; empty for an unknown number.
  QString Text(Language language, int number) const;
  // The same in the user's language (SystemLanguage).
  QString Text(int number) const;

 private:
  struct Loaded;
  // Shared by copies of the tables, so a table is read once for all of them.
  std::shared_ptr<Loaded> loaded_;
};

}  // namespace texts
