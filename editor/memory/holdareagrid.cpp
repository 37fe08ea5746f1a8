#include "editor/memory/holdareagrid.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QRegularExpression>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/realnum.h"
#include "editor/monitor/valuetext.h"
#include "platform/messagebox.h"
#include "protocol/plcimagemap.h"

namespace {

struct HoldSegmentRef {
  char letter;
  int index;
};

// The hold segments in the grid's order; the class choice of each.
constexpr HoldSegmentRef kHoldSegments[] = {{'M', 1}, {'S', 2}, {'S', 3}, {'T', 2}, {'T', 3},
                                            {'C', 1}, {'C', 3}, {'C', 4}, {'D', 1}};

int ShowTypeOf(char letter) {
  switch (letter) {
    case 'M': return 1;
    case 'S': return 2;
    case 'T': return 3;
    case 'C': return 4;
    default: return 5;
  }
}

// Runs f(letter, definition, segment) for the hold segments the model
// has, in the grid's order; KW keeps no timer latched.
template <class F>
void ForEachHoldSegment(const ModelState& m, F f) {
  const bool kw = m.lngPlcType == kModelKW;
  for (const HoldSegmentRef& ref : kHoldSegments) {
    if (kw && ref.letter == 'T' && ref.index == 2) continue;
    const CompSegmentDef* def = FindCompSegment(QLatin1Char(ref.letter), ref.index);
    if (!def) continue;
    const DeviceSegment seg = def->In(m);
    if (seg.Exists()) f(ref.letter, *def, seg);
  }
}

// True when the device is one of the hold ranges of the model: a row of the
// grid when every device is shown.
bool IsHoldDevice(const ModelState& m, QChar letter, int n) {
  bool in = false;
  ForEachHoldSegment(m, [&](char l, const CompSegmentDef&, const DeviceSegment& seg) {
    in = in || (letter == QLatin1Char(l) && n >= seg.base && n <= seg.base + seg.max);
  });
  return in;
}

constexpr int kLastD = 8191;

// The first image byte of a hold-area device (M and S their bit byte, T, C
// and D their value), the number bounded by HoldAreaDevice.
int DeviceAddress(QChar letter, int n) {
  using C = plcmap::DeviceClass;
  switch (letter.unicode()) {
    case u'M': return plcmap::AddressOf(C::Relay, n);
    case u'S': return plcmap::AddressOf(C::Step, n);
    case u'T': return plcmap::AddressOf(C::TimerValue, n);
    case u'C': return plcmap::AddressOf(n < plcmap::kCounter32First ? C::CounterValue : C::CounterValue32, n);
    default: return plcmap::AddressOf(C::DataRegister, n);
  }
}

bool IsCounter32(QChar letter, int n) { return letter == u'C' && n >= plcmap::kCounter32First; }

int64_t ImageSize(const Editor& ed) { return static_cast<int64_t>(ed.link.bytPlcImage.size()); }

bool InImage(const Editor& ed, int64_t address, int bytes) {
  return address >= 0 && address + bytes <= ImageSize(ed);
}

// The bytes of a word (4 hex digits) or a double word (8 hex digits, the
// low word first in the image).
void PutWordDigits(Editor& ed, int address, const QString& digits) {
  auto& image = ed.link.bytPlcImage;
  image[size_t(address)] = uint8_t(digits.mid(0, 2).toUInt(nullptr, 16));
  image[size_t(address) + 1] = uint8_t(digits.mid(2, 2).toUInt(nullptr, 16));
}

void PutDWordDigits(Editor& ed, int address, const QString& digits) {
  PutWordDigits(ed, address + 2, digits.left(4));
  PutWordDigits(ed, address, digits.mid(4, 4));
}

bool IsHexText(const QString& text) { return text.startsWith(u'H') || text.startsWith(u'h'); }

QString Digits8(int32_t v) { return QStringLiteral("%1").arg(uint32_t(v), 8, 16, QLatin1Char('0')).toUpper(); }

bool StoreBit(Editor& ed, int address, int bit, QString& text) {
  if (!InImage(ed, address, 1)) return false;
  uint8_t& b = ed.link.bytPlcImage[size_t(address)];
  const uint8_t mask = uint8_t(1u << bit);
  if (text == u"0") {
    b = uint8_t(b & ~mask);
  } else {
    b = uint8_t(b | mask);
    text = QStringLiteral("1");
  }
  return true;
}

bool StoreWord(Editor& ed, int address, QString& text) {
  if (!InImage(ed, address, 2)) return false;
  if (!CheckInt16Text(text)) return false;
  const QString digits = ConstToHex4(text);
  PutWordDigits(ed, address, digits);
  text = IsHexText(text) ? QStringLiteral("H") + digits : QString::number(int16_t(digits.toUInt(nullptr, 16)));
  return true;
}

// A double word whose text passed its check.
bool StoreDWordChecked(Editor& ed, int address, QString& text) {
  if (!InImage(ed, address, 4)) return false;
  const QString digits = ConstToHex8(text);
  PutDWordDigits(ed, address, digits);
  text = IsHexText(text) ? QStringLiteral("H") + digits : QString::number(int32_t(digits.toUInt(nullptr, 16)));
  return true;
}

bool StoreDWord(Editor& ed, int address, QString& text) {
  if (!InImage(ed, address, 4)) return false;
  if (!CheckInt32Text(text)) return false;
  return StoreDWordChecked(ed, address, text);
}

bool StoreReal2(Editor& ed, int address, QString& text) {
  if (IsHexText(text)) return StoreDWord(ed, address, text);
  if (!InImage(ed, address, 4)) return false;
  const int32_t bits = RealNum2to32(text);
  PutDWordDigits(ed, address, Digits8(bits));
  text = SingleBitsText(bits);
  return true;
}

bool StoreReal10(Editor& ed, int address, QString& text) {
  if (IsHexText(text)) return StoreDWord(ed, address, text);
  if (!InImage(ed, address, 4)) return false;
  int32_t pattern = 0;
  if (!text.trimmed().isEmpty()) {
    const std::optional<int32_t> p = Real10TextToLong(text);
    if (!p) {
      // No number, or a mantissa or exponent beyond 16 bits.
      ShowMessage(QStringLiteral("Overflow"), msgbox::Exclamation);
      return false;
    }
    pattern = *p;
  }
  PutDWordDigits(ed, address, Digits8(pattern));
  text = Real10LongToText(pattern);
  return true;
}

}  // namespace

bool HoldAreaIsDPair(const Editor& ed, int n) {
  return n >= 0 && n < kLastD && (Marked(ed.devices.blnUsedD32, n) || Marked(ed.devices.blnAssignD32, n));
}

QString HoldAreaRowMarker(const Editor& ed, const QString& device) {
  QChar letter;
  int n = 0;
  if (!HoldAreaDevice(device, letter, n)) return QString();
  if (IsCounter32(letter, n)) return QStringLiteral("*");
  if (letter != u'D' || !HoldAreaIsDPair(ed, n)) return QString();
  if (Marked(ed.devices.blnUsedDReal, n)) return QStringLiteral("R10");
  if (Marked(ed.devices.blnUsedDKind5, n)) return QStringLiteral("R");
  return QStringLiteral("*");
}

bool HoldAreaDevice(const QString& device, QChar& letter, int& number) {
  if (device.size() < 2) return false;
  letter = device.at(0).toUpper();
  if (letter != u'M' && letter != u'S' && letter != u'T' && letter != u'C' && letter != u'D') return false;
  bool ok = false;
  number = device.mid(1).toInt(&ok);
  if (!ok || number < 0) return false;
  const int limit = letter == u'M' ? 5119 : letter == u'S' ? 999 : letter == u'D' ? kLastD : 255;
  return number <= limit;
}

QString HoldAreaValueText(Editor& ed, QChar letter, int n, int numSys) {
  const bool hex = numSys != kHaDec;
  const auto& image = ed.link.bytPlcImage;
  const int a = DeviceAddress(letter, n);
  auto bit = [&] {
    return InImage(ed, a, 1) && (image[size_t(a)] >> (n % 8) & 1) ? QStringLiteral("1") : QStringLiteral("0");
  };
  switch (letter.unicode()) {
    case u'M': return bit();
    case u'S': return bit();
    case u'T': return GetImageWordText(ed, a, hex);
    case u'C': return IsCounter32(letter, n) ? GetImageDWordText(ed, a, hex) : GetImageWordText(ed, a, hex);
    case u'D': {
      if (!HoldAreaIsDPair(ed, n)) return GetImageWordText(ed, a, hex);
      if (numSys == kHaHex) return GetImageDWordText(ed, a, true);
      if (numSys == kHaReal2) return GetMonCompValReal2(ed, a);
      if (numSys == kHaReal10) return GetImageReal10Text(ed, a);
      if (Marked(ed.devices.blnUsedDReal, n)) return GetImageReal10Text(ed, a);
      if (Marked(ed.devices.blnUsedDKind5, n)) return GetMonCompValReal2(ed, a);
      return GetImageDWordText(ed, a, false);
    }
    default: return QStringLiteral("0");
  }
}

QString HoldAreaRowValueText(Editor& ed, const QString& device, int numSys) {
  QChar letter;
  int n = 0;
  if (!HoldAreaDevice(device, letter, n)) return QStringLiteral("0");
  return HoldAreaValueText(ed, letter, n, numSys);
}

bool HoldAreaStoreText(Editor& ed, const QString& device, QString& text) {
  QChar letter;
  int n = 0;
  if (!HoldAreaDevice(device, letter, n)) return false;
  const int a = DeviceAddress(letter, n);
  switch (letter.unicode()) {
    case u'M': return StoreBit(ed, a, n % 8, text);
    case u'S': return StoreBit(ed, a, n % 8, text);
    case u'T': return StoreWord(ed, a, text);
    case u'C': return IsCounter32(letter, n) ? StoreDWord(ed, a, text) : StoreWord(ed, a, text);
    case u'D': {
      // Stored as the row shows it: a pair row by its real marks, any other
      // row as one word whatever marks it carries.
      if (!HoldAreaIsDPair(ed, n)) return StoreWord(ed, a, text);
      if (Marked(ed.devices.blnUsedDReal, n)) return StoreReal10(ed, a, text);
      if (Marked(ed.devices.blnUsedDKind5, n)) return StoreReal2(ed, a, text);
      return StoreDWord(ed, a, text);
    }
    default: return false;
  }
}

int32_t HoldAreaCellToLong(const QString& text, const QString& marker) {
  if (text.startsWith(u'H')) {
    const QString digits = text.mid(1);
    bool ok = false;
    const uint32_t v = digits.isEmpty() ? 0 : digits.toUInt(&ok, 16);
    if (digits.isEmpty() || !ok) return 0;
    if (digits.size() <= 4) return int16_t(uint16_t(v));
    return int32_t(v);  // 5 or 6 digits stay positive, 7 or 8 read signed
  }
  if (marker == u"R") return RealNum2to32(text);
  if (marker == u"R10") return Real10TextToLong(text).value_or(0);
  const int64_t v = WholeValue(text);
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

QString HoldAreaUndoText(int32_t value, const QString& marker) {
  if (marker == u"R") return SingleBitsText(value);
  if (marker == u"R10") return Real10LongToText(value);
  return QString::number(value);
}

std::vector<HoldAreaRow> HoldAreaRows(Editor& ed, int showType, bool showAll) {
  std::vector<HoldAreaRow> rows;
  DeviceDbState& db = ed.devices;
  ForEachHoldSegment(ed.model, [&](char letter, const CompSegmentDef& def, const DeviceSegment& seg) {
    if (showType != kHaAllTypes && showType != ShowTypeOf(letter)) return;
    const CompTable& table = def.TableIn(db);
    const MarkArray* assign = letter == 'M'   ? &db.blnAssignM
                              : letter == 'S' ? &db.blnAssignS
                              : letter == 'T' ? &db.blnAssignT
                              : letter == 'C' ? &db.blnAssignC
                                              : &db.blnAssignD;
    for (int k = 0; k <= seg.max; ++k) {
      const int n = seg.base + k;
      const bool assigned = Marked(*assign, n) || (letter == 'D' && Marked(db.blnAssignD32, n));
      const typCompInfo* rec = static_cast<size_t>(k) < table.size() ? &table[size_t(k)] : nullptr;
      const bool used = rec && rec->used != 0;
      const bool pair = letter == 'D' && HoldAreaIsDPair(ed, n);
      if (showAll || used || assigned) {
        HoldAreaRow row;
        row.device = QLatin1Char(letter) + QString::number(n);
        if (rec) {
          row.nickname = rec->nickname;
          row.comment = rec->comment;
        }
        row.used = used;
        row.assigned = assigned;
        row.value = HoldAreaValueText(ed, QLatin1Char(letter), n, kHaDec);
        row.marker = HoldAreaRowMarker(ed, row.device);
        rows.push_back(std::move(row));
        if (pair) ++k;  // the high word has no row of its own
      }
    }
  });
  return rows;
}

bool PlanHoldAreaPaste(const QString& text, int t0, int t1, int current, int deviceRows, HoldAreaClipPaste& plan) {
  plan = HoldAreaClipPaste();
  if (text.isEmpty()) return false;
  QStringList pieces = text.split(QStringLiteral("\r\n"));
  pieces.removeLast();  // the piece after the last CR LF is not pasted
  const int lines = int(pieces.size());
  if (lines < 1) return false;
  if (pieces.first().contains(u'\t')) {
    plan.message = 8619;
    return true;
  }
  if (t0 < 1 || t1 < t0) return false;
  if (int64_t(current) + lines > int64_t(deviceRows) + 1) {
    plan.message = 8620;
    return true;
  }
  int n = t1 - t0 + 1;
  if (n > 1 && n % lines != 0) {
    plan.message = 8511;
    return true;
  }
  if (n == 1) n = lines;
  if (int64_t(t0) + n - 1 > deviceRows) {
    plan.message = 8620;
    return true;
  }
  plan.first = t0;
  plan.count = n;
  plan.lines = std::move(pieces);
  return true;
}

namespace {

// One value of a text line, as the image takes it.
struct HoldTextWrite {
  int address = 0;
  int bytes = 0;  // 0 a bit, 2 a word, 4 a double word
  int bit = 0;
  int32_t value = 0;
};

// A whole number of the export: decimal or "H" and hex digits, within the
// signed range of its width (hex digits as the bits of that width).
std::optional<int32_t> WholeText(const QString& text, int bytes) {
  bool ok = false;
  if (IsHexText(text)) {
    const QString digits = text.mid(1);
    if (digits.isEmpty() || digits.size() > 2 * bytes) return std::nullopt;
    const uint32_t v = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return bytes == 2 ? int32_t(int16_t(uint16_t(v))) : int32_t(v);
  }
  const qlonglong v = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  const qlonglong low = bytes == 2 ? -32768 : std::numeric_limits<int32_t>::min();
  const qlonglong high = bytes == 2 ? 32767 : std::numeric_limits<int32_t>::max();
  if (v < low || v > high) return std::nullopt;
  return int32_t(v);
}

// An R10 value without exponent as the export writes it: the mantissa of a
// pair whose exponent is 0.
std::optional<int32_t> Real10MantissaText(const QString& text) {
  if (text.contains(u'.') || text.contains(u'E', Qt::CaseInsensitive)) return std::nullopt;
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return std::nullopt;
  return int32_t(uint16_t(int16_t(v)));
}

// The cells of a line: a TAB after the last cell (an empty sixth cell) is
// no cell of its own.
QStringList LineCells(const QString& line) {
  QStringList cells = line.split(u'\t');
  if (cells.size() == 6 && cells.last().trimmed().isEmpty()) cells.removeLast();
  return cells;
}

// A spreadsheet drops the empty comment cell of a row.
bool IsTableRow(const QStringList& cells) { return cells.size() == 5 || cells.size() == 4; }

// The write of a row of device, nickname, value, marker and comment cells;
// none when a cell cannot be taken.
std::optional<HoldTextWrite> TextLineWrite(const QStringList& cells, QChar letter, int n) {
  const QString value = cells[2].trimmed();
  const QString marker = cells[3].trimmed().toUpper();
  HoldTextWrite w;
  w.address = DeviceAddress(letter, n);
  switch (letter.unicode()) {
    case u'M':
    case u'S':
      if (value != u"0" && value != u"1") return std::nullopt;
      w.bit = n % 8;
      w.value = value == u"1" ? 1 : 0;
      return w;
    case u'T': w.bytes = 2; break;
    case u'C': w.bytes = IsCounter32(letter, n) ? 4 : 2; break;
    default:
      w.bytes = marker.isEmpty() ? 2 : 4;
      if (w.bytes == 4 && n >= kLastD) return std::nullopt;
      break;
  }
  if (!IsHexText(value) && (marker == u"R" || marker == u"R10")) {
    std::optional<int32_t> p = marker == u"R" ? SingleFileTextBits(value) : Real10MantissaText(value);
    if (!p && marker == u"R10") p = Real10TextToLong(value);
    if (!p) return std::nullopt;
    w.value = *p;
    return w;
  }
  const std::optional<int32_t> v = WholeText(value, w.bytes);
  if (!v) return std::nullopt;
  w.value = *v;
  return w;
}

}  // namespace

QString HoldAreaFileValueText(const Editor& ed, const QString& device, const QString& marker, const QString& shown) {
  QChar letter;
  int n = 0;
  if ((marker != u"R" && marker != u"R10") || IsHexText(shown) || !HoldAreaDevice(device, letter, n)) return shown;
  const int a = DeviceAddress(letter, n);
  if (!InImage(ed, a, 4)) return shown;
  const auto& image = ed.link.bytPlcImage;
  const auto word = [&](int at) { return uint32_t(image[size_t(at)]) << 8 | image[size_t(at) + 1]; };
  const int32_t pattern = int32_t(word(a + 2) << 16 | word(a));
  if (marker == u"R") return SingleBitsFileText(pattern);
  return Real10LongToText(pattern);
}

HoldAreaTextResult LoadHoldAreaText(Editor& ed, const QString& text) {
  // A text at all: no control character but TAB and the line ends (a
  // binary file holds them).
  for (const QChar c : text)
    if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') return {};
  // CR LF, LF or CR ends a line; so does CR CR LF, as a text saved twice
  // through a CR LF conversion has it.
  static const QRegularExpression kLineEnd(QStringLiteral("\r*\n|\r"));
  QStringList lines = text.split(kLineEnd);
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  if (lines.isEmpty()) return {};
  // A table of the export whose cells lost their TABs (to commas,
  // semicolons or blanks) still begins a line with a device: it is said
  // so, where any other text is no hold-area file at all.
  static const QRegularExpression kAnySeparator(QStringLiteral("[\t,; ]"));
  const bool namesDevices = std::any_of(lines.begin(), lines.end(), [](const QString& l) {
    QChar letter;
    int n = 0;
    return HoldAreaDevice(l.trimmed().section(kAnySeparator, 0, 0), letter, n);
  });
  std::vector<HoldTextWrite> writes;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int line = int(i + 1);
    if (lines[i].trimmed().isEmpty()) continue;  // a blank line between rows
    const QStringList cells = LineCells(lines[i]);
    if (!IsTableRow(cells)) {
      if (!namesDevices) return {};
      // No TAB at all: the cells are separated by something else.
      return {cells.size() == 1 ? HoldAreaTextLoad::NotTabSeparated : HoldAreaTextLoad::Damaged, line, QString()};
    }
    QChar letter;
    int n = 0;
    const QString device = cells[0].trimmed();
    // The first line is the header, unless it names a device (a file whose
    // header was taken away).
    if (!HoldAreaDevice(device, letter, n)) {
      if (i == 0) continue;
      return {HoldAreaTextLoad::Damaged, line, QString()};
    }
    if (!IsHoldDevice(ed.model, letter, n)) return {HoldAreaTextLoad::NotHoldDevice, line, device.toUpper()};
    const std::optional<HoldTextWrite> w = TextLineWrite(cells, letter, n);
    if (!w || !InImage(ed, w->address, std::max(w->bytes, 1))) return {HoldAreaTextLoad::Damaged, line, QString()};
    writes.push_back(*w);
  }
  auto& image = ed.link.bytPlcImage;
  for (const HoldTextWrite& w : writes) {
    if (w.bytes == 0) {
      uint8_t& b = image[size_t(w.address)];
      b = uint8_t(w.value ? b | (1u << w.bit) : b & ~(1u << w.bit));
    } else if (w.bytes == 2) {
      PutWordDigits(ed, w.address, Digits8(w.value).right(4));
    } else {
      PutDWordDigits(ed, w.address, Digits8(w.value));
    }
  }
  return {HoldAreaTextLoad::Loaded, 0, QString()};
}
