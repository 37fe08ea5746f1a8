// The file-register editor: the number of units of 500 file registers the
// project uses, and the registers with their display formats, shown twice
// over the working copy: a 16-bit grid (one cell per register) above a
// 32-bit grid (one cell per register pair), both covering the same
// registers row by row. In-place editing, formats, cell insertion and
// deletion, block copy and paste, the clipboard and a text export work on
// the working copy; OK hands it back to the project, Cancel drops it.
//
// Both grids keep the layout of the original grids: table row 0 is the
// heading row ("16-bit" / "32-bit" and the column offsets) and table column 0
// holds the row labels ("D1000"). Cell (r, c) with r, c >= 1 stands for
// register 1000 + C (r - 1) + (c - 1) in the 16-bit grid and for the pair
// whose low word is 1000 + C (r - 1) + 2 (c - 1) in the 32-bit grid, C being
// 10 columns, or 8 in the eight-column view.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

#include "editor/memory/fileregplan.h"
#include "editor/memory/guardedclose.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;
struct Editor;

class frmFileReg3 : public GuardedCloseDialog {
  Q_OBJECT
 public:
  explicit frmFileReg3(Editor& ed, QWidget* parent = nullptr);
  ~frmFileReg3() override;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* cboUnitNum = nullptr;
  QCheckBox* chkCol8 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QTableWidget* MSFlexGrid1 = nullptr;  // 16-bit cells
  QTableWidget* MSFlexGrid2 = nullptr;  // 32-bit cells
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QTimer* Timer1 = nullptr;
  QMenu* mnuEdit = nullptr;
  // A popup-menu item by control name ("mnuCopy" ... "mnuFileSaveAs").
  QAction* Item(const QString& name) const;

  // --- Public methods ---
  void SetFR16(int n, const QString& text);
  void SetFR32(int n, const QString& text);

  // --- Commands (the popup menu runs them on the active grid) ---
  void SetActiveGrid(int grid);
  bool OpenEditBox(int grid);
  void SetCellKind(char kind);
  void InsertCell();
  void DeleteCell();
  void CopyFrBlock();
  void PasteFrBlock();
  void CopyToClipboard();
  void PasteFromClipboard();
  void SaveAs();
  void cmdOK_Click();
  void cmdCancel_Click();
  // Shows the popup menu of a grid as the right button does.
  void PrepareMenu(int grid);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A wheel turn scrolls the grid a page from lngWheelTopRow.
  void wheelEvent(QWheelEvent* e) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  // The title, labels, buttons and menu from the tables (at load and on a
  // language switch).
  void ApplyTexts();
  void UnitChanged();
  void Col8Changed();
  void FillFrGrids();
  void BlankGrids();
  void RefreshFrCells(int n);
  QTableWidget* Grid(int grid) const;
  QLineEdit* Box(int grid) const;
  int LastColumn(int grid) const { return grid == 2 ? cols32_ : cols16_; }
  int LastReg() const { return FrLastRegOfUnits(wc_.units); }
  // The register (16-bit grid) or pair (32-bit grid) of a cell; -1 for a
  // cell outside the units or a fixed cell.
  int CellReg(int grid, int row, int col) const;
  bool Selection(int grid, int& r0, int& c0, int& r1, int& c1) const;
  void EditBoxKey(int grid, int key);
  void EditBoxFocusLost(int grid);
  bool CommitEdit(int grid, bool enter);
  void MoveOn(int grid);
  void ShowFrRealTip();
  void SetBusy(bool busy);
  bool QueryClose() override;

  Editor& ed_;
  FrWorkingCopy wc_;
  int cols16_ = 10;
  int cols32_ = 5;
  int activeGrid_ = 1;
  int copyOrigin_ = 0;  // 0 none, 1 or 2 the grid of the last Copy
  int editRow_ = 0;
  int editCol_ = 0;
  bool editPending_ = false;
  bool loading_ = false;
  bool syncingScroll_ = false;
  int rows_ = 1;  // row count of the 16-bit grid after the last fill
  std::vector<QStringList> copyBuffer_;  // the copied texts by buffer row and grid column
};
