// The sample list of one chart slot (modeless): one row per sample with its
// time and the shown channels' values, filled from a 10 ms timer in slices
// of about 0.1 s; Select All, Copy to Clipboard and Refresh on its popup
// menu. And the colour picker of the configuration dialog: 36 swatches.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <vector>

class ChartDoc;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

class frmChartMsfg3 : public QMainWindow {
 public:
  frmChartMsfg3(ChartDoc& chart, QWidget* parent);

  void mnuEditSelectAll_Click();
  void mnuEditCopy_Click();
  void mnuRefresh_Click();
  // One slice of filling (Timer1).
  void Timer1_Timer();

  QTableWidget* MSHFlexGrid1 = nullptr;
  QLineEdit* txtIdx = nullptr;
  QTimer Timer1;

 private:
  void FillListHeader();

  ChartDoc& chart_;
  std::vector<int> channels_;
  int32_t lngNextRow_ = 0;  // next sample to fill
  QMenu* mnuEdit_ = nullptr;
};

// The 36 colours of the picker (00BBGGRR), swatch by swatch.
const std::array<int32_t, 36>& ChartPalette();

class frmChartColor2 : public QDialog {
 public:
  // colour is the swatch's colour; it changes only when a swatch is clicked.
  frmChartColor2(int32_t& colour, QWidget* parent);
  std::array<QPushButton*, 36> lbl_Palette{};

 private:
  int32_t& colour_;
};
