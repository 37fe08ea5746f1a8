#include "platform/filesave.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"

namespace filesave {
namespace {

QString SystemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

void SetError(QString* error, int err) {
  if (error) *error = SystemError(err);
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// A descriptor closed when it goes out of scope (and its lock with it).
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// --- Names ---------------------------------------------------------------------
//
// A save's temporary files are named "." + the file's name + a marker + 16
// hex digits + ".tmp": ".~new~" for the new content of the named file,
// ".~keep~" for the second name of its backup (under the backup's name).
// No user writes such a name, and a file saved under the backup's name has
// its own ".~new~" names, which are never taken for this file's.
//
// A name so long that this would pass the folder's limit on a name's bytes
// is cut to fit, with 16 hex digits of a digest of the whole name in front
// of the marker: "." + the name's first characters + "~" + digest + marker
// + 16 hex digits + ".tmp". The cut and the digest follow from the name and
// the folder, so the clean-up finds a file's own short names as surely as
// its long ones, and never another file's: a name sharing the first
// characters has another digest.
const QString kNewMarker = QStringLiteral(".~new~");
const QString kKeepMarker = QStringLiteral(".~keep~");
const QString kTempEnd = QStringLiteral(".tmp");
constexpr int kRandomDigits = 16;
constexpr int kDigestDigits = 16;

// A file of that form untouched for this long is no running save's: a save
// writes its temporary file at once and renames it within moments.
constexpr qint64 kLeftoverAgeSeconds = 3600;

// The longest name the folder takes, in bytes.
qsizetype NameMax(const QString& dir) {
  const long max = ::pathconf(QFile::encodeName(dir).constData(), _PC_NAME_MAX);
  return max > 0 ? qsizetype(max) : qsizetype(NAME_MAX);
}

qsizetype Bytes(const QString& name) { return QFile::encodeName(name).size(); }

// What comes before the random digits of a temporary name of the file name
// in the folder dir.
QString TempHead(const QString& dir, const QString& name, const QString& marker) {
  const QString head = QStringLiteral(".") + name + marker;
  const qsizetype room = NameMax(dir) - kRandomDigits - Bytes(kTempEnd);
  if (Bytes(head) <= room) return head;
  const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256);
  const QString tail = u'~' + QString::fromLatin1(digest.left(kDigestDigits / 2).toHex()) + marker;
  // As many whole characters of the name as the room leaves.
  QString cut = name;
  while (!cut.isEmpty() && Bytes(u'.' + cut + tail) > room) {
    cut.chop(1);
    if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
  }
  return u'.' + cut + tail;
}

QString TempName(const QString& dir, const QString& name, const QString& marker) {
  const quint64 r = QRandomGenerator::global()->generate64();
  return dir + u'/' + TempHead(dir, name, marker) + QStringLiteral("%1").arg(r, kRandomDigits, 16, QLatin1Char('0')) +
         kTempEnd;
}

// True when entry is a temporary name that begins with head (TempHead of a
// file's name and marker in the entry's folder).
bool IsTempNameOf(const QString& entry, const QString& head) {
  if (entry.size() != head.size() + kRandomDigits + kTempEnd.size()) return false;
  if (!entry.startsWith(head) || !entry.endsWith(kTempEnd)) return false;
  for (qsizetype i = head.size(); i < head.size() + kRandomDigits; ++i) {
    const QChar c = entry.at(i);
    if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'f')) return false;
  }
  return true;
}

// --- Symbolic links ----------------------------------------------------------------

// The file a path names in the end: a symbolic link is followed (a relative
// target from the link's folder) to the file it points to, which need not
// exist yet. False on a loop of links.
bool FollowLinks(const QString& path, QString& target, QString* error) {
  QString at = QFileInfo(path).absoluteFilePath();
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(Native(at).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = at;
      return true;
    }
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink(Native(at).constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0) {
      SetError(error, errno);
      return false;
    }
    const QString next = QFile::decodeName(buffer.left(n));
    at = QDir::cleanPath(QDir::isAbsolutePath(next) ? next : QFileInfo(at).absolutePath() + u'/' + next);
  }
  SetError(error, ELOOP);
  return false;
}

// The backup of a file reached through a link lies beside the file itself,
// under the name the caller's backup would give it ("X.PLC" + ".BAK").
QString BackupBeside(const QString& path, const QString& target, const QString& backupPath) {
  if (backupPath.isEmpty()) return backupPath;
  const QFileInfo p(path), b(backupPath), t(target);
  if (p.absoluteFilePath() == t.absoluteFilePath()) return backupPath;
  if (b.absolutePath() != p.absolutePath() || !b.fileName().startsWith(p.fileName())) return backupPath;
  return t.absolutePath() + u'/' + t.fileName() + b.fileName().mid(p.fileName().size());
}

// --- Locks ---------------------------------------------------------------------------

// Takes the lock on an open file. Another save of the same file, or a
// clean-up that looks at it, holds it only for moments: wait for it, but
// not for ever. A file system without locks saves all the same; there only
// the age of a file keeps a clean-up from it.
bool Lock(int fd, QString* error) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    ::usleep(5000);
  }
  SetError(error, errno);
  return false;
}

bool WriteAll(int fd, const QByteArray& data, QString* error) {
  const char* p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetError(error, n < 0 ? errno : ENOSPC);
      return false;
    }
    p += n;
    left -= n;
  }
  if (::fdatasync(fd) != 0) {
    SetError(error, errno);
    return false;
  }
  return true;
}

// Gives the file open on fd the name; false with errno when it could not.
bool NameOpenFile(int fd, const QString& name) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Native(name).constData(), AT_SYMLINK_FOLLOW) == 0;
}

// A temporary file beside dir/name with the given content, open and locked
// in fd: it is locked before its name can be seen, and holds the lock for as
// long as it lives under that name. Where the file system has no nameless
// files it is created under its name and locked at once (a clean-up leaves a
// file that young alone).
// mode: the permissions, or none for those of a new file (umask applied).
bool WriteLockedTemp(const QString& dir, const QString& name, const QString& marker, const QByteArray& data,
                     std::optional<mode_t> mode, Fd& fd, QString& temp, QString* error) {
  const auto prepare = [&] {
    if (!Lock(fd.get(), error)) return false;
    if (mode && ::fchmod(fd.get(), *mode) != 0) {
      SetError(error, errno);
      return false;
    }
    return WriteAll(fd.get(), data, error);
  };
  temp = TempName(dir, name, marker);
  fd.Reset(::open(Native(dir).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (fd.ok()) {
    if (!prepare()) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (NameOpenFile(fd.get(), temp)) return true;
      if (errno != EEXIST) break;
      temp = TempName(dir, name, marker);
    }
    // No way to name it (no /proc): the named way below.
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    fd.Reset(::open(Native(temp).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (fd.ok() || errno != EEXIST) break;
    temp = TempName(dir, name, marker);
  }
  if (!fd.ok()) {
    SetError(error, errno);
    return false;
  }
  if (!prepare()) {
    ::unlink(Native(temp).constData());
    return false;
  }
  return true;
}

// Whether entry is a file of ours that no save holds: a plain file (never a
// link or what it points to), untouched for longer than a save takes, and
// not locked. Removed while the lock is held, and only when the name still
// names the file that was looked at.
void RemoveIfLeftover(const QString& entry) {
  const QByteArray name = Native(entry);
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const qint64 now = clk::Now().toSecsSinceEpoch();
  const qint64 touched = std::max<qint64>(st.st_mtime, st.st_ctime);
  if (touched > now || now - touched < kLeftoverAgeSeconds) return;
  Fd fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat held {}, now_named {};
  if (::fstat(fd.get(), &held) != 0 || ::lstat(name.constData(), &now_named) != 0) return;
  if (held.st_dev != now_named.st_dev || held.st_ino != now_named.st_ino) return;
  ::unlink(name.constData());
}

void RemoveLeftoversOf(const QString& path, const QString& marker) {
  const QFileInfo info(path);
  const QDir dir = info.absoluteDir();
  const QString head = TempHead(dir.path(), info.fileName(), marker);
  for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
    if (IsTempNameOf(entry, head)) RemoveIfLeftover(dir.filePath(entry));
}

// The new content's permissions: those asked for, else the old file's,
// else none (those of a new file).
std::optional<mode_t> ModeFor(const QString& path, std::optional<QFileDevice::Permissions> permissions) {
  if (permissions) {
    const QFileDevice::Permissions p = *permissions;
    mode_t m = 0;
    if (p & (QFileDevice::ReadOwner | QFileDevice::ReadUser)) m |= S_IRUSR;
    if (p & (QFileDevice::WriteOwner | QFileDevice::WriteUser)) m |= S_IWUSR;
    if (p & (QFileDevice::ExeOwner | QFileDevice::ExeUser)) m |= S_IXUSR;
    if (p & QFileDevice::ReadGroup) m |= S_IRGRP;
    if (p & QFileDevice::WriteGroup) m |= S_IWGRP;
    if (p & QFileDevice::ExeGroup) m |= S_IXGRP;
    if (p & QFileDevice::ReadOther) m |= S_IROTH;
    if (p & QFileDevice::WriteOther) m |= S_IWOTH;
    if (p & QFileDevice::ExeOther) m |= S_IXOTH;
    return m;
  }
  struct stat st {};
  if (::stat(Native(path).constData(), &st) == 0) return mode_t(st.st_mode & 07777);
  return std::nullopt;
}

// The backup of path: a second name of the same file (a hard link), made
// under a temporary name and renamed over the older backup, so that path
// itself is never moved. The file is locked before its second name exists,
// and until that name is the backup's. Where the file system has no links
// the bytes are copied instead.
bool KeepBackup(const QString& path, const QString& backupPath, QString* error) {
  const QFileInfo b(backupPath);
  const QString dir = b.absolutePath();
  Fd old(::open(Native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!old.ok()) {
    SetError(error, errno);
    return false;
  }
  if (!Lock(old.get(), error)) return false;
  QString temp;
  Fd copy;
  bool named = false;
  for (int attempt = 0; attempt < 100 && !named; ++attempt) {
    temp = TempName(dir, b.fileName(), kKeepMarker);
    named = NameOpenFile(old.get(), temp);
    if (!named && errno != EEXIST) break;
  }
  if (!named) {
    // No links here (or no /proc): a copy of the bytes, written and locked
    // as a new file is.
    QFile source;
    QByteArray bytes;
    if (source.open(old.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
      if (error) *error = source.errorString();
      return false;
    }
    struct stat st {};
    const mode_t mode = ::fstat(old.get(), &st) == 0 ? mode_t(st.st_mode & 07777) : mode_t(0600);
    if (!WriteLockedTemp(dir, b.fileName(), kKeepMarker, bytes, mode, copy, temp, error)) return false;
  }
  if (std::rename(Native(temp).constData(), Native(backupPath).constData()) != 0) {
    SetError(error, errno);
    ::unlink(Native(temp).constData());
    return false;
  }
  // When the backup already was this very file (a save killed after it
  // kept its backup), rename(2) leaves both names: the temporary one goes.
  ::unlink(Native(temp).constData());
  return true;
}

// A file that is there and may not be written: its owner may not write it
// (whoever saves, the super-user too), or the system refuses this user.
// Replacing it would go through its folder and overwrite it all the same.
bool IsReadOnlyFile(const QString& path) {
  const QByteArray name = Native(path);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0;
}

bool Replace(const QString& given, const QByteArray& data, const QString& givenBackup, QString* error,
             std::optional<QFileDevice::Permissions> permissions) {
  if (error) error->clear();
  // Through a symbolic link the file it points to is saved, its backup
  // beside it; the link stays as it is.
  QString path;
  if (!FollowLinks(given, path, error)) return false;
  // A read-only file stays as it is, as the system would keep it from a
  // write in place.
  if (IsReadOnlyFile(path)) {
    SetError(error, EACCES);
    return false;
  }
  const QString backupPath = BackupBeside(given, path, givenBackup);
  // What a killed save of this file left behind goes first.
  RemoveLeftovers(path, backupPath);
  const QFileInfo info(path);
  Fd fd;
  QString temp;
  if (!WriteLockedTemp(info.absolutePath(), info.fileName(), kNewMarker, data, ModeFor(path, permissions), fd, temp,
                       error))
    return false;

  // The old file stays where it is until the new one replaces it in one
  // step: at every instant the named file exists, whole.
  if (!backupPath.isEmpty() && QFileInfo::exists(path) && !KeepBackup(path, backupPath, error)) {
    ::unlink(Native(temp).constData());
    return false;
  }
  if (std::rename(Native(temp).constData(), Native(path).constData()) != 0) {
    SetError(error, errno);
    ::unlink(Native(temp).constData());
    return false;
  }
  return true;
}

}  // namespace

void RemoveLeftovers(const QString& given, const QString& givenBackup) {
  QString path;
  if (!FollowLinks(given, path, nullptr)) return;
  RemoveLeftoversOf(path, kNewMarker);
  const QString backupPath = BackupBeside(given, path, givenBackup);
  if (!backupPath.isEmpty()) RemoveLeftoversOf(backupPath, kKeepMarker);
}

bool ReplaceFile(const QString& path, const QByteArray& data, const QString& backupPath, QString* error) {
  return Replace(path, data, backupPath, error, std::nullopt);
}

bool ReplaceFile(const QString& path, const QByteArray& data, const QString& backupPath, QString* error,
                 QFileDevice::Permissions permissions) {
  return Replace(path, data, backupPath, error, permissions);
}

}  // namespace filesave
