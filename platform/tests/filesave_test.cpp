// The one save path: the new content replaces the file only once written in
// full, and the named file is never missing, with or without a backup.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/filesave.h"
#include "platform/tests/dirwatch.h"

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class FileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QStringList Names() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  QTemporaryDir dir;
};

}  // namespace

// X.PLC saved over and over: the old content goes to X.PLC.BAK, yet X.PLC
// itself is never moved or deleted, so a kill between any two steps leaves
// a whole X.PLC behind.
TEST_F(FileSaveTest, TheNamedFileIsNeverMissingDuringASave) {
  const struct {
    const char* what;
    bool oldFile, oldBackup, backup;
  } cases[] = {
      {"first save, backup asked", false, false, true},
      {"save over a file, no backup before", true, false, true},
      {"save over a file and an older backup", true, true, true},
      {"save over a file without backup", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("X.PLC"));
    const QString bak = path + QStringLiteral(".BAK");
    if (c.oldFile) {
      ASSERT_TRUE(WriteBytes(path, "old content"));
    }
    if (c.oldBackup) {
      ASSERT_TRUE(WriteBytes(bak, "older backup"));
    }
    platformtest::DirWatch watch(folder.path());
    ASSERT_TRUE(watch.ok());
    QString error;
    ASSERT_TRUE(filesave::ReplaceFile(path, "new content", c.backup ? bak : QString(), &error))
        << error.toStdString();
    EXPECT_EQ(watch.Removals(QStringLiteral("X.PLC")).join(u',').toStdString(), "");
    EXPECT_EQ(ReadBytes(path), QByteArray("new content"));
    if (c.backup && c.oldFile) {
      EXPECT_EQ(ReadBytes(bak), QByteArray("old content"));
    }
    if (c.backup && !c.oldFile) {
      EXPECT_EQ(QFile::exists(bak), c.oldBackup);
    }
    if (!c.backup) {
      EXPECT_FALSE(QFile::exists(bak));
    }
    // No temporary file is left behind.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left) EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
  }
}

// The backup is a copy of the old file, not the same file: writing the new
// file does not change it, and the next save replaces it.
TEST_F(FileSaveTest, TheBackupKeepsTheOldContentAcrossSaves) {
  const QString path = Path(QStringLiteral("P.DDE"));
  const QString bak = path + QStringLiteral(".BAK");
  ASSERT_TRUE(filesave::ReplaceFile(path, "one", bak, nullptr));
  ASSERT_TRUE(filesave::ReplaceFile(path, "two", bak, nullptr));
  ASSERT_TRUE(filesave::ReplaceFile(path, "three", bak, nullptr));
  EXPECT_EQ(ReadBytes(path), QByteArray("three"));
  EXPECT_EQ(ReadBytes(bak), QByteArray("two"));
  EXPECT_EQ(Names(), (QStringList{"P.DDE", "P.DDE.BAK"}));
}

// A write that fails leaves the file and its older backup as they were.
TEST_F(FileSaveTest, AFailedWriteChangesNothing) {
  const QString path = Path(QStringLiteral("keep.PLC"));
  const QString bak = path + QStringLiteral(".BAK");
  ASSERT_TRUE(WriteBytes(path, "old"));
  ASSERT_TRUE(WriteBytes(bak, "older"));
  filesave::SetWriteFault([](const QString&, const QByteArray&, QString* error) {
    *error = QStringLiteral("No space left on device");
    return false;
  });
  QString error;
  EXPECT_FALSE(filesave::ReplaceFile(path, "new", bak, &error));
  filesave::SetWriteFault({});
  EXPECT_EQ(error, QStringLiteral("No space left on device"));
  EXPECT_EQ(ReadBytes(path), QByteArray("old"));
  EXPECT_EQ(ReadBytes(bak), QByteArray("older"));
  EXPECT_EQ(Names(), (QStringList{"keep.PLC", "keep.PLC.BAK"}));
}
