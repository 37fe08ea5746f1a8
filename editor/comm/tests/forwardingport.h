// A link channel that passes every call to another one; tests derive from
// it to watch or change one call (a port seen closed, a PLC given new values
// before each request) while the bytes still go to the simulated PLC.
#pragma once

#include <QByteArray>
#include <QString>

#include "editor/comm/linkport.h"

class ForwardingPort : public LinkPort {
 public:
  explicit ForwardingPort(LinkPort& inner) : inner_(inner) {}
  bool IsOpen() override { return inner_.IsOpen(); }
  bool Open() override { return inner_.Open(); }
  void Close() override { inner_.Close(); }
  void ClearInput() override { inner_.ClearInput(); }
  bool Write(const QByteArray& bytes) override { return inner_.Write(bytes); }
  int InBufferCount() override { return inner_.InBufferCount(); }
  QByteArray ReadAll() override { return inner_.ReadAll(); }
  void WaitForInput(int ms) override { inner_.WaitForInput(ms); }
  int LastError() const override { return inner_.LastError(); }
  QString Description() const override { return inner_.Description(); }

 protected:
  LinkPort& inner_;
};
