// The settings folder made unwritable for the life of the object, for the
// super-user as for anyone (whom a read-only folder does not stop): the
// folder is moved aside, its files kept there to be read (Kept), and a
// regular file takes its place, so that no settings file can be made or
// written. Put back at the end. Moved() tells whether it worked.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/settings.h"

class UnwritableSettings {
 public:
  UnwritableSettings() : folder_(settings::Folder()), aside_(folder_ + QStringLiteral(".kept")) {
    QDir().mkpath(folder_);
    if (!QDir().rename(folder_, aside_)) return;
    QFile blocker(folder_);
    moved_ = blocker.open(QIODevice::WriteOnly);
  }
  ~UnwritableSettings() {
    QFile::remove(folder_);
    QDir().rename(aside_, folder_);
  }
  UnwritableSettings(const UnwritableSettings&) = delete;
  UnwritableSettings& operator=(const UnwritableSettings&) = delete;

  bool Moved() const { return moved_; }
  // Where the settings file of a title is meanwhile, and its text.
  QString Kept(const QString& appTitle) const { return aside_ + u'/' + appTitle + QStringLiteral(".ini"); }
  QByteArray KeptText(const QString& appTitle) const {
    QFile f(Kept(appTitle));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The reason a save gives meanwhile.
  QString Reason() const { return folder_ + QStringLiteral(": Not a directory"); }

 private:
  QString folder_;
  QString aside_;
  bool moved_ = false;
};
