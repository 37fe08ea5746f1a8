/*
 * Shows the number being dialed and lets the user ask for an end to the dial. The window never
 * stops the dial itself; it only changes two flags in the shared ed_.comm. Cancel sets
 * blnDialCancel and leaves the window open, while closing the window also clears blnDialing.
 */
#include "editor/comm/frmmodemdialing.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/comm/commstate.h"
#include "editor/comm/serialmodem.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"

frmModemDialing::frmModemDialing(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmModemDialing"));
  setWindowTitle(QStringLiteral("Connecting"));
  Label1 = new QLabel(this);
  Label1->setWordWrap(true);
  cbCancel = new QPushButton(this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(cbCancel, 0, Qt::AlignHCenter);
  connect(cbCancel, &QPushButton::clicked, this, &frmModemDialing::cbCancel_Click);
  Form_Load();
}

void frmModemDialing::Form_Load() {
  const QFont font = MakeFont(ed_.start.strUiFontName, FontSizeOfText(kStatusFontSizeText));
  setFont(font);
  Label1->setFont(font);
  cbCancel->setFont(font);
  setWindowTitle(ModemDialingCaption(ed_.comm.strPhoneNumber));
  Label1->setText(GetResText(kTextDialing));
  cbCancel->setText(GetResText(kTextCancel));
}

void frmModemDialing::cbCancel_Click() {
  // The window stays until the dial has ended.
  if (ed_.comm.blnDialing) ed_.comm.blnDialCancel = true;
}

// With no dial running nothing is changed, so an ordinary close leaves no cancel request behind.
// Clearing blnDialing also makes a repeated close do nothing here.
void frmModemDialing::Form_Unload() {
  if (ed_.comm.blnDialing) {
    ed_.comm.blnDialing = false;
    ed_.comm.blnDialCancel = true;
  }
}

void frmModemDialing::closeEvent(QCloseEvent* event) {
  Form_Unload();
  QDialog::closeEvent(event);
}
