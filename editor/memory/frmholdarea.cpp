/*
 * Lists the hold-area devices in a five-column table and lets the user edit, copy, paste, undo,
 * transfer, load and save their values. The values live in the editor state: a change goes through
 * HoldAreaStoreText first and reaches the cell only if that accepts it, while the table is a view
 * that FillRows rebuilds from scratch. Edit and paste record the old cells with MSFG_StoreUndo
 * before they write, because MSFG_Undo replays what was recorded from the end. Row numbers passed
 * between the methods are 1-based, with 0 for the heading, whereas the Qt table counts devices
 * from 0. The copied range, the shown class and the undo and paste flags sit in the shared memory
 * state, outside this window.
 */
#include "editor/memory/frmholdarea.h"

#include <QAction>
#include <QEvent>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "editor/core/uifont.h"
#include "editor/files/document.h"
#include "editor/files/holdarea.h"
#include "editor/files/textio.h"
#include "editor/instructions/usedscan.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/memory/gridedit.h"
#include "editor/memory/holdareagrid.h"
#include "editor/memory/memorystate.h"
#include "editor/monitor/valuetext.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "platform/filesave.h"
#include "platform/messagebox.h"
#include "platform/ui/qtdialogs.h"
#include <QWheelEvent>

namespace {

constexpr int kCols = 5;
constexpr int kValueCol = 2;
constexpr int kMarkerCol = 3;
// Column widths in characters, not pixels; Load multiplies them by the width of an X in the fixed
// font. They add up to 98, so a 7-pixel character gives columns 686 pixels wide in total.
constexpr int kColumnXs[kCols] = {9, 17, 15, 7, 50};

// The low byte is red and the third byte blue, the reverse of Qt's own order: 0x0000FF gives pure
// red and 0xFF0000 pure blue.
QColor ColorOf(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The grid as the text export reads it: the header row, then the devices.
// The "32-bit" cell of a row names the form its value is shown in now: a
// number system chosen from the Edit menu changes a pair's value at once
// but its cell only at the next rebuild, and the export must open again.
// A real pair's value is written in full, not with the grid's digits.
class HoldGridText : public GridTextSource {
 public:
  // Keeps only a reference and a pointer and reads the cells at each call, so both the editor and
  // the grid must outlive it. SaveFile2 uses it as a temporary for one export.
  HoldGridText(const Editor& ed, const QTableWidget* grid) : ed_(ed), grid_(grid) {}
  // One more than the table's rows, because export row 0 is the heading and export row 1 is table
  // row 0.
  int Rows() const override { return grid_->rowCount() + 1; }
  int Columns() const override { return grid_->columnCount(); }
  QString Text(int row, int column) const override {
    if (row == 0) {
      const QTableWidgetItem* h = grid_->horizontalHeaderItem(column);
      return h ? h->text() : QString();
    }
    const QTableWidgetItem* item = grid_->item(row - 1, column);
    const QTableWidgetItem* device = grid_->item(row - 1, 0);
    if (column == kMarkerCol && item && device) return HoldAreaRowMarker(ed_, device->text());
    // A real pair's value is written so that it reads back as the same words.
    if (column == kValueCol && item && device)
      return HoldAreaFileValueText(ed_, device->text(), HoldAreaRowMarker(ed_, device->text()), item->text());
    return item ? item->text() : QString();
  }

 private:
  const Editor& ed_;
  const QTableWidget* grid_;
};

}  // namespace

// The order of the three calls matters: BuildMenus adds to the menu bar made by BuildControls, and
// Load ticks, hides and triggers items that BuildMenus has named.
frmHoldArea::frmHoldArea(Editor& ed, HoldAreaTransfers transfers, QWidget* parent)
    : GuardedCloseDialog(parent), ed_(ed), transfers_(std::move(transfers)) {
  setObjectName(QStringLiteral("frmHoldArea"));
  BuildControls();
  BuildMenus();
  Load();
}

frmHoldArea::~frmHoldArea() {
  UnhookGridForm(ed_, this);
  MSFG_Erase();
}

// Finds an item by its object name and gives null for an unknown one. Most callers use the result
// unchecked, so renaming an item in BuildMenus means changing its name everywhere it is looked up.
QAction* frmHoldArea::Item(const QString& name) const { return findChild<QAction*>(name); }

int frmHoldArea::DeviceRows() const { return MSFlexGrid1->rowCount(); }

void frmHoldArea::BuildControls() {
  auto* top = new QVBoxLayout(this);
  menuBar = new QMenuBar(this);
  top->setMenuBar(menuBar);
  MSFlexGrid1 = new QTableWidget(0, kCols, this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  MSFlexGrid1->installEventFilter(this);
  top->addWidget(MSFlexGrid1);
  // The box is a child of the viewport, not of the table, so its position is in the same
  // coordinates as the cells it covers.
  Text1 = new QLineEdit(MSFlexGrid1->viewport());
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->hide();
  Text1->installEventFilter(this);
  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { OpenEditBox(); });
  // rowAt(0) is the first row in view, counted from 0; the stored row is 1-based like the other
  // row numbers, so with table row 4 at the top it becomes 5.
  connect(MSFlexGrid1, &QTableWidget::cellClicked, this,
          [this] { ed_.start.lngWheelTopRow = MSFlexGrid1->rowAt(0) + 1; });
  connect(MSFlexGrid1, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    PreparePopup();
    mnuEdit->popup(MSFlexGrid1->viewport()->mapToGlobal(pos));
  });
  // A scroll of the grid drops an open edit box without storing it.
  connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // Placing the box can itself scroll the grid, and without this flag that scroll would close
    // the box being opened.
    if (!placing_) HideEditBox();
  });
}

namespace {

// The menu items and their texts' numbers (the device class items keep
// their letters).
struct HoldItemText {
  const char* name;
  int text;
};
// Each name must equal an object name given in BuildMenus. ApplyTexts skips a name it cannot find,
// and items are created without a caption, so a mismatch shows up as a blank menu entry.
constexpr HoldItemText kHoldMenuItems[] = {
    {"mnuOpen", kTextOpenMenu},
    {"mnuSave", kTextSaveAsMenu},
    {"mnuRead", kTextReadPlc},
    {"mnuWrite", kTextWritePlc},
    {"mnuEdit2", kTextEditItem},
    {"mnuUndo", kTextUndo},
    {"mnuCopy", kTextCopy},
    {"mnuPaste", kTextPaste},
    {"mnuClipboardCopy", kTextCopyClipboard},
    {"mnuClipboardPaste", kTextPasteClipboard},
    {"mnuDec", kTextDec},
    {"mnuHex", kTextHex},
    {"mnuRealNum2", kTextRealNumber2},
    {"mnuRealNum10", kTextRealNumber10},
    {"mnuShowUsing2", kTextShowUsingD},
    {"mnuShowAll2", kTextShowD},
    {"mnuShowUsingOnly", kTextUsingOnly},
    {"mnuShowAllTypes", kTextAllTypes},
};

// The grid's headings (0: the "32-bit" column keeps its words).
constexpr int kHoldHeadingTexts[] = {kTextNumber, kTextNickname, kTextSettingValue, 0, kTextComment};

}  // namespace

// Runs from Load and again on a language change, so it sets captions only and leaves ticks,
// visibility and rows alone. Heading cells that do not exist yet are skipped, which is why Load
// creates them before calling it.
void frmHoldArea::ApplyTexts() {
  setWindowTitle(GetResText(kTextHoldAreaTool));
  mnuEdit->setTitle(GetResText(kTextEditMenu));
  mnuView->setTitle(GetResText(kTextViewMenu));
  for (const HoldItemText& i : kHoldMenuItems)
    if (QAction* a = Item(QString::fromLatin1(i.name))) a->setText(GetResText(i.text));
  for (int c = 0; c < kCols; ++c)
    if (QTableWidgetItem* h = MSFlexGrid1->horizontalHeaderItem(c))
      h->setText(kHoldHeadingTexts[c] ? GetResText(kHoldHeadingTexts[c]) : QStringLiteral("32-bit"));
}

void frmHoldArea::changeEvent(QEvent* event) {
  GuardedCloseDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmHoldArea::BuildMenus() {
  // Takes the menu bar or a menu alike through the auto parameter. The action is wired to
  // triggered, which setChecked does not emit, so the handlers below can move ticks without
  // starting one another; only a user's choice or trigger() runs them.
  auto add = [this](auto* where, const char* name, const QString& caption, std::function<void()> run) {
    QAction* a = where->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
  };
  add(menuBar, "mnuOpen", QString(), [this] { OpenCommand(); });
  add(menuBar, "mnuSave", QString(), [this] {
    HideEditBox();
    SaveFile2();
  });
  add(menuBar, "mnuRead", QString(), [this] { ReadFromPlc(); });
  add(menuBar, "mnuWrite", QString(), [this] { WriteToPlc(); });

  mnuEdit = menuBar->addMenu(QString());
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  add(mnuEdit, "mnuEdit2", QString(), [this] { OpenEditBox(); });
  add(mnuEdit, "mnuUndo", QString(), [this] { MSFG_Undo(ed_.memory.blnGridUndo); });
  mnuEdit->addSeparator();
  add(mnuEdit, "mnuCopy", QString(), [this] {
    // Turns on the Paste item for PreparePopup. CopyRange then records where the rows are, not
    // what they hold.
    ed_.memory.blnGridPaste = true;
    CopyRange();
  });
  add(mnuEdit, "mnuPaste", QString(), [this] {
    ed_.memory.blnGridUndo = true;
    HoldAreaPaste();
  });
  add(mnuEdit, "mnuClipboardCopy", QString(), [this] { ClipboardCopy(); });
  add(mnuEdit, "mnuClipboardPaste", QString(), [this] { ClipboardPaste(); });
  mnuEdit->addSeparator();
  add(mnuEdit, "mnuDec", QString(), [this] { HoldAreaSetNumSys(kHaDec); });
  add(mnuEdit, "mnuHex", QString(), [this] { HoldAreaSetNumSys(kHaHex); });
  add(mnuEdit, "mnuRealNum2", QString(), [this] { HoldAreaSetNumSys(kHaReal2); });
  add(mnuEdit, "mnuRealNum10", QString(), [this] { HoldAreaSetNumSys(kHaReal10); });
  mnuEdit->addSeparator();
  // Qt flips a checkable item before its handler runs, so choosing the item already ticked would
  // clear it. Setting both ticks here keeps exactly one of the pair on.
  auto showAll = [this](bool all) {
    Item(QStringLiteral("mnuShowAll2"))->setChecked(all);
    Item(QStringLiteral("mnuShowUsing2"))->setChecked(!all);
    setCursor(Qt::WaitCursor);
    HoldAreaFillAll();
    unsetCursor();
  };
  add(mnuEdit, "mnuShowUsing2", QString(), [showAll] { showAll(false); })->setCheckable(true);
  add(mnuEdit, "mnuShowAll2", QString(), [showAll] { showAll(true); })->setCheckable(true);

  mnuView = menuBar->addMenu(QString());
  mnuView->setObjectName(QStringLiteral("mnuView"));
  QAction* usingOnly = add(mnuView, "mnuShowUsingOnly", QString(), [this] {
    // The flag is the opposite of the tick: the item is ticked while the flag is false. The tick
    // is set from the flag after the change, whatever Qt's own toggling did to it, and the refresh
    // then lists the rows anew.
    bool& showAll = ed_.tools.blnHoldShowAll;
    showAll = !showAll;
    Item(QStringLiteral("mnuShowUsingOnly"))->setChecked(!showAll);
    HoldAreaRefresh();
  });
  usingOnly->setCheckable(true);
  mnuView->addSeparator();
  add(mnuView, "mnuShowAllTypes", QString(), [this] {
    ed_.memory.intHaShowType = kHaAllTypes;
    HoldAreaCheckShowMenu();
    // The tick goes where the rows are: "Show All" while every device is
    // listed, "Show Using" while only the used and assigned ones are.
    Item(ed_.tools.blnHoldShowAll ? QStringLiteral("mnuShowAll2") : QStringLiteral("mnuShowUsing2"))->trigger();
  })->setCheckable(true);
  const char* names[] = {"mnuShowM", "mnuShowS", "mnuShowT", "mnuShowC", "mnuShowD"};
  const char* captions[] = {"M", "S", "T", "C", "D"};
  // The class number is the position plus one, M being 1 and D being 5, which matches the range
  // ShowClass accepts and the tick order in HoldAreaCheckShowMenu.
  for (int i = 0; i < 5; ++i)
    add(mnuView, names[i], QString::fromLatin1(captions[i]), [this, i] { ShowClass(i + 1); })->setCheckable(true);
}

void frmHoldArea::Load() {
  ApplyUiFont(ed_, this);
  const bool real = ed_.model.blnFloatInstr;
  Item(QStringLiteral("mnuRealNum2"))->setVisible(real);
  Item(QStringLiteral("mnuRealNum10"))->setVisible(real);
  Item(QStringLiteral("mnuShowUsingOnly"))->setChecked(!ed_.tools.blnHoldShowAll);
  // Class 2 is the one class for which MSFG_Undo writes values back; with any other number it
  // would only discard them.
  MSFG_Init(2);
  Item(QStringLiteral("mnuShowAll2"))->setChecked(ed_.tools.blnHoldShowAll);
  Item(QStringLiteral("mnuShowUsing2"))->setChecked(!ed_.tools.blnHoldShowAll);

  QFont fixed(ed_.start.strFixedFontName.isEmpty() ? QStringLiteral("Courier New") : ed_.start.strFixedFontName, 8);
  fixed.setStyleHint(QFont::TypeWriter);
  MSFlexGrid1->setFont(fixed);
  // Column widths are multiples of this, which works because the font is fixed-pitch. The lower
  // limit of 1 keeps columns from collapsing to nothing if the font reports no width.
  charWidth_ = std::max(1, QFontMetrics(fixed).horizontalAdvance(u'X'));
  int total = 0;
  for (int c = 0; c < kCols; ++c) {
    auto* h = new QTableWidgetItem;
    h->setTextAlignment(Qt::AlignCenter);
    MSFlexGrid1->setHorizontalHeaderItem(c, h);
    MSFlexGrid1->setColumnWidth(c, kColumnXs[c] * charWidth_);
    total += kColumnXs[c] * charWidth_;
  }
  ApplyTexts();
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 4);
  const int rowHeight = MSFlexGrid1->verticalHeader()->defaultSectionSize();
  // Opens the window tall enough for 25 rows below the heading and the menu bar, with some pixels
  // to spare in both directions.
  resize(total + 40, MSFlexGrid1->horizontalHeader()->sizeHint().height() + 25 * rowHeight +
                         menuBar->sizeHint().height() + 30);
  ed_.start.lngWheelTopRow = 1;
  // The usage data is rebuilt before the first fill, since FillRows colours devices by whether
  // they are used or assigned.
  RebuildUsedComps(ed_);
  HoldAreaRefresh();
  HookGridForm(ed_, this);
}

void frmHoldArea::SetBusy(bool busy) {
  // QueryClose refuses to close while this is set, so the window stays up during a transfer or a
  // clipboard paste. Each true must be matched by a false on every way out, or the window could no
  // longer be closed.
  busy_ = busy;
  if (busy)
    MSFlexGrid1->setCursor(Qt::WaitCursor);
  else
    MSFlexGrid1->unsetCursor();
}

// --- Building the grid -------------------------------------------------------

void frmHoldArea::FillRows(int showType) {
  // An open box belongs to a row number of the old listing, which may stand for another device
  // after the fill, so its text is dropped first.
  HideEditBox();
  const std::vector<HoldAreaRow> rows = HoldAreaRows(ed_, showType, ed_.tools.blnHoldShowAll);
  // The grid is hidden with updates off while the items are replaced, so a long listing is not
  // redrawn cell by cell. All items are new, so selection and cell texts do not carry over.
  MSFlexGrid1->hide();
  MSFlexGrid1->setUpdatesEnabled(false);
  MSFlexGrid1->clearContents();
  MSFlexGrid1->setRowCount(int(rows.size()));
  const QColor used = ColorOf(ed_.start.lngColorUsed);
  const QColor assigned = ColorOf(ed_.start.lngColorAssigned);
  for (int r = 0; r < int(rows.size()); ++r) {
    const HoldAreaRow& row = rows[size_t(r)];
    const QString texts[kCols] = {row.device, row.nickname, row.value, row.marker, row.comment};
    for (int c = 0; c < kCols; ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      item->setTextAlignment(c == kValueCol   ? Qt::AlignRight | Qt::AlignVCenter
                             : c == 4         ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignCenter);
      // Only the device cell is coloured, and a device both used and assigned gets the used
      // colour.
      if (c == 0 && (row.used || row.assigned)) item->setBackground(row.used ? used : assigned);
      MSFlexGrid1->setItem(r, c, item);
    }
  }
  MSFlexGrid1->setUpdatesEnabled(true);
  MSFlexGrid1->show();
}

// For all classes it goes through the menu item rather than calling FillRows: that handler sets
// the class and the ticks, then triggers one of the two Edit menu items, whose handler does the
// fill.
void frmHoldArea::HoldAreaRefresh() {
  const int type = ed_.memory.intHaShowType;
  if (type == kHaAllTypes)
    Item(QStringLiteral("mnuShowAllTypes"))->trigger();
  else
    ShowClass(type);
}

void frmHoldArea::HoldAreaFillAll() { FillRows(kHaAllTypes); }

void frmHoldArea::ShowClass(int showType) {
  // Refuses the all-types choice as well as numbers out of range; that listing comes from
  // HoldAreaFillAll.
  if (showType < 1 || showType > 5) return;
  ed_.memory.intHaShowType = int16_t(showType);
  HoldAreaCheckShowMenu();
  FillRows(showType);
}

void frmHoldArea::HoldAreaCheckShowMenu() {
  const char* names[] = {"mnuShowAllTypes", "mnuShowM", "mnuShowS", "mnuShowT", "mnuShowC", "mnuShowD"};
  // Ticks exactly the item whose position equals the class number, position 0 being all types, so
  // the order of the names is part of the rule.
  for (int i = 0; i < 6; ++i) Item(QString::fromLatin1(names[i]))->setChecked(i == ed_.memory.intHaShowType);
}

// Gives the inclusive, 1-based rows a command works on. Only a selected range that contains the
// current row counts; otherwise the current row stands alone. With current table row 4 and table
// rows 2 to 6 selected, the result is 3 to 7. Without a current row it returns false and leaves
// both outputs unset.
bool frmHoldArea::TargetRows(int& t0, int& t1) const {
  const int current = MSFlexGrid1->currentRow();
  if (current < 0) return false;
  t0 = t1 = current;
  for (const QTableWidgetSelectionRange& s : MSFlexGrid1->selectedRanges())
    if (s.topRow() <= current && current <= s.bottomRow()) {
      t0 = std::min(t0, s.topRow());
      t1 = std::max(t1, s.bottomRow());
    }
  ++t0;
  ++t1;
  return true;
}

// Applies the number system to each target row and rewrites its value cell. No undo step is
// recorded, so Undo does not bring back the earlier choice.
void frmHoldArea::HoldAreaSetNumSys(int code) {
  int t0, t1;
  if (!TargetRows(t0, t1)) return;
  for (int r = t0; r <= t1; ++r) {
    const QString device = CellText(r, 0);
    SetDRealMark(ed_, device, code);
    SetCellText(r, kValueCol, HoldAreaRowValueText(ed_, device, code));
  }
}

// Takes a 1-based row. Row 0 or a row past the end has no item and yields an empty text, and
// SetCellText likewise ignores such a row.
QString frmHoldArea::CellText(int row, int col) const {
  const QTableWidgetItem* item = MSFlexGrid1->item(row - 1, col);
  return item ? item->text() : QString();
}

void frmHoldArea::SetCellText(int row, int col, const QString& text) {
  if (QTableWidgetItem* item = MSFlexGrid1->item(row - 1, col)) item->setText(text);
}

// Gives the comment column its design width, or, when maximized, whatever the other four leave.
// With 7-pixel characters those take 48 x 7 = 336 pixels, so a 1000-pixel viewport leaves 664. It
// never gets narrower than one character.
void frmHoldArea::FitCommentColumn() {
  int width = kColumnXs[4] * charWidth_;
  if (isMaximized()) {
    int rest = MSFlexGrid1->viewport()->width();
    for (int c = 0; c < 4; ++c) rest -= MSFlexGrid1->columnWidth(c);
    width = std::max(rest, charWidth_);
  }
  MSFlexGrid1->setColumnWidth(4, width);
}

void frmHoldArea::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!isMinimized()) FitCommentColumn();
}

// --- Undo store --------------------------------------------------------------

void frmHoldArea::MSFG_Init(int intClass) {
  intMsfgClass_ = intClass;
  steps_.clear();
  steps_.reserve(100);
  values_.clear();
  values_.reserve(1000);
}

void frmHoldArea::MSFG_Erase() {
  steps_ = {};
  values_ = {};
}

// Must run before the new values are written, because it takes the old ones from the cells. One
// step holds the rectangle, and the values go row by row onto a single list shared by all steps,
// so rows 4 to 6 of one column add three. Each value keeps its device name and marker, so it can
// be restored even if the rows have changed since.
void frmHoldArea::MSFG_StoreUndo(const QString& strCmd, int intStartCol, int intStartRow, int intStopCol,
                                 int intStopRow) {
  const bool edit = strCmd == u"E";
  // An "E" step is always one cell; the stop arguments are ignored, and callers pass zeros.
  if (edit) {
    intStopCol = intStartCol;
    intStopRow = intStartRow;
  }
  if (steps_.size() == steps_.capacity()) steps_.reserve(steps_.capacity() + 100);
  steps_.push_back({strCmd, intStartCol, intStartRow, intStopCol, intStopRow});
  for (int r = intStartRow; r <= intStopRow; ++r)
    for (int c = intStartCol; c <= intStopCol; ++c) {
      const QString marker = CellText(r, kMarkerCol);
      if (values_.size() == values_.capacity()) values_.reserve(values_.capacity() + 1000);
      values_.push_back({HoldAreaCellToLong(CellText(r, c), marker), CellText(r, 0), marker});
    }
}

// Takes back the newest step. The loops run in the opposite order to MSFG_StoreUndo, so each value
// popped belongs to the cell in hand.
void frmHoldArea::MSFG_Undo(bool& blnUndo) {
  if (steps_.empty()) return;
  // The last step is about to be used up, so the caller's flag goes off and PreparePopup greys the
  // Undo item.
  if (steps_.size() == 1) blnUndo = false;
  const UndoStep step = steps_.back();
  steps_.pop_back();
  for (int r = step.stopRow; r >= step.startRow; --r)
    for (int c = step.stopCol; c >= step.startCol; --c) {
      if (values_.empty()) return;
      const UndoValue v = values_.back();
      values_.pop_back();
      // The value is popped before this test, so a skipped one still leaves the list in line with
      // the remaining steps.
      if (intMsfgClass_ != 2) continue;
      QString text = HoldAreaUndoText(v.value, v.marker);
      if (!HoldAreaStoreText(ed_, v.device, text)) continue;
      // The value goes back to its device in any case, but the cell is written only if the row
      // still shows that device. After a switch from D to M the hold area is restored and the
      // visible rows stay untouched.
      if (CellText(r, 0) == v.device) SetCellText(r, c, text);
    }
}

// --- In-place editing --------------------------------------------------------

bool frmHoldArea::OpenEditBox() {
  // Only the value column can be edited; from any other cell, or with no current cell, it returns
  // false and changes nothing.
  const int row = MSFlexGrid1->currentRow();
  if (row < 0 || MSFlexGrid1->currentColumn() != kValueCol) return false;
  ed_.memory.blnGridUndo = true;
  placing_ = true;
  PlaceGridEditBox(MSFlexGrid1, Text1);
  placing_ = false;
  // A row of 1 or more marks the edit as live for EditBoxFocusLost; 0 means there is nothing to
  // store.
  editRow_ = row + 1;
  editCol_ = kValueCol;
  return true;
}

void frmHoldArea::HideEditBox() {
  if (!Text1->isVisible()) return;
  // Asked before hiding, because a hidden box no longer has the focus and the grid would not get
  // it back.
  const bool hadFocus = Text1->hasFocus();
  editRow_ = 0;  // no store when the focus leaves
  Text1->hide();
  if (hadFocus) MSFlexGrid1->setFocus();
}

// The text goes in by reference and the cell shows it as it stands after the store. A refused text
// leaves the cell as it was. No undo step is made here; the callers record one for the whole block
// beforehand.
bool frmHoldArea::StoreRow(int row, QString& text) {
  if (!HoldAreaStoreText(ed_, CellText(row, 0), text)) return false;
  SetCellText(row, kValueCol, text);
  return true;
}

// Stores the box for the current cell and moves to the next row. A text equal to the cell's is not
// stored and makes no undo step.
void frmHoldArea::EditBoxEnter() {
  const int row = MSFlexGrid1->currentRow() + 1;
  const int col = MSFlexGrid1->currentColumn();
  if (row < 1 || col != kValueCol) return;
  QString text = Text1->text();
  if (text != CellText(row, col)) {
    ed_.memory.blnGridUndo = true;
    MSFG_StoreUndo(QStringLiteral("E"), col, row, 0, 0);
    const QString device = CellText(row, 0);
    if (!HoldAreaStoreText(ed_, device, text)) return;  // the box stays open
    // The cell gets the value as HoldAreaRowValueText writes it in decimal, not the characters
    // that were typed.
    SetCellText(row, col, HoldAreaRowValueText(ed_, device, kHaDec));
  }
  if (row < DeviceRows()) {
    // The 1-based number of this row is also the 0-based index of the next: after row 3, table row
    // 3 is the fourth device. On the last row the box closes instead.
    MSFlexGrid1->setCurrentCell(row, col);
    OpenEditBox();
  } else {
    HideEditBox();
  }
}

void frmHoldArea::EditBoxFocusLost() {
  if (!Text1->isVisible() || editRow_ < 1) return;
  // The row and column remembered at opening are used, since the current cell may already be the
  // one just clicked. They are read first, then the row is cleared before hiding, so that a focus
  // event raised by hide() finds nothing to store a second time.
  const int row = editRow_;
  const int col = editCol_;
  editRow_ = 0;
  Text1->hide();
  QString text = Text1->text();
  if (text == CellText(row, col)) return;
  ed_.memory.blnGridUndo = true;
  MSFG_StoreUndo(QStringLiteral("E"), col, row, 0, 0);
  const QString device = CellText(row, 0);
  if (HoldAreaStoreText(ed_, device, text)) SetCellText(row, col, HoldAreaRowValueText(ed_, device, kHaDec));
}

// --- Copy and paste ----------------------------------------------------------

void frmHoldArea::CopyRange() {
  // Records the position of the rows and columns only. The values are read when pasting, so edits
  // made to the copied rows in between are pasted too.
  MemoryEditorsState& m = ed_.memory;
  int t0, t1;
  if (!TargetRows(t0, t1)) return;
  int c0 = MSFlexGrid1->currentColumn(), c1 = c0;
  for (const QTableWidgetSelectionRange& s : MSFlexGrid1->selectedRanges())
    if (s.topRow() + 1 <= t1 && s.bottomRow() + 1 >= t0) {
      // Every selected range that touches the target rows widens the columns. The columns serve
      // ClipboardCopy; HoldAreaPaste always works in the value column.
      c0 = std::min(c0, s.leftColumn());
      c1 = std::max(c1, s.rightColumn());
    }
  m.intCopyStartCol = int16_t(std::min(c0, c1));
  m.intCopyStopCol = int16_t(std::max(c0, c1));
  m.lngCopyStartRow = t0;
  m.lngCopyStopRow = t1;
}

void frmHoldArea::HoldAreaPaste() {
  // Writes the copied rows over the target rows, repeating them if the target is a multiple of
  // their number. All checks come before the undo step, so a refused paste records nothing.
  MemoryEditorsState& m = ed_.memory;
  int t0, t1;
  if (!TargetRows(t0, t1)) return;
  const int s0 = int(m.lngCopyStartRow);
  const int s1 = int(m.lngCopyStopRow);
  const int last = DeviceRows();
  // A copy range that is not of this grid (another window's copy, or rows
  // the grid no longer has) cannot be pasted.
  if (s0 < 1 || s1 < s0 || s1 > last) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
    return;
  }
  const int k = s1 - s0 + 1;
  int n = t1 - t0 + 1;
  // Copying 2 rows onto 6 fills the target three times, while 2 onto 5 is refused. A single target
  // row is let through and is grown below.
  if (n % k != 0 && n > 1) {
    ShowMessage(GetResText(kTextNonmultiplePaste), msgbox::Exclamation);
    return;
  }
  // Only a one-row target gets here: 3 rows copied onto row 10 fill rows 10 to 12, unless that
  // runs past the last row.
  if (n < k) {
    t1 = t0 + k - 1;
    if (t1 > last) {
      ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
      return;
    }
    n = k;
  }
  // An overlapping paste changes the copied rows themselves, so a second paste would not repeat
  // the first; the Paste item is turned off until the next Copy.
  if ((s0 >= t0 && s0 <= t1) || (s1 >= t0 && s1 <= t1)) m.blnGridPaste = false;
  MSFG_StoreUndo(QStringLiteral("P"), kValueCol, t0, kValueCol, t0 + n - 1);
  // Passes of k rows until the target is full: a pass whose copied rows lie
  // below the next target row runs downwards from the top of what is left,
  // any other pass upwards from its bottom, so that a copy overlapping its
  // target is taken as it was.
  int front = t0;
  int back = t0 + n - 1;
  while (front <= back) {
    // Rows 3 and 4 onto 2 and 3 run forward: 3 goes to 2, then 4 to 3. Rows 1 and 2 onto 2 to 5
    // run backward: 2 to 5, 1 to 4, 2 to 3, 1 to 2. The other direction would overwrite row 3 or
    // row 2 before it had been read.
    const bool forward = s0 > front;
    const int first = forward ? front : back - k + 1;
    for (int i = 0; i < k; ++i) {
      const int j = forward ? i : k - 1 - i;
      QString text = CellText(s0 + j, kValueCol);
      // The first refused value ends the paste; rows already written stay, and the undo step
      // covers the whole target.
      if (!StoreRow(first + j, text)) return;
    }
    if (forward)
      front += k;
    else
      back -= k;
  }
}

void frmHoldArea::ClipboardCopy() {
  int t0, t1;
  if (!TargetRows(t0, t1)) return;
  // This also replaces the range that the window's own Paste uses, and it sets the columns read
  // below.
  CopyRange();
  const MemoryEditorsState& m = ed_.memory;
  QString text;
  for (int r = t0; r <= t1; ++r) {
    for (int c = m.intCopyStartCol; c <= m.intCopyStopCol; ++c) {
      if (c > m.intCopyStartCol) text += u'\t';
      text += CellText(r, c);
    }
    // Every row ends in a line break, the last one included, with tabs between its cells.
    text += QStringLiteral("\r\n");
  }
  QClipboard* clip = QApplication::clipboard();
  clip->clear();
  clip->setText(text);
}

void frmHoldArea::ClipboardPaste() {
  ed_.memory.blnGridUndo = true;
  int t0 = 0, t1 = 0;
  // Zeros tell the planner that there is no target, matching the current row of 0 it is given in
  // that case.
  if (!TargetRows(t0, t1)) t0 = t1 = 0;
  HoldAreaClipPaste plan;
  // There are two kinds of refusal: false ends the command silently, while a plan with a message
  // number is explained to the user.
  if (!PlanHoldAreaPaste(QApplication::clipboard()->text(), t0, t1, MSFlexGrid1->currentRow() + 1, DeviceRows(), plan))
    return;
  if (plan.message != 0) {
    ShowMessage(GetResText(plan.message), msgbox::Exclamation);
    return;
  }
  SetBusy(true);
  MSFG_StoreUndo(QStringLiteral("P"), kValueCol, plan.first, kValueCol, plan.first + plan.count - 1);
  for (int i = 0; i < plan.count; ++i) {
    QString line = plan.Line(i);
    // Leaves the loop rather than the method, so that the busy state is always cleared afterwards.
    if (!StoreRow(plan.first + i, line)) break;
  }
  SetBusy(false);
}

void frmHoldArea::PreparePopup() {
  const int row = MSFlexGrid1->currentRow();
  // Most of the Edit items need the current cell to be a value; the two clipboard items stay
  // available elsewhere.
  const bool value = row >= 0 && MSFlexGrid1->currentColumn() == kValueCol;
  for (const char* name : {"mnuEdit2", "mnuCopy", "mnuDec", "mnuHex"}) Item(QString::fromLatin1(name))->setEnabled(value);
  Item(QStringLiteral("mnuUndo"))->setEnabled(value && ed_.memory.blnGridUndo);
  Item(QStringLiteral("mnuPaste"))->setEnabled(value && ed_.memory.blnGridPaste);
  // The real-number forms are offered only for D devices on a model with floating-point
  // instructions, so their visibility is decided anew for each popup.
  const bool d = row >= 0 && CellText(row + 1, 0).startsWith(u'D') && ed_.model.blnFloatInstr;
  Item(QStringLiteral("mnuRealNum2"))->setVisible(d);
  Item(QStringLiteral("mnuRealNum10"))->setVisible(d);
}

// --- Transfers and files -----------------------------------------------------

void frmHoldArea::ReadFromPlc() {
  HideEditBox();
  SetBusy(true);
  // The transfer functions come from the window's creator and may be empty; then nothing is read
  // and the refresh just rebuilds the rows.
  if (transfers_.readFromPlc) transfers_.readFromPlc();
  HoldAreaRefresh();
  SetBusy(false);
}

void frmHoldArea::WriteToPlc() {
  // Text still in an open box is dropped, not stored, before the transfer starts.
  HideEditBox();
  SetBusy(true);
  if (transfers_.writeToPlc) transfers_.writeToPlc();
  SetBusy(false);
}

bool frmHoldArea::OpenFile2() {
  MemoryEditorsState& m = ed_.memory;
  dialogs::FileRequest req;
  req.filter = GetResText(kTextHoldAreaFilter);
  req.initialDir = ProjectFolder(ed_);
  req.fileName = m.strHoldFileName;
  const std::optional<QString> chosen = dialogs::Current().OpenFile(req);
  if (!chosen || chosen->isEmpty()) return false;
  // Remembered before the file is read, so the next open or save dialog proposes this name even if
  // loading fails.
  m.strHoldFileName = *chosen;
  // The window's own text export opens again; anything else goes to the
  // hold-area file reader, which refuses what is no such file.
  QFile f(*chosen);
  if (f.open(QIODevice::ReadOnly)) {
    const QByteArray data = f.readAll();
    f.close();
    // What a killed save of this file left beside it goes now.
    filesave::RemoveLeftovers(*chosen, QString());
    if (!data.startsWith(kHoldAreaTag)) {
      const HoldAreaTextResult text = LoadHoldAreaText(ed_, ansi::Decode(data));
      // The first line it could not read, and why where the line's form
      // says it, so that a hand edit can be mended.
      const QString line = GetResText(kTextWrongFile) + QStringLiteral(" (Line %1)").arg(text.line);
      switch (text.load) {
        case HoldAreaTextLoad::Loaded: return true;
        case HoldAreaTextLoad::Damaged:
          ShowMessage(line, msgbox::Exclamation, QString());
          return false;
        case HoldAreaTextLoad::NotTabSeparated:
          ShowMessage(line + QStringLiteral("\r\n") + GetResText(kTextHoldTextTabCells), msgbox::Exclamation,
                      QString());
          return false;
        case HoldAreaTextLoad::NotHoldDevice:
          ShowMessage(line + QStringLiteral("\r\n") + text.device + u' ' + GetResText(kTextNotHoldDevice),
                      msgbox::Exclamation, QString());
          return false;
        // Not a text export at all, so it is handed to the hold-area reader below without a
        // message here.
        case HoldAreaTextLoad::NotText: break;
      }
    }
  }
  // Reached by files that start with the hold-area tag, files that could not be opened here, and
  // those found not to be text.
  return LoadHoldAreaFromPath(ed_, *chosen);
}

void frmHoldArea::OpenCommand() {
  HideEditBox();
  setCursor(Qt::WaitCursor);
  // A cancelled or failed open leaves the rows as they are.
  if (OpenFile2()) HoldAreaFillAll();
  unsetCursor();
}

void frmHoldArea::SaveFile2() {
  for (;;) {
    dialogs::FileRequest req;
    req.filter = GetResText(kTextHoldAreaTextFilter);
    req.initialDir = ProjectFolder(ed_);
    req.fileName = ed_.memory.strHoldFileName;
    // The dialog sees the name before its extension is settled: a typed "area" may become
    // "area.HA". The replace check is therefore made by MayReplace on the final path, and a no
    // there brings the dialog up again.
    req.overwritePrompt = false;
    const std::optional<dialogs::SaveChoice> chosen = dialogs::Current().SaveFileChoice(req);
    if (!chosen || chosen->path.isEmpty()) return;
    // A name that ends in .HA or .TXT is of that kind; any other gets the
    // extension of the type chosen (.HA for all files).
    const QString path = dialogs::SavedKind(req.filter, *chosen, dialogs::KindBy::Name).path;
    if (!MayReplace(path)) continue;
    // The old file is replaced only once the new one is complete.
    if (path.right(4).toLower() == u".txt") {
      // The text export is taken from the table, so it holds just the rows now listed. The other
      // form saves from the editor state, whatever is shown.
      FileSaveAs_txt(ed_, path, HoldGridText(ed_, MSFlexGrid1));
      return;
    }
    QString error;
    if (!SaveHoldAreaToPath(ed_, path, &error)) ShowSaveFailure(path, error);
    return;
  }
}

// --- Close and keys ----------------------------------------------------------

bool frmHoldArea::QueryClose() { return !busy_; }

// Hiding the box here clears its row number, so losing the focus as the window goes away cannot
// store a half-typed value.
void frmHoldArea::BeforeClose() { HideEditBox(); }

// Sees the events of both the grid and the edit box. Returning true ends an event here; false
// passes it on to the control.
bool frmHoldArea::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      // Esc closes the window from anywhere; an open box is dropped.
      reject();
      return true;
    }
    if (watched == Text1) {
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        EditBoxEnter();
        return true;
      }
      return false;
    }
    if (watched == MSFlexGrid1) {
      const QString text = key->text();
      // A printable key starts an edit with that character in place of the old value, so typing 1
      // then 2 gives 12. Ctrl combinations are left to their usual handling.
      if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
        if (OpenEditBox()) {
          Text1->setText(text);
          Text1->setCursorPosition(int(text.size()));
        }
        // The key is used up even when no box opened, since the table's own keyboard search would
        // otherwise move the current cell.
        return true;
      }
    }
  } else if (watched == Text1 && platformui::FocusLeftInsideWindow(event)) {
    // A message box or another window taking the focus leaves the box open.
    EditBoxFocusLost();
  }
  return QDialog::eventFilter(watched, event);
}

void frmHoldArea::wheelEvent(QWheelEvent* e) { WheelScrollGrid(ed_, MSFlexGrid1, e); }
