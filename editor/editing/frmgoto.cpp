// frmGoto: the go-to window.
#include "editor/editing/frmgoto.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/editing/coilsearch.h"
#include "editor/ladderview/ladderview.h"

// Builds a small fixed window in which Tag decides the title, the label and how GotoDialogOk reads
// the typed value. The OK button runs cbOK_Click, and so does reject() for every Tag but "3".
// cbOK_Click closes the window only when GotoDialogOk returns true, after the ladder is redrawn;
// otherwise the text stays for another try.
frmGoto::frmGoto(Editor& ed, const QString& tag, QWidget* parent) : QDialog(parent), Tag(tag), ed_(ed) {
  setObjectName(QStringLiteral("frmGoto"));
  lblGoto = new QLabel(this);
  lblGoto->setObjectName(QStringLiteral("lblGoto"));
  lblGoto->setGeometry(8, 10, 120, 20);
  tbGoto = new QLineEdit(this);
  tbGoto->setObjectName(QStringLiteral("tbGoto"));
  tbGoto->setMaxLength(5);
  tbGoto->setGeometry(130, 8, 80, 22);
  cbOK = new QPushButton(this);
  cbOK->setObjectName(QStringLiteral("cbOK"));
  cbOK->setGeometry(220, 6, 70, 26);
  cbOK->setDefault(true);
  setFixedSize(300, 40);
  // Form_Load.
  ApplyUiFont(ed_, this);
  // Needs lblGoto and cbOK to exist, so it follows their creation.
  ApplyTexts();
  connect(cbOK, &QPushButton::clicked, this, [this] { cbOK_Click(); });
}

void frmGoto::showEvent(QShowEvent* event) {
  ApplyTexts();
  QDialog::showEvent(event);
  tbGoto->setFocus();
}

void frmGoto::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmGoto::ApplyTexts() {
  cbOK->setText(GetResText(kTextOk));
  if (Tag == QLatin1String("1")) {
    setWindowTitle(GetResText(kTextFindRow));
    lblGoto->setText(GetResText(kTextRow) + u':');
  } else if (Tag == QLatin1String("2")) {
    setWindowTitle(GetResText(kTextFindStepNumber));
    lblGoto->setText(GetResText(kTextStepNumber) + u':');
  } else if (Tag == QLatin1String("3")) {
    setWindowTitle(GetResText(kTextFindDriven));
    lblGoto->setText(GetResText(kTextComponentNumberGoto) + u':');
  }
}

void frmGoto::reject() {
  // Find Driven is left the way its close box leaves it: a user who has no
  // valid device to give gets out without a message.
  if (Tag == QLatin1String("3")) {
    QDialog::reject();
    return;
  }
  // Closing a visible QDialog also arrives here, so when GotoDialogOk returns false the window
  // stays open.
  cbOK_Click();
}


void frmGoto::cbOK_Click() {
  // The upper-cased text goes back into the box, so x10 shows as X10 and is passed on that way.
  if (Tag == QLatin1String("3")) tbGoto->setText(tbGoto->text().toUpper());
  if (!GotoDialogOk(ed_, Tag, tbGoto->text())) return;  // an invalid device keeps the window open
  RedrawLadder(ed_);
  done(QDialog::Accepted);
}
