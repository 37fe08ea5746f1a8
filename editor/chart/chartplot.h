// Plotting of a chart, as numbers a window paints: the time division, the
// view aligned to whole divisions, the axis labels and grid lines, the
// mapping of samples and values to pixels of the plot, the curves of a full
// redraw, the segment of each new sample, the reference lines and the two
// readouts' texts.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

class ChartDoc;

// The time division (display units) for a span in display units.
int32_t TimeGridStep(int32_t span);

// One axis label: its text and the pixel it stands for (x of a time tick
// in the plot, y of a value tick in window coordinates).
struct ChartLabel {
  QString text;
  int at = 0;
};

// What LayoutAxes works out for a plot box (pixels).
struct ChartAxes {
  int width = 0, height = 0;  // the plot (Picture1)
  int bottomRow = 0;
  int32_t lngTimeStep = 1;
  int smallChange = 1;         // the scroll bar's small change
  double pixelsPerDivision = 0;
  std::vector<ChartLabel> time;   // 11 labels, at their tick's x in the plot
  std::vector<ChartLabel> left;   // intTempNum + 1, y in the plot
  std::vector<ChartLabel> right;  // intDutyNum + 1, y in the plot
  std::vector<int> vGrid;         // x of the vertical grid lines
  std::vector<int> hGrid;         // y of the horizontal grid lines
};

// Aligns the view to whole time divisions and lays the axes out for a plot
// of width x height pixels; the raw axis bounds are set too.
ChartAxes LayoutAxes(ChartDoc& c, int width, int height);

struct ChartScales {
  double samplesPerPixel = 1;
  double leftScale = 1, rightScale = 1;
  int bottomRow = 0;
};
ChartScales ComputeScales(const ChartDoc& c, int width, int height);
int SampleX(const ChartDoc& c, const ChartScales& s, int32_t index);
int ValueY(const ChartDoc& c, const ChartScales& s, int32_t value, bool rightAxis);
// A channel is drawn when shown (flag not 0) and not in the background colour.
bool ChannelDrawn(const ChartDoc& c, int channel);

// The curve of one channel in a full redraw: the points of its groups of
// samples in order; lines join them, dots mark every point but the first.
struct ChartCurve {
  int channel = 0;
  int32_t color = 0;
  std::vector<QPoint> points;
};
struct ChartRedraw {
  int groupSize = 1;
  bool redrawDetailEnabled = false;  // the pop menu's Redraw
  std::vector<ChartCurve> curves;
};
ChartRedraw FullRedraw(ChartDoc& c, const ChartScales& s);

// The segment each drawn channel gets for a new sample at index.
struct ChartSegment {
  int32_t color = 0;
  QPoint from, to;
};
std::vector<ChartSegment> NewSampleSegments(const ChartDoc& c, const ChartScales& s, int32_t index);

// A reference line: its row and colour.
struct ChartRefRow {
  int y = 0;
  int32_t color = 0;
};
std::vector<ChartRefRow> ReferenceRows(const ChartDoc& c, const ChartScales& s);

// The cursor readout's text and how many channels it lists; the latest
// sample's readout for the sample at index.
QString CursorReadout(const ChartDoc& c, int& listed);
QString LatestReadout(const ChartDoc& c, int32_t index);
// A number in the general decimal form (12.5, 25.3, 100).
QString ChartNumber(double v);
