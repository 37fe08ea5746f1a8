/*
 * Backs up a PLC into a package file from a modal window. The constructor builds the widgets and
 * ends in Form_Load, which restores the last choices from ed_.pkg and asks the PLC what hardware
 * it has. OK turns the boxes into flags, checks the page range, asks for a file name, uploads the
 * program into the editor and lets WritePackageFile read the remaining areas and write the file.
 * The flags in ed_.pkg and the page range in ed_.comm.ops live outside the window, so they carry
 * the choices on to the next one.
 */
#include "editor/files/frmpackage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/opsstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/core/workstate.h"
#include "editor/files/backup.h"
#include "editor/files/backupstate.h"
#include "editor/files/databankstate.h"
#include "editor/instructions/appcheck.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/translate/firmwarecheck.h"
#include "platform/ansicodec.h"
#include "platform/dialogs.h"
#include "protocol/commcommand.h"

namespace {

constexpr int kExclamation = 48;
constexpr int kTimerInterval = 200;  // ms
constexpr int kStatusShownMs = 3000;

bool Checked(const QCheckBox* box) { return box->isChecked(); }
// A choice counts only from a box the user can use.
bool Chosen(const QCheckBox* box) { return box->isEnabled() && box->isChecked(); }

// Gives the form in which the range is both shown on loading and written back after a check: pages
// 0 and 15 become "0-15".
QString PageRangeText(int32_t first, int32_t last) {
  return QString::number(first) + QStringLiteral("-") + QString::number(last);
}

}  // namespace

// The editor must outlive the window: the click handlers keep references to flags in ed_.pkg, and
// the destructor may still write there.
frmPackage::frmPackage(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmPackage"));
  setModal(true);
  chkProgram = new QCheckBox(this);
  chkComments = new QCheckBox(this);
  chkNickname = new QCheckBox(this);
  chkHoldArea = new QCheckBox(this);
  chkDataBank = new QCheckBox(this);
  chkCalendar = new QCheckBox(this);
  chkComExt = new QCheckBox(this);
  chkInitPlc = new QCheckBox(this);
  chkUnUpload = new QCheckBox(this);
  txtDataBank = new QLineEdit(this);
  txtDataBank->setMaxLength(11);
  txtPassword = new QLineEdit(this);
  txtPassword->setEchoMode(QLineEdit::Password);
  txtPassword->setMaxLength(8);
  lblPassword = new QLabel(this);
  lblInit = new QLabel(QStringLiteral("* Initialize PLC before download."), this);
  cmdOK = new QPushButton(this);
  cmdCancel = new QPushButton(this);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  Timer1 = new QTimer(this);
  Timer1->setInterval(kTimerInterval);

  const struct {
    QWidget* w;
    const char* name;
  } names[] = {{chkProgram, "chkProgram"},   {chkComments, "chkComments"}, {chkNickname, "chkNickname"},
               {chkHoldArea, "chkHoldArea"}, {chkDataBank, "chkDataBank"}, {chkCalendar, "chkCalendar"},
               {chkComExt, "chkComExt"},     {chkInitPlc, "chkInitPlc"},   {chkUnUpload, "chkUnUpload"},
               {txtDataBank, "txtDataBank"}, {txtPassword, "txtPassword"}, {lblPassword, "lblPassword"},
               {lblInit, "lblInit"},         {cmdOK, "cmdOK"},             {cmdCancel, "cmdCancel"},
               {StatusBar1, "StatusBar1"}};
  // Object names are what findChild and style sheets go by, so each one repeats the name of its
  // member.
  for (const auto& n : names) n.w->setObjectName(QString::fromLatin1(n.name));
  Timer1->setObjectName(QStringLiteral("Timer1"));

  auto* grid = new QGridLayout(this);
  int row = 0;
  // The last widget of a row advances the counter with row++, so a widget added to a row must come
  // before that call.
  grid->addWidget(chkProgram, row, 0);
  grid->addWidget(chkUnUpload, row++, 1, 1, 2);
  grid->addWidget(chkComments, row, 0);
  grid->addWidget(lblPassword, row, 1);
  grid->addWidget(txtPassword, row++, 2);
  grid->addWidget(chkNickname, row++, 0);
  grid->addWidget(chkHoldArea, row++, 0);
  grid->addWidget(chkDataBank, row, 0);
  grid->addWidget(txtDataBank, row++, 1);
  grid->addWidget(chkCalendar, row++, 0);
  grid->addWidget(chkComExt, row++, 0);
  grid->addWidget(chkInitPlc, row, 0);
  grid->addWidget(lblInit, row++, 1, 1, 2);
  grid->addWidget(cmdOK, row, 1);
  grid->addWidget(cmdCancel, row++, 2);
  grid->addWidget(StatusBar1, row, 0, 1, 3);

  connect(cmdOK, &QPushButton::clicked, this, &frmPackage::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmPackage::cmdCancel_Click);
  connect(chkProgram, &QCheckBox::clicked, this, &frmPackage::chkProgram_Click);
  connect(chkUnUpload, &QCheckBox::clicked, this, &frmPackage::chkUnUpload_Click);
  BackupPackageState& p = ed_.pkg;
  // Stores a tick in its flag as soon as the user makes it, so the choice is kept even when the
  // window is cancelled. The signal is clicked, which setChecked does not emit, so restoring the
  // boxes in Form_Load does not run these handlers.
  const auto flagOf = [this](QCheckBox* box, bool& flag) {
    connect(box, &QCheckBox::clicked, this, [box, &flag] { flag = box->isChecked(); });
  };
  flagOf(chkComments, p.blnPkgComments);
  flagOf(chkNickname, p.blnPkgNickname);
  flagOf(chkHoldArea, p.blnPkgHoldArea);
  flagOf(chkDataBank, p.blnPkgDataBank);
  flagOf(chkCalendar, p.blnPkgCalendar);
  flagOf(chkComExt, p.blnPkgComExt);
  flagOf(chkInitPlc, p.blnPkgInitPlc);
  connect(Timer1, &QTimer::timeout, this, &frmPackage::Timer1_Timer);

  // Comes last because it fills and enables widgets that must all exist by now.
  Form_Load();
}

frmPackage::~frmPackage() { Form_Unload(); }

// Sets up the window in a fixed order: buffers and port, captions, the remembered choices, then
// the query to the PLC that decides which hardware boxes can be used.
void frmPackage::Form_Load() {
  BackupPackageState& p = ed_.pkg;
  // The window is open; the system-program and data-bank buffers start empty.
  ed_.pkg.blnPackageOpen = true;
  Timer1->stop();
  std::fill(ed_.plcSettings.bytSysPgm.begin(), ed_.plcSettings.bytSysPgm.end(), uint8_t(0));
  std::fill(ed_.dataBank.bytDataBank.begin(), ed_.dataBank.bytDataBank.end(), uint8_t(0));
  port_ = ed_.comm.ops.objCommPort;
  // Captions.
  setWindowTitle(GetResText(kTextPlcBackup));
  chkProgram->setText(GetResText(kTextPlcProgramItem));
  chkComments->setText(GetResText(kTextProgramComments));
  chkNickname->setText(GetResText(kTextComponentNickname));
  lblPassword->setText(GetResText(kTextPassword) + QStringLiteral(":"));
  chkHoldArea->setText(GetResText(kTextHoldArea));
  chkDataBank->setText(GetResText(kTextDataBankPage));
  chkCalendar->setText(GetResText(kTextRealTimeClockItem));
  chkComExt->setText(GetResText(kTextPort2Setting));
  chkInitPlc->setText(GetResText(kTextPlcInitialize));
  chkUnUpload->setText(GetResText(kTextDisableUpload));
  cmdOK->setText(GetResText(kTextBackup));
  cmdCancel->setText(GetResText(kTextCancel));
  ApplyUiFont(ed_, this);
  // The choices as they were last made.
  chkProgram->setChecked(true);
  chkUnUpload->setChecked(p.blnPkgUnUpload);
  // Called by hand because setChecked emits no clicked signal. It reads chkProgram too, so that
  // box has to be ticked before this point.
  chkUnUpload_Click();
  chkNickname->setChecked(p.blnPkgNickname);
  chkComments->setChecked(p.blnPkgComments);
  chkHoldArea->setChecked(p.blnPkgHoldArea);
  chkCalendar->setChecked(p.blnPkgCalendar);
  chkDataBank->setChecked(p.blnPkgDataBank);
  chkComExt->setChecked(p.blnPkgComExt);
  chkInitPlc->setChecked(p.blnPkgInitPlc);
  txtDataBank->setText(PageRangeText(ed_.comm.ops.lngDBFirstPage, ed_.comm.ops.lngDBLastPage));
  // The station as the PLC is addressed.
  ed_.link.blnCommQuiet = true;
  bool ok = false;
  // The station text is hexadecimal and only its low byte counts: "1F" gives 31. Text that is no
  // hex number gives station 0.
  p.intStationNum = static_cast<int16_t>(ed_.link.strStNo.toInt(&ok, 16) & 0xFF);
  if (!ok) p.intStationNum = 0;
  p.strStationNum = Hex2OfInt(p.intStationNum);
  // What the PLC has fitted.
  p.blnRtcPresent = p.blnDataBankPresent = p.blnComPort2Present = false;
  if (port_) {
    ReadPlcInfo(ed_, *port_, p.strStationNum);
    // Without a port or a good answer the three flags stay false, and the boxes that depend on
    // them are disabled below.
    if (ed_.comm.ops.blnPlcInfoOK) {
      p.blnRtcPresent = ed_.comm.ops.blnPlcHasRTC;
      p.blnDataBankPresent = ed_.comm.ops.blnPlcHasDataBank;
      p.blnComPort2Present = ed_.comm.ops.blnPlcHasPort2;
    }
  }
  ed_.link.blnCommQuiet = false;
  // Disabling a box does not clear its tick, so a remembered choice can still show here for
  // hardware this PLC lacks; IsAnythingChosen leaves such a box out.
  chkCalendar->setEnabled(p.blnRtcPresent);
  chkDataBank->setEnabled(p.blnDataBankPresent);
  txtDataBank->setEnabled(p.blnDataBankPresent);
  chkComExt->setEnabled(p.blnComPort2Present);
}

// Reached from done and again from the destructor; unloaded_ lets only the first call work.
// Otherwise destroying a window closed earlier would clear blnPackageOpen even if another window
// had set it since. The port is let go here, not closed.
void frmPackage::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  Timer1->stop();
  port_ = nullptr;
  ed_.pkg.blnPackageOpen = false;
}

// accept and reject both end here, so every normal close cleans up. The cleanup goes first:
// handlers of the finished signal already find blnPackageOpen false.
void frmPackage::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void frmPackage::chkProgram_Click() {
  const bool on = chkProgram->isChecked();
  ed_.pkg.blnPkgProgram = on;
  chkUnUpload->setEnabled(on);
  lblPassword->setEnabled(on);
  txtPassword->setEnabled(on);
  // Must follow the lines above, which enable the password box regardless; this call disables it
  // again when the upload is to be disabled.
  if (on) chkUnUpload_Click();
}

// The password and the disabled upload exclude each other: the password box is usable only while
// this box is clear and the program is chosen.
void frmPackage::chkUnUpload_Click() {
  ed_.pkg.blnPkgUnUpload = chkUnUpload->isChecked();
  const bool free = !chkUnUpload->isChecked();
  lblPassword->setEnabled(free && chkProgram->isChecked());
  txtPassword->setEnabled(free && chkProgram->isChecked());
}

void frmPackage::cmdCancel_Click() { reject(); }

// Takes the pending text and empties it, so each message is shown once. A message stays for 3000 /
// 200 = 15 further timeouts, and a new one starts the count again. A single blank is not empty, so
// it replaces the text on show.
void frmPackage::Timer1_Timer() {
  QString& pending = ed_.work.strStatusMsg;
  if (!pending.isEmpty()) {
    StatusBar1->showMessage(pending);
    pending.clear();
    statusTicks_ = kStatusShownMs / kTimerInterval;
  } else if (statusTicks_ > 0 && --statusTicks_ == 0) {
    StatusBar1->clearMessage();
  }
}

// Turns the boxes into the flags that the rest of the backup goes by, and tells whether there is
// anything to put into a package. Comments and nicknames follow the program here, whatever their
// own boxes show.
bool frmPackage::IsAnythingChosen() {
  BackupPackageState& p = ed_.pkg;
  const bool program = Checked(chkProgram);
  p.blnPkgProgram = program;
  // Net comments and nicknames go with the program.
  p.blnPkgComments = p.blnPkgNickname = p.blnPkgProgram;
  // A password is taken only from the box the user can type into.
  const bool passwordUsable = txtPassword->isEnabled();
  p.blnPkgUnUpload = program && Checked(chkUnUpload);
  p.blnPkgPassword = program && passwordUsable && !txtPassword->text().isEmpty();
  // The hardware choices count only where the PLC has the hardware.
  p.blnPkgHoldArea = Checked(chkHoldArea);
  p.blnPkgDataBank = Chosen(chkDataBank);
  p.blnPkgCalendar = Chosen(chkCalendar);
  p.blnPkgComExt = Chosen(chkComExt);
  p.blnPkgInitPlc = Checked(chkInitPlc);
  // blnPkgInitPlc is left out on purpose of the test: it adds no content, so with only that box
  // ticked the answer is false and OK does nothing.
  return p.blnPkgProgram || p.blnPkgComments || p.blnPkgNickname || p.blnPkgPassword || p.blnPkgHoldArea ||
         p.blnPkgDataBank || p.blnPkgCalendar || p.blnPkgComExt;
}

// Only a range that parses within lngDBMaxPage reaches ed_.comm.ops; after a wrong one the earlier
// pages stay, and the user is put back into the field. The accepted range is written back in its
// plain form.
bool frmPackage::CheckDataBankRange() {
  OpsState& o = ed_.comm.ops;
  int32_t first = 0, last = 0;
  if (ParseDataBankRange(txtDataBank->text(), o.lngDBMaxPage, first, last) != DataBankRange::Ok) {
    ShowMessage(GetResText(kTextDataBankRangeWrong), kExclamation);
    txtDataBank->setFocus();
    return false;
  }
  o.lngDBFirstPage = first;
  o.lngDBLastPage = last;
  txtDataBank->setText(PageRangeText(first, last));
  return true;
}

// Each early return leaves the window open with its choices, so the user can correct them and
// press OK again. The questions to the user come before the upload, which replaces the project in
// the editor.
void frmPackage::cmdOK_Click() {
  // Something to back up, and a valid data-bank range.
  if (!IsAnythingChosen()) return;
  if (!CheckDataBankRange()) return;
  // The package file.
  dialogs::FileRequest request;
  request.filter = QStringLiteral("*.PKG|*.PKG|*.*|*.*");
  request.defaultExt = QStringLiteral("PKG");
  const std::optional<QString> chosen = dialogs::Current().SaveFile(request);
  if (!chosen || chosen->isEmpty()) return;
  if (!port_) return;
  // The upload reads program, nicknames, comments and file registers and
  // makes them the editor's project.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ed_.work.strWork_Now = QStringLiteral("PlcPackage");
  UploadProgram(ed_, *port_, ed_.pkg.strStationNum);
  // The outcome is read from the editor's state: the scan must have ended with 0 and the document
  // must be marked as uploaded.
  const bool uploaded = ed_.checks.intScanResult == 0 && ed_.doc.strFileState == QLatin1String("UpLoad");
  if (!uploaded) {
    // Override cursors stack, so each way out after setOverrideCursor needs exactly one restore.
    QApplication::restoreOverrideCursor();
    return;
  }
  // The password typed into this window, padded to eight bytes.
  const bool passwordUsable = ed_.pkg.blnPkgProgram && txtPassword->isEnabled();
  // The flag is set anew from the text itself. A usable but empty box leaves it false, so the
  // eight blanks stored below do not go into the package as a password.
  const QString typed = passwordUsable ? txtPassword->text() : QString();
  ed_.pkg.blnPkgPassword = !typed.isEmpty();
  if (passwordUsable) {
    // The field limits characters while this cut counts bytes, which differ where a character
    // takes more than one byte. "AB" becomes those two bytes and six blanks.
    QByteArray password = ansi::Encode(typed).left(8);
    while (password.size() < 8) password.append(' ');
    ed_.plcSettings.strPlcPassword = password;
  }
  // Read the rest from the PLC and write the file.
  const bool written = WritePackageFile(*chosen);
  QApplication::restoreOverrideCursor();
  // After a failed write the window stays open for another try.
  if (written) accept();
}

// Needs a port and a finished upload, since port_ is used without a test. A failed read of the
// second port or the hold area gives up before any file is touched, while a failed data bank or
// module plan only leaves that part out.
bool frmPackage::WritePackageFile(const QString& path) {
  Editor& ed = ed_;
  BackupPackageState& p = ed.pkg;
  LinkPort& port = *port_;
  const QString& station = p.strStationNum;
  PackageExtras extras;
  // The package version and the firmware the program needs.
  p.lngVersion = PackageVersionNumber();
  CalcRequiredFirmware(ed);
  // The password comes only from the usable box of this window.
  if (p.blnPkgPassword) extras.password = ed.plcSettings.strPlcPassword;
  // The second-port setting as the PLC holds it now.
  if (p.blnPkgComExt) {
    if (!Read2ndCommPort(ed, port, station)) {
      ShowMessage(GetResText(kTextPort2ReadFailed), kExclamation);
      return false;
    }
  }
  // The hold area into the PLC image; a package of stale bytes would
  // restore the wrong values.
  if (p.blnPkgHoldArea && !HoldAreaReadAll(ed, port, station)) {
    ShowMessage(GetResText(kTextHoldAreaReadFailed), kExclamation);
    return false;
  }
  // The data bank; without it when it could not be read.
  if (p.blnPkgDataBank && !DataBankReadAll(ed, port, station))
    p.blnPkgDataBank = false;
  // The page range goes along whether or not the data bank itself was read.
  extras.lngDBFirstPage = ed.comm.ops.lngDBFirstPage;
  extras.lngDBLastPage = ed.comm.ops.lngDBLastPage;
  // The I/O module plan, R series only.
  if (ed.model.lngPlcType == kModelR && blnCommunicate_OK(ed, port, station, QString::fromLatin1(csStatus_Read))) {
    // Bit 0 of the status just read means the PLC is running. The module plan is read only from a
    // stopped PLC, so a running one is told to stop first; if that fails, moduleFlag is left
    // untouched.
    const bool running = (ed.comm.intPlcStatus & 1) != 0;
    if (!running || blnCommunicate_OK(ed, port, station, QString::fromLatin1(csPlcStop)))
      extras.moduleFlag = blnCommunicate_OK(ed, port, station, QString::fromLatin1(csIO_Config_Read_Plc));
  }
  // The file, replaced only once the new one is written in full.
  QString error;
  // A failure is reported as run-time error 75 with the system's reason, or a general text when
  // there is none. The error is cleared after the report so that it does not linger in ed.err.
  if (!SavePackageFile(path, BuildPackageFile(ed, extras), &error)) {
    ed.err.strErrModule = QStringLiteral("frmPackage");
    ed.err.strErrProc = QStringLiteral("SaveFile");
    RaiseRuntimeError(ed, 75, error.isEmpty() ? QStringLiteral("Path/File access error") : error);
    ReportError(ed, path, QString());
    ClearRuntimeError(ed);
    return false;
  }
  return true;
}

