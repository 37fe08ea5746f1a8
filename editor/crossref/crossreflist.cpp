// Sorting the cross reference list by a clicked column, and its text file.
#include <QHash>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "editor/crossref/crossref.h"
#include "platform/ansicodec.h"
#include "platform/filesave.h"

namespace {

// Plain decimals ("12", " 3", "100001.0003", "-5") read without the
// general number parser, which costs thousands of instructions a call: at
// most 15 digits give an exact integer, and one division by an exact power
// of ten rounds as the parser does. Anything else is left to the parser.
std::optional<double> PlainDecimal(QStringView text) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  qsizetype i = 0;
  const qsizetype n = text.size();
  bool negative = false;
  if (i < n && text[i] == u'-') negative = ++i > 0;
  int64_t mantissa = 0;
  int digits = 0, before = 0, after = 0;
  bool dot = false;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c >= u'0' && c <= u'9') {
      if (++digits > 15) return std::nullopt;
      mantissa = mantissa * 10 + (c - u'0');
      ++(dot ? after : before);
    } else if (c == u'.' && !dot) {
      dot = true;
    } else {
      return std::nullopt;
    }
  }
  if (before == 0 || (dot && after == 0)) return std::nullopt;
  const double v = static_cast<double>(mantissa) / kPowers[after];
  return negative ? -v : v;
}

std::optional<double> NumberOf(const QString& cell) {
  const QStringView text = QStringView(cell).trimmed();
  if (const std::optional<double> v = PlainDecimal(text)) return v;
  // A device or a word: a letter first that starts no "inf" or "nan".
  if (!text.isEmpty()) {
    const char16_t first = text.front().unicode();
    const char16_t lower = first | 0x20;
    if (lower >= u'a' && lower <= u'z' && lower != u'i' && lower != u'n') return std::nullopt;
  }
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

// A cell as the comparisons see it, read once before the sort rather than
// at every comparison: its number, or the place of its text among the
// column's texts compared without regard to case (texts that compare equal
// share a place).
struct SortCell {
  std::optional<double> number;
  int text = 0;
};

int Sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// -1, 0 or 1. Numbers by value and before texts, texts without regard to case.
int CompareGeneric(const SortCell& a, const SortCell& b) {
  if (a.number && b.number) return Sign(*a.number, *b.number);
  if (a.number) return -1;
  if (b.number) return 1;
  return a.text < b.text ? -1 : (a.text > b.text ? 1 : 0);
}

int CompareNumeric(const SortCell& a, const SortCell& b) {
  return Sign(a.number.value_or(0), b.number.value_or(0));
}

// The places of the texts of one key column, in case-blind order.
class TextPlaces {
 public:
  void Add(const QString& text) { places_.insert(text, 0); }
  void Order() {
    std::vector<const QString*> texts;
    texts.reserve(static_cast<size_t>(places_.size()));
    for (auto it = places_.cbegin(); it != places_.cend(); ++it) texts.push_back(&it.key());
    std::sort(texts.begin(), texts.end(), [](const QString* a, const QString* b) {
      return QString::compare(*a, *b, Qt::CaseInsensitive) < 0;
    });
    int place = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i > 0 && QString::compare(*texts[i - 1], *texts[i], Qt::CaseInsensitive) != 0) ++place;
      order_.insert(*texts[i], place);
    }
  }
  int Of(const QString& text) const { return order_.value(text); }

 private:
  QHash<QString, int> places_;
  QHash<QString, int> order_;
};

}  // namespace

void SortCrossRefRows(CrossRefList& list, const std::vector<int>& keys, bool numeric, bool descending) {
  const size_t last = std::min(list.rows.size(), static_cast<size_t>(std::max(list.intCrossRefRows, 1)));
  if (last <= 2) return;
  const size_t count = last - 1;
  const size_t width = keys.size();
  // Row r's keys sit at cells[r * width ...]; the sort orders row indexes.
  std::vector<SortCell> cells(count * width);
  for (size_t k = 0; k < width; ++k) {
    TextPlaces places;
    for (size_t r = 0; r < count; ++r) {
      const QString& text = list.rows[r + 1][keys[k]];
      SortCell& cell = cells[r * width + k];
      cell.number = NumberOf(text);
      if (!numeric && !cell.number) places.Add(text);
    }
    if (numeric) continue;
    places.Order();
    for (size_t r = 0; r < count; ++r) {
      SortCell& cell = cells[r * width + k];
      if (!cell.number) cell.text = places.Of(list.rows[r + 1][keys[k]]);
    }
  }
  std::vector<uint32_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const SortCell* ka = &cells[a * width];
    const SortCell* kb = &cells[b * width];
    for (size_t k = 0; k < width; ++k) {
      const int c = numeric ? CompareNumeric(ka[k], kb[k]) : CompareGeneric(ka[k], kb[k]);
      if (c != 0) return descending ? c > 0 : c < 0;
    }
    return false;
  });
  std::vector<CrossRefRow> sorted;
  sorted.reserve(count);
  for (uint32_t i : order) sorted.push_back(std::move(list.rows[1 + i]));
  std::move(sorted.begin(), sorted.end(), list.rows.begin() + 1);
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
          const int64_t v = static_cast<int64_t>(NumberOf(row[kCrCol]).value_or(0)) * 10000 +
                            static_cast<int64_t>(NumberOf(row[kCrRow]).value_or(0));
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
  return filesave::ReplaceFile(path, bytes, QString(), error);
}
