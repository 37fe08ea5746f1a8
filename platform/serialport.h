// Serial ports by COM number, shaped like the classic serial-port control
// the PLC tools drive: a port number, a settings text ("19200,N,8,1"),
// open/closed, the count of received bytes, output and input,
// and a few numbered errors. Underneath is QSerialPort.
//
// COM numbers 1..16 map to device paths through section "Ports" of the
// settings store (keys "COM1".."COM16"); a number without an entry takes the
// n-th port that the system lists among /dev/ttyS*, /dev/ttyUSB* and
// /dev/ttyACM*. Tests map numbers to pseudo-terminals
// (platform/tests/portpaths.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSerialPort;

namespace serial {

// Errors, numbered as the serial-port control numbers them.
enum Error : int {
  errNone = 0,
  errInvalidPortNumber = 8002,  // no device for the port number
  errPortAlreadyOpen = 8005,    // the port number cannot change while open
  errDeviceNotOpen = 8012,      // the device could not be opened
  errSetCommState = 8015,       // the line settings could not be applied
  errPortNotOpen = 8018,        // the operation needs an open port
};

// Events reported through CommPort::onComm. evDeviceLost: the device went
// away under the open port (an adapter unplugged, a pseudo-terminal's other
// end closed); the port stays open until its owner closes it, and reading
// it gives nothing.
enum Event : int { evSend = 1, evReceive = 2, evReceiveParity = 1009, evDeviceLost = 1100 };

inline constexpr int kMaxComPort = 16;

// The settings title whose section "Ports" maps COM numbers (shared by all
// programs of the toolset).
QString PortsTitle();

// The device path of COMn: the mapped path, else the n-th listed system
// port; empty when there is none (and for n outside 1..16).
QString PortPath(int n);
// The device paths of COM1..COM16 (index n - 1) as PortPath gives them, with
// one read of the settings and at most one look at the system's ports.
QStringList ComPortPaths();
// The system's serial ports that a default mapping uses, in list order.
QStringList SystemPortPaths();

// True when the open file is the slave end of a pseudo-terminal, asked of
// the device itself rather than of the name it was opened by.
bool IsPseudoTerminal(int descriptor);

// Line settings parsed from a settings text "baud,parity,data,stop".
struct LineSettings {
  int baud = 9600;
  char parity = 'N';  // N, E, O, M, S
  int dataBits = 8;
  int stopBits = 1;   // 1 or 2 (1.5 is taken as 2)
};
bool ParseSettings(const QString& text, LineSettings& out);

class CommPort {
 public:
  CommPort();
  ~CommPort();
  CommPort(const CommPort&) = delete;
  CommPort& operator=(const CommPort&) = delete;

  // Port number 1..16 (0: none). Changing it while open fails with 8005.
  int commPort() const { return port_; }
  bool setCommPort(int n);
  // The device the port number maps to (PortPath).
  QString devicePath() const;

  // "19200,N,8,1"; a text that does not parse fails with 8015 and changes
  // nothing. Applied at once to an open port.
  QString settings() const { return settings_; }
  bool setSettings(const QString& text);

  // Flow control: 0 none, 1 XON/XOFF, 2 RTS/CTS.
  void setHandshaking(int mode);

  // PortOpen. Opening fails with 8002 (no device for the number), 8005
  // (already open), 8012 (the device would not open; the error text is the
  // device path and the system's reason, "/dev/ttyUSB0: Permission denied")
  // or 8015.
  bool isOpen() const;
  bool open();
  void close();

  // Bytes received and not yet read (takes in whatever has arrived).
  int inBufferCount();
  // Empties the receive buffer (the driver's and ours).
  void clearInBuffer();
  void clearOutBuffer();
  // Sends the bytes and waits until they are handed to the device.
  bool output(const QByteArray& bytes);
  // Everything received so far; empties the receive buffer.
  QByteArray input();
  // Waits up to ms for more input; true when something arrived.
  bool waitForInput(int ms);

  int lastError() const { return lastError_; }
  QString lastErrorText() const { return lastErrorText_; }
  // True when the last open failed because another program holds the
  // device (its lock, or the device's own exclusive use).
  bool heldElsewhere() const { return heldElsewhere_; }

  // Called with evSend after output and evReceive when input arrives.
  std::function<void(int)> onComm;

 private:
  bool Fail(int code, const QString& text);
  bool Apply();

  std::unique_ptr<QSerialPort> port_q_;
  int port_ = 0;
  QString settings_ = QStringLiteral("9600,N,8,1");
  int handshaking_ = 0;
  int lastError_ = errNone;
  QString lastErrorText_;
  bool heldElsewhere_ = false;
};

}  // namespace serial
