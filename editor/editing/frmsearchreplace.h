// frmSearchReplaceOld: the modeless find and replace window of the ladder
// editor, in its find layout and (after the first Replace) its replace
// layout. Its state (SearchReplaceState) lives as long as the window object,
// so the two histories survive from one opening to the next; each opening
// brings the controls back to their design state.
#pragma once

#include <QDialog>
#include <array>

#include "editor/editing/findreplace.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct Editor;

class frmSearchReplaceOld : public QDialog {
  Q_OBJECT
 public:
  explicit frmSearchReplaceOld(Editor& ed, QWidget* parent = nullptr);

  // Opens the window (Form_Load), or gives it the focus when it is open.
  void ShowWindow();

  QLabel* lblTarget;
  QComboBox* cboTarget;
  QLabel* lblReplaceBy;
  QComboBox* cboReplaceBy;
  QPushButton* cmdFindNext;
  QPushButton* cmdReplace;
  QPushButton* cmdReplaceAll;
  QPushButton* cmdCancel;
  QGroupBox* fraDir;
  std::array<QRadioButton*, 3> OptDir;
  QGroupBox* fraType;
  std::array<QRadioButton*, 3> OptType;
  QCheckBox* cbWhole;
  QCheckBox* cbCase;
  QCheckBox* cbWholeInst;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void changeEvent(QEvent* event) override;

 private:
  void Form_Load();
  void Form_Unload();
  // The labels, buttons, frames, options and title from the tables (at load
  // and on a language switch).
  void ApplyTexts();
  void SetFindLayout();
  void SetReplaceLayout();
  void SetCaption();
  void FitHeight(int twips);
  void SyncCombos();
  void cboTarget_Change();
  void cboReplaceBy_Change();
  void OptType_Click(int index);
  void cmdFindNext_Click();
  void cmdReplace_Click();
  void cmdReplaceAll_Click();
  void MoveDialogOffCursor();
  void Place(QWidget* w, int topTwips);

  Editor& ed_;
  SearchReplaceState s_;
  bool replaceLayout_ = false;
  bool loading_ = false;
  int captionVerb_ = 0;  // the title's two texts by number
  int captionType_ = 0;
};
