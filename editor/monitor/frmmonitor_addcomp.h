// frmMonitor_AddComp: the list monitor's small modeless add-device dialog
// (a device text and the "32-bit" box) and the owner of the list monitor's
// three popup menus: mnuEdit (add, set value), mnuEdit2 (the force menu of
// the device picked in a bit frame) and mnuView (rearrange, add). The list
// window creates it at its first use; it stays hidden between popups.
#pragma once

#include <QDialog>

#include "protocol/commcommand.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class frmMonitor_ListAll2;
struct Editor;

class frmMonitor_AddComp : public QDialog {
  Q_OBJECT
 public:
  frmMonitor_AddComp(Editor& ed, frmMonitor_ListAll2& list);
  ~frmMonitor_AddComp() override;

  // Shows the dialog: "32-bit" ticked in the 32-bit width context, enabled
  // unless the context is the contacts'.
  void ShowDialog();
  // Hides the dialog; the width context goes back to 16-bit.
  void Unload();

  QLabel* lblCompNum;
  QLineEdit* tbCompNum;
  QCheckBox* chkBit32;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  QMenu* mnuEdit;
  QMenu* mnuEdit2;
  QMenu* mnuView;
  QAction* mnuAdd;
  QAction* mnuSetValue;
  QAction* mnuDec;
  QAction* mnuHex;
  QAction* mnuForceName;
  QAction* mnuForceON;
  QAction* mnuForceOFF;
  QAction* mnuUnForce;
  QAction* mnuForcePulseON;
  QAction* mnuAdd3;
  QAction* mnuArrange;
  QAction* mnuAdd2;
  QAction* mnuMonRefreshFocus;

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click() { Unload(); }
  void chkBit32_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The title, label, buttons and the list's pop-up menus from the tables
  // (at load and on a language switch).
  void ApplyTexts();
  // Posts a force of the picked device (on, off and pulse refuse a read-only
  // special relay with its message; a release reaches any device).
  void PostForce(ForceAction action);
  Editor& ed_;
  frmMonitor_ListAll2& list_;
};
