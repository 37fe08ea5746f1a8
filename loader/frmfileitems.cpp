/*
 * Lists what the opened package holds and asks the PLC what it can take. The constructor builds
 * the widgets and ends in Form_Load, which probes the PLC and stacks the rows that apply. The
 * check boxes are disabled for the user: Form_Load ticks them, and their toggled signal writes the
 * state into the package flags that Loader::Download reads, so opening this dialog can change what
 * is downloaded. Only the station box takes input, which goes on to the loader.
 */
#include "loader/frmfileitems.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "protocol/commcommand.h"
#include "loader/loadertexts.h"
#include "platform/twips.h"

namespace carrowby {

namespace {
constexpr int kFirstRowTwips = 120;
constexpr int kRowStepTwips = 360;
constexpr char kGreyStyle[] = "color: gray";
}  // namespace

frmFileItems::frmFileItems(Loader& loader, QWidget* parent) : QDialog(parent), loader_(loader) {
  // The flag pointer leads into loader_.pkg, so the loader must outlive the dialog. toggled fires
  // only on a change: unticking a box that is already clear leaves its flag as it was.
  const auto box = [this](bool* flag) {
    auto* b = new QCheckBox(this);
    b->setEnabled(false);
    if (flag) connect(b, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
    return b;
  };
  LoaderPackage& p = loader_.pkg;
  chkProgram = box(nullptr);
  chkUnUpload = box(nullptr);
  chkPassword = box(&p.password);
  chkHoldArea = box(&p.holdArea);
  chkDataBank = box(&p.dataBank);
  chkCalendar = box(&p.calendar);
  chkComExt = box(&p.comExt);
  chkComments = box(&p.netComment);
  chkNickname = box(&p.nickname);
  const auto label = [this](const QString& text) { return new QLabel(text, this); };
  lblProgram = label(LoaderText(txtPlcProgram) + QStringLiteral(" : ") + QString::number(p.progWordCount) +
                     QStringLiteral(" Steps"));
  lblUnUpload = label(LoaderText(txtDisableUpload));
  lblPassword = label(LoaderText(txtPassword));
  lblHoldArea = label(LoaderText(txtHoldArea));
  lblDataBank = label(LoaderText(txtDataBankPages));
  lblCalendar = label(LoaderText(txtCalendar));
  lblComExt = label(LoaderText(txtComExt));
  lblProtocol = label(LoaderText(txtApplication));
  lblStationNumExt = label(LoaderText(txtStationNumber) + u':');
  lblStationNumExt->setStyleSheet(QStringLiteral("color: blue"));
  lblComments = label(LoaderText(txtComments));
  lblNickname = label(LoaderText(txtNickname));
  txtStationNumExt = new QLineEdit(this);
  connect(txtStationNumExt, &QLineEdit::textChanged, this, &frmFileItems::txtStationNumExt_Change);
  setWindowTitle(LoaderText(txtContentList));
  Form_Load();
}

void frmFileItems::Grey(QLabel* label) { label->setStyleSheet(QString::fromLatin1(kGreyStyle)); }

// y stays in twips and moves down only for a shown row, so hidden rows leave no gap. Hiding a
// ticked box unticks it, which also clears the package flag behind it.
void frmFileItems::Row(QCheckBox* box, QLabel* label, bool shown, int& y) {
  if (box) {
    box->setVisible(shown);
    if (!shown) box->setChecked(false);
  }
  label->setVisible(shown);
  if (!shown) return;
  const int py = twips::ToPixels(y);
  if (box) box->setGeometry(8, py, 20, 20);
  label->setGeometry(32, py, 360, 20);
  y += kRowStepTwips;
}

void frmFileItems::Form_Load() {
  loading_ = true;
  LoaderPackage& p = loader_.pkg;
  // A throwaway position: these two rows are hidden whatever the package holds, and y must not be
  // touched by them.
  int hidden = 0;
  Row(chkComments, lblComments, false, hidden);
  Row(chkNickname, lblNickname, false, hidden);
  int y = kFirstRowTwips;
  Row(chkProgram, lblProgram, p.program, y);
  chkProgram->setChecked(p.program);
  Row(chkUnUpload, lblUnUpload, p.unUpload, y);
  chkUnUpload->setChecked(p.unUpload);
  // A blank password counts as none. Clearing the flag here also makes the download skip its
  // password step.
  if (p.passwordText.trimmed().isEmpty()) p.password = false;
  const bool password = p.password;
  Row(chkPassword, lblPassword, password, y);
  chkPassword->setChecked(password);
  const bool hold = p.holdArea;
  Row(chkHoldArea, lblHoldArea, hold, y);
  chkHoldArea->setChecked(hold);

  const Loader::ContentProbe probe = loader_.ProbeContents();
  const bool bankShown = p.dataBank;
  Row(chkDataBank, lblDataBank, bankShown, y);
  if (bankShown) {
    if (probe.bank) {
      chkDataBank->setChecked(true);
      lblDataBank->setText(lblDataBank->text() + u' ' + QString::number(p.firstPage) + u'-' +
                           QString::number(p.LastHeldPage()));
    } else {
      // The PLC has no data bank: the item stays out of the download.
      chkDataBank->setChecked(false);
      // Cleared by hand: the box was never ticked, so setChecked(false) sends no toggled signal.
      p.dataBank = false;
      Grey(lblDataBank);
    }
  }
  const bool clockShown = p.calendar;
  Row(chkCalendar, lblCalendar, clockShown, y);
  if (clockShown) {
    if (probe.clock)
      chkCalendar->setChecked(true);
    else
      Grey(lblCalendar);
  }
  const bool port2Shown = p.comExt;
  Row(chkComExt, lblComExt, port2Shown, y);
  bool appShown = false;
  bool stationShown = false;
  if (port2Shown) {
    if (probe.port2) {
      const ComExtView v = ComExtOf(p.comExtWorking);
      appShown = true;
      chkComExt->setChecked(true);
      lblProtocol->setText(LoaderText(txtApplication) + u' ' + v.appName);
      if (v.stationShown) {
        stationShown = true;
        // The setting holds the station as hex digits and the box shows it in decimal: "1F"
        // appears as 31.
        txtStationNumExt->setText(QString::number(HexField(v.stationText, 1, 2)));
      }
    } else {
      chkComExt->setEnabled(false);
      chkComExt->setChecked(false);
      p.comExt = false;
      Grey(lblComExt);
    }
  }
  Row(nullptr, lblProtocol, appShown, y);
  // The edit box shares the station label's line, so it is placed before Row moves y on.
  if (stationShown) txtStationNumExt->setGeometry(200, twips::ToPixels(y), 60, 20);
  Row(nullptr, lblStationNumExt, stationShown, y);
  txtStationNumExt->setVisible(stationShown);
  setFixedSize(420, twips::ToPixels(y) + 16);
  loading_ = false;
}

void frmFileItems::txtStationNumExt_Change() {
  // setText in Form_Load fires this slot too, and loading_ keeps that from counting as an edit.
  // isHidden is true only for a widget hidden explicitly, not for one whose dialog is yet to be
  // shown.
  if (loading_ || txtStationNumExt->isHidden()) return;
  loader_.EditComExtStation(txtStationNumExt->text());
}

}  // namespace carrowby
