#include "platform/filesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace filesave {
namespace {

WriteFault g_fault;
StepHook g_step;

void Step(SaveStep step) {
  if (g_step) g_step(step);
}

QString SystemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// rename(2): replaces the target in one step.
bool Rename(const QString& from, const QString& to, QString* error) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  if (error) *error = SystemError(errno);
  return false;
}

// Temporary names beside a file: "." + its name + "." + a random part of
// digits and small letters + ".tmp".
const QString kTempEnd = QStringLiteral(".tmp");

QString TempNameBeside(const QString& path) {
  const QFileInfo info(path);
  const QString dir = info.absolutePath();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".") +
                         QString::number(QRandomGenerator::global()->generate(), 36) + kTempEnd;
    if (!QFileInfo::exists(name)) return name;
  }
  return dir + QStringLiteral("/.") + info.fileName() + kTempEnd;
}

// True when entry (a name in the folder of path) is a temporary name of path.
bool IsTempNameOf(const QString& entry, const QString& path) {
  const QString head = QStringLiteral(".") + QFileInfo(path).fileName();
  if (!entry.startsWith(head) || !entry.endsWith(kTempEnd)) return false;
  const QString middle = entry.mid(head.size(), entry.size() - head.size() - kTempEnd.size());
  if (middle.isEmpty()) return true;
  if (middle.size() < 2 || middle.at(0) != u'.') return false;
  for (qsizetype i = 1; i < middle.size(); ++i) {
    const QChar c = middle.at(i);
    if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z')) return false;
  }
  return true;
}

// The lock a save holds on its temporary file for as long as the file lives
// under that name (released by the system when the saving process dies).
class TempLock {
 public:
  TempLock() = default;
  TempLock(const TempLock&) = delete;
  TempLock& operator=(const TempLock&) = delete;
  ~TempLock() { Release(); }
  void Take(int descriptor) {
    Release();
    fd_ = ::dup(descriptor);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
  }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool WriteTemp(const QString& temp, const QByteArray& data, QString* error, TempLock& lock,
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
  lock.Take(f.handle());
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
void SetStepHook(StepHook hook) { g_step = std::move(hook); }

void RemoveLeftovers(const QString& path, const QString& backupPath) {
  const QFileInfo info(path);
  const QDir dir = info.absoluteDir();
  QStringList data, links;
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (IsTempNameOf(entry, path))
      data << dir.filePath(entry);
    else if (!backupPath.isEmpty() && QFileInfo(backupPath).absoluteDir() == dir && IsTempNameOf(entry, backupPath))
      links << dir.filePath(entry);
  }
  if (data.isEmpty() && links.isEmpty()) return;
  // A running save holds its new content locked: while one runs, nothing
  // of this file's is touched (its backup's name may be on its way).
  std::vector<int> held;
  bool running = false;
  for (const QString& temp : data) {
    const int fd = ::open(QFile::encodeName(temp).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    held.push_back(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) running = true;
  }
  if (!running)
    for (const QString& temp : data + links) ::unlink(QFile::encodeName(temp).constData());
  for (int fd : held) ::close(fd);
}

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
  Step(SaveStep::BackupLinked);
  if (!Rename(temp, backupPath, error)) {
    QFile::remove(temp);
    return false;
  }
  // When the backup already was this very file (a save killed after it
  // kept its backup), rename(2) leaves both names: the temporary one goes.
  ::unlink(QFile::encodeName(temp).constData());
  Step(SaveStep::BackupKept);
  return true;
}

bool Replace(const QString& path, const QByteArray& data, const QString& backupPath, QString* error,
             std::optional<QFileDevice::Permissions> permissions) {
  if (error) error->clear();
  // What a killed save of this file left behind goes first.
  RemoveLeftovers(path, backupPath);
  const QString temp = TempNameBeside(path);
  TempLock lock;
  if (!WriteTemp(temp, data, error, lock, permissions)) return false;
  Step(SaveStep::TempWritten);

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
