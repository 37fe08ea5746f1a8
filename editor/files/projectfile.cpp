/*
 * Converts between the editor's state and the bytes of a project file. Writing is one pass:
 * BuildProjectFile hands a Writer to the header, grid, comment and area writers in that order,
 * with a single code page for the variable texts. Reading has two phases: ParseProjectFile checks
 * the bytes and fills a ProjectImage without touching the editor, then the Apply functions copy
 * that image into it. The image keeps raw texts, because the code page is settled only after the
 * areas were parsed. Widths and orders are fixed on both sides, so a writer and its parser must
 * change together. The grid has to be applied before the areas, because net comments overwrite
 * operands in its rows.
 */
#include "editor/files/projectfile.h"

#include <cstring>

#include "editor/core/areastate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/files/fileregformat.h"
#include "editor/files/projectstate.h"
#include "editor/files/scriptconvert.h"
#include "editor/files/roles.h"
#include "editor/instructions/netcomment.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace projfile {
namespace {

using binfile::Reader;
using binfile::Writer;

// The position in this list is the level the parser compares against ("Tesk003" gives 3), so
// inserting or reordering tags would change which layout a file is read with.
const char* const kVersionTags[] = {"RV Tesk", "Tesk001", "Tesk002", "Tesk003", "Tesk004", "Tesk005"};

int16_t ValInt16(const QString& text) { return vb::WrapInt16(static_cast<int64_t>(vb::Val(text))); }

// The detour through an unsigned number lets "FFFF" become -1 instead of failing as out of range.
// Text that is not hexadecimal gives 0.
int16_t HexWord(const QString& four) { return static_cast<int16_t>(four.toUShort(nullptr, 16)); }

// A position outside the text reads as a blank, so operands can be probed without length checks:
// index 2 of "K5" gives 32, which is below the letters.
QChar CharAt(const QString& s, qsizetype i) { return i >= 0 && i < s.size() ? s[i] : QChar(u' '); }

// The segment tables of the comment section in the writer's order, with the
// class letter, the first number and the highest offset of the model.
struct Segment {
  QChar letter;
  const CompTable* table;
  int first;
  // An inclusive offset: the segment holds max + 1 records, and a negative value makes the writer
  // skip it.
  int max;
};

// The entries point into the tables of ed.devices, so the list must not outlive the editor.
// Special segments are left out here, while P is added by hand at the end.
std::vector<Segment> WriterSegments(const Editor& ed) {
  const DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  std::vector<Segment> out = {{u'X', &d.udtCompX, 0, m.intMaxX}, {u'Y', &d.udtCompY, 0, m.intMaxY}};
  for (const CompSegmentDef& s : kCompSegments)
    if (!s.IsSpecial()) {
      const DeviceSegment seg = s.In(m);
      out.push_back({s.Letter(), &s.TableIn(d), seg.base, seg.max});
    }
  out.push_back({u'P', &d.udtCompP, 0, m.intMaxP});
  return out;
}

// The assignment-mark tables of "AreaMSU" in file order.
std::array<MarkArray*, 10> AssignTables(DeviceDbState& d) {
  // The file has neither names nor lengths for these ten tables, so only the position tells them
  // apart. The order must match the sizes listed in ParseArea.
  return {&d.blnAssignX, &d.blnAssignY, &d.blnAssignM, &d.blnAssignS, &d.blnAssignT,
          &d.blnAssignC, &d.blnAssignMS, &d.blnAssignD, &d.blnAssignDS, &d.blnAssignD32};
}
// Lets the writer work on a const editor; the order has to stay the same as in the overload above.
std::array<const MarkArray*, 10> AssignTables(const DeviceDbState& d) {
  return {&d.blnAssignX, &d.blnAssignY, &d.blnAssignM, &d.blnAssignS, &d.blnAssignT,
          &d.blnAssignC, &d.blnAssignMS, &d.blnAssignD, &d.blnAssignDS, &d.blnAssignD32};
}

// Rounds up to whole bytes: 1000 marks give 999 / 8 + 1 = 125.
int BitBytes(const MarkArray& table) { return static_cast<int>(table.size() - 1) / 8 + 1; }

// Mark k goes to bit k % 8 of byte k / 8, lowest bit first: mark 10 sets the value 4 in byte 1.
// Bits past the end of the table are written as 0.
void WriteAssignBits(const MarkArray& table, Writer& w) {
  const int n = BitBytes(table);
  for (int i = 0; i < n; ++i) {
    uint8_t b = 0;
    for (int bit = 0; bit < 8; ++bit) {
      const size_t k = static_cast<size_t>(8 * i + bit);
      if (k < table.size() && table[k]) b |= static_cast<uint8_t>(BitOfIndex(bit));
    }
    w.Byte(b);
  }
}

// Clearing first means that marks the bytes do not cover end up false. Surplus bits are dropped by
// the size check, so a length that differs from the table's is harmless to the table.
void ReadAssignBits(MarkArray& table, const QByteArray& bits) {
  std::fill(table.begin(), table.end(), false);
  for (qsizetype i = 0; i < bits.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      const size_t k = static_cast<size_t>(8 * i + bit);
      if (k < table.size() && (static_cast<uint8_t>(bits[i]) & BitOfIndex(bit))) table[k] = true;
    }
}

// The fixed-text overrun of the older versions (tags Tesk002..Tesk004):
// reads the bytes that belong to a text of width bytes beyond its field.
void SkipDbcsOverflow(Reader& r, const QByteArray& field, int level, std::vector<QByteArray>& cut) {
  // Must run directly after the field was read, because it consumes from the reader's current
  // position. At the other levels nothing follows the field, and reading here would eat the next
  // item.
  if (level < 2 || level > 4) return;
  const int n = CountDbcsBytes(field);
  bool wasCut = false;
  for (int i = 0; i < n; ++i) {
    const uint8_t b = r.Byte();
    // A byte from 80 hex up is taken as the first of a pair, and its second byte is read without
    // counting as a step. Three double-byte characters in the field therefore consume between 3
    // and 6 bytes.
    if (b >= 0x80) {
      r.Byte();
      wasCut = true;
    }
  }
  if (wasCut) cut.push_back(field);
}

// Shared by the count and the loop that writes the net comments, so that the number in front of
// "Area_NC" always agrees with its records.
bool IsCommentRow(const typLadderRow& o) { return o.code == 'U' && o.instruction == u"CMT"; }

// --- Parsing of the parts ---

// The rows are read in place (GridRow): only how many stand complete in
// the file is taken here.
bool ParseGrid(Reader& r, ProjectImage& img) {
  img.gridAt = static_cast<int32_t>(r.Pos());
  // The division drops a partial last row: with 2.5 rows of data left, only 2 count as complete.
  // The rows before the break stay usable even though the parse reports the file as incomplete.
  const qsizetype complete = std::min<qsizetype>(img.rows, r.Remaining() / kRowBytes);
  img.gridRows = static_cast<int>(complete);
  r.Skip(complete * kRowBytes);
  if (complete < img.rows) {
    r.Skip(kRowBytes);  // the row is incomplete: not kept
    return false;
  }
  return true;
}

// The code of a record decides how many bytes follow it, and the level decides which codes are
// allowed. True means that the end mark of the level was reached before the data ran out.
bool ParseComments(Reader& r, ProjectImage& img) {
  const int level = img.level;
  // Level 0 has a narrower nickname. The width is kept in the image because the field views
  // compute their offsets from it.
  const int nick = img.nicknameBytes = level == 0 ? 10 : kNicknameBytes;
  for (;;) {
    const int code = r.Int16();
    RawComment c;
    c.code = code;
    // The offset of the nickname, just behind the two bytes of the code.
    c.at = static_cast<int32_t>(r.Pos());
    bool record = false, xy = false;
    if (code >= 0 && code <= 1023) {
      record = xy = true;
    } else if (code >= 1024 && code <= 8191) {
      record = true;
    } else if (code == 8192) {
      // Up to level 3 this number is the end mark. From level 4 on it is an ordinary record, the
      // first code of class D, and kCommentEnd takes over as the mark.
      if (level <= 3) return !r.Ended();
      record = true;
    } else if (code >= 8193 && code <= 16383) {
      if (level <= 3) return false;
      record = true;
    } else if (code >= 16384 && code <= 16661) {
      // Below level 5 just the code itself is consumed, and the next pass reads a new code right
      // behind it.
      record = level == 5;
    } else if (code == kCommentEnd) {
      if (level >= 4) return !r.Ended();
    } else {
      return false;
    }
    if (record) {
      r.Skip(nick + kCommentBytes);
      c.wiring = xy;
      if (xy) r.Skip(kWiringBytes);
    }
    // Tested before the record is kept, so a stored offset always has its whole record behind it.
    // The field views slice without further checks and depend on this.
    if (r.Ended()) return false;
    if (record) img.comments.push_back(c);
  }
}

// One area body after its tag; false when a count or index does not fit.
bool ParseArea(Reader& r, const QByteArray& tag, ProjectImage& img, bool& known) {
  // Two outcomes end the areas differently: false reports damage, while true with known unset
  // means that the tag is none of those below and the area list simply stops there.
  known = true;
  RawArea a;
  if (tag == "Area_FR") {
    a.kind = RawArea::FileRegs;
    a.units = r.Int16();
    // The limit is checked before memory is reserved, and it also keeps the later copy into
    // FileRegs within the registers the units may cover.
    if (a.units < 0 || a.units > kFileRegMaxUnits) return false;
    const int count = a.units * kFileRegUnitSize;
    a.regs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count && !r.Ended(); ++i) {
      RawFileReg f;
      f.value = r.Int16();
      f.kind = static_cast<char>(r.Byte());
      f.width[0] = static_cast<char>(r.Byte());
      f.width[1] = static_cast<char>(r.Byte());
      // A register is kept only when its five bytes were all there, so a cut file yields a shorter
      // list and no half-read entry.
      if (!r.Ended()) a.regs.push_back(f);
    }
  } else if (tag == "Area_PT") {
    a.kind = RawArea::PrintTitles;
    for (int i = 0; i < 13 && !r.Ended(); ++i) {
      QByteArray field = r.Bytes(kPrintTitleWidth);
      SkipDbcsOverflow(r, field, img.level, img.cutTexts);
      a.texts.push_back(std::move(field));
    }
  } else if (tag == "Area_NC") {
    a.kind = RawArea::NetComments;
    const int k = r.Int16();
    if (k < 0) return false;
    for (int i = 0; i < k && !r.Ended(); ++i) {
      const int row = r.Int16();
      QByteArray field = r.Bytes(kNetCommentWidth);
      // The end is tested before the row number, so a record cut short ends the list quietly and
      // is not reported as a bad row.
      if (r.Ended()) break;
      if (!IsLadderRow(row)) return false;
      SkipDbcsOverflow(r, field, img.level, img.cutTexts);
      a.netComments.emplace_back(row, std::move(field));
    }
  } else if (tag == "AreaMSU") {
    a.kind = RawArea::AssignMarks;
    // Marks per table in the order of AssignTables, stored as bits: 5120 marks take 640 bytes and
    // 1000 take 125. One wrong size would shift the tables behind it.
    const int sizes[10] = {512, 512, 5120, 1000, 256, 256, 256, 8192, 256, 8192};
    for (int i = 0; i < 10; ++i) a.markBits[i] = r.Bytes((sizes[i] - 1) / 8 + 1);
  } else if (tag == "AreMSU2") {
    a.kind = RawArea::AssignMarks2;
    int count = r.Int16();
    // The body runs before the count is tested, so one block is read even when the count is 0.
    do {
      const int len = r.Int16();
      if (len < 0) return false;
      const QByteArray name = r.Bytes(len);
      // A block with another name is passed over by its own length, two bytes per unit. For "DS32"
      // the number is read but not used: the block is taken as 32 bytes, which is 256 marks.
      if (name == "DS32") {
        r.Int16();
        a.ds32Bits = r.Bytes(32);
      } else {
        const int n = r.Int16();
        if (n < 0) return false;
        r.Skip(2 * static_cast<qsizetype>(n));
      }
      --count;
    } while (count > 0 && !r.Ended());
  } else if (tag == "AreaBmp") {
    a.kind = RawArea::Bitmap;
    a.numbers[0] = r.Int16();
    a.numbers[1] = r.Int16();
  } else if (tag == "Area_CD") {
    a.kind = RawArea::CommTable;
    for (int i = 0; i < 3; ++i) a.numbers[i] = r.Int16();
  } else if (tag == "AreaHMI") {
    a.kind = RawArea::Hmi;
    a.hmiInputs = r.Int16();
    a.hmiOutputs = r.Int16();
    // Both counts must stay below kHmiPoints; a count equal to it is already refused.
    if (a.hmiInputs < 0 || a.hmiInputs >= kHmiPoints || a.hmiOutputs < 0 || a.hmiOutputs >= kHmiPoints) return false;
    for (int i = 0; i < a.hmiInputs; ++i) a.hmiModes.push_back(r.Int32());
    // The output entries, two bytes each, are passed over; just their number is kept.
    r.Skip(2 * static_cast<qsizetype>(a.hmiOutputs));
  } else if (tag == "AreLCID") {
    a.kind = RawArea::Lcid;
    a.value = r.Int32();
  } else if (tag == "PlcType") {
    a.kind = RawArea::PlcType;
    a.value = r.Int32();
  } else {
    known = false;
    return true;
  }
  if (r.Ended()) {
    // A body cut short: what it held before the end is kept where it can
    // stand alone (file registers, titles, net comments).
    if (a.kind == RawArea::FileRegs || a.kind == RawArea::PrintTitles || a.kind == RawArea::NetComments)
      img.areas.push_back(std::move(a));
    // A cut body is not damage. The caller sees the reader at its end on the next pass and sets
    // areasEndedEarly, while areas read before the cut stay in the image.
    return true;
  }
  img.areas.push_back(std::move(a));
  return true;
}

// Every record of a code's segment: first code, number of codes, table.
struct CodeSegment {
  // Points to a table owned by the editor. Code firstCode + i belongs to record i of it.
  CompTable* table;
  int firstCode;
  int count;
};

// Gives nothing for a segment the model does not have. The count is max + 1 because max is the
// highest offset: class D with base 1000 and max 499 covers 500 codes, 9192 to 9691.
std::optional<CodeSegment> SegmentOf(CompTable& table, QChar letter, const DeviceSegment& s) {
  if (!s.Exists() || s.base < 0) return std::nullopt;
  return CodeSegment{&table, CompCodeBase(letter) + s.base, s.max + 1};
}

// Stores the texts in the record of the code, which the segment holds (a
// code past the segment's table changes nothing).
void StoreInSegment(const CodeSegment& s, int code, const QString& nickname, const QString& comment,
                    const QString& wiring) {
  const int index = code - s.firstCode;
  // The code range comes from the model and the record count from the table, so being inside the
  // segment does not yet prove that the record exists.
  if (index < 0 || index >= static_cast<int>(s.table->size())) return;
  typCompInfo& rec = (*s.table)[index];
  rec.used = -1;
  // The nickname loses only its trailing blanks, while comment and wiring are trimmed on both
  // sides. Line breaks are taken out of the nickname alone.
  QString nick = vb::RTrim(nickname);
  if (nick.contains(QChar(13))) nick.remove(QChar(13));
  if (nick.contains(QChar(10))) nick.remove(QChar(10));
  rec.nickname = std::move(nick);
  rec.comment = vb::Trim(comment);
  rec.wiring = vb::Trim(wiring);
}

}  // namespace

// The whole tag must match, including case. The -1 for an unknown tag is what makes ReadFileHeader
// refuse the file.
int VersionLevel(const QString& tag) {
  for (int i = 0; i < 6; ++i)
    if (tag == QLatin1String(kVersionTags[i])) return i;
  return -1;
}

int CompCodeBase(QChar letter) {
  switch (letter.unicode()) {
    case u'X': return 0;
    case u'Y': return 512;
    case u'M': return 1024;
    case u'S': return 6144;
    case u'T': return 7168;
    case u'C': return 7424;
    case u'D': return 8192;
    case u'P': return 16384;
    default: return 0;
  }
}

// Counts double-byte characters by their first byte (81 to FE hex) and steps over the second. The
// bytes B4 FA 41 B8 give 2: the pair, then a single, then a first byte that counts although
// nothing follows. FF also swallows its neighbour but is not counted.
int CountDbcsBytes(const QByteArray& bytes) {
  int n = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b >= 0x81 && b <= 0xFE) {
      ++n;
      ++i;
    } else if (b == 0xFF) {
      ++i;
    }
  }
  return n;
}

// The limit n is in bytes of the current code page, not in characters. A double-byte character
// that would cross it is dropped whole: with n = 5, "AB" and two such characters count 1, 2, 4, 6,
// so the first three characters (4 bytes) are returned after the message.
QString CutToLength(const QString& text, int n) {
  int count = 0;
  const ansi::CodePage cp = ansi::Current();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    count += (c.unicode() >= 0x80 && ansi::ByteLength(QString(c), cp) == 2) ? 2 : 1;
    if (count > n) {
      ShowMessage(QStringLiteral("Length is over ") + QString::number(n) + QStringLiteral("! (") + text +
                      QStringLiteral(")"),
                  msgbox::OKOnly, QString());
      return text.left(i);
    }
  }
  return text;
}

// Outside 0..7 the result is 0, which sets and matches no bit.
int BitOfIndex(int bit) { return bit >= 0 && bit <= 7 ? 1 << bit : 0; }

// --- Compare-contact operands ---

void PackCompareOperand(const Editor& ed, int row, int column, typFileCell& cell) {
  // The grid has five bytes for a cell's text, too few for many compare operands. The number is
  // therefore moved into the link fields, and a short text says how to rebuild it. The caller
  // passes a copy of the cell, so the editor keeps the full operand; UnpackCompareOperand is the
  // inverse.
  if (!ed.model.blnCompareContact) return;
  if (cell.code < kCellCompareFirst || cell.code > kCellCompareFirst + 2) return;
  // The cell's code gives its distance from the first cell of the contact: code 183 in column 4
  // leads to column 3. That head cell decides between 16 and 32 bits, and IsLadderCell guards
  // against a head outside the grid.
  const int head = column - (cell.code - 182);
  const bool is32 = IsLadderCell(head, row) && ed.ladder.udtContactCells[head][row].component.startsWith(u'D');
  const QString t = cell.text;
  const qsizetype len = t.size();
  // A letter at index 2 separates a form such as K4M100 from a constant such as K100. K4M100
  // becomes "K4M" with upLink 100, and K4M100Z0 becomes "K4MZ0" with the same number.
  if (t.startsWith(u'K') && CharAt(t, 2).unicode() >= 65) {
    const QChar secondLast = CharAt(t, len - 2);
    if (secondLast != u'Z' && secondLast != u'V') {
      cell.text = t.left(3);
      cell.upLink = ValInt16(t.mid(3));
    } else {
      cell.text = t.left(3) + t.right(2);
      if (len > 4) {
        cell.upLink = ValInt16(t.mid(3, len - 5));
      } else {
        // No digits are left between the prefix and the index suffix, as in K4Z0. The user is
        // told, the number is stored as 0 and the save goes on.
        ShowMessage(t + QStringLiteral(" is wrong!"), msgbox::Critical, QString());
        cell.upLink = 0;
      }
    }
  } else if (t.startsWith(u'K') || t.startsWith(u'H')) {
    // The constant is split into words of four hex digits. For a 32-bit H12345 the text becomes
    // "H32", downLink 1 and upLink 9029 (2345 hex). In the 16-bit case the upper word is dropped
    // and downLink stays as it was.
    const QString hex = ConstToHex8(t);
    const QChar kind = t[0];
    if (is32) {
      cell.text = QString(kind) + QStringLiteral("32");
      cell.downLink = HexWord(hex.left(4));
    } else {
      cell.text = QString(kind) + QStringLiteral("16");
    }
    cell.upLink = HexWord(hex.right(4));
  } else if (HasIndexSuffix(t)) {
    // D100Z1 becomes "DZ1" with upLink 100. An operand without such a suffix, like D100, is left
    // alone and has to fit the text field by itself.
    cell.text = t.left(1) + t.right(2);
    cell.upLink = ValInt16(t.mid(1, len - 3));
  }
}

void UnpackCompareOperand(typFileCell& cell, bool& compareSeen) {
  if (cell.code < kCellCompareFirst || cell.code > kCellCompareFirst + 2) return;
  // Set but never reset here, so one flag passed through all cells tells whether the file has any
  // compare contact.
  compareSeen = true;
  const QString s = cell.text;
  const int16_t u = cell.upLink;
  const int16_t l = cell.downLink;
  // The four fixed markers must be tested before the general K case, which would otherwise append
  // the number to them and turn "K16" into a longer text.
  if (s == u"K16") {
    cell.text = QStringLiteral("K") + QString::number(u);
  } else if (s == u"K32") {
    // Both halves go through unsigned types, because a low word from 8000 hex up would otherwise
    // be sign-extended and overwrite the high word. With l = 1 and u = 9029 the result is 74565.
    const auto v = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(l)) << 16) |
                                        static_cast<uint16_t>(u));
    cell.text = QStringLiteral("K") + QString::number(v);
  } else if (s == u"H16") {
    cell.text = QStringLiteral("H") + Hex4OfInt(u);
  } else if (s == u"H32") {
    cell.text = QStringLiteral("H") + Hex4OfInt(l) + Hex4OfInt(u);
  } else if (s.startsWith(u'K')) {
    // The number belongs behind the first three characters, in front of an index suffix if there
    // is one: "K4MZ0" with 100 gives K4M100Z0.
    cell.text = s.size() > 3 ? s.left(3) + QString::number(u) + s.mid(3) : s + QString::number(u);
  } else if (s.size() == 3 && (s[1] == u'Z' || s[1] == u'V')) {
    cell.text = s.left(1) + QString::number(u) + s.right(2);
  }
  // In these cells the links carried parts of the operand, so they are cleared to keep them from
  // being taken for ladder links.
  cell.upLink = 0;
  cell.downLink = 0;
}

// Separates an instruction kept as one text into the fields of the row. "SET Y0" becomes
// instruction SET with operand Y0, and "OUT T0 K10" becomes code 'O' with operand T0 and
// instruction K10. Other texts stay whole.
void SplitOutputText(typLadderRow& row) {
  // A text without a blank is one word: it stays as it is.
  if (!row.instruction.contains(u' ')) return;
  // Empty parts are kept by the split, so two blanks in a row count as an extra word and "SET  Y0"
  // is not taken apart.
  const QStringList words = row.instruction.split(u' ');
  if (words.size() == 2) {
    const QString& w0 = words[0];
    if (w0 == u"SET" || w0 == u"RST" || w0 == u"PLS" || w0 == u"PLF") {
      row.instruction = w0;
      row.operand = words[1];
    } else if (w0 == u"OUT") {
      row.code = 'O';
      row.operand = words[1];
      row.instruction.clear();
    }
  } else if (words.size() == 3 && words[0] == u"OUT") {
    row.code = 'O';
    row.operand = words[1];
    row.instruction = words[2];
  }
}

// --- Writing ---

int CountCommentRows(const Editor& ed, int n) {
  int k = 0;
  for (int r = 0; r < n && r < kLadderRows; ++r)
    if (IsCommentRow(ed.ladder.udtOcfCells[r])) ++k;
  return k;
}

// A project language of 0 means that none is recorded; the language of the user interface then
// stands in.
int32_t RecordedLcid(const Editor& ed) {
  return ed.project.lngProjectLcid != 0 ? ed.project.lngProjectLcid : ed.start.lngUiLcid;
}

// Derived from the same number that goes into "AreLCID", so the reader arrives at the code page
// the texts were written with.
ansi::CodePage WriteCodePage(const Editor& ed) { return ansi::CodePageForLcid(RecordedLcid(ed)); }

// Ten leading bytes, then texts of 15, 21, 8 and 7 bytes and the row count, 63 bytes in all.
// ReadFileHeader relies on exactly these widths.
void WriteFileHeader(Writer& w, int16_t rows) {
  for (int i = 0; i < 10; ++i) w.Byte(static_cast<uint8_t>(kProductName[i]));
  w.Text(QLatin1String(kProductTag), 15, ansi::CodePage::Western);
  w.Text(QLatin1String(kMakerTag), 21, ansi::CodePage::Western);
  w.Text(QLatin1String(kIdentity), 8, ansi::CodePage::Western);
  w.Text(QLatin1String(kVersion), 7, ansi::CodePage::Western);
  w.Int16(rows);
}

// The file goes row by row although the editor's array is indexed by column first. A cell takes 11
// bytes and the output part of a row 64; GridRow picks the fields up in the same order.
void WriteLadderGrid(const Editor& ed, Writer& w, int16_t rows, ansi::CodePage cp) {
  for (int r = 0; r < rows && r < kLadderRows; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) {
      const typLadderCell& src = ed.ladder.udtContactCells[c][r];
      // Packing works on this copy, so saving leaves the ladder on screen unchanged.
      typFileCell cell{src.code, src.upLink, src.downLink, src.component};
      PackCompareOperand(ed, r, c, cell);
      w.Int16(cell.code);
      w.Int16(cell.upLink);
      w.Int16(cell.downLink);
      w.Text(cell.text, 5, cp);
    }
    const typLadderRow& o = ed.ladder.udtOcfCells[r];
    w.Int16(o.code);
    w.Int16(o.upLink);
    w.Int16(o.downLink);
    // For a CMT row this short field is not the text that counts: "Area_NC" carries the operand
    // again at kNetCommentWidth and replaces it on reading.
    w.Text(o.operand, 5, cp);
    w.Text(o.instruction, 53, cp);
  }
}

void WriteCompComments(const Editor& ed, Writer& w, ansi::CodePage cp) {
  auto blank = [](const QString& s) { return vb::Trim(s).isEmpty(); };
  auto write = [&](QChar letter, const CompTable& table, int first, int max, int codeBase) {
    const bool xy = letter == u'X' || letter == u'Y';
    for (int i = 0; i <= max && i < static_cast<int>(table.size()); ++i) {
      const typCompInfo& rec = table[i];
      // Records with nothing in them are left out. Reading matches this by clearing the database
      // before it stores the records.
      if (blank(rec.nickname) && blank(rec.comment) && blank(rec.wiring)) continue;
      w.Int16(static_cast<int16_t>(codeBase + first + i));
      w.Text(rec.nickname, kNicknameBytes, cp);
      w.Text(rec.comment, kCommentBytes, cp);
      // Only X and Y, codes 0 to 1023, have a wiring text, and the parser expects it for exactly
      // those codes.
      if (xy) w.Text(rec.wiring, kWiringBytes, cp);
    }
  };
  for (const Segment& s : WriterSegments(ed))
    if (s.max >= 0) write(s.letter, *s.table, s.first, s.max, CompCodeBase(s.letter));
  const DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  write(u'I', d.udtCompIX, 0, m.intMaxIX, 16640);
  write(u'I', d.udtCompIT, 0, m.intMaxIT, 16646);
  write(u'I', d.udtCompIC, 0, m.intMaxIC, 16656);
  w.Int16(kCommentEnd);
}

void WriteFileAreas(const Editor& ed, Writer& w, int16_t rows, ansi::CodePage cp) {
  const ProjectFilesState& pf = ed.project;
  const PlcAreaState& areas = ed.areas;

  // File registers with their display formats.
  w.Ascii("Area_FR");
  const int units = FileRegUnitsInUse(pf);
  w.Int16(static_cast<int16_t>(units));
  for (int i = 0; i < units * kFileRegUnitSize; ++i) {
    const typFileReg& f = pf.FileRegs[kFileRegFirst + i];
    w.Int16(f.value);
    w.Byte(static_cast<uint8_t>(f.kind));
    w.Byte(static_cast<uint8_t>(f.width[0]));
    w.Byte(static_cast<uint8_t>(f.width[1]));
  }

  w.Ascii("Area_PT");
  for (const QString& t : pf.strPrintTitles) w.Text(t, kPrintTitleWidth, cp);

  w.Ascii("Area_NC");
  // The count precedes the records, so it is taken with the same row bounds and the same test as
  // the loop below.
  w.Int16(static_cast<int16_t>(CountCommentRows(ed, rows)));
  for (int r = 0; r < rows && r < kLadderRows; ++r) {
    const typLadderRow& o = ed.ladder.udtOcfCells[r];
    if (!IsCommentRow(o)) continue;
    w.Int16(static_cast<int16_t>(r));
    w.Text(o.operand, kNetCommentWidth, cp);
  }

  const DeviceDbState& d = ed.devices;
  w.Ascii("AreaMSU");
  for (const MarkArray* t : AssignTables(d)) WriteAssignBits(*t, w);

  // This area and the next are written only when in use; the tag's presence is what sets the used
  // flag on reading.
  if (areas.intBmpUsed != 0) {
    w.Ascii("AreaBmp");
    w.Int16(areas.intBmpArea[0]);
    w.Int16(areas.intBmpArea[1]);
  }
  if (areas.intCommTabUsed != 0) {
    w.Ascii("Area_CD");
    w.Int16(areas.intCommTabInst);
    w.Int16(areas.intCommTabStart);
    w.Int16(areas.intCommTabLen);
  }
  if (std::any_of(d.blnAssignDS32.begin(), d.blnAssignDS32.end(), [](bool f) { return f; })) {
    w.Ascii("AreMSU2");
    // One block, then the length of its name, the name, and the number of marks in front of the
    // bits.
    w.Int16(1);
    w.Int16(4);
    w.Ascii("DS32");
    w.Int16(static_cast<int16_t>(d.blnAssignDS32.size()));
    WriteAssignBits(d.blnAssignDS32, w);
  }
  w.Ascii("AreLCID");
  w.Int32(RecordedLcid(ed));
  // Kept as the last area on purpose of the reader: PreReadPlcType first looks for this tag in the
  // final 11 bytes, 7 for the tag and 4 for the number. An area added behind it would force the
  // slower search.
  w.Ascii("PlcType");
  w.Int32(ed.model.lngPlcType);
}

QByteArray BuildProjectFile(const Editor& ed, int16_t rows) {
  const ansi::CodePage cp = WriteCodePage(ed);
  Writer w(kHeaderBytes + static_cast<qsizetype>(rows) * kRowBytes + 65536);
  WriteFileHeader(w, rows);
  WriteLadderGrid(ed, w, rows, cp);
  WriteCompComments(ed, w, cp);
  WriteFileAreas(ed, w, rows, cp);
  return w.Take();
}

// --- Reading ---

bool ReadFileHeader(Reader& r, int16_t& rows, QString& version) {
  // The first ten bytes are skipped without a check; the file is recognised by the three texts
  // that follow.
  r.Seek(10);
  const QString product = vb::Trim(QString::fromLatin1(r.Bytes(15)));
  const QString maker = vb::Trim(QString::fromLatin1(r.Bytes(21)));
  const QString identity = vb::Trim(QString::fromLatin1(r.Bytes(8)));
  version = QString::fromLatin1(r.Bytes(7));
  rows = r.Int16();
  if (r.Ended()) return false;
  if (product != QLatin1String(kProductTag) || maker != QLatin1String(kMakerTag) ||
      identity != QLatin1String(kIdentity))
    return false;
  // One unsigned comparison tests both ends of 1..kMaxHeaderRows, because a count below 1 wraps to
  // a large number: 0 turns into 65535.
  if (static_cast<uint16_t>(rows - 1) > kMaxHeaderRows - 1) return false;
  return VersionLevel(version) >= 0;
}

// Finds the model number ahead of the area parse, so that it is known even when the comment
// section later turns out to be cut. Gives nothing when no tag with a complete number is found.
std::optional<int32_t> PreReadPlcType(const QByteArray& data, qsizetype pos) {
  static const char kTag[] = "PlcType";
  auto longAt = [&](qsizetype at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(data[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
  };
  const qsizetype size = data.size();
  // The usual place is the very end of the file. The test on pos keeps the tag from being taken
  // out of the part before the search start.
  if (size >= 11 && pos <= size - 11 && std::memcmp(data.constData() + size - 11, kTag, 7) == 0)
    return longAt(size - 4);
  int k = 0;
  for (qsizetype i = std::max<qsizetype>(pos, 0); i < size; ++i) {
    if (data[i] == kTag[k]) {
      if (++k == 7) {
        // Here i is the last letter of the tag and the number lies in i + 1 to i + 4, so i + 4
        // must still be an index of the data.
        if (i + 4 >= size) return std::nullopt;  // the number runs past the end
        return longAt(i + 1);
      }
    } else {
      k = 0;
    }
  }
  return std::nullopt;
}

RawRow GridRow(const ProjectImage& img, int row) {
  RawRow rr;
  // Only a row the parse found whole in the file is read; any other row is
  // an empty one. Its fields are taken from where they stand, without a
  // reader's check for each.
  if (row < 0 || row >= img.gridRows) return rr;
  const char* p = img.bytes.constData() + img.gridAt + static_cast<qsizetype>(row) * kRowBytes;
  // Both helpers move p forward, so the calls below must follow the file layout exactly; swapping
  // two of them would shift the fields after them.
  const auto int16 = [&p] {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    p += 2;
    return static_cast<int16_t>(u[0] | u[1] << 8);
  };
  const auto bytes = [&p](auto& field) {
    std::memcpy(field.data(), p, field.size());
    p += field.size();
  };
  for (RawCell& c : rr.cells) {
    c.code = int16();
    c.upLink = int16();
    c.downLink = int16();
    bytes(c.text);
  }
  rr.code = int16();
  rr.upLink = int16();
  rr.downLink = int16();
  bytes(rr.operand);
  bytes(rr.instruction);
  return rr;
}

// The views point into the image's own bytes and stay valid only as long as the image lives
// unchanged.
QByteArrayView NicknameField(const ProjectImage& img, const RawComment& c) {
  return QByteArrayView(img.bytes).sliced(c.at, img.nicknameBytes);
}
QByteArrayView CommentField(const ProjectImage& img, const RawComment& c) {
  return QByteArrayView(img.bytes).sliced(c.at + img.nicknameBytes, kCommentBytes);
}
QByteArrayView WiringField(const ProjectImage& img, const RawComment& c) {
  // For codes other than X and Y the bytes at this offset already belong to the next record, so an
  // empty view is returned.
  if (!c.wiring) return QByteArrayView();
  return QByteArrayView(img.bytes).sliced(c.at + img.nicknameBytes + kCommentBytes, kWiringBytes);
}

ProjectImage ParseProjectFile(const QByteArray& data) {
  ProjectImage img;
  img.bytes = data;
  // A provisional choice: it stays for files without a recorded language and for those whose parse
  // stops early.
  img.codePage = ansi::Current();
  Reader r(data);
  if (!ReadFileHeader(r, img.rows, img.version)) {
    img.result = ReadResult::BadHeader;
    return img;
  }
  img.level = VersionLevel(img.version);
  if (img.rows > kLadderRowLimit) {
    img.result = ReadResult::TooBig;
    return img;
  }
  // The image still holds the complete rows found before the cut, and GridRow serves only those.
  if (!ParseGrid(r, img)) {
    img.result = ReadResult::Incomplete;
    return img;
  }
  // The search starts behind the grid, so ladder texts cannot be mistaken for the tag.
  img.preModel = PreReadPlcType(data, r.Pos());
  if (!ParseComments(r, img)) {
    img.result = ReadResult::Incomplete;
    return img;
  }
  img.commentsRead = true;
  img.result = ReadResult::Complete;
  if (img.level >= 2) {
    img.areasRead = true;
    for (;;) {
      if (r.Ended()) {
        img.areasEndedEarly = true;
        break;
      }
      const QByteArray tag = r.Bytes(7);
      bool known = false;
      if (!ParseArea(r, tag, img, known)) {
        img.result = ReadResult::Damaged;
        return img;
      }
      if (!known) break;
    }
  }
  // Looked up after the loop because the language area may come behind the texts it applies to. If
  // there are several, the last one wins.
  for (const RawArea& a : img.areas)
    if (a.kind == RawArea::Lcid) img.recordedLcid = a.value;
  if (img.recordedLcid && *img.recordedLcid != 0) img.codePage = ansi::CodePageForLcid(*img.recordedLcid);
  return img;
}

// --- Applying ---

void ApplyLadderGrid(Editor& ed, const ProjectImage& img) {
  const ansi::CodePage cp = img.codePage;
  // The texts of the cells are made in shared blocks (a project holds some
  // 100,000 cells).
  TextBlocks blocks;
  auto text = [cp, &blocks](const auto& b) { return binfile::DecodeTrimmed(b, cp, binfile::Blanks::Both, &blocks); };
  // Rows that the file lacks stay empty thanks to this clearing, since the loop stops at the last
  // complete row.
  ClearLadderGrid(ed, true);
  bool compare = false;
  for (int r = 0; r < img.gridRows && r < kLadderRows; ++r) {
    const RawRow rr = GridRow(img, r);
    for (int c = 0; c < kLadderColumns; ++c) {
      const RawCell& rc = rr.cells[c];
      typFileCell cell{rc.code, rc.upLink, rc.downLink, text(rc.text)};
      // Needs the text already trimmed, as the markers such as "K16" are compared as whole texts.
      UnpackCompareOperand(cell, compare);
      typLadderCell& dst = ed.ladder.udtContactCells[c][r];
      dst.code = cell.code;
      dst.upLink = cell.upLink;
      dst.downLink = cell.downLink;
      dst.component = std::move(cell.text);
    }
    typLadderRow& o = ed.ladder.udtOcfCells[r];
    o.code = rr.code;
    o.upLink = rr.upLink;
    o.downLink = rr.downLink;
    o.operand = text(rr.operand);
    o.instruction = text(rr.instruction);
    SplitOutputText(o);
  }
  ed.project.blnCompareInFile = compare;
}

namespace {

// Where the comment codes of the project's model go, in the order they are
// tried: first the segments that depend on the model, then those of every
// model (a code may land in one of each).
struct CommentSegments {
  std::vector<std::optional<CodeSegment>> stage1;
  std::vector<std::optional<CodeSegment>> stage2;
};

CommentSegments CommentSegmentsOf(Editor& ed) {
  DeviceDbState& d = ed.devices;
  const ModelState& m = ed.model;
  // Segment i of a class as the model places it.
  auto seg = [&](char letter, int i) {
    // The result is used without a test, so each letter and index named below must exist among the
    // segment definitions.
    const CompSegmentDef* s = FindCompSegment(QLatin1Char(letter), i);
    return SegmentOf(s->TableIn(d), s->Letter(), s->In(m));
  };
  auto fixed = [&](CompTable& t, int firstCode, int count) {
    return std::optional<CodeSegment>(CodeSegment{&t, firstCode, count});
  };
  CommentSegments out;
  if (IsKYModel(m.lngPlcType)) {
    out.stage1 = {seg('M', 2), seg('S', 2), seg('S', 3), seg('T', 3), seg('C', 2), seg('C', 3), seg('D', 2)};
  } else if (m.lngPlcType == kModelKW) {
    out.stage1 = {seg('S', 2)};
  } else {
    out.stage1 = {seg('S', 2), seg('S', 3), seg('T', 3), seg('C', 2), seg('C', 3)};
  }
  // The first C and D segments are pinned to offset 0 and take only their highest offset from the
  // model.
  const DeviceSegment c0{0, m.SegC(0).max}, d0{0, m.SegD(0).max};
  out.stage2 = {
      fixed(d.udtCompX, 0, 512),    fixed(d.udtCompY, 512, 512),
      seg('M', 0),                  seg('M', 1),
      seg('S', 0),                  seg('S', 1),
      seg('T', 0),                  seg('T', 1),
      seg('T', 2),                  SegmentOf(d.udtCompC0, u'C', c0),
      seg('C', 1),                  seg('C', 4),
      SegmentOf(d.udtCompD0, u'D', d0), seg('D', 1),
      fixed(d.udtCompP, 16384, 256), fixed(d.udtCompIX, 16640, 6),
      fixed(d.udtCompIT, 16646, 3), fixed(d.udtCompIC, 16656, 6)};
  return out;
}

// The first segment of a list that holds a code, for codes that mostly
// come in order: the segment that held the last code is asked first when no
// segment before it in the list shares a code with it (it is then the
// first that holds any of its codes).
class SegmentFinder {
 public:
  explicit SegmentFinder(const std::vector<std::optional<CodeSegment>>& list) {
    for (const std::optional<CodeSegment>& s : list)
      if (s) segments_.push_back(*s);
    // Done once per list, so that the lookup for each record needs only a flag.
    for (size_t j = 0; j < segments_.size(); ++j) {
      bool shared = false;
      for (size_t i = 0; i < j; ++i) shared = shared || Overlap(segments_[i], segments_[j]);
      firstOfItsCodes_.push_back(!shared);
    }
  }
  const CodeSegment* Holding(int code) {
    // With segments 100..199 and 150..249, code 160 belongs to the first. Had 249 just been found
    // in the second, asking that one first would give the wrong answer, so its flag forbids the
    // shortcut.
    if (last_ < segments_.size() && firstOfItsCodes_[last_] && Holds(segments_[last_], code)) return &segments_[last_];
    for (size_t i = 0; i < segments_.size(); ++i) {
      if (Holds(segments_[i], code)) {
        last_ = i;
        return &segments_[i];
      }
    }
    return nullptr;
  }

 private:
  static bool Holds(const CodeSegment& s, int code) { return code >= s.firstCode && code < s.firstCode + s.count; }
  static bool Overlap(const CodeSegment& a, const CodeSegment& b) {
    // Ends are exclusive, so neighbours such as 0..9 and 10..19 do not overlap, and an empty
    // segment overlaps nothing.
    return a.count > 0 && b.count > 0 && a.firstCode < b.firstCode + b.count && b.firstCode < a.firstCode + a.count;
  }
  std::vector<CodeSegment> segments_;
  std::vector<bool> firstOfItsCodes_;
  size_t last_ = 0;
};

}  // namespace

void StoreCompComment(Editor& ed, int code, const QString& nickname, const QString& comment, const QString& wiring) {
  const CommentSegments segs = CommentSegmentsOf(ed);
  SegmentFinder stage1(segs.stage1), stage2(segs.stage2);
  // Both stages are asked independently; a hit in the first does not stop the second, so one text
  // may be stored in two tables.
  if (const CodeSegment* s = stage1.Holding(code)) StoreInSegment(*s, code, nickname, comment, wiring);
  if (const CodeSegment* s = stage2.Holding(code)) StoreInSegment(*s, code, nickname, comment, wiring);
}

// Places the records by the model the editor holds at the time of the call, so the project's model
// must be set beforehand. When a code occurs twice, the later record replaces the earlier one.
void ApplyCompComments(Editor& ed, const ProjectImage& img) {
  const ansi::CodePage cp = img.codePage;
  ClearCompDatabase(ed);
  // The segments of the model are found once for all the records; the
  // blanks the fields are padded with are left out before decoding, and
  // the texts are made in shared blocks (a project holds some 30,000).
  const CommentSegments segs = CommentSegmentsOf(ed);
  SegmentFinder stage1(segs.stage1), stage2(segs.stage2);
  TextBlocks blocks;
  for (const RawComment& c : img.comments) {
    const QString nickname = binfile::DecodeTrimmed(NicknameField(img, c), cp, binfile::Blanks::Right, &blocks);
    const QString comment = binfile::DecodeTrimmed(CommentField(img, c), cp, binfile::Blanks::Both, &blocks);
    const QString wiring = binfile::DecodeTrimmed(WiringField(img, c), cp, binfile::Blanks::Both, &blocks);
    if (const CodeSegment* s = stage1.Holding(c.code)) StoreInSegment(*s, c.code, nickname, comment, wiring);
    if (const CodeSegment* s = stage2.Holding(c.code)) StoreInSegment(*s, c.code, nickname, comment, wiring);
  }
}

void ResetPrintTitles(Editor& ed) {
  auto& t = ed.project.strPrintTitles;
  for (int i = 0; i < kPrintTitleConcept0; ++i) t[i].clear();
  // The last six titles are not blank by default but numbered, "1." to "6.".
  for (int i = 0; i < 6; ++i) t[kPrintTitleConcept0 + i] = QString::number(i + 1) + QStringLiteral(".");
}

void ClearAssignMarks(Editor& ed) {
  DeviceDbState& d = ed.devices;
  for (MarkArray* t : AssignTables(d)) std::fill(t->begin(), t->end(), false);
  // This table is not part of AssignTables, as it has its own area in the file, so it must be
  // cleared separately.
  std::fill(d.blnAssignDS32.begin(), d.blnAssignDS32.end(), false);
}

void ResetHmiTables(Editor& ed) { ed.project.hmi = HmiTables{}; }

void OfferLcidConversion(Editor& ed) {
  ProjectFilesState& pf = ed.project;
  const int32_t ui = ed.start.lngUiLcid;
  // Only whether the converter is installed counts here: its dictionaries
  // are loaded when a conversion runs, not when one is offered.
  if (!pf.blnOptLcidConvert || ui == pf.lngProjectLcid || !ScriptConverterInstalled()) return;
  LcidMenus& m = pf.lcidMenus;
  // These are the Windows language numbers for Chinese in Taiwan (1028) and in the PRC (2052). A
  // conversion is offered only between these two, towards the language of the user interface.
  if (ui == 1028 && pf.lngProjectLcid == 2052) {
    m.tcVisible = m.tcEnabled = true;
    m.separatorVisible = true;
  } else if (ui == 2052 && pf.lngProjectLcid == 1028) {
    m.scVisible = m.scEnabled = true;
    m.separatorVisible = true;
  } else {
    m.separatorVisible = false;
  }
  if (DocumentWindow* d = ed.roles.documentWindow) d->ApplyLcidMenus(m);
}

void ApplyFileAreas(Editor& ed, const ProjectImage& img) {
  ProjectFilesState& pf = ed.project;
  // Without an area section only the marks are cleared; titles, file registers and the other
  // settings keep their values.
  if (!img.areasRead) {
    ClearAssignMarks(ed);
    return;
  }
  // The panel is closed before the tables are reset, so it does not stay open over emptied data.
  if (MonitorWindows* m = ed.roles.monitorWindows; m && ed.project.blnSimpHmiLoaded) m->CloseIoPanel();
  ResetHmiTables(ed);
  ResetPrintTitles(ed);
  ClearAssignMarks(ed);
  // Stays 0 when the file records no language, and RecordedLcid then falls back on the user
  // interface.
  pf.lngProjectLcid = 0;
  const ansi::CodePage cp = img.codePage;
  DeviceDbState& d = ed.devices;
  for (const RawArea& a : img.areas) {
    switch (a.kind) {
      case RawArea::FileRegs:
        ed.project.intFileRegUnits = a.units;
        // The list may be shorter than the units announce when the area was cut; the registers
        // beyond it are not touched.
        for (size_t i = 0; i < a.regs.size(); ++i) {
          typFileReg& f = ed.project.FileRegs[kFileRegFirst + i];
          f.value = a.regs[i].value;
          f.kind = a.regs[i].kind;
          f.width = a.regs[i].width;
        }
        break;
      case RawArea::PrintTitles:
        for (size_t i = 0; i < a.texts.size() && i < pf.strPrintTitles.size(); ++i)
          pf.strPrintTitles[i] = vb::RTrim(binfile::DecodeField(a.texts[i], cp));
        break;
      case RawArea::NetComments:
        // Replaces the five-byte operand from the grid with the full text. Applying the grid
        // afterwards would wipe these texts again.
        for (const auto& [row, text] : a.netComments)
          if (IsLadderRow(row)) ed.ladder.udtOcfCells[row].operand = vb::RTrim(binfile::DecodeField(text, cp));
        break;
      case RawArea::AssignMarks: {
        const auto tables = AssignTables(d);
        for (int i = 0; i < 10; ++i) ReadAssignBits(*tables[i], a.markBits[i]);
        break;
      }
      case RawArea::AssignMarks2:
        // Empty when the area held no "DS32" block; the marks then stay cleared from above.
        if (!a.ds32Bits.isEmpty()) ReadAssignBits(d.blnAssignDS32, a.ds32Bits);
        break;
      case RawArea::Bitmap:
        ed.areas.intBmpUsed = 1;
        ed.areas.intBmpArea = {a.numbers[0], a.numbers[1]};
        break;
      case RawArea::CommTable:
        ed.areas.intCommTabUsed = 1;
        ed.areas.intCommTabInst = a.numbers[0];
        ed.areas.intCommTabStart = a.numbers[1];
        ed.areas.intCommTabLen = a.numbers[2];
        break;
      case RawArea::Hmi:
        ResetHmiTables(ed);
        pf.hmi.intHmiInputCount = a.hmiInputs;
        pf.hmi.intHmiOutputCount = a.hmiOutputs;
        for (size_t i = 0; i < a.hmiModes.size() && i < pf.hmi.lngHmiInputMode.size(); ++i)
          pf.hmi.lngHmiInputMode[i] = a.hmiModes[i];
        break;
      case RawArea::Lcid:
        pf.lngProjectLcid = a.value;
        break;
      case RawArea::PlcType:
        // An unknown model number is ignored and the current model stays. The switch is skipped
        // when nothing changes.
        if (IsKnownModel(a.value) && a.value != ed.model.lngPlcType) {
          ed.model.lngPlcType = a.value;
          SetPlcType(ed, a.value);
        }
        break;
    }
  }
  // Comes after the loop because it compares the project language, which one of the areas may have
  // just set.
  if (!img.areasEndedEarly) OfferLcidConversion(ed);
}

// The parser only collects these fields. They are shown later, one message each, because their
// code page is settled at the end of the parse.
void ShowCutTexts(const ProjectImage& img) {
  for (const QByteArray& t : img.cutTexts)
    ShowMessage(GetResText(kTextPrintTitleCut) + QStringLiteral("\r") + binfile::DecodeField(t, img.codePage), msgbox::Exclamation,
                QString());
}

}  // namespace projfile
