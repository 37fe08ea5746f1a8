/*
 * Supplies what depends on the PLC model: the device ranges, the nicknames of the special M and D
 * devices, and which of those are read-only. DeviceRangesFor turns a model code into a table
 * column and copies that column into a DeviceRanges value. The name functions read
 * ed.model.lngPlcType, so it must be set before they run, and CheckReadOnlySpecial relies on the
 * writable tables having been filled. Special devices are stored by their number less 9000
 * throughout.
 */
#include "plcmodel.h"

#include <initializer_list>
#include <utility>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

// X and Y have no segments and give a null pointer like unknown letters, which is why Highest
// answers for them before it asks here.
const ClassSegments* DeviceRanges::ClassOf(QChar letter) const {
  switch (letter.unicode()) {
    case u'M': return &M;
    case u'S': return &S;
    case u'T': return &T;
    case u'C': return &C;
    case u'D': return &D;
    default: return nullptr;
  }
}

ClassSegments* DeviceRanges::ClassOf(QChar letter) {
  // std::as_const selects the const overload; without it this function would call itself without
  // end. Casting the const away again is allowed because the object was reached through a
  // non-const call.
  return const_cast<ClassSegments*>(std::as_const(*this).ClassOf(letter));
}

int16_t DeviceRanges::Highest(QChar letter) const {
  if (letter == u'X') return intMaxX;
  if (letter == u'Y') return intMaxY;
  const ClassSegments* c = ClassOf(letter);
  // With -1 as the highest number, a range from 0 is empty for a letter without segments.
  return c ? c->Last() : int16_t{-1};
}

DeviceSegment DeviceRanges::Seg(QChar letter, int i) const {
  const ClassSegments* c = ClassOf(letter);
  return c ? c->At(i) : DeviceSegment{};
}

namespace {

// The columns of the model tables: KY0, KY1, KY2, KW and the R series (every
// code the editor does not know reads as the R series).
enum ModelColumn : size_t { kColKY0, kColKY1, kColKY2, kColKW, kColR, kModelColumns };

// The result indexes the columns of kModelSegments and the rows of kModelScalars, so the
// enumerators and both tables must keep the same order.
ModelColumn ColumnOf(int32_t code) {
  switch (code) {
    case kModelKY0: return kColKY0;
    case kModelKY1: return kColKY1;
    case kModelKY2: return kColKY2;
    case kModelKW: return kColKW;
    default: return kColR;
  }
}

// Marks a segment the model does not have. The offset has to be -1, since 0 already means a
// segment of one device, like {63, 0} for T63.
constexpr DeviceSegment kNone{-1, -1};

// Each segment's first number and highest offset per model. The KW timers
// are listed split (T32..T62 in a segment of their own); DeviceRangesFor
// joins them when the arrangement asks so.
struct SegmentRow {
  char letter;
  int index;  // -1 the special devices
  std::array<DeviceSegment, kModelColumns> byModel;
};
// The pairs hold a first number and an offset, not a last number: {384, 127} is M384..M511. A new
// row needs one of the letters M, S, T, C or D, because DeviceRangesFor uses the result of ClassOf
// without a null test.
constexpr SegmentRow kModelSegments[] = {
    //           KY0            KY1            KY2            KW             R
    {'M', 0, {{{0, 1999}, {0, 1999}, {0, 1999}, {0, 383}, {0, 1999}}}},
    {'M', 1, {{{2000, 1999}, {2000, 1999}, {2000, 1999}, {384, 127}, {2000, 3119}}}},
    {'M', 2, {{{4000, 1119}, {4000, 1119}, {4000, 1119}, kNone, kNone}}},
    {'M', -1, {{{9000, 255}, {9000, 255}, {9000, 255}, {9000, 254}, {9000, 255}}}},
    {'S', 0, {{{0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}}}},
    {'S', 1, {{{10, 489}, {10, 489}, {10, 489}, {10, 117}, {10, 489}}}},
    {'S', 2, {{{500, 399}, {500, 399}, {500, 399}, {0, 127}, {500, 399}}}},  // KW: the second table over S0..S127
    {'S', 3, {{{900, 99}, {900, 99}, {900, 99}, kNone, {900, 99}}}},
    {'T', 0, {{{0, 199}, {0, 199}, {0, 199}, {0, 31}, {0, 199}}}},
    {'T', 1, {{{200, 45}, {200, 45}, {200, 45}, {32, 30}, {200, 45}}}},
    {'T', 2, {{{246, 3}, {246, 3}, {246, 3}, {63, 0}, {246, 3}}}},
    {'T', 3, {{{250, 5}, {250, 5}, {250, 5}, kNone, {250, 5}}}},
    {'C', 0, {{{0, 99}, {0, 99}, {0, 99}, {0, 15}, {0, 99}}}},
    {'C', 1, {{{100, 99}, {100, 99}, {100, 99}, {16, 15}, {100, 99}}}},
    {'C', 2, {{{200, 19}, {200, 19}, {200, 19}, kNone, {200, 19}}}},
    {'C', 3, {{{220, 14}, {220, 14}, {220, 14}, kNone, {220, 14}}}},
    {'C', 4, {{{235, 20}, {235, 20}, {235, 20}, {235, 19}, {235, 20}}}},
    {'D', 0, {{{0, 6999}, {0, 6999}, {0, 6999}, {0, 127}, {0, 6999}}}},
    {'D', 1, {{{7000, 511}, {7000, 511}, {7000, 511}, {128, 127}, {7000, 1191}}}},
    {'D', 2, {{{7512, 679}, {7512, 679}, {7512, 679}, kNone, kNone}}},
    {'D', -1, {{{9000, 255}, {9000, 255}, {9000, 255}, {9000, 255}, {9000, 255}}}},
};

// The ranges of a model that are not segments.
struct ModelScalars {
  int16_t maxXY;       // highest X and Y value (written in octal)
  int16_t maxP;        // highest P pointer
  int16_t lastR;       // highest file-register offset from D1000
  int16_t maxFrBlock;  // highest number of 500-register file-register units
};
// Limits are inclusive. An X and Y maximum of 63 is written 77 in octal, and 511 is 777. The last
// two columns agree: 14 units of 500 cover the offsets 0..6999, and one unit covers 0..499.
constexpr std::array<ModelScalars, kModelColumns> kModelScalars = {{
    {63, 255, 6999, 14},   // KY0
    {127, 255, 6999, 14},  // KY1
    {255, 255, 6999, 14},  // KY2
    {63, 63, 499, 1},      // KW
    {511, 255, 6999, 14},  // R
}};

bool IsKW(int32_t code) { return code == kModelKW; }

void SetName(CompTable& table, int n, const QString& name) {
  // A number outside the table is ignored, so the lists below need not match the table's size.
  if (n >= 0 && n < static_cast<int>(table.size())) table[n].nickname = name;
}

}  // namespace

DeviceRanges DeviceRangesFor(int32_t code, int16_t timerSplit) {
  const ModelColumn col = ColumnOf(code);
  DeviceRanges r;
  for (const SegmentRow& row : kModelSegments) {
    ClassSegments& c = *r.ClassOf(QLatin1Char(row.letter));
    (row.index < 0 ? c.special : c.seg[static_cast<size_t>(row.index)]) = row.byModel[col];
  }
  // Only 0 joins the KW timers; any other setting, such as the -1 that FeatureSwitches starts
  // with, keeps the split. T63 stays in segment 2 either way.
  if (col == kColKW && timerSplit == 0) {
    // T0..T62 in one segment.
    r.T.seg[0] = {0, 62};
    r.T.seg[1] = kNone;
  }
  const ModelScalars& m = kModelScalars[col];
  // The tables hold one limit for X and Y together, so both fields get the same number.
  r.intMaxX = r.intMaxY = m.maxXY;
  r.intMaxP = m.maxP;
  r.intLastR = m.lastR;
  r.intMaxFrBlock = m.maxFrBlock;
  r.intMaxV = 7, r.intMaxZ = 7, r.intMaxN = 7;
  r.intMaxIX = 5, r.intMaxIT = 2, r.intMaxIC = 5;
  // intLastR counts from this base, so 6999 stands for D7999 and 499 for D1499.
  r.intBaseR = 1000;
  return r;
}

// A code that is not listed gets the R series name, in line with the column that ColumnOf picks
// for it.
QString ModelFilePrefix(int32_t code) {
  switch (code) {
    case kModelKY0: return QStringLiteral("KY0_");
    case kModelKY1: return QStringLiteral("KY1_");
    case kModelKY2: return QStringLiteral("KY2_");
    case kModelKW: return QStringLiteral("KW");
    default: return QStringLiteral("Rseries");
  }
}

void FillSpecialRelayNames(Editor& ed) {
  CompTable& t = ed.devices.udtCompMSpecial;
  // The old names are cleared first because the models name different relays; otherwise a change
  // of model would leave names behind that the new one does not set.
  for (auto& r : t) r.nickname.clear();
  const int32_t code = ed.model.lngPlcType;
  const bool kw = IsKW(code);
  const bool ky = IsKYModel(code);
  // The text number runs parallel to the relay number: M9018 fills entry 18 with text 3018.
  auto text = [&](int m) { SetName(t, m - 9000, GetResText(3000 + m - 9000)); };
  auto range = [&](int first, int last) {
    for (int m = first; m <= last; ++m) text(m);
  };
  // Names a run of relays that share one text and differ in the prefix, one relay for each prefix.
  // The time base call gives M9011 "  10ms" and M9014 " 1 Min", both followed by the same text.
  auto prefixed = [&](int first, std::initializer_list<const char*> prefixes, int number) {
    int m = first;
    for (const char* p : prefixes) SetName(t, m++ - 9000, QString::fromLatin1(p) + GetResText(number));
  };

  range(9000, 9005);
  prefixed(9011, {"  10ms", " 100ms", " 1 Sec", " 1 Min"}, kTextTimeBase);
  range(9018, 9022);
  text(9024);
  prefixed(9025, {"HSC ", "RAMP"}, kTextMode);
  if (!kw) prefixed(9027, {" PR "}, kTextMode);
  if (kw) text(9028);
  text(9029);
  range(9031, 9034);
  range(9039, 9040);
  range(9046, 9047);
  if (!kw) range(9048, 9049);
  // Nine prefixes cover M9050..M9058; M9059 follows with a text of its own.
  prefixed(9050, {"I00X", "I10X", "I20X", "I30X", "I40X", "I50X", "I6XX", "I7XX", "I8XX"}, kTextDisInputInt);
  text(9059);
  if (code == kModelR) text(9060);
  text(9063);
  range(9066, 9068);
  if (!kw) range(9070, 9072);
  if (ky) range(9080, 9082);
  if (ky) range(9084, 9088);
  if (!kw) range(9100, 9101);
  range(9122, 9123);
  if (!kw) text(9124);
  text(9129);
  if (!kw) range(9130, 9133);
  if (code == kModelKY1) range(9140, 9152);
  text(9161);
  if (!kw) text(9162);
  if (!kw) text(9167);
  text(9168);
  if (!kw) range(9183, 9190);
  if (code == kModelKY1) range(9194, 9197);
  text(9199);

  // The counter number is itself the table index, so the direction relay of C235 is M9235.
  auto counterDirections = [&](int first, int last) {
    for (int c = first; c <= last; ++c)
      SetName(t, c, QStringLiteral("  C") + QString::number(c) + QStringLiteral("  ") + GetResText(kTextCnterDir));
  };
  if (code == kModelR || ky) counterDirections(200, 255);
  // KW gets names just for C235..C254, the numbers of its counter segment 4.
  if (kw) counterDirections(235, 254);
}

void FillSpecialRegisterNames(Editor& ed) {
  CompTable& t = ed.devices.udtCompDSpecial;
  // Cleared for the same reason as the relay names: the ranges below depend on the model, and
  // entries they skip must end up without a name.
  for (auto& r : t) r.nickname.clear();
  const int32_t code = ed.model.lngPlcType;
  const bool kw = IsKW(code);
  const bool ky = IsKYModel(code);
  auto range = [&](int first, int last) {
    // Register texts start at 6400, so D9010 fills entry 10 with text 6410. A single register is
    // given as a range with equal ends.
    for (int d = first; d <= last; ++d) SetName(t, d - 9000, GetResText(6400 + d - 9000));
  };

  range(9000, 9004);
  range(9010, 9020);
  range(9039, 9047);
  if (!kw) range(9049, 9049);
  range(9063, 9063);
  range(9067, 9069);
  if (ky || kw) range(9080, 9080);
  if (ky) range(9081, 9084);
  if (!kw) range(9110, 9113);
  if (!kw) range(9121, 9123);
  if (ky) range(9124, 9125);
  range(9129, 9129);
  if (!kw) range(9130, 9135);
  range(9136, 9137);
  if (!kw) range(9140, 9143);
  if (code == kModelKY1) range(9144, 9152);
  if (ky) range(9172, 9172);
  if (!kw) range(9177, 9179);
  range(9180, 9195);
  if (!kw) range(9201, 9210);
  if (!kw) range(9212, 9218);
  if (code == kModelKY1) range(9224, 9233);
}

void FillSpecialRelayWritable(Editor& ed) {
  auto& w = ed.model.blnSpecialMWritable;
  // Everything starts as writable and the lists take devices out, so a relay missing from them
  // counts as writable. The same lists serve all models; the model code is not read here.
  w.fill(true);
  auto ro = [&](int first, int last) {
    for (int m = first; m <= last; ++m) w[m - 9000] = false;
  };
  ro(9000, 9005);
  ro(9011, 9014);
  for (int m : {9018, 9020, 9021, 9029, 9046, 9048, 9060, 9063, 9066, 9067, 9070, 9071, 9072, 9124, 9131, 9133,
                9149, 9150, 9151, 9152, 9162, 9196, 9197})
    ro(m, m);
  // These are the relays that FillSpecialRelayNames names as the direction of C246..C255. Those of
  // the lower counters stay writable.
  ro(9246, 9255);
}

void FillSpecialRegisterWritable(Editor& ed) {
  auto& w = ed.model.blnSpecialDWritable;
  // As with the relays, a register that is not listed stays writable, for example D9000 just
  // before the first range.
  w.fill(true);
  auto ro = [&](int first, int last) {
    for (int d = first; d <= last; ++d) w[d - 9000] = false;
  };
  ro(9001, 9004);
  ro(9010, 9012);
  ro(9040, 9049);
  for (int d : {9063, 9067, 9069, 9122, 9123}) ro(d, d);
  ro(9130, 9132);
}

namespace {

// The letter and number of a plain M or D text (the letter and one to four
// decimal digits), read in place; false for any other form.
bool PlainRelayOrRegister(const QString& text, QChar& letter, int& n) {
  const qsizetype size = text.size();
  if (size < 2 || size > 5 || (text[0] != u'M' && text[0] != u'D')) return false;
  // The number is built in the caller's variable, so after a false result it may hold part of a
  // number; the letter is set only on success. Four digits keep it at 9999 or less.
  n = 0;
  for (qsizetype i = 1; i < size; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + (c - u'0');
  }
  letter = text[0];
  return true;
}

}  // namespace

// True means the operand names a read-only special device. The message is then either shown or,
// with show false, left in strAsmError for the caller; after a false result that field is
// unchanged.
bool CheckReadOnlySpecial(Editor& ed, const QString& text, bool show) {
  if (text.isEmpty()) return false;
  QChar plainLetter;
  int plainNumber = 0;
  // Most operands are plain device texts far from the special ranges.
  if (PlainRelayOrRegister(text, plainLetter, plainNumber) && (plainNumber < 9000 || plainNumber > 9255)) return false;
  // Only special relays and registers can be read-only: other classes need
  // no number read.
  const QString letter = DeviceLetterOf(text);
  if (letter != u"M" && letter != u"D") return false;
  // An index suffix is cut off before the number is read, so "D9001Z2" is judged by D9001 alone,
  // whatever the index adds.
  const int n = DeviceNumberOf(text);
  bool answer = false;
  // The test also keeps the index n - 9000 within 0..255; indexed or grouped operands reach this
  // point with numbers outside the special range.
  if (n >= 9000 && n <= 9255) {
    if (letter == u"M") answer = !ed.model.blnSpecialMWritable[n - 9000];
    if (letter == u"D") answer = !ed.model.blnSpecialDWritable[n - 9000];
  }
  if (answer) {
    const QString message = text + GetResText(kTextReadOnly);
    if (show)
      ShowMessage(message, msgbox::Exclamation, QString());
    else
      ed.assembly.strAsmError = message;
  }
  return answer;
}

bool IsInputInterruptPointer(const QString& text) {
  // The token test ensures a digit in second and last place, so there is a number to read after
  // the I.
  if (!IsDeviceToken(text) || !text.startsWith(u'I')) return false;
  // The comparison is by value, so leading zeros do not matter: "I001" and "I1" both match 1. The
  // forms I010..I060 and I6xx..I8xx, which CheckDeviceRange accepts, give false here.
  const double v = vb::Val(text.mid(1, 4));
  for (int p : {0, 1, 100, 101, 200, 201, 300, 301, 400, 401, 500, 501})
    if (v == p) return true;
  return false;
}
