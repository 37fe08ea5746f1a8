// The one object that answers the monitor cycle's MonitorViews role: the
// monitor's windows register here while they are open (the list monitor,
// the monitor page, later the chart editor, the I/O panel and the trend
// charts), and the hub passes each question on to the window that owns the
// answer. A view kind with nothing registered does nothing.
#pragma once

#include <array>
#include <functional>

#include "editor/monitor/roles.h"

// One window's part in the monitor cycle; the window decides from its own
// state whether it takes part (open, running, monitoring).
class MonitorViewClient {
 public:
  virtual ~MonitorViewClient() = default;
  // Marks the image bytes the window shows.
  virtual void MarkNeedToComm() = 0;
  // Repaints from the image after a read (the list monitor).
  virtual void RefreshFromImage() {}
  // Monitor mode starts or stops (the chart editor; the list monitor
  // unloads at the stop).
  virtual void MonitorStarted() {}
  virtual void MonitorStopped() {}
};

class MonitorViewHub : public MonitorViews {
 public:
  enum class Kind { Page, Hmi, Sfc, Chart, List, Count };

  // A window registers while it is open; registering again replaces.
  void Register(Kind kind, MonitorViewClient* client);
  // Forgets the client wherever it is registered.
  void Unregister(MonitorViewClient* client);
  // Opens the list monitor (set by the object that owns its window).
  std::function<void()> showListMonitor;

  // Each registered window in the order of the kinds.
  void MarkNeedToComm() override;
  void RefreshFromImage() override;
  void MonitorStarted() override;
  void MonitorStopped() override;
  void ShowListMonitor() override;

 private:
  template <class Call>
  void Each(Call call) const {
    for (MonitorViewClient* c : clients_)
      if (c) call(*c);
  }
  std::array<MonitorViewClient*, size_t(Kind::Count)> clients_{};
};
