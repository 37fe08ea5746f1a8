// What a save killed long ago left beside a file, named as the save names
// the new content, and a user's file of a like name beside it, with a clock
// that takes the leftover for old while this lives: an open of the file
// removes the first and keeps the second.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/clock.h"
#include "platform/tests/manualclock.h"

namespace platformtest {

class KilledSaveLeftover {
 public:
  explicit KilledSaveLeftover(const QString& path)
      : leftover_(Beside(path, ".~new~0123456789abcdef.tmp")), users_(Beside(path, ".notes.tmp")) {
    for (const QString& name : {leftover_, users_}) {
      QFile f(name);
      if (f.open(QIODevice::WriteOnly)) f.write("left behind");
    }
  }
  bool Removed() const { return !QFileInfo::exists(leftover_); }
  bool UsersFileKept() const { return QFileInfo::exists(users_); }

 private:
  static QString Beside(const QString& path, const char* end) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QString::fromLatin1(end);
  }
  QString leftover_, users_;
  clk::ManualClock later_{QDateTime::currentDateTime().addSecs(2 * 3600)};
};

}  // namespace platformtest
