/*
 * Shows monitored devices as lamps, groups or values in movable frames inside one tool window.
 * Load sets the fonts, window rectangle and cell height, then prepares each frame and opens the
 * ones chosen at setup, while Unload saves the layout and deletes the frames. Each frame pairs its
 * widgets with a record in ed_.monitor.list that keeps position, size, view and visible rows in
 * twips and counts, and the widgets follow that record. The monitor cycle calls MarkNeedToComm to
 * request the rows in view and RefreshFromImage to paint what was read. Scrolling, closing,
 * resizing and view changes therefore end in UpdateNeedToComm.
 */
#include "editor/monitor/frmmonitor_listall.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/ladderview/ladderpainter.h"
#include "editor/ladderview/roles.h"
#include "editor/files/projectstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/roles.h"
#include "editor/comm/plcimage.h"
#include "editor/monitor/frmmonitor_addcomp.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/valuetext.h"

namespace {

// Places inside a frame (twips).
constexpr int32_t kGridLeft = 120;
// The first chooser row ends at 330 + 300 = 630 twips, which leaves 30 twips, two pixels, before
// the second row at 660. Value frames hide that second row and start their grid in its place.
constexpr int32_t kChooserRowTop = 330;
constexpr int32_t kViewChooserTop = 660;
constexpr int32_t kChooserHeight = 300;
constexpr int32_t kCaptionHeight = 255;
constexpr int32_t kGripSize = 180;
constexpr int32_t kGroupHeaderHeight = 225;
constexpr int32_t kMinSizingHeight = 1000;
// Height assumed for the set dialog when OpenSetDialog decides whether it fits below the cell. The
// dialog itself is not measured.
constexpr int32_t kSetDialogHeight = 2175;

// One pixel counts as 15 twips and the division drops the remainder, so 100 twips become 6 pixels
// and come back as 90. Exact twips therefore have to stay in the records and not be read back from
// widgets.
int Px(int32_t twips) { return twips / 15; }
int32_t Tw(int px) { return px * 15; }

// The view icons (lamp, group, value).
QPixmap ViewIcon(int view) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(Qt::black);
  if (view == kViewLamp) {
    g.setBrush(QColor(0, 255, 0));
    g.drawEllipse(2, 2, 11, 11);
  } else if (view == kViewGroup) {
    for (int k = 0; k < 3; ++k) {
      g.setBrush(k == 1 ? QColor(0, 128, 0) : QColor(0, 255, 0));
      g.drawRect(1 + 5 * k, 5, 4, 6);
    }
  } else {
    QFont f = g.font();
    f.setPixelSize(9);
    g.setFont(f);
    g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("12"));
  }
  return p;
}

// Creates a missing item on first use, so callers can write to a cell straight after
// clearContents. The grid owns the item after setItem, and the flags leave out editing.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int col) {
  QTableWidgetItem* it = grid->item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, col, it);
  }
  return it;
}

// Writes only when the text differs, because the refresh runs again and again and an unchanged
// cell should not cause a repaint.
void SetCellText(QTableWidget* grid, int row, int col, const QString& text) {
  QTableWidgetItem* it = Cell(grid, row, col);
  if (it->text() != text) it->setText(text);
}

}  // namespace

// --- One frame's controls ---

ListFrame::ListFrame(int i, QWidget* parent) : QFrame(parent), index(i) {
  setObjectName(QStringLiteral("Frame1_%1").arg(i));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  lblText = new QLabel(this);
  lblText->setObjectName(QStringLiteral("lblText"));
  lblText->setAutoFillBackground(true);
  imgIcon = new QLabel(this);
  imgIcon->setObjectName(QStringLiteral("imgIcon"));
  cbViewType = new QComboBox(this);
  cbViewType->setObjectName(QStringLiteral("cbViewType"));
  // The empty entries are placeholders that ApplyTexts fills by index, so both choosers need their
  // entries before that call. The index is the view number minus one, which is why the value entry
  // comes last and exists only from frame 8 on.
  cbViewType->addItems({QString(), QString()});
  if (i >= 8) cbViewType->addItem(QString());
  cbName = new QComboBox(this);
  cbName->setObjectName(QStringLiteral("cbName"));
  cbName->addItems({QString(), QString()});
  ApplyTexts();
  cbNumSys = new QComboBox(this);
  cbNumSys->setObjectName(QStringLiteral("cbNumSys"));
  // cbNumSys_Click compares these exact texts, so they stay untranslated and must change together
  // with that handler.
  cbNumSys->addItems({QStringLiteral("10"), QStringLiteral("16")});
  if (i == 11) cbNumSys->addItem(QStringLiteral("2"));
  if (i == 14) cbNumSys->addItem(QStringLiteral("Real 2"));
  cmdClose = new QToolButton(this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setText(QStringLiteral("x"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setCursor(Qt::SizeVerCursor);
  Image1->setText(QStringLiteral("\u25e2"));
  MSFlexGrid1 = new QTableWidget(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(0);
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->setColumnCount(15);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->move(Px(-500), 0);

  // Places that do not depend on the view.
  lblText->setGeometry(Px(60), Px(60), 10, Px(kCaptionHeight));
  imgIcon->setGeometry(Px(60), Px(kChooserRowTop), 16, 16);
  // The choosers as wide as their longest entry; the number system's
  // chooser follows the name chooser.
  const int nameWidth = std::max({Px(720), cbName->sizeHint().width(), cbViewType->sizeHint().width()});
  cbName->setGeometry(Px(360), Px(kChooserRowTop), nameWidth, Px(kChooserHeight));
  // QRect::right() is the last pixel inside the rectangle, so the 1 gives the first free pixel
  // before the 60 twips gap is added.
  cbNumSys->setGeometry(cbName->geometry().right() + 1 + Px(60), Px(kChooserRowTop),
                        std::max(Px(i == 14 ? 900 : 600), cbNumSys->sizeHint().width()), Px(kChooserHeight));
  cbViewType->setGeometry(Px(360), Px(kViewChooserTop), nameWidth, Px(kChooserHeight));
  cmdClose->resize(Px(kCaptionHeight), Px(kCaptionHeight));
  Image1->resize(Px(kGripSize), Px(kGripSize));
}

void ListFrame::ApplyTexts() {
  // The choosers keep their choice; only the words change.
  const int views[] = {kTextLampView, kTextGroup, kTextValueView};
  // The loop stops at the chooser's own count, so frames 1 to 7 take the first two words and leave
  // out the value view.
  for (int k = 0; k < cbViewType->count(); ++k) cbViewType->setItemText(k, GetResText(views[k]));
  cbName->setItemText(0, GetResText(kTextNum));
  cbName->setItemText(1, GetResText(kTextNameItem));
}

// --- The window ---

frmMonitor_ListAll2::frmMonitor_ListAll2(Editor& ed, MonitorViewHub& hub, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), ed_(ed), hub_(hub), main_(mainWindow) {
  setObjectName(QStringLiteral("frmMonitor_ListAll2"));
  // No close button: the window closes with the end of monitoring.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  // Registration lasts as long as the object, not as long as the window is loaded, so the methods
  // the hub may call test loaded_ themselves.
  hub_.Register(MonitorViewHub::Kind::List, this);
}

frmMonitor_ListAll2::~frmMonitor_ListAll2() {
  // Passing false still saves the layout but keeps a failed save from raising a message during
  // destruction.
  if (loaded_) Unload(false);
  hub_.Unregister(this);
}

// Window positions are stored relative to this area. Without a main window it is null, and callers
// then use a zero origin and a default size or limit.
const QWidget* frmMonitor_ListAll2::ClientArea() const {
  if (!main_) return nullptr;
  if (const QMdiArea* mdi = main_->findChild<QMdiArea*>()) return mdi->viewport();
  return main_;
}

// Valid indexes start at 1, so slot 0 stays empty and an active frame of 0 means none. The result
// is also null for a valid index before Load and after Unload.
ListFrame* frmMonitor_ListAll2::Frame(int i) const {
  return i >= 1 && i <= kListFrames ? frames_[size_t(i)] : nullptr;
}

// Created on first use and then kept. It holds the context menus as well as the add dialog, so a
// right click may be what creates it.
frmMonitor_AddComp& frmMonitor_ListAll2::AddComp() {
  if (!addComp_) addComp_ = new frmMonitor_AddComp(ed_, *this);
  return *addComp_;
}

// Reads the record and not the widget, so repeated arranging does not pile up rounding losses.
TwipsRect frmMonitor_ListAll2::FrameRect(int i) const {
  // The record holds the rectangle in twips; the frame shows it in pixels.
  if (!Frame(i)) return {};
  const typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  return TwipsRect{rec.lngLeft, rec.lngTop, rec.lngWidth, rec.lngHeight};
}

void frmMonitor_ListAll2::Load() {
  MonitorState& m = ed_.monitor;
  // While this flag is set, Grid_Scroll, cbViewType_Click and the window state part of changeEvent
  // do nothing, so setting up controls does not count as user action.
  blnBusy_ = true;
  loaded_ = true;
  m.blnListAllLoaded = true;
  intActiveFrame_ = 0;
  m.list.intLayoutWraps = 0;
  if (const QScreen* s = screen()) SetListFrameRows(ed_, s->size().height());
  QFont font(ed_.start.strUiFontName.isEmpty() ? QApplication::font().family() : ed_.start.strUiFontName, 9);
  setFont(font);
  ApplyTexts();
  const QWidget* area = ClientArea();
  const QSize client = area ? area->size() : QSize(800, 600);
  const TwipsRect win = LoadListLayout(ed_, Tw(client.width()), Tw(client.height()));
  // Placed across the lower half of the client area the first time: a ladder
  // window as wide as that makes room for it.
  MonitorHost* host = ed_.roles.monitorHost;
  if (ed_.monitor.list.lngWinWidth == 0 && host && host->LadderWidthTwips() >= win.width)
    host->SetLadderWidthTwips(win.width - 400);
  const QPoint origin = area ? area->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
  // The window is top level, so the stored position is shifted by the client area's global origin.
  // Unload subtracts the same origin. The lower limits of 200 by 150 pixels keep a tiny stored
  // size usable.
  setGeometry(origin.x() + Px(win.left), origin.y() + Px(win.top), std::max(Px(win.width), 200),
              std::max(Px(win.height), 150));
  // Taken from the font set above, so it has to follow setFont and come before InitFrame. A font
  // 17 pixels high gives 19 pixels, or 285 twips.
  lngCellHeight_ = Tw(fontMetrics().height() + 2);
  for (int i = 1; i <= kListFrames; ++i) InitFrame(i);
  ShowSetupFrames();
  // Cleared only now, because RebuildFrame and ShowFrameAs read it while the frames open, to reset
  // the row counts and to arrange the frames instead of using stored positions.
  m.blnMonListReset = false;
  intLastWindowState_ = windowState();
  UpdateNeedToComm(ed_);
  blnBusy_ = false;
}

// Builds a frame's controls once and connects them, then resets its record and grid. The frame
// stays hidden until RebuildFrame fills and shows it.
void frmMonitor_ListAll2::InitFrame(int i) {
  typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  ListFrame*& f = frames_[size_t(i)];
  if (!f || !rec.blnLoaded) {
    rec.blnLoaded = true;
    if (!f) {
      f = new ListFrame(i, this);
      f->hide();
      QFont mono(ed_.start.strMonoFontName.isEmpty() ? font().family() : ed_.start.strMonoFontName, 9);
      f->MSFlexGrid1->setFont(mono);
      // Mouse events of a table arrive at its viewport but focus events at the table itself, so
      // both are watched. The label and grip are watched because dragging and sizing start on
      // them.
      for (QObject* o : {static_cast<QObject*>(f), static_cast<QObject*>(f->lblText), static_cast<QObject*>(f->Image1),
                         static_cast<QObject*>(f->MSFlexGrid1->viewport()), static_cast<QObject*>(f->MSFlexGrid1),
                         static_cast<QObject*>(f->cbViewType), static_cast<QObject*>(f->cbName),
                         static_cast<QObject*>(f->cbNumSys)})
        o->installEventFilter(this);
      connect(f->cmdClose, &QToolButton::clicked, this, [this, i] { cmdClose_Click(i); });
      // QComboBox::activated fires only on a user's choice. Code that calls setCurrentIndex must
      // therefore call the handler itself, as MonAdd does.
      connect(f->cbViewType, &QComboBox::activated, this, [this, i] { cbViewType_Click(i); });
      connect(f->cbName, &QComboBox::activated, this, [this, i] { cbName_Click(i); });
      connect(f->cbNumSys, &QComboBox::activated, this, [this, i] { cbNumSys_Click(i); });
      connect(f->MSFlexGrid1, &QTableWidget::cellClicked, this, [this, i](int r, int c) { Grid_Click(i, r, c); });
      connect(f->MSFlexGrid1, &QTableWidget::cellDoubleClicked, this,
              [this, i](int r, int c) { Grid_DblClick(i, r, c); });
      connect(f->MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, i] { Grid_Scroll(i); });
    }
    f->cbName->setCurrentIndex(0);
    f->cbNumSys->setCurrentIndex(0);
  }
  InitFrameRecord(ed_, i, ScaleHeight());
  f->lblText->setText(FrameCaption(i));
  // The extra 15 twips add one pixel to the text height, so a cell height of 285 gives rows of 20
  // pixels.
  f->MSFlexGrid1->verticalHeader()->setDefaultSectionSize(Px(lngCellHeight_ + 15));
  f->MSFlexGrid1->setRowCount(rec.intRowCount);
  f->MSFlexGrid1->horizontalHeader()->hide();
  f->hide();
}

void frmMonitor_ListAll2::ShowSetupFrames() {
  const MonitorState& m = ed_.monitor;
  for (int i = 1; i <= 7; ++i)
    if (m.blnMonGroup[size_t(i - 1)]) ShowFrameAs(i, kViewGroup);
  // Runs after the group pass, so a class that has both flags set ends up in the lamp view.
  for (int i = 1; i <= 7; ++i)
    if (m.blnMonSingle[size_t(i - 1)]) ShowFrameAs(i, kViewLamp);
  // Value requests: T, C below 200, C from 200, D, special D, D pairs,
  // special D pairs.
  static const int kValueFrames[7] = {8, 9, 12, 11, 10, 14, 13};
  // The outer loop goes by frame number and not by request order, so frames are arranged and
  // stacked from 8 to 14. For example, request 2 opens frame 12 only after frames 8 to 11 had
  // their turn.
  for (int frame : {8, 9, 10, 11, 12, 13, 14})
    for (int k = 0; k < 7; ++k)
      if (kValueFrames[k] == frame && m.blnMonValue[size_t(k)]) ShowFrameAs(frame, kViewValue);
}

// Sets the view in both chooser and record before rebuilding, since RebuildFrame reads the record.
// The frame is positioned afterwards because arranging needs the size that the rebuild has just
// stored.
void frmMonitor_ListAll2::ShowFrameAs(int i, int view) {
  typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  ListFrame* f = Frame(i);
  f->cbViewType->setCurrentIndex(view - 1);
  rec.intView = static_cast<int16_t>(view);
  RebuildFrame(i);
  if (ed_.monitor.blnMonListReset) {
    TwipsRect r = FrameRect(i);
    int32_t widen = 0;
    ArrangeOneFrame(ed_.monitor.list, r, ScaleWidth(), ScaleHeight(), windowState() == Qt::WindowNoState, widen);
    // The value is the window's new total width in twips, not an increase, and zero means that the
    // width stays.
    if (widen > 0) resize(Px(widen), height());
    MoveFrame(i, r.left, r.top);
  } else {
    MoveFrame(i, rec.lngLeft, rec.lngTop);
  }
}

// The record keeps the exact twips while the widget gets whole pixels. Moves that should survive a
// reload have to go through here, because Unload saves from the records.
void frmMonitor_ListAll2::MoveFrame(int i, int32_t left, int32_t top) {
  if (ListFrame* f = Frame(i)) f->move(Px(left), Px(top));
  typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  rec.lngLeft = left;
  rec.lngTop = top;
}

// A width of zero hides the column. The twips are kept in colWidth because FrameGridWidth adds
// them up, so widths should not be set on the grid directly.
void frmMonitor_ListAll2::SetColumn(int i, int col, int32_t twips) {
  ListFrame* f = Frame(i);
  f->colWidth[size_t(col)] = twips;
  f->MSFlexGrid1->setColumnHidden(col, twips == 0);
  if (twips > 0) f->MSFlexGrid1->setColumnWidth(col, Px(twips));
}

int32_t frmMonitor_ListAll2::FrameGridWidth(int i) const {
  const ListFrame* f = Frame(i);
  const typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  int32_t sum = 0;
  for (int c = 0; c < f->MSFlexGrid1->columnCount() && c < 15; ++c) sum += f->colWidth[size_t(c)];
  // The larger addition leaves room for the vertical scroll bar when some rows are out of view. A
  // lamp frame showing names has 915 + 210 = 1125 twips, which gives 1485 with the bar and 1235
  // without.
  return sum + (rec.intVisibleRows < rec.intRowCount ? 360 : 110);
}

void frmMonitor_ListAll2::FitFrameWidth(int i) {
  ListFrame* f = Frame(i);
  const int32_t gridWidth = FrameGridWidth(i);
  // Wide enough for the grid and for the choosers above it, so that the
  // close button never covers the caption.
  const int choosersRight = std::max(f->cbNumSys->geometry().right(), f->cbViewType->geometry().right()) + 1;
  // Hidden choosers keep their geometry, so both count in each view. If they end at pixel 116, the
  // result is (116 + 4) * 15 + 15 * 17 = 2055 twips, which wins over a grid of 1485 + 245 = 1730.
  const int32_t frameWidth = std::max(gridWidth + 245, (choosersRight + Px(60)) * 15 + 15 * f->cmdClose->width());
  f->MSFlexGrid1->resize(Px(gridWidth), f->MSFlexGrid1->height());
  f->resize(Px(frameWidth), f->height());
  ed_.monitor.list.udtFrames[size_t(i)].lngWidth = frameWidth;
  f->lblText->resize(Px(frameWidth - 120), f->lblText->height());
  f->cmdClose->move(f->width() - f->cmdClose->width() - Px(60), Px(60));
  f->Image1->move(f->width() - f->Image1->width(), f->height() - f->Image1->height());
  if (!f->rows.empty()) f->MSFlexGrid1->scrollToTop();
}

// Sets the height from a number of grid rows, where the caller counts a visible header as one more
// row, and then fits the width. Column widths must be set before, as the grid width is their sum.
void frmMonitor_ListAll2::SizeFrame(int i, int gridRows, int32_t extraHeight) {
  ListFrame* f = Frame(i);
  typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  const int32_t gridHeight = GridHeightFor(gridRows, lngCellHeight_);
  // Changing the grid's size can move its scroll bar, and without the flag Grid_Scroll would
  // activate the frame and request rows halfway through the change.
  blnBusy_ = true;
  f->MSFlexGrid1->setGeometry(Px(kGridLeft), Px(f->gridTop), Px(FrameGridWidth(i)), Px(gridHeight));
  blnBusy_ = false;
  const int32_t frameHeight = gridHeight + f->gridTop + extraHeight;
  f->resize(f->width(), Px(frameHeight));
  rec.lngHeight = frameHeight;
  FitFrameWidth(i);
}

void frmMonitor_ListAll2::FillGrid(int i) {
  ListFrame* f = Frame(i);
  QTableWidget* g = f->MSFlexGrid1;
  // Grid row r always stands for f->rows[r], and the click, refresh and dialog code rely on that,
  // so the grid must not be sorted or filled separately.
  f->rows = FillFrameRows(ed_, i);
  // This also empties hidden column 4, where the refresh keeps the last state painted. The next
  // refresh then sees a difference and colours the new cells.
  g->clearContents();
  g->setRowCount(int(f->rows.size()));
  for (int r = 0; r < int(f->rows.size()); ++r) {
    const FrameRow& row = f->rows[size_t(r)];
    // Frame 12 counts from 200, so number 235 is written as 35. RebuildFrame hides this column,
    // and device numbers are taken from f->rows instead.
    SetCellText(g, r, 0, QString::number(i == 12 ? row.number - 200 : row.number));
    SetCellText(g, r, 2, row.name);
    Cell(g, r, 2)->setTextAlignment(Qt::AlignCenter);
    SetCellText(g, r, 3, row.nickname);
  }
}

// Refills a frame and lays it out for the view in its record: rows first, then columns, then size.
// It also marks the frame as shown, so a caller that needs to know whether it was hidden must look
// beforehand.
void frmMonitor_ListAll2::RebuildFrame(int i) {
  MonitorState& m = ed_.monitor;
  typMonFrame& rec = m.list.udtFrames[size_t(i)];
  ListFrame* f = Frame(i);
  QTableWidget* g = f->MSFlexGrid1;
  rec.blnShown = true;
  FillGrid(i);
  // The recalculation flag works once, for the next frame rebuilt, so it is to be set directly
  // before the call. Otherwise the row count chosen with the grip is kept.
  if (m.blnMonListReset || m.list.blnRecalcRows) {
    m.list.blnRecalcRows = false;
    ResetRowsShown(ed_, i);
  }
  // Keeps the visible rows within the rows that exist, which is also what FrameGridWidth compares
  // to decide on scroll bar space.
  rec.intVisibleRows = std::min(rec.intVisibleRows, rec.intRowCount);
  for (int c : {0, 1, 4}) SetColumn(i, c, 0);
  const bool byNumber = f->cbName->currentIndex() == 0;
  SetColumn(i, 2, byNumber ? 915 : 0);
  SetColumn(i, 3, byNumber ? 0 : 1515);
  int h = rec.intVisibleRows;
  f->imgIcon->setPixmap(ViewIcon(rec.intView));
  if (rec.intView == kViewValue) {
    f->cbNumSys->show();
    f->cbViewType->hide();
    f->gridTop = kViewChooserTop;
    for (int c = 6; c < 15; ++c) SetColumn(i, c, 0);
    const bool binary = i == 11 && rec.lngNumSys == 2;
    SetColumn(i, 5, i >= 12 ? 1380 : (binary ? 1830 : 800));
    g->horizontalHeader()->hide();
  } else {
    f->cbNumSys->hide();
    f->cbViewType->show();
    f->gridTop = kViewChooserTop + kChooserHeight + 60;
    const int step = FrameStep(i, rec.intView);
    // Exclusive end of the state columns. With a step of 8 the group view uses columns 5 to 12,
    // while the lamp view uses only column 5. There are 15 columns, so a step above 10 would not
    // fit.
    const int last = rec.intView == kViewGroup ? 5 + step : 6;
    for (int c = 5; c < 15; ++c) SetColumn(i, c, c < last ? 210 : 0);
    if (rec.intView == kViewGroup) {
      QStringList header;
      for (int c = 0; c < 15; ++c) header << (c >= 5 && c < 5 + step ? QString::number(c - 5) : QString());
      g->setHorizontalHeaderLabels(header);
      g->horizontalHeader()->setFixedHeight(Px(kGroupHeaderHeight));
      g->horizontalHeader()->show();
      PaintGroupCells(i);
      // The header with the offsets takes up space inside the grid, so it counts as one more row
      // for the height.
      h = rec.intVisibleRows + 1;
    } else {
      g->horizontalHeader()->hide();
    }
  }
  for (int r = 0; r < g->rowCount(); ++r) {
    Cell(g, r, 5)->setTextAlignment(rec.intView == kViewValue ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
    for (int c = 5; c < 15; ++c)
      if (rec.intView == kViewGroup) Cell(g, r, c)->setTextAlignment(Qt::AlignCenter);
  }
  SizeFrame(i, h, 125);
  f->Image1->show();
  if (g->rowCount() > 0) g->scrollToTop();
  f->show();
  f->raise();
}

// Colours only the devices that were not chosen, telling used ones from unused ones. Chosen cells
// are left to RefreshGroup, which skips the others, so these colours stay until the grid is filled
// again.
void frmMonitor_ListAll2::PaintGroupCells(int i) {
  ListFrame* f = Frame(i);
  const typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  const int step = FrameStep(i, kViewGroup);
  const auto& colours = ed_.start.lngColorValues;
  for (int r = 0; r < int(f->rows.size()); ++r) {
    const int n = f->rows[size_t(r)].number;
    for (int j = 0; j < step && n + j <= rec.intMaxNumber; ++j) {
      if (IsDeviceSelected(ed_, i, n + j)) continue;
      const int entry = IsDeviceUsed(ed_, i, n + j) ? kColorNoAssignedMonitor : kColorUnused;
      Cell(f->MSFlexGrid1, r, 5 + j)->setBackground(Colour(colours[size_t(entry)]));
    }
  }
}

std::vector<int> frmMonitor_ListAll2::VisibleRows(int i) const {
  std::vector<int> out;
  const ListFrame* f = Frame(i);
  if (!f) return out;
  const typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  // With scrolling per item, the scroll bar's value is the index of the top row. At value 5 with
  // 10 visible rows out of 12, the result is rows 5 to 11.
  const int top = std::max(0, f->MSFlexGrid1->verticalScrollBar()->value());
  for (int r = top; r < top + rec.intVisibleRows && r < int(f->rows.size()); ++r) out.push_back(r);
  return out;
}

// --- What the monitor cycle asks ---

void frmMonitor_ListAll2::MarkNeedToComm() {
  // A minimized window requests nothing, so its devices take up no reading time until it is
  // restored.
  if (!ed_.monitor.blnListAllLoaded || !loaded_ || isMinimized()) return;
  for (int i = 1; i <= kListFrames; ++i) {
    if (!ed_.monitor.list.udtFrames[size_t(i)].blnShown) continue;
    std::vector<int> numbers;
    // Converts row indexes into device numbers, since the marking works on numbers and rows need
    // not be consecutive devices.
    for (int r : VisibleRows(i)) numbers.push_back(Frame(i)->rows[size_t(r)].number);
    MarkFrameRows(ed_, i, numbers);
  }
}

// Paints from the data already read and starts no communication itself. Only rows in view are
// touched, the same ones that MarkNeedToComm requested.
void frmMonitor_ListAll2::RefreshFromImage() {
  if (!ed_.monitor.blnMonList || !loaded_) return;
  for (int i = 1; i <= kListFrames; ++i) {
    const typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
    if (!rec.blnShown) continue;
    if (rec.intView == kViewLamp) RefreshLamp(i);
    else if (rec.intView == kViewGroup) RefreshGroup(i);
    else RefreshValue(i);
  }
}

void frmMonitor_ListAll2::RefreshLamp(int i) {
  ListFrame* f = Frame(i);
  QTableWidget* g = f->MSFlexGrid1;
  const auto& colours = ed_.start.lngColorValues;
  for (int r : VisibleRows(i)) {
    const int n = f->rows[size_t(r)].number;
    const bool on = FrameBit(ed_, i, n);
    const QString state = on ? QStringLiteral("1") : QStringLiteral("0");
    // Hidden column 4 remembers the state last painted, so the background is set only when the
    // state changes or the grid was refilled.
    if (Cell(g, r, 4)->text() != state) {
      Cell(g, r, 4)->setText(state);
      Cell(g, r, 5)->setBackground(Colour(colours[on ? kColorLampOn : kColorLampOff]));
    }
    // Written on each pass, outside the comparison, because a device can become forced without its
    // state changing.
    SetCellText(g, r, 5, FrameForced(ed_, i, n) ? QStringLiteral("D") : QString());
  }
}

void frmMonitor_ListAll2::RefreshGroup(int i) {
  ListFrame* f = Frame(i);
  QTableWidget* g = f->MSFlexGrid1;
  const typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  const int step = FrameStep(i, kViewGroup);
  const auto& colours = ed_.start.lngColorValues;
  for (int r : VisibleRows(i)) {
    const int n = f->rows[size_t(r)].number;
    const QString word = QString::number(GroupRowWord(ed_, i, n));
    // One number stands for the states of the whole row, so a single comparison decides whether
    // its cells need new colours.
    if (Cell(g, r, 4)->text() != word) {
      Cell(g, r, 4)->setText(word);
      for (int j = 0; j < step && n + j <= rec.intMaxNumber; ++j)
        if (IsDeviceSelected(ed_, i, n + j))
          Cell(g, r, 5 + j)->setBackground(Colour(colours[FrameBit(ed_, i, n + j) ? kColorLampOn : kColorLampOff]));
    }
    // The limit on n + j stops a last row that is only partly filled from asking for devices
    // beyond the highest number.
    for (int j = 0; j < step && n + j <= rec.intMaxNumber; ++j)
      SetCellText(g, r, 5 + j, FrameForced(ed_, i, n + j) ? QStringLiteral("D") : QString());
  }
}

void frmMonitor_ListAll2::RefreshValue(int i) {
  ListFrame* f = Frame(i);
  for (int r : VisibleRows(i)) SetCellText(f->MSFlexGrid1, r, 5, FrameValueText(ed_, i, f->rows[size_t(r)].number));
}

void frmMonitor_ListAll2::MonitorStopped() {
  if (!ed_.monitor.blnListAllLoaded && !ed_.monitor.blnAddCompLoaded) return;
  if (addComp_) addComp_->Unload();
  if (loaded_) Unload();
}

// Takes the window down in a fixed order: back to normal size, save the layout, then delete the
// frames. The window object and the add dialog remain, and Load can build the frames again.
void frmMonitor_ListAll2::Unload(bool sayUnsaved) {
  MonitorState& m = ed_.monitor;
  hide();
  // Cleared before showNormal, so a MarkNeedToComm that arrives during the change of window state
  // returns at once.
  m.blnListAllLoaded = false;
  // The rectangle saved below must be that of the normal window, not of the minimized or maximized
  // one.
  if (isMinimized() || isMaximized()) showNormal();
  const QWidget* area = ClientArea();
  const QPoint origin = area ? area->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
  // The shown frames' rectangles are in their records already (every move
  // and resize stores them).
  const QRect g = geometry();
  QString why;
  if (!SaveListLayout(ed_, TwipsRect{Tw(g.x() - origin.x()), Tw(g.y() - origin.y()), Tw(g.width()), Tw(g.height())},
                      &why) &&
      sayUnsaved)
    SayUnsavedSettings(ed_, why, nullptr, SettingsWrite::Own);
  for (int i = 1; i <= kListFrames; ++i) {
    delete frames_[size_t(i)];
    // A null slot makes Frame() report the frame as missing, and the next InitFrame then builds
    // new controls.
    frames_[size_t(i)] = nullptr;
    m.list.udtFrames[size_t(i)].blnLoaded = false;
  }
  loaded_ = false;
}

// --- Adding a device ---

void frmMonitor_ListAll2::MonAdd(const QString& text) {
  if (!loaded_) return;
  const std::optional<AddTarget> t = ResolveAddDevice(ed_, text);
  if (!t) return;
  const int i = t->frame;
  typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  // Read before the rebuild, which sets blnShown. Further down it decides whether the class box is
  // ticked and whether the frame needs a free place.
  const bool hidden = !rec.blnShown;
  if (!SelectAddedDevice(ed_, *t)) return;
  ListFrame* f = Frame(i);
  if (hidden) {
    if (setupClassBox) setupClassBox(SetupClassOfFrame(i), true);
    MoveFrame(i, rec.lngLeft, rec.lngTop);
    rec.blnShown = true;
  }
  // If the chooser already shows the right view, a rebuild is enough. Otherwise the handler is
  // called by hand, which also recalculates the visible rows.
  if (f->cbViewType->currentIndex() == rec.intView - 1) {
    RebuildFrame(i);
  } else {
    f->cbViewType->setCurrentIndex(rec.intView - 1);
    cbViewType_Click(i);
  }
  // Done after the rebuild because the search for a place needs the frame's final width and
  // height.
  if (hidden) PlaceNewFrame(i);
  std::vector<int> numbers;
  for (int r : VisibleRows(i)) numbers.push_back(f->rows[size_t(r)].number);
  // Marks the new rows and rebuilds the read list straight away, so the added device is included
  // in the reading.
  MarkFrameRows(ed_, i, numbers);
  BuildMonitorReadList(ed_);
  f->raise();
}

// Collects the rectangles of the other shown frames and lets the free function of the same name
// choose the place. The leading :: is needed there, since the plain name would find this method.
void frmMonitor_ListAll2::PlaceNewFrame(int i) {
  std::vector<TwipsRect> others;
  for (int k = 1; k <= kListFrames; ++k)
    if (k != i && ed_.monitor.list.udtFrames[size_t(k)].blnShown) others.push_back(FrameRect(k));
  TwipsRect r = FrameRect(i);
  ::PlaceNewFrame(r, others, ScaleWidth(), ScaleHeight());
  MoveFrame(i, r.left, r.top);
}

// --- Arranging ---

void frmMonitor_ListAll2::MonitorFormLayoutList() {
  if (loaded_) ArrangeFrames();
}

void frmMonitor_ListAll2::ArrangeFrames() {
  MonitorListState& s = ed_.monitor.list;
  StartArrange(s);
  s.intLayoutWraps = 0;
  for (int i = 1; i <= kListFrames; ++i) {
    if (!s.udtFrames[size_t(i)].blnShown) continue;
    TwipsRect r = FrameRect(i);
    int32_t widen = 0;
    // The layout state in s carries over from frame to frame, so frames are placed in index order
    // after one StartArrange. The window size is asked for again each time because the previous
    // frame may have widened it.
    ArrangeOneFrame(s, r, ScaleWidth(), ScaleHeight(), windowState() == Qt::WindowNoState, widen);
    if (widen > 0) resize(Px(widen), height());
    MoveFrame(i, r.left, r.top);
    Frame(i)->raise();
  }
}

// --- A frame's handlers ---

void frmMonitor_ListAll2::Frame_Activate(int i) {
  // Returning early for the active frame matters because scrolling, focus and clicks all come
  // through here, often several for one action.
  if (i == intActiveFrame_ || !Frame(i)) return;
  const QPalette pal = palette();
  if (ListFrame* old = Frame(intActiveFrame_)) {
    QPalette p = old->lblText->palette();
    p.setColor(QPalette::Window, pal.color(QPalette::Inactive, QPalette::Highlight).lighter(150));
    p.setColor(QPalette::WindowText, pal.color(QPalette::Inactive, QPalette::WindowText));
    old->lblText->setPalette(p);
  }
  ListFrame* f = Frame(i);
  QPalette p = f->lblText->palette();
  p.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::WindowText, pal.color(QPalette::Active, QPalette::HighlightedText));
  f->lblText->setPalette(p);
  intActiveFrame_ = i;
  f->raise();
}

// Only hides the frame and keeps its controls and rows, so MonAdd can show it again. Requests are
// updated so that its devices are no longer asked for.
void frmMonitor_ListAll2::cmdClose_Click(int i) {
  MonitorListState& s = ed_.monitor.list;
  s.udtFrames[size_t(i)].blnShown = false;
  Frame(i)->hide();
  UpdateNeedToComm(ed_);
  // Frames 9 and 12 share the C values box.
  if ((i == 9 || i == 12) && (s.udtFrames[9].blnShown || s.udtFrames[12].blnShown)) return;
  // Reached only when no frame of the class is left. Closing frame 9 while 12 is open returns
  // above and leaves the box ticked.
  if (setupClassBox) setupClassBox(SetupClassOfFrame(i), false);
}

void frmMonitor_ListAll2::cbViewType_Click(int i) {
  if (blnBusy_) return;
  MonitorState& m = ed_.monitor;
  m.list.udtFrames[size_t(i)].intView = static_cast<int16_t>(Frame(i)->cbViewType->currentIndex() + 1);
  m.list.blnRecalcRows = true;
  RebuildFrame(i);
  if (ed_.monitorRun.blnMonitorRunning) UpdateNeedToComm(ed_);
}

void frmMonitor_ListAll2::cbName_Click(int i) {
  const bool byNumber = Frame(i)->cbName->currentIndex() == 0;
  // FillGrid has already written both names and nicknames, so switching only swaps the column
  // widths and needs no refill.
  SetColumn(i, 2, byNumber ? 915 : 0);
  SetColumn(i, 3, byNumber ? 0 : 1515);
  FitFrameWidth(i);
}

void frmMonitor_ListAll2::cbNumSys_Click(int i) {
  typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  // Decided by text and not by index, because the third entry is "2" in frame 11 but "Real 2" in
  // frame 14.
  const QString text = Frame(i)->cbNumSys->currentText();
  const bool wide = i >= 12;
  // Frames from 12 on use their own codes, so "10" is stored as 7 there and as 0 in frames 8 to
  // 11.
  if (text == u"10") rec.lngNumSys = wide ? 7 : 0;
  else if (text == u"16") rec.lngNumSys = wide ? 8 : 1;
  else if (text == u"2") rec.lngNumSys = 2;
  else if (text == u"Real 2") rec.lngNumSys = 5;
  if (!wide) SetColumn(i, 5, text == u"2" ? 1830 : 800);
  FitFrameWidth(i);
}

void frmMonitor_ListAll2::Grid_Click(int i, int row, int col) {
  Frame_Activate(i);
  if (i > 7) return;
  const ListFrame* f = Frame(i);
  if (row < 0 || row >= int(f->rows.size())) return;
  MonitorState& m = ed_.monitor;
  // State cells start at column 5, so a click in column 7 means the row's first device plus 2.
  m.strForceComp = OffsetDeviceName(f->rows[size_t(row)].name, col - 5);
  m.intForceAddr = ParseForceDevice(m.strForceComp);
  AddComp().mnuForceName->setText(m.strForceComp);
}

void frmMonitor_ListAll2::Popup(QMenu& menu) {
  // QMenu::exec blocks until the menu closes but still lets events run, so the hold flag is raised
  // for exactly that time.
  ed_.main.blnMonitorHold = true;
  menu.exec(QCursor::pos());
  ed_.main.blnMonitorHold = false;
}

void frmMonitor_ListAll2::Grid_RightDown(int i) {
  Frame_Activate(i);
  frmMonitor_AddComp& menus = AddComp();
  if (i >= 8) {
    ed_.monitor.intForceRegLen = i <= 11 ? 2 : 4;
    Popup(*menus.mnuEdit);
    return;
  }
  ed_.monitor.intForceRegLen = 0;
  // The menu name is filled in by Grid_Click, so the menu with the force entry appears only after
  // a device has been clicked.
  Popup(menus.mnuForceName->text().isEmpty() ? *menus.mnuEdit : *menus.mnuEdit2);
}

void frmMonitor_ListAll2::Frame_RightDown(int i) {
  ed_.monitor.intForceRegLen = i <= 7 ? 0 : (i <= 11 ? 2 : 4);
  Popup(*AddComp().mnuView);
}

void frmMonitor_ListAll2::Grid_DblClick(int i, int row, int col) {
  if (row < 0) return;
  // Columns from 5 on hold states or values and open the set dialog, while those to the left name
  // the device and open the add dialog.
  if (col >= 5) OpenSetDialog(i);
  else AddComp().ShowDialog();
}

void frmMonitor_ListAll2::Grid_Scroll(int i) {
  if (blnBusy_ || !loaded_) return;
  Frame_Activate(i);
  UpdateNeedToComm(ed_);
}

void frmMonitor_ListAll2::SetValue() {
  if (Frame(intActiveFrame_)) OpenSetDialog(intActiveFrame_);
}

// Works on the grid's current cell and returns when there is none. It stores the device and
// position in the monitor state before opening the dialog for a bit or a register.
void frmMonitor_ListAll2::OpenSetDialog(int i) {
  ListFrame* f = Frame(i);
  QTableWidget* g = f->MSFlexGrid1;
  const int row = g->currentRow();
  const int col = g->currentColumn();
  if (row < 0 || row >= int(f->rows.size())) return;
  MonitorState& m = ed_.monitor;
  const typMonFrame& rec = m.list.udtFrames[size_t(i)];
  MonitorView* dialogs = ed_.roles.monitorView;
  // The dialog opens below the cell, or above it near the main window's bottom.
  const QWidget* area = ClientArea();
  const QPoint origin = area ? area->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
  const int32_t winLeft = Tw(geometry().x() - origin.x()), winTop = Tw(geometry().y() - origin.y());
  const int32_t left = rec.lngLeft + winLeft;
  const int32_t v = f->gridTop + rec.lngTop + winTop + Tw(g->rowViewportPosition(row)) + 500;
  // Without a client area the limit is the largest integer, which leaves the dialog below the
  // cell.
  const int32_t clientHeight = area ? Tw(area->height()) : INT32_MAX;
  // Take v = 1020 + 300 + 6000 + 300 + 500 = 8120. In a client area 10000 high, 8120 + 2175 passes
  // the bottom, so the dialog goes to 5725. With a height of 12000 it goes to 8345.
  const int32_t top = v + kSetDialogHeight > clientHeight ? v - kSetDialogHeight - 220 : v + 225;
  m.sngForceDlgLeft = float(left);
  m.sngForceDlgTop = float(top);
  if (rec.intView != kViewValue) {
    m.strForceComp = OffsetDeviceName(f->rows[size_t(row)].name, col - 5);
    if (CheckReadOnlySpecial(ed_, m.strForceComp, true)) return;
    const QTableWidgetItem* cell = g->item(row, std::max(col, 5));
    const QColor on = Colour(ed_.start.lngColorValues[kColorLampOn]);
    // The present state is read from the cell's colour and the opposite is offered. A cell in any
    // other colour than lamp on, including one not painted yet, offers On.
    m.strOnOffStatus_Now = cell && cell->background().color() == on ? QStringLiteral("Off") : QStringLiteral("On");
    m.intForceAddr = ParseForceDevice(m.strForceComp);
    if (dialogs) dialogs->ShowForceDialogNear(m.strForceComp, m.strOnOffStatus_Now, left, top);
    return;
  }
  m.strForceRegComp = f->rows[size_t(row)].name;
  if (CheckReadOnlySpecial(ed_, m.strForceRegComp, true)) return;
  m.intForceRegLen = i <= 11 ? 2 : 4;
  if (i == 14) GetDRealMark(ed_, m.strForceRegComp);
  else m.intNumSys = f->cbNumSys->currentIndex() == 0 ? 0 : 1;
  if (dialogs) dialogs->ShowRegisterDialogNear(m.strForceRegComp, m.intForceRegLen, SetValueForm::Current, left, top);
}

// Turns the height left by dragging into whole rows and sizes the frame again, so it snaps to a
// row edge. In the group view the header is added back as one row.
void frmMonitor_ListAll2::Grip_Resize(int i, int32_t newFrameHeight) {
  ListFrame* f = Frame(i);
  typMonFrame& rec = ed_.monitor.list.udtFrames[size_t(i)];
  const bool group = rec.intView == kViewGroup;
  const int16_t rows = RowsAfterGripResize(newFrameHeight, Tw(f->y()), f->gridTop, ScaleHeight(), lngCellHeight_,
                                           group, rec.intRowCount);
  rec.intVisibleRows = rows;
  SizeFrame(i, rows + (group ? 1 : 0), 100);
  UpdateNeedToComm(ed_);
}

// --- Mouse and window events ---

bool frmMonitor_ListAll2::eventFilter(QObject* watched, QEvent* event) {
  ListFrame* f = nullptr;
  // Climbs from the watched object to its frame, so one filter serves the controls of all frames.
  for (QObject* o = watched; o && !f; o = o->parent()) f = qobject_cast<ListFrame*>(o);
  if (!f || !loaded_) return QWidget::eventFilter(watched, event);
  const int i = f->index;
  const bool onGrid = watched == f->MSFlexGrid1->viewport();
  const bool onGrip = watched == f->Image1;
  const bool onFrame = watched == f || watched == f->lblText;
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched == f->MSFlexGrid1 || watched == f->cbViewType || watched == f->cbName || watched == f->cbNumSys)
        Frame_Activate(i);
      break;
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (onGrid && me->button() == Qt::RightButton) {
        Grid_RightDown(i);
        // Consuming the press keeps the grid from moving its selection, so the menu acts on the
        // cell that was clicked before.
        return true;
      }
      if (onGrip) {
        Frame_Activate(i);
        blnSizing_ = true;
        return true;
      }
      if (onFrame) {
        Frame_Activate(i);
        if (me->button() == Qt::RightButton) {
          if (me->modifiers() == Qt::NoModifier) Frame_RightDown(i);
        } else {
          blnDragging_ = true;
          // Goes through global coordinates because the press may come from the caption label,
          // whose own coordinates start elsewhere.
          const QPoint at = f->mapFromGlobal(me->globalPosition().toPoint());
          lngDragX_ = Tw(at.x());
          lngDragY_ = Tw(at.y());
        }
        return true;
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (onFrame && blnDragging_) {
        const QPoint at = f->mapFromGlobal(me->globalPosition().toPoint());
        const int32_t px = Tw(f->x() + at.x()), py = Tw(f->y() + at.y());
        // The frame stops following once the pointer leaves the window area, so it cannot be
        // dropped out of reach. A frame at pixel 20, grabbed at 5 with the pointer now at 12,
        // moves to 300 - 75 + 180 = 405 twips, pixel 27.
        if (px >= 0 && px <= ScaleWidth() && py >= 0 && py <= ScaleHeight())
          f->move(Px(Tw(f->x()) - lngDragX_ + Tw(at.x())), Px(Tw(f->y()) - lngDragY_ + Tw(at.y())));
        return true;
      }
      if (onGrip && blnSizing_) {
        const QPoint at = f->Image1->mapFromGlobal(me->globalPosition().toPoint());
        const int32_t h = std::max(Tw(f->Image1->y() + at.y()), kMinSizingHeight);
        // Only a preview while dragging: the grid and the record stay as they are until the
        // release calls Grip_Resize.
        f->resize(f->width(), Px(h));
        f->cmdClose->move(f->width() - f->cmdClose->width(), f->cmdClose->y());
        f->Image1->move(f->width() - f->Image1->width(), f->height() - f->Image1->height());
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      if (onFrame && blnDragging_) {
        blnDragging_ = false;
        // Stores the final position once, since the moves during dragging changed only the widget.
        MoveFrame(i, Tw(f->x()), Tw(f->y()));
        return true;
      }
      if (onGrip && blnSizing_) {
        blnSizing_ = false;
        Grip_Resize(i, Tw(f->height()));
        return true;
      }
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void frmMonitor_ListAll2::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return QWidget::mousePressEvent(event);
  Popup(*AddComp().mnuView);
}

void frmMonitor_ListAll2::ApplyTexts() {
  setWindowTitle(GetResText(kTextMonitor));
  // Slots can be null, as in Load, which calls this before the frames exist. New frames fetch
  // their words in their constructor.
  for (ListFrame* f : frames_)
    if (f) f->ApplyTexts();
}

void frmMonitor_ListAll2::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
  if (event->type() != QEvent::WindowStateChange || blnBusy_ || !loaded_) return;
  // Qt can report a state change that leaves the state as it was, and this avoids renewing the
  // requests for nothing.
  if (windowState() == intLastWindowState_) return;
  intLastWindowState_ = windowState();
  UpdateNeedToComm(ed_);
}

void frmMonitor_ListAll2::closeEvent(QCloseEvent* event) {
  // While monitoring runs the window must stay loaded, so closing only minimizes it. Once
  // monitoring has stopped or is being aborted, the layout is saved and the close accepted.
  if (ed_.monitorRun.blnMonitorRunning && !ed_.monitorRun.blnMonitorAbort) {
    event->ignore();
    if (!isMinimized()) showMinimized();
    return;
  }
  if (loaded_) Unload();
  event->accept();
}
