// The used resource list window: a filter row (per class a check box and a
// range box, Enter confirms) over the list of used numbers; the popup's
// Save writes the list as a TAB-separated text file; Esc closes it. The
// filters belong to the caller and outlive the window.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "editor/crossref/resourcelist.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTableWidget;
struct Editor;

class frmPrintInfo : public QWidget {
 public:
  frmPrintInfo(Editor& ed, ResourceListFilters& filters, QMdiArea* mdi, QWidget* parent = nullptr);
  ~frmPrintInfo() override;

  void Check_Click(int index);
  void Text_KeyPress(int index);  // Enter in a range box
  void mnuRL_Save_Click();
  void Form_Activate();

  QMdiSubWindow* Frame() const { return sub_; }

  std::function<void()> onClosed;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A wheel turn scrolls the grid a page from lngWheelTopRow.
  void wheelEvent(QWheelEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The title and the pop-up menu from the tables (at load and on a language
  // switch).
  void ApplyTexts();
  void Rebuild();
  void ScrollToClass(int index);
  void FillGrid();
  // sayUnsaved false: a place the settings file cannot keep goes without a
  // word (the window is being destroyed).
  void Form_Unload(bool sayUnsaved = true);

  Editor& ed_;
  ResourceListFilters& filters_;
  QMdiSubWindow* sub_ = nullptr;
  QTableWidget* MSFlexGrid1 = nullptr;
  QMenu* mnuRL_Edit = nullptr;
  QAction* mnuRL_Save = nullptr;
  std::array<QCheckBox*, kResClasses> Check{};
  std::array<QLineEdit*, kResClasses> Text{};
  ResourceList list_;
  bool building_ = false;
  bool unloaded_ = false;
  QRect remembered_;
};
