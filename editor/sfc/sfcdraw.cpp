/*
 * Turns one chart cell into a list of pictures and texts, appended to the caller's SfcDrawOps, and
 * describes each picture by its size and shapes. DrawSfcCell adds the body of the cell first, then
 * the transition below it, then the branch and junction bars. All offsets are relative to the
 * cell's corner x, y and fit together with the picture sizes, so a changed size needs the offsets
 * checked too.
 */
#include "editor/sfc/sfcdraw.h"

#include "editor/sfc/sfcstate.h"

SfcPictureSize SfcPictureSizeOf(int picture) {
  static const SfcPictureSize sizes[] = {{0, 0},  {61, 40}, {61, 40}, {61, 40}, {21, 15}, {86, 3}, {128, 4},
                                         {3, 15}, {3, 8},   {3, 40},  {21, 25}, {21, 25}, {61, 40}, {61, 15}};
  // The table has a dummy entry at 0 so that picture numbers index it directly; this test keeps
  // other numbers out of it.
  if (picture < 1 || picture > 13) return {};
  return sizes[picture];
}

std::vector<SfcShape> SfcPictureShapes(int picture) {
  const SfcPictureSize z = SfcPictureSizeOf(picture);
  // Shapes end on the last pixel, not after it: a picture of 61 by 40 has w = 60 and h = 39.
  const double w = z.width - 1, h = z.height - 1;
  switch (picture) {
    case kPicLadder:
    case kPicState:
      return {{SfcShape::Rect, 0, 0, w, h}};
    case kPicInitialState:
      return {{SfcShape::Rect, 0, 0, w, h}, {SfcShape::Rect, 3, 3, w - 3, h - 3}};
    case kPicTrans:
      // The stem covers pixels 9 to 11. Drawn at x + 32 it continues the 3 pixel wide flow line at
      // x + 41.
      return {{SfcShape::FillRect, 0, 6, w, 8}, {SfcShape::FillRect, 9, 0, 11, h}};
    case kPicSelBranch:
      return {{SfcShape::FillRect, 0, 0, w, h}};
    case kPicSimBranch:
      return {{SfcShape::Line, 0, 0, w, 0}, {SfcShape::Line, 0, h, w, h}};
    case kPicLine15:
    case kPicLine8:
    case kPicLine40:
      return {{SfcShape::FillRect, 0, 0, w, h}};
    case kPicJump:
      return {{SfcShape::FillTriangle, 0, 0, w, h}};
    case kPicReset:
      return {{SfcShape::Triangle, 0, 0, w, h}};
    case kPicCursor40:
    case kPicCursor15: {
      SfcShape fill{SfcShape::FillRect, 0, 0, w, h};
      fill.yellow = true;
      return {fill};
    }
    default:
      return {};
  }
}

namespace {

// Pixels between a jump or reset arrow and its word.
constexpr int kSfcArrowLabelGap = 2;

void Picture(SfcDrawOps& ops, int picture, double x, double y) {
  SfcDrawOp op;
  op.kind = SfcDrawOp::Picture;
  op.picture = picture;
  op.x = x;
  op.y = y;
  ops.push_back(op);
}

void Text(SfcDrawOps& ops, double x, double y, double width, double height, const QString& text) {
  SfcDrawOp op;
  op.kind = SfcDrawOp::Text;
  op.x = x;
  op.y = y;
  op.width = width;
  op.height = height;
  op.text = text;
  ops.push_back(op);
}

}  // namespace

void DrawCellKind(const SfcState& s, double x, double y, int col, int row, SfcDrawOps& ops) {
  const typSfcCell& c = s.Cell(col, row);
  switch (c.Kind) {
    case kSfcLadder:
      Picture(ops, kPicLadder, x + 12.5, y);
      Text(ops, x + 12.5, y, 60, 40,
           c.Linked != 0 ? QStringLiteral("Ladder ") + QString::number(c.LadderRow) : QStringLiteral("* Ladder"));
      break;
    case kSfcState: {
      // Numbers 0 to 9 get the double frame of an initial state. The asterisk in the texts marks a
      // cell that is not linked.
      Picture(ops, c.StateNo >= 0 && c.StateNo <= 9 ? kPicInitialState : kPicState, x + 12.5, y);
      QString text;
      if (c.StateNo < 0) text = QStringLiteral("*");
      else if (c.Linked != 0) text = QStringLiteral("S") + QString::number(c.StateNo);
      else text = QStringLiteral("* S") + QString::number(c.StateNo);
      Text(ops, x + 12.5, y, 60, 40, text);
      break;
    }
    case kSfcJump:
    case kSfcReset: {
      // The word stands clear of the arrow's right edge, so that neither
      // hides the other.
      const int arrow = c.Kind == kSfcJump ? kPicJump : kPicReset;
      Picture(ops, arrow, x + 32, y);
      // The arrow is 21 wide, so the word starts at x + 32 + 21 + 2 = x + 55.
      Text(ops, x + 32 + SfcPictureSizeOf(arrow).width + kSfcArrowLabelGap, y + 20 - 7.5, 0, 15,
           c.Kind == kSfcJump ? QStringLiteral("Jump") : QStringLiteral("Reset"));
      Text(ops, x + 12.5, y + 25, 60, 15, QStringLiteral("S") + QString::number(c.StateNo));
      break;
    }
    case kSfcVLine:
      Picture(ops, kPicLine40, x + 41, y);
      break;
    default:
      break;
  }
}

void DrawCellTransition(const SfcState& s, double x, double y, int col, int row, int charH, SfcDrawOps& ops) {
  const typSfcCell& c = s.Cell(col, row);
  if (c.Transition == 0) return;
  // Below a state or line the stroke starts at its lower edge, y + 40; otherwise it starts at y +
  // 47.5, the height of a simultaneous junction's bar.
  Picture(ops, kPicLine15, x + 41, c.Kind == kSfcState || c.Kind == kSfcVLine ? y + 40 : y + 47.5);
  if (c.Transition == 1) {
    Picture(ops, kPicTrans, x + 32, y + 55);
    if (c.TransLinked == 0) Text(ops, x, y + 55, 42, charH, QStringLiteral("*"));
  } else {
    Picture(ops, kPicLine15, x + 41, y + 55);
  }
  // At the middle and right end of a selective junction the flow ends in the bar. The short stroke
  // runs from y + 70 to y + 78, the lower edge of the bar drawn at y + 75.
  const bool bottom = c.SelConnector == conBranchBottom || c.SelConnector == conBranchBottomR;
  Picture(ops, bottom ? kPicLine8 : kPicLine15, x + 41, y + 70);
}

void DrawCellConnectors(const SfcState& s, double x, double y, int col, int row, SfcDrawOps& ops) {
  const typSfcCell& c = s.Cell(col, row);
  double level = y + 40;
  if (c.SimConnector == conBranchBottomL || c.SimConnector == conBranchBottom) {
    const int32_t right = s.Cell(col + 1, row).Kind;
    if (right == kSfcState || right == kSfcVLine) Picture(ops, kPicLine8, x + 126, y + 40);
    Picture(ops, kPicSimBranch, x + 21.25, y + 47.5);
    // A simultaneous junction takes the upper place, so a selective branch on the same cell moves
    // down from y + 47.5 to y + 77.5.
    level = y + 70;
  }
  if (c.SelConnector == conBranchTopL || c.SelConnector == conBranchTop) Picture(ops, kPicSelBranch, x + 43.5, level + 7.5);
  if (c.SelConnector == conBranchBottomL || c.SelConnector == conBranchBottom) Picture(ops, kPicSelBranch, x + 43.5, y + 75);
  if (c.SimConnector == conBranchTopL || c.SimConnector == conBranchTop) {
    if (s.Cell(col + 1, row + 1).Kind != kSfcEmpty) Picture(ops, kPicLine8, x + 126, y + 77.5);
    Picture(ops, kPicSimBranch, x + 21.25, y + 75);
  }
}

void DrawSfcCell(const SfcState& s, double x, double y, int col, int row, int leftCol, int charH, SfcDrawOps& ops) {
  DrawCellKind(s, x, y, col, row, ops);
  DrawCellTransition(s, x, y, col, row, charH, ops);
  const typSfcCell& c = s.Cell(col, row);
  // A bar is drawn by the cell where it starts and reaches into the next column. At the left edge
  // of the view that cell is not visible, so its connectors are drawn here, one cell width further
  // left. A right end draws no bar of its own, so there the neighbour's is enough.
  if (col == leftCol && col > 0) {
    const auto is = [&](int32_t a, int32_t b) {
      return c.SelConnector == a || c.SelConnector == b || c.SimConnector == a || c.SimConnector == b;
    };
    if (is(conBranchTop, conBranchBottom)) {
      DrawCellConnectors(s, x - kSfcCellSize, y, col - 1, row, ops);
      DrawCellConnectors(s, x, y, col, row, ops);
    } else if (is(conBranchTopR, conBranchBottomR)) {
      DrawCellConnectors(s, x - kSfcCellSize, y, col - 1, row, ops);
    } else {
      DrawCellConnectors(s, x, y, col, row, ops);
    }
    return;
  }
  DrawCellConnectors(s, x, y, col, row, ops);
}
