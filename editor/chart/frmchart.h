// The trend chart window of one chart slot: the plot with its time and
// value axes, the cursor and latest-sample readouts, sampling on its own
// 100 ms timer, Clear, the chart file's Open and Save, PLC Run and Stop.
#pragma once

#include <QMainWindow>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "editor/chart/chartdoc.h"
#include "editor/chart/chartplot.h"
#include "editor/chart/frmchartlist.h"

struct Editor;
class CommDispatcher;
class QAction;
class QScrollBar;
class frmChart;

class QMenu;

// The plot and the axes around it, painted from the chart's numbers.
class ChartCanvas : public QWidget {
 public:
  explicit ChartCanvas(frmChart& owner);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 public:
  // The readout boxes (fraCur, fraNow) as last painted, and their tops
  // inside the plot; the latest-sample box sits below the cursor box until
  // it is dragged.
  QRect curBox, nowBox;
  int curTop = 4;
  int nowTop = -1;

 private:
  frmChart& owner_;
  int* dragging_ = nullptr;  // the top of the box being dragged
  int dragFrom_ = 0;
};

class frmChart : public QMainWindow {
 public:
  frmChart(Editor& ed, CommDispatcher* dispatcher, int16_t slot, QWidget* parent);
  ~frmChart() override;

  ChartDoc& Doc() { return *doc_; }
  QAction* Action(const QString& name) const { return actions_.value(name); }
  // The program's printer (File > Print); without it Print says that
  // there is no printer.
  class ProgramPrinting* printing = nullptr;

  // Commands.
  void mnuStart_Click();
  // Config Range: the configuration dialog (modal), then the re-layout
  // after an edit; true when nothing was edited.
  bool mnuConfigReg_Click();
  void mnuStop_Click();
  void mnuClear_Click();
  void mnuFileOpen_Click();
  void mnuFileSave_Click();
  void mnuPlcRun_Click();
  void mnuPlcStop_Click();
  void mnuZoomIn_Click();
  void mnuZoomOut_Click();
  // View items: ten divisions of units around the cursor; 0 the whole store.
  void mnuZoom_Click(int32_t units);
  void mnuRedraw_Click();
  void mnuList_Click();
  void mnuPrint_Click();
  // One tick of the sampling timer.
  void Timer1_Timer();
  // The close question (2 keeps the window, -1 closes after the next tick).
  void Form_QueryUnload(int16_t& cancel);
  // Lays the axes out and redraws the whole plot.
  void LayoutAndRedraw();

  // The plot's image (Picture1) and what the last layout computed.
  const QImage& Picture1() const { return picture_; }
  const ChartAxes& Axes() const { return axes_; }
  QString CursorText() const { return cursorText_; }
  QString LatestText() const { return latestText_; }
  QRect PlotRect() const;

  QTimer Timer1;
  QScrollBar* HScroll1 = nullptr;
  ChartCanvas* canvas = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void BuildMenus();
  // The title, menus and commands from the tables (at load and on a language switch).
  void ApplyTexts();
  QAction* AddAction(QMenu* menu, const QString& name, std::function<void()> run);
  void SetEnabled(const QString& name, bool on);
  void SamplingEnded();
  void DrawNewSample(int32_t index);
  void FileCaption(const QString& path);
  void SyncScrollBar();
  void ApplyViewChange();
  void TimeBaseApplied();
  friend class ChartCanvas;

  Editor& ed_;
  CommDispatcher* disp_;
  std::unique_ptr<ChartDoc> doc_;
  QMap<QString, QAction*> actions_;
  QMenu* mnuFile_ = nullptr;
  QMenu* mnuRough_ = nullptr;
  QString captionFile_;  // the chart file's name once opened or saved
  QImage picture_;
  ChartAxes axes_;
  ChartScales scales_;
  QString cursorText_;
  QString latestText_;
  bool blnRedrawBusy_ = false;
  bool blnScrollSync_ = false;
  QMenu* mnuPopMenu_ = nullptr;
  QPointer<frmChartMsfg3> list_;
};
