// Pellower, Dunmark's main window: the tree of the open project's channels
// and stations, the grid that lists the children of the selected node, the
// menus and toolbar of the project commands, the status bar and the 100 ms
// timer that shows the values, and the tray icon that keeps the server
// running while the window is hidden. Its Load is the program's start-up,
// its Unload (reached only through Exit) the orderly shutdown.
#pragma once

#include <QMainWindow>
#include <QSystemTrayIcon>
#include <array>
#include <memory>

#include "ddeprogram/ddebinding.h"
#include "ddeprogram/ddeproject.h"
#include "ddeprogram/startup.h"

class QAction;
class QIcon;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace dunmark {

// A rectangle given in twips, in pixels.
QRect TwipsRect(int left, int top, int width, int height);
// The pictures of the window's image list ("Open", "Channel", "Station",
// "Connect", "Disconnect", "Item", "Program"), drawn from their
// descriptions.
QIcon Picture(const QString& key);

// The record dialogs (project, channel, station, item) the commands open
// modally; the dialogs read blnEditMode and the current indexes. The window
// opens its own (PellowerDialogs, recorddialogs.h).
class RecordDialogs {
 public:
  virtual ~RecordDialogs() = default;
  virtual void ShowProjectDialog() = 0;
  virtual void ShowChannelDialog() = 0;
  virtual void ShowStationDialog() = 0;
  virtual void ShowItemDialog() = 0;
};

class Pellower : public QMainWindow, public StationImages {
  Q_OBJECT

 public:
  // Runs the Load: creates the PLC access object (programDir holds the
  // registration tool and the component), starts the DDE service, reads the
  // settings and, when asked to, opens the last project and connects it.
  Pellower(Module1& m, const QString& programDir, QWidget* parent = nullptr);
  ~Pellower() override;

  Module1& M() { return m_; }
  DdeBinding& Binding() { return binding_; }

  // Tree and grid.
  void AddRoot(const QString& strR, const QString& strK);
  void AddChild(const QString& strP, const QString& strC, const QString& strK, const QString& strImage);
  void RemoveNode(const QString& key);
  void ShowChannel();
  void ShowStation();
  void ShowItem();
  void BuildTree();
  void ConfigMenu();
  void SetStationImage(const QString& key, const QString& image) override;
  QTreeWidgetItem* Node(const QString& key) const;
  void NodeClick(QTreeWidgetItem* node);
  void GridClick(int row);
  void GridDblClick(int row);

  // Menu commands.
  void mnuFileOpen_Click();
  void mnuFileSave_Click();
  void mnuFileSaveAs_Click();
  void mnuFileClose_Click();
  void mnuProjectEdit_Click();
  void mnuChannelAdd_Click();
  void mnuChannelDel_Click();
  void mnuChannelEdit_Click();
  void mnuStationAdd_Click();
  void mnuStationDel_Click();
  void mnuStationEdit_Click();
  void mnuConnect_Click();
  void mnuDisconnect_Click();
  void mnuItemAdd_Click();
  void mnuItemDel_Click();
  void mnuItemEdit_Click();
  void mnuAutoOpenFile_Click();
  void mnuAbout_Click();
  // Tray menu: show the window again; end the program in order.
  void mnuShellOpen_Click();
  void mnuShellExit_Click();
  // A mouse message of the tray icon.
  void TrayActivated(QSystemTrayIcon::ActivationReason reason);
  // The end of the session (shut-down, log-off): the program ends at once,
  // without the Unload.
  void SessionEnds();
  // The periodic refresh of status text and values.
  void Timer1_Timer();

  // Controls, named as the program names them.
  QMenu* mnuFile = nullptr;
  QAction* mnuFileOpen = nullptr;
  QAction* mnuFileSave = nullptr;
  QAction* mnuFileSaveAs = nullptr;
  QAction* mnuFileClose = nullptr;
  QAction* mnuExit = nullptr;
  QMenu* mnuProject = nullptr;
  QAction* mnuProjectEdit = nullptr;
  QAction* mnuChannelAdd = nullptr;
  QAction* mnuChannelDel = nullptr;
  QAction* mnuChannelEdit = nullptr;
  QAction* mnuStationAdd = nullptr;
  QAction* mnuStationDel = nullptr;
  QAction* mnuStationEdit = nullptr;
  QAction* mnuConnect = nullptr;
  QAction* mnuDisconnect = nullptr;
  QAction* mnuItemAdd = nullptr;
  QAction* mnuItemDel = nullptr;
  QAction* mnuItemEdit = nullptr;
  QMenu* mnuOptional = nullptr;
  QAction* mnuAutoOpenFile = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* mnuAbout = nullptr;
  QMenu* mnuShell = nullptr;
  QAction* mnuShellOpen = nullptr;
  QAction* mnuShellExit = nullptr;
  QToolBar* Toolbar1 = nullptr;
  std::array<QAction*, 11> Buttons{};  // by position 1..10; separators stay null
  QTreeWidget* TreeView1 = nullptr;
  QLineEdit* textTopic = nullptr;
  QTableWidget* MSFlexGrid1 = nullptr;
  QLabel* StatusPanel1 = nullptr;
  QTimer* Timer1 = nullptr;
  QSystemTrayIcon* TrayIcon = nullptr;

  // Form variables.
  int intCharWidth = 0;
  ColumnWidths widths;
  std::array<QString, 8> strFormatName;
  std::array<QString, 4> strPriorityName;
  std::array<QString, 3> strStationState;
  bool blnNotice = true;
  int intStatusTicks = 0;
  // Set once Exit or the end of the session has ended the program.
  bool Ended() const { return ended_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load(const QString& programDir);
  void Form_Unload();
  // A settings write that failed (saved false) is said with its reason.
  void SayUnsaved(bool saved, const QString& why);
  void BuildMenus();
  void BuildToolbar();
  void BuildViews();
  void PlaceTree();
  void InitGrid();
  void StoreColWidths();
  void FillGrid(const QList<int>& headers, const int* widthsTwips, const QList<QStringList>& rows);
  void SortGrid();
  QString FormatName(char code) const;
  QString PriorityName(char code) const;
  void TrayIconAdd();
  void TrayIconRemove();
  void SetProjectCommands(bool open);
  void DeleteItemRecord();
  void ToolbarButtonClick(const QString& key);
  int GridWidthTwips() const;

  Module1& m_;
  DdeBinding binding_;
  PlcAccess access_;
  std::unique_ptr<RecordDialogs> ownDialogs_;
  RecordDialogs* dialogs_ = nullptr;
  bool ended_ = false;
};

}  // namespace dunmark
