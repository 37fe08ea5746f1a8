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

// A settings file may hold a password (the editor's bug-report account):
// the folder and every file are the owner's only. The file is made (or
// narrowed) before the settings are written, since a rewrite keeps the
// permissions of the file it replaces.
// The error number when the file cannot be opened for writing, else 0.
int MakePrivate(const QString& path) {
  const QString folder = Folder();
  if (!QFileInfo::exists(folder)) {
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  ::fchmod(fd, 0600);
  ::close(fd);
  return 0;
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

bool SaveSetting(const QString& appTitle, const QString& section, const QString& key, const QString& value) {
  return SaveSettings(appTitle, section, {{key, value}});
}

bool SaveSettings(const QString& appTitle, const QString& section, const QList<QPair<QString, QString>>& values) {
  MakePrivate(FilePath(appTitle));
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
  return s.status() == QSettings::NoError;
}

bool Writable(const QString& appTitle, QString* why) {
  const QString path = FilePath(appTitle);
  if (const int error = MakePrivate(path)) {
    if (why) *why = path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return false;
  }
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
  MakePrivate(FilePath(appTitle));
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
