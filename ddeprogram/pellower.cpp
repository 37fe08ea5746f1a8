/*
 * Runs Dunmark's main window: a tree of projects, channels and stations beside a grid that lists
 * what lies under the clicked node. Menu, toolbar, tree and grid handlers move the current indexes
 * and the node level in m_; ConfigMenu and the Show methods derive the enabled commands and the
 * rows from them. The binding_ object carries the DDE and PLC work, while a 100 ms timer brings
 * item values and status texts to the screen. Form_Load must run before the handlers; leaving goes
 * through Form_Unload, or through SessionEnds when the desktop session closes.
 */
#include "ddeprogram/pellower.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstdio>

#include "ddeprogram/about.h"
#include "ddeprogram/ddetexts.h"
#include "ddeprogram/recorddialogs.h"
#include "ddeprogram/textids.h"
#include "platform/dde/ddeml.h"
#include "platform/messagebox.h"
#include "platform/twips.h"

namespace dunmark {

namespace {

// A tree node carries its NodeKey text under this role; Node searches by it, and NodeClick
// compares it with the strKey of the records.
constexpr int kKeyRole = Qt::UserRole;
// In milliseconds; the life of a status text is counted in these ticks.
constexpr int kTimerInterval = 100;

}  // namespace

// Draws the icon in code on a transparent 16 x 16 pixmap. A key that matches no branch leaves the
// pixmap transparent, so the result is an invisible icon and not an error.
QIcon Picture(const QString& key) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (key == u"Open") {  // a folder
    p.setBrush(QColor(230, 190, 60));
    p.setPen(QColor(120, 90, 20));
    p.drawRect(1, 4, 14, 10);
    p.drawRect(1, 2, 6, 2);
  } else if (key == u"Channel") {  // a cable
    p.setPen(QPen(QColor(40, 40, 160), 2));
    p.drawLine(2, 8, 14, 8);
    p.drawEllipse(QPoint(3, 8), 2, 2);
    p.drawEllipse(QPoint(13, 8), 2, 2);
  } else if (key == u"Station" || key == u"Connect" || key == u"Disconnect") {  // a PLC box with a lamp
    p.setBrush(QColor(200, 200, 200));
    p.setPen(Qt::darkGray);
    p.drawRect(1, 3, 14, 10);
    if (key != u"Station") {
      p.setBrush(key == u"Connect" ? QColor(0, 180, 0) : QColor(200, 0, 0));
      p.drawEllipse(QPoint(11, 8), 3, 3);
    }
  } else if (key == u"Item") {
    p.setBrush(QColor(60, 120, 200));
    p.setPen(Qt::NoPen);
    p.drawRect(3, 5, 10, 6);
  } else if (key == u"Program") {  // the program's icon: two linked boxes
    p.setBrush(QColor(40, 110, 200));
    p.setPen(Qt::black);
    p.drawRect(0, 0, 7, 7);
    p.setBrush(QColor(240, 160, 30));
    p.drawRect(8, 8, 7, 7);
    p.drawLine(7, 4, 12, 4);
    p.drawLine(12, 4, 12, 8);
  }
  return QIcon(pm);
}

namespace {

// Joins the access key to the translated text, so "(&F)" gives Alt+F whatever language the text is
// in.
QString Caption(int number, const char* suffix) { return ResText(number) + QString::fromLatin1(suffix); }

// Cells compare as numbers when both hold numbers, else as texts.
bool CellLess(const QString& a, const QString& b) {
  bool na = false, nb = false;
  const double x = a.toDouble(&na), y = b.toDouble(&nb);
  if (na && nb) return x < y;
  return a < b;
}

}  // namespace

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(twips::ToPixels(left), twips::ToPixels(top), twips::ToPixels(width), twips::ToPixels(height));
}

// Form_Load comes last because it may open the remembered project and connect its stations; by
// then binding_ must know where to show station images, and dialogs_ must be set. dialogs_ points
// at the object that ownDialogs_ owns. The maximize button is removed, as the central widget has a
// fixed size.
Pellower::Pellower(Module1& m, const QString& programDir, QWidget* parent)
    : QMainWindow(parent), m_(m), binding_(m) {
  setWindowTitle(QString::fromLatin1(kServerTitle));
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  setFont(QFont(QStringLiteral("Times New Roman"), 9));
  binding_.SetStationImages(this);
  ownDialogs_ = std::make_unique<PellowerDialogs>(*this);
  dialogs_ = ownDialogs_.get();
  Form_Load(programDir);
}

// Takes the window out of the application's event filters before its members go, so that no key
// event reaches eventFilter half-way through destruction. Form_Unload is not called here: saving
// settings and closing projects belong to mnuShellExit_Click.
Pellower::~Pellower() {
  TrayIconRemove();
  qApp->removeEventFilter(this);
}

// --- Start-up and shutdown -----------------------------------------------------

void Pellower::Form_Load(const QString& programDir) {
  // access_ holds the PLC access and binding_ works with the pointer from it, so binding_ must be
  // told to let go before access_ is emptied, as Form_Unload does.
  access_ = CreatePlcAccess(programDir);
  binding_.SetPlc(access_.plc);
  // Place 0 is blank in both lists. Priority codes '1', '2' and '4' reach places 1 to 3 through
  // PriorityName, while intConnected (0 to 2) indexes the station states directly.
  strPriorityName = {QString(), ResText(txtHigh), ResText(txtMiddle), ResText(txtLow)};
  strStationState = {QString(), ResText(txtConnect), ResText(txtDisconnect)};
  strFormatName[0] = ResText(txtDecimal);
  strFormatName[1] = ResText(txtHexadecimal);
  strFormatName[2] = ResText(txtBit);
  BuildMenus();
  BuildToolbar();
  // Measured with the font the constructor has set. ReadStartSettings takes it, and the widths
  // that come back must be in place before InitGrid sizes the grid from them.
  intCharWidth = twips::FromPixels(QFontMetrics(font()).horizontalAdvance(QLatin1Char('X')));
  const StartSettings s = ReadStartSettings(intCharWidth);
  widths = s.widths;
  BuildViews();
  PlaceTree();
  InitGrid();
  // Seventeen rows show; the window holds tree and grid side by side.
  const int gridHeight = twips::ToPixels((twips::FromPixels(MSFlexGrid1->verticalHeader()->defaultSectionSize()) + 15) *
                                             17 + 75);
  // With rows of 30 pixels and 15 twips to the pixel the height is (450 + 15) x 17 + 75 = 7980
  // twips, or 532 pixels.
  MSFlexGrid1->setFixedHeight(gridHeight);
  TreeView1->setFixedHeight(textTopic->height() + gridHeight + twips::ToPixels(255));
  centralWidget()->setFixedSize(MSFlexGrid1->x() + MSFlexGrid1->width() + twips::ToPixels(150),
                                TreeView1->height() + twips::ToPixels(150));
  if (!binding_.SetupDDE()) {
    // Nothing is served: said in the window and in the log, not left silent.
    QString socket;
    // When no cause comes back, the message names the socket instead. Start-up goes on either way,
    // so projects can still be opened and edited.
    const QString why = dde::ServiceUnavailable(QStringLiteral("Pellower"), &socket);
    const QString text = MsgServiceNotStarted(why.isEmpty() ? QStringLiteral("nothing can listen at ") + socket : why);
    std::fprintf(stderr, "%s: %s\n", kAppTitle, text.toLocal8Bit().constData());
    StatusPanel1->setText(text);
    ShowMsg(text, msgbox::Exclamation);
  }
  m_.strFileName = s.strFileName;
  m_.blnAutoOpenFile = s.blnAutoOpenFile;
  mnuAutoOpenFile->setChecked(m_.blnAutoOpenFile);
  // Files are read into the current slot, so slot 1 is made and selected before the read. When the
  // read fails, the commands below stay disabled and start-up goes on.
  if (m_.blnAutoOpenFile && !m_.strFileName.isEmpty()) {
    m_.udtProjects.Resize(1);
    m_.intCurProject = 1;
    m_.CommonDialog1.fileName = m_.strFileName;
    m_.CommonDialog1.initDir = QFileInfo(m_.strFileName).absolutePath();
    if (DdeOpenProjectFile(m_, m_.strFileName)) {
      mnuFileSave->setEnabled(true);
      mnuFileSaveAs->setEnabled(true);
      Buttons[2]->setEnabled(true);
      mnuFileClose->setEnabled(true);
      // The tree is built before the stations connect, because SetStationImage finds a station's
      // node by its key and does nothing when there is none.
      BuildTree();
      binding_.RegisterDdeItems();
      binding_.DdeConnectAll();
      m_.intNodeLevel = 3;
      ShowItem();
    }
  }
  blnNotice = s.blnNotice;
  qApp->installEventFilter(this);  // the window sees every key first
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { SessionEnds(); });
  // Started near the end because each tick uses the views and binding_, which have to be set up by
  // then.
  Timer1 = new QTimer(this);
  Timer1->setInterval(kTimerInterval);
  connect(Timer1, &QTimer::timeout, this, &Pellower::Timer1_Timer);
  Timer1->start();
  TrayIconAdd();
}

// why must stay a reference: callers fill it and pass it in the same call, and the reference shows
// the text the save has written whatever order the arguments are evaluated in. A copy could be
// made before the save ran.
void Pellower::SayUnsaved(bool saved, const QString& why) {
  if (!saved) ShowMsg(MsgSettingsNotSaved(why), msgbox::Exclamation);
}

// The order matters: column widths are read from the grid before closing a project can empty it,
// projects are closed while binding_ still has the PLC access, and access_ is dropped after
// binding_ has let go of it. DDE is taken down last.
void Pellower::Form_Unload() {
  QString why;
  StoreColWidths();
  // The && stops at the first failure: once WorkDir has failed, the column widths are not written,
  // and why keeps the reason for the one message.
  SayUnsaved(SaveDdeSetting(QStringLiteral("WorkDir"), m_.strWorkDir, &why) && StoreColumnWidths(widths, &why), why);
  // mnuFileClose_Click works on the current project and sets that index back to 0, so each turn
  // selects its project anew. A closed project keeps its slot, so the numbering holds during the
  // loop.
  for (int i = 1; i <= m_.intProjectCount(); ++i) {
    m_.intCurProject = static_cast<int16_t>(i);
    mnuFileClose_Click();
  }
  binding_.SetPlc(nullptr);
  access_ = {};
  binding_.UninitializeDDE();
}

// --- Menus, toolbar and views --------------------------------------------------

void Pellower::BuildMenus() {
  // Commands that need an open project or a selection start disabled; Form_Load,
  // SetProjectCommands and ConfigMenu switch them on later. Open, Exit, the auto-open option,
  // About and the two tray commands can be used from the start.
  QMenuBar* bar = menuBar();
  const auto add = [this](QMenu* menu, const QString& text, void (Pellower::*handler)(), bool enabled) {
    QAction* a = menu->addAction(text);
    connect(a, &QAction::triggered, this, handler);
    a->setEnabled(enabled);
    return a;
  };
  mnuFile = bar->addMenu(Caption(txtFile, "(&F)"));
  mnuFileOpen = add(mnuFile, Caption(txtOpenMenu, "(&O)..."), &Pellower::mnuFileOpen_Click, true);
  mnuFileSave = add(mnuFile, Caption(txtSave, "(&S)..."), &Pellower::mnuFileSave_Click, false);
  mnuFileSaveAs = add(mnuFile, Caption(txtSaveAs, "(&A)..."), &Pellower::mnuFileSaveAs_Click, false);
  mnuFileClose = add(mnuFile, ResText(txtClose), &Pellower::mnuFileClose_Click, false);
  mnuExit = add(mnuFile, Caption(txtExit, "(&X)"), &Pellower::mnuShellExit_Click, true);
  mnuProject = bar->addMenu(Caption(txtProject, "(&P)"));
  mnuProjectEdit = add(mnuProject, Caption(txtProjectProperty, "..."), &Pellower::mnuProjectEdit_Click, false);
  mnuProject->addSeparator();
  mnuChannelAdd = add(mnuProject, Caption(txtAddChannel, "(&C)..."), &Pellower::mnuChannelAdd_Click, false);
  mnuChannelDel = add(mnuProject, ResText(txtDeleteChannel), &Pellower::mnuChannelDel_Click, false);
  mnuChannelEdit = add(mnuProject, Caption(txtChannelProperty, "..."), &Pellower::mnuChannelEdit_Click, false);
  mnuProject->addSeparator();
  mnuStationAdd = add(mnuProject, Caption(txtAddStation, "(&S)..."), &Pellower::mnuStationAdd_Click, false);
  mnuStationDel = add(mnuProject, ResText(txtDeleteStation), &Pellower::mnuStationDel_Click, false);
  mnuStationEdit = add(mnuProject, Caption(txtStationProperty, "..."), &Pellower::mnuStationEdit_Click, false);
  mnuProject->addSeparator();
  mnuConnect = add(mnuProject, ResText(txtConnectStation), &Pellower::mnuConnect_Click, false);
  mnuDisconnect = add(mnuProject, ResText(txtDisconnectStation), &Pellower::mnuDisconnect_Click, false);
  mnuProject->addSeparator();
  mnuItemAdd = add(mnuProject, Caption(txtAddItem, "(&I)..."), &Pellower::mnuItemAdd_Click, false);
  mnuItemAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  mnuItemDel = add(mnuProject, ResText(txtDeleteItem), &Pellower::mnuItemDel_Click, false);
  mnuItemEdit = add(mnuProject, Caption(txtItemProperty, "..."), &Pellower::mnuItemEdit_Click, false);
  mnuOptional = bar->addMenu(Caption(txtOptional, "(&O)"));
  mnuAutoOpenFile = add(mnuOptional, ResText(txtAutoOpenFileConnect), &Pellower::mnuAutoOpenFile_Click, true);
  mnuAutoOpenFile->setCheckable(true);
  mnuHelp = bar->addMenu(Caption(txtHelp, "(&H)"));
  mnuAbout = add(mnuHelp, Caption(txtAboutMenu, "(&A)..."), &Pellower::mnuAbout_Click, true);
  // The tray menu, never in the menu bar.
  mnuShell = new QMenu(QStringLiteral("Shell"), this);
  mnuShellOpen = add(mnuShell, ResText(txtOpenWindow), &Pellower::mnuShellOpen_Click, true);
  mnuShellExit = add(mnuShell, Caption(txtExit, "(&Alt-X)"), &Pellower::mnuShellExit_Click, true);
}

void Pellower::BuildToolbar() {
  Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
  Toolbar1->setMovable(false);
  Toolbar1->setIconSize(QSize(16, 16));
  // position is the index in Buttons, which ConfigMenu and others use as a bare number. Places 3
  // and 8 stand for the separators put in before buttons 4 and 9, so no action is stored there.
  const struct {
    int position;
    const char* key;
    const char* image;
    int tip;  // 0: the fixed tip "Delete"
  } buttons[] = {{1, "Open", "Open", 1101},         {2, "Save", "Open", 1102},
                 {4, "ChannelAdd", "Channel", 1107}, {5, "StationAdd", "Station", 1110},
                 {6, "ItemAdd", "Item", 1113},       {7, "Delete", "Item", 0},
                 {9, "Connect", "Connect", 1105},    {10, "Disconnect", "Disconnect", 1106}};
  for (const auto& b : buttons) {
    if (b.position == 4 || b.position == 9) Toolbar1->addSeparator();
    const QString key = QString::fromLatin1(b.key);
    QAction* a = Toolbar1->addAction(Picture(QString::fromLatin1(b.image)), key);
    a->setData(key);
    a->setToolTip(b.tip ? ResText(b.tip) : QStringLiteral("Delete"));
    // key is captured by value, since the loop's variable is gone by the time the button is
    // clicked.
    connect(a, &QAction::triggered, this, [this, key] { ToolbarButtonClick(key); });
    Buttons[size_t(b.position)] = a;
  }
  // Save and the managed buttons start as their menu items do.
  for (int position : {2, 4, 5, 6, 9, 10}) Buttons[size_t(position)]->setEnabled(false);
}

// Calls the menu handlers, so a button and its menu item act alike.
void Pellower::ToolbarButtonClick(const QString& key) {
  if (key == u"Open") mnuFileOpen_Click();
  else if (key == u"Save") mnuFileSave_Click();
  else if (key == u"ChannelAdd") mnuChannelAdd_Click();
  else if (key == u"StationAdd") mnuStationAdd_Click();
  else if (key == u"ItemAdd") mnuItemAdd_Click();
  else if (key == u"Connect") mnuConnect_Click();
  else if (key == u"Disconnect") mnuDisconnect_Click();
  // "Delete" does nothing.
}

// Tree and grid receive mouse presses on their viewports, not on the widgets themselves, so the
// filter goes on both viewports for the right-click menu; the grid itself gets it too, for the
// Delete key. Tree, topic field and grid are children of central, and Qt deletes them with it.
void Pellower::BuildViews() {
  auto* central = new QWidget(this);
  setCentralWidget(central);
  central->installEventFilter(this);
  TreeView1 = new QTreeWidget(central);
  TreeView1->setHeaderHidden(true);
  TreeView1->setGeometry(0, 0, twips::ToPixels(2595), twips::ToPixels(5175));
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
  TreeView1->viewport()->installEventFilter(this);
  textTopic = new QLineEdit(central);
  textTopic->setGeometry(twips::ToPixels(2640), 0, twips::ToPixels(4455), twips::ToPixels(375));
  MSFlexGrid1 = new QTableWidget(central);
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->horizontalHeader()->setSectionsMovable(false);
  connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { GridClick(row); });
  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GridDblClick(row); });
  MSFlexGrid1->installEventFilter(this);
  MSFlexGrid1->viewport()->installEventFilter(this);
  StatusPanel1 = new QLabel(this);
  statusBar()->addWidget(StatusPanel1, 1);
  setWindowIcon(Picture(QStringLiteral("Program")));
}

void Pellower::PlaceTree() { TreeView1->move(0, 0); }

// Gives the grid its first shape, before a node is clicked. BuildViews must have run, since the
// grid is placed by the sizes of the tree and the topic field. Sixteen rows and the header make
// the seventeen that Form_Load reserves height for. The widths are summed in twips and converted
// once, which avoids a rounding error per column.
void Pellower::InitGrid() {
  MSFlexGrid1->hide();
  MSFlexGrid1->setRowCount(16);  // below the header row
  MSFlexGrid1->setColumnCount(5);
  MSFlexGrid1->move(TreeView1->width(), textTopic->height());
  int width = 0;
  for (int c = 0; c < 4; ++c) width += widths.intChannelColWidth[size_t(c)];
  MSFlexGrid1->resize(twips::ToPixels(width + 45), MSFlexGrid1->height());
  textTopic->move(MSFlexGrid1->x(), 0);
  textTopic->resize(MSFlexGrid1->width(), textTopic->height());
  MSFlexGrid1->show();
}

// Adds up the columns as they stand on screen, including those the user has dragged, so the sum
// can differ from the stored widths.
int Pellower::GridWidthTwips() const {
  int width = 0;
  for (int c = 0; c < MSFlexGrid1->columnCount(); ++c) width += twips::FromPixels(MSFlexGrid1->columnWidth(c));
  return width;
}

// intNodeLevel tells which list the columns belong to, so this must run before the level changes.
// Levels 3 and 4 both show items and share one set of widths. Level 0 has no list and stores
// nothing.
void Pellower::StoreColWidths() {
  int* target = nullptr;
  if (m_.intNodeLevel == 1) target = widths.intChannelColWidth.data();
  else if (m_.intNodeLevel == 2) target = widths.intStationColWidth.data();
  else if (m_.intNodeLevel == 3 || m_.intNodeLevel == 4) target = widths.intItemColWidth.data();
  if (!target || MSFlexGrid1->columnCount() < 4) return;
  for (int c = 0; c < 4; ++c) target[c] = twips::FromPixels(MSFlexGrid1->columnWidth(c));
}

// Codes other than these three, such as the byte 0 of a new record, give an empty cell.
QString Pellower::FormatName(char code) const {
  switch (code) {
    case 'D': return strFormatName[0];
    case 'H': return strFormatName[1];
    case 'b': return strFormatName[2];
    default: return QString();
  }
}

// The codes are not consecutive: low is '4' and takes the third name.
QString Pellower::PriorityName(char code) const {
  switch (code) {
    case '1': return strPriorityName[1];
    case '2': return strPriorityName[2];
    case '4': return strPriorityName[3];
    default: return QString();
  }
}

// Rebuilds the grid for one of the three lists; headers must hold four text numbers and
// widthsTwips four widths. A row with fewer than four texts is padded, as value(c) gives an empty
// text past the end. The table owns the cells handed to setItem and deletes those they replace.
// Sorting comes after the cells exist, because SortGrid works on their texts.
void Pellower::FillGrid(const QList<int>& headers, const int* widthsTwips, const QList<QStringList>& rows) {
  MSFlexGrid1->hide();
  MSFlexGrid1->clearContents();
  MSFlexGrid1->setColumnCount(4);
  QStringList labels;
  for (int h : headers) labels.append(ResText(h));
  MSFlexGrid1->setHorizontalHeaderLabels(labels);
  for (int c = 0; c < 4; ++c) MSFlexGrid1->setColumnWidth(c, twips::ToPixels(widthsTwips[c]));
  MSFlexGrid1->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 4; ++c) {
      auto* cell = new QTableWidgetItem(rows[r].value(c));
      cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      MSFlexGrid1->setItem(r, c, cell);
    }
  SortGrid();
  MSFlexGrid1->show();
}

// Sorts by the column of the current cell, or by the first when there is none (currentColumn is -1
// then). Texts move while the cell objects and the current cell stay in place. A grid row
// therefore says nothing about a record's index, and GridClick has to look the record up by name.
// The sort is stable, so the timer's rewrite in record order leaves rows with equal cells in the
// same order on each tick.
void Pellower::SortGrid() {
  const int column = std::max(0, MSFlexGrid1->currentColumn());
  QList<QStringList> rows;
  for (int r = 0; r < MSFlexGrid1->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < MSFlexGrid1->columnCount(); ++c)
      row.append(MSFlexGrid1->item(r, c) ? MSFlexGrid1->item(r, c)->text() : QString());
    rows.append(row);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [column](const QStringList& a, const QStringList& b) { return CellLess(a.value(column), b.value(column)); });
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c)
      if (QTableWidgetItem* cell = MSFlexGrid1->item(r, c)) cell->setText(rows[r][c]);
}

// Records with an empty name are deleted or free slots and get no row. Without a current project
// the grid is emptied.
void Pellower::ShowChannel() {
  typDdeProject* project = m_.CurProject();
  QList<QStringList> rows;
  if (project)
    for (int c = 1; c <= project->udtChannels.Count(); ++c) {
      const typDdeChannel& ch = project->udtChannels[c];
      if (!ch.strName.isEmpty()) rows.append({ch.strName, ch.strContent, ch.strContent2, ch.strDesc});
    }
  FillGrid({1050, 1070, 1053, 1055}, widths.intChannelColWidth.data(), rows);
}

void Pellower::ShowStation() {
  typDdeChannel* channel = m_.CurChannel();
  QList<QStringList> rows;
  if (channel)
    for (int s = 1; s <= channel->udtStations.Count(); ++s) {
      const typDdeStation& st = channel->udtStations[s];
      if (st.strName.isEmpty()) continue;
      // A state outside 0 to 2 would index past strStationState, so it is shown like 0, as a
      // blank.
      const int state = st.intConnected >= 0 && st.intConnected <= 2 ? st.intConnected : 0;
      rows.append({st.strName, QString::number(st.intStationNum), strStationState[size_t(state)], st.strDesc});
    }
  FillGrid({1050, 1056, 1054, 1055}, widths.intStationColWidth.data(), rows);
}

// When there is no current channel, or it has no station records, the grid is left as it stands;
// with no current station it is emptied. The value column starts blank, and Timer1_Timer fills it
// while the station is connected.
void Pellower::ShowItem() {
  typDdeProject* project = m_.CurProject();
  typDdeChannel* channel = m_.CurChannel();
  if (!project || project->udtChannels.Count() < 1 || !channel || channel->udtStations.Count() < 1) return;
  typDdeStation* station = m_.CurStation();
  QList<QStringList> rows;
  if (station)
    for (int i = 1; i <= station->udtItems.Count(); ++i) {
      const typDdeItem& it = station->udtItems[i];
      if (!it.strName.isEmpty()) rows.append({it.strName, PriorityName(it.strPriority), FormatName(it.strFormat), QString()});
    }
  FillGrid({1050, 1060, 1057, 1052}, widths.intItemColWidth.data(), rows);
  // Grid, topic field and central widget take the width the columns add up to. GridWidthTwips
  // reads the table, so FillGrid must have set the columns first.
  MSFlexGrid1->resize(twips::ToPixels(GridWidthTwips() + 45), MSFlexGrid1->height());
  textTopic->resize(MSFlexGrid1->width(), textTopic->height());
  centralWidget()->setFixedWidth(MSFlexGrid1->x() + MSFlexGrid1->width() + twips::ToPixels(150));
}

// Walks the tree until a node has the key, and gives nullptr when none has. The callers rely on
// the null: AddRoot and AddChild use it to avoid doubles, RemoveNode and SetStationImage to do
// nothing.
QTreeWidgetItem* Pellower::Node(const QString& key) const {
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
    if ((*it)->data(0, kKeyRole).toString() == key) return *it;
  return nullptr;
}

void Pellower::AddRoot(const QString& strR, const QString& strK) {
  if (Node(strK)) return;
  auto* node = new QTreeWidgetItem(TreeView1, {strR});
  node->setData(0, kKeyRole, strK);
  node->setIcon(0, Picture(QStringLiteral("Open")));
}

// Adds nothing when the parent has no node or the key is already in the tree. The parent must
// therefore be added first, and BuildTree can run again over an existing tree without doubling
// nodes.
void Pellower::AddChild(const QString& strP, const QString& strC, const QString& strK, const QString& strImage) {
  QTreeWidgetItem* parent = Node(strP);
  if (!parent || Node(strK)) return;
  auto* node = new QTreeWidgetItem(parent, {strC});
  node->setData(0, kKeyRole, strK);
  node->setIcon(0, Picture(strImage));
  parent->setExpanded(true);
  node->setExpanded(true);
}

// Deleting a QTreeWidgetItem takes it out of the tree together with its children, and delete on a
// null pointer does nothing. An empty key belongs to a record that was not given a node.
void Pellower::RemoveNode(const QString& key) {
  if (key.isEmpty()) return;
  delete Node(key);
}

void Pellower::SetStationImage(const QString& key, const QString& image) {
  if (QTreeWidgetItem* node = Node(key)) {
    node->setIcon(0, Picture(image));
  }
}

// Gives the records their strKey and adds the matching nodes. Keys come from the indexes: project
// 1, channel 10, station 3 gives "K1_A_3". NodeClick and the delete commands find records and
// nodes through these keys, so a key must match the record's place in the lists.
void Pellower::BuildTree() {
  typDdeProject* project = m_.CurProject();
  if (!project || project->strName.isEmpty()) return;
  project->strKey = NodeKey(m_.intCurProject);
  AddRoot(project->strName, project->strKey);
  for (int c = 1; c <= project->udtChannels.Count(); ++c) {
    typDdeChannel& channel = project->udtChannels[c];
    const QString channelKey = NodeKey(m_.intCurProject, c);
    if (!channel.strName.isEmpty()) {
      channel.strKey = channelKey;
      AddChild(project->strKey, channel.strName, channel.strKey, QStringLiteral("Channel"));
    }
    // Stations of a channel without a name are walked too, but AddChild finds no parent under
    // channelKey and leaves them out of the tree.
    for (int s = 1; s <= channel.udtStations.Count(); ++s) {
      typDdeStation& station = channel.udtStations[s];
      if (station.strName.isEmpty()) continue;
      station.strKey = NodeKey(m_.intCurProject, c, s);
      AddChild(channelKey, station.strName, station.strKey, QStringLiteral("Station"));
    }
  }
}

// Column widths are stored first, while intNodeLevel still names the list on screen. The key is
// then looked up through projects, channels and stations, and the first match sets level and
// indexes together. ConfigMenu and the Show methods read those, so they are called afterwards.
void Pellower::NodeClick(QTreeWidgetItem* node) {
  if (!node) return;
  StoreColWidths();
  m_.intCurChannel = m_.intCurStation = m_.intCurItem = 0;
  const QString key = node->data(0, kKeyRole).toString();
  for (int p = 1; p <= m_.intProjectCount(); ++p) {
    typDdeProject& project = m_.udtProjects[p];
    // Records that were not put in the tree have an empty strKey; the test for an empty key keeps
    // them from matching.
    if (project.strKey == key && !key.isEmpty()) {
      m_.intNodeLevel = 1;
      m_.intCurProject = static_cast<int16_t>(p);
      ConfigMenu();
      textTopic->clear();
      ShowChannel();
      return;
    }
    for (int c = 1; c <= project.udtChannels.Count(); ++c) {
      typDdeChannel& channel = project.udtChannels[c];
      if (channel.strKey == key && !key.isEmpty()) {
        m_.intNodeLevel = 2;
        m_.intCurProject = static_cast<int16_t>(p);
        m_.intCurChannel = static_cast<int16_t>(c);
        ConfigMenu();
        textTopic->setText(channel.strName);
        ShowStation();
        return;
      }
      for (int s = 1; s <= channel.udtStations.Count(); ++s) {
        typDdeStation& station = channel.udtStations[s];
        if (station.strKey == key && !key.isEmpty()) {
          m_.intNodeLevel = 3;
          m_.intCurProject = static_cast<int16_t>(p);
          m_.intCurChannel = static_cast<int16_t>(c);
          m_.intCurStation = static_cast<int16_t>(s);
          ConfigMenu();
          textTopic->setText(TopicName(channel, station));
          ShowItem();
          return;
        }
      }
    }
  }
}

// Sorting has mixed the rows, so the name in the first column identifies the record. A click in
// the item list moves from level 3 to 4, where ConfigMenu offers the item commands in place of the
// station's.
void Pellower::GridClick(int row) {
  const QTableWidgetItem* cell = row >= 0 ? MSFlexGrid1->item(row, 0) : nullptr;
  const QString name = cell ? cell->text() : QString();
  // Gives the index of the first record with the clicked name. An empty cell gives 0, which names
  // no record; without that test it would match a deleted record, whose name is empty too.
  const auto find = [&name](const auto& list) {
    for (int i = 1; i <= list.Count(); ++i)
      if (!name.isEmpty() && list[i].strName == name) return i;
    return 0;
  };
  if (m_.intNodeLevel == 1 && m_.CurProject()) {
    m_.intCurChannel = static_cast<int16_t>(find(m_.CurProject()->udtChannels));
    ConfigMenu();
  } else if (m_.intNodeLevel == 2 && m_.CurProject() && m_.CurChannel()) {
    m_.intCurStation = static_cast<int16_t>(find(m_.CurChannel()->udtStations));
    ConfigMenu();
  } else if ((m_.intNodeLevel == 3 || m_.intNodeLevel == 4) && m_.CurStation()) {
    m_.intNodeLevel = 4;
    m_.intCurItem = static_cast<int16_t>(find(m_.CurStation()->udtItems));
    ConfigMenu();
  }
}

// GridClick first makes the row's record current. When it finds none the index is 0, the current
// record is nullptr and no dialog opens.
void Pellower::GridDblClick(int row) {
  GridClick(row);
  if (m_.intNodeLevel == 1 && m_.CurChannel()) {
    mnuChannelEdit_Click();
  } else if (m_.intNodeLevel == 2 && m_.CurStation()) {
    mnuStationEdit_Click();
  } else if ((m_.intNodeLevel == 3 || m_.intNodeLevel == 4) && m_.CurItem()) {
    mnuItemEdit_Click();
  }
}

// Switches the commands off, then turns on those that fit the selection. On levels 1 to 3 an index
// of 0 means the node itself is selected, a higher one a row of its list: level 1 with
// intCurChannel 0 offers the project's properties, with intCurChannel 2 those of channel 2.
// Toolbar buttons stand beside their menu items and must be kept in step. Save and Close are left
// to SetProjectCommands.
void Pellower::ConfigMenu() {
  for (QAction* a : {mnuProjectEdit, mnuChannelAdd, mnuChannelEdit, mnuChannelDel, mnuStationAdd, mnuStationEdit,
                     mnuStationDel, mnuItemAdd, mnuItemEdit, mnuItemDel, mnuConnect, mnuDisconnect, Buttons[4],
                     Buttons[5], Buttons[6], Buttons[9], Buttons[10]})
    a->setEnabled(false);
  const auto on = [](std::initializer_list<QAction*> actions) {
    for (QAction* a : actions) a->setEnabled(true);
  };
  switch (m_.intNodeLevel) {
    case 1:
      if (m_.intCurChannel == 0) on({mnuProjectEdit, mnuChannelAdd, Buttons[4]});
      else on({mnuChannelAdd, Buttons[4], mnuChannelEdit, mnuChannelDel});
      break;
    case 2:
      if (m_.intCurStation == 0) on({mnuChannelAdd, Buttons[4], mnuChannelEdit, mnuChannelDel, mnuStationAdd, Buttons[5]});
      else on({mnuStationAdd, Buttons[5], mnuStationEdit, mnuStationDel});
      break;
    case 3:
      if (m_.intCurItem == 0)
        on({mnuStationAdd, Buttons[5], mnuStationEdit, mnuStationDel, mnuConnect, mnuDisconnect, Buttons[9], Buttons[10],
            mnuItemAdd, Buttons[6]});
      else on({mnuConnect, mnuDisconnect, Buttons[9], Buttons[10], mnuItemAdd, Buttons[6], mnuItemEdit, mnuItemDel});
      break;
    case 4: on({mnuItemAdd, Buttons[6], mnuItemEdit, mnuItemDel}); break;
    default: break;
  }
}

void Pellower::Timer1_Timer() {
  // strStatusText works as a mailbox: a text left there is shown and cleared. The count starts at
  // 10000 / 100 = 100 and loses one in this same tick, so the text goes after 99 more ticks, about
  // 9.9 seconds. A newer text starts the count again.
  if (!m_.strStatusText.isEmpty()) {
    intStatusTicks = 10000 / kTimerInterval;
    StatusPanel1->setText(m_.strStatusText);
    m_.strStatusText.clear();
  }
  if (intStatusTicks != 0 && --intStatusTicks == 0) StatusPanel1->setText(QStringLiteral(" "));
  // Runs on each tick, ahead of the return below, so that offline stations are shown whatever node
  // is selected.
  binding_.ShowOfflineStations();
  typDdeStation* station = m_.CurStation();
  if ((m_.intNodeLevel != 3 && m_.intNodeLevel != 4) || m_.intCurProject == 0 || !station ||
      station->intConnected == 0)
    return;
  // Painting is held back while the rows are rewritten in record order and sorted again; otherwise
  // the steps between would be seen as flicker. A return added before setUpdatesEnabled(true)
  // would leave the grid frozen.
  MSFlexGrid1->setUpdatesEnabled(false);
  int named = 0;
  // Deleted items take no row: of 5 items with 2 deleted, 3 rows are needed. The grid is grown
  // here when it is too short; ShowItem is what sets the exact number.
  for (int i = 1; i <= station->udtItems.Count(); ++i) named += station->udtItems[i].strName.isEmpty() ? 0 : 1;
  if (MSFlexGrid1->rowCount() < named) MSFlexGrid1->setRowCount(named);
  int row = 0;
  for (int i = 1; i <= station->udtItems.Count(); ++i) {
    typDdeItem& it = station->udtItems[i];
    it.strValue = DdeFormatValue(it.lngVal, it.strFormat, it.strWidth);
    if (it.strName.isEmpty()) continue;
    // All four texts are written, not just the value, because SortGrid has moved them between rows
    // and this row may show another item at the moment.
    const QString cells[4] = {it.strName, PriorityName(it.strPriority), FormatName(it.strFormat), it.strValue};
    for (int c = 0; c < 4; ++c) {
      QTableWidgetItem* cell = MSFlexGrid1->item(row, c);
      // Rows added by setRowCount have no cells yet.
      if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        MSFlexGrid1->setItem(row, c, cell);
      }
      cell->setText(cells[c]);
    }
    ++row;
  }
  SortGrid();
  MSFlexGrid1->setUpdatesEnabled(true);
}

// --- Project commands ------------------------------------------------------------

void Pellower::SetProjectCommands(bool open) {
  // These commands depend on a project being open, not on the selection, so ConfigMenu leaves them
  // alone.
  for (QAction* a : {mnuFileSave, mnuFileSaveAs, Buttons[2], mnuFileClose}) a->setEnabled(open);
}

// Closes the current project, then picks a slot: the first one without a name, or a new one at the
// end while there are fewer than kMaxProjects. With two slots of which the first has just been
// closed, slot 1 is used again.
void Pellower::mnuFileOpen_Click() {
  if (m_.intCurProject != 0) mnuFileClose_Click();
  int slot = 0;
  for (int p = 1; p <= m_.intProjectCount() && slot == 0; ++p)
    if (m_.udtProjects[p].strName.isEmpty()) slot = p;
  if (slot == 0) {
    if (m_.intProjectCount() >= kMaxProjects) return;
    m_.udtProjects.Append();
    slot = m_.intProjectCount();
  }
  // The dialog reads the file into the current slot, so the indexes are set before it runs. The
  // old channel, station and item indexes are dropped, as they belonged to another project.
  m_.intNodeLevel = 1;
  m_.intCurProject = static_cast<int16_t>(slot);
  m_.intCurChannel = m_.intCurStation = m_.intCurItem = 0;
  if (!DdeOpenProjectDialog(m_)) return;
  QString why;
  if (m_.blnAutoOpenFile) SayUnsaved(SaveDdeSetting(QStringLiteral("FileName"), m_.strFileName, &why), why);
  typDdeProject* project = m_.CurProject();
  project->strDir = m_.CommonDialog1.initDir;
  project->strPath = m_.CommonDialog1.fileName;
  SetProjectCommands(true);
  mnuChannelAdd->setEnabled(true);
  Buttons[4]->setEnabled(true);
  // A named project goes into the tree and its items are registered; unlike the auto-open at the
  // start, this does not connect the stations. A missing file has been created empty and gives a
  // project without a name, so the user is asked for its data.
  if (!project->strName.isEmpty()) {
    BuildTree();
    binding_.RegisterDdeItems();
  } else if (dialogs_) {
    m_.blnEditMode = false;
    dialogs_->ShowProjectDialog();
  }
  project->blnChanged = false;
  setWindowTitle(QString::fromLatin1(kServerTitle) + QStringLiteral(" [") + m_.CommonDialog1.fileName +
                 QLatin1Char(']'));
}

void Pellower::mnuFileSave_Click() {
  // The changed flag is cleared only by a save that wrote the file.
  if (m_.CurProject()) DdeSaveProject(m_);
}

void Pellower::mnuFileSaveAs_Click() {
  typDdeProject* project = m_.CurProject();
  if (!project) return;
  // CommonDialog1 is shared by the projects, so it is loaded with this project's own folder and
  // file before the dialog and read back into the project after it.
  m_.CommonDialog1.initDir = project->strDir;
  m_.CommonDialog1.fileName = project->strPath;
  DdeSaveProjectAs(m_);
  project->strDir = m_.CommonDialog1.initDir;
  project->strPath = m_.CommonDialog1.fileName;
}

// Saving, removing the node and releasing the stations need the key and the records, so they come
// before the clearing. Cancel at the question closes the project without saving. The slot stays in
// the list: taking it out would shift the projects behind it, whose tree and item keys contain
// their index.
void Pellower::mnuFileClose_Click() {
  typDdeProject* project = m_.CurProject();
  if (!project) return;
  if (project->blnChanged && ShowMsg(ResText(txtFileChangedSave), msgbox::OKCancel) == msgbox::OK) mnuFileSave_Click();
  RemoveNode(project->strKey);
  if (!project->strName.isEmpty()) binding_.ReleaseStations(*project);
  // Every name emptied: the records are free slots from now on.
  project->strName.clear();
  project->udtChannels.Clear();
  m_.intCurProject = m_.intCurChannel = m_.intCurStation = 0;
  bool anyNamed = false;
  for (int p = 1; p <= m_.intProjectCount(); ++p) anyNamed = anyNamed || !m_.udtProjects[p].strName.isEmpty();
  if (!anyNamed) {
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(0);
    textTopic->clear();
    m_.intNodeLevel = 0;
    ConfigMenu();
  }
  SetProjectCommands(false);
  setWindowTitle(QString::fromLatin1(kServerTitle));
}

void Pellower::mnuProjectEdit_Click() {
  if (!dialogs_) return;
  // The flag must go back to false after the dialog: the add commands do not set it themselves,
  // and the next one would otherwise open its dialog in edit mode.
  m_.blnEditMode = true;
  dialogs_->ShowProjectDialog();
  m_.blnEditMode = false;
}

// Index 0 names no record, so the dialog opens without a current channel, while intPrevChannel
// keeps the former selection. Stations and items are added in the same way.
void Pellower::mnuChannelAdd_Click() {
  if (!dialogs_) return;
  m_.intPrevChannel = m_.intCurChannel;
  m_.intCurChannel = 0;
  dialogs_->ShowChannelDialog();
}

void Pellower::mnuChannelEdit_Click() {
  if (!dialogs_) return;
  m_.blnEditMode = true;
  dialogs_->ShowChannelDialog();
  m_.blnEditMode = false;
  ShowChannel();
}

void Pellower::mnuStationAdd_Click() {
  if (!dialogs_) return;
  m_.intPrevStation = m_.intCurStation;
  m_.intCurStation = 0;
  dialogs_->ShowStationDialog();
  // intCurStation has changed above, so the commands are worked out again.
  ConfigMenu();
}

void Pellower::mnuStationEdit_Click() {
  if (!dialogs_) return;
  m_.blnEditMode = true;
  dialogs_->ShowStationDialog();
  m_.blnEditMode = false;
}

void Pellower::mnuItemAdd_Click() {
  if (!dialogs_) return;
  m_.intPrevItem = m_.intCurItem;
  m_.intCurItem = 0;
  dialogs_->ShowItemDialog();
}

void Pellower::mnuItemEdit_Click() {
  if (!dialogs_) return;
  m_.blnEditMode = true;
  dialogs_->ShowItemDialog();
  m_.blnEditMode = false;
}

void Pellower::mnuConnect_Click() { binding_.mnuConnect_Click(); }

void Pellower::mnuDisconnect_Click() { binding_.mnuDisconnect_Click(); }

// Deletes by emptying the name and keeps the slot, so the items behind it keep their index and
// with it their item key; TakeSlot can hand the slot out again later. Nothing is done unless
// project, channel and station are named.
void Pellower::DeleteItemRecord() {
  typDdeProject* project = m_.CurProject();
  typDdeChannel* channel = m_.CurChannel();
  typDdeStation* station = m_.CurStation();
  typDdeItem* item = m_.CurItem();
  if (!project || !channel || !station || !item || project->strName.isEmpty() || channel->strName.isEmpty() ||
      station->strName.isEmpty())
    return;
  // RemoveItem is given the item's name, so the name may be cleared only after the call.
  DdeBinding::RemoveItem(*channel, *station, item->strName);
  item->strName.clear();
  project->blnChanged = true;
}

void Pellower::mnuItemDel_Click() {
  DeleteItemRecord();
  ShowItem();
}

void Pellower::mnuStationDel_Click() {
  typDdeProject* project = m_.CurProject();
  typDdeChannel* channel = m_.CurChannel();
  typDdeStation* station = m_.CurStation();
  if (!project || !channel || !station || project->strName.isEmpty() || channel->strName.isEmpty() ||
      station->strName.isEmpty())
    return;
  // An item is made current because mnuItemDel_Click works on the current one. This has to happen
  // while the station still has its name: DeleteItemRecord returns at once for a station without
  // one.
  for (int i = 1; i <= station->udtItems.Count(); ++i) {
    m_.intCurItem = static_cast<int16_t>(i);
    mnuItemDel_Click();
  }
  // The topic is made of the channel and station names, so it is removed before the station's name
  // is cleared.
  DdeBinding::RemoveTopic(*channel, *station);
  RemoveNode(station->strKey);
  station->strName.clear();
  project->blnChanged = true;
  ConfigMenu();
}

void Pellower::mnuChannelDel_Click() {
  typDdeProject* project = m_.CurProject();
  typDdeChannel* channel = m_.CurChannel();
  if (!project || !channel || project->strName.isEmpty() || channel->strName.isEmpty()) return;
  // Stations go first, while the channel is still named, since mnuStationDel_Click returns at once
  // when the channel has no name. Its same test on the station passes over slots that are already
  // free.
  for (int s = 1; s <= channel->udtStations.Count(); ++s) {
    m_.intCurStation = static_cast<int16_t>(s);
    mnuStationDel_Click();
  }
  RemoveNode(channel->strKey);
  channel->strName.clear();
  project->blnChanged = true;
}

// The click has already toggled the checkable menu item; setting it from the flag keeps the two in
// agreement. FileName is saved along with the flag because Form_Load needs both to open a project
// at the start.
void Pellower::mnuAutoOpenFile_Click() {
  m_.blnAutoOpenFile = !m_.blnAutoOpenFile;
  mnuAutoOpenFile->setChecked(m_.blnAutoOpenFile);
  QString why;
  SayUnsaved(SaveDdeSettings({{QStringLiteral("AutoOpenFile"), BoolText(m_.blnAutoOpenFile)},
                              {QStringLiteral("FileName"), m_.strFileName}},
                             &why),
             why);
}

void Pellower::mnuAbout_Click() {
  About about(this);
  about.exec();
}

// --- Tray and window behaviour ---------------------------------------------------

void Pellower::TrayIconAdd() {
  // Made once and then reused, as TrayIconRemove just hides it. The window is its parent and
  // deletes it.
  if (!TrayIcon) {
    TrayIcon = new QSystemTrayIcon(Picture(QStringLiteral("Program")), this);
    TrayIcon->setToolTip(QString::fromLatin1(kServerTitle));
    connect(TrayIcon, &QSystemTrayIcon::activated, this, &Pellower::TrayActivated);
  }
  TrayIcon->show();
}

void Pellower::TrayIconRemove() {
  if (TrayIcon) TrayIcon->hide();
}

// Other reasons, a single click among them, are ignored. The tray menu is popped up by hand at the
// mouse position.
void Pellower::TrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick) mnuShellOpen_Click();
  else if (reason == QSystemTrayIcon::Context) mnuShell->popup(QCursor::pos());
}

// A window hidden while minimized would come back minimized, so that state is taken off before
// show.
void Pellower::mnuShellOpen_Click() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
}

// Ends the program in order. ended_ makes a second call return at once and lets closeEvent accept
// the close. The timer is stopped too, as its handler works with binding_, which Form_Unload has
// shut down.
void Pellower::mnuShellExit_Click() {
  if (ended_) return;
  TrayIconRemove();
  Form_Unload();
  ended_ = true;
  Timer1->stop();
  hide();
  QCoreApplication::quit();
}

// Unlike mnuShellExit_Click this does not go through Form_Unload: no question about unsaved
// changes appears, and WorkDir and the column widths are not stored.
void Pellower::SessionEnds() {
  if (ended_) return;
  Timer1->stop();
  TrayIconRemove();
  ended_ = true;
  QCoreApplication::quit();
}

// The event is refused first and the window hidden by hand, so that closing it leaves the server
// running. It is accepted once the program has ended.
void Pellower::closeEvent(QCloseEvent* event) {
  if (ended_) {
    event->accept();
    return;
  }
  event->ignore();
  // A desktop without a system tray would leave no way back to a hidden
  // window (nor, without a task bar, to a minimized one): there closing the
  // window ends the program, in order, as Exit does.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    mnuShellExit_Click();
    return;
  }
  // Either answer hides the window. No also turns the notice off, both for this run and in the
  // settings that Form_Load reads at the next start.
  if (blnNotice && ShowMsg(ResText(txtProgramMinimizedSystemTray), msgbox::YesNo) == msgbox::No) {
    blnNotice = false;
    QString why;
    SayUnsaved(SaveDdeSetting(QStringLiteral("Notice"), BoolText(false), &why), why);
  }
  // The server runs on in the tray.
  hide();
}

// Sees the events of the whole application, since it is installed on qApp as well as on single
// widgets. Returning true ends the delivery, so a Delete press handled at the application's level
// does not come by again through the grid's own filter, and one press deletes one item.
bool Pellower::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Alt+X counts when typed in this window; a dialog is a window of its own, so its keys pass
    // by.
    const bool mine = widget && (widget == this || widget->window() == this);
    if (mine && key->key() == Qt::Key_X && key->modifiers() == Qt::AltModifier) {
      mnuShellExit_Click();
      return true;
    }
    // Level 4 is reached by a click in the item list, so the key does nothing while channels or
    // stations are listed.
    if (watched == MSFlexGrid1 && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier &&
        m_.intNodeLevel == 4) {
      mnuItemDel_Click();
      return true;
    }
  } else if (event->type() == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    // The bare area around the views opens the tray menu, tree and grid the project menu. popup
    // returns at once, and true keeps the right-button press from also changing the selection.
    if (watched == centralWidget()) {
      mnuShell->popup(global);
      return true;
    }
    if (watched == TreeView1->viewport() || watched == MSFlexGrid1->viewport()) {
      mnuProject->popup(global);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace dunmark
