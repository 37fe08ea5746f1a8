/*
 * Runs the main window around the Loader it owns and serves as that loader's host. Form_Load has
 * to follow construction: it reads the settings and asks for a package, and its result says
 * whether there is one to work with. The loader leaves its messages in link.pendingStatus, and a
 * 200 ms timer moves them to the status bar. A download runs inside the button's slot and lets
 * events in through Yield, so downloading_ guards the slots and the close event that may arrive
 * meanwhile.
 */
#include "loader/frmloader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "loader/frmconfig.h"
#include "loader/frmfileitems.h"
#include "loader/loadertexts.h"
#include "platform/dialogs.h"

namespace carrowby {

namespace {
constexpr int kTimerMs = 200;
constexpr int kStatusShowMs = 3000;
}  // namespace

frmLoader::frmLoader(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Carrowby"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  mnuConfig = menuBar()->addAction(LoaderText(txtComPortSetting) + QStringLiteral("..."));
  mnuFileItems = menuBar()->addAction(LoaderText(txtContentList) + QStringLiteral("..."));
  connect(mnuConfig, &QAction::triggered, this, &frmLoader::mnuConfig_Click);
  connect(mnuFileItems, &QAction::triggered, this, &frmLoader::mnuFileItems_Click);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* Frame1 = new QGroupBox(central);
  auto* frameLayout = new QVBoxLayout(Frame1);
  lblPlcType = new QLabel(QStringLiteral("PLC Type: KY0"), Frame1);
  lblPlcType->setAlignment(Qt::AlignCenter);
  cmdOK = new QPushButton(LoaderText(txtDownload), Frame1);
  frameLayout->addWidget(lblPlcType);
  frameLayout->addWidget(cmdOK);
  layout->addWidget(Frame1);
  lblInit = new QLabel(LoaderText(txtInitBeforeDownload), central);
  lblInit->setStyleSheet(QStringLiteral("color: red"));
  lblInit->hide();
  layout->addWidget(lblInit);
  setCentralWidget(central);
  connect(cmdOK, &QPushButton::clicked, this, &frmLoader::cmdOK_Click);

  StatusBar1 = statusBar();
  statusPanel = new QLabel(StatusBar1);
  StatusBar1->addWidget(statusPanel, 1);
  Timer1 = new QTimer(this);
  Timer1->setInterval(kTimerMs);
  connect(Timer1, &QTimer::timeout, this, &frmLoader::Timer1_Timer);
  Timer1->start();
  loader.host = this;
  setFixedSize(320, 150);
}

// Override cursors form a stack shared by the whole application, so any still pushed by this
// window are popped here.
frmLoader::~frmLoader() {
  while (busyDepth_ > 0) SetBusy(false);
}

// The settings are loaded first because ApplyPortSettings passes their port and baud rate on.
bool frmLoader::Form_Load() {
  statusTicks_ = kStatusShowMs / kTimerMs;
  loader.LoadSettings();
  loader.ApplyPortSettings();
  mnuOpen_Click();
  lblPlcType->setText(LoaderText(txtPlcType) + u' ' + loader.pkg.modelName);
  if (loader.packageNotLoaded) return false;
  return true;
}

bool frmLoader::mnuOpen_Click() {
  dialogs::FileRequest r;
  r.filter = QStringLiteral("*.PKG;*.BIN|*.PKG;*.BIN|*.*|*.*");
  loader.link.pendingStatus = LoaderText(txtOpenFile);
  // Set before the dialog opens, so cancelling counts as no package even if one was loaded
  // earlier.
  loader.packageNotLoaded = true;
  const std::optional<QString> path = dialogs::Current().OpenFile(r);
  if (!path || path->isEmpty()) return false;
  if (!loader.OpenPackage(*path)) return false;
  setWindowTitle(QFileInfo(*path).fileName() + QStringLiteral(" (") + LoaderText(txtTitle) + u')');
  return true;
}

void frmLoader::ShowConfig() {
  frmConfig dialog(loader, this);
  dialog.exec();
}

// Counts the nested calls so that each restore matches one override; a surplus false does nothing.
void frmLoader::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busyDepth_;
  }
}

void frmLoader::Yield() { QCoreApplication::processEvents(); }

void frmLoader::EnableCommands(bool enabled) {
  cmdOK->setEnabled(enabled);
  mnuConfig->setEnabled(enabled);
  mnuFileItems->setEnabled(enabled);
}

// One download at a time: while one runs (its progress lets events in),
// another click, the port settings (which close the port) and the contents
// window (which opens and closes it) would cut into its frames.
void frmLoader::cmdOK_Click() {
  if (downloading_) return;
  downloading_ = true;
  EnableCommands(false);
  loader.Download();
  // Clicks and keys made while a transaction held the window still wait in
  // the queue: they reach the commands while these are disabled, and are
  // dropped, instead of starting a second download once they are enabled.
  QCoreApplication::processEvents();
  EnableCommands(true);
  downloading_ = false;
  // close() sends a new closeEvent, which is accepted only because downloading_ is already false.
  if (closeAsked_) close();
}

void frmLoader::mnuConfig_Click() {
  if (downloading_) return;
  loader.link.pendingStatus = LoaderText(txtWaiting);
  // Called directly so the text shows at once, not at the next tick behind the modal dialog.
  Timer1_Timer();
  ShowConfig();
}

void frmLoader::mnuFileItems_Click() {
  if (downloading_) return;
  // The contents window probes the PLC while it is being constructed, so a port should be chosen
  // before that.
  if (loader.comPort == 0) ShowConfig();
  frmFileItems window(loader, this);
  window.exec();
}

void frmLoader::Timer1_Timer() {
  if (!loader.link.pendingStatus.isEmpty()) {
    statusPanel->setText(loader.link.pendingStatus);
    // 3000 / 200 gives 15 ticks. The tick that shows a text already counts one, so the text is
    // cleared 14 ticks later, after about 2.8 seconds, unless a new one restarts the count.
    statusTicks_ = kStatusShowMs / kTimerMs;
    loader.link.pendingStatus.clear();
  }
  --statusTicks_;
  // The count runs on below zero, so the panel is cleared once per message.
  if (statusTicks_ == 0) statusPanel->clear();
}

void frmLoader::closeEvent(QCloseEvent* event) {
  // The window stays until the running download has ended, and closes then.
  if (downloading_) {
    closeAsked_ = true;
    event->ignore();
    return;
  }
  // A download refused because the PLC is running leaves the port open, so it may still need
  // closing here.
  if (loader.port.isOpen()) loader.port.close();
  event->accept();
}

}  // namespace carrowby
