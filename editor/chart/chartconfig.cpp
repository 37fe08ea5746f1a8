/*
 * Moves the settings of the XY chart between the chart document, the configuration form and the
 * stored program settings. ConfigLoad fills the form and clears its two changed flags,
 * ConfigDefault puts standard values into the form and sets both, and ConfigOk checks the form and
 * applies it. Only the groups whose flag is set, channels or parameters, are copied to the chart
 * and saved, so whoever edits the form has to set the matching flag. A new sampling period is
 * handed back in the result and not written to the chart.
 */
#include "editor/chart/chartconfig.h"

#include <QList>
#include <QPair>
#include <algorithm>
#include <cmath>

#include "editor/chart/chartdoc.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/monitor/monitorstate.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "platform/vb.h"

namespace {

const QString kConfigSection = QStringLiteral("XYChart");

// Keeps the first reason of a failed write in unsaved.
void Save(const QList<QPair<QString, QString>>& values, QString& unsaved) {
  QString why;
  // The save stands first in the condition, so a later group is still written after an earlier one
  // failed; only the reason of the first failure is kept.
  if (!settings::SaveSettings(ProgramTitle(), kConfigSection, values, &why) && unsaved.isEmpty()) unsaved = why;
}

// Accepts ASCII digits only, while QChar::isDigit would also take digits of other scripts.
bool IsDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

// One value axis from the form: start, grid size, grid number, top.
struct Axis {
  // high is derived as start + size * num, and ReadAxis limits it to 32767.
  int16_t start = 0, size = 1, num = 2, high = 0, unit = 1;
};
// Turns the texts of one axis into usable numbers and corrects them instead of refusing: the size
// is at least 1 and the grid number is rounded half to even and held within 2 to 12, so "2.5"
// gives 2 and "3.5" gives 4. name is used only in the message. The unit is not limited here;
// ConfigOk raises it to at least 1.
Axis ReadAxis(const QString& start, const QString& size, const QString& num, const QString& unit, const char* name) {
  Axis a;
  a.start = TextToInt16Clamped(start);
  a.size = std::max<int16_t>(TextToInteger(size), 1);
  const double n = vb::RoundHalfEven(vb::Val(num));
  a.num = static_cast<int16_t>(std::clamp(n, 2.0, 12.0));
  // Computed in 32 bits because the sum can leave the 16 bit range. Start 30000, size 1000 and 5
  // grids give 35000: the user is told and the top becomes 32767, while start, size and number
  // stay as typed.
  int32_t high = int32_t(a.size) * a.num + a.start;
  if (high > 32767) {
    ShowMessage(QString::fromLatin1(name) + QStringLiteral(" Axis overs 32767!"), msgbox::Exclamation);
    high = 32767;
  }
  a.high = static_cast<int16_t>(high);
  a.unit = TextToInt16Clamped(unit);
  return a;
}

// The mask keeps the 24 colour bits, so 0x00FF00 gives 0xFF00FF; without it the inverted top byte
// would make the number negative.
int32_t Complement(int32_t colour) { return ~colour & 0xFFFFFF; }

// A period as the settings keep it: "0.5", "60".
QString ChartPeriodText(float period) { return QString::number(double(period)); }

}  // namespace

// A quick test of the form: T, C or D, then a digit, and a digit at the end. "D" is too short, and
// in "D1" one digit serves as both. The characters between are not examined here, and lower case
// fails, so ConfigOk trims and capitalises the text first.
bool IsChartRegister(const QString& text) {
  if (text.size() < 2) return false;
  const QChar first = text[0];
  if (first != QLatin1Char('T') && first != QLatin1Char('C') && first != QLatin1Char('D')) return false;
  return IsDigit(text[1]) && IsDigit(text[text.size() - 1]);
}

void ConfigLoad(ChartDoc& c, ChartConfigForm& f) {
  f.background = c.lngColorBK;
  f.colorTemp = c.lngColorTemp;
  f.colorDuty = c.lngColorDuty;
  f.tempUnit = QString::number(c.intTempUnit);
  f.dutyUnit = QString::number(c.intDutyUnit);
  f.tempStart = QString::number(c.intTempL);
  f.tempSize = QString::number(c.intTempUnitY);
  f.tempNum = QString::number(c.intTempNum);
  f.dutyStart = QString::number(c.intDutyL);
  f.dutySize = QString::number(c.intDutyUnitY);
  f.dutyNum = QString::number(c.intDutyNum);
  // Stays -1 when the chart's period equals none of the listed ones; ConfigOk then keeps that
  // period. The comparison is exact, without a tolerance.
  f.period = -1;
  for (size_t i = 0; i < kChartPeriods.size(); ++i)
    if (kChartPeriods[i] == c.sngTimeUnit60) f.period = static_cast<int>(i);
  f.showGrid = c.blnShowGrid;
  f.solid = c.blnGridLineType;
  f.nickname = c.blnShowNickname;
  for (int i = 0; i < kChartRefLines; ++i) {
    const typChartRefLine& l = c.RefLine(i);
    f.refShow[size_t(i)] = l.intSetValShow == 1;
    // The value appears for any state but 0, while the box is ticked only for 1, so a line in
    // another state keeps its number in the form.
    f.refValue[size_t(i)] = l.intSetValShow != 0 ? QString::number(l.intSetVal) : QString();
    f.refRight[size_t(i)] = l.blnSetValAxis != 0;
  }
  for (int i = 0; i < kChartChannels; ++i) {
    const typChartReg& r = c.Reg(i);
    f.reg[size_t(i)] = r.strPlcReg;
    f.regColor[size_t(i)] = r.lngColor;
    f.show[size_t(i)] = r.intShowReg == 1;
    f.regRight[size_t(i)] = r.blnUseRightAxis != 0;
  }
  // With both flags down, an OK without edits changes nothing and reports unchanged.
  f.blnChannelsChanged = false;
  f.blnParamsChanged = false;
  c.blnTimeUnitChanged = false;
}

// Changes the form only; the chart follows when ConfigOk accepts it. Registers, axis ranges,
// reference lines and grid options keep what the form held.
void ConfigDefault(const Editor& ed, ChartConfigForm& f) {
  f.period = 0;
  f.tempUnit = QStringLiteral("1");
  f.dutyUnit = QStringLiteral("1");
  f.colorTemp = 0x00FF00;
  f.colorDuty = 0x0000FF;
  f.background = 0;
  f.show.fill(false);
  // The loop runs over the form's colours, so the editor's colour table must hold at least as many
  // entries.
  for (size_t i = 0; i < f.regColor.size(); ++i) f.regColor[i] = ed.chart.lngChartColors[i];
  f.blnChannelsChanged = true;
  f.blnParamsChanged = true;
}

// Works in two stages. First come the question about the samples and the register checks, each of
// which can end the call with accepted not set; then the chart is changed and saved. A failed save
// does not undo anything: the result is still accepted, with the reason in unsaved.
ChartConfigResult ConfigOk(ChartDoc& c, ChartConfigForm& f) {
  ChartConfigResult result;
  result.period = c.sngTimeUnit60;
  const float period = f.period >= 0 && f.period < int(kChartPeriods.size()) ? kChartPeriods[size_t(f.period)]
                                                                              : c.sngTimeUnit60;
  // Every check comes before the first change: a refused OK keeps the
  // chart, its samples and the settings as they were.
  bool clearSamples = false;
  // Samples taken at the old period do not fit the new one, so the user must agree to lose them.
  // Without samples there is nothing to ask.
  if (f.blnParamsChanged && period != c.sngTimeUnit60 && c.idx > 0) {
    if (ShowMessage(GetResText(kTextClearDataChangedSampling), msgbox::OKCancel) != msgbox::OK) return result;
    // Only noted here, because a bad register below can still refuse the OK.
    clearSamples = true;
  }
  std::array<int32_t, kChartChannels> address{};
  if (f.blnChannelsChanged) {
    for (int i = 0; i < kChartChannels; ++i) {
      // A channel that is not shown may hold an empty or unfinished text; it skips this test but
      // not the address lookup below.
      if (!f.show[size_t(i)]) continue;
      QString& text = f.reg[size_t(i)];
      text = text.trimmed().toUpper();
      if (!IsChartRegister(text)) {
        ShowMessage(GetResText(kTextRegister) + QLatin1Char('(') + text + QLatin1Char(')'), msgbox::Exclamation);
        result.focusChannel = i;
        return result;
      }
    }
    for (int i = 0; i < kChartChannels; ++i) {
      const QString name = f.reg[size_t(i)].toUpper();
      int16_t width = 0;
      // Looks up every channel, shown or not, before any is stored. An empty text gets address 0;
      // a negative address refuses the OK and points the focus at that channel.
      address[size_t(i)] = name.isEmpty() ? 0 : RegToCommAddr(name, width);
      if (address[size_t(i)] < 0) {
        result.focusChannel = i;
        return result;
      }
    }
  }
  if (clearSamples) {
    c.idx = 0;
    c.blnTimeUnitChanged = true;
  }
  if (f.blnChannelsChanged) {
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < kChartChannels; ++i) {
      typChartReg& r = c.Reg(i);
      const QString n = QString::number(i);
      r.strPlcReg = f.reg[size_t(i)].toUpper();
      r.lngCommAddr = address[size_t(i)];
      r.lngColor = f.regColor[size_t(i)];
      r.intShowReg = f.show[size_t(i)] ? 1 : 0;
      r.blnUseRightAxis = vb::Bool(f.regRight[size_t(i)]);
      values << qMakePair(QStringLiteral("PlcReg") + n, r.strPlcReg)
             << qMakePair(QStringLiteral("ColorReg") + n, QString::number(r.lngColor))
             << qMakePair(QStringLiteral("ShowReg") + n, QString::number(r.intShowReg))
             << qMakePair(QStringLiteral("UseRightAxis") + n, FlagText(r.blnUseRightAxis));
    }
    c.lngColorBK = f.background;
    // The time and cursor colours are not chosen in the form; they are the complement of the
    // background, so they follow each change of it.
    c.lngColorTime = Complement(c.lngColorBK);
    c.lngColorCursor = c.lngColorTime;
    values << qMakePair(QStringLiteral("ColorBK"), QString::number(c.lngColorBK))
           << qMakePair(QStringLiteral("ColorTime"), QString::number(c.lngColorTime))
           << qMakePair(QStringLiteral("ColorCursor"), QString::number(c.lngColorCursor));
    Save(values, result.unsaved);
    // Has to come after the new addresses are in the chart, and is needed only while a chart is
    // running.
    if (c.ed.monitor.intChartsRunning > 0) ChartRebuildReadList(c.ed);
  }
  if (f.blnParamsChanged) {
    c.lngColorTemp = f.colorTemp;
    c.lngColorDuty = f.colorDuty;
    // Out of range tops only bring up a message; the OK goes on with the limited value.
    const Axis left = ReadAxis(f.tempStart, f.tempSize, f.tempNum, f.tempUnit, "Left");
    const Axis right = ReadAxis(f.dutyStart, f.dutySize, f.dutyNum, f.dutyUnit, "Right");
    c.intTempL = left.start;
    c.intTempUnitY = left.size;
    c.intTempNum = left.num;
    c.intTempH = left.high;
    c.intTempUnit = std::max<int16_t>(left.unit, 1);
    c.intDutyL = right.start;
    c.intDutyUnitY = right.size;
    c.intDutyNum = right.num;
    c.intDutyH = right.high;
    c.intDutyUnit = std::max<int16_t>(right.unit, 1);
    // The chart's own period is left alone here, so the caller has to take the new one from the
    // result.
    result.period = period;
    // The greatest sample count for the period: 0.5 gives 200000. Period 60 is set to 10000, where
    // the division would give 1667.
    const int32_t n = period == 60 ? 10000 : static_cast<int32_t>(vb::RoundHalfEven(100000 / period));
    c.blnShowGrid = f.showGrid;
    c.blnGridLineType = f.solid;
    c.blnShowNickname = f.nickname;
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < kChartRefLines; ++i) {
      typChartRefLine& l = c.RefLine(i);
      const QString k = QString::number(i);
      l.intSetValShow = f.refShow[size_t(i)] ? 1 : 0;
      l.blnSetValAxis = vb::Bool(f.refRight[size_t(i)]);
      l.intSetVal = f.refValue[size_t(i)].isEmpty() ? int16_t(0) : TextToInteger(f.refValue[size_t(i)]);
      values << qMakePair(QStringLiteral("SetValShow") + k, QString::number(l.intSetValShow))
             << qMakePair(QStringLiteral("SetValAxis") + k, FlagText(l.blnSetValAxis))
             << qMakePair(QStringLiteral("SetVal") + k, QString::number(l.intSetVal));
    }
    // Brings the sample index and the cursor back below the limit: with n = 10000, an index of
    // 12000 becomes 9999. After a period change with samples the index is already 0.
    if (n < c.idx) c.idx = n - 1;
    if (n < c.lngCursor) c.lngCursor = 0;
    // Stores the computed ends, so start 0, size 10 and 5 grids are kept as "0~50".
    values << qMakePair(QStringLiteral("TempRange"), QStringLiteral("%1~%2").arg(c.intTempL).arg(c.intTempH))
           << qMakePair(QStringLiteral("DutyRange"), QStringLiteral("%1~%2").arg(c.intDutyL).arg(c.intDutyH))
           << qMakePair(QStringLiteral("TimeUnit"), ChartPeriodText(period))
           << qMakePair(QStringLiteral("ShowGrid"), FlagText(vb::Bool(c.blnShowGrid)))
           << qMakePair(QStringLiteral("ShowGridType"), FlagText(vb::Bool(c.blnGridLineType)))
           << qMakePair(QStringLiteral("ShowNickname"), FlagText(vb::Bool(c.blnShowNickname)))
           << qMakePair(QStringLiteral("TempUnit"), QString::number(c.intTempUnit))
           << qMakePair(QStringLiteral("DutyUnit"), QString::number(c.intDutyUnit))
           << qMakePair(QStringLiteral("TempUnitY"), QString::number(c.intTempUnitY))
           << qMakePair(QStringLiteral("DutyUnitY"), QString::number(c.intDutyUnitY))
           << qMakePair(QStringLiteral("TempNum"), QString::number(c.intTempNum))
           << qMakePair(QStringLiteral("DutyNum"), QString::number(c.intDutyNum));
    Save(values, result.unsaved);
  }
  result.accepted = true;
  result.unchanged = !(f.blnChannelsChanged || f.blnParamsChanged);
  return result;
}
