#include "texttable.h"

#include <QFile>
#include <QList>

static void InitTextResources() { Q_INIT_RESOURCE(texts); }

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

QHash<int, QString> Load(const QString& resource) {
  InitTextResources();
  QFile f(resource);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return ParseTable(f.readAll()).texts;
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

const QHash<int, QString>& Table(Language language) {
  static const QHash<int, QString> english = Load(QStringLiteral(":/texts/english.txt"));
  static const QHash<int, QString> traditional = Load(QStringLiteral(":/texts/tchinese.txt"));
  static const QHash<int, QString> simplified = Load(QStringLiteral(":/texts/schinese.txt"));
  switch (language) {
    case Language::TraditionalChinese: return traditional;
    case Language::SimplifiedChinese: return simplified;
    case Language::English: break;
  }
  return english;
}

std::optional<QString> Lookup(Language language, int number) {
  const auto& t = Table(language);
  const auto it = t.constFind(number);
  if (it == t.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace texts
