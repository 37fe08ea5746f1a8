// The hold-area editor window: the latched devices of the current model in
// one grid (number, nickname, value, 32-bit marker, comment) whose value
// column edits the PLC image in place; class and used-only views, number
// systems, copy and paste inside the grid and through the clipboard, undo,
// the PLC read and write of the hold ranges and the hold-area files.
//
// Grid rows: table row i is the device row i + 1 (row 0 is the header);
// the copy range and the undo steps count rows that way.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>
#include "editor/memory/guardedclose.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTableWidget;
struct Editor;

// What the window asks of the main window: the PLC operations on the hold
// ranges of the current model.
struct HoldAreaTransfers {
  std::function<void()> readFromPlc;
  std::function<void()> writeToPlc;
};

class frmHoldArea : public GuardedCloseDialog {
  Q_OBJECT
 public:
  frmHoldArea(Editor& ed, HoldAreaTransfers transfers, QWidget* parent = nullptr);
  ~frmHoldArea() override;

  // --- Controls ---
  QMenuBar* menuBar = nullptr;
  QMenu* mnuEdit = nullptr;  // the Edit menu, also the grid's popup menu
  QMenu* mnuView = nullptr;
  QTableWidget* MSFlexGrid1 = nullptr;
  QLineEdit* Text1 = nullptr;
  // A menu item by control name ("mnuOpen" ... "mnuShowD").
  QAction* Item(const QString& name) const;

  // --- State ---
  // Device rows of the grid (the header row not counted).
  int DeviceRows() const;

  // --- Grid building ---
  void HoldAreaRefresh();
  void HoldAreaFillAll();
  // The View menu's class commands (1 M .. 5 D; 0 all types).
  void ShowClass(int showType);
  void HoldAreaCheckShowMenu();
  void HoldAreaSetNumSys(int code);

  // --- Undo store ---
  void MSFG_Init(int intClass);
  void MSFG_StoreUndo(const QString& strCmd, int intStartCol, int intStartRow, int intStopCol, int intStopRow);
  void MSFG_Undo(bool& blnUndo);
  void MSFG_Erase();

  // --- Editing commands ---
  // Opens the edit box on the current cell when it is in the value column.
  bool OpenEditBox();
  void CopyRange();
  void HoldAreaPaste();
  void ClipboardCopy();
  void ClipboardPaste();
  // Sets the Edit menu's items for the current cell, as the popup does.
  void PreparePopup();

  // --- Transfers and files ---
  void ReadFromPlc();
  void WriteToPlc();
  bool OpenFile2();
  void SaveFile2();
  void OpenCommand();

  // The close request: false while a transfer or a paste runs.
  bool QueryClose() override;
  // The value box goes with the window.
  void BeforeClose() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A wheel turn scrolls the grid a page from lngWheelTopRow.
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct UndoStep {
    QString cmd;
    int startCol, startRow, stopCol, stopRow;
  };
  // An undo value with the device and the 32-bit marker of its row when it
  // was recorded, so that an undo after a rebuild of the grid still goes to
  // the device it came from.
  struct UndoValue {
    int32_t value;
    QString device;
    QString marker;
  };

  void BuildControls();
  void BuildMenus();
  // The title, menus and grid headings from the tables (at load and on a
  // language switch).
  void ApplyTexts();
  void Load();
  void FillRows(int showType);
  void SetBusy(bool busy);
  void HideEditBox();
  void EditBoxEnter();
  void EditBoxFocusLost();
  // Stores a value text for a device row and writes its normal form into
  // the value cell; false when the text was rejected.
  bool StoreRow(int row, QString& text);
  QString CellText(int row, int col) const;
  void SetCellText(int row, int col, const QString& text);
  // The target rows (device rows, from 1): the current row and the
  // selection's other end, smaller first; false without a current row.
  bool TargetRows(int& t0, int& t1) const;
  void FitCommentColumn();

  Editor& ed_;
  HoldAreaTransfers transfers_;
  bool busy_ = false;
  bool placing_ = false;
  int editRow_ = 0;  // the cell being edited (device row, column)
  int editCol_ = 0;
  int charWidth_ = 8;
  int intMsfgClass_ = 0;
  std::vector<UndoStep> steps_;
  std::vector<UndoValue> values_;
};
