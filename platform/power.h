// System events that the programs react to: the machine is about to suspend,
// and a serial-port device has gone away. One object per program emits them;
// the sources are the login manager's sleep notice (when the system bus is
// there) and a watcher of the serial-port list.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;

namespace platform {

class SystemEvents : public QObject {
  Q_OBJECT
 public:
  // Kinds of suspend notice, with the classic broadcast codes.
  enum SuspendKind : int { QuerySuspend = 0, QueryStandby = 1, Suspend = 4 };

  static SystemEvents& Instance();

  // Starts the real sources: the port-list watcher (polling every
  // intervalMs, the first time when the event loop first waits) and the
  // sleep notice of the login manager when available. Calling it again only
  // changes the interval.
  void StartWatching(int intervalMs = 2000);
  void StopWatching();
  bool Watching() const;

  // Names a device path by its port name ("COM3"). The watcher names each
  // port when it first sees it and keeps that name until the port goes
  // away, so a removal is reported with the name the port had while it was
  // there. The default names the n-th port of the list (1-based) "COMn".
  using PortNamer = std::function<QString(const QString& devicePath, const QStringList& currentPorts)>;
  void SetPortNamer(PortNamer namer);

  // Compares a fresh port list with the last one and reports each device
  // that has gone (the watcher calls it with the system's serial ports,
  // ttyS first, then USB, then ACM devices; tests may too).
  void UpdatePortList(const QStringList& devicePaths);

 signals:
  // kind is one of SuspendKind; QuerySuspend and QueryStandby ask whether
  // the program may be suspended (it never refuses).
  void suspendQuery(int kind);
  // A port device was removed; comName is its port name ("COM3").
  void portRemoved(const QString& comName);

 private slots:
  void PollPorts();
  void OnPrepareForSleep(bool starting);

 private:
  SystemEvents();
  void ConnectSleepNotice();
  void LookWhenIdle();

  QTimer* timer_ = nullptr;
  bool sleepConnected_ = false;
  PortNamer namer_;
  QStringList lastPorts_;
  QHash<QString, QString> names_;  // device path -> port name
};

// The default namer: "COM" + the 1-based position of the path in the list.
QString DefaultPortName(const QString& devicePath, const QStringList& currentPorts);

}  // namespace platform
