// The link table's list window: the table of the link instruction (LINK or
// MBUS) read from the file registers into a grid, rows added, inserted,
// edited (in the row dialog), deleted and moved, and on OK the table written
// back into the file registers with its four settings.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/memory/commtable.h"
#include "editor/memory/frmcommdataedit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct Editor;

class frmCommDataList : public QDialog {
  Q_OBJECT
 public:
  explicit frmCommDataList(Editor& ed, QWidget* parent = nullptr);

  QComboBox* cbInst = nullptr;  // "MBUS" (149), "LINK" (89)
  QLabel* lblInst = nullptr;
  QLabel* lblStartAddr = nullptr;
  QLineEdit* txtStartAddr = nullptr;
  QLabel* lblLen = nullptr;
  QLabel* txtLen = nullptr;  // the table length in words
  QTableWidget* MSFlexGrid1 = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdInsert = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdMoveUp = nullptr;
  QPushButton* cmdMoveDown = nullptr;
  QPushButton* cmdView = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdAdd_Click();
  void cmdInsert_Click();
  void cmdEdit_Click();
  void cmdDelete_Click();
  void cmdMoveUp_Click();
  void cmdMoveDown_Click();
  void cmdView_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A language switch: every text of the window from the new tables.
  void changeEvent(QEvent* event) override;

 private:
  struct ButtonText {
    QPushButton* frmCommDataList::*button;
    const char* name;
    int text;
    void (frmCommDataList::*run)();
  };
  static const ButtonText kButtons[];
  void InstChanged();
  bool CheckStartField();
  bool ConfirmDiscardCommTable();
  void MarkCommTableModified();
  void ShowRows(int current);
  void ShowLength();
  void UpdateAddInsertButtons();
  bool RunRowDialog();
  int CurrentRow() const;

  Editor& ed_;
  CommRowBuffer buffer_;
  std::vector<CommRow> rows_;
  int16_t intCommTabInstEdit_ = kCommInstMbus;
  int intCommTabStartEdit_ = 1000;
  int intCommTabLenEdit_ = 0;
  bool blnCommTabModified_ = false;
  bool closing_ = false;
};
