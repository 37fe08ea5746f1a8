// The chart file: the bytes written, reading back, the older versions, the
// minute chart keeping its unit, and refused files changing nothing.
#include <cstring>

#include "editor/chart/chartfile.h"
#include "editor/chart/chartplot.h"
#include "editor/chart/tests/chartfixture.h"
#include "platform/tests/scriptedsink.h"

namespace {

using charttest::LoadedChart;

QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Low byte first. The masks also carry negative values in two's complement: -1 gives FF FF and -5
// gives FB FF.
QByteArray Le16(int v) {
  QByteArray b(2, 0);
  b[0] = char(v & 0xFF);
  b[1] = char((v >> 8) & 0xFF);
  return b;
}
QByteArray Le32(int32_t v) { return Le16(v & 0xFFFF) + Le16((v >> 16) & 0xFFFF); }
// A 16-bit length, then the characters without a terminator, so "D100" takes 6 bytes.
QByteArray Counted(const char* t) { return Le16(int(strlen(t))) + QByteArray(t); }

// One channel "D100" with three samples at 0.5 s, axes 0..1000 per unit 1.
void ThreeSamples(LoadedChart& t) {
  t.Channel(0, QStringLiteral("D100"));
  for (int i = 0; i < 3; ++i) t.c->store.SetRegTab2(0, i, int16_t(100 * (i + 1)));
  // idx is the number of samples, and the file's sample count comes from it, so it has to match
  // the loop above.
  t.c->idx = 3;
}

TEST(DccFile, OneChannelExampleBytes) {
  LoadedChart t;
  ThreeSamples(t);
  const QByteArray f = WriteDccFile(*t.c);
  // Header 42, record 26 (6 of text and 20 of fields), three samples of 2 bytes, extension 90: 164
  // in all.
  EXPECT_EQ(f.size(), 42 + 26 + 6 + 90);
  // The tag XY10, 3 samples, 1 channel, the table size 100000 and the period 0.5 as a float at
  // offset 14. Two axes follow, each an empty text, the type 2, then start, top and unit in 16
  // bits, and last a third empty text with type 0. The texts are empty because the channel has its
  // own record.
  EXPECT_EQ(f.left(42), Hex("58 59 31 30 03 00 00 00 01 00 A0 86 01 00 00 00 00 3F 00 00 02 00 00 00 E8 03 01 00 "
                            "00 00 02 00 00 00 E8 03 01 00 00 00 00 00"));
  // The record, the samples, then the extension block.
  EXPECT_EQ(f.mid(42, 6), Counted("D100"));
  EXPECT_EQ(f.mid(48, 4), Le32(7368));
  EXPECT_EQ(f.mid(68, 6), Le16(100) + Le16(200) + Le16(300));
  EXPECT_EQ(f.mid(74, 4), QByteArray("EXT2"));
  // The tag and four 16-bit fields take 12 bytes; the number of reference lines comes next.
  EXPECT_EQ(f.mid(74 + 12, 2), Le16(4));
}

TEST(DccFile, RoundTripPacksTheShownChannels) {
  LoadedChart t;
  ApplyTimeBase(*t.c, 1);
  // Only shown channels are written, and they are read back into the first slots: 2 becomes 0 and
  // 5 becomes 1. The reading chart's channel 7 is not in the file, so it keeps its register text
  // and stays hidden.
  t.Channel(2, QStringLiteral("D10"), true);
  t.Channel(5, QStringLiteral("T3"));
  t.c->Reg(2).lngColor = 0x123456;
  for (int i = 0; i < 4; ++i) {
    t.c->store.SetRegTab2(2, i, int16_t(-i));
    t.c->store.SetRegTab2(5, i, int16_t(1000 + i));
  }
  t.c->idx = 4;
  t.c->intTempUnitY = 50;
  t.c->intTempNum = 12;
  t.c->intTempH = 600;
  t.c->lngColorBK = 0x202020;
  t.c->blnShowGrid = true;
  t.c->RefLine(3) = typChartRefLine{1, 250, -1, {1, 2, 3, 4, 5, 6}};
  const QByteArray f = WriteDccFile(*t.c);

  LoadedChart u(1);
  u.c->Reg(7).strPlcReg = QStringLiteral("D7");
  ASSERT_TRUE(ReadDccFile(*u.c, f));
  ChartAfterOpen(*u.c);
  EXPECT_EQ(u.c->idx, 4);
  EXPECT_EQ(u.c->Reg(0).strPlcReg, QStringLiteral("D10"));
  EXPECT_EQ(u.c->Reg(0).blnUseRightAxis, -1);
  EXPECT_EQ(u.c->Reg(0).lngColor, 0x123456);
  EXPECT_EQ(u.c->Reg(1).strPlcReg, QStringLiteral("T3"));
  EXPECT_EQ(u.c->Reg(7).strPlcReg, QStringLiteral("D7"));
  EXPECT_EQ(u.c->Reg(7).intShowReg, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(u.c->Sample(0, i), -i);
    EXPECT_EQ(u.c->Sample(1, i), 1000 + i);
  }
  EXPECT_EQ(u.c->sngTimeUnit60, 1.0F);
  EXPECT_EQ(u.c->lngTabSize, 100000);
  EXPECT_EQ(u.c->intTempUnitY, 50);
  EXPECT_EQ(u.c->intTempNum, 12);
  EXPECT_EQ(u.c->intTempH, 600);
  EXPECT_EQ(u.c->lngColorBK, 0x202020);
  EXPECT_TRUE(u.c->blnShowGrid);
  EXPECT_EQ(u.c->RefLine(3).intSetVal, 250);
  EXPECT_EQ(u.c->RefLine(3).reserved[5], 6);
  EXPECT_EQ(u.c->lngViewStart, 0);
  EXPECT_EQ(u.c->lngViewEnd, 100000);
  EXPECT_FALSE(u.c->blnChartUnsaved);
  // Written again, the file is the same.
  EXPECT_EQ(WriteDccFile(*u.c).mid(0, 42), f.mid(0, 42));
}

TEST(DccFile, StoreSizedBeforeTheSamplesNeverAfter) {
  LoadedChart t;
  ThreeSamples(t);
  ApplyTimeBase(*t.c, 1);
  ThreeSamples(t);
  const QByteArray f = WriteDccFile(*t.c);
  LoadedChart u(1);  // at 0.5 s
  const int made = u.c->store.Creations();
  ASSERT_TRUE(ReadDccFile(*u.c, f));
  // Exactly one new store, made for the file's period before the samples go in. ChartAfterOpen
  // must find the size already right, because another creation would lose the samples just read.
  EXPECT_EQ(u.c->store.Creations(), made + 1);
  ChartAfterOpen(*u.c);
  EXPECT_EQ(u.c->store.Creations(), made + 1);
  EXPECT_EQ(u.c->lngTabSize, 100000);
  EXPECT_EQ(u.c->Sample(0, 2), 300);
}

TEST(DccFile, MinuteChartKeepsItsUnit) {
  LoadedChart t;
  ApplyTimeBase(*t.c, 60);
  ThreeSamples(t);
  const QByteArray f = WriteDccFile(*t.c);
  LoadedChart u(1);
  ASSERT_TRUE(ReadDccFile(*u.c, f));
  ChartAfterOpen(*u.c);
  // The period is held in two forms: sngTimeUnit60 in seconds, and sngTimeUnit in the unit that
  // strTimeUnit names. Going by the second alone would take a minute chart for a 1 s chart.
  EXPECT_EQ(u.c->sngTimeUnit60, 60.0F);
  EXPECT_EQ(u.c->sngTimeUnit, 1.0F);
  EXPECT_EQ(u.c->strTimeUnit, QStringLiteral("Min"));
  EXPECT_EQ(u.c->lngTabSize, 10000);
  EXPECT_EQ(u.c->Sample(0, 1), 200);
  EXPECT_EQ(u.c->idx, 3);
}

// An "XY6 " or "XY6A" file: tag, N, four channels of samples [, flags].
QByteArray Xy6(const char* tag, bool ext) {
  QByteArray f = QByteArray(tag) + Le32(2);
  // The samples lie channel by channel, not time by time; channel 3 holds 30 and 31.
  for (int ch = 0; ch < 4; ++ch) f += Le16(10 * ch) + Le16(10 * ch + 1);
  // One right-axis flag for each channel, with -1 for true, so channels 1 and 3 use the right
  // axis.
  if (QByteArray(tag) == "XY6A") f += Le16(0) + Le16(-1) + Le16(0) + Le16(-1);
  if (ext) f += QByteArray("EXT2") + Le16(-1) + Le16(0) + Le16(0) + Le16(0);  // cut before the line count
  return f;
}

TEST(DccFile, OlderVersionsRead) {
  struct Case {
    const char* tag;
    bool ext;
    bool converted;
  };
  // Without an extension block the grid is derived from the axis range: 1000 / 10 = 100. With one
  // there is no conversion, and as the block here ends before the grid fields, the chart keeps its
  // own 7. These files carry no register texts and no period, so D5 stays and the chart is at 0.5
  // s.
  for (const Case& k : {Case{"XY6 ", false, true}, Case{"XY6A", false, true}, Case{"XY6A", true, false}}) {
    LoadedChart t;
    t.c->Reg(0).strPlcReg = QStringLiteral("D5");
    t.c->intTempUnitY = 7;
    ASSERT_TRUE(ReadDccFile(*t.c, Xy6(k.tag, k.ext))) << k.tag;
    ChartAfterOpen(*t.c);
    EXPECT_EQ(t.c->idx, 2);
    EXPECT_EQ(t.c->Sample(3, 1), 31);
    EXPECT_EQ(t.c->Reg(0).strPlcReg, QStringLiteral("D5"));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t.c->Reg(i).intShowReg, 0);
    EXPECT_EQ(t.c->sngTimeUnit60, 0.5F);
    EXPECT_EQ(t.c->lngTabSize, 200000);
    if (QByteArray(k.tag) == "XY6A") {
      EXPECT_EQ(t.c->Reg(1).blnUseRightAxis, -1);
    }
    // 0 to 1000 per unit 1: grid size 100, grid number 10.
    EXPECT_EQ(t.c->intTempUnitY, k.converted ? 100 : 7) << k.tag;
    EXPECT_EQ(t.c->intTempNum, 10);
    if (k.ext) {
      EXPECT_TRUE(t.c->blnShowGrid);
    }
  }
}

TEST(DccFile, HeaderTextsOfTheOlderForm) {
  // The channel count is 0, so there are no records and the header texts name the channels: the
  // first goes to the left axis, the second to the right.
  QByteArray f = QByteArray("XY10") + Le32(1) + Le16(0) + Le32(100000) + Hex("0000003F");
  // Start and top are in multiples of the unit: 100 * 10 = 1000, after which the unit becomes 1
  // and the grid size 1000 / 10 = 100.
  f += Counted("D10") + Le16(2) + Le16(0) + Le16(100) + Le16(10);
  f += Counted("D20") + Le16(2) + Le16(-5) + Le16(5) + Le16(1);
  f += Counted("") + Le16(0);
  f += Le16(11) + Le16(22);
  LoadedChart t;
  ASSERT_TRUE(ReadDccFile(*t.c, f));
  EXPECT_EQ(t.c->Reg(0).strPlcReg, QStringLiteral("D10"));
  EXPECT_EQ(t.c->Reg(0).intShowReg, 1);
  EXPECT_EQ(t.c->Reg(0).blnUseRightAxis, 0);
  EXPECT_EQ(t.c->Reg(1).strPlcReg, QStringLiteral("D20"));
  EXPECT_EQ(t.c->Reg(1).intShowReg, 1);
  EXPECT_EQ(t.c->Reg(1).blnUseRightAxis, -1);
  EXPECT_EQ(t.c->Sample(0, 0), 11);
  EXPECT_EQ(t.c->Sample(1, 0), 22);
  // Converted: 0..1000 (per unit 10), grid 100 x 10; -5..5: grid 1 x 10.
  EXPECT_EQ(t.c->intTempH, 1000);
  EXPECT_EQ(t.c->intTempUnit, 1);
  EXPECT_EQ(t.c->intTempUnitY, 100);
  EXPECT_EQ(t.c->intTempNum, 10);
  EXPECT_EQ(t.c->intDutyL, -5);
  EXPECT_EQ(t.c->intDutyUnitY, 1);
  EXPECT_EQ(t.c->intDutyNum, 10);
}

TEST(DccFile, RefusedFilesChangeNothing) {
  LoadedChart src;
  ThreeSamples(src);
  const QByteArray good = WriteDccFile(*src.c);
  QByteArray badPeriod = good;
  // Offset 14 holds the period; four zero bytes are the float 0.
  badPeriod.replace(14, 4, Le32(0));
  // Periods below the shortest a chart offers: the smallest float above 0
  // and 1e-10 s, each of which would size the sample store past an int.
  QByteArray tinyPeriod = good;
  tinyPeriod.replace(14, 4, Le32(1));
  QByteArray shortPeriod = good;
  shortPeriod.replace(14, 4, Le32(0x2EDBE6FF));
  QByteArray badType = good;
  // Offset 20 holds the type ahead of the left axis values, where 2 means 16-bit.
  badType[20] = 3;
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* message;
  };
  const Case cases[] = {
      {"unknown tag", QByteArray("ABCD") + Le32(1), "Not Support the File Format! (ABCD)"},
      {"cut in the samples", good.left(70), "It's wrong format!"},
      {"cut in the header", good.left(30), "It's wrong format!"},
      {"no period", badPeriod, "It's wrong format!"},
      {"tiny period", tinyPeriod, "It's wrong format!"},
      {"period below the shortest", shortPeriod, "It's wrong format!"},
      {"typed value not 16-bit", badType, "It's wrong format!"},
      {"huge count", QByteArray("XY6 ") + Le32(0x7FFFFFFF), "It's wrong format!"},
  };
  // The chart already has a shown channel and a sample, so a reader that changed anything before
  // finding the fault would be caught. The row cut at byte 70 is the strictest: its header and
  // record are complete, and only the samples, which start at 68, run short.
  for (const Case& k : cases) {
    LoadedChart t;
    t.Channel(1, QStringLiteral("D3"));
    t.c->store.SetRegTab2(1, 0, 77);
    t.c->idx = 1;
    msgbox::ScriptedSink boxes;
    EXPECT_FALSE(ReadDccFile(*t.c, k.bytes)) << k.name;
    ASSERT_EQ(boxes.boxes.size(), 1) << k.name;
    EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(k.message)) << k.name;
    EXPECT_EQ(t.c->idx, 1) << k.name;
    EXPECT_EQ(t.c->Reg(1).intShowReg, 1) << k.name;
    EXPECT_EQ(t.c->Sample(1, 0), 77) << k.name;
  }
}

TEST(DccFile, AxesAndFlagsFromAFileAreMadeSane) {
  LoadedChart src;
  ThreeSamples(src);
  QByteArray f = WriteDccFile(*src.c);
  // Shown flag 5 in the record, grid number 40 and a top below the start.
  f.replace(42 + 22, 2, Le16(5));
  f.replace(24, 2, Le16(-3));
  const qsizetype ext = f.indexOf("EXT2");
  // The tag, four fields and the line count take 14 bytes, four lines of 12 take 48, and the grid
  // size takes 2; the grid number follows.
  f.replace(ext + 14 + 48 + 2, 2, Le16(40));
  LoadedChart t;
  ASSERT_TRUE(ReadDccFile(*t.c, f));
  EXPECT_EQ(t.c->Reg(0).intShowReg, 1);
  // The same upper limit of 12 as in the configuration dialog. The top of -3 lies below the start
  // of 0 and is replaced by the start plus 1.
  EXPECT_EQ(t.c->intTempNum, 12);
  EXPECT_EQ(t.c->intTempL, 0);
  EXPECT_EQ(t.c->intTempH, 1);
  // Written again, the header counts the one record it writes.
  const QByteArray again = WriteDccFile(*t.c);
  // Reading turned the flag 5 into 1, so the channel counts as shown both in the header and when
  // its record is written, and the size is 164 again.
  EXPECT_EQ(again.mid(8, 2), Le16(1));
  EXPECT_EQ(again.size(), 164);
}

}  // namespace
