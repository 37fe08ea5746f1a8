// frmPlcInfo, "PLC Information": nine lines of what the connected PLC
// reports about itself; while open it reads the clock and the scan times
// every 500 ms. A close asked while it polls waits for one more poll and
// then 2 s before the window goes.
#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QTimer;
struct Editor;

class frmPlcInfo : public QDialog {
  Q_OBJECT
 public:
  explicit frmPlcInfo(Editor& ed, QWidget* parent = nullptr);
  ~frmPlcInfo() override;

  QPlainTextEdit* txtInfo;
  QTimer* Timer1;   // the poll, 500 ms
  QTimer* tmClose;  // the pending close, 2000 ms

  // Whether the program has lost the focus (the main window's
  // blnLostFocus); by default it has not.
  std::function<bool()> lostFocus;

 public slots:
  void Timer1_Timer();
  void tmClose_Timer();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void Form_Load();
  // The unload may go ahead (Form_QueryUnload with cancel 0).
  bool Form_QueryUnload();
  void Form_Unload();
  void FillPlcInfoText();

  Editor& ed_;
  bool closePending_ = false;  // a close asked for while polling (blnInfoClosePending)
  bool unloaded_ = false;
};

// The PLC Information command: closes an open window, or reads the PLC
// through run("PlcInfo") and shows the window modally when that worked.
void ShowPlcInfo(Editor& ed, QWidget* parent, const std::function<void(const QString&)>& run,
                 const std::function<bool()>& lostFocus);
