// What the chart window and the chart printout draw for a cell: a list of
// pictures and texts in the chart's drawing unit (the pixel; a cell is 85 x
// 85), computed without painting so that the window, the printout and the
// tests share one drawing. Each picture is described by simple shapes
// (lines, rectangles, triangles) at its natural size.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct SfcState;

// The cell pictures (index from 1).
enum SfcPicture : int {
  kPicLadder = 1,         // 61 x 40, single border
  kPicInitialState = 2,   // 61 x 40, double border
  kPicState = 3,          // 61 x 40, single border
  kPicTrans = 4,          // 21 x 15, bar crossed by a vertical line
  kPicSelBranch = 5,      // 86 x 3, line
  kPicSimBranch = 6,      // 128 x 4, two parallel lines
  kPicLine15 = 7,         // 3 x 15, vertical link piece
  kPicLine8 = 8,          // 3 x 8
  kPicLine40 = 9,         // 3 x 40, vertical line cell
  kPicJump = 10,          // 21 x 25, filled triangle pointing down
  kPicReset = 11,         // 21 x 25, outlined triangle pointing down
  kPicCursor40 = 12,      // 61 x 40, solid yellow (cursor, active state)
  kPicCursor15 = 13,      // 61 x 15, solid yellow
};

struct SfcPictureSize {
  int width = 0;
  int height = 0;
};
SfcPictureSize SfcPictureSizeOf(int picture);

// One shape of a picture, in pixels from the picture's top left corner.
struct SfcShape {
  enum Kind : uint8_t { Line, Rect, FillRect, Triangle, FillTriangle };
  Kind kind = Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends; a rectangle's corners; a triangle's box
  bool yellow = false;                     // the cursor's solid yellow
};
std::vector<SfcShape> SfcPictureShapes(int picture);

// One thing drawn for a cell.
struct SfcDrawOp {
  enum Kind : uint8_t { Picture, Text };
  Kind kind = Picture;
  int picture = 0;
  double x = 0, y = 0;
  // A text box: the text is centred in width x height (left-aligned at x
  // when width is below 1) and vertically centred in height.
  double width = 0, height = 0;
  QString text;
};
using SfcDrawOps = std::vector<SfcDrawOp>;

// The three layers of a cell at (x, y).
void DrawCellKind(const SfcState& s, double x, double y, int col, int row, SfcDrawOps& ops);
void DrawCellTransition(const SfcState& s, double x, double y, int col, int row, int charH, SfcDrawOps& ops);
void DrawCellConnectors(const SfcState& s, double x, double y, int col, int row, SfcDrawOps& ops);
// A whole cell; in the leftmost visible column (leftCol) the line coming in
// from the hidden left neighbour is drawn too.
void DrawSfcCell(const SfcState& s, double x, double y, int col, int row, int leftCol, int charH, SfcDrawOps& ops);
