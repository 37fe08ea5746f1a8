// Test fixture: a plain main window that the start-procedure tests hand to
// SubMain in place of the editor's frmMain (which sits in a layer above the
// core): an empty multi-document area, the model items of the File menu and
// the Help menu with the informational windows. Its load applies the saved
// PLC model, builds the instruction tables and hooks the window; its
// housekeeping timer counts the error window down.
#pragma once

#include <QMainWindow>

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
struct Editor;

class frmMainStandIn : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMainStandIn(Editor& ed, QWidget* parent = nullptr);
  ~frmMainStandIn() override;

  QMdiArea* mdiArea;
  QMenu* mnuFile;
  QAction* mnuFileNew;
  QAction* mnuPlcTypeChange;
  QAction* mnuFileExit;
  QMenu* mnuHelp;
  QAction* mnuHelpBook;
  QAction* mnuCharTable;
  QAction* mnuHelpAbout;
  QTimer* Timer1;

 public slots:
  void mnuFileNew_Click();
  void mnuPlcTypeChange_Click();
  void mnuHelpBook_Click();
  void mnuCharTable_Click();
  void mnuHelpAbout_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Unload();
  Editor& ed_;
  bool unloaded_ = false;
};

// The main-window factory the tests pass to SubMain.
QWidget* CreateStandInMainWindow(Editor& ed);
