// The monitor's answers to the roles the lower layers declare: the setup
// window of the Monitor operation (MonitorCycle), the ladder view's
// re-marking and its force and set-value dialogs (MonitorView), and the
// unload of the setup window before a new document (MonitorWindows). It owns
// the monitor's windows; the main window creates it, wires it with its own
// MonitorHost and calls its monitor cycle, stop and close query directly.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "editor/comm/roles.h"
#include "editor/files/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/monitor/monitorviewhub.h"

struct Editor;
class MonitorHost;
class frmMonitor_Entry;
class frmMonitorPage;
class CommDispatcher;
class frmSetting_Contact;
class frmSetting_Register;
class frmMonitor_ListAll2;

class MonitorAnswers : public QObject,
                       public MonitorCycle,
                       public MonitorView,
                       public MonitorWindows {
 public:
  // mainWindow parents the dialogs; host is the main window's side.
  MonitorAnswers(Editor& ed, QWidget* mainWindow, MonitorHost* host);
  ~MonitorAnswers() override;
  // Sets the three roles, the view hub and the host in ed.roles.
  void Wire();

  // As the main window's monitor timer, its close and its number-system
  // items call them: one monitor cycle (the pending write, the block reads
  // and the refresh); leaving monitor mode (views back to editing, monitor
  // windows closed); the monitor page's close query (cancel set to 2 when
  // the user keeps unsaved pages); the number system of monitor values
  // (0 decimal, 1 hex) for intNumSys and every screen row's record.
  void MonitorStep();
  void StopMonitor();
  void QueryMonitorPageClose(int16_t& cancel);
  void SetMonitorNumberSystem(int16_t numSys);
  // MonitorCycle
  void ShowMonitorSetup() override;
  // Redraws the monitor states and values of the visible ladder cells from
  // the PLC image and repaints the ladder.
  void RefreshLadderMonitorCells();
  // MonitorView
  void UpdateNeedToComm() override;
  // The dialogs take the device (and its preselection, width and number
  // system) into the monitor's force and set-value fields.
  void ShowForceDialogNear(const QString& device, const QString& preselection, int32_t left, int32_t top) override;
  void ShowRegisterDialogNear(const QString& device, int16_t width, SetValueForm form, int32_t left,
                              int32_t top) override;
  int32_t ForceDialogWidth() override;
  int32_t RegisterDialogWidth() override;
  // MonitorWindows
  void CloseMonitorSetup() override;
  void CloseIoPanel() override;
  // Closes the I/O test panel, a tool window of the main window, which sets
  // this (nothing while it is not set).
  std::function<void()> closeIoPanel;

  // Loads the monitor page window (one instance) or brings it to the front.
  void frmMonitorPage_Show(CommDispatcher& dispatcher);

  // The monitor views' answers to the monitor cycle (set as its
  // MonitorViews role by Wire).
  MonitorViewHub& Views() { return views_; }
  // Loads the list monitor (one instance) or brings it to the front.
  void ShowListMonitor();
  frmMonitor_ListAll2* ListWindow() const;

 private:
  frmSetting_Contact& Contact();
  frmSetting_Register& Register();
  float PaneHeightTwips() const;
  Editor& ed_;
  QWidget* main_;
  MonitorHost* host_;
  QPointer<frmMonitor_Entry> entry_;
  QPointer<frmMonitorPage> page_;
  QPointer<frmSetting_Contact> contact_;
  QPointer<frmSetting_Register> register_;
  MonitorViewHub views_;
  QPointer<frmMonitor_ListAll2> list_;
  // The monitor page's marks, while the page is open.
  class PageView : public MonitorViewClient {
   public:
    explicit PageView(MonitorAnswers& owner) : owner_(owner) {}
    void MarkNeedToComm() override;

   private:
    MonitorAnswers& owner_;
  };
  PageView pageView_{*this};
};
