// The data-bank editor window: one page of the data bank at a time in a
// 16-bit grid (one cell per word) and a 32-bit grid (one cell per word pair),
// the working range and the current page, in-place editing, display formats,
// block copy and paste with undo, clearing, the PLC transfers of the working
// range and the data-bank files.
//
// Grid cell at row r (1..7) and column c stands for page position
// q = width x (c - 1) + 10 x (r - 1) (width 1 or 2 words); positions 0..63
// are the page, the rest of row 7 belongs to no word. Table row r - 1 and
// column c - 1 show the cell; the headings stand for the fixed row and
// column.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>
#include "editor/memory/guardedclose.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollBar;
class QTableWidget;
class QTimer;
struct Editor;

// What the window asks of the main window: the PLC operations on the
// working range and on one page.
struct DataBankTransfers {
  std::function<void()> readFromPlc;
  std::function<void()> writeToPlc;
  std::function<void(int16_t page)> writeOnePage;
};

class frmDataBank2 : public GuardedCloseDialog {
  Q_OBJECT
 public:
  frmDataBank2(Editor& ed, DataBankTransfers transfers, QWidget* parent = nullptr);
  ~frmDataBank2() override;

  // --- Controls ---
  QMenuBar* menuBar = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;  // the Edit menu, also the grids' popup menu
  QTableWidget* MSFlexGrid1 = nullptr;
  QTableWidget* MSFlexGrid2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* textWorkingRange = nullptr;
  QLineEdit* textWorkingPage = nullptr;
  QLabel* lblWorkingRange = nullptr;
  QLabel* lblWorkingPage = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QTimer* Timer1 = nullptr;
  // A menu item by control name ("mnuOpen" ... "mnuClearPage").
  QAction* Item(const QString& name) const;

  // --- Public methods ---
  void ShowCell16(int32_t n, bool blnUndo);
  void ShowCell32(int32_t n, bool blnUndo);
  void MyVScroll2_Change(int32_t wParam);
  void ShowDataBankPage(int32_t p);
  bool ApplyWorkingRange();
  bool ApplyWorkingPage();

  // --- Commands (the menu items run them) ---
  // Opens the edit box of the active grid's current cell; false for a cell
  // that belongs to no word.
  bool OpenEditBox(int grid);
  bool CommitEdit16();
  bool CommitEdit32();
  void SetCellFormat(uint8_t format);
  void CopyGridBlock();
  void PasteGridBlock();
  void UndoGridEdit();
  void ClearAll();
  void ClearCurrentPage();
  void ReadFromPlc();
  void WriteToPlc();
  void CurrentPageWriteToPlc();
  bool OpenFile_DataBank();
  // False when the chosen file could not be written (the message was shown).
  bool FileSave();
  void OpenCommand();
  void SaveCommand();
  // Makes grid 1 or 2 the active grid.
  void SetActiveGrid(int grid);
  // The close request: true when the window may close.
  bool QueryClose() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A wheel turn scrolls as the scroll bar's wheel handling does.
  void wheelEvent(QWheelEvent* e) override;
  void changeEvent(QEvent* event) override;

 private:
  struct UndoGroup {
    int16_t width;
    int32_t first;
    int32_t last;
  };
  struct UndoEntry {
    int32_t word;
    int32_t value;
    uint8_t format;
  };

  void BuildControls();
  void BuildMenus();
  // The title, labels and menus from the tables (at load and on a language
  // switch).
  void ApplyTexts();
  void Load();
  void SetRangeBounds();
  void FocusActiveGrid();
  QTableWidget* Grid(int grid) const;
  QLineEdit* Box(int grid) const;
  void SetBusy(bool busy);
  void SaveGridUndo(int16_t width, int c0, int c1, int32_t r0, int32_t r1);
  void GoToWordCell(int32_t word);
  void EditBoxKey(int grid, int key);
  void EditBoxFocusLost(int grid);
  bool CommitEdit(int grid);
  void ShowRealTip();
  void PopupMenu(int grid, const QPoint& global);
  bool CellSelection(int grid, int& c0, int& c1, int32_t& r0, int32_t& r1) const;
  void PageBoxEnter();
  void RangeBoxEnter();

  Editor& ed_;
  DataBankTransfers transfers_;
  int16_t page_ = 0;
  int activeGrid_ = 1;
  bool modified_ = false;
  bool rangePending_ = false;
  bool pagePending_ = false;
  bool editPending_ = false;
  bool loading_ = false;
  bool busy_ = false;
  int editRow_ = 0;
  int editCol_ = 0;
  std::array<int16_t, 71> copyValues_{};
  std::array<uint8_t, 71> copyFormats_{};
  int copyGrid_ = 0;
  std::vector<UndoGroup> undoGroups_;
  std::vector<UndoEntry> undoEntries_;
};
