/*
 * Builds the widgets, tray menu and serial relay that both bridge windows use, and handles the
 * port list, closing, exit and the system's notices. The constructor creates and connects; texts
 * and the saved port come with LoadCommon, which a derived window calls from its own load. Log
 * lines go through Show2 into ring_, and the box is refilled from there. Three members steer the
 * rest: loading_ marks changes made by the program itself, exiting_ tells closeEvent a real end
 * from a hide, and a null tray_ means there is no icon to come back from.
 */
#include "bridge/bridgewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSystemTrayIcon>

#include "bridge/textids.h"
#include "platform/messagebox.h"
#include "platform/power.h"

namespace bridge {

// The widgets get no layout here; the derived constructor places them.
BridgeWindow::BridgeWindow(Side side, QWidget* parent)
    : QWidget(parent), side_(side), relay_(new SerialRelay(side, this)), ring_(side == Side::Tamblin ? 13 : 16) {
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  lblComPort = new QLabel(this);
  lblComPort->setObjectName(QStringLiteral("lblComPort"));
  lblPortNumber = new QLabel(this);
  lblPortNumber->setObjectName(QStringLiteral("lblPortNumber"));
  cbComPort = new QComboBox(this);
  cbComPort->setObjectName(QStringLiteral("cbComPort"));
  cbComPort->setEditable(true);
  // Lets eventFilter see the box gain the focus, which starts the port scan.
  cbComPort->installEventFilter(this);
  // activated comes from a choice of the user, not from clear() or addItems(), so refilling the
  // list does not run the handler.
  connect(cbComPort, qOverload<int>(&QComboBox::activated), this, [this] { cbComPort_Click(); });
  cmdTest = new QPushButton(this);
  cmdTest->setObjectName(QStringLiteral("cmdTest"));
  connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
  txtShow = new QPlainTextEdit(this);
  txtShow->setObjectName(QStringLiteral("txtShow"));
  txtShow->setReadOnly(true);
  // A line longer than the narrow box (a reason the system gives, a peer's
  // address) goes on in the next row rather than past the box's edge.
  txtShow->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  txtShow->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  mnuShell = new QMenu(this);
  mnuShell->setObjectName(QStringLiteral("mnuShell"));
  // LoadCommon finds the two actions by index, 0 for Open and 1 for Exit, so they must stay first
  // and in this order.
  auto* open = mnuShell->addAction(QString());
  open->setObjectName(QStringLiteral("mnuShellOpen"));
  connect(open, &QAction::triggered, this, [this] { mnuShellOpen_Click(); });
  auto* exit = mnuShell->addAction(QString());
  exit->setObjectName(QStringLiteral("mnuShellExit"));
  connect(exit, &QAction::triggered, this, [this] { mnuShellExit_Click(); });
  auto* altX = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), this);
  connect(altX, &QShortcut::activated, this, [this] { mnuShellExit_Click(); });

  platform::SystemEvents& events = platform::SystemEvents::Instance();
  // With this as the context object Qt ends the connection together with the window, which the
  // shared Instance() may outlive.
  connect(&events, &platform::SystemEvents::suspendQuery, this, [this](int kind) { OnSuspend(kind); });
  connect(&events, &platform::SystemEvents::portRemoved, this, [this](const QString& name) { OnPortRemoved(name); });
  // A device that vanished under the open port: the relay closed it; said
  // once, as a removed port is.
  connect(relay_, &SerialRelay::portLost, this, [this] { Show2(Text(PortDisconnectText())); });
  // Every port that would not open is said, with the system's reason.
  connect(relay_, &SerialRelay::openFailed, this, [this](int port, const QString& reason) {
    // Port 3 gives "COM 3 (reason)". The reason is filled in last, so a percent sign in the
    // system's text is not taken for a place marker.
    ShowEvent(Text(txtComPortOpenFailed) + QStringLiteral("COM %1 (%2)").arg(port).arg(reason));
  });
}

BridgeWindow::~BridgeWindow() = default;

void BridgeWindow::LoadCommon() {
  setWindowTitle(Text(txtTitle));
  lblComPort->setText(Text(txtComPort));
  lblPortNumber->setText(Text(txtPortNumber));
  cmdTest->setText(Text(txtTest));
  const QList<QAction*> items = mnuShell->actions();
  items[0]->setText(Text(txtOpen));
  items[1]->setText(Text(txtExit) + QStringLiteral("(Alt-X)"));
  cbComPort->clear();
  // Just the saved port goes in at first; the scan waits until the box gains the focus.
  cbComPort->addItem(relay_->LoadPort());
  cbComPort->setCurrentIndex(0);
  // Any value but "False", in whatever case, keeps the question on, and so does a missing setting.
  notice_ = Setting(side_, QStringLiteral("Notice"), QStringLiteral("True")).compare(u"False", Qt::CaseInsensitive) != 0;
}

void BridgeWindow::Show2(const QString& text) {
  ring_.Show2(text);
  txtShow->setPlainText(ring_.Text());
}

void BridgeWindow::OpenBridgePort() {
  // The box gains the focus again and again; once the relay has its list, or during a load,
  // nothing is scanned.
  if (loading_ || relay_->portsListed()) return;
  // Qt stacks override cursors, so this needs the restore below; a return put between them would
  // leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString listText;
  const QStringList items = relay_->ScanPorts(listText);
  loading_ = true;  // the list's own change is no choice of the user
  cbComPort->clear();
  cbComPort->addItems(items);
  // Comes last because clear() empties the edit line and the first item added to an empty box
  // becomes the current one.
  cbComPort->setEditText(listText);
  loading_ = false;
  QApplication::restoreOverrideCursor();
}

void BridgeWindow::ShowError(const QString& reason) {
  ShowEvent(Text(txtError) + reason);
  const msgbox::OwnerScope over(this);
  msgbox::Show(Text(txtError) + reason, msgbox::Exclamation, Text(txtTitle));
}

void BridgeWindow::cbComPort_Click() {
  // The guard holds for Tamblin alone; the other side passes a choice on even while loading_ is
  // set.
  if (loading_ && side_ == Side::Tamblin) return;
  // The port is taken; a choice the settings cannot keep is said, as the
  // next start goes back to the port saved before.
  QString why;
  if (!relay_->ChoosePort(cbComPort->currentText(), &why)) ShowError(why);
}

void BridgeWindow::cmdTest_Click() {
  QString error;
  const bool ok = relay_->TestPort(&error);
  // There are three outcomes: success is logged, a failure with a reason goes to a box and not to
  // the log, and a failure without one is logged with the fail text.
  if (!ok && !error.isEmpty()) {
    msgbox::Show(error, msgbox::Exclamation, Text(txtTitle));
    return;
  }
  Show2(Text(ok ? txtComPortTestingOk : txtComPortTestingFail));
}

void BridgeWindow::mnuShellOpen_Click() {
  // Clears the minimized bit and keeps the other states; show() then brings back a window that
  // closeEvent had hidden.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void BridgeWindow::mnuShellExit_Click() {
  if (tray_) tray_->hide();
  UnloadForm();
  // Must be set before close(), or closeEvent would ask its question and hide the window instead
  // of accepting. quit() is still needed, because StartBridge turned off quitting with the last
  // window.
  exiting_ = true;
  close();
  QApplication::quit();
}

void BridgeWindow::TrayIconAdd() {
  // Without a system tray tray_ stays null, which closeEvent relies on; a second call adds no
  // second icon.
  if (tray_ || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = new QSystemTrayIcon(windowIcon(), this);
  tray_->setToolTip(Text(txtTitle));
  tray_->setContextMenu(mnuShell);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) mnuShellOpen_Click();
  });
  tray_->show();
}

bool BridgeWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbComPort && event->type() == QEvent::FocusIn) OpenBridgePort();
  return QWidget::eventFilter(watched, event);
}

void BridgeWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) mnuShell->popup(event->globalPosition().toPoint());
  QWidget::mousePressEvent(event);
}

void BridgeWindow::closeEvent(QCloseEvent* event) {
  if (exiting_) {
    event->accept();
    return;
  }
  // Tried once more, as a tray may have appeared since the load.
  if (!tray_) TrayIconAdd();
  // Without a tray to come back from, closing the window ends the program.
  if (!tray_) {
    event->ignore();
    mnuShellExit_Click();
    return;
  }
  // The window is hidden whatever the answer. No switches the question off for this run, even when
  // saving it fails, and for later starts once it is saved.
  if (notice_ && msgbox::Show(Text(NoticeText()), msgbox::YesNo | msgbox::Question, Text(txtTitle)) == msgbox::No) {
    notice_ = false;
    QString why;
    if (!SaveSetting(side_, QStringLiteral("Notice"), QStringLiteral("False"), &why)) ShowError(why);
  }
  event->ignore();
  hide();
}

void BridgeWindow::OnSuspend(int kind) {
  if (kind == platform::SystemEvents::QuerySuspend || kind == platform::SystemEvents::QueryStandby)
    relay_->ClosePort();
}

void BridgeWindow::OnPortRemoved(const QString& comName) {
  if (!comName.startsWith(QLatin1String("COM"))) return;
  bool ok = false;
  // "COM3" gives 3 and "COM12" gives 12; a name without a number there is ignored, as is a port
  // other than the relay's.
  const int n = comName.mid(3, 2).toInt(&ok);
  if (!ok || n != relay_->port().commPort()) return;
  relay_->ClosePort();
  Show2(Text(PortDisconnectText()));
}

}  // namespace bridge
