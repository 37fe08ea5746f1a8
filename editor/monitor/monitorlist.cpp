/*
 * Holds the model of the list monitor: which devices each frame lists, which image bytes they
 * need, how their values read and where the frames stand. A frame number indexes one table that
 * gives the device letter, number range, image base and mark arrays. Selected devices become rows
 * in FillFrameRows, MarkFrameRows marks the bytes of those rows for reading, and the refresh
 * functions later take bits and values from the same addresses. Selections are kept by setup class
 * and the frame records in the monitor state, so both outlast the window. Positions and sizes are
 * in twips; LoadListLayout and SaveListLayout exchange them with the settings.
 */
#include "editor/monitor/monitorlist.h"

#include <QList>
#include <QPair>
#include <algorithm>
#include <climits>

#include "editor/comm/commstate.h"
#include "editor/comm/plcimage.h"
#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/nickname.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/valuetext.h"
#include "platform/settings.h"
#include "protocol/plcimagemap.h"

namespace {

// One row of the frame table. first and last are both inclusive. Frames with the same setupClass
// share one selection array: 9 and 12 both use class 8, but cover counters 0 to 199 and 200 to
// 255.
struct FrameDef {
  const char* caption;
  char letter;
  int base;
  int first, last;
  int groupStep;  // 0 for value frames
  int setupClass;
  // Pointers to members let the same code work on every mark array. They are null in the
  // placeholder row 0, so a frame number has to be checked before they are used.
  MarkArray DeviceDbState::*used;
  MarkArray DeviceDbState::*assigned;
};

// The position in the table is the frame number, and functions below test for literal numbers such
// as 7, 10 or 12, as the numbered settings keys also depend on it. A row put in the middle would
// shift them all. Row 0 has last = -1, so loops over it are empty.
const FrameDef kFrames[kListFrames + 1] = {
    {"", ' ', 0, 0, -1, 0, 0, nullptr, nullptr},
    {"X", 'X', plcmap::kInputBits.first, 0, 511, 8, 0, &DeviceDbState::blnUsedX, &DeviceDbState::blnAssignX},
    {"Y", 'Y', plcmap::kOutputBits.first, 0, 511, 8, 1, &DeviceDbState::blnUsedY, &DeviceDbState::blnAssignY},
    {"M", 'M', plcmap::kRelayBits.first, 0, 5119, 10, 2, &DeviceDbState::blnUsedM, &DeviceDbState::blnAssignM},
    {"S", 'S', plcmap::kStepBits.first, 0, 999, 10, 3, &DeviceDbState::blnUsedS, &DeviceDbState::blnAssignS},
    {"T", 'T', plcmap::kTimerContactBits.first, 0, 255, 10, 4, &DeviceDbState::blnUsedT, &DeviceDbState::blnAssignT},
    {"C", 'C', plcmap::kCounterContactBits.first, 0, 255, 10, 5, &DeviceDbState::blnUsedC, &DeviceDbState::blnAssignC},
    {"SM", 'M', plcmap::kSpecialRelayBits.first, 0, 255, 10, 6, &DeviceDbState::blnUsedMSpecial,
     &DeviceDbState::blnAssignMS},
    {"T", 'T', plcmap::kTimerValues.first, 0, 255, 0, 7, &DeviceDbState::blnUsedT, &DeviceDbState::blnAssignT},
    {"C", 'C', plcmap::kCounterValues.first, 0, 199, 0, 8, &DeviceDbState::blnUsedC, &DeviceDbState::blnAssignC},
    {"SD", 'D', plcmap::kSpecialRegisters.first, 0, 255, 0, 10, &DeviceDbState::blnUsedDSpecial16,
     &DeviceDbState::blnAssignDS},
    {"D", 'D', plcmap::kDataRegisters.first, 0, 8191, 0, 9, &DeviceDbState::blnUsedD16, &DeviceDbState::blnAssignD},
    {"C32", 'C', plcmap::kCounterValues32.first, 200, 255, 0, 8, &DeviceDbState::blnUsedC, &DeviceDbState::blnAssignC},
    {"SD32", 'D', plcmap::kSpecialRegisters.first, 0, 255, 0, 12, &DeviceDbState::blnUsedDSpecial32,
     &DeviceDbState::blnAssignDS32},
    {"D32", 'D', plcmap::kDataRegisters.first, 0, 8191, 0, 11, &DeviceDbState::blnUsedD32, &DeviceDbState::blnAssignD32},
};

constexpr int kMaxRowsShown = 24;

bool ValidFrame(int frame) { return frame >= 1 && frame <= kListFrames; }

// Frames whose number n stands for device 9000 + n.
bool SpecialFrame(int frame) { return frame == 7 || frame == 10 || frame == 13; }

// Needs a valid frame. The array grows to the size of the used marks and is never cut, so even a
// plain query may enlarge it; that is why the callers take a non-const Editor.
std::vector<bool>& Selection(Editor& ed, int frame) {
  const FrameDef& d = kFrames[frame];
  auto& sel = ed.monitor.blnMonComp[size_t(d.setupClass)];
  const size_t n = (ed.devices.*(d.used)).size();
  if (sel.size() < n) sel.resize(n, false);
  return sel;
}

// The frame is checked first, so the table is not indexed with a bad number.
bool InRange(int frame, int n) { return ValidFrame(frame) && n >= kFrames[frame].first && n <= kFrames[frame].last; }

// A missing entry or text that is no number gives 0.
int SettingInt(const QString& section, const QString& key) {
  return MainSetting(section, key, QStringLiteral("0")).trimmed().toInt();
}

const QString kMonitor = QStringLiteral("Monitor");
const QString kMonFrame = QStringLiteral("MonFrame");

}  // namespace

// --- Frame classes ---

QString FrameCaption(int frame) { return ValidFrame(frame) ? QString::fromLatin1(kFrames[frame].caption) : QString(); }
QString FrameLetter(int frame) { return ValidFrame(frame) ? QString(QLatin1Char(kFrames[frame].letter)) : QString(); }
int FrameImageBase(int frame) { return ValidFrame(frame) ? kFrames[frame].base : 0; }
int FrameFirstNumber(int frame) { return ValidFrame(frame) ? kFrames[frame].first : 0; }
int FrameLastNumber(int frame) { return ValidFrame(frame) ? kFrames[frame].last : -1; }
bool IsValueFrame(int frame) { return frame >= 8 && frame <= kListFrames; }
// Falls back to 1 for value frames and bad numbers, so a loop that advances by this step cannot
// stand still.
int FrameGroupStep(int frame) { return ValidFrame(frame) && kFrames[frame].groupStep > 0 ? kFrames[frame].groupStep : 1; }
int FrameStep(int frame, int view) { return view == kViewGroup ? FrameGroupStep(frame) : 1; }
int SetupClassOfFrame(int frame) { return ValidFrame(frame) ? kFrames[frame].setupClass : -1; }

// X and Y numbers are written in octal with at least three digits: n = 10 gives X012. Special
// frames add 9000, so n = 5 of frame 7 gives M9005.
QString FrameDeviceName(int frame, int n) {
  if (!ValidFrame(frame)) return QString();
  const char letter = kFrames[frame].letter;
  if (letter == 'X' || letter == 'Y')
    return QString(QLatin1Char(letter)) + QStringLiteral("%1").arg(n, 3, 8, QLatin1Char('0'));
  if (frame == 10 || frame == 13) {
    // D9180..D9195 are the index registers Z0, V0 .. Z7, V7.
    if (n >= 180 && n <= 195)
      return n % 2 == 0 ? QStringLiteral("Z%1").arg((n - 180) / 2) : QStringLiteral("V%1").arg((n - 181) / 2);
  }
  return QString(QLatin1Char(letter)) + QString::number(SpecialFrame(frame) ? 9000 + n : n);
}

// Registers lie two bytes apart, in the 32-bit frames too: number 10 starts at base + 20, and a
// four-byte value there also covers number 11. Frame 12 starts at counter 200, so its address
// comes from the device class instead.
int FrameValueAddress(int frame, int n) {
  if (frame == 12) return plcmap::AddressOf(plcmap::DeviceClass::CounterValue32, n);
  return FrameImageBase(frame) + 2 * n;
}

bool IsDeviceSelected(Editor& ed, int frame, int n) {
  if (!InRange(frame, n)) return false;
  const auto& sel = Selection(ed, frame);
  return size_t(n) < sel.size() && sel[size_t(n)];
}

bool IsDeviceUsed(const Editor& ed, int frame, int n) {
  if (!InRange(frame, n)) return false;
  const MarkArray& used = ed.devices.*(kFrames[frame].used);
  return size_t(n) < used.size() && used[size_t(n)];
}

void SelectDevice(Editor& ed, int frame, int n) {
  if (!InRange(frame, n)) return;
  auto& sel = Selection(ed, frame);
  MarkArray& used = ed.devices.*(kFrames[frame].used);
  MarkArray& assigned = ed.devices.*(kFrames[frame].assigned);
  // A number within the frame's range may still lie beyond the end of a mark array.
  if (size_t(n) >= sel.size() || size_t(n) >= used.size()) return;
  sel[size_t(n)] = true;
  // Remembers that the mark was set by hand, not by the program. It has to come before the next
  // line, which sets the very mark tested here.
  if (!used[size_t(n)] && size_t(n) < assigned.size()) assigned[size_t(n)] = true;
  used[size_t(n)] = true;
}

int CountSelectedDevices(Editor& ed, int frame) {
  int count = 0;
  for (int n = FrameFirstNumber(frame); n <= FrameLastNumber(frame); ++n)
    if (IsDeviceSelected(ed, frame, n)) ++count;
  return count;
}

// --- Rows ---

std::vector<FrameRow> FillFrameRows(Editor& ed, int frame) {
  std::vector<FrameRow> rows;
  if (!ValidFrame(frame)) return rows;
  typMonFrame& rec = ed.monitor.list.udtFrames[size_t(frame)];
  // In group view a row stands for a whole group, otherwise for one device.
  const int step = FrameStep(frame, rec.intView);
  const int last = FrameLastNumber(frame);
  for (int d = FrameFirstNumber(frame); d <= last; d += step) {
    bool any = false;
    // One selected device is enough to list its group: with M17 selected, the row starting at M10
    // appears.
    for (int k = d; k < d + step && k <= last && !any; ++k) any = IsDeviceSelected(ed, frame, k);
    if (!any) continue;
    FrameRow row;
    row.number = d;
    row.name = FrameDeviceName(frame, d);
    row.nickname = GetDeviceNickname(ed, row.name);
    if (row.nickname.isEmpty()) row.nickname = row.name;
    rows.push_back(row);
  }
  // Counts rows, not devices: three selected relays of the same ten count as one in group view.
  rec.intRowCount = static_cast<int16_t>(rows.size());
  return rows;
}

void ResetRowsShown(Editor& ed, int frame) {
  if (!ValidFrame(frame)) return;
  typMonFrame& rec = ed.monitor.list.udtFrames[size_t(frame)];
  // Relies on an up-to-date intRowCount, so that has to be set first.
  rec.intVisibleRows = std::min<int16_t>(ed.monitor.intListFrameRows, rec.intRowCount);
}

// Prepares a frame's record from one of three sources: defaults after a reset, the settings when a
// project was just opened or no width is known, or else what the record already holds from earlier
// use.
void InitFrameRecord(Editor& ed, int frame, int32_t scaleHeight) {
  if (!ValidFrame(frame)) return;
  MonitorState& m = ed.monitor;
  typMonFrame& rec = m.list.udtFrames[size_t(frame)];
  rec.blnShown = false;
  rec.intView = frame <= 7 ? kViewLamp : kViewValue;
  rec.strLetter = FrameLetter(frame);
  rec.intImageBase = static_cast<int16_t>(FrameImageBase(frame));
  rec.intMaxNumber = static_cast<int16_t>(FrameLastNumber(frame));
  // The 16-bit value frames 8 to 11 start with code 0 and the 32-bit ones with 7. Bit frames keep
  // the field unchanged.
  if (frame >= 8) rec.lngNumSys = frame <= 11 ? 0 : 7;
  // Has to precede ResetRowsShown, which limits the visible rows by this count.
  rec.intRowCount = static_cast<int16_t>(CountSelectedDevices(ed, frame));
  if (m.blnMonListReset) {
    // Width 0 means that no size is known yet.
    rec.lngWidth = 0;
    ResetRowsShown(ed, frame);
  } else if (ed.project.blnFileJustOpened || rec.lngWidth == 0) {
    const QString i = QString::number(frame);
    rec.lngLeft = SettingInt(kMonFrame, QStringLiteral("Left") + i);
    rec.lngTop = SettingInt(kMonFrame, QStringLiteral("Top") + i);
    rec.lngWidth = SettingInt(kMonFrame, QStringLiteral("Width") + i);
    rec.lngHeight = SettingInt(kMonFrame, QStringLiteral("Height") + i);
    if (rec.lngTop < 30 || rec.lngTop > scaleHeight) rec.lngTop = 30;
    const int shown = SettingInt(kMonFrame, QStringLiteral("Display") + i);
    rec.intVisibleRows = static_cast<int16_t>(std::clamp(shown, -1, kMaxRowsShown));
  }
  // Replaces a stored row count that no longer fits the selection, for example 12 visible rows
  // when only 5 devices are left, or a 0 from a missing setting.
  if ((rec.intVisibleRows < 1 || rec.intVisibleRows > rec.intRowCount) && rec.intRowCount > 0)
    ResetRowsShown(ed, frame);
  if (rec.intRowCount == 0) rec.intVisibleRows = 0;
}

void MarkFrameRows(Editor& ed, int frame, const std::vector<int>& numbers) {
  if (!ValidFrame(frame)) return;
  const typMonFrame& rec = ed.monitor.list.udtFrames[size_t(frame)];
  for (const int n : numbers) {
    if (!InRange(frame, n)) continue;
    if (rec.intView == kViewValue) {
      // Codes 5 to 8 show 32-bit values, which need four image bytes.
      const bool wide = rec.lngNumSys >= 5 && rec.lngNumSys <= 8;
      MarkImageBytes(ed, FrameValueAddress(frame, n), wide ? 4 : 2);
    } else {
      // A group of ten can cross a byte border: M30 to M39 lie in bytes 3 and 4. Groups start at
      // even numbers, so the last bit is at most 6 + 9 = 15 places into the pair, and two bytes
      // are enough.
      MarkImageBytes(ed, FrameImageBase(frame) + n / 8, rec.intView == kViewGroup ? 2 : 1);
    }
  }
}

// --- Refresh ---

bool FrameBit(const Editor& ed, int frame, int n) {
  return InRange(frame, n) && GetImageBit(ed, int16_t(FrameImageBase(frame)), int16_t(n));
}

bool FrameForced(const Editor& ed, int frame, int n) {
  // The force flags have their own area of the image, in which a device keeps the same number n.
  return InRange(frame, n) && GetImageBit(ed, int16_t(plcmap::ForceByteOf(FrameImageBase(frame))), int16_t(n));
}

// The byte that holds n becomes the high half and the next one the low half; for M30 these are
// bytes 3 and 4. The range is not checked here, so n has to be a row number of the frame.
uint16_t GroupRowWord(const Editor& ed, int frame, int n) {
  const int a = FrameImageBase(frame) + n / 8;
  return uint16_t((ImageByte(ed, a) << 8) | ImageByte(ed, a + 1));
}

// Refines code 7 for ordinary D registers by how the register is marked; if both marks are set,
// the real mark wins. The results 5, 6 and 7 all fall in the four-byte range of MarkFrameRows, so
// the choice does not change which bytes have to be read.
int ValueDisplayCode(const Editor& ed, int frame, int32_t numSys, int n) {
  if (numSys != 7 || FrameLetter(frame) != u"D" || SpecialFrame(frame) || n < 0 || n >= 9000) return numSys;
  const auto& d = ed.devices;
  if (size_t(n) < d.blnUsedDReal.size() && d.blnUsedDReal[size_t(n)]) return 6;
  if (size_t(n) < d.blnUsedDKind5.size() && d.blnUsedDKind5[size_t(n)]) return 5;
  return numSys;
}

QString FrameValueText(Editor& ed, int frame, int n) {
  if (!IsValueFrame(frame) || !InRange(frame, n)) return QString();
  const typMonFrame& rec = ed.monitor.list.udtFrames[size_t(frame)];
  return GetImageValueText(ed, FrameValueAddress(frame, n), ValueDisplayCode(ed, frame, rec.lngNumSys, n));
}

// --- Devices picked and added ---

QString OffsetDeviceName(const QString& name, int offset) {
  // Text that cannot be counted up comes back unchanged. X and Y count in octal, and the result
  // has no leading zeros: X007 plus 1 gives X10, while M7 plus 1 gives M8.
  if (offset <= 0 || name.size() < 2) return name;
  const QChar letter = name.at(0);
  const bool octal = letter == u'X' || letter == u'Y';
  bool ok = false;
  const int n = name.mid(1).toInt(&ok, octal ? 8 : 10);
  if (!ok) return name;
  return QString(letter) + QString::number(n + offset, octal ? 8 : 10);
}

std::optional<AddTarget> ResolveAddDevice(Editor& ed, const QString& text) {
  bool& allow = ed.assembly.blnAllowSpecialDev;
  const bool before = allow;
  // Lets the devices from 9000 on pass validation. The old setting is put back right after the
  // check, before any return.
  allow = true;
  const bool valid = ValidateOperandText(ed, text);
  allow = before;
  if (!valid) return std::nullopt;
  const QChar letter = text.at(0);
  int n = 0;
  if (letter == u'X' || letter == u'Y') n = text.mid(1).toInt(nullptr, 8);
  else n = text.mid(1, 4).toInt();
  // A reference, so it is input and output at once: 0 asks for the bit frames, 2 or 4 for the
  // value width in bytes, and the C and D cases below correct it to the width of the frame they
  // choose.
  int16_t& context = ed.monitor.intForceRegLen;
  AddTarget t{0, n};
  switch (letter.unicode()) {
    case 'X': t.frame = 1; break;
    case 'Y': t.frame = 2; break;
    case 'M':
      if (n > 8999) t = {7, n - 9000};
      else t.frame = 3;
      break;
    case 'S': t.frame = 4; break;
    case 'T': t.frame = context != 0 ? 8 : 5; break;
    case 'C':
      if (context == 0) {
        t.frame = 6;
      } else {
        // The counter number decides the width: C210 asked for with 2 sets it to 4 and goes to
        // frame 12.
        context = n < 200 ? 2 : 4;
        t.frame = n < 200 ? 9 : 12;
      }
      break;
    case 'D':
      // A D register has no bit frame, so 0 becomes 2 here and D100 lands in frame 11.
      if (context != 4) context = 2;
      if (n > 8999) t = {context == 4 ? 13 : 10, n - 9000};
      else t.frame = context == 4 ? 14 : 11;
      break;
    // The reverse of FrameDeviceName: Z3 becomes number 186 and V3 187. V goes to the 16-bit frame
    // whatever the width.
    case 'Z': t = {context == 4 ? 13 : 10, 180 + 2 * n}; break;
    case 'V': t = {10, 181 + 2 * n}; break;
    default:
      ShowMessage(GetResText(kTextMustBeComponentNumber), 48);
      return std::nullopt;
  }
  if (!InRange(t.frame, t.number)) return std::nullopt;
  return t;
}

// Returns true when the display has to change: the device is new to the selection, or its frame is
// not shown. Only a new selection marks the document as modified.
bool SelectAddedDevice(Editor& ed, const AddTarget& t) {
  if (!InRange(t.frame, t.number)) return false;
  MonitorState& m = ed.monitor;
  typMonFrame& rec = m.list.udtFrames[size_t(t.frame)];
  if (!IsDeviceSelected(ed, t.frame, t.number)) {
    ed.doc.blnModified = true;
    SelectDevice(ed, t.frame, t.number);
    ++rec.intRowCount;
    // The frame grows with its rows until it reaches the row limit.
    if (rec.intVisibleRows < m.intListFrameRows) ++rec.intVisibleRows;
    return true;
  }
  return !rec.blnShown;
}

// --- Geometry ---

void StartArrange(MonitorListState& s) {
  // Puts the layout position at the top left, with 30 twips free above the first frame.
  s.lngLayoutX = 0;
  s.lngLayoutY = 30;
  s.lngLayoutColWidth = 0;
}

// Places frames from top to bottom in columns. When no further column fits, the rest are stepped
// diagonally over the last one. The position is carried in s from call to call, so StartArrange
// has to come before the first frame.
void ArrangeOneFrame(MonitorListState& s, TwipsRect& frame, int32_t scaleWidth, int32_t scaleHeight,
                     bool normalWindow, int32_t& widenTo) {
  widenTo = 0;
  // A frame that would cross the bottom starts a new column. One already at the top stays there
  // even if it is too tall, since moving it would gain nothing.
  if (s.lngLayoutY + frame.height >= scaleHeight && s.lngLayoutY != 30) {
    s.lngLayoutX += s.lngLayoutColWidth + 30;
    if (s.intLayoutWraps > 0) {
      ++s.intLayoutWraps;
      // Takes back the column advance made above and shifts by 200 instead; the second wrap starts
      // at y = 2 * 300 + 30 = 630.
      s.lngLayoutX = s.lngLayoutX - s.lngLayoutColWidth - 30 + 200;
      s.lngLayoutColWidth = 0;
      s.lngLayoutY = s.intLayoutWraps * 300 + 30;
    } else {
      s.lngLayoutY = 30;
      // Takes the width of the column just finished as an estimate for the next. With x = 4000, a
      // column of 2000 and a view of 7000, x is now 6030 and 8030 would not fit, so stepping
      // starts at x = 4230, y = 330.
      if (scaleWidth < s.lngLayoutX + s.lngLayoutColWidth) {
        s.intLayoutWraps = 1;
        s.lngLayoutX = s.lngLayoutX - s.lngLayoutColWidth + 200;
        s.lngLayoutColWidth = 0;
        s.lngLayoutY = 330;
      } else {
        s.lngLayoutColWidth = 0;
      }
    }
  }
  // Tells the caller how wide the window should become to show this frame; 0 means that it can
  // stay as it is.
  if (scaleWidth < s.lngLayoutX + frame.width && normalWindow) widenTo = s.lngLayoutX + frame.width + 200;
  frame.left = s.lngLayoutX;
  frame.top = s.lngLayoutY;
  s.lngLayoutColWidth = std::max(s.lngLayoutColWidth, frame.width);
  s.lngLayoutY += frame.height + 50;
}

namespace {

// The margins equal the gaps PlaceNewFrame leaves, and the comparisons are strict, so a frame set
// exactly 30 to the right of another or 50 below it no longer counts as near.
bool PointNearFrame(int32_t x, int32_t y, const TwipsRect& r) {
  return x > r.left - 30 && x < r.right() + 30 && y > r.top - 50 && y < r.bottom() + 50;
}

}  // namespace

// Moves a new frame only while all four of its corners lie on or near other frames; partial
// overlap is accepted. The number of passes is limited because the moves could otherwise repeat in
// a circle.
void PlaceNewFrame(TwipsRect& frame, const std::vector<TwipsRect>& others, int32_t scaleWidth,
                   int32_t scaleHeight) {
  for (int pass = 0; pass < 5; ++pass) {
    bool tl = false, tr = false, bl = false, br = false;
    int32_t minLeft = INT32_MAX, minTop = INT32_MAX, maxRight = INT32_MIN, maxBottom = INT32_MIN;
    for (const TwipsRect& o : others) {
      if (PointNearFrame(frame.left, frame.top, o)) {
        tl = true;
        minLeft = o.left;
        minTop = o.top;
      }
      if (PointNearFrame(frame.right(), frame.top, o)) {
        tr = true;
        minTop = std::min(minTop, o.top);
        maxRight = o.right();
      }
      if (PointNearFrame(frame.left, frame.bottom(), o)) {
        bl = true;
        minLeft = std::min(minLeft, o.left);
        maxBottom = o.bottom();
      }
      if (PointNearFrame(frame.right(), frame.bottom(), o)) {
        br = true;
        maxRight = std::max(maxRight, o.right());
        maxBottom = std::max(maxBottom, o.bottom());
      }
    }
    // Past this line each corner has hit a frame, so all four bounds hold real values and none of
    // the INT32 start values is left.
    if (!(tl && tr && bl && br)) break;
    if (maxRight < scaleWidth) frame.left = maxRight + 30;
    else if (maxBottom < scaleHeight) frame.top = maxBottom + 50;
    else if (minLeft > 0) frame.left = 0;
    else if (minTop > 0) frame.top = 0;
  }
  // The gap can push the frame out of view: with a right edge of 9980 and a width of 10000, left
  // becomes 10010 and is pulled back here.
  if (frame.left >= scaleWidth) frame.left = scaleWidth - frame.width;
  if (frame.top >= scaleHeight) frame.top = scaleHeight - frame.height;
}

// Each row takes its cell height plus 15, with 90 added once: 10 rows of 240 give 2640.
int32_t GridHeightFor(int rows, int32_t cellHeight) { return rows * (cellHeight + 15) + 90; }

// Turns a dragged frame height into a number of rows. A height of 3000 with the grid at 400 and
// cells of 240 leaves 2475, which is 9 rows of 255, or 8 in group view.
int16_t RowsAfterGripResize(int32_t frameHeight, int32_t frameTop, int32_t gridTop, int32_t scaleHeight,
                            int32_t cellHeight, bool group, int16_t rowCount) {
  int32_t room = frameHeight - gridTop - 125;
  if (gridTop + frameTop + room > scaleHeight) room = scaleHeight - frameTop - gridTop - 125;
  int32_t rows = room / (cellHeight + 15);
  // Group view starts from 2, because one row is taken off below and one has to remain.
  if (rows <= 0) rows = group ? 2 : 1;
  rows = std::min<int32_t>(rows, kMaxRowsShown);
  if (group) --rows;
  // Applied last, so a frame without devices ends with 0 rows.
  rows = std::min<int32_t>(rows, rowCount);
  return static_cast<int16_t>(rows);
}

// --- Saved layout ---

TwipsRect LoadListLayout(Editor& ed, int32_t clientWidth, int32_t clientHeight) {
  MonitorState& m = ed.monitor;
  MonitorListState& s = m.list;
  // The settings are read only for a project just opened or when no size is known; otherwise the
  // window returns to where it was last.
  if (ed.project.blnFileJustOpened || s.lngWinWidth == 0) {
    s.lngWinLeft = SettingInt(kMonitor, QStringLiteral("LeftListAll"));
    s.lngWinTop = SettingInt(kMonitor, QStringLiteral("TopListAll"));
    s.lngWinWidth = SettingInt(kMonitor, QStringLiteral("WidthListAll"));
    s.lngWinHeight = SettingInt(kMonitor, QStringLiteral("HeightListAll"));
  }
  if (s.lngWinLeft > clientWidth || s.lngWinLeft < 0) s.lngWinLeft = 0;
  if (s.lngWinTop > clientHeight || s.lngWinTop < 0) s.lngWinTop = 0;
  TwipsRect win{s.lngWinLeft, s.lngWinTop, s.lngWinWidth, s.lngWinHeight};
  // Without a stored width the window takes the lower half of the client area.
  if (win.width == 0) win = TwipsRect{0, clientHeight / 2, clientWidth, clientHeight / 2};

  const QString& path = ed.doc.strProjectFile;
  if (!path.isEmpty()) {
    ed.project.blnFileNamed = true;
    // A project other than the last recorded one resets the list, so its frames are arranged anew.
    // InitFrameRecord reads the reset flag, so this function has to run before it.
    if (ed.project.strActFile != path) {
      ed.project.strActFile = path;
      KeepOwnSetting(ed, QStringLiteral("Settings"), QStringLiteral("ActFile"), path);
      m.blnMonListReset = true;
    }
  } else if (ed.comm.ops.blnUploadNoFile) {
    // Cleared once seen, so an upload without a file resets the list a single time.
    ed.comm.ops.blnUploadNoFile = false;
    m.blnMonListReset = true;
  }
  if (m.blnMonListReset) StartArrange(s);
  return win;
}

bool SaveListLayout(Editor& ed, const TwipsRect& window, QString* why) {
  MonitorListState& s = ed.monitor.list;
  // From here on the positions held in memory count, and reopening the list does not read the
  // settings again.
  ed.project.blnFileJustOpened = false;
  s.lngWinLeft = window.left;
  s.lngWinTop = window.top;
  s.lngWinWidth = window.width;
  s.lngWinHeight = window.height;
  // Without a named file nothing is written, and that counts as success.
  if (!ed.project.blnFileNamed) return true;
  const auto number = [](const QString& key, int32_t value) { return qMakePair(key, QString::number(value)); };
  QList<QPair<QString, QString>> frames;
  for (int i = 1; i <= kListFrames; ++i) {
    const typMonFrame& rec = s.udtFrames[size_t(i)];
    // Hidden frames are left out, so their stored entries are not overwritten. If the window
    // entries below cannot be saved, the frame entries are not tried, and why tells of the first
    // failure.
    if (!rec.blnShown) continue;
    const QString n = QString::number(i);
    frames << number(QStringLiteral("Left") + n, rec.lngLeft) << number(QStringLiteral("Top") + n, rec.lngTop)
           << number(QStringLiteral("Width") + n, rec.lngWidth) << number(QStringLiteral("Height") + n, rec.lngHeight)
           << number(QStringLiteral("Display") + n, rec.intVisibleRows);
  }
  // One write of the file a section.
  return settings::SaveSettings(ProgramTitle(), kMonitor,
                                {number(QStringLiteral("LeftListAll"), window.left),
                                 number(QStringLiteral("TopListAll"), window.top),
                                 number(QStringLiteral("WidthListAll"), window.width),
                                 number(QStringLiteral("HeightListAll"), window.height)},
                                why) &&
         (frames.isEmpty() || settings::SaveSettings(ProgramTitle(), kMonFrame, frames, why));
}
