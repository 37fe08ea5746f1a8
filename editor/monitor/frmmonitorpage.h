// The monitor page window: tabs of watched devices over one grid of 50 rows
// (two groups of Number, Nickname and Value), its own polling of the PLC,
// device entry, display types, value writes, forces, PLC run and stop, the
// row and tab clipboards, and the ".MP" file.
#pragma once

#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "editor/monitor/monitorpage.h"

struct Editor;
class CommDispatcher;
class QAction;
class QComboBox;
class QLabel;
class PageTabStrip;
class QTableWidget;

// An in-place editor over a grid cell or a tab: Esc hides it and drops what
// was typed; Enter commits; losing the focus commits only when a key other
// than Esc was typed.
class InPlaceEdit : public QLineEdit {
 public:
  explicit InPlaceEdit(QWidget* parent);
  std::function<bool(const QString&)> onCommit;  // true: the editor may close
  std::function<void()> onCancel;                // after Esc
  std::function<void()> onEscape;                // Esc, before the editor hides
  bool edited = false;
  void Open(const QRect& at, const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

class frmMonitorPage : public QMainWindow {
 public:
  frmMonitorPage(Editor& ed, CommDispatcher& dispatcher, QWidget* parent);
  ~frmMonitorPage() override;

  // The close question: cancel 2 keeps the window; polling stops anyway.
  void QueryUnload(int16_t& cancel);

  // Commands (menus and toolbar).
  void MonitorStart();
  void MonitorStop();
  void PlcRun();
  void PlcStop();
  void EnableAll();
  void DisableAll();
  void OpenPages();
  void SavePages();
  void TabCut();
  void TabCopy();
  void TabInsert();
  void TabRename();
  void RowCut();
  void RowCopy();
  void RowPaste();
  void CutAll();
  void SetRowNumberSystem(const QString& format, const QString& size);
  void ForceSelectedRows(ForceAction action);
  // One tick of the polling timer (Timer1).
  void Timer1_Timer();
  // The end of the polling: menus back, force marks cleared, the page shown.
  void EndPolling();
  // The end of the five-second pause (Timer3).
  void Timer3_Timer();
  // The device picker: an entry chosen (clicked, or Enter), the pre-selection
  // of the next entry, and its placing over the current Number cell.
  void Combo1_Click(int index);
  void Timer2_Timer();
  void PlaceDeviceCombo();
  void ShowPage(int tab);
  // The deferred layout after a resize (Timer4): the grid and the tab strip
  // fill the window.
  void Timer4_Timer();
  // The room below the grid that the tab strip takes, in twips.
  int GridBottomTwips() const;
  // The height of one grid row with its line, in twips.
  int RowPitchTwips() const;

  QAction* Action(const QString& name) const { return actions_.value(name); }
  MonitorPages& Pages() { return pages_; }

  PageTabStrip* SSTab1 = nullptr;
  QTableWidget* MSFlexGrid1 = nullptr;
  QLabel* txtStatus = nullptr;
  InPlaceEdit* tbTabName = nullptr;
  InPlaceEdit* tbCompVal = nullptr;
  InPlaceEdit* txtCompNum = nullptr;
  // The device picker over a Number cell: the devices in use or assigned by
  // hand, each with its nickname.
  QComboBox* Combo1 = nullptr;
  QTimer Timer1;
  // Pre-selects the next list entry after a device was chosen (one-shot).
  QTimer Timer2;
  QTimer Timer3;
  QTimer Timer4;
  // The lamp pictures of bit rows: 0 for a bit that is on, 1 for off.
  std::array<QPixmap, 2> ImageList1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void BuildMenus();
  // The title, grid headings, status and menus from the tables (at load and
  // on a language switch).
  void ApplyTexts();
  void InitGrid();
  void SizeWindowAtLoad();
  void PlaceControls();
  // Fits the window to whole grid rows and the tab strip to its rows.
  void Form_Resize();
  void UpdateTabsPerRow();
  void CloseFromEditor(InPlaceEdit* editor);
  // The grid's right-click popups: the Number System menu over a Value
  // column, the Edit menu over the others.
  void GridPopupMenu(const QPoint& at);
  void GridCellMoved(int row, int col);
  QAction* AddAction(QMenu* menu, const QString& name, std::function<void()> run);
  void SetEnabled(const QString& name, bool on);
  int CurrentPageRow() const;
  void SelectedPageRows(int& first, int& last) const;
  void PaintRowCells(int gridRow, int base, int pageRow);
  void UpdateNumSysMenu();
  void GridClicked();
  void GridDoubleClicked(int row, int col);
  void ShowDeviceTextBox(const QString& first);
  bool CommitDeviceEntry(const QString& text);
  bool CommitValueEdit(const QString& text);
  bool CommitTabName(const QString& text);
  void NextDeviceCell();
  QRect CellRect(int row, int col, int span = 1) const;
  int AskSavePages();
  bool OpenFile2();
  void SaveFile2();
  void TabChanged(int tab);
  void EndPauseNow();
  void SetAllCoils(bool disable);
  void CopyRows(bool cut);
  // Keeps the polling tick out while a command of the window itself is on
  // the link (a transaction lets window events run while it waits).
  struct LinkUse {
    explicit LinkUse(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~LinkUse() { flag_ = was_; }
    bool& flag_;
    bool was_;
  };

  Editor& ed_;
  CommDispatcher& disp_;
  MonitorPages pages_;
  QString strMonPageFile_;
  QMap<QString, QAction*> actions_;
  std::vector<std::pair<QMenu*, int>> menuTexts_;  // each menu and its title's number
  bool blnPagePolling_ = false;
  bool blnTimer1Busy_ = false;
  bool blnGridFilling_ = false;
  typMonPage udtPageClip_;
  bool blnPageClip_ = false;
  QList<typMonPageRow> udtRowClip_;
  bool blnRowClip_ = false;
  int intEditRow_ = 1;
  int intEditCol_ = 0;
  int intRenameTab_ = 0;
  int intComboIndex_ = 0;
  bool blnComboSync_ = false;
  bool blnLoading_ = false;
  bool blnResizing_ = false;
  int intCharWidth_ = 120;  // twips
  int intGridBottom_ = 0;   // twips
};
