#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {
namespace {

QString Group(const QString& section) {
  // QSettings reserves "General" for keys outside any section.
  return section.compare(u"General", Qt::CaseInsensitive) == 0 ? QStringLiteral("%General") : section;
}

// Makes the folder, the owner's only, and the folders above it that are
// missing; 0, or the error number with the path that could not be made.
int MakeFolder(const QString& folder, QString& failed) {
  const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
  for (qsizetype at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path.at(at) != '/') continue;
    const QByteArray part = path.left(at);
    struct stat st {};
    if (::stat(part.constData(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      failed = QFile::decodeName(part);
      return ENOTDIR;
    }
    // The folders above it as the user's mask makes them.
    if (::mkdir(part.constData(), at == path.size() ? 0700 : 0777) == 0) continue;
    // Something that is no folder stands there (a link that leads nowhere).
    const int error = errno == EEXIST ? ENOTDIR : errno;
    failed = QFile::decodeName(part);
    return error;
  }
  return 0;
}

QString Reason(const QString& path, int error) {
  return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// A settings file may hold a password (the editor's bug-report account):
// the folder and every file are the owner's only. The file is made (or
// narrowed) before the settings are written, since a rewrite keeps the
// permissions of the file it replaces.
// True when the file opens for writing; why otherwise gives the folder that
// could not be made or the file that does not open, with the reason.
bool MakePrivate(const QString& path, QString* why) {
  const QString folder = Folder();
  if (!QFileInfo(folder).isDir()) {
    QString failed;
    if (const int error = MakeFolder(folder, failed)) {
      if (why) *why = Reason(failed, error);
      return false;
    }
  }
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (why) *why = Reason(path, errno);
    return false;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

}  // namespace

QString Folder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/kelvo");
}

QString FilePath(const QString& appTitle) { return Folder() + u'/' + appTitle + QStringLiteral(".ini"); }

QString GetSetting(const QString& appTitle, const QString& section, const QString& key, const QString& defaultValue) {
  QSettings s(FilePath(appTitle), QSettings::IniFormat);
  s.beginGroup(Group(section));
  const QVariant v = s.value(key);
  if (!v.isValid()) return defaultValue;
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
  return v.toString();
}

bool SaveSetting(const QString& appTitle, const QString& section, const QString& key, const QString& value,
                 QString* why) {
  return SaveSettings(appTitle, section, {{key, value}}, why);
}

bool SaveSettings(const QString& appTitle, const QString& section, const QList<QPair<QString, QString>>& values,
                  QString* why) {
  MakePrivate(FilePath(appTitle), nullptr);
  QSettings s(FilePath(appTitle), QSettings::IniFormat);
  s.beginGroup(Group(section));
  // A value the file holds already is not written again: the file is then
  // left alone (no rewrite, no flush to disk).
  bool changed = false;
  for (const auto& [key, value] : values) {
    const QVariant old = s.value(key);
    const QString oldText = old.typeId() == QMetaType::QStringList ? old.toStringList().join(u',') : old.toString();
    if (old.isValid() && oldText == value) continue;
    s.setValue(key, value);
    changed = true;
  }
  s.endGroup();
  if (changed) s.sync();
  if (s.status() == QSettings::NoError) return true;
  // The store says only that it could not write: the folder and the file
  // are asked for the reason.
  if (why && Writable(appTitle, why)) *why = FilePath(appTitle) + QStringLiteral(": cannot be written");
  return false;
}

bool Writable(const QString& appTitle, QString* why) {
  const QString path = FilePath(appTitle);
  if (!MakePrivate(path, why)) return false;
  // The file is written anew beside the old one and renamed over it: the
  // folder must take a new file.
  QTemporaryFile probe(Folder() + QStringLiteral("/.writable-XXXXXX"));
  if (!probe.open()) {
    if (why) *why = Folder() + QStringLiteral(": ") + probe.errorString();
    return false;
  }
  return true;
}

void DeleteSetting(const QString& appTitle, const QString& section, const QString& key) {
  if (!QFileInfo::exists(FilePath(appTitle))) return;
  MakePrivate(FilePath(appTitle), nullptr);
  QSettings s(FilePath(appTitle), QSettings::IniFormat);
  if (key.isEmpty()) {
    s.remove(Group(section));
  } else {
    s.beginGroup(Group(section));
    s.remove(key);
    s.endGroup();
  }
  s.sync();
}

QList<QPair<QString, QString>> GetAllSettings(const QString& appTitle, const QString& section) {
  QList<QPair<QString, QString>> out;
  QSettings s(FilePath(appTitle), QSettings::IniFormat);
  s.beginGroup(Group(section));
  for (const QString& k : s.childKeys()) {
    const QVariant v = s.value(k);
    out.append({k, v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString()});
  }
  return out;
}

}  // namespace settings
