/*
 * Works out in twips where the I/O test panel's parts go, and reads, pulls back and stores the
 * window's place in the settings. GridFor turns a point count into a PointGrid, CellOrigin turns a
 * point into a corner within it, and the two place functions offset each control from that corner.
 * FitWindowToFrames derives the output frame's top from the input frame, while ArrangeScrollBars
 * reads it from the output rectangle, so the output frame has to be placed before the bars are
 * planned. Nothing is kept between calls.
 */
#include "editor/chart/iopanellayout.h"

#include <algorithm>

#include <cmath>

#include "editor/chart/iopanel.h"
#include "editor/core/editor.h"
#include "editor/core/devicedb.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/nickname.h"
#include "platform/settings.h"
#include "platform/vb.h"

namespace iopanel {

namespace {

constexpr int kBlockGap = 100;
constexpr int kRowGap = 100;
constexpr int kCellLeft = 120;
constexpr int kCellTop = 240;

QString Octal(int p) { return QString::number(p, 8); }

// nearbyint follows the current rounding mode, by default halves to the even number: 2.5 gives 2
// and 3.5 gives 4.
int Round(double v) { return int(std::nearbyint(v)); }

// Walks down from the highest candidate to the last entry in use, then rounds up to full rows of 8
// and on to a panel size. Highest used 17 gives (17 / 8 + 1) * 8 = 24; 33 gives 40, which becomes
// 64. Entry 0 is not looked at, since it and an unused or empty table all end at 8 points.
int16_t Suggest(const Editor& ed, int16_t maxNumber, const CompTable& table) {
  int n = std::min<int>(maxNumber, int(table.size()) - 1);
  while (n >= 1 && table[size_t(n)].used == 0) --n;
  if (n < 1) n = 0;
  (void)ed;
  return RoundPointCount((n / 8 + 1) * 8);
}

const QString kSettings = QStringLiteral("Settings");

}  // namespace

// An unlisted count returns with blocks and rows still 0 and an empty frame; CellOrigin relies on
// that zero to avoid dividing by it. Nicknames widen a cell by half, 600 to 900, or 570 to 855
// with 256 points.
PointGrid GridFor(int count, bool nicknames) {
  PointGrid g;
  const double f = nicknames ? 1.5 : 1.0;
  g.cellWidth = Round(f * (count == 256 ? 570 : 600));
  g.cellHeight = 600;
  switch (count) {
    case 8: g.blocks = 1; g.rows = 1; break;
    case 16: g.blocks = 1; g.rows = 2; break;
    case 24: g.blocks = 1; g.rows = 3; break;
    case 32: g.blocks = 1; g.rows = 4; break;
    case 64: g.blocks = 2; g.rows = 4; break;
    case 128: g.blocks = 2; g.rows = 8; break;
    case 192: g.blocks = 3; g.rows = 8; break;
    case 256: g.blocks = 4; g.rows = 8; break;
    default: return g;
  }
  // Both side margins are kCellLeft, hence 240. For 64 points without nicknames: 2 * 8 * 600 + 100
  // + 240 = 9940 wide and 4 * 600 + 3 * 100 + 340 = 3040 high.
  g.frameWidth = g.blocks * 8 * g.cellWidth + (g.blocks - 1) * kBlockGap + 240;
  g.frameHeight = g.rows * g.cellHeight + (g.rows - 1) * kRowGap + 340;
  return g;
}

// Points fill a block row by row before the next block starts. In the 64 point grid p = 45 is
// column 5, row 5 % 4 = 1, block 5 / 4 = 1, so with 600 wide cells its corner is (120 + 4900 +
// 3000, 240 + 700) = (8020, 940).
QPoint CellOrigin(const PointGrid& g, int p) {
  if (g.rows == 0) return {};
  const int c = p % 8;
  const int r = (p / 8) % g.rows;
  const int b = (p / 8) / g.rows;
  return {kCellLeft + b * (8 * g.cellWidth + kBlockGap) + c * g.cellWidth, kCellTop + r * (g.cellHeight + kRowGap)};
}

InputPlaces InputPointPlaces(const PointGrid& g, int p, bool nicknames, double twipsPerPixel) {
  const QPoint o = CellOrigin(g, p);
  const int W = g.cellWidth, H = g.cellHeight;
  const int dy = Round(2 * twipsPerPixel);
  InputPlaces pl;
  pl.cell = QRect(o.x(), o.y(), W, H);
  pl.lamp = QRect(o.x() + W - 215, o.y() + 40, kLampSize, kLampSize);
  pl.picture = QPoint(o.x() + 60, o.y() + 50);
  // With nicknames the number shares the top line with the picture, so it starts to the right of
  // it and gets half the cell's width.
  pl.number = nicknames ? QRect(o.x() + 270, o.y() + dy, W / 2, H) : QRect(o.x(), o.y() + dy, W, H);
  pl.nickname = QRect(o.x(), o.y() + dy, W, H);
  return pl;
}

OutputPlaces OutputPointPlaces(const PointGrid& g, int p, bool nicknames) {
  const QPoint o = CellOrigin(g, p);
  const int W = g.cellWidth, H = g.cellHeight;
  const int dy = nicknames ? -90 : -75;
  const int dx = nicknames ? 60 : 75;
  const int labelHeight = nicknames ? 900 : 600;
  OutputPlaces pl;
  pl.number = QRect(o.x(), o.y() + dy, W, labelHeight);
  pl.nickname = QRect(o.x(), o.y() + dy, W, labelHeight);
  pl.picture = QRect(o.x() + dx, o.y() + 50, W - 50, H / 2 - 50);
  // The lamp's side is the shorter edge of the picture's place. A 600 wide cell has a 550 by 250
  // place, so the lamp is 250 across and is centred 150 in from the place's left.
  const int side = std::min(pl.picture.width(), pl.picture.height());
  const int left = nicknames ? pl.picture.left() : pl.picture.left() + (pl.picture.width() - side) / 2;
  pl.lamp = QRect(left, pl.picture.top(), side, side);
  pl.numberLeftAligned = nicknames;
  return pl;
}

QString NicknameLines(const QString& nickname) {
  // Both calls look alike; the second gets the next columns because the first moves start on, so
  // their order matters.
  int16_t start = 1;
  const QString line1 = MidByteColumns(nickname, start, 8);
  const QString line2 = MidByteColumns(nickname, start, 8);
  return line1 + QLatin1Char('\n') + line2;
}

PointTexts InputTexts(const Editor& ed, int p, bool nicknames) {
  const QString n = QStringLiteral("X") + Octal(p);
  PointTexts t;
  if (nicknames) {
    // From point 64 on the octal number has three digits (64 is 100), and the X is dropped from
    // the label. The nickname is still looked up under the full name.
    t.number = p >= 64 ? Octal(p) : n;
    t.nickname = QLatin1Char('\n') + NicknameLines(GetDeviceNickname(ed, n));
  } else {
    t.number = QStringLiteral("\n\n") + n;
  }
  return t;
}

PointTexts OutputTexts(const Editor& ed, int p, bool nicknames) {
  const QString n = QStringLiteral("Y") + Octal(p);
  PointTexts t;
  if (nicknames) {
    t.number = QStringLiteral("\n\u3000\u3000") + (p >= 64 ? QStringLiteral("  ") : QString()) + n;
    t.nickname = QStringLiteral("\n\n") + NicknameLines(GetDeviceNickname(ed, n));
  } else {
    t.number = QStringLiteral("\n\n") + n;
  }
  return t;
}

int16_t RoundPointCount(int n) {
  if (n < 0 || n > 256) return 0;
  // The first size that holds n wins: 0 gives 8, 25 gives 32 and 65 gives 128.
  for (int size : {8, 16, 24, 32, 64, 128, 192, 256})
    if (n <= size) return int16_t(size);
  return 0;
}

int16_t SuggestInputCount(const Editor& ed) { return Suggest(ed, ed.model.intMaxX, ed.devices.udtCompX); }
int16_t SuggestOutputCount(const Editor& ed) { return Suggest(ed, ed.model.intMaxY, ed.devices.udtCompY); }

int OutputFrameTop(const QRect& input) { return input.top() + input.height() + 120; }

WindowFit FitWindowToFrames(const QRect& input, const QRect& output, const WindowMetrics& w) {
  const QRect& wider = output.width() > input.width() ? output : input;
  WindowFit f;
  f.width = 2 * wider.left() + wider.width() + 120;
  // A panel of few points is still as wide as its button row.
  f.width = std::max(f.width, w.contentWidth + (w.width - w.innerWidth));
  f.left = w.left;
  f.top = w.top;
  // A window that sticks out is centred if the screen can hold it, otherwise maximised with its
  // left unchanged. On a 15360 wide screen, left 6000 and width 10000 move to left 2680.
  if (f.left + f.width > w.screenWidth) {
    if (f.width <= w.screenWidth) f.left = (w.screenWidth - f.width) / 2;
    else f.maximise = true;
  }
  const int outTop = OutputFrameTop(input);
  f.height = outTop + output.height() + 120 + (w.height - w.innerHeight);
  if (f.top + f.height > w.screenHeight) {
    if (f.height <= w.screenHeight) f.top = (w.screenHeight - f.height) / 2;
    else f.maximise = true;
  }
  return f;
}

ScrollPlan ArrangeScrollBars(const QRect& input, const QRect& output, const WindowMetrics& w, bool normalState,
                             int scrollBarExtent, int cellWidth, int cellHeight) {
  ScrollPlan s;
  const int needW = (output.width() > input.width() ? output.width() : input.width()) + 240;
  const int needH = output.top() + output.height() + 120;
  const bool widthFits = w.innerWidth + 15 >= needW;
  const bool heightFits = w.innerHeight + 15 >= needH;
  const int ext = scrollBarExtent;
  if (heightFits) {
    // The horizontal bar would cover the bottom of frames that just fit, so the window is asked to
    // grow by the bar's height, but only in its normal state.
    if (!widthFits && normalState) s.newWindowHeight = needH + ext + (w.height - w.innerHeight);
  } else {
    const int overflow = needH - w.innerHeight;
    s.v.visible = true;
    s.v.place = QRect(w.innerWidth - ext, 0, ext, w.innerHeight - (widthFits ? 0 : ext));
    s.v.max = overflow;
    // One page covers the whole overflow if the window is at least that high; otherwise it is the
    // visible height less the bar's extent.
    s.v.largeChange = w.innerHeight >= overflow ? overflow : w.innerHeight - ext;
    s.v.smallChange = cellHeight + 100;
  }
  if (!widthFits) {
    const int overflow = needW - w.innerWidth;
    s.h.visible = true;
    s.h.place = QRect(0, w.innerHeight - ext, w.innerWidth - (heightFits ? 0 : ext), ext);
    s.h.max = overflow;
    s.h.largeChange = w.innerWidth >= overflow ? overflow : w.innerWidth - ext;
    s.h.smallChange = cellWidth;
  }
  s.corner = !widthFits && !heightFits;
  // A window smaller than the bar's extent would give a page step of zero or less.
  if (s.v.largeChange < 1) s.v.largeChange = 1;
  if (s.h.largeChange < 1) s.h.largeChange = 1;
  return s;
}

int ButtonRowTop(int value) { return value == 0 ? 120 : -value - 120; }

SavedPlace ReadSavedPlace() {
  const auto get = [](const char* key) {
    return int(vb::Val(settings::GetSetting(ProgramTitle(), kSettings, QLatin1String(key), QStringLiteral("0"))));
  };
  // The order must match SavedPlace's fields: top, left, width, height. A missing setting reads as
  // 0.
  return {get("SimpHMITop"), get("SimpHMILeft"), get("SimpHMIWidth"), get("SimpHMIHeight")};
}

QRect RestoreWindowPlace(const SavedPlace& saved, const QRect& window, int mainInnerWidth, int mainInnerHeight) {
  int top = saved.top, left = saved.left;
  if (top > mainInnerHeight) top = mainInnerHeight - window.height();
  // Must follow the pull back, which can go negative: a 10000 high window in a 9000 high main area
  // gives -1000, then 0.
  if (top < 0) top = 0;
  if (left > mainInnerWidth) left = mainInnerWidth - window.width();
  if (left < 0) left = 0;
  // A saved size can shrink the window but not enlarge it. If either dimension is 0, both come
  // from the window.
  int width = std::min(saved.width, window.width());
  int height = std::min(saved.height, window.height());
  if (width == 0 || height == 0) {
    width = window.width();
    height = window.height();
  }
  return QRect(left, top, width, height);
}

bool StoreWindowPlace(const SavedPlace& saved, const QRect& window, QString* why) {
  if (window.top() == saved.top && window.left() == saved.left && window.width() == saved.width &&
      window.height() == saved.height)
    return true;
  // The keys must stay the ones ReadSavedPlace asks for, or the place is not found at the next
  // load.
  return settings::SaveSettings(ProgramTitle(), kSettings,
                                {{QStringLiteral("SimpHMITop"), QString::number(window.top())},
                                 {QStringLiteral("SimpHMILeft"), QString::number(window.left())},
                                 {QStringLiteral("SimpHMIWidth"), QString::number(window.width())},
                                 {QStringLiteral("SimpHMIHeight"), QString::number(window.height())}},
                                why);
}

}  // namespace iopanel
