// TAB export of a grid and the byte-width helper.
#include <gtest/gtest.h>

#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/files/tests/il_fixture.h"
#include "editor/files/textio.h"

namespace {

class TextIo : public IlFixture {};

StringGrid SampleGrid() {
  return StringGrid(std::vector<QStringList>{{"Device", "Nickname", "Comment"},
                     {"X0", "START", "Start button"},
                     {"X1", "", "Stop"},
                     {"", "lost", "after an empty first cell"},
                     {"X3", "GONE", "never written"}});
}

TEST_F(TextIo, ExportStopsAtTheFirstEmptyFirstCell) {
  EXPECT_EQ(GridExportText(SampleGrid()),
            "Device\tNickname\tComment\r\nX0\tSTART\tStart button\r\nX1\t\tStop\r\n");
  EXPECT_EQ(GridExportText(StringGrid()), "");
}

TEST_F(TextIo, SaveAsAppendsTheExtensionBeforeAsking) {
  const QString base = Path(QStringLiteral("list"));
  WriteAll(base + QStringLiteral(".txt"), "old content");
  // The user chose "list": the question names list.txt, which exists; No
  // shows the dialog again, where the user cancels.
  dialogs_.saveAnswers << base << std::nullopt;
  sink_.Answer(msgbox::No);
  EXPECT_FALSE(FileSaveAs(*ed_, SampleGrid()));
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].text, base + QStringLiteral(".txt") + GetResText(kTextFileExistsReplace));
  EXPECT_EQ(sink_.boxes[0].style, msgbox::YesNo | msgbox::Exclamation);
  EXPECT_EQ(dialogs_.dialogsShown, 2);
  EXPECT_EQ(ReadAll(base + QStringLiteral(".txt")), "old content");
  EXPECT_EQ(dialogs_.fileRequests[0].filter, GetResText(kTextTextFileFilter));

  // Yes replaces it.
  sink_.boxes.clear();
  dialogs_.saveAnswers << base;
  sink_.Answer(msgbox::Yes);
  EXPECT_TRUE(FileSaveAs(*ed_, SampleGrid()));
  EXPECT_EQ(ReadAll(base + QStringLiteral(".txt")),
            "Device\tNickname\tComment\r\nX0\tSTART\tStart button\r\nX1\t\tStop\r\n");
}

TEST_F(TextIo, SaveAsNewNameAsksNothing) {
  const QString name = Path(QStringLiteral("Fresh.TXT"));
  dialogs_.saveAnswers << name;
  EXPECT_TRUE(FileSaveAs(*ed_, SampleGrid()));
  EXPECT_TRUE(sink_.boxes.isEmpty());
  EXPECT_TRUE(QFile::exists(name));  // ".TXT" already ends the name
  EXPECT_FALSE(QFile::exists(name + QStringLiteral(".txt")));
}

TEST_F(TextIo, ExportIsWrittenInTheCodePage) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  const QString path = Path(QStringLiteral("big5.txt"));
  EXPECT_TRUE(FileSaveAs_txt(*ed_, path, StringGrid(std::vector<QStringList>{{"X0", "馬達"}})));
  EXPECT_EQ(ReadAll(path), QByteArray("X0\t") + ansi::Encode(QStringLiteral("馬達"), ansi::CodePage::Traditional) + "\r\n");
}

TEST_F(TextIo, ExportIntoAMissingFolderIsReported) {
  const QString path = Path(QStringLiteral("no/folder/x.txt"));
  EXPECT_FALSE(FileSaveAs_txt(*ed_, path, SampleGrid()));
  ASSERT_EQ(sink_.boxes.size(), 1);
  // The file that could not be written and why, not an unexpected error.
  EXPECT_TRUE(sink_.boxes[0].text.endsWith(QStringLiteral(" (") + path + u')')) << sink_.boxes[0].text.toStdString();
  EXPECT_FALSE(sink_.boxes[0].text.startsWith(QStringLiteral(" (")));
  EXPECT_EQ(sink_.boxes[0].Icon(), msgbox::Exclamation);
}

TEST(TextHelpers, CutToByteColumns) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  struct Case {
    QString text;
    int n;
    QString result;
  };
  const Case cases[] = {
      {QStringLiteral("Motor"), 0, QString()},
      {QStringLiteral("Motor"), 3, QStringLiteral("Mot")},
      {QStringLiteral("Motor"), 9, QStringLiteral("Motor")},
      {QStringLiteral("AB馬達"), 4, QStringLiteral("AB馬")},
      {QStringLiteral("AB馬達"), 5, QStringLiteral("AB馬")},  // 達 would end at byte 6
      {QStringLiteral("A馬"), 2, QStringLiteral("A")},
  };
  for (const Case& c : cases) EXPECT_EQ(CutToByteColumns(c.text, c.n), c.result) << c.text.toStdString() << " " << c.n;
  ansi::SetCurrent(ansi::CodePage::Western);
}

}  // namespace
