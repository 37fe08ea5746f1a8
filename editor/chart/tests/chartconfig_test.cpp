// The configuration dialog's checks and what its OK applies and saves:
// register checks, axis limits, the period question before anything
// changes, Default touching only the form, and the saved settings.
#include "editor/chart/chartconfig.h"
#include "editor/chart/tests/chartfixture.h"
#include "platform/tests/scriptedsink.h"

namespace {

using charttest::LoadedChart;

// The fallback "-" is none of the values these tests expect to be stored, so getting it back means
// the key was not written. A test that expects "-" needs the key to be unset when it starts.
QString Saved(const char* key) {
  return settings::GetSetting(ProgramTitle(), QStringLiteral("XYChart"), QString::fromLatin1(key), QStringLiteral("-"));
}

TEST(ChartConfig, RegisterCheck) {
  // A register is D, T or C followed by digits alone: "D" lacks a number, "D1A" and "DA1" have a
  // letter among the digits, and M is not a register letter.
  const std::pair<const char*, bool> cases[] = {{"D100", true}, {"T5", true}, {"C200", true}, {"D1A", false},
                                                {"M100", false}, {"D", false}, {"", false}, {"DA1", false}};
  for (const auto& [text, ok] : cases) EXPECT_EQ(IsChartRegister(QString::fromLatin1(text)), ok) << text;
}

// OK goes by the form's two changed flags and does not compare its fields with the chart. With
// neither flag set it accepts, reports unchanged, and leaves the chart's grid size of 100 and the
// saved settings alone.
TEST(ChartConfig, OkWithoutEditAppliesNothing) {
  LoadedChart t;
  ChartConfigForm f;
  ConfigLoad(*t.c, f);
  f.tempSize = QStringLiteral("7");  // typed into the form, but no edit event
  const ChartConfigResult r = ConfigOk(*t.c, f);
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(r.unchanged);
  EXPECT_EQ(t.c->intTempUnitY, 100);
  EXPECT_EQ(Saved("TempUnitY"), QStringLiteral("-"));
}

TEST(ChartConfig, ChannelTexts) {
  struct Case {
    const char* text;
    bool ticked;
    bool accepted;
    const char* message;  // nullptr: none
    const char* stored;
    int address;
  };
  // A ticked channel must hold a register, so "D1A" and empty text are refused; an unticked one
  // need only name a known component, so "M100" passes and "W5" does not. The text is trimmed and
  // put in upper case before it is stored.
  const Case cases[] = {
      {" d100 ", true, true, nullptr, "D100", 7368},
      {"D1A", true, false, "Need a Register!(D1A)", nullptr, 0},
      {"", true, false, "Need a Register!()", nullptr, 0},
      {"M100", false, true, nullptr, "M100", 140},
      {"W5", false, false, "Error: No this ComponentW5", nullptr, 0},
  };
  for (const Case& k : cases) {
    LoadedChart t;
    ChartConfigForm f;
    ConfigLoad(*t.c, f);
    f.reg[3] = QString::fromLatin1(k.text);
    f.show[3] = k.ticked;
    f.blnChannelsChanged = true;
    msgbox::ScriptedSink boxes;
    // Taken before OK, so the check after a refusal does not depend on what the key held at the
    // start.
    const QString before = Saved("PlcReg3");
    const ChartConfigResult r = ConfigOk(*t.c, f);
    EXPECT_EQ(r.accepted, k.accepted) << k.text;
    if (k.message) {
      ASSERT_EQ(boxes.boxes.size(), 1) << k.text;
      EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(k.message));
      EXPECT_EQ(r.focusChannel, 3);
      EXPECT_EQ(Saved("PlcReg3"), before);
    } else {
      EXPECT_TRUE(boxes.boxes.isEmpty()) << k.text;
    }
    if (k.stored) {
      EXPECT_EQ(t.c->Reg(3).strPlcReg, QString::fromLatin1(k.stored));
      EXPECT_EQ(t.c->Reg(3).lngCommAddr, k.address);
      EXPECT_EQ(t.c->Reg(3).intShowReg, k.ticked ? 1 : 0);
      EXPECT_EQ(Saved("PlcReg3"), QString::fromLatin1(k.stored));
      EXPECT_FALSE(r.unchanged);
    }
  }
}

TEST(ChartConfig, AxisLimits) {
  struct Case {
    const char *start, *size, *num;
    int low, high, unitY, gridNum;
    const char* range;
    bool message;
  };
  // The top is start + size * num, held to 32767: 30000 + 1000 * 10 would be 40000, so it is cut
  // with a message, yet the form is accepted. The grid number is held to 2..12, so 1 gives 0 + 100
  // * 2 = 200 and 99 gives 0 + 100 * 12 = 1200. A size of zero or below becomes 1, hence -5 + 1 *
  // 10 = 5 in the last row.
  const Case cases[] = {
      {"30000", "1000", "10", 30000, 32767, 1000, 10, "30000~32767", true},
      {"0", "100", "1", 0, 200, 100, 2, "0~200", false},
      {"0", "100", "99", 0, 1200, 100, 12, "0~1200", false},
      {"0", "0", "10", 0, 10, 1, 10, "0~10", false},
      {"-5", "-5", "10", -5, 5, 1, 10, "-5~5", false},
  };
  for (const Case& k : cases) {
    LoadedChart t;
    ChartConfigForm f;
    ConfigLoad(*t.c, f);
    f.tempStart = QString::fromLatin1(k.start);
    f.tempSize = QString::fromLatin1(k.size);
    f.tempNum = QString::fromLatin1(k.num);
    f.blnParamsChanged = true;
    msgbox::ScriptedSink boxes;
    ASSERT_TRUE(ConfigOk(*t.c, f).accepted);
    EXPECT_EQ(t.c->intTempL, k.low) << k.start;
    EXPECT_EQ(t.c->intTempH, k.high) << k.start;
    EXPECT_EQ(t.c->intTempUnitY, k.unitY) << k.size;
    EXPECT_EQ(t.c->intTempNum, k.gridNum) << k.num;
    EXPECT_EQ(Saved("TempRange"), QString::fromLatin1(k.range));
    EXPECT_EQ(Saved("TempNum"), QString::number(k.gridNum));
    EXPECT_EQ(boxes.boxes.size(), k.message ? 1 : 0);
    if (k.message) {
      EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Left Axis overs 32767!"));
    }
  }
}

TEST(ChartConfig, PeriodQuestionComesBeforeAnyChange) {
  struct Case {
    int answer;
    const char* reg;  // ticked channel 0
    bool accepted;
    int idx;
  };
  // The samples may be cleared only after the question is answered with OK and the channels have
  // passed their checks. The first two rows each fail one of these conditions and keep idx at 5.
  const Case cases[] = {
      {msgbox::Cancel, "D100", false, 5},
      {msgbox::OK, "D1A", false, 5},  // the refused register keeps the samples
      {msgbox::OK, "D100", true, 0},
  };
  for (const Case& k : cases) {
    LoadedChart t;
    t.c->store.SetRegTab2(0, 4, 9);
    t.c->idx = 5;
    ChartConfigForm f;
    ConfigLoad(*t.c, f);
    f.period = 1;  // 1 s
    f.reg[0] = QString::fromLatin1(k.reg);
    f.show[0] = true;
    f.blnParamsChanged = true;
    f.blnChannelsChanged = true;
    msgbox::ScriptedSink boxes;
    boxes.Answer(k.answer);
    const ChartConfigResult r = ConfigOk(*t.c, f);
    // The question comes before the register check, so it is the first box even in the row where
    // the refusal adds its own.
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Clear Data if changed the Sampling time. Are you sure?"));
    EXPECT_EQ(r.accepted, k.accepted);
    EXPECT_EQ(t.c->idx, k.idx);
    EXPECT_EQ(t.c->blnTimeUnitChanged, k.accepted);
    if (k.accepted) {
      // The form's period is a position in a list, while the result gives seconds.
      EXPECT_EQ(r.period, 1.0F);
      EXPECT_EQ(Saved("TimeUnit"), QStringLiteral("1"));
    } else {
      EXPECT_EQ(Saved("TimeUnit"), QStringLiteral("-"));
    }
  }
}

TEST(ChartConfig, MinuteChartKeepsItsCountOnAnAxisEdit) {
  LoadedChart t;
  ApplyTimeBase(*t.c, 60);
  t.c->store.SetRegTab2(0, 7, 3);
  t.c->idx = 8;
  t.c->lngCursor = 7;
  ChartConfigForm f;
  ConfigLoad(*t.c, f);
  EXPECT_EQ(f.period, 7);
  f.tempSize = QStringLiteral("50");
  f.blnParamsChanged = true;
  msgbox::ScriptedSink boxes;
  const ChartConfigResult r = ConfigOk(*t.c, f);
  ASSERT_TRUE(r.accepted);
  EXPECT_TRUE(boxes.boxes.isEmpty());
  // Applying the period already in use must not build a new store, because the samples would be
  // lost with the old one. The result therefore has to say 60 seconds; a 1, meaning one minute,
  // would turn this into a one-second chart.
  const int made = t.c->store.Creations();
  ApplyTimeBase(*t.c, r.period);
  EXPECT_EQ(t.c->store.Creations(), made);
  EXPECT_EQ(t.c->strTimeUnit, QStringLiteral("Min"));
  EXPECT_EQ(t.c->Sample(0, 7), 3);
  EXPECT_EQ(t.c->idx, 8);
  EXPECT_EQ(t.c->lngCursor, 7);
  EXPECT_EQ(Saved("TimeUnit"), QStringLiteral("60"));
}

TEST(ChartConfig, DefaultChangesOnlyTheForm) {
  LoadedChart t;
  t.c->lngColorBK = 0x303030;
  t.c->Reg(1).intShowReg = 1;
  ChartConfigForm f;
  ConfigLoad(*t.c, f);
  ConfigDefault(t.ed, f);
  EXPECT_EQ(f.background, 0);
  EXPECT_EQ(f.period, 0);
  EXPECT_FALSE(f.show[1]);
  EXPECT_EQ(f.regColor[1], 0x0000FF);
  // Both flags must be set for a later OK to apply the defaults; with neither, it would take the
  // unchanged path.
  EXPECT_TRUE(f.blnChannelsChanged && f.blnParamsChanged);
  // Cancel: the chart keeps its background.
  EXPECT_EQ(t.c->lngColorBK, 0x303030);
  EXPECT_EQ(t.c->Reg(1).intShowReg, 1);
}

TEST(ChartConfig, BackgroundComplementSetsTimeAndCursor) {
  LoadedChart t;
  ChartConfigForm f;
  ConfigLoad(*t.c, f);
  // The mask drops the top byte: ~0 is -1, and masking leaves 0xFFFFFF, saved as 16777215. Time
  // and cursor then take the complement of the new background, which is 0.
  f.background = ~f.background & 0xFFFFFF;
  f.blnChannelsChanged = true;
  ASSERT_TRUE(ConfigOk(*t.c, f).accepted);
  EXPECT_EQ(t.c->lngColorBK, 0xFFFFFF);
  EXPECT_EQ(t.c->lngColorTime, 0);
  EXPECT_EQ(t.c->lngColorCursor, 0);
  EXPECT_EQ(Saved("ColorBK"), QStringLiteral("16777215"));
  EXPECT_EQ(Saved("ShowReg0"), QStringLiteral("0"));
  EXPECT_EQ(Saved("UseRightAxis0"), QStringLiteral("False"));
}

}  // namespace
