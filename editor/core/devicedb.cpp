/*
 * Keeps the device records (used flag, nickname, wiring, comment) and the mark arrays derived from
 * them. For a record operation, LocateComp turns a text such as M510 into the records it reaches,
 * and AccessPlace moves data between them and the strComp fields and blnCompAssigned of
 * ed.devices. Those fields are one shared buffer: fill them before a Write or Fill, and take them
 * after a Read before another access replaces them. Nickname searches and changes go to the tables
 * directly. BuildUsedCompMarks overwrites marks from the used flags, so AddManualCompMarks must
 * run after it.
 */
#include "devicedb.h"

#include <array>
#include <optional>

#include "editor/core/devicedb.h"

#include <algorithm>
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

// The index is a signed 64-bit number, so a device number below its segment's base arrives here as
// a negative index and is refused rather than wrapping to a huge one.
bool InTable(const CompTable& t, int64_t index) { return index >= 0 && index < static_cast<int64_t>(t.size()); }

void SetMark(MarkArray& marks, int64_t n) {
  if (n >= 0 && n < static_cast<int64_t>(marks.size())) marks[n] = true;
}

// The segment tables of a class, in segment order.
struct SegTable {
  CompTable* table;
  DeviceSegment seg;
};

// A class has at most five segments besides its special devices.
constexpr int kMaxClassSegments = 5;

// The segments of a class without its special devices, kept in place.
class SegList {
 public:
  void Add(const SegTable& s) {
    // A segment beyond the fifth is dropped silently, so kMaxClassSegments must grow with the
    // largest class.
    if (count_ < items_.size()) items_[count_++] = s;
  }
  size_t size() const { return count_; }
  const SegTable& operator[](size_t i) const { return items_[i]; }
  const SegTable* begin() const { return items_.data(); }
  const SegTable* end() const { return items_.data() + count_; }

 private:
  std::array<SegTable, kMaxClassSegments> items_{};
  size_t count_ = 0;
};

SegList DbClassSegments(Editor& ed, QChar letter) {
  SegList out;
  // The positions in this list are the numbers that FirstMatch and the {0, 1, 3} style orders use,
  // so reordering a class in kCompSegments changes which table those orders mean. The table
  // pointers lead into ed.devices and are not copies.
  for (const CompSegmentDef& s : CompSegmentsOf(letter))
    if (!s.IsSpecial()) out.Add({&s.TableIn(ed.devices), s.In(ed.model)});
  return out;
}

// The first segment (of those listed) that holds the number.
std::optional<SegTable> FirstMatch(const SegList& segs, int64_t n, std::initializer_list<int> order) {
  // The given order decides when two segments hold the same number, and a position left out is not
  // searched. Positions past the end of the list are skipped.
  for (int i : order)
    if (i < static_cast<int>(segs.size()) && segs[i].seg.Contains(n)) return segs[i];
  return std::nullopt;
}

// The same for the first `segments` segments of a class, in order, each
// placed only until one holds the number (without the list of them all: a
// record is located for every device a scan marks).
std::optional<SegTable> FirstSegmentHolding(Editor& ed, QChar letter, int64_t n, int segments) {
  int i = 0;
  for (const CompSegmentDef& s : CompSegmentsOf(letter)) {
    if (s.IsSpecial()) continue;
    // The counter moves on for ordinary segments only, so special ones do not use up the limit.
    // The cap of five matches what SegList can hold.
    if (i++ >= std::min(segments, kMaxClassSegments)) break;
    const DeviceSegment seg = s.In(ed.model);
    if (seg.Contains(n)) return SegTable{&s.TableIn(ed.devices), seg};
  }
  return std::nullopt;
}

// Every table that the clears walk (not V, Z and the special tables).
std::vector<CompTable*> PlainTables(DeviceDbState& d) {
  // ClearCompDatabase and ClearAllCompUsedFlags both walk this list, so a table added here is
  // covered by both.
  std::vector<CompTable*> out{&d.udtCompX, &d.udtCompY};
  for (const CompSegmentDef& s : kCompSegments)
    if (!s.IsSpecial()) out.push_back(&s.TableIn(d));
  for (CompTable* t : {&d.udtCompIX, &d.udtCompIT, &d.udtCompIC, &d.udtCompP, &d.udtCompN}) out.push_back(t);
  return out;
}

}  // namespace

std::span<const CompSegmentDef> CompSegmentsOf(QChar letter) {
  // The run of each class letter in the table, found once.
  struct Run {
    size_t first = 0, count = 0;
  };
  // A run is stored as first position and count, which works only while the entries of one letter
  // stand next to each other in kCompSegments. An entry placed apart would make the span take in a
  // neighbour's entries and miss its own. The static is built at the first call and then reused.
  static const std::array<Run, 26> runs = [] {
    std::array<Run, 26> out{};
    const std::span<const CompSegmentDef> all(kCompSegments);
    for (size_t i = 0; i < all.size(); ++i) {
      const int k = all[i].letter[0] - 'A';
      if (k < 0 || k >= 26) continue;
      if (out[static_cast<size_t>(k)].count == 0) out[static_cast<size_t>(k)].first = i;
      ++out[static_cast<size_t>(k)].count;
    }
    return out;
  }();
  const char16_t u = letter.unicode();
  // The check must come before the subtraction is used as an array index. A letter from A to Z
  // without segments passes it and gets an empty span, as its count is 0.
  if (u < u'A' || u > u'Z') return {};
  const Run& run = runs[static_cast<size_t>(u - u'A')];
  return std::span<const CompSegmentDef>(kCompSegments).subspan(run.first, run.count);
}

const CompSegmentDef* FindCompSegment(QChar letter, int index) {
  // Compares the index stored in the definition, not the position within the class. The result
  // points into kCompSegments, or is null when the class has no such index.
  for (const CompSegmentDef& s : CompSegmentsOf(letter))
    if (s.index == index) return &s;
  return nullptr;
}

namespace {

enum class CompOp { Read, Write, Fill, None };

CompOp CompOpOf(const QString& op) {
  if (op == QLatin1String("Read")) return CompOp::Read;
  if (op == QLatin1String("Write")) return CompOp::Write;
  if (op == QLatin1String("Fill")) return CompOp::Fill;
  // The comparison is case-sensitive. An unknown word is no error: the records' used flags and
  // nicknames then stay as they are.
  return CompOp::None;
}

void AccessRecord(DeviceDbState& d, CompOp op, typCompInfo& rec, int16_t special) {
  switch (op) {
    case CompOp::Read:
      // When a place has two records this runs twice, and the values of the second one remain in
      // the buffer.
      d.blnCompAssigned = rec.used != 0;
      d.strCompNickName = rec.nickname;
      d.strCompWireInfo = vb::Trim(rec.wiring);
      d.strCompComment = vb::Trim(rec.comment);
      break;
    case CompOp::Write:
      // The record keeps -1 for used, as the project reader stores it.
      rec.used = d.blnCompAssigned ? -1 : 0;
      // A special device keeps its nickname whether it is being marked or released; its wiring and
      // comment are emptied in both cases.
      if (special) {
        rec.wiring.clear();
        rec.comment.clear();
      } else if (d.blnCompAssigned) {
        rec.nickname = d.strCompNickName;
        rec.wiring = d.strCompWireInfo;
        rec.comment = d.strCompComment;
      } else {
        // Writing with blnCompAssigned false releases the record: its texts go together with the
        // used flag.
        rec.nickname.clear();
        rec.wiring.clear();
        rec.comment.clear();
      }
      break;
    // Unlike Write, Fill stores the buffer's texts even with blnCompAssigned false, makes no
    // exception for special devices and sets no used marks in AccessPlace.
    case CompOp::Fill:
      rec.used = d.blnCompAssigned ? -1 : 0;
      rec.nickname = d.strCompNickName;
      rec.wiring = d.strCompWireInfo;
      rec.comment = d.strCompComment;
      break;
    case CompOp::None:
      break;
  }
}

// The records a device text reaches, found once: the record operations and
// the used marks then go to them directly.
struct CompPlace {
  struct Slot {
    typCompInfo* rec = nullptr;
    int16_t special = 0;
  };
  QChar letter;
  int64_t n = 0;
  std::array<Slot, 2> records{};  // in the order they are accessed
  int count = 0;
  bool writeOnly = false;                 // V and Z: only a write reaches the records
  typCompInfo* numberRecord = nullptr;    // an interrupt pointer: the wiring keeps the number

  void Add(CompTable& table, int64_t index, int16_t special = 0) {
    // An index outside the table adds nothing, so callers need not test it first. Two slots are
    // enough because no device class adds more than two records.
    if (InTable(table, index) && count < static_cast<int>(records.size()))
      records[static_cast<size_t>(count++)] = {&table[static_cast<size_t>(index)], special};
  }
  // Needs n to be set already. With a segment base of 500, M510 goes to index 10 of that segment's
  // table.
  void AddSeg(const SegTable& s, int16_t special = 0) { Add(*s.table, n - s.seg.base, special); }
};

// The text upper-cased and trimmed; most device texts already are.
QString UpperTrimmed(const QString& text) {
  // The quick path accepts printable ASCII without blanks or lower-case letters and returns the
  // text unchanged. Anything else, even a blank inside the text, takes the full conversion.
  bool plain = !text.isEmpty() && text.front() != u' ' && text.back() != u' ';
  for (qsizetype i = 0; i < text.size() && plain; ++i) {
    const char16_t c = text[i].unicode();
    plain = c > u' ' && c < 0x7F && !(c >= u'a' && c <= u'z');
  }
  return plain ? text : text.toUpper().trimmed();
}

// t: an upper-cased, trimmed, non-empty device text. False when it names no
// device class.
bool LocateComp(Editor& ed, const QString& t, CompPlace& p) {
  DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
  int16_t number = 0;
  // False means that the text could not be read as a device. True promises no record: a number
  // outside the model's ranges leaves count at 0, yet a Write still sets its mark.
  if (!ParseComponent(t, p.letter, number)) return false;
  const int64_t n = number;
  p.n = n;
  const QChar l = p.letter;
  if (l == u'X' || l == u'Y') {
    const int16_t max = l == u'X' ? r.intMaxX : r.intMaxY;
    if (n >= 0 && n <= max) p.Add(l == u'X' ? d.udtCompX : d.udtCompY, n);
  } else if (l == u'M') {
    // The ordinary segments are tried first. The -1 passed with a special register is the flag
    // that makes AccessRecord spare its nickname.
    if (const auto s = FirstSegmentHolding(ed, u'M', n, 3))
      p.AddSeg(*s);
    else if (r.SegMSpecial().Contains(n))
      p.AddSeg(SegTable{&d.udtCompMSpecial, r.SegMSpecial()}, -1);
  } else if (l == u'S') {
    if (r.lngPlcType == kModelKW) {
      // S0..S127 are kept twice on KW: the segment record, then the second table.
      const auto segs = DbClassSegments(ed, u'S');
      // Position 2 is left out of the order because it is the second table, which is added
      // separately below. It is indexed from its own base, and numbers outside that table are
      // dropped by Add. The code relies on the class having at least three ordinary segments.
      if (const auto s = FirstMatch(segs, n, {0, 1})) {
        p.AddSeg(*s);
        p.AddSeg(segs[2]);
      }
    } else if (const auto s = FirstSegmentHolding(ed, u'S', n, 4)) {
      p.AddSeg(*s);
    }
  } else if (l == u'T') {
    if (const auto s = FirstSegmentHolding(ed, u'T', n, 4)) p.AddSeg(*s);
  } else if (l == u'C') {
    if (const auto s = FirstSegmentHolding(ed, u'C', n, 5)) p.AddSeg(*s);
  } else if (l == u'D') {
    if (const auto s = FirstSegmentHolding(ed, u'D', n, 3))
      p.AddSeg(*s);
    else if (r.SegDSpecial().Contains(n))
      p.AddSeg(SegTable{&d.udtCompDSpecial, r.SegDSpecial()}, -1);
  } else if (l == u'V' || l == u'Z') {
    // Writing an index register also marks its special register (its name kept).
    p.writeOnly = true;
    const int16_t max = l == u'V' ? r.intMaxV : r.intMaxZ;
    if (n >= 0 && n <= max) {
      p.Add(l == u'V' ? d.udtCompV : d.udtCompZ, n);
      // The special registers alternate between Z and V: Z0 is index 180, V0 is 181, Z1 is 182 and
      // V1 is 183. FindCompByNickname names index 183 D9183.
      p.Add(d.udtCompDSpecial, (l == u'V' ? 181 : 180) + 2 * n, -1);
    }
  } else if (l == u'I') {
    CompTable* table = nullptr;
    int64_t index = -1;
    bool keepNumber = true;
    // Each table holds one record per group of numbers. I10 to I19 share index 0 and I60 has index
    // 5; I600 to I699 share index 0 and I899 falls to index 2; I205 goes to index 2 of the
    // remaining table.
    if (n >= 10 && n <= 60) {
      table = &d.udtCompIC;
      index = (n - 10) / 10;
      keepNumber = false;
    } else if (n >= 600 && n <= 899) {
      table = &d.udtCompIT;
      index = (n - 600) / 100;
    } else if (n >= 0) {
      table = &d.udtCompIX;
      index = n / 100;
    }
    // Numbers past the tables (I900 and up, negative ones) reach no record.
    if (table && InTable(*table, index)) {
      p.Add(*table, index);
      if (keepNumber) p.numberRecord = &(*table)[static_cast<size_t>(index)];
    }
  } else if (l == u'P') {
    if (n >= 0 && n <= r.intMaxP) p.Add(d.udtCompP, n);
  }
  return true;
}

void AccessPlace(Editor& ed, CompOp op, const CompPlace& p) {
  DeviceDbState& d = ed.devices;
  // A Read or Fill of V or Z passes the records by, so the buffer keeps what it held before the
  // call.
  if (!p.writeOnly || op == CompOp::Write)
    for (int i = 0; i < p.count; ++i) {
      const CompPlace::Slot& slot = p.records[static_cast<size_t>(i)];
      AccessRecord(d, op, *slot.rec, slot.special);
    }
  // Many numbers share one record, so the exact number is kept as its wiring text: I610 stores
  // "610" at index 0. This runs after the record access, so a Write cannot leave the buffer's
  // wiring there, while a Read has already taken the earlier text.
  if (p.numberRecord) p.numberRecord->wiring = QString::number(p.n);
  if (op == CompOp::Write) {
    // Marked even when no record was reached (a number beyond the model's
    // ranges), but never beyond the mark arrays.
    const QChar l = p.letter;
    const int64_t n = p.n;
    if (l == u'X') SetMark(d.blnUsedX, n);
    if (l == u'Y') SetMark(d.blnUsedY, n);
    // Special M registers have their own array, blnUsedMSpecial, which is not set here; neither
    // are the arrays for D.
    if (l == u'M' && n < 9000) SetMark(d.blnUsedM, n);
    if (l == u'S') SetMark(d.blnUsedS, n);
    if (l == u'T') SetMark(d.blnUsedT, n);
    if (l == u'C') SetMark(d.blnUsedC, n);
  }
}

void ClearReadTexts(DeviceDbState& d) {
  // blnCompAssigned is not reset with the texts. After a Read that reaches no record it still has
  // its earlier value.
  d.strCompNickName.clear();
  d.strCompWireInfo.clear();
  d.strCompComment.clear();
}

// Read, then (when the record is free, or always) write it as used: the text
// is read once for both.
void MarkUsed(Editor& ed, const QString& text, bool onlyIfFree) {
  const QString t = UpperTrimmed(text);
  if (t.isEmpty()) {
    // An empty text goes through AccessCompRecord, whose Write shows the message asking for a
    // component number.
    AccessCompRecord(ed, QStringLiteral("Read"), text);
    if (onlyIfFree && ed.devices.blnCompAssigned) return;
    ed.devices.blnCompAssigned = true;
    AccessCompRecord(ed, QStringLiteral("Write"), text);
    return;
  }
  // The Read loads the record's own texts into the buffer, and the Write puts them back along with
  // the used flag. Without it the record would receive the texts of whichever device was accessed
  // last.
  ClearReadTexts(ed.devices);
  CompPlace place;
  const bool found = LocateComp(ed, t, place);
  if (found) AccessPlace(ed, CompOp::Read, place);
  if (onlyIfFree && ed.devices.blnCompAssigned) return;
  // The flag stays true after the call, also when the text named no device, so a caller that needs
  // its own value must save it.
  ed.devices.blnCompAssigned = true;
  if (found) AccessPlace(ed, CompOp::Write, place);
}

}  // namespace

void AccessCompRecord(Editor& ed, const QString& op, const QString& text) {
  DeviceDbState& d = ed.devices;
  const QString t = UpperTrimmed(text);
  const CompOp o = CompOpOf(op);
  if (t.isEmpty()) {
    if (o == CompOp::Read) {
      ClearReadTexts(d);
    } else if (o == CompOp::Write) {
      ShowMessage(GetResText(kTextComponentNumberForDataBank), msgbox::OKOnly, QString());
    }
    return;
  }
  // Cleared before the lookup, so that reading an unknown device gives empty texts and not those
  // of the previous one.
  if (o == CompOp::Read) ClearReadTexts(d);
  CompPlace place;
  if (LocateComp(ed, t, place)) AccessPlace(ed, o, place);
}

void MarkCompUsed(Editor& ed, const QString& text) { MarkUsed(ed, text, false); }

void MarkCompUsedIfFree(Editor& ed, const QString& text) { MarkUsed(ed, text, true); }

void ReleaseCompIfUnused(Editor& ed, const QString& text) {
  // The stored length is clamped to the grid's size, so the loops stay inside the cell arrays.
  const int rows = std::clamp<int>(ed.ladder.intLadderLength, 0, kLadderRows);
  for (int row = 0; row < rows; ++row) {
    const typLadderRow& o = ed.ladder.udtOcfCells[row];
    // The operand must equal the text, but the instruction need only contain it: an instruction
    // naming X10 also keeps X1. The text is compared as given, so it must be spelled as in the
    // ladder; only AccessCompRecord changes its case.
    if (o.operand == text || o.instruction.contains(text)) return;
    for (int c = 0; c < kLadderColumns; ++c)
      if (ed.ladder.udtContactCells[c][row].component == text) return;
  }
  // With the flag false the Write empties the record's texts as well as its used flag; a special
  // device keeps its nickname.
  ed.devices.blnCompAssigned = false;
  AccessCompRecord(ed, QStringLiteral("Write"), text);
}

QString FindCompByNickname(const Editor& ced, const QString& nickname) {
  // Records without a nickname hold an empty text, so an empty search would match them.
  if (nickname.isEmpty()) return QString();
  Editor& ed = const_cast<Editor&>(ced);  // the segment lists are only read here
  const DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
  QString answer;
  auto search = [&](const CompTable& table, int highest, auto name) {
    // The search does not stop at a match: with a duplicated nickname the last device in the order
    // below is the answer. The highest index is itself included.
    for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i)
      if (table[i].nickname == nickname) answer = name(i);
  };
  auto octal = [](const char* letter) {
    // X and Y are numbered in octal but stored by plain index, so index 8 is named X10.
    return [letter](int i) { return QLatin1String(letter) + QString::number(i, 8); };
  };
  auto decimal = [](const char* letter, int first) {
    // Adds the segment's base again: index 10 in a segment starting at 500 is named M510.
    return [letter, first](int i) { return QLatin1String(letter) + QString::number(first + i); };
  };
  auto segments = [&](const SegList& segs, const char* letter, std::initializer_list<int> order) {
    // The positions are not checked against the list's size, so an order may name only segments
    // that the class has.
    for (int i : order) {
      const SegTable& s = segs[i];
      if (s.seg.Exists()) search(*s.table, s.seg.max, decimal(letter, s.seg.base));
    }
  };
  search(d.udtCompX, r.intMaxX, octal("X"));
  search(d.udtCompY, r.intMaxY, octal("Y"));
  segments(DbClassSegments(ed, u'M'), "M", {0, 1, 2});
  search(d.udtCompMSpecial, r.SegMSpecial().max, decimal("M", 9000));
  // On KW position 2 repeats numbers of the first segments, so it is left out; on other models it
  // is searched like the rest.
  if (r.lngPlcType == kModelKW)
    segments(DbClassSegments(ed, u'S'), "S", {0, 1, 3});
  else
    segments(DbClassSegments(ed, u'S'), "S", {0, 1, 2, 3});
  segments(DbClassSegments(ed, u'T'), "T", {0, 1, 2, 3});
  segments(DbClassSegments(ed, u'C'), "C", {0, 1, 2, 3, 4});
  segments(DbClassSegments(ed, u'D'), "D", {0, 1, 2});
  search(d.udtCompDSpecial, r.SegDSpecial().max, decimal("D", 9000));
  return answer;
}

void SetCompNickname(Editor& ed, const QString& text, const QString& nickname) {
  if (text.isEmpty()) return;
  DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
  const QChar l = text[0];
  const QString digits = text.mid(1, 4);
  const bool octal = l == u'X' || l == u'Y';
  // At most four characters after the letter are read, in octal for X and Y: X17 becomes index 15.
  // The text is not upper-cased or trimmed here, so a lower-case letter matches no branch and
  // changes nothing.
  const int64_t n = static_cast<int64_t>(vb::Val(octal ? QStringLiteral("&O") + digits : digits));
  auto set = [&](CompTable& table, int64_t index) {
    if (InTable(table, index)) table[index].nickname = nickname;
  };
  auto setSeg = [&](const std::optional<SegTable>& s) {
    if (s) set(*s->table, n - s->seg.base);
  };
  if (l == u'X') {
    set(d.udtCompX, n);
  } else if (l == u'Y') {
    set(d.udtCompY, n);
  } else if (l == u'M') {
    setSeg(FirstSegmentHolding(ed, u'M', n, 3));
  } else if (l == u'S') {
    const auto segs = DbClassSegments(ed, u'S');
    setSeg(FirstMatch(segs, n, {0, 1, 3}));
    // Position 2 is handled apart from the first match, which serves both layouts without asking
    // for the model. On KW a number held twice gets the nickname in both tables; elsewhere
    // position 2 is simply one more range.
    if (segs[2].seg.Contains(n)) setSeg(segs[2]);
  } else if (l == u'T') {
    setSeg(FirstSegmentHolding(ed, u'T', n, 4));
  } else if (l == u'C') {
    setSeg(FirstSegmentHolding(ed, u'C', n, 5));
  } else if (l == u'D') {
    setSeg(FirstSegmentHolding(ed, u'D', n, 3));
  } else if (l == u'P') {
    if (n <= r.intMaxP) set(d.udtCompP, n);
  } else if (l == u'I') {
    // The groups are those of LocateComp: I60 gives 60 / 10 - 1 = 5. Negative numbers need the
    // explicit -1, because -50 / 100 is 0 in C++ and would rename the first record.
    if (n >= 10 && n <= 60)
      set(d.udtCompIC, n / 10 - 1);
    else if (n < 600 || n > 899)
      set(d.udtCompIX, n >= 0 ? n / 100 : -1);
    else
      set(d.udtCompIT, (n - 600) / 100);
  }
}

void ClearCompTable(CompTable& table, int highest) {
  // The highest index is included, so -1 clears nothing, which is what an empty table's size minus
  // one gives.
  for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i) table[i] = typCompInfo{};
}

void ClearCompUsedFlags(CompTable& table, int highest) {
  // Only the flag is reset; nickname, wiring and comment survive.
  for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i) table[i].used = 0;
}

void CopyUsedFlagsToMarks(const CompTable& table, MarkArray& marks, int first, int highest) {
  for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i) {
    const int64_t n = static_cast<int64_t>(first) + i;
    // Writes false as well as true, so earlier marks in this range are lost. With first 500,
    // record 3 decides mark 503.
    if (n >= 0 && n < static_cast<int64_t>(marks.size())) marks[n] = table[i].used != 0;
  }
}

void MarkAssigned(const MarkArray& manual, MarkArray& marks, int highest) {
  // Adds marks and removes none, so marks that came from the records survive.
  for (int i = 0; i <= highest && i < static_cast<int>(manual.size()) && i < static_cast<int>(marks.size()); ++i)
    if (manual[i]) marks[i] = true;
}

void UnmarkAssigned(const MarkArray& manual, MarkArray& marks) {
  // A mark is removed wherever a manual assignment exists, even if a used record had set it too.
  // Getting that one back takes another BuildUsedCompMarks.
  for (size_t i = 0; i < marks.size() && i < manual.size(); ++i)
    if (manual[i]) marks[i] = false;
}

void ClearCompDatabase(Editor& ed) {
  DeviceDbState& d = ed.devices;
  for (CompTable* t : PlainTables(d)) ClearCompTable(*t, static_cast<int>(t->size()) - 1);
  // The special devices lose just their used flags, at indexes 0 to 255; their texts remain.
  ClearCompUsedFlags(d.udtCompMSpecial, 255);
  ClearCompUsedFlags(d.udtCompDSpecial, 255);
  ClearUsedMarks(ed);
}

void ClearAllCompUsedFlags(Editor& ed) {
  DeviceDbState& d = ed.devices;
  for (CompTable* t : PlainTables(d)) ClearCompUsedFlags(*t, static_cast<int>(t->size()) - 1);
  ClearCompUsedFlags(d.udtCompMSpecial, 255);
  ClearCompUsedFlags(d.udtCompDSpecial, 255);
  ClearUsedMarks(ed);
}

void ClearUsedMarks(Editor& ed) {
  // The arrays are filled with false and keep their sizes, which SetMark and the copy functions
  // use as their bounds.
  DeviceDbState& d = ed.devices;
  for (MarkArray* m : {&d.blnUsedX, &d.blnUsedY, &d.blnUsedM, &d.blnUsedS, &d.blnUsedD16, &d.blnUsedD32,
                       &d.blnUsedDKind5, &d.blnUsedDReal, &d.blnUsedDSpecial32, &d.blnUsedDSpecial16, &d.blnUsedT,
                       &d.blnUsedT32, &d.blnUsedC, &d.blnUsedC32, &d.blnUsedMSpecial})
    std::fill(m->begin(), m->end(), false);
}

void BuildUsedCompMarks(Editor& ed) {
  DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
  CopyUsedFlagsToMarks(d.udtCompX, d.blnUsedX, 0, r.intMaxX);
  CopyUsedFlagsToMarks(d.udtCompY, d.blnUsedY, 0, r.intMaxY);
  // Segments are copied in list order, so where two cover the same number the later table decides
  // the mark. Segments the model lacks are skipped.
  for (const SegTable& s : DbClassSegments(ed, u'M'))
    if (s.seg.Exists()) CopyUsedFlagsToMarks(*s.table, d.blnUsedM, s.seg.base, s.seg.max);
  CopyUsedFlagsToMarks(d.udtCompMSpecial, d.blnUsedMSpecial, 0, r.SegMSpecial().max);
  for (const SegTable& s : DbClassSegments(ed, u'S'))
    if (s.seg.Exists()) CopyUsedFlagsToMarks(*s.table, d.blnUsedS, s.seg.base, s.seg.max);
  for (const SegTable& s : DbClassSegments(ed, u'T'))
    if (s.seg.Exists()) CopyUsedFlagsToMarks(*s.table, d.blnUsedT, s.seg.base, s.seg.max);
  for (const SegTable& s : DbClassSegments(ed, u'C'))
    if (s.seg.Exists()) CopyUsedFlagsToMarks(*s.table, d.blnUsedC, s.seg.base, s.seg.max);
  CopyUsedFlagsToMarks(d.udtCompP, d.blnUsedP, 0, r.intMaxP);
  CopyUsedFlagsToMarks(d.udtCompIX, d.blnUsedIX, 0, r.intMaxIX);
  CopyUsedFlagsToMarks(d.udtCompIT, d.blnUsedIT, 0, r.intMaxIT);
  CopyUsedFlagsToMarks(d.udtCompIC, d.blnUsedIC, 0, r.intMaxIC);
}

void AddManualCompMarks(Editor& ed) {
  DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
  MarkAssigned(d.blnAssignX, d.blnUsedX, r.intMaxX);
  MarkAssigned(d.blnAssignY, d.blnUsedY, r.intMaxY);
  MarkAssigned(d.blnAssignM, d.blnUsedM, r.intLastM());
  MarkAssigned(d.blnAssignS, d.blnUsedS, r.intLastS());
  MarkAssigned(d.blnAssignT, d.blnUsedT, r.intLastT());
  MarkAssigned(d.blnAssignC, d.blnUsedC, r.intLastC());
  // Special devices are limited by the array's size, whereas the ordinary classes stop at the last
  // number of the current model.
  MarkAssigned(d.blnAssignMS, d.blnUsedMSpecial, static_cast<int>(d.blnUsedMSpecial.size()) - 1);
  MarkAssigned(d.blnAssignD, d.blnUsedD16, r.intLastD());
  MarkAssigned(d.blnAssignDS, d.blnUsedDSpecial16, static_cast<int>(d.blnUsedDSpecial16.size()) - 1);
  MarkAssigned(d.blnAssignD32, d.blnUsedD32, r.intLastD());
  MarkAssigned(d.blnAssignDS32, d.blnUsedDSpecial32, static_cast<int>(d.blnUsedDSpecial32.size()) - 1);
}

void RemoveManualCompMarks(Editor& ed) {
  DeviceDbState& d = ed.devices;
  // No model limit applies here, so manual marks past the current model's ranges are removed too.
  UnmarkAssigned(d.blnAssignX, d.blnUsedX);
  UnmarkAssigned(d.blnAssignY, d.blnUsedY);
  UnmarkAssigned(d.blnAssignM, d.blnUsedM);
  UnmarkAssigned(d.blnAssignS, d.blnUsedS);
  UnmarkAssigned(d.blnAssignT, d.blnUsedT);
  UnmarkAssigned(d.blnAssignC, d.blnUsedC);
  UnmarkAssigned(d.blnAssignMS, d.blnUsedMSpecial);
  UnmarkAssigned(d.blnAssignD, d.blnUsedD16);
  UnmarkAssigned(d.blnAssignDS, d.blnUsedDSpecial16);
  UnmarkAssigned(d.blnAssignD32, d.blnUsedD32);
  UnmarkAssigned(d.blnAssignDS32, d.blnUsedDSpecial32);
}
