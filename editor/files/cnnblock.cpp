#include "editor/files/cnnblock.h"

#include <algorithm>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/binfile.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/projectfile.h"
#include "editor/files/roles.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

// One segment of a device class as the pack and the work copies walk it.
struct NickSegment {
  const char* letter;           // class letter as message 6260 names it
  CompTable* table;
  int first;                    // number of entry 0 within its class; -1 absent
  int highest;                  // highest index in the current model; -1 absent
  int base;                     // component-address class base
  std::vector<QString>* work;   // work array of the class
  bool special = false;         // special relays / registers (built-in names)
};

NickSegment Seg(const char* letter, CompTable& table, const DeviceSegment& s, int base, std::vector<QString>& work) {
  return {letter, &table, s.base, s.max, base, &work};
}

// The work array of a segment's class (the special devices have their own).
std::vector<QString>& NickWorkOf(NicknameBlockState& w, const CompSegmentDef& c) {
  switch (c.letter[0]) {
    case 'M': return c.IsSpecial() ? w.strNickWorkMS : w.strNickWorkM;
    case 'S': return w.strNickWorkS;
    case 'T': return w.strNickWorkT;
    case 'C': return w.strNickWorkC;
    default: return c.IsSpecial() ? w.strNickWorkDS : w.strNickWorkD;
  }
}

// The segments in pack order; with specials the special relays follow the M
// segments and the special registers the D segments.
std::vector<NickSegment> Segments(Editor& ed, bool withSpecials) {
  DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  NicknameBlockState& w = ed.cnn;
  std::vector<NickSegment> out;
  out.push_back({"X", &d.udtCompX, 0, m.intMaxX, projfile::CompCodeBase(u'X'), &w.strNickWorkX});
  out.push_back({"Y", &d.udtCompY, 0, m.intMaxY, projfile::CompCodeBase(u'Y'), &w.strNickWorkY});
  for (const CompSegmentDef& c : kCompSegments) {
    if (c.IsSpecial() && !withSpecials) continue;
    NickSegment s = Seg(c.letter, c.TableIn(d), c.In(m), projfile::CompCodeBase(c.Letter()), NickWorkOf(w, c));
    s.special = c.IsSpecial();
    out.push_back(s);
  }
  out.push_back({"P", &d.udtCompP, 0, m.intMaxP, projfile::CompCodeBase(u'P'), &w.strNickWorkP});
  out.push_back({"IX", &d.udtCompIX, 0, m.intMaxIX, kCnnBaseIX, &w.strNickWorkIX});
  out.push_back({"IT", &d.udtCompIT, 0, m.intMaxIT, kCnnBaseIT, &w.strNickWorkIT});
  out.push_back({"IC", &d.udtCompIC, 0, m.intMaxIC, kCnnBaseIC, &w.strNickWorkIC});
  return out;
}

// Highest index of a segment that its table can hold.
int LastIndex(const NickSegment& s) {
  return std::min<int>(s.highest, static_cast<int>(s.table->size()) - 1);
}

std::vector<uint8_t>& Block(Editor& ed) { return ed.cnn.bytCnnBlock; }

}  // namespace

QByteArray NicknameRecordName(const QString& nickname) {
  const ansi::CodePage cp = ansi::Current();
  QByteArray bytes = ansi::CutBytes(ansi::Encode(vb::RTrim(nickname), cp), kCnnNameBytes, cp);
  bytes.append(QByteArray(kCnnNameBytes - bytes.size(), '\0'));
  return bytes;
}

QString NicknameFromRecord(const QByteArray& name16) {
  const ansi::CodePage cp = ansi::Current();
  QByteArray bytes = name16.left(kCnnNameBytes);
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  // A lead byte without its trail byte (a name cut inside a character by an
  // older writer) is dropped rather than read as a wrong character.
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (ansi::IsLeadByte(static_cast<unsigned char>(bytes[i]), cp)) {
      if (i + 1 >= bytes.size()) {
        bytes.truncate(i);
        break;
      }
      ++i;
    }
  }
  return ansi::Decode(bytes, cp);
}

bool IsValidCnnCount(int count) { return count >= 0 && count <= kCnnMaxRecords; }

QByteArray CnnBlockBytes(const Editor& ed) {
  const int count = std::clamp<int>(ed.cnn.intCnnCount, 0, kCnnMaxRecords);
  const auto& b = ed.cnn.bytCnnBlock;
  return QByteArray(reinterpret_cast<const char*>(b.data()), 2 + count * kCnnRecordBytes);
}

CnnLoad LoadCnnBlock(Editor& ed, int count, const QByteArray& bytes) {
  if (count == 0xFFFF || count == -1) {
    // An erased area: no nicknames.
    std::fill(Block(ed).begin(), Block(ed).end(), 0);
    ed.cnn.intCnnCount = 0;
    return CnnLoad::Erased;
  }
  if (!IsValidCnnCount(count)) return CnnLoad::Refused;
  const int needed = 2 + count * kCnnRecordBytes;
  if (bytes.size() < needed) return CnnLoad::Refused;
  auto& block = Block(ed);
  const int n = std::min<int>(bytes.size(), static_cast<int>(block.size()));
  std::copy(bytes.constBegin(), bytes.constBegin() + n, block.begin());
  ed.cnn.intCnnCount = static_cast<int16_t>(count);
  return CnnLoad::Loaded;
}

void PackNicknames(Editor& ed) {
  NicknameBlockState& st = ed.cnn;
  auto& block = Block(ed);
  int count = 0;
  st.blnCnnFull = false;
  for (const NickSegment& s : Segments(ed, false)) {
    if (s.highest < 0 || s.first < 0 || st.blnCnnFull) continue;
    const int last = LastIndex(s);
    for (int i = 0; i <= last; ++i) {
      const QString& nick = (*s.table)[static_cast<size_t>(i)].nickname;
      if (vb::Trim(nick).isEmpty()) continue;  // blank names are not packed
      if (count >= kCnnMaxRecords) {
        ShowMessage(GetResText(kTextTooManyNicknames) + QString::fromLatin1(s.letter) + QString::number(i), msgbox::Exclamation,
                    QString());
        st.blnCnnFull = true;
        break;
      }
      const int address = s.base + s.first + i;
      const int at = 2 + count * kCnnRecordBytes;
      uint8_t high = 0, low = 0;
      WordToBytes(static_cast<int16_t>(address), high, low);
      block[at] = high;
      block[at + 1] = low;
      const QByteArray name = NicknameRecordName(nick);
      std::copy(name.constBegin(), name.constEnd(), block.begin() + at + 2);
      ++count;
    }
  }
  st.intCnnCount = static_cast<int16_t>(count);
  uint8_t high = 0, low = 0;
  WordToBytes(static_cast<int16_t>(count), high, low);
  block[0] = high;
  block[1] = low;
}

bool UnpackNicknames(Editor& ed) {
  const int count = ed.cnn.intCnnCount;
  if (!IsValidCnnCount(count)) return false;
  const auto& block = Block(ed);
  for (int r = 0; r < count; ++r) {
    const int at = 2 + r * kCnnRecordBytes;
    const int address = (static_cast<int>(block[at]) << 8) | block[at + 1];
    const QByteArray name(reinterpret_cast<const char*>(block.data()) + at + 2, kCnnNameBytes);
    projfile::StoreCompComment(ed, address, NicknameFromRecord(name), QString(), QString());
  }
  return true;
}

void CopyNicknamesToWork(Editor& ed) {
  for (const NickSegment& s : Segments(ed, true)) {
    if (s.first < 0) continue;
    const int size = static_cast<int>(s.table->size());
    if (static_cast<int>(s.work->size()) < s.first + size) s.work->resize(static_cast<size_t>(s.first + size));
    for (int i = 0; i < size; ++i) (*s.work)[static_cast<size_t>(s.first + i)] = (*s.table)[static_cast<size_t>(i)].nickname;
  }
}

void ApplyNicknameWork(Editor& ed) {
  if (DocumentEditing* d = ed.roles.documentEditing) d->RecordCommentImportUndo(1, QString());
  for (const NickSegment& s : Segments(ed, false)) {
    if (s.first < 0 || s.highest < 0) continue;
    // Only the entries the current model uses: the tails of tables that a
    // later segment overlaps are not written.
    const int last = LastIndex(s);
    for (int i = 0; i <= last; ++i) {
      const size_t number = static_cast<size_t>(s.first + i);
      if (number >= s.work->size()) break;
      const QString text = vb::RTrim((*s.work)[number]);
      typCompInfo& entry = (*s.table)[static_cast<size_t>(i)];
      DocumentEditing* d = ed.roles.documentEditing;
      if (d && text != entry.nickname)
        d->RecordCommentImportUndo(2, d->DeviceTextFromSlot(QString::fromLatin1(s.letter), s.first + i));
      entry.nickname = text;
    }
  }
  if (DocumentEditing* d = ed.roles.documentEditing) d->RecordCommentImportUndo(9, QString());
}
