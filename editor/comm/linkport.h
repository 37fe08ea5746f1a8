// The byte channel under a synchronous link transaction: open, empty the
// receive buffer, send, count and read what arrived, wait a short slice for
// more. The serial port is the link's own channel; a TCP stream carries the
// same frames to a bridge or a simulated PLC.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTcpSocket;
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

// The serial port as a link channel.
class SerialLinkPort : public LinkPort {
 public:
  explicit SerialLinkPort(serial::CommPort& port) : port_(port) {}
  bool IsOpen() override;
  bool Open() override;
  void Close() override;
  void ClearInput() override;
  bool Write(const QByteArray& bytes) override;
  int InBufferCount() override;
  QByteArray ReadAll() override;
  void WaitForInput(int ms) override;
  int LastError() const override;
  QString Description() const override;
  serial::CommPort* SerialPort() override { return &port_; }

 private:
  serial::CommPort& port_;
};

// A TCP stream to host:port as a link channel (synchronous: it waits on the
// socket itself and needs no event loop).
class TcpLinkPort : public LinkPort {
 public:
  TcpLinkPort(const QString& host, quint16 port);
  ~TcpLinkPort() override;
  bool IsOpen() override;
  bool Open() override;
  void Close() override;
  void ClearInput() override;
  bool Write(const QByteArray& bytes) override;
  int InBufferCount() override;
  QByteArray ReadAll() override;
  void WaitForInput(int ms) override;
  int LastError() const override { return error_; }
  QString Description() const override;

 private:
  QString host_;
  quint16 port_;
  std::unique_ptr<QTcpSocket> socket_;
  int error_ = 0;
};
