#include <gtest/gtest.h>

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
  EXPECT_FALSE(TextIni().blnTextIni);
  EXPECT_EQ(TextIni().strTextIniPath, QDir(dir_.path()).filePath("Brenvistakorn.ini"));
  EXPECT_EQ(GetResText(4410), "Work area doesn't be created yet.");
  EXPECT_EQ(GetResText(4700), kText4700);
  EXPECT_EQ(GetResText(3025), "    Mode");
  EXPECT_EQ(GetResText(1000), "&H409");
  EXPECT_EQ(GetResText(99999), "");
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
  ASSERT_TRUE(TextIni().blnTextIni);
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
  ASSERT_TRUE(TextIni().blnTextIni);
  EXPECT_EQ(GetResText(4410), "Area missing");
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
  InitTextIni();
  EXPECT_EQ(TextIniReads(), 0);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(GetResText(4410), "first");
    EXPECT_EQ(GetResText(4700), "other");
    EXPECT_EQ(GetResText(4533), "New file is created OK!");
  }
  EXPECT_EQ(TextIniReads(), 1);
  WriteIni("[Brenvistakorn]\n4410=second\n");
  age(1800);
  EXPECT_EQ(GetResText(4410), "second");
  EXPECT_EQ(GetResText(4700), kText4700);
  EXPECT_EQ(TextIniReads(), 2);
  QFile::remove(path);
  EXPECT_EQ(GetResText(4410), "Work area doesn't be created yet.");
  WriteIni("[Brenvistakorn]\n4410=third\n");
  EXPECT_EQ(GetResText(4410), "third");
}

// A file beyond 1 MB is no initialisation file: it is not read, and every
// text comes from the table.
TEST_F(TextsWithOverride, HugeFileIsNotRead) {
  WriteIni("[Brenvistakorn]\n4410=" + QByteArray(2 * 1024 * 1024, 'a') + "\n4700=small\n");
  InitTextIni();
  ASSERT_TRUE(TextIni().blnTextIni);
  EXPECT_EQ(GetResText(4410), "Work area doesn't be created yet.");
  EXPECT_EQ(GetResText(4700), kText4700);
  EXPECT_EQ(TextIniReads(), 0);
}

// An override value is cut to 254 characters and at its first NUL, and
// trailing blanks go; the file is in the ANSI code page, or UTF-8 behind a
// byte-order mark.
TEST_F(TextsWithOverride, OverrideLimitsAndCodePage) {
  ansi::SetCurrent(ansi::CodePage::Western);
  WriteIni("[Brenvistakorn]\n4410=" + QByteArray(300, 'a') + "\n4700=ab" + QByteArray(1, '\0') +
           "cd\n6227=caf\xE9  \n");
  InitTextIni();
  ASSERT_TRUE(TextIni().blnTextIni);
  EXPECT_EQ(GetResText(4410), QString(254, u'a'));
  EXPECT_EQ(GetResText(4700), "ab");
  EXPECT_EQ(GetResText(6227), QString::fromUtf8("café"));

  WriteIni("\xEF\xBB\xBF[Brenvistakorn]\n6227=caf\xC3\xA9 x\n");
  InitTextIni();
  ASSERT_TRUE(TextIni().blnTextIni);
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
