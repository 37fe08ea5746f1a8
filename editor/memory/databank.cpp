/*
 * Reads and writes values in the data bank image, a byte array of 16-bit words with a separate
 * array of one display format per word. Setters check the range, write the value and usually its
 * format, and return false when a word lies outside the image; getters then return 0 or "0". The
 * text getters choose decimal, hex or real by the stored format. FitDataBankAttr sizes the format
 * array from the page settings, which DataBankInit presets.
 */
#include "editor/memory/databank.h"

#include <algorithm>

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "protocol/hexformat.h"
#include "editor/core/numtext.h"
#include "editor/core/realnum.h"
#include "editor/files/databankstate.h"
#include "editor/memory/memorystate.h"
#include "platform/vb.h"

namespace {

bool DbWordInImage(int32_t n) { return n >= 0 && n < kDataBankWords; }

// High byte first: the bytes 12 34 hex are the word 1234 hex. There is no range check, so callers
// test with DbWordInImage first.
uint16_t DbWord(const DataBankState& s, int32_t n) {
  const size_t b = size_t(n) * 2;
  return static_cast<uint16_t>((s.bytDataBank[b] << 8) | s.bytDataBank[b + 1]);
}

void PutDbWord(DataBankState& s, int32_t n, uint16_t w) {
  const size_t b = size_t(n) * 2;
  s.bytDataBank[b] = static_cast<uint8_t>(w >> 8);
  s.bytDataBank[b + 1] = static_cast<uint8_t>(w & 0xFF);
}

void PutDbFormat(DataBankState& s, int32_t n, uint8_t f) {
  // The format array can be shorter than the image. A format past its end is dropped while the
  // value is still written, and DataBankWordFormat later reports 0 for that word.
  if (n >= 0 && size_t(n) < s.bytDataBankAttr.size()) s.bytDataBankAttr[size_t(n)] = f;
}

uint32_t DbPair(const DataBankState& s, int32_t m) {
  return (uint32_t(DbWord(s, m + 1)) << 16) | DbWord(s, m);
}

// Low word first, although each word has its high byte first: 12345678 hex is stored as the bytes
// 56 78 12 34.
void PutDbPair(DataBankState& s, int32_t n, uint32_t v) {
  PutDbWord(s, n, static_cast<uint16_t>(v & 0xFFFF));
  PutDbWord(s, n + 1, static_cast<uint16_t>(v >> 16));
}

// Decimal text with a sign position: one blank before zero and positive
// values.
QString SignedText(int64_t v) { return vb::Str(static_cast<double>(v)); }

}  // namespace

void DataBankInit(Editor& ed) {
  OpsState& o = ed.comm.ops;
  o.lngDBFirstPage = 0;
  o.lngDBLastPage = 100;
  o.lngDBMaxPage = 2045;
  o.intDBPageWords = kDataBankPageWords;
  ed.memory.strDBFileName.clear();
}

void FitDataBankAttr(Editor& ed) {
  const OpsState& o = ed.comm.ops;
  // Page numbers start at 0, so last page 100 means 101 pages. The clamps keep at least one page
  // of one word whatever the settings hold.
  const int64_t last = std::clamp<int64_t>(o.lngDBLastPage, 0, kDataBankPages - 1);
  const int64_t words = std::clamp<int64_t>(o.intDBPageWords, 1, kDataBankPageWords);
  // Formats of words that remain are kept, new entries start at 0 and a smaller range cuts off the
  // rest.
  ed.dataBank.bytDataBankAttr.resize(size_t(words * (last + 1) + 1), 0);
}

uint8_t DataBankWordFormat(const DataBankState& s, int32_t n) {
  return n >= 0 && size_t(n) < s.bytDataBankAttr.size() ? s.bytDataBankAttr[size_t(n)] : 0;
}

bool intSetDataBank16(DataBankState& s, int32_t n, int16_t intVal, uint8_t bytAttr) {
  if (!DbWordInImage(n)) return false;
  PutDbWord(s, n, static_cast<uint16_t>(intVal));
  PutDbFormat(s, n, bytAttr);
  return true;
}

bool intSetDataBank32(DataBankState& s, int32_t n, int32_t lngVal, uint8_t bytAttr) {
  // Both words are tested before either is written, so a pair is never half stored. n is used as
  // given, while the 32-bit getters round down to an even word: a pair written at 5 covers words 5
  // and 6, but reading 5 returns words 4 and 5.
  if (!DbWordInImage(n) || !DbWordInImage(n + 1)) return false;
  PutDbPair(s, n, static_cast<uint32_t>(lngVal));
  PutDbFormat(s, n, bytAttr);
  PutDbFormat(s, n + 1, bytAttr);
  return true;
}

bool SetDataBank16(DataBankState& s, int32_t n, const QString& strA) {
  if (!DbWordInImage(n)) return false;
  // The prefix of the typed text sets the new format, whatever format the word had before.
  const bool hex = strA.startsWith(u'H') || strA.startsWith(u'h');
  const uint16_t w = static_cast<uint16_t>(ConstToHex4(strA).toUInt(nullptr, 16));
  PutDbWord(s, n, w);
  PutDbFormat(s, n, hex ? kDbHex : kDbDecimal);
  return true;
}

bool SetDataBank32(DataBankState& s, int32_t n, const QString& strA) {
  // The pair's high word is written too, so both words must lie in the image.
  if (!DbWordInImage(n) || !DbWordInImage(n + 1)) return false;
  QString digits;
  if (strA.startsWith(u'H') || strA.startsWith(u'h')) {
    digits = ConstToHex8(strA);
    PutDbFormat(s, n, kDbHex);
    PutDbFormat(s, n + 1, kDbHex);
  } else if (DataBankWordFormat(s, n) == kDbReal2) {
    digits = Hex8OfLong(RealNum2to32(strA));
  } else {
    digits = ConstToHex8(strA);
    PutDbFormat(s, n, kDbDecimal);
    PutDbFormat(s, n + 1, kDbDecimal);
  }
  PutDbPair(s, n, digits.toUInt(nullptr, 16));
  return true;
}

int16_t intGetDataBank16(const DataBankState& s, int32_t n) {
  return DbWordInImage(n) ? static_cast<int16_t>(DbWord(s, n)) : 0;
}

int32_t lngGetDataBank32(const DataBankState& s, int32_t n) {
  // Either word of a pair leads to the same value: 4 and 5 both read words 4 and 5. A negative n
  // stays negative and gives 0.
  const int32_t m = n & ~1;
  if (!DbWordInImage(m) || !DbWordInImage(m + 1)) return 0;
  return static_cast<int32_t>(DbPair(s, m));
}

QString strGetDataBank16(const DataBankState& s, int32_t n) {
  if (!DbWordInImage(n)) return QStringLiteral("0");
  const int16_t v = static_cast<int16_t>(DbWord(s, n));
  // A single word of a real pair is shown as hex too, since half a real has no decimal value of
  // its own.
  if (DataBankWordFormat(s, n) != kDbDecimal) return QStringLiteral("H") + Hex4OfInt(v);
  return SignedText(v);
}

QString strGetDataBank32(const DataBankState& s, int32_t n) {
  const int32_t m = n & ~1;
  if (!DbWordInImage(m) || !DbWordInImage(m + 1)) return QStringLiteral("0");
  const int32_t v = static_cast<int32_t>(DbPair(s, m));
  switch (DataBankWordFormat(s, m)) {
    case kDbReal2:
      // The real getter takes a byte offset, hence twice the word number.
      return strGetDataBankReal2(s, 2 * m);
    case kDbHex:
      return QStringLiteral("H") + Hex8OfLong(v);
    default:
      return SignedText(v);
  }
}

QString strGetDataBankReal2(const DataBankState& s, int32_t p) {
  if (p < 0 || int64_t(p) + 3 >= kDataBankWords * 2) return QStringLiteral("0");
  const auto& b = s.bytDataBank;
  // Puts the high word, stored second, in front: 1.0 is 3F800000 hex and lies in the image as 00
  // 00 3F 80.
  const uint32_t bits = (uint32_t(b[size_t(p) + 2]) << 24) | (uint32_t(b[size_t(p) + 3]) << 16) |
                        (uint32_t(b[size_t(p)]) << 8) | b[size_t(p) + 1];
  return SingleBitsText(static_cast<int32_t>(bits));
}
