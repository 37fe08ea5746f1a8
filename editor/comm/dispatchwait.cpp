#include "editor/comm/dispatchwait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <memory>

#include "platform/clock.h"

void LetEventsRunOnce() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool WaitLettingEventsRun(double seconds, const std::function<bool()>& done) {
  const double deadline = clk::Current().Seconds() + seconds;
  QElapsedTimer real;
  real.start();
  const qint64 realLimitMs = static_cast<qint64>(seconds * 1000.0) + 1;
  QCoreApplication* app = QCoreApplication::instance();
  // With an event loop the wait sleeps until an event comes (a socket's
  // data among them) rather than a fixed millisecond; a timer wakes it
  // every millisecond, so the clocks are read as often as before.
  std::unique_ptr<QTimer> wake;
  if (app && QThread::currentThread() == app->thread()) {
    wake = std::make_unique<QTimer>();
    wake->setInterval(1);
    wake->start();
  }
  for (;;) {
    LetEventsRunOnce();
    if (done && done()) return true;
    if (clk::Current().Seconds() > deadline || real.elapsed() > realLimitMs) return done ? done() : false;
    if (wake)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    else
      QThread::msleep(1);
  }
}
