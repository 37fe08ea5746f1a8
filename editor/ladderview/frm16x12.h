// The ladder child window frm16x12: the grid picture with one painted
// widget per pane over the view model of ed.view, the two vertical scroll
// bars, the horizontal scroll bar, the splitter bars, the page tab strip and
// the progress bar. The window follows the model: every procedure of the
// ladder view (ladderview.h) writes the model, and the window repaints and
// places its own controls from it.
//
// Created with the main window's QMdiArea as parent, the window adds itself
// to the area in a subwindow of its own; with any other parent (or none) it
// is an ordinary widget.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "editor/ladderview/ladderpainter.h"
#include "editor/ladderview/viewmouse.h"

class QFrame;
class QMdiSubWindow;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTimer;
class QToolButton;
struct Editor;
class frm16x12;

// One pane of the grid picture: paints the rows of its band.
class LadderPane : public QWidget {
 public:
  LadderPane(frm16x12& form, QWidget* parent);
  // The band of the grid picture this pane shows (grid-picture pixels).
  QRect band;
  // Grid-picture y where the rows end: below it (the page tabs' place) only
  // the background is drawn.
  int rowsEnd = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  frm16x12& form_;
};

class frm16x12 : public QWidget {
  Q_OBJECT
 public:
  explicit frm16x12(Editor& ed, QWidget* parent = nullptr);
  ~frm16x12() override;

  Editor& ed() { return ed_; }
  const LadderFonts& fonts() const { return fonts_; }
  LadderPainter& painter() { return painter_; }

  // The key entry point of the window (key code as the platform's virtual
  // keys, shift state 1 Shift, 2 Ctrl, 4 Alt).
  void Form_KeyDown(int16_t keyCode, int16_t shift);

  // The window's caption and the transfer progress bar (0..100).
  void SetCaption(const QString& caption);
  void ShowProgress(bool visible, int16_t value);

  // Places the window's controls and repaints from the model now.
  void SyncFromModel();

  // The page tabs (frm16x12_pages.cpp): rebuilt from the label rows, the
  // commands of the Page popup menu and of the main window's bookmark
  // items, and the width of a text in the tab strip's font.
  void PageUpdateName();
  void mnuPageAdd_Click();
  void mnuPageRemove_Click();
  void mnuPageRename_Click();
  void mnuPageDelCmt_Click();
  void PageRemoveY(int16_t row);
  int TabTextWidth(const QString& text) const;
  // Asks for a label (text 1261 in a box titled 1260); nullopt when
  // cancelled. The default shows an input box.
  std::function<std::optional<QString>(const QString& defaultText)> askLabel;
  // A pointer event of a pane or of the window's background at a position
  // of the grid picture (pixels): mouse marking, drag and drop, clicks.
  void PictureMouseEvent(QMouseEvent* event, const QPoint& picturePos);

  QWidget* Picture1;
  LadderPane* pane1;
  LadderPane* pane2;
  QScrollBar* VScroll1;
  QScrollBar* VScroll2;
  QScrollBar* HScroll1;
  QPushButton* CB1;
  QFrame* pbSplit1;
  QFrame* pbSplit2;
  QTabBar* SSTab1;
  QToolButton* cmdPageL;
  QToolButton* cmdPageH;
  QProgressBar* ProgressBar1;
  QTimer* Timer1;  // auto-scroll while marking (50 ms)
  QTimer* Timer2;  // one redraw per 100 ms while a thumb is dragged

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The window's background (outside the panes) takes the mouse as well.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // A language switch: the lone page tab in the new language.
  void changeEvent(QEvent* event) override;

 private:
  QWidget* Frame();
  void ConnectPageTabs();
  void SyncPageTabs();
  bool PageTabEvent(QEvent* event);
  void TabClick();
  std::function<int(const QString&)> TabWidths();
  void ScheduleSync();
  bool MeasureControls();
  void ApplyFonts();
  void RecordFrameGeometry();
  void OnVScroll1Value(int value);
  void OnVScroll2Value(int value);
  void OnHScroll1Value(int value);

  Editor& ed_;
  QMdiSubWindow* sub_ = nullptr;
  LadderFonts fonts_;
  LadderPainter painter_;
  bool syncing_ = false;
  bool syncPending_ = false;
  bool unloaded_ = false;
  // The control that a pressed button holds (mouse marking).
  LadderMouseRouter mouse_;
  // True when a position of the window lies on its background (Picture1 or
  // the window itself) rather than on a bar, button or tab strip.
  bool OnBackground(const QPoint& pos) const;
};
