// A TCP stream to host:port as a link channel, for the tests and benchmarks
// that talk to the simulated PLC's TCP line (synchronous: it waits on the
// socket itself and needs no event loop). The editor's own TCP and UDP
// links are the socket link (editor/comm/socketlink.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "protocol/linkport.h"

class QTcpSocket;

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
