#include "editor/sfc/tests/chartdump.h"

#include <QStringList>
#include <algorithm>

#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"

QString ChartDump(const SfcState& s) {
  QStringList lines;
  for (int r = 0; r < s.intSfcRows; ++r) {
    QStringList cells;
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& x = s.Cell(c, r);
      if (x.Kind == 0 && x.Transition == 0 && x.SelConnector == 0 && x.SimConnector == 0) continue;
      QString t = QString::number(c) + QLatin1Char(':');
      switch (x.Kind) {
        case kSfcLadder: t += QStringLiteral("L%1").arg(x.LadderRow); break;
        case kSfcState: t += QStringLiteral("S%1").arg(x.StateNo); break;
        case kSfcJump: t += QStringLiteral("J%1").arg(x.StateNo); break;
        case kSfcReset: t += QStringLiteral("R%1").arg(x.StateNo); break;
        case kSfcVLine: t += QLatin1Char('|'); break;
        default: t += QLatin1Char('_'); break;
      }
      if (x.Kind == kSfcState && x.Linked == 0) t += QLatin1Char('*');
      if (x.Transition) t += QStringLiteral(" t%1").arg(x.Transition) + (x.Transition == 1 && !x.TransLinked ? "*" : "");
      if (x.SelConnector) t += QStringLiteral(" sel%1").arg(x.SelConnector);
      if (x.SimConnector) t += QStringLiteral(" sim%1").arg(x.SimConnector);
      cells << t;
    }
    lines << QStringLiteral("%1: ").arg(r) + cells.join(QStringLiteral(" | "));
  }
  return lines.join(QLatin1Char('\n'));
}

void Place(SfcState& s, const std::vector<PreCell>& cells) {
  for (const PreCell& p : cells) {
    typSfcCell& c = s.Cell(p.col, p.row);
    c.Kind = p.kind;
    c.StateNo = static_cast<int16_t>(p.stateNo);
    c.Transition = p.transition;
    c.SelConnector = p.sel;
    c.SimConnector = p.sim;
    c.Linked = -1;
    c.TransLinked = -1;
    s.intSfcCols = static_cast<int16_t>(std::max<int>(s.intSfcCols, p.col + 1));
    s.intSfcRows = static_cast<int16_t>(std::max<int>(s.intSfcRows, p.row + 1));
  }
  MarkStateUse(s);
}
