#include "tools/plcsim/seriallock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include <cerrno>
#include <csignal>

namespace plcsim {
namespace {

constexpr int kRetries = 20;
constexpr int kRetryMs = 100;

// True while the process runs: it exists and has not ended (a process that
// ended but is not yet reaped can unlock nothing any more).
bool ProcessRunning(qint64 pid) {
  if (pid <= 0) return false;
  if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;  // cannot tell: taken as running
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0 || close + 2 >= line.size()) return true;
  const char state = line.at(close + 2);
  return state != 'Z' && state != 'X';
}

}  // namespace

QString SerialLockPath(const QString& device) {
  // The folders and their order are those of Qt's serial port.
  const QStringList folders = {QStringLiteral("/var/lock"),        QStringLiteral("/etc/locks"),
                               QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
                               QStringLiteral("/tmp"),             QStringLiteral("/var/tmp"),
                               QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
                               QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
  QString name = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
  name.replace(u'/', u'_');
  for (const QString& folder : folders) {
    const QString path = folder + QStringLiteral("/LCK..") + name;
    const QFileInfo info(folder);
    if (info.isReadable() && (QFile::exists(path) || info.isWritable())) return path;
  }
  return QString();
}

bool RemoveStaleSerialLock(const QString& device) {
  const QString path = SerialLockPath(device);
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  QLockFile lock(path);
  qint64 pid = 0;
  QString host, app;
  if (!lock.getLockInfo(&pid, &host, &app)) return false;
  // Another machine's lock (a shared folder) cannot be told.
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return false;
  if (ProcessRunning(pid)) return false;
  return lock.removeStaleLockFile();
}

void RemoveStaleSerialLockSoon(QObject* owner, const QString& device) {
  if (RemoveStaleSerialLock(device)) return;
  // Made the owner's: gone with it.
  auto* again = new QTimer(owner);
  again->setInterval(kRetryMs);
  QObject::connect(again, &QTimer::timeout, again, [again, device, tries = kRetries]() mutable {
    if (!RemoveStaleSerialLock(device) && --tries > 0 && QFileInfo::exists(SerialLockPath(device))) return;
    again->stop();
    again->deleteLater();
  });
  again->start();
}

}  // namespace plcsim
