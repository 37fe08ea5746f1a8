// The window both bridges share: the port list with its scan and choice,
// the Test button, the log box, the tray icon with its Open and Exit menu,
// closing into the tray with the one-time notice, Alt+X, and the system's
// suspend and port-removal notices. Tamblin's and Wexcombe's windows add
// their socket side.
#pragma once

#include <QWidget>

#include "bridge/bridgecore.h"

class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QLabel;

namespace bridge {

class BridgeWindow : public QWidget {
  Q_OBJECT
 public:
  BridgeWindow(Side side, QWidget* parent = nullptr);
  ~BridgeWindow() override;

  Side side() const { return side_; }
  SerialRelay& relay() { return *relay_; }
  // One line into the log ring and the box.
  void Show2(const QString& text);
  // A connection event: the time, a blank and the text.
  void ShowEvent(const QString& text) { Show2(BridgeTimeStamp() + u' ' + text); }
  // A step that failed: "ERROR " and the reason, in a box and in the log.
  void ShowError(const QString& reason);

  // The port list's first focus; the user's choice; the Test button.
  void OpenBridgePort();
  void cbComPort_Click();
  void cmdTest_Click();
  // The tray menu: Open shows the window, Exit ends the program.
  void mnuShellOpen_Click();
  void mnuShellExit_Click();

  QComboBox* cbComPort = nullptr;
  QPushButton* cmdTest = nullptr;
  QPlainTextEdit* txtShow = nullptr;
  QLabel* lblComPort = nullptr;
  QLabel* lblPortNumber = nullptr;
  QMenu* mnuShell = nullptr;

 protected:
  // The window's own part of the load, in order; the socket side's.
  void LoadCommon();
  // The program's unload: the socket side's part.
  virtual void UnloadForm() = 0;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Texts of the program's own numbers for the notices.
  virtual int NoticeText() const = 0;
  virtual int PortDisconnectText() const = 0;
  QString Text(int number) const { return BridgeText(side_, number); }

  // Adds the tray icon (the end of the load); nothing without a tray.
  void TrayIconAdd();

  bool loading_ = false;

 private:
  void OnSuspend(int kind);
  void OnPortRemoved(const QString& comName);

  Side side_;
  SerialRelay* relay_ = nullptr;
  LogRing ring_;
  bool notice_ = true;
  bool exiting_ = false;
  QSystemTrayIcon* tray_ = nullptr;
};

}  // namespace bridge
