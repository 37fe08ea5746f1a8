// The data-bank editor window, offscreen, driven as a user would: the range
// and page boxes, in-place editing of both grids, display formats, copy and
// paste with undo, clearing, the close question and the files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "editor/core/tests/atmodal.h"
#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/tests/sendwheel.h"
#include "editor/core/plcmodel.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/databankstate.h"
#include "editor/memory/databank.h"
#include "editor/memory/databankfile.h"
#include "editor/memory/frmdatabank2.h"
#include "editor/memory/memoryeditors.h"
#include "editor/memory/memorystate.h"
#include "editor/memory/tests/boxtexts.h"
#include "editor/memory/tests/fulldisk.h"
#include "editor/memory/tests/unreadablefiles.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/leftovers.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

namespace {

int argc_ = 1;
char arg0_[] = "memory_ui_tests";
char* argv_[] = {arg0_, nullptr};

// The top-level windows of that name, as the user's screen has them.
QWidgetList TopLevelWindows(const char* name) {
  QWidgetList out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) out << w;
  return out;
}

class DataBankWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  void SetUp() override {
    ed = std::make_unique<Editor>();
    ed->model.blnFloatInstr = true;
    DataBankInit(*ed);
    FitDataBankAttr(*ed);
    ASSERT_TRUE(dir.isValid());
  }
  void Open() {
    w = std::make_unique<frmDataBank2>(*ed, DataBankTransfers{});
    w->show();
  }
  // Selects grid cells (rows and columns 1-based) and makes the grid active.
  void Select(int grid, int r0, int c0, int r1, int c1) {
    QTableWidget* g = grid == 2 ? w->MSFlexGrid2 : w->MSFlexGrid1;
    w->SetActiveGrid(grid);
    g->clearSelection();
    g->setCurrentCell(r0 - 1, c0 - 1);
    g->setRangeSelected(QTableWidgetSelectionRange(r0 - 1, c0 - 1, r1 - 1, c1 - 1), true);
  }
  void Trigger(const char* item) { w->Item(QString::fromLatin1(item))->trigger(); }
  // Types a value into a cell the way a user does: a character on the grid
  // opens the edit box, the rest goes into the box, Enter commits.
  void Type(int grid, int r, int c, const QString& text) {
    QTableWidget* g = grid == 2 ? w->MSFlexGrid2 : w->MSFlexGrid1;
    g->setCurrentCell(r - 1, c - 1);
    QTest::keyClick(g, text.at(0).toLatin1());
    QLineEdit* box = grid == 2 ? w->Text2 : w->Text1;
    ASSERT_TRUE(box->isVisibleTo(w.get()));
    QTest::keyClicks(box, text.mid(1));
    QTest::keyClick(box, Qt::Key_Return);
  }
  QString Cell(int grid, int r, int c) {
    QTableWidget* g = grid == 2 ? w->MSFlexGrid2 : w->MSFlexGrid1;
    return g->item(r - 1, c - 1)->text();
  }
  void Range(const QString& text) {
    w->textWorkingRange->setText(text);
    QTest::keyClick(w->textWorkingRange, Qt::Key_Return);
  }
  // Whether closing the window asks to save its changes. The question is
  // answered Cancel, so the window stays; without changes it closes.
  static bool AsksToSave(frmDataBank2& win) {
    msgbox::ScriptedSink asked;
    asked.Answer(msgbox::Cancel);
    QTest::keyClick(win.MSFlexGrid1, Qt::Key_Escape);
    if (asked.boxes.isEmpty()) return false;
    EXPECT_EQ(asked.boxes.size(), 1);
    EXPECT_EQ(asked.boxes.first().text, GetResText(kTextDataChangedSave));
    return true;
  }
  bool AsksToSave() { return AsksToSave(*w); }
  // The page the window shows, as its scroll bar stands.
  int Page() const { return w->VScroll1->value(); }
  OpsState& ops() { return ed->comm.ops; }
  MemoryEditorsState& mem() { return ed->memory; }

  std::unique_ptr<Editor> ed;
  std::unique_ptr<frmDataBank2> w;
  QTemporaryDir dir;
  msgbox::ScriptedSink sink;
  dialogs::ScriptedProvider files;
};

TEST_F(DataBankWindow, LoadShowsPageZeroOfTheRange) {
  intSetDataBank16(ed->dataBank, 3, 77, kDbDecimal);
  intSetDataBank16(ed->dataBank, 64, 5, kDbDecimal);
  Open();
  EXPECT_EQ(w->windowTitle(), GetResText(kTextDataBankAccess));
  EXPECT_EQ(w->textWorkingRange->text(), "0-100");
  EXPECT_EQ(w->textWorkingRange->toolTip(), "0-2045");
  EXPECT_EQ(w->textWorkingPage->text(), "0");
  EXPECT_EQ(Cell(1, 1, 4), " 77");
  EXPECT_EQ(Cell(2, 1, 2), " 5046272");  // the pair 2, 3: 77 in the high word
  EXPECT_EQ(w->VScroll1->minimum(), 0);
  EXPECT_EQ(w->VScroll1->maximum(), 100);
  EXPECT_EQ(Cell(1, 7, 5), "");  // belongs to no word
  w->VScroll1->setValue(1);
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Cell(1, 1, 1), " 5");
}

TEST_F(DataBankWindow, WorkingRangeBox) {
  struct Case {
    int32_t model;
    const char* typed;
    bool applied;
    const char* shown;
    int32_t first, last;
  };
  const Case cases[] = {
      {0, "0-3000", true, "0-2045", 0, 2045},
      {1, "0-3000", true, "0-1021", 0, 1021},
      {0, "5", true, "5-5", 5, 5},
      {0, "10-3", false, "10-3", 0, 100},
      {0, "2-7-9", true, "2-7", 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    ed->model.lngPlcType = c.model;
    Open();
    Range(QString::fromLatin1(c.typed));
    EXPECT_EQ(w->textWorkingRange->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(ops().lngDBFirstPage, c.first);
    EXPECT_EQ(ops().lngDBLastPage, c.last);
    EXPECT_TRUE(AsksToSave());  // also a refused range counts
    EXPECT_GE(Page(), c.first);
    EXPECT_LE(Page(), c.last);
    EXPECT_EQ(w->VScroll1->maximum(), c.last);
    EXPECT_GE(ed->dataBank.bytDataBankAttr.size(), size_t(64 * (c.last + 1)));
  }
}

TEST_F(DataBankWindow, PageBoxWidensTheRange) {
  Open();
  w->textWorkingPage->setText(QStringLiteral("150"));
  QTest::keyClick(w->textWorkingPage, Qt::Key_Return);
  EXPECT_EQ(ops().lngDBLastPage, 150);
  EXPECT_EQ(Page(), 150);
  EXPECT_EQ(w->textWorkingRange->text(), "0-150");

  w->textWorkingPage->setText(QStringLiteral("3000"));
  QTest::keyClick(w->textWorkingPage, Qt::Key_Return);
  EXPECT_EQ(ops().lngDBLastPage, 2045);
  EXPECT_EQ(w->textWorkingPage->text(), "2045");
  EXPECT_EQ(Page(), 150);  // 3000 lies beyond the largest page

  w->textWorkingPage->setText(QStringLiteral("100000"));
  QTest::keyClick(w->textWorkingPage, Qt::Key_Return);
  ASSERT_FALSE(sink.boxes.isEmpty());
  EXPECT_TRUE(sink.boxes.last().text.startsWith(QStringLiteral("Over 32767")));
}

TEST_F(DataBankWindow, RealNumberIntoADecimalPairAndUndo) {
  intSetDataBank32(ed->dataBank, 64 * 0 + 12, 1234, kDbDecimal);
  Open();
  Type(2, 2, 2, QStringLiteral("1.5"));  // row 2 column 2 is word 12
  EXPECT_EQ(lngGetDataBank32(ed->dataBank, 12), 0x3FC00000);
  EXPECT_EQ(DataBankWordFormat(ed->dataBank, 12), kDbReal2);
  EXPECT_EQ(DataBankWordFormat(ed->dataBank, 13), kDbReal2);
  EXPECT_EQ(Cell(2, 2, 2), strGetDataBank32(ed->dataBank, 12));
  EXPECT_EQ(Cell(1, 2, 3), strGetDataBank16(ed->dataBank, 12));
  EXPECT_TRUE(AsksToSave());
  Trigger("mnuUndo");
  EXPECT_EQ(lngGetDataBank32(ed->dataBank, 12), 1234);
  EXPECT_EQ(DataBankWordFormat(ed->dataBank, 12), kDbReal2);  // the record holds format 2
}

TEST_F(DataBankWindow, EditBoxMovesOnAndRefusesCellsWithoutWord) {
  Open();
  struct Case {
    int grid, r, c;
    const char* text;
    int32_t word;
    bool boxStays;
    int nextR, nextC;
  };
  const Case cases[] = {
      {2, 1, 5, "100000", 8, true, 2, 1},
      {2, 7, 2, "-2", 62, false, 0, 0},
      {1, 6, 10, "7", 59, true, 7, 1},
      {1, 7, 4, "H1A", 63, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Type(c.grid, c.r, c.c, QString::fromLatin1(c.text));
    QLineEdit* box = c.grid == 2 ? w->Text2 : w->Text1;
    QTableWidget* g = c.grid == 2 ? w->MSFlexGrid2 : w->MSFlexGrid1;
    EXPECT_EQ(box->isVisibleTo(w.get()), c.boxStays);
    if (c.boxStays) {
      EXPECT_EQ(g->currentRow() + 1, c.nextR);
      EXPECT_EQ(g->currentColumn() + 1, c.nextC);
    }
    box->hide();
  }
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 59), 7);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 63), 0x1A);
  EXPECT_EQ(DataBankWordFormat(ed->dataBank, 63), kDbHex);
  EXPECT_EQ(lngGetDataBank32(ed->dataBank, 8), 100000);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 62), -2);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 64), 0);  // nothing beyond the page

  // Row 7 beyond column 4 (column 2 in the 32-bit grid) takes no edit box,
  // also not from the Edit menu.
  w->MSFlexGrid1->setCurrentCell(6, 4);
  EXPECT_FALSE(w->OpenEditBox(1));
  w->SetActiveGrid(2);
  w->MSFlexGrid2->setCurrentCell(6, 2);
  Trigger("mnuEdit2");
  EXPECT_FALSE(w->Text2->isVisibleTo(w.get()));

  // A value out of range is refused with its message; the box stays.
  const qsizetype boxes = sink.boxes.size();
  Type(1, 1, 1, QStringLiteral("40000"));
  EXPECT_GT(sink.boxes.size(), boxes);
  EXPECT_TRUE(w->Text1->isVisibleTo(w.get()));
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 0), 0);
}

TEST_F(DataBankWindow, PasteTilesAndRefuses) {
  for (int i = 0; i < 64; ++i) intSetDataBank16(ed->dataBank, i, int16_t(100 + i), kDbDecimal);
  Open();
  Select(1, 1, 1, 2, 3);  // words 0 1 2 / 10 11 12
  Trigger("mnuCopy");
  struct Case {
    int r0, c0, r1, c1;
    int message;  // 0: pasted
  };
  const Case cases[] = {
      {3, 3, 5, 5, 8511},   // 3 x 3 on a 2 x 3 block
      {7, 1, 7, 1, 8512},   // two rows from row 7
      {7, 3, 7, 3, 8512},   // past the page's end
      {3, 1, 6, 6, 0},      // 4 x 6: four copies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r0 * 100 + c.c0);
    const qsizetype before = sink.boxes.size();
    const std::vector<uint8_t> image = ed->dataBank.bytDataBank;
    Select(1, c.r0, c.c0, c.r1, c.c1);
    Trigger("mnuPaste");
    if (c.message) {
      ASSERT_EQ(sink.boxes.size(), before + 1);
      EXPECT_EQ(sink.boxes.last().text, GetResText(c.message));
      EXPECT_EQ(ed->dataBank.bytDataBank, image);
    } else {
      EXPECT_EQ(sink.boxes.size(), before);
    }
  }
  const int16_t expect[4][6] = {{100, 101, 102, 100, 101, 102},
                                {110, 111, 112, 110, 111, 112},
                                {100, 101, 102, 100, 101, 102},
                                {110, 111, 112, 110, 111, 112}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(intGetDataBank16(ed->dataBank, 20 + 10 * r + c), expect[r][c]) << r << c;
  Trigger("mnuUndo");
  for (int i = 0; i < 64; ++i) EXPECT_EQ(intGetDataBank16(ed->dataBank, i), 100 + i);
}

TEST_F(DataBankWindow, WholePageCopyStopsAtTheEndOfThePage) {
  for (int i = 0; i < 64; ++i) intSetDataBank16(ed->dataBank, i, int16_t(i + 1), kDbHex);
  intSetDataBank16(ed->dataBank, 64 * 3 + 64, 999, kDbDecimal);  // first word after page 3
  Open();
  Select(1, 1, 1, 7, 10);
  Trigger("mnuCopy");
  w->VScroll1->setValue(3);
  Select(1, 1, 1, 1, 1);
  Trigger("mnuPaste");
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(intGetDataBank16(ed->dataBank, 192 + i), i + 1);
    EXPECT_EQ(DataBankWordFormat(ed->dataBank, 192 + i), kDbHex);
  }
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 256), 999);
}

TEST_F(DataBankWindow, FormatsAndUndoOnAnotherPage) {
  intSetDataBank16(ed->dataBank, 64 * 2 + 5, 255, kDbDecimal);
  Open();
  w->VScroll1->setValue(2);
  Select(1, 1, 5, 1, 7);
  Trigger("mnuHexVal");
  EXPECT_EQ(Cell(1, 1, 6), "H00FF");
  EXPECT_EQ(DataBankWordFormat(ed->dataBank, 128 + 4), kDbHex);
  EXPECT_EQ(DataBankWordFormat(ed->dataBank, 128 + 7), kDbDecimal);
  Type(1, 1, 6, QStringLiteral("9"));
  w->Text1->hide();
  w->VScroll1->setValue(0);
  Trigger("mnuUndo");
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(w->textWorkingPage->text(), "2");
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 133), 255);
  EXPECT_EQ(w->MSFlexGrid1->currentRow(), 0);
  EXPECT_EQ(w->MSFlexGrid1->currentColumn(), 5);
  // Nothing left: Undo clears the flag once more.
  Trigger("mnuUndo");
  EXPECT_FALSE(mem().blnGridUndo);
}

TEST_F(DataBankWindow, ClearAllAndClearPage) {
  intSetDataBank16(ed->dataBank, 64 * 2045 + 63, 5, kDbHex);
  intSetDataBank16(ed->dataBank, 7, 5, kDbHex);
  intSetDataBank16(ed->dataBank, 64 * 2046, 9, kDbDecimal);  // beyond the largest page
  Open();
  Trigger("mnuClearPage");
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 7), 0);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 64 * 2045 + 63), 5);
  intSetDataBank16(ed->dataBank, 7, 5, kDbHex);
  Trigger("mnuClearAll");
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 7), 0);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 64 * 2045 + 63), 0);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 64 * 2046), 9);
  EXPECT_EQ(DataBankWordFormat(ed->dataBank, 7), kDbHex);
  EXPECT_EQ(Cell(1, 1, 8), "H0000");
  EXPECT_FALSE(AsksToSave());
}

TEST_F(DataBankWindow, WheelStaysInsideTheRange) {
  Open();
  Range(QStringLiteral("4-6"));
  struct Case {
    int32_t wParam;
    int16_t page;
  };
  const Case cases[] = {{120, 4}, {-120, 5}, {-120, 6}, {-120, 6}, {120, 5}};
  for (const Case& c : cases) {
    w->MyVScroll2_Change(c.wParam);
    EXPECT_EQ(Page(), c.page);
  }
}

TEST_F(DataBankWindow, CloseQuestion) {
  struct Case {
    bool change;
    int answer;
    bool closed;
    int boxes;
  };
  const Case cases[] = {{false, 0, true, 0}, {true, msgbox::Cancel, false, 1}, {true, msgbox::No, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    sink.boxes.clear();
    Open();
    if (c.change) Range(QStringLiteral("0-3"));
    if (c.answer) sink.Answer(c.answer);
    QTest::keyClick(w->MSFlexGrid1, Qt::Key_Escape);
    EXPECT_EQ(w->isVisible(), !c.closed);
    ASSERT_EQ(sink.boxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(sink.boxes.first().text, GetResText(kTextDataChangedSave));
    }
  }
}

// A file that cannot be written (a full disk) is named with the reason; the
// old file stays, the changes still count as unsaved, and the next save,
// with room again, writes it.
TEST_F(DataBankWindow, SaveFailureNamesTheFileAndKeepsTheOldOne) {
  for (const char* name : {"db.DBK", "db.txt"}) {
    SCOPED_TRACE(name);
    sink.boxes.clear();
    Open();
    Range(QStringLiteral("0-1"));
    ASSERT_TRUE(AsksToSave());
    const QString path = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(WriteOldFile(path));
    files.saveAnswers << path;
    {
      FullDisk full;
      sink.Answers({msgbox::Yes});
      Trigger("mnuSave");
    }
    EXPECT_EQ(BoxTexts(sink), QStringList({path + GetResText(kTextFileExistsReplace), FullDisk::Reason() + " (" + path + ")"}));
    EXPECT_EQ(ContentsOf(path), kOldContents);
    EXPECT_TRUE(AsksToSave());
    EXPECT_TRUE(w->isVisible());
    files.saveAnswers << path;
    sink.Answers({msgbox::Yes});
    Trigger("mnuSave");
    EXPECT_FALSE(AsksToSave());
    EXPECT_NE(ContentsOf(path), kOldContents);
  }
}

// With the program's real message box: a refused cell shows its message
// once, the box stays open on that cell with the focus, and what the user
// types next is stored there and nowhere else.
TEST_F(DataBankWindow, RefusedCellKeepsItsBoxAndTheFocus) {
  Open();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  RealMessageBoxes shown;
  Type(1, 1, 1, QStringLiteral("70000"));
  EXPECT_EQ(shown.texts, QStringList({"Must be[-32768..32767] !"}));
  EXPECT_TRUE(w->Text1->isVisible());
  QWidget* typing = FocusAfterBoxes();
  ASSERT_EQ(typing, w->Text1);
  QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(typing, QStringLiteral("123"));
  QTest::keyClick(typing, Qt::Key_Return);
  EXPECT_EQ(shown.texts.size(), 1);
  EXPECT_EQ(Cell(1, 1, 1).trimmed(), "123");
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 0), 123);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 1), 0);
  EXPECT_FALSE(w->Text2->isVisible());
}

// Save As of a bare name writes a data-bank file with its extension, and
// asks before it replaces one of that name.
TEST_F(DataBankWindow, SaveAsOfABareNameAddsDbk) {
  Open();
  Range(QStringLiteral("0-1"));
  const QString bare = dir.filePath(QStringLiteral("bank"));
  files.saveAnswers << bare;
  Trigger("mnuSave");
  EXPECT_FALSE(QFile::exists(bare));
  QFile f(bare + QStringLiteral(".DBK"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("Area_DB "));
  EXPECT_TRUE(BoxTexts(sink).isEmpty());
  files.saveAnswers << bare;
  sink.Answers({msgbox::No});
  Trigger("mnuSave");
  EXPECT_EQ(BoxTexts(sink), QStringList({bare + QStringLiteral(".DBK") + GetResText(kTextFileExistsReplace)}));
  // With the text type chosen the bare name is a text table.
  sink.boxes.clear();
  files.saveAnswers << bare;
  files.saveTypes << 2;
  Trigger("mnuSave");
  QFile text(bare + QStringLiteral(".TXT"));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_EQ(text.readAll(), DataBankTextTable(*ed));
  EXPECT_TRUE(BoxTexts(sink).isEmpty());
}

TEST_F(DataBankWindow, SaveReplacesAndOpensAgain) {
  Open();
  Range(QStringLiteral("5-7"));
  intSetDataBank16(ed->dataBank, 64 * 6 + 1, -1, kDbHex);
  const QString path = dir.filePath(QStringLiteral("bank.DBK"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  files.saveAnswers << path << path;
  sink.Answers({msgbox::No, msgbox::Yes});
  Trigger("mnuSave");
  EXPECT_EQ(files.dialogsShown, 2);  // No brings the dialog again
  EXPECT_EQ(QFileInfo(path).size(), 32 + 3 * 3 * 64);
  // Saved: the window closes without a question; it opens again.
  EXPECT_FALSE(AsksToSave());
  EXPECT_FALSE(w->isVisible());
  Open();

  Range(QStringLiteral("0-100"));
  intSetDataBank16(ed->dataBank, 64 * 6 + 1, 0, kDbDecimal);
  intSetDataBank16(ed->dataBank, 64 * 20, 33, kDbDecimal);
  files.fileRequests.clear();
  files.openAnswers << path;
  {
    // The open removes what a killed save of the file left, nothing else.
    platformtest::KilledSaveLeftover left(path);
    Trigger("mnuOpen");
    EXPECT_TRUE(left.Removed());
    EXPECT_TRUE(left.UsersFileKept());
  }
  // The open dialog offered the data-bank files, with the file saved last.
  ASSERT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(files.fileRequests[0].filter, QStringLiteral("Data Bank File (*.DBK);;All File (*)"));
  EXPECT_EQ(files.fileRequests[0].fileName, QFileInfo(path).fileName());
  EXPECT_EQ(ops().lngDBFirstPage, 5);
  EXPECT_EQ(ops().lngDBLastPage, 7);
  EXPECT_EQ(Page(), 5);
  EXPECT_EQ(w->textWorkingRange->text(), "5-7");
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 64 * 6 + 1), -1);
  EXPECT_EQ(DataBankWordFormat(ed->dataBank, 64 * 6 + 1), kDbHex);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 64 * 20), 33);  // other pages keep their words

  // A file that is no data-bank file changes nothing.
  const QString bad = dir.filePath(QStringLiteral("bad.DBK"));
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a bank at all, not at all");
  }
  files.openAnswers << bad;
  const qsizetype before = sink.boxes.size();
  Trigger("mnuOpen");
  ASSERT_EQ(sink.boxes.size(), before + 1);
  EXPECT_EQ(sink.boxes.last().text, GetResText(kTextWrongFile));
  EXPECT_EQ(ops().lngDBLastPage, 7);
  EXPECT_EQ(intGetDataBank16(ed->dataBank, 64 * 6 + 1), -1);
}

// A data-bank file that cannot be read is said with the system's reason
// and the path, through the error reporter, not as a file of the wrong
// format; the data bank and its range stay as they were.
TEST_F(DataBankWindow, AFileThatCannotBeReadSaysWhyWithThePath) {
  SetProgramFolder(dir.path());  // the error log goes there
  QString skipped;
  const std::vector<UnreadableFile> unreadable = MakeUnreadableFiles(dir.path(), QStringLiteral("DBK"), skipped);
  if (!skipped.isEmpty()) std::printf("left out: %s\n", qPrintable(skipped));
  Open();
  Range(QStringLiteral("2-3"));
  intSetDataBank16(ed->dataBank, 64 * 2, 77, kDbHex);
  const auto image = ed->dataBank.bytDataBank;
  const auto attr = ed->dataBank.bytDataBankAttr;
  for (const UnreadableFile& u : unreadable) {
    SCOPED_TRACE(u.what);
    // Each open long after the last report: no offer to close the program.
    ed->err.intErrCount = 0;
    files.openAnswers << u.path;
    sink.boxes.clear();
    Trigger("mnuOpen");
    ExpectReported(sink, u, QStringLiteral("frmDataBank2.OpenFile_DataBank"));
    EXPECT_FALSE(BoxTexts(sink).join(u'|').contains(GetResText(kTextWrongFile)));
    EXPECT_EQ(ops().lngDBFirstPage, 2);
    EXPECT_EQ(ops().lngDBLastPage, 3);
    EXPECT_EQ(w->textWorkingRange->text(), "2-3");
    EXPECT_TRUE(ed->dataBank.bytDataBank == image);
    EXPECT_TRUE(ed->dataBank.bytDataBankAttr == attr);
    EXPECT_EQ(mem().strDBFileName, u.path);
  }
  SetProgramFolder(QString());
}

TEST_F(DataBankWindow, RoleOpensTheWindowAndRunsTheTransfers) {
  int reads = 0, writes = 0, page = -1;
  MemoryEditorWindows editors(*ed, nullptr,
                              DataBankTransfers{[&] {
                                                  ++reads;
                                                  intSetDataBank16(ed->dataBank, 2, 42, kDbDecimal);
                                                  ed->comm.ops.blnDBPageRead = true;
                                                },
                                                [&] { ++writes; }, [&](int16_t p) { page = p; }});
  AtModal<frmDataBank2> user([&](frmDataBank2& win) {
    EXPECT_EQ(TopLevelWindows("frmDataBank2"), QWidgetList{&win});
    EXPECT_TRUE(win.isModal());
    win.VScroll1->setValue(3);
    SendWheel(win.MSFlexGrid1->viewport(), -120);
    EXPECT_EQ(win.VScroll1->value(), 4);
    EXPECT_EQ(win.textWorkingPage->text(), "4");
    win.Item(QStringLiteral("mnuCurPageWrite"))->trigger();
    win.Item(QStringLiteral("mnuWrite"))->trigger();
    win.VScroll1->setValue(0);
    win.Item(QStringLiteral("mnuRead"))->trigger();
    EXPECT_EQ(win.MSFlexGrid1->item(0, 2)->text(), " 42");
    // The read is done: no wait cursor left, and the window asks to save.
    EXPECT_NE(win.cursor().shape(), Qt::WaitCursor);
    EXPECT_NE(win.MSFlexGrid1->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(AsksToSave(win));
  });
  editors.ShowDataBank();
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(page, 4);
  EXPECT_TRUE(TopLevelWindows("frmDataBank2").isEmpty());
}

}  // namespace
