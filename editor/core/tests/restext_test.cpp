#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editor/core/restext.h"
#include "qt_print.h"
#include "platform/ansicodec.h"

namespace {

const char kText4700[] =
    "No response from PLC! \r\nPlease check PLC power, connector or Station Number!";

// Counts how often a file is opened, as the system reports it: the events
// are queued when the open happens, so Take() sees every open before it.
// The closes are watched too: the system folds equal events that follow
// each other into one, and an open after a close is not equal to it.
class OpenCounter {
 public:
  explicit OpenCounter(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) watch_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
  }
  ~OpenCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
  // The opens since the last call.
  int Take() {
    int opens = 0;
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->mask & IN_OPEN) ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return opens;
  }

 private:
  int fd_;
  int watch_ = -1;
};

class TextsWithOverride : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetProgramFolder(dir_.path());
  }
  void TearDown() override {
    SetProgramFolder(QString());
    SetTextLanguage(texts::Language::English);
    // Back to a start without an override file.
    QTemporaryDir empty;
    SetProgramFolder(empty.path());
    InitTextIni();
    SetProgramFolder(QString());
  }
  void WriteIni(const QByteArray& bytes) {
    QFile f(QDir(dir_.path()).filePath("Brenvistakorn.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir dir_;
};

TEST_F(TextsWithOverride, NoOverrideFileGivesTheTableTexts) {
  InitTextIni();
  EXPECT_EQ(GetResText(4410), "Work area doesn't be created yet.");
  EXPECT_EQ(GetResText(4700), kText4700);
  EXPECT_EQ(GetResText(3025), "    Mode");
  EXPECT_EQ(GetResText(1000), "&H409");
  EXPECT_EQ(GetResText(99999), "");
  // Whether the file is used is decided at the start: one that appears in
  // the program folder later is not read.
  WriteIni("[Brenvistakorn]\n4410=late\n");
  EXPECT_EQ(GetResText(4410), "Work area doesn't be created yet.");
  InitTextIni();
  EXPECT_EQ(GetResText(4410), "late");
}

// Texts that other texts or numbers follow keep their blanks exactly as the
// table gives them: a blank at the seam where the text has one, none where
// it has none (the progress number follows "completed" directly).
TEST_F(TextsWithOverride, TableTextsKeepTheirBlanksAtTheSeams) {
  InitTextIni();
  EXPECT_EQ(GetResText(8175), "Search ");
  EXPECT_EQ(GetResText(8176), "Replace ");
  EXPECT_EQ(GetResText(6230), "Print Range (Total ");
  EXPECT_EQ(GetResText(8040), "[Contact]--Entry & Edit ");
  EXPECT_EQ(GetResText(4521), "Downloading program ... completed");
  EXPECT_EQ(GetResText(6076), "File exists. Do you want to replace it?");
}

TEST_F(TextsWithOverride, OverrideValues) {
  WriteIni(
      "; texts of this site\r\n"
      "[Other]\r\n4410=wrong section\r\n"
      "[brenvistakorn]\r\n"
      "4410=  Area missing   \r\n"
      "6227 = Has a \\n inside\r\n"
      "1000=&H404\r\n"
      "6254=\r\n");
  InitTextIni();
  struct {
    int number;
    const char* text;
  } cases[] = {
      {4410, "  Area missing"},               // trailing blanks dropped, leading kept
      {6227, " Has a \\n inside"},            // used exactly as written
      {1000, "&H404"},                        // the interface language
      {4700, kText4700},                      // absent key: the table text
      {6254, "ErrorCode:"},                  // empty value: the table text
  };
  for (const auto& c : cases) {
    const QString expected = QString::fromLatin1(c.text);
    EXPECT_EQ(GetResText(c.number), expected) << c.number;
  }
}

TEST_F(TextsWithOverride, StringTableTextIgnoresTheOverrideFile) {
  WriteIni("[Brenvistakorn]\n4410=Area missing\n");
  InitTextIni();
  ASSERT_EQ(GetResText(4410), "Area missing");
  EXPECT_EQ(StringTableText(4410), "Work area doesn't be created yet.");
  // The table text as stored: no CR added before its line break.
  EXPECT_EQ(StringTableText(4700), "No response from PLC! \nPlease check PLC power, connector or Station Number!");
  EXPECT_EQ(StringTableText(99999), "");
  SetTextLanguage(texts::Language::TraditionalChinese);
  EXPECT_EQ(StringTableText(4410), QString::fromUtf8("尚未建立工作區。"));
  EXPECT_EQ(GetResText(4410), "Area missing");
  EXPECT_EQ(StringTableText(99999), "");
}

TEST_F(TextsWithOverride, FileReadAnewOnEveryCall) {
  WriteIni("[Brenvistakorn]\n4410=first\n");
  InitTextIni();
  EXPECT_EQ(GetResText(4410), "first");
  WriteIni("[Brenvistakorn]\n4410=second\n");
  EXPECT_EQ(GetResText(4410), "second");
  QFile::remove(QDir(dir_.path()).filePath("Brenvistakorn.ini"));
  EXPECT_EQ(GetResText(4410), "Work area doesn't be created yet.");
}

// The override file is read once and kept while it stays as it was on disk;
// an edit shows at the next lookup.
TEST_F(TextsWithOverride, FileKeptUntilItChanges) {
  const QString path = QDir(dir_.path()).filePath("Brenvistakorn.ini");
  // Modification times an hour and half an hour ago: the file has settled.
  auto age = [&](int seconds) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
  };
  WriteIni("[Brenvistakorn]\n4410=first\n4700=other\n");
  age(3600);
  OpenCounter opens(path);
  ASSERT_TRUE(opens.Watching());
  opens.Take();  // the test's own writing
  InitTextIni();
  EXPECT_EQ(opens.Take(), 0);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(GetResText(4410), "first");
    EXPECT_EQ(GetResText(4700), "other");
    EXPECT_EQ(GetResText(4533), "New file is created OK!");
  }
  EXPECT_EQ(opens.Take(), 1);
  WriteIni("[Brenvistakorn]\n4410=second\n");
  age(1800);
  opens.Take();  // the test's own writing
  EXPECT_EQ(GetResText(4410), "second");
  EXPECT_EQ(GetResText(4700), kText4700);
  EXPECT_EQ(opens.Take(), 1);
  QFile::remove(path);
  EXPECT_EQ(GetResText(4410), "Work area doesn't be created yet.");
  WriteIni("[Brenvistakorn]\n4410=third\n");
  EXPECT_EQ(GetResText(4410), "third");
}

// A file beyond 1 MB is no initialisation file: it is not read, and every
// text comes from the table.
TEST_F(TextsWithOverride, HugeFileIsNotRead) {
  WriteIni("[Brenvistakorn]\n4410=" + QByteArray(2 * 1024 * 1024, 'a') + "\n4700=small\n");
  OpenCounter opens(QDir(dir_.path()).filePath("Brenvistakorn.ini"));
  ASSERT_TRUE(opens.Watching());
  InitTextIni();
  EXPECT_EQ(GetResText(4410), "Work area doesn't be created yet.");
  EXPECT_EQ(GetResText(4700), kText4700);
  EXPECT_EQ(opens.Take(), 0);
  // The file existed at the start, so it stays in use: once it is small
  // again its texts show.
  WriteIni("[Brenvistakorn]\n4700=small\n");
  EXPECT_EQ(GetResText(4700), "small");
}

// An override value is cut to 254 characters and at its first NUL, and
// trailing blanks go; the file is in the ANSI code page, or UTF-8 behind a
// byte-order mark.
TEST_F(TextsWithOverride, OverrideLimitsAndCodePage) {
  ansi::SetCurrent(ansi::CodePage::Western);
  WriteIni("[Brenvistakorn]\n4410=" + QByteArray(300, 'a') + "\n4700=ab" + QByteArray(1, '\0') +
           "cd\n6227=caf\xE9  \n");
  InitTextIni();
  EXPECT_EQ(GetResText(4410), QString(254, u'a'));
  EXPECT_EQ(GetResText(4700), "ab");
  EXPECT_EQ(GetResText(6227), QString::fromUtf8("café"));

  WriteIni("\xEF\xBB\xBF[Brenvistakorn]\n6227=caf\xC3\xA9 x\n");
  InitTextIni();
  EXPECT_EQ(GetResText(6227), QString::fromUtf8("café x"));
  EXPECT_EQ(GetResText(4700), kText4700);
}

TEST(Texts, ExpandNewlinesAndCutAtNul) {
  EXPECT_EQ(ExpandNewlines("a\\nb"), "a\r\nb");
  EXPECT_EQ(ExpandNewlines("a\\Nb\\"), "a\\Nb\\");  // upper-case N and a last backslash stay
  EXPECT_EQ(ExpandNewlines("\\\\n"), "\\\r\n");
  EXPECT_EQ(CutAtNul(QString("ab") + QChar(0) + "c"), "ab");
  EXPECT_EQ(CutAtNul("abc"), "abc");
}

}  // namespace
