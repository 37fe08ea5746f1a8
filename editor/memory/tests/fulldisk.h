// A file that is there before a save, and a disk that is full while a
// FullDisk lives: every write through the save path fails with the reason
// a full disk gives.
#pragma once

#include <QFile>
#include <QString>

#include "platform/filesave.h"

inline constexpr char kOldContents[] = "old contents";
inline constexpr char kFullDiskReason[] = "No space left on device";

inline bool WriteOldFile(const QString& path) {
  QFile old(path);
  return old.open(QIODevice::WriteOnly) && old.write(kOldContents) == qint64(sizeof kOldContents - 1);
}

inline QByteArray ContentsOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct FullDisk {
  FullDisk() {
    filesave::SetWriteFault([](const QString&, const QByteArray&, QString* error) {
      *error = QString::fromLatin1(kFullDiskReason);
      return false;
    });
  }
  ~FullDisk() { filesave::SetWriteFault({}); }
};
