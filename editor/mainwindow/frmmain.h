// frmMain: the editor's multi-document main window. Its load begins the run
// (captions by text number, settings, the link, the window's place, the
// instruction tables), its close query and unload end it; it carries every
// menu, the toolbar of 49 buttons with its edit and monitor faces, the
// status bar, the housekeeping, monitor, key and status timers and the
// request ring of PLC operations served while monitoring.
//
// It answers the roles the lower layers declare for the main window (their
// roles.h files), wiring itself into ed.roles in its constructor. Its menus,
// timers and close call the windows it owns directly.
#pragma once

#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "editor/comm/commanswers.h"
#include "editor/comm/roles.h"
#include "editor/core/roles.h"
#include "editor/core/rolewiring.h"
#include "editor/editing/editinganswers.h"
#include "editor/editing/roles.h"
#include "editor/files/roles.h"
#include "editor/instructions/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewclicks.h"
#include "editor/ladderview/viewservices.h"
#include "editor/translate/roles.h"
#include "editor/translate/translationanswers.h"
#include "editor/files/projectforward.h"
#include "editor/core/texttable.h"
#include "editor/files/recentfiles.h"
#include "editor/mainwindow/timers.h"
#include "editor/mainwindow/toolbar.h"
#include "editor/mainwindow/frmromconvert.h"
#include "editor/mainwindow/frmversionupdate.h"
#include "platform/serialport.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class frm16x12;
struct Editor;

class EntryWindows;
class ProgramPrinting;
class CrossRefWindows;
class PlcSettingsWindows;
class MemoryEditorWindows;
class MainToolWindows;
class ToolWindows;

class frmMain : public QMainWindow,
                public ProjectFilesHost,
                public MainWindowHost,
                public StatusSink,
                public DocumentWindow,
                public TransferView,
                public PortDialog,
                public LadderHost,
                public EntryDialogs,
                public UndoButtons,
                public Clipboard {
  Q_OBJECT
 public:
  // tools: the tool windows the View, Tools and Window menus and the close
  // ask; none: the program's own (MainToolWindows), which this window makes.
  explicit frmMain(Editor& ed, ToolWindows* tools = nullptr, QWidget* parent = nullptr);
  ~frmMain() override;

  // --- Life of the window ---
  void MDIForm_Load();
  // Returns the cancel value (0 lets the window close).
  int16_t MDIForm_QueryUnload(int16_t unloadMode = 0);
  void MDIForm_Unload();
  void MDIForm_Resize();

  // --- Controls ---
  QMdiArea* mdiArea = nullptr;
  QToolBar* tbToolBar = nullptr;
  QStatusBar* sbStatusBar = nullptr;
  QTimer* Timer1 = nullptr;     // housekeeping, 100 ms
  QTimer* Timer2 = nullptr;     // one-shot clearing of the status message
  QTimer* TimerKey = nullptr;   // deferred ladder key, 20 ms one-shot
  QTimer* tmMonitor = nullptr;  // one monitor step per tick
  serial::CommPort MSComm1;
  serial::CommPort* objCommPort = nullptr;

  // A menu item or menu by control name (nullptr when there is none).
  QAction* Item(const QString& name) const;
  QMenu* Menu(const QString& name) const;
  // Toolbar button 1..49 (nullptr outside).
  QAction* Button(int index) const;
  // Text of status panel 1..9.
  QString PanelText(int panel) const;

  // --- Public methods other windows call; the roles this window answers ---
  // (StatusSink, MainWindowHost, DocumentWindow, LadderHost)
  void ShowStatusBar(const QString& text) override;
  void StartStatusTimer(int interval) override;
  void ApplyModelMenus(const ModelMenus& menus) override;
  void ApplyLcidMenus(const LcidMenus& menus) override;
  void CloseMainPort() override;
  void StartKeyTimer() override;
  void ShowToolbar(bool blnMonitor);
  void StartMonitorTimer();
  void EnableUndoRedo(bool undo, bool redo);
  void ComPortClose();
  void ComPortOpen();
  // Appends an operation to the request ring; a sixth waiting request is
  // refused with a message and false.
  bool QueueCommRequest(const QString& name);
  QString DequeueCommRequest();
  void RunQueuedRequest();
  void RefitLadderView();
  void ChoosePlcModel() override;
  // The pointer over the main window: 11 while the hourglass shows (the
  // window's or the application's busy cursor), else 0.
  void SetMousePointer(int16_t pointer) override;
  int16_t MousePointer() override;
  // The interface language: texts, captions, tooltips and status texts.
  void SwitchLanguage(texts::Language language);

  // --- The ladder window (created in the multi-document area on first use) ---
  frm16x12* LadderWindow() const { return ladder_; }
  // The monitor's windows and answers (frmmain_monitor.cpp).
  class MonitorAnswers* Monitor() const;
  // The tool windows of the View, Tools and Window menus: the ones its menus
  // open, which this window owns (MainToolWindows) unless it was handed
  // others at its construction.
  ToolWindows& Tools() const { return *tools_; }
  // The program's printer and its print windows, which this window owns.
  ProgramPrinting& Printing() const { return *printing_; }

  void LoadLadderWindowHidden(int16_t windowState) override;
  void LayOutLadderScrollBars() override;
  void ShowLadderFromRow(int16_t row) override;
  void RedrawLadderForTransfer(int16_t row) override;
  void ShowTransferProgress(bool visible, int16_t value) override;
  void SetLadderCaption(const QString& caption) override;
  void frm16x12_ShowBookmarkBar(bool visible);
  void MoveCursorToContact(int16_t cell) override;

  // Communication (frmmain_comm.cpp): the menus hand a named PLC operation
  // ("Download", "RunPLC", "PlcInfo" ...) to the dispatcher (Dispatcher),
  // which makes the link usable, refuses or queues it while monitoring and
  // runs it.
  void mnuHoldAreaRead();
  void mnuHoldAreaWrite();
  void SimpHmiStart();
  void ShowPortAssignment() override;
  void FocusPortAssignment() override;
  void Winsock1_Close();
  // System > Configure Connection Type: the TCP/IP connection dialog;
  // System > COM Port Properties: the PC port dialog.
  void mnuConnectType_Click();
  void mnuSystemComPortConfig_Click();
  void ShowTcpipDialog();
  // Status panels of the link (8 lights, 9 modem light).
  void ShowCommPanel(int panel, bool visible);
  void SetCommPanelPicture(int panel, int picture);
  // The main window's socket control and the dispatcher behind Communication.
  class WinsockLink* Winsock1();
  class CommDispatcher& Dispatcher();
  // The main window's serial port as the link channel of the operations.
  class LinkPort* MainLinkPort();

  // File/Edit/Communication/System menus (frmmain_menus.cpp)
  // Registers the commands of the four menus and their popup twins.
  void ConnectMenuCommands();
  void mnuFilePackage_Click();
  void mnuFilePrinterSetup_Click();
  void mnuFilePrint_Click();
  void DeleteComponentAtCursor() override;
  void mnuEditRowInsert_Click();
  void mnuEditRowDelete_Click();
  void mnuEditFastEntry_Click();
  void mnuEditSearchReplace_Click();
  void mnuEditMDR_Click();
  void mnuBookmarkSet_Click();
  void mnuBookmarkGoto_Click();
  void mnuBookmarkDel_Click();
  void mnuBookmarkDelCmt_Click();
  void mnuShiftLeft_Click();
  void mnuShiftRight_Click();
  void mnuEditCompComment_Click();
  void mnuEditLadder_NetCmt_Click();
  // View > Instruction List: the instruction list window (not modal).
  void mnuInstList_Click();
  void mnuDelLine2_Click();
  void mnuNumSys10_Click();
  void mnuNumSys16_Click();
  void mnuCommUpload_Click();
  void mnuCommComparePC2PLCMP_Click();
  void mnuCommModemDial_Click();
  void mnuCommDownload3rd_Click();
  void mnuSystem_DataBankAccess_ReadFromPLC_Click();
  void mnuSystem_DataBankAccess_WriteToPLC_Click();
  void mnuSystemOption_Click(const QString& item);
  void mnuPlcInfo_Click();
  void mnuSystemStNoZt_Click();
  void mnuSystemStNoCP1_Click();
  void mnuSystemEditor_Click(const QString& item);
  void ReLayoutLadderView();
  // The third-area code dialog, which the ladder view opens.
  void AskThirdAreaCode() override;
  // The net-comment row test of Net Comment: no element in the output cell
  // and no element or down-link in the contact cells of the cursor row.
  bool IsCursorRowEmpty() const;

  // View, Tools and Help commands that open other windows, Compile, the
  // shortcut and version windows (frmmain_tools.cpp).
  void ConnectToolCommands();
  void mnuToolParsing_Click();
  void mnuPartialParsing_Click();
  void mnuViewSFC_Click();
  void mnuConstructSFC_Click();
  void mnuBmpEditor_Click();
  void mnuCommDataEdit_Click();
  void mnuSimpHMI_Click();
  void mnuXYChart_Click();
  void mnuHelpSupport_Click();
  void mnuHelpBugReport_Click();
  void mnuHelpUserInfo_Click();
  // The local HTML help beside the help file, shown in the program's help
  // window at an anchor ("contents", "index", "topic1012"); text 6266 when
  // there is none.
  void OpenHtmlHelp(const QString& view);
  // The help key: the help at the topic of the window that has the focus
  // (its help context; in the ladder window the cell under the cursor), or
  // at the contents when the window has none.
  void HelpKey(QWidget* focus);
  // The monitor lists laid out again, while monitoring.
  void MonitorListLayout();

 private:
  QPointer<class frmHtmlHelp> htmlHelp_;
  std::unique_ptr<MainShortcutWindows> shortcuts_;
  std::unique_ptr<VersionUpdateHost> versionHost_;

 public:

  // Ladder window mouse marking, drag and drop, popup menu (frmmain_mouse.cpp)
  // The pointer over the main window while marking: 0 default, 12 no-drop,
  // 99 custom with icon 201 (a dragged mark) or 202 (the step column).
  void SetLadderPointer(int16_t pointer, int16_t icon) override;
  int16_t LadderPointer() override;
  void SetMenuEnabled(const QString& name, bool enabled) override;
  // The edit popup mnuEdit2, or while monitoring the Num System menu with
  // blnMonitorHold set during the popup.
  void PopupLadderMenu(bool monitor) override;

 private:
  int16_t ladderPointer_ = 0;

 public:

  // Ladder editing (frmmain_editing.cpp)
  void ShowMnemonicView() override;
  void ShowCharacterTable() override;
  // The element entry dialogs, shown modally beside the cursor cell.
  bool RunContactDialog(const EntryRequest& request) override;
  bool RunCompareDialog(const EntryRequest& request) override;
  bool RunCoilDialog(const EntryRequest& request) override;
  bool RunOutputDialog(const EntryRequest& request) override;
  bool RunFunctionLineDialog(const EntryRequest& request) override;
  // Edit > Insert a Horizontal Line (and its popup twin): opens a cell at
  // the cursor.
  void mnuInsertComponent_Click();
  // Registers the editing menu commands.
  void ConnectEditingCommands();
  // Cut, Copy, Paste (Edit menu and popup), the clipboard and Tidy Net.
  void mnuCut_Click();
  void mnuCopy_Click();
  void mnuPaste_Click();
  QString ClipboardText() override;
  void SetClipboardText(const QString& text) override;
  // The undo buttons and menu items (frmmain_editing.cpp).
  void ShowUndoRedoStates(bool undoMenu, bool redoMenu, bool undoButton, bool redoButton) override;
  // The mark (marks.cpp): translation, File New and Open clear it.

  // The port was closed because the program lost the focus.
  bool blnLostFocus() const { return focus_.blnLostFocus; }

 public slots:
  void Timer1_Timer();
  void Timer2_Timer();
  void TimerKey_Timer();
  void tmMonitor_Timer();
  void sbStatusBar_PanelClick(int panel);
  void tbToolBar_ButtonClick(const QString& key);
  void tbToolBar_MouseMove(int x);

  // Menu commands.
  void mnuFileNew_Click();
  void mnuFileOpen_Click();
  void mnuFileOpenIL_Click();
  void mnuPlcTypeChange_Click();
  void mnuFileCarrowby_Click();
  void mnuFileAccess_Click(int n);  // 1..4
  void mnuFileExit_Click();
  void mnuEditModeQuick_Click();
  void mnuEditModeInsert_Click();
  void mnuCommMonitor_Click();
  void mnuCommStopMonitor_Click();
  void mnuCommPortAssign_Click();
  void mnuCommUpdateSysPgmPLC_Click();
  void mnuViewToolbar_Click();
  void mnuViewStatusBar_Click();
  void mnuViewBookMark_Click();
  void mnuWindowSplit_Click();
  void SetWindowSplitChecked(bool checked) override;
  void frm16x12_ReLayout();
  void mnuWindowCascade_Click();
  void mnuWindowTileHorizontal_Click();
  void mnuWindowTileVertical_Click();
  void mnuWindowArrangeIcons_Click();
  void mnuHelpContents_Click();
  void mnuHelpIndex_Click();
  void mnuHelpBook_Click();
  void mnuHelpAbout_Click();
  void mnuCharTable_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusBar();
  void ConnectCommands();
  void On(const char* name, std::function<void()> handler);
  // Runs the command of a menu item as its click would (also when the item
  // is hidden or disabled, as the toolbar and the status bar call them).
  void RunCommand(const QString& name);

  void ApplyCaptions(bool includeLate);
  void ApplyTooltips();
  void ApplyLanguageRules();
  void SetCaption(const char* name, const QString& caption);
  void SetPanel(int panel, const QString& text);
  void SetPanelPicture(int panel, int picture);

  void SetupLink();
  // The socket control set up for the connect type; 0, or the socket's
  // error when it could not listen or bind.
  int32_t Winsock1_Setup();
  void PlaceWindow();
  void FitWindowToLadder();
  void ShowMenuChecks();
  void ShowInsertMode();
  void ShowEntryMode();
  void ShowModemLights();
  void ShowBookmarkBar();
  void PortFocusSwitch();
  void ShowLinkSummary();
  void ApplyRecentMenu();
  void OpenFileCommand(bool blnIL);
  void UpdateWindowList();
  void TileSubWindows(bool horizontally);
  void SetToolbarVisibility(const ToolbarVisibility& visible);
  ToolbarVisibility CurrentToolbarVisibility() const;
  // The primary screen's size in pixels.
  QSize ScreenSize() const;
  // Whether the program has the keyboard focus (GetFocus not 0): the
  // application is the active one, as the window system last said.
  bool ProgramHasFocus() const;
  bool programActive_ = false;
  bool HourglassShown() const;
  frm16x12* EnsureLadderWindow();
  // The close before File New, Open and Upload of the Monitor Mode Setup
  // window.
  void CloseMonitorSetup();
  // The ladder window shown or closed by the user: without it there is no
  // work area, so Undo and Redo are off and the cursor panels empty.
  void LadderFrameShown(bool shown);

  Editor& ed_;
  // The ladder view's answers to the translation (ed.roles.ladderView).
  LadderViewServices viewServices_;
  // The double-click rules the editing asks for (ed.roles.cellDoubleClicks).
  LadderCellDoubleClicks cellClicks_;
  // The answers of the translation, the editing and the link to the roles
  // the layers below them declare.
  TranslationAnswers translation_;
  EditingAnswers editing_;
  CommAnswers link_;
  // The program's printer and the print windows.
  std::unique_ptr<ProgramPrinting> printing_;
  std::unique_ptr<CrossRefWindows> crossRef_;
  std::unique_ptr<PlcSettingsWindows> plcSettingsWindows_;
  // The memory editors' windows (ed.roles.memoryEditors).
  std::unique_ptr<MemoryEditorWindows> memoryEditors_;
  std::unique_ptr<MainToolWindows> toolWindows_;
  ToolWindows* tools_ = nullptr;
  std::unique_ptr<class TethraWindows> relayWindows_;
  // The ladder editing's windows (a child QObject of this window).
  class EditingWindows* editingWindows_ = nullptr;
  RoleInterfaces previousRoles_;
  // The entry subsystem's windows (application instruction, comment table,
  // net comment, instruction list).
  std::unique_ptr<EntryWindows> entryWindows_;
  bool loaded_ = false;
  bool unloaded_ = false;
  int32_t frameTopAtStart_ = 0;

  QHash<QString, QAction*> items_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, std::function<void()>> handlers_;
  std::array<QAction*, kToolbarButtons + 1> buttons_{};
  std::array<QLabel*, 10> panels_{};
  QList<QAction*> windowListActions_;
  QAction* mnuCharTable_ = nullptr;
  frm16x12* ladder_ = nullptr;
  QPointer<QWidget> ladderFrame_;
  bool workAreaShown_ = true;

  RecentMenu recentMenu_;
  CommRequestRing ring_;
  StatusCountdown statusCount_;
  PortFocusState focus_;
  bool blnTxLightShown_ = false;
  bool blnRxLightShown_ = false;
  int32_t intPanelClicks_ = 0;
  // Communication (frmmain_comm.cpp): the link objects, a child QObject
  // made on first use.
  class MainComm* comm_ = nullptr;
  class MainComm& Comm();
  // Monitoring (frmmain_monitor.cpp): made and wired in the constructor.
  class MainMonitor* monitor_ = nullptr;
  void CreateMonitor();
};

// The main-window factory for SubMain: creates frmMain and runs its load.
QWidget* CreateMainWindow(Editor& ed);
