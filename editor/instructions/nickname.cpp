#include "editor/instructions/nickname.h"

#include <cmath>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/tokentests.h"

namespace {

// The record index within a table, or nothing when the number lies outside
// the table (a number no model has a record for).
const typCompInfo* Record(const CompTable& table, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(table.size())) return nullptr;
  return &table[static_cast<size_t>(index)];
}

// The four segment tests, with first number b and highest offset m.
bool Upto(int64_t n, int m) { return n <= m; }                                  // segment 0
bool Within(int64_t n, int b, int m) { return b <= n && n <= b + m; }          // a segment with its first number
bool WithinSet(int64_t n, int b, int m) { return b <= n && n <= b + m && m > 0; }
bool UptoEndSet(int64_t n, int b, int m) { return n <= b + m && m > 0; }

const typCompInfo* FindRecord(const Editor& ed, QChar letter, int64_t n) {
  const DeviceRanges& r = ed.model;
  const DeviceDbState& db = ed.devices;
  switch (letter.unicode()) {
    case 'X': return n <= r.intMaxX ? Record(db.udtCompX, n) : nullptr;
    case 'Y': return n <= r.intMaxY ? Record(db.udtCompY, n) : nullptr;
    case 'M':
      if (Upto(n, r.intMaxM0)) return Record(db.udtCompM0, n);
      if (Within(n, r.intBaseM1, r.intMaxM1)) return Record(db.udtCompM1, n - r.intBaseM1);
      if (UptoEndSet(n, r.intBaseM2, r.intMaxM2)) return Record(db.udtCompM2, n - r.intBaseM2);
      if (Within(n, r.intBaseMSpecial, r.intMaxMSpecial)) return Record(db.udtCompMSpecial, n - r.intBaseMSpecial);
      return nullptr;
    case 'S':
      if (Upto(n, r.intMaxS0)) return Record(db.udtCompS0, n);
      if (Within(n, r.intBaseS1, r.intMaxS1)) return Record(db.udtCompS1, n - r.intBaseS1);
      if (Within(n, r.intBaseS2, r.intMaxS2)) return Record(db.udtCompS2, n - r.intBaseS2);
      if (UptoEndSet(n, r.intBaseS3, r.intMaxS3)) return Record(db.udtCompS3, n - r.intBaseS3);
      return nullptr;
    case 'T':
      if (Upto(n, r.intMaxT0)) return Record(db.udtCompT0, n);
      if (Within(n, r.intBaseT1, r.intMaxT1)) return Record(db.udtCompT1, n - r.intBaseT1);
      if (Within(n, r.intBaseT2, r.intMaxT2)) return Record(db.udtCompT2, n - r.intBaseT2);
      if (UptoEndSet(n, r.intBaseT3, r.intMaxT3)) return Record(db.udtCompT3, n - r.intBaseT3);
      return nullptr;
    case 'C':
      if (Upto(n, r.intMaxC0)) return Record(db.udtCompC0, n);
      if (Within(n, r.intBaseC1, r.intMaxC1)) return Record(db.udtCompC1, n - r.intBaseC1);
      if (WithinSet(n, r.intBaseC2, r.intMaxC2)) return Record(db.udtCompC2, n - r.intBaseC2);
      if (WithinSet(n, r.intBaseC3, r.intMaxC3)) return Record(db.udtCompC3, n - r.intBaseC3);
      if (WithinSet(n, r.intBaseC4, r.intMaxC4)) return Record(db.udtCompC4, n - r.intBaseC4);
      return nullptr;
    case 'D':
      if (Upto(n, r.intMaxD0)) return Record(db.udtCompD0, n);
      if (Within(n, r.intBaseD1, r.intMaxD1)) return Record(db.udtCompD1, n - r.intBaseD1);
      if (WithinSet(n, r.intBaseD2, r.intMaxD2)) return Record(db.udtCompD2, n - r.intBaseD2);
      if (Within(n, r.intBaseDSpecial, r.intMaxDSpecial)) return Record(db.udtCompDSpecial, n - r.intBaseDSpecial);
      return nullptr;
    case 'P': return n <= r.intMaxP ? Record(db.udtCompP, n) : nullptr;
    case 'I':
      if (n < 0) return nullptr;
      if (n >= 10 && n <= 60) return Record(db.udtCompIC, (n - 1) / 10);
      if (n >= 600 && n <= 899) return Record(db.udtCompIT, (n - 600) / 100);
      return Record(db.udtCompIX, n / 100);
    case 'Z': return n >= 0 ? Record(db.udtCompDSpecial, 180 + 2 * n) : nullptr;
    case 'V': return n >= 0 ? Record(db.udtCompDSpecial, 181 + 2 * n) : nullptr;
    default: return nullptr;
  }
}

}  // namespace

QString GetDeviceNickname(const Editor& ed, const QString& text) {
  if (text.isEmpty()) return QString();
  const QChar third = text.size() > 2 ? text.at(2) : QChar();
  const bool bitGroup = third == u'X' || third == u'Y' || third == u'M' || third == u'S';
  const QString device = bitGroup ? text.mid(2) : text;
  const double value = TokenNumber(device);
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return QString();
  const typCompInfo* record = FindRecord(ed, device.at(0), static_cast<int64_t>(value));
  return record ? record->nickname : QString();
}

QString GetDeviceNicknameOrName(const Editor& ed, const QString& text) {
  const QString nickname = GetDeviceNickname(ed, text);
  return nickname.isEmpty() ? text : nickname;
}
