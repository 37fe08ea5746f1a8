/*
 * Asks for a telephone number and a time-out and hands both to the dialling code through ed_.comm.
 * The constructor clears blnPressDial and fills the fields from the last values; cbDial_Click
 * checks the number, stores the results and sets the flag. The caller reads blnPressDial after the
 * dialog closes to learn whether to dial.
 */
#include "editor/plcsettings/frmmodemdial.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/comm/commstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

frmModemDial::frmModemDial(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmModemDial"));
  setModal(true);
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  txtPhoneNum = new QLineEdit(this);
  txtPhoneNum->setObjectName(QStringLiteral("txtPhoneNum"));
  lblTimeout = new QLabel(this);
  lblTimeout->setObjectName(QStringLiteral("lblTimeout"));
  txtTimeout = new QLineEdit(this);
  txtTimeout->setObjectName(QStringLiteral("txtTimeout"));
  cbDial = new QPushButton(this);
  cbDial->setObjectName(QStringLiteral("cbDial"));
  cbDial->setDefault(true);
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(txtPhoneNum, 1, 0, 1, 2);
  grid->addWidget(lblTimeout, 2, 0);
  grid->addWidget(txtTimeout, 2, 1);
  grid->addWidget(cbDial, 3, 1);
  // textChanged also fires for setText, so filling the field below sets the flag too; the
  // constructor resets it as its last step.
  connect(txtTimeout, &QLineEdit::textChanged, this, [this] { blnTimeoutEdited = true; });
  connect(cbDial, &QPushButton::clicked, this, [this] { cbDial_Click(); });

  // Load.
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextDialUpTitle));
  Label1->setText(GetResText(kTextInputPhoneNumber));
  cbDial->setText(GetResText(kTextDialUpButton));
  lblTimeout->setText(GetResText(kTextTimeoutSec));
  ed_.comm.blnPressDial = false;
  txtPhoneNum->setText(ed_.comm.strPhoneNumber);
  // The time-out taken this run, else the stored one.
  txtTimeout->setText(ed_.comm.intModemTimeout > 0
                          ? QString::number(ed_.comm.intModemTimeout)
                          : settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"),
                                                 QStringLiteral("ModemTimeout"), QStringLiteral("60")));
  blnTimeoutEdited = false;
}

void frmModemDial::cbDial_Click() {
  const QString number = txtPhoneNum->text().trimmed();
  if (number.isEmpty()) {
    // The prompt above the field doubles as the message, and the dialog stays open.
    ShowMessage(Label1->text(), msgbox::Exclamation);
    return;
  }
  ed_.comm.strPhoneNumber = number;
  ed_.comm.blnPressDial = true;
  // An untouched field leaves intModemTimeout as it was and writes nothing to the settings.
  if (blnTimeoutEdited) {
    // Only a whole number of seconds from 40 up is taken; the dial then
    // waits for the time-out taken before.
    bool ok = false;
    const int seconds = txtTimeout->text().trimmed().toInt(&ok);
    // 39 is refused and 40 is taken; 32767 is the upper limit. A refused entry gives no message
    // and does not stop the dial.
    if (ok && seconds >= 40 && seconds <= 32767) {
      ed_.comm.intModemTimeout = seconds;
      QString why;
      // When saving fails the user is told why, but the new time-out still holds for this run,
      // since intModemTimeout is already set.
      if (!settings::SaveSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("ModemTimeout"),
                                 QString::number(seconds), &why))
        SayUnsavedSettings(ed_, why, this);
    }
  }
  accept();
}
