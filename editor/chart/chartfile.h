// The chart file (".DCC"): channels, samples, axes, period, reference lines
// and colours of one chart, little-endian, field by field. Written as
// version "XY10"; "XY10" files of the older form and "XY6A" / "XY6 " files
// are read too.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class ChartDoc;

// The file of the chart as it stands.
QByteArray WriteDccFile(const ChartDoc& c);
// Reads a chart file into the chart and its slot. A file it cannot take (an
// unknown tag, a damaged or cut-off file, an impossible period) is refused
// with a message and changes nothing; false then.
bool ReadDccFile(ChartDoc& c, const QByteArray& bytes);
// The chart after a file was read: time base, the whole store in view.
void ChartAfterOpen(ChartDoc& c);
