/*
 * Lists a chart's samples in a grid and offers a small palette dialog for picking a colour. The
 * list window sizes the grid for the stored samples, then fills it from a timer in short slices so
 * that the program stays responsive during a long list. lngNextRow_ carries the position from
 * slice to slice and on into a Refresh, which continues the filling. The palette dialog writes the
 * clicked colour straight into its caller's variable.
 */
#include "editor/chart/frmchartlist.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/chart/chartdoc.h"
#include "editor/chart/chartlist.h"
#include "editor/chart/chartplot.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "platform/clock.h"

namespace {
// The clock is read once per 100 rows, so a slice can overrun its time by up to that many rows.
constexpr int kRowsBetweenClockReads = 100;
constexpr double kSliceSeconds = 0.1;
}  // namespace

frmChartMsfg3::frmChartMsfg3(ChartDoc& chart, QWidget* parent)
    : QMainWindow(parent, Qt::Window), chart_(chart) {
  setObjectName(QStringLiteral("frmChartMsfg3"));
  setWindowTitle(GetResText(kTextList) + QLatin1Char(' ') + QString::number(chart.intChartSlot + 1));
  // Whole-number division: 166 by 100 pixels.
  setMinimumSize(2500 / 15, 1500 / 15);
  MSHFlexGrid1 = new QTableWidget(this);
  MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
  MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSHFlexGrid1->verticalHeader()->hide();
  MSHFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  setCentralWidget(MSHFlexGrid1);
  // A child of the grid, so this progress field floats over the grid's top left corner until the
  // filling ends.
  txtIdx = new QLineEdit(MSHFlexGrid1);
  txtIdx->setReadOnly(true);
  txtIdx->setGeometry(0, 0, 60, 20);
  mnuEdit_ = new QMenu(this);
  const auto add = [this](const char* name, const QString& caption, void (frmChartMsfg3::*run)()) {
    QAction* a = mnuEdit_->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
  };
  add("mnuEditSelectAll", GetResText(kTextChartSelectAll), &frmChartMsfg3::mnuEditSelectAll_Click);
  add("mnuEditCopy", GetResText(kTextCopyClipboard), &frmChartMsfg3::mnuEditCopy_Click);
  mnuEdit_->addSeparator();
  add("mnuRefresh", GetResText(kTextRefresh), &frmChartMsfg3::mnuRefresh_Click);
  connect(MSHFlexGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuEdit_->popup(MSHFlexGrid1->viewport()->mapToGlobal(at)); });
  // The channels are chosen once, here. Refresh keeps this set, and the rows, the headings and the
  // copied text all use it.
  channels_ = ChartListChannels(chart_);
  // One column more than there are channels: column 0 comes before them and is left out by Select
  // All.
  MSHFlexGrid1->setColumnCount(static_cast<int>(channels_.size()) + 1);
  FillListHeader();
  lngNextRow_ = 0;
  Timer1.setInterval(10);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  Timer1.start();
  txtIdx->show();
  ApplyUiFont(chart_.ed, this);
  // As wide as all its columns and the scroll bar: no column is cut.
  int width = 2 * MSHFlexGrid1->frameWidth() + MSHFlexGrid1->verticalScrollBar()->sizeHint().width() + 2;
  for (int c = 0; c < MSHFlexGrid1->columnCount(); ++c) width += MSHFlexGrid1->columnWidth(c);
  resize(std::max(200, width), 360);
}

// A changed row count keeps the cells of the rows that remain, so a Refresh doesn't lose what is
// already filled. A negative idx gives an empty grid.
void frmChartMsfg3::FillListHeader() {
  setCursor(Qt::WaitCursor);
  MSHFlexGrid1->setRowCount(std::max(chart_.idx, 0));
  MSHFlexGrid1->setHorizontalHeaderLabels(ChartListHead(chart_, channels_));
  unsetCursor();
}

// Writes rows until the samples or the slice run out. Returning early leaves the timer running,
// and the next tick resumes at lngNextRow_; reaching the end stops it and hides the progress
// field.
void frmChartMsfg3::Timer1_Timer() {
  const double deadline = TimerDeadline(kSliceSeconds);
  // The time of the next row, counted from one period: with a period of 0.5 and lngNextRow_ at 9
  // it shows 5.
  txtIdx->setText(ChartNumber(static_cast<double>(chart_.sngTimeUnit) * (lngNextRow_ + 1)));
  int written = 0;
  // Both limits are needed: idx can move while the list fills, but the grid has just the rows of
  // the last FillListHeader.
  while (lngNextRow_ < chart_.idx && lngNextRow_ < MSHFlexGrid1->rowCount()) {
    const QStringList cells = ChartListGridRow(chart_, channels_, lngNextRow_);
    for (int col = 0; col < cells.size() && col < MSHFlexGrid1->columnCount(); ++col) {
      auto* item = new QTableWidgetItem(cells[col]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The grid takes ownership of the item and deletes the one it replaces.
      MSHFlexGrid1->setItem(lngNextRow_, col, item);
    }
    ++lngNextRow_;
    if (++written % kRowsBetweenClockReads == 0 && clk::Current().Seconds() > deadline) return;
  }
  Timer1.stop();
  txtIdx->hide();
}

// Doesn't reset lngNextRow_: the filling goes on from the first row not yet written instead of
// starting at the top.
void frmChartMsfg3::mnuRefresh_Click() {
  FillListHeader();
  MSHFlexGrid1->scrollToBottom();
  txtIdx->show();
  Timer1.start();
}

// Selects from column 1 on, which takes at least one row and two columns. NoUpdate moves the
// current cell without disturbing the selection just made.
void frmChartMsfg3::mnuEditSelectAll_Click() {
  MSHFlexGrid1->clearSelection();
  if (MSHFlexGrid1->rowCount() == 0 || MSHFlexGrid1->columnCount() < 2) return;
  MSHFlexGrid1->setRangeSelected(
      QTableWidgetSelectionRange(0, 1, MSHFlexGrid1->rowCount() - 1, MSHFlexGrid1->columnCount() - 1), true);
  MSHFlexGrid1->setCurrentCell(0, 1, QItemSelectionModel::NoUpdate);
}

// Copies the first selected range and ignores further ones. Without a selection it copies the
// current cell, and with no current cell (-1) the clipboard is left as it is.
void frmChartMsfg3::mnuEditCopy_Click() {
  setCursor(Qt::WaitCursor);
  int r1 = MSHFlexGrid1->currentRow(), r2 = r1, c1 = MSHFlexGrid1->currentColumn(), c2 = c1;
  const QList<QTableWidgetSelectionRange> ranges = MSHFlexGrid1->selectedRanges();
  if (!ranges.isEmpty()) {
    r1 = ranges[0].topRow();
    r2 = ranges[0].bottomRow();
    c1 = ranges[0].leftColumn();
    c2 = ranges[0].rightColumn();
  }
  if (r1 >= 0 && c1 >= 0)
    QApplication::clipboard()->setText(ChartListCopyText(chart_, channels_, r1, r2, c1, c2));
  unsetCursor();
}

const std::array<int32_t, 36>& ChartPalette() {
  static const std::array<int32_t, 36> kPalette{
      0x808080, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x606060,
      0xE0E0E0, 0x0000C0, 0xC00000, 0x00C000, 0x00C0C0, 0xC000C0, 0xC0C000, 0x303030, 0xC0C0C0,
      0x000080, 0x800000, 0x008000, 0x008080, 0x800080, 0x808000, 0x000000, 0xA0A0A0, 0x000040,
      0x400000, 0x004000, 0x004040, 0x400040, 0x404000, 0x0080FF, 0x0060C0, 0x004080, 0x002040};
  return kPalette;
}

// colour_ refers to the caller's variable, which must therefore outlive the dialog.
frmChartColor2::frmChartColor2(int32_t& colour, QWidget* parent) : QDialog(parent), colour_(colour) {
  setObjectName(QStringLiteral("frmChartColor2"));
  setModal(true);
  setWindowTitle(GetResText(kTextConfigColor));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox(GetResText(kTextColor), this);
  auto* grid = new QGridLayout(frame);
  for (int i = 0; i < 36; ++i) {
    // The first 32 swatches fill four rows of eight, the last four a ninth column: i = 10 goes to
    // row 1, column 2, and i = 33 to row 1, column 8.
    const int column = i < 32 ? i % 8 : 8;
    const int row = i < 32 ? i / 8 : i - 32;
    const int32_t c = ChartPalette()[size_t(i)];
    auto* b = new QPushButton(frame);
    b->setFixedSize(16, 16);
    b->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); border: 1px solid black;")
                         .arg(c & 0xFF)
                         .arg((c >> 8) & 0xFF)
                         .arg((c >> 16) & 0xFF));
    connect(b, &QPushButton::clicked, this, [this, c] {
      colour_ = c;
      accept();
    });
    grid->addWidget(b, row, column);
    lbl_Palette[size_t(i)] = b;
  }
  layout->addWidget(frame);
}
