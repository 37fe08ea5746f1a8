/*
 * Builds the list of used devices per class, with the filters that limit it and the bytes of its
 * text file. PrintInfoInit sets the filters to the full ranges, ApplyResourceRange changes one of
 * them from typed text, and BuildResourceList walks the device tables within them. Building also
 * writes back: a class with nothing to list can be switched off in the filters, and one with rows
 * gets ticked. ResourceListFileBytes then works from the finished list alone.
 */
#include "editor/crossref/resourcelist.h"

#include <algorithm>
#include <utility>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/crossref/crossref.h"
#include "editor/files/textio.h"
#include "platform/ansicodec.h"
#include "platform/vb.h"

namespace {

// The position of a letter is the class number used throughout: 0 is X, 2 is M, 6 is D.
const char kLetters[kResClasses + 1] = "XYMSTCD";

// One stretch of device numbers: entry i of the table is number base + i, and max is the last
// offset, not a count.
struct Segment {
  const CompTable* table;
  int base;
  int max;
};

std::vector<Segment> SegmentsOf(const Editor& ed, int cls) {
  const DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  if (cls == 0) return {{&d.udtCompX, 0, m.intMaxX}};
  if (cls == 1) return {{&d.udtCompY, 0, m.intMaxY}};
  std::vector<Segment> out;
  for (const CompSegmentDef& c : CompSegmentsOf(QLatin1Char(kLetters[std::min(cls, kResClasses - 1)]))) {
    const DeviceSegment seg = c.In(m);
    out.push_back({&c.TableIn(d), seg.base, seg.max});
  }
  // The special relays come before the third M segment (M9000.. before M4000..).
  if (cls == 2 && out.size() == 4) std::swap(out[2], out[3]);
  return out;
}

// Column 4 of a T, C or D number, and whether it is a 32-bit pair.
QString PairMark(const Editor& ed, int cls, int n, bool& pair) {
  const DeviceDbState& d = ed.devices;
  pair = false;
  if (cls == 4) {
    pair = n <= 255 && Marked(d.blnUsedT32, n);
    return pair ? QStringLiteral("*") : QString();
  }
  if (cls == 5) {
    // From 200 on the mark is set but pair stays false, so the next number is still listed. Below
    // 200 a marked counter is a pair, and BuildResourceList passes over the number after it.
    if (n >= 200) return QStringLiteral("*");
    pair = Marked(d.blnUsedC32, n);
    return pair ? QStringLiteral("*") : QString();
  }
  if (n <= 8191 && Marked(d.blnUsedD32, n)) {
    pair = true;
    // The order decides the mark: a number in both kinds of real table shows R10, and the plain
    // star is left for the other 32-bit pairs.
    if (Marked(d.blnUsedDReal, n)) return QStringLiteral("R10");
    if (Marked(d.blnUsedDKind5, n)) return QStringLiteral("R");
    return QStringLiteral("*");
  }
  if (n >= 9000 && Marked(d.blnUsedDSpecial32, n - 9000)) {
    pair = true;
    return QStringLiteral("*");
  }
  return QString();
}

// X and Y numbers are written in octal, so number 8 of class X reads 10.
QString NumberText(int cls, int n) { return cls <= 1 ? QString::number(n, 8) : QString::number(n); }

// Writes at the row counter and not at the end of the vectors, so a heading taken back by lowering
// the counter is overwritten by the next row.
void Put(ResourceList& list, const ResourceRow& row, bool heading) {
  const auto at = static_cast<size_t>(list.intResListRows);
  if (list.rows.size() < at + 1) {
    list.rows.resize(at + 1);
    list.isHeading.resize(at + 1);
  }
  list.rows[at] = row;
  list.isHeading[at] = heading;
  ++list.intResListRows;
}

}  // namespace

int16_t ResourceClassMax(const Editor& ed, int cls) {
  switch (cls) {
    case 0: return ed.model.intMaxX;
    case 1: return ed.model.intMaxY;
    case 3: return ed.model.intLastS();
    case 4: return ed.model.intLastT();
    case 5: return 255;
    default: return 9255;  // M and D reach their special devices
  }
}

void PrintInfoInit(const Editor& ed, ResourceListFilters& f) {
  for (int c = 0; c < kResClasses; ++c) {
    f.blnResClassOn[size_t(c)] = true;
    f.intResFrom[size_t(c)] = 0;
    f.intResTo[size_t(c)] = ResourceClassMax(ed, c);
  }
}

void BuildResourceList(const Editor& ed, ResourceListFilters& f, std::array<bool, kResClasses>& ticked,
                       ResourceList& list) {
  list.rows.clear();
  list.isHeading.clear();
  list.intResListRows = 0;
  for (int cls = 0; cls < kResClasses; ++cls) {
    const auto ci = size_t(cls);
    if (!f.blnResClassOn[ci]) {
      list.intResClassRow[ci] = 0;
      continue;
    }
    list.intResClassRow[ci] = static_cast<int16_t>(cls == 0 ? list.intResListRows + 1 : list.intResListRows);
    const QString fourth = cls <= 1 ? GetResText(kTextWireInfo) : (cls >= 4 ? QStringLiteral("32-bit") : QString());
    Put(list, {GetResText(kTextNumber), GetResText(kTextNickname), GetResText(kTextComment), fourth}, true);
    const int from = f.intResFrom[ci], to = f.intResTo[ci];
    bool any = false;
    for (const Segment& s : SegmentsOf(ed, cls)) {
      // A segment with max -1 or a negative base is passed over.
      if (s.max == -1 || s.base < 0) continue;
      if (from > s.base + s.max || to < s.base) continue;
      const int first = from < s.base ? 0 : from - s.base;
      // Turns the wanted range into offsets and keeps them inside the table. For base 9000, max
      // 255 and a filter of 9010 to 9300, first is 10 and last is 255 if the table is that long.
      // An empty table gives -1, and the loop does not run.
      const int last = std::min(to >= s.base + s.max ? s.max : to - s.base, static_cast<int>(s.table->size()) - 1);
      for (int off = first; off <= last; ++off) {
        const typCompInfo& rec = (*s.table)[size_t(off)];
        if (!rec.used) continue;
        const int n = s.base + off;
        QString col4 = rec.wiring;
        bool pair = false;
        if (cls >= 4) col4 = PairMark(ed, cls, n, pair);
        Put(list, {QString(QLatin1Char(kLetters[cls])) + NumberText(cls, n), rec.nickname, rec.comment, col4}, false);
        any = true;
        if (pair) ++off;  // the high word of the pair is not listed
      }
    }
    if (any) ticked[ci] = true;
    // A class that was already ticked keeps its heading even with no rows; an unticked one without
    // rows disappears and is switched off.
    if (!ticked[ci]) {
      --list.intResListRows;  // the heading is taken back
      f.blnResClassOn[ci] = false;
    } else {
      Put(list, {}, false);
    }
  }
  // If the last heading was taken back, the vectors are still one row longer than the counter;
  // this cuts them to match.
  list.rows.resize(size_t(list.intResListRows));
  list.isHeading.resize(size_t(list.intResListRows));
}

QString ResourceRangeText(const ResourceListFilters& f, int cls) {
  const int from = f.intResFrom[size_t(cls)], to = f.intResTo[size_t(cls)];
  return NumberText(cls, from) + u'-' + NumberText(cls, to);
}

// Expects two numbers with one hyphen, uses at most four characters of each, and needs the second
// to be greater; otherwise it returns false and leaves the filters alone. For X and Y the digits
// are read as octal: 10-20 becomes 8 to 16. An upper number beyond the class maximum is cut to it.
bool ApplyResourceRange(const Editor& ed, ResourceListFilters& f, int cls, const QString& text) {
  if (cls < 0 || cls >= kResClasses) return false;
  const QStringList parts = text.split(u'-');
  if (parts.size() != 2) return false;
  const QString a = parts[0].left(4), b = parts[1].left(4);
  if (!(vb::Val(b) > vb::Val(a))) return false;
  const bool octal = cls <= 1;
  int16_t from = TextToInteger(octal ? QStringLiteral("&O") + a.trimmed() : a);
  int16_t to = TextToInteger(octal ? QStringLiteral("&O") + b.trimmed() : b);
  const int16_t max = ResourceClassMax(ed, cls);
  if (octal ? (to > max || to == 0) : to > max) to = max;
  f.intResFrom[size_t(cls)] = from;
  f.intResTo[size_t(cls)] = to;
  return true;
}

QByteArray ResourceListFileBytes(const ResourceList& list) {
  QByteArray out;
  for (int32_t r = 0; r < list.intResListRows && r < static_cast<int32_t>(list.rows.size()); ++r) {
    QString line;
    // Each cell is followed by a tab, the last one too, so a line ends in a tab before its line
    // break.
    for (const QString& cell : list.rows[size_t(r)]) line += TabRecordField(cell) + u'\t';
    out += ansi::Encode(line);
    out += "\r\n";
  }
  return out;
}
