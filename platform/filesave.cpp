#include "platform/filesave.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace filesave {
namespace {

WriteFault g_fault;

QString SystemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// rename(2): replaces the target in one step.
bool Rename(const QString& from, const QString& to, QString* error) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  if (error) *error = SystemError(errno);
  return false;
}

QString TempNameBeside(const QString& path) {
  const QFileInfo info(path);
  const QString dir = info.absolutePath();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
                         QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
    if (!QFileInfo::exists(name)) return name;
  }
  return dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp");
}

bool WriteTemp(const QString& temp, const QByteArray& data, QString* error,
               std::optional<QFileDevice::Permissions> permissions = std::nullopt) {
  if (g_fault && !g_fault(temp, data, error)) {
    QFile::remove(temp);
    return false;
  }
  QFile f(temp);
  const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::NewOnly;
  if (!(permissions ? f.open(mode, *permissions) : f.open(mode))) {
    if (error) *error = f.errorString();
    return false;
  }
  bool ok = f.write(data) == data.size() && f.flush();
  if (ok && ::fdatasync(f.handle()) != 0) ok = false;
  const QString why = f.errorString();
  f.close();
  if (!ok || f.error() != QFileDevice::NoError) {
    if (error) *error = f.error() != QFileDevice::NoError ? f.errorString() : (errno ? SystemError(errno) : why);
    QFile::remove(temp);
    return false;
  }
  return true;
}

}  // namespace

void SetWriteFault(WriteFault fault) { g_fault = std::move(fault); }

namespace {

// The backup of path: a second name of the same file (a hard link), made
// under a temporary name and renamed over the older backup, so that path
// itself is never moved. Where the file system has no links the bytes are
// copied instead.
bool KeepBackup(const QString& path, const QString& backupPath, QString* error) {
  const QString temp = TempNameBeside(backupPath);
  if (::link(QFile::encodeName(path).constData(), QFile::encodeName(temp).constData()) != 0) {
    const int linkErr = errno;
    QFile::remove(temp);
    if (!QFile::copy(path, temp)) {
      if (error) *error = SystemError(linkErr);
      return false;
    }
  }
  if (!Rename(temp, backupPath, error)) {
    QFile::remove(temp);
    return false;
  }
  return true;
}

bool Replace(const QString& path, const QByteArray& data, const QString& backupPath, QString* error,
             std::optional<QFileDevice::Permissions> permissions) {
  if (error) error->clear();
  const QString temp = TempNameBeside(path);
  if (!WriteTemp(temp, data, error, permissions)) return false;

  // The new file keeps the permissions of the one it replaces, unless the
  // caller chose them.
  if (!permissions && QFileInfo::exists(path)) QFile::setPermissions(temp, QFile::permissions(path));

  // The old file stays where it is until the new one replaces it in one
  // step: at every instant the named file exists, whole.
  if (!backupPath.isEmpty() && QFileInfo::exists(path) && !KeepBackup(path, backupPath, error)) {
    QFile::remove(temp);
    return false;
  }
  if (!Rename(temp, path, error)) {
    QFile::remove(temp);
    return false;
  }
  return true;
}

}  // namespace

bool ReplaceFile(const QString& path, const QByteArray& data, const QString& backupPath, QString* error) {
  return Replace(path, data, backupPath, error, std::nullopt);
}

bool ReplaceFile(const QString& path, const QByteArray& data, const QString& backupPath, QString* error,
                 QFileDevice::Permissions permissions) {
  return Replace(path, data, backupPath, error, permissions);
}

}  // namespace filesave
