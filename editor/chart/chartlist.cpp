/*
 * Turns the samples of a chart into table cells and clipboard text. The channel list from
 * ChartListChannels is handed on to the other functions, so head and rows share the same columns,
 * with the time in column 0. Copying goes through ChartListGridRow and so gives the cells the grid
 * shows.
 */
#include "editor/chart/chartlist.h"

#include <algorithm>

#include "editor/chart/chartdoc.h"
#include "editor/chart/chartplot.h"
#include "editor/chart/chartstate.h"

std::vector<int> ChartListChannels(const ChartDoc& c) {
  std::vector<int> out;
  for (int i = 0; i < kChartChannels; ++i)
    if (c.Reg(i).intShowReg == 1) out.push_back(i);
  return out;
}

QStringList ChartListHead(const ChartDoc& c, const std::vector<int>& channels) {
  QStringList head{QString()};
  for (int i : channels) head << c.Reg(i).strPlcReg;
  return head;
}

QStringList ChartListRow(const ChartDoc& c, const std::vector<int>& channels, int32_t sample) {
  // With a time unit of 0.5, sample 3 is listed at 1.5.
  QStringList row{ChartNumber(static_cast<double>(c.sngTimeUnit) * sample)};
  for (int i : channels) row << QString::number(c.Sample(i, sample));
  return row;
}

QStringList ChartListGridRow(const ChartDoc& c, const std::vector<int>& channels, int32_t row) {
  // Data row r shows sample r + 1: sample 0 is not listed, and the last row
  // (there are as many rows as samples) stays empty.
  const int32_t sample = row + 1;
  if (sample >= c.idx) return QStringList(static_cast<int>(channels.size()) + 1, QString());
  return ChartListRow(c, channels, sample);
}

QString ChartListCopyText(const ChartDoc& c, const std::vector<int>& channels, int32_t r1, int32_t r2, int c1,
                          int c2) {
  // The time takes column 0, so the last valid column is the channel count itself.
  const int last = static_cast<int>(channels.size());
  int from = std::clamp(std::min(c1, c2), 0, last);
  int to = std::clamp(std::max(c1, c2), 0, last);
  const int32_t first = std::max(0, std::min(r1, r2));
  // Grid row idx - 1 is the empty one, so a selection reaching it ends in a line of empty cells.
  // With idx 0 the end is -1 and the head line alone is returned.
  const int32_t end = std::min(std::max(r1, r2), c.idx - 1);
  const QString crlf = QStringLiteral("\r\n");
  QString text = ChartListHead(c, channels).mid(from, to - from + 1).join(QLatin1Char('\t')) + crlf;
  QString block;
  for (int32_t r = first; r <= end; ++r) {
    block += ChartListGridRow(c, channels, r).mid(from, to - from + 1).join(QLatin1Char('\t')) + crlf;
    // Rows go into the text ten at a time.
    if ((r - first) % 10 == 9) {
      text += block;
      block.clear();
    }
  }
  return text + block;
}
