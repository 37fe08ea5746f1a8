// A file that is there before a save (a disk that fills up while a save
// runs: platform/tests/fulldisk.h).
#pragma once

#include <QFile>
#include <QString>

#include "platform/tests/fulldisk.h"

inline constexpr char kOldContents[] = "old contents";

inline bool WriteOldFile(const QString& path) {
  QFile old(path);
  return old.open(QIODevice::WriteOnly) && old.write(kOldContents) == qint64(sizeof kOldContents - 1);
}

inline QByteArray ContentsOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
