/*
 * Converts the latched devices in the PLC image to and from the bytes of a hold-area file. Saving
 * and loading share the same key helpers, which give the width of an index and its image address,
 * so both walk a section in the same byte order. Saving takes its ranges from the current model,
 * while loading takes them from the file and checks them against fixed limits and the image size.
 * The path functions add file access and messages around this.
 */
#include "editor/files/holdarea.h"

#include <QFile>
#include <cstring>

#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/files/binfile.h"
#include "platform/filesave.h"
#include "platform/messagebox.h"
#include "protocol/plcimagemap.h"

namespace {

// Compares two characters only, so it takes keys with or without a terminator.
bool KeyIs(const char* key, const char* name) { return std::strncmp(key, name, 2) == 0; }

// VB's integer division: truncated toward zero.
int IntDiv8(int v) { return v / 8; }

// Holds a checked section until the whole file has been read; bytes stays empty when last is below
// first.
struct ReadSection {
  char key[3];
  int first;
  int last;
  QByteArray bytes;  // bytesPerIndex x (last - first + 1), in index order
};

}  // namespace

int HoldAreaBytesPerIndex(const char* key) {
  if (KeyIs(key, "Mb") || KeyIs(key, "Sb")) return 1;
  if (KeyIs(key, "TW") || KeyIs(key, "CW") || KeyIs(key, "DW")) return 2;
  if (KeyIs(key, "CL")) return 4;
  return 0;
}

// An unknown key keeps the empty range 0 to -1 and is therefore refused.
bool HoldAreaIndexFits(const char* key, int64_t first, int64_t last) {
  // The last byte index of M and S is the one the file writes after the
  // class's last device (the byte of device last + 1).
  int64_t lo = 0, hi = -1;
  if (KeyIs(key, "Mb")) hi = 640;
  else if (KeyIs(key, "Sb")) hi = 125;
  else if (KeyIs(key, "TW")) hi = 255;
  else if (KeyIs(key, "CW")) hi = 199;
  else if (KeyIs(key, "CL")) lo = 200, hi = 255;
  else if (KeyIs(key, "DW")) hi = 8191;
  return first >= lo && last <= hi && first <= last;
}

// For Mb and Sb the index already counts bytes of eight relays, so b plays no part. For TW, index
// 246 with b = 1 lies 2 * 246 + 1 = 493 bytes past the start of the timer values.
int64_t HoldAreaImageAddress(const char* key, int64_t i, int b) {
  using namespace plcmap;
  if (KeyIs(key, "Mb")) return kRelayBits.first + i;
  if (KeyIs(key, "Sb")) return kStepBits.first + i;
  if (KeyIs(key, "TW")) return kTimerValues.first + 2 * i + b;
  if (KeyIs(key, "CW")) return kCounterValues.first + 2 * i + b;
  if (KeyIs(key, "CL")) return kCounterValues32.first + 4 * (i - kCounter32First) + b;
  if (KeyIs(key, "DW")) return kDataRegisters.first + 2 * i + b;
  return -1;
}

std::vector<HoldAreaSection> HoldAreaSections(const Editor& ed) {
  const ModelState& m = ed.model;
  const bool kw = m.lngPlcType == kModelKW;
  std::vector<HoldAreaSection> s;
  // Relay numbers become byte indexes: a last relay of 1023 gives 1024 / 8 = 128, one byte past
  // the one holding relay 1023.
  s.push_back({"Mb", IntDiv8(m.SegM(1).base), IntDiv8(m.intLastM() + 1)});
  s.push_back({"Sb", IntDiv8(m.SegS(2).base), IntDiv8(m.intLastS() + 1)});
  if (!kw) s.push_back({"TW", 246, 255});
  s.push_back({"CW", m.SegC(1).base, m.SegC(1).Last()});
  s.push_back({"CL", kw ? 235 : 220, kw ? 254 : 255});
  s.push_back({"DW", m.SegD(1).base, m.intLastD()});
  return s;
}

QByteArray SaveHoldAreaFile(const Editor& ed) {
  const auto& image = ed.link.bytPlcImage;
  binfile::Writer w;
  w.Ascii(kHoldAreaTag);
  for (const HoldAreaSection& s : HoldAreaSections(ed)) {
    w.Ascii(s.key);
    w.Int16(static_cast<int16_t>(s.first));
    w.Int16(static_cast<int16_t>(s.last));
    const int k = HoldAreaBytesPerIndex(s.key);
    for (int i = s.first; i <= s.last; ++i)
      for (int b = 0; b < k; ++b) {
        const int64_t a = HoldAreaImageAddress(s.key, i, b);
        // Writing a filler byte keeps the section as long as its indexes announce, which the
        // reader relies on to find the next key.
        w.Byte(a >= 0 && a < static_cast<int64_t>(image.size()) ? image[a] : 0);
      }
  }
  w.Ascii("00");
  w.Int16(0);
  w.Int16(0);
  return w.Take();
}

HoldAreaLoad LoadHoldAreaFile(Editor& ed, const QByteArray& data, int64_t pos) {
  auto& image = ed.link.bytPlcImage;
  const int64_t imageSize = static_cast<int64_t>(image.size());
  binfile::Reader r(data, pos);
  std::vector<ReadSection> sections;
  for (;;) {
    ReadSection s{};
    const QByteArray key = r.Bytes(2);
    s.first = r.Int16();
    s.last = r.Int16();
    // Must come before the memcpy, which takes two bytes from key.
    if (r.Ended()) break;  // no readable key
    std::memcpy(s.key, key.constData(), 2);
    s.key[2] = '\0';
    if (KeyIs(s.key, "00")) break;
    const int k = HoldAreaBytesPerIndex(s.key);
    if (k == 0) break;  // an unknown key ends the reading
    // A section with last below first carries no bytes, so the next key follows at once.
    if (s.last >= s.first) {
      // The indexes must name devices of the section's class.
      if (!HoldAreaIndexFits(s.key, s.first, s.last)) return HoldAreaLoad::Damaged;
      // Both ends of the range must lie inside the image (the addresses
      // grow with the index).
      const int64_t lo = HoldAreaImageAddress(s.key, s.first, 0);
      const int64_t hi = HoldAreaImageAddress(s.key, s.last, k - 1);
      if (lo < 0 || hi >= imageSize) return HoldAreaLoad::Damaged;
      // For TW 246 to 255 this is 10 * 2 = 20 bytes.
      const int64_t count = (static_cast<int64_t>(s.last) - s.first + 1) * k;
      // Complete sections read before this one are still stored, and the result is Loaded.
      if (count > r.Remaining()) break;  // cut short: not stored
      s.bytes = r.Bytes(count);
    }
    sections.push_back(std::move(s));
  }
  // Storing starts only after every section has passed, so a Damaged return above leaves the image
  // untouched. Where sections overlap, the later one wins.
  for (const ReadSection& s : sections) {
    const int k = HoldAreaBytesPerIndex(s.key);
    qsizetype at = 0;
    for (int i = s.first; i <= s.last; ++i)
      for (int b = 0; b < k; ++b) image[HoldAreaImageAddress(s.key, i, b)] = static_cast<uint8_t>(s.bytes[at++]);
  }
  return HoldAreaLoad::Loaded;
}

bool SaveHoldAreaToPath(const Editor& ed, const QString& path, QString* error) {
  return filesave::ReplaceFile(path, SaveHoldAreaFile(ed), QString(), error);
}

bool LoadHoldAreaFromPath(Editor& ed, const QString& path) {
  QFile f(path);
  const auto failed = [&](int32_t number) {
    ReportFileError(ed, QStringLiteral("frmHoldArea"), QStringLiteral("OpenFile2"), path, number, f.errorString());
    return false;
  };
  if (!f.open(QIODevice::ReadOnly)) return failed(FileOpenErrorNumber(path));
  const QByteArray data = f.readAll();
  // readAll reports no failure itself, so the error state is checked before the data is used.
  if (f.error() != QFileDevice::NoError) return failed(75);
  f.close();
  // Neither another file nor a damaged one changes the image.
  if (data.left(8) != QByteArray(kHoldAreaTag)) {
    // A file shorter than the tag also ends here, because left(8) then returns fewer bytes.
    ShowMessage(GetResText(kTextWrongFile), msgbox::Exclamation, QString());
    return false;
  }
  ed.work.strStatusMsg = GetResText(kTextFileOpeningWait);
  const HoldAreaLoad result = LoadHoldAreaFile(ed, data, 8);
  if (result == HoldAreaLoad::Damaged) {
    ShowMessage(GetResText(kTextWrongFile), msgbox::Exclamation, QString());
    return false;
  }
  return true;
}
