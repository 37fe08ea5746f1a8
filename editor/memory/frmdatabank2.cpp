/*
 * Shows one page of the data bank in two grids over the same words, ten 16-bit cells a row in one
 * and five 32-bit cells a row in the other. A cell's word index is the page size times page_ plus
 * its place in the grid; edits, pastes, format changes and undo write to ed_.dataBank by that
 * index, and the cells are then drawn again from there. The event filter turns keys and focus
 * changes into these actions. The range box, page box and scroll bar choose page_, and PLC
 * transfers run through functions handed to the constructor.
 */
#include "editor/memory/frmdatabank2.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/files/databankstate.h"
#include "editor/core/workstate.h"
#include "editor/files/document.h"
#include "editor/files/projectstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/memory/databank.h"
#include "editor/memory/databankfile.h"
#include "editor/memory/gridedit.h"
#include "editor/memory/memorystate.h"
#include "platform/dialogs.h"
#include "platform/ui/qtdialogs.h"
#include "platform/messagebox.h"
#include <QWheelEvent>

namespace {

constexpr int kGridRows = 7;
// Grid columns count from 1 here. Six full rows hold 60 words, so the fourth 16-bit cell of row 7
// is word 63 of the page, and the second 32-bit cell covers words 62 and 63.
constexpr int kLastRowCols16 = 4;  // row 7 columns beyond these belong to no word
constexpr int kLastRowCols32 = 2;

// The number at the start of a text (leading blanks skipped); 0 without
// digits.
int64_t LeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int64_t v = 0;
  for (QChar ch : t) {
    if (!ch.isDigit()) break;
    // The cap keeps a long run of digits from overflowing: v never exceeds 1000000000, so the next
    // v * 10 plus a digit still fits in 64 bits.
    v = std::min<int64_t>(v * 10 + ch.digitValue(), 1000000000);
  }
  return v;
}

}  // namespace

// The order of the three steps matters: BuildMenus hangs its menus on the bar made by
// BuildControls, and Load looks up the finished menu items and fills the finished grids.
frmDataBank2::frmDataBank2(Editor& ed, DataBankTransfers transfers, QWidget* parent)
    : GuardedCloseDialog(parent), ed_(ed), transfers_(std::move(transfers)) {
  setObjectName(QStringLiteral("frmDataBank2"));
  BuildControls();
  BuildMenus();
  Load();
}

// Undoes the HookGridForm made at the end of Load.
frmDataBank2::~frmDataBank2() { UnhookGridForm(ed_, this); }

// Finds a menu item by its object name and gives null for an unknown one. Most callers use the
// result unchecked, so a name changed in BuildMenus must be changed there and in
// kDataBankMenuItems as well.
QAction* frmDataBank2::Item(const QString& name) const { return findChild<QAction*>(name); }

QTableWidget* frmDataBank2::Grid(int grid) const { return grid == 2 ? MSFlexGrid2 : MSFlexGrid1; }
QLineEdit* frmDataBank2::Box(int grid) const { return grid == 2 ? Text2 : Text1; }

void frmDataBank2::BuildControls() {
  auto* top = new QVBoxLayout(this);
  menuBar = new QMenuBar(this);
  top->setMenuBar(menuBar);

  auto* boxes = new QHBoxLayout;
  lblWorkingRange = new QLabel(this);
  textWorkingRange = new QLineEdit(this);
  textWorkingRange->setObjectName(QStringLiteral("textWorkingRange"));
  lblWorkingPage = new QLabel(this);
  textWorkingPage = new QLineEdit(this);
  textWorkingPage->setObjectName(QStringLiteral("textWorkingPage"));
  boxes->addWidget(lblWorkingRange);
  boxes->addWidget(textWorkingRange);
  boxes->addWidget(lblWorkingPage);
  boxes->addWidget(textWorkingPage);
  top->addLayout(boxes);

  auto* grids = new QHBoxLayout;
  auto* column = new QVBoxLayout;
  for (int g = 1; g <= 2; ++g) {
    const int cols = g == 1 ? 10 : 5;
    auto* grid = new QTableWidget(kGridRows, cols, this);
    grid->setObjectName(g == 1 ? QStringLiteral("MSFlexGrid1") : QStringLiteral("MSFlexGrid2"));
    grid->setProperty("tag", g);
    QStringList heads;
    // Row head plus column head gives the word's place in the page. The second grid counts in
    // steps of two, as each of its cells covers two words: row 30, column 4 starts at word 34.
    for (int c = 0; c < cols; ++c) heads << QStringLiteral(" %1").arg(c * g);
    grid->setHorizontalHeaderLabels(heads);
    QStringList rows;
    for (int r = 0; r < kGridRows; ++r) rows << QString::number(r * 10);
    grid->setVerticalHeaderLabels(rows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int r = 0; r < kGridRows; ++r)
      for (int c = 0; c < cols; ++c) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(r, c, item);
      }
    grid->installEventFilter(this);
    // One edit box per grid, a child of the viewport so that it can lie over a cell. It stays
    // hidden until OpenEditBox places it.
    auto* box = new QLineEdit(grid->viewport());
    box->setObjectName(g == 1 ? QStringLiteral("Text1") : QStringLiteral("Text2"));
    box->hide();
    box->installEventFilter(this);
    connect(grid, &QTableWidget::cellClicked, this, [this, g] {
      SetActiveGrid(g);
      if (g == 2) ShowRealTip();
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, g] { OpenEditBox(g); });
    connect(grid, &QTableWidget::customContextMenuRequested, this,
            [this, g, grid](const QPoint& pos) { PopupMenu(g, grid->viewport()->mapToGlobal(pos)); });
    column->addWidget(grid);
    (g == 1 ? MSFlexGrid1 : MSFlexGrid2) = grid;
    (g == 1 ? Text1 : Text2) = box;
  }
  MSFlexGrid1->setCornerButtonEnabled(false);
  grids->addLayout(column);
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  grids->addWidget(VScroll1);
  top->addLayout(grids);

  Timer1 = new QTimer(this);
  Timer1->setInterval(3000);
  connect(Timer1, &QTimer::timeout, this, [this] {
    // Stopped by hand, which makes the repeating timer fire once for each tip.
    Timer1->stop();
    MSFlexGrid2->setToolTip(QString());
  });

  textWorkingRange->installEventFilter(this);
  textWorkingPage->installEventFilter(this);
  // The common path for paging by scroll bar, wheel and Page keys. Code that sets page_ itself
  // blocks this signal and draws the page on its own.
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) {
    page_ = static_cast<int16_t>(value);
    textWorkingPage->setText(QString::number(page_));
    ShowDataBankPage(page_);
    // While the user drags the slider, the grid does not take the focus.
    if (!VScroll1->isSliderDown()) FocusActiveGrid();
  });
}

namespace {

// The menu items and their texts' numbers.
struct DataBankItemText {
  const char* name;
  int text;
};
constexpr DataBankItemText kDataBankMenuItems[] = {
    {"mnuOpen", kTextOpenMenu},       {"mnuSave", kTextSaveAsMenu},         {"mnuRead", kTextReadPlc},
    {"mnuWrite", kTextWritePlc},      {"mnuCurPageWrite", kTextCurrentPageWritePlc},
    {"mnuEdit2", kTextEditItem},      {"mnuUndo", kTextUndo},               {"mnuCopy", kTextCopy},
    {"mnuPaste", kTextPaste},         {"mnuDecVal", kTextDec},              {"mnuHexVal", kTextHex},
    {"mnuRealNum2", kTextRealNumber2}, {"mnuClearAll", kTextClearAll},      {"mnuClearPage", kTextClearCurrentPage},
};

}  // namespace

// Runs from Load and again at a language switch. The menus are built without texts, so their
// titles and items get them here.
void frmDataBank2::ApplyTexts() {
  setWindowTitle(GetResText(kTextDataBankAccess));
  lblWorkingRange->setText(GetResText(kTextWorkingRangePages));
  lblWorkingPage->setText(GetResText(kTextWorkingPage));
  // The File menu alone has a fallback for a missing text.
  const QString file = GetResText(kTextNewMenu);
  mnuFile->setTitle(file.isEmpty() ? QStringLiteral("&File") : file);
  mnuEdit->setTitle(GetResText(kTextEditMenu));
  for (const DataBankItemText& i : kDataBankMenuItems)
    if (QAction* a = Item(QString::fromLatin1(i.name))) a->setText(GetResText(i.text));
}

void frmDataBank2::changeEvent(QEvent* event) {
  GuardedCloseDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmDataBank2::BuildMenus() {
  auto add = [this](QMenu* menu, const char* name, std::function<void()> run) {
    QAction* a = menu->addAction(QString());
    // The object name is the key by which Item and ApplyTexts find this action later.
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
  };
  mnuFile = menuBar->addMenu(QString());
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  QMenu* file = mnuFile;
  add(file, "mnuOpen", [this] { OpenCommand(); });
  add(file, "mnuSave", [this] { SaveCommand(); });
  add(file, "mnuRead", [this] { ReadFromPlc(); });
  add(file, "mnuWrite", [this] { WriteToPlc(); });
  add(file, "mnuCurPageWrite", [this] { CurrentPageWriteToPlc(); });
  mnuEdit = menuBar->addMenu(QString());
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  add(mnuEdit, "mnuEdit2", [this] { OpenEditBox(activeGrid_); });
  mnuEdit->addSeparator();
  add(mnuEdit, "mnuUndo", [this] { UndoGridEdit(); });
  mnuEdit->addSeparator();
  add(mnuEdit, "mnuCopy", [this] { CopyGridBlock(); });
  add(mnuEdit, "mnuPaste", [this] { PasteGridBlock(); });
  mnuEdit->addSeparator();
  add(mnuEdit, "mnuDecVal", [this] { SetCellFormat(kDbDecimal); });
  add(mnuEdit, "mnuHexVal", [this] { SetCellFormat(kDbHex); });
  add(mnuEdit, "mnuRealNum2", [this] { SetCellFormat(kDbReal2); });
  mnuEdit->addSeparator();
  add(mnuEdit, "mnuClearAll", [this] { ClearAll(); });
  add(mnuEdit, "mnuClearPage", [this] { ClearCurrentPage(); });
}

// Puts the window into its starting state: limits, undo and copy storage, fonts and sizes, then
// the first page. It relies on the controls and menus being there.
void frmDataBank2::Load() {
  OpsState& o = ed_.comm.ops;
  FitDataBankAttr(ed_);
  Item(QStringLiteral("mnuRealNum2"))->setVisible(ed_.model.blnFloatInstr);
  // The highest page number a working range may reach on this PLC type. Pages count from 0, so
  // 1021 means 1022 pages.
  o.lngDBMaxPage = ed_.model.lngPlcType == 1 ? 1021 : 2045;
  textWorkingRange->setToolTip(QStringLiteral("0-") + QString::number(o.lngDBMaxPage));
  undoGroups_.clear();
  undoGroups_.reserve(100);
  undoEntries_.clear();
  undoEntries_.reserve(1000);
  copyGrid_ = 0;
  modified_ = false;
  Item(QStringLiteral("mnuUndo"))->setEnabled(false);
  Item(QStringLiteral("mnuPaste"))->setEnabled(false);
  activeGrid_ = 1;
  ApplyUiFont(ed_, this);
  QFont fixed(ed_.start.strFixedFontName.isEmpty() ? QStringLiteral("Courier New") : ed_.start.strFixedFontName, 8);
  fixed.setStyleHint(QFont::TypeWriter);
  const int xw = QFontMetrics(fixed).horizontalAdvance(u'X');
  for (int g = 1; g <= 2; ++g) {
    QTableWidget* grid = Grid(g);
    grid->setFont(fixed);
    // Ten columns of 8 characters and five of 16 both make 80, so each 32-bit cell is as wide as
    // the two 16-bit cells it covers.
    for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, xw * (g == 1 ? 8 : 16));
    // The grid as wide as its row heads and all its columns: none is cut.
    int width = 2 * grid->frameWidth() + grid->verticalHeader()->sizeHint().width();
    for (int c = 0; c < grid->columnCount(); ++c) width += grid->columnWidth(c);
    if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) width += grid->verticalScrollBar()->sizeHint().width();
    grid->setMinimumWidth(width);
  }
  ApplyTexts();
  textWorkingRange->setText(QString::number(o.lngDBFirstPage) + u'-' + QString::number(o.lngDBLastPage));
  page_ = 0;
  textWorkingPage->setText(QStringLiteral("0"));
  if (QWidget* main = parentWidget()) {
    const QPoint at = CenterInMainWindow(main->width(), main->height(), sizeHint().width(), sizeHint().height());
    move(main->mapToGlobal(at));
  }
  // Keeps FocusActiveGrid quiet while the first page is drawn, as ShowDataBankPage would otherwise
  // move the focus.
  loading_ = true;
  ShowDataBankPage(page_);
  // Page 0 need not lie in the working range. If it does not, this moves page_ to the nearest end
  // and draws that page.
  SetRangeBounds();
  loading_ = false;
  HookGridForm(ed_, this);
}

// Fits the scroll bar to the working range and pulls page_ into it: with range 5-20, page 3
// becomes 5 and page 30 becomes 20. The bar's signal is blocked, so the page is drawn here, and
// only if it had to move.
void frmDataBank2::SetRangeBounds() {
  const OpsState& o = ed_.comm.ops;
  const QSignalBlocker block(VScroll1);
  VScroll1->setRange(int(o.lngDBFirstPage), int(o.lngDBLastPage));
  VScroll1->setValue(page_);
  if (page_ < o.lngDBFirstPage || page_ > o.lngDBLastPage) {
    page_ = static_cast<int16_t>(page_ < o.lngDBFirstPage ? o.lngDBFirstPage : o.lngDBLastPage);
    VScroll1->setValue(page_);
    textWorkingPage->setText(QString::number(page_));
    ShowDataBankPage(page_);
  }
}

void frmDataBank2::FocusActiveGrid() {
  if (!loading_) Grid(activeGrid_)->setFocus();
}

void frmDataBank2::SetActiveGrid(int grid) { activeGrid_ = grid == 2 ? 2 : 1; }

// Besides the wait cursor this sets busy_, which makes QueryClose treat an attempt to close as a
// request to stop. Each call with true needs one with false on every way out.
void frmDataBank2::SetBusy(bool busy) {
  busy_ = busy;
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(MSFlexGrid1), static_cast<QWidget*>(MSFlexGrid2)}) {
    if (busy)
      w->setCursor(Qt::WaitCursor);
    else
      w->unsetCursor();
  }
}

// --- Showing ---------------------------------------------------------------

void frmDataBank2::ShowCell16(int32_t n, bool blnUndo) {
  if (n < 0 || n > 262143) return;
  const int w = ed_.comm.ops.intDBPageWords;
  // The remainder drops the page number, so n must be a word of the page on show; another page's
  // word would be written into the wrong cell. With 64 words a page, word 137 is place 9: row 0,
  // column 9.
  const int q = n % w;
  QTableWidgetItem* item = MSFlexGrid1->item(q / 10, q % 10);
  if (!item) return;
  item->setText(strGetDataBank16(ed_.dataBank, n));
  if (blnUndo) {
    MSFlexGrid1->setCurrentCell(q / 10, q % 10);
    MSFlexGrid1->setFocus();
  }
}

void frmDataBank2::ShowCell32(int32_t n, bool blnUndo) {
  if (n < 0 || n > 262143) return;
  const int w = ed_.comm.ops.intDBPageWords;
  const int q = n % w;
  // Two neighbouring words share a cell, so either of them leads to it: places 8 and 9 both give
  // column 4.
  QTableWidgetItem* item = MSFlexGrid2->item(q / 10, (q % 10) / 2);
  if (!item) return;
  item->setText(strGetDataBank32(ed_.dataBank, n));
  if (blnUndo) {
    MSFlexGrid2->setCurrentCell(q / 10, (q % 10) / 2);
    MSFlexGrid2->setFocus();
  }
}

// Draws both grids from the data bank and then gives the focus to the active one. It does not
// change page_, and a page below 0 or above the working range's end is ignored.
void frmDataBank2::ShowDataBankPage(int32_t p) {
  const OpsState& o = ed_.comm.ops;
  if (p > o.lngDBLastPage || p < 0) return;
  const int w = o.intDBPageWords;
  // Repainting is held back while the cells are filled, so that each grid is painted once and not
  // cell by cell.
  MSFlexGrid1->setUpdatesEnabled(false);
  MSFlexGrid2->setUpdatesEnabled(false);
  for (int i = 0; i < w && i < kGridRows * 10; ++i)
    MSFlexGrid1->item(i / 10, i % 10)->setText(strGetDataBank16(ed_.dataBank, w * p + i));
  for (int d = 0; d <= (w - 1) / 2 && d < kGridRows * 5; ++d)
    MSFlexGrid2->item(d / 5, d % 5)->setText(strGetDataBank32(ed_.dataBank, w * p + 2 * d));
  MSFlexGrid1->setUpdatesEnabled(true);
  MSFlexGrid2->setUpdatesEnabled(true);
  FocusActiveGrid();
}

// A negative wParam goes one page forward, any other value one page back. At either end of the
// range nothing happens. The scroll bar's signal does the drawing.
void frmDataBank2::MyVScroll2_Change(int32_t wParam) {
  if (wParam < 0) {
    if (VScroll1->value() < VScroll1->maximum()) VScroll1->setValue(VScroll1->value() + 1);
  } else if (VScroll1->value() > VScroll1->minimum()) {
    VScroll1->setValue(VScroll1->value() - 1);
  }
}

// --- Range and page --------------------------------------------------------

bool frmDataBank2::ApplyWorkingRange() {
  OpsState& o = ed_.comm.ops;
  const QString text = textWorkingRange->text();
  if (text.isEmpty()) return false;
  modified_ = true;
  const QStringList parts = text.split(u'-');
  int64_t first = LeadingNumber(parts.value(0));
  int64_t last = parts.size() > 1 ? LeadingNumber(parts.value(1)) : first;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, o.lngDBMaxPage);
  if (last < first) return false;
  o.lngDBFirstPage = int32_t(first);
  // The format table is fitted while the end stands at its new, larger value. A shorter range
  // skips this step.
  if (last > o.lngDBLastPage) {
    o.lngDBLastPage = int32_t(last);
    FitDataBankAttr(ed_);
  }
  o.lngDBLastPage = int32_t(last);
  SetRangeBounds();
  textWorkingRange->setText(QString::number(first) + u'-' + QString::number(last));
  ShowDataBankPage(page_);
  return true;
}

void frmDataBank2::RangeBoxEnter() {
  Text1->hide();
  Text2->hide();
  if (ApplyWorkingRange()) {
    // Cleared only on success: a refused range that was typed stays pending and is tried again
    // when the focus leaves the box.
    rangePending_ = false;
    FocusActiveGrid();
  }
}

// Goes to the page in the box and widens the working range when the page lies outside: with range
// 0-10, page 15 writes "0-15" into the range box and applies it. A negative number counts as page
// 0.
bool frmDataBank2::ApplyWorkingPage() {
  const OpsState& o = ed_.comm.ops;
  int32_t p = TextToInteger(textWorkingPage->text());
  if (p < 0) p = 0;
  if (p < o.lngDBFirstPage) {
    textWorkingRange->setText(QString::number(p) + u'-' + QString::number(o.lngDBLastPage));
    RangeBoxEnter();
  } else if (p > o.lngDBLastPage) {
    textWorkingRange->setText(QString::number(o.lngDBFirstPage) + u'-' + QString::number(p));
    RangeBoxEnter();
    textWorkingPage->setText(QString::number(o.lngDBLastPage));
  }
  // Tested once more because widening can fail: a page above lngDBMaxPage is still outside the
  // range and gives false.
  if (p < o.lngDBFirstPage || p > o.lngDBLastPage) return false;
  page_ = static_cast<int16_t>(p);
  {
    // page_ is set and the page is drawn right here, so the bar must not trigger a second round.
    const QSignalBlocker block(VScroll1);
    VScroll1->setValue(p);
  }
  textWorkingPage->setText(QString::number(p));
  ShowDataBankPage(p);
  return true;
}

void frmDataBank2::PageBoxEnter() {
  // An edit box left open would lie over a cell of the new page, so both are hidden before the
  // page changes.
  Text1->hide();
  Text2->hide();
  if (ApplyWorkingPage()) {
    pagePending_ = false;
    FocusActiveGrid();
  }
}

// --- In-place editing ------------------------------------------------------

bool frmDataBank2::OpenEditBox(int grid) {
  QTableWidget* g = Grid(grid);
  const int r = g->currentRow() + 1;
  const int c = g->currentColumn() + 1;
  if (r < 1 || c < 1) return false;
  if (r == kGridRows && c > (grid == 2 ? kLastRowCols32 : kLastRowCols16)) return false;
  SetActiveGrid(grid);
  PlaceGridEditBox(g, Box(grid));
  editRow_ = r;
  editCol_ = c;
  return true;
}

bool frmDataBank2::CommitEdit16() {
  QString text = Text1->text();
  if (!CheckInt16Text(text)) return false;
  modified_ = true;
  // Row and column count from 1. With 64 words a page, page 2, row 3, column 5 is word 128 + 20 +
  // 4 = 152.
  const int32_t n = ed_.comm.ops.intDBPageWords * page_ + 10 * (editRow_ - 1) + (editCol_ - 1);
  // The old value is recorded before it is overwritten; the zeros mean a block of one cell.
  SaveGridUndo(1, editCol_, 0, editRow_, 0);
  SetDataBank16(ed_.dataBank, n, text);
  ShowCell16(n, false);
  // The word shows in both grids, so the cell of the other grid is drawn again as well.
  ShowCell32(n, false);
  return true;
}

bool frmDataBank2::CommitEdit32() {
  DataBankState& db = ed_.dataBank;
  const int32_t n = ed_.comm.ops.intDBPageWords * page_ + 10 * (editRow_ - 1) + 2 * (editCol_ - 1);
  QString text = Text2->text();
  // A decimal point typed into a decimal cell turns it into a real number: both words get the real
  // format with their bits unchanged. This must come before the integer check, which the real
  // format then skips.
  if (DataBankWordFormat(db, n) == kDbDecimal && text.contains(u'.')) {
    intSetDataBank16(db, n, intGetDataBank16(db, n), kDbReal2);
    intSetDataBank16(db, n + 1, intGetDataBank16(db, n + 1), kDbReal2);
  }
  if (DataBankWordFormat(db, n) != kDbReal2 && !CheckInt32Text(text)) return false;
  modified_ = true;
  SaveGridUndo(2, editCol_, 0, editRow_, 0);
  SetDataBank32(db, n, text);
  ShowCell16(n, false);
  // A 32-bit value covers two words, hence two cells to refresh in the first grid.
  ShowCell16(n + 1, false);
  ShowCell32(n, false);
  return true;
}

bool frmDataBank2::CommitEdit(int grid) { return grid == 2 ? CommitEdit32() : CommitEdit16(); }

// Any key but Enter only notes that something was typed. Enter stores the value and moves the box
// to the next cell, across the row and then down; a refused value leaves the box open where it is.
void frmDataBank2::EditBoxKey(int grid, int key) {
  QLineEdit* box = Box(grid);
  if (key != Qt::Key_Return && key != Qt::Key_Enter) {
    editPending_ = true;
    return;
  }
  // Cleared before the commit, so that a loss of focus that follows does not store the value a
  // second time.
  editPending_ = false;
  if (!CommitEdit(grid)) return;
  const int lastCol = grid == 2 ? 5 : 10;
  const int q = grid * (editCol_ - 1) + 10 * (editRow_ - 1);
  int r = editRow_;
  int c = editCol_ + 1;
  if (c > lastCol) {
    c = 1;
    ++r;
  }
  // Ends after the page's last cell. With 64 words, row 7, column 4 of the first grid gives q =
  // 63, and 63 + 1 reaches 64, so the box closes; in the second grid, column 2 gives 62 + 2.
  if (r > kGridRows || q + grid >= ed_.comm.ops.intDBPageWords) {
    box->hide();
    FocusActiveGrid();
    return;
  }
  QTableWidget* g = Grid(grid);
  g->setCurrentCell(r - 1, c - 1);
  PlaceGridEditBox(g, box);
  editRow_ = r;
  editCol_ = c;
}

// Leaving the box stores what was typed. Without typing it just closes, and the cell is not
// rewritten.
void frmDataBank2::EditBoxFocusLost(int grid) {
  QLineEdit* box = Box(grid);
  if (!editPending_) {
    box->hide();
    return;
  }
  editPending_ = false;
  if (!CommitEdit(grid)) {
    // The focus is handed back only after the current focus change has finished. As editPending_
    // is now clear, leaving again without typing closes the box and keeps the old value.
    if (box->isVisible()) QTimer::singleShot(0, box, [box] { box->setFocus(); });
    return;
  }
  box->hide();
}

// --- Formats, copy, paste, undo ---------------------------------------------

bool frmDataBank2::CellSelection(int grid, int& c0, int& c1, int32_t& r0, int32_t& r1) const {
  QTableWidget* g = Grid(grid);
  const QList<QTableWidgetSelectionRange> ranges = g->selectedRanges();
  if (!ranges.isEmpty()) {
    const QTableWidgetSelectionRange& s = ranges.first();
    c0 = s.leftColumn() + 1;
    c1 = s.rightColumn() + 1;
    r0 = s.topRow() + 1;
    r1 = s.bottomRow() + 1;
    return true;
  }
  if (g->currentRow() < 0 || g->currentColumn() < 0) return false;
  c0 = c1 = g->currentColumn() + 1;
  r0 = r1 = g->currentRow() + 1;
  return true;
}

void frmDataBank2::SetCellFormat(uint8_t format) {
  DataBankState& db = ed_.dataBank;
  int c0, c1;
  int32_t r0, r1;
  if (!CellSelection(activeGrid_, c0, c1, r0, r1)) return;
  modified_ = true;
  SetBusy(true);
  // Lets the wait cursor appear before the loop starts.
  QApplication::processEvents();
  const int w = ed_.comm.ops.intDBPageWords;
  for (int32_t r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const int q = activeGrid_ * (c - 1) + 10 * (r - 1);
      // The remaining cells of this row lie past the end of the page and belong to no word.
      if (q >= w) break;
      const int32_t n = w * page_ + q;
      // Each word is written back with its own value, so only the way it is shown changes, not its
      // bits. A 32-bit cell needs the new format on both of its words.
      intSetDataBank16(db, n, intGetDataBank16(db, n), format);
      if (activeGrid_ == 2) intSetDataBank16(db, n + 1, intGetDataBank16(db, n + 1), format);
    }
  ShowDataBankPage(page_);
  SetBusy(false);
}

void frmDataBank2::CopyGridBlock() {
  MemoryEditorsState& s = ed_.memory;
  DataBankState& db = ed_.dataBank;
  int c0, c1;
  int32_t r0, r1;
  if (!CellSelection(activeGrid_, c0, c1, r0, r1)) return;
  s.intCopyStartCol = static_cast<int16_t>(c0);
  s.intCopyStopCol = static_cast<int16_t>(c1);
  s.lngCopyStartRow = r0;
  s.lngCopyStopRow = r1;
  const int w = ed_.comm.ops.intDBPageWords;
  bool ended = false;
  for (int32_t r = r0; r <= r1 && !ended; ++r)
    for (int c = c0; c <= c1; ++c) {
      const int q = activeGrid_ * (c - 1) + 10 * (r - 1);
      if (q >= w) {
        ended = true;
        break;
      }
      const int32_t n = w * page_ + q;
      // Values are kept at their place in the page, not packed from 0. PasteGridBlock computes the
      // same place again from the start row and column saved above, so both must use the same
      // formula.
      copyValues_[size_t(q)] = intGetDataBank16(db, n);
      copyFormats_[size_t(q)] = DataBankWordFormat(db, n);
      if (activeGrid_ == 2) {
        copyValues_[size_t(q) + 1] = intGetDataBank16(db, n + 1);
        copyFormats_[size_t(q) + 1] = DataBankWordFormat(db, n + 1);
      }
    }
  copyGrid_ = activeGrid_;
  Item(QStringLiteral("mnuPaste"))->setEnabled(true);
}

void frmDataBank2::PasteGridBlock() {
  MemoryEditorsState& s = ed_.memory;
  DataBankState& db = ed_.dataBank;
  const int tag = activeGrid_;
  int c0, c1;
  int32_t r0, r1;
  // A block can be pasted only into the kind of grid it came from, because columns stand for one
  // word in the first grid and two in the second.
  if (copyGrid_ != tag || !CellSelection(tag, c0, c1, r0, r1)) return;
  s.blnGridUndo = true;
  Item(QStringLiteral("mnuUndo"))->setEnabled(true);
  modified_ = true;
  SetBusy(true);
  QApplication::processEvents();
  const int bw = s.intCopyStopCol - s.intCopyStartCol + 1;
  const int32_t bh = s.lngCopyStopRow - s.lngCopyStartRow + 1;
  const int w = c1 - c0 + 1;
  const int32_t h = r1 - r0 + 1;
  // The target may be a single cell or a selection that whole copies of the block can fill; a side
  // of length 1 is also allowed. A 2 by 2 block fits a selection 4 wide and 2 high, but not one 3
  // wide.
  if (!(w == 1 && h == 1) && ((w != 1 && w % bw != 0) || (h != 1 && h % bh != 0))) {
    ShowMessage(GetResText(kTextNonmultiplePaste), msgbox::Exclamation);
    SetBusy(false);
    return;
  }
  const bool same = c0 == s.intCopyStartCol && c1 == s.intCopyStopCol && r0 == s.lngCopyStartRow &&
                    r1 == s.lngCopyStopRow;
  if (!same) {
    const int lastRowCols = tag == 2 ? kLastRowCols32 : kLastRowCols16;
    const int32_t blockLastRow = r0 + bh - 1;
    // One copy of the block must lie inside the grid: 2 columns starting at column 9 end at column
    // 10 and fit, 3 do not. A block that reaches row 7 must also end within that row's real cells,
    // apart from a copy of the full first grid.
    const bool fits = Grid(tag)->columnCount() + 1 >= c0 + bw && blockLastRow <= kGridRows &&
                      (c0 + bw - 1 <= lastRowCols || blockLastRow < kGridRows || (bh == kGridRows && bw == 10));
    if (!fits) {
      ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
      SetBusy(false);
      return;
    }
  }
  // A side of length 1 grows to the size of the block, so one selected cell serves as the upper
  // left corner.
  if (w < bw) c1 = c0 + bw - 1;
  if (h < bh) r1 = r0 + bh - 1;
  // Taken after the target has its final size and before the first write, so that one undo
  // restores the whole paste.
  SaveGridUndo(static_cast<int16_t>(tag), c0, c1, r0, r1);
  const int pw = ed_.comm.ops.intDBPageWords;
  for (int32_t i = 0; r0 + i <= r1; ++i) {
    // The remainder repeats the block over a larger target: with two rows copied from row 3, the
    // fourth target row (i = 3) takes row 4.
    const int32_t sr = s.lngCopyStartRow + (i % bh);
    for (int j = 0; c0 + j <= c1; ++j) {
      const int sc = s.intCopyStartCol + (j % bw);
      const int q = tag * (c0 + j - 1) + 10 * (r0 + i - 1);
      const int p = tag * (sc - 1) + 10 * (sr - 1);
      const int32_t word = pw * page_ + q;
      // Ends this row when the target runs past the page or the data bank, or the source past the
      // copy storage.
      if (q >= pw || word + tag > kDataBankWords || p < 0 || p + tag > int(copyValues_.size())) break;
      if (tag == 1) {
        intSetDataBank16(db, word, copyValues_[size_t(p)], copyFormats_[size_t(p)]);
      } else {
        // The lower word comes first. The casts to 16 unsigned bits keep a negative low word from
        // filling the upper half: low -1 and high 1 give 0x0001FFFF.
        const int32_t v = int32_t((uint32_t(uint16_t(copyValues_[size_t(p) + 1])) << 16) |
                                  uint16_t(copyValues_[size_t(p)]));
        intSetDataBank32(db, word, v, copyFormats_[size_t(p)]);
      }
    }
  }
  ShowDataBankPage(page_);
  SetBusy(false);
}

// Records the block's old values and formats as one undo group; call it before writing. A c1 or r1
// of 0 means the same as the start, so single cells can pass 0. Width is 1 or 2 words a cell and
// also selects how undo writes back.
void frmDataBank2::SaveGridUndo(int16_t width, int c0, int c1, int32_t r0, int32_t r1) {
  MemoryEditorsState& s = ed_.memory;
  DataBankState& db = ed_.dataBank;
  if (c1 == 0) c1 = c0;
  if (r1 == 0) r1 = r0;
  s.blnGridUndo = true;
  Item(QStringLiteral("mnuUndo"))->setEnabled(true);
  const int w = ed_.comm.ops.intDBPageWords;
  const int32_t first = int32_t(undoEntries_.size());
  for (int32_t r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const int q = 10 * (r - 1) + width * (c - 1);
      if (q >= w) continue;
      const int32_t word = w * page_ + q;
      const int32_t value = width == 2 ? lngGetDataBank32(db, word) : intGetDataBank16(db, word);
      undoEntries_.push_back({word, value, DataBankWordFormat(db, word)});
    }
  if (int32_t(undoEntries_.size()) == first) return;  // only cells that belong to no word
  if (undoGroups_.size() == undoGroups_.capacity()) undoGroups_.reserve(undoGroups_.capacity() + 100);
  // A group holds the first and last index of its entries, both included. Groups and entries grow
  // together, so the newest group owns the tail of undoEntries_.
  undoGroups_.push_back({width, first, int32_t(undoEntries_.size()) - 1});
}

void frmDataBank2::GoToWordCell(int32_t word) {
  const int w = ed_.comm.ops.intDBPageWords;
  const int q = word % w;
  QTableWidget* g = Grid(activeGrid_);
  g->setCurrentCell(q / 10, activeGrid_ == 2 ? (q % 10) / 2 : q % 10);
  g->setFocus();
}

// Takes back the newest group. Entries carry word indexes, so the values return to their places
// whatever page is on show.
void frmDataBank2::UndoGridEdit() {
  MemoryEditorsState& s = ed_.memory;
  DataBankState& db = ed_.dataBank;
  if (undoGroups_.empty()) {
    s.blnGridUndo = false;
    Item(QStringLiteral("mnuUndo"))->setEnabled(false);
    return;
  }
  const UndoGroup group = undoGroups_.back();
  undoGroups_.pop_back();
  const int w = ed_.comm.ops.intDBPageWords;
  const int32_t word0 = undoEntries_[size_t(group.first)].word;
  const OpsState& o = ed_.comm.ops;
  const int32_t page = word0 / w;
  // Shows the page where the change was made, if the working range still includes it; otherwise
  // the page stays and the words are restored all the same. The bar is blocked because the values
  // are not back yet, and the page is drawn at the end.
  if (page >= o.lngDBFirstPage && page <= o.lngDBLastPage) {
    page_ = static_cast<int16_t>(page);
    textWorkingPage->setText(QString::number(page_));
    const QSignalBlocker block(VScroll1);
    VScroll1->setValue(page_);
  }
  GoToWordCell(word0);
  for (int32_t i = group.first; i <= group.last; ++i) {
    const UndoEntry& e = undoEntries_[size_t(i)];
    if (group.width == 2)
      intSetDataBank32(db, e.word, e.value, e.format);
    else
      intSetDataBank16(db, e.word, static_cast<int16_t>(e.value), e.format);
  }
  // Safe to cut from the group's first entry, as later groups have been taken back before this
  // one.
  undoEntries_.resize(size_t(group.first));
  ShowDataBankPage(page_);
}

void frmDataBank2::ShowRealTip() {
  const DataBankState& db = ed_.dataBank;
  const int r = MSFlexGrid2->currentRow() + 1;
  const int c = MSFlexGrid2->currentColumn() + 1;
  const int32_t word = ed_.comm.ops.intDBPageWords * page_ + 10 * (r - 1) + 2 * (c - 1);
  // The index test comes first, so the format table is not read outside its bounds, for example
  // when no cell is current.
  if (word < 0 || size_t(word) >= db.bytDataBankAttr.size() || db.bytDataBankAttr[size_t(word)] != kDbReal2) {
    MSFlexGrid2->setToolTip(QString());
    Timer1->stop();
    return;
  }
  MSFlexGrid2->setToolTip(Item(QStringLiteral("mnuRealNum2"))->text());
  // Starting the timer again gives the new tip its full three seconds.
  Timer1->start();
}

// The Edit menu also serves as the context menu, so its items are set for the clicked grid just
// before it opens. Paste follows the rule in PasteGridBlock, and the real format is offered only
// in the 32-bit grid.
void frmDataBank2::PopupMenu(int grid, const QPoint& global) {
  SetActiveGrid(grid);
  Item(QStringLiteral("mnuPaste"))->setEnabled(copyGrid_ == grid);
  Item(QStringLiteral("mnuUndo"))->setEnabled(ed_.memory.blnGridUndo);
  Item(QStringLiteral("mnuRealNum2"))->setVisible(grid == 2 && ed_.model.blnFloatInstr);
  mnuEdit->popup(global);
}

// --- Clear, transfers, files ----------------------------------------------

void frmDataBank2::ClearAll() {
  std::vector<uint8_t>& b = ed_.dataBank.bytDataBank;
  // Covers all pages up to lngDBMaxPage, not just the working range, at 128 bytes a page, and no
  // more than the buffer holds. With 1021 as the highest page that is 1022 * 128 = 130816 bytes.
  // Formats are kept.
  const size_t end = std::min(b.size(), size_t(128) * size_t(ed_.comm.ops.lngDBMaxPage + 1));
  std::fill(b.begin(), b.begin() + std::ptrdiff_t(end), uint8_t(0));
  ShowDataBankPage(page_);
}

void frmDataBank2::ClearCurrentPage() {
  std::vector<uint8_t>& b = ed_.dataBank.bytDataBank;
  // Page 3 covers bytes 384 to 511. If the buffer does not hold the full page, nothing is cleared.
  const size_t from = size_t(128) * size_t(page_);
  if (from + 128 > b.size()) return;
  std::fill(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + 128), uint8_t(0));
  ShowDataBankPage(page_);
}

void frmDataBank2::ReadFromPlc() {
  modified_ = true;
  SetBusy(true);
  // Cleared first, so that a flag left from an earlier transfer cannot count for this one. The
  // page is drawn again only if the flag is set afterwards.
  ed_.comm.ops.blnDBPageRead = false;
  if (transfers_.readFromPlc) transfers_.readFromPlc();
  if (ed_.comm.ops.blnDBPageRead) ShowDataBankPage(page_);
  SetBusy(false);
}

void frmDataBank2::WriteToPlc() {
  SetBusy(true);
  QApplication::processEvents();
  if (transfers_.writeToPlc) transfers_.writeToPlc();
  SetBusy(false);
}

void frmDataBank2::CurrentPageWriteToPlc() {
  if (transfers_.writeOnePage) transfers_.writeOnePage(page_);
}

// Asks for a file and loads it, then starts at the first page of the range now in force. It gives
// false when no file was chosen or loading failed. Drawing the page is left to OpenCommand.
bool frmDataBank2::OpenFile_DataBank() {
  dialogs::FileRequest request;
  request.filter = QStringLiteral("Data Bank File (*.DBK);;All File (*)");
  // A stored path of "0" stands for no folder.
  request.initialDir = ed_.project.strPathPlcSrc == u"0" ? QString() : ed_.project.strPathPlcSrc;
  request.fileName = FileNameOfPath(ed_.memory.strDBFileName);
  const QString path = dialogs::Current().OpenFile(request).value_or(QString());
  QApplication::processEvents();
  if (path.isEmpty()) return false;
  if (!OpenDataBankFile(ed_, path)) return false;
  // The format table was made anew: records of the old one may lie beyond it.
  undoGroups_.clear();
  undoEntries_.clear();
  const OpsState& o = ed_.comm.ops;
  page_ = static_cast<int16_t>(o.lngDBFirstPage);
  SetRangeBounds();
  textWorkingRange->setText(QString::number(o.lngDBFirstPage) + u'-' + QString::number(o.lngDBLastPage));
  textWorkingPage->setText(QString::number(page_));
  ShowStatusText(ed_, GetResText(kTextReadFileOk), 10000);
  return true;
}

bool frmDataBank2::FileSave() {
  for (;;) {
    dialogs::FileRequest req;
    req.filter = GetResText(kTextDataBankTextFilter);
    req.initialDir = ed_.project.strPathPlcSrc == u"0" ? QString() : ed_.project.strPathPlcSrc;
    req.fileName = FileNameOfPath(ed_.memory.strDBFileName);
    // The dialog's own question is switched off because the extension may still change the name;
    // MayReplace asks about the final one.
    req.overwritePrompt = false;
    const std::optional<dialogs::SaveChoice> chosen = dialogs::Current().SaveFileChoice(req);
    if (!chosen || chosen->path.isEmpty()) return true;
    // The extension first, so that the question names the file written: a
    // name that ends in .DBK or .TXT is of that kind, any other gets the
    // extension of the type chosen (.DBK for all files).
    const QString path = dialogs::SavedKind(req.filter, *chosen, dialogs::KindBy::Name).path;
    // Declining the replacement brings the file dialog up again.
    if (!MayReplace(path)) continue;
    // The old file is replaced only once the new one is complete.
    QString error;
    if (SaveDataBankFile(ed_, path, error)) return true;
    ShowSaveFailure(path, error);
    return false;
  }
}

void frmDataBank2::OpenCommand() {
  modified_ = false;
  SetBusy(true);
  QApplication::processEvents();
  if (OpenFile_DataBank()) ShowDataBankPage(page_);
  SetBusy(false);
}

void frmDataBank2::SaveCommand() {
  // Changes that did not reach a file still count as unsaved.
  const bool wasModified = modified_;
  modified_ = false;
  SetBusy(true);
  if (!FileSave()) modified_ = wasModified;
  SetBusy(false);
}

// --- Close and keys --------------------------------------------------------

bool frmDataBank2::QueryClose() {
  if (busy_) {
    ed_.work.strStatusMsg = QStringLiteral("Stop !");
    ed_.project.blnUserStop = true;
    return false;
  }
  if (!modified_) return true;
  const int answer = ShowMessage(GetResText(kTextDataChangedSave), msgbox::YesNoCancel | msgbox::Exclamation, windowTitle());
  if (answer == msgbox::Cancel) return false;
  if (answer == msgbox::Yes) SaveCommand();
  return true;
}


// Watches the grids, the edit boxes and the range and page boxes. Returning true uses an event up,
// so that Enter and Esc do not go on to the dialog's own handling.
bool frmDataBank2::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      // The window sees Esc first; only when it stays open does the control.
      if (QueryClose()) {
        // QueryClose has already put its question, so the base class is called directly.
        closing_ = true;
        QDialog::reject();
        return true;
      }
      if (watched == Text1 || watched == Text2) {
        static_cast<QLineEdit*>(watched)->hide();
        FocusActiveGrid();
      } else if (watched == MSFlexGrid1 || watched == MSFlexGrid2) {
        ed_.work.strStatusMsg = QStringLiteral("Stop !");
        ed_.project.blnUserStop = true;
      }
      return true;
    }
    if (watched == Text1 || watched == Text2) {
      EditBoxKey(watched == Text2 ? 2 : 1, key->key());
      return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    }
    if (watched == textWorkingRange || watched == textWorkingPage) {
      const bool range = watched == textWorkingRange;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        range ? RangeBoxEnter() : PageBoxEnter();
        return true;
      }
      (range ? rangePending_ : pagePending_) = true;
      return false;
    }
    if (watched == MSFlexGrid1 || watched == MSFlexGrid2) {
      const int g = watched == MSFlexGrid2 ? 2 : 1;
      const QString text = key->text();
      // Typing on a cell opens its edit box at once, and the typed character replaces what the box
      // held. On cells without a word OpenEditBox gives false and the key goes on.
      if (!text.isEmpty() && text.at(0).isPrint() && OpenEditBox(g)) {
        Box(g)->setText(text);
        Box(g)->setCursorPosition(int(text.size()));
        // Set by hand, because this first key went to the grid and EditBoxKey did not see it.
        editPending_ = true;
        return true;
      }
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
    }
  } else if (type == QEvent::KeyRelease && (watched == MSFlexGrid1 || watched == MSFlexGrid2)) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    // Moving the scroll bar is enough, as its signal sets page_ and draws the page.
    if (k == Qt::Key_PageUp && VScroll1->value() > VScroll1->minimum()) VScroll1->setValue(VScroll1->value() - 1);
    if (k == Qt::Key_PageDown && VScroll1->value() < VScroll1->maximum()) VScroll1->setValue(VScroll1->value() + 1);
  } else if (type == QEvent::FocusIn && (watched == MSFlexGrid1 || watched == MSFlexGrid2)) {
    SetActiveGrid(watched == MSFlexGrid2 ? 2 : 1);
  } else if (platformui::FocusLeftInsideWindow(event)) {
    if (watched == Text1 || watched == Text2) {
      EditBoxFocusLost(watched == Text2 ? 2 : 1);
    } else if (watched == textWorkingRange && rangePending_) {
      // The flag is cleared before applying, because drawing the page moves the focus again and
      // could otherwise lead back here.
      rangePending_ = false;
      ApplyWorkingRange();
    } else if (watched == textWorkingPage && pagePending_) {
      pagePending_ = false;
      ApplyWorkingPage();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmDataBank2::wheelEvent(QWheelEvent* e) {
  HandleWheel(e, [this](int32_t wParam) { MyVScroll2_Change(wParam); });
}
