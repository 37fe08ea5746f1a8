/*
 * Holds the editing model of the device comment table between the device tables and the grid.
 * Loading copies nicknames into the work arrays of the editor state, and comments and wiring texts
 * into a CommentWork; rows are then listed from these copies together with the used and assigned
 * marks. Edited rows go back into the copies by the number they show, and only StoreNicknames and
 * StoreComments carry them on to the device tables. The copy and paste functions work on plain
 * texts and cells and touch no device data.
 */
#include "editor/entry/commenttable.h"

#include <algorithm>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/plcmodel.h"
#include "editor/entry/entryframe.h"
#include "editor/files/cnnblock.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/projectfile.h"
#include "editor/instructions/usedscan.h"

namespace {

// In the order of CommentClass. The limits below are each one less than the size of their class,
// so a listing cannot run past its comment array when a model has more devices.
constexpr int kCmtSizes[kCmtClasses] = {512, 512, 5120, 1000, 256, 256, 8192, 256, 6, 3, 6};
constexpr int kMaxM = 5119;
constexpr int kMaxS = 999;
constexpr int kMaxT = 255;
constexpr int kMaxD = 8191;

// An index outside the array reads as an empty text, and Put drops a write there, so callers may
// pass numbers they have only computed.
QString At(const std::vector<QString>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : QString();
}

void Put(std::vector<QString>& v, int i, const QString& text) {
  if (i >= 0 && i < static_cast<int>(v.size())) v[static_cast<size_t>(i)] = text;
}

// The class of a segment letter of kCompSegments.
int ClassOfLetter(QChar letter) {
  switch (letter.unicode()) {
    case u'X': return kCmtX;
    case u'Y': return kCmtY;
    case u'M': return kCmtM;
    case u'S': return kCmtS;
    case u'T': return kCmtT;
    case u'C': return kCmtC;
    case u'D': return kCmtD;
    case u'P': return kCmtP;
    default: return -1;
  }
}

// One record table with the class and the number of its entry 0.
struct CommentSegment {
  // Points into the device tables of the editor, so writing through it changes the real records.
  CompTable* table;
  int cls;
  int first;    // -1: absent on this model
  int highest;  // highest record index on this model
};

// A class can appear more than once, each time with the number its records start from; callers
// must skip entries whose first is negative.
std::vector<CommentSegment> CommentSegments(Editor& ed) {
  DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  std::vector<CommentSegment> out;
  out.push_back({&d.udtCompX, kCmtX, 0, m.intMaxX});
  out.push_back({&d.udtCompY, kCmtY, 0, m.intMaxY});
  for (const CompSegmentDef& c : kCompSegments) {
    if (c.IsSpecial()) continue;  // the special devices are neither listed nor written back
    const DeviceSegment s = c.In(m);
    out.push_back({&c.TableIn(d), ClassOfLetter(c.Letter()), s.base, s.max});
  }
  out.push_back({&d.udtCompP, kCmtP, 0, m.intMaxP});
  out.push_back({&d.udtCompIX, kCmtIX, 0, m.intMaxIX});
  out.push_back({&d.udtCompIT, kCmtIT, 0, m.intMaxIT});
  out.push_back({&d.udtCompIC, kCmtIC, 0, m.intMaxIC});
  return out;
}

// The number of characters 2 to 5 of a number text (decimal or octal);
// non-digits end it.
int NumberPart(const QString& text, int base) {
  int n = 0;
  for (qsizetype i = 1; i < text.size() && i < 5; ++i) {
    const int digit = text[i].digitValue();
    if (digit < 0 || digit >= base) break;
    n = n * base + digit;
  }
  return n;
}

void AddRow(std::vector<CommentTableRow>& rows, bool filter, const QString& number, bool used, bool assigned,
            const QString& nickname, const QString& comment, const QString& wiring) {
  // A nickname or comment alone does not keep a row in the filtered list.
  if (!used && !assigned && filter) return;
  rows.push_back({number, nickname, comment, wiring, used, assigned});
}

// Nicknames come from the editor's work copies, comments and wiring from w, and the marks from the
// device tables. The number texts built here are what StoreCompRow later turns back into indexes,
// so the two must change together.
void ListClass(const Editor& ed, const CommentWork& w, QChar letter, bool filter, std::vector<CommentTableRow>& rows) {
  const DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  const NicknameBlockState& nk = ed.cnn;
  switch (letter.unicode()) {
    case u'X':
    case u'Y': {
      const bool x = letter == u'X';
      const int highest = x ? m.intMaxX : m.intMaxY;
      const MarkArray& used = x ? d.blnUsedX : d.blnUsedY;
      const MarkArray& assign = x ? d.blnAssignX : d.blnAssignY;
      const auto& nick = x ? nk.strNickWorkX : nk.strNickWorkY;
      const auto& cmt = w.strCmtWork[x ? kCmtX : kCmtY];
      const auto& wire = x ? w.strWireWorkX : w.strWireWorkY;
      // The index is shown in octal: entry 8 is listed as X10.
      for (int n = 0; n <= highest; ++n)
        AddRow(rows, filter, QString(letter) + QString::number(n, 8), Marked(used, n), Marked(assign, n), At(nick, n),
               At(cmt, n), At(wire, n));
      break;
    }
    case u'M':
      for (int n = 0; n <= std::min<int>(m.intLastM(), kMaxM); ++n)
        AddRow(rows, filter, QStringLiteral("M") + QString::number(n), Marked(d.blnUsedM, n), Marked(d.blnAssignM, n),
               At(nk.strNickWorkM, n), At(w.strCmtWork[kCmtM], n), QString());
      break;
    case u'S':
      for (int n = 0; n <= std::min<int>(m.intLastS(), kMaxS); ++n)
        AddRow(rows, filter, QStringLiteral("S") + QString::number(n), Marked(d.blnUsedS, n), Marked(d.blnAssignS, n),
               At(nk.strNickWorkS, n), At(w.strCmtWork[kCmtS], n), QString());
      break;
    case u'T':
      for (int n = 0; n <= std::min<int>(m.intLastT(), kMaxT); ++n)
        AddRow(rows, filter, QStringLiteral("T") + QString::number(n), Marked(d.blnUsedT, n) || Marked(d.blnUsedT32, n),
               Marked(d.blnAssignT, n), At(nk.strNickWorkT, n), At(w.strCmtWork[kCmtT], n), QString());
      break;
    case u'C':
      // The numbers follow the segments of the model: base 200 with max 55 would list C200 to
      // C255. Absent segments have a negative base.
      for (const CompSegmentDef& c : CompSegmentsOf(u'C')) {
        if (c.IsSpecial()) continue;
        const DeviceSegment s = c.In(m);
        if (s.base < 0 || s.max < 0) continue;
        for (int n = s.base; n <= s.base + s.max; ++n)
          AddRow(rows, filter, QStringLiteral("C") + QString::number(n), Marked(d.blnUsedC, n) || Marked(d.blnUsedC32, n),
                 Marked(d.blnAssignC, n), At(nk.strNickWorkC, n), At(w.strCmtWork[kCmtC], n), QString());
      }
      break;
    case u'D':
      for (int n = 0; n <= std::min<int>(m.intLastD(), kMaxD); ++n)
        AddRow(rows, filter, QStringLiteral("D") + QString::number(n), Marked(d.blnUsedD16, n) || Marked(d.blnUsedD32, n),
               Marked(d.blnAssignD, n) || Marked(d.blnAssignD32, n), At(nk.strNickWorkD, n), At(w.strCmtWork[kCmtD], n),
               QString());
      break;
    case u'P':
      for (int n = 0; n <= m.intMaxP; ++n)
        AddRow(rows, filter, QStringLiteral("P") + QString::number(n), Marked(d.blnUsedP, n), false,
               At(nk.strNickWorkP, n), At(w.strCmtWork[kCmtP], n), QString());
      break;
    case u'I': {
      // External-input and timer pointers show the number their record
      // keeps, or the default of their place.
      for (int n = 0; n <= m.intMaxIX && n < static_cast<int>(d.udtCompIX.size()); ++n) {
        // For these pointers the wiring field holds the pointer's number, not a wiring text. Place
        // 2 is listed as I200 when nothing is kept, and as I201 when 201 is kept.
        const QString kept = d.udtCompIX[static_cast<size_t>(n)].wiring;
        const int number = kept.isEmpty() ? 100 * n : kept.toInt();
        AddRow(rows, filter, QStringLiteral("I") + QString::number(number), Marked(d.blnUsedIX, n), false,
               At(nk.strNickWorkIX, n), At(w.strCmtWork[kCmtIX], n), QString());
      }
      for (int n = 0; n <= m.intMaxIT && n < static_cast<int>(d.udtCompIT.size()); ++n) {
        const QString kept = d.udtCompIT[static_cast<size_t>(n)].wiring;
        const int number = kept.isEmpty() ? 600 + 100 * n : kept.toInt();
        AddRow(rows, filter, QStringLiteral("I") + QString::number(number), Marked(d.blnUsedIT, n), false,
               At(nk.strNickWorkIT, n), At(w.strCmtWork[kCmtIT], n), QString());
      }
      // The leading zero is part of the name: places 0 to 5 show as I010 to I060.
      for (int n = 0; n <= m.intMaxIC; ++n)
        AddRow(rows, filter, QStringLiteral("I0") + QString::number(10 + 10 * n), Marked(d.blnUsedIC, n), false,
               At(nk.strNickWorkIC, n), At(w.strCmtWork[kCmtIC], n), QString());
      break;
    }
    default: break;
  }
}

}  // namespace

CommentWork::CommentWork() {
  // The arrays get their full size here once; Put never makes them longer.
  for (int c = 0; c < kCmtClasses; ++c) strCmtWork[static_cast<size_t>(c)].assign(static_cast<size_t>(kCmtSizes[c]), QString());
  strWireWorkX.assign(512, QString());
  strWireWorkY.assign(512, QString());
}

void ClearNickWork(Editor& ed) {
  NicknameBlockState& w = ed.cnn;
  for (auto* v : {&w.strNickWorkX, &w.strNickWorkY, &w.strNickWorkM, &w.strNickWorkMS, &w.strNickWorkS,
                  &w.strNickWorkT, &w.strNickWorkC, &w.strNickWorkD, &w.strNickWorkDS, &w.strNickWorkP,
                  &w.strNickWorkIX, &w.strNickWorkIT, &w.strNickWorkIC})
    std::fill(v->begin(), v->end(), QString());
}

// Record i of a segment goes to index first + i, so several segments share one array per class. X
// and Y start at 0, which is why their wiring can use i directly.
void GetCC_All(Editor& ed, CommentWork& work) {
  for (const CommentSegment& s : CommentSegments(ed)) {
    if (s.first < 0 || s.cls < 0) continue;
    auto& cmt = work.strCmtWork[static_cast<size_t>(s.cls)];
    for (int i = 0; i < static_cast<int>(s.table->size()); ++i) {
      const typCompInfo& r = (*s.table)[static_cast<size_t>(i)];
      Put(cmt, s.first + i, r.comment);
      if (s.cls == kCmtX) Put(work.strWireWorkX, i, r.wiring);
      if (s.cls == kCmtY) Put(work.strWireWorkY, i, r.wiring);
    }
  }
}

// The nickname copies must be cleared before they are filled, and the used devices rebuilt before
// their marks.
void LoadCommentTable(Editor& ed, CommentWork& work) {
  ClearNickWork(ed);
  RebuildUsedComps(ed);
  BuildUsedCompMarks(ed);
  CopyNicknamesToWork(ed);
  GetCC_All(ed, work);
}

std::vector<CommentTableRow> CommentTableRows(const Editor& ed, const CommentWork& work, const QString& choice,
                                              bool usingFilter) {
  std::vector<CommentTableRow> rows;
  const QString c = choice.toUpper();
  if (c.isEmpty()) return rows;
  // Only the first letter decides, in either case: "m100" lists the whole M class, and its number
  // matters only to CommentTableScrollRow.
  if (c[0] == u'A') {
    for (QChar l : {u'X', u'Y', u'M', u'S', u'T', u'C', u'D', u'P', u'I'}) ListClass(ed, work, l, usingFilter, rows);
  } else {
    ListClass(ed, work, c[0], usingFilter, rows);
  }
  return rows;
}

int CommentTableScrollRow(const std::vector<CommentTableRow>& rows, const QString& choice) {
  if (choice.size() <= 1) return -1;
  // Both sides are read as decimal, also for X and Y. Octal numbers keep their order that way, so
  // "X18", which is no octal number, finds X20. "ALL" has no digits, reads as 0 and gives the
  // first row, if there is one.
  const int n = NumberPart(choice, 10);
  for (size_t i = 0; i < rows.size(); ++i)
    if (NumberPart(rows[i].number, 10) >= n) return static_cast<int>(i);
  return -1;
}

bool CommentTableHasWiring(const QString& choice) {
  const QString c = choice.toUpper();
  return c.startsWith(u'A') || c.startsWith(u'X') || c.startsWith(u'Y');
}

bool IsXYRow(const QString& number) { return number.startsWith(u'X') || number.startsWith(u'Y'); }

// Joins the lines without a blank, while CommentCellText puts a blank for each character: CR LF
// between A and B gives "AB" here and two blanks there.
QString StripLineBreaks(const QString& text) {
  QString out = text;
  out.remove(u'\r');
  out.remove(u'\n');
  return out;
}

void StoreCompRow(Editor& ed, CommentWork& work, const QString& number, const QString& nickname,
                  const QString& comment, const QString& wiring) {
  if (number.isEmpty()) return;
  // Line breaks go first so that they do not use up the bytes a text may have.
  const QString nick = projfile::CutToLength(StripLineBreaks(nickname), kNicknameBytes);
  const QString cmt = projfile::CutToLength(StripLineBreaks(comment), kCommentBytes);
  const QString wire = projfile::CutToLength(StripLineBreaks(wiring), kWiringBytes);
  NicknameBlockState& nk = ed.cnn;
  const QChar letter = number[0];
  switch (letter.unicode()) {
    case u'X':
    case u'Y': {
      // Undoes the octal numbering of ListClass: "X17" is stored at index 15.
      const int i = NumberPart(number, 8);
      const bool x = letter == u'X';
      Put(x ? nk.strNickWorkX : nk.strNickWorkY, i, nick);
      Put(work.strCmtWork[x ? kCmtX : kCmtY], i, cmt);
      Put(x ? work.strWireWorkX : work.strWireWorkY, i, wire);
      break;
    }
    case u'M': case u'S': case u'T': case u'C': case u'D': case u'P': {
      const int i = NumberPart(number, 10);
      // The case labels admit only letters that ClassOfLetter knows, so cls is not -1 when it is
      // used as an index.
      const int cls = ClassOfLetter(letter);
      std::vector<QString>* nick16 = letter == u'M'   ? &nk.strNickWorkM
                                     : letter == u'S' ? &nk.strNickWorkS
                                     : letter == u'T' ? &nk.strNickWorkT
                                     : letter == u'C' ? &nk.strNickWorkC
                                     : letter == u'D' ? &nk.strNickWorkD
                                                      : &nk.strNickWorkP;
      Put(*nick16, i, nick);
      Put(work.strCmtWork[static_cast<size_t>(cls)], i, cmt);
      break;
    }
    case u'I': {
      const int n = NumberPart(number, 10);
      // This test has to come first, because 10 to 60 would otherwise fall to place 0 of the
      // external inputs. I040 goes to place 3.
      if (n >= 10 && n <= 60) {
        Put(nk.strNickWorkIC, (n - 10) / 10, nick);
        Put(work.strCmtWork[kCmtIC], (n - 10) / 10, cmt);
      } else if (n < 600 || n >= 900) {
        Put(nk.strNickWorkIX, n / 100, nick);
        Put(work.strCmtWork[kCmtIX], n / 100, cmt);
      } else {
        // 600 to 899 give places 0 to 2: I750 goes to place 1.
        Put(nk.strNickWorkIT, (n - 600) / 100, nick);
        Put(work.strCmtWork[kCmtIT], (n - 600) / 100, cmt);
      }
      break;
    }
    default: break;
  }
}

// Passes on each number in range, with an empty text where the work copy is empty, so a nickname
// deleted in the table reaches SetCompNickname too.
void StoreNicknames(Editor& ed) {
  const ModelState& m = ed.model;
  const NicknameBlockState& nk = ed.cnn;
  auto set = [&ed](const QString& text, const std::vector<QString>& work, int i) {
    SetCompNickname(ed, text, At(work, i));
  };
  for (int n = 0; n <= m.intMaxX; ++n) set(QStringLiteral("X") + QString::number(n, 8), nk.strNickWorkX, n);
  for (int n = 0; n <= m.intMaxY; ++n) set(QStringLiteral("Y") + QString::number(n, 8), nk.strNickWorkY, n);
  for (int n = 0; n <= std::min<int>(m.intLastM(), kMaxM); ++n) set(QStringLiteral("M") + QString::number(n), nk.strNickWorkM, n);
  for (int n = 0; n <= std::min<int>(m.intLastS(), kMaxS); ++n) set(QStringLiteral("S") + QString::number(n), nk.strNickWorkS, n);
  for (int n = 0; n <= std::min<int>(m.intLastT(), kMaxT); ++n) set(QStringLiteral("T") + QString::number(n), nk.strNickWorkT, n);
  // C goes by the size of the work copy and not by a last number of the model, as its devices may
  // lie in several segments.
  for (int n = 0; n < static_cast<int>(nk.strNickWorkC.size()) && n < 256; ++n)
    set(QStringLiteral("C") + QString::number(n), nk.strNickWorkC, n);
  for (int n = 0; n <= std::min<int>(m.intLastD(), kMaxD); ++n) set(QStringLiteral("D") + QString::number(n), nk.strNickWorkD, n);
  for (int n = 0; n <= m.intMaxP; ++n) set(QStringLiteral("P") + QString::number(n), nk.strNickWorkP, n);
  // Pointers are addressed by the default number of their place, such as I200 for place 2 here,
  // I700 for timer place 1 and I040 for place 3 of the last group.
  for (int n = 0; n <= m.intMaxIX; ++n) set(QStringLiteral("I") + QString::number(100 * n), nk.strNickWorkIX, n);
  for (int n = 0; n <= m.intMaxIT; ++n) set(QStringLiteral("I") + QString::number(600 + 100 * n), nk.strNickWorkIT, n);
  for (int n = 0; n <= m.intMaxIC; ++n) set(QStringLiteral("I0") + QString::number(10 + 10 * n), nk.strNickWorkIC, n);
}

// The reverse of GetCC_All, which must have filled work before: each comment in the listed tables
// is overwritten, so a fresh CommentWork would empty them all.
void StoreComments(Editor& ed, const CommentWork& work) {
  for (const CommentSegment& s : CommentSegments(ed)) {
    if (s.first < 0 || s.cls < 0) continue;
    const auto& cmt = work.strCmtWork[static_cast<size_t>(s.cls)];
    for (int i = 0; i < static_cast<int>(s.table->size()); ++i) {
      typCompInfo& r = (*s.table)[static_cast<size_t>(i)];
      r.comment = At(cmt, s.first + i);
      // Wiring is written for X and Y only; in the external-input and timer pointer records the
      // same field keeps the pointer's number and must survive.
      if (s.cls == kCmtX) r.wiring = At(work.strWireWorkX, i);
      if (s.cls == kCmtY) r.wiring = At(work.strWireWorkY, i);
    }
  }
}

QString CommentCellText(const QString& text) {
  QString out = text;
  for (QChar& c : out)
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  return out;
}

// A row without cells adds nothing, not even a line end.
QString CommentCopyText(const std::vector<QStringList>& cells) {
  QString out;
  for (const QStringList& row : cells) {
    for (qsizetype j = 0; j < row.size(); ++j) {
      out += CommentCellText(row[j]);
      out += j + 1 < row.size() ? QStringLiteral("\t") : QStringLiteral("\r\n");
    }
  }
  return out;
}

std::vector<QStringList> CommentPasteCells(const QString& text) {
  std::vector<QStringList> out;
  for (const QString& piece : text.split(QStringLiteral("\r\n")))
    out.push_back(piece.isEmpty() ? QStringList() : piece.split(u'\t'));
  return out;
}

std::vector<CommentPasteCell> CommentPastePlan(const QString& text, int row, int col, int rowCount, bool& refused) {
  refused = false;
  std::vector<CommentPasteCell> out;
  // Rows counted as the grid counts them: its header row is row 0.
  const int row0 = row + 1;
  const int gridRows = rowCount + 1;
  if (text.isEmpty() || row0 < 1 || col < 0) return out;
  const std::vector<QStringList> pieces = CommentPasteCells(text);
  // Only the first line is measured here; a longer line further down is caught in the loop.
  const qsizetype cells = text.section(QStringLiteral("\r\n"), 0, 0).split(u'\t').size();
  // The row test leaves room for one piece too many, the empty one after a final line end. With 10
  // rows and the cursor at row 8, two copied rows make 3 pieces: 9 + 3 - 1 = 11 does not exceed
  // 11, and they fill rows 8 and 9.
  if (col + cells > kCommentTableColumns || row0 + qsizetype(pieces.size()) - 1 > gridRows) {
    refused = true;
    return out;
  }
  for (size_t i = 0; i < pieces.size(); ++i)
    for (qsizetype j = 0; j < pieces[i].size(); ++j) {
      const int r = row0 + int(i);
      const qsizetype c = col + j;
      // Three filled lines at that same place pass the first test but fail here at r = 11, so the
      // cells of the first two lines are returned along with refused.
      if (r > gridRows - 1 || c > kCommentTableColumns - 1) {
        refused = true;
        return out;
      }
      // Turns the grid's count, with the header as row 0, back into a row from 0.
      out.push_back({r - 1, int(c), pieces[i][j]});
    }
  return out;
}
