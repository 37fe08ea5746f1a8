// The sample list of a chart as text: the head of the shown channels'
// registers, one row per sample taken (samples 0..idx - 1, each once) with
// its time and the shown channels' values, and the clipboard text of a
// selection (TAB between cells, CR LF after each row).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class ChartDoc;

// The channels the list shows, in channel order.
std::vector<int> ChartListChannels(const ChartDoc& c);
// Column heads: the time column's (empty), then each listed register.
QStringList ChartListHead(const ChartDoc& c, const std::vector<int>& channels);
// The cells of one sample: its time, then the listed channels' values.
QStringList ChartListRow(const ChartDoc& c, const std::vector<int>& channels, int32_t sample);
// What data row `row` of the sample list (0 = the first row under the
// head) shows: sample row + 1; the last row of the list is empty.
QStringList ChartListGridRow(const ChartDoc& c, const std::vector<int>& channels, int32_t row);
// The text of data rows r1..r2 of the list (in either order) and columns
// c1..c2 (0 the time), headed by the head line; columns beyond the last
// channel are cut off, and rows beyond the list are not written.
QString ChartListCopyText(const ChartDoc& c, const std::vector<int>& channels, int32_t r1, int32_t r2, int c1,
                          int c2);
