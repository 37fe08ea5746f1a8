/*
 * Shows the peers of the relay service and connects the editor's socket to the one the user picks.
 * frmTethra is the server side: loading it starts the service, its timer drives the service each
 * second, and changes to service_.grid come back through onGridChanged. frmTethraCN lists the used
 * peers that are not idle and checks their number each second. TethraWindows creates both windows
 * on demand and hands them the same service, so a peer index means the same in both. Hiding the
 * server window keeps the service running; closing it stops the service.
 */
#include "editor/comm/frmtethra.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "editor/comm/socketlink.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"
#include "platform/twips.h"

namespace {

// Sizes in twips, 1440 to the inch, which makes 15 to a pixel at 96 dpi: the grid is 240 pixels
// high, a button 80 by 25.
constexpr int kGridHeightTw = 3600;
constexpr int kButtonWidthTw = 1200;
constexpr int kButtonHeightTw = 375;

QString CaptionOf(int number) { return CaptionWithoutMnemonic(GetResText(number)); }

}  // namespace

// --- frmTethra ----------------------------------------------------------------

frmTethra::frmTethra(Editor& ed, TethraService& service, WinsockLink& winsock, QWidget* parent)
    : QDialog(parent), ed_(ed), service_(service), winsock_(winsock) {
  setObjectName(QStringLiteral("frmTethra"));
  setModal(false);
  MSFlexGrid1 = new QTableWidget(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->horizontalHeader()->setVisible(false);
  MSFlexGrid1->verticalHeader()->setVisible(false);
  cmdConnect = new QPushButton(this);
  cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &frmTethra::Timer1_Timer);
  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { MSFlexGrid1_DblClick(); });
  connect(cmdConnect, &QPushButton::clicked, this, &frmTethra::cmdConnect_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmTethra::cmdCancel_Click);
}

frmTethra::~frmTethra() {
  // The handler set in Form_Load captures this window, and the service can outlive it.
  service_.onGridChanged = nullptr;
}

void frmTethra::ApplyTexts() {
  // The relay service's name, the same in every language.
  setWindowTitle(QStringLiteral("Tethra"));
  cmdConnect->setText(CaptionOf(kTextConnect));
  cmdCancel->setText(GetResText(kTextCancel));
}

void frmTethra::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::LanguageChange) return;
  ApplyTexts();
  if (!loaded_) return;
  // The headings belong to service_.grid, so they are renewed there first and then copied to the
  // table.
  service_.SetGridHeadings();
  ShowGrid();
}

// The peer table is reset before the grid is first shown, and the columns exist before ShowGrid
// puts items into them.
void frmTethra::Form_Load(const std::function<void()>& disableMenu) {
  ApplyTexts();
  service_.InitPeerTable();
  service_.onGridChanged = [this] { ShowGrid(); };
  MSFlexGrid1->setColumnCount(kTethraGridCols);
  for (int c = 0; c < kTethraGridCols; ++c) {
    MSFlexGrid1->setColumnWidth(c, twips::ToPixels(kTethraColWidths[c]));
    // A width of 0 marks a hidden column; it stays in the table so that column numbers match
    // service_.grid.
    MSFlexGrid1->setColumnHidden(c, kTethraColWidths[c] == 0);
  }
  ShowGrid();
  if (!service_.Start(TethraService::ServicePort())) {
    // 10048 is Winsock's code for an address in use, taken here as a server already running; only
    // then is the menu disabled. The window is laid out after a failed start as well.
    if (service_.LastError() == 10048) {
      ShowMessage(StringTableText(kTextServerRunning), msgbox::Exclamation);
      if (disableMenu) disableMenu();
    } else {
      ShowMessage(service_.LastErrorText(), msgbox::Exclamation);
    }
  }
  FitPeerGrid();
  Timer1->start();
  loaded_ = true;
}

// Table rows match the rows of service_.grid, so a row number can go to PeerAtRow as it is. Items
// are made the first time a cell is filled, and an unchanged text is not set again, which spares
// needless updates.
void frmTethra::ShowGrid() {
  const QList<QStringList>& g = service_.grid;
  if (MSFlexGrid1->rowCount() != g.size()) MSFlexGrid1->setRowCount(static_cast<int>(g.size()));
  for (int r = 0; r < g.size(); ++r) {
    for (int c = 0; c < kTethraGridCols && c < g[r].size(); ++c) {
      QTableWidgetItem* item = MSFlexGrid1->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        MSFlexGrid1->setItem(r, c, item);
      }
      if (item->text() != g[r][c]) item->setText(g[r][c]);
    }
  }
}

// The window becomes exactly as wide as the grid, since widen is the difference of the two. The
// buttons sit 200 twips to either side of the middle: for a gridTw of 6000, Connect spans 1600 to
// 2800 and Cancel 3200 to 4400.
void frmTethra::FitPeerGrid() {
  int gridTw = 325;
  for (int w : kTethraColWidths) gridTw += w;
  const int gridPx = twips::ToPixels(gridTw);
  MSFlexGrid1->setGeometry(0, 0, gridPx, twips::ToPixels(kGridHeightTw));
  const int widen = gridPx - width();
  resize(width() + widen, twips::ToPixels(kGridHeightTw + kButtonHeightTw + 300));
  const int top = twips::ToPixels(kGridHeightTw + 120);
  cmdConnect->setGeometry(twips::ToPixels(gridTw / 2 - kButtonWidthTw - 200), top, twips::ToPixels(kButtonWidthTw),
                          twips::ToPixels(kButtonHeightTw));
  cmdCancel->setGeometry(twips::ToPixels(gridTw / 2 + 200), top, twips::ToPixels(kButtonWidthTw),
                         twips::ToPixels(kButtonHeightTw));
}

void frmTethra::Timer1_Timer() { service_.Timer1_Timer(); }

void frmTethra::ConnectRow(int row) {
  const int32_t index = service_.PeerAtRow(row);
  // 0 stands for no peer, and the window then stays open.
  if (index == 0) return;
  service_.ConnectPeer(index, winsock_, ed_.link.intLocalPort);
  // Hidden and not closed, because closeEvent would stop the service.
  hide();
}

void frmTethra::MSFlexGrid1_DblClick() { ConnectRow(MSFlexGrid1->currentRow()); }

void frmTethra::cmdConnect_Click() { ConnectRow(MSFlexGrid1->currentRow()); }

void frmTethra::cmdCancel_Click() { hide(); }

void frmTethra::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers m = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (event->key() == Qt::Key_L && m == (Qt::ControlModifier | Qt::AltModifier)) {
    // Ctrl+Alt+L pressed twice fits window and grid again. Other keys in between do not reset the
    // count.
    if (++intFitKeyCount >= 2) {
      intFitKeyCount = 0;
      FitPeerGrid();
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmTethra::closeEvent(QCloseEvent* event) {
  // Closing unloads the window: the service stops; the next load starts it
  // again from an empty table.
  Timer1->stop();
  service_.Stop();
  loaded_ = false;
  QDialog::closeEvent(event);
}

// --- frmTethraCN --------------------------------------------------------------

frmTethraCN::frmTethraCN(Editor& ed, TethraService& service, WinsockLink& winsock, std::function<void()> showServer,
                         QWidget* parent)
    : QDialog(parent), ed_(ed), service_(service), winsock_(winsock), showServer_(std::move(showServer)) {
  setObjectName(QStringLiteral("frmTethraCN"));
  setModal(false);
  lblRemoteHost = new QLabel(this);
  lblRemoteHost->setObjectName(QStringLiteral("lblRemoteHost"));
  lblRemoteHost->setGeometry(10, 10, 260, 20);
  cbRemoteIP = new QComboBox(this);
  cbRemoteIP->setObjectName(QStringLiteral("cbRemoteIP"));
  cbRemoteIP->setGeometry(10, 34, 260, 24);
  cmdConnect = new QPushButton(this);
  cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
  cmdConnect->setGeometry(20, 70, 100, 26);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(160, 70, 100, 26);
  resize(280, 106);
  for (QWidget* w : {static_cast<QWidget*>(cbRemoteIP), static_cast<QWidget*>(cmdConnect),
                     static_cast<QWidget*>(cmdCancel)})
    w->installEventFilter(this);
  connect(cmdConnect, &QPushButton::clicked, this, &frmTethraCN::cmdConnect_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmTethraCN::cmdCancel_Click);
  tmTethra = new QTimer(this);
  tmTethra->setInterval(1000);
  connect(tmTethra, &QTimer::timeout, this, &frmTethraCN::tmTethra_Timer);
  FillPeerList();
  tmTethra->start();
}

// Skipped entries make list positions differ from peer numbers, so each item carries its number as
// data. With peers 1 and 3 ready, positions 0 and 1 hold 1 and 3, and cmdConnect_Click reads the
// data, not the position.
void frmTethraCN::FillPeerList() {
  const int chosen = cbRemoteIP->currentIndex();
  cbRemoteIP->clear();
  for (int32_t i = 1; i <= service_.lngTethraClientMax; ++i) {
    const typTethraClient& e = service_.udtTethraClients[size_t(i)];
    if (!e.blnUsed || e.lngState == kPeerIdle) continue;
    const QString name = e.strName.trimmed();
    const QString lan = IpLongToText(e.lngLanIP);
    cbRemoteIP->addItem(name.isEmpty() ? lan : name + QStringLiteral(" (") + lan + QStringLiteral(")"), i);
  }
  const int n = cbRemoteIP->count();
  ApplyTexts();
  // Qt selects the first item added to an empty box; -1 undoes that when nothing was chosen before
  // or the old position is gone.
  cbRemoteIP->setCurrentIndex(chosen >= 0 && chosen < n ? chosen : -1);
}

void frmTethraCN::ApplyTexts() {
  // The relay service's name, the same in every language.
  setWindowTitle(QStringLiteral("Tethra"));
  cmdConnect->setText(CaptionOf(kTextConnect));
  cmdCancel->setText(GetResText(kTextCancel));
  const int n = cbRemoteIP->count();
  const QString label = GetResText(kTextTethraClients);
  lblRemoteHost->setText(n == 0 ? label : label + QStringLiteral("(") + QString::number(n) + QStringLiteral(")"));
}

void frmTethraCN::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmTethraCN::tmTethra_Timer() {
  const int ready = service_.CountReady();
  // The list is rebuilt only when the count differs, so the choice and an open drop-down are not
  // disturbed each second.
  if (ready == cbRemoteIP->count()) return;
  if (ready == 0) {
    cbRemoteIP->clear();
    ApplyTexts();
    return;
  }
  FillPeerList();
}

void frmTethraCN::cmdConnect_Click() {
  if (cbRemoteIP->currentIndex() < 0) return;
  const int32_t index = cbRemoteIP->currentData().toInt();
  service_.ConnectPeer(index, winsock_, ed_.link.intLocalPort);
  // ShowRelayConnect sets WA_DeleteOnClose, so closing also destroys the window, and the next
  // ShowRelayConnect builds a new one.
  close();
}

void frmTethraCN::cmdCancel_Click() { close(); }

// Ctrl+Alt+Q starts a word, or starts it over. Six characters end the entry whether they match or
// not, so another try needs Ctrl+Alt+Q again; a match opens the server window through showServer_.
void frmTethraCN::Form_KeyDown(int keyCode, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers m = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (m == (Qt::ControlModifier | Qt::AltModifier)) {
    if (keyCode == Qt::Key_Q) {
      blnWordEntry = true;
      strWordTyped.clear();
    }
    return;
  }
  // Modifier keys alone and keys without a character code add nothing.
  if (!blnWordEntry || keyCode <= 0 || keyCode > 0xFFFF) return;
  strWordTyped += QChar(keyCode);
  if (strWordTyped.size() >= 6) {
    blnWordEntry = false;
    if (strWordTyped.toUpper() == QStringLiteral("QORVEX") && showServer_) showServer_();
  }
}

void frmTethraCN::keyPressEvent(QKeyEvent* event) {
  Form_KeyDown(event->key(), event->modifiers());
  QDialog::keyPressEvent(event);
}

bool frmTethraCN::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    Form_KeyDown(k->key(), k->modifiers());
  }
  return QDialog::eventFilter(watched, event);
}

// --- TethraWindows ------------------------------------------------------------

TethraWindows::TethraWindows(Editor& ed, std::function<WinsockLink&()> winsock, QWidget* parent)
    : ed_(ed), winsock_(std::move(winsock)), parent_(parent) {}

TethraWindows::~TethraWindows() {
  // Both are deleted here, while service still exists, because ~frmTethra writes to it. A window
  // that is already gone leaves a null pointer, and deleting that does nothing.
  delete connector_.data();
  delete server_.data();
}

// Starts the service without showing the window: Form_Load works on the hidden window and is
// skipped while it is still loaded.
void TethraWindows::StartRelayService() {
  if (!server_) server_ = new frmTethra(ed_, service, winsock_(), parent_);
  if (!server_->Loaded()) server_->Form_Load(disableMenu);
}

void TethraWindows::frmTethra_Show() {
  StartRelayService();
  server_->show();
  server_->raise();
}

void TethraWindows::ShowRelayConnect() {
  if (!connector_) {
    connector_ = new frmTethraCN(ed_, service, winsock_(), [this] { frmTethra_Show(); }, parent_);
    connector_->setAttribute(Qt::WA_DeleteOnClose);
  }
  connector_->show();
  connector_->raise();
}
