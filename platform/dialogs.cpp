#include "dialogs.h"

#include <QStringList>
#include <algorithm>

namespace dialogs {
namespace {

class CancelAll : public Provider {
 public:
  std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<QString> SaveFile(const FileRequest&) override { return std::nullopt; }
  std::optional<FontChoice> ChooseFont(const FontChoice&) override { return std::nullopt; }
  std::optional<PrinterChoice> ChoosePrinter(const PrinterChoice&) override { return std::nullopt; }
};

CancelAll g_cancel;
Provider* g_provider = nullptr;

}  // namespace

QString ToQtFilter(const QString& filter) {
  if (!filter.contains(u'|')) return filter;
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Qt reads the patterns from the parentheses at the very end of a name,
    // separated by blanks.
    const QString name = QString(parts[i]).trimmed();
    const QString patterns = QString(parts[i + 1]).trimmed().replace(u';', u' ');
    out.append(name.contains(u'(') ? QString(name).replace(u';', u' ') : name + QStringLiteral(" (") + patterns + u')');
  }
  return out.join(QStringLiteral(";;"));
}

QString WithExtension(const QString& path, const QString& ext, const QStringList& kept) {
  if (path.isEmpty() || ext.isEmpty()) return path;
  const QString name = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
  if (name.isEmpty()) return path;
  const auto endsIn = [&](const QString& e) {
    return name.size() > e.size() + 1 && name.endsWith(u'.' + e, Qt::CaseInsensitive);
  };
  if (endsIn(ext) || std::any_of(kept.begin(), kept.end(), endsIn)) return path;
  return path + u'.' + ext;
}

QString NthQtFilter(const QString& filter, int filterIndex) {
  const QStringList entries = ToQtFilter(filter).split(QStringLiteral(";;"));
  if (filterIndex < 1 || filterIndex > entries.size()) return QString();
  return entries[filterIndex - 1];
}

Provider* SetProvider(Provider* p) {
  Provider* old = g_provider;
  g_provider = p;
  return old;
}

Provider& Current() { return g_provider ? *g_provider : static_cast<Provider&>(g_cancel); }

}  // namespace dialogs
