/*
 * Turns a chart into text and back, so that tests can compare or set up whole charts as strings.
 * ChartDump walks the used area row by row and only reads the state. DrawChart parses the same
 * notation cell by cell, and Place takes the cells as structs. Both write straight into the grid
 * and widen the used size, without clearing cells they are not given. Only Place ends by calling
 * MarkStateUse, so after DrawChart the state-use table is as it was before.
 */
#include "editor/sfc/tests/chartdump.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"

QString ChartDump(const SfcState& s) {
  QStringList lines;
  // A used row without any filled cell still gives its "r: " line, so the row numbers in the dump
  // have no gaps. A chart of zero rows gives an empty string.
  for (int r = 0; r < s.intSfcRows; ++r) {
    QStringList cells;
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& x = s.Cell(c, r);
      // StateNo and LadderRow are not looked at here: a cell that has only a leftover number
      // counts as empty.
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
      // Only transition 1 can carry the star. A transition 2 prints as " t2" whatever its
      // TransLinked holds.
      if (x.Transition) t += QStringLiteral(" t%1").arg(x.Transition) + (x.Transition == 1 && !x.TransLinked ? "*" : "");
      if (x.SelConnector) t += QStringLiteral(" sel%1").arg(x.SelConnector);
      if (x.SimConnector) t += QStringLiteral(" sim%1").arg(x.SimConnector);
      cells << t;
    }
    lines << QStringLiteral("%1: ").arg(r) + cells.join(QStringLiteral(" | "));
  }
  return lines.join(QLatin1Char('\n'));
}

void DrawChart(SfcState& s, const QString& text) {
  // Throws, so no line after a call to it runs. Cells parsed before the bad one stay written in
  // the chart.
  const auto bad = [](const QString& what) { throw std::invalid_argument(what.toStdString()); };
  for (const QString& raw : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) bad(QStringLiteral("no row number: ") + line);
    bool ok = false;
    const int row = line.left(colon).toInt(&ok);
    if (!ok) bad(QStringLiteral("bad row number: ") + line);
    // Cells are separated by " | "; a lone "|" after a column is the kind.
    for (const QString& part : line.mid(colon + 1).split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
      QStringList tokens = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (tokens.isEmpty()) continue;
      const QString head = tokens.takeFirst();
      const int c2 = head.indexOf(QLatin1Char(':'));
      if (c2 < 0) bad(QStringLiteral("no column: ") + part);
      const int col = head.left(c2).toInt(&ok);
      if (!ok) bad(QStringLiteral("bad column: ") + part);
      QString kind = head.mid(c2 + 1);
      typSfcCell& c = s.Cell(col, row);
      // The reset below wipes whatever the cell held, but the ladder row is carried over. Only an
      // "L" kind replaces it.
      const int16_t ladderRow = c.LadderRow;
      c = typSfcCell{};
      c.LadderRow = ladderRow;
      // Bound is the default and is stored as -1. A star turns the field to 0, the value ChartDump
      // tests for.
      c.Linked = -1;
      c.TransLinked = -1;
      if (kind.endsWith(QLatin1Char('*'))) {
        c.Linked = 0;
        kind.chop(1);
      }
      // A cell with nothing after its column, such as "2:", is read as a vertical line.
      const QChar k = kind.isEmpty() ? QLatin1Char('|') : kind.at(0);
      const int number = kind.mid(1).toInt();
      switch (k.toLatin1()) {
        case 'L': c.Kind = kSfcLadder; c.LadderRow = static_cast<int16_t>(number); break;
        case 'S': c.Kind = kSfcState; c.StateNo = static_cast<int16_t>(number); break;
        case 'J': c.Kind = kSfcJump; c.StateNo = static_cast<int16_t>(number); break;
        case 'R': c.Kind = kSfcReset; c.StateNo = static_cast<int16_t>(number); break;
        case '|': c.Kind = kSfcVLine; break;
        case '_': c.Kind = kSfcEmpty; break;
        default: bad(QStringLiteral("bad kind: ") + part);
      }
      // Taken by value because chop shortens the token: "t1*" first clears TransLinked, then is
      // read as "t1".
      for (QString t : tokens) {
        if (t.endsWith(QLatin1Char('*'))) {
          c.TransLinked = 0;
          t.chop(1);
        }
        if (t.startsWith(QLatin1String("sel"))) c.SelConnector = t.mid(3).toInt();
        else if (t.startsWith(QLatin1String("sim"))) c.SimConnector = t.mid(3).toInt();
        else if (t.startsWith(QLatin1Char('t'))) c.Transition = t.mid(1).toInt();
        else bad(QStringLiteral("bad token: ") + t);
      }
      // The size only grows: a cell in column 3 makes at least 4 columns, and a wider chart keeps
      // its width.
      s.intSfcCols = static_cast<int16_t>(std::max<int>(s.intSfcCols, col + 1));
      s.intSfcRows = static_cast<int16_t>(std::max<int>(s.intSfcRows, row + 1));
    }
  }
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
  // Runs once after the loop, when all the cells are in the grid.
  MarkStateUse(s);
}
