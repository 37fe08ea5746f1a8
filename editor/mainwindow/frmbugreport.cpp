/*
 * Builds the two error-report dialogs. In the sending dialog a click on the send button hides the
 * window, reads the server box, derives the file name from the clock, composes the report, writes
 * it to disk and then uploads that file, so these steps have to stay in this order. The user-data
 * dialog fills its boxes from the stored name and address and stores them again on OK only after a
 * box was edited.
 */
#include "editor/mainwindow/frmbugreport.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "platform/filesave.h"
#include "editor/mainwindow/bugreport.h"
#include "platform/clock.h"
#include "platform/messagebox.h"

namespace {

void ShowSendFailure() {
  ShowMessage(QStringLiteral("Bug Report Server closed! Bug Report is failure!"), msgbox::Exclamation);
}

}  // namespace

frmBugReport::frmBugReport(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmBugReport"));
  setWindowTitle(QStringLiteral("Bug Report"));
  Label1 = new QLabel(QStringLiteral("FTP Server:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  txtFtp = new QLineEdit(QStringLiteral("127.0.0.1"), this);
  txtFtp->setObjectName(QStringLiteral("txtFtp"));
  // The window's other two texts have no number: they stay as they are.
  cmdSend = new QPushButton(GetResText(kTextSend), this);
  cmdSend->setObjectName(QStringLiteral("cmdSend"));
  rtfLog = new QTextEdit(this);
  rtfLog->setObjectName(QStringLiteral("rtfLog"));
  rtfLog->setAcceptRichText(false);
  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(txtFtp, 1);
  top->addWidget(cmdSend);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(rtfLog, 1);
  resize(520, 380);
  ApplyUiFont(ed_, this);
  connect(cmdSend, &QPushButton::clicked, this, &frmBugReport::cmdSend2);
}

void frmBugReport::FillReportLog() {
  // The text is kept in reportText_ as well as shown, so the file is written from the string
  // itself; reading it back from the QTextEdit would give bare line feeds.
  reportText_ = BugReportText(CurrentTrace(ed_), ReportUser(), ReportEmail(), clk::Now());
  rtfLog->setPlainText(reportText_);
}

void frmBugReport::cmdSend2() {
  hide();
  const QString server = txtFtp->text().trimmed();
  // The text is trimmed first, so a box holding only blanks counts as empty and ends the send
  // before any file is written.
  if (server.isEmpty()) return;
  const std::optional<QString> name = ReportFileName(clk::Now());
  if (!name) return;
  const QString path = QDir(ProgramFolder()).filePath(*name);
  // Must come before the write below, because reportText_ gets its content only here.
  FillReportLog();
  // The report as the log box shows it, lines ended by CR LF.
  if (!filesave::ReplaceFile(path, reportText_.toUtf8(), QString(), nullptr)) ShowSendFailure();
  QString error;
  if (!UploadReport(server, path, *name, &error)) ShowSendFailure();
}

frmBugReportEmail::frmBugReportEmail(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmBugReportEmail"));
  setWindowTitle(GetResText(kTextUserInfo));
  lblName = new QLabel(GetResText(kTextNameLabel), this);
  lblName->setObjectName(QStringLiteral("lblName"));
  lblEmail = new QLabel(QStringLiteral("Email:"), this);
  lblEmail->setObjectName(QStringLiteral("lblEmail"));
  txtName = new QLineEdit(ReportUser(), this);
  txtName->setObjectName(QStringLiteral("txtName"));
  txtEmail = new QLineEdit(ReportEmail(), this);
  txtEmail->setObjectName(QStringLiteral("txtEmail"));
  cmdOK = new QPushButton(GetResText(kTextOk), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* grid = new QGridLayout;
  grid->addWidget(lblName, 0, 0);
  grid->addWidget(txtName, 0, 1);
  grid->addWidget(lblEmail, 1, 0);
  grid->addWidget(txtEmail, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  ApplyUiFont(ed, this);
  edited_ = false;
  // textEdited is emitted for the user's own typing and not for setText, so text put in by code
  // never counts as an edit.
  for (QLineEdit* box : {txtName, txtEmail})
    connect(box, &QLineEdit::textEdited, this, [this] { edited_ = true; });
  connect(cmdOK, &QPushButton::clicked, this, &frmBugReportEmail::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmBugReportEmail::cmdCancel_Click);
}

void frmBugReportEmail::cmdOK_Click() {
  QString why;
  // Without an edit the test stops at edited_ and nothing is stored. A failed save is reported,
  // and the dialog still closes as accepted.
  if (edited_ && !SaveReportUser(txtName->text(), txtEmail->text(), &why)) SayUnsavedSettings(ed_, why, this);
  accept();
}

void frmBugReportEmail::cmdCancel_Click() { reject(); }
