// The one save path: the new content replaces the file only once written in
// full, and the named file is never missing, with or without a backup.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// The temporary files in a folder.
QStringList Leftovers(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name).filter(QRegularExpression(QStringLiteral("\\.tmp$")));
}

// Runs a save of path in a child process that is killed (SIGKILL) right
// after the given step; true when it died that way.
bool SaveKilledAfter(filesave::SaveStep step, const QString& path, const QString& bak, const QByteArray& data) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    filesave::SetStepHook([step](filesave::SaveStep s) {
      if (s == step) ::kill(::getpid(), SIGKILL);
    });
    filesave::ReplaceFile(path, data, bak, nullptr);
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

// A save killed between its steps leaves its temporary files (a complete
// copy of the new content, and the backup's second name), but never the
// named file missing; the next save of that file, or its open, removes
// them. Other files' temporary files stay.
TEST_F(FileSaveTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  const struct {
    const char* what;
    filesave::SaveStep step;
    QStringList left;  // what the kill left, with the random part as "R"
    bool open;         // cleared by the open rather than by a save
  } cases[] = {
      {"killed with the new content written", filesave::SaveStep::TempWritten, {".max.PLC.R.tmp"}, false},
      {"killed with the backup's link made", filesave::SaveStep::BackupLinked, {".max.PLC.BAK.R.tmp", ".max.PLC.R.tmp"}, false},
      {"killed with the backup kept", filesave::SaveStep::BackupKept, {".max.PLC.R.tmp"}, false},
      {"killed, then opened", filesave::SaveStep::BackupLinked, {".max.PLC.BAK.R.tmp", ".max.PLC.R.tmp"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("max.PLC"));
    const QString bak = path + QStringLiteral(".BAK");
    ASSERT_TRUE(WriteBytes(path, "old"));
    // Another file's temporary file is not this file's to remove.
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral(".max.PLC.x.1a.tmp")), "other"));
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral(".maxi.PLC.1a.tmp")), "other"));
    ASSERT_TRUE(SaveKilledAfter(c.step, path, bak, "killed save"));
    EXPECT_TRUE(QFile::exists(path));
    QStringList left;
    for (const QString& name : Leftovers(folder.path()))
      if (!name.contains(QStringLiteral(".x.")) && !name.startsWith(QStringLiteral(".maxi.")))
        left << QString(name).replace(QRegularExpression(QStringLiteral("\\.[0-9a-z]+\\.tmp$")), QStringLiteral(".R.tmp"));
    left.sort();
    EXPECT_EQ(left, c.left);
    if (c.open) {
      filesave::RemoveLeftovers(path, bak);
    } else {
      QString error;
      ASSERT_TRUE(filesave::ReplaceFile(path, "next save", bak, &error)) << error.toStdString();
      EXPECT_EQ(ReadBytes(path), QByteArray("next save"));
    }
    EXPECT_EQ(Leftovers(folder.path()), (QStringList{".max.PLC.x.1a.tmp", ".maxi.PLC.1a.tmp"}));
  }
}

// A save that runs in another process is not disturbed: while it holds its
// temporary file, nothing of that file's is removed.
TEST_F(FileSaveTest, ARunningSavesTemporaryFilesStay) {
  const QString path = Path(QStringLiteral("run.PLC"));
  const QString bak = path + QStringLiteral(".BAK");
  ASSERT_TRUE(WriteBytes(path, "old"));
  int paused[2], resume[2];
  ASSERT_EQ(::pipe(paused), 0);
  ASSERT_EQ(::pipe(resume), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(paused[0]);
    ::close(resume[1]);
    filesave::SetStepHook([&](filesave::SaveStep s) {
      if (s != filesave::SaveStep::BackupLinked) return;
      char c = 'p';
      if (::write(paused[1], &c, 1) != 1 || ::read(resume[0], &c, 1) != 1) ::_exit(3);
    });
    ::_exit(filesave::ReplaceFile(path, "running save", bak, nullptr) ? 0 : 4);
  }
  // Each end is held by one process only: a child that ends before its
  // pause gives an end of file here, not a wait for ever.
  ::close(paused[1]);
  ::close(resume[0]);
  char c = 0;
  ASSERT_EQ(::read(paused[0], &c, 1), 1);
  const QStringList during = Leftovers(dir.path());
  EXPECT_EQ(during.size(), 2) << during.join(u' ').toStdString();
  filesave::RemoveLeftovers(path, bak);
  EXPECT_EQ(Leftovers(dir.path()), during);
  ASSERT_EQ(::write(resume[1], &c, 1), 1);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadBytes(path), QByteArray("running save"));
  EXPECT_EQ(ReadBytes(bak), QByteArray("old"));
  EXPECT_TRUE(Leftovers(dir.path()).isEmpty());
  for (int fd : {paused[0], resume[1]}) ::close(fd);
}
