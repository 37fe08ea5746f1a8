/*
 * Runs a piece of work on one long-lived thread whose Qt timers follow the clk clock instead of
 * real time. The thread's event dispatcher never blocks: each pass sends posted events, lets the
 * simulated ports deliver theirs, then fires the timers that are due. Time therefore has to be
 * moved by the work itself or by the dispatcher's own small step, and the caller waits until the
 * work is done.
 */
#include "tools/fuzz/modelevents.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "tools/fuzz/modelserial.h"

namespace fuzz {
namespace {

class ModelEventDispatcher : public QAbstractEventDispatcher {
 public:
  bool processEvents(QEventLoop::ProcessEventsFlags) override {
    // A loop that only runs events (nothing else moved the clock since the
    // last run) spins on real time: a millisecond passes.
    if (clk::TickMs() == lastRunMs_) clk::SleepMs(1);
    // Read again after the possible sleep, so the next pass compares with the time this one really
    // started at.
    lastRunMs_ = clk::TickMs();
    QCoreApplication::sendPostedEvents();
    modelserial::RunPortEvents();
    bool fired = false;
    // A handler may start or stop timers, so the ids are copied first and each is looked up again
    // before use.
    std::vector<int> ids;
    for (const auto& [id, timer] : timers_) ids.push_back(id);
    for (int id : ids) {
      const auto it = timers_.find(id);
      if (it == timers_.end()) continue;
      const int64_t now = clk::TickMs();
      if (it->second.dueMs > now) continue;
      // Set before the event is sent, since the handler may erase this entry. Counting from now
      // drops missed ticks: with interval 50, due at 1000 and now 1230, it fires once and is next
      // due at 1280.
      it->second.dueMs = now + std::max<qint64>(it->second.intervalMs, 1);
      QTimerEvent event(id);
      QCoreApplication::sendEvent(it->second.object, &event);
      fired = true;
    }
    return fired;
  }
  void registerSocketNotifier(QSocketNotifier*) override {}
  void unregisterSocketNotifier(QSocketNotifier*) override {}
  void registerTimer(int timerId, qint64 interval, Qt::TimerType type, QObject* object) override {
    timers_[timerId] = Timer{interval, type, object, clk::TickMs() + interval};
  }
  bool unregisterTimer(int timerId) override { return timers_.erase(timerId) > 0; }
  bool unregisterTimers(QObject* object) override {
    bool any = false;
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (it->second.object == object) {
        it = timers_.erase(it);
        any = true;
      } else {
        ++it;
      }
    }
    return any;
  }
  QList<TimerInfo> registeredTimers(QObject* object) const override {
    QList<TimerInfo> list;
    for (const auto& [id, timer] : timers_)
      if (timer.object == object) list.append(TimerInfo(id, static_cast<int>(timer.intervalMs), timer.type));
    return list;
  }
  int remainingTime(int timerId) override {
    const auto it = timers_.find(timerId);
    if (it == timers_.end()) return -1;
    return static_cast<int>(std::max<int64_t>(0, it->second.dueMs - clk::TickMs()));
  }
  void wakeUp() override {}
  void interrupt() override {}

 private:
  struct Timer {
    qint64 intervalMs;
    Qt::TimerType type;
    QObject* object;
    int64_t dueMs;
  };
  std::map<int, Timer> timers_;
  int64_t lastRunMs_ = -1;
};

}  // namespace

void RunOnModelThread(const std::function<void()>& work) {
  // One thread for every run, waiting for the next.
  struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* job = nullptr;
    std::unique_ptr<QThread> thread;
  };
  static Worker* const worker = [] {
    auto* w = new Worker;
    w->thread.reset(QThread::create([w] {
      for (;;) {
        std::unique_lock<std::mutex> lock(w->mutex);
        w->changed.wait(lock, [w] { return w->job != nullptr; });
        (*w->job)();
        // What was left for deletion goes with the run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Cleared after the deferred deletions, so the waiting caller returns only once they are
        // done too.
        w->job = nullptr;
        w->changed.notify_all();
      }
    }));
    // Qt accepts a dispatcher only before the thread starts, and the thread then owns it.
    w->thread->setEventDispatcher(new ModelEventDispatcher);
    w->thread->start();
    return w;
  }();
  std::unique_lock<std::mutex> lock(worker->mutex);
  // A pointer is enough, as work outlives the wait below.
  worker->job = &work;
  worker->changed.notify_all();
  worker->changed.wait(lock, [] { return worker->job == nullptr; });
}

}  // namespace fuzz
