// frmSFC: the chart window, a child of the main window. It shows the chart
// of ed.sfc as a grid of 85-pixel cells under a toolbar, with scroll bars, a
// status bar (overwrite mode, row, column) and the cell cursor; it builds
// the chart from the step ladder, reads and writes the chart file from its
// popup menu, marks the active states while the PLC is monitored and opens
// the chart's print preview. Everything it draws comes from the drawing
// model (sfcdraw.h); the window only paints it. The user edits the chart
// with the toolbar, the letter keys, Delete, the double click (through the
// entry dialog frmSfcEntry) and the popup's inserts (sfcedit.h).
#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

#include "editor/sfc/sfcedit.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScrollBar;
class QStatusBar;
class QDialog;
class QTimer;
class QToolBar;
struct Editor;

// The window's place, remembered in twips for the whole run (also across
// closing and reopening it).
struct SfcWindowPlace {
  double sngSfcLeft = 0, sngSfcTop = 0, sngSfcWidth = 0, sngSfcHeight = 0;
};

class frmSFC : public QWidget, public SfcEntryPrompt {
 public:
  frmSFC(Editor& ed, SfcWindowPlace& place, QMdiArea* mdi, QWidget* parent = nullptr);
  ~frmSFC() override;

  // The frame that the main window's work area shows (the sub-window, or
  // the window itself without a work area).
  QWidget* Frame() const;

  // Rebuilds the chart from the step ladder and redraws.
  void ConstructSFC();
  // Lays out the visible cells and scroll bars and repaints.
  void RedrawSfc();
  void ShowSfcCursor();
  void SetSfcScrollMax();
  // A wheel turn: towards the user (negative) two rows down, else two up.
  void MyVScroll1_Change(int32_t wParam);

  // The monitor display: marks of active states every 250 ms.
  void MonitorStart();
  void MonitorStop();
  void Timer1_Timer();

  // The popup menu's file and print commands.
  void mnuSfcFileOpen_Click();
  void mnuSfcFileSave_Click();
  void mnuSfcPrintPreview_Click();
  void mnuSfcPrint_Click();

  // The chart's commands: a toolbar button's key (also while monitoring),
  // the window's keys, the double click on the cursor cell and the popup's
  // inserts (the last three refused while monitoring).
  void Toolbar1_ButtonClick(const QString& key);
  void Form_KeyDown(int key, Qt::KeyboardModifiers shift);
  void Form_DblClick();
  void Form_MouseDown(Qt::MouseButton button, const QPoint& pos);
  void mnuSfcInsertRow_Click();
  void mnuSfcInsertCol_Click();
  // SfcEntryPrompt: frmSfcEntry, modal.
  void ShowSfcEntry() override;

  // What the canvas paints: the chart's cells and grid, the cursor and the
  // monitor marks.
  void PaintChart(QPainter& painter, const QSize& size);

  // The print preview of the chart (the print folder's window) and the
  // printing of every page on the program's printer; an unset one hides
  // its popup item.
  std::function<void()> openPrintPreview;
  std::function<void()> printChart;
  // Called once when the window unloads.
  std::function<void()> onClosed;

  QToolBar* Toolbar1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  std::array<QLabel*, 4> panels{};
  QScrollBar* VScroll1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QWidget* canvas = nullptr;
  QTimer* Timer1 = nullptr;
  QMenu* mnuSfcPopup = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // The window's unload, while it is still on the screen.
  void closeEvent(QCloseEvent* e) override;
  // A language switch: the toolbar, popup menu and status texts anew.
  void changeEvent(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Runs a chart command and redraws; a conversion hides the window.
  void RunCommand(const QString& key);
  // The toolbar's and the popup menu's texts in the current language.
  void ApplyTexts();
  void Form_Load();
  // sayUnsaved false: a place the settings file cannot keep goes without a
  // word (the window is being destroyed).
  void Form_Unload(bool sayUnsaved = true);
  void Form_Resize();
  void HScroll1_Change(int value);
  void VScroll1_Change(int value);

  Editor& ed_;
  SfcWindowPlace& place_;
  QMdiSubWindow* sub_ = nullptr;
  bool unloaded_ = false;
  bool syncing_ = false;     // scroll values set by the window itself
  bool monitorOn_ = false;   // between MonitorStart and MonitorStop
  int charH_ = 13;
};
