/*
 * Maps COM numbers to device paths and drives one serial port through QSerialPort. The path comes
 * from the settings store or, without an entry, from the system's port list, and is looked up anew
 * by each open(). Opening then applies the stored line settings and empties both buffers. Failures
 * go through Fail, which stores a code and text for the caller to fetch, while arriving data and a
 * lost device reach the owner through onComm.
 */
#include "serialport.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include "settings.h"

#include <cerrno>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace serial {
namespace {

QString PortKey(int n) { return QStringLiteral("COM%1").arg(n); }

}  // namespace

bool IsPseudoTerminal(int descriptor) {
  // The slave ends of pseudo-terminals are the character devices of majors
  // 136 to 143, however they are named or reached.
  constexpr unsigned kPtySlaveFirstMajor = 136, kPtySlaveLastMajor = 143;
  struct stat st {};
  // Only a device node has a meaningful st_rdev, hence the test for a character device first. The
  // handle of a port that is not open is -1 and ends here too.
  if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned m = major(st.st_rdev);
  return m >= kPtySlaveFirstMajor && m <= kPtySlaveLastMajor;
}

QString PortsTitle() { return QStringLiteral("Kelvo"); }

// The position in this list decides the default COM number, so a change to the filter or the order
// renumbers ports.
QStringList SystemPortPaths() {
  QStringList out;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString path = info.systemLocation();
    if (path.startsWith(u"/dev/ttyS") || path.startsWith(u"/dev/ttyUSB") || path.startsWith(u"/dev/ttyACM"))
      out.append(path);
  }
  return out;
}

QString PortPath(int n) {
  if (n < 1 || n > kMaxComPort) return QString();
  const QString mapped = settings::GetSetting(PortsTitle(), QStringLiteral("Ports"), PortKey(n)).trimmed();
  if (!mapped.isEmpty()) return mapped;
  // A mapped number still uses up its place in the list: with COM1 mapped elsewhere and ttyS0 and
  // ttyS1 present, COM2 takes at(1), ttyS1, and ttyS0 gets no number.
  const QStringList system = SystemPortPaths();
  return n <= system.size() ? system.at(n - 1) : QString();
}

QStringList ComPortPaths() {
  QStringList paths;
  const auto mapped = settings::GetAllSettings(PortsTitle(), QStringLiteral("Ports"));
  QStringList system;
  bool systemRead = false;
  for (int n = 1; n <= kMaxComPort; ++n) {
    QString path;
    const QString key = PortKey(n);
    for (const auto& [k, v] : mapped)
      if (k == key) path = v.trimmed();
    if (path.isEmpty()) {
      // A flag rather than a test for an empty list, since a system without ports would otherwise
      // be searched again for each unmapped number.
      if (!systemRead) {
        system = SystemPortPaths();
        systemRead = true;
      }
      if (n <= system.size()) path = system.at(n - 1);
    }
    // Empty paths are appended too, so that COMn stays at index n - 1.
    paths.append(path);
  }
  return paths;
}

// The handlers capture this, which holds because a CommPort cannot be copied. The waitForReadyRead
// calls below also emit readyRead, so onComm can run inside input() or inBufferCount(); a handler
// that reads there leaves less for the outer call.
CommPort::CommPort() : port_q_(std::make_unique<QSerialPort>()) {
  QObject::connect(port_q_.get(), &QSerialPort::readyRead, [this] {
    if (onComm) onComm(evReceive);
  });
  QObject::connect(port_q_.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
    if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && port_q_->isOpen() && onComm)
      onComm(evDeviceLost);
  });
}

CommPort::~CommPort() { close(); }

// Returns false so that callers can return its result directly. The stored error stays until the
// next failure or the next open(); other successful calls do not clear it.
bool CommPort::Fail(int code, const QString& text) {
  lastError_ = code;
  lastErrorText_ = text;
  return false;
}

bool CommPort::setCommPort(int n) {
  if (isOpen()) return Fail(errPortAlreadyOpen, QStringLiteral("Port already open"));
  if (n < 0 || n > kMaxComPort) return Fail(errInvalidPortNumber, QStringLiteral("Invalid Port Number"));
  port_ = n;
  return true;
}

QString CommPort::devicePath() const { return PortPath(port_); }

bool CommPort::setSettings(const QString& text) {
  LineSettings s;
  if (!ParseSettings(text, s)) return Fail(errSetCommState, QStringLiteral("Invalid Settings: ") + text);
  settings_ = text;
  if (isOpen() && !Apply()) return false;
  return true;
}

void CommPort::setHandshaking(int mode) {
  handshaking_ = mode;
  // A refusal by the open port shows only in lastError().
  if (isOpen()) Apply();
}

bool CommPort::Apply() {
  LineSettings s;
  // The result can be ignored: settings_ is either the default or a text that setSettings has
  // already parsed.
  ParseSettings(settings_, s);
  QSerialPort& q = *port_q_;
  bool ok = q.setBaudRate(s.baud);
  QSerialPort::Parity parity = QSerialPort::NoParity;
  switch (s.parity) {
    case 'E': parity = QSerialPort::EvenParity; break;
    case 'O': parity = QSerialPort::OddParity; break;
    case 'M': parity = QSerialPort::MarkParity; break;
    case 'S': parity = QSerialPort::SpaceParity; break;
    default: break;
  }
  // A pseudo-terminal has no line: it takes 8 data bits without parity
  // only, and the framing it is asked for means nothing on it. The device
  // is asked, whatever name (a link, a fixed name) led to it.
  const bool pty = IsPseudoTerminal(static_cast<int>(q.handle()));
  // With ok on the right of &&, each setter runs even after an earlier one has failed.
  ok = (q.setParity(parity) || pty) && ok;
  ok = (q.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) || pty) && ok;
  ok = q.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
  const QSerialPort::FlowControl flow =
      handshaking_ == 1 ? QSerialPort::SoftwareControl
                        : (handshaking_ == 2 ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
  ok = q.setFlowControl(flow) && ok;
  if (!ok) return Fail(errSetCommState, q.errorString());
  return true;
}

bool CommPort::isOpen() const { return port_q_->isOpen(); }

bool CommPort::open() {
  lastError_ = errNone;
  lastErrorText_.clear();
  heldElsewhere_ = false;
  if (isOpen()) return Fail(errPortAlreadyOpen, QStringLiteral("Port already open"));
  const QString path = devicePath();
  if (path.isEmpty()) return Fail(errInvalidPortNumber, QStringLiteral("Invalid Port Number"));
  port_q_->setPortName(path);
  if (!port_q_->open(QIODevice::ReadWrite)) {
    // Another program holds the device: its lock file (taken before the
    // device is opened), or the device's own exclusive use. Both are
    // told as the device being busy; any other reason in the system's words.
    const QString reason = port_q_->errorString();
    // PermissionError also covers a user without rights to the device, so the text has to tell the
    // cases apart. The tr() call uses Qt's own context and so matches a translated message as
    // well.
    heldElsewhere_ = port_q_->error() == QSerialPort::PermissionError &&
                     (reason == QSerialPort::tr("Permission error while locking the device") ||
                      reason == qt_error_string(EBUSY));
    return Fail(errDeviceNotOpen, path + QStringLiteral(": ") + (heldElsewhere_ ? qt_error_string(EBUSY) : reason));
  }
  // Apply needs the open handle to recognise a pseudo-terminal, so it follows open(). If it fails
  // the port is closed again, and the error it stored remains for the caller.
  if (!Apply()) {
    port_q_->close();
    return false;
  }
  clearInBuffer();
  clearOutBuffer();
  return true;
}

void CommPort::close() {
  if (port_q_->isOpen()) port_q_->close();
}

int CommPort::inBufferCount() {
  if (!isOpen()) {
    Fail(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
    return 0;
  }
  // Takes in what the driver holds without waiting.
  port_q_->waitForReadyRead(0);
  return static_cast<int>(port_q_->bytesAvailable());
}

void CommPort::clearInBuffer() {
  if (!isOpen()) return;
  port_q_->waitForReadyRead(0);
  port_q_->readAll();
  // The wait and readAll empty Qt's buffer; this also discards what the driver still holds.
  port_q_->clear(QSerialPort::Input);
}

void CommPort::clearOutBuffer() {
  if (!isOpen()) return;
  port_q_->clear(QSerialPort::Output);
}

bool CommPort::output(const QByteArray& bytes) {
  if (!isOpen()) return Fail(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
  if (port_q_->write(bytes) != bytes.size()) return Fail(errPortNotOpen, port_q_->errorString());
  // The 2000 ms limit one wait, not the whole send, so a long output may take longer. A handler
  // may close the port on evDeviceLost during a wait, hence the second isOpen() test below.
  while (port_q_->bytesToWrite() > 0) {
    if (!port_q_->waitForBytesWritten(2000)) break;
  }
  // The device went away while the bytes went out: nothing was sent.
  if (!isOpen()) return Fail(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
  if (onComm) onComm(evSend);
  return true;
}

QByteArray CommPort::input() {
  if (!isOpen()) {
    Fail(errPortNotOpen, QStringLiteral("Operation valid only when the port is open"));
    return QByteArray();
  }
  port_q_->waitForReadyRead(0);
  return port_q_->readAll();
}

// Bytes already in the buffer do not count, only new ones. Unlike input(), a closed port gives
// false without storing an error.
bool CommPort::waitForInput(int ms) {
  if (!isOpen()) return false;
  return port_q_->waitForReadyRead(ms);
}

}  // namespace serial
