/*
 * Lets the user choose a system-program image, tests it against the connected PLC and, after a
 * confirmation, releases it for sending, or writes a scrambled copy when conversion is armed.
 * Browse leads to ReadImage, which fills the shared ed_.plcSettings.bytSysPgm; CheckImage then
 * judges that buffer, and its answer decides whether OK is enabled. The outcome leaves the window
 * through ed_.comm.ops.blnSysPgmCancel, set while loading and cleared just before an image is
 * accepted for sending. Mouse presses on labels and background run alongside and feed the arming
 * object that ReadImage and cbOK_Click consult.
 */
#include "editor/core/workstate.h"
#include "editor/files/projectstate.h"
#include "editor/plcsettings/frmugplcsyspgm.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "editor/comm/commstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/plcsettings/dialogparts.h"
#include "editor/files/plcsettingsstate.h"
#include "platform/messagebox.h"

// Builds the widgets and does the loading work in the same call, so the PLC labels show the model
// and version held in ed_.link at opening and do not follow later changes.
frmUgPlcSysPgm::frmUgPlcSysPgm(Editor& ed, QWidget* parent, std::function<void()> send)
    : QDialog(parent), ed_(ed), send_(std::move(send)) {
  // send_ is tested rather than send, which has already been moved from.
  setObjectName(send_ ? QStringLiteral("frmUgPlcSysPgmProduce") : QStringLiteral("frmUgPlcSysPgm"));
  setModal(true);
  auto* grid = new QGridLayout(this);
  Label1 = NamedLabel(this, "Label1");
  lblInputFileName = NamedLabel(this, "lblInputFileName");
  lblInputFileName->setMinimumWidth(240);
  cbFindFile = new QPushButton(this);
  cbFindFile->setObjectName(QStringLiteral("cbFindFile"));
  Label2 = NamedLabel(this, "Label2", QStringLiteral("PLC"));
  Label3 = NamedLabel(this, "Label3", QStringLiteral("File"));
  Label4 = NamedLabel(this, "Label4", QStringLiteral("Type"));
  Label5 = NamedLabel(this, "Label5", QStringLiteral("Version"));
  lblType_File = NamedLabel(this, "lblType_File");
  lblVer_File = NamedLabel(this, "lblVer_File");
  lblType_PLC = NamedLabel(this, "lblType_PLC");
  lblVer_PLC = NamedLabel(this, "lblVer_PLC");
  cbOK = new QPushButton(this);
  cbOK->setObjectName(QStringLiteral("cbOK"));
  cbOK->setDefault(true);
  cbCancel = new QPushButton(this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  grid->addWidget(Label1, 0, 0, 1, 3);
  grid->addWidget(lblInputFileName, 1, 0, 1, 2);
  grid->addWidget(cbFindFile, 1, 2);
  grid->addWidget(Label4, 2, 1);
  grid->addWidget(Label5, 2, 2);
  grid->addWidget(Label2, 3, 0);
  grid->addWidget(lblType_PLC, 3, 1);
  grid->addWidget(lblVer_PLC, 3, 2);
  grid->addWidget(Label3, 4, 0);
  grid->addWidget(lblType_File, 4, 1);
  grid->addWidget(lblVer_File, 4, 2);
  grid->addWidget(cbOK, 5, 1);
  grid->addWidget(cbCancel, 5, 2);
  // The filter sees a press on these labels before they do. A label left out would pass its press
  // on to the dialog, where mousePressEvent counts it as stray.
  for (QLabel* l : {Label1, lblInputFileName, Label2, Label3, Label4, Label5, lblType_File, lblVer_File, lblType_PLC,
                    lblVer_PLC})
    l->installEventFilter(this);
  connect(cbFindFile, &QPushButton::clicked, this, [this] { cbFindFile_Click(); });
  connect(cbOK, &QPushButton::clicked, this, [this] { cbOK_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancel_Click(); });

  // Load.
  ClearSysPgmImage(ed_);
  // The general font goes first so that the sizes set next for Label1 and the buttons have the
  // last word.
  ApplyUiFont(ed_, this);
  Label1->setFont(MakeFont(ed_.start.strUiFontName, FontSizeOfText(kStatusFontSizeText)));
  const QFont buttons = MakeFont(ed_.start.strUiFontName, FontSizeOfText(kTextButtonFontSize));
  for (QPushButton* b : {cbFindFile, cbOK, cbCancel}) b->setFont(buttons);
  setWindowTitle(GetResText(kTextUpgradePlcSystemProgram));
  Label1->setText(GetResText(kTextSelectUpgradeFile));
  cbFindFile->setText(GetResText(kTextBrower));
  cbOK->setText(GetResText(kTextOk));
  cbCancel->setText(GetResText(kTextCancel));
  cbOK->setEnabled(false);
  // Cancelled is the starting state: closing the window by its frame or with Escape runs neither
  // button handler and must still leave no transfer pending.
  ed_.comm.ops.blnSysPgmCancel = true;
  const int plcModel = ed_.link.intPlcType_PLC;
  const int plcVersion = ed_.link.intPlcVersion_PLC;
  lblType_PLC->setText(SysPgmModelText(plcModel));
  lblVer_PLC->setText(SysPgmVersionText(plcVersion));
  cbFindFile->setEnabled(!SysPgmBrowseDisabled(plcModel, plcVersion));
  if (parent) {
    const QWidget* top = parent->window();
    // The centring needs the final width and height, so the layout is sized first. The position is
    // relative to the main window and is mapped to the screen for move.
    adjustSize();
    move(top->mapToGlobal(CenterInMainWindow(top->width(), top->height(), width(), height())));
  }
}

void frmUgPlcSysPgm::cbFindFile_Click() {
  QString folder = ed_.project.strPathPlcSrc;
  // A stored folder of "0" counts as no folder.
  if (folder == u"0") folder.clear();
  QFileDialog dialog(this, GetResText(kTextSelectUpgradeFile), folder);
  dialog.setObjectName(QStringLiteral("CmnDialog1"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // "Object File (*.BIN) | *.BIN": either case of the extension.
  const QString filter = GetResText(kTextBinFileFilter).section(QLatin1Char('|'), 0, 0).trimmed();
  // The text before "(" is kept and both patterns are added: "Object File (*.BIN)" becomes "Object
  // File (*.BIN *.bin)". Without a "(" indexOf gives -1, and left(-1) keeps the whole text.
  dialog.setNameFilter(filter.isEmpty() ? QStringLiteral("*.BIN *.bin")
                                        : filter.left(filter.indexOf(QLatin1Char('('))).trimmed() +
                                              QStringLiteral(" (*.BIN *.bin)"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QApplication::processEvents();
  ReadImage(dialog.selectedFiles().first());
}

void frmUgPlcSysPgm::ReadImage(const QString& path) {
  QString error;
  lblInputFileName->setText(GetResText(kTextFileReadOk));
  QApplication::processEvents();
  // A failed read ends with OK off and no file name shown, even if an earlier file had passed its
  // checks.
  if (!ReadSysPgmFile(ed_, path, error)) {
    ed_.err.strErrModule = QStringLiteral("frmUgPlcSysPgm");
    ed_.err.strErrProc = QStringLiteral("cbFindFile_Click");
    RaiseRuntimeError(ed_, 53, error);
    ReportError(ed_, path, error);
    lblInputFileName->clear();
    cbOK->setEnabled(false);
    imageChecked_ = false;
    return;
  }
  chosenPath_ = path;
  lblInputFileName->setText(QFileInfo(path).fileName());
  // Reached only after a successful read, so a file that cannot be read does not use up the
  // arming. The checks are skipped here because a conversion sends nothing.
  if (arming.TakeArmConvert()) {
    cbOK->setText(GetResText(kTextStartConvert));
    cbOK->setProperty("tag", QStringLiteral("C"));
    imageChecked_ = false;
    cbOK->setEnabled(true);
    return;
  }
  imageChecked_ = CheckImage();
  cbOK->setEnabled(imageChecked_);
}

// Works on whatever bytSysPgm holds now and may show messages or a question, so a call can wait
// for the user.
bool frmUgPlcSysPgm::CheckImage() {
  const auto& image = ed_.plcSettings.bytSysPgm;
  const int model = SysPgmImageModel(image);
  // The labels tell the image just read before any question about it.
  const bool marked = SysPgmSignatureOK(image);
  lblType_File->setText(marked ? SysPgmModelText(model) : QString());
  lblVer_File->setText(marked ? SysPgmVersionText(SysPgmImageVersion(image)) : QString());
  // CheckSysPgmImage lets a model code without a text pass its model test, so the case is caught
  // here. Image word 23105 gives model 23, which has no text; with a KY0 (20) connected it is
  // refused.
  if (SysPgmSignatureOK(image) && model != ed_.link.intPlcType_PLC && SysPgmModelText(model).isEmpty()) {
    // An image of a model code this editor does not know is never sent to
    // a PLC of another model.
    lblType_File->clear();
    lblVer_File->setText(SysPgmVersionText(SysPgmImageVersion(image)));
    ShowMessage(GetResText(kTextSysPgmOtherModel), msgbox::Exclamation);
    return false;
  }
  const SysPgmCheck check = CheckSysPgmImage(ed_);
  lblType_File->setText(check.fileType);
  lblVer_File->setText(check.fileVer);
  return check.ok;
}

void frmUgPlcSysPgm::cbOK_Click() {
  // A stray press made after the file was read takes OK out of conversion, and it goes on to the
  // checked sending path.
  const bool convert = cbOK->property("tag").toString() == u"C" && !arming.blnStrayClick;
  if (convert) {
    cbOK->setProperty("tag", QString());
    ConvertSysPgmImage(ed_, chosenPath_);
    ed_.comm.ops.blnSysPgmCancel = true;
    accept();
    return;
  }
  // Nothing unchecked is sent: an image read in conversion mode is checked
  // now.
  if (!imageChecked_) {
    imageChecked_ = CheckImage();
    if (!imageChecked_) {
      cbOK->setEnabled(false);
      return;
    }
  }
  // With a KY0 at 110 and an image of 129 the question ends in "PLC: KY0 V1.1" and "File: KY0
  // V1.29".
  const QString question = GetResText(kTextUpgradeAsk) + QStringLiteral("\n\n") + Label2->text() +
                           QStringLiteral(": ") + lblType_PLC->text() + QStringLiteral(" ") + lblVer_PLC->text() +
                           QStringLiteral("\n") + Label3->text() + QStringLiteral(": ") + lblType_File->text() +
                           QStringLiteral(" ") + lblVer_File->text();
  // Any answer but Yes keeps the window open with the cancel flag still set, so OK can be pressed
  // again.
  if (ShowMessage(question, msgbox::YesNo | msgbox::Question) != msgbox::Yes) return;
  ed_.comm.ops.blnSysPgmCancel = false;
  // accept hides the window first; send_ then runs inside this click handler, before exec returns
  // to the caller, so the window object still exists during the transfer.
  accept();
  if (send_) send_();
}

void frmUgPlcSysPgm::cbCancel_Click() {
  ed_.comm.ops.blnSysPgmCancel = true;
  reject();
}

bool frmUgPlcSysPgm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    QString status;
    if (watched == Label1)
      status = arming.ClickLabel1();
    else if (watched == lblInputFileName)
      status = arming.ClickFileLabel();
    else
      arming.ClickStray();
    if (!status.isEmpty()) ed_.work.strStatusMsg = status;
    // A label takes its click: it does not reach the window background.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmUgPlcSysPgm::mousePressEvent(QMouseEvent* event) {
  // Presses that no child widget took arrive here, and one is enough to block arming for as long
  // as this window lives.
  arming.ClickStray();
  QDialog::mousePressEvent(event);
}
