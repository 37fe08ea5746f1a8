// The system-program upgrade window: the user picks an image file (.BIN),
// the window reads it into ed.plcSettings.bytSysPgm and checks it against
// the connected PLC (signature, model, version band). OK, after a last
// confirmation that names both models and versions, clears
// ed.comm.ops.blnSysPgmCancel and the upgrade operation sends the image.
// The production variant sends the image itself from its OK.
//
// A click sequence on two labels arms the conversion mode, in which OK
// writes a scrambled copy of the image to a new file instead. The scramble
// is a fixed one-byte XOR: it hides nothing from anyone who looks.
#pragma once

#include <QDialog>
#include <functional>

#include "editor/plcsettings/sysprogimage.h"

class QLabel;
class QPushButton;
struct Editor;

class frmUgPlcSysPgm : public QDialog {
 public:
  // send, when given, makes the production variant: OK sends the image
  // through it.
  explicit frmUgPlcSysPgm(Editor& ed, QWidget* parent = nullptr, std::function<void()> send = {});

  QLabel* Label1;
  QLabel* lblInputFileName;
  QPushButton* cbFindFile;
  QPushButton* cbOK;
  QPushButton* cbCancel;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* lblType_File;
  QLabel* lblVer_File;
  QLabel* lblType_PLC;
  QLabel* lblVer_PLC;

  SysPgmArming arming;

  void cbFindFile_Click();
  // Reads and checks an image file, as Browse does once a file is chosen.
  void ReadImage(const QString& path);
  void cbOK_Click();
  void cbCancel_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The checks of the image against the PLC; true when OK may be enabled.
  bool CheckImage();
  Editor& ed_;
  std::function<void()> send_;
  QString chosenPath_;
  bool imageChecked_ = false;
};
