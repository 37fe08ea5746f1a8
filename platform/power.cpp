#include "power.h"

#include <QAbstractEventDispatcher>
#include <QSerialPortInfo>
#include <QTimer>
#include <memory>

#ifdef KELVO_HAVE_DBUS
#include <QDBusConnection>
#endif

namespace platform {
namespace {

// Ports as the link numbers them: ttyS first, then USB, then ACM devices.
int FamilyRank(const QString& path) {
  if (path.contains(QStringLiteral("ttyS"))) return 0;
  if (path.contains(QStringLiteral("ttyUSB"))) return 1;
  if (path.contains(QStringLiteral("ttyACM"))) return 2;
  return 3;
}

QStringList CurrentPorts() {
  QList<QPair<int, QString>> ranked;
  int order = 0;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ranked.append({FamilyRank(info.systemLocation()) * 100000 + order++, info.systemLocation()});
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList out;
  for (const auto& r : ranked) out.append(r.second);
  return out;
}

}  // namespace

QString DefaultPortName(const QString& devicePath, const QStringList& currentPorts) {
  const qsizetype i = currentPorts.indexOf(devicePath);
  return i < 0 ? QString() : QStringLiteral("COM%1").arg(i + 1);
}

SystemEvents& SystemEvents::Instance() {
  static SystemEvents* instance = new SystemEvents();
  return *instance;
}

SystemEvents::SystemEvents() : namer_(DefaultPortName) {}

void SystemEvents::StartWatching(int intervalMs) {
  if (!timer_) {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &SystemEvents::PollPorts);
    lastPorts_.clear();
    names_.clear();
  }
  if (!timer_->isActive()) LookWhenIdle();
  timer_->start(intervalMs > 0 ? intervalMs : 2000);
  ConnectSleepNotice();
}

void SystemEvents::LookWhenIdle() {
  // The first list after a start is taken when the event loop first waits
  // for events, so
  // that the look at the system's ports (a walk over the device tree) holds
  // up neither the window being shown nor its first paint. Events handled
  // before the loop runs (a splash window handles them when it is shown)
  // do not count.
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
  if (!dispatcher) return;
  auto idle = std::make_shared<QMetaObject::Connection>();
  *idle = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this, idle] {
    disconnect(*idle);
    QTimer::singleShot(0, this, [this] {
      if (Watching()) PollPorts();
    });
  });
}

void SystemEvents::StopWatching() {
  if (timer_) timer_->stop();
}

bool SystemEvents::Watching() const { return timer_ && timer_->isActive(); }

void SystemEvents::SetPortNamer(PortNamer namer) { namer_ = namer ? std::move(namer) : PortNamer(DefaultPortName); }

void SystemEvents::UpdatePortList(const QStringList& devicePaths) {
  QStringList gone;
  for (const QString& p : lastPorts_)
    if (!devicePaths.contains(p)) gone.append(p);
  for (const QString& p : devicePaths)
    if (!names_.contains(p)) names_.insert(p, namer_(p, devicePaths));
  lastPorts_ = devicePaths;
  for (const QString& p : gone) {
    const QString name = names_.take(p);
    if (!name.isEmpty()) emit portRemoved(name);
  }
}

void SystemEvents::PollPorts() { UpdatePortList(CurrentPorts()); }

void SystemEvents::OnPrepareForSleep(bool starting) {
  if (starting) emit suspendQuery(QuerySuspend);
}

void SystemEvents::ConnectSleepNotice() {
  if (sleepConnected_) return;
#ifdef KELVO_HAVE_DBUS
  QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected())
    sleepConnected_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                  QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                  this, SLOT(OnPrepareForSleep(bool)));
#endif
}

}  // namespace platform
