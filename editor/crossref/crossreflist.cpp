// Sorting the cross reference list by a clicked column, and its text file.
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include "editor/crossref/crossref.h"
#include "platform/ansicodec.h"

namespace {

std::optional<double> NumberOf(const QString& cell) {
  bool ok = false;
  const double v = cell.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// -1, 0 or 1.
int CompareGeneric(const QString& a, const QString& b) {
  const auto na = NumberOf(a), nb = NumberOf(b);
  if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
  if (na) return -1;
  if (nb) return 1;
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareNumeric(const QString& a, const QString& b) {
  const double va = NumberOf(a).value_or(0), vb = NumberOf(b).value_or(0);
  return va < vb ? -1 : (va > vb ? 1 : 0);
}

}  // namespace

void SortCrossRefRows(CrossRefList& list, const std::vector<int>& keys, bool numeric, bool descending) {
  const size_t last = std::min(list.rows.size(), static_cast<size_t>(std::max(list.intCrossRefRows, 1)));
  if (last <= 2) return;
  std::stable_sort(list.rows.begin() + 1, list.rows.begin() + static_cast<std::ptrdiff_t>(last),
                   [&](const CrossRefRow& a, const CrossRefRow& b) {
                     for (int k : keys) {
                       const int c = numeric ? CompareNumeric(a[k], b[k]) : CompareGeneric(a[k], b[k]);
                       if (c != 0) return descending ? c > 0 : c < 0;
                     }
                     return false;
                   });
}

void SortCrossRefDefault(CrossRefList& list) { SortCrossRefRows(list, {kCrSortKey, kCrNumber}, false, false); }

int CrossRefColumnClick(CrossRefList& list, CrossRefSortState& sort, int currentRow, int column, bool translated,
                        bool* acted) {
  if (acted) *acted = false;
  if (currentRow != 1) return column;
  if (acted) *acted = true;
  sort.intCrossRefSortDir = (column == sort.intCrossRefSortCol && sort.intCrossRefSortDir == 0) ? 1 : 0;
  sort.intCrossRefSortCol = static_cast<int16_t>(column);
  std::vector<int> keys;
  bool numeric = false;
  switch (column) {
    case kCrDrive: keys = {kCrDrive, kCrSortKey}; break;
    case kCrNumber: keys = {kCrSortKey}; break;
    case kCrNickname: keys = {kCrNickname, kCrRow, kCrCol}; break;
    case kCrRow: keys = {kCrRow, kCrCol}; numeric = true; break;
    case kCrCol:
      numeric = true;
      if (translated) {
        keys = {kCrCol, kCrStep};
      } else {
        for (size_t r = 1; r < list.rows.size(); ++r) {
          CrossRefRow& row = list.rows[r];
          const int64_t v = static_cast<int64_t>(row[kCrCol].trimmed().toDouble()) * 10000 +
                            static_cast<int64_t>(row[kCrRow].trimmed().toDouble());
          row[kCrAuxKey] = QString::number(v);
        }
        keys = {kCrAuxKey};
      }
      break;
    case kCrStep: keys = {kCrStep}; numeric = true; break;
    case kCrD32: keys = {kCrD32, kCrRemark}; break;
    case kCrRemark: keys = {kCrRemark, kCrCellIndex}; break;
    default: return column;  // hidden columns do not sort
  }
  SortCrossRefRows(list, keys, numeric, sort.intCrossRefSortDir == 1);
  return keys.front();
}

QString TabRecordField(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    if (ch == u'\r' || ch == u'\n') continue;
    out += ch == u'\t' ? QChar(u' ') : ch;
  }
  return out;
}

QByteArray CrossRefFileBytes(const CrossRefList& list) {
  static constexpr int kSaved[] = {kCrDrive, kCrNumber, kCrNickname, kCrRow, kCrCol, kCrStep, kCrD32, kCrRemark};
  const size_t last = std::min(list.rows.size(), static_cast<size_t>(std::max(list.intCrossRefRows, 1)));
  QByteArray out;
  for (size_t r = 0; r < last; ++r) {
    QString line;
    for (int c : kSaved) line += TabRecordField(list.rows[r][c]) + u'\t';
    out += ansi::Encode(line);
    out += "\r\n";
  }
  return out;
}

bool SaveCrossRefFile(const CrossRefList& list, const QString& path, QString* error) {
  return SaveListFile(CrossRefFileBytes(list), path, error);
}

bool SaveListFile(const QByteArray& bytes, const QString& path, QString* error) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}
