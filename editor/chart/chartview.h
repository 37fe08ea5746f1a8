// Moving through a chart's samples: the scroll bar's numbers, zooming
// around the cursor, the View items' spans, the cursor steps of the arrow
// keys, and the quick redraw that draws every sample where the pixel
// changes.
#pragma once

#include <QPoint>
#include <cstdint>
#include <vector>

#include "editor/chart/chartplot.h"

class ChartDoc;

// The scroll bar: one unit is intScrollUnit samples, values capped at 30000.
struct ChartScrollBar {
  int maximum = 0;
  int value = 0;
  int largeChange = 1;
};
ChartScrollBar SyncScrollBar(const ChartDoc& c);
// The bar moved to value: the view starts there and keeps a page's span.
void ScrollBarChanged(ChartDoc& c, int value, int largeChange);

// A view of about factor x the span around the cursor, in whole divisions.
// False when the new span reaches the whole store (Zoom Out goes off).
bool ZoomByFactor(ChartDoc& c, double factor);
// Zoom In: false (and nothing changes) at the smallest span.
bool ZoomIn(ChartDoc& c);
// Ten divisions of units display time units around the cursor.
void ViewSpanAroundCursor(ChartDoc& c, int32_t units);
// Which View items show: 50, 100, 500, 1000, 5000 (All always does).
std::vector<bool> ZoomItemsVisible(const ChartDoc& c);
// Moves the cursor by d samples; true when the view had to move with it.
bool StepCursor(ChartDoc& c, int32_t d, int32_t timeStep);

// The quick redraw of every drawn channel up to sample last, one sample in
// step, drawing only where the pixel changes.
std::vector<ChartCurve> QuickPlot(const ChartDoc& c, const ChartScales& s, int32_t last, int32_t step);
