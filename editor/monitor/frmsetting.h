// The force dialog frmSetting_Contact and the set-value dialog
// frmSetting_Register: small modeless dialogs opened while monitoring,
// refreshed in place when shown again while loaded, unloaded by OK, Cancel,
// closing them and the monitor stop. Their OK posts a write for the next
// monitor step (the 8-bit group write of the set-value dialog forces its
// eight bits at once).
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Editor;

// What both dialogs share: placement in twips, the loaded flag, unload.
class SettingDialog : public QDialog {
  Q_OBJECT
 public:
  // Refreshes a loaded dialog from the monitor globals, or shows it (its
  // load places and refreshes it); then gives it the focus.
  void Show2();
  // Show2, then places the dialog beside a ladder cell: its bottom inside
  // the ladder pane's inner height (twips), not above 0.
  void ShowNear(float left, float top, float paneHeightTwips);
  int32_t WidthTwips() const { return width() * 15; }
  // Unloads the dialog (it deletes itself).
  void Unload();
  virtual void Refresh() = 0;

 protected:
  SettingDialog(Editor& ed, QWidget* mainWindow, bool& loadedFlag);
  ~SettingDialog() override;
  void MoveTwips(float left, float top);
  void Place();
  void closeEvent(QCloseEvent* event) override;
  Editor& ed_;
  QWidget* main_;
  bool& loaded_;
  bool shown_ = false;
};

class frmSetting_Contact : public SettingDialog {
  Q_OBJECT
 public:
  frmSetting_Contact(Editor& ed, QWidget* mainWindow);
  void Refresh() override;

  QLabel* Label1;
  QLabel* lbl_CTN;
  QLabel* Label2;
  std::array<QRadioButton*, 4> optForce{};
  QPushButton* cbOk;
  QPushButton* cbCancel;

 public slots:
  void cbOk_Click();
  void cbCancel_Click() { Unload(); }
};

class frmSetting_Register : public SettingDialog {
  Q_OBJECT
 public:
  frmSetting_Register(Editor& ed, QWidget* mainWindow);
  void Refresh() override;

  QLabel* Label1;
  QLabel* lbl_CTN;
  QLabel* Label2;
  QLineEdit* txtSettingValue;
  std::array<QRadioButton*, 4> optNumSys{};
  QPushButton* cbOk;
  QPushButton* cbCancel;

 public slots:
  void cbOk_Click();
  void cbCancel_Click() { Unload(); }
  void txtSettingValue_Change();
  void optNumSys_Click(int index);

 private:
  int ChosenForm() const;
};
