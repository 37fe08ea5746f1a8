#include "devicedb.h"

#include <array>
#include <optional>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/restext.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

// Blanks (spaces) off both ends, as the records' texts are trimmed.
QString TrimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.mid(b, e - b);
}

bool InTable(const CompTable& t, int64_t index) { return index >= 0 && index < static_cast<int64_t>(t.size()); }

void SetMark(MarkArray& marks, int64_t n) {
  if (n >= 0 && n < static_cast<int64_t>(marks.size())) marks[n] = -1;
}

// The segment tables of a class, in segment order.
struct SegTable {
  CompTable* table = nullptr;
  DeviceSegment seg;
};

// The few segments of one class, kept without an allocation (the record
// look-ups run for every cell when the used-device marks are rebuilt).
class SegList {
 public:
  SegList(std::initializer_list<SegTable> list) {
    for (const SegTable& s : list)
      if (count_ < static_cast<int>(items_.size())) items_[static_cast<size_t>(count_++)] = s;
  }
  int size() const { return count_; }
  const SegTable& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
  const SegTable* begin() const { return items_.data(); }
  const SegTable* end() const { return items_.data() + count_; }

 private:
  std::array<SegTable, 5> items_{};
  int count_ = 0;
};

SegList MSegments(Editor& ed) {
  auto& d = ed.devices;
  const auto& r = ed.model;
  return {{&d.udtCompM0, r.SegM(0)}, {&d.udtCompM1, r.SegM(1)}, {&d.udtCompM2, r.SegM(2)}};
}
SegList SSegments(Editor& ed) {
  auto& d = ed.devices;
  const auto& r = ed.model;
  return {{&d.udtCompS0, r.SegS(0)}, {&d.udtCompS1, r.SegS(1)}, {&d.udtCompS2, r.SegS(2)}, {&d.udtCompS3, r.SegS(3)}};
}
SegList TSegments(Editor& ed) {
  auto& d = ed.devices;
  const auto& r = ed.model;
  return {{&d.udtCompT0, r.SegT(0)}, {&d.udtCompT1, r.SegT(1)}, {&d.udtCompT2, r.SegT(2)}, {&d.udtCompT3, r.SegT(3)}};
}
SegList CSegments(Editor& ed) {
  auto& d = ed.devices;
  const auto& r = ed.model;
  return {{&d.udtCompC0, r.SegC(0)}, {&d.udtCompC1, r.SegC(1)}, {&d.udtCompC2, r.SegC(2)},
          {&d.udtCompC3, r.SegC(3)}, {&d.udtCompC4, r.SegC(4)}};
}
SegList DSegments(Editor& ed) {
  auto& d = ed.devices;
  const auto& r = ed.model;
  return {{&d.udtCompD0, r.SegD(0)}, {&d.udtCompD1, r.SegD(1)}, {&d.udtCompD2, r.SegD(2)}};
}

// The first segment (of those listed) that holds the number.
std::optional<SegTable> FirstMatch(const SegList& segs, int64_t n, std::initializer_list<int> order) {
  for (int i : order)
    if (i < static_cast<int>(segs.size()) && segs[i].seg.Contains(n)) return segs[i];
  return std::nullopt;
}

void Slot(Editor& ed, const QString& op, const SegTable& s, int64_t n, int16_t special = 0) {
  const int64_t index = n - s.seg.base;
  if (InTable(*s.table, index)) AccessCompSlot(ed, op, *s.table, static_cast<int>(index), special);
}

// Every table that the clears walk (not V, Z and the special tables).
std::vector<CompTable*> PlainTables(DeviceDbState& d) {
  return {&d.udtCompX,  &d.udtCompY,  &d.udtCompM0, &d.udtCompM1, &d.udtCompM2, &d.udtCompS0, &d.udtCompS1,
          &d.udtCompS2, &d.udtCompS3, &d.udtCompT0, &d.udtCompT1, &d.udtCompT2, &d.udtCompT3, &d.udtCompC0,
          &d.udtCompC1, &d.udtCompC2, &d.udtCompC3, &d.udtCompC4, &d.udtCompD0, &d.udtCompD1, &d.udtCompD2,
          &d.udtCompIX, &d.udtCompIT, &d.udtCompIC, &d.udtCompP,  &d.udtCompN};
}

}  // namespace

void AccessCompSlot(Editor& ed, const QString& op, CompTable& table, int index, int16_t special) {
  if (!InTable(table, index)) return;
  DeviceDbState& d = ed.devices;
  typCompInfo& rec = table[index];
  if (op == u"Read") {
    d.blnCompAssigned = rec.used;
    d.strCompNickName = rec.nickname;
    d.strCompWireInfo = TrimBlanks(rec.wiring);
    d.strCompComment = TrimBlanks(rec.comment);
  } else if (op == u"Write") {
    rec.used = d.blnCompAssigned;
    if (special) {
      rec.wiring.clear();
      rec.comment.clear();
    } else if (d.blnCompAssigned) {
      rec.nickname = d.strCompNickName;
      rec.wiring = d.strCompWireInfo;
      rec.comment = d.strCompComment;
    } else {
      rec.nickname.clear();
      rec.wiring.clear();
      rec.comment.clear();
    }
  } else if (op == u"Fill") {
    rec.used = d.blnCompAssigned;
    rec.nickname = d.strCompNickName;
    rec.wiring = d.strCompWireInfo;
    rec.comment = d.strCompComment;
  }
}

namespace {

// The read or write of the record of a device already taken apart.
void AccessParsedComp(Editor& ed, const QString& op, const QChar l, const int64_t n) {
  DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;

  if (l == u'X' || l == u'Y') {
    CompTable& table = l == u'X' ? d.udtCompX : d.udtCompY;
    const int16_t max = l == u'X' ? r.intMaxX : r.intMaxY;
    if (n >= 0 && n <= max && InTable(table, n)) AccessCompSlot(ed, op, table, static_cast<int>(n), 0);
  } else if (l == u'M') {
    if (const auto s = FirstMatch(MSegments(ed), n, {0, 1, 2}))
      Slot(ed, op, *s, n);
    else if (r.SegMSpecial().Contains(n))
      Slot(ed, op, SegTable{&d.udtCompMSpecial, r.SegMSpecial()}, n, -1);
  } else if (l == u'S') {
    const auto segs = SSegments(ed);
    if (r.lngPlcType == 21) {
      // S0..S127 are kept twice on KW: the segment record, then the second table.
      if (const auto s = FirstMatch(segs, n, {0, 1})) {
        Slot(ed, op, *s, n);
        Slot(ed, op, segs[2], n);
      }
    } else if (const auto s = FirstMatch(segs, n, {0, 1, 2, 3})) {
      Slot(ed, op, *s, n);
    }
  } else if (l == u'T') {
    if (const auto s = FirstMatch(TSegments(ed), n, {0, 1, 2, 3})) Slot(ed, op, *s, n);
  } else if (l == u'C') {
    if (const auto s = FirstMatch(CSegments(ed), n, {0, 1, 2, 3, 4})) Slot(ed, op, *s, n);
  } else if (l == u'D') {
    if (const auto s = FirstMatch(DSegments(ed), n, {0, 1, 2}))
      Slot(ed, op, *s, n);
    else if (r.SegDSpecial().Contains(n))
      Slot(ed, op, SegTable{&d.udtCompDSpecial, r.SegDSpecial()}, n, -1);
  } else if (l == u'V' || l == u'Z') {
    // Writing an index register also marks its special register (its name kept).
    const int16_t max = l == u'V' ? r.intMaxV : r.intMaxZ;
    if (op == u"Write" && n >= 0 && n <= max) {
      AccessCompSlot(ed, op, l == u'V' ? d.udtCompV : d.udtCompZ, static_cast<int>(n), 0);
      const int64_t special = (l == u'V' ? 181 : 180) + 2 * n;
      if (InTable(d.udtCompDSpecial, special)) AccessCompSlot(ed, op, d.udtCompDSpecial, static_cast<int>(special), -1);
    }
  } else if (l == u'I') {
    CompTable* table = nullptr;
    int64_t index = -1;
    bool keepNumber = true;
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
      AccessCompSlot(ed, op, *table, static_cast<int>(index), 0);
      if (keepNumber) (*table)[index].wiring = QString::number(n);
    }
  } else if (l == u'P') {
    if (n >= 0 && n <= r.intMaxP && InTable(d.udtCompP, n)) AccessCompSlot(ed, op, d.udtCompP, static_cast<int>(n), 0);
  }

  if (op == u"Write") {
    // Marked even when no record was reached (a number beyond the model's
    // ranges), but never beyond the mark arrays.
    if (l == u'X') SetMark(d.blnUsedX, n);
    if (l == u'Y') SetMark(d.blnUsedY, n);
    if (l == u'M' && n < 9000) SetMark(d.blnUsedM, n);
    if (l == u'S') SetMark(d.blnUsedS, n);
    if (l == u'T') SetMark(d.blnUsedT, n);
    if (l == u'C') SetMark(d.blnUsedC, n);
  }
}

}  // namespace

void AccessCompRecord(Editor& ed, const QString& op, const QString& text) {
  DeviceDbState& d = ed.devices;
  const QString t = text.toUpper().trimmed();
  if (t.isEmpty()) {
    if (op == u"Read") {
      d.strCompNickName.clear();
      d.strCompWireInfo.clear();
      d.strCompComment.clear();
    } else if (op == u"Write") {
      ShowMessage(GetResText(6168), msgbox::OKOnly, QString());
    }
    return;
  }
  if (op == u"Read") {
    d.strCompNickName.clear();
    d.strCompWireInfo.clear();
    d.strCompComment.clear();
  }
  QString letter;
  int16_t number = 0;
  if (!ParseComponent(t, letter, number)) return;
  AccessParsedComp(ed, op, letter[0], number);
}

void MarkCompUsed(Editor& ed, const QString& text) {
  // A read, then a write with the mark set; the text is taken apart once.
  static const QString read = QStringLiteral("Read");
  static const QString write = QStringLiteral("Write");
  DeviceDbState& d = ed.devices;
  const QString t = text.toUpper().trimmed();
  QString letter;
  int16_t number = 0;
  if (t.isEmpty() || !ParseComponent(t, letter, number)) {
    AccessCompRecord(ed, read, text);
    d.blnCompAssigned = -1;
    AccessCompRecord(ed, write, text);
    return;
  }
  d.strCompNickName.clear();
  d.strCompWireInfo.clear();
  d.strCompComment.clear();
  AccessParsedComp(ed, read, letter[0], number);
  d.blnCompAssigned = -1;
  AccessParsedComp(ed, write, letter[0], number);
}

void MarkCompUsedIfFree(Editor& ed, const QString& text) {
  AccessCompRecord(ed, QStringLiteral("Read"), text);
  if (ed.devices.blnCompAssigned) return;
  ed.devices.blnCompAssigned = -1;
  AccessCompRecord(ed, QStringLiteral("Write"), text);
}

void ReleaseCompIfUnused(Editor& ed, const QString& text) {
  const int rows = std::clamp<int>(ed.ladder.intLadderLength, 0, kLadderRows);
  for (int row = 0; row < rows; ++row) {
    const typLadderRow& o = ed.ladder.udtOcfCells[row];
    if (o.operand == text || o.instruction.contains(text)) return;
    for (int c = 0; c < kLadderColumns; ++c)
      if (ed.ladder.udtContactCells[c][row].component == text) return;
  }
  ed.devices.blnCompAssigned = 0;
  AccessCompRecord(ed, QStringLiteral("Write"), text);
}

QString FindCompByNickname(const Editor& ced, const QString& nickname) {
  if (nickname.isEmpty()) return QString();
  Editor& ed = const_cast<Editor&>(ced);  // the segment lists are only read here
  const DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
  QString answer;
  auto search = [&](const CompTable& table, int highest, auto name) {
    for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i)
      if (table[i].nickname == nickname) answer = name(i);
  };
  auto octal = [](const char* letter) {
    return [letter](int i) { return QLatin1String(letter) + QString::number(i, 8); };
  };
  auto decimal = [](const char* letter, int first) {
    return [letter, first](int i) { return QLatin1String(letter) + QString::number(first + i); };
  };
  auto segments = [&](const SegList& segs, const char* letter, std::initializer_list<int> order) {
    for (int i : order) {
      const SegTable& s = segs[i];
      if (s.seg.Exists()) search(*s.table, s.seg.max, decimal(letter, s.seg.base));
    }
  };
  search(d.udtCompX, r.intMaxX, octal("X"));
  search(d.udtCompY, r.intMaxY, octal("Y"));
  segments(MSegments(ed), "M", {0, 1, 2});
  search(d.udtCompMSpecial, r.intMaxMSpecial, decimal("M", 9000));
  if (r.lngPlcType == 21)
    segments(SSegments(ed), "S", {0, 1, 3});
  else
    segments(SSegments(ed), "S", {0, 1, 2, 3});
  segments(TSegments(ed), "T", {0, 1, 2, 3});
  segments(CSegments(ed), "C", {0, 1, 2, 3, 4});
  segments(DSegments(ed), "D", {0, 1, 2});
  search(d.udtCompDSpecial, r.intMaxDSpecial, decimal("D", 9000));
  return answer;
}

void SetCompNickname(Editor& ed, const QString& text, const QString& nickname) {
  if (text.isEmpty()) return;
  DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
  const QChar l = text[0];
  const QString digits = text.mid(1, 4);
  const bool octal = l == u'X' || l == u'Y';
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
    setSeg(FirstMatch(MSegments(ed), n, {0, 1, 2}));
  } else if (l == u'S') {
    const auto segs = SSegments(ed);
    setSeg(FirstMatch(segs, n, {0, 1, 3}));
    if (segs[2].seg.Contains(n)) setSeg(segs[2]);
  } else if (l == u'T') {
    setSeg(FirstMatch(TSegments(ed), n, {0, 1, 2, 3}));
  } else if (l == u'C') {
    setSeg(FirstMatch(CSegments(ed), n, {0, 1, 2, 3, 4}));
  } else if (l == u'D') {
    setSeg(FirstMatch(DSegments(ed), n, {0, 1, 2}));
  } else if (l == u'P') {
    if (n <= r.intMaxP) set(d.udtCompP, n);
  } else if (l == u'I') {
    if (n >= 10 && n <= 60)
      set(d.udtCompIC, n / 10 - 1);
    else if (n < 600 || n > 899)
      set(d.udtCompIX, n >= 0 ? n / 100 : -1);
    else
      set(d.udtCompIT, (n - 600) / 100);
  }
}

void ClearCompTable(CompTable& table, int highest) {
  for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i) table[i] = typCompInfo{};
}

void ClearCompUsedFlags(CompTable& table, int highest) {
  for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i) table[i].used = 0;
}

void CopyUsedFlagsToMarks(const CompTable& table, MarkArray& marks, int first, int highest) {
  for (int i = 0; i <= highest && i < static_cast<int>(table.size()); ++i) {
    const int64_t n = static_cast<int64_t>(first) + i;
    if (n >= 0 && n < static_cast<int64_t>(marks.size())) marks[n] = table[i].used;
  }
}

void MarkAssigned(const MarkArray& manual, MarkArray& marks, int highest) {
  for (int i = 0; i <= highest && i < static_cast<int>(manual.size()) && i < static_cast<int>(marks.size()); ++i)
    if (manual[i]) marks[i] = -1;
}

void UnmarkAssigned(const MarkArray& manual, MarkArray& marks) {
  for (size_t i = 0; i < marks.size() && i < manual.size(); ++i)
    if (manual[i]) marks[i] = 0;
}

void ClearCompDatabase(Editor& ed) {
  DeviceDbState& d = ed.devices;
  for (CompTable* t : PlainTables(d)) ClearCompTable(*t, static_cast<int>(t->size()) - 1);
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
  DeviceDbState& d = ed.devices;
  for (MarkArray* m : {&d.blnUsedX, &d.blnUsedY, &d.blnUsedM, &d.blnUsedS, &d.blnUsedD16, &d.blnUsedD32,
                       &d.blnUsedDKind5, &d.blnUsedDReal, &d.blnUsedDSpecial32, &d.blnUsedDSpecial16, &d.blnUsedT,
                       &d.blnUsedT32, &d.blnUsedC, &d.blnUsedC32, &d.blnUsedMSpecial})
    std::fill(m->begin(), m->end(), 0);
}

void BuildUsedCompMarks(Editor& ed) {
  DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
  CopyUsedFlagsToMarks(d.udtCompX, d.blnUsedX, 0, r.intMaxX);
  CopyUsedFlagsToMarks(d.udtCompY, d.blnUsedY, 0, r.intMaxY);
  for (const SegTable& s : MSegments(ed))
    if (s.seg.Exists()) CopyUsedFlagsToMarks(*s.table, d.blnUsedM, s.seg.base, s.seg.max);
  CopyUsedFlagsToMarks(d.udtCompMSpecial, d.blnUsedMSpecial, 0, r.intMaxMSpecial);
  for (const SegTable& s : SSegments(ed))
    if (s.seg.Exists()) CopyUsedFlagsToMarks(*s.table, d.blnUsedS, s.seg.base, s.seg.max);
  for (const SegTable& s : TSegments(ed))
    if (s.seg.Exists()) CopyUsedFlagsToMarks(*s.table, d.blnUsedT, s.seg.base, s.seg.max);
  for (const SegTable& s : CSegments(ed))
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
  MarkAssigned(d.blnAssignM, d.blnUsedM, r.intLastM);
  MarkAssigned(d.blnAssignS, d.blnUsedS, r.intLastS);
  MarkAssigned(d.blnAssignT, d.blnUsedT, r.intLastT);
  MarkAssigned(d.blnAssignC, d.blnUsedC, r.intLastC);
  MarkAssigned(d.blnAssignMS, d.blnUsedMSpecial, static_cast<int>(d.blnUsedMSpecial.size()) - 1);
  MarkAssigned(d.blnAssignD, d.blnUsedD16, r.intLastD);
  MarkAssigned(d.blnAssignDS, d.blnUsedDSpecial16, static_cast<int>(d.blnUsedDSpecial16.size()) - 1);
  MarkAssigned(d.blnAssignD32, d.blnUsedD32, r.intLastD);
  MarkAssigned(d.blnAssignDS32, d.blnUsedDSpecial32, static_cast<int>(d.blnUsedDSpecial32.size()) - 1);
}

void RemoveManualCompMarks(Editor& ed) {
  DeviceDbState& d = ed.devices;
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
