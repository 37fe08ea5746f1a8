/*
 * Lets the user choose the station number for requests or for the PLC's first port, and enter the
 * code for the third-area download. StationDialog builds the shared controls; the subclasses call
 * Fill once their own controls exist, and their cmdOK_Click passes the text through ChosenStation
 * before storing it in ed_. SetupCP1Station runs the port dialog between a read and a write over
 * the link, and keeps old and new number apart until the write has worked. frmPassword3rd stores
 * its code and then starts the caller's run function.
 */
#include "editor/comm/frmsetting_stno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/plcinfo.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/keycodes.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "protocol/commcommand.h"

namespace {
constexpr int kExclamation = 48;
}

StationDialog::StationDialog(Editor& ed, QWidget* parent, const char* name, const QString& designCaption)
    : QDialog(parent), ed_(ed) {
  setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(designCaption);
  cboStNo = new QComboBox(this);
  cboStNo->setObjectName(QStringLiteral("cboStNo"));
  cboStNo->setEditable(true);
  cboStNo->setInsertPolicy(QComboBox::NoInsert);
  lblStNo = new QLabel(this);
  lblStNo->setObjectName(QStringLiteral("lblStNo"));
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblStNo, 0, 0);
  grid->addWidget(cboStNo, 0, 1);
  grid->addWidget(cmdOK, 2, 0);
  grid->addWidget(cmdCancel, 2, 1);
  // The lambda calls the virtual cmdOK_Click, so the click runs the subclass's version.
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, &StationDialog::cmdCancel_Click);
}

void StationDialog::Fill(int captionText, int labelText, const QString& selectedHex) {
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(captionText));
  lblStNo->setText(GetResText(labelText));
  cmdOK->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  // The box is empty before this, so an entry's index is also its number: index 31 reads 31.
  for (int i = 0; i <= 255; ++i) cboStNo->addItem(QString::number(i));
  cboStNo->setCurrentIndex(StationIndex(selectedHex));
}

// Reads the text and not the index, because the box is editable and the user may type a number. On
// false the callers return without closing, so the entry can be corrected.
bool StationDialog::ChosenStation(QString& hex) {
  if (StationFromText(cboStNo->currentText(), hex)) return true;
  ShowMessage(GetResText(kTextLegalStationNumber), kExclamation);
  return false;
}

void StationDialog::cmdCancel_Click() { reject(); }

frmSetting_StNo_Zt::frmSetting_StNo_Zt(Editor& ed, QWidget* parent)
    : StationDialog(ed, parent, "frmSetting_StNo_Zt", QStringLiteral("Brenvistakorn Station Number Setup")) {
  Fill(kTextStationNumberAssignment, kTextBrenvistakornStationNumber, ed.link.strStNo);
}

void frmSetting_StNo_Zt::cmdOK_Click() {
  QString hex;
  if (!ChosenStation(hex)) return;
  ed_.link.strStNo = hex;
  accept();
}

frmSetting_StNo_CP1::frmSetting_StNo_CP1(Editor& ed, QWidget* parent)
    : StationDialog(ed, parent, "frmSetting_StNo_CP1", QStringLiteral("CP1 Station Number Setup")) {
  chkUpdate = new QCheckBox(GetResText(kTextUpdateStationNumberToo), this);
  chkUpdate->setObjectName(QStringLiteral("chkUpdate"));
  // The base class leaves grid row 1 free between the number and the buttons; its layout is a
  // QGridLayout, which the cast relies on.
  static_cast<QGridLayout*>(layout())->addWidget(chkUpdate, 1, 0, 1, 2);
  Fill(kTextCp1StationSetup, kTextCp1StationNumber, QString::fromLatin1(ed.comm.strCP1StNo));
  blnCP1DlgOK = false;
}

void frmSetting_StNo_CP1::cmdOK_Click() {
  QString hex;
  if (!ChosenStation(hex)) return;
  // The old number stays in strCP1StNo, because SetupCP1Station still has to address the write to
  // it.
  ed_.comm.strCP1StNoNew = hex.toLatin1();
  blnCP1DlgOK = true;
  accept();
}

frmPassword3rd::frmPassword3rd(Editor& ed, std::function<void()> run, QWidget* parent)
    : QDialog(parent), ed_(ed), run_(std::move(run)) {
  setObjectName(QStringLiteral("frmPassword3rd"));
  setModal(true);
  setWindowTitle(QStringLiteral("Password"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text1);
  if (parent) {
    const QWidget* top = parent->window();
    // The centering below uses width() and height(), so the dialog must have its final size first.
    adjustSize();
    const QPoint at = CenterInMainWindow(top->width(), top->height(), width(), height());
    move(top->mapToGlobal(at));
  }
}

void frmPassword3rd::Text1_KeyDown(int keyCode, int /*shift*/) {
  if (keyCode != kKeyReturn) return;
  const QString text = Text1->text();
  if (!IsCode3rd(text)) return;
  // The code is stored and the dialog accepted before run_ starts, so run_ can already use
  // strCode3rd.
  ed_.comm.strCode3rd = text.toLatin1();
  accept();
  if (run_) run_();
}

// Takes Return and the keypad's Enter before the line edit sees them and passes both on as
// kKeyReturn; other keys go their usual way.
bool frmPassword3rd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Text1_KeyDown(kKeyReturn, 0);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SetupCP1Station(Editor& ed, QWidget* parent, const std::function<void(const QString&)>& run) {
  run(QString());
  LinkPort* port = ed.comm.ops.objCommPort;
  if (!port) return;
  if (!blnCommunicate_OK(ed, *port, QStringLiteral("00"), QString::fromLatin1(csCP1StNo_Read))) return;
  frmSetting_StNo_CP1 dialog(ed, parent);
  dialog.exec();
  // Cancel ends here, before anything is written to the PLC.
  if (!dialog.blnCP1DlgOK) return;
  if (blnCommunicate_OK(ed, *port, QString::fromLatin1(ed.comm.strCP1StNo), QString::fromLatin1(csCP1StNo_Write)))
    ed.comm.strCP1StNo = ed.comm.strCP1StNoNew;
}
