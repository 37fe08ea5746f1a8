/*
 * Runs a modal dialog that splits one ROM image file into two output files. Choosing a file loads
 * the image and its paths into state_ through ReadRomInput, and ShowPaths copies the paths to the
 * labels. Converting hands the same state_ to WriteRomOutputs, so a file must have been read
 * before anything can be written. The labels are display only; nothing is read back from them.
 */
#include "editor/mainwindow/frmromconvert.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/files/projectstate.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"

frmRomConvert::frmRomConvert(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmRomConvert"));
  setWindowTitle(QStringLiteral("ROM Converter"));
  setModal(true);

  cbFindFile = new QPushButton(GetResText(kTextBrowser), this);
  cbFindFile->setObjectName(QStringLiteral("cbFindFile"));
  cbConvert = new QPushButton(GetResText(kTextStartConvert), this);
  cbConvert->setObjectName(QStringLiteral("cbConvert"));
  cbCancel = new QPushButton(GetResText(kTextCancel), this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  Label1 = new QLabel(GetResText(kTextInputFileName), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(GetResText(kTextOutputFileName), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  lblInputFileName = new QLabel(this);
  lblInputFileName->setObjectName(QStringLiteral("lblInputFileName"));
  lblEven = new QLabel(this);
  lblEven->setObjectName(QStringLiteral("lblEven"));
  lblOdd = new QLabel(this);
  lblOdd->setObjectName(QStringLiteral("lblOdd"));
  for (QLabel* l : {lblInputFileName, lblEven, lblOdd}) {
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(320);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }

  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(lblInputFileName, 0, 1);
  grid->addWidget(cbFindFile, 0, 2);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(lblEven, 1, 1);
  grid->addWidget(lblOdd, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cbConvert);
  buttons->addWidget(cbCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // The window and its captions take the interface font; the buttons the
  // size of their own text.
  ApplyUiFont(ed_, this);
  // Set after ApplyUiFont, so that this size is the last one given to the buttons.
  const QFont buttonFont = MakeFont(ed_.start.strUiFontName, FontSizeOfText(kTextButtonFontSize));
  for (QPushButton* b : {cbFindFile, cbConvert, cbCancel}) b->setFont(buttonFont);

  connect(cbFindFile, &QPushButton::clicked, this, &frmRomConvert::cbFindFile_Click);
  connect(cbConvert, &QPushButton::clicked, this, &frmRomConvert::cbConvert_Click);
  connect(cbCancel, &QPushButton::clicked, this, &frmRomConvert::cbCancel_Click);
}

// Called only after a successful read, so the labels keep the paths of the image that is still in
// state_ when a later read fails.
void frmRomConvert::ShowPaths() {
  lblInputFileName->setText(state_.lblInputFileName);
  lblEven->setText(state_.lblEven);
  lblOdd->setText(state_.lblOdd);
}

void frmRomConvert::cbFindFile_Click() {
  dialogs::FileRequest req;
  req.filter = GetResText(kTextBinFileFilter);
  // "0" is the default that ReadViewSettings stores when no source path is known. It is a marker,
  // not a folder, so the dialog then gets an empty start folder.
  req.initialDir = ed_.project.strPathPlcSrc == u"0" ? QString() : ed_.project.strPathPlcSrc;
  const std::optional<QString> chosen = dialogs::Current().OpenFile(req);
  // A cancelled choice leaves state_ and the labels as they were, so an image read earlier can
  // still be converted.
  if (!chosen || chosen->isEmpty()) return;
  QString error;
  // The image and the paths change only once the whole read succeeded.
  if (!ReadRomInput(state_, *chosen, &error)) {
    // The module and procedure names go into the error record before the error is raised and
    // reported. The record is cleared afterwards, so a handled read failure does not stay behind
    // as a pending error. The fixed text stands in when the reader gave no reason.
    ed_.err.strErrModule = QStringLiteral("frmRomConvert");
    ed_.err.strErrProc = QStringLiteral("cbFindFile_Click");
    RaiseRuntimeError(ed_, 75, error.isEmpty() ? QStringLiteral("Path/File access error") : error);
    ReportError(ed_, *chosen, QString());
    ClearRuntimeError(ed_);
    return;
  }
  ShowPaths();
  ShowMessage(GetResText(kTextFileOpenOk), msgbox::OKOnly);
}

void frmRomConvert::cbConvert_Click() {
  // An empty input path means that no image has been read yet, since the path is filled by the
  // read in cbFindFile_Click.
  if (state_.lblInputFileName.isEmpty()) {
    ShowMessage(GetResText(kTextInputSourceFileName), msgbox::OKOnly);
    return;
  }
  QString error;
  // The dialog stays open after a failure as well as after success, so the user can convert again
  // or choose another file.
  if (!WriteRomOutputs(state_, &error)) {
    ShowMessage(error, msgbox::Exclamation);
    return;
  }
  ShowMessage(GetResText(kTextConversionOk), msgbox::OKOnly);
}

void frmRomConvert::cbCancel_Click() { reject(); }

// The dialog lives on the stack for one exec call. Its image and paths go with it, so each opening
// starts with no file chosen.
void ShowRomConvert(Editor& ed, QWidget* parent) {
  frmRomConvert window(ed, parent);
  window.exec();
}
