// The byte channel under a synchronous link exchange: open, empty the
// receive buffer, send, count and read what arrived, wait a short slice for
// more. A serial port is the link's own channel; a TCP stream or a socket
// link carries the same frames to a bridge or a simulated PLC.
#pragma once

#include <QByteArray>
#include <QString>

namespace serial {
class CommPort;
}

class LinkPort {
 public:
  virtual ~LinkPort() = default;
  virtual bool IsOpen() = 0;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Empties the receive buffer (InBufferCount = 0).
  virtual void ClearInput() = 0;
  virtual bool Write(const QByteArray& bytes) = 0;
  // Bytes received and not yet read.
  virtual int InBufferCount() = 0;
  // Everything received so far.
  virtual QByteArray ReadAll() = 0;
  // Waits up to ms for more input.
  virtual void WaitForInput(int ms) = 0;
  // The error number of the last failed call (serial::Error numbers).
  virtual int LastError() const = 0;
  virtual QString Description() const = 0;
  // The serial port behind the channel, or nullptr.
  virtual serial::CommPort* SerialPort() { return nullptr; }
};
