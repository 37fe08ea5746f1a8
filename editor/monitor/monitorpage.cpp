/*
 * Keeps the pages of a device monitor: each row names a PLC device, and its address in the PLC
 * image ties the other steps together. Setting or pasting a device marks the bytes it covers in
 * ed.monitor.intNeedToComm; ReadPageBlocks fetches the marked bytes into the image, and
 * DecodePageRows then turns image bytes into values and text. Typed values go the other way,
 * through hex digits in image byte order to the link. Force marks live in the rows and show as a
 * leading blank before the digit. Pages are also saved and loaded as a tagged binary file, and
 * rows and tabs can be cut, copied and inserted. Rows count from 1 throughout, while page slots
 * count from 0.
 */
#include "editor/monitor/monitorpage.h"

#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "editor/comm/commstate.h"
#include "editor/comm/ops.h"
#include "editor/comm/opsstate.h"
#include "editor/comm/plcimage.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "protocol/hexformat.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/nickname.h"
#include "editor/instructions/tokentests.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/valuetext.h"
#include "platform/ansicodec.h"
#include "protocol/plcimagemap.h"

namespace {

// Eight characters with the trailing blank, which belongs to the tag: loading compares all eight.
constexpr char kMonPageTag[] = "Area_MP ";
// Longest stretch of the image one read may cover, counted from its first marked byte.
constexpr int kMaxRunBytes = 26;

bool IsBitDevice(const QString& type) {
  return type == u"X" || type == u"Y" || type == u"M" || type == u"S";
}

void AppendLe16(QByteArray& out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out.append(static_cast<char>(u & 0xFF));
  out.append(static_cast<char>(u >> 8));
}

// Does no bounds check, so the caller must have made sure that two bytes exist at pos.
int16_t Le16At(const QByteArray& b, qsizetype pos) { return qFromLittleEndian<int16_t>(b.constData() + pos); }

// The word (byte hi, byte lo) of the image as a signed value.
int16_t WordOf(const Editor& ed, int hi, int lo) {
  // The caller chooses the byte order: registers keep the high byte at the lower address, bit
  // devices the low byte.
  return static_cast<int16_t>((ImageByte(ed, hi) << 8) | ImageByte(ed, lo));
}

}  // namespace

// Only the type decides. A cut row keeps its old number, size and format, so those must not be
// used to tell whether a row is in use.
bool IsEmptyRow(const typMonPageRow& row) {
  return row.strCompType.isEmpty() || row.strCompType[0] == u' ' || row.strCompType[0] == QChar(0);
}

// Resets the names and the devices only; tabCount, the in-use flags and the sizes and formats of
// the rows stay as they are.
void InitPages(MonitorPages& pages) {
  for (int i = 0; i < pages.tabCount && i < kMonPageSlots; ++i) {
    typMonPage& p = pages.udtMonPages[size_t(i)];
    p.strPageName = QStringLiteral("Page ") + QString::number(i + 1);
    for (int r = 1; r <= kMonPageRows; ++r) {
      p.udtRows[size_t(r)].strCompType.clear();
      p.udtRows[size_t(r)].strCompText.clear();
    }
  }
}

typMonPage NewMonitorPage() {
  typMonPage p;
  p.blnPageInUse = true;
  p.strPageName = QStringLiteral("New");
  p.intRowCount = kMonPageRows;
  for (int r = 1; r <= kMonPageRows; ++r) {
    typMonPageRow& row = p.udtRows[size_t(r)];
    row.strSize = QStringLiteral("W");
    row.strFormat = QStringLiteral("D");
  }
  return p;
}

// The address depends on the size as well as the device: a T or C row with size b points at its
// contact bit, with another size at its value. Callers therefore have to set strSize before
// asking.
int RowImageAddress(const typMonPageRow& row) {
  using plcmap::AddressOf;
  using C = plcmap::DeviceClass;
  const int n = row.intCompNum;
  const QString& t = row.strCompType;
  const bool special = n >= plcmap::kSpecialFirst;
  if (t == u"X") return AddressOf(C::Input, n);
  if (t == u"Y") return AddressOf(C::Output, n);
  if (t == u"M") return AddressOf(special ? C::SpecialRelay : C::Relay, n);
  if (t == u"S") return AddressOf(C::Step, n);
  if (t == u"T") return AddressOf(row.strSize == u"b" ? C::TimerContact : C::TimerValue, n);
  if (t == u"C") {
    // The number alone picks between the 16-bit and 32-bit counter areas, so a W row on a 32-bit
    // counter still gets an address in the 32-bit area. A size other than b, W or L gives 0.
    if (row.strSize == u"b") return AddressOf(C::CounterContact, n);
    if (row.strSize == u"W" || row.strSize == u"L")
      return AddressOf(n < plcmap::kCounter32First ? C::CounterValue : C::CounterValue32, n);
    return 0;
  }
  if (t == u"D") return AddressOf(special ? C::SpecialRegister : C::DataRegister, n);
  // No device: the first byte behind the bit areas.
  return plcmap::kBitAreas.End();
}

// Sizes other than W and L, an empty one included, count as one byte, which is what a bit row
// needs to have its bit read.
int SizeByteCount(const QString& size) {
  if (size == u"W") return 2;
  if (size == u"L") return 4;
  return 1;
}

QString Bin16Text(int16_t v) {
  // The unsigned cast gives the two's complement pattern instead of a minus sign: 5 becomes
  // B0000000000000101 and -1 becomes B with sixteen ones.
  return QStringLiteral("B") + QString::number(static_cast<uint16_t>(v), 2).rightJustified(16, u'0');
}

QString Bin32Text(int32_t v) {
  return QStringLiteral("B") + QString::number(static_cast<uint32_t>(v), 2).rightJustified(32, u'0');
}

namespace {

// A row that reaches past the image (D8191 as 32-bit): the last register has
// no high word, so the row has no value to show.
bool PassesImageEnd(const typMonPageRow& row) {
  return !IsEmptyRow(row) && RowImageAddress(row) + SizeByteCount(row.strSize) > kPlcImageBytes;
}

}  // namespace

// The pair of size and format selects the text, and the case of the letters matters: B is binary
// and b a single bit, while R and r read lngValue as two different real number forms. A pair not
// listed falls back to 16-bit binary of intValue.
void FormatRowValue(typMonPageRow& row) {
  if (PassesImageEnd(row)) {
    row.strValue.clear();
    return;
  }
  const QString& z = row.strSize;
  const QString& f = row.strFormat;
  if (z == u"W" && f == u"D") row.strValue = QString::number(row.intValue);
  else if (z == u"W" && f == u"H") row.strValue = QStringLiteral("H") + Hex4OfInt(row.intValue);
  else if (z == u"W" && f == u"B") row.strValue = Bin16Text(row.intValue);
  else if (z == u"L" && f == u"D") row.strValue = QString::number(row.lngValue);
  else if (z == u"L" && f == u"H") row.strValue = QStringLiteral("H") + Hex8OfLong(row.lngValue);
  else if (z == u"L" && f == u"B") row.strValue = Bin32Text(row.lngValue);
  else if (z == u"b" && f == u"b") {
    const QString digit = (row.intValue & 1) ? QStringLiteral("1") : QStringLiteral("0");
    // The leading blank is how a forced bit is told apart in the text; SetRowForceMark builds the
    // same form.
    row.strValue = row.force == ForceAction::None ? digit : QStringLiteral(" ") + digit;
  } else if (z == u"L" && f == u"R") row.strValue = Real2PatternText(static_cast<uint32_t>(row.lngValue));
  else if (z == u"L" && f == u"r") row.strValue = Real10LongToText(row.lngValue);
  else row.strValue = Bin16Text(row.intValue);
}

// Works from the image only and starts no communication, so the bytes must have been read before.
// Size b or W updates intValue, L updates lngValue; the other field keeps its older value.
void DecodeRow(const Editor& ed, typMonPageRow& row) {
  if (IsEmptyRow(row)) return;
  const int a = RowImageAddress(row);
  // Must come before the bytes are fetched, since the last ones would lie outside the image.
  if (PassesImageEnd(row)) {
    row.intValue = 0;
    row.lngValue = 0;
    row.strValue.clear();
    return;
  }
  const bool bitDevice = IsBitDevice(row.strCompType);
  if (row.strSize == u"b") {
    // The bit within the byte is the number modulo 8: number 15, shown as X17, tests mask 0x80.
    const bool on = (ImageByte(ed, a) & (1 << (row.intCompNum % 8))) != 0;
    row.intValue = on ? 1 : 0;
  } else if (row.strSize == u"W") {
    // With bytes 12 34 (hex) at a and a + 1, a bit device gives 3412 and a register 1234.
    row.intValue = bitDevice ? WordOf(ed, a + 1, a) : WordOf(ed, a, a + 1);
  } else if (row.strSize == u"L") {
    // Both kinds hold the low word first and differ only inside the words. The value 12345678
    // (hex) lies as 78 56 34 12 for a bit device and as 56 78 12 34 for a register. The unsigned
    // casts keep a low word with its top bit set from spreading ones into the high word when the
    // two are joined.
    const uint16_t hi = static_cast<uint16_t>(bitDevice ? WordOf(ed, a + 3, a + 2) : WordOf(ed, a + 2, a + 3));
    const uint16_t lo = static_cast<uint16_t>(bitDevice ? WordOf(ed, a + 1, a) : WordOf(ed, a, a + 1));
    row.lngValue = static_cast<int32_t>((uint32_t(hi) << 16) | lo);
  }
  FormatRowValue(row);
}

void DecodePageRows(const Editor& ed, typMonPage& page) {
  for (int r = 1; r <= kMonPageRows; ++r) DecodeRow(ed, page.udtRows[size_t(r)]);
}

// Writes the tag, the page count, then for each page in use a name length, the name, a row count
// and the rows. Field order and widths must match the offsets used by ReadFileRow and
// LoadMonitorPageBytes.
QByteArray MonitorPageFileBytes(const MonitorPages& pages) {
  const ansi::CodePage cp = ansi::Current();
  QByteArray out(kMonPageTag, 8);
  // The count stands before the pages, so it is found in a pass of its own with the same tests as
  // the writing loop. With no page in use the file is the header alone, which loading accepts as
  // empty.
  int16_t count = 0;
  for (int i = 0; i < pages.tabCount && i < kMonPageSlots; ++i)
    if (pages.udtMonPages[size_t(i)].blnPageInUse) ++count;
  AppendLe16(out, count);
  for (int i = 0; i < pages.tabCount && i < kMonPageSlots; ++i) {
    const typMonPage& p = pages.udtMonPages[size_t(i)];
    if (!p.blnPageInUse) continue;
    AppendLe16(out, kMonPageNameBytes);
    out += ansi::FixedField(p.strPageName, kMonPageNameBytes, cp);
    // Empty rows are written too, so the position of a row in the file is its position on the
    // page.
    AppendLe16(out, kMonPageRows);
    for (int r = 1; r <= kMonPageRows; ++r) {
      const typMonPageRow& row = p.udtRows[size_t(r)];
      // A device text never set is written as zero bytes, as it stands.
      out += row.strCompText.isEmpty() ? QByteArray(6, '\0') : ansi::FixedField(row.strCompText, 6, cp);
      out += ansi::FixedField(row.strSize, 1, cp);
      out += ansi::FixedField(row.strFormat, 1, cp);
      out += ansi::FixedField(row.strNickname, 16, cp);
    }
  }
  return out;
}

namespace {

// A row as the file holds it, checked.
struct FileRow {
  // letter and number mean something only when empty is false; the other fields are filled for
  // empty rows too.
  QString text, size, format, nickname;
  QChar letter;
  int16_t number = 0;
  bool empty = true;
};

// Reads the row at pos: device text at offset 0, size at 6, format at 7, nickname from 8. The
// caller must have checked that the whole row lies within b. Returns false with the reason in why;
// a blank device is a valid empty row.
bool ReadFileRow(const QByteArray& b, qsizetype pos, FileRow& row, QString& why) {
  const ansi::CodePage cp = ansi::Current();
  const QByteArray text = b.mid(pos, 6);
  row.size = QString::fromLatin1(b.mid(pos + 6, 1));
  row.format = QString::fromLatin1(b.mid(pos + 7, 1));
  row.nickname = ansi::Decode(b.mid(pos + 8, 16), cp);
  QByteArray bare = text;
  // Zero bytes are turned into blanks so that a device field written as six zeros counts as empty
  // and padding does not reach ParseComponent.
  bare.replace('\0', ' ');
  row.text = QString::fromLatin1(text);
  if (bare.trimmed().isEmpty()) return true;
  row.empty = false;
  if (!ParseComponent(QString::fromLatin1(bare.trimmed()), row.letter, row.number) ||
      !QStringLiteral("XYMSTCD").contains(row.letter) || row.number < 0) {
    why = QStringLiteral("device ") + QString::fromLatin1(bare.trimmed());
    return false;
  }
  if (row.size != u"b" && row.size != u"W" && row.size != u"L") {
    why = QStringLiteral("size of ") + QString::fromLatin1(bare.trimmed());
    return false;
  }
  // A throwaway row lets RowImageAddress do the check, with the size included because T and C need
  // it.
  typMonPageRow probe;
  probe.strCompType = QString(row.letter);
  probe.intCompNum = row.number;
  probe.strSize = row.size;
  const int a = RowImageAddress(probe);
  // A row whose width passes the end of the image (D8191 as 32-bit) is
  // taken as the window lets the user set it: the bytes past the end are
  // neither read nor shown.
  if (a < 0 || a >= kPlcImageBytes) {
    why = QStringLiteral("address of ") + QString::fromLatin1(bare.trimmed());
    return false;
  }
  return true;
}

}  // namespace

// Parses the whole file into blocks first, so WrongTag and Damaged leave pages untouched, whereas
// Empty resets them through InitPages. detail is filled only for Damaged. Loading sets no marks
// for communication; MarkPageNeedToComm does that for a page.
MonPageLoad LoadMonitorPageBytes(const Editor& ed, MonitorPages& pages, const QByteArray& bytes, QString* detail) {
  QString why;
  auto damaged = [&](const QString& w) {
    if (detail) *detail = w;
    return MonPageLoad::Damaged;
  };
  if (bytes.isEmpty()) {
    InitPages(pages);
    return MonPageLoad::Empty;
  }
  if (bytes.size() < 8 || bytes.left(8) != QByteArray(kMonPageTag, 8)) return MonPageLoad::WrongTag;
  if (bytes.size() < kMonPageHeaderBytes) return damaged(QStringLiteral("page count"));
  const int count = Le16At(bytes, 8);
  // No page in use when it was saved: the default pages, as for an empty file.
  if (count == 0 && bytes.size() == kMonPageHeaderBytes) {
    InitPages(pages);
    return MonPageLoad::Empty;
  }
  if (count < 1 || count > kMonPageSlots) return damaged(QStringLiteral("page count ") + QString::number(count));
  // Everything is checked before the store is touched.
  struct Block {
    QString name;
    QList<FileRow> rows;
  };
  QList<Block> blocks;
  qsizetype pos = kMonPageHeaderBytes;
  for (int b = 0; b < count; ++b) {
    // The head of a page is 36 bytes: a length word that is skipped, the name from offset 2 and
    // the row count at offset 34.
    if (pos + 36 > bytes.size()) return damaged(QStringLiteral("length"));
    Block blk;
    blk.name = ansi::Decode(bytes.mid(pos + 2, kMonPageNameBytes), ansi::Current());
    const int rows = Le16At(bytes, pos + 34);
    if (rows < 0 || rows > kMonPageRows) return damaged(QStringLiteral("row count ") + QString::number(rows));
    pos += 36;
    // Checked before the loop because ReadFileRow takes fixed offsets without testing the length.
    if (pos + qsizetype(rows) * kMonPageRowBytes > bytes.size()) return damaged(QStringLiteral("length"));
    for (int r = 0; r < rows; ++r, pos += kMonPageRowBytes) {
      FileRow row;
      if (!ReadFileRow(bytes, pos, row, why)) return damaged(why);
      blk.rows << row;
    }
    blocks << blk;
  }
  pages.tabCount = count;
  for (int b = 0; b < count; ++b) {
    typMonPage& p = pages.udtMonPages[size_t(b)];
    p.blnPageInUse = true;
    p.strPageName = blocks[b].name;
    // The block's rows count from 0 and the page's from 1, hence the r - 1.
    for (int r = 1; r <= blocks[b].rows.size(); ++r) {
      const FileRow& f = blocks[b].rows[r - 1];
      typMonPageRow& row = p.udtRows[size_t(r)];
      row.strCompText = f.text;
      row.strCompType = f.empty ? QString() : QString(f.letter);
      row.intCompNum = f.empty ? int16_t(0) : f.number;
      row.strSize = f.size;
      row.strFormat = f.format;
      row.strNickname = f.nickname;
      // Gives the row a value from the image as it stands now, before any new read.
      DecodeRow(ed, row);
    }
  }
  // The tab selected before may not exist in the loaded file; the first one is taken then.
  if (pages.currentTab >= count) pages.currentTab = 0;
  return MonPageLoad::Loaded;
}

// Swaps the ending for .MP whatever its case, so LINE1.plc gives LINE1.MP. A name without that
// ending, or an empty one, gives an empty string.
QString DefaultMonitorPageFile(const QString& projectFile) {
  if (projectFile.size() >= 4 && projectFile.right(4).compare(QStringLiteral(".PLC"), Qt::CaseInsensitive) == 0)
    return projectFile.left(projectFile.size() - 4) + QStringLiteral(".MP");
  return QString();
}

// Flag -1 asks for the row's bytes to be read and 0 withdraws that. The range comes from the row's
// present device and size, so old marks have to be withdrawn before the row is changed.
void MarkRowNeedToComm(Editor& ed, const typMonPageRow& row, int16_t flag) {
  if (IsEmptyRow(row)) return;
  const int a = RowImageAddress(row);
  const int n = SizeByteCount(row.strSize);
  auto& marks = ed.monitor.intNeedToComm;
  for (int i = a; i < a + n; ++i)
    if (i >= 0 && i < int(marks.size())) marks[size_t(i)] = flag;
}

void MarkPageNeedToComm(Editor& ed, const typMonPage& page) {
  for (int r = 1; r <= kMonPageRows; ++r) MarkRowNeedToComm(ed, page.udtRows[size_t(r)], -1);
}

// Gathers marked bytes into reads of at most kMaxRunBytes. For the force area the same marks serve
// again: mark i stands for byte i of the force bitmap, so base is added only to the address read.
// Returns false when a read fails or a stop was requested, and earlier runs are then already in
// the image.
bool ReadPageBlocks(Editor& ed, bool forceArea) {
  MonitorState& m = ed.monitor;
  const int end = forceArea ? plcmap::kForceBitmap.bytes : kPlcImageBytes;
  const int base = forceArea ? plcmap::kForceBitmap.first : 0;
  auto read = [&](int s, int l) {
    int16_t count = static_cast<int16_t>(l - s + 1);
    const bool ok = ReadPlcBytes(ed, ed.link.bytPlcImage, static_cast<int16_t>(base + s), count);
    if (!ok) return false;
    // The stop request is looked at after each successful read and cleared here, so it ends one
    // pass and does not block the next.
    if (m.blnStopMonitorPage) {
      m.blnStopMonitorPage = false;
      return false;
    }
    return true;
  };
  int s = -1, l = -1;
  // A run starts at a marked byte s, and l follows the last marked byte, so gaps between them are
  // read along. With marks at 10, 12 and 40, the run from 10 closes at i = 35 and reads 10 to 12;
  // 40 opens a new run.
  for (int i = 0; i < end; ++i) {
    const bool marked = m.intNeedToComm[size_t(i)] != 0;
    if (s < 0) {
      if (marked) s = l = i;
      else continue;
    } else if (marked) {
      l = i;
    }
    if (i == s + kMaxRunBytes - 1) {
      if (!read(s, l)) return false;
      s = l = -1;
    }
  }
  // A run still open at the end of the area has not been read by the loop.
  if (s >= 0 && !read(s, l)) return false;
  return true;
}

// Needs both the force bitmap and the device bytes in the image. The bitmap only tells that a bit
// is forced; whether it is On or Off is taken from the device's own bit.
void UpdatePageForceMarks(const Editor& ed, typMonPage& page) {
  for (int r = 1; r <= kMonPageRows; ++r) {
    typMonPageRow& row = page.udtRows[size_t(r)];
    if (IsEmptyRow(row)) continue;
    const int a = RowImageAddress(row);
    // Addresses beyond the size of the bitmap have no force bit, so those rows keep their force
    // field.
    if (a >= plcmap::kForceBitmap.bytes) continue;
    const int mask = 1 << (row.intCompNum % 8);
    if ((ImageByte(ed, plcmap::ForceByteOf(a)) & mask) == 0) row.force = ForceAction::None;
    else row.force = (ImageByte(ed, a) & mask) ? ForceAction::On : ForceAction::Off;
  }
}

// Turns typed text into hex digits in the byte order of the image, the reverse of DecodeRow. An
// empty result means refused: an empty row, a bit row, or text that does not fit the size and
// format.
QByteArray RowWriteHex(Editor& ed, const typMonPageRow& row, const QString& text) {
  if (IsEmptyRow(row)) return QByteArray();
  QString t = text.toUpper();
  const bool bitDevice = IsBitDevice(row.strCompType);
  QString h;
  if (row.strSize == u"W") {
    if (!CheckInt16Text(t)) return QByteArray();
    h = ConstToHex4(t);
    // Swaps the two bytes for a bit device: 1234 becomes 3412.
    if (bitDevice) h = h.mid(2, 2) + h.left(2);
    return h.toLatin1();
  }
  if (row.strSize != u"L") return QByteArray();
  if (row.strFormat == u"R") {
    const auto v = RealNum2to32(ed, t);
    if (!v) return QByteArray();
    h = Hex8OfLong(*v);
  } else if (row.strFormat == u"r") {
    const auto v = Real10TextToLong(t);
    if (!v) return QByteArray();
    h = Hex8OfLong(*v);
  } else {
    if (!CheckInt32Text(t)) return QByteArray();
    h = ConstToHex8(t);
  }
  // For 12345678 a bit device gets 78563412, all bytes reversed, and a register 56781234, only the
  // words swapped.
  if (bitDevice) h = h.mid(6, 2) + h.mid(4, 2) + h.mid(2, 2) + h.left(2);
  else h = h.mid(4, 4) + h.left(4);
  return h.toLatin1();
}

// The range and the text are checked before the port is used, so refused input sends nothing.
// False covers refused input, a missing port and a failed write alike.
bool WriteRowValue(Editor& ed, const typMonPageRow& row, const QString& text) {
  if (IsEmptyRow(row) || !WriteFitsImage(RowImageAddress(row), SizeByteCount(row.strSize))) return false;
  const QByteArray h = RowWriteHex(ed, row, text);
  if (h.isEmpty()) return false;
  LinkPort* port = ed.comm.ops.objCommPort;
  if (!port) return false;
  return WritePlcBytes(ed, *port, ed.link.strStNo, static_cast<int16_t>(RowImageAddress(row)), h,
                       static_cast<int16_t>(SizeByteCount(row.strSize)));
}

// The writable tables are indexed from 9000, so only numbers 9000 to 9255 are looked up; other
// devices are not treated as read-only.
bool IsReadOnlySpecialRow(const Editor& ed, const typMonPageRow& row) {
  const int k = row.intCompNum - 9000;
  if (k < 0 || k > 255) return false;
  if (row.strCompType == u"M") return !ed.model.blnSpecialMWritable[size_t(k)];
  if (row.strCompType == u"D") return !ed.model.blnSpecialDWritable[size_t(k)];
  return false;
}

// Counters from 200 up hold 32 bits. A D register gets L only when the device tables mark it as
// used in 32-bit form, with special registers looked up from 9000 in a table of their own.
QString DefaultRowSize(const Editor& ed, QChar letter, int n) {
  const DeviceDbState& d = ed.devices;
  if (letter == u'X' || letter == u'Y' || letter == u'M' || letter == u'S') return QStringLiteral("b");
  if (letter == u'C') return n >= 200 ? QStringLiteral("L") : QStringLiteral("W");
  if (letter == u'D') {
    if (n >= 0 && n < 8192 && d.blnUsedD32[size_t(n)]) return QStringLiteral("L");
    if (n >= 9000 && n - 9000 < int(d.blnUsedDSpecial32.size()) && d.blnUsedDSpecial32[size_t(n - 9000)])
      return QStringLiteral("L");
  }
  return QStringLiteral("W");
}

QString DefaultRowFormat(const Editor& ed, QChar letter, int n, const QString& size) {
  if (size == u"b") return QStringLiteral("b");
  if (letter == u'D' && n >= 0 && n < 8192 && size == u"L") {
    // When both marks are set for a register, r wins over R.
    if (ed.devices.blnUsedDReal[size_t(n)]) return QStringLiteral("r");
    if (ed.devices.blnUsedDKind5[size_t(n)]) return QStringLiteral("R");
  }
  return QStringLiteral("D");
}

// X and Y numbers are written in octal: number 15 becomes X17, but M15 for a relay.
QString FormatDeviceText(QChar letter, int n) {
  const bool octal = letter == u'X' || letter == u'Y';
  return QString(letter) + QString::number(n, octal ? 8 : 10);
}

// Takes a plain device (M100) or a group (K4M0), whose device letter is the third character. A
// refused device leaves the row as it was, though the page is already flagged as in use.
bool SetRowDevice(Editor& ed, typMonPage& page, int r, const QString& t) {
  page.blnPageInUse = true;
  if (t.isEmpty() || r < 1 || r > kMonPageRows) return false;
  const bool group = t.size() >= 3 && QStringLiteral("XYMS").contains(t[2]);
  const QString p = group ? t.mid(2) : t;
  const QChar letter = p[0];
  if (!QStringLiteral("XYMSTCD").contains(letter)) {
    ShowMessage(GetResText(kTextNotMonitorDevice), 48, QString());
    return false;
  }
  const double value = TokenNumber(p);
  // The range is checked on the 64-bit value, before the number is narrowed to int and later to 16
  // bits.
  if (!CheckDeviceRange(ed, QString(letter), static_cast<int64_t>(value))) return false;
  const int n = static_cast<int>(value);
  typMonPageRow& row = page.udtRows[size_t(r)];
  // The old bytes are released while the row still names the old device, and the new ones are
  // marked at the end. In the other order, bytes shared by both devices would lose their mark.
  if (!IsEmptyRow(row)) MarkRowNeedToComm(ed, row, 0);
  QString size;
  // The group digit counts only when the number is a multiple of 8, so that the word begins on a
  // byte: K4M8 gives W and K8M0 gives L, but K4M3 gets the default size b. Another digit keeps the
  // row's previous size.
  if (t.startsWith(u'K') && group && n % 8 == 0) {
    const QChar m = t[1];
    if (m == u'1' || m == u'2' || m == u'4') size = QStringLiteral("W");
    else if (m == u'8') size = QStringLiteral("L");
    else size = row.strSize;
  } else {
    size = DefaultRowSize(ed, letter, n);
  }
  row.strCompText = FormatDeviceText(letter, n).left(6);
  row.strCompType = QString(letter);
  row.intCompNum = static_cast<int16_t>(n);
  // Cut by bytes, not characters, to the width the nickname has in the file.
  row.strNickname = ansi::LeftBytes(GetDeviceNickname(ed, p), 16);
  row.intValue = 0;
  row.lngValue = 0;
  row.strSize = size;
  row.strFormat = size == u"b" ? QStringLiteral("b") : DefaultRowFormat(ed, letter, n, size);
  row.strValue = QStringLiteral("0");
  MarkRowNeedToComm(ed, row, -1);
  return true;
}

// Accepts a range such as X0-X7, filling rows downwards from r, or a single device. A range longer
// than the page stops at the last row and still counts as ok. If a device is refused midway, ok
// stays false while the rows already set remain and are counted in rowsFilled.
DeviceEntryResult EnterDeviceText(Editor& ed, typMonPage& page, int r, const QString& text) {
  DeviceEntryResult res;
  const QString t = text.toUpper();
  const QStringList parts = t.split(u'-');
  if (parts.size() == 2 && IsDeviceToken(parts[0]) && IsDeviceToken(parts[1])) {
    const QChar letter = parts[0][0];
    const int b = DeviceNumberOf(parts[0]);
    const int e = DeviceNumberOf(parts[1]);
    if (e < b) return res;
    // Stepping the number and formatting it again keeps X and Y octal: X7 is followed by X10.
    for (int n = b; n <= e && r <= kMonPageRows; ++n, ++r) {
      if (!SetRowDevice(ed, page, r, FormatDeviceText(letter, n))) return res;
      ++res.rowsFilled;
      res.lastRow = r;
    }
    res.ok = true;
    return res;
  }
  // A list item: the device before its first double blank.
  const qsizetype cut = t.indexOf(QStringLiteral("  "));
  const QString device = cut < 0 ? t : t.left(cut);
  if (!SetRowDevice(ed, page, r, device)) return res;
  res.ok = true;
  res.rowsFilled = 1;
  res.lastRow = r;
  return res;
}

void ApplyRowNumberSystem(Editor& ed, typMonPage& page, int first, int last, const QString& format,
                          const QString& size) {
  for (int r = std::max(first, 1); r <= std::min(last, kMonPageRows); ++r) {
    typMonPageRow& row = page.udtRows[size_t(r)];
    // A register has no bit address, so a D row keeps its size and format when b is chosen.
    if (!(row.strCompType == u"D" && format == u"b")) {
      row.strSize = size;
      row.strFormat = format;
    }
    // Rebuilds the text from the values the row already holds; a row changed from W to L shows its
    // stored lngValue until the next decode.
    FormatRowValue(row);
    MarkRowNeedToComm(ed, row, -1);
  }
}

void CopyPageRows(Editor& ed, typMonPage& page, int first, int last, bool cut, QList<typMonPageRow>& clip) {
  clip.clear();
  for (int r = std::max(first, 1); r <= std::min(last, kMonPageRows); ++r) {
    typMonPageRow& row = page.udtRows[size_t(r)];
    clip << row;
    if (!cut) continue;
    // Has to come before the type is cleared, because MarkRowNeedToComm skips empty rows and the
    // marks would stay.
    MarkRowNeedToComm(ed, row, 0);
    row.strCompType.clear();
    row.strCompText.clear();
  }
}

// Empty rows in the clip overwrite their targets as well, and rows that would fall outside the
// page are dropped.
void PastePageRows(Editor& ed, typMonPage& page, int t, const QList<typMonPageRow>& clip) {
  for (int i = 0; i < clip.size(); ++i) {
    const int r = t + i;
    if (r < 1 || r > kMonPageRows) continue;
    MarkRowNeedToComm(ed, page.udtRows[size_t(r)], 0);
    page.udtRows[size_t(r)] = clip[i];
    MarkRowNeedToComm(ed, page.udtRows[size_t(r)], -1);
  }
}

// Changes only what the row shows; the force itself is not sent from here.
void SetRowForceMark(typMonPageRow& row, ForceAction action) {
  const QString digit = (row.intValue & 1) ? QStringLiteral("1") : QStringLiteral("0");
  if (action == ForceAction::Release || action == ForceAction::None) {
    row.force = ForceAction::None;
    row.strValue = digit;
  } else {
    row.force = action;
    row.strValue = QStringLiteral(" ") + digit;
  }
}

// Picks rows by size b. With disabled set, a row is marked as forced to the value it holds;
// otherwise its mark is removed. The text is left for the next formatting.
void MarkPageBitRows(typMonPage& page, bool disabled) {
  for (int r = 1; r <= kMonPageRows; ++r) {
    typMonPageRow& row = page.udtRows[size_t(r)];
    if (row.strSize != u"b") continue;
    row.force = !disabled ? ForceAction::None : row.intValue != 0 ? ForceAction::On : ForceAction::Off;
  }
}

void ClearForceMarks(typMonPage& page) {
  for (int r = 1; r <= kMonPageRows; ++r) {
    typMonPageRow& row = page.udtRows[size_t(r)];
    // Without this skip, rows showing words or reals would have their text replaced by a single
    // digit.
    if (row.force == ForceAction::None) continue;
    row.force = ForceAction::None;
    row.strValue = (row.intValue & 1) ? QStringLiteral("1") : QStringLiteral("0");
  }
}

// Puts a copy of clip, or a new blank page when clip is null, at the current tab and moves that
// tab and those after it up by one: A B C with B current becomes A, new, B, C. Returns false when
// the tabs are full.
bool InsertPageTab(MonitorPages& pages, const typMonPage* clip) {
  if (pages.tabCount >= kMonPageMaxTabs) return false;
  const int t = std::clamp(pages.currentTab, 0, pages.tabCount);
  pages.blnPageChanged = true;
  ++pages.tabCount;
  // Runs from the top down so that a page is copied before its slot is overwritten.
  for (int c = kMonPageMaxTabs - 1; c > t; --c) pages.udtMonPages[size_t(c)] = pages.udtMonPages[size_t(c - 1)];
  pages.udtMonPages[size_t(t)] = clip ? *clip : NewMonitorPage();
  pages.currentTab = t;
  return true;
}

// The page is copied to clip even when it is the only tab, which is then kept. currentTab must be
// a valid slot on entry. Cutting B from A B C leaves A C with C current; cutting the last tab
// selects the one before it.
void CutPageTab(MonitorPages& pages, typMonPage& clip) {
  const int t = pages.currentTab;
  const int n = pages.tabCount;
  clip = pages.udtMonPages[size_t(t)];
  if (n <= 1) return;
  pages.blnPageChanged = true;
  for (int i = t; i <= n - 2; ++i) pages.udtMonPages[size_t(i)] = pages.udtMonPages[size_t(i + 1)];
  // The slot freed at the end still holds a copy of the last page, so only the flag takes it out
  // of use.
  pages.udtMonPages[size_t(n - 1)].blnPageInUse = false;
  pages.tabCount = n - 1;
  if (pages.currentTab >= pages.tabCount) pages.currentTab = pages.tabCount - 1;
}

QStringList DevicePickerItems(const Editor& ed) {
  QStringList out;
  const DeviceDbState& d = ed.devices;
  // number is what the item shows, index the place in the hand-assigned marks; they differ for
  // special devices. A device is listed when it is used or assigned by hand.
  const auto offer = [&](QChar letter, int number, const typCompInfo* rec, const MarkArray& assigned, int index) {
    const bool used = rec && rec->used != 0;
    const bool byHand = index >= 0 && size_t(index) < assigned.size() && assigned[size_t(index)];
    if (!used && !byHand) return;
    const bool octal = letter == u'X' || letter == u'Y';
    out << QString(letter) + QString::number(number, octal ? 8 : 10) + QStringLiteral("  ") + (rec ? rec->nickname : QString());
  };
  for (int n = 0; n <= ed.model.intMaxX && size_t(n) < d.udtCompX.size(); ++n)
    offer(u'X', n, &d.udtCompX[size_t(n)], d.blnAssignX, n);
  for (int n = 0; n <= ed.model.intMaxY && size_t(n) < d.udtCompY.size(); ++n)
    offer(u'Y', n, &d.udtCompY[size_t(n)], d.blnAssignY, n);
  for (const CompSegmentDef& seg : kCompSegments) {
    const QChar letter = seg.Letter();
    if (letter == u'S' && seg.index == 2 && ed.model.lngPlcType == 21) continue;
    const DeviceSegment range = seg.In(ed.model);
    if (!range.Exists()) continue;
    const CompTable& table = seg.TableIn(d);
    const MarkArray* assigned = nullptr;
    switch (letter.unicode()) {
      case 'M': assigned = seg.IsSpecial() ? &d.blnAssignMS : &d.blnAssignM; break;
      case 'S': assigned = &d.blnAssignS; break;
      case 'T': assigned = &d.blnAssignT; break;
      case 'C': assigned = &d.blnAssignC; break;
      default: assigned = seg.IsSpecial() ? &d.blnAssignDS : &d.blnAssignD; break;
    }
    for (int off = 0; off <= range.max; ++off) {
      const int n = range.base + off;
      // The table may be shorter than the model's range; a device without a record can still be
      // listed by its hand mark, with no nickname.
      const typCompInfo* rec = size_t(off) < table.size() ? &table[size_t(off)] : nullptr;
      // The marks of special devices count from 9000, so M9005 is looked up at 5.
      offer(letter, n, rec, *assigned, seg.IsSpecial() ? n - 9000 : n);
    }
  }
  return out;
}

// Undoes the form built by DevicePickerItems, where two blanks part device and nickname: "M0
// START" gives M0.
QString DevicePickerDevice(const QString& item) {
  const qsizetype at = item.indexOf(QStringLiteral("  "));
  return (at < 0 ? item : item.left(at)).trimmed();
}
