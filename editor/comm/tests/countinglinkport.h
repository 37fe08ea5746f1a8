// A link channel that hands every call on to another and counts the bytes
// the program read through it: the benchmarks that time exchanges prove by
// it that replies came back.
#pragma once

#include <QByteArray>
#include <cstdint>

#include "editor/comm/tests/forwardingport.h"

class CountingLinkPort : public ForwardingPort {
 public:
  explicit CountingLinkPort(LinkPort& inner) : ForwardingPort(inner) {}
  QByteArray ReadAll() override {
    QByteArray bytes = inner_.ReadAll();
    received += bytes.size();
    return bytes;
  }
  serial::CommPort* SerialPort() override { return inner_.SerialPort(); }

  int64_t received = 0;  // bytes read through the channel
};
