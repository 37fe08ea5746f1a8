#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include <sys/stat.h>

#include "platform/settings.h"
#include "platform/tests/readonlyfolder.h"

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
  }
  QTemporaryDir dir_;
};

TEST_F(SettingsTest, SaveReadDeleteInTheUsersFolder) {
  EXPECT_EQ(settings::GetSetting("Stovel", "Settings", "PlcType", "20"), "20");
  settings::SaveSetting("Stovel", "Settings", "PlcType", "22");
  settings::SaveSetting("Stovel", "Settings", "ShowGrid", "True");
  settings::SaveSetting("Stovel", "TCPIP", "RemoteHost", "10.0.0.5,8080");
  EXPECT_EQ(settings::FilePath("Stovel"), dir_.path() + "/kelvo/Stovel.ini");
  EXPECT_TRUE(QFile::exists(dir_.path() + "/kelvo/Stovel.ini"));
  EXPECT_EQ(settings::GetSetting("Stovel", "Settings", "PlcType"), "22");
  EXPECT_EQ(settings::GetSetting("Stovel", "Settings", "ShowGrid"), "True");
  EXPECT_EQ(settings::GetSetting("Stovel", "TCPIP", "RemoteHost"), "10.0.0.5,8080");
  // Other program titles have files of their own.
  EXPECT_EQ(settings::GetSetting("Carrowby", "Settings", "PlcType", "x"), "x");

  const auto all = settings::GetAllSettings("Stovel", "Settings");
  ASSERT_EQ(all.size(), 2);
  settings::DeleteSetting("Stovel", "Settings", "PlcType");
  EXPECT_EQ(settings::GetSetting("Stovel", "Settings", "PlcType", "none"), "none");
  EXPECT_EQ(settings::GetSetting("Stovel", "Settings", "ShowGrid"), "True");
  settings::DeleteSetting("Stovel", "Settings");
  EXPECT_TRUE(settings::GetAllSettings("Stovel", "Settings").isEmpty());
  EXPECT_EQ(settings::GetSetting("Stovel", "TCPIP", "RemoteHost"), "10.0.0.5,8080");
}

TEST_F(SettingsTest, SeveralKeysOfASectionInOneWrite) {
  settings::SaveSetting("Stovel", "FN_RecentOpenFiles", "3", "kept.PLC");
  settings::SaveSettings("Stovel", "FN_RecentOpenFiles", {{"0", "/a/new.PLC"}, {"1", "/b/old.IL"}, {"2", ""}});
  EXPECT_EQ(settings::GetAllSettings("Stovel", "FN_RecentOpenFiles"),
            (QList<QPair<QString, QString>>{{"0", "/a/new.PLC"}, {"1", "/b/old.IL"}, {"2", ""}, {"3", "kept.PLC"}}));
  settings::SaveSettings("Stovel", "General", {{"Key", "v"}});
  EXPECT_EQ(settings::GetSetting("Stovel", "General", "Key"), "v");
}

// A value the file holds already leaves the file alone; a new one replaces
// the file (written beside it, then renamed: a new inode).
TEST_F(SettingsTest, UnchangedValuesDoNotRewriteTheFile) {
  auto inode = [] {
    struct stat st {};
    const QByteArray path = QFile::encodeName(settings::FilePath("Stovel"));
    return ::stat(path.constData(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
  };
  settings::SaveSettings("Stovel", "Settings", {{"MainLeft2", "0"}, {"MainTop2", "15"}, {"List", "a,b"}});
  const long long first = inode();
  ASSERT_GE(first, 0);
  settings::SaveSettings("Stovel", "Settings", {{"MainLeft2", "0"}, {"MainTop2", "15"}, {"List", "a,b"}});
  settings::SaveSetting("Stovel", "Settings", "MainTop2", "15");
  EXPECT_EQ(inode(), first);
  settings::SaveSetting("Stovel", "Settings", "MainTop2", "30");
  EXPECT_NE(inode(), first);
  EXPECT_EQ(settings::GetSetting("Stovel", "Settings", "MainTop2"), "30");
  EXPECT_EQ(settings::GetSetting("Stovel", "Settings", "List"), "a,b");
  // An empty value is written when the key is absent.
  settings::SaveSetting("Stovel", "Settings", "Empty", "");
  EXPECT_EQ(settings::GetAllSettings("Stovel", "Settings").size(), 4);
}

// Settings files may hold a password: every program's file is readable and
// writable by its owner only, whether new or written before with wider
// permissions, and the folder is the owner's only when it is made.
TEST_F(SettingsTest, SettingsFilesAreTheOwnersOnly) {
  auto mode = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
  };
  const ::mode_t oldMask = ::umask(022);
  for (const char* title : {"Stovel", "Carrowby", "Dunmark", "Tamblin", "Wexcombe", "Halvard"}) {
    SCOPED_TRACE(title);
    settings::SaveSetting(title, "Settings", "Password", "secret");
    EXPECT_EQ(mode(settings::FilePath(title)), 0600);
    settings::SaveSetting(title, "Settings", "Password", "changed");
    EXPECT_EQ(mode(settings::FilePath(title)), 0600);
  }
  EXPECT_EQ(mode(settings::Folder()), 0700);

  // A file left world-readable by an earlier version is narrowed with the
  // next write.
  const QString old = settings::FilePath("Quillet");
  {
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nPassword=old\n");
  }
  ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0644), 0);
  settings::SaveSetting("Quillet", "Settings", "Password", "new");
  EXPECT_EQ(mode(old), 0600);
  EXPECT_EQ(settings::GetSetting("Quillet", "Settings", "Password"), "new");
  ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0644), 0);
  settings::DeleteSetting("Quillet", "Settings", "Password");
  EXPECT_EQ(mode(old), 0600);
  ::umask(oldMask);
}

// A save that cannot be written says why, naming what stands in the way:
// a file where a folder must be (the settings folder's own place, a place
// above it), the folder that takes no file (read-only: "Permission
// denied", or "Operation not permitted" where it is made immutable), and
// the file holds what it held.
TEST_F(SettingsTest, ASaveThatCannotBeWrittenSaysWhy) {
  const QString base = dir_.path();
  const auto file = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
  };
  const auto onDisk = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  ASSERT_TRUE(file(base + "/plain"));
  ASSERT_TRUE(QDir().mkpath(base + "/ro/kelvo"));
  qputenv("XDG_CONFIG_HOME", QByteArray(base.toUtf8() + "/ro"));
  ASSERT_TRUE(settings::SaveSetting("Wexcombe", "Setting", "LocalPort", "4001"));
  const QByteArray before = onDisk(base + "/ro/kelvo/Wexcombe.ini");
  ASSERT_TRUE(before.contains("LocalPort=4001"));
  ReadOnlyFolder readOnly(base + "/ro/kelvo");
  const struct {
    const char* what;
    QString configHome;
    QString why;  // the reason begins so
  } cases[] = {
      {"a file where the folder should be", base + "/plain", base + "/plain: Not a directory"},
      {"a folder beneath a file", base + "/plain/config", base + "/plain: Not a directory"},
      {"a read-only folder", base + "/ro", base + "/ro/kelvo: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool ro = c.configHome == base + "/ro";
    if (ro && readOnly.Writable()) {
      std::printf("the folder cannot be made read-only here: case skipped\n");
      continue;
    }
    qputenv("XDG_CONFIG_HOME", c.configHome.toUtf8());
    QString why;
    EXPECT_FALSE(settings::SaveSetting("Wexcombe", "Setting", "LocalPort", "4002", &why));
    EXPECT_TRUE(why.startsWith(c.why)) << why.toStdString();
    if (ro) {
      EXPECT_TRUE(why.endsWith("Permission denied") || why.endsWith("Operation not permitted")) << why.toStdString();
    }
    const QString first = why;
    why.clear();
    EXPECT_FALSE(settings::Writable("Wexcombe", &why));
    EXPECT_EQ(why.toStdString(), first.toStdString());
  }
  EXPECT_EQ(onDisk(base + "/ro/kelvo/Wexcombe.ini"), before);
  EXPECT_FALSE(QFileInfo::exists(base + "/plain/kelvo"));
}
