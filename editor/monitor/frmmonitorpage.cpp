/*
 * Shows pages of PLC devices on tabs, reads the current page by timer and lets the user enter
 * devices, write values and force bits in the grid. The records in pages_ are the source of the
 * display, and ShowPage repaints the tabs and both groups of rows from them. MonitorStart makes
 * the first read and starts Timer1, whose ticks read, decode and repaint until blnPagePolling_
 * falls and a last tick runs EndPolling. A click on the grid swaps Timer1 for Timer3, which ends
 * the pause. Commands that use the link are tied to blnTimer1Busy_, the flag on which a tick skips
 * its read.
 */
#include "editor/monitor/frmmonitorpage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTableWidget>
#include <QToolBar>

#include "protocol/commcommand.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/files/document.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/toolicons.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/usedscan.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/pagetabstrip.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "platform/ui/qtdialogs.h"
#include "platform/filesave.h"

namespace {

// The rows of one group. A page numbers its rows from 1 through both groups, so row 3 of the right
// group is page row 3 + 25 = 28.
constexpr int kGridRows = 25;
constexpr int kPauseMs = 5000;
// Column widths of one group in character units: Number, Nickname, Value.
constexpr int kColumnChars[3] = {9, 18, 18};
// Twips around the grid and the tab strip.
constexpr int kGridFrame = 45;
constexpr int kGridRim = 75;
constexpr int kTabGap = 50;
constexpr int kStripRim = 275;  // also the room of a horizontal scroll bar

// A round lamp: lit red with a highlight, or a dark grey glass.
QPixmap LampPicture(bool on, int size) {
  // The transparent ground lets the cell's own colour show in the corners around the round lamp.
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // One pixel is left free on each side so that the outline is not cut off at the picture's edge.
  const QRectF glass(1, 1, size - 2, size - 2);
  // The light centre lies a sixth of the size up and to the left of the middle: for size 12 the
  // glass has its centre at (6, 6) and the gradient starts at (4, 4) with radius 6.
  QRadialGradient g(glass.center() - QPointF(size / 6.0, size / 6.0), size / 2.0);
  g.setColorAt(0, on ? QColor(255, 200, 200) : QColor(200, 200, 200));
  g.setColorAt(1, on ? QColor(220, 0, 0) : QColor(90, 90, 90));
  p.setBrush(g);
  p.setPen(QPen(QColor(40, 40, 40), 1));
  p.drawEllipse(glass);
  return pm;
}

QString T(int n) { return GetResText(n); }

}  // namespace

// A child widget would appear together with its window, so the box hides itself until Open is
// called.
InPlaceEdit::InPlaceEdit(QWidget* parent) : QLineEdit(parent) { hide(); }

// Places the box over a cell or tab and selects the old text, so that the first key replaces it.
// The edited flag starts false and setText does not raise it; a box that is opened and left
// untouched therefore commits nothing when the focus goes.
void InPlaceEdit::Open(const QRect& at, const QString& text) {
  edited = false;
  setGeometry(at);
  setText(text);
  show();
  raise();
  selectAll();
  setFocus();
}

// Esc and Enter end the edit, every other key marks it as edited. Both clear the flag before they
// call out, because a message or question shown by the callback may take the focus, and
// focusOutEvent would then commit the text on its own. After Enter the box stays open when
// onCommit returns false.
void InPlaceEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // What was typed is dropped.
    edited = false;
    // The callback runs while the box is still visible; hiding it and undoing its traces through
    // onCancel follow whatever the callback did.
    if (onEscape) onEscape();
    hide();
    if (onCancel) onCancel();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    edited = false;
    if (!onCommit || onCommit(text())) hide();
    return;
  }
  // This counts keys, not changes: a cursor key also marks the text as edited, and it is then
  // committed when the focus leaves.
  edited = true;
  QLineEdit::keyPressEvent(e);
}

// Leaving the box for another place in the window works like Enter, but only for edited text. A
// box that is already hidden is left alone, as its edit has ended.
void InPlaceEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (!isVisible() || !platformui::FocusLeftInsideWindow(e)) return;
  if (edited) {
    // Cleared before onCommit, so that a focus change caused by the commit itself does not commit
    // the same text twice. A refused text keeps the box open.
    edited = false;
    if (onCommit && !onCommit(text())) return;
  }
  hide();
}

frmMonitorPage::frmMonitorPage(Editor& ed, CommDispatcher& dispatcher, QWidget* parent)
    : QMainWindow(parent), ed_(ed), disp_(dispatcher) {
  setObjectName(QStringLiteral("frmMonitorPage"));
  // While this stands, Form_Resize and the resize branch of eventFilter do no layout, so a resize
  // that arrives during construction cannot work with widths and pages that are not set yet.
  blnLoading_ = true;
  auto* central = new QWidget(this);
  // Six columns are two groups of three. Throughout the class, column % 3 gives the kind (0
  // number, 1 nickname, 2 value) and column >= 3 the right group: column 5 is the value column of
  // the right group.
  MSFlexGrid1 = new QTableWidget(kGridRows, 6, central);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // An in-place editor that hides hands the focus back without moving the
  // grid cursor.
  MSFlexGrid1->setTabKeyNavigation(false);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < 6; ++c) {
      // Every cell gets its item here, and PaintRowCells relies on that: it uses item() without a
      // test for null.
      auto* item = new QTableWidgetItem();
      if (c % 3 == 0) item->setBackground(QColor(192, 255, 255));
      MSFlexGrid1->setItem(r, c, item);
    }
  // Key presses go to the table itself and mouse presses to its viewport, so the filter has to
  // watch both.
  MSFlexGrid1->installEventFilter(this);
  MSFlexGrid1->viewport()->installEventFilter(this);
  SSTab1 = new PageTabStrip(central);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  SSTab1->setContextMenuPolicy(Qt::CustomContextMenu);
  txtStatus = new QLabel(central);
  txtStatus->setFrameShape(QFrame::Panel);
  txtStatus->setFrameShadow(QFrame::Sunken);
  txtStatus->hide();
  setCentralWidget(central);
  central->installEventFilter(this);
  tbTabName = new InPlaceEdit(central);
  tbTabName->setObjectName(QStringLiteral("tbTabName"));
  // The two cell editors are children of the viewport because CellRect yields viewport
  // coordinates; with another parent they would be off by the header's height.
  tbCompVal = new InPlaceEdit(MSFlexGrid1->viewport());
  tbCompVal->setObjectName(QStringLiteral("tbCompVal"));
  txtCompNum = new InPlaceEdit(MSFlexGrid1->viewport());
  txtCompNum->setObjectName(QStringLiteral("txtCompNum"));
  tbTabName->onCommit = [this](const QString& t) { return CommitTabName(t); };
  // While a name is typed it is already shown on the tab, so cancelling has to put the stored name
  // back.
  tbTabName->onCancel = [this] {
    SSTab1->setTabText(intRenameTab_, pages_.udtMonPages[size_t(intRenameTab_)].strPageName.trimmed());
  };
  // Esc in an in-place editor closes the window (after the save question);
  // what was typed is dropped either way.
  for (InPlaceEdit* e : {tbTabName, tbCompVal, txtCompNum}) e->onEscape = [this, e] { CloseFromEditor(e); };
  // Enter on an empty value does nothing.
  tbCompVal->onCommit = [this](const QString& t) { return !t.isEmpty() && CommitValueEdit(t); };
  // The result is true in either case, so the box closes even when the device was refused; the
  // outcome only decides whether the cursor moves on to the next device cell.
  txtCompNum->onCommit = [this](const QString& t) {
    const bool ok = CommitDeviceEntry(t);
    if (ok) NextDeviceCell();
    MSFlexGrid1->setFocus();
    return true;
  };
  // A page name holds 32 bytes.
  connect(tbTabName, &QLineEdit::textEdited, this, [this](const QString& t) {
    // The box's maximum length counts characters, but the limit is in bytes: twenty characters of
    // two bytes each take 40 bytes and must be cut although they pass the box's own limit.
    if (ansi::ByteLength(t) > kMonPageNameBytes) tbTabName->setText(ansi::LeftBytes(t, kMonPageNameBytes));
    SSTab1->setTabText(intRenameTab_, tbTabName->text());
    // The box grows with the name.
    const int cw = twips::ToPixels(intCharWidth_);
    tbTabName->resize(tbTabName->fontMetrics().horizontalAdvance(tbTabName->text()) + 2 * cw + cw / 2,
                      tbTabName->height());
  });

  BuildMenus();
  ApplyTexts();
  // Timer1 repeats, so a tick that has to skip its read needs no follow-up: the next one comes 100
  // ms later. Timer2, Timer3 and Timer4 fire once for each start.
  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  Timer3.setSingleShot(true);
  Timer3.setInterval(kPauseMs);
  connect(&Timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });
  connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int, int) { GridClicked(); });
  connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) { GridCellMoved(r, c); });
  // The signal counts rows from 0. GridDoubleClicked and CellRect take rows from 1 but columns
  // from 0.
  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { GridDoubleClicked(r + 1, c); });
  SSTab1->onCurrentChanged = [this](int t) { TabChanged(t); };
  // The tab menu stays shut while the page is monitored, so pages are not cut, inserted or renamed
  // through it during polling.
  connect(SSTab1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (!ed_.monitorRun.blnMonitorPageRun) findChild<QMenu*>(QStringLiteral("mnuSSTab"))->popup(SSTab1->mapToGlobal(at));
  });

  Combo1 = new QComboBox(MSFlexGrid1->viewport());
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->hide();
  Combo1->installEventFilter(this);
  // The signal activated reports only choices of the user, not setCurrentIndex, so the step that
  // Timer2 makes in the picker does not enter a device.
  connect(Combo1, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });
  Timer2.setSingleShot(true);
  Timer2.setInterval(25);
  connect(&Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
  Timer4.setSingleShot(true);
  Timer4.setInterval(100);
  connect(&Timer4, &QTimer::timeout, this, [this] { Timer4_Timer(); });

  // Set here and cleared in closeEvent and in the destructor.
  ed_.main.blnMonitorPageLoaded = true;
  strMonPageFile_ = DefaultMonitorPageFile(ed_.doc.strProjectFile);
  pages_.tabCount = 3;
  InitPages(pages_);
  RebuildUsedComps(ed_);
  Combo1->addItems(DevicePickerItems(ed_));
  if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
  // InitGrid measures the character width from which SizeWindowAtLoad computes all its widths, and
  // UpdateTabsPerRow needs the page names, so InitPages and InitGrid both come before the sizing.
  InitGrid();
  SizeWindowAtLoad();
  ShowPage(0);
  blnLoading_ = false;
}

// --- Layout ---

void frmMonitorPage::InitGrid() {
  // Every column and tab width is a multiple of this one, the width of an X in twips. With 120
  // twips the number column gets 9 * 120 = 1080 twips and the nickname column 18 * 120 = 2160.
  intCharWidth_ = twips::FromPixels(fontMetrics().horizontalAdvance(QLatin1Char('X')));
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  for (int g = 0; g < 2; ++g)
    for (int c = 0; c < 3; ++c) MSFlexGrid1->setColumnWidth(3 * g + c, twips::ToPixels(kColumnChars[c] * intCharWidth_));
  // A row is the cell and its line; the title row is as high.
  const int pitch = MSFlexGrid1->fontMetrics().height() + 4;
  // Without this the header would hold the rows at the style's minimum height when the font asks
  // for less, and the row arithmetic of Form_Resize would no longer fit.
  MSFlexGrid1->verticalHeader()->setMinimumSectionSize(1);
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(pitch);
  for (int r = 0; r < kGridRows; ++r) MSFlexGrid1->setRowHeight(r, pitch);
  MSFlexGrid1->horizontalHeader()->setFixedHeight(pitch);
  SSTab1->setCharWidth(twips::ToPixels(intCharWidth_));
  // Two pixels less than the text height keep the lamp inside its row. Index 0 is the lit lamp and
  // index 1 the dark one; PaintRowCells chooses by these indexes.
  ImageList1[0] = LampPicture(true, MSFlexGrid1->fontMetrics().height() - 2);
  ImageList1[1] = LampPicture(false, MSFlexGrid1->fontMetrics().height() - 2);
}

int frmMonitorPage::RowPitchTwips() const { return twips::FromPixels(MSFlexGrid1->verticalHeader()->defaultSectionSize()); }

// Yields a height, not a position: the twips that the tab rows and a rim take from the client area
// and that are therefore lost to the grid's rows.
int frmMonitorPage::GridBottomTwips() const { return twips::FromPixels(SSTab1->tabHeight() * SSTab1->rowCount()) + kGridRim; }

void frmMonitorPage::UpdateTabsPerRow() {
  // Every page name counts, also of pages beyond the tabs.
  QList<int> widths;
  for (int n = 0; n < kMonPageMaxTabs; ++n)
    widths << SSTab1->fontMetrics().horizontalAdvance(pages_.udtMonPages[size_t(n)].strPageName.trimmed());
  // The strip must know its tabs per row first, since GridBottomTwips reads the strip's row count
  // right afterwards.
  SSTab1->setTabsPerRow(CountTabsPerRow(widths, centralWidget()->width()));
  intGridBottom_ = GridBottomTwips();
}

// Works from the columns outwards: with a character of 120 twips a group is 45 * 120 = 5400 wide,
// the grid 2 * 5400 + 45 = 10845 and the client area 10845 + 275 = 11120. The height is that of 25
// rows and the title row with the tab rows added.
void frmMonitorPage::SizeWindowAtLoad() {
  int groupWidth = 0;
  for (int c : kColumnChars) groupWidth += c * intCharWidth_;
  const int gridWidth = 2 * groupWidth + kGridFrame;
  const int gridHeight = RowPitchTwips() * (kGridRows + 1) + kGridRim;
  const int tabWidth = gridWidth + kStripRim;
  centralWidget()->resize(twips::ToPixels(tabWidth), centralWidget()->height());
  // The strip's row count depends on the width just set, and the height below depends on the row
  // count.
  UpdateTabsPerRow();
  const int tabHeight = twips::FromPixels(SSTab1->tabHeight() * SSTab1->rowCount()) + gridHeight + kGridRim;
  MSFlexGrid1->setGeometry(0, 0, twips::ToPixels(gridWidth), twips::ToPixels(gridHeight));
  // The menu and the toolbar come on top of the client area.
  const QSize client(twips::ToPixels(tabWidth), twips::ToPixels(tabHeight));
  int above = menuBar()->sizeHint().height();
  if (auto* bar = findChild<QToolBar*>(QStringLiteral("Toolbar1"))) above += bar->sizeHint().height();
  resize(client.width(), client.height() + above);
  // The central widget is placed by hand so that PlaceControls finds its final size now and does
  // not depend on the window's own layout having run.
  centralWidget()->setGeometry(QRect(QPoint(0, above), client));
  intGridBottom_ = GridBottomTwips();
  PlaceControls();
  // PlaceControls has just stretched the grid over the whole client width; this puts it back to
  // the width of its columns.
  MSFlexGrid1->resize(twips::ToPixels(gridWidth), twips::ToPixels(gridHeight));
}

// Stacks the grid, a gap and the tab strip from top to bottom, with the status label in the lower
// right corner. The grid keeps a height of at least one pixel when the window is too low for the
// strip.
void frmMonitorPage::PlaceControls() {
  QWidget* c = centralWidget();
  const int stripHeight = SSTab1->tabHeight() * SSTab1->rowCount();
  // The grid takes what the tab strip leaves.
  MSFlexGrid1->setGeometry(0, 0, c->width(), std::max(c->height() - stripHeight - twips::ToPixels(kTabGap), 1));
  SSTab1->setGeometry(0, MSFlexGrid1->height() + twips::ToPixels(kTabGap), c->width(), stripHeight);
  txtStatus->move(c->width() - txtStatus->width(), c->height() - txtStatus->height());
  // The label overlaps the tab strip and would otherwise lie under it.
  txtStatus->raise();
}

void frmMonitorPage::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  Form_Resize();
}

// Runs on each resize of the window and also after tabs are cut, inserted or loaded, since these
// can change the number of tab rows. It may resize the window itself, which comes back here
// through resizeEvent; blnResizing_ ends that inner call.
void frmMonitorPage::Form_Resize() {
  // The tab-name editor goes; a name typed into it is kept.
  if (tbTabName->isVisible() && tbTabName->edited) {
    // Cleared before the commit, so that the focus loss from hiding the box does not commit the
    // name once more.
    tbTabName->edited = false;
    CommitTabName(tbTabName->text());
  }
  tbTabName->hide();
  if (isMinimized() || blnLoading_ || blnResizing_) return;
  blnResizing_ = true;
  QWidget* c = centralWidget();
  txtStatus->move(c->width() - txtStatus->width(), c->height() - txtStatus->height());
  UpdateTabsPerRow();
  if (!isMaximized() && !isFullScreen()) {
    // Whole rows only: at most the title row and 25 rows, with room for a
    // horizontal scroll bar when the columns do not fit.
    int columns = 0;
    for (int i = 0; i < 6; ++i) columns += MSFlexGrid1->columnWidth(i);
    // The room for the scroll bar is added only when the six columns are wider than the client
    // area.
    const int f = c->width() >= columns ? 0 : kStripRim;
    const int pitch = RowPitchTwips();
    // The division drops the part of a row that does not fit. A client height of 6000 with 375 for
    // the tabs and a pitch of 255 gives 5625 / 255 = 22 rows, and the height wanted is 375 + 22 *
    // 255 = 5985 twips.
    const int r = std::clamp((twips::FromPixels(c->height()) - intGridBottom_ - f) / pitch, 1, kGridRows + 1);
    const int want = twips::ToPixels(intGridBottom_ + r * pitch + f);
    // Only the difference is applied, because the window's height also holds the menu bar and the
    // toolbar, which the client height leaves out.
    if (want != c->height()) resize(width(), height() + want - c->height());
  }
  // The strip's rows may have changed: place the controls now; the deferred
  // layout follows once the window's size has settled.
  PlaceControls();
  // Starting a running timer begins its 100 ms anew, so dragging the window's edge leads to one
  // late placement and not to one for each step.
  Timer4.start();
  blnResizing_ = false;
}

void frmMonitorPage::Timer4_Timer() {
  Timer4.stop();
  if (isMinimized()) return;
  PlaceControls();
}

// Closing clears both flags too; clearing them here covers a window that is destroyed without
// having been closed.
frmMonitorPage::~frmMonitorPage() {
  ed_.main.blnMonitorPageLoaded = false;
  ed_.monitorRun.blnMonitorPageRun = false;
}

// The action is created without a caption, which ApplyTexts fills in later. The name is the key by
// which ApplyTexts, SetEnabled and the toolbar find the action, so it must be unique: a second
// action of the same name would replace the first in the map.
QAction* frmMonitorPage::AddAction(QMenu* menu, const QString& name, std::function<void()> run) {
  auto* a = menu->addAction(QString());
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
  actions_.insert(name, a);
  return a;
}

// A name that is not in the map is ignored.
void frmMonitorPage::SetEnabled(const QString& name, bool on) {
  if (QAction* a = actions_.value(name)) a->setEnabled(on);
}

namespace {

// Each command's text: what comes before, one or two table texts (joined by
// a space) and what follows.
struct MonitorPageText {
  // This must equal a name given to AddAction in BuildMenus. ApplyTexts passes over an entry it
  // cannot match, and that command would stay without a caption.
  const char* name;
  const char* before;
  int first;
  // A 0 here means that the caption has just one table text.
  int second;
  const char* after;
};
// The caption is put together from left to right: mnuMsfgCut becomes the text for row, a space and
// the text for cut, while mnuNumSysDec16 becomes "16-bit " and the text for decimal.
constexpr MonitorPageText kMonitorPageTexts[] = {
    {"mnuOpen", "", kTextOpenMenu, 0, ""},
    {"mnuSave", "", kTextSaveAsMenu, 0, ""},
    {"mnuMonitorStart", "", kTextMonitor, 0, "(&M)"},
    {"mnuMonitorStop", "", kTextQuitMonitor, 0, "(&Q)"},
    {"mnuEnableAll", "", kTextEnableCoils, 0, ""},
    {"mnuDisableAll", "", kTextDisableCoils, 0, ""},
    {"mnuPlcRun", "", kTextPlcRunItem, 0, ""},
    {"mnuPlcStop", "", kTextPlcStopItem, 0, ""},
    {"mnuSstCut", "", kTextCut, 0, ""},
    {"mnuSstCopy", "", kTextCopy, 0, ""},
    {"mnuSstInsert", "", kTextInsert, 0, ""},
    {"mnuSstRename", "", kTextRename, 0, ""},
    {"mnuMsfgCut", "", kTextRow, kTextCut, ""},
    {"mnuMsfgCopy", "", kTextRow, kTextCopy, ""},
    {"mnuMsfgPaste", "", kTextRow, kTextPaste, ""},
    {"mnuMsfgCutAll", "", kTextCut, kTextAll, ""},
    {"mnuNumSysDec16", "16-bit ", kTextDec, 0, ""},
    {"mnuNumSysHex16", "16-bit ", kTextHex, 0, ""},
    {"mnuNumSysBin16", "16-bit ", kTextBinary, 0, ""},
    {"mnuNumSysDec32", "32-bit ", kTextDec, 0, ""},
    {"mnuNumSysHex32", "32-bit ", kTextHex, 0, ""},
    {"mnuNumSysBin32", "32-bit ", kTextBinary, 0, ""},
    {"mnuNumSysReal2", "", kTextRealNumber2, 0, ""},
    {"mnuNumSysReal10", "", kTextRealNumber10, 0, ""},
    {"mnuNumSysBit", "", kTextBit, 0, ""},
    {"mnuForceON", "", kTextForceOn, 0, ""},
    {"mnuForceOFF", "", kTextForceOff, 0, ""},
    {"mnuEnable", "", kTextEnable, 0, ""},
};

}  // namespace

// Sets every caption of the window from the text table. It must run after BuildMenus, which fills
// menuTexts_ and actions_, and runs again on each language change.
void frmMonitorPage::ApplyTexts() {
  setWindowTitle(T(kTextMonitorPage));
  const int heads[] = {8013, 8014, 8328};
  QStringList headers;
  for (int g = 0; g < 2; ++g)
    for (int h : heads) headers << T(h);
  MSFlexGrid1->setHorizontalHeaderLabels(headers);
  txtStatus->setText(T(kTextMonitoring));
  // The label takes the width of its new text, and PlaceControls uses that width to align it to
  // the right.
  txtStatus->adjustSize();
  for (const auto& [menu, text] : menuTexts_) menu->setTitle(T(text));
  for (const MonitorPageText& t : kMonitorPageTexts)
    if (QAction* a = actions_.value(QString::fromLatin1(t.name)))
      a->setText(QString::fromLatin1(t.before) + T(t.first) + (t.second ? u' ' + T(t.second) : QString()) +
                 QString::fromLatin1(t.after));
}

void frmMonitorPage::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::LanguageChange) return;
  ApplyTexts();
  // The status label may have become wider or narrower with the new language and has to be moved
  // back to the right edge.
  PlaceControls();
}

// Builds the menus first and the toolbar from the same actions, so enabling or ticking an action
// shows in both places. The toolbar finds its commands by name in actions_, and so they must have
// been added before.
void frmMonitorPage::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QString());
  file->setObjectName(QStringLiteral("mnuFile"));
  menuTexts_.push_back({file, kTextFileMenu});
  AddAction(file, "mnuOpen", [this] { OpenPages(); });
  AddAction(file, "mnuSave", [this] { SavePages(); });
  QMenu* comm = menuBar()->addMenu(QString());
  comm->setObjectName(QStringLiteral("mnuComm"));
  menuTexts_.push_back({comm, kTextCommunicationMenu});
  AddAction(comm, "mnuMonitorStart", [this] { MonitorStart(); });
  AddAction(comm, "mnuMonitorStop", [this] { MonitorStop(); });
  comm->addSeparator();
  AddAction(comm, "mnuEnableAll", [this] { EnableAll(); });
  AddAction(comm, "mnuDisableAll", [this] { DisableAll(); });
  comm->addSeparator();
  AddAction(comm, "mnuPlcRun", [this] { PlcRun(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  AddAction(comm, "mnuPlcStop", [this] { PlcStop(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  // This menu is not part of the menu bar; it opens only over the tab strip.
  auto* tabs = new QMenu(this);
  tabs->setObjectName(QStringLiteral("mnuSSTab"));
  AddAction(tabs, "mnuSstCut", [this] { TabCut(); });
  AddAction(tabs, "mnuSstCopy", [this] { TabCopy(); });
  AddAction(tabs, "mnuSstInsert", [this] { TabInsert(); });
  tabs->addSeparator();
  AddAction(tabs, "mnuSstRename", [this] { TabRename(); });
  QMenu* edit = menuBar()->addMenu(QString());
  menuTexts_.push_back({edit, kTextEditMenu});
  edit->setObjectName(QStringLiteral("mnuMsfg"));
  AddAction(edit, "mnuMsfgCut", [this] { RowCut(); });
  AddAction(edit, "mnuMsfgCopy", [this] { RowCopy(); });
  AddAction(edit, "mnuMsfgPaste", [this] { RowPaste(); });
  AddAction(edit, "mnuMsfgCutAll", [this] { CutAll(); });
  QMenu* num = menuBar()->addMenu(QString());
  menuTexts_.push_back({num, kTextNumeric});
  num->setObjectName(QStringLiteral("mnuNumSys"));
  // The format and size go unchanged to SetRowNumberSystem and come back from the rows in
  // UpdateNumSysMenu. The formats R and r are two different codes, so they must be compared with
  // their case.
  struct Sys {
    const char* name;
    const char* format;
    const char* size;
    const char* key;
    ToolPicture picture;
  };
  const Sys systems[] = {
      {"mnuNumSysDec16", "D", "W", "Dec16", ToolPicture::Dec16},
      {"mnuNumSysHex16", "H", "W", "Hex16", ToolPicture::Hex16},
      {"mnuNumSysBin16", "B", "W", "Bin16", ToolPicture::Bin16},
      {"mnuNumSysDec32", "D", "L", "Dec32", ToolPicture::Dec32},
      {"mnuNumSysHex32", "H", "L", "Hex32", ToolPicture::Hex32},
      {"mnuNumSysBin32", "B", "L", "Bin32", ToolPicture::Bin32},
      {"mnuNumSysReal2", "R", "L", "Real2", ToolPicture::Real2},
      {"mnuNumSysReal10", "r", "L", "Real10", ToolPicture::Real10},
      {"mnuNumSysBit", "b", "b", "Bit", ToolPicture::Bit},
  };
  // The toolbar's buttons show pictures, each with its item's caption as its
  // tooltip; the menus show the captions alone.
  QToolBar* bar = addToolBar(QStringLiteral("Toolbar1"));
  bar->setObjectName(QStringLiteral("Toolbar1"));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setIconSize(QSize(16, 16));
  const auto onBar = [bar](QAction* a, ToolPicture picture) {
    a->setIcon(ToolIcon(picture));
    a->setIconVisibleInMenu(false);
    bar->addAction(a);
  };
  const struct {
    const char* name;
    ToolPicture picture;
  } commands[] = {{"mnuOpen", ToolPicture::Open},         {"mnuSave", ToolPicture::Save},
                  {"", ToolPicture::None},                {"mnuMonitorStart", ToolPicture::MonitorStart},
                  {"mnuMonitorStop", ToolPicture::MonitorStop}, {"", ToolPicture::None},
                  {"mnuPlcRun", ToolPicture::RunPLC},     {"mnuPlcStop", ToolPicture::StopPLC},
                  {"", ToolPicture::None}};
  for (const auto& c : commands) {
    // An empty name stands for a separator.
    if (*c.name) onBar(actions_.value(QString::fromLatin1(c.name)), c.picture);
    else bar->addSeparator();
  }
  for (const Sys& s : systems) {
    const QString f = QString::fromLatin1(s.format), z = QString::fromLatin1(s.size);
    // The two strings are captured by value, because the handler outlives this loop and its local
    // table.
    QAction* a = AddAction(num, s.name, [this, f, z] { SetRowNumberSystem(f, z); });
    a->setCheckable(true);
    onBar(a, s.picture);
    // The two real number items show only when the model's blnFloatInstr is set at the time the
    // menus are built.
    if (QString::fromLatin1(s.key).startsWith(u'R')) a->setVisible(ed_.model.blnFloatInstr);
  }
  num->addSeparator();
  // These two are checkable because UpdateNumSysMenu ticks the one that matches the row's present
  // force; releasing a row has no such state.
  AddAction(num, "mnuForceON", [this] { ForceSelectedRows(ForceAction::On); })->setCheckable(true);
  AddAction(num, "mnuForceOFF", [this] { ForceSelectedRows(ForceAction::Off); })->setCheckable(true);
  AddAction(num, "mnuEnable", [this] { ForceSelectedRows(ForceAction::Release); });
  // These wait for a condition: the communication and force items for a running monitor, and paste
  // for rows that were cut or copied.
  for (const char* n : {"mnuMonitorStop", "mnuEnableAll", "mnuDisableAll", "mnuMsfgPaste", "mnuForceON", "mnuForceOFF",
                        "mnuEnable"})
    SetEnabled(QString::fromLatin1(n), false);
}

// --- Pages and painting ---

int frmMonitorPage::CurrentPageRow() const {
  // Without a current cell currentRow is -1, which counts as the first row here. The grid cell in
  // row index 4 and column 3 gives 5 + 25 = page row 30.
  const int row = std::max(MSFlexGrid1->currentRow(), 0) + 1;
  return MSFlexGrid1->currentColumn() >= 3 ? row + kGridRows : row;
}

// Joins the current cell with the first selected range and shifts the result by 25 when the
// current column lies in the right group; the selection's own columns do not matter. Row indexes 2
// to 4 with the cursor in column 3 give page rows 28 to 30. With neither a current cell nor a
// selection the result is 1 to 0, over which the callers' loops do not run.
void frmMonitorPage::SelectedPageRows(int& first, int& last) const {
  int top = MSFlexGrid1->currentRow() + 1, bottom = top;
  const auto ranges = MSFlexGrid1->selectedRanges();
  if (!ranges.isEmpty()) {
    top = std::min(top, ranges.first().topRow() + 1);
    bottom = std::max(bottom, ranges.first().bottomRow() + 1);
  }
  top = std::max(top, 1);
  bottom = std::min(bottom, kGridRows);
  const int add = MSFlexGrid1->currentColumn() >= 3 ? kGridRows : 0;
  first = top + add;
  last = bottom + add;
}

// Paints one group row: gridRow counts from 1 to 25, base is the group's first column (0 or 3) and
// pageRow is the record's number in the page.
void frmMonitorPage::PaintRowCells(int gridRow, int base, int pageRow) {
  const typMonPageRow& row = pages_.Current().udtRows[size_t(pageRow)];
  QTableWidgetItem* value = MSFlexGrid1->item(gridRow - 1, base + 2);
  // The cell may have shown a lamp for its former device, so the icon goes before anything else is
  // decided.
  value->setIcon(QIcon());
  QFont f = value->font();
  f.setPointSize(9);
  if (IsEmptyRow(row)) {
    MSFlexGrid1->item(gridRow - 1, base)->setText(QString());
    MSFlexGrid1->item(gridRow - 1, base + 1)->setText(QString());
    value->setText(QString());
    value->setFont(f);
    return;
  }
  // A 32-bit binary value needs 32 digits; a column narrower than 33 of them gets the small font.
  if (row.strFormat == u"B" && row.strSize == u"L" &&
      MSFlexGrid1->columnWidth(base + 2) < 33 * MSFlexGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0')))
    f.setPointSize(7);
  if (row.strFormat == u"b") value->setIcon(QIcon(ImageList1[row.intValue != 0 ? 0 : 1]));
  value->setFont(f);
  MSFlexGrid1->item(gridRow - 1, base)->setText(row.strCompText.trimmed());
  MSFlexGrid1->item(gridRow - 1, base + 1)->setText(row.strNickname.trimmed());
  value->setText(row.strValue);
}

// Makes the tabs and the grid match pages_ and is called after changes to the records. Two flags
// keep the work from feeding back: blockChanges holds back the strip's change callback, which
// would lead through TabChanged to here again, and blnGridFilling_ stops GridCellMoved from
// changing fonts.
void frmMonitorPage::ShowPage(int tab) {
  blnGridFilling_ = true;
  SSTab1->blockChanges = true;
  while (SSTab1->count() < pages_.tabCount) SSTab1->addTab(QString());
  while (SSTab1->count() > pages_.tabCount) SSTab1->removeTab(SSTab1->count() - 1);
  // After pages were removed or loaded the wanted tab may no longer exist: tab 4 of three tabs
  // becomes the last one, index 2.
  pages_.currentTab = std::clamp(tab, 0, pages_.tabCount - 1);
  SSTab1->setCurrentIndex(pages_.currentTab);
  for (int i = 0; i < pages_.tabCount; ++i) SSTab1->setTabText(i, pages_.udtMonPages[size_t(i)].strPageName.trimmed());
  // Updates are held back so that the 50 rows appear in one repaint.
  MSFlexGrid1->setUpdatesEnabled(false);
  for (int g = 1; g <= kGridRows; ++g) {
    PaintRowCells(g, 0, g);
    PaintRowCells(g, 3, g + kGridRows);
  }
  MSFlexGrid1->setUpdatesEnabled(true);
  SSTab1->blockChanges = false;
  blnGridFilling_ = false;
}

// While the page is monitored, a change of tab also changes which devices are read. The new page's
// marks are set after the old ones were cleared or, when blnMonitorRunning is set, after
// UpdateNeedToComm has run for the other monitor.
void frmMonitorPage::TabChanged(int tab) {
  if (tab < 0 || tab == pages_.currentTab) return;
  ShowPage(tab);
  if (!ed_.monitorRun.blnMonitorPageRun) return;
  if (!ed_.monitorRun.blnMonitorRunning) {
    ClearNeedToComm(ed_);
    MarkPageNeedToComm(ed_, pages_.Current());
  } else {
    UpdateNeedToComm(ed_);
    MarkPageNeedToComm(ed_, pages_.Current());
  }
}

// --- Polling ---

void frmMonitorPage::MonitorStart() {
  // Tied to the flag on which Timer1_Timer skips its read, so that a tick and this exchange do not
  // share the link at the same time.
  const LinkUse use(blnTimer1Busy_);
  if (!disp_.MP_CommMonitorPage()) return;
  LinkPort* port = ed_.comm.ops.objCommPort;
  // The status must be read before any menu or flag is changed, so a start that fails here leaves
  // the window as it was.
  if (!port || !blnCommunicate_OK(ed_, *port, ed_.link.strStNo, QString::fromLatin1(csStatus_Read))) return;
  txtStatus->show();
  ed_.monitorRun.blnMonitorPageRun = true;
  Combo1->hide();
  SetEnabled("mnuMonitorStart", false);
  SetEnabled("mnuMonitorStop", true);
  for (const char* n : {"mnuEnableAll", "mnuDisableAll", "mnuEnable", "mnuForceON", "mnuForceOFF"})
    SetEnabled(QString::fromLatin1(n), true);
  // Only the lowest bit of the status tells whether the PLC runs: a status of 5 (binary 101)
  // counts as running, 4 as stopped.
  const bool running = (ed_.comm.intPlcStatus & 1) != 0;
  SetEnabled("mnuPlcRun", !running);
  SetEnabled("mnuPlcStop", running);
  if (!ed_.monitorRun.blnMonitorRunning) ClearNeedToComm(ed_);
  MarkPageNeedToComm(ed_, pages_.Current());
  // The first read: values, then the force map and the rows' force marks.
  ReadPageBlocks(ed_, false);
  ReadPageBlocks(ed_, true);
  DecodePageRows(ed_, pages_.Current());
  UpdatePageForceMarks(ed_, pages_.Current());
  for (int r = 1; r <= kMonPageRows; ++r) FormatRowValue(pages_.Current().udtRows[size_t(r)]);
  ShowPage(pages_.currentTab);
  // Set only after the first read has been painted; from here on the ticks of Timer1 carry on.
  blnPagePolling_ = true;
  Timer1.start();
  MSFlexGrid1->viewport()->setCursor(Qt::BusyCursor);
}

// Only asks for the end: with blnPagePolling_ cleared, the next tick of Timer1 calls EndPolling,
// which enables Monitor Start again. During a pause Timer1 stands still, and so the end waits
// until Timer3 has restarted it.
void frmMonitorPage::MonitorStop() {
  txtStatus->hide();
  Combo1->hide();
  SetEnabled("mnuMonitorStop", false);
  blnPagePolling_ = false;
}

// A tick either reads the page once or, when polling was stopped, finishes it. A read that fails
// stops the polling, and the tick after it cleans up.
void frmMonitorPage::Timer1_Timer() {
  if (blnPagePolling_) {
    // The page is read only while a window of the program has the focus.
    if (!QApplication::activeWindow() || blnTimer1Busy_) return;
    // A tick that arrives while a read is still under way finds the flag set and is dropped.
    blnTimer1Busy_ = true;
    if (ReadPageBlocks(ed_, false)) {
      DecodePageRows(ed_, pages_.Current());
      ShowPage(pages_.currentTab);
    } else {
      MonitorStop();
    }
    blnTimer1Busy_ = false;
    return;
  }
  EndPolling();
}

// Takes back what MonitorStart switched on. The force marks are removed before the repaint, since
// nothing keeps them up to date once the reading has ended.
void frmMonitorPage::EndPolling() {
  txtStatus->hide();
  Timer1.stop();
  SetEnabled("mnuMonitorStart", true);
  for (const char* n : {"mnuEnableAll", "mnuDisableAll", "mnuEnable", "mnuForceON", "mnuForceOFF"})
    SetEnabled(QString::fromLatin1(n), false);
  ed_.monitorRun.blnMonitorPageRun = false;
  ClearForceMarks(pages_.Current());
  ShowPage(pages_.currentTab);
  MSFlexGrid1->viewport()->unsetCursor();
}

// Ends the pause that GridClicked began. Timer1 starts whether or not polling is still wanted,
// because its tick is also what completes a stop requested during the pause.
void frmMonitorPage::Timer3_Timer() {
  Timer3.stop();
  Timer1.start();
  MSFlexGrid1->setToolTip(QString());
  MSFlexGrid1->viewport()->setCursor(Action("mnuDisableAll")->isEnabled() ? Qt::BusyCursor : Qt::ForbiddenCursor);
}

// Lets a write, a force or a new number format show at once and not after the rest of the five
// seconds. Without a pause it does nothing, so it does not start polling on its own.
void frmMonitorPage::EndPauseNow() {
  if (Timer3.isActive()) Timer3_Timer();
}

// The run and stop items change places only when the command succeeded, so the menu keeps offering
// the command that failed. PlcStop works the same way.
void frmMonitorPage::PlcRun() {
  const LinkUse use(blnTimer1Busy_);
  if (!disp_.MP_PlcRun()) return;
  SetEnabled("mnuPlcRun", false);
  SetEnabled("mnuPlcStop", true);
}

void frmMonitorPage::PlcStop() {
  const LinkUse use(blnTimer1Busy_);
  if (!disp_.MP_PlcStop()) return;
  SetEnabled("mnuPlcStop", false);
  SetEnabled("mnuPlcRun", true);
}

void frmMonitorPage::DisableAll() { SetAllCoils(true); }

void frmMonitorPage::EnableAll() { SetAllCoils(false); }

// Sends the command for all coils and then sets the marks of this page's bit rows in the records,
// so the display changes without waiting for the next read.
void frmMonitorPage::SetAllCoils(bool disable) {
  const LinkUse use(blnTimer1Busy_);
  if (disable) disp_.MP_DisableAll();
  else disp_.MP_EnableAll();
  MSFlexGrid1->viewport()->setCursor(disable ? Qt::ForbiddenCursor : Qt::BusyCursor);
  // The bit rows of this page show as forced in their present state, or
  // released.
  MarkPageBitRows(pages_.Current(), disable);
  for (int r = 1; r <= kMonPageRows; ++r) FormatRowValue(pages_.Current().udtRows[size_t(r)]);
  ShowPage(pages_.currentTab);
}

// --- Grid ---

void frmMonitorPage::UpdateNumSysMenu() {
  // The number format actions are found by the start of their names, which a new format item has
  // to share to be unticked here.
  for (QAction* a : actions_)
    if (a->objectName().startsWith(QLatin1String("mnuNumSys"))) a->setChecked(false);
  // Everything is first set back to a neutral state and then narrowed for the selection, so no
  // early return below can leave a tick from the row shown before.
  SetEnabled("mnuNumSysBit", true);
  for (const char* n : {"mnuForceON", "mnuForceOFF"}) {
    SetEnabled(QString::fromLatin1(n), false);
    Action(QString::fromLatin1(n))->setChecked(false);
  }
  SetEnabled("mnuEnable", false);
  int first = 0, last = 0;
  SelectedPageRows(first, last);
  for (int r = first; r <= last; ++r)
    if (pages_.Current().udtRows[size_t(r)].strCompType == u"D") SetEnabled("mnuNumSysBit", false);
  // With several rows selected no format is ticked and the force items stay disabled, because each
  // row may have its own state.
  if (first != last) return;
  const typMonPageRow& row = pages_.Current().udtRows[size_t(first)];
  // The key is the size followed by the format: size W and format H give WH, the 16-bit
  // hexadecimal item. LR and Lr differ only in case.
  static const QMap<QString, QString> kItems{{"WD", "mnuNumSysDec16"}, {"WH", "mnuNumSysHex16"},
                                             {"WB", "mnuNumSysBin16"}, {"LD", "mnuNumSysDec32"},
                                             {"LH", "mnuNumSysHex32"}, {"LB", "mnuNumSysBin32"},
                                             {"LR", "mnuNumSysReal2"}, {"Lr", "mnuNumSysReal10"},
                                             {"bb", "mnuNumSysBit"}};
  if (QAction* a = Action(kItems.value(row.strSize + row.strFormat))) a->setChecked(true);
  // Forcing is offered only for a bit row that holds a device and is not a read-only special one.
  if (row.strSize != u"b" || IsEmptyRow(row) || IsReadOnlySpecialRow(ed_, row)) return;
  if (!ed_.monitorRun.blnMonitorPageRun) return;
  SetEnabled("mnuForceON", true);
  SetEnabled("mnuForceOFF", true);
  if (row.force == ForceAction::On) Action("mnuForceON")->setChecked(true);
  if (row.force == ForceAction::Off) Action("mnuForceOFF")->setChecked(true);
  // Releasing makes sense only for a row that is forced at present.
  SetEnabled("mnuEnable", row.force != ForceAction::None);
}

void frmMonitorPage::GridClicked() {
  UpdateNumSysMenu();
  if (!ed_.monitorRun.blnMonitorPageRun) return;
  // A click pauses the polling for five seconds.
  Timer1.stop();
  // Each further click starts the five seconds anew.
  Timer3.start();
  MSFlexGrid1->viewport()->setCursor(Qt::ArrowCursor);
  MSFlexGrid1->setToolTip(T(kTextStopMonitorFiveSeconds));
}

// Takes a row from 1 and a column from 0 and returns viewport coordinates. A span of 2 beginning
// at a number column covers the number and the nickname.
QRect frmMonitorPage::CellRect(int row, int col, int span) const {
  QRect r = MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(row - 1, col));
  for (int i = 1; i < span; ++i) r.setWidth(r.width() + MSFlexGrid1->columnWidth(col + i));
  return r;
}

// The column decides: a number cell opens the device picker, a nickname cell nothing, and a value
// cell either the value box or the format menu. The cell is remembered in intEditRow_ and
// intEditCol_, because the cursor may have moved on by the time the value is committed.
void frmMonitorPage::GridDoubleClicked(int row, int col) {
  intEditRow_ = row;
  intEditCol_ = col;
  if (col % 3 == 0) {
    PlaceDeviceCombo();
    Combo1->show();
    Combo1->setFocus();
    return;
  }
  if (col % 3 != 2) return;
  const typMonPageRow& r = pages_.Current().udtRows[size_t(CurrentPageRow())];
  // A value can be typed only into a filled row that is no bit, and only while the page is
  // monitored; in the other cases the menu opens instead.
  if (r.strSize == u"b" || !ed_.monitorRun.blnMonitorPageRun || IsEmptyRow(r)) {
    UpdateNumSysMenu();
    findChild<QMenu*>(QStringLiteral("mnuNumSys"))->popup(QCursor::pos());
    return;
  }
  if (IsReadOnlySpecialRow(ed_, r)) return;
  tbCompVal->Open(CellRect(row, col), MSFlexGrid1->item(row - 1, col)->text());
}

// Opens the device box for a key typed on the grid. The key is put in after Open, which leaves it
// unselected, so the next key is added to it and does not replace it.
void frmMonitorPage::ShowDeviceTextBox(const QString& first) {
  intEditRow_ = MSFlexGrid1->currentRow() + 1;
  intEditCol_ = MSFlexGrid1->currentColumn();
  txtCompNum->Open(CellRect(intEditRow_, intEditCol_, 2), QString());
  if (!first.isEmpty()) {
    txtCompNum->setText(first);
    // The first key never went through the box's own keyPressEvent, so the flag has to be set by
    // hand, or leaving the box would lose the entry.
    txtCompNum->edited = true;
  }
}

// Enters a typed or picked device into the row remembered in intEditRow_ and intEditCol_: row 3
// with a column of the right group is page row 28. Text equal to the cell's counts as accepted, so
// the cursor can still move on.
bool frmMonitorPage::CommitDeviceEntry(const QString& typed) {
  pages_.blnPageChanged = true;
  const QString text = typed.toUpper();
  const int base = intEditCol_ >= 3 ? 3 : 0;
  const int r = intEditRow_ + (base ? kGridRows : 0);
  QTableWidgetItem* cell = MSFlexGrid1->item(intEditRow_ - 1, base);
  if (text == cell->text()) return true;
  if (text.isEmpty()) {
    cell->setText(QString());
    return true;
  }
  const DeviceEntryResult res = EnterDeviceText(ed_, pages_.Current(), r, text);
  ShowPage(pages_.currentTab);
  // An entry reports the last page row it reached, and the cursor goes there so that the next
  // entry continues below it. Page row 30 becomes grid row 5 in column 3.
  if (res.lastRow > 0) {
    const int last = res.lastRow;
    intEditRow_ = last > kGridRows ? last - kGridRows : last;
    intEditCol_ = last > kGridRows ? 3 : 0;
    MSFlexGrid1->setCurrentCell(intEditRow_ - 1, intEditCol_);
  }
  return res.ok;
}

void frmMonitorPage::PlaceDeviceCombo() {
  const int row = MSFlexGrid1->currentRow() + 1;
  const int col = MSFlexGrid1->currentColumn() >= 3 ? 3 : 0;
  Combo1->setGeometry(CellRect(row, col, 2));
}

// Enters the chosen device and moves the picker one cell on, so that a run of devices can be
// entered by repeated choices. It closes at the end of the page or when the next cell is already
// filled.
void frmMonitorPage::Combo1_Click(int index) {
  if (blnComboSync_ || index < 0 || index >= Combo1->count()) return;
  // Timer2 starts from this index when it offers the following item.
  intComboIndex_ = index;
  intEditRow_ = MSFlexGrid1->currentRow() + 1;
  intEditCol_ = MSFlexGrid1->currentColumn() >= 3 ? 3 : 0;
  CommitDeviceEntry(DevicePickerDevice(Combo1->itemText(index)));
  // One row down; after the last row of the right group the picker closes.
  const int row = MSFlexGrid1->currentRow();
  const int col = MSFlexGrid1->currentColumn() >= 3 ? 3 : 0;
  if (row + 1 >= kGridRows && col == 3) {
    Combo1->hide();
    return;
  }
  NextDeviceCell();
  PlaceDeviceCombo();
  const QTableWidgetItem* cell = MSFlexGrid1->item(MSFlexGrid1->currentRow(), MSFlexGrid1->currentColumn());
  if (cell && !cell->text().isEmpty()) {
    Combo1->hide();
    return;
  }
  // The step to the next item is left to the timer, so it happens after the combo box has finished
  // handling the present choice.
  Timer2.start();
}

// Offers the item after the one just entered: when item 4 went into the first row, the picker
// stands on the second row with item 5. At the end of the list the choice stays where it is.
void frmMonitorPage::Timer2_Timer() {
  Timer2.stop();
  // Makes Combo1_Click ignore any call that comes while the index is changed from here.
  blnComboSync_ = true;
  const QTableWidgetItem* cell = MSFlexGrid1->item(MSFlexGrid1->currentRow(), MSFlexGrid1->currentColumn());
  if (cell && !cell->text().isEmpty()) Combo1->hide();
  else if (intComboIndex_ + 1 < Combo1->count()) Combo1->setCurrentIndex(intComboIndex_ + 1);
  blnComboSync_ = false;
}

// Goes down within the group, then to the top of the right group. From the last row of the right
// group it does not move.
void frmMonitorPage::NextDeviceCell() {
  int row = MSFlexGrid1->currentRow();
  int col = MSFlexGrid1->currentColumn() >= 3 ? 3 : 0;
  if (row + 1 < kGridRows) ++row;
  else if (col == 0) {
    row = 0;
    col = 3;
  }
  MSFlexGrid1->setCurrentCell(row, col);
}

// A false result keeps the value box open, so the user can correct the text. The row comes from
// the remembered cell, not from the grid's cursor.
bool frmMonitorPage::CommitValueEdit(const QString& text) {
  const LinkUse use(blnTimer1Busy_);
  const int r = intEditRow_ + (intEditCol_ >= 3 ? kGridRows : 0);
  if (!WriteRowValue(ed_, pages_.Current().udtRows[size_t(r)], text.toUpper())) return false;
  EndPauseNow();
  return true;
}

void frmMonitorPage::SetRowNumberSystem(const QString& format, const QString& size) {
  pages_.blnPageChanged = true;
  EndPauseNow();
  int first = 0, last = 0;
  SelectedPageRows(first, last);
  ApplyRowNumberSystem(ed_, pages_.Current(), first, last, format, size);
  ShowPage(pages_.currentTab);
}

// Rows that are empty or hold no bit are passed over, so a mixed selection forces just its bit
// rows.
void frmMonitorPage::ForceSelectedRows(ForceAction action) {
  const LinkUse use(blnTimer1Busy_);
  EndPauseNow();
  int first = 0, last = 0;
  SelectedPageRows(first, last);
  for (int r = first; r <= last; ++r) {
    typMonPageRow& row = pages_.Current().udtRows[size_t(r)];
    if (row.strSize != u"b" || IsEmptyRow(row)) continue;
    SetRowForceMark(row, action);
    disp_.MP_SetForceContact(row.strCompType, row.intCompNum, QString::fromLatin1(ForceCommandOf(action)));
  }
  ShowPage(pages_.currentTab);
}

void frmMonitorPage::RowCut() {
  pages_.blnPageChanged = true;
  CopyRows(true);
}

void frmMonitorPage::RowCopy() { CopyRows(false); }

// Cutting and copying share one row clipboard, and each use replaces what it held. The repaint
// shows the rows as the cut left them.
void frmMonitorPage::CopyRows(bool cut) {
  int first = 0, last = 0;
  SelectedPageRows(first, last);
  CopyPageRows(ed_, pages_.Current(), first, last, cut, udtRowClip_);
  blnRowClip_ = true;
  SetEnabled("mnuMsfgPaste", true);
  ShowPage(pages_.currentTab);
}

void frmMonitorPage::RowPaste() {
  pages_.blnPageChanged = true;
  if (!blnRowClip_) return;
  PastePageRows(ed_, pages_.Current(), CurrentPageRow(), udtRowClip_);
  ShowPage(pages_.currentTab);
}

// The whole page goes into the same clipboard as single rows do, so it can be put back with the
// row paste.
void frmMonitorPage::CutAll() {
  pages_.blnPageChanged = true;
  CopyPageRows(ed_, pages_.Current(), 1, kMonPageRows, true, udtRowClip_);
  blnRowClip_ = true;
  SetEnabled("mnuMsfgPaste", true);
  ShowPage(pages_.currentTab);
}

// --- Tabs ---

void frmMonitorPage::TabCopy() {
  // The clipboard holds a copy of the whole page record; later edits of the page do not reach it.
  udtPageClip_ = pages_.Current();
  blnPageClip_ = true;
}

void frmMonitorPage::TabCut() {
  pages_.blnPageChanged = true;
  CutPageTab(pages_, udtPageClip_);
  ShowPage(pages_.currentTab);
  // One tab less can mean one row of tabs less, so the heights have to be worked out again.
  Form_Resize();
  blnPageClip_ = true;
}

void frmMonitorPage::TabInsert() {
  if (!InsertPageTab(pages_, blnPageClip_ ? &udtPageClip_ : nullptr)) return;
  ShowPage(pages_.currentTab);
  Form_Resize();
  // A copied page serves for one insertion; the next one passes null until a tab is cut or copied
  // again. The row clipboard, in contrast, can be pasted repeatedly.
  blnPageClip_ = false;
}

void frmMonitorPage::TabRename() {
  pages_.blnPageChanged = true;
  // Remembered because the commit may come after another tab has become current, for example when
  // the user leaves the box by clicking that tab.
  intRenameTab_ = pages_.currentTab;
  // Over the tab in its row (the current tab's row lies next to the grid).
  const int cw = twips::ToPixels(intCharWidth_);
  const int perRow = SSTab1->tabsPerRow();
  int left = 0;
  // Adds up the tabs to the left in the same row only. With five tabs in a row, tab index 6
  // belongs to the second row and starts after the width of tab 5 alone.
  for (int i = intRenameTab_ >= perRow ? perRow : 0; i < intRenameTab_; ++i)
    left += SSTab1->fontMetrics().horizontalAdvance(SSTab1->tabText(i)) + 2 * cw;
  const QString caption = SSTab1->tabText(intRenameTab_);
  const int width = SSTab1->fontMetrics().horizontalAdvance(caption) + 2 * cw + cw / 2;
  tbTabName->setMaxLength(kMonPageNameBytes);
  tbTabName->Open(QRect(left, MSFlexGrid1->y() + MSFlexGrid1->height() + twips::ToPixels(kTabGap), width, SSTab1->tabHeight()),
                  caption);
}

// Stores the name cut to its limit in bytes and then sets the tab from the record, so the tab
// shows what was kept and not what was typed.
bool frmMonitorPage::CommitTabName(const QString& text) {
  pages_.blnPageChanged = true;
  pages_.udtMonPages[size_t(intRenameTab_)].strPageName = ansi::LeftBytes(text, kMonPageNameBytes);
  SSTab1->setTabText(intRenameTab_, pages_.udtMonPages[size_t(intRenameTab_)].strPageName.trimmed());
  return true;
}

// --- Files ---

int frmMonitorPage::AskSavePages() {
  // The result tells the caller what to do: 0 means go on, 2 means stay. Unchanged pages need no
  // question.
  if (!pages_.blnPageChanged) return 0;
  const int answer = ShowMessage(T(kTextDataChangedSave), 51, windowTitle());
  if (answer == 6) {
    SavePages();
    return 0;
  }
  // The changes are given up, so the flag falls and the question is not asked again for them.
  if (answer == 7) {
    pages_.blnPageChanged = false;
    return 0;
  }
  return 2;
}

// Returns false when no file was chosen or it could not be opened; in both cases the pages are
// untouched. True means that the file was read, while trouble with its contents is reported here
// by a message.
bool frmMonitorPage::OpenFile2() {
  dialogs::FileRequest req;
  req.filter = T(kTextMonitorPageFilter);
  req.initialDir = ed_.project.strPathPlcSrc;
  req.fileName = strMonPageFile_;
  const std::optional<QString> path = dialogs::Current().OpenFile(req);
  if (!path) return false;
  QFile f(*path);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(*path + QStringLiteral(": ") + f.errorString(), 48, QString());
    return false;
  }
  strMonPageFile_ = *path;
  const QByteArray bytes = f.readAll();
  // What a killed save of this file left beside it goes now.
  filesave::RemoveLeftovers(*path, QString());
  QString why;
  // The wait text appears only for a file that starts with the eight bytes of the tag, the last of
  // which is a space.
  if (!bytes.isEmpty() && bytes.left(8) == QByteArray("Area_MP ", 8)) ShowStatusText(ed_, T(kTextFileOpeningWait), 1);
  switch (LoadMonitorPageBytes(ed_, pages_, bytes, &why)) {
    case MonPageLoad::WrongTag: ShowMessage(QStringLiteral("File Format is wrong!"), 0, QString()); break;
    case MonPageLoad::Damaged:
      ShowMessage(QStringLiteral("File Format is wrong!") + QStringLiteral(" (") + why + QStringLiteral(")"), 48,
                  QString());
      break;
    case MonPageLoad::Loaded: ShowStatusText(ed_, T(kTextReadFileOk), 1); break;
    case MonPageLoad::Empty: break;
  }
  return true;
}

// Asks for a name until one may be written or the dialog is cancelled. The changed flag falls only
// at the end, so after a failed write the save question will still come.
void frmMonitorPage::SaveFile2() {
  QString proposed = strMonPageFile_;
  std::optional<QString> path;
  for (;;) {
    dialogs::FileRequest req;
    req.filter = T(kTextMonitorPageFilter);
    req.initialDir = ed_.project.strPathPlcSrc;
    req.fileName = proposed;
    // The dialog must not ask about overwriting itself, because the extension is added only
    // afterwards: MayReplace has to check the name that is really written.
    req.overwritePrompt = false;
    path = dialogs::Current().SaveFile(req);
    if (!path) return;
    path = dialogs::WithExtension(*path, QStringLiteral("MP"));
    if (MayReplace(*path)) break;
  }
  strMonPageFile_ = *path;
  const QByteArray bytes = MonitorPageFileBytes(pages_);
  QString error;
  if (!filesave::ReplaceFile(*path, bytes, QString(), &error)) {
    ShowMessage(*path + QStringLiteral(": ") + error, 48, QString());
    return;
  }
  // Saved only once the file is written in full.
  pages_.blnPageChanged = false;
}

void frmMonitorPage::OpenPages() {
  // The open editors belong to cells of the page that is about to be replaced.
  tbCompVal->hide();
  Combo1->hide();
  if (AskSavePages() == 2) return;
  if (OpenFile2()) {
    // The polling read the old page's devices: it ends here, and Monitor
    // Start reads the new page's.
    if (blnPagePolling_ || Timer1.isActive()) {
      // MonitorStop alone would leave the end to the next tick; calling EndPolling directly
      // finishes it before the new page is shown.
      MonitorStop();
      EndPolling();
    }
    ed_.monitorRun.blnMonitorPageRun = false;
    ShowPage(0);
    Form_Resize();
    pages_.blnPageChanged = false;
  }
}

void frmMonitorPage::SavePages() {
  tbCompVal->hide();
  Combo1->hide();
  SaveFile2();
}

// --- Closing ---

void frmMonitorPage::QueryUnload(int16_t& cancel) {
  cancel = static_cast<int16_t>(AskSavePages());
  blnPagePolling_ = false;
  Timer1.stop();
  Timer3.stop();
  ed_.monitorRun.blnMonitorPageRun = false;
}

// A result of 2 keeps the window open and leaves it marked as loaded; only an accepted close
// clears that mark.
void frmMonitorPage::closeEvent(QCloseEvent* e) {
  int16_t cancel = 0;
  QueryUnload(cancel);
  if (cancel == 2) {
    e->ignore();
    return;
  }
  ed_.main.blnMonitorPageLoaded = false;
  e->accept();
}

// Chooses the menu by the column of the cursor: the number format and force items over a value
// cell, the row commands over the others. The items are brought up to date just before the menu
// opens.
void frmMonitorPage::GridPopupMenu(const QPoint& at) {
  // Only over a selection of one column.
  const auto ranges = MSFlexGrid1->selectedRanges();
  for (const QTableWidgetSelectionRange& r : ranges)
    if (r.leftColumn() != r.rightColumn() || r.leftColumn() != ranges.first().leftColumn()) return;
  if (MSFlexGrid1->currentColumn() % 3 == 2) {
    UpdateNumSysMenu();
    findChild<QMenu*>(QStringLiteral("mnuNumSys"))->popup(at);
    return;
  }
  SetEnabled("mnuMsfgPaste", blnRowClip_);
  findChild<QMenu*>(QStringLiteral("mnuMsfg"))->popup(at);
}

// Measures the text when the cursor comes to a value cell and takes 7 points when it is wider than
// the column at 9. The next repaint sets the font again by the rule in PaintRowCells.
void frmMonitorPage::GridCellMoved(int row, int col) {
  if (blnGridFilling_ || row < 0 || col % 3 != 2) return;
  // A value wider than its cell is shown in the small font.
  QTableWidgetItem* cell = MSFlexGrid1->item(row, col);
  if (!cell) return;
  QFont f = cell->font();
  f.setPointSize(9);
  if (QFontMetrics(f).horizontalAdvance(cell->text()) > MSFlexGrid1->columnWidth(col)) f.setPointSize(7);
  cell->setFont(f);
}

// Closes the window on behalf of an open editor, where null stands for the device picker. If the
// user cancels the save question, only the editor goes and the grid gets the focus back.
void frmMonitorPage::CloseFromEditor(InPlaceEdit* editor) {
  // The save question may take the focus away: nothing typed is committed.
  if (close()) return;
  if (editor) editor->hide();
  else Combo1->hide();
  MSFlexGrid1->setFocus();
}

void frmMonitorPage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

// Handles the events of the client area, the device picker and the grid in turn. Returning true
// keeps an event from its widget; all others go on to the base class.
bool frmMonitorPage::eventFilter(QObject* o, QEvent* e) {
  // The grid and the tab strip fill the client area at every size it takes
  // (the window's own resize comes before the menu bar and the toolbar have
  // given it its place).
  if (o == centralWidget() && e->type() == QEvent::Resize) {
    if (!blnLoading_ && !isMinimized()) PlaceControls();
    return QMainWindow::eventFilter(o, e);
  }
  if (o == Combo1) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Escape) {
        CloseFromEditor(nullptr);
        return true;
      }
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter on the closed list takes the item it shows, on the same path as a choice from the
        // open list, so a suggested device can be accepted by this one key.
        Combo1_Click(Combo1->currentIndex());
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && !Combo1->view()->isVisible()) {
      // The picker goes when it loses the focus, except while its drop-down list is open, since
      // that list takes the focus for itself.
      Combo1->hide();
    }
    return QMainWindow::eventFilter(o, e);
  }
  if (o == MSFlexGrid1->viewport() && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    GridPopupMenu(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    // The press is kept from the grid, so a right click does not change the selection the menu is
    // meant for.
    return true;
  }
  if (o == MSFlexGrid1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    const QString t = k->text();
    // A printable key on a number cell starts typing a device. Keys without printable text, such
    // as the arrows, go on to the grid and move its cursor.
    if (MSFlexGrid1->currentColumn() % 3 == 0 && !t.isEmpty() && t[0].isPrint()) {
      ShowDeviceTextBox(t);
      return true;
    }
  }
  return QMainWindow::eventFilter(o, e);
}
