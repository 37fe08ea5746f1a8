/*
 * Looks up a nickname in three steps: it drops a two-character bit group prefix, parses the
 * number, and lets the device letter choose a database table and a record index. M, S, T, C and D
 * go through the model's segments and are indexed from the segment base, while the other letters
 * compute the index directly. A miss at any step ends as an empty string, which
 * GetDeviceNicknameOrName replaces with the text it was given. No state is kept between calls, so
 * each result follows the model and device tables that the Editor holds at that moment.
 */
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
  // The signed index is tested before the cast, since a negative one would turn into a huge
  // size_t.
  if (index < 0 || index >= static_cast<int64_t>(table.size())) return nullptr;
  return &table[static_cast<size_t>(index)];
}

// The record of a number in the segments of its class, special devices
// included; nothing when no segment holds it.
const typCompInfo* NicknameSegmentRecord(const Editor& ed, QChar letter, int64_t n) {
  for (const CompSegmentDef& s : CompSegmentsOf(letter)) {
    const DeviceSegment seg = s.In(ed.model);
    // Records count from the segment's base, so with base 8000 the number 8003 is record 3. The
    // first segment that contains the number decides, even if its table has no such record.
    if (seg.Contains(n)) return Record(s.TableIn(ed.devices), n - seg.base);
  }
  return nullptr;
}

const typCompInfo* FindRecord(const Editor& ed, QChar letter, int64_t n) {
  const DeviceRanges& r = ed.model;
  const DeviceDbState& db = ed.devices;
  switch (letter.unicode()) {
    // Only the upper limit is tested here; Record rejects a negative number.
    case 'X': return n <= r.intMaxX ? Record(db.udtCompX, n) : nullptr;
    case 'Y': return n <= r.intMaxY ? Record(db.udtCompY, n) : nullptr;
    case 'M':
    case 'S':
    case 'T':
    case 'C':
    case 'D': return NicknameSegmentRecord(ed, letter, n);
    case 'P': return n <= r.intMaxP ? Record(db.udtCompP, n) : nullptr;
    case 'I':
      // Needed before the divisions: they truncate toward zero, so -50 / 100 would otherwise give
      // record 0.
      if (n < 0) return nullptr;
      // Three tables share the letter I: 20 gives (20 - 1) / 10 = record 1 here, 750 gives record
      // 1 of udtCompIT, and the remaining numbers use their hundreds, so 101 is record 1 of
      // udtCompIX.
      if (n >= 10 && n <= 60) return Record(db.udtCompIC, (n - 1) / 10);
      if (n >= 600 && n <= 899) return Record(db.udtCompIT, (n - 600) / 100);
      return Record(db.udtCompIX, n / 100);
    // Z and V alternate in the special D records: Z0 is 180, V0 is 181, Z1 is 182. A negative
    // number must stop here, because Z-1 would reach the valid index 178.
    case 'Z': return n >= 0 ? Record(db.udtCompDSpecial, 180 + 2 * n) : nullptr;
    case 'V': return n >= 0 ? Record(db.udtCompDSpecial, 181 + 2 * n) : nullptr;
    default: return nullptr;
  }
}

}  // namespace

QString GetDeviceNickname(const Editor& ed, const QString& text) {
  if (text.isEmpty()) return QString();
  const QChar third = text.size() > 2 ? text.at(2) : QChar();
  // The third character tells a bit group such as K1X0, whose count is one digit; the device left
  // after the prefix then has at least one character, so at(0) below is valid.
  const bool bitGroup = third == u'X' || third == u'Y' || third == u'M' || third == u'S';
  const QString device = bitGroup ? text.mid(2) : text;
  const double value = TokenNumber(device);
  // Converting a NaN or an oversized double to int64_t is undefined, so both are refused before
  // the cast.
  if (!std::isfinite(value) || std::fabs(value) > 1e9) return QString();
  const typCompInfo* record = FindRecord(ed, device.at(0), static_cast<int64_t>(value));
  return record ? record->nickname : QString();
}

QString GetDeviceNicknameOrName(const Editor& ed, const QString& text) {
  const QString nickname = GetDeviceNickname(ed, text);
  return nickname.isEmpty() ? text : nickname;
}
