// frmMDR: the multiple components replacement window (modeless): the row
// range, the nickname handling, Low, High and Target for each device class,
// and the warning that flashes four times when the window opens.
#pragma once

#include <QDialog>
#include <array>

#include "editor/editing/mdr.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
struct Editor;

class frmMDR : public QDialog {
  Q_OBJECT
 public:
  explicit frmMDR(Editor& ed, QWidget* parent = nullptr);

  QGroupBox* Frame2;
  std::array<QRadioButton*, 2> optRangeAssign;
  std::array<QLineEdit*, 2> Text2;
  QGroupBox* Frame1;
  std::array<QRadioButton*, 3> optHandleCNN;
  std::array<QLineEdit*, 3 * kMdrClasses> Text1;
  std::array<QCheckBox*, kMdrClasses> chkDevice;
  QLabel* Label6;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QTimer* Timer1;
  // One tick of the warning's flash timer (every 500 ms).
  void Timer1_Timer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The title, frames, options, labels and buttons from the tables (at load
  // and on a language switch).
  void ApplyTexts();
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
  std::array<QLabel*, 3> columnLabels_{};
  void optRangeAssign_Click(int index);
  void cmdOk_Click();

  Editor& ed_;
  MdrState state_;
  bool flashOn_ = false;
  int flashes_ = 0;
};
