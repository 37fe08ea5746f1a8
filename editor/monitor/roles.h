// What the monitor's model code asks of the windows that show monitor
// results and of the main window, one small role each, wired in ed.roles
// (editor/core/rolewiring.h); a null pointer means that nothing answers
// (a test without the windows).
#pragma once

#include <cstdint>

// The monitor views of the later windows (the monitor page, the I/O test
// panel, the chart editor, the trend charts, the list monitor), asked
// together: each view that is open and monitoring answers, the others do
// nothing (each view knows its own state).
class MonitorViews {
 public:
  virtual ~MonitorViews() = default;
  // Each view marks the image bytes it shows.
  virtual void MarkNeedToComm() = 0;
  // Each view repaints from the image after a read.
  virtual void RefreshFromImage() = 0;
  // Monitor mode starts or stops: the chart editor changes its face; at
  // the stop the list monitor and its add-device window unload.
  virtual void MonitorStarted() = 0;
  virtual void MonitorStopped() = 0;
  // Shows the list monitor (modeless) with the frames of the request flags
  // and gives it the focus.
  virtual void ShowListMonitor() = 0;
};

// The main window and the ladder window as the monitor drives them.
// Implemented by the main window's MainMonitor (frmmain_monitor.cpp).
class MonitorHost {
 public:
  virtual ~MonitorHost() = default;
  // The toolbar and menus in their monitor (true) or edit face.
  virtual void ShowToolbar(bool monitor) = 0;
  // The ladder window: hidden, shown, minimized or restored, and repainted
  // from its view model.
  virtual void SetLadderVisible(bool visible) = 0;
  virtual void SetLadderMinimized(bool minimized) = 0;
  virtual void RepaintLadder() = 0;
  // The ladder window's width in twips (0 when there is none), and a new
  // width for it (the list monitor makes room for itself below it).
  virtual int32_t LadderWidthTwips() = 0;
  virtual void SetLadderWidthTwips(int32_t width) = 0;
  // The monitor timer (one monitor step per tick).
  virtual void StartMonitorTimer() = 0;
};
