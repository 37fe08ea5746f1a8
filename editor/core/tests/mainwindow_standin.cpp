/*
 * Builds a small main window, runs its load steps and takes the hook off again when the window
 * goes. The constructor works in a fixed order: the actions exist before they are connected, the
 * saved PLC model is applied before the instruction tables are built, and the window is hooked
 * last. The menu handlers open their dialogs with the shared Editor and this window as arguments.
 * Closing and destroying both lead to Unload, which unhooks once.
 */
#include "editor/core/tests/mainwindow_standin.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "editor/core/editor.h"
#include "editor/core/frmabout.h"
#include "editor/core/frmdevice.h"
#include "editor/core/frmdevicechg.h"
#include "editor/core/frmhelp.h"
#include "editor/core/frmshowchinese.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass.h"
#include "editor/core/textids.h"
#include "editor/instructions/tables.h"
#include "platform/settings.h"
#include "platform/vb.h"

frmMainStandIn::frmMainStandIn(Editor& ed, QWidget* parent) : QMainWindow(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmMain"));
  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName(QStringLiteral("MDIClient"));
  setCentralWidget(mdiArea);

  mnuFile = menuBar()->addMenu(GetResText(kTextFileMenu));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuFileNew = mnuFile->addAction(GetResText(kTextNewMenu));
  mnuFileNew->setObjectName(QStringLiteral("mnuFileNew"));
  mnuFileNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
  mnuFile->addSeparator();
  mnuPlcTypeChange = mnuFile->addAction(GetResText(kTextChangePlcType) + QStringLiteral("..."));
  mnuPlcTypeChange->setObjectName(QStringLiteral("mnuPlcTypeChange"));
  mnuFile->addSeparator();
  mnuFileExit = mnuFile->addAction(GetResText(kTextExit));
  mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));

  mnuHelp = menuBar()->addMenu(GetResText(kTextHelpMenu));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuHelpBook = mnuHelp->addAction(GetResText(kTextHotKey) + QStringLiteral("(&H)..."));
  mnuHelpBook->setObjectName(QStringLiteral("mnuHelpBook"));
  mnuCharTable = mnuHelp->addAction(GetResText(kTextFontSelection) + QStringLiteral("..."));
  mnuCharTable->setObjectName(QStringLiteral("mnuCharTable"));
  mnuCharTable->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+F")));
  mnuHelp->addSeparator();
  mnuHelpAbout = mnuHelp->addAction(GetResText(kTextAbout));
  mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));

  connect(mnuFileNew, &QAction::triggered, this, &frmMainStandIn::mnuFileNew_Click);
  connect(mnuPlcTypeChange, &QAction::triggered, this, &frmMainStandIn::mnuPlcTypeChange_Click);
  // Exit goes through close(), so closeEvent unhooks the window just as it does for the title
  // bar's close button.
  connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
  connect(mnuHelpBook, &QAction::triggered, this, &frmMainStandIn::mnuHelpBook_Click);
  connect(mnuCharTable, &QAction::triggered, this, &frmMainStandIn::mnuCharTable_Click);
  connect(mnuHelpAbout, &QAction::triggered, this, &frmMainStandIn::mnuHelpAbout_Click);

  // Load: the saved model, the instruction tables, the housekeeping timer,
  // and the hook once the menu texts are set.
  setWindowTitle(ProgramTitle());
  const QString saved =
      settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("PlcType"), QStringLiteral("0"));
  const std::optional<int32_t> code = vb::CLng(vb::Val(saved));
  // A missing setting reads as "0", and a text that CLng gives no value for counts as 0 too;
  // SetPlcType is then not called.
  ed_.model.lngPlcType = code ? *code : 0;
  if (ed_.model.lngPlcType != 0) SetPlcType(ed_, ed_.model.lngPlcType);
  BuildInstructionTables(ed_);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // A tick every 100 ms makes the 100 ticks of the error window last ten seconds. The tick uses
  // the Editor by reference, so the Editor must outlive this window.
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { ErrWindowTick(ed_); });
  Timer1->start();
  resize(1024, 768);
  HookMainWindow(ed_, this);
}

frmMainStandIn::~frmMainStandIn() { Unload(); }

void frmMainStandIn::Unload() {
  if (unloaded_) return;
  // Set before the unhook, so that a close followed by the destructor, or a nested call, does not
  // unhook twice.
  unloaded_ = true;
  UnhookMainWindow(ed_, this);
}

void frmMainStandIn::closeEvent(QCloseEvent* event) {
  Unload();
  QMainWindow::closeEvent(event);
}

void frmMainStandIn::mnuFileNew_Click() {
  ShowPlcTypeDialog(ed_, this);
  // The outcome of the dialog is read from the Editor; after Cancel blnPlcTypeChanged is not
  // touched here.
  if (ed_.start.blnPlcTypeCancel) return;
  ed_.start.blnPlcTypeChanged = false;
}

void frmMainStandIn::mnuPlcTypeChange_Click() {
  frmDeviceChg dlg(ed_, this);
  dlg.exec();
}

void frmMainStandIn::mnuHelpBook_Click() { ShowHotKeyHelp(ed_, this); }

void frmMainStandIn::mnuCharTable_Click() { ShowCharacterViewer(ed_, this); }

void frmMainStandIn::mnuHelpAbout_Click() { ShowAboutWindow(ed_, this); }

// The window has no parent, so whoever receives the pointer has to delete it.
QWidget* CreateStandInMainWindow(Editor& ed) { return new frmMainStandIn(ed); }
