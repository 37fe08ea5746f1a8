// A serial port by COM number as the channel of link exchanges.
#pragma once

#include "protocol/linkport.h"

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
