/*
 * Edits a block of PLC file registers in a modal window that shows the same words as a 16-bit grid
 * and as a 32-bit grid of word pairs. Edits go into the working copy wc_, and the project receives
 * them only when OK commits that copy. CellReg turns a grid cell into a register number, and the
 * text written to a register is drawn back in both grids by RefreshFrCells, while a change of unit
 * count or columns, an insert or a delete refills everything through FillFrGrids. Both directions
 * rest on cols16_ and cols32_, where cols32_ must stay half of cols16_ so that equal rows show
 * equal registers. The menu commands act on the grid named by activeGrid_, which follows clicks
 * and focus.
 */
#include "editor/memory/frmfilereg3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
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
#include "editor/core/texttable.h"
#include "editor/core/uifont.h"
#include "editor/core/workstate.h"
#include "editor/files/projectstate.h"
#include "editor/files/textio.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/memory/gridedit.h"
#include "editor/memory/memorystate.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/ui/qtdialogs.h"
#include "platform/ui/screenfit.h"
#include <QWheelEvent>

namespace {

constexpr int kFrGrid16Columns = 11;  // labels and ten cells
constexpr int kFrGrid32Columns = 6;   // labels and five cells
constexpr int kFrUnitLimit = 14;      // the unit text is checked against 14 on every model

// Creates the item on first use, because clearContents in FillFrGrids deletes the old ones. Row 0
// and column 0 take the button colour, which makes them look like headings although they are
// ordinary cells.
QTableWidgetItem* FrItem(QTableWidget* grid, int r, int c) {
  QTableWidgetItem* item = grid->item(r, c);
  if (!item) {
    item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    if (r == 0 || c == 0) item->setBackground(QApplication::palette().button());
    grid->setItem(r, c, item);
  }
  return item;
}

// Cells beyond the grid's size are skipped silently. Only the upper bounds are tested, so callers
// pass rows and columns from 0 up.
void SetFrCell(QTableWidget* grid, int r, int c, const QString& text) {
  if (r < grid->rowCount() && c < grid->columnCount()) FrItem(grid, r, c)->setText(text);
}

// Rows each grid shows where the screen has room.
constexpr int kFrGridRowsShown = 11;

}  // namespace

// The order matters: controls and menu exist before ApplyTexts uses them, and the working copy and
// the column counts are set before UnitChanged fills the grids, which divides by cols16_.
frmFileReg3::frmFileReg3(Editor& ed, QWidget* parent) : GuardedCloseDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmFileReg3"));
  setModal(true);
  loading_ = true;
  BuildControls();
  BuildMenu();
  // Opening: texts and fonts, the unit list, the working copy, then the unit
  // text set to the committed count, which fills the grids.
  ApplyUiFont(ed_, this);
  ApplyTexts();
  QFont gridFont = MakeFont(ed_.start.strUiFontName, 8);
  const int xw = QFontMetrics(gridFont).horizontalAdvance(u'X');
  // A pair column is twice as wide as a word column, so both grids come out equally wide and their
  // columns line up: 8 + 10 x 8 = 88 and 8 + 5 x 16 = 88 character widths.
  for (QTableWidget* g : {MSFlexGrid1, MSFlexGrid2}) {
    g->setFont(gridFont);
    g->setColumnWidth(0, 8 * xw);
    for (int c = 1; c < g->columnCount(); ++c) g->setColumnWidth(c, (g == MSFlexGrid1 ? 8 : 16) * xw);
    int width = twips::ToPixels(255);
    for (int c = 0; c < g->columnCount(); ++c) width += g->columnWidth(c);
    g->setFixedWidth(width);
    g->setFixedHeight(kFrGridRowsShown * (g->verticalHeader()->defaultSectionSize() + 1) + twips::ToPixels(90));
  }
  // On a low screen both grids show fewer rows (they scroll) so that the
  // whole window, frame and all, stays on the screen.
  const int over = layout()->sizeHint().height() - screenfit::ClientRoom(this).height();
  // The grids stand one above the other, so one row less in each saves two row heights; the
  // division rounds up. With 50 pixels too many and rows of 21, (50 + 41) / 42 = 2 rows go from
  // each grid, saving 84. At least three rows stay, however low the screen is.
  if (over > 0) {
    const int rowHeight = MSFlexGrid1->verticalHeader()->defaultSectionSize() + 1;
    const int fewer = std::min(kFrGridRowsShown - 3, (over + 2 * rowHeight - 1) / (2 * rowHeight));
    for (QTableWidget* g : {MSFlexGrid1, MSFlexGrid2}) g->setFixedHeight(g->height() - fewer * rowHeight);
  }
  Item(QStringLiteral("mnuRealNum2"))->setVisible(ed_.model.blnFloatInstr);
  Item(QStringLiteral("mnuPaste"))->setEnabled(false);
  copyOrigin_ = 0;
  activeGrid_ = 1;
  ed_.start.lngWheelTopRow = 0;
  // The clamp keeps 0 in the list even when the model's maximum is zero or less.
  for (int u = 0; u <= std::clamp<int>(ed_.model.intMaxFrBlock, 0, kFrUnitLimit); ++u)
    cboUnitNum->addItem(QString::number(u));
  LoadFrWorkingCopy(wc_, ed_.project);
  cols16_ = 10;
  cols32_ = 5;
  rows_ = MSFlexGrid1->rowCount();
  {
    // The unit text is set with signals blocked and the grids are filled by the direct call below,
    // so the first fill runs once.
    const QSignalBlocker block(cboUnitNum);
    cboUnitNum->setEditText(QString::number(wc_.units));
  }
  UnitChanged();
  connect(cboUnitNum, &QComboBox::currentTextChanged, this, [this] {
    if (!loading_) UnitChanged();
  });
  // The first UnitChanged has set the flag. Without this reset an untouched window would count as
  // modified when it is closed.
  wc_.modified = false;
  loading_ = false;
  HookGridForm(ed_, this);
}

// Pairs with HookGridForm at the end of the constructor.
frmFileReg3::~frmFileReg3() { UnhookGridForm(ed_, this); }

// Finds a menu item by its object name and gives null for an unknown one. PrepareMenu and the
// constructor use the result unchecked, so a renamed item has to be renamed there too.
QAction* frmFileReg3::Item(const QString& name) const { return findChild<QAction*>(name); }
// Any number other than 2 means the 16-bit grid; Box follows the same rule.
QTableWidget* frmFileReg3::Grid(int grid) const { return grid == 2 ? MSFlexGrid2 : MSFlexGrid1; }
QLineEdit* frmFileReg3::Box(int grid) const { return grid == 2 ? Text2 : Text1; }

void frmFileReg3::BuildControls() {
  auto* top = new QVBoxLayout(this);
  auto* units = new QHBoxLayout;
  Label1 = new QLabel(this);
  cboUnitNum = new QComboBox(this);
  cboUnitNum->setObjectName(QStringLiteral("cboUnitNum"));
  cboUnitNum->setEditable(true);
  // A typed unit count is used as it stands and is not added to the list when Enter is pressed.
  cboUnitNum->setInsertPolicy(QComboBox::NoInsert);
  Label2 = new QLabel(this);
  chkCol8 = new QCheckBox(QStringLiteral("Col 8"), this);
  chkCol8->setObjectName(QStringLiteral("chkCol8"));
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  // In a QDialog an auto-default button is pressed by Enter. Switching this off keeps Enter in the
  // unit box or on a grid from closing the window.
  cmdOK->setAutoDefault(false);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  units->addWidget(Label1);
  units->addWidget(cboUnitNum);
  units->addWidget(Label2);
  units->addWidget(chkCol8);
  units->addStretch();
  units->addWidget(cmdOK);
  units->addWidget(cmdCancel);
  top->addLayout(units);
  for (int g = 1; g <= 2; ++g) {
    auto* grid = new QTableWidget(11, g == 1 ? kFrGrid16Columns : kFrGrid32Columns, this);
    grid->setObjectName(g == 1 ? QStringLiteral("MSFlexGrid1") : QStringLiteral("MSFlexGrid2"));
    grid->setProperty("tag", g);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->installEventFilter(this);
    // The edit box is a child of the viewport, so it shares the coordinates of the cells and is
    // clipped at the grid's edge.
    auto* box = new QLineEdit(grid->viewport());
    box->setObjectName(g == 1 ? QStringLiteral("Text1") : QStringLiteral("Text2"));
    box->hide();
    box->installEventFilter(this);
    connect(grid, &QTableWidget::cellClicked, this, [this, g, grid] {
      SetActiveGrid(g);
      // rowAt(0) is the row at the top of the visible part, so the wheel's start row follows any
      // scrolling done before the click.
      if (g == 1)
        ed_.start.lngWheelTopRow = grid->rowAt(0);
      else
        ShowFrRealTip();
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, g] { OpenEditBox(g); });
    connect(grid, &QTableWidget::customContextMenuRequested, this, [this, g, grid](const QPoint& pos) {
      PrepareMenu(g);
      mnuEdit->popup(grid->viewport()->mapToGlobal(pos));
    });
    top->addWidget(grid);
    (g == 1 ? MSFlexGrid1 : MSFlexGrid2) = grid;
    (g == 1 ? Text1 : Text2) = box;
  }
  // Six characters hold the longest signed 16-bit decimal, -32768.
  Text1->setMaxLength(6);
  // The two grids scroll together.
  for (int g = 1; g <= 2; ++g) {
    QTableWidget* self = Grid(g);
    QTableWidget* other = Grid(3 - g);
    // Setting the other bar raises its own valueChanged, which comes back here. The flag stops
    // that echo, which could otherwise pull this bar back when the other one cannot reach the same
    // value.
    connect(self->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, other](int value) {
      if (syncingScroll_ || other->verticalScrollBar()->value() == value) return;
      syncingScroll_ = true;
      other->verticalScrollBar()->setValue(value);
      syncingScroll_ = false;
    });
  }
  Timer1 = new QTimer(this);
  Timer1->setInterval(3000);
  // The timer repeats by nature, so it stops itself after one run; ShowFrRealTip starts it again
  // for the next tip.
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    MSFlexGrid2->setToolTip(QString());
  });
  connect(chkCol8, &QCheckBox::toggled, this, [this] { Col8Changed(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

namespace {

// The Edit menu's items and their texts' numbers.
struct FileRegItemText {
  const char* name;
  int text;
};
// Each name must equal an object name given in BuildMenu. ApplyTexts passes over a name it cannot
// find, and that item would keep the empty text it was created with. mnuFileSaveAs is not listed
// because it gets its text separately.
constexpr FileRegItemText kFileRegMenuItems[] = {
    {"mnuCopy", kTextCopy},       {"mnuPaste", kTextPaste},       {"mnuCopyToClipboard", kTextCopyClipboard},
    {"mnuPasteFromClipboard", kTextPasteClipboard}, {"mnuDecVal", kTextDec}, {"mnuHexVal", kTextHex},
    {"mnuRealNum2", kTextRealNumber2}, {"mnuInsertCell", kTextInsertCell}, {"mnuDelCell", kTextDeleteCell},
};

}  // namespace

void frmFileReg3::ApplyTexts() {
  setWindowTitle(GetResText(kTextFileRegisterPlan));
  Label1->setText(GetResText(kTextSettingNumberUnitFile));
  Label2->setText(GetResText(kTextUnitOf500D));
  cmdOK->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  mnuEdit->setTitle(GetResText(kTextEditItem));
  for (const FileRegItemText& i : kFileRegMenuItems)
    if (QAction* a = Item(QString::fromLatin1(i.name))) a->setText(GetResText(i.text));
  // Taken from the built-in table itself, not from the text-override file.
  if (QAction* a = Item(QStringLiteral("mnuFileSaveAs")))
    a->setText(texts::Lookup(TextLanguage(), kTextSaveAs).value_or(QStringLiteral("Save As...")));
}

// A language switch replaces the texts only. The grids and wc_ are not touched, so edits in
// progress survive it.
void frmFileReg3::changeEvent(QEvent* event) {
  GuardedCloseDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmFileReg3::BuildMenu() {
  mnuEdit = new QMenu(this);
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  // Items start without text, which ApplyTexts supplies later, so BuildMenu must run before it.
  // The action is returned so that a shortcut can be added in the same statement.
  auto add = [this](const char* name, std::function<void()> run) {
    QAction* a = mnuEdit->addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
  };
  add("mnuCopy", [this] { CopyFrBlock(); });
  add("mnuPaste", [this] { PasteFrBlock(); });
  add("mnuCopyToClipboard", [this] { CopyToClipboard(); })->setShortcut(QKeySequence::Copy);
  add("mnuPasteFromClipboard", [this] { PasteFromClipboard(); })->setShortcut(QKeySequence::Paste);
  mnuEdit->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
  add("mnuDecVal", [this] { SetCellKind('D'); });
  add("mnuHexVal", [this] { SetCellKind('H'); });
  add("mnuRealNum2", [this] { SetCellKind('R'); });
  mnuEdit->addSeparator();
  add("mnuInsertCell", [this] { InsertCell(); });
  add("mnuDelCell", [this] { DeleteCell(); });
  mnuEdit->addSeparator();
  add("mnuFileSaveAs", [this] { SaveAs(); });
}

// Runs just before the popup opens. The clipboard commands work on the 16-bit grid alone, the real
// format on pairs alone, and a copied block can be pasted only into the grid it came from, because
// its texts stand for that grid's cell width.
void frmFileReg3::PrepareMenu(int grid) {
  SetActiveGrid(grid);
  const bool g16 = grid == 1;
  Item(QStringLiteral("mnuCopyToClipboard"))->setVisible(g16);
  Item(QStringLiteral("mnuPasteFromClipboard"))->setVisible(g16);
  Item(QStringLiteral("mnuPaste"))->setEnabled(copyOrigin_ == grid);
  Item(QStringLiteral("mnuRealNum2"))->setVisible(!g16 && ed_.model.blnFloatInstr);
}

// --- Units, columns and filling -----------------------------------------------

void frmFileReg3::UnitChanged() {
  if (!CheckFrUnitText(wc_, cboUnitNum->currentText(), ed_.project.intFileRegUnits, kFrUnitLimit)) return;
  wc_.modified = true;
  if (wc_.units > 0) {
    SetBusy(true);
    FillFrGrids();
    SetBusy(false);
  } else {
    BlankGrids();
  }
}

// Switches between ten and eight words per row. The counts change before the refill, which lays
// the registers out by them; columns 9 and 10 of the 16-bit grid and column 5 of the 32-bit grid
// are hidden rather than removed. Open edit boxes are closed because their cells now stand for
// other registers.
void frmFileReg3::Col8Changed() {
  const bool eight = chkCol8->isChecked();
  cols16_ = eight ? 8 : 10;
  cols32_ = eight ? 4 : 5;
  MSFlexGrid1->setColumnHidden(9, eight);
  MSFlexGrid1->setColumnHidden(10, eight);
  MSFlexGrid2->setColumnHidden(5, eight);
  Text1->hide();
  Text2->hide();
  UnitChanged();
  wc_.modified = true;
}

// Used for zero units. Headings and labels are blanked as well, but the row count stays, so the
// cells still exist while CellReg returns -1 for them.
void frmFileReg3::BlankGrids() {
  for (QTableWidget* g : {MSFlexGrid1, MSFlexGrid2})
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c) SetFrCell(g, r, c, QString());
}

// Rebuilds both grids from wc_: clears them, sets the row count, writes headings and labels, then
// places every register of the units. The current cells are noted first and restored last if their
// rows still exist. Painting is off in between so that the many single cell changes are not drawn
// one by one.
void frmFileReg3::FillFrGrids() {
  const int u = wc_.units;
  // Adding 7 rounds up for eight columns and changes nothing for ten, as 500 x u divides by 10;
  // the final 1 is the heading row. One unit gives 507 / 10 + 1 = 51 rows, or 507 / 8 + 1 = 64
  // with eight columns, the last row half full.
  const int rows = (500 * u + 7) / cols16_ + 1;
  MSFlexGrid1->setUpdatesEnabled(false);
  MSFlexGrid2->setUpdatesEnabled(false);
  Text1->hide();
  Text2->hide();
  int keep[2][2];
  for (int g = 1; g <= 2; ++g) {
    keep[g - 1][0] = Grid(g)->currentRow();
    keep[g - 1][1] = Grid(g)->currentColumn();
    Grid(g)->clearContents();
    Grid(g)->setRowCount(rows);
  }
  SetFrCell(MSFlexGrid1, 0, 0, QStringLiteral("16-bit"));
  for (int c = 1; c <= cols16_; ++c) SetFrCell(MSFlexGrid1, 0, c, QString::number(c - 1));
  SetFrCell(MSFlexGrid2, 0, 0, QStringLiteral("32-bit"));
  for (int j = 1; j <= cols32_; ++j) SetFrCell(MSFlexGrid2, 0, j, QString::number(2 * j - 2));
  // Register offset k goes to row k / cols16_ + 1 in both grids. With ten columns, k = 14 lands in
  // row 2, column 5 of the 16-bit grid, and its pair in column 7 % 5 + 1 = 3 of the 32-bit grid.
  // Odd offsets are the second word of a pair and get no 32-bit cell.
  for (int k = 0; k < 500 * u; ++k) {
    const int r = k / cols16_ + 1;
    if (k % cols16_ == 0) {
      const QString label = QStringLiteral("D") + QString::number(kFrFirstReg + k);
      SetFrCell(MSFlexGrid1, r, 0, label);
      SetFrCell(MSFlexGrid2, r, 0, label);
    }
    SetFrCell(MSFlexGrid1, r, k % cols16_ + 1, FrText16(wc_, kFrFirstReg + k));
    if (k % 2 == 0) SetFrCell(MSFlexGrid2, r, (k / 2) % cols32_ + 1, FrText32(wc_, kFrFirstReg + k));
  }
  // Every cell gets an item, so that blank cells paint like the others.
  for (QTableWidget* g : {MSFlexGrid1, MSFlexGrid2})
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < g->columnCount(); ++c) FrItem(g, r, c);
  // The cursor stays where it was.
  for (int g = 1; g <= 2; ++g)
    if (keep[g - 1][0] >= 0 && keep[g - 1][0] < rows && keep[g - 1][1] >= 0)
      Grid(g)->setCurrentCell(keep[g - 1][0], keep[g - 1][1]);
  MSFlexGrid1->setUpdatesEnabled(true);
  MSFlexGrid2->setUpdatesEnabled(true);
  // MoveOn and the paste checks take the last row from this count, so it has to follow each
  // refill.
  rows_ = rows;
}

// Redraws the pair that holds word n: one 32-bit cell and its two 16-bit cells, since a change in
// either grid shows in the other. With eight columns, offset 13 belongs to the pair at 12, which
// is row 2, 32-bit column 3 and 16-bit columns 5 and 6. Clearing the lowest bit finds the right
// pair only while kFrFirstReg is even. Pairs outside the units are ignored.
void frmFileReg3::RefreshFrCells(int n) {
  const int p = n & ~1;
  if (p < kFrFirstReg || p + 1 > LastReg()) return;
  const int r = (p - kFrFirstReg) / cols16_ + 1;
  const int j = ((p - kFrFirstReg) % cols16_) / 2 + 1;
  SetFrCell(MSFlexGrid2, r, j, FrText32(wc_, p));
  SetFrCell(MSFlexGrid1, r, 2 * j - 1, FrText16(wc_, p));
  SetFrCell(MSFlexGrid1, r, 2 * j, FrText16(wc_, p + 1));
}

// Inverse of the layout in FillFrGrids: with eight columns, row 3, column 2 of the 32-bit grid is
// offset 8 x 2 + 2 x 1 = 18. Returns -1 for headings, hidden columns, cells past the last register
// and zero units. Callers must test for it before they index wc_.regs.
int frmFileReg3::CellReg(int grid, int row, int col) const {
  if (row < 1 || col < 1 || col > LastColumn(grid) || wc_.units <= 0) return -1;
  const int n = kFrFirstReg + cols16_ * (row - 1) + (grid == 2 ? 2 : 1) * (col - 1);
  return n <= LastReg() ? n : -1;
}

// --- Public methods -------------------------------------------------------------

void frmFileReg3::SetFR16(int n, const QString& text) {
  ::SetFR16(wc_, n, text);
  // The call above changed only wc_; the display follows here, in both grids.
  RefreshFrCells(n);
}

void frmFileReg3::SetFR32(int n, const QString& text) {
  ::SetFR32(wc_, n, text);
  RefreshFrCells(n);
}

// --- In-place editing -------------------------------------------------------------

void frmFileReg3::SetActiveGrid(int grid) { activeGrid_ = grid == 2 ? 2 : 1; }

// Remembers the cell in editRow_ and editCol_, because a click elsewhere moves the grid's current
// cell before the text is committed. CommitEdit therefore writes to the remembered cell, not to
// the current one.
bool frmFileReg3::OpenEditBox(int grid) {
  QTableWidget* g = Grid(grid);
  if (CellReg(grid, g->currentRow(), g->currentColumn()) < 0) return false;
  SetActiveGrid(grid);
  editRow_ = g->currentRow();
  editCol_ = g->currentColumn();
  PlaceGridEditBox(g, Box(grid));
  return true;
}

// Writes the box's text to the remembered cell. False means the text was refused and the box
// should stay open; a cell without a register counts as done. The enter flag tells Enter from a
// loss of focus, because only Enter may change the format.
bool frmFileReg3::CommitEdit(int grid, bool enter) {
  const int n = CellReg(grid, editRow_, editCol_);
  if (n < 0) return true;  // nothing to write there
  QString text = Box(grid)->text();
  if (grid == 1) {
    if (!CheckInt16Text(text)) return false;
    editPending_ = false;
    wc_.modified = true;
    SetFR16(n, text);
    return true;
  }
  // Enter turns a decimal pair that receives a decimal point into a real one.
  if (enter && wc_.regs[size_t(n)].kind == 'D' && text.contains(u'.')) {
    wc_.regs[size_t(n)].kind = 'R';
    wc_.regs[size_t(n) + 1].kind = 'R';
  }
  if (wc_.regs[size_t(n)].kind != 'R' && !CheckInt32Text(text)) return false;
  editPending_ = false;
  wc_.modified = true;
  SetFR32(n, text);
  return true;
}

// Steps right, then to column 1 of the next row, and reopens the box there. Behind the last cell
// of the last row the cursor returns to column 1 of that row and editing ends.
void frmFileReg3::MoveOn(int grid) {
  QTableWidget* g = Grid(grid);
  QLineEdit* box = Box(grid);
  int r = editRow_;
  int c = editCol_;
  if (c < LastColumn(grid)) {
    ++c;
  } else {
    c = 1;
    if (r >= rows_ - 1) {
      g->setCurrentCell(r, c);
      box->hide();
      g->setFocus();
      return;
    }
    ++r;
  }
  g->setCurrentCell(r, c);
  // The last row can be partly empty. With one unit in eight columns, row 63 ends at column 4, so
  // Enter there moves the cursor to column 5 and closes the box.
  if (CellReg(grid, r, c) < 0) {
    box->hide();
    g->setFocus();
    return;
  }
  editRow_ = r;
  editCol_ = c;
  PlaceGridEditBox(g, box);
}

// Any key other than Enter marks the edit as pending, even one that changes no text. On Enter a
// refused text leaves the box open and the mark set.
void frmFileReg3::EditBoxKey(int grid, int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) {
    editPending_ = true;
    return;
  }
  if (!CommitEdit(grid, true)) return;
  // Cleared before MoveOn, which may hide the box; the loss of focus would otherwise commit the
  // same text again. CommitEdit does not clear it for a cell without a register.
  editPending_ = false;
  MoveOn(grid);
}

void frmFileReg3::EditBoxFocusLost(int grid) {
  QLineEdit* box = Box(grid);
  if (!editPending_) {
    box->hide();
    return;
  }
  if (!CommitEdit(grid, false)) {
    // The focus change is still under way here, so the box takes the focus back from the event
    // loop, once the change is complete. The box is also the context object, which drops the call
    // if it is destroyed first.
    if (box->isVisible()) QTimer::singleShot(0, box, [box] { box->setFocus(); });
    return;
  }
  editPending_ = false;
  box->hide();
}

// --- Selection, formats, cells --------------------------------------------------

bool frmFileReg3::Selection(int grid, int& r0, int& c0, int& r1, int& c1) const {
  QTableWidget* g = Grid(grid);
  const QList<QTableWidgetSelectionRange> ranges = g->selectedRanges();
  if (!ranges.isEmpty()) {
    const QTableWidgetSelectionRange& s = ranges.first();
    r0 = s.topRow();
    r1 = s.bottomRow();
    c0 = s.leftColumn();
    c1 = s.rightColumn();
  } else {
    if (g->currentRow() < 0 || g->currentColumn() < 0) return false;
    r0 = r1 = g->currentRow();
    c0 = c1 = g->currentColumn();
  }
  // The fixed heading row and label column are no cells.
  r0 = std::max(r0, 1);
  c0 = std::max(c0, 1);
  c1 = std::min(c1, LastColumn(grid));
  return r0 <= r1 && c0 <= c1;
}

// Sets decimal 'D', hexadecimal 'H' or real 'R' for the selected cells. In the 32-bit grid the
// width Pair makes the format apply to a pair instead of a single word.
void frmFileReg3::SetCellKind(char kind) {
  int r0, c0, r1, c1;
  wc_.modified = true;
  if (!Selection(activeGrid_, r0, c0, r1, c1)) return;
  SetBusy(true);
  const FrCellWidth width = activeGrid_ == 2 ? FrCellWidth::Pair : FrCellWidth::Word;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const int n = CellReg(activeGrid_, r, c);
      if (n < 0) continue;
      SetFrCellKind(wc_, kind, {n}, width);
      RefreshFrCells(n);
    }
  SetBusy(false);
}

void frmFileReg3::InsertCell() {
  QTableWidget* g = Grid(activeGrid_);
  const int n = CellReg(activeGrid_, g->currentRow(), g->currentColumn());
  if (n < 0) return;
  InsertFrCell(wc_, n, activeGrid_ == 2 ? 2 : 1);
  wc_.modified = true;
  // RefreshFrCells redraws one pair only, so an insert, like a delete, refills both grids.
  FillFrGrids();
}

void frmFileReg3::DeleteCell() {
  QTableWidget* g = Grid(activeGrid_);
  const int n = CellReg(activeGrid_, g->currentRow(), g->currentColumn());
  if (n < 0) return;
  DeleteFrCell(wc_, n, activeGrid_ == 2 ? 2 : 1);
  wc_.modified = true;
  FillFrGrids();
}

// --- Copy and paste ------------------------------------------------------------------

void frmFileReg3::CopyFrBlock() {
  int r0, c0, r1, c1;
  if (!Selection(activeGrid_, r0, c0, r1, c1)) return;
  QTableWidget* g = Grid(activeGrid_);
  copyBuffer_.clear();
  for (int r = r0; r <= r1; ++r) {
    QStringList row;
    for (int c = 0; c < g->columnCount(); ++c) {
      const QTableWidgetItem* item = g->item(r, c);
      row << (c >= c0 && c <= c1 && item ? item->text() : QString());
    }
    copyBuffer_.push_back(row);
  }
  MemoryEditorsState& s = ed_.memory;
  s.intCopyStartCol = static_cast<int16_t>(c0);
  s.intCopyStopCol = static_cast<int16_t>(c1);
  s.lngCopyStartRow = 0;
  s.lngCopyStopRow = r1 - r0;
  copyOrigin_ = activeGrid_;
  Item(QStringLiteral("mnuPaste"))->setEnabled(true);
}

// Pastes the copied block once, or repeats it to fill the selection. All checks come before the
// first write, so a refused paste changes no register.
void frmFileReg3::PasteFrBlock() {
  const int grid = activeGrid_;
  if (copyOrigin_ != grid || copyBuffer_.empty()) return;
  const MemoryEditorsState& s = ed_.memory;
  wc_.modified = true;
  const int w = s.intCopyStopCol - s.intCopyStartCol + 1;
  const int h = s.lngCopyStopRow - s.lngCopyStartRow + 1;
  // The bounds lie in the shared editor state while the texts belong to this window, so they are
  // checked against the buffer before they index it.
  if (w < 1 || h < 1 || s.lngCopyStopRow >= int32_t(copyBuffer_.size())) return;
  int r1, c1, r2, c2;
  if (!Selection(grid, r1, c1, r2, c2)) return;
  const int W = c2 - c1 + 1;
  const int H = r2 - r1 + 1;
  // Each side of the selection must be one cell or a multiple of the block. For a block 2 wide and
  // 3 high, a selection 4 wide and 1 high passes and is extended to 3 rows with the block twice
  // side by side; a width of 3 is refused.
  if (!((W == 1 || W % w == 0) && (H == 1 || H % h == 0))) {
    ShowMessage(GetResText(kTextNonmultiplePaste), msgbox::Exclamation);
    return;
  }
  if (c1 + w - 1 > LastColumn(grid)) {
    ShowMessage(GetResText(kTextOutColumnRange), msgbox::Exclamation);
    return;
  }
  if (r1 + h - 1 > rows_ - 1) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
    return;
  }
  if (W < w) c2 = c1 + w - 1;
  if (H < h) r2 = r1 + h - 1;
  SetBusy(true);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      const int n = CellReg(grid, r, c);
      if (n < 0) continue;  // past the units: nothing there to write
      // The remainder repeats the block: with 2 copied columns and a target starting at column 5,
      // column 8 takes (8 - 5) % 2 = 1, the second copied column.
      const QString text =
          copyBuffer_[size_t(s.lngCopyStartRow + (r - r1) % h)].value(s.intCopyStartCol + (c - c1) % w);
      if (grid == 1)
        SetFR16(n, text);
      else
        SetFR32(n, text);
    }
  SetBusy(false);
}

// Reads the 16-bit grid whichever grid is active. Cells are parted by tabs and each row, the last
// one included, ends with CR LF, the layout spreadsheets use for plain text.
void frmFileReg3::CopyToClipboard() {
  int r0, c0, r1, c1;
  if (!Selection(1, r0, c0, r1, c1)) return;
  QString text;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      if (c > c0) text += u'\t';
      const QTableWidgetItem* item = MSFlexGrid1->item(r, c);
      if (item) text += item->text();
    }
    text += QStringLiteral("\r\n");
  }
  QClipboard* clip = QGuiApplication::clipboard();
  clip->clear();
  clip->setText(text);
}

void frmFileReg3::PasteFromClipboard() {
  wc_.modified = true;
  const QString text = QGuiApplication::clipboard()->text();
  const int R = MSFlexGrid1->currentRow();
  const int K = MSFlexGrid1->currentColumn();
  std::vector<int> written;
  SetBusy(true);
  const FrPaste result = PasteFrClipboard(wc_, text, R, K, cols16_, rows_, written);
  // Whatever was written is redrawn before a refusal is reported, so the grids agree with wc_
  // while the message is open.
  for (int n : written) RefreshFrCells(n);
  SetBusy(false);
  if (const int refusal = FrPasteRefusalText(result)) ShowMessage(GetResText(refusal), msgbox::Exclamation);
}

// Hands over the shown 16-bit table with its heading row and label column. The table keeps all
// eleven columns in eight-column mode too; the hidden ones are then empty.
void frmFileReg3::SaveAs() {
  SetBusy(true);
  std::vector<QStringList> rows;
  for (int r = 0; r < MSFlexGrid1->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < kFrGrid16Columns; ++c) {
      const QTableWidgetItem* item = MSFlexGrid1->item(r, c);
      row << (item ? item->text() : QString());
    }
    rows.push_back(row);
  }
  const StringGrid grid(std::move(rows), kFrGrid16Columns);
  ::FileSaveAs(ed_, grid);
  SetBusy(false);
}

// Shows the real-number tip for three seconds when the clicked pair has the real format and
// removes it otherwise. The register test comes first because -1 must not index wc_.regs.
void frmFileReg3::ShowFrRealTip() {
  const int n = CellReg(2, MSFlexGrid2->currentRow(), MSFlexGrid2->currentColumn());
  if (n < 0 || wc_.regs[size_t(n)].kind != 'R') {
    Timer1->stop();
    MSFlexGrid2->setToolTip(QString());
    return;
  }
  MSFlexGrid2->setToolTip(Item(QStringLiteral("mnuRealNum2"))->text());
  Timer1->start();
}

// Changes the cursor only and keeps no count, so in nested use the first false ends the wait
// cursor.
void frmFileReg3::SetBusy(bool busy) {
  for (QWidget* w : {static_cast<QWidget*>(MSFlexGrid1), static_cast<QWidget*>(MSFlexGrid2)}) {
    if (busy)
      w->setCursor(Qt::WaitCursor);
    else
      w->unsetCursor();
  }
}

// --- Closing ---------------------------------------------------------------------------

void frmFileReg3::cmdOK_Click() {
  if (!CommitFrWorkingCopy(ed_, wc_)) return;
  closing_ = true;
  done(QDialog::Accepted);
}

bool frmFileReg3::QueryClose() { return ConfirmGiveUpModified(wc_.modified, windowTitle()); }

// Cancel simply rejects; nothing has to be undone, since the edits so far exist only in wc_.
void frmFileReg3::cmdCancel_Click() { reject(); }

// Handles the keys of both grids and edit boxes before the widgets see them; returning true
// swallows the key. Escape is swallowed in each case because QDialog would close the window on it.
bool frmFileReg3::eventFilter(QObject* watched, QEvent* event) {
  const bool isBox = watched == Text1 || watched == Text2;
  const bool isGrid = watched == MSFlexGrid1 || watched == MSFlexGrid2;
  if (event->type() == QEvent::KeyPress && (isBox || isGrid)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isBox) {
      const int g = watched == Text2 ? 2 : 1;
      if (key->key() == Qt::Key_Escape) {
        if (!loading_) {
          Box(g)->hide();
          Grid(activeGrid_)->setFocus();
        }
        return true;
      }
      EditBoxKey(g, key->key());
      // Other keys go on to the box, which does the actual text editing.
      return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    }
    const int g = watched == MSFlexGrid2 ? 2 : 1;
    if (key->key() == Qt::Key_Escape) {
      ed_.project.blnUserStop = true;
      ed_.work.strStatusMsg = QStringLiteral("Stop !");
      return true;
    }
    if (g == 1 && key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_C) {
      CopyToClipboard();
      return true;
    }
    if (g == 1 && key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_V) {
      PasteFromClipboard();
      return true;
    }
    const QString text = key->text();
    // A printable key on a grid cell starts an edit that replaces the old text. The mark is set by
    // hand because this first key never passes through EditBoxKey, and without it a loss of focus
    // would drop the input. When the cell has no register the key goes on to the grid.
    if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier) && OpenEditBox(g)) {
      Box(g)->setText(text);
      Box(g)->setCursorPosition(int(text.size()));
      editPending_ = true;
      return true;
    }
  } else if (event->type() == QEvent::FocusIn && isGrid) {
    // Keeps the menu commands on the right grid when the focus comes by keyboard instead of by a
    // click.
    SetActiveGrid(watched == MSFlexGrid2 ? 2 : 1);
  } else if (isBox && platformui::FocusLeftInsideWindow(event)) {
    EditBoxFocusLost(watched == Text2 ? 2 : 1);
  }
  return QDialog::eventFilter(watched, event);
}

// Only the 16-bit grid is passed on; the linked scroll bars make the other grid follow.
void frmFileReg3::wheelEvent(QWheelEvent* e) { WheelScrollGrid(ed_, MSFlexGrid1, e); }
