/*
 * Turns bytes of the PLC memory image into texts and numbers for the monitor, and number texts
 * back into 32-bit patterns. The text functions build on ImageByte, ImageWord and ImageDWord,
 * which count bytes outside the image as 0. GetOperandValue first applies an index register, then
 * checks that the target lies in the image and is marked for reading, and only then formats it; an
 * unmarked target is marked and stays empty until a later call. Two real formats exist side by
 * side: a 32-bit single, and a decimal pair of 16-bit mantissa and exponent. The marks for D
 * registers are kept in ed.devices and choose ed.monitor.intNumSys.
 */
#include "editor/monitor/valuetext.h"

#include <bit>
#include <cmath>
#include <QRegularExpression>
#include <limits>

#include "editor/comm/plcimage.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "protocol/hexformat.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorstate.h"
#include "platform/messagebox.h"
#include "platform/vb.h"
#include "editor/core/realnum.h"

namespace {

bool InImage(int address) { return address >= 0 && address < kPlcImageBytes; }

// Pads with zeros on the left and cuts to the lowest digits, so the result always has exactly the
// requested length.
QString HexOf(uint64_t value, int digits) {
  QString out = QString::number(value, 16).toUpper();
  if (out.size() < digits) out = QString(digits - out.size(), QLatin1Char('0')) + out;
  return out.right(digits);
}

// The general number format of a single: up to 7 significant digits, an
// exponent written "E+nn" or "E-nn".
constexpr int kMaxMantissaChars = 4;

}  // namespace

// The bounds check here is what lets the wider reads run over the end of the image without
// indexing past the array.
uint8_t ImageByte(const Editor& ed, int address) {
  return InImage(address) ? ed.link.bytPlcImage[size_t(address)] : uint8_t(0);
}

// The high byte lies at the lower address: 12 34 gives 0x1234.
uint16_t ImageWord(const Editor& ed, int address) {
  return static_cast<uint16_t>(ImageByte(ed, address) << 8 | ImageByte(ed, address + 1));
}

// The low word lies at the lower address, while each word keeps its high byte first: 00 00 41 48
// gives 0x41480000.
uint32_t ImageDWord(const Editor& ed, int address) {
  return uint32_t(ImageWord(ed, address + 2)) << 16 | ImageWord(ed, address);
}

// The cast to int16_t makes the text signed, so FFFF shows as -1. A negative address means no
// address and gives an empty text, but one past the end still reads as 0; GetImageWordText is
// stricter.
QString ImageWordDec(const Editor& ed, int address) {
  if (address < 0) return QString();
  return QString::number(int16_t(ImageWord(ed, address)));
}

QString ImageWordHex(const Editor& ed, int address) {
  if (address < 0) return QString();
  return Hex4OfInt(int16_t(ImageWord(ed, address)));
}

QString ImageDWordDec(const Editor& ed, int address) {
  if (address < 0) return QString();
  return QString::number(int32_t(ImageDWord(ed, address)));
}

QString ImageDWordHex(const Editor& ed, int address) {
  if (address < 0) return QString();
  return Hex8OfLong(int32_t(ImageDWord(ed, address)));
}

// Unsigned, 0 to 255. There is no empty text for a negative address here: it shows as "0".
QString ImageByteDec(const Editor& ed, int address) { return QString::number(ImageByte(ed, address)); }

QString ImageByteHex(const Editor& ed, int address) { return Hex2OfByte(ImageByte(ed, address)); }

// Codes 0 to 2 show a word, 3 and 4 a byte, and 5 to 8 four bytes. An unknown code gives an empty
// text.
QString GetImageValueText(Editor& ed, int address, int code) {
  switch (code) {
    case 0: return ImageWordDec(ed, address);
    case 1: return ImageWordHex(ed, address);
    case 2: return HexToBinText(ImageWordHex(ed, address));
    case 3: return ImageByteDec(ed, address);
    case 4: return ImageByteHex(ed, address);
    case 5: return GetMonCompValReal2(ed, address);
    case 6: return GetImageReal10Text(ed, address);
    case 7: return ImageDWordDec(ed, address);
    case 8: return ImageDWordHex(ed, address);
    default: return QString();
  }
}

QString GetImageWordText(const Editor& ed, int address, bool hex) {
  if (!InImage(address)) return QString();
  return hex ? QStringLiteral("H") + ImageWordHex(ed, address) : ImageWordDec(ed, address);
}

QString GetImageDWordText(const Editor& ed, int address, bool hex) {
  // Both the first and the last of the four bytes must be inside, so a value cut off by the end
  // gives no text and not a half-zero number.
  if (!InImage(address) || !InImage(address + 3)) return QString();
  return hex ? QStringLiteral("H") + ImageDWordHex(ed, address) : ImageDWordDec(ed, address);
}

// Tests the first and last byte of a planned write and shows a message itself when they don't fit,
// so a caller need only stop on false. A length of 0 counts as not fitting.
bool WriteFitsImage(int address, int bytes) {
  if (InImage(address) && bytes > 0 && InImage(address + bytes - 1)) return true;
  ShowMessage(GetResText(kTextNoHighWord), msgbox::Exclamation, QString());
  return false;
}

QString Real2PatternText(uint32_t pattern) { return SingleBitsText(static_cast<int32_t>(pattern)); }

QString GetMonCompValReal2(Editor& ed, int address) {
  if (address < 0) return QString();
  if (!InImage(address + 3)) {
    // Bytes outside the image count as 0; the text says what was read.
    ed.err.strErrModule = QStringLiteral("modComm");
    ed.err.strErrProc = QStringLiteral("GetMonCompValReal2");
    QString read;
    // Collects the bytes in address order, without the word swap of ImageDWord.
    for (int i = 0; i < 4; ++i) read += HexOf(ImageByte(ed, address + i), 2);
    RaiseRuntimeError(ed, 9, QStringLiteral("Subscript out of range"));
    ReportError(ed, read, QString());
    return QStringLiteral("H") + read;
  }
  return Real2PatternText(ImageDWord(ed, address));
}

// The mantissa is the first word and the exponent the second. A mantissa or exponent of 0 leaves
// the bare mantissa, so 0 with exponent 3 shows as "0".
QString GetImageReal10Text(const Editor& ed, int address) {
  const int16_t m = int16_t(ImageWord(ed, address));
  const int16_t e = int16_t(ImageWord(ed, address + 2));
  if (m == 0 || e == 0) return QString::number(m);
  // A negative exponent brings its own minus sign; only a positive one needs the plus added.
  return QString::number(m) + (e < 0 ? QStringLiteral("E") : QStringLiteral("E+")) + QString::number(e);
}

// bitInfo has two meanings: a bit mask for a single bit (bytes is 0), and the number of the first
// bit for a group (kDigits above 0). Registers ignore it.
QString GetOperandHex(const Editor& ed, int address, int bytes, int kDigits, int bitInfo) {
  if (bytes == 0) return (ImageByte(ed, address) & bitInfo) != 0 ? QStringLiteral("1") : QStringLiteral("0");
  if (kDigits > 0) {
    uint64_t raw = 0;
    // Reads one byte more than the group's size, because a group that starts inside a byte can
    // spill into the next one. The lowest address ends up in the lowest bits, unlike the byte
    // order of a register word.
    for (int i = bytes; i >= 0; --i) raw = raw << 8 | ImageByte(ed, address + i);
    const int bits = 4 * std::min(kDigits, 8);
    // For K2X4 with bytes 0F 80 the raw value is 0x800F (next byte 0); shifted by 4 and masked to
    // 8 bits it gives 00.
    const uint64_t value = (raw >> (bitInfo & 7)) & ((uint64_t(1) << bits) - 1);
    const int digits = kDigits <= 2 ? 2 : kDigits <= 4 ? 4 : 8;
    return HexOf(value, digits);
  }
  if (bytes == 2) return HexOf(ImageWord(ed, address), 4);
  if (bytes == 4) return HexOf(ImageDWord(ed, address), 8);
  if (bytes == 8) {
    QString out;
    // Starts with the word at the highest address, since the lowest word is stored first.
    for (int w = 3; w >= 0; --w) out += HexOf(ImageWord(ed, address + 2 * w), 4);
    return out;
  }
  return QString();
}

MonValue GetOperandValue(Editor& ed, const typMonOperand& op, bool hex) {
  if (op.intAddr == -1) return MonValue::OfText(QString());
  int address = op.intAddr;
  int bitInfo = op.intBitInfo;
  if (op.intIndexAddr != -1) {
    // The index is read as wide as the operand needs, a word or a double word, and signed, so it
    // can also move the address back.
    const int64_t v = op.intBytes < 3 ? int64_t(int16_t(ImageWord(ed, op.intIndexAddr)))
                                      : int64_t(int32_t(ImageDWord(ed, op.intIndexAddr)));
    // A bit or a bit group moves by devices, a register by words.
    int64_t target = 0;
    int64_t span = op.intBytes;
    if (op.intKDigits > 0 || op.intBytes == 0) {
      // A group stores its start bit as a number, a single bit as a mask; both become a bit
      // position before the index is added.
      const int position = op.intKDigits > 0 ? op.intBitInfo : std::countr_zero(unsigned(op.intBitInfo & 0xFF));
      const int64_t bit = int64_t(op.intAddr) * 8 + position + v;
      // Division rounds toward zero, so bit -1 would land in byte 0 and pass the range check; -1
      // is set explicitly to prevent that.
      target = bit >= 0 ? bit / 8 : -1;
      // Turns the position back into the form GetOperandHex expects: bit 9 gives byte 1 with mask
      // 2 for a single bit, or start bit 1 for a group.
      if (bit >= 0) bitInfo = op.intKDigits > 0 ? int(bit % 8) : 1 << (bit % 8);
      span = op.intKDigits > 0 ? op.intBytes + 1 : 1;
    } else {
      target = int64_t(op.intAddr) + 2 * v;
    }
    // The last byte needed must be inside as well, not just the first. This has to come before the
    // marks are looked up, because they are indexed by the same address.
    if (target < 0 || target + std::max<int64_t>(span, 1) - 1 >= kPlcImageBytes)
      return MonValue::OfText(QStringLiteral("Index Value is wrong!"));
    address = int(target);
    bool marked = true;
    for (int i = 0; i < std::max<int64_t>(span, 1); ++i) marked = marked && ed.monitor.intNeedToComm[size_t(address + i)] != 0;
    // The image holds no fetched value for unmarked bytes, so the text stays empty instead of
    // showing a stale or zero number. The marks are set before the read list is rebuilt from them.
    if (!marked) {
      MarkImageBytes(ed, address, int(std::max<int64_t>(span, 1)));
      BuildMonitorReadList(ed);
      return MonValue::OfText(QString());
    }
  }
  if (op.lngDispCode == 5) return MonValue::OfText(GetMonCompValReal2(ed, address));
  if (op.lngDispCode == 6) return MonValue::OfText(GetImageReal10Text(ed, address));
  const QString h = GetOperandHex(ed, address, op.intBytes, op.intKDigits, bitInfo);
  if (hex) return MonValue::OfText(QStringLiteral("H") + h);
  const uint64_t raw = h.toULongLong(nullptr, 16);
  // Only four hex digits are read as signed: FFFF becomes -1, while the two digits FF of a small
  // group stay 255.
  if (op.intBytes <= 2) return MonValue::Of(h.size() == 4 ? int64_t(int16_t(raw)) : int64_t(raw));
  if (op.intBytes <= 4) return MonValue::Of(int64_t(int32_t(uint32_t(raw))));
  return MonValue::Of(int64_t(raw));
}

bool IsRealNumberText(const QString& text) {
  // A sign, then a digit or a point and a digit (blanks ignored).
  static const QRegularExpression kNumber(QStringLiteral("^[+-]?(\\d|\\.\\d)"));
  QString compact = text.trimmed();
  compact.remove(QLatin1Char(' '));
  // Only the start of the text is tested; whatever follows the first digit is left to the
  // conversion.
  return kNumber.match(compact).hasMatch();
}

std::optional<int32_t> RealNum2to32(Editor& ed, const QString& text) {
  (void)ed;
  // A text that starts with no number at all is refused rather than read
  // as 0; so is a number no single can hold (it would be written as an
  // infinity).
  if (!IsRealNumberText(text)) {
    ShowMessage(QStringLiteral("Type mismatch"), msgbox::Exclamation);
    return std::nullopt;
  }
  return RealTextBits(text.trimmed());
}

// Packs a number text into a decimal pair, exponent in the high word and mantissa in the low word.
// Returns no value, and shows no message, when the text doesn't start like a number or a part
// doesn't fit 16 signed bits.
std::optional<int32_t> Real10TextToLong(const QString& text) {
  if (!IsRealNumberText(text)) return std::nullopt;
  const QString t = text.trimmed().toUpper();
  std::optional<int16_t> mantissa;
  std::optional<int16_t> exponent;
  const qsizetype e = t.indexOf(QLatin1Char('E'));
  if (e >= 0) {
    mantissa = vb::CInt(vb::Val(t.left(e)));
    exponent = vb::CInt(vb::Val(t.mid(e + 1)));
  } else {
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = point >= 0 ? t.left(point) : t;
    const QString fraction = point >= 0 ? t.mid(point + 1) : QString();
    // The zeros fill short numbers up to four characters and longer ones are cut, without
    // rounding. A sign uses up one of the four.
    const QString digits = (whole + fraction + QStringLiteral("000")).left(kMaxMantissaChars);
    mantissa = vb::CInt(vb::Val(digits));
    // Makes up for the moved decimal point: "12.5" becomes 1250 and 2 - 4 = -2. The sign counts in
    // both lengths, so it cancels out.
    exponent = vb::CInt(double(whole.size() - kMaxMantissaChars));
  }
  if (!mantissa || !exponent) return std::nullopt;
  // The mantissa goes through uint16_t first, or the sign bits of a negative one would overwrite
  // the exponent: -150 with -2 packs to FFFEFF6A.
  return int32_t(uint32_t(uint16_t(*exponent)) << 16 | uint16_t(*mantissa));
}

QString Real10LongToText(int32_t pattern) {
  const int16_t m = int16_t(pattern & 0xFFFF);
  const int16_t e = int16_t(uint32_t(pattern) >> 16);
  if (e == 0) return QString::number(m);
  return QString::number(m) + (e < 0 ? QStringLiteral("E") : QStringLiteral("E+")) + QString::number(e);
}

namespace {

// The number of a D0..D8191 text, or -1.
int DRegisterNumber(const QString& text) {
  if (!text.startsWith(u'D')) return -1;
  const double n = vb::Val(text.mid(1));
  // The result is used directly as an array index, so numbers outside the range must be refused
  // here.
  if (n < 0 || n > 8191) return -1;
  return int(n);
}

}  // namespace

void SetDRealMark(Editor& ed, const QString& text, int32_t code) {
  const int n = DRegisterNumber(text);
  if (n < 0) return;
  // 5: a 32-bit integer value, 6: a real value; anything else clears both.
  ed.devices.blnUsedDKind5[size_t(n)] = code == 5 || code == 6;
  // Code 6 sets both marks and code 5 only the first, so the pair can tell 5, 6 and neither apart.
  ed.devices.blnUsedDReal[size_t(n)] = code == 6;
}

void GetDRealMark(Editor& ed, const QString& text) {
  const int n = DRegisterNumber(text);
  if (n < 0) return;
  // The second mark is tested first, because code 6 sets both and would otherwise come back as 5.
  // A text that names no valid D register leaves intNumSys as it was.
  if (ed.devices.blnUsedDReal[size_t(n)]) ed.monitor.intNumSys = 6;
  else if (ed.devices.blnUsedDKind5[size_t(n)]) ed.monitor.intNumSys = 5;
  else ed.monitor.intNumSys = 0;
}
