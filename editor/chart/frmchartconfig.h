// The chart configuration dialog (modal): the ten channels, both value
// axes, the period, grid and nickname display, four reference lines and the
// background colour of the chart in one slot.
#pragma once

#include <QDialog>
#include <array>

#include "editor/chart/chartconfig.h"

class ChartDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmChartConfig3 : public QDialog {
 public:
  frmChartConfig3(ChartDoc& chart, QWidget* parent);

  // OK, Cancel and Default.
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdDefault_Click();
  // The dialog's result: true unless OK applied an edit.
  bool blnChartConfigUnchanged = true;
  // The period the chart's time base takes after OK.
  float Period() const { return period_; }

  std::array<QPushButton*, kChartChannels> lbl_Color_MR{};
  std::array<QCheckBox*, kChartChannels> chkReg{};
  std::array<QLineEdit*, kChartChannels> tbReg{};
  std::array<QPushButton*, kChartChannels> cmdRegAxis{};
  QLineEdit *txtTempL2 = nullptr, *txtGridSizeLeft = nullptr, *txtGridNumLeft = nullptr;
  QLineEdit *txtDutyL2 = nullptr, *txtGridSizeRight = nullptr, *txtGridNumRight = nullptr;
  QComboBox* cbTimeUnit = nullptr;
  QRadioButton *obLine = nullptr, *obDot = nullptr;
  QCheckBox *chkShowGrid = nullptr, *chkShowNickname = nullptr;
  std::array<QCheckBox*, kChartRefLines> chkRefView{};
  std::array<QLineEdit*, kChartRefLines> tbSetVal{};
  std::array<QPushButton*, kChartRefLines> cmdRefLineAxis{};
  QPushButton* lbl_Color_Background = nullptr;
  QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdDefault = nullptr;

 private:
  void Build();
  void FillFromForm();
  void ReadIntoForm();
  void PaintSwatch(QPushButton* b, int32_t colour);

  ChartDoc& chart_;
  ChartConfigForm form_;
  float period_ = 0.5F;
  bool filling_ = false;
};
