// The resource usage map window: a lamp grid for the chosen device class,
// the class choice, order and overlay boxes, a typed range to join or
// remove, OK and Cancel. The same window serves as the main window's child
// (View > Resource Usage Status) and, modal, for the monitor entry dialog
// and the undo of a manual-assignment group; each use keeps its own state.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "editor/crossref/usagemap.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QScrollBar;
struct Editor;

// The lamps, row labels and column headers, painted from the view model.
class LampGridWidget : public QWidget {
 public:
  explicit LampGridWidget(QWidget* parent) : QWidget(parent) {}
  LampGridView view;
  int lampsPerRow = 10;
  int rowsShown = 26;
  std::function<void(int)> clicked;  // lamp index
  // The lamp under a point of the widget, or -1.
  int LampAt(QPoint p) const;
  // Where lamp k is drawn (in its row of the grid, at its column).
  QRect LampCell(int k) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
};

class frmResourceUsing : public QDialog {
 public:
  // In the main window's client area when mdi is given, else a top-level
  // window for exec(). The class shown first is resClass.
  frmResourceUsing(Editor& ed, UsageMapState& state, int resClass, QMdiArea* mdi, QWidget* parent = nullptr);
  ~frmResourceUsing() override;

  void optDevice_Click(int cls);
  void lbl_Lamp_Click(int k);
  void cbManualJoin_Click();
  void cbManualRemove_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void MyVScroll2_Change(int32_t wParam);
  void Form_Activate();

  // The outcome for the caller: OK committed a change.
  bool Committed() const { return committed_; }
  QMdiSubWindow* Frame() const { return sub_; }

  QCheckBox* chkOrder07 = nullptr;
  QCheckBox* chkMS8 = nullptr;
  QCheckBox* chkShowColor_Sub = nullptr;
  std::array<QRadioButton*, kUsageClasses> optDevice{};
  QLineEdit* txtNumFrom = nullptr;
  QLineEdit* txtNumTo = nullptr;
  QPushButton* cbManualJoin = nullptr;
  QPushButton* cbManualRemove = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  std::function<void()> onClosed;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override { cmdCancel_Click(); }
  bool eventFilter(QObject* watched, QEvent* e) override;
  // A wheel turn scrolls as the scroll bar's wheel handling does.
  void wheelEvent(QWheelEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Repaint();
  // Widens the right-hand column, and the window with it, to its widest
  // caption in the interface language.
  void FitRightColumn();
  // The captions, legends and buttons from the tables (at load and on a
  // language switch); the sub-size legends as the class shown wants them.
  void ApplyTexts();
  void ApplySubSizeTexts(int cls);
  void Close();
  // sayUnsaved false: a place the settings file cannot keep goes without a
  // word (the window is being destroyed).
  void Form_Unload(bool sayUnsaved = true);

  Editor& ed_;
  UsageMapState& s_;
  QMdiSubWindow* sub_ = nullptr;
  LampGridWidget* lamps_ = nullptr;
  QScrollBar* vsb = nullptr;
  QLabel* lblCompType = nullptr;
  QLabel* Label6 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLabel* lblUsed = nullptr;
  QLabel* lblAssigned = nullptr;
  QLabel* lblSU = nullptr;
  QLabel* lblSM = nullptr;
  QLabel* lblSU_Lmp = nullptr;
  QLabel* lblSM_Lmp = nullptr;
  bool committed_ = false;
  bool unloaded_ = false;
  bool ignoreScroll_ = false;
  QPoint placeTwips_;
};
