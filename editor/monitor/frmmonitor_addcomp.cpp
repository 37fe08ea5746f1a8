/*
 * Builds the add-device dialog and the popup menus of the list monitor, then hands the user's
 * choice to the list window or posts it as a force. Dialog and list share the width context
 * ed_.monitor.intForceRegLen: 0 for contacts, 2 for 16-bit, 4 for 32-bit. ShowDialog reads it, the
 * check box changes it, and Unload puts it back to 2 once OK has passed the device text on. The
 * force items act on the device and address held in ed_.monitor, so both must be set before one of
 * them is triggered.
 */
#include "editor/monitor/frmmonitor_addcomp.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "editor/core/editor.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/monitor/frmmonitor_listall.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorstate.h"

namespace {

// The menu owns the new action. The constructor passes empty texts here because ApplyTexts fills
// them in afterwards.
QAction* Item(QMenu* menu, const QString& name, const QString& text) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  return a;
}

}  // namespace

// The table dereferences its actions, so this may run only once the constructor has made all three
// menus. mnuForceName is not in the table: a language switch leaves its text alone.
void frmMonitor_AddComp::ApplyTexts() {
  setWindowTitle(GetResText(kTextAddComponent));
  lblCompNum->setText(GetResText(kTextNumber) + QStringLiteral(":"));
  cmdOK->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  const struct {
    QAction* item;
    int text;
  } items[] = {{mnuAdd, kTextAddComponent}, {mnuSetValue, kTextSetValue}, {mnuDec, kTextDec},
               {mnuHex, kTextHex},          {mnuForceON, kTextForceOn},   {mnuForceOFF, kTextForceOff},
               {mnuUnForce, kTextEnable},   {mnuForcePulseON, kTextOnPulse}, {mnuAdd3, kTextAddComponent},
               {mnuArrange, kTextRearrangement}, {mnuAdd2, kTextAddComponent},
               {mnuMonRefreshFocus, kTextRefreshWhenNoFocus}};
  for (const auto& i : items) i.item->setText(GetResText(i.text));
}

void frmMonitor_AddComp::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

frmMonitor_AddComp::frmMonitor_AddComp(Editor& ed, frmMonitor_ListAll2& list)
    : QDialog(&list), ed_(ed), list_(list) {
  setObjectName(QStringLiteral("frmMonitor_AddComp"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  lblCompNum = new QLabel(this);
  tbCompNum = new QLineEdit(this);
  tbCompNum->setObjectName(QStringLiteral("tbCompNum"));
  chkBit32 = new QCheckBox(QStringLiteral("32-bit"), this);
  chkBit32->setObjectName(QStringLiteral("chkBit32"));
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  grid->addWidget(lblCompNum, 0, 0);
  grid->addWidget(tbCompNum, 0, 1);
  grid->addWidget(chkBit32, 1, 1);
  grid->addWidget(cmdOK, 2, 0);
  grid->addWidget(cmdCancel, 2, 1);
  ApplyUiFont(ed_, this);
  connect(cmdOK, &QPushButton::clicked, this, &frmMonitor_AddComp::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmMonitor_AddComp::cmdCancel_Click);
  // The clicked signal comes from the user alone, not from setChecked. With toggled, ShowDialog
  // clearing a ticked box for the contacts' context 0 would run the handler and turn the context
  // into 2.
  connect(chkBit32, &QCheckBox::clicked, this, &frmMonitor_AddComp::chkBit32_Click);

  // The menus are children of the dialog and are destroyed with it, but a QMenu is a popup window
  // of its own, so it can appear while the dialog is hidden.
  mnuEdit = new QMenu(this);
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  mnuAdd = Item(mnuEdit, QStringLiteral("mnuAdd"), QString());
  mnuSetValue = Item(mnuEdit, QStringLiteral("mnuSetValue"), QString());
  mnuEdit->addSeparator();
  mnuDec = Item(mnuEdit, QStringLiteral("mnuDec"), QString());
  mnuHex = Item(mnuEdit, QStringLiteral("mnuHex"), QString());

  mnuEdit2 = new QMenu(this);
  mnuEdit2->setObjectName(QStringLiteral("mnuEdit2"));
  mnuForceName = Item(mnuEdit2, QStringLiteral("mnuForceName"), QString());
  mnuEdit2->addSeparator();
  mnuForceON = Item(mnuEdit2, QStringLiteral("mnuForceON"), QString());
  mnuForceOFF = Item(mnuEdit2, QStringLiteral("mnuForceOFF"), QString());
  mnuUnForce = Item(mnuEdit2, QStringLiteral("mnuUnForce"), QString());
  mnuForcePulseON = Item(mnuEdit2, QStringLiteral("mnuForcePulseON"), QString());
  mnuEdit2->addSeparator();
  mnuAdd3 = Item(mnuEdit2, QStringLiteral("mnuAdd3"), QString());

  mnuView = new QMenu(this);
  mnuView->setObjectName(QStringLiteral("mnuView"));
  mnuArrange = Item(mnuView, QStringLiteral("mnuArrange"), QString());
  mnuAdd2 = Item(mnuView, QStringLiteral("mnuAdd2"), QString());
  mnuView->addSeparator();
  mnuMonRefreshFocus = Item(mnuView, QStringLiteral("mnuMonRefreshFocus"), QString());

  ApplyTexts();

  for (QAction* a : {mnuAdd, mnuAdd2, mnuAdd3}) connect(a, &QAction::triggered, this, &frmMonitor_AddComp::ShowDialog);
  connect(mnuSetValue, &QAction::triggered, &list_, &frmMonitor_ListAll2::SetValue);
  connect(mnuArrange, &QAction::triggered, &list_, &frmMonitor_ListAll2::MonitorFormLayoutList);
  connect(mnuForceON, &QAction::triggered, this, [this] { PostForce(ForceAction::On); });
  connect(mnuForceOFF, &QAction::triggered, this, [this] { PostForce(ForceAction::Off); });
  connect(mnuUnForce, &QAction::triggered, this, [this] { PostForce(ForceAction::Release); });
  connect(mnuForcePulseON, &QAction::triggered, this, [this] { PostForce(ForceAction::Pulse); });
  ed_.monitor.blnAddCompLoaded = true;
}

frmMonitor_AddComp::~frmMonitor_AddComp() { ed_.monitor.blnAddCompLoaded = false; }

void frmMonitor_AddComp::ShowDialog() {
  // Unload clears this flag although the object lives on, so each showing has to set it again.
  ed_.monitor.blnAddCompLoaded = true;
  const int16_t context = ed_.monitor.intForceRegLen;
  // Context 4 gives a ticked, enabled box, 2 an unticked, enabled one, and 0 an unticked box that
  // cannot be clicked, which keeps the context at 0 until Unload.
  chkBit32->setChecked(context == 4);
  chkBit32->setEnabled(context != 0);
  show();
  raise();
  activateWindow();
  tbCompNum->setFocus();
}

void frmMonitor_AddComp::Unload() {
  hide();
  tbCompNum->clear();
  ed_.monitor.intForceRegLen = 2;
  ed_.monitor.blnAddCompLoaded = false;
}

void frmMonitor_AddComp::chkBit32_Click() { ed_.monitor.intForceRegLen = chkBit32->isChecked() ? 4 : 2; }

void frmMonitor_AddComp::cmdOK_Click() {
  hide();
  // The list gets the text before Unload runs, because Unload clears the field and resets the
  // width context that the user chose with the box.
  list_.MonAdd(tbCompNum->text().toUpper());
  Unload();
}

void frmMonitor_AddComp::closeEvent(QCloseEvent* event) {
  Unload();
  event->accept();
}

void frmMonitor_AddComp::PostForce(ForceAction action) {
  MonitorState& m = ed_.monitor;
  // This is a copy, so it still holds the picked device after PostForceWrite, whatever that call
  // does to strForceComp.
  const QString device = m.strForceComp;
  if (action != ForceAction::Release) {
    // A true result means the device is a read-only special relay; nothing is posted then.
    if (CheckReadOnlySpecial(ed_, device, true)) return;
    PostForceWrite(ed_, action, m.intForceAddr, device);
    return;
  }
  // A release is posted for any device, a read-only one included.
  PostForceWrite(ed_, action, m.intForceAddr, QString());
  // The release was posted with an empty device name, so the picked device is put back for the
  // next force item.
  m.strForceComp = device;
}
