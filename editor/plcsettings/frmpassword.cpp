/*
 * Shows the password prompts for the current case and passes the typed password on through
 * ed_.plcSettings and ed_.comm.ops. The constructor picks the texts, empties the stored password
 * and presets the result to cancelled. cmdOk_Click alone replaces both, so every other way out
 * leaves an empty password and a set cancel flag.
 */
#include "editor/plcsettings/frmpassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/comm/commstate.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/files/plcsettingsstate.h"

// Case 1 is the first row, hence mode - 1. A refused mode leaves out untouched. In case 3 line1 is
// 0, so the first label stays blank.
bool PasswordPromptsOf(int mode, PasswordPrompts& out) {
  static const PasswordPrompts kTable[8] = {
      {4190, 4191, 4192, 4193, 4194}, {4195, 4196, 4197, 4198, 4199}, {4200, 0, 4197, 4198, 4201},
      {4190, 4202, 4192, 4193, 4194}, {4190, 4191, 4203, 4193, 4194}, {4190, 4202, 4204, 4193, 4194},
      {4190, 4191, 4206, 4193, 4194}, {4190, 4202, 4207, 4193, 4194},
  };
  if (mode < 1 || mode > 8) return false;
  out = kTable[mode - 1];
  return true;
}

namespace {
QString TextOrEmpty(int number) { return number ? GetResText(number) : QString(); }
}  // namespace

frmPassword::frmPassword(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmPassword"));
  setModal(true);
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  // Pointers to the members let one loop create the labels in display order and name them Label1
  // to Label4.
  QLabel** lines[] = {&Label1, &Label2, &Label3, &Label4};
  int n = 1;
  for (QLabel** l : lines) {
    *l = new QLabel(this);
    (*l)->setObjectName(QStringLiteral("Label%1").arg(n++));
    layout->addWidget(*l);
  }
  txtOldPassword = new QLineEdit(this);
  txtOldPassword->setObjectName(QStringLiteral("txtOldPassword"));
  // Every typed character shows as "*"; no input method composes into it.
  txtOldPassword->setEchoMode(QLineEdit::Password);
  txtOldPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
  txtOldPassword->setAttribute(Qt::WA_InputMethodEnabled, false);
  txtOldPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  layout->addWidget(txtOldPassword);
  auto* buttons = new QHBoxLayout;
  cmdOk = new QPushButton(this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setDefault(true);
  cmdOk->setAutoDefault(true);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // Load.
  ApplyUiFont(ed_, this);
  cmdOk->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  PasswordPrompts p;
  // The case is read once, here, so intPswCase must be set before the dialog is built. Outside 1
  // to 8 the caption and the lines stay unset.
  if (PasswordPromptsOf(ed_.comm.ops.intPswCase, p)) {
    setWindowTitle(TextOrEmpty(p.caption));
    Label1->setText(TextOrEmpty(p.line1));
    Label2->setText(TextOrEmpty(p.line2));
    Label3->setText(TextOrEmpty(p.line3));
    Label4->setText(TextOrEmpty(p.prompt));
  }
  ed_.plcSettings.strPlcPassword.clear();
  ed_.comm.ops.blnPswCancel = true;
}

frmPassword::~frmPassword() {
  // The typed text does not outlive the dialog.
  txtOldPassword->clear();
}

void frmPassword::cmdOk_Click() {
  // Latin-1 gives one byte for each character, so eight characters make eight bytes.
  QByteArray typed = txtOldPassword->text().toLatin1();
  // Pads with blanks or cuts to exactly eight bytes: "abc" gets five blanks, and "abcdefghij"
  // becomes "abcdefgh".
  ed_.plcSettings.strPlcPassword = typed.leftJustified(8, ' ', true);
  // This changes typed alone; the stored password keeps its bytes, because QByteArray copies on
  // write.
  typed.fill('\0');
  txtOldPassword->clear();
  ed_.comm.ops.blnPswCancel = false;
  accept();
}

// Nothing to undo: the constructor's preset already says cancelled.
void frmPassword::cmdCancel_Click() { reject(); }
