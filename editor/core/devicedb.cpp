#include "devicedb.h"

#include <optional>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

bool InTable(const CompTable& t, int64_t index) { return index >= 0 && index < static_cast<int64_t>(t.size()); }

void SetMark(MarkArray& marks, int64_t n) {
  if (n >= 0 && n < static_cast<int64_t>(marks.size())) marks[n] = -1;
}

// The segment tables of a class, in segment order.
struct SegTable {
  CompTable* table;
  DeviceSegment seg;
};

// The segments of a class without its special devices.
std::vector<SegTable> DbClassSegments(Editor& ed, QChar letter) {
  std::vector<SegTable> out;
  for (const CompSegmentDef& s : CompSegmentsOf(letter))
    if (!s.IsSpecial()) out.push_back({&s.TableIn(ed.devices), s.In(ed.model)});
  return out;
}

// The first segment (of those listed) that holds the number.
std::optional<SegTable> FirstMatch(const std::vector<SegTable>& segs, int64_t n, std::initializer_list<int> order) {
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

std::span<const CompSegmentDef> CompSegmentsOf(QChar letter) {
  const std::span<const CompSegmentDef> all(kCompSegments);
  size_t first = 0;
  while (first < all.size() && all[first].Letter() != letter) ++first;
  size_t end = first;
  while (end < all.size() && all[end].Letter() == letter) ++end;
  return all.subspan(first, end - first);
}

const CompSegmentDef* FindCompSegment(QChar letter, int index) {
  for (const CompSegmentDef& s : CompSegmentsOf(letter))
    if (s.index == index) return &s;
  return nullptr;
}

void AccessCompSlot(Editor& ed, const QString& op, CompTable& table, int index, int16_t special) {
  if (!InTable(table, index)) return;
  DeviceDbState& d = ed.devices;
  typCompInfo& rec = table[index];
  if (op == u"Read") {
    d.blnCompAssigned = rec.used;
    d.strCompNickName = rec.nickname;
    d.strCompWireInfo = vb::Trim(rec.wiring);
    d.strCompComment = vb::Trim(rec.comment);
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

void AccessCompRecord(Editor& ed, const QString& op, const QString& text) {
  DeviceDbState& d = ed.devices;
  const ModelState& r = ed.model;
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
  const int64_t n = number;
  const QChar l = letter[0];

  if (l == u'X' || l == u'Y') {
    CompTable& table = l == u'X' ? d.udtCompX : d.udtCompY;
    const int16_t max = l == u'X' ? r.intMaxX : r.intMaxY;
    if (n >= 0 && n <= max && InTable(table, n)) AccessCompSlot(ed, op, table, static_cast<int>(n), 0);
  } else if (l == u'M') {
    if (const auto s = FirstMatch(DbClassSegments(ed, u'M'), n, {0, 1, 2}))
      Slot(ed, op, *s, n);
    else if (r.SegMSpecial().Contains(n))
      Slot(ed, op, SegTable{&d.udtCompMSpecial, r.SegMSpecial()}, n, -1);
  } else if (l == u'S') {
    const auto segs = DbClassSegments(ed, u'S');
    if (r.lngPlcType == kModelKW) {
      // S0..S127 are kept twice on KW: the segment record, then the second table.
      if (const auto s = FirstMatch(segs, n, {0, 1})) {
        Slot(ed, op, *s, n);
        Slot(ed, op, segs[2], n);
      }
    } else if (const auto s = FirstMatch(segs, n, {0, 1, 2, 3})) {
      Slot(ed, op, *s, n);
    }
  } else if (l == u'T') {
    if (const auto s = FirstMatch(DbClassSegments(ed, u'T'), n, {0, 1, 2, 3})) Slot(ed, op, *s, n);
  } else if (l == u'C') {
    if (const auto s = FirstMatch(DbClassSegments(ed, u'C'), n, {0, 1, 2, 3, 4})) Slot(ed, op, *s, n);
  } else if (l == u'D') {
    if (const auto s = FirstMatch(DbClassSegments(ed, u'D'), n, {0, 1, 2}))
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

void MarkCompUsed(Editor& ed, const QString& text) {
  AccessCompRecord(ed, QStringLiteral("Read"), text);
  ed.devices.blnCompAssigned = -1;
  AccessCompRecord(ed, QStringLiteral("Write"), text);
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
  auto segments = [&](const std::vector<SegTable>& segs, const char* letter, std::initializer_list<int> order) {
    for (int i : order) {
      const SegTable& s = segs[i];
      if (s.seg.Exists()) search(*s.table, s.seg.max, decimal(letter, s.seg.base));
    }
  };
  search(d.udtCompX, r.intMaxX, octal("X"));
  search(d.udtCompY, r.intMaxY, octal("Y"));
  segments(DbClassSegments(ed, u'M'), "M", {0, 1, 2});
  search(d.udtCompMSpecial, r.intMaxMSpecial, decimal("M", 9000));
  if (r.lngPlcType == kModelKW)
    segments(DbClassSegments(ed, u'S'), "S", {0, 1, 3});
  else
    segments(DbClassSegments(ed, u'S'), "S", {0, 1, 2, 3});
  segments(DbClassSegments(ed, u'T'), "T", {0, 1, 2, 3});
  segments(DbClassSegments(ed, u'C'), "C", {0, 1, 2, 3, 4});
  segments(DbClassSegments(ed, u'D'), "D", {0, 1, 2});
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
    setSeg(FirstMatch(DbClassSegments(ed, u'M'), n, {0, 1, 2}));
  } else if (l == u'S') {
    const auto segs = DbClassSegments(ed, u'S');
    setSeg(FirstMatch(segs, n, {0, 1, 3}));
    if (segs[2].seg.Contains(n)) setSeg(segs[2]);
  } else if (l == u'T') {
    setSeg(FirstMatch(DbClassSegments(ed, u'T'), n, {0, 1, 2, 3}));
  } else if (l == u'C') {
    setSeg(FirstMatch(DbClassSegments(ed, u'C'), n, {0, 1, 2, 3, 4}));
  } else if (l == u'D') {
    setSeg(FirstMatch(DbClassSegments(ed, u'D'), n, {0, 1, 2}));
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
  for (const SegTable& s : DbClassSegments(ed, u'M'))
    if (s.seg.Exists()) CopyUsedFlagsToMarks(*s.table, d.blnUsedM, s.seg.base, s.seg.max);
  CopyUsedFlagsToMarks(d.udtCompMSpecial, d.blnUsedMSpecial, 0, r.intMaxMSpecial);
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
