// The cross reference window: the list of every use of a device in the
// ladder, a child window of the main window. A click on a heading (or on
// the first list row) sorts by that column, a second click reverses it; a
// double click moves the ladder cursor to the entry's cell; the popup
// offers Find Row and Save; Esc closes the window. The window keeps its
// place in the settings and rebuilds the list when it is activated after
// the program changed. The grid is a view over the list itself: only the
// rows in sight are drawn, so a list of a hundred thousand entries opens
// and sorts without a cell object for each of its texts. A language switch
// gives the caption, the headings and the popup the new language's texts.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "editor/crossref/crossref.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTableView;
class CrossRefModel;
struct Editor;

class frmCrossRef : public QWidget {
 public:
  // In the main window's client area when mdi is given. The list is built
  // at once, as the window loads, into the given list, which the opener
  // keeps: its texts go when the window closes, its room stays for the next
  // open.
  frmCrossRef(Editor& ed, std::shared_ptr<CrossRefList> list, QMdiArea* mdi, QWidget* parent = nullptr);
  ~frmCrossRef() override;

  // Moves the ladder cursor to the cell of the current entry.
  void GotoSelectedEntry();
  // Find Row of the popup: the ladder cell, then the ladder window.
  void mnuCR_Goto_Click();
  // Save: the list as a TAB-separated text file.
  void mnuCR_Save_Click();
  // The list's printout on the program's printer, and its print preview;
  // both run through the print windows.
  void mnuCR_Print_Click();
  void mnuCR_PrintPreview_Click();
  // The print windows' commands for the cross reference printout; the
  // popup items do nothing while they are unset.
  std::function<void()> printList;
  std::function<void()> openPrintPreview;

  // A click with the grid's current row (1 = the first list row; a heading
  // click counts as row 1) and column.
  void MSFlexGrid1_Click(int row, int column);
  void MSFlexGrid1_DblClick(int row, int column);
  // Rebuilds when the program changed since the last build.
  void Form_Activate();

  const CrossRefList& List() const { return list_; }
  QMdiSubWindow* Frame() const { return sub_; }

  // Gives the ladder window the focus (creating it when needed).
  std::function<void()> focusLadder;
  // Called when the window closes.
  std::function<void()> onClosed;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A wheel turn scrolls the grid a page from lngWheelTopRow.
  void wheelEvent(QWheelEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // QEvent::LanguageChange: every text of the window in the new language.
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Form_Load();
  // sayUnsaved false: a place the settings file cannot keep goes without a
  // word (the window is being destroyed).
  void Form_Unload(bool sayUnsaved = true);
  void Rebuild();
  // The grid shows the list anew (after a build or a sort).
  void FillGrid();
  void ShowSortIndicator();
  void ApplyTexts();

  Editor& ed_;
  QMdiSubWindow* sub_ = nullptr;
  // The grid; its model answers the list's texts (entries from row 0).
  QTableView* MSFlexGrid1 = nullptr;
  CrossRefModel* model_ = nullptr;
  QMenu* mnuCR_Edit = nullptr;
  std::shared_ptr<CrossRefList> kept_;
  CrossRefList& list_;
  CrossRefSortState sort_;
  int currentRow_ = 1;
  bool sortShown_ = false;
  bool unloaded_ = false;
  QRect remembered_;  // top left width height in twips, as read at load
  QSize natural_;     // the size that shows every column and 24 rows (pixels)
};
