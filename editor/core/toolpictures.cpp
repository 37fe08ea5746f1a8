/*
 * Draws the toolbar pictures with vector strokes on a transparent pixmap. DrawToolPicture scales a
 * painter so that a 16 x 16 grid fills the requested size, then looks the picture up in a table
 * and calls its drawing function. Those functions share small helpers for contacts, coils, boxes,
 * arrows and SFC parts, and work in grid units with y growing downwards. Later strokes cover
 * earlier ones, so the order of calls within a drawing matters. The helpers leave their last pen
 * set on the painter, so a drawing sets its own pen before it strokes.
 */
#include "editor/core/toolpictures.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {

// Colours of the pictures.
const QColor kInk(30, 30, 60);
const QColor kBlue(20, 80, 190);
const QColor kGreen(20, 150, 60);
const QColor kRed(200, 30, 30);
const QColor kYellow(240, 200, 60);
const QColor kPaper(252, 252, 252);
// Grey stands for parts taken out of use: the branch being deleted and the coil being disabled.
const QColor kGrey(120, 120, 120);

// The width is in grid units and grows with the picture: 1.2 is 1.2 pixels at size 16 and 2.4 at
// size 32. Round caps extend a line by half its width past both end points.
QPen Pen(const QColor& c, double w = 1.2) {
  QPen p(c, w);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  return p;
}

// Centres s in r, given in grid units; px is a nominal letter height that is enlarged by a fixed
// factor below.
void Text(QPainter& p, const QRectF& r, const QString& s, double px, const QColor& c, bool bold = true) {
  // Fonts take whole pixel sizes: draw ten times larger on a painter scaled
  // down by ten.
  p.save();
  // Undone by the restore at the end, which also brings back the caller's pen and font.
  p.scale(0.1, 0.1);
  QFont f(QStringLiteral("DejaVu Sans"));
  // A px of 3.6 gives 52.2, rounded to 52, which is 5.2 grid units after the scaling. Without the
  // factor of ten it would round to 5, and close sizes would fall together.
  f.setPixelSize(qRound(px * 10 * 1.45));
  f.setBold(bold);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRectF(r.x() * 10, r.y() * 10, r.width() * 10, r.height() * 10), Qt::AlignCenter, s);
  p.restore();
}

// Lead lines and the two bars of a contact.
void ContactBars(QPainter& p, const QColor& c = kInk) {
  // The leads stop at x = 5 and x = 11, where the bars stand, leaving a gap 6 units wide for the
  // mark that tells one contact from another.
  p.setPen(Pen(c, 1.3));
  p.drawLine(QPointF(0.5, 8), QPointF(5, 8));
  p.drawLine(QPointF(11, 8), QPointF(15.5, 8));
  p.setPen(Pen(c, 1.6));
  p.drawLine(QPointF(5, 3), QPointF(5, 13));
  p.drawLine(QPointF(11, 3), QPointF(11, 13));
}

// Draws a shaft with a filled head whose tip lies exactly on the end point. It leaves the brush
// empty.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double w = 1.5) {
  p.setPen(Pen(c, w));
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double len = std::sqrt(d.x() * d.x() + d.y() * d.y());
  // With equal end points there is no direction, and the division below would be by zero. The
  // shaft is already drawn by then, as a dot.
  if (len <= 0) return;
  const QPointF u = d / len;
  // The unit direction turned by a right angle, used to spread the base of the head to both sides.
  const QPointF n(-u.y(), u.x());
  QPolygonF head;
  // For the upload arrow from (8, 9) to (8, 1.5), u is (0, -1) and n is (1, 0), so the head has
  // its tip at (8, 1.5) and its base corners at (10.2, 4.7) and (5.8, 4.7).
  head << to << to - u * 3.2 + n * 2.2 << to - u * 3.2 - n * 2.2;
  p.setBrush(c);
  p.setPen(Pen(c, 0.8));
  p.drawPolygon(head);
  p.setBrush(Qt::NoBrush);
}

// A coil: lead lines and two arcs.
void Coil(QPainter& p, const QColor& c = kInk) {
  p.setPen(Pen(c, 1.3));
  p.drawLine(QPointF(0.5, 8), QPointF(4, 8));
  p.drawLine(QPointF(12, 8), QPointF(15.5, 8));
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This one
  // runs from 100 to 260 degrees and bulges left to meet the lead at x = 4; the next runs from -80
  // to 80 and meets the other lead at x = 12.
  p.drawArc(QRectF(4, 3, 6, 10), 100 * 16, 160 * 16);
  p.drawArc(QRectF(6, 3, 6, 10), -80 * 16, 160 * 16);
}

// An instruction box with a short name.
void Box(QPainter& p, const QString& name, const QColor& c) {
  p.setPen(Pen(kInk, 1.1));
  p.drawLine(QPointF(0.5, 8), QPointF(2, 8));
  p.drawLine(QPointF(14, 8), QPointF(15.5, 8));
  p.setBrush(QColor(235, 242, 255));
  p.drawRect(QRectF(2, 3.5, 12, 9));
  p.setBrush(Qt::NoBrush);
  // Names longer than two letters take the smaller letters to fit the 12 units of the box. SET,
  // RST, PLS, PLF and FUN all fall in that case.
  Text(p, QRectF(2, 3.5, 12, 9), name, name.size() > 2 ? 3.6 : 5.0, c);
}

void Page(QPainter& p) {
  QPolygonF page;
  // The outline cuts the top right corner from (10, 1.5) to (13, 4.5); the polyline below adds the
  // two inner edges, so the corner looks folded over.
  page << QPointF(3, 1.5) << QPointF(10, 1.5) << QPointF(13, 4.5) << QPointF(13, 14.5) << QPointF(3, 14.5);
  p.setPen(Pen(kInk, 1));
  p.setBrush(kPaper);
  p.drawPolygon(page);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF() << QPointF(10, 1.5) << QPointF(10, 4.5) << QPointF(13, 4.5));
}

// A PLC: a small box with terminals.
void Plc(QPainter& p, QRectF r) {
  p.setPen(Pen(kInk, 1));
  p.setBrush(QColor(200, 210, 225));
  p.drawRect(r);
  p.setBrush(kGreen);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(r.left() + 1.5, r.top() + 1.5, 2, 2));
  p.setBrush(Qt::NoBrush);
  p.setPen(Pen(kInk, 0.8));
  // Terminals stand 2 units apart, starting to the right of the lamp. For the box the transfer
  // pictures use, from x = 3 to x = 13, they fall at 7.5, 9.5 and 11.5; the next, 13.5, is past
  // the limit of 12.
  for (double x = r.left() + 4.5; x < r.right() - 1; x += 2) p.drawLine(QPointF(x, r.top() + 1.5), QPointF(x, r.top() + 3.5));
}

void Screen(QPainter& p) {
  p.setPen(Pen(kInk, 1));
  p.setBrush(QColor(30, 40, 60));
  // The glass covers x 1.5 to 14.5 and y 2 to 11.5. What the monitor pictures add has to stay
  // inside this area and be drawn after it, since the dark fill would hide it.
  p.drawRoundedRect(QRectF(1.5, 2, 13, 9.5), 1, 1);
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(8, 11.5), QPointF(8, 13.5));
  p.drawLine(QPointF(5, 14), QPointF(11, 14));
}

void Cross(QPainter& p, QRectF r, const QColor& c, double w = 1.8) {
  p.setPen(Pen(c, w));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

// ---------------------------------------------------------------------------
// One drawing per picture, on the 16 x 16 design grid.

void DrawNew(QPainter& p) { Page(p); }

void DrawOpen(QPainter& p) {
  p.setPen(Pen(QColor(150, 110, 20), 1));
  p.setBrush(QColor(230, 190, 80));
  // The back of the folder goes first; the lighter front flap then covers its lower part and
  // shares its bottom edge, which makes the folder look open.
  p.drawPolygon(QPolygonF() << QPointF(1.5, 4) << QPointF(6, 4) << QPointF(7.5, 5.5) << QPointF(13, 5.5)
                            << QPointF(13, 13.5) << QPointF(1.5, 13.5));
  p.setBrush(kYellow);
  p.drawPolygon(QPolygonF() << QPointF(3.5, 7.5) << QPointF(15, 7.5) << QPointF(13, 13.5) << QPointF(1.5, 13.5));
}

void DrawSave(QPainter& p) {
  p.setPen(Pen(kInk, 1));
  p.setBrush(kBlue);
  p.drawRoundedRect(QRectF(2, 2, 12, 12), 1, 1);
  p.setBrush(kPaper);
  p.drawRect(QRectF(4, 2, 8, 5));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(5, 9.5, 6, 4.5));
}

void DrawPrint(QPainter& p) {
  p.setPen(Pen(kInk, 1));
  p.setBrush(kPaper);
  // The sheet going in is drawn before the body, which covers its lower edge; the sheet coming out
  // is drawn after the body and lies over it.
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.setBrush(QColor(170, 175, 185));
  p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1, 1);
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 10, 7, 4.5));
  p.setPen(Pen(kGreen, 1));
  // A point drawn with a round cap becomes a dot as wide as the pen, here 1 unit.
  p.drawPoint(QPointF(12.5, 8));
}

void DrawFind(QPainter& p) {
  p.setPen(Pen(kInk, 1.6));
  p.setBrush(QColor(210, 230, 250));
  p.drawEllipse(QRectF(2, 2, 8, 8));
  p.setBrush(Qt::NoBrush);
  p.setPen(Pen(QColor(110, 70, 20), 2.4));
  // The lens has its centre at (6, 6) and a radius of 4, so its rim crosses the diagonal near 8.8;
  // the handle starts just beyond that.
  p.drawLine(QPointF(9, 9), QPointF(14, 14));
}

void DrawDelete(QPainter& p) { Cross(p, QRectF(3.5, 3.5, 9, 9), kRed, 2.2); }

// A curved arrow turning back to the left (undo) or to the right (redo).
void TurnArrow(QPainter& p, bool left) {
  QPainterPath path;
  if (left) {
    path.moveTo(4, 7);
    path.cubicTo(7, 3, 14, 4, 13, 10);
    path.cubicTo(12.5, 12, 11, 13, 9, 13.5);
  } else {
    // The mirror image of the curve above, with each x replaced by 16 - x: 4 becomes 12, 14
    // becomes 2. Change both branches together, arrowheads included.
    path.moveTo(12, 7);
    path.cubicTo(9, 3, 2, 4, 3, 10);
    path.cubicTo(3.5, 12, 5, 13, 7, 13.5);
  }
  p.setPen(Pen(kBlue, 1.8));
  // drawPath fills even an open curve with the current brush, so the blue brush for the arrowhead
  // is set only after this call.
  p.drawPath(path);
  p.setBrush(kBlue);
  p.setPen(Pen(kBlue, 0.8));
  if (left)
    p.drawPolygon(QPolygonF() << QPointF(1.5, 4) << QPointF(6.5, 4.5) << QPointF(3, 9));
  else
    p.drawPolygon(QPolygonF() << QPointF(14.5, 4) << QPointF(9.5, 4.5) << QPointF(13, 9));
  p.setBrush(Qt::NoBrush);
}

void DrawUndo(QPainter& p) { TurnArrow(p, true); }
void DrawRedo(QPainter& p) { TurnArrow(p, false); }

void DrawContactA(QPainter& p) { ContactBars(p); }

void DrawContactB(QPainter& p) {
  ContactBars(p);
  p.setPen(Pen(kInk, 1.3));
  p.drawLine(QPointF(3.5, 13.5), QPointF(12.5, 2.5));
}

void DrawContactP(QPainter& p) {
  ContactBars(p);
  // The arrow runs from y = 13 up to 3.5. Its direction is what separates this picture from
  // DrawContactF, where it points down.
  Arrow(p, QPointF(8, 13), QPointF(8, 3.5), kBlue, 1.2);
}

void DrawContactF(QPainter& p) {
  ContactBars(p);
  Arrow(p, QPointF(8, 3), QPointF(8, 12.5), kBlue, 1.2);
}

void DrawContactSTL(QPainter& p) {
  ContactBars(p, kInk);
  // The rectangle is exactly the gap between the two bars, so the letter is centred in it.
  Text(p, QRectF(5, 3, 6, 10), QStringLiteral("S"), 5.5, kBlue);
}

void DrawInverter(QPainter& p) {
  p.setPen(Pen(kInk, 1.3));
  p.drawLine(QPointF(0.5, 8), QPointF(15.5, 8));
  p.setPen(Pen(kRed, 1.6));
  p.drawLine(QPointF(5, 13), QPointF(11, 3));
}

void DrawCompareContact(QPainter& p) {
  ContactBars(p);
  Text(p, QRectF(5, 3, 6, 10), QStringLiteral("="), 6.5, kBlue);
}

void DrawHorizontalLine(QPainter& p) {
  p.setPen(Pen(kInk, 2.2));
  p.drawLine(QPointF(1, 8), QPointF(15, 8));
}

// The two lines a vertical branch joins.
void BranchLeads(QPainter& p) {
  p.setPen(Pen(kInk, 1.2));
  // The upper line comes in from the left and the lower one leaves to the right; both end at x =
  // 8, where the callers draw the vertical.
  p.drawLine(QPointF(1, 4), QPointF(8, 4));
  p.drawLine(QPointF(8, 12), QPointF(15, 12));
}

void DrawBranch(QPainter& p) {
  BranchLeads(p);
  p.setPen(Pen(kBlue, 2.2));
  p.drawLine(QPointF(8, 2), QPointF(8, 14));
}

void DrawDeleteBranch(QPainter& p) {
  BranchLeads(p);
  p.setPen(Pen(kGrey, 2.0));
  p.drawLine(QPointF(8, 2), QPointF(8, 14));
  // Drawn last so that the red cross lies over the grey branch.
  Cross(p, QRectF(5, 5, 6, 6), kRed, 1.6);
}

void DrawOut(QPainter& p) { Coil(p); }

void DrawTimer(QPainter& p) {
  Coil(p);
  Text(p, QRectF(4, 3, 8, 10), QStringLiteral("T"), 5.0, kBlue);
}

void DrawCounter(QPainter& p) {
  Coil(p);
  Text(p, QRectF(4, 3, 8, 10), QStringLiteral("C"), 5.0, kBlue);
}

void DrawSet(QPainter& p) { Box(p, QStringLiteral("SET"), kBlue); }
void DrawRst(QPainter& p) { Box(p, QStringLiteral("RST"), kRed); }
void DrawPls(QPainter& p) { Box(p, QStringLiteral("PLS"), kBlue); }
void DrawPlf(QPainter& p) { Box(p, QStringLiteral("PLF"), kBlue); }
void DrawFunction(QPainter& p) { Box(p, QStringLiteral("FUN"), kInk); }

void DrawNetComment(QPainter& p) {
  p.setPen(Pen(QColor(40, 120, 40), 1));
  p.setBrush(QColor(220, 245, 210));
  p.drawRect(QRectF(1.5, 3, 13, 10));
  p.setBrush(Qt::NoBrush);
  // Three text lines, at y = 6, 8.5 and 11. The last is cut short at x = 9, as a paragraph ends.
  // The step of 2.5 is exact in floating point, so the line at 11 is not lost to rounding.
  for (double y = 6; y <= 11; y += 2.5) p.drawLine(QPointF(4, y), QPointF(y > 10 ? 9 : 12, y));
}

void DrawCompile(QPainter& p) {
  p.setPen(Pen(kInk, 1));
  // A ladder on the left, with rungs at y = 4, 8 and 12 on one rail, is turned by the arrow into
  // four lines of code on the right, at y = 3.5, 6.5, 9.5 and 12.5.
  for (int i = 0; i < 3; ++i) p.drawLine(QPointF(1.5, 4 + i * 4), QPointF(6, 4 + i * 4));
  p.drawLine(QPointF(1.5, 2.5), QPointF(1.5, 13.5));
  Arrow(p, QPointF(6.5, 8), QPointF(10.5, 8), kGreen, 1.6);
  p.setPen(Pen(kBlue, 1));
  for (int i = 0; i < 4; ++i) p.drawLine(QPointF(11.5, 3.5 + i * 3), QPointF(15, 3.5 + i * 3));
}

void DrawDownload(QPainter& p) {
  Plc(p, QRectF(3, 9.5, 10, 5.5));
  // The arrow points down and ends 1 unit above the box at y = 9.5; upload uses the same box with
  // the arrow pointing away from it.
  Arrow(p, QPointF(8, 1), QPointF(8, 8.5), kGreen, 2.0);
}

void DrawUpload(QPainter& p) {
  Plc(p, QRectF(3, 9.5, 10, 5.5));
  Arrow(p, QPointF(8, 9), QPointF(8, 1.5), kBlue, 2.0);
}

void DrawRunPLC(QPainter& p) {
  p.setPen(Pen(QColor(10, 100, 40), 1));
  p.setBrush(kGreen);
  p.drawPolygon(QPolygonF() << QPointF(4, 2.5) << QPointF(13.5, 8) << QPointF(4, 13.5));
}

void DrawStopPLC(QPainter& p) {
  p.setPen(Pen(QColor(120, 10, 10), 1));
  p.setBrush(kRed);
  p.drawRect(QRectF(3.5, 3.5, 9, 9));
}

void DrawMonitorStart(QPainter& p) {
  Screen(p);
  p.setPen(Pen(QColor(80, 230, 110), 1.1));
  // A square wave that alternates between a low level at y = 8 and higher levels at 4.5 and 5.5,
  // kept within the glass.
  p.drawPolyline(QPolygonF() << QPointF(3, 8) << QPointF(5, 8) << QPointF(5, 4.5) << QPointF(8, 4.5) << QPointF(8, 8)
                             << QPointF(10, 8) << QPointF(10, 5.5) << QPointF(13, 5.5));
}

void DrawMonitorStop(QPainter& p) {
  Screen(p);
  Cross(p, QRectF(5, 4, 6, 5.5), QColor(255, 90, 90), 1.6);
}

void DrawDisableAll(QPainter& p) {
  Coil(p, kGrey);
  p.setPen(Pen(kRed, 1.8));
  p.drawLine(QPointF(3, 13.5), QPointF(13, 2.5));
}

void DrawEnableAll(QPainter& p) {
  Coil(p, kGreen);
  p.setPen(Pen(kGreen, 1.8));
  p.drawPolyline(QPolygonF() << QPointF(9.5, 11.5) << QPointF(11.5, 14) << QPointF(15, 9.5));
}

void DrawSimpHMI(QPainter& p) {
  p.setPen(Pen(kInk, 1));
  p.setBrush(QColor(215, 220, 228));
  p.drawRoundedRect(QRectF(1.5, 2, 13, 12), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  const QColor lamps[3] = {kGreen, kRed, kYellow};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(lamps[i]);
    // The lamps start at x = 3, 6.7 and 10.4 and are 2.6 wide, so the last ends at 13, inside the
    // frame. The keys below use the same step of 3.7 and stay in line with them.
    p.drawEllipse(QRectF(3 + i * 3.7, 4, 2.6, 2.6));
  }
  p.setBrush(kInk);
  for (int i = 0; i < 3; ++i) p.drawRect(QRectF(3.2 + i * 3.7, 9, 2.2, 3.2));
  p.setBrush(Qt::NoBrush);
}

void DrawXYChart(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  p.drawLine(QPointF(2, 1.5), QPointF(2, 14));
  p.drawLine(QPointF(2, 14), QPointF(15, 14));
  p.setPen(Pen(kBlue, 1.4));
  p.drawPolyline(QPolygonF() << QPointF(3, 11) << QPointF(6, 7) << QPointF(9, 9) << QPointF(12, 3.5)
                             << QPointF(14.5, 5));
  p.setPen(Pen(kRed, 1.2));
  p.drawPolyline(QPolygonF() << QPointF(3, 12.5) << QPointF(7, 11) << QPointF(10, 12) << QPointF(14.5, 9.5));
}

// --- The monitor page's number systems: the letter of the system over its
// width in bits (real numbers: R and their form), the bit view a lamp.

void NumberSystem(QPainter& p, const QString& letter, const QString& bits, const QColor& c) {
  p.setPen(Pen(c, 1));
  p.setBrush(QColor(240, 244, 252));
  p.drawRoundedRect(QRectF(1, 1, 14, 14), 2, 2);
  p.setBrush(Qt::NoBrush);
  // The letter band covers y 0.5 to 9 and the lower band y 8 to 15. Pictures of the same width
  // differ in the letter alone, so the letter has to stay legible at 16 pixels.
  Text(p, QRectF(1, 0.5, 14, 8.5), letter, 5.6, c);
  Text(p, QRectF(1, 8, 14, 7), bits, 3.9, kInk);
}

void DrawDec16(QPainter& p) { NumberSystem(p, QStringLiteral("D"), QStringLiteral("16"), kBlue); }
void DrawHex16(QPainter& p) { NumberSystem(p, QStringLiteral("H"), QStringLiteral("16"), kBlue); }
void DrawBin16(QPainter& p) { NumberSystem(p, QStringLiteral("B"), QStringLiteral("16"), kBlue); }
void DrawDec32(QPainter& p) { NumberSystem(p, QStringLiteral("D"), QStringLiteral("32"), kGreen); }
void DrawHex32(QPainter& p) { NumberSystem(p, QStringLiteral("H"), QStringLiteral("32"), kGreen); }
void DrawBin32(QPainter& p) { NumberSystem(p, QStringLiteral("B"), QStringLiteral("32"), kGreen); }
void DrawReal2(QPainter& p) { NumberSystem(p, QStringLiteral("R"), QStringLiteral("2"), kRed); }
void DrawReal10(QPainter& p) { NumberSystem(p, QStringLiteral("R"), QStringLiteral("10"), kRed); }

void DrawBit(QPainter& p) {
  p.setPen(Pen(kInk, 1));
  p.setBrush(QColor(250, 220, 60));
  p.drawEllipse(QRectF(3, 3, 10, 10));
  p.setBrush(Qt::NoBrush);
  p.setPen(Pen(QColor(255, 250, 210), 1.2));
  // A highlight from 100 to 180 degrees, the upper left of the lamp.
  p.drawArc(QRectF(5, 5, 6, 6), 100 * 16, 80 * 16);
}

// --- The SFC chart's elements: states as boxes on the chart's vertical
// line, transitions as bars across it, branches and junctions as one
// (selective) or two (simultaneous) horizontal lines.

void StateBox(QPainter& p, QRectF r) {
  // The box is filled, so a chart line running beneath it is hidden if it was drawn earlier.
  p.setPen(Pen(kInk, 1.1));
  p.setBrush(QColor(235, 242, 255));
  p.drawRect(r);
  p.setBrush(Qt::NoBrush);
}

// Half is the reach to either side of the centre, so the default bar is 7 units long before its
// round caps.
void TransitionBar(QPainter& p, QPointF at, double half = 3.5) {
  p.setPen(Pen(kRed, 2.0));
  p.drawLine(at - QPointF(half, 0), at + QPointF(half, 0));
}

void DrawSfcLadder(QPainter& p) {
  p.setPen(Pen(kInk, 1.2));
  p.drawLine(QPointF(1.5, 2), QPointF(1.5, 14));
  p.drawLine(QPointF(14.5, 2), QPointF(14.5, 14));
  p.drawLine(QPointF(1.5, 8), QPointF(5, 8));
  p.drawLine(QPointF(8, 8), QPointF(14.5, 8));
  p.setPen(Pen(kBlue, 1.4));
  p.drawLine(QPointF(5, 5), QPointF(5, 11));
  p.drawLine(QPointF(8, 5), QPointF(8, 11));
  // The left half of an ellipse, from 90 to 270 degrees, stands for the coil and touches the wire
  // at x = 10.
  p.drawArc(QRectF(10, 5.5, 3, 5), 90 * 16, 180 * 16);
}

void DrawSfcState(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  p.drawLine(QPointF(8, 1), QPointF(8, 4));
  p.drawLine(QPointF(8, 12), QPointF(8, 15));
  StateBox(p, QRectF(4, 4, 8, 8));
}

void DrawSfcStateTransition(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  // The line begins at y = 8.5, the lower edge of the box (1.5 + 7), and the transition bar
  // crosses it at y = 12.
  p.drawLine(QPointF(8, 8.5), QPointF(8, 15));
  StateBox(p, QRectF(4, 1.5, 8, 7));
  TransitionBar(p, QPointF(8, 12));
}

void DrawSfcTransition(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  p.drawLine(QPointF(8, 1), QPointF(8, 15));
  TransitionBar(p, QPointF(8, 8), 4.5);
}

// One or two horizontal lines at y with legs to the edge: up (a junction)
// or down (a branch), and the chart's line on the other side.
void Fork(QPainter& p, double y, bool legsDown, bool doubled) {
  p.setPen(Pen(kInk, 1.1));
  const double edge = legsDown ? 15 : 1;
  const double lineEnd = legsDown ? 1 : 15;
  const double gap = doubled ? 2 : 0;
  // For the simultaneous branch, y = 5 with legs down gives near = 7: the chart line runs from 1
  // to 5, the double line lies at 5 and 7, and the legs run from 7 to 15. For the junction, y = 11
  // gives near = 9 and the legs run up to 1. With a single line the gap is 0 and near equals y.
  const double near = legsDown ? y + gap : y - gap;  // where the legs start
  p.drawLine(QPointF(8, lineEnd), QPointF(8, y));
  p.drawLine(QPointF(3, near), QPointF(3, edge));
  p.drawLine(QPointF(13, near), QPointF(13, edge));
  p.setPen(Pen(doubled ? kBlue : kInk, 1.3));
  p.drawLine(QPointF(2, y), QPointF(14, y));
  if (doubled) p.drawLine(QPointF(2, near), QPointF(14, near));
}

void DrawSfcSelectiveBranch(QPainter& p) {
  Fork(p, 5, true, false);
  // Each leg gets its own transition below the fork, centred on the leg positions 3 and 13 that
  // Fork uses. A half length of 2 keeps the two bars apart, from 1 to 5 and from 11 to 15.
  TransitionBar(p, QPointF(3, 10.5), 2);
  TransitionBar(p, QPointF(13, 10.5), 2);
}

void DrawSfcSelectiveJunction(QPainter& p) {
  // The bars sit above the joining line here, and because Fork comes afterwards, its legs are
  // drawn across them.
  TransitionBar(p, QPointF(3, 5.5), 2);
  TransitionBar(p, QPointF(13, 5.5), 2);
  Fork(p, 11, false, false);
}

void DrawSfcSimultaneousBranch(QPainter& p) { Fork(p, 5, true, true); }
void DrawSfcSimultaneousJunction(QPainter& p) { Fork(p, 11, false, true); }

void DrawSfcVerticalLine(QPainter& p) {
  p.setPen(Pen(kInk, 2.2));
  p.drawLine(QPointF(8, 1), QPointF(8, 15));
}

void DrawSfcJump(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  p.drawLine(QPointF(8, 1), QPointF(8, 4));
  TransitionBar(p, QPointF(8, 4), 3);
  // The arrow leaves just below the bar at y = 4, showing a transition that leads elsewhere
  // instead of to a state beneath it.
  Arrow(p, QPointF(8, 4.5), QPointF(8, 14.5), kBlue, 1.6);
}

void DrawSfcReset(QPainter& p) {
  p.setPen(Pen(kInk, 1.1));
  p.drawLine(QPointF(8, 1), QPointF(8, 3));
  StateBox(p, QRectF(3, 3, 10, 10));
  Text(p, QRectF(3, 3, 10, 10), QStringLiteral("R"), 5.5, kRed);
}

void DrawSfcConvert(QPainter& p) {
  // A state box on the left becomes, past the arrow, the two bars of a ladder contact on the
  // right.
  StateBox(p, QRectF(1, 5, 5, 6));
  Arrow(p, QPointF(6.5, 8), QPointF(11, 8), kGreen, 1.6);
  p.setPen(Pen(kInk, 1.3));
  p.drawLine(QPointF(12.5, 3.5), QPointF(12.5, 12.5));
  p.drawLine(QPointF(15, 3.5), QPointF(15, 12.5));
}

// Pairs a picture with its drawing function. Rows are found by value, so their order need not
// follow the enumeration.
struct PictureDrawing {
  ToolPicture picture;
  void (*draw)(QPainter&);
};

// The separator (ToolPicture::None) has no row: it draws nothing.
constexpr PictureDrawing kDrawings[] = {
    {ToolPicture::New, DrawNew},
    {ToolPicture::Open, DrawOpen},
    {ToolPicture::Save, DrawSave},
    {ToolPicture::Print, DrawPrint},
    {ToolPicture::Find, DrawFind},
    {ToolPicture::Delete, DrawDelete},
    {ToolPicture::Undo, DrawUndo},
    {ToolPicture::Redo, DrawRedo},
    {ToolPicture::ContactSTL, DrawContactSTL},
    {ToolPicture::ContactA, DrawContactA},
    {ToolPicture::ContactB, DrawContactB},
    {ToolPicture::ContactP, DrawContactP},
    {ToolPicture::ContactF, DrawContactF},
    {ToolPicture::Inverter, DrawInverter},
    {ToolPicture::CompareContact, DrawCompareContact},
    {ToolPicture::HorizontalLine, DrawHorizontalLine},
    {ToolPicture::Branch, DrawBranch},
    {ToolPicture::DeleteBranch, DrawDeleteBranch},
    {ToolPicture::Out, DrawOut},
    {ToolPicture::Timer, DrawTimer},
    {ToolPicture::Counter, DrawCounter},
    {ToolPicture::Set, DrawSet},
    {ToolPicture::Rst, DrawRst},
    {ToolPicture::Pls, DrawPls},
    {ToolPicture::Plf, DrawPlf},
    {ToolPicture::Function, DrawFunction},
    {ToolPicture::NetComment, DrawNetComment},
    {ToolPicture::Compile, DrawCompile},
    {ToolPicture::Download, DrawDownload},
    {ToolPicture::Upload, DrawUpload},
    {ToolPicture::RunPLC, DrawRunPLC},
    {ToolPicture::StopPLC, DrawStopPLC},
    {ToolPicture::MonitorStart, DrawMonitorStart},
    {ToolPicture::MonitorStop, DrawMonitorStop},
    {ToolPicture::DisableAll, DrawDisableAll},
    {ToolPicture::EnableAll, DrawEnableAll},
    {ToolPicture::SimpHMI, DrawSimpHMI},
    {ToolPicture::XYChart, DrawXYChart},
    {ToolPicture::Dec16, DrawDec16},
    {ToolPicture::Hex16, DrawHex16},
    {ToolPicture::Bin16, DrawBin16},
    {ToolPicture::Dec32, DrawDec32},
    {ToolPicture::Hex32, DrawHex32},
    {ToolPicture::Bin32, DrawBin32},
    {ToolPicture::Real2, DrawReal2},
    {ToolPicture::Real10, DrawReal10},
    {ToolPicture::Bit, DrawBit},
    {ToolPicture::SfcLadder, DrawSfcLadder},
    {ToolPicture::SfcState, DrawSfcState},
    {ToolPicture::SfcStateTransition, DrawSfcStateTransition},
    {ToolPicture::SfcTransition, DrawSfcTransition},
    {ToolPicture::SfcSelectiveBranch, DrawSfcSelectiveBranch},
    {ToolPicture::SfcSelectiveJunction, DrawSfcSelectiveJunction},
    {ToolPicture::SfcSimultaneousBranch, DrawSfcSimultaneousBranch},
    {ToolPicture::SfcSimultaneousJunction, DrawSfcSimultaneousJunction},
    {ToolPicture::SfcVerticalLine, DrawSfcVerticalLine},
    {ToolPicture::SfcJump, DrawSfcJump},
    {ToolPicture::SfcReset, DrawSfcReset},
    {ToolPicture::SfcConvert, DrawSfcConvert},
};

// Runs the first row that matches. A picture without a row draws nothing, which is how None stays
// blank, and a newly added enumerator also stays blank until it gets a row in the table.
void Draw(QPainter& p, ToolPicture picture) {
  for (const PictureDrawing& d : kDrawings)
    if (d.picture == picture) {
      d.draw(p);
      return;
    }
}

}  // namespace

// Size is the side of the square in pixels. Since it makes a QPixmap, a QGuiApplication must exist
// before the call.
QPixmap DrawToolPicture(ToolPicture picture, int size) {
  QPixmap pm(size, size);
  // A new pixmap has undefined contents, so it is cleared before painting; the untouched parts
  // then stay transparent.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Dividing by 16.0 keeps the fraction: 24 pixels gives 1.5, where integer division would give 1.
  // The scale has to be set before Draw, whose coordinates are all in grid units.
  p.scale(size / 16.0, size / 16.0);
  Draw(p, picture);
  return pm;
}
