/*
 * Lets the user pick the serial port, station number and baud rate, and stores them in the shared
 * Loader once OK accepts them. The constructor fills the fields from the loader and closes its
 * port. When the port box gains focus, the event filter starts a scan that lists the ports, probes
 * them and rewrites the entries with the result. The scan results stay in scan_, indexed by port
 * number, so picking an entry can fill in the station found there.
 */
#include "loader/frmconfig.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "protocol/hexformat.h"
#include "loader/loadertexts.h"
#include "platform/messagebox.h"

namespace carrowby {

frmConfig::frmConfig(Loader& loader, QWidget* parent) : QDialog(parent), loader_(loader) {
  setWindowTitle(LoaderText(txtComPortSetting));
  auto* grid = new QGridLayout(this);
  lblComPort = new QLabel(LoaderText(txtComPort) + u':', this);
  lblStationNum = new QLabel(LoaderText(txtStationNumber) + u':', this);
  lblBaudRate = new QLabel(LoaderText(txtBaudRate), this);
  cbComPort = new QComboBox(this);
  txtStationNum = new QLineEdit(this);
  cbBaudRate = new QComboBox(this);
  cbBaudRate->addItems({QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
  cmdOK = new QPushButton(LoaderText(txtOK), this);
  grid->addWidget(lblComPort, 0, 0);
  grid->addWidget(cbComPort, 0, 1);
  grid->addWidget(lblStationNum, 1, 0);
  grid->addWidget(txtStationNum, 1, 1);
  grid->addWidget(lblBaudRate, 2, 0);
  grid->addWidget(cbBaudRate, 2, 1);
  grid->addWidget(cmdOK, 3, 1);

  txtStationNum->setText(QString::number(loader_.stationNum));
  // The probe is given this text, taken from the loader's station at opening, and not what the
  // station field holds at that time.
  scanStation_ = Hex2OfInt(static_cast<int16_t>(loader_.stationNum)).toLatin1();
  // A baud rate outside the four entries gives index -1, so the box shows no choice and
  // cmdOK_Click reads 0 and refuses it.
  cbBaudRate->setCurrentIndex(cbBaudRate->findText(QString::number(loader_.baud)));
  if (loader_.port.isOpen()) loader_.port.close();
  if (loader_.comPort > 0) {
    cbComPort->addItem(QStringLiteral("COM ") + QString::number(loader_.comPort));
    cbComPort->setCurrentIndex(0);
  }
  // The activated signal comes only from a user's choice, so SelectPort can change the index
  // without overwriting the station field.
  connect(cbComPort, &QComboBox::activated, this, [this](int) { cbComPort_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, &frmConfig::cmdOK_Click);
  cbComPort->installEventFilter(this);
}

bool frmConfig::eventFilter(QObject* watched, QEvent* event) {
  // The scan runs the event loop, which can deliver another FocusIn; scanning_ keeps that from
  // starting a nested scan.
  if (watched == cbComPort && event->type() == QEvent::FocusIn && !scanning_) Timer1_Timer();
  return QDialog::eventFilter(watched, event);
}

// Compares port numbers, not texts, so it also finds entries the scan has rewritten; without a
// match the selection stays.
void frmConfig::SelectPort(int n) {
  for (int i = 0; i < cbComPort->count(); ++i)
    if (PortNumberOfEntry(cbComPort->itemText(i)) == n) {
      cbComPort->setCurrentIndex(i);
      return;
    }
}

void frmConfig::Timer1_Timer() {
  scanning_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  loader_.link.pendingStatus = LoaderText(txtScanning);
  QCoreApplication::processEvents();
  cbComPort->clear();
  const QStringList entries = ListComPorts(scan_);
  cbComPort->addItems(entries);
  if (loader_.comPort > 0) SelectPort(loader_.comPort);
  loader_.link.pendingStatus = LoaderText(txtProbing);
  QCoreApplication::processEvents();
  ProbePorts(loader_, scan_, cbBaudRate->currentText(), scanStation_);
  if (loader_.port.isOpen()) loader_.port.close();
  if (loader_.comPort > 0) loader_.port.setCommPort(loader_.comPort);
  const QStringList marked = MarkPlcPorts(entries, scan_);
  // Texts are replaced by position, so marked must keep the order of entries.
  for (int i = 0; i < marked.size(); ++i) cbComPort->setItemText(i, marked[i]);
  if (loader_.comPort > 0) SelectPort(loader_.comPort);
  QApplication::restoreOverrideCursor();
  scanning_ = false;
}

void frmConfig::cbComPort_Click() {
  const int n = PortNumberOfEntry(cbComPort->currentText());
  if (n >= 1 && n <= serial::kMaxComPort) txtStationNum->setText(QString::number(scan_[size_t(n)].station));
}

void frmConfig::cmdOK_Click() {
  const int n = PortNumberOfEntry(cbComPort->currentText());
  if (n <= 0 || n > serial::kMaxComPort) {
    cbComPort->setFocus();
    return;
  }
  bool ok = false;
  const int station = txtStationNum->text().trimmed().toInt(&ok);
  // 0 to 255 is what two hex digits can hold: 255 becomes FF.
  if (!ok || station < 0 || station > 255) {
    msgbox::Show(LoaderText(txtStationRange), msgbox::Exclamation);
    txtStationNum->setFocus();
    return;
  }
  const int baud = cbBaudRate->currentText().toInt();
  if (baud <= 0) {
    msgbox::Show(LoaderText(txtChooseBaud), msgbox::Exclamation);
    cbBaudRate->setFocus();
    return;
  }
  // The loader is changed only after all three checks pass, so refused input leaves its earlier
  // settings whole.
  loader_.comPort = n;
  loader_.stationNum = station;
  loader_.stationText = Hex2OfInt(static_cast<int16_t>(station)).toLatin1();
  loader_.baud = baud;
  // The port and station are used from here on; settings the file cannot
  // keep are said, since the next start reads the ones saved before.
  QString why;
  if (!loader_.SaveSettings(&why)) msgbox::Show(LoaderText(txtSettingsNotSaved) + why, msgbox::Exclamation);
  loader_.ApplyPortSettings();
  accept();
}

}  // namespace carrowby
