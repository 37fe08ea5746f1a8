// What the monitor's model code asks of the windows that show monitor
// results and of the main window, one small role each, wired in ed.roles
// (editor/core/rolewiring.h); a null pointer means that nothing answers
// (a test without the windows).
#pragma once

#include <cstdint>

// The monitor views of the later windows (the list monitor, the monitor
// page, the chart editor, the I/O test panel, the trend charts): each marks
// the image bytes it shows and repaints from the image. The monitor cycle
// asks them only while the flag of the view says it is open.
class MonitorViews {
 public:
  virtual ~MonitorViews() = default;
  // Marks of the monitor page (blnMonitorPageRun), the I/O test panel
  // (blnSimHmiRunning), the chart editor (loaded), the trend charts
  // (intChartsRunning) and the list monitor (blnListAllLoaded).
  virtual void Set_NeedToComm_Page() = 0;
  virtual void HmiUpdateNeedToComm() = 0;
  virtual void Update_NeedToComm_SFC() = 0;
  virtual void ChartUpdateNeedToComm() = 0;
  virtual void Update_NeedToComm_ListAll() = 0;
  // The list monitor's repaint from the image (blnMonList).
  virtual void RefreshAll() = 0;
  // Monitor start and stop of the chart editor; unloading of the list
  // monitor and its add-device window.
  virtual void SfcMonitorStart() = 0;
  virtual void SfcMonitorStop() = 0;
  virtual void UnloadListMonitor() = 0;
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
  // Whether the chart editor is loaded.
  virtual bool SfcLoaded() = 0;
};
