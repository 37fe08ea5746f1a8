// Paints the chart's drawing model with QPainter: the cell pictures from
// their shapes and the texts centred in their boxes. The window paints on
// an image of its own so that the cursor and the state marks can be
// painted with XOR (yellow turns white to blue and black to yellow, and a
// second painting restores the cell).
#pragma once

#include "editor/sfc/sfcdraw.h"

class QPainter;

// One picture at (x, y), at its natural size times scale; xorPaint paints
// with the raster operation source XOR destination (the painter must paint
// on an image).
void PaintSfcPicture(QPainter& painter, int picture, double x, double y, bool xorPaint = false, double scale = 1.0);
// Every op of a cell list; charH is the text height that centres texts.
void PaintSfcOps(QPainter& painter, const SfcDrawOps& ops, int charH);
