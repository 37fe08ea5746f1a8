// The I/O test panel window (Tools > I/O simulation): the inputs X as keys
// with lamps and the outputs Y as lamps, the Simulate and Stop buttons with
// their 200 ms cycle, PLC Run and Stop, the point menus, the Default Input
// menu, the count menus, the nickname switch, the panel file, and the force
// dialog of a NonForce input. What it sends and computes lives in
// editor/chart/iopanel*.h and iobfile.h.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "editor/chart/iopanel.h"
#include "editor/chart/iopanellayout.h"

struct Editor;
class HmiPointFrame;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextEdit;
class QTimer;

// The force dialog of a NonForce input: Force ON, Force OFF, Enable (the
// force released) and ON Pulse.
class frmSetting_ContactHMI : public QDialog {
  Q_OBJECT
 public:
  // device: the input's text (X17); onOffStatusNow "On" preselects Force ON,
  // anything else Force OFF.
  frmSetting_ContactHMI(Editor& ed, const QString& device, const QString& onOffStatusNow, float mainInnerWidth,
                        QWidget* parent);
  std::array<QRadioButton*, 4> optForce{};
  QPushButton* cbOk = nullptr;
  QPushButton* cbCancel = nullptr;
  QLabel* lbl_CTN = nullptr;
  void cbOk_Click();
  void cbCancel_Click();
  // The force action OK posted (None after Cancel).
  ForceAction posted = ForceAction::None;

 private:
  Editor& ed_;
  QString device_;
};

class frmSimpHMI : public QMainWindow {
  Q_OBJECT
 public:
  frmSimpHMI(Editor& ed, iopanel::PanelHost* host, QWidget* parent);
  ~frmSimpHMI() override;

  // --- Run cycle ---
  void cmdSim_Click();
  void cmdDisconnect_Click();
  void cmdPlcRun_Click();
  void cmdPlcStop_Click();
  // One tick of Timer1 (the window itself calls it every 200 ms while the
  // panel runs); appActive: a window of the program has the focus.
  void Timer1_Timer(bool appActive);

  // --- Layout ---
  void LayoutX(int16_t& count);
  void LayoutY(int16_t& count);
  void ResetPointDisplay();
  void RedrawChangedPoints(bool all);
  void chkNickname_Click();
  void VScroll1_Change(int value);
  void HScroll1_Change(int value);

  // --- Point actions ---
  void InputMouseDown(int p, Qt::MouseButton button);
  void InputMouseUp(int p);
  void InputClick(int p);
  void InputDblClick(int p);
  void OutputClick(int p);
  void OutputMouseDown(int p, Qt::MouseButton button);
  // The input-mode entries (0 NonForce .. 4 Push B) on the selected input.
  void SetInputMode(int32_t mode);
  void mnuHmiEnableCoilY1_Click();
  void mnuDefaultInput_Click(int32_t mode);

  // --- Panel file ---
  void mnuFileOpen_Click();
  void mnuFileSave_Click();

  // A menu item or a menu of the window by its name.
  QAction* Item(const QString& name) const;
  QMenu* Menu(const QString& name) const;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(class QCloseEvent* e) override;
  void resizeEvent(class QResizeEvent* e) override;
  void keyPressEvent(class QKeyEvent* e) override;
  void mousePressEvent(class QMouseEvent* e) override;

 private:
  void BuildMenus();
  // The title, menus, buttons, frame captions and note from the tables (at
  // load and on a language switch).
  void ApplyTexts();
  void BuildControls();
  void Form_Load();
  bool Form_QueryUnload();
  // sayUnsaved false: a place the settings file cannot keep goes without a
  // word (the window is being destroyed).
  void Form_Unload(bool sayUnsaved = true);
  void AskForcesLeft();
  void StoppedLook();
  void ShowInputLamp(int p);
  void ShowInputKey(int p);
  void ShowInputForceMark(int p);
  void ShowOutputForceMark(int p);
  void ShowOutputLampImage(int p);
  void DrawInputLabels(int p);
  void DrawOutputLabels(int p);
  void SelectInputPoint(int p);
  void SelectOutputPoint(int p);
  void FitWindowToFrames();
  void ArrangeScrollBars();
  QSize InnerSize() const;
  iopanel::WindowMetrics Metrics() const;
  int MainInnerWidth() const;
  int MainInnerHeight() const;
  void PlaceButtonRow(int top);
  void ReadIobFile(const QString& path);
  bool ChooseIobFile(bool save, QString& path);
  void Popup(QMenu* menu, const QPoint& globalPos);
  void HideNote();
  void UpdateDefaultInputChecks(int32_t mode);

  Editor& ed_;
  iopanel::PanelHost* host_;
  iopanel::PanelState s_;
  bool blnShowNickname_ = false;
  bool blnSetupChanged_ = false;
  bool blnLoading_ = false;
  int16_t intSelInput_ = 0;
  int16_t intSelOutput_ = 0;
  int32_t lngDefaultInput_ = 0;
  double sngTwipsPerPixelX_ = 15;
  iopanel::SavedPlace saved_;
  QString iobFileName_;  // the file dialog's name, kept while the window lives

  QWidget* client_ = nullptr;
  QPushButton* cmdSim_ = nullptr;
  QPushButton* cmdDisconnect_ = nullptr;
  QPushButton* cmdPlcRun_ = nullptr;
  QPushButton* cmdPlcStop_ = nullptr;
  QCheckBox* chkNickname_ = nullptr;
  HmiPointFrame* fraInput_ = nullptr;
  HmiPointFrame* fraOutput_ = nullptr;
  QScrollBar* hscroll_ = nullptr;
  QScrollBar* vscroll_ = nullptr;
  QPushButton* cmdVH_ = nullptr;
  QTextEdit* txtNote_ = nullptr;
  QTimer* Timer1_ = nullptr;
  QTimer* Timer2_ = nullptr;
  QMenu* mnuHmiInputMode_ = nullptr;
  QMenu* mnuHmiForceOutput_ = nullptr;
  iopanel::PointGrid gridX_, gridY_;
};
