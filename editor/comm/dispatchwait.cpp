#include "editor/comm/dispatchwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "platform/clock.h"

void LetEventsRunOnce() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool WaitLettingEventsRun(double seconds, const std::function<bool()>& done) {
  const double deadline = clk::Current().Seconds() + seconds;
  QElapsedTimer real;
  real.start();
  const qint64 realLimitMs = static_cast<qint64>(seconds * 1000.0) + 1;
  for (;;) {
    LetEventsRunOnce();
    if (done && done()) return true;
    if (clk::Current().Seconds() > deadline || real.elapsed() > realLimitMs) return done ? done() : false;
    QThread::msleep(1);
  }
}
