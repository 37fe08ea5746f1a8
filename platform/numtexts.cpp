/*
 * Turns files of numbered lines into lookup tables, one per language, and finds the text for a
 * number. A request runs from Text through Lookup to Table, which loads and merges a language's
 * files on first use; a number missing there is looked up in English. Copies of TextTables share
 * the loaded tables through one pointer. Separately, the locale picks the default language and
 * Qt's own windows get a matching translator.
 */
#include "numtexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <mutex>

namespace texts {
namespace {

// The text after the tab with its escapes (\n, \t, \r, \\) undone; the runs
// between escapes are copied whole.
QString Unescape(QStringView s) {
  qsizetype slash = s.indexOf(u'\\');
  if (slash < 0) return s.toString();
  QString out;
  out.reserve(s.size());
  qsizetype from = 0;
  // A backslash at the very end escapes nothing: the loop stops and the last append copies it
  // unchanged.
  while (slash >= 0 && slash + 1 < s.size()) {
    out.append(s.mid(from, slash - from));
    const QChar n = s[slash + 1];
    if (n == u'n') out.append(u'\n');
    else if (n == u't') out.append(u'\t');
    else if (n == u'r') out.append(u'\r');
    else if (n == u'\\') out.append(u'\\');
    else out.append(s.mid(slash, 2));
    // Stepping over both characters keeps the second backslash of a pair from starting another
    // escape: the four characters a\\n become a, one backslash and n.
    from = slash + 2;
    slash = s.indexOf(u'\\', from);
  }
  out.append(s.mid(from));
  return out;
}

}  // namespace

ParsedTable ParseTable(const QByteArray& content) {
  ParsedTable t;
  const QString all = QString::fromUtf8(content);
  const QStringView rest(all);
  t.texts.reserve(rest.count(u'\n') + 1);
  for (qsizetype from = 0; from < rest.size();) {
    qsizetype end = rest.indexOf(u'\n', from);
    if (end < 0) end = rest.size();
    QStringView line = rest.mid(from, end - from);
    from = end + 1;
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const qsizetype tab = line.indexOf(u'\t');
    bool ok = false;
    // A tab at 0 (no number) or -1 (no tab) leaves ok false, so the line counts as bad. Later tabs
    // stay in the text.
    const int number = tab > 0 ? line.left(tab).toInt(&ok) : 0;
    if (!ok) {
      ++t.badLines;
      continue;
    }
    // A number repeated within one file takes its last text, since insert replaces; across files
    // LoadTables keeps the first.
    t.texts.insert(number, Unescape(line.mid(tab + 1)));
  }
  return t;
}

QHash<int, QString> LoadTable(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return ParseTable(f.readAll()).texts;
}

TableFiles TableFiles::InFolder(const QString& folder) {
  const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
  return {{dir + QStringLiteral("english.txt")},
          {dir + QStringLiteral("tchinese.txt")},
          {dir + QStringLiteral("schinese.txt")}};
}

namespace {

QHash<int, QString> LoadTables(const QStringList& paths) {
  QHash<int, QString> merged;
  for (const QString& path : paths) {
    const QHash<int, QString> one = LoadTable(path);
    for (auto it = one.constBegin(); it != one.constEnd(); ++it)
      if (!merged.contains(it.key())) merged.insert(it.key(), it.value());
  }
  return merged;
}

std::size_t Slot(Language language) {
  switch (language) {
    case Language::TraditionalChinese: return 1;
    case Language::SimplifiedChinese: return 2;
    case Language::English: break;
  }
  return 0;
}

}  // namespace

// Slot gives the index into all three arrays. A once_flag can be neither copied nor moved, so
// TextTables holds this by pointer.
struct TextTables::Loaded {
  std::array<QStringList, 3> files;
  std::array<std::once_flag, 3> once;
  std::array<QHash<int, QString>, 3> tables;
};

TextTables::TextTables(const TableFiles& files, void (*registerResources)()) : loaded_(std::make_shared<Loaded>()) {
  if (registerResources) registerResources();
  loaded_->files[Slot(Language::English)] = files.english;
  loaded_->files[Slot(Language::TraditionalChinese)] = files.traditional;
  loaded_->files[Slot(Language::SimplifiedChinese)] = files.simplified;
}

const QHash<int, QString>& TextTables::Table(Language language) const {
  const std::size_t slot = Slot(language);
  // Threads asking for the same language wait for the one that loads it. A file that did not open
  // counts as read and is not tried again.
  std::call_once(loaded_->once[slot], [&] { loaded_->tables[slot] = LoadTables(loaded_->files[slot]); });
  return loaded_->tables[slot];
}

std::optional<QString> TextTables::Lookup(Language language, int number) const {
  const QHash<int, QString>& t = Table(language);
  const auto it = t.constFind(number);
  if (it == t.constEnd()) return std::nullopt;
  return *it;
}

QString TextTables::Text(Language language, int number) const {
  // An entry with an empty text counts as found, so English is not consulted for it.
  if (auto t = Lookup(language, number)) return *t;
  return Table(Language::English).value(number);
}

QString TextTables::Text(int number) const { return Text(SystemLanguage(), number); }

bool UseQtTranslations(Language language) {
  // One translator at a time, for the language last asked for.
  static std::unique_ptr<QTranslator> current;
  static std::optional<Language> asked;
  // Leaves before asked is set, so a call made too early can be repeated once the application
  // object exists.
  if (!QCoreApplication::instance()) return false;
  // Asking again repeats the earlier answer without a new load; after a failed load current is
  // null, which gives false.
  if (asked == language) return language == Language::English || current;
  asked = language;
  if (current) {
    QCoreApplication::removeTranslator(current.get());
    current.reset();
  }
  if (language == Language::English) return true;
  // "qt_" is the catalogue that names Qt's modules' own catalogues.
  const QString name =
      language == Language::TraditionalChinese ? QStringLiteral("qt_zh_TW") : QStringLiteral("qt_zh_CN");
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  current = std::move(translator);
  // Qt does not take ownership of an installed translator, so current must keep it alive.
  QCoreApplication::installTranslator(current.get());
  return true;
}

Language SystemLanguage() {
  // The default locale is the system's unless the program chose another.
  const QLocale loc;
  if (loc.language() != QLocale::Chinese) return Language::English;
  switch (loc.territory()) {
    case QLocale::Taiwan:
    case QLocale::HongKong:
    case QLocale::Macau:
      return Language::TraditionalChinese;
    default:
      return Language::SimplifiedChinese;
  }
}

}  // namespace texts
