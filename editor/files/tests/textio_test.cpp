// Text import of an instruction list, TAB export of a grid, and the path
// and byte-width helpers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "editor/core/ladder.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/files/tests/il_fixture.h"
#include "editor/files/textio.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"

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

TEST_F(TextIo, ImportLowerCaseIsTheSameAsUpperCase) {
  const QString upper = Path(QStringLiteral("upper.txt"));
  const QString lower = Path(QStringLiteral("lower.txt"));
  WriteAll(upper, "LD     X0\r\nOUT    Y0 \r\nEND\r\n");
  WriteAll(lower, "ld     x0\r\nout    y0 \nend");
  ASSERT_TRUE(OpenFileTextPath(*ed_, upper));
  const QStringList first = IlLines();
  const QString coil = ed_->ladder.udtOcfCells[0].operand;
  NewEditor();
  ed_->prog.strILLines[10] = QStringLiteral("OLD LINE");
  rec_.calls.clear();
  dialogs_.openAnswers << lower;
  ASSERT_TRUE(OpenFileText(*ed_));
  EXPECT_EQ(IlLines(), first);
  EXPECT_EQ(IlLines(), (QStringList{"LD     X0", "OUT    Y0 ", "END"}));
  EXPECT_EQ(ed_->prog.strILLines[10], "");  // the list was cleared first
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, coil);
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, "Y0");
  EXPECT_TRUE(ed_->project.blnFileJustOpened);
  EXPECT_EQ(rec_.calls, (QStringList{"ResetUndo", "ResetPageTabs", "Show(0)"}));
  EXPECT_TRUE(dialogs_.fileRequests[0].filter.startsWith(QStringLiteral("(*.txt)|*.txt|")));
  // Nothing was translated: the document itself is unchanged.
  EXPECT_EQ(ed_->doc.strFileState, "");
}

TEST_F(TextIo, ImportWithAnErrorShowsItsLine) {
  const QString path = Path(QStringLiteral("bad.txt"));
  WriteAll(path, "LD X0\r\nOUT Y0\r\nLD X1\r\nOUT Y1\r\nANB\r\n");
  EXPECT_FALSE(OpenFileTextPath(*ed_, path));
  EXPECT_EQ(ed_->construct.intConstructError, kConstructUnbalanced);
  ASSERT_EQ(sink_.boxes.size(), 2);
  EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextLdAnbOrbMismatch));
  EXPECT_EQ(sink_.boxes[1].text, "Line 5: ANB");
  EXPECT_EQ(rec_.Count(QStringLiteral("Show")), 0);

  sink_.boxes.clear();
  WriteAll(path, "LD X0\r\nOUT Y0\r\nOUT Y1\r\nEND\r\nAND X1\r\nOUT Y2\r\n");
  EXPECT_FALSE(OpenFileTextPath(*ed_, path));
  EXPECT_EQ(ed_->construct.intConstructError, kConstructBadStart);
  ASSERT_EQ(sink_.boxes.size(), 2);
  EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextNotFirstInstruction));
  EXPECT_EQ(sink_.boxes[1].text, "Line 5: AND X1");
}

TEST_F(TextIo, ImportCancelledOrTooLong) {
  dialogs_.openAnswers << std::nullopt;
  EXPECT_FALSE(OpenFileText(*ed_));
  EXPECT_TRUE(sink_.boxes.isEmpty());

  ed_->prog.strILLines[0] = QStringLiteral("LD     X7");
  const QString path = Path(QStringLiteral("long.txt"));
  QByteArray text;
  for (int i = 0; i < 16885; ++i) text += "LD X0\r\n";
  WriteAll(path, text);
  EXPECT_FALSE(OpenFileTextPath(*ed_, path));
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_TRUE(sink_.boxes[0].text.contains(QStringLiteral("16885")));
  EXPECT_EQ(ed_->prog.strILLines[0], "LD     X7");  // nothing changed
  EXPECT_TRUE(rec_.calls.isEmpty());

  sink_.boxes.clear();
  EXPECT_FALSE(OpenFileTextPath(*ed_, Path(QStringLiteral("missing.txt"))));
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_TRUE(sink_.boxes[0].text.endsWith(QStringLiteral("(") + Path(QStringLiteral("missing.txt")) + ")"));
}

// A text longer than the list is refused as soon as its next line has come,
// not after reading it to its end: here the text comes through a pipe whose
// writer writes 30,000 lines and keeps the pipe open, as a file that goes on
// would, until the reader has answered. Reading to the end would wait for
// the writer, which closes the pipe only after a long guard time then.
TEST_F(TextIo, ImportStopsReadingOnceTheListIsFull) {
  ed_->prog.strILLines[0] = QStringLiteral("LD     X7");
  const QString path = Path(QStringLiteral("endless.txt"));
  const QByteArray fifo = QFile::encodeName(path);
  ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
  // Read and write, without waiting: the reader's open does not wait either.
  const int fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::atomic<bool> readerDone{false};
  std::atomic<bool> writerGaveUp{false};
  std::thread writer([&] {
    QByteArray lines;
    for (int i = 0; i < 30000; ++i) lines += "LD X0\r\n";
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    qsizetype at = 0;
    while (!readerDone) {
      if (std::chrono::steady_clock::now() > guard) {
        writerGaveUp = true;
        break;
      }
      const ssize_t n = at < lines.size() ? ::write(fd, lines.constData() + at, static_cast<size_t>(lines.size() - at)) : 0;
      if (n > 0) at += n;
      else std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the pipe is full, or all is written
    }
    ::close(fd);
  });
  EXPECT_FALSE(OpenFileTextPath(*ed_, path));
  readerDone = true;
  writer.join();
  EXPECT_FALSE(writerGaveUp);
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_TRUE(sink_.boxes[0].text.contains(QStringLiteral("16885")));
  EXPECT_EQ(ed_->prog.strILLines[0], "LD     X7");  // nothing changed
  EXPECT_TRUE(rec_.calls.isEmpty());
}

TEST(TextHelpers, SplitPath) {
  QString folder, name;
  SplitPath(QStringLiteral("C:\\PLC\\Charts\\a.DCC"), folder, name);
  EXPECT_EQ(folder, "C:\\PLC\\Charts");
  EXPECT_EQ(name, "a.DCC");
  SplitPath(QStringLiteral("/home/u/plc/b.DCC"), folder, name);
  EXPECT_EQ(folder, "/home/u/plc");
  EXPECT_EQ(name, "b.DCC");
  SplitPath(QStringLiteral("c.DCC"), folder, name);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(name, "c.DCC");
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
