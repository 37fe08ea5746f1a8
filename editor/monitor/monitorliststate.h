// State of the list monitor that outlives its window: the fourteen frame
// records (index 0 unused), the window rectangle remembered for the run, and
// the arrange cursor. Geometry is in twips.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int kListFrames = 14;

// Views of a frame.
enum ListView : int16_t { kViewLamp = 1, kViewGroup = 2, kViewValue = 3 };

struct typMonFrame {
  bool blnLoaded = false;       // the frame's controls exist
  bool blnShown = false;        // the frame is visible
  QString strLetter;           // the class's device letter
  int16_t intView = kViewLamp;
  int16_t intRowCount = 0;     // device rows (group rows in the group view)
  int16_t intVisibleRows = 0;  // rows visible without scrolling, 0..24
  int16_t intImageBase = 0;
  int32_t lngNumSys = 0;       // display code of the value cells
  int32_t lngLeft = 0, lngTop = 0, lngWidth = 0, lngHeight = 0;  // lngWidth 0: not placed
  int16_t intMaxNumber = 0;
};

struct MonitorListState {
  std::array<typMonFrame, kListFrames + 1> udtFrames{};
  // The window rectangle for the run (lngWinWidth 0: not shown yet).
  int32_t lngWinLeft = 0, lngWinTop = 0, lngWinWidth = 0, lngWinHeight = 0;
  // The arrange cursor.
  int32_t lngLayoutX = 0, lngLayoutY = 30, lngLayoutColWidth = 0;
  int16_t intLayoutWraps = 0;
  // The next rebuild resets the rows shown to the default.
  bool blnRecalcRows = false;
};
