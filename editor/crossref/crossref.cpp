#include "editor/crossref/crossref.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "editor/core/asmstate.h"
#include "editor/core/comparecontact.h"
#include "editor/core/editor.h"
#include "editor/core/jumptags.h"
#include "editor/core/ladder.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/nickname.h"
#include "editor/instructions/tokentests.h"
#include "editor/translate/translate.h"
#include "platform/ansicodec.h"
#include "platform/vb.h"

namespace {

// Element codes of the grid.
constexpr int16_t kCoil = 'O';
constexpr int16_t kFunctionBox = 'U';

// Class bases of the sort key by first letter, in list order.
int32_t ClassBase(const QString& device) {
  static const QString kOrder = QStringLiteral("XYMSTCDVZPIN");
  if (device.isEmpty()) return 0;
  const qsizetype i = kOrder.indexOf(device.at(0));
  return i < 0 ? 0 : 100000 + 30000 * static_cast<int32_t>(i);
}

// Sets text to a row or column number after one blank: for the rows and
// columns of the grid the text made once and shared.
void SetBlank(QString& text, int n) {
  static const std::vector<QString> made = [] {
    // Written into shared blocks, digits after a blank: the table is made
    // in the first open of a list, which waits for it.
    TextBlocks blocks;
    std::vector<QString> t(kLadderRows + 1);
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
      char16_t chars[8];
      char16_t* const end = chars + std::size(chars);
      char16_t* first = end;
      int v = i;
      do {
        *--first = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
      } while (v > 0);
      *--first = u' ';
      t[static_cast<size_t>(i)] = blocks.Text(first, end - first);
    }
    return t;
  }();
  if (n >= 0 && n < static_cast<int>(made.size())) text = made[static_cast<size_t>(n)];
  else text = u' ' + QString::number(n);
}

bool Is32BitMarked(const QString& device) {
  return device.startsWith(u'T') || device.startsWith(u'D') || device.startsWith(u'C') || device.startsWith(u'Z');
}

// Entries of one instruction share the place and the remark.
struct Place {
  Editor& ed;
  CrossRefList& list;
  int row;
  int column;
  void Add(const QString& device, const QString& remark, int16_t access, bool flag32) const {
    AddCrossRefEntry(ed, list, row, column, device, remark, access, flag32);
  }
};

// The decimal text of a letter and number.
QString Dev(const char* letter, int n) { return QString::fromLatin1(letter) + QString::number(n); }

void PulseOutputSpecials(const Place& p, const QString& remark, int fn, int c) {
  if (p.ed.model.lngPlcType != kModelKY1 && (c == 0 || c == 1)) p.Add(QStringLiteral("D9136"), remark, kAccessWrite, true);
  p.Add(Dev("D", 9140 + 2 * c), remark, kAccessWrite, true);
  const bool positioning = fn == 156 || fn == 158 || fn == 159;
  if (positioning) {
    p.Add(QStringLiteral("D9149"), remark, kAccessWrite, false);
    p.Add(QStringLiteral("D9150"), remark, kAccessWrite, true);
    p.Add(QStringLiteral("D9152"), remark, kAccessWrite, false);
  }
  if (positioning || fn == 157) {
    p.Add(Dev("M", 9145 + c), remark, kAccessWrite, false);
    p.Add(Dev("M", 9149 + c), remark, kAccessWrite, false);
  }
  if (fn == 156) p.Add(Dev("Y", c + 4), remark, kAccessWrite, false);
}

void InterruptPositionSpecials(const Place& p, const QString& remark, int c) {
  p.Add(Dev("M", 9141 + c), remark, kAccessRead, false);
  p.Add(QStringLiteral("D9149"), remark, kAccessWrite, false);
  p.Add(QStringLiteral("D9150"), remark, kAccessWrite, true);
  p.Add(QStringLiteral("D9142"), remark, kAccessWrite, true);
  if (c < 0 || c > 3) return;
  p.Add(Dev("M", 9145 + c), remark, kAccessRead, false);
  p.Add(Dev("M", 9149 + c), remark, kAccessRead, false);
  p.Add(Dev("D", 9140 + 2 * c), remark, kAccessWrite, true);
}

void InterpolationSpecials(const Place& p, const QString& remark, double channel) {
  const bool second = channel == 1;
  const char* written[] = {"Y2", "Y3", "Y6", "Y7", "Y0", "Y1", "Y4", "Y5"};
  const char* read[] = {"M9147", "M9148", "M9151", "M9152", "M9145", "M9146", "M9149", "M9150"};
  const char* written32[] = {"D9144", "D9146", "D9140", "D9142"};
  const int o = second ? 0 : 4;
  for (int i = 0; i < 4; ++i) p.Add(QString::fromLatin1(written[o + i]), remark, kAccessWrite, false);
  for (int i = 0; i < 4; ++i) p.Add(QString::fromLatin1(read[o + i]), remark, kAccessRead, false);
  for (int i = 0; i < 2; ++i) p.Add(QString::fromLatin1(written32[(second ? 0 : 2) + i]), remark, kAccessWrite, true);
}

void ForgetScanTexts(CrossRefList& list) {
  list.devices.clear();
  list.packedDevices.clear();
  list.lastPlace = {};
  list.textBlock.Forget();
}

}  // namespace

CrossRefRow CrossRefHeadings() {
  CrossRefRow h;
  h[kCrDrive] = GetResText(kTextDrive);
  h[kCrNumber] = GetResText(kTextNumber);
  h[kCrNickname] = GetResText(kTextNickname);
  h[kCrRow] = GetResText(kTextRow);
  h[kCrCol] = GetResText(kTextCol);
  h[kCrStep] = GetResText(kTextStep);
  h[kCrD32] = QStringLiteral("D32");
  h[kCrRemark] = GetResText(kTextRemark);
  return h;
}

void ResetCrossRefList(CrossRefList& list) {
  list.rows.assign(1, CrossRefHeadings());
  list.intCrossRefRows = 1;
  list.builtKeys.clear();
  ForgetScanTexts(list);
}

const QString& AccessMark(int16_t access) {
  // Made once for each code: a list writes one into every entry.
  static const QString write = QStringLiteral("*"), writeRange = QStringLiteral("*Reg"),
                       readRange = QStringLiteral("Reg"), writeIndex = QStringLiteral("*Ind"),
                       readIndex = QStringLiteral("Ind"), none;
  switch (access) {
    case kAccessWrite: return write;
    case kAccessWrite + kAccessRange: return writeRange;
    case kAccessRead + kAccessRange: return readRange;
    case kAccessWrite + kAccessIndex: return writeIndex;
    case kAccessRead + kAccessIndex: return readIndex;
    default: return none;
  }
}

namespace {

// The integer part of the sort key: class base + 2 x number + read.
int64_t SortKeyWhole(int32_t classBase, double number, int read) {
  const double whole = classBase + 2.0 * number + read;
  return static_cast<int64_t>(whole);
}

// The sort key from its integer part and the row. The row part has at most
// four digits; trailing zeros are dropped as a number's text drops them
// (100001.0003, 130000). value: the number a sort reads the text as, where
// the key is a plain decimal of at most 15 digits with digits after its
// point (or none): its digits over the power of ten of the fraction's
// length, as the sort's own reading computes it; else left out.
QString SortKeyWithRow(CrossRefList& list, const QString& whole, int64_t wholeValue, int row,
                       std::optional<double>& value) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4};
  static constexpr int kCuts[] = {1, 10, 100, 1000, 10000};
  const bool negative = wholeValue < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(wholeValue) : static_cast<uint64_t>(wholeValue);
  const qsizetype digits = whole.size() - (negative ? 1 : 0);  // the text of wholeValue
  const auto plain = [&](uint64_t mantissa, qsizetype after) {
    const double v = static_cast<double>(mantissa) / kPowers[after];
    value = negative ? -v : v;
  };
  value.reset();
  if (row <= 0) {
    if (digits <= 15) plain(magnitude, 0);
    return whole;
  }
  char16_t frac[4];
  const int rowPart = row % 10000;
  int part = rowPart;
  for (int k = 3; k >= 0; --k, part /= 10) frac[k] = static_cast<char16_t>(u'0' + part % 10);
  qsizetype length = 4;
  while (length > 0 && frac[length - 1] == u'0') --length;
  if (length > 0 && digits + length <= 15)
    plain(magnitude * static_cast<uint64_t>(kCuts[length]) + static_cast<uint64_t>(rowPart / kCuts[4 - length]), length);
  // The integer part of a key is a 64-bit number's text: 20 characters at most.
  char16_t text[32];
  if (whole.size() + 1 + length > static_cast<qsizetype>(std::size(text)))
    return whole + u'.' + QStringView(frac, length).toString();
  const auto* wholeDigits = reinterpret_cast<const char16_t*>(whole.constData());
  char16_t* out = std::copy(wholeDigits, wholeDigits + whole.size(), text);
  *out++ = u'.';
  out = std::copy(frac, frac + length, out);
  return list.textBlock.Text(text, out - text);
}

// The decimal text of a cell index (row x 10 + column) or a step, never
// negative in a scan, written directly: one entry in three has a cell of
// its own.
QString DecimalText(CrossRefList& list, int32_t value) {
  if (value < 0) return QString::number(value);
  char16_t digits[12];
  char16_t* const end = digits + std::size(digits);
  char16_t* first = end;
  do {
    *--first = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value > 0);
  return list.textBlock.Text(first, end - first);
}

// The remark of a contact: its one-letter element code, made once per code.
QString ElementCodeText(int16_t code) {
  static const std::vector<QString> made = [] {
    std::vector<QString> t(128);
    for (int i = 0; i < 128; ++i) t[static_cast<size_t>(i)] = QString(QChar(i));
    return t;
  }();
  if (code >= 0 && code < static_cast<int>(made.size())) return made[static_cast<size_t>(code)];
  return QString(QChar(code));
}

// Whether the entry reads (its access mark does not start with "*": 1) or
// writes (0), which picks its sort key.
int ReadPart(int16_t access) { return AccessMark(access).startsWith(u'*') ? 0 : 1; }

// A text into a cell of a fresh row, whose cells are all empty: the cell
// shares it (written inline, without the general assignment's call).
[[gnu::always_inline]] inline void Put(QString& cell, const QString& text) { cell = QString(text); }

CrossRefDeviceTexts MakeDeviceTexts(const Editor& ed, const QString& device) {
  CrossRefDeviceTexts t;
  const int32_t classBase = ClassBase(device);
  const double number = TokenNumber(device);
  for (int read = 0; read < 2; ++read) {
    t.keyWholeValue[size_t(read)] = SortKeyWhole(classBase, number, read);
    t.keyWhole[size_t(read)] = QString::number(t.keyWholeValue[size_t(read)]);
  }
  t.nickname = GetDeviceNickname(ed, device);
  t.device = device;
  return t;
}

// The characters of a text of one to eight Latin-1 characters as one
// number (0 for any other text): a look-up by it hashes no string.
uint64_t PackedText(const QString& text) {
  const qsizetype n = text.size();
  if (n < 1 || n > 8) return 0;
  uint64_t key = 0;
  const QChar* c = text.constData();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = c[i].unicode();
    if (u == 0 || u > 0xFF) return 0;
    key = (key << 8) | u;
  }
  return key;
}

// The shared texts of a device, made on its first entry.
const CrossRefDeviceTexts& DeviceTexts(const Editor& ed, CrossRefList& list, const QString& device) {
  if (const uint64_t key = PackedText(device)) {
    auto it = list.packedDevices.find(key);
    if (it == list.packedDevices.end()) it = list.packedDevices.emplace(key, MakeDeviceTexts(ed, device)).first;
    return it->second;
  }
  auto it = list.devices.find(device);
  if (it == list.devices.end()) it = list.devices.insert(device, MakeDeviceTexts(ed, device));
  return it.value();
}

// The number of an operand list's entry (0 for one that is no number):
// plain digits, as the lists write them, read where they stand.
int SpanCode(QStringView item) {
  if (const std::optional<int64_t> value = PlainDigits(item, 9)) return static_cast<int>(*value);
  return item.toInt();
}

// Room for the entries of the grid: a contact gives one entry, an output
// one or two for each of its words (more only for operand ranges), so the
// list seldom grows again while it is built.
size_t ExpectedEntries(const LadderState& g, int rows) {
  size_t n = 0;
  for (int col = 0; col < kLadderColumns; ++col)
    for (int row = 0; row < rows; ++row) n += g.udtContactCells[col][row].component.isEmpty() ? 0 : 1;
  for (int row = 0; row < rows; ++row) {
    const typLadderRow& out = g.udtOcfCells[row];
    if (out.code == kCoil) n += 2;
    // Two for each operand: a 32-bit operand names two words.
    if (out.code == kFunctionBox) n += 1 + 2 * static_cast<size_t>(out.instruction.count(u' '));
  }
  return n;
}

}  // namespace

void AddCrossRefEntry(const Editor& ed, CrossRefList& list, int row, int column, const QString& device,
                      const QString& instruction, int16_t access, bool flag32) {
  // What the entry takes from the device and the remark is read before the
  // list may grow (they could be texts of the list itself).
  const bool marked32 = flag32 && Is32BitMarked(device);
  const CrossRefDeviceTexts& shared = DeviceTexts(ed, list, device);
  QString remark = instruction;
  // The entry is written where it stays, in a row of its own.
  const auto at = static_cast<size_t>(std::max(list.intCrossRefRows, 1));
  if (list.rows.size() > at) {
    list.rows.resize(at + 1);
    list.rows[at].fill(QString());
  } else {
    // Past the room the build expected the list grows by a quarter, not
    // twice over: a row takes 288 bytes.
    if (list.rows.size() == at && at == list.rows.capacity()) list.rows.reserve(at + at / 4 + 16);
    list.rows.resize(at + 1);
  }
  list.intCrossRefRows = static_cast<int32_t>(at) + 1;
  CrossRefRow& r = list.rows[at];
  static const QString kMarked32 = QStringLiteral("*");
  if (marked32) Put(r[kCrD32], kMarked32);
  Put(r[kCrDrive], AccessMark(access));
  Put(r[kCrNumber], shared.device);
  const int read = ReadPart(access);
  std::optional<double> key;
  r[kCrSortKey] = SortKeyWithRow(list, shared.keyWhole[size_t(read)], shared.keyWholeValue[size_t(read)], row, key);
  if (list.builtKeys.size() + 1 != at) list.builtKeys.resize(at - 1);
  list.builtKeys.push_back({key ? r[kCrSortKey].constData() : nullptr, key.value_or(0)});
  Put(r[kCrNickname], shared.nickname);
  CrossRefList::PlaceTexts& place = list.lastPlace;
  const bool parsed = ed.doc.blnParsingOK;
  if (place.row != row || place.column != column || place.parsed != parsed) {
    place.row = row;
    place.column = column;
    place.parsed = parsed;
    SetBlank(place.rowText, row);
    SetBlank(place.columnText, column);
    place.cellIndex = DecimalText(list, static_cast<int32_t>(row) * 10 + column);
    place.step = parsed ? DecimalText(list, CellStepAt(ed, column, row)) : QString();
  }
  Put(r[kCrRow], place.rowText);
  Put(r[kCrCol], place.columnText);
  Put(r[kCrStep], place.step);
  r[kCrRemark] = std::move(remark);
  Put(r[kCrCellIndex], place.cellIndex);
}

void BuildCrossRef(Editor& ed, CrossRefList& list) {
  const LadderState& g = ed.ladder;
  const int rows = std::clamp<int>(g.intLadderLength, 0, kLadderRows);
  ForgetScanTexts(list);
  const size_t expected = ExpectedEntries(g, rows);
  list.rows.reserve(list.rows.size() + expected);
  list.builtKeys.reserve(list.rows.size() + expected);
  for (int row = 0; row < rows; ++row) {
    // A row that continues a wide network starts with its jump tag: only
    // that cell is no entry; the other contacts of the row are listed.
    for (int col = 0; col < kLadderColumns; ++col) {
      const typLadderCell& cell = g.udtContactCells[col][row];
      int16_t head = -1;
      if (CompareContactHead(ed, col, row, head)) {
        if (head == col) {
          const QString il = CompareContactIL(ed, col, row);
          if (!il.isEmpty()) AddInstructionEntries(ed, list, row, col, il);
        }
        continue;
      }
      if (cell.component.isEmpty() || IsJumpTagCell(ed, row, col)) continue;
      AddCrossRefEntry(ed, list, row, col, cell.component, ElementCodeText(cell.code), kAccessRead, false);
    }
    const typLadderRow& out = g.udtOcfCells[row];
    if (out.code == kCoil) {
      AddCrossRefEntry(ed, list, row, 10, out.operand, QStringLiteral("OUT"), kAccessWrite, false);
      const bool counter32 = IsCounter32(out.operand) != 0;
      if (out.instruction.startsWith(u'D'))
        AddCrossRefEntry(ed, list, row, 10, out.instruction, QStringLiteral("OUT"), kAccessRead, counter32);
      if (counter32) AddCounterInputEntries(ed, list, row, 10, out.operand, QStringLiteral("OUT"));
    } else if (out.code == kFunctionBox) {
      const QString& text = out.instruction;
      if (text == u"SET" || text == u"RST" || text == u"PLS" || text == u"PLF")
        AddCrossRefEntry(ed, list, row, 10, out.operand, text, kAccessWrite, false);
      else if (text != u"CMT")
        AddInstructionEntries(ed, list, row, 10, text);
    }
  }
  ForgetScanTexts(list);
}

void AddInstructionEntries(Editor& ed, CrossRefList& list, int row, int column, const QString& text) {
  const QStringList tokens = CheckTokens(text);
  QString t0 = TokenAt(tokens, 0);
  if (t0.isEmpty()) return;
  const Place p{ed, list, row, column};
  if (IsDeviceToken(t0)) {
    p.Add(t0, QString(), kAccessRead, false);
    if (IsInputInterruptPointer(t0)) p.Add(Dev("X", TextToInteger(t0.mid(1, 4)) / 100), t0, kAccessRead, false);
    return;
  }
  if (GetBasicMnemonicIndex(ed, t0) != -1) {
    if (ed.checks.intBasicNo == 25 && tokens.size() > 1) p.Add(tokens[1], QStringLiteral("MC"), kAccessRead, false);
    return;
  }
  // A failed look-up leaves its error pair; the list is no check.
  const int16_t savedError = ed.assembly.intAsmError;
  const QString savedText = ed.assembly.strAsmError;
  const int16_t fn = GetFunctionNumber(ed, t0);
  ed.assembly.intAsmError = savedError;
  ed.assembly.strAsmError = savedText;
  if (fn < 0) return;
  const bool flag32 = ed.assembler.blnFun32;
  QStringList work = tokens;
  if (fn >= 224 && fn <= 246) work[0] = t0.mid(2);
  const QString& remark = work[0];

  const auto pass = [&](const QString& listText, int16_t access) {
    int i = -1;
    for (const QStringView item : QStringView(listText).tokenize(u',')) {
      ++i;
      if (item.isEmpty()) continue;
      if (item.at(0) >= u'A') {
        p.Add(item.trimmed().toString(), remark, access, flag32);
        continue;
      }
      const int16_t span = static_cast<int16_t>(SpanCode(item.trimmed()));
      if (span == 0) continue;
      const bool f = flag32 && !(fn == 61 && i == 3);
      // The operand's own tokens keep the mnemonic for the span rules.
      AddOperandEntries(ed, list, row, column, work, i + 1, span, access, f);
    }
  };
  pass(GetSourceOperandList(ed, fn), kAccessRead);
  pass(GetDestOperandList(ed, fn), kAccessWrite);
  if (fn == 53 || fn == 54) AddCounterInputEntries(ed, list, row, column, TokenAt(tokens, 2), remark);
  if (fn == 55) AddCounterInputEntries(ed, list, row, column, TokenAt(tokens, 3), remark);
}

void AddOperandEntries(Editor& ed, CrossRefList& list, int row, int column, const QStringList& tokens, int k,
                       int16_t span, int16_t access, bool flag32) {
  const QString t = TokenAt(tokens, k);
  const QString& remark = tokens.value(0);
  const Place p{ed, list, row, column};
  if (!IsDeviceToken(t)) return;
  if (HasIndexSuffix(t)) {
    AddIndexedOperandEntries(ed, list, row, column, t, remark, access, flag32);
    return;
  }
  const int16_t fn = ed.assembler.intFunNo;
  QString base = t;
  int count = 0;
  if (IsBitGroupOperand(t)) {
    base = t.mid(2);
    count = GetOperandSpan(ed, tokens, k, span, access, flag32);
  } else {
    count = GetOperandSpan(ed, tokens, k, span, access, flag32);
    // The operand's number, which only the channel spans read.
    const auto c = [&t] { return static_cast<int>(TokenNumber(t)); };
    switch (span) {
      case 22: PulseOutputSpecials(p, remark, fn, c()); break;
      case 23:
        if (!IsKHConstant(TokenAt(tokens, 2))) {
          base += QStringLiteral("..");
          count = 1;
          access = static_cast<int16_t>(access + kAccessRange);
        }
        break;
      case 25:
      case 26:
        if (fn == 80 && ed.model.lngPlcType != kModelKW) p.Add(QStringLiteral("M9124"), remark, kAccessWrite, false);
        if (!IsKHConstant(TokenAt(tokens, 4))) {
          base += QStringLiteral("..");
          count = 1;
          access = static_cast<int16_t>(access + kAccessRange);
        }
        break;
      case 27:
        if (t == u"M9130") {
          p.Add(QStringLiteral("M9131"), remark, kAccessWrite, false);
          p.Add(QStringLiteral("D9130"), remark, kAccessWrite, false);
        } else if (t == u"M9132") {
          p.Add(QStringLiteral("M9133"), remark, kAccessWrite, false);
          p.Add(QStringLiteral("D9132"), remark, kAccessWrite, false);
        }
        break;
      case 29: InterruptPositionSpecials(p, remark, c()); break;
      case 34:
        base += QStringLiteral("..");
        count = 1;
        access = static_cast<int16_t>(access + kAccessRange);
        break;
      case 37: {
        p.Add(t, remark, access, flag32);
        QString next = NextDeviceName(t);
        if (flag32) next = NextDeviceName(next);
        p.Add(next, remark, access, false);
        return;
      }
      default: break;
    }
    if (fn == 22 && k == 3 && !flag32) {
      p.Add(base, remark, access, true);
      return;
    }
    if (fn == 153 || fn == 154) InterpolationSpecials(p, remark, TokenNumber(TokenAt(tokens, 2)));
  }
  QString name = base;
  for (int i = 1; i <= count; ++i) {
    p.Add(name, remark, access, flag32);
    if (i == count) break;
    name = NextDeviceName(name);
    if (flag32 && IsWordRegister16(name)) {
      name = NextDeviceName(name);
      ++i;
    }
  }
}

void AddIndexedOperandEntries(const Editor& ed, CrossRefList& list, int row, int column, const QString& operand,
                              const QString& instruction, int16_t access, bool flag32) {
  for (const QChar letter : {u'Z', u'V'}) {
    if (!operand.contains(letter)) continue;
    const QStringList pieces = operand.split(letter);
    if (pieces.size() != 2) continue;
    const QString& base = pieces[0];
    if (base.startsWith(u'K') && base.size() > 2)
      AddCrossRefEntry(ed, list, row, column, base.mid(2), instruction, static_cast<int16_t>(access + kAccessIndex), flag32);
    else
      AddCrossRefEntry(ed, list, row, column, base, instruction, static_cast<int16_t>(access + kAccessIndex), flag32);
    AddCrossRefEntry(ed, list, row, column, QString(letter) + pieces[1], instruction, kAccessRead, flag32);
    return;
  }
}

void AddCounterInputEntries(const Editor& ed, CrossRefList& list, int row, int column, const QString& counter,
                            const QString& instruction) {
  const int n = static_cast<int>(vb::Val(counter.mid(1, 4)));
  std::vector<int> inputs;
  if (n >= 235 && n <= 240) inputs = {n - 235};
  else if (n == 241 || n == 246 || n == 251) inputs = {0, 1};
  else if (n == 242) inputs = {2, 3};
  else if (n == 243) inputs = {4, 5};
  else if (n == 244) inputs = {0, 1, 6};
  else if (n == 245) inputs = {2, 3, 7};
  else if (n == 247 || n == 252) inputs = {0, 1, 2};
  else if (n == 248 || n == 253) inputs = {3, 4, 5};
  else if (n == 249 || n == 254) inputs = {0, 1, 2, 6};
  else if (n == 250 || n == 255) inputs = {3, 4, 5, 7};
  const QString remark = instruction + u' ' + counter;
  for (int x : inputs) AddCrossRefEntry(ed, list, row, column, Dev("X", x), remark, kAccessRead, false);
}

bool CrossRefEntryCell(const CrossRefList& list, int listRow, int& column, int& row) {
  if (listRow < 1 || listRow >= list.intCrossRefRows || listRow >= static_cast<int>(list.rows.size())) return false;
  bool okC = false, okR = false;
  const int c = list.rows[listRow][kCrCol].trimmed().toInt(&okC);
  const int r = list.rows[listRow][kCrRow].trimmed().toInt(&okR);
  if (!okC || !okR) return false;
  column = c;
  row = r;
  return true;
}
