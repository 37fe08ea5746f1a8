// "Component Information Input": the device comment table. One row per
// device number of the chosen class with its nickname, comment and (X, Y)
// wiring text, the numbers the program uses or that were joined by hand
// coloured, the others hidden while "Using" is ticked. Cells are edited in
// place; cut, copy, paste and a text export work on blocks of cells. OK
// writes the edits back into the device tables; Cancel, Esc and the close
// box drop them (asking first when something was changed).
#pragma once

#include <QDialog>

#include "editor/entry/commenttable.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
struct Editor;

class frmEntry_Comment_Comp2 : public QDialog {
  Q_OBJECT
 public:
  explicit frmEntry_Comment_Comp2(Editor& ed, QWidget* parent = nullptr);
  ~frmEntry_Comment_Comp2() override;

  QLabel* lblCompNum;
  QComboBox* cbCompNum;
  QCheckBox* cbUsing;
  QPushButton* cbOK;
  QPushButton* cbCancel;
  QTableWidget* MSFlexGrid1;
  QLineEdit* tbEdit;
  QMenu* mnuEdit;
  QAction* mnuCut;
  QAction* mnuCopy;
  QAction* mnuPaste;
  QAction* mnuSelectAll;
  QAction* mnuFileSaveAs;

 public slots:
  void ShowCompClass(const QString& choice);
  void cbOK_Click();
  void cbCancel_Click();
  void cbUsing_Click();
  void MSFlexGrid1_DblClick();
  void CopyCompSelection(bool cut);
  void PasteCells();
  void SelectAll();
  void FileSaveAs();
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A wheel turn scrolls the grid a page from lngWheelTopRow.
  void wheelEvent(QWheelEvent* e) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Form_Load();
  // The title, labels, buttons, menu and headings from the tables (at load
  // and on a language switch); the wiring heading while its class is shown.
  void ApplyTexts();
  void ApplyHeadings();
  void OpenEditor(int row, int column, const QString* typed);
  void HideEditor(bool store);
  void tbEdit_Enter();
  void StoreGridRow(int row);
  void SetCell(int row, int column, const QString& text);
  QString Cell(int row, int column) const;
  bool AskToQuit();
  void Unload();

  Editor& ed_;
  CommentWork work_;
  bool blnTableChanged_ = false;
  bool wiringShown_ = false;  // the shown class has wiring information
  bool typed_ = false;
  QString shownChoice_;  // the class choice the grid lists
  int editRow_ = -1;
  int editCol_ = -1;
  int letterWidth_ = 0;  // the letter width of the grid's font (twips)
  bool closing_ = false;
  bool unloaded_ = false;
};
