/*
 * Wraps one blocking QTcpSocket as a link channel: Open connects, Write sends, and the callers
 * poll or wait for the reply before they take it. No event loop moves bytes here, so InBufferCount
 * and ClearInput call waitForReadyRead(0) to let the socket fetch what has arrived. ReadAll does
 * not, and hands out just what an earlier poll or WaitForInput brought in. On a closed channel
 * reads come back empty and Write fails with an error code.
 */
#include "editor/comm/tests/tcplinkport.h"

#include <QTcpSocket>

#include "platform/serialport.h"

TcpLinkPort::TcpLinkPort(const QString& host, quint16 port)
    : host_(host), port_(port), socket_(std::make_unique<QTcpSocket>()) {}

TcpLinkPort::~TcpLinkPort() { Close(); }

bool TcpLinkPort::IsOpen() { return socket_->state() == QAbstractSocket::ConnectedState; }

bool TcpLinkPort::Open() {
  error_ = 0;
  if (IsOpen()) return true;
  socket_->connectToHost(host_, port_);
  if (!socket_->waitForConnected(3000)) {
    error_ = serial::errDeviceNotOpen;
    // Abort puts the half-made connection back to unconnected, so the next Open can start afresh.
    socket_->abort();
    return false;
  }
  socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  return true;
}

void TcpLinkPort::Close() {
  if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->abort();
}

void TcpLinkPort::ClearInput() {
  if (!IsOpen()) return;
  socket_->waitForReadyRead(0);
  socket_->readAll();
}

bool TcpLinkPort::Write(const QByteArray& bytes) {
  if (!IsOpen()) {
    error_ = serial::errPortNotOpen;
    return false;
  }
  if (socket_->write(bytes) != bytes.size()) {
    error_ = serial::errPortNotOpen;
    return false;
  }
  while (socket_->bytesToWrite() > 0)
    if (!socket_->waitForBytesWritten(2000)) break;
  return true;
}

int TcpLinkPort::InBufferCount() {
  if (!IsOpen()) return 0;
  socket_->waitForReadyRead(0);
  return static_cast<int>(socket_->bytesAvailable());
}

QByteArray TcpLinkPort::ReadAll() {
  if (!IsOpen()) return QByteArray();
  return socket_->readAll();
}

void TcpLinkPort::WaitForInput(int ms) {
  if (IsOpen()) socket_->waitForReadyRead(ms);
}

QString TcpLinkPort::Description() const { return host_ + u':' + QString::number(port_); }
