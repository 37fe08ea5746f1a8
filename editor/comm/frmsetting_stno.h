// The station-number dialogs: frmSetting_StNo_Zt sets the station number the
// editor puts into every request (strStNo); frmSetting_StNo_CP1 edits the
// station number of the PLC's first port (read with command 15, written
// with 16 by the menu). Both show numbers 0 to 255 in decimal and keep them
// as two hex digits. And frmPassword3rd, which takes the eight-digit code of
// the third-area download.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Editor;

// The two station dialogs share their controls and their check.
class StationDialog : public QDialog {
  Q_OBJECT
 public:
  QComboBox* cboStNo;
  QLabel* lblStNo;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 public slots:
  virtual void cmdOK_Click() = 0;
  void cmdCancel_Click();

 protected:
  StationDialog(Editor& ed, QWidget* parent, const char* name, const QString& designCaption);
  // The chosen number as two hex digits; false after text 6129.
  bool ChosenStation(QString& hex);
  void Fill(int captionText, int labelText, const QString& selectedHex);
  Editor& ed_;
};

class frmSetting_StNo_Zt : public StationDialog {
  Q_OBJECT
 public:
  explicit frmSetting_StNo_Zt(Editor& ed, QWidget* parent = nullptr);
  void cmdOK_Click() override;
};

class frmSetting_StNo_CP1 : public StationDialog {
  Q_OBJECT
 public:
  explicit frmSetting_StNo_CP1(Editor& ed, QWidget* parent = nullptr);
  void cmdOK_Click() override;

  QCheckBox* chkUpdate;
  // Closed with OK (strCP1StNoNew is then set).
  bool blnCP1DlgOK = false;
};

class frmPassword3rd : public QDialog {
  Q_OBJECT
 public:
  // run starts the third-area download once the code was taken.
  frmPassword3rd(Editor& ed, std::function<void()> run, QWidget* parent = nullptr);
  QLineEdit* Text1;

  // Key code 13 with exactly eight digits takes the code.
  void Text1_KeyDown(int keyCode, int shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Editor& ed_;
  std::function<void()> run_;
};

// The station number of the PLC's first port, as the System menu runs it:
// run("") makes the link usable, command 15 to station "00" reads the
// number, the dialog (modal) edits it and command 16 writes it. The new
// number is kept only when the PLC took it.
void SetupCP1Station(Editor& ed, QWidget* parent, const std::function<void(const QString&)>& run);
