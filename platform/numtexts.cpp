#include "numtexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <mutex>

namespace texts {
namespace {

QString Unescape(QStringView s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u'\\' && i + 1 < s.size()) {
      const QChar n = s[i + 1];
      if (n == u'n') { out.append(u'\n'); ++i; continue; }
      if (n == u't') { out.append(u'\t'); ++i; continue; }
      if (n == u'r') { out.append(u'\r'); ++i; continue; }
      if (n == u'\\') { out.append(u'\\'); ++i; continue; }
    }
    out.append(s[i]);
  }
  return out;
}

}  // namespace

ParsedTable ParseTable(const QByteArray& content) {
  ParsedTable t;
  const QString all = QString::fromUtf8(content);
  for (QStringView line : QStringView(all).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const qsizetype tab = line.indexOf(u'\t');
    bool ok = false;
    const int number = tab > 0 ? line.left(tab).toInt(&ok) : 0;
    if (!ok) {
      ++t.badLines;
      continue;
    }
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
  if (auto t = Lookup(language, number)) return *t;
  return Table(Language::English).value(number);
}

QString TextTables::Text(int number) const { return Text(SystemLanguage(), number); }

bool UseQtTranslations(Language language) {
  // One translator at a time, for the language last asked for.
  static std::unique_ptr<QTranslator> current;
  static std::optional<Language> asked;
  if (!QCoreApplication::instance()) return false;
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
