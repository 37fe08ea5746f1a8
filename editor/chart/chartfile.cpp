/*
 * Turns a chart into the bytes of its file and back. Writing produces one form, tagged XY10: a
 * header, a record per shown channel, the samples channel by channel, then an EXT2 block with
 * grid, reference lines, axis numbers and colours. Reading also takes two older tags and works in
 * two stages: Parse collects everything but the samples in a DccContent and may refuse the file,
 * and only then does ReadDccFile change the chart. ChartAfterOpen belongs after a successful read,
 * since it brings the raw axis bounds and the view up to date.
 */
#include "editor/chart/chartfile.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "editor/chart/chartconfig.h"
#include "editor/chart/chartdoc.h"
#include "editor/chart/chartplot.h"
#include "editor/chart/chartstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/binfile.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

constexpr int16_t kTypeInteger = 2;  // the type code of a typed 16-bit value
// The span ApplyTimeBase sets for a 60 s period; the two must stay equal. Together with a unit of
// 1 it tells a minute chart from a 1 s chart, whose span is 100000.
constexpr int32_t kMinuteSpan = 10000;

// Floats are stored as their 32-bit pattern, 1.0 as 0x3F800000; memcpy moves the bits without
// converting the value.
int32_t FloatBits(float f) {
  int32_t v = 0;
  std::memcpy(&v, &f, sizeof v);
  return v;
}
float BitsFloat(int32_t v) {
  float f = 0;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

void CountedText(binfile::Writer& w, const QString& text) {
  const QByteArray b = ansi::Encode(text);
  w.Int16(static_cast<int16_t>(b.size()));
  w.Bytes(b);
}

// What a file holds, read in full before anything of the chart changes.
struct DccContent {
  QByteArray tag;
  int32_t n = 0;
  // Channels that have samples in the file; Parse adds the ones named by text1 and text2 to the
  // header's count.
  int16_t p = 0;
  bool xy10 = false;
  float unit = 0;
  int32_t timeH = 0;
  QString text1, text2;
  int16_t tempL = 0, tempH = 0, tempUnit = 1, dutyL = 0, dutyH = 0, dutyUnit = 1;
  std::vector<typChartReg> records;
  qsizetype samplesAt = 0;
  std::array<int16_t, 4> rightFlags{};  // "XY6A"
  bool ext = false;
  int16_t grid = 0, gridType = 0, nickname = 0;
  bool lines = false;  // the line count was read in full
  std::vector<typChartRefLine> refLines;
  bool axisNumbers = false;
  int16_t tempUnitY = 0, tempNum = 0, dutyUnitY = 0, dutyNum = 0;
  bool colors = false;
  std::array<int32_t, 5> color{};
};

bool ReadCounted(binfile::Reader& r, QString& text) {
  const int16_t len = r.Int16();
  if (r.Ended() || len < 0 || len > r.Remaining()) return false;
  text = ansi::Decode(r.Bytes(len));
  return true;
}

bool ReadTyped(binfile::Reader& r, int16_t& value) {
  const int16_t type = r.Int16();
  value = r.Int16();
  return !r.Ended() && type == kTypeInteger;
}

// Parses the file; nullopt with the message shown for a file it refuses.
std::optional<DccContent> Parse(const QByteArray& bytes) {
  binfile::Reader r(bytes);
  DccContent d;
  d.tag = r.Bytes(4);
  d.n = r.Int32();
  if (d.tag != "XY10" && d.tag != "XY6A" && d.tag != "XY6 ") {
    ShowMessage(QStringLiteral("Not Support the File Format! (") + QString::fromLatin1(d.tag) + QLatin1Char(')'),
                msgbox::Exclamation);
    return std::nullopt;
  }
  const auto damaged = [] {
    ShowMessage(GetResText(kTextWrongFormat), msgbox::Exclamation);
    return std::nullopt;
  };
  if (r.Ended() || d.n < 0) return damaged();
  if (d.tag == "XY10") {
    d.xy10 = true;
    d.p = r.Int16();
    d.timeH = r.Int32();
    d.unit = BitsFloat(r.Int32());
    if (!ReadCounted(r, d.text1) || !ReadTyped(r, d.tempL)) return damaged();
    d.tempH = r.Int16();
    d.tempUnit = r.Int16();
    if (!ReadCounted(r, d.text2) || !ReadTyped(r, d.dutyL)) return damaged();
    d.dutyH = r.Int16();
    d.dutyUnit = r.Int16();
    QString text3;
    if (!ReadCounted(r, text3)) return damaged();
    r.Int16();  // reserved
    if (r.Ended() || d.p < 0) return damaged();
    // The period: display units per sample, a minute chart's span marks minutes.
    const double period = d.timeH == kMinuteSpan && d.unit == 1 ? 60.0 : d.unit;
    // Below the shortest period a chart offers, the sample store would grow
    // past any use (and its size past an int): such a file is damaged.
    if (!(period >= kChartPeriods.front() && period <= 60)) return damaged();
    // Channels named by text1 and text2 have samples but no record, so the records start after
    // them: with a header count of 3 and both texts set, p becomes 5 and records are read for
    // channels 2 to 4.
    int first = 0;
    if (!d.text1.isEmpty()) {
      ++first;
      ++d.p;
    }
    if (!d.text2.isEmpty()) {
      ++first;
      ++d.p;
    }
    // Keeps the channel indexes ReadDccFile forms from the records inside the slot's arrays.
    if (d.p > kChartChannels) d.p = kChartChannels;
    for (int ch = first; ch < d.p; ++ch) {
      typChartReg g;
      if (!ReadCounted(r, g.strPlcReg)) return damaged();
      g.lngCommAddr = r.Int32();
      g.lngColor = r.Int32();
      g.sngLastX = BitsFloat(r.Int32());
      g.sngLastY = BitsFloat(r.Int32());
      g.intShowReg = r.Int16();
      g.blnUseRightAxis = r.Int16();
      if (r.Ended()) return damaged();
      d.records.push_back(g);
    }
  } else {
    // The older tags carry no channel count and no records; the samples of four channels follow
    // the first 8 bytes directly.
    d.p = 4;
  }
  d.samplesAt = r.Pos();
  // Calculated in 64 bits so that a huge sample count cannot wrap round and pass. Four channels of
  // 1000 samples need 8000 bytes.
  if (static_cast<qint64>(d.p) * d.n * 2 > r.Remaining()) return damaged();
  r.Skip(static_cast<qsizetype>(d.p) * d.n * 2);
  if (d.tag == "XY6A") {
    for (int16_t& f : d.rightFlags) f = r.Int16();
    if (r.Ended()) return damaged();
  }
  // The extension block; what it lacks keeps the chart's values.
  if (r.Bytes(4) != "EXT2" || r.Ended()) return d;
  d.ext = true;
  d.grid = r.Int16();
  d.gridType = r.Int16();
  d.nickname = r.Int16();
  r.Int16();  // reserved
  const int16_t count = r.Int16();
  if (r.Ended() || count < 0) return d;
  d.lines = true;
  // Lines beyond kChartRefLines are still read, because the axis numbers follow the last one;
  // ReadDccFile drops them. A count larger than the data stops at the Ended test, keeping the
  // lines read so far.
  for (int i = 0; i < count; ++i) {
    typChartRefLine l;
    l.intSetValShow = r.Int16();
    l.intSetVal = r.Int16();
    l.blnSetValAxis = r.Int16();
    const QByteArray res = r.Bytes(6);
    // Tested before the memcpy, which needs the reserved bytes to have been read in full.
    if (r.Ended()) return d;
    std::memcpy(l.reserved.data(), res.constData(), l.reserved.size());
    d.refLines.push_back(l);
  }
  d.tempUnitY = r.Int16();
  d.tempNum = r.Int16();
  d.dutyUnitY = r.Int16();
  d.dutyNum = r.Int16();
  if (r.Ended()) return d;
  d.axisNumbers = true;
  for (int32_t& col : d.color) col = r.Int32();
  d.colors = !r.Ended();
  return d;
}

// An axis of the older form (start, top, per-unit factor) into start, top,
// grid size and grid number in raw units.
void ConvertOldAxis(int16_t& low, int16_t& high, int16_t& unit, int16_t& unitY, int16_t& num) {
  const auto clamp16 = [](int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767)); };
  // Both ends become raw numbers using the old factor, which is set to 1 only afterwards: 0 to 100
  // with a factor of 10 gives 0 to 1000. Products are taken in 64 bits and limited to the 16-bit
  // range.
  low = clamp16(int64_t(low) * unit);
  high = clamp16(int64_t(unit) * high);
  const int32_t span = int32_t(high) - low;
  unit = 1;
  unitY = static_cast<int16_t>(TimeGridStep(span));
  num = static_cast<int16_t>(std::clamp<int32_t>(span / unitY, -32768, 32767));
}

}  // namespace

QByteArray WriteDccFile(const ChartDoc& c) {
  binfile::Writer w;
  // Hidden channels are left out, so a reopened file packs the shown ones together: channels 0 and
  // 4 come back as 0 and 1.
  int16_t shown = 0;
  for (int i = 0; i < kChartChannels; ++i)
    if (c.Reg(i).intShowReg == 1) ++shown;
  w.Ascii("XY10");
  w.Int32(c.idx);
  w.Int16(shown);
  w.Int32(c.lngTimeH);
  w.Int32(FloatBits(c.sngTimeUnit));
  // A length of 0 is an empty text1, and the same is written for text2 below, so each shown
  // channel gets a full record instead.
  w.Int16(0);
  w.Int16(kTypeInteger);
  w.Int16(c.intTempL);
  w.Int16(c.intTempH);
  w.Int16(c.intTempUnit);
  w.Int16(0);
  w.Int16(kTypeInteger);
  w.Int16(c.intDutyL);
  w.Int16(c.intDutyH);
  w.Int16(c.intDutyUnit);
  w.Int16(0);
  w.Int16(0);
  // Records and samples of the channels the header counts.
  std::vector<int> channels;
  for (int i = 0; i < kChartChannels; ++i)
    if (c.Reg(i).intShowReg == 1) channels.push_back(i);
  for (int i : channels) {
    const typChartReg& g = c.Reg(i);
    CountedText(w, g.strPlcReg);
    w.Int32(g.lngCommAddr);
    w.Int32(g.lngColor);
    w.Int32(FloatBits(g.sngLastX));
    w.Int32(FloatBits(g.sngLastY));
    w.Int16(g.intShowReg);
    w.Int16(g.blnUseRightAxis);
  }
  // One channel's samples stand together, idx of them, in the order of the records; ReadDccFile
  // fills the store in the same order.
  for (int i : channels)
    for (int32_t k = 0; k < c.idx; ++k) w.Int16(c.Sample(i, k));
  w.Ascii("EXT2");
  w.Int16(vb::Bool(c.blnShowGrid));
  w.Int16(vb::Bool(c.blnGridLineType));
  w.Int16(vb::Bool(c.blnShowNickname));
  w.Int16(0);
  w.Int16(kChartRefLines);
  for (int i = 0; i < kChartRefLines; ++i) {
    const typChartRefLine& l = c.RefLine(i);
    w.Int16(l.intSetValShow);
    w.Int16(l.intSetVal);
    w.Int16(l.blnSetValAxis);
    w.Bytes(QByteArray(reinterpret_cast<const char*>(l.reserved.data()), static_cast<qsizetype>(l.reserved.size())));
  }
  for (int16_t v : {c.intTempUnitY, c.intTempNum, c.intDutyUnitY, c.intDutyNum}) w.Int16(v);
  for (int32_t v : {c.lngColorBK, c.lngColorTime, c.lngColorTemp, c.lngColorDuty, c.lngColorCursor}) w.Int32(v);
  return w.Take();
}

bool ReadDccFile(ChartDoc& c, const QByteArray& bytes) {
  const std::optional<DccContent> parsed = Parse(bytes);
  if (!parsed) return false;
  const DccContent& d = *parsed;
  for (int i = 0; i < kChartChannels; ++i) c.Reg(i).intShowReg = 0;
  c.idx = d.n;
  if (d.xy10) {
    int next = 0;
    c.Reg(0).strPlcReg = d.text1;
    if (!d.text1.isEmpty()) {
      c.Reg(0).intShowReg = 1;
      c.Reg(0).blnUseRightAxis = vb::False;
      next = 1;
    }
    c.intTempL = d.tempL;
    c.intTempH = d.tempH;
    c.intTempUnit = d.tempUnit;
    c.Reg(next).strPlcReg = d.text2;
    const bool invert = !d.text2.isEmpty();
    if (invert) {
      c.Reg(next).intShowReg = 1;
      c.Reg(next).blnUseRightAxis = vb::True;
      ++next;
    }
    c.intDutyL = d.dutyL;
    c.intDutyH = d.dutyH;
    c.intDutyUnit = d.dutyUnit;
    for (size_t k = 0; k < d.records.size(); ++k) {
      typChartReg g = d.records[k];
      // Shown is 0 or 1, so the header's count and the records agree.
      g.intShowReg = g.intShowReg != 0 ? 1 : 0;
      // With a text2 channel present the records' axis flags are turned round; ~ swaps 0 and -1,
      // the two values of a vb flag.
      if (invert) g.blnUseRightAxis = static_cast<int16_t>(~g.blnUseRightAxis);
      c.Reg(next + static_cast<int>(k)) = g;
    }
    // The period goes in before any sample: the store takes its size once.
    const float period = d.timeH == kMinuteSpan && d.unit == 1 ? 60.0F : d.unit;
    ApplyTimeBase(c, period);
  }
  // Taken after the file's period is set, so an equal count below means that the second call did
  // not re-create the store. The channels are then cleared explicitly, or old samples beyond the
  // file's count would stay.
  const int32_t creations = c.store.Creations();
  ApplyTimeBase(c, c.sngTimeUnit60);
  if (c.store.Creations() == creations)
    for (int16_t i = 0; i < kChartChannels; ++i) c.store.ClearRegTab2(i);
  // Parse has already checked that p times n samples are present, so this pass needs no end test.
  binfile::Reader r(bytes, d.samplesAt);
  for (int16_t ch = 0; ch < d.p; ++ch)
    for (int32_t k = 0; k < d.n; ++k) c.store.SetRegTab2(ch, k, r.Int16());
  if (d.tag == "XY6A")
    for (int i = 0; i < 4; ++i) c.Reg(i).blnUseRightAxis = d.rightFlags[static_cast<size_t>(i)];
  if (!d.ext) {
    c.intTempNum = 0;
  } else {
    c.blnShowGrid = d.grid != 0;
    c.blnGridLineType = d.gridType != 0;
    c.blnShowNickname = d.nickname != 0;
    // Lines the file lacks keep the values they have in the chart.
    for (size_t i = 0; i < d.refLines.size() && i < size_t(kChartRefLines); ++i) {
      typChartRefLine l = d.refLines[i];
      l.intSetValShow = l.intSetValShow != 0 ? 1 : 0;
      c.RefLine(static_cast<int>(i)) = l;
    }
    if (d.axisNumbers) {
      c.intTempUnitY = d.tempUnitY;
      c.intTempNum = d.tempNum;
      c.intDutyUnitY = d.dutyUnitY;
      c.intDutyNum = d.dutyNum;
    }
    if (d.colors) {
      c.lngColorBK = d.color[0];
      c.lngColorTime = d.color[1];
      c.lngColorTemp = d.color[2];
      c.lngColorDuty = d.color[3];
      c.lngColorCursor = d.color[4];
    }
  }
  // Axes of the older form: no extension block, or a grid number of 0 in it
  // (a block cut off before its line count leaves the axes as they are).
  if (!d.ext || (d.lines && c.intTempNum == 0)) {
    ConvertOldAxis(c.intTempL, c.intTempH, c.intTempUnit, c.intTempUnitY, c.intTempNum);
    ConvertOldAxis(c.intDutyL, c.intDutyH, c.intDutyUnit, c.intDutyUnitY, c.intDutyNum);
  }
  // Whatever the file held, the axes stay drawable.
  SanitizeAxis(c.intTempL, c.intTempH, c.intTempUnit, c.intTempUnitY, c.intTempNum);
  SanitizeAxis(c.intDutyL, c.intDutyH, c.intDutyUnit, c.intDutyUnitY, c.intDutyNum);
  return true;
}

void ChartAfterOpen(ChartDoc& c) {
  ScrollMaximum(c);
  // ReadDccFile set the raw bounds before the axes were converted and sanitized, so they are
  // computed again here. The size is unchanged, which leaves the samples in place.
  ApplyTimeBase(c, c.sngTimeUnit60);
  c.lngViewStart = 0;
  // An opened file is shown over its whole span, not over the 0 to 100 that LoadChart sets.
  c.lngViewEnd = c.lngTabSize;
  c.blnChartUnsaved = false;
}
