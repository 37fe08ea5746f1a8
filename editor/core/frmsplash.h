// The splash window shown at start-up when no project is named on the
// command line. It closes itself on the first key, click or mouse movement
// over it, and at the latest after ten seconds.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;
class LogoPicture;
struct Editor;

class frmSplash : public QWidget {
  Q_OBJECT
 public:
  // mainWindow: the window to centre in (may be null).
  explicit frmSplash(Editor& ed, QWidget* mainWindow = nullptr);

  QFrame* Frame1;
  QTimer* Timer1;
  LogoPicture* imgLogo;
  QLabel* lblCompanyProduct;
  QLabel* lblProductName;
  QLabel* lblVersion;
  QLabel* lblPlatform;
  QLabel* lblCompany;
  QLabel* lblWarning;

 public slots:
  void Timer1_Timer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CenterInMain();
  void Unload();

  Editor& ed_;
  QWidget* main_;
  bool unloading_ = false;
};

// Shows the splash window modeless; it deletes itself when it closes.
frmSplash* ShowSplash(Editor& ed, QWidget* mainWindow);
