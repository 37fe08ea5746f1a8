// frmLoader, Carrowby's one window: opens a backup package at start, shows
// the PLC model it was made for, and downloads it into the PLC with its
// Download button. Its menus open the port settings dialog and the package
// contents window.
#pragma once

#include <QMainWindow>

#include "loader/loader.h"

class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

namespace carrowby {

class frmLoader : public QMainWindow, public LoaderHost {
  Q_OBJECT
 public:
  explicit frmLoader(QWidget* parent = nullptr);
  ~frmLoader() override;

  // Start-up: settings, then the package (the open dialog). False when no
  // package was loaded: the program ends.
  bool Form_Load();

  Loader loader;
  QPushButton* cmdOK;
  QLabel* lblPlcType;
  QLabel* lblInit;
  QStatusBar* StatusBar1;
  QLabel* statusPanel;
  QTimer* Timer1;
  QAction* mnuConfig;
  QAction* mnuFileItems;

  // LoaderHost
  void ShowConfig() override;
  void SetBusy(bool busy) override;
  void Yield() override;

 public slots:
  void cmdOK_Click();
  bool mnuOpen_Click();
  void mnuConfig_Click();
  void mnuFileItems_Click();
  void Timer1_Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void EnableCommands(bool enabled);
  int statusTicks_ = 0;
  int busyDepth_ = 0;
  // A download is running (it lets events run while it reports progress):
  // Download and the menus do nothing meanwhile, and a close of the window
  // is carried out once it has ended.
  bool downloading_ = false;
  bool closeAsked_ = false;  // the window was closed during a download
};

}  // namespace carrowby
