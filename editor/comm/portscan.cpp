/*
 * Finds out what is attached to COM1 to COM16 by listing the existing devices, sending a PLC
 * status command to the chosen ones and then a modem command to those still without a note.
 * BuildPortList runs these steps in that order, and each step relies on what the one before left
 * in blnProbePort, blnPortFound and strPortNote. Each COM number has its own control, so a round
 * of answers is awaited on all ports at once instead of port by port. Both probes close every
 * control at their end, and the waits let events run.
 */
#include "editor/comm/portscan.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatchwait.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/options.h"

namespace {

// The scan's waits (seconds): before the first probe, and each round of
// answers to the PLC probe and to the modem commands.
constexpr double kFirstWait = 0.5;
constexpr double kRoundWait = 1.2;

}  // namespace

const QString PortScan::kNotePlc = QStringLiteral(" ---> P L C !");
const QString PortScan::kNoteModem = QStringLiteral(" ---> Modem !");

// Going through the COM numbers rather than the system's list keeps the result in ascending order
// and leaves out devices to which no COM number is mapped.
QList<PortScan::Device> SystemSerialDevices() {
  QList<PortScan::Device> out;
  const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
  for (int n = 1; n <= PortScan::kPorts; ++n) {
    const QString path = serial::PortPath(n);
    if (path.isEmpty() || !QFileInfo::exists(path)) continue;
    PortScan::Device d;
    d.number = n;
    d.path = path;
    const QString name = QFileInfo(path).fileName();
    // The device name alone can mark the kind of port, so a mapped path that QSerialPortInfo does
    // not list still gets its flag; a matching list entry can only add flags.
    d.usb = name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
    d.bluetooth = name.startsWith(QLatin1String("rfcomm"));
    for (const QSerialPortInfo& i : infos) {
      if (i.systemLocation() != path) continue;
      if (i.hasVendorIdentifier()) d.usb = true;
      if (i.description().startsWith(QLatin1String("Bluetooth"), Qt::CaseInsensitive)) d.bluetooth = true;
    }
    out << d;
  }
  return out;
}

PortScan::PortScan(Editor& ed) : ed_(ed) {
  // Index 0 gets a control as well, so that Control can be indexed by the COM number directly.
  for (auto& c : controls_) c = std::make_unique<serial::CommPort>();
}

PortScan::~PortScan() { CloseAll(); }

void PortScan::CloseAll() {
  for (int n = 1; n <= kPorts; ++n)
    if (controls_[size_t(n)]->isOpen()) controls_[size_t(n)]->close();
}

void PortScan::PrepareControl(int n) {
  serial::CommPort& c = Control(n);
  if (c.isOpen()) c.close();
  c.setCommPort(n);
  c.setSettings(ed_.link.strBaudRate + QStringLiteral(",N,8,1"));
}

// With the scan switched off, every port counts as found and none is opened. Element 0 of
// blnScanComPort allows the scan as a whole, element 1 only its PLC part.
void PortScan::BuildPortList() {
  CommState& c = ed_.comm;
  for (int n = 1; n <= kPorts; ++n) {
    blnProbePort[size_t(n)] = false;
    c.strPortNote[size_t(n)].clear();
    c.blnPortFound[size_t(n)] = !ed_.link.blnScanComPort[0];
  }
  if (!ed_.link.blnScanComPort[0]) return;
  ListSerialPortsWmi();
  if (ed_.link.blnScanComPort[1]) ScanPLC();
  ProbeModem();
}

void PortScan::ListSerialPortsWmi() {
  CommState& c = ed_.comm;
  blnProbePort.fill(false);
  for (const Device& d : SystemSerialDevices()) {
    if (d.number < 1 || d.number > kPorts) continue;
    const size_t i = size_t(d.number);
    c.blnPortFound[i] = true;
    blnProbePort[i] = true;
    // One resend of the PLC probe per port, as the opening scan grants.
    intProbeRetry[i] = 1;
    if (d.usb) {
      c.strPortNote[i] = QStringLiteral(" (USB)");
    } else if (d.bluetooth) {
      // The port stays in the list but is not opened by ScanPLC, and its note keeps ProbeModem
      // from asking it.
      blnProbePort[i] = false;
      c.strPortNote[i] = QStringLiteral(" (Bluetooth)");
    }
  }
}

void PortScan::ScanPLC() {
  CommState& c = ed_.comm;
  // Each port is first opened and closed on its own; one that does not open drops out here, before
  // the shared wait starts.
  for (int n = 1; n <= kPorts; ++n) {
    const size_t i = size_t(n);
    if (!blnProbePort[i]) continue;
    PrepareControl(n);
    serial::CommPort& p = Control(n);
    if (!p.open()) {
      blnProbePort[i] = false;
      continue;
    }
    p.close();
  }
  // The remaining ports are now opened together and stay open, so that one wait serves them all.
  for (int n = 1; n <= kPorts; ++n)
    if (blnProbePort[size_t(n)] && !Control(n).open()) blnProbePort[size_t(n)] = false;
  WaitLettingEventsRun(kFirstWait);
  for (int n = 1; n <= kPorts; ++n)
    if (blnProbePort[size_t(n)]) SendPlcProbe(Control(n), strProbeCmd);

  int rounds = 0;
  for (;;) {
    WaitLettingEventsRun(kRoundWait);
    bool resend = false;
    for (int n = 1; n <= kPorts; ++n) {
      const size_t i = size_t(n);
      ed_.err.strErrDetail = QStringLiteral("COM ") + QString::number(n);
      serial::CommPort& p = Control(n);
      if (!blnProbePort[i] || !p.isOpen() || p.inBufferCount() <= 0) continue;
      QByteArray bytes = p.input();
      QByteArray text;
      if (ed_.opt.blnSoftParity)
        StripSoftParity(bytes, text, true);
      else
        text = bytes;
      CheckProbeReply(text);
      // 0 is the result of a valid status reply. Any other answer is met with one resend as long
      // as the port has a retry left, while a silent port gets none.
      if (intScanResult == 0) {
        c.strPortNote[i] = kNotePlc;
      } else if (intProbeRetry[i] > 0) {
        --intProbeRetry[i];
        resend = true;
        SendPlcProbe(p, strProbeCmd);
      }
    }
    if (!resend) break;
    // At most three rounds are waited for, 3 x 1.2 = 3.6 seconds, and fewer when no probe was sent
    // again.
    if (++rounds >= 3) break;
  }
  CloseAll();
}

void PortScan::SendPlcProbe(serial::CommPort& control, const QByteArray& command) {
  if (!control.isOpen()) control.open();
  const QByteArray frame = BuildCommandFrame(ed_.link.strStNo.toLatin1(), command, QByteArray());
  // Bytes left from earlier would otherwise be read as part of the reply to this probe.
  control.clearInBuffer();
  QByteArray wire = frame;
  AddSoftParity(frame, wire, ed_.opt.blnSoftParity);
  control.output(wire);
}

// The result goes into the one shared intScanResult, so it must be used before the next port's
// reply is checked.
void PortScan::CheckProbeReply(const QByteArray& text) {
  intScanResult = static_cast<int16_t>(
      CheckReplyFrame(text, ed_.link.strStNo.toLatin1(), strProbeCmd, intProbeLength));
}

void PortScan::ProbeModem() {
  CommState& c = ed_.comm;
  for (int n = 1; n <= kPorts; ++n) {
    const size_t i = size_t(n);
    intProbeRetry[i] = 1;
    // Only ports with an empty note are asked, which leaves out a PLC found just before.
    if (c.blnPortFound[i] && c.strPortNote[i].isEmpty())
      SendModemCommand(Control(n), "AT");
  }
  int count = 0;
  for (;;) {
    WaitLettingEventsRun(kRoundWait);
    bool again = false;
    for (int n = 1; n <= kPorts; ++n) {
      serial::CommPort& p = Control(n);
      // ScanPLC closed its ports, so an open one here was opened by SendModemCommand.
      if (!p.isOpen() || p.inBufferCount() <= 0) continue;
      const QByteArray text = p.input();
      if (text.toUpper().contains("OK")) {
        c.strPortNote[size_t(n)] = kNoteModem;
      } else {
        // An answer without "OK" may come from a modem with other settings: it is set to factory
        // defaults, no echo and answers in words, then heard again in the next round.
        SendModemCommand(p, "AT &F E0 V1 &D0");
        again = true;
      }
    }
    ++count;
    if (!again || count >= 3) break;
  }
  CloseAll();
}

void PortScan::SendModemCommand(serial::CommPort& control, const QByteArray& text) {
  if (!control.isOpen()) {
    // A port the PLC probe did not prepare takes its number and line now.
    for (int m = 1; m <= kPorts; ++m) {
      // The caller passes only the control, so its COM number is found by comparing addresses.
      if (&Control(m) != &control) continue;
      if (control.commPort() != m) control.setCommPort(m);
      control.setSettings(ed_.link.strBaudRate + QStringLiteral(",N,8,1"));
    }
  }
  if (!control.isOpen() && !control.open()) return;
  QByteArray t = text;
  // The escape sequence "+++" is not a command line and goes out without a carriage return.
  if (t != "+++") t.append('\r');
  control.clearInBuffer();
  control.output(t);
}

int PortScan::SelectPlcPort() const {
  // The text searched for must remain part of kNotePlc, or no port is found any more.
  for (int n = 1; n <= kPorts; ++n)
    if (ed_.comm.strPortNote[size_t(n)].contains(QLatin1String("P L C"))) return n;
  return 0;
}
