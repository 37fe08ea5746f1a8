#include "dialogs.h"

#include <QStringList>
#include <algorithm>

namespace dialogs {
namespace {

class CancelAll : public Provider {
 public:
  std::optional<QString> OpenFile(const FileRequest&) override { return std::nullopt; }
  std::optional<SaveChoice> SaveFileChoice(const FileRequest&) override { return std::nullopt; }
  std::optional<FontChoice> ChooseFont(const FontChoice&) override { return std::nullopt; }
  std::optional<PrinterChoice> ChoosePrinter(const PrinterChoice&) override { return std::nullopt; }
  QStringList InstalledPrinters() override { return {}; }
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

namespace {

// Where the name of a path begins.
qsizetype NameStart(const QString& path) { return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1; }

// The name of the path ends in "." and ext (in any case), with something
// before it.
bool EndsInExtension(const QString& path, const QString& ext) {
  const qsizetype name = path.size() - NameStart(path);
  return !ext.isEmpty() && name > ext.size() + 1 && path.endsWith(u'.' + ext, Qt::CaseInsensitive);
}

// The extension of each entry of a filter: the one of its single "*.EXT"
// pattern, else empty (an entry of no kind).
QStringList KindsOf(const QString& filter) {
  QStringList kinds;
  for (const QString& entry : ToQtFilter(filter).split(QStringLiteral(";;"))) {
    const qsizetype open = entry.lastIndexOf(u'('), close = entry.lastIndexOf(u')');
    const QStringList patterns =
        open >= 0 && close > open ? entry.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts) : QStringList{};
    QString ext;
    if (patterns.size() == 1 && patterns[0].startsWith(QStringLiteral("*.")) && patterns[0].indexOf(u'*', 2) < 0 &&
        !patterns[0].contains(u'?'))
      ext = patterns[0].mid(2);
    kinds << ext;
  }
  return kinds;
}

}  // namespace

QString WithExtension(const QString& path, const QString& ext) {
  if (path.isEmpty() || ext.isEmpty()) return path;
  const qsizetype start = NameStart(path);
  QString named = path;
  while (named.size() > start && named.endsWith(u'.')) named.chop(1);
  if (named.size() == start) return path;  // no name at all ("." or "..")
  if (EndsInExtension(named, ext)) return named;
  return named + u'.' + ext;
}

SaveChoice SavedKind(const QString& filter, const SaveChoice& choice, KindBy by) {
  const QStringList kinds = KindsOf(filter);
  const auto kindAt = [&](int index) { return index >= 1 && index <= kinds.size() ? kinds[index - 1] : QString(); };
  QString path = choice.path;
  const qsizetype start = NameStart(path);
  while (path.size() > start + 1 && path.endsWith(u'.')) path.chop(1);
  int named = 0;  // the kind whose extension the name ends in
  for (int i = 1; i <= kinds.size() && !named; ++i)
    if (EndsInExtension(path, kindAt(i))) named = i;
  int kind = 0;
  if (by == KindBy::Name && named) kind = named;
  else if (!kindAt(choice.filterIndex).isEmpty()) kind = choice.filterIndex;
  else if (named) kind = named;
  for (int i = 1; i <= kinds.size() && !kind; ++i)
    if (!kindAt(i).isEmpty()) kind = i;
  if (!kind) return {path, choice.filterIndex};
  // The extension of another kind makes way for the kind's own.
  if (named && named != kind) path.chop(kindAt(named).size() + 1);
  return {WithExtension(path, kindAt(kind)), kind};
}

QString NthQtFilter(const QString& filter, int filterIndex) {
  const QStringList entries = ToQtFilter(filter).split(QStringLiteral(";;"));
  if (filterIndex < 1 || filterIndex > entries.size()) return QString();
  return entries[filterIndex - 1];
}

std::optional<QString> Provider::SaveFile(const FileRequest& r) {
  const std::optional<SaveChoice> chosen = SaveFileChoice(r);
  if (!chosen) return std::nullopt;
  return chosen->path;
}

Provider* SetProvider(Provider* p) {
  Provider* old = g_provider;
  g_provider = p;
  return old;
}

Provider& Current() { return g_provider ? *g_provider : static_cast<Provider&>(g_cancel); }

}  // namespace dialogs
