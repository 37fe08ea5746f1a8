#include "texttable.h"

#include <QFile>
#include <QList>

static void InitTextResources() { Q_INIT_RESOURCE(texts); }

namespace texts {
namespace {

QHash<int, QString> Load(const QString& resource) {
  InitTextResources();
  return LoadTable(resource);
}

}  // namespace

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
