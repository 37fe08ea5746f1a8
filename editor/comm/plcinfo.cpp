/*
 * Builds the text of the PLC information window from the link state and converts what the station
 * and link-table dialogs read in. The window text is only put together here, so the PLC facts in
 * the link state must have been read before PlcInfoText runs. The other functions work on their
 * arguments alone and share no state. Input that cannot be used gives 0 or false rather than an
 * error, so a caller who must tell a bad station text from station 0 cannot do so with
 * StationIndex.
 */
#include "editor/comm/plcinfo.h"

#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/comm/ops.h"
#include "editor/comm/opsstate.h"
#include "protocol/port2setting.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/plcsettingsstate.h"

// Numbers of more than two digits lose their leading ones: 123 becomes "0123" and gives "23".
QString TwoDigits(int16_t n) { return (QStringLiteral("0") + QString::number(n)).right(2); }

QString PlcVersionText(int16_t version) {
  // The division is done in double to keep the decimals, and the format 'g' drops trailing zeros,
  // so 100 gives "V1".
  return QStringLiteral("V") + QString::number(static_cast<double>(version) / 100.0, 'g', 10);
}

QString PlcInfoText(const Editor& ed) {
  const CommState& c = ed.comm;
  const OpsState& o = c.ops;
  const QString no = GetResText(kTextNoWord);
  const QString yes = GetResText(kTextYes);
  const QString sep = QStringLiteral(": ");
  QString port2;
  if (ed.plcSettings.port2.strPort2Type == "1")
    port2 = QStringLiteral("RS-232, ") + Port2AppName(ed.plcSettings.port2.strPort2App);
  else if (ed.plcSettings.port2.strPort2Type == "2")
    port2 = QStringLiteral("RS-485, ") + Port2AppName(ed.plcSettings.port2.strPort2App);
  else
    port2 = no;
  const QString clock = o.blnPlcHasRTC ? TwoDigits(c.intPlcRTC_Hour) + QStringLiteral(":") +
                                             TwoDigits(c.intPlcRTC_Minute) + QStringLiteral(":") +
                                             TwoDigits(c.intPlcRTC_Second)
                                       : no;
  // Only bit 0 of intPlcStatus decides the status line: 3 shows as running, 2 as stopped.
  const QStringList lines = {
      GetResText(kTextPlcType) + sep + PlcModelName(ed) + QStringLiteral(" ") + GetResText(kTextSeries),
      GetResText(kTextVersion) + sep + PlcVersionText(ed.link.intPlcVersion_PLC),
      GetResText(kTextProgramSize) + sep + QString::number(o.intPlcMemSteps) + QStringLiteral(" Steps"),
      GetResText(kTextPort2) + sep + port2,
      GetResText(kTextRealTimeClock) + sep + clock,
      GetResText(kTextMemoryPack) + sep + (o.blnPlcHasMemPack ? yes : no),
      GetResText(kTextDataBank) + sep + (o.blnPlcHasDataBank ? yes : no),
      GetResText(kTextPlcStatus) + sep + ((c.intPlcStatus & 1) ? GetResText(kTextRunning) : GetResText(kTextStopState)),
      GetResText(kTextScanTime) + sep + QString::number(o.intScanTimeNow) + QStringLiteral("mS, Min. ") +
          QString::number(o.intScanTimeMin) + QStringLiteral("mS, Max. ") + QString::number(o.intScanTimeMax) +
          QStringLiteral("mS"),
  };
  QString text;
  for (const QString& l : lines) text += l + QStringLiteral("\r\n");
  return text;
}

int StationIndex(const QString& hex) {
  bool ok = false;
  // The number is read in base 16, so "10" is index 16; "100" is 256, beyond the last station, and
  // gives 0.
  const int v = hex.trimmed().toInt(&ok, 16);
  return ok && v >= 0 && v <= 255 ? v : 0;
}

bool StationFromText(const QString& text, QString& hex) {
  const int16_t value = TextToInteger(text);
  // On refusal hex keeps its old value, so the caller's station number survives a wrong entry.
  if (value < 0 || value >= 256) return false;
  hex = Hex2OfInt(value);
  return true;
}

bool IsCode3rd(const QString& text) {
  if (text.size() != 8) return false;
  // The comparison is with the characters 0 to 9 themselves, so digits of other scripts are
  // refused too.
  for (QChar ch : text)
    if (ch < u'0' || ch > u'9') return false;
  return true;
}

// The seven known pairs give 1 to 7, for example a read (1) of holding registers (4) gives 4 only
// for area 3 and falls to 0 for area 4. A pair outside the table shares index 0, the first text of
// the list.
int16_t CommDataKind(int16_t intCommDataCmd, int16_t intCommDataArea) {
  switch (intCommDataCmd) {
    case 1:
      switch (intCommDataArea) {
        case 0: return 5;
        case 1: return 3;
        case 3: return 4;
        default: return 0;
      }
    case 2:
      switch (intCommDataArea) {
        case 0: return 6;
        case 4: return 1;
        default: return 0;
      }
    case 3:
      switch (intCommDataArea) {
        case 0: return 7;
        case 4: return 2;
        default: return 0;
      }
    default: return 0;
  }
}
