/*
 * Builds and runs the editor's main window: menus and toolbar from tables, nine status panels, the
 * MDI area with the ladder window, and four timers. The constructor registers the window and its
 * helpers in ed_.roles; MDIForm_Load then reads the settings and shows the window; closing first
 * asks the open windows and only then tears things down. Menu items and toolbar buttons meet in
 * one handler map keyed by control name. Other code reaches the status bar largely through ed_: it
 * leaves a flag or a text there, and the Timer1 tick shows it and clears it.
 */
#include "editor/core/workstate.h"
#include "editor/editing/editstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/mainwindow/frmmain_toolwindows.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "editor/comm/commdata.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/frmcomportassignremote.h"
#include "editor/comm/frmtethra.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/trace.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/editing/editingwindows.h"
#include "editor/crossref/crossrefwindows.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/entry.h"
#include "editor/editing/undo.h"
#include "editor/entry/entrywindows.h"
#include "editor/core/frmabout.h"
#include "editor/core/frmdevice.h"
#include "editor/core/frmdevicechg.h"
#include "editor/core/frmhelp.h"
#include "editor/core/frmshowchinese.h"
#include "editor/core/ladder.h"
#include "editor/core/logo.h"
#include "editor/core/messages.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "editor/core/uifont.h"
#include "editor/plcsettings/plcsettingswindows.h"
#include "editor/print/printwindows.h"
#include "editor/core/comparecontact.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/tables.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/captions.h"
#include "editor/mainwindow/mainsettings.h"
#include "platform/ui/screenfit.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/menus.h"
#include "editor/core/toolicons.h"
#include "editor/translate/firmwarecheck.h"
#include "editor/translate/networktable.h"
#include "editor/translate/partialparse.h"
#include "editor/translate/showmnemonicview.h"
#include "editor/translate/translate.h"
#include "editor/core/roles.h"
#include "editor/files/roles.h"
#include "editor/files/textio.h"
#include "editor/memory/memoryeditors.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/vb.h"
#include "protocol/commcommand.h"

namespace {

// Panels are counted from 1 to 9, so index 0 of the panel array and of the width table goes
// unused.
constexpr int kPanelCount = 9;
// Name of the dynamic property that carries a panel's number on its label. eventFilter reads it to
// learn which panel was clicked; a widget without the property is not taken for a panel.
const char* const kPanelProperty = "sbPanel";

// Compact toolbar buttons, so the whole design fits one row on the default
// width: the picture, a pixel of padding and a pixel of frame on each side and
// three more (23 x 23 for the 16-pixel pictures, a pixel narrower than the
// style's own), drawn as the application's style draws them. A proxy style
// on the buttons, not a style sheet, which would match every button against
// its rules whenever it is polished, measured and painted.
class CompactToolButtonStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type == CT_ToolButton) return size + QSize(7, 7);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
};

// One for every main window, kept by the application: a button's style must
// outlive the button.
QStyle* CompactToolButtons() {
  // QPointer turns null when the application deletes the style, so a later call makes a new one
  // instead of handing out a dangling pointer. QWidget::setStyle does not take ownership, which is
  // why the style needs a parent of its own.
  static QPointer<QStyle> style;
  if (!style) {
    style = new CompactToolButtonStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

// The captions the load assigns only after the window is shown.
bool IsLateCaption(const char* control) {
  // These six names match the SetCaption calls that MDIForm_Load makes after show(). A control
  // added to one place has to be added to the other, or it either gets its caption too early or
  // stays without one until the language is switched.
  static const char* const kLate[] = {"mnuViewBookMark", "mnuMonRefreshFocus", "mnuSysTidyNet",
                                      "mnuSysUnUpload",  "mnuFileOpenIL",      "mnuFileSaveAsIL"};
  for (const char* n : kLate)
    if (qstrcmp(n, control) == 0) return true;
  return false;
}

}  // namespace

frmMain::frmMain(Editor& ed, ToolWindows* tools, QWidget* parent) : QMainWindow(parent), ProjectFilesHost(ed), ed_(ed), viewServices_(ed), cellClicks_(ed), translation_(ed), editing_(ed), link_(ed) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(ProgramTitle());
  // Every window of the program opens inside the screen.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) screenfit::InstallScreenGuard(*app);
  {
    // The product picture is the program's icon; child windows take it too.
    LogoPicture logo;
    // The picture is drawn by a temporary widget that is never shown: grab() renders it into a
    // pixmap, and the widget goes at the end of this block.
    logo.resize(64, 64);
    const QIcon icon(logo.grab());
    setWindowIcon(icon);
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(icon);
  }
  // The roles this window answers for the layers below it.
  previousRoles_ = ed_.roles;
  // From here on the layers below call this window and its helpers. previousRoles_ holds the whole
  // set as it was before, and the destructor puts that set back, so the pointers assigned here do
  // not outlast the objects behind them.
  ed_.roles.documents = this;
  ed_.roles.networkTable = &translation_;
  ed_.roles.mainWindow = this;
  ed_.roles.status = this;
  ed_.roles.trace = &link_;
  ed_.roles.compareContacts = &editing_;
  ed_.roles.cellJump = &translation_;
  ed_.roles.linkChars = &link_;
  ed_.roles.ladderView = &viewServices_;
  ed_.roles.editingResets = &editing_;
  ed_.roles.documentWindow = this;
  ed_.roles.documentEditing = &editing_;
  ed_.roles.transferView = this;
  ed_.roles.portDialog = this;
  ed_.roles.ladderHost = this;
  ed_.roles.entryDialogs = this;
  ed_.roles.undoButtons = this;
  ed_.roles.clipboard = this;
  ed_.roles.cellDoubleClicks = &cellClicks_;
  printing_ = std::make_unique<ProgramPrinting>(ed_, this);
  memoryEditors_ = std::make_unique<MemoryEditorWindows>(
      ed_, this,
      DataBankTransfers{[this] { mnuSystem_DataBankAccess_ReadFromPLC_Click(); },
                        [this] { mnuSystem_DataBankAccess_WriteToPLC_Click(); },
                        [this](int16_t page) { Dispatcher().DataBankWriteOnePage(page); }});
  ed_.roles.memoryEditors = memoryEditors_.get();
  memoryEditors_->holdAreaTransfers = {[this] { mnuHoldAreaRead(); }, [this] { mnuHoldAreaWrite(); }};
  CreateMonitor();
  // The ladder editing's windows: find and replace, go to, the multiple
  // replacement, colours, page tabs and the page-tab popup.
  editingWindows_ = new EditingWindows(ed_, this, [this] { return LadderWindow(); });
  editingWindows_->setObjectName(QStringLiteral("editingWindows"));
  editingWindows_->Wire();
  plcSettingsWindows_ = std::make_unique<PlcSettingsWindows>(ed_, this);
  ed_.roles.plcSettings = plcSettingsWindows_.get();
  ed_.roles.modemDial = plcSettingsWindows_.get();
  entryWindows_ = std::make_unique<EntryWindows>(ed_, this);
  ed_.roles.functionDialog = entryWindows_.get();
  ed_.roles.commentTable = entryWindows_.get();
  ed_.roles.netCommentDialog = entryWindows_.get();

  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName(QStringLiteral("MDIClient"));
  mdiArea->setBackground(QColor(128, 128, 128));
  setCentralWidget(mdiArea);
  crossRef_ = std::make_unique<CrossRefWindows>(ed_, mdiArea);
  // The sub-window frame is shown before the ladder itself, because a child widget stays invisible
  // while its parent is hidden, and closing the ladder window hides that frame.
  crossRef_->focusLadder = [this] {
    frm16x12* ladder = EnsureLadderWindow();
    if (QWidget* frame = ladder->parentWidget()) frame->show();
    ladder->show();
    ladder->setFocus();
  };
  crossRef_->printCrossRef = [this] { printing_->PrintKindNow(kPrintCrossRef); };
  crossRef_->previewCrossRef = [this] { printing_->KindPrintPreview(kPrintCrossRef); };
  ed_.roles.crossReference = crossRef_.get();
  printing_->crossRefWindows = crossRef_.get();
  toolWindows_ = std::make_unique<MainToolWindows>(ed_, *this);
  // A caller may hand in its own tool windows; without them the window's own set answers.
  // toolWindows_ is made in both cases.
  tools_ = tools ? tools : toolWindows_.get();
  // The socket is passed as a callback and not as a reference, so Winsock1() is asked each time
  // the relay windows need it and not while this constructor runs.
  relayWindows_ = std::make_unique<TethraWindows>(ed_, [this]() -> WinsockLink& { return *Winsock1(); }, this);
  relayWindows_->disableMenu = [this] { Item(QStringLiteral("mnuTethra"))->setEnabled(false); };
  // A named child of this window, as the editing windows are; relayWindows_
  // still owns it and deletes it before the window's children go.
  relayWindows_->setParent(this);
  relayWindows_->setObjectName(QStringLiteral("relayWindows"));

  // The order matters: the build steps fill items_, buttons_ and panels_, and the connect steps
  // look their actions up there. On() looks only once, so an item built after its On() call would
  // keep its handler in the map but never react to a click.
  BuildMenus();
  BuildToolbar();
  BuildStatusBar();
  ConnectCommands();
  ConnectEditingCommands();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Changes left in ed_ wait up to about a tenth of a second before the panels show them. The
  // timer is not started here; MDIForm_Load does that as its last step, so no tick meets a
  // half-loaded window.
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  // A placeholder: StartStatusTimer sets the real interval before it starts this timer.
  Timer2->setInterval(0);
  connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);

  TimerKey = new QTimer(this);
  TimerKey->setObjectName(QStringLiteral("TimerKey"));
  // Serves as a one-shot delay: StartKeyTimer starts it and the handler stops it first thing.
  TimerKey->setInterval(20);
  connect(TimerKey, &QTimer::timeout, this, &frmMain::TimerKey_Timer);

  tmMonitor = new QTimer(this);
  tmMonitor->setObjectName(QStringLiteral("tmMonitor"));
  // Only the first interval. The handler sets it anew on each working tick, depending on whether
  // the program has the focus.
  tmMonitor->setInterval(100);
  connect(tmMonitor, &QTimer::timeout, this, &frmMain::tmMonitor_Timer);

  // The window system tells the application when the user turns to another
  // program and back.
  programActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
  // The signal reports changes only, which is why programActive_ is first set from the present
  // state.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { programActive_ = state == Qt::ApplicationActive; });
}

frmMain::~frmMain() {
  // The hook is set by MDIForm_Load and normally removed by MDIForm_Unload. This covers a window
  // that was loaded but is destroyed without having gone through its unload.
  if (loaded_ && !unloaded_) UnhookMainWindow(ed_, this);
  ed_.roles = previousRoles_;
}

// --- Building the controls ------------------------------------------------

void frmMain::BuildMenus() {
  // The table is walked once from top to bottom. A row with an empty parent becomes a top-level
  // menu, any other row is attached to a menu made earlier, so a parent's row has to stand above
  // the rows of its children.
  const MenuEntry* table = MenuTable();
  for (int i = 0; i < MenuTableSize(); ++i) {
    const MenuEntry& e = table[i];
    const QString name = QString::fromLatin1(e.name);
    const QString design = QString::fromUtf8(e.design);
    QAction* action = nullptr;
    if (e.parent[0] == '\0') {
      // A popup menu is created without a place in the menu bar, but it is still entered in menus_
      // and items_, so it can be found by name and take child rows like any other menu.
      QMenu* menu = (e.flags & kMenuPopup) ? new QMenu(design, this) : menuBar()->addMenu(design);
      menu->setObjectName(name);
      menus_.insert(name, menu);
      action = menu->menuAction();
    } else {
      QMenu* parent = menus_.value(QString::fromLatin1(e.parent));
      // A row whose parent has not been built yet is dropped without a message, and Item() then
      // returns null for its name.
      if (!parent) continue;
      if (e.flags & kMenuSubmenu) {
        QMenu* menu = parent->addMenu(design);
        menu->setObjectName(name);
        menus_.insert(name, menu);
        action = menu->menuAction();
      } else if (e.flags & kMenuSeparator) {
        action = parent->addSeparator();
      } else {
        action = parent->addAction(design);
      }
    }
    // Rows without a name still appear in the menu, but they cannot be looked up later.
    if (!name.isEmpty()) {
      action->setObjectName(name);
      items_.insert(name, action);
    }
    if (e.shortcut[0] != '\0') action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
    if (e.flags & kMenuCheckable) action->setCheckable(true);
    if (e.flags & kMenuNeverShown) action->setVisible(false);
  }
  // The recent-file items start hidden, with empty captions.
  for (int n = 1; n <= kRecentFilesShown; ++n) Item(QStringLiteral("mnuFileAccess%1").arg(n))->setVisible(false);
  // Both items are checkable and start checked, to agree with the bars, which start visible. The
  // click handlers copy the mark to the bar, so a wrong starting mark would make the first click
  // do nothing.
  Item(QStringLiteral("mnuViewToolbar"))->setChecked(true);
  Item(QStringLiteral("mnuViewStatusBar"))->setChecked(true);

  auto* languages = new QActionGroup(this);
  // A QActionGroup is exclusive by default, so checking one language removes the mark from the
  // other two.
  for (const char* n : {"mnuLanguageEnglish", "mnuLanguageTC", "mnuLanguageSC"}) languages->addAction(Item(n));
  // The list is rebuilt each time the menu is about to open, so nothing has to keep it up to date
  // while windows open, close or change their titles.
  connect(Menu(QStringLiteral("mnuWindow")), &QMenu::aboutToShow, this, &frmMain::UpdateWindowList);

  // The character table of a chosen font (Ctrl+Alt+Shift+F), a key of the
  // editor without a menu item.
  mnuCharTable_ = new QAction(this);
  mnuCharTable_->setObjectName(QStringLiteral("mnuCharTable"));
  mnuCharTable_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+F")));
  // No menu carries this action, so it has to be added to the window itself for its shortcut to
  // work.
  addAction(mnuCharTable_);
  connect(mnuCharTable_, &QAction::triggered, this, &frmMain::mnuCharTable_Click);
}

void frmMain::BuildToolbar() {
  tbToolBar = new QToolBar(this);
  tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
  tbToolBar->setMovable(false);
  tbToolBar->setFloatable(false);
  tbToolBar->setIconSize(QSize(16, 16));
  tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  tbToolBar->setMouseTracking(true);
  tbToolBar->installEventFilter(this);
  addToolBar(Qt::TopToolBarArea, tbToolBar);
  // Separators take an index too, so buttons_ has the same numbering as the button table, and
  // constants such as kToolUndo can be used as indexes directly.
  for (int i = 1; i <= kToolbarButtons; ++i) {
    const ToolButton* b = ToolButtonAt(i);
    QAction* a = nullptr;
    if (IsToolSeparator(*b)) {
      a = tbToolBar->addSeparator();
    } else {
      a = tbToolBar->addAction(ToolIcon(b->picture), QString::fromLatin1(b->key));
      a->setObjectName(QStringLiteral("tbButton_") + QString::fromLatin1(b->key));
      const QString key = QString::fromLatin1(b->key);
      // The key is captured by value and looked up again on the click, so the button goes through
      // the same action table as a call of tbToolBar_ButtonClick from elsewhere.
      connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
      if (QWidget* w = tbToolBar->widgetForAction(a)) {
        w->setStyle(CompactToolButtons());
        w->setMouseTracking(true);
        // While the pointer is over a button, mouse moves go to the button and not to the toolbar,
        // so the filter is set on both. Mouse tracking makes the moves arrive without a pressed
        // mouse button.
        w->installEventFilter(this);
      }
    }
    buttons_[i] = a;
  }
}

void frmMain::BuildStatusBar() {
  sbStatusBar = statusBar();
  sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
  sbStatusBar->setSizeGripEnabled(true);
  // Widths of panels 2 to 9 in pixels (5 is not used).
  static const int kWidths[kPanelCount + 1] = {0, 0, 96, 72, 64, 0, 88, 64, 24, 24};
  for (int i = 1; i <= kPanelCount; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("sbPanel%1").arg(i));
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setProperty(kPanelProperty, i);
    label->installEventFilter(this);
    label->setContentsMargins(3, 0, 3, 0);
    if (i == 8 || i == 9) label->setAlignment(Qt::AlignCenter);
    panels_[i] = label;
    // Panel 1 has a stretch of 1 and takes all the spare width. The others are permanent widgets
    // at the right end that temporary status messages do not cover.
    if (i == 1) {
      label->setMinimumWidth(120);
      sbStatusBar->addWidget(label, 1);
    } else {
      label->setMinimumWidth(kWidths[i]);
      sbStatusBar->addPermanentWidget(label);
      // The unused panel is created and hidden, not left out, so panels_ has no null entry and
      // loops and range checks need no special case.
      if (i == 5) label->hide();
    }
  }
}

// Stores the handler under the control's name and connects the action to that name, not to the
// handler itself. Toolbar and status bar can thus run the same command through RunCommand.
// Register a name only once: a second call would replace the handler but add a second connection,
// so one click would run the new handler twice.
void frmMain::On(const char* name, std::function<void()> handler) {
  const QString key = QString::fromLatin1(name);
  handlers_.insert(key, handler);
  if (QAction* a = Item(key)) connect(a, &QAction::triggered, this, [this, key] { RunCommand(key); });
}

void frmMain::RunCommand(const QString& name) {
  const auto it = handlers_.constFind(name);
  // A name without a handler does nothing. The action's enabled state is not looked at here, so a
  // caller that must respect a disabled menu item has to test that itself.
  if (it != handlers_.constEnd() && *it) (*it)();
}

void frmMain::ConnectCommands() {
  // File.
  On("mnuFileNew", [this] { mnuFileNew_Click(); });
  On("mnuFileOpen", [this] { mnuFileOpen_Click(); });
  On("mnuFileOpenIL", [this] { mnuFileOpenIL_Click(); });
  On("mnuFileOpenText", [this] { OpenFileText(ed_); });
  On("mnuFileSave", [this] { SaveDocument(ed_); });
  On("mnuFileSaveAs", [this] { SaveDocumentAs(ed_, false); });
  On("mnuFileSaveAsIL", [this] { SaveDocumentAs(ed_, true); });
  On("mnuPlcTypeChange", [this] { mnuPlcTypeChange_Click(); });
  On("mnuFileCarrowby", [this] { mnuFileCarrowby_Click(); });
  On("mnuFileAccess1", [this] { mnuFileAccess_Click(1); });
  On("mnuFileAccess2", [this] { mnuFileAccess_Click(2); });
  On("mnuFileAccess3", [this] { mnuFileAccess_Click(3); });
  On("mnuFileAccess4", [this] { mnuFileAccess_Click(4); });
  On("mnuFileExit", [this] { mnuFileExit_Click(); });

  // Edit: undo, the ladder elements, the two modes.
  On("mnuUndo", [this] { ::Undo(ed_); });
  On("mnuRedo", [this] { ::Redo(ed_); });
  On("mnuEditLadderContact_A", [this] { ::EnterContact(ed_, 'A'); });
  On("mnuEditLadderContact_B", [this] { ::EnterContact(ed_, 'B'); });
  On("mnuEditLadderContact_P", [this] { ::EnterContact(ed_, 'P'); });
  On("mnuEditLadderContact_F", [this] { ::EnterContact(ed_, 'F'); });
  On("mnuEditCompContact", [this] { ::EnterCompareContact(ed_); });
  On("mnuEditLadderContact_STL", [this] { ::EnterContact(ed_, 'S'); });
  On("mnuEditLadderContact_H", [this] { ::EnterLineOrInv(ed_, 'H'); });
  On("mnuEditLadderContact_I", [this] { ::EnterLineOrInv(ed_, 'I'); });
  On("mnuEditLadderBranch", [this] { ::EditBranch(ed_, QStringLiteral("Add")); });
  On("mnuEditLadderDelBranch", [this] { ::EditBranch(ed_, QStringLiteral("Del")); });
  On("mnuEditLadder_Out", [this] { ::EnterOutput(ed_, 'O'); });
  On("mnuEditLadder_Timer", [this] { ::EnterOutput(ed_, 'T'); });
  On("mnuEditLadder_Counter", [this] { ::EnterOutput(ed_, 'C'); });
  // The letter is read differently by the two entry functions: 'S' given to EnterOutput is the SET
  // item, while the same 'S' given to EnterContact above is the STL item.
  On("mnuEditLadder_SET", [this] { ::EnterOutput(ed_, 'S'); });
  On("mnuEditLadder_RST", [this] { ::EnterOutput(ed_, 'R'); });
  On("mnuEditLadder_PLS", [this] { ::EnterOutput(ed_, 'U'); });
  On("mnuEditLadder_PLF", [this] { ::EnterOutput(ed_, 'D'); });
  On("mnuEditLadder_Function", [this] { ::EnterOutput(ed_, 'F'); });
  On("mnuEditModeQuick", [this] { mnuEditModeQuick_Click(); });
  On("mnuEditModeInsert", [this] { mnuEditModeInsert_Click(); });

  // Communication and System: the commands that only run an operation.
  static const struct {
    const char* item;
    const char* operation;
  } kOperations[] = {
      {"mnuCommDownload", "Download"},
      {"mnuCommRunPLC", "RunPLC"},
      {"mnuCommStopPLC", "StopPLC"},
      {"mnuCommPasswordSetting", "PasswordSetting"},
      {"mnuCommPasswordLock", "PasswordLock"},
      {"mnuCommClearUserPgm", "ClearUserPgm"},
      {"mnuCommCopyMP2PLC", "Copy_MP2PLC"},
      {"mnuCommCopyPLC2MP", "Copy_PLC2MP"},
      {"mnuCommComparePLC2MP", "Compare_PLC2MP"},
      {"mnuCommDisableAll", "DisableAll"},
      {"mnuCommEnableAll", "EnableAll"},
      {"mnuCommModemHang", "ModemHang"},
      {"mnuSystem_InitPLC", "InitPLC"},
      {"mnuSystem__MIO_ViewSet", "MIO_ViewSet"},
      {"mnuSystem__MIO_AutoDetect", "MIO_AutoDetect"},
      {"mnuSystem__RTC_Write", "RTC_Write"},
      {"mnuSystem__UART_Setting", "2ndPort_Setting"},
  };
  // One handler shape serves the whole table: a click on mnuCommRunPLC calls
  // Communication("RunPLC"). The operation's name need not resemble the item's, as
  // mnuSystem__UART_Setting with "2ndPort_Setting" shows, so both columns have to be checked when
  // a row changes.
  for (const auto& op : kOperations) {
    const QString operation = QString::fromLatin1(op.operation);
    On(op.item, [this, operation] { Dispatcher().Communication(operation); });
  }
  On("mnuCommMonitor", [this] { mnuCommMonitor_Click(); });
  On("mnuCommStopMonitor", [this] { mnuCommStopMonitor_Click(); });
  On("mnuCommPortAssign", [this] { mnuCommPortAssign_Click(); });
  On("mnuCommUpdateSysPgmPLC", [this] { mnuCommUpdateSysPgmPLC_Click(); });
  On("mnuTethra", [this] { relayWindows_->ShowRelayConnect(); });
  On("mnuComPortAssignRemote", [this] {
    frmComPortAssignRemote dialog(*Winsock1(), this);
    dialog.exec();
  });
  On("mnuConnectType", [this] { mnuConnectType_Click(); });
  On("mnuSystem__ComPortConfig", [this] { mnuSystemComPortConfig_Click(); });

  // Tools: Compile translates the ladder; Ctrl+Shift+Alt+M shows its
  // instruction list.
  On("mnuToolParsing", [this] { mnuToolParsing_Click(); });
  On("mnuPartialParsing", [this] { mnuPartialParsing_Click(); });
  // A key of the main window (its ladder window), as every key of its menus:
  // the other windows keep their keys.
  auto* mnemonicView = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_M), this);
  connect(mnemonicView, &QShortcut::activated, this, [this] { ShowMnemonicView(); });

  // View.
  On("mnuViewToolbar", [this] { mnuViewToolbar_Click(); });
  On("mnuViewStatusBar", [this] { mnuViewStatusBar_Click(); });
  On("mnuViewBookMark", [this] { mnuViewBookMark_Click(); });
  On("mnuLanguageEnglish", [this] { SwitchLanguage(texts::Language::English); });
  On("mnuLanguageTC", [this] { SwitchLanguage(texts::Language::TraditionalChinese); });
  On("mnuLanguageSC", [this] { SwitchLanguage(texts::Language::SimplifiedChinese); });

  // Windows.
  On("mnuWindowSplit", [this] { mnuWindowSplit_Click(); });
  On("mnuWindowCascade", [this] { mnuWindowCascade_Click(); });
  On("mnuWindowTileHorizontal", [this] { mnuWindowTileHorizontal_Click(); });
  On("mnuWindowTileVertical", [this] { mnuWindowTileVertical_Click(); });
  On("mnuWindowArrangeIcons", [this] { mnuWindowArrangeIcons_Click(); });

  // Help.
  On("mnuHelpContents", [this] { mnuHelpContents_Click(); });
  On("mnuHelpIndex", [this] { mnuHelpIndex_Click(); });
  On("mnuHelpBook", [this] { mnuHelpBook_Click(); });
  On("mnuHelpAbout", [this] { mnuHelpAbout_Click(); });

  // The rest of File, Edit, Communication and System (frmmain_menus.cpp).
  ConnectMenuCommands();
  // The windows of View, Tools and Help (frmmain_tools.cpp).
  ConnectToolCommands();
}

// An unknown name gives null. SetCaption and On() test for that, but many calls in this file use
// the result at once, so removing or renaming a row of the menu table means searching for its name
// here too.
QAction* frmMain::Item(const QString& name) const { return items_.value(name, nullptr); }
QMenu* frmMain::Menu(const QString& name) const { return menus_.value(name, nullptr); }
QAction* frmMain::Button(int index) const {
  // Valid indexes run from 1 to kToolbarButtons; anything else gives null. Code that indexes
  // buttons_ directly goes without this check.
  return index >= 1 && index <= kToolbarButtons ? buttons_[index] : nullptr;
}

QString frmMain::PanelText(int panel) const {
  return panel >= 1 && panel <= kPanelCount ? panels_[panel]->text() : QString();
}

void frmMain::SetCaption(const char* name, const QString& caption) {
  if (QAction* a = Item(QString::fromLatin1(name))) a->setText(caption);
}

void frmMain::SetPanel(int panel, const QString& text) {
  // A panel number outside 1 to 9 is ignored, so a wrong number leaves the bar unchanged instead
  // of reaching past the array.
  if (panel < 1 || panel > kPanelCount) return;
  panels_[panel]->setText(text);
}

void frmMain::SetPanelPicture(int panel, int picture) {
  if (panel < 1 || panel > kPanelCount) return;
  // A QLabel holds either a text or a picture, and setting one clears the other. Calling SetPanel
  // on panel 8 or 9 would therefore remove its light.
  panels_[panel]->setPixmap(ModemLightPixmap(picture));
}

// --- Captions and language ------------------------------------------------

void frmMain::ApplyCaptions(bool includeLate) {
  const CaptionRow* rows = CaptionTable();
  const auto textOf = [](int n) { return GetResText(n); };
  // Gives a row the present caption of another control. The loop writes captions as it goes, so
  // such a row sees the new text of a control handled above it and the old text of one handled
  // below: the order of the table counts.
  const auto captionOf = [this](const QString& control) {
    QAction* a = Item(control);
    return a ? a->text() : QString();
  };
  for (int i = 0; i < CaptionTableSize(); ++i) {
    // The first pass leaves out the late captions, which MDIForm_Load sets after show().
    // SwitchLanguage passes true, as the window has been shown by then and every caption has to
    // change.
    if (!includeLate && IsLateCaption(rows[i].control)) continue;
    SetCaption(rows[i].control, CaptionOfRow(rows[i], textOf, captionOf));
  }
}

void frmMain::ApplyTooltips() {
  const TooltipRow* tips = TooltipTable();
  for (int i = 0; i < TooltipTableSize(); ++i)
    if (QAction* b = Button(tips[i].button)) b->setToolTip(GetResText(tips[i].text));
}

void frmMain::ApplyLanguageRules() {
  // The interface language decides which conversion items are visible, but both are disabled here
  // in every case. Only ApplyLcidMenus can enable them, so calling this method again also takes
  // back what that method enabled.
  const ConversionItems c = ConversionItemsForLcid(ed_.start.lngUiLcid);
  Item(QStringLiteral("mnuToolBar3"))->setVisible(c.separatorVisible);
  Item(QStringLiteral("mnuLCID_TC"))->setVisible(c.tcVisible);
  Item(QStringLiteral("mnuLCID_SC"))->setVisible(c.scVisible);
  Item(QStringLiteral("mnuLCID_TC"))->setEnabled(false);
  Item(QStringLiteral("mnuLCID_SC"))->setEnabled(false);
}

void frmMain::SwitchLanguage(texts::Language language) {
  // Texts already shown that were made from numbered texts of the language
  // left behind: the ladder window's caption and the status bar's link.
  const QString captionTexts[] = {GetResText(kTextLadderEntryEdit), GetResText(kTextUploadPlc)};
  // Read before ApplyUiLanguage, because afterwards GetResText answers in the new language and the
  // old text could no longer be recognised in the panel.
  const QString portText = GetResText(kTextComPortTitle);
  ApplyUiLanguage(ed_, language);
  QString why;
  // The result is only kept for now. The message about a failed save waits until the end, when all
  // texts have changed, and the new language stays in use for this run either way.
  const bool stored = StoreLanguage(language, &why);
  ApplyCaptions(true);
  ApplyTooltips();
  ShowInsertMode();
  ShowEntryMode();
  ApplyLanguageRules();
  Item(QStringLiteral("mnuLanguageEnglish"))->setChecked(language == texts::Language::English);
  Item(QStringLiteral("mnuLanguageTC"))->setChecked(language == texts::Language::TraditionalChinese);
  Item(QStringLiteral("mnuLanguageSC"))->setChecked(language == texts::Language::SimplifiedChinese);
  if (ladder_) {
    const QString caption = ladder_->windowTitle();
    const int numbers[] = {8391, 8464};
    // Only the leading text is exchanged, and the rest of the caption is kept. If the old text is
    // 12 characters long, mid(12) returns everything behind it. The empty test is needed because
    // startsWith is true for an empty string, which would put the new text in front of a caption
    // that never had the old one.
    for (int i = 0; i < 2; ++i)
      if (!captionTexts[i].isEmpty() && caption.startsWith(captionTexts[i])) {
        ladder_->SetCaption(GetResText(numbers[i]) + caption.mid(captionTexts[i].size()));
        break;
      }
    // Row and column are put into their panels at once and then cleared, so the next Timer1 tick
    // finds nothing pending and does not write them a second time.
    NoteCursorPlace(ed_);
    SetPanel(6, ed_.view.strStatusRow);
    SetPanel(7, ed_.view.strStatusCol);
    ed_.view.strStatusRow.clear();
    ed_.view.strStatusCol.clear();
  }
  // The panel is rewritten only if it still shows exactly the old language's port text. Any other
  // link text is left as it stands.
  if (PanelText(2) == portText) SetPanel(2, LinkPanelText(ed_.link.intConnectType, ed_.link.intCommPort));
  // Every window that exists, shown or hidden, hears of the new language
  // (a widget passes the event on to its children) and takes its texts
  // from the tables again.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    QEvent changed(QEvent::LanguageChange);
    QCoreApplication::sendEvent(w, &changed);
  }
  // Said in the language chosen.
  if (!stored) SayUnsavedSettings(ed_, why, this);
}

// --- Load -------------------------------------------------------------------

QSize frmMain::ScreenSize() const {
  // Without a primary screen a size of 1024 x 768 is assumed, so the placement code still has a
  // screen to work with.
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().size();
  return QSize(1024, 768);
}

// Runs once; later calls return at once. Texts and menus come first, then the link, settings and
// geometry, then the window is shown, and the late settings and the housekeeping timer close the
// sequence. CreateMainWindow calls it right after the constructor.
void frmMain::MDIForm_Load() {
  if (loaded_) return;
  loaded_ = true;
  // Kept before the window is sized. With loaded_ set, MDIForm_Resize reacts to every resize and
  // computes the frame height from this starting value.
  frameTopAtStart_ = ed_.start.intFrameTopHeight;

  // The interface language chosen by the user decides every text by number.
  const texts::Language language = TextLanguage();
  if (language != texts::Language::English) ApplyUiLanguage(ed_, language);
  // setChecked does not emit triggered, so setting these marks does not start SwitchLanguage.
  Item(QStringLiteral("mnuLanguageEnglish"))->setChecked(language == texts::Language::English);
  Item(QStringLiteral("mnuLanguageTC"))->setChecked(language == texts::Language::TraditionalChinese);
  Item(QStringLiteral("mnuLanguageSC"))->setChecked(language == texts::Language::SimplifiedChinese);

  // Captions, tooltips and the first status texts.
  ApplyCaptions(false);
  ApplyTooltips();
  // Only a first text for the panel: the message left in strStatusMsg further down replaces it on
  // the first Timer1 tick.
  SetPanel(1, GetResText(kLoadStatusText));
  SetPanel(3, GetResText(kTextOverwrite));
  SetPanel(4, GetResText(kTextGeneral));
  // The menus as the models without a model leave them.
  ApplyModelMenus(ed_.model.menus);

  // Menu items and buttons the settings and options show or hide.
  SetCaption("mnuTethra", QStringLiteral("Tethra..."));
  Item(QStringLiteral("mnuComPortAssignRemote"))->setVisible(ed_.main.blnShowRemotePort);
  ApplyLanguageRules();
  Item(QStringLiteral("mnuRandomWrite"))->setVisible(ed_.main.blnShowRandomWrite);
  const bool dataCollect = ed_.opt.blnOptDataCollect;
  const bool simpHmi = ed_.opt.blnOptSimpleHmi;
  Item(QStringLiteral("mnuXYChart"))->setVisible(dataCollect);
  buttons_[kToolXYChart]->setVisible(dataCollect);
  buttons_[kToolXYChart]->setEnabled(dataCollect);
  Item(QStringLiteral("mnuSimpHMI"))->setVisible(simpHmi);
  buttons_[kToolSimpHmi]->setVisible(simpHmi);
  buttons_[kToolSimpHmi]->setEnabled(simpHmi);
  Item(QStringLiteral("mnuViewLadder"))->setVisible(false);

  // The link, the toolbar height and the product-test menu.
  objCommPort = &MSComm1;
  Comm();  // the link objects: the port as the operations' channel, the socket
  // The same 28 is subtracted in MDIForm_Resize, so a toolbar of exactly this height leaves the
  // frame height at its starting value. Change both together.
  ed_.main.intToolbarHeight = 28;
  SetupLink();
  Item(QStringLiteral("mnuTestProduct"))->setVisible(ed_.main.blnProductTest);

  // Status bar font, window hook, an empty undo list and the blank cells.
  sbStatusBar->setFont(MakeFont(ed_.start.strUiFontName, FontSizeOfText(kStatusFontSizeText)));
  // Has to be paired with one UnhookMainWindow, which MDIForm_Unload calls, or the destructor if
  // the unload never ran.
  HookMainWindow(ed_, this);
  ::ResetUndo(ed_);
  EnableUndoRedo(false, false);
  // Both cells start value-initialised, so no field is left over from earlier use. The line cell
  // differs from the empty one only by its code 'H'.
  ed_.edit.udtLineCell = typLadderCell{};
  ed_.edit.udtLineCell.code = 'H';
  ed_.edit.udtEmptyCell = typLadderCell{};

  // The view settings and the recent files; their menu is built on the
  // next tick.
  ReadViewSettings(ed_);
  ReadRecentFiles(ed_);
  ed_.project.blnRecentFilesChanged = true;

  // Insert and entry modes, menu check marks and the first status message.
  ReadEditModes(ed_);
  ShowInsertMode();
  SetPanel(4, GetResText(kTextGeneral));
  ShowMenuChecks();
  // Not shown directly: Timer1 moves the text to panel 1 and starts counting its display time
  // there.
  ed_.work.strStatusMsg = GetResText(kTextWorkAreaCreatedYet);

  // Ladder geometry, window placement and the instruction tables.
  ::InitLadderGeometry(ed_);
  PlaceWindow();
  BuildInstructionTables(ed_);

  // The status-bar pictures (modem lights off) and the modem's starting state.
  SetPanelPicture(8, 1);
  SetPanelPicture(9, 6);
  // Closing the program hangs up only if this text is exactly "Data Mode", so a fresh start never
  // tries to end a call.
  ed_.comm.strModemState = QStringLiteral("Command Mode");
  ed_.link.strBaudRate = QStringLiteral("19200");

  // The toolbar's edit face.
  ShowToolbar(false);

  // The window appears; the late settings follow.
  show();

  // Late settings and the menu items whose checks depend on them.
  ReadLateSettings(ed_);
  SetCaption("mnuViewBookMark", GetResText(kTextLabelBar));
  Item(QStringLiteral("mnuViewBookMark"))->setChecked(ed_.view.blnViewBookMark);
  ShowBookmarkBar();
  SetCaption("mnuMonRefreshFocus", GetResText(kTextRefreshMonitorFocus));
  Item(QStringLiteral("mnuMonRefreshFocus"))->setChecked(ed_.main.blnRefreshFocus);
  SetCaption("mnuSysTidyNet", GetResText(kTextTidyNetAfterParsing));
  Item(QStringLiteral("mnuSysTidyNet"))->setChecked(ed_.main.blnTidyNet);
  SetCaption("mnuSysUnUpload", GetResText(kTextDisableUpload));
  Item(QStringLiteral("mnuSysUnUpload"))->setChecked(ed_.project.blnUnUpload);
  SetCaption("mnuFileOpenIL", GetResText(kTextOpenIlFile) + QStringLiteral("..."));
  SetCaption("mnuFileSaveAsIL", GetResText(kTextSaveIlFile) + QStringLiteral("..."));

  // The housekeeping tick does its first work after the load.
  Timer1->start();
}

void frmMain::SetupLink() {
  ReadLinkSettings(ed_);
  const int16_t type = ed_.link.intConnectType;
  // The port configuration belongs to a serial link only, the Tethra item to the connection types
  // from kConnectRelay upwards.
  Item(QStringLiteral("mnuSystem__ComPortConfig"))->setEnabled(type == kConnectSerial);
  Item(QStringLiteral("mnuTethra"))->setEnabled(type >= kConnectRelay);
  // The range test relies on the order of the connection constants: every type from
  // kConnectTcpClient to kConnectRelay works through the socket. A new type placed between them
  // would open the socket as well.
  if (type >= kConnectTcpClient && type <= kConnectRelay) {
    const int32_t error = Winsock1_Setup();
    // A port that is already taken gets a message of its own with the local port number in
    // brackets; any other error shows its code. Neither ends the load.
    if (error == WinsockLink::kErrAddressInUse)
      ShowMessage(StringTableText(kTextServerRunningChangePort) + QStringLiteral("(") + QString::number(ed_.link.intLocalPort) +
                      QStringLiteral(")"),
                  msgbox::Exclamation);
    else if (error != 0)
      ShowLoadError(error, QStringLiteral("Socket error"));
    if (type == kConnectRelay) relayWindows_->StartRelayService();
  }
  SetPanel(2, LinkPanelText(type, ed_.link.intCommPort));
}

void frmMain::PlaceWindow() {
  const QSize screen = ScreenSize();
  const int screenW = twips::FromPixels(screen.width());
  const int screenH = twips::FromPixels(screen.height());
  // Stored places and sizes are in twips, so the screen size is converted before it is passed on,
  // and px turns the results back into pixels. Mixing the two units would put the window far off
  // its place.
  ReadMainPlacement(ed_, screenW, screenH);
  MainWindowState& m = ed_.main;
  // Only the value 2 opens the window maximized. Every other value opens it normal, so a window is
  // never started minimized.
  setWindowState(ed_.view.intMainWindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
  // Rounds to the nearest pixel. Plain truncation could lose a pixel when a float falls just below
  // a whole number, and the window would creep a little with each save and load.
  const auto px = [](float tw) { return static_cast<int>(std::lround(tw / twips::PerPixel)); };
  if (HasStoredMainSize(ed_)) {
    move(px(m.sngMainLeft), px(m.sngMainTop));
    resize(px(ed_.view.sngMainWidth), px(ed_.view.sngMainHeight));
    return;
  }
  move(0, 0);
  FitWindowToLadder();
  // Without a stored size the window is first fitted to the ladder and then limited. Width and
  // height are capped separately, and the side that was not capped keeps its fitted size. The
  // capped values are read from ed_.view, so the call has to come before the two resizes.
  const FirstRunCaps caps =
      CapFirstRunSize(ed_, static_cast<float>(twips::FromPixels(width())),
                      static_cast<float>(twips::FromPixels(height())), screenW, screenH);
  if (caps.width) resize(px(ed_.view.sngMainWidth), height());
  if (caps.height) resize(width(), px(ed_.view.sngMainHeight));
}

void frmMain::FitWindowToLadder() {
  // The leading :: picks the free function that computes the size; without it the name would mean
  // this method. The computation runs in every window state, and only the resize is left out while
  // the window is minimized or maximized.
  const PixelSize s = ::FitWindowToLadder(ed_, ScreenSize().width());
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) resize(s.width, s.height);
}

void frmMain::ShowMenuChecks() {
  Item(QStringLiteral("mnuSystem_LadderComment"))->setChecked(ed_.view.blnFlagComment);
  Item(QStringLiteral("mnuSystem_Ladder3D"))->setChecked(ed_.view.bln3D);
  Item(QStringLiteral("mnuSystem_InstMonVal"))->setChecked(ed_.view.blnInstMonVal);
  Item(QStringLiteral("mnuSystem_CmtDL"))->setChecked(ed_.main.blnFlagCmtDL);
}

void frmMain::ShowInsertMode() {
  // Element 0 of blnEditModes is insert mode and element 1 is entry mode. Panel text and menu
  // caption come from the same result, so the two change together.
  const ModeDisplay d = InsertModeDisplay(ed_.view.blnEditModes[0]);
  SetPanel(3, d.panel);
  SetCaption("mnuEditModeInsert", d.caption);
}

void frmMain::ShowEntryMode() {
  const ModeDisplay d = EntryModeDisplay(ed_.view.blnEditModes[1]);
  SetPanel(4, d.panel);
  SetCaption("mnuEditModeQuick", d.caption);
}

// The light flags are set elsewhere and used up here. If a transmit sets blnTxLight, the next tick
// shows the light, remembers it as shown and clears the flag. On the following tick the flag is
// false, but the remembered state still brings Timer1 here, so the dark picture is drawn. The tick
// after that has nothing to do. A short burst is therefore visible for about one tick.
void frmMain::ShowModemLights() {
  const bool tx = ed_.main.blnTxLight;
  const bool rx = ed_.comm.blnRxLight;
  SetPanelPicture(8, ModemLightPicture(tx, rx));
  blnTxLightShown_ = tx;
  blnRxLightShown_ = rx;
  ed_.main.blnTxLight = false;
  ed_.comm.blnRxLight = false;
}

void frmMain::ShowBookmarkBar() {
  const bool shown = ed_.view.blnViewBookMark;
  frm16x12_ShowBookmarkBar(shown);
  // The two go-to items are visible exactly when the bar is not, so jumping to a bookmark stays
  // within reach in either case.
  Item(QStringLiteral("mnuBookmarkGoto"))->setVisible(!shown);
  Item(QStringLiteral("mnuBookmarkGoto2"))->setVisible(!shown);
}

void frmMain::ApplyModelMenus(const ModelMenus& menus) {
  Item(QStringLiteral("mnuBmpEditor"))->setVisible(menus.mnuBmpEditor);
  Item(QStringLiteral("mnuSystem__MIO"))->setVisible(menus.mnuSystem__MIO);
  Item(QStringLiteral("mnuSystem_FileReg"))->setVisible(menus.mnuSystem_FileReg);
  Item(QStringLiteral("mnuCommDataEdit"))->setVisible(menus.mnuCommDataEdit);
  Item(QStringLiteral("mnuToolBar1"))->setVisible(menus.mnuToolBar1);
  Item(QStringLiteral("mnuSystem__DataBankAccess"))->setVisible(menus.mnuSystem__DataBankAccess);
  Item(QStringLiteral("mnuEditCompContact"))->setVisible(menus.mnuEditCompContact);
  // The compare-contact button needs two things: a model that has it, and a toolbar face on which
  // the download button is visible. A model change while the other face is up thus does not bring
  // the button out.
  buttons_[kToolCompareContact]->setVisible(menus.tbCompareContact && buttons_[kToolDownload]->isVisible());
}

void frmMain::ApplyLcidMenus(const LcidMenus& menus) {
  Item(QStringLiteral("mnuLCID_TC"))->setVisible(menus.tcVisible);
  Item(QStringLiteral("mnuLCID_TC"))->setEnabled(menus.tcEnabled);
  Item(QStringLiteral("mnuLCID_SC"))->setVisible(menus.scVisible);
  Item(QStringLiteral("mnuLCID_SC"))->setEnabled(menus.scEnabled);
  Item(QStringLiteral("mnuToolBar3"))->setVisible(menus.separatorVisible);
}

// --- Toolbar ------------------------------------------------------------------

ToolbarVisibility frmMain::CurrentToolbarVisibility() const {
  ToolbarVisibility v{};
  // Index 0 keeps its false from the initialisation; only 1 to kToolbarButtons are meaningful, as
  // in buttons_.
  for (int i = 1; i <= kToolbarButtons; ++i) v[i] = buttons_[i]->isVisible();
  return v;
}

void frmMain::SetToolbarVisibility(const ToolbarVisibility& visible) {
  // Only buttons that really differ are touched, which spares the toolbar a new layout for each
  // unchanged one.
  for (int i = 1; i <= kToolbarButtons; ++i)
    if (buttons_[i]->isVisible() != visible[i]) buttons_[i]->setVisible(visible[i]);
}

void frmMain::ShowToolbar(bool blnMonitor) {
  // Reads the present visibility, lets the face rules change it and writes it back. A button the
  // rules do not touch, for example one hidden by an option, keeps its state.
  ToolbarVisibility v = CurrentToolbarVisibility();
  ApplyToolbarFace(v, blnMonitor, ed_.model.blnCompareContact);
  SetToolbarVisibility(v);
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
  // The bytes are held in a local variable because constData() points into them; they have to live
  // until the lookup is done.
  const QByteArray k = key.toLatin1();
  const ToolButton* b = ToolButtonOfKey(k.constData());
  if (!b) return;
  // The table gives an action name for the key. Undo and Redo are called directly, while every
  // other name goes through RunCommand and so runs the same handler as the menu item of that name.
  if (qstrcmp(b->action, "Undo") == 0)
    ::Undo(ed_);
  else if (qstrcmp(b->action, "Redo") == 0)
    ::Redo(ed_);
  else
    RunCommand(QString::fromLatin1(b->action));
}

void frmMain::tbToolBar_MouseMove(int x) {
  // Buttons 11 and 12 are undo and redo. Their tips depend on the undo list, so they are made when
  // the pointer arrives and not kept current all the time. An empty tip falls back to the plain
  // word for the command.
  for (int index : {11, 12}) {
    QWidget* w = tbToolBar->widgetForAction(buttons_[index]);
    if (!w || !PointerOverButton(x, w->x(), w->width())) continue;
    QString tip = index == 11 ? ::UndoButtonTip(ed_, false) : ::RedoButtonTip(ed_);
    if (tip.isEmpty()) tip = GetResText(index == 11 ? kTextUndo : kTextRedo);
    buttons_[index]->setToolTip(tip);
  }
}

void frmMain::EnableUndoRedo(bool undo, bool redo) {
  // The arguments are only requests: while the ladder frame is hidden, both commands stay disabled
  // whatever the undo list holds. LadderFrameShown refreshes the states when that changes.
  undo = undo && workAreaShown_;
  redo = redo && workAreaShown_;
  Item(QStringLiteral("mnuUndo"))->setEnabled(undo);
  Item(QStringLiteral("mnuRedo"))->setEnabled(redo);
  buttons_[kToolUndo]->setEnabled(undo);
  buttons_[kToolRedo]->setEnabled(redo);
}

// --- Events -----------------------------------------------------------------

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // Closing the ladder window hides its frame; the next redraw shows it.
  if (ladderFrame_ && watched == ladderFrame_) {
    // A widget also gets a Hide event when one of its parents disappears, for instance with the
    // whole main window. isHidden() is true only if the frame itself was hidden, so those other
    // cases do not count as closing the ladder.
    if (event->type() == QEvent::Hide && ladderFrame_->isHidden()) LadderFrameShown(false);
    else if (event->type() == QEvent::Show) LadderFrameShown(true);
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    const QVariant panel = watched->property(kPanelProperty);
    if (panel.isValid()) {
      auto* me = static_cast<QMouseEvent*>(event);
      // Only the left button counts, and on its release, not on the press.
      if (me->button() == Qt::LeftButton) sbStatusBar_PanelClick(panel.toInt());
    }
  }
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && (w == tbToolBar || w->parentWidget() == tbToolBar)) {
      QPointF pos = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->position()
                                                       : static_cast<QHoverEvent*>(event)->position();
      // tbToolBar_MouseMove expects an x in toolbar coordinates. A move over a button is given
      // relative to that button, so it has to be mapped first.
      tbToolBar_MouseMove(w == tbToolBar ? static_cast<int>(pos.x()) : w->mapTo(tbToolBar, pos.toPoint()).x());
    }
  }
  // The filter only watches. Every event goes on to the base class, so buttons, panels and the
  // frame still react as usual.
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  MDIForm_Resize();
}

void frmMain::MDIForm_Resize() {
  // Before the load frameTopAtStart_ has no value to build on, and a minimized window says nothing
  // useful about its layout.
  if (!loaded_ || (windowState() & Qt::WindowMinimized)) return;
  ed_.main.intToolbarHeight = static_cast<int16_t>(tbToolBar->isVisible() ? tbToolBar->height() : 0);
  // Always computed from the starting value and never from the last result, so repeated resizes do
  // not add up. With a starting value of 100, a toolbar 36 pixels high gives 108, and a hidden
  // toolbar gives 72.
  ed_.start.intFrameTopHeight = frameTopAtStart_ + ed_.main.intToolbarHeight - 28;
}

void frmMain::closeEvent(QCloseEvent* event) {
  // A window that was never loaded has nothing to ask or save, and one already unloaded must not
  // do it twice, so both close without questions.
  if (unloaded_ || !loaded_) {
    event->accept();
    return;
  }
  if (MDIForm_QueryUnload(0) != 0) {
    event->ignore();
    return;
  }
  MDIForm_Unload();
  event->accept();
}

// Returns 0 if the program may close; any other value refuses. The checks go from the main
// window's own state to the tool windows and last to the child windows, because closing a child
// cannot be taken back by a later refusal.
int16_t frmMain::MDIForm_QueryUnload(int16_t unloadMode) {
  int16_t cancel = 0;
  // An open modem call is hung up first.
  if (ed_.comm.strModemState == QLatin1String("Data Mode")) Dispatcher().ModemHangUp();
  // The PLC clock window must be closed first.
  if (ed_.main.blnShowTime_PLC) {
    ShowMessage(GetResText(kTextQuitFormRtcSetting));
    cancel = vb::True;
  }
  // A running monitor is stopped, and this close is refused.
  if (ed_.monitorRun.blnMonitorRunning) {
    // The monitor is only told to stop here. tmMonitor_Timer sees the abort flag on its next step
    // and calls StopMonitor, so the user closes the window once more after that.
    ed_.monitorRun.blnMonitorAbort = true;
    ed_.monitorRun.blnMonitorRunning = false;
    cancel = vb::True;
  }
  // The monitor page may refuse the close.
  if (ed_.main.blnMonitorPageLoaded) {
    int16_t page = 0;
    Tools().QueryMonitorPageClose(page);
    // The value 2, filled in through the reference, is the page's refusal and ends the query at
    // once.
    if (page == 2) return 2;
  }
  // So may every chart that is still sampling.
  if (ed_.tools.intChartsSampling > 0) {
    // All eight chart slots are looked at, and a slot in state 0 is passed over. The first chart
    // that answers 2 ends the query.
    for (int16_t slot = 0; slot < 8; ++slot) {
      if (Tools().ChartSlotState(slot) == 0) continue;
      Tools().QueryChartClose(slot, cancel);
      if (cancel == 2) return 2;
    }
  }
  // Has to stand before the children are closed: if the clock window or the running monitor has
  // refused, no child window may be lost.
  if (cancel != 0) return cancel;
  // Marks the quit so the child windows know why they close.
  ed_.work.strWork_Now = QStringLiteral("MainQuit");
  // Every child window's own close query; one refusal keeps the program.
  const QList<QMdiSubWindow*> children = mdiArea->subWindowList(QMdiArea::CreationOrder);
  for (QMdiSubWindow* child : children) {
    // close() returns false when the child refuses. The loop stops there, and children closed
    // before it stay closed.
    if (child->close()) continue;
    // The close stays refused: the ladder window hides itself again on a
    // later close of its own.
    ed_.work.strWork_Now.clear();
    return vb::True;
  }
  return 0;
}

void frmMain::MDIForm_Unload() {
  if (unloaded_) return;
  // Set first, so that a close event arriving during the steps below is accepted without running
  // the query or this method again.
  unloaded_ = true;
  // The timers stop before anything they use is closed; otherwise a tick could still reach for the
  // port or the socket.
  Timer1->stop();
  Timer2->stop();
  TimerKey->stop();
  tmMonitor->stop();
  // Unhook the window and close the socket.
  UnhookMainWindow(ed_, this);
  Winsock1_Close();
  // The other windows, the most recently loaded first.
  QList<QMdiSubWindow*> children = mdiArea->subWindowList(QMdiArea::CreationOrder);
  // QueryUnload has already asked these windows, so the answer of close() is not looked at any
  // more.
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->close();
  const QWidgetList tops = QApplication::topLevelWidgets();
  // Backwards through the top-level windows, leaving out this one, which is being closed already,
  // and those that are not visible.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (*it != this && (*it)->isVisible()) (*it)->close();
  // Close the serial port.
  if (MSComm1.isOpen()) MSComm1.close();
  // Save the window's place and state with the other settings.
  const bool minimized = windowState() & Qt::WindowMinimized;
  const int16_t state = (windowState() & Qt::WindowMaximized) ? 2 : 0;
  // For a maximized window normalGeometry() is saved, the place and size it would return to, and
  // not the size of the whole screen. The maximized state is stored separately as 2.
  const QRect normal = state == 2 ? normalGeometry() : QRect(pos(), size());
  NormalRect rect;
  rect.left = static_cast<float>(twips::FromPixels(normal.x()));
  rect.top = static_cast<float>(twips::FromPixels(normal.y()));
  rect.width = static_cast<float>(twips::FromPixels(normal.width()));
  rect.height = static_cast<float>(twips::FromPixels(normal.height()));
  // Settings the file cannot keep are said: the next start reads the old.
  QString why;
  if (!WriteUnloadSettings(ed_, minimized, state, rect, &why)) SayUnsavedSettings(ed_, why, this);
  // Drop the port pointer and free the parse and edit buffers.
  objCommPort = nullptr;
  ::FreePartialParse(ed_);
  ::FreeEditBuffers(ed_);
}

// --- Timers -----------------------------------------------------------------

bool frmMain::ProgramHasFocus() const { return programActive_; }

// Each tick collects what other code has left in ed_ since the last one and clears it. If a text
// is set twice between two ticks, only the last one is seen. The expiry of the old status message
// is checked before a new one is shown, so a message that arrives in the same tick is not wiped at
// once.
void frmMain::Timer1_Timer() {
  // The error window's own tick.
  ErrWindowTick(ed_);
  // A status message that has stood long enough is cleared.
  if (statusCount_.Expired(clk::TickMs())) SetPanel(1, QStringLiteral(" "));
  // A serial link follows the program's focus.
  if (ed_.link.intConnectType == kConnectSerial) PortFocusSwitch();
  // Insert and entry mode panels.
  if (ed_.edit.blnInsertModeChanged) {
    ShowInsertMode();
    ed_.edit.blnInsertModeChanged = false;
  }
  if (ed_.edit.blnEntryModeChanged) {
    ShowEntryMode();
    ed_.edit.blnEntryModeChanged = false;
  }
  // The transmit and receive lights.
  if (ed_.main.blnTxLight || ed_.comm.blnRxLight || blnTxLightShown_ || blnRxLightShown_) ShowModemLights();
  // A new status message starts its count.
  if (!ed_.work.strStatusMsg.isEmpty()) {
    statusCount_.Start(clk::TickMs());
    SetPanel(1, ed_.work.strStatusMsg);
    ed_.work.strStatusMsg.clear();
  }
  // Cursor row and column panels.
  if (!ed_.view.strStatusRow.isEmpty()) {
    // An empty text means nothing new, so the panel cannot be blanked this way; LadderFrameShown
    // empties panels 6 and 7 directly for that reason.
    SetPanel(6, ed_.view.strStatusRow);
    ed_.view.strStatusRow.clear();
  }
  if (!ed_.view.strStatusCol.isEmpty()) {
    SetPanel(7, ed_.view.strStatusCol);
    ed_.view.strStatusCol.clear();
  }
  // Transfer progress.
  if (ed_.main.blnCommXfer && !ed_.doc.strFileState.isEmpty())
    ShowTransferProgress(true, ed_.main.intCommProgress);
  // The recent-file menu after a change to the list.
  if (ed_.project.blnRecentFilesChanged) {
    // Works in two steps: the list is first turned into captions and visibility in recentMenu_,
    // then ApplyRecentMenu copies those to the actions. The flag is cleared after both.
    ShowRecentFileMenu(ed_, recentMenu_);
    ApplyRecentMenu();
    ed_.project.blnRecentFilesChanged = false;
  }
}

void frmMain::ApplyRecentMenu() {
  for (int n = 0; n < kRecentFilesShown; ++n) {
    // The entries count from 0 and the menu names from 1, so items[0] belongs to mnuFileAccess1.
    QAction* a = Item(QStringLiteral("mnuFileAccess%1").arg(n + 1));
    a->setText(recentMenu_.items[n].caption);
    a->setVisible(recentMenu_.items[n].visible);
  }
  Item(QStringLiteral("mnuFileBar2"))->setVisible(recentMenu_.separatorVisible);
}

void frmMain::ShowStatusBar(const QString& text) {
  SetPanel(1, text);
  // Painted at once: a caller may go on waiting on the serial line, where
  // no events run.
  if (panels_[1]->isVisible()) panels_[1]->repaint();
}

void frmMain::StartStatusTimer(int interval) {
  Timer2->setInterval(interval);
  // An interval of 0 has to stop the timer: a QTimer running with 0 fires each time the event loop
  // is idle and would clear the text at once.
  if (interval > 0)
    Timer2->start();
  else
    Timer2->stop();
}

void frmMain::Timer2_Timer() {
  // Stopped on its first tick, so the status text is cleared once for each start.
  Timer2->stop();
  ShowStatusBar(QString());
}

void frmMain::PortFocusSwitch() {
  // The focus is reduced to 1 or 0, and focus_ carries the last state from tick to tick, so the
  // port is switched when the focus changes and not on every tick.
  const int64_t h = ProgramHasFocus() ? 1 : 0;
  switch (PortFocusStep(focus_, FocusSwitchStandsStill(ed_), h)) {
    case FocusAction::ClosePort: ComPortClose(); break;
    case FocusAction::OpenPort: ComPortOpen(); break;
    case FocusAction::None: break;
  }
}

void frmMain::ComPortClose() {
  if (!MayCloseComPort(ed_)) return;
  // Remembered before closing, because ComPortOpen reopens the port only if it was open when the
  // focus left. A port that was closed anyway stays closed.
  focus_.blnPortWasOpen = MSComm1.isOpen();
  if (MSComm1.isOpen()) MSComm1.close();
}

void frmMain::ComPortOpen() {
  // Nothing to do if the port is already open, if no port is chosen (number 0), or if it was not
  // open when the focus left.
  if (MSComm1.isOpen() || ed_.link.intCommPort == 0 || !focus_.blnPortWasOpen) return;
  if (!MSComm1.open()) ShowMessage(GetResText(kTextComPortBusy), msgbox::Exclamation);
}

void frmMain::CloseMainPort() {
  // Unlike ComPortClose, this neither asks MayCloseComPort nor touches blnPortWasOpen.
  if (MSComm1.isOpen()) MSComm1.close();
}

void frmMain::StartKeyTimer() { TimerKey->start(); }

void frmMain::StartMonitorTimer() { tmMonitor->start(); }

void frmMain::TimerKey_Timer() {
  // Stopped before the dialogs below are run, so that no further tick can open a second one while
  // the first is still up.
  TimerKey->stop();
  switch (DeferredDoubleClickAction(ed_.view.intDeferredKey)) {
    case DeferredKind::ContactDialog:
      RunContactDialog(ContactEntryRequest(ed_.view.intDeferredKey));
      ShowLadderFromRow(0);
      break;
    case DeferredKind::CompareContactDialog:
      RunCompareDialog(CompareEntryRequest());
      ShowLadderFromRow(0);
      break;
    case DeferredKind::RedrawOnly: ShowLadderFromRow(0); break;
  }
}

void frmMain::tmMonitor_Timer() {
  // During a hold the timer keeps running, so the monitor goes on by itself at the first tick
  // after the hold ends.
  if (ed_.main.blnMonitorHold) return;
  // The timer rests while a step is running and is started again at the end, so a step that takes
  // longer than the interval is not entered a second time.
  tmMonitor->stop();
  const int interval = MonitorInterval(ProgramHasFocus());
  if (tmMonitor->interval() != interval) tmMonitor->setInterval(interval);
  // A request waiting in the queue is run before the monitor's own step, so a user's command gets
  // its turn between two monitor readings.
  RunQueuedRequest();
  MonitorAnswers* monitor = Monitor();
  if (monitor) monitor->MonitorStep();
  // After an abort the timer is not started again; StartMonitorTimer has to do that for the next
  // run. Both flags are cleared here, so an old abort does not end the new run.
  if (ed_.monitorRun.blnMonitorAbort) {
    if (monitor) monitor->StopMonitor();
    ed_.monitorRun.blnMonitorAbort = false;
    ed_.monitorRun.blnMonitorRunning = false;
  } else {
    tmMonitor->start();
  }
}

bool frmMain::QueueCommRequest(const QString& name) {
  // A full ring refuses the request: the user is told, nothing is queued, and the caller gets
  // false.
  if (ring_.Queue(name)) return true;
  ShowMessage(RequestRingFullText(), msgbox::Exclamation);
  return false;
}

QString frmMain::DequeueCommRequest() { return ring_.Dequeue(); }

void frmMain::RefitLadderView() {
  if (ladder_) Form_Layout_And_Show(ed_, 0);
  // The ladder is never shorter than one screen: with a length of 5 and 12 rows per screen it
  // becomes 12. This follows the layout and comes before the cursor is brought back into the
  // visible rows. Without a ladder window only the state is adjusted and nothing is drawn.
  if (ed_.ladder.intLadderLength < ed_.start.intRowsPerScreen) ed_.ladder.intLadderLength = ed_.start.intRowsPerScreen;
  KeepCursorInRows(ed_.view.blnCursorInContact, ed_.view.intCursorCell, ed_.view.intCursorOcfRow,
                   ed_.view.intRowsShown);
  if (ladder_) ::DrawCursor(ed_);
}

// --- Status bar -------------------------------------------------------------

void frmMain::sbStatusBar_PanelClick(int panel) {
  switch (panel) {
    case 2:
      // The click depends on the link: serial opens the port choice and relay the Tethra window.
      // Other connection types do nothing.
      if (ed_.link.intConnectType == kConnectSerial)
        RunCommand(QStringLiteral("mnuCommPortAssign"));
      else if (ed_.link.intConnectType == kConnectRelay)
        RunCommand(QStringLiteral("mnuTethra"));
      break;
    case 3: mnuEditModeInsert_Click(); break;
    case 4: mnuEditModeQuick_Click(); break;
    case 8: ShowLinkSummary(); break;
    default: break;
  }
}

void frmMain::ShowLinkSummary() {
  ++intPanelClicks_;
  // The counter is raised first, so the 6th, 12th and 18th click and so on ask about the system
  // program update. Any answer other than No starts it; after No the normal summary follows.
  if (intPanelClicks_ % 6 == 0) {
    if (ShowMessage(GetResText(kTextUpgradeAsk), msgbox::YesNo + msgbox::Exclamation) != msgbox::No) {
      mnuCommUpdateSysPgmPLC_Click();
      return;
    }
  }
  const QString summary = LinkSummaryText(ed_);
  if (!MSComm1.isOpen()) {
    ShowMessage(GetResText(kTextComPortBusy), msgbox::Exclamation);
    return;
  }
  // The PLC is asked for its status. If it answers, its state is added to the summary; if not, the
  // summary is shown alone. Either text goes through strStatusMsg and appears with the next Timer1
  // tick.
  if (blnCommunicate_OK(ed_, MSComm1, ed_.link.strStNo, QString::fromLatin1(csStatus_Read)))
    ed_.work.strStatusMsg = LinkSummaryWithState(summary, ed_.comm.intPlcStatus);
  else
    ed_.work.strStatusMsg = summary;
}

// --- Recent files and model -------------------------------------------------

void frmMain::SetMousePointer(int16_t pointer) {
  // Only 11 means the wait cursor; every other value gives the window its normal cursor back.
  // MousePointer() answers with the same numbers, 11 or 0.
  if (pointer == 11)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

int16_t frmMain::MousePointer() { return HourglassShown() ? 11 : 0; }

bool frmMain::HourglassShown() const {
  // A wait cursor can come from the whole application or from this window alone, so both are
  // tested. OpenFileCommand uses the answer to refuse a second open while one is still at work.
  const QCursor* c = QApplication::overrideCursor();
  return (c && c->shape() == Qt::WaitCursor) || cursor().shape() == Qt::WaitCursor;
}

void frmMain::ChoosePlcModel() {
  ShowPlcTypeDialog(ed_, this);
  // Set after the dialog in every case, also after a cancel, from the model that is in force then.
  Item(QStringLiteral("mnuSystem__MIO"))->setVisible(ed_.model.lngPlcType == kModelR);
}

void frmMain::mnuFileAccess_Click(int n) {
  if (n < 1 || n > kRecentFilesShown) return;
  // A copy: opening the file reorders the list.
  const QString path = ed_.project.strRecentFiles[n - 1];
  OpenRecentFile(path);
}

// --- File -------------------------------------------------------------------

void frmMain::mnuFileNew_Click() {
  // Everything that can refuse is asked first: the value 2 from the SFC window or a stop at the
  // save question ends the command before any other window is closed.
  if (Tools().CloseSfcWindow() == 2) return;
  if (!MayGoOn(AskSaveChanges())) return;
  if (ed_.project.blnSimpHmiLoaded) Tools().CloseIoPanel();
  if (ed_.project.blnMonitorEntryLoaded) CloseMonitorSetup();
  ChoosePlcModel();
  if (ed_.start.blnPlcTypeCancel) return;
  ed_.start.blnPlcTypeChanged = false;
  const QString name = strGetNewFileName();
  // Without a name the command ends here, and the document keeps its file name and its language.
  if (name.isEmpty()) return;
  // The new project is written in the interface's language and code page.
  ed_.doc.strProjectFile = name;
  ed_.project.lngProjectLcid = ed_.start.lngUiLcid;
}

void frmMain::OpenFileCommand(bool blnIL) {
  // Ignores the command while the wait cursor is shown, so a second open cannot start in the
  // middle of a first one.
  if (HourglassShown()) return;
  if (Tools().CloseSfcWindow() == 2) return;
  if (!MayGoOn(AskSaveChanges())) return;
  if (ed_.project.blnMonitorEntryLoaded) CloseMonitorSetup();
  if (ed_.project.blnSimpHmiLoaded) Tools().CloseIoPanel();
  OpenFile1(blnIL);
}

void frmMain::mnuFileOpen_Click() { OpenFileCommand(false); }
void frmMain::mnuFileOpenIL_Click() { OpenFileCommand(true); }

void frmMain::mnuPlcTypeChange_Click() {
  frmDeviceChg dlg(ed_, this);
  dlg.exec();
  // Only a new project without changes gets a fresh file name after the model change. A project
  // that was opened or edited keeps the name it has.
  if (!ed_.doc.blnModified && ed_.doc.strFileState == QLatin1String("New"))
    ed_.doc.strProjectFile = strGetNewFileName();
}

void frmMain::mnuFileCarrowby_Click() {
  const QString path = ProgramFolder() + QStringLiteral("/carrowby");
  // Started detached, so the other program goes on running after the editor is closed. A missing
  // file and a failed start both lead to the same message.
  if (QFileInfo(path).isFile() && QProcess::startDetached(path, {})) return;
  ShowMessage(path + GetResText(kTextNotFound), msgbox::Exclamation);
}

void frmMain::mnuFileExit_Click() {
  // Set before close() so that windows reading strWork_Now already find the reason during the
  // first checks of the close query; the query itself sets it only later.
  ed_.work.strWork_Now = QStringLiteral("MainQuit");
  close();
}

// --- Edit and Communication -------------------------------------------------

void frmMain::mnuEditModeQuick_Click() { ToggleQuickMode(ed_); }

void frmMain::mnuEditModeInsert_Click() { ToggleInsertMode(ed_); }

void frmMain::mnuCommMonitor_Click() {
  if (ed_.monitorRun.blnMonitorPageRun) {
    // While a page run is active, this only asks it to stop and tells the user; the monitor is not
    // started, and the command has to be given again.
    ed_.main.blnStopPageRead = true;
    ShowMessage(GetResText(kTextMonitorLadderFirst), msgbox::Exclamation);
    return;
  }
  Dispatcher().Communication(QStringLiteral("Monitor"));
}

void frmMain::mnuCommStopMonitor_Click() {
  // Only flags are set here. The real stop follows in tmMonitor_Timer, which calls StopMonitor on
  // its next step and leaves its timer stopped.
  ed_.monitorRun.blnMonitorAbort = true;
  ed_.main.intMonitorOn = 0;
  ed_.monitorRun.blnMonitorRunning = false;
}

void frmMain::mnuCommPortAssign_Click() { Assign_CommPort2(ed_, MSComm1); }

void frmMain::mnuCommUpdateSysPgmPLC_Click() { Dispatcher().Communication(QStringLiteral("UpdateSysPgmPLC")); }

// --- View -------------------------------------------------------------------

void frmMain::mnuViewToolbar_Click() {
  // The item is checkable: the click has already turned the mark.
  tbToolBar->setVisible(Item(QStringLiteral("mnuViewToolbar"))->isChecked());
}

void frmMain::mnuViewStatusBar_Click() {
  sbStatusBar->setVisible(Item(QStringLiteral("mnuViewStatusBar"))->isChecked());
}

void frmMain::mnuViewBookMark_Click() {
  ed_.view.blnViewBookMark = Item(QStringLiteral("mnuViewBookMark"))->isChecked();
  ShowBookmarkBar();
  QString why;
  // The new state is in use whether or not it could be stored. A failure is reported last, after
  // the tabs and the ladder have been laid out again, so the message box does not hold up the
  // view.
  const bool saved = SaveMainSetting(QStringLiteral("Settings"), QStringLiteral("ViewBookMark"),
                                     FlagText(ed_.view.blnViewBookMark), &why);
  editingWindows_->UpdatePageTabs();
  if (ladder_) Form_Resize(ed_);
  if (!saved) SayUnsavedSettings(ed_, why, this);
}

// --- Windows ----------------------------------------------------------------

void frmMain::UpdateWindowList() {
  QMenu* menu = Menu(QStringLiteral("mnuWindow"));
  // The entries of the last opening are taken out first, or each opening would add the list once
  // more.
  for (QAction* a : windowListActions_) {
    menu->removeAction(a);
    a->deleteLater();
  }
  windowListActions_.clear();
  const QList<QMdiSubWindow*> children = mdiArea->subWindowList(QMdiArea::CreationOrder);
  int n = 0;
  for (QMdiSubWindow* child : children) {
    // Hidden windows are passed over before the counting, so the numbers run without gaps. The
    // separator is added with the first visible window, so an empty list leaves none behind.
    if (!child->isVisible()) continue;
    if (n == 0) windowListActions_.append(menu->addSeparator());
    ++n;
    // The title shows as it is: its "&" is no mnemonic.
    QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(EscapeMnemonics(child->windowTitle())));
    a->setCheckable(true);
    a->setChecked(child == mdiArea->activeSubWindow());
    connect(a, &QAction::triggered, this, [this, child] { mdiArea->setActiveSubWindow(child); });
    windowListActions_.append(a);
  }
}

void frmMain::mnuWindowSplit_Click() {
  // The item's check mark follows its own toggle; the view follows the mark.
  QAction* item = Item(QStringLiteral("mnuWindowSplit"));
  const bool split = item && item->isChecked();
  ed_.view.intWindowSplit[0] = vb::Bool(split);
  // WindowSplit works on the ladder window, so the window has to exist before the call.
  EnsureLadderWindow();
  WindowSplit(ed_);
  if (ed_.doc.strFileState.isEmpty()) myVisible(ed_, false);
}

void frmMain::SetWindowSplitChecked(bool checked) {
  // setChecked does not emit triggered, so setting the mark from code does not run the split
  // command.
  if (QAction* item = Item(QStringLiteral("mnuWindowSplit"))) item->setChecked(checked);
}

void frmMain::frm16x12_ReLayout() {
  if (ladder_) ReLayout(ed_);
}

void frmMain::mnuWindowCascade_Click() {
  // Each window steps one title bar down and right from the one behind it
  // and keeps the size of the area less those steps (a lone window fills
  // the area), never less than half the area.
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* w : mdiArea->subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized()) shown.append(w);
  if (shown.isEmpty()) return;
  const QRect area = mdiArea->viewport()->rect();
  // The step is one title bar as the style draws it, but at least 16 pixels, so that the windows
  // stay apart even with a style that reports a very small bar.
  const int step = std::max(shown.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.first()), 16);
  const int n = static_cast<int>(shown.size());
  // With 3 windows, a step of 24 and an area 1000 wide, each window is 1000 - 48 = 952 wide and
  // starts at 0, 24 and 48. With 30 windows 304 would be left, so the half, 500, is taken, and
  // std::min below keeps the left edge at 500 or less, so no window runs past the right side.
  const int width = std::max(area.width() - step * (n - 1), area.width() / 2);
  const int height = std::max(area.height() - step * (n - 1), area.height() / 2);
  for (int i = 0; i < n; ++i) {
    const int left = std::min(i * step, area.width() - width);
    const int top = std::min(i * step, area.height() - height);
    // A maximized window is brought back to normal first, so that the geometry set next is the one
    // it is shown with.
    shown[i]->showNormal();
    shown[i]->setGeometry(left, top, width, height);
    shown[i]->raise();
  }
  MonitorListLayout();
}

void frmMain::TileSubWindows(bool horizontally) {
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* w : mdiArea->subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized()) shown.append(w);
  if (shown.isEmpty()) return;
  const QRect area = mdiArea->viewport()->rect();
  const int n = static_cast<int>(shown.size());
  for (int i = 0; i < n; ++i) {
    shown[i]->showNormal();
    if (horizontally) {
      const int h = area.height() / n;
      // The division drops the remainder, so the last window takes what is left: for a height of
      // 1000 and 3 windows the first two get 333, and the last starts at 666 and gets 334. The
      // other direction does the same with the width.
      shown[i]->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
    } else {
      const int w = area.width() / n;
      shown[i]->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
    }
  }
}

void frmMain::mnuWindowTileHorizontal_Click() {
  TileSubWindows(true);
  MonitorListLayout();
}
void frmMain::mnuWindowTileVertical_Click() {
  TileSubWindows(false);
  MonitorListLayout();
}

void frmMain::mnuWindowArrangeIcons_Click() {
  MonitorListLayout();
  const QRect area = mdiArea->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* w : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (!w->isMinimized()) continue;
    // Minimized windows are set side by side along the bottom edge, each starting where the one
    // before ends. They form a single row that does not wrap.
    w->move(x, area.height() - w->height());
    x += w->width();
  }
}

// --- Help -------------------------------------------------------------------

void frmMain::mnuHelpBook_Click() { ShowHotKeyHelp(ed_, this); }

void frmMain::mnuHelpAbout_Click() { ShowAboutWindow(ed_, this); }

void frmMain::mnuCharTable_Click() { ShowCharacterViewer(ed_, this); }

// --- The ladder window -------------------------------------------------------

frm16x12* frmMain::EnsureLadderWindow() {
  // The ladder window is made on first need and kept. Methods that must have it call this one;
  // those that only adjust an existing window test ladder_ and otherwise leave it unmade.
  if (!ladder_) {
    ladder_ = new frm16x12(ed_, mdiArea);
    ladderFrame_ = qobject_cast<QMdiSubWindow*>(ladder_->parentWidget());
    // The filter sits on the MDI frame and not on the ladder widget, because the frame is what is
    // hidden when the user closes the window.
    if (ladderFrame_) ladderFrame_->installEventFilter(this);
  }
  return ladder_;
}

void frmMain::LadderFrameShown(bool shown) {
  // Repeated events with the same state are dropped, so the panels and the undo states change only
  // on a real switch.
  if (workAreaShown_ == shown) return;
  workAreaShown_ = shown;
  if (!shown) {
    // The pending texts are cleared along with the panels; otherwise the next Timer1 tick would
    // write the old row and column back.
    ed_.view.strStatusRow.clear();
    ed_.view.strStatusCol.clear();
    SetPanel(6, QString());
    SetPanel(7, QString());
  }
  ::ShowUndoRedoStates(ed_);
}

void frmMain::LoadLadderWindowHidden(int16_t windowState) {
  EnsureLadderWindow();
  // Only maximized (2) is taken over; every other state, minimized included, becomes 0. The window
  // is marked as not visible before ViewChanged passes the state on.
  ed_.view.ctl.WindowState = windowState == 2 ? 2 : 0;
  ed_.view.ctl.formVisible = false;
  ViewChanged(ed_);
}

void frmMain::LayOutLadderScrollBars() {
  if (ladder_) ScrollBar_init(ed_);
}

void frmMain::ShowLadderFromRow(int16_t row) {
  // The window is created if needed, so a redraw may be asked for before the ladder was ever
  // shown.
  EnsureLadderWindow();
  Show_VisualObject_InForm(ed_, row);
}

void frmMain::RedrawLadderForTransfer(int16_t row) {
  EnsureLadderWindow();
  RealShow_VisualObject_InForm(ed_, row);
}

void frmMain::ShowTransferProgress(bool visible, int16_t value) {
  // Without a ladder window there is no place for the progress, and the call does nothing.
  if (ladder_) ladder_->ShowProgress(visible, value);
}

void frmMain::SetLadderCaption(const QString& caption) {
  EnsureLadderWindow()->setWindowTitle(caption);
}

void frmMain::frm16x12_ShowBookmarkBar(bool visible) {
  lv::LadderControls& c = ed_.view.ctl;
  // Tabs and both page buttons are switched together. The state is recorded in ed_.view.ctl even
  // while there is no ladder window; only the refresh needs one.
  c.SSTab1.visible = c.cmdPageL.visible = c.cmdPageH.visible = visible;
  if (ladder_) ViewChanged(ed_);
}


void frmMain::MoveCursorToContact(int16_t cell) {
  // The leading :: calls the free function; without it the name would find this method itself.
  if (ladder_) ::MoveCursorToContact(ed_, cell);
}

QWidget* CreateMainWindow(Editor& ed) {
  auto* main = new frmMain(ed);
  // The load also shows the window, so the caller receives a window that is already visible and
  // running its timers.
  main->MDIForm_Load();
  return main;
}

