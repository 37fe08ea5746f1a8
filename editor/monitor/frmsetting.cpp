/*
 * Two small modeless dialogs, one that forces a contact and one that writes a register value, over
 * a shared base that handles showing, placing and closing. Show2 is the way in: the derived
 * Refresh fills the dialog from ed_.monitor, and the OK handlers pass the choice to ForceDialogOk
 * or SetValueOk, then close through Unload. Each dialog reports whether it is open through its own
 * flag in ed.monitor, and the register dialog also keeps blnRealMode there in step with the chosen
 * form. Positions are computed in twips and turned into pixels only when the window is moved.
 */
#include "editor/monitor/frmsetting.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/settingdialogs.h"

// --- SettingDialog ---

// A dialog window of its own over the main window: no floating tool window,
// which would pass the keys of the main window's menus on to it.
SettingDialog::SettingDialog(Editor& ed, QWidget* mainWindow, bool& loadedFlag)
    : QDialog(mainWindow), ed_(ed), main_(mainWindow), loaded_(loadedFlag) {
  // The dialog frees itself once closed, so a pointer kept to it must not be used after Unload.
  setAttribute(Qt::WA_DeleteOnClose, true);
  setModal(false);
  loaded_ = true;
  ApplyUiFont(ed_, this);
}

// Covers a dialog destroyed without being closed, for example together with its parent. The flag
// must outlive the dialog because it is written here.
SettingDialog::~SettingDialog() { loaded_ = false; }

// Clears the flag at once, since Qt defers the deletion after a close and the destructor runs
// later.
void SettingDialog::closeEvent(QCloseEvent* event) {
  loaded_ = false;
  QDialog::closeEvent(event);
}

void SettingDialog::Unload() {
  loaded_ = false;
  close();
}

// Takes twips relative to the main window's client area, at 15 twips to a pixel, with fractions
// cut off: left 300 and top 150 give the point (20, 10), which is then mapped to the screen.
void SettingDialog::MoveTwips(float left, float top) {
  const QPoint at(static_cast<int>(left / 15), static_cast<int>(top / 15));
  move(main_ ? main_->mapToGlobal(at) : at);
}

// adjustSize comes first because the placement is worked out from the final width. A width of 400
// pixels is passed on as 6000 twips. With no main window, the dialog's own width stands in for the
// client width.
void SettingDialog::Place() {
  adjustSize();
  float left = 0, top = 0;
  const float client = main_ ? float(main_->width()) * 15 : float(width()) * 15;
  PlaceAtLoad(ed_, float(width()) * 15, client, left, top);
  MoveTwips(left, top);
}

// Only the first call places the window; later calls refresh the contents and leave it where the
// user moved it. The first Refresh runs before show, so the window appears already filled.
void SettingDialog::Show2() {
  if (shown_) {
    Refresh();
  } else {
    shown_ = true;
    Place();
    Refresh();
    show();
  }
  raise();
  activateWindow();
}

// Show2 must run first: on a first showing its Place settles the height used here, and its default
// position would otherwise override this one.
void SettingDialog::ShowNear(float left, float top, float paneHeightTwips) {
  Show2();
  PlaceNear(ed_, float(height()) * 15, paneHeightTwips, left, top);
  MoveTwips(left, top);
  activateWindow();
}

// --- frmSetting_Contact ---

frmSetting_Contact::frmSetting_Contact(Editor& ed, QWidget* mainWindow)
    : SettingDialog(ed, mainWindow, ed.monitor.blnSetContactLoaded) {
  setObjectName(QStringLiteral("frmSetting_Contact"));
  setWindowTitle(GetResText(kTextContactForceHandling));
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(GetResText(kTextNumber), this);
  lbl_CTN = new QLabel(this);
  lbl_CTN->setObjectName(QStringLiteral("lbl_CTN"));
  Label2 = new QLabel(GetResText(kTextSettingValue), this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(lbl_CTN, 0, 1);
  grid->addWidget(Label2, 1, 0);
  auto* group = new QButtonGroup(this);
  // The order is fixed: the index of a button is the option number that Refresh preselects and
  // cbOk_Click passes on.
  constexpr int kForceTexts[] = {kTextForceOn, kTextForceOff, kTextEnable, kTextOnPulse};
  for (int i = 0; i < 4; ++i) {
    optForce[size_t(i)] = new QRadioButton(GetResText(kForceTexts[i]), this);
    optForce[size_t(i)]->setObjectName(QStringLiteral("optForce%1").arg(i));
    group->addButton(optForce[size_t(i)], i);
    grid->addWidget(optForce[size_t(i)], 1 + i, 1);
  }
  cbOk = new QPushButton(GetResText(kTextOk), this);
  cbOk->setObjectName(QStringLiteral("cbOk"));
  cbOk->setDefault(true);
  cbCancel = new QPushButton(GetResText(kTextCancel), this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  grid->addWidget(cbOk, 5, 0);
  grid->addWidget(cbCancel, 5, 1);
  connect(cbOk, &QPushButton::clicked, this, &frmSetting_Contact::cbOk_Click);
  connect(cbCancel, &QPushButton::clicked, this, &frmSetting_Contact::cbCancel_Click);
  // Esc arrives here. Closing a visible QDialog also rejects it, so the cancel handler runs after
  // an OK as well and must stay harmless then.
  connect(this, &QDialog::rejected, this, &frmSetting_Contact::cbCancel_Click);
}

void frmSetting_Contact::Refresh() {
  lbl_CTN->setText(ed_.monitor.strForceComp);
  ForceDialogRefresh(ed_);
  optForce[size_t(ForcePreselectedOption(ed_))]->setChecked(true);
}

void frmSetting_Contact::cbOk_Click() {
  // Enable is the fallback if no button is checked.
  int option = 2;
  for (int i = 0; i < 4; ++i)
    if (optForce[size_t(i)]->isChecked()) option = i;
  ForceDialogOk(ed_, option);
  Unload();
}

// --- frmSetting_Register ---

frmSetting_Register::frmSetting_Register(Editor& ed, QWidget* mainWindow)
    : SettingDialog(ed, mainWindow, ed.monitor.blnSetRegisterLoaded) {
  setObjectName(QStringLiteral("frmSetting_Register"));
  setWindowTitle(GetResText(kTextCurrentValueSettingRegister));
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(GetResText(kTextNumber), this);
  lbl_CTN = new QLabel(this);
  lbl_CTN->setObjectName(QStringLiteral("lbl_CTN"));
  Label2 = new QLabel(GetResText(kTextSettingValue), this);
  txtSettingValue = new QLineEdit(this);
  txtSettingValue->setObjectName(QStringLiteral("txtSettingValue"));
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(lbl_CTN, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(txtSettingValue, 1, 1);
  static const int kTexts[4] = {8097, 8098, 8647, 8648};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    // The button index is cast straight to ValueForm, so the order here must match that enum; 2
    // and 3 are the real forms.
    optNumSys[size_t(i)] = new QRadioButton(GetResText(kTexts[i]), this);
    optNumSys[size_t(i)]->setObjectName(QStringLiteral("optNumSys%1").arg(i));
    group->addButton(optNumSys[size_t(i)], i);
    grid->addWidget(optNumSys[size_t(i)], 2 + i, 1);
  }
  cbOk = new QPushButton(GetResText(kTextOk), this);
  cbOk->setObjectName(QStringLiteral("cbOk"));
  cbOk->setDefault(true);
  cbCancel = new QPushButton(GetResText(kTextCancel), this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  grid->addWidget(cbOk, 6, 0);
  grid->addWidget(cbCancel, 6, 1);
  connect(cbOk, &QPushButton::clicked, this, &frmSetting_Register::cbOk_Click);
  connect(cbCancel, &QPushButton::clicked, this, &frmSetting_Register::cbCancel_Click);
  connect(this, &QDialog::rejected, this, &frmSetting_Register::cbCancel_Click);
  connect(txtSettingValue, &QLineEdit::textEdited, this, &frmSetting_Register::txtSettingValue_Change);
  connect(group, &QButtonGroup::idClicked, this, &frmSetting_Register::optNumSys_Click);

  // The real forms only for a double word of a model with floating-point
  // instructions; the initial form from intNumSys.
  const bool real = RealFormsOffered(ed_);
  optNumSys[2]->setVisible(real);
  optNumSys[3]->setVisible(real);
  const int form = static_cast<int>(InitialValueForm(ed_.monitor.intForceRegLen, ed_.monitor.intNumSys));
  optNumSys[size_t(form)]->setChecked(true);
  // setChecked does not emit idClicked, so the handler is called directly to set blnRealMode.
  optNumSys_Click(form);
}

int frmSetting_Register::ChosenForm() const {
  for (int i = 0; i < 4; ++i)
    if (optNumSys[size_t(i)]->isChecked()) return i;
  return 0;
}

void frmSetting_Register::Refresh() {
  lbl_CTN->setText(ed_.monitor.strForceRegComp);
  SetValueAddress(ed_);
  // The real forms follow the register shown (a loaded dialog may be
  // refreshed for a register of another width); a hidden form chosen falls
  // back to Dec.
  const bool real = RealFormsOffered(ed_);
  optNumSys[2]->setVisible(real);
  optNumSys[3]->setVisible(real);
  if (!real && (optNumSys[2]->isChecked() || optNumSys[3]->isChecked())) {
    optNumSys[0]->setChecked(true);
    optNumSys_Click(0);
  } else if (optNumSys[2]->isChecked()) {
    // The flag is shared editor state, so it is set again for a real form that is still chosen.
    ed_.monitor.blnRealMode = true;
  }
  // A write still pending keeps its turn: the next one queues behind it.
}

void frmSetting_Register::optNumSys_Click(int index) {
  ed_.monitor.blnRealMode = (index == 2 || index == 3);
}

// Runs on the user's typing only, as textEdited is not emitted for text set by code.
void frmSetting_Register::txtSettingValue_Change() {
  // A refused entry is shown red.
  const bool refused = !SetValueCheck(ed_, txtSettingValue->text(), static_cast<ValueForm>(ChosenForm()));
  txtSettingValue->setStyleSheet(refused ? QStringLiteral("color: red") : QString());
}

// StayOpen keeps the dialog and the typed text, marked red, for another try; every other result
// closes it.
void frmSetting_Register::cbOk_Click() {
  const SetValueResult r = SetValueOk(ed_, txtSettingValue->text(), static_cast<ValueForm>(ChosenForm()),
                                      ed_.comm.ops.objCommPort, ed_.link.strStNo);
  if (r == SetValueResult::StayOpen) {
    txtSettingValue->setStyleSheet(QStringLiteral("color: red"));
    return;
  }
  Unload();
}
