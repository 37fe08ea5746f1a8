#include "loader/loadertexts.h"

#include <QHash>

#include "platform/numtexts.h"

static void InitCarrowbyTexts() { Q_INIT_RESOURCE(carrowbytexts); }

namespace carrowby {
namespace {

QHash<int, QString> LoadTable(const QString& resource) {
  InitCarrowbyTexts();
  return texts::LoadTable(resource);
}

const QHash<int, QString>& Table(texts::Language language) {
  static const QHash<int, QString> english = LoadTable(QStringLiteral(":/carrowby/english.txt"));
  static const QHash<int, QString> traditional = LoadTable(QStringLiteral(":/carrowby/tchinese.txt"));
  static const QHash<int, QString> simplified = LoadTable(QStringLiteral(":/carrowby/schinese.txt"));
  switch (language) {
    case texts::Language::TraditionalChinese: return traditional;
    case texts::Language::SimplifiedChinese: return simplified;
    case texts::Language::English: break;
  }
  return english;
}

}  // namespace

QString LoaderText(int number) {
  const auto& own = Table(texts::SystemLanguage());
  auto it = own.constFind(number);
  if (it != own.constEnd()) return *it;
  return Table(texts::Language::English).value(number);
}

}  // namespace carrowby
