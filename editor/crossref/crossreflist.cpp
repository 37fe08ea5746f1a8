// Sorting the cross reference list by a clicked column, and its text file.
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/crossref/crossref.h"
#include "editor/files/textio.h"
#include "platform/ansicodec.h"
#include "platform/filesave.h"

namespace {

// Plain decimals ("12", " 3", "100001.0003", "-5") read without the
// general number parser, which costs thousands of instructions a call: at
// most 15 digits give an exact integer, and one division by an exact power
// of ten rounds as the parser does. Anything else is left to the parser.
std::optional<double> PlainDecimal(QStringView text) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char16_t* c = text.utf16();
  const char16_t* const end = c + text.size();
  const bool negative = c < end && *c == u'-';
  if (negative) ++c;
  const char16_t* const start = c;
  const char16_t* dot = nullptr;
  int64_t mantissa = 0;
  // At most 16 characters are read here: 15 digits and a point.
  if (end - start > 16) return std::nullopt;
  for (; c < end; ++c) {
    const unsigned digit = static_cast<unsigned>(*c) - u'0';
    if (digit < 10) {
      mantissa = mantissa * 10 + digit;
    } else if (*c == u'.' && !dot) {
      dot = c;
    } else {
      return std::nullopt;
    }
  }
  const qsizetype before = (dot ? dot : end) - start;
  const qsizetype after = dot ? end - dot - 1 : 0;
  if (before == 0 || (dot && after == 0) || before + after > 15) return std::nullopt;
  const double v = static_cast<double>(mantissa) / kPowers[after];
  return negative ? -v : v;
}

std::optional<double> NumberOf(const QString& cell) {
  QStringView text(cell);
  // Most cells have no blank at either end.
  if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace())) text = text.trimmed();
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
// share a place). A cell of a numeric sort that is no number counts as 0.
struct SortCell {
  double number = 0;
  int32_t text = -1;  // -1: the cell reads as a number
};

int Sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// -1, 0 or 1. Numbers by value and before texts, texts without regard to case.
int CompareGeneric(const SortCell& a, const SortCell& b) {
  const bool an = a.text < 0, bn = b.text < 0;
  if (an && bn) return Sign(a.number, b.number);
  if (an) return -1;
  if (bn) return 1;
  return a.text < b.text ? -1 : (a.text > b.text ? 1 : 0);
}

int CompareNumeric(const SortCell& a, const SortCell& b) { return Sign(a.number, b.number); }

// Reads the cells of one key column. A list repeats few texts many times
// over, and mostly as copies of one string (a device's text and nickname,
// an access mark, a remark, a row number): a copy met before is known by
// where its characters lie, without reading them again, which matters more
// than anything else here, since the strings of a long list lie scattered
// over far more memory than the caches hold. Texts get an id as they come;
// Places turns the ids into places in case-blind order.
class ColumnReader {
 public:
  explicit ColumnReader(bool numeric) : numeric_(numeric) {}

  SortCell Read(const QString& text) {
    const Copy copy{text.constData(), text.size()};
    if (copy == last_) return lastCell_;
    if (const Slot* slot = Find(copy)) return Remember(copy, slot->cell);
    SortCell cell;
    if (const std::optional<double> v = NumberOf(text)) {
      cell.number = *v;
      return cell;  // a number's text is seldom shared; not worth keeping
    }
    if (!numeric_) {
      const auto [at, fresh] = ids_.try_emplace(text, static_cast<int32_t>(texts_.size()));
      if (fresh) texts_.push_back(text);
      cell.text = at->second;
    } else {
      cell.text = 0;
    }
    Keep(copy, cell);
    return Remember(copy, cell);
  }

  // The place of each text id.
  std::vector<int32_t> Places() const {
    // A text of ASCII characters alone compares without regard to case as
    // its lower-case bytes do; any other text goes to the general
    // comparison.
    std::vector<std::string> lower(texts_.size());
    std::vector<bool> ascii(texts_.size(), true);
    for (size_t i = 0; i < texts_.size(); ++i) {
      lower[i].reserve(size_t(texts_[i].size()));
      for (const QChar c : texts_[i]) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
          ascii[i] = false;
          break;
        }
        lower[i].push_back(static_cast<char>(u >= u'A' && u <= u'Z' ? u + 0x20 : u));
      }
    }
    const auto compare = [&](int32_t a, int32_t b) {
      if (ascii[size_t(a)] && ascii[size_t(b)]) return lower[size_t(a)].compare(lower[size_t(b)]);
      return QString::compare(texts_[size_t(a)], texts_[size_t(b)], Qt::CaseInsensitive);
    };
    std::vector<int32_t> byId(texts_.size());
    std::vector<int32_t> ids(texts_.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(i);
    std::sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) { return compare(a, b) < 0; });
    int32_t place = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i > 0 && compare(ids[i - 1], ids[i]) != 0) ++place;
      byId[size_t(ids[i])] = place;
    }
    return byId;
  }

 private:
  struct Copy {
    const QChar* data = nullptr;
    qsizetype size = -1;
    bool operator==(const Copy& o) const { return data == o.data && size == o.size; }
  };
  // The copies met, in a table of open addressing: a look-up touches one
  // slot or a few next to it (a list has a few thousand texts, read a
  // hundred thousand times). An empty slot has no characters (a text's
  // characters never lie at nullptr).
  struct Slot {
    Copy copy;
    SortCell cell;
  };
  static size_t Hash(const Copy& c) {
    const auto bits = reinterpret_cast<uintptr_t>(c.data) ^ (static_cast<uintptr_t>(c.size) << 48);
    return static_cast<size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 20);
  }
  // The slot of a copy met before, else none.
  const Slot* Find(const Copy& copy) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(copy) & mask; slots_[i].copy.data; i = (i + 1) & mask)
      if (slots_[i].copy == copy) return &slots_[i];
    return nullptr;
  }
  void Keep(const Copy& copy, const SortCell& cell) {
    if (2 * (kept_ + 1) > slots_.size()) {
      std::vector<Slot> old(slots_.empty() ? size_t(1024) : 2 * slots_.size());
      old.swap(slots_);
      kept_ = 0;
      for (const Slot& s : old)
        if (s.copy.data) Keep(s.copy, s.cell);
    }
    const size_t mask = slots_.size() - 1;
    size_t i = Hash(copy) & mask;
    while (slots_[i].copy.data) i = (i + 1) & mask;
    slots_[i] = Slot{copy, cell};
    ++kept_;
  }
  struct TextHash {
    size_t operator()(const QString& t) const { return qHash(t); }
  };

  SortCell Remember(const Copy& copy, const SortCell& cell) {
    last_ = copy;
    lastCell_ = cell;
    return cell;
  }

  bool numeric_;
  Copy last_;
  SortCell lastCell_;
  std::vector<Slot> slots_;
  size_t kept_ = 0;
  std::unordered_map<QString, int32_t, TextHash> ids_;
  std::vector<QString> texts_;
};

// The sort's working arrays: for a long list each is larger than a
// megabyte, and is mapped in one piece (bulkmemory.h).
template <class T>
using Scratch = std::vector<T, bulkmem::Allocator<T>>;

constexpr int kRankBits = 21;

// Orders the indexes by their keys, equal keys in the order they had:
// a radix sort of 16 bits a pass, leaving out the passes in which every key
// has the same digit.
void SortByKeys(Scratch<uint32_t>& order, const Scratch<uint64_t>& keys) {
  Scratch<uint32_t> moved(order.size());
  std::vector<uint32_t> at(size_t(1) << 16);
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(at.begin(), at.end(), 0);
    for (const uint32_t i : order) ++at[(keys[i] >> shift) & 0xFFFF];
    if (std::find(at.begin(), at.end(), static_cast<uint32_t>(order.size())) != at.end()) continue;
    uint32_t sum = 0;
    for (uint32_t& n : at) sum += std::exchange(n, sum);
    for (const uint32_t i : order) moved[at[(keys[i] >> shift) & 0xFFFF]++] = i;
    order.swap(moved);
  }
}

// A number as a key whose order is the numbers' order: -0 counts as 0, and
// a value that is no number comes after every number.
uint64_t NumberKey(double v) {
  if (std::isnan(v)) return ~uint64_t(0);
  if (v == 0) v = 0;
  uint64_t bits = 0;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  return (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
}

// Ranks of key column k, dense from 0: cells that compare equal share a
// rank, and a smaller rank compares smaller. Numbers come first by value,
// then texts by place; in a numeric sort every cell counts by its value.
Scratch<uint32_t> Ranks(const Scratch<SortCell>& cells, size_t width, size_t k, bool numeric) {
  const size_t count = cells.size() / width;
  Scratch<uint32_t> ranks(count, 0);
  Scratch<uint32_t> numbers;
  Scratch<uint64_t> keys(count, 0);
  numbers.reserve(count);
  for (size_t r = 0; r < count; ++r) {
    const SortCell& c = cells[r * width + k];
    if (!numeric && c.text >= 0) continue;
    numbers.push_back(static_cast<uint32_t>(r));
    keys[r] = NumberKey(c.number);
  }
  SortByKeys(numbers, keys);
  uint32_t rank = 0;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0 && keys[numbers[i - 1]] != keys[numbers[i]]) ++rank;
    ranks[numbers[i]] = rank;
  }
  if (!numeric) {
    const uint32_t texts = numbers.empty() ? 0 : rank + 1;
    for (size_t r = 0; r < count; ++r) {
      const SortCell& c = cells[r * width + k];
      if (c.text >= 0) ranks[r] = texts + static_cast<uint32_t>(c.text);
    }
  }
  return ranks;
}

}  // namespace

void SortCrossRefRows(CrossRefList& list, const std::vector<int>& keys, bool numeric, bool descending) {
  const size_t last = std::min(list.rows.size(), static_cast<size_t>(std::max(list.intCrossRefRows, 1)));
  if (last <= 2) return;
  const size_t count = last - 1;
  const size_t width = keys.size();
  // Row r's keys sit at cells[r * width ...]; the sort orders row indexes.
  Scratch<SortCell> cells(count * width);
  // The sort keys the build wrote are read as the numbers it made of them.
  const bool builtKeys = list.builtKeys.size() == count;
  for (size_t k = 0; k < width; ++k) {
    ColumnReader reader(numeric);
    const size_t column = static_cast<size_t>(keys[k]);
    if (builtKeys && column == kCrSortKey) {
      for (size_t r = 0; r < count; ++r) {
        const QString& text = list.rows[r + 1][column];
        const CrossRefBuiltKey& built = list.builtKeys[r];
        cells[r * width + k] = built.text == text.constData() ? SortCell{built.value, -1} : reader.Read(text);
      }
    } else {
      for (size_t r = 0; r < count; ++r) cells[r * width + k] = reader.Read(list.rows[r + 1][column]);
    }
    if (numeric) continue;
    const std::vector<int32_t> places = reader.Places();
    for (size_t r = 0; r < count; ++r) {
      SortCell& cell = cells[r * width + k];
      if (cell.text >= 0) cell.text = places[size_t(cell.text)];
    }
  }
  Scratch<uint32_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
  if (width >= 1 && width <= 3 && count < (size_t(1) << kRankBits)) {
    // The keys of a row as one number: each column's cells become ranks
    // that follow the comparison, packed first key highest.
    Scratch<uint64_t> packed(count, 0);
    for (size_t k = 0; k < width; ++k) {
      const Scratch<uint32_t> ranks = Ranks(cells, width, k, numeric);
      const uint32_t top = *std::max_element(ranks.begin(), ranks.end());
      for (size_t r = 0; r < count; ++r)
        packed[r] = (packed[r] << kRankBits) | (descending ? top - ranks[r] : ranks[r]);
    }
    SortByKeys(order, packed);
  } else {
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const SortCell* ka = &cells[a * width];
      const SortCell* kb = &cells[b * width];
      for (size_t k = 0; k < width; ++k) {
        const int c = numeric ? CompareNumeric(ka[k], kb[k]) : CompareGeneric(ka[k], kb[k]);
        if (c != 0) return descending ? c > 0 : c < 0;
      }
      return false;
    });
  }
  // Each row moves once, along the cycles of the order: the row at 1 + j
  // takes the one that stood at 1 + order[j]. A QString may be moved in
  // memory as bytes (Qt moves it so in its own containers), so a row is
  // moved as its bytes, without touching its texts' reference counts. The
  // rows lie far apart in memory: the next but one is fetched ahead.
  static_assert(QTypeInfo<QString>::isRelocatable);
  // The built keys move with their rows.
  CrossRefBuiltKey* keysOf = builtKeys ? list.builtKeys.data() : nullptr;
  std::vector<bool> placed(count);
  CrossRefRow* rows = list.rows.data() + 1;
  const auto bytes = [rows](size_t i) { return reinterpret_cast<unsigned char*>(&rows[i]); };
  alignas(CrossRefRow) unsigned char first[sizeof(CrossRefRow)];
  for (size_t i = 0; i < count; ++i) {
    if (placed[i] || order[i] == i) continue;
    std::memcpy(first, bytes(i), sizeof(CrossRefRow));
    const CrossRefBuiltKey firstKey = keysOf ? keysOf[i] : CrossRefBuiltKey{};
    size_t j = i;
    while (order[j] != i) {
      const size_t ahead = order[order[order[j]]];
      for (size_t line = 0; line < sizeof(CrossRefRow); line += 64) __builtin_prefetch(bytes(ahead) + line, 1);
      std::memcpy(bytes(j), bytes(order[j]), sizeof(CrossRefRow));
      if (keysOf) keysOf[j] = keysOf[order[j]];
      placed[j] = true;
      j = order[j];
    }
    std::memcpy(bytes(j), first, sizeof(CrossRefRow));
    if (keysOf) keysOf[j] = firstKey;
    placed[j] = true;
  }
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
