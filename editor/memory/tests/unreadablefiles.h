// Files a user can choose in an open dialog that cannot be read, each with
// the reason the system gives: one in a folder that vanished, a folder
// given as the file, and one without read permission. The last cannot be
// made for the superuser (who reads every file whatever its mode bits), so
// it is left out then, and the reason says so.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <unistd.h>

#include <vector>

#include "platform/messagebox.h"

struct UnreadableFile {
  const char* what;
  QString path;
  const char* reason;  // as the system says it
};

// The files inside folder (made there, except the vanished one). skipped
// says which kind was left out and why; empty when none was.
inline std::vector<UnreadableFile> MakeUnreadableFiles(const QString& folder, const QString& extension,
                                                       QString& skipped) {
  std::vector<UnreadableFile> out;
  const QDir dir(folder);
  out.push_back({"in a folder that vanished", dir.filePath(QStringLiteral("gone/file.") + extension),
                 "No such file or directory"});
  const QString asFile = dir.filePath(QStringLiteral("folder.") + extension);
  dir.mkpath(asFile);
  out.push_back({"a folder given as the file", asFile, "file to open is a directory"});
  if (geteuid() == 0) {
    skipped = QStringLiteral("a file without read permission: the superuser reads it all the same");
  } else {
    const QString locked = dir.filePath(QStringLiteral("locked.") + extension);
    QFile f(locked);
    if (f.open(QIODevice::WriteOnly)) f.write("Area_DB Area_HA ");
    f.close();
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    out.push_back({"a file without read permission", locked, "Permission denied"});
  }
  return out;
}

// The one box of the error reporter for the file: "ERROR", the number (53
// for a path that names nothing, else 75) and the system's reason, the
// window and procedure (where), then the path; the critical icon.
inline void ExpectReported(const msgbox::ScriptedSink& sink, const UnreadableFile& u, const QString& where) {
  ASSERT_EQ(sink.boxes.size(), 1);
  const QString text = sink.boxes[0].text;
  const int number = QFileInfo::exists(u.path) ? 75 : 53;
  EXPECT_TRUE(text.startsWith(QStringLiteral("ERROR %1: %2\r\n").arg(number).arg(QLatin1String(u.reason))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(where + QStringLiteral("\r\n") + u.path + QStringLiteral("\r\n"))) << text.toStdString();
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
}
