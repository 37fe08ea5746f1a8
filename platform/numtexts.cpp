#include "numtexts.h"

#include <QFile>
#include <QLocale>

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
