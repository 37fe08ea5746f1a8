// A link channel that hands every call on to another and counts the bytes
// the program read through it: the benchmarks that time exchanges prove by
// it that replies came back.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "protocol/linkport.h"

class CountingLinkPort : public LinkPort {
 public:
  explicit CountingLinkPort(LinkPort& inner) : inner_(inner) {}
  bool IsOpen() override { return inner_.IsOpen(); }
  bool Open() override { return inner_.Open(); }
  void Close() override { inner_.Close(); }
  void ClearInput() override { inner_.ClearInput(); }
  bool Write(const QByteArray& bytes) override { return inner_.Write(bytes); }
  int InBufferCount() override { return inner_.InBufferCount(); }
  QByteArray ReadAll() override {
    QByteArray bytes = inner_.ReadAll();
    received += bytes.size();
    return bytes;
  }
  void WaitForInput(int ms) override { inner_.WaitForInput(ms); }
  int LastError() const override { return inner_.LastError(); }
  QString Description() const override { return inner_.Description(); }
  serial::CommPort* SerialPort() override { return inner_.SerialPort(); }

  int64_t received = 0;  // bytes read through the channel

 private:
  LinkPort& inner_;
};
