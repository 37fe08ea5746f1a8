// Shared pieces of the component's tests: the application object the
// serial ports and timers need, waiting for a condition while events run,
// and a receiver of Advise that records its calls.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <ostream>

#include "platform/com/comobject.h"

namespace halvardtest {

// The settings and the class registry of this test program live in a
// folder of its own: the component a test creates through the registry is
// this build's, whatever another build's tests registered meanwhile.
inline void OwnConfigFolder() {
  static QTemporaryDir folder;
  static const bool set = [] { return folder.isValid() && qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit()); }();
  (void)set;
}

inline QCoreApplication& App() {
  OwnConfigFolder();
  static int argc = 1;
  static char name[] = "halvard_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return *app;
}

// Runs events until the condition holds; the time-out only guards against
// a hang.
inline bool WaitFor(const std::function<bool()>& condition, int guardMs = 20000) {
  App();
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > guardMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A frame as heard on the line, with the parity bit 7 cleared.
inline QByteArray Plain(QByteArray bytes) {
  for (char& c : bytes) c = static_cast<char>(c & 0x7F);
  return bytes;
}

struct AdviseCall {
  int32_t hStation = 0;
  int32_t hItem = 0;
  int32_t lngAddr = 0;
  int16_t intLen = 0;
  int32_t lngVal = 0;
  bool blnContact = false;
  bool operator==(const AdviseCall&) const = default;
};

inline void PrintTo(const AdviseCall& c, std::ostream* os) {
  *os << "Advise(" << c.hStation << ", " << c.hItem << ", " << c.lngAddr << ", " << c.intLen << ", " << c.lngVal
      << ", " << (c.blnContact ? "True" : "False") << ")";
}

// A client object with an Advise member, reached late-bound by name.
class Receiver : public com::IDispatch {
 public:
  com::DispId GetIDOfName(const QString& name) const override {
    return name.compare(QLatin1String("Advise"), Qt::CaseInsensitive) == 0 ? 1 : com::kDispIdUnknown;
  }
  bool Invoke(com::DispId id, com::InvokeKind, QVariantList& args, QVariant*) override {
    if (id != 1 || args.size() != 6) return false;
    AdviseCall c{static_cast<int32_t>(args[0].toInt()), static_cast<int32_t>(args[1].toInt()),
                 static_cast<int32_t>(args[2].toInt()), static_cast<int16_t>(args[3].toInt()),
                 static_cast<int32_t>(args[4].toInt()), args[5].toBool()};
    calls.append(c);
    if (onAdvise) onAdvise(c);
    return true;
  }
  QList<AdviseCall> calls;
  std::function<void(const AdviseCall&)> onAdvise;
};

}  // namespace halvardtest
