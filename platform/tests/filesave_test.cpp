// The one save path: the new content replaces the file only once written in
// full, and the named file is never missing, with or without a backup.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <dlfcn.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/filesave.h"
#include "platform/tests/dirwatch.h"
#include "platform/tests/fulldisk.h"
#include "platform/tests/manualclock.h"

// The save as the file system meets it: before each name a file is given
// (linkat(2), rename(2)) the act set here is called with that name, in the
// process that saves. It stands where the C library's calls are, so a test
// stops a save between two of its steps where a kill could strike; without
// an act the calls pass straight through.
namespace {
std::function<void(const QString& name)> g_beforeNaming;
template <typename Fn>
Fn Next(const char* symbol) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, symbol));
}
}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  if (g_beforeNaming) g_beforeNaming(QFile::decodeName(to));
  return real(from, to);
}

extern "C" int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) noexcept {
  static const auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  if (g_beforeNaming) g_beforeNaming(QFile::decodeName(to));
  return real(fromDir, from, toDir, to, flags);
}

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
  QString error;
  {
    FullDisk full;
    EXPECT_FALSE(filesave::ReplaceFile(path, "new", bak, &error));
  }
  EXPECT_EQ(error, FullDisk::Reason());
  EXPECT_EQ(ReadBytes(path), QByteArray("old"));
  EXPECT_EQ(ReadBytes(bak), QByteArray("older"));
  EXPECT_EQ(Names(), (QStringList{"keep.PLC", "keep.PLC.BAK"}));
}

namespace {

// The temporary files in a folder.
QStringList Leftovers(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name).filter(QRegularExpression(QStringLiteral("\\.tmp$")));
}

// The points between two steps of a save where a kill can strike, each
// named by the name the save gives a file next.
enum class Before {
  BackupCopyNamed,  // the new content is written in full under its temporary name
  BackupNamed,      // the backup's second name is made, under its temporary name
  FileNamed,        // the backup has its name
};

bool IsNameOf(Before point, const QString& name, const QString& path, const QString& bak) {
  switch (point) {
    case Before::BackupCopyNamed:
      return QFileInfo(name).fileName().contains(QStringLiteral(".~keep~"));
    case Before::BackupNamed:
      return QFileInfo(name).absoluteFilePath() == QFileInfo(bak).absoluteFilePath();
    case Before::FileNamed:
      return QFileInfo(name).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
  }
  return false;
}

// Runs a save of path in a child process that is killed (SIGKILL) at the
// given point, as the save is about to give a file that name; true when it
// died that way.
bool SaveKilledAt(Before point, const QString& path, const QString& bak, const QByteArray& data) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    g_beforeNaming = [&](const QString& name) {
      if (IsNameOf(point, name, path, bak)) ::kill(::getpid(), SIGKILL);
    };
    filesave::ReplaceFile(path, data, bak, nullptr);
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

namespace {

// A clock an hour and a half ahead, so that what a killed save left counts
// as old; restores the system clock when it goes.
struct LaterClock {
  clk::ManualClock clock{QDateTime::currentDateTime().addSecs(5400)};
};

// The names in the leftovers with the random part as "R".
QStringList WithoutRandomPart(QStringList names) {
  for (QString& name : names) name.replace(QRegularExpression(QStringLiteral("~[0-9a-f]{16}\\.tmp$")), QStringLiteral("~R.tmp"));
  names.sort();
  return names;
}

}  // namespace

// A save killed between its steps leaves its temporary files (a complete
// copy of the new content, and the backup's second name), but never the
// named file missing. Once they are older than any save takes, the next
// save of that file, or its open, removes them; nothing else: a user's
// files of a like name, a link of that very form and what it points to,
// and the temporary file of a save of the backup's name stay.
TEST_F(FileSaveTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  const struct {
    const char* what;
    Before point;
    QStringList left;  // what the kill left, with the random part as "R"
    bool open;         // cleared by the open rather than by a save
  } cases[] = {
      {"killed with the new content written", Before::BackupCopyNamed, {".max.PLC.~new~R.tmp"}, false},
      {"killed with the backup's link made",
       Before::BackupNamed,
       {".max.PLC.BAK.~keep~R.tmp", ".max.PLC.~new~R.tmp"},
       false},
      {"killed with the backup kept", Before::FileNamed, {".max.PLC.~new~R.tmp"}, false},
      {"killed, then opened", Before::BackupNamed, {".max.PLC.BAK.~keep~R.tmp", ".max.PLC.~new~R.tmp"}, true},
  };
  const QStringList others = {".max.PLC.notes.tmp", ".max.PLC.v2.tmp", ".max.PLC.BAK.old.tmp", ".max.PLC.x.1a.tmp",
                              ".maxi.PLC.~new~0123456789abcdef.tmp", ".max.PLC.BAK.~new~0123456789abcdef.tmp",
                              ".max.PLC.~new~0123456789abcde.tmp"};
  const QStringList links = {".max.PLC.zz.tmp", ".max.PLC.~new~fedcba9876543210.tmp"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("max.PLC"));
    const QString bak = path + QStringLiteral(".BAK");
    ASSERT_TRUE(WriteBytes(path, "old"));
    for (const QString& name : others) ASSERT_TRUE(WriteBytes(folder.filePath(name), "other"));
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral("precious")), "precious"));
    for (const QString& name : links) ASSERT_TRUE(QFile::link(QStringLiteral("precious"), folder.filePath(name)));
    ASSERT_TRUE(SaveKilledAt(c.point, path, bak, "killed save"));
    EXPECT_TRUE(QFile::exists(path));
    const QStringList mine = Leftovers(folder.path()).filter(QRegularExpression(QStringLiteral("^\\.max\\.PLC(\\.BAK)?\\.~(new|keep)~[0-9a-f]{16}\\.tmp$")));
    QStringList killed;
    for (const QString& name : mine)
      if (!others.contains(name) && !links.contains(name)) killed << name;
    EXPECT_EQ(WithoutRandomPart(killed), c.left);
    // Just left: it could be a running save's, so it stays.
    filesave::RemoveLeftovers(path, bak);
    for (const QString& name : killed) EXPECT_TRUE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();

    LaterClock later;
    if (c.open) {
      filesave::RemoveLeftovers(path, bak);
    } else {
      QString error;
      ASSERT_TRUE(filesave::ReplaceFile(path, "next save", bak, &error)) << error.toStdString();
      EXPECT_EQ(ReadBytes(path), QByteArray("next save"));
    }
    for (const QString& name : killed) EXPECT_FALSE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    for (const QString& name : others) EXPECT_EQ(ReadBytes(folder.filePath(name)), QByteArray("other")) << name.toStdString();
    for (const QString& name : links) EXPECT_TRUE(QFileInfo(folder.filePath(name)).isSymLink()) << name.toStdString();
    EXPECT_EQ(ReadBytes(folder.filePath(QStringLiteral("precious"))), QByteArray("precious"));
  }
}

// A save that runs in another process is not disturbed: the temporary files
// it holds stay, however old the clean-up takes them to be.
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
    // Paused with the backup's second name made, before it is the backup.
    g_beforeNaming = [&](const QString& name) {
      if (!IsNameOf(Before::BackupNamed, name, path, bak)) return;
      char c = 'p';
      if (::write(paused[1], &c, 1) != 1 || ::read(resume[0], &c, 1) != 1) ::_exit(3);
    };
    ::_exit(filesave::ReplaceFile(path, "running save", bak, nullptr) ? 0 : 4);
  }
  // Each end is held by one process only: a child that ends before its
  // pause gives an end of file here, not a wait for ever.
  ::close(paused[1]);
  ::close(resume[0]);
  char c = 0;
  ASSERT_EQ(::read(paused[0], &c, 1), 1);
  const QStringList during = Leftovers(dir.path());
  EXPECT_EQ(WithoutRandomPart(during), (QStringList{".run.PLC.BAK.~keep~R.tmp", ".run.PLC.~new~R.tmp"}));
  {
    LaterClock later;
    filesave::RemoveLeftovers(path, bak);
  }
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

// A path that is a symbolic link (here through a second link, relative and
// absolute) saves the file it points to, with the backup beside that file;
// the links stay links.
TEST_F(FileSaveTest, ASaveThroughALinkSavesItsTarget) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
  const QString real = Path(QStringLiteral("real/real.PLC"));
  ASSERT_TRUE(WriteBytes(real, "old program"));
  ASSERT_TRUE(QFile::link(QStringLiteral("real/real.PLC"), Path(QStringLiteral("step.PLC"))));
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("step.PLC")), Path(QStringLiteral("link.PLC"))));
  const QString link = Path(QStringLiteral("link.PLC"));
  QString error;
  ASSERT_TRUE(filesave::ReplaceFile(link, "new program", link + QStringLiteral(".BAK"), &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("step.PLC"))).isSymLink());
  EXPECT_EQ(ReadBytes(real), QByteArray("new program"));
  EXPECT_EQ(ReadBytes(real + QStringLiteral(".BAK")), QByteArray("old program"));
  EXPECT_FALSE(QFileInfo::exists(link + QStringLiteral(".BAK")));
  EXPECT_EQ(Names(), (QStringList{"link.PLC", "step.PLC"}));
  EXPECT_EQ(QDir(Path(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"real.PLC", "real.PLC.BAK"}));
  // A link that points nowhere yet makes the file it names.
  ASSERT_TRUE(QFile::link(QStringLiteral("real/fresh.PLC"), Path(QStringLiteral("fresh.PLC"))));
  ASSERT_TRUE(filesave::ReplaceFile(Path(QStringLiteral("fresh.PLC")), "fresh", QString(), &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(Path(QStringLiteral("real/fresh.PLC"))), QByteArray("fresh"));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("fresh.PLC"))).isSymLink());
  // A loop of links is refused and changes nothing.
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("loop2")), Path(QStringLiteral("loop1"))));
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("loop1")), Path(QStringLiteral("loop2"))));
  EXPECT_FALSE(filesave::ReplaceFile(Path(QStringLiteral("loop1")), "x", QString(), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("loop1"))).isSymLink());
}

// A read-only file (mode 0444, or 0464: its owner may not write it) is not
// replaced, neither by its name nor through a link to it, whoever saves (the
// super-user too, for whom the system would allow it): the save gives the
// reason and leaves the file, its mode and its older backup as they were,
// and no temporary file. A file its owner may write is saved.
TEST_F(FileSaveTest, AReadOnlyFileIsNotReplaced) {
  const struct {
    const char* what;
    QFileDevice::Permissions mode;
    bool viaLink;
    bool saved;
  } cases[] = {
      {"0444", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, false, false},
      {"0444 through a link", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, true, false},
      {"0464", QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther,
       false, false},
      {"0400", QFileDevice::ReadOwner, false, false},
      {"0644", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
       false, true},
      {"0644 through a link",
       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("locked.PLC"));
    const QString bak = path + QStringLiteral(".BAK");
    ASSERT_TRUE(WriteBytes(path, "old program"));
    ASSERT_TRUE(WriteBytes(bak, "older program"));
    ASSERT_TRUE(QFile::setPermissions(path, c.mode));
    const QString named = c.viaLink ? folder.filePath(QStringLiteral("link.PLC")) : path;
    if (c.viaLink) {
      ASSERT_TRUE(QFile::link(path, named));
    }
    QString error;
    EXPECT_EQ(filesave::ReplaceFile(named, "new program", named + QStringLiteral(".BAK"), &error), c.saved);
    EXPECT_EQ(ReadBytes(path), QByteArray(c.saved ? "new program" : "old program"));
    EXPECT_EQ(ReadBytes(bak), QByteArray(c.saved ? "old program" : "older program"));
    const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(path) & ~userBits, c.mode);
    EXPECT_EQ(error, c.saved ? QString() : QStringLiteral("Permission denied"));
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
      EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
    if (c.viaLink) {
      EXPECT_TRUE(QFileInfo(named).isSymLink());
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

namespace {

// The longest name the folder takes, in bytes.
int NameMaxOf(const QString& folder) {
  const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
  return max > 0 ? int(max) : 255;
}

// A name of exactly the given bytes: text repeated, then ASCII to fill, then
// the end.
QString NameOfBytes(int bytes, const QString& text, const QString& end) {
  QString name;
  while (QFile::encodeName(name + text + end).size() <= bytes) name += text;
  while (QFile::encodeName(name + end).size() < bytes) name += u'x';
  return name + end;
}

}  // namespace

// Every name the folder can hold can be saved, with and without a backup:
// a name at the folder's limit (its backup at the limit where it has one),
// in ASCII and in characters of several bytes, saved three times, keeps the
// last content and the one before as its backup and leaves no temporary
// file; a name one byte longer than the folder takes is refused with the
// system's reason.
TEST_F(FileSaveTest, ANameAtTheFoldersLimitIsSaved) {
  const int max = NameMaxOf(dir.path());
  const struct {
    const char* what;
    int bytes;
    const char* text;
    const char* end;
    bool backup;
    bool saved;
  } cases[] = {
      {"ASCII, at the limit, no backup", max, "a", ".IL", false, true},
      {"ASCII, its backup at the limit", max - 4, "p", ".PLC", true, true},
      {"ASCII, one below the limit with a backup", max - 5, "q", ".PLC", true, true},
      {"three-byte characters, at the limit", max, "\u6383\u63cf", ".HA", false, true},
      {"three-byte characters, the backup at the limit", max - 4, "\u6383\u63cf", ".PLC", true, true},
      {"four-byte characters, at the limit", max, "\U0001F50C", ".MP", false, true},
      {"a byte too long", max + 1, "z", ".IL", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = NameOfBytes(c.bytes, QString::fromUtf8(c.text), QString::fromLatin1(c.end));
    ASSERT_EQ(QFile::encodeName(name).size(), c.bytes);
    const QString path = folder.filePath(name);
    const QString bak = c.backup ? path + QStringLiteral(".BAK") : QString();
    QString error;
    for (const char* content : {"one", "two", "three"}) {
      EXPECT_EQ(filesave::ReplaceFile(path, content, bak, &error), c.saved) << error.toStdString();
      if (!c.saved) {
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
        break;
      }
    }
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (!c.saved) {
      EXPECT_TRUE(left.isEmpty()) << left.join(u',').toStdString();
      continue;
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("three"));
    if (c.backup) {
      EXPECT_EQ(ReadBytes(bak), QByteArray("two"));
    }
    EXPECT_EQ(left.size(), c.backup ? 2 : 1) << left.join(u',').toStdString();
  }
}

// A save of a name at the limit that is killed between its steps leaves
// temporary files of names cut to fit; once old, the next save of that
// file, or its open, removes them, and nothing else: not the leftovers of
// another file whose name begins with the same characters, nor a user's
// files of a like form (another digest, another cut, a random part of 15
// digits).
TEST_F(FileSaveTest, WhatAKilledSaveOfALongNameLeftIsFoundAndRemoved) {
  const int max = NameMaxOf(dir.path());
  const QString name = NameOfBytes(max - 4, QStringLiteral("m"), QStringLiteral(".PLC"));
  const QString other = NameOfBytes(max - 4, QStringLiteral("m"), QStringLiteral("1.PLC"));
  ASSERT_NE(name, other);
  const QString path = Path(name), otherPath = Path(other);
  const QString bak = path + QStringLiteral(".BAK"), otherBak = otherPath + QStringLiteral(".BAK");
  ASSERT_TRUE(WriteBytes(path, "old"));
  ASSERT_TRUE(WriteBytes(otherPath, "other old"));
  for (const Before point : {Before::BackupCopyNamed, Before::BackupNamed}) {
    ASSERT_TRUE(SaveKilledAt(point, path, bak, "killed save"));
    ASSERT_TRUE(SaveKilledAt(point, otherPath, otherBak, "other killed save"));
  }
  const QStringList killed = Leftovers(dir.path());
  // Two of the new content and one of the backup, for each file.
  ASSERT_EQ(killed.size(), 6) << killed.join(u',').toStdString();
  QStringList mine, others;
  for (const QString& entry : killed) {
    EXPECT_LE(QFile::encodeName(entry).size(), max) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral(".~new~")) || entry.contains(QStringLiteral(".~keep~")));
    (ReadBytes(Path(entry)).startsWith("other") || ReadBytes(Path(entry)) == "other old" ? others : mine) << entry;
  }
  ASSERT_EQ(mine.size(), 3);
  ASSERT_EQ(others.size(), 3);
  // Users' files of a like form, made from this file's leftovers.
  QStringList users;
  for (const QString& entry : mine) {
    const qsizetype marker = entry.indexOf(QStringLiteral(".~"));
    const qsizetype digest = entry.lastIndexOf(u'~', marker - 1);
    ASSERT_GT(digest, 0) << entry.toStdString();
    QString otherDigest = entry;
    otherDigest[digest + 1] = otherDigest[digest + 1] == u'0' ? u'1' : u'0';
    QString shorterCut = entry;
    shorterCut.remove(digest - 1, 1);
    QString fewerDigits = entry;
    fewerDigits.remove(entry.size() - 5, 1);
    users << otherDigest << shorterCut << fewerDigits;
  }
  for (const QString& user : users) ASSERT_TRUE(WriteBytes(Path(user), "user's"));

  LaterClock later;
  QString error;
  ASSERT_TRUE(filesave::ReplaceFile(path, "next save", bak, &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(path), QByteArray("next save"));
  for (const QString& entry : mine) EXPECT_FALSE(QFileInfo::exists(Path(entry))) << entry.toStdString();
  for (const QString& entry : others) EXPECT_TRUE(QFileInfo::exists(Path(entry))) << entry.toStdString();
  for (const QString& user : users) EXPECT_EQ(ReadBytes(Path(user)), QByteArray("user's")) << user.toStdString();
  // The open of the other file removes its own.
  filesave::RemoveLeftovers(otherPath, otherBak);
  for (const QString& entry : others) EXPECT_FALSE(QFileInfo::exists(Path(entry))) << entry.toStdString();
  for (const QString& user : users) EXPECT_TRUE(QFileInfo::exists(Path(user))) << user.toStdString();
}

namespace {

// Runs body in a child process; the child's exit status is what body gives.
pid_t Spawn(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  return child;
}

int ExitStatus(pid_t child) {
  int status = -1;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

// Two programs save side by side, one p.PLC with its backup p.PLC.BAK, the
// other a file named p.PLC.BAK, while a third clears leftovers of both with
// a clock that takes every file for old: every save succeeds, and at the end
// no temporary file is left.
TEST_F(FileSaveTest, SavesOfAFileAndOfItsBackupsNameSideBySideAllSucceed) {
  const QString path = Path(QStringLiteral("p.PLC"));
  const QString bak = path + QStringLiteral(".BAK");
  ASSERT_TRUE(WriteBytes(path, "start"));
  constexpr int kSaves = 300;
  int done[2];
  ASSERT_EQ(::pipe(done), 0);
  const auto saver = [&](const QString& name, const QString& backup) {
    return [&, name, backup] {
      ::close(done[0]);
      int failed = 0;
      for (int i = 0; i < kSaves; ++i) {
        QString error;
        if (!filesave::ReplaceFile(name, QByteArray::number(i).repeated(200), backup, &error)) {
          ++failed;
          std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
        }
      }
      return failed == 0 ? 0 : 1;
    };
  };
  const pid_t cleaner = Spawn([&] {
    ::close(done[1]);
    LaterClock later;
    int flags = ::fcntl(done[0], F_GETFL);
    ::fcntl(done[0], F_SETFL, flags | O_NONBLOCK);
    char c;
    // Until both savers have closed their end of the pipe.
    while (::read(done[0], &c, 1) != 0) {
      filesave::RemoveLeftovers(path, bak);
      filesave::RemoveLeftovers(bak, QString());
      ::usleep(100);
    }
    return 0;
  });
  const pid_t editor = Spawn(saver(path, bak));
  const pid_t other = Spawn(saver(bak, QString()));
  ::close(done[0]);
  ::close(done[1]);
  EXPECT_EQ(ExitStatus(editor), 0);
  EXPECT_EQ(ExitStatus(other), 0);
  EXPECT_EQ(ExitStatus(cleaner), 0);
  EXPECT_EQ(Leftovers(dir.path()), QStringList());
  EXPECT_EQ(Names(), (QStringList{"p.PLC", "p.PLC.BAK"}));
}
