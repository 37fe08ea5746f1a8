/*
 * Builds the sample window and passes its buttons and Enter keys on to the PLC access component.
 * The constructor creates the widgets, connects their signals and ends with Form_Load, which takes
 * over the starting values and creates the component. From then on the signals keep port, station
 * and operand names in members, and the handlers work from those. Connect yields the station
 * handle that Read and Write pass along, and a handle of 0 means that no station is held. Without
 * the component plc_ stays null and the handlers return at once.
 */
#include "sample/dllquillet.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/com/comobject.h"
#include "platform/messagebox.h"
#include "platform/numtexts.h"
#include "platform/ui/qtdialogs.h"
#include "platform/vb.h"
#include "plcaccess/halvard.h"

namespace {

// The parent owns the new widget and deletes it, so the pointers kept in the form are never
// deleted by hand.
QLineEdit* Box(QWidget* parent, const char* name, const char* text) {
  auto* box = new QLineEdit(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The numeric value of a text as the form reads it (the leading number;
// 0 without one), rounded to the nearest integer, a half to the even one.
double NumberOf(const QString& text) { return std::nearbyint(vb::Val(text)); }

}  // namespace

// Form_Load has to stay the last call, because it reads the widgets made here and may switch them
// off again.
DllQuillet::DllQuillet(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DllQuillet"));
  setWindowTitle(QStringLiteral("DLL Quillet"));
  cbComPort = new QComboBox(this);
  cbComPort->setObjectName(QStringLiteral("cbComPort"));
  txtStationNum = Box(this, "txtStationNum", "0");
  cmdConnect = Button(this, "cmdConnect", "Connect");
  cmdDisconnect = Button(this, "cmdDisconnect", "Disconnect");
  Frame1 = new QGroupBox(QStringLiteral("PLC"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  // Disabling a group box disables its children too, so this one flag blocks reading and writing
  // until Connect is pressed.
  Frame1->setEnabled(false);
  txtContact = Box(Frame1, "txtContact", "Y0");
  txtContactWrite = Box(Frame1, "txtContactWrite", "1");
  txtContactWrite->setToolTip(QStringLiteral("Enter for Write"));
  txtContactRead = Box(Frame1, "txtContactRead", "0");
  txtContactRead->setReadOnly(true);
  cmdContactRead = Button(Frame1, "cmdContactRead", "Read");
  txtReg = Box(Frame1, "txtReg", "D7000");
  txtRegWrite = Box(Frame1, "txtRegWrite", "1234");
  txtRegWrite->setToolTip(QStringLiteral("Enter for Write"));
  txtRegRead = Box(Frame1, "txtRegRead", "0");
  txtRegRead->setReadOnly(true);
  cmdRegRead = Button(Frame1, "cmdRegRead", "Read");

  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("COM Port:"), this), 0, 0);
  top->addWidget(cbComPort, 0, 1);
  top->addWidget(cmdConnect, 0, 2);
  top->addWidget(new QLabel(QStringLiteral("Station Number:"), this), 1, 0);
  top->addWidget(txtStationNum, 1, 1);
  top->addWidget(cmdDisconnect, 1, 2);
  auto* g = new QGridLayout(Frame1);
  g->addWidget(new QLabel(QStringLiteral("Contact:"), Frame1), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Register:"), Frame1), 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Name:"), Frame1), 1, 0);
  g->addWidget(txtContact, 1, 1);
  g->addWidget(txtReg, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Write"), Frame1), 2, 0);
  g->addWidget(txtContactWrite, 2, 1);
  g->addWidget(txtRegWrite, 2, 2);
  g->addWidget(new QLabel(QStringLiteral("Read"), Frame1), 3, 0);
  g->addWidget(txtContactRead, 3, 1);
  g->addWidget(txtRegRead, 3, 2);
  g->addWidget(cmdContactRead, 4, 1);
  g->addWidget(cmdRegRead, 4, 2);
  auto* v = new QVBoxLayout(this);
  v->addLayout(top);
  v->addWidget(Frame1);
  resize(273, 200);  // 4095 x 3000 twips

  // The activated signal comes from a choice by the user, not from setCurrentIndex. The text
  // behind the three letters is read as a number: "COM 5" leaves " 5" and gives 5.
  connect(cbComPort, qOverload<int>(&QComboBox::activated), this,
          [this] { intPort = static_cast<int16_t>(NumberOf(cbComPort->currentText().mid(3))); });
  // Runs on every change of the text, so the member follows the typing: "3A" gives 3, an emptied
  // box 0.
  connect(txtStationNum, &QLineEdit::textChanged, this,
          [this](const QString& text) { intStationNo = static_cast<int16_t>(NumberOf(text)); });
  // The member gets the upper-case name, while the box keeps what was typed.
  connect(txtContact, &QLineEdit::textChanged, this, [this](const QString& text) { strContact = text.toUpper(); });
  connect(txtReg, &QLineEdit::textChanged, this, [this](const QString& text) { strReg = text.toUpper(); });
  connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnect_Click(); });
  connect(cmdDisconnect, &QPushButton::clicked, this, [this] { cmdDisconnect_Click(); });
  connect(cmdContactRead, &QPushButton::clicked, this, [this] { cmdContactRead_Click(); });
  connect(cmdRegRead, &QPushButton::clicked, this, [this] { cmdRegRead_Click(); });
  // Enter in a write box is what starts a write; there is no button for it.
  connect(txtContactWrite, &QLineEdit::returnPressed, this, [this] { txtContactWrite_Enter(); });
  connect(txtRegWrite, &QLineEdit::returnPressed, this, [this] { txtRegWrite_Enter(); });
  Form_Load();
}

DllQuillet::~DllQuillet() {
  // Unload: the object is released.
  plc_ = nullptr;
  // plc_ was obtained from this object and does not own it, so it is cleared before the object is
  // let go.
  objPlcCB.reset();
}

void DllQuillet::Form_Load() {
  // The items must keep exactly three characters before the number, since the port is cut out with
  // mid(3).
  for (int n = 1; n <= 16; ++n) cbComPort->addItem(QStringLiteral("COM ") + QString::number(n));
  cbComPort->setCurrentIndex(0);
  // Neither setting the index nor the texts given at creation reach the signal handlers, so the
  // members are filled here once by hand.
  intPort = static_cast<int16_t>(NumberOf(cbComPort->currentText().mid(3)));
  intStationNo = static_cast<int16_t>(NumberOf(txtStationNum->text()));
  strReg = txtReg->text().toUpper();
  strContact = txtContact->text().toUpper();
  QString error;
  objPlcCB = com::CreateObject(QString::fromLatin1(halvard::kProgId), &error);
  // The cast relies on kIid naming the _commPlcCB interface, as QueryInterface returns an untyped
  // pointer.
  if (objPlcCB) plc_ = static_cast<_commPlcCB*>(objPlcCB->QueryInterface(QString::fromLatin1(halvard::kIid)));
  // Covers both failures, no object at all and an object without the interface. If no error text
  // was delivered, the general sentence is shown.
  if (!plc_) {
    // Without the component nothing here can work: the controls that use
    // it stay off.
    objPlcCB.reset();
    cmdConnect->setEnabled(false);
    cmdDisconnect->setEnabled(false);
    Frame1->setEnabled(false);
    msgbox::Show(error.isEmpty() ? QStringLiteral("The PLC access component is not available.") : error,
                 msgbox::Exclamation, windowTitle());
  }
}

void DllQuillet::cmdConnect_Click() {
  if (!plc_) return;
  lngStationHandle = plc_->Connect(intPort, intStationNo);
  // Enabled also after a failed connect: the component has said why.
  Frame1->setEnabled(true);
}

void DllQuillet::cmdDisconnect_Click() {
  if (!plc_) return;
  plc_->Disconnect(lngStationHandle);
  // Cleared so that closing the window afterwards does not disconnect the same handle a second
  // time.
  lngStationHandle = 0;
  Frame1->setEnabled(false);
}

// Works in two steps: GetAddr turns the operand name into address and length, then GetItem fetches
// the value with them. The box changes only if GetItem reports success, so after a failed read it
// still shows the previous value.
void DllQuillet::Read(const QString& name, QLineEdit* box, bool contact) {
  if (!plc_) return;
  int32_t addr = 0;
  int16_t len = 0;
  plc_->GetAddr(name, addr, len, contact);
  int32_t value = 0;
  if (plc_->GetItem(lngStationHandle, addr, len, value, contact, true)) box->setText(QString::number(value));
}

// Resolves the name as Read does, then sends the number in the box. Text without a leading number
// counts as 0 and is written as 0.
void DllQuillet::Write(const QString& name, QLineEdit* box, bool contact) {
  if (!plc_) return;
  int32_t addr = 0;
  int16_t len = 0;
  plc_->GetAddr(name, addr, len, contact);
  // Kept as a double until the range is checked, because converting an out-of-range double to
  // int32_t is undefined in C++. The rounding comes first: 2147483647.4 becomes 2147483647 and
  // passes, 2147483648 is refused.
  const double v = NumberOf(box->text());
  // A value beyond a long integer is refused rather than wrapped.
  if (v < -2147483648.0 || v > 2147483647.0) {
    msgbox::Show(QStringLiteral("Overflow"), msgbox::Exclamation, windowTitle());
    return;
  }
  plc_->SetItem(lngStationHandle, addr, len, static_cast<int32_t>(v), contact);
}

void DllQuillet::cmdContactRead_Click() { Read(strContact, txtContactRead, true); }

void DllQuillet::cmdRegRead_Click() { Read(strReg, txtRegRead, false); }

void DllQuillet::txtContactWrite_Enter() { Write(strContact, txtContactWrite, true); }

void DllQuillet::txtRegWrite_Enter() { Write(strReg, txtRegWrite, false); }

// Gives the station back when the window is closed while connected. Closing only hides the window,
// so it can be connected again afterwards, and the zeroed handle keeps a second close from
// disconnecting twice.
void DllQuillet::closeEvent(QCloseEvent* event) {
  if (plc_ && lngStationHandle != 0) {
    plc_->Disconnect(lngStationHandle);
    lngStationHandle = 0;
  }
  event->accept();
}

std::unique_ptr<DllQuillet> StartQuillet() {
  // Must come before the window is made: its constructor runs Form_Load, which already shows a box
  // if the component is missing.
  platformui::InstallRealDialogs();
  // Qt's own texts (the boxes' buttons) in the user's language.
  texts::UseQtTranslations(texts::SystemLanguage());
  auto window = std::make_unique<DllQuillet>();
  window->show();
  // The caller owns the window and has to keep it as long as the event loop runs.
  return window;
}
