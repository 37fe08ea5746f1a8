#include "protocol/seriallinkport.h"

#include <QThread>

#include "platform/serialport.h"

bool SerialLinkPort::IsOpen() { return port_.isOpen(); }
bool SerialLinkPort::Open() { return port_.open(); }
void SerialLinkPort::Close() { port_.close(); }
void SerialLinkPort::ClearInput() { port_.clearInBuffer(); }
bool SerialLinkPort::Write(const QByteArray& bytes) { return port_.output(bytes); }
int SerialLinkPort::InBufferCount() { return port_.inBufferCount(); }
QByteArray SerialLinkPort::ReadAll() { return port_.input(); }
void SerialLinkPort::WaitForInput(int ms) {
  // A port closed under the wait (its device went away) gives nothing: the
  // slice is slept, not spun.
  if (!port_.waitForInput(ms) && !port_.isOpen()) QThread::msleep(static_cast<unsigned long>(ms));
}
int SerialLinkPort::LastError() const { return port_.lastError(); }
QString SerialLinkPort::Description() const { return QStringLiteral("COM%1").arg(port_.commPort()); }
