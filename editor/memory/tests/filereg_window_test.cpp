// The file-register editor, offscreen, driven as a user would: the unit
// choice and the eight-column view, in-place editing of both grids, formats,
// block copy and paste, the clipboard, the text export and the hand-back with
// its questions about the bitmap area and the link table.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "editor/core/tests/atmodal.h"
#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/tables.h"
#include "editor/memory/frmfilereg3.h"
#include "editor/memory/memoryeditors.h"
#include "editor/memory/tests/boxtexts.h"
#include "editor/memory/tests/fulldisk.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

namespace {

class FileRegWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TestApp<QApplication>(); }
  void SetUp() override {
    ed = std::make_unique<Editor>();
    ed->model.lngPlcType = kModelKY2;
    SetPlcType(*ed, kModelKY2);
    ed->model.blnFloatInstr = true;
    ed->project.intFileRegUnits = 1;
  }
  void Open() {
    w = std::make_unique<frmFileReg3>(*ed);
    w->show();
  }
  QTableWidget* G(int grid) const { return grid == 2 ? w->MSFlexGrid2 : w->MSFlexGrid1; }
  QString Cell(int grid, int r, int c) const {
    const QTableWidgetItem* item = G(grid)->item(r, c);
    return item ? item->text() : QString();
  }
  void Units(const QString& text) { w->cboUnitNum->setEditText(text); }
  // A character on the grid opens the box; the rest goes into it.
  void TypeInto(int grid, int r, int c, const QString& text) {
    G(grid)->setFocus();
    G(grid)->setCurrentCell(r, c);
    QTest::keyClick(G(grid), text.at(0).toLatin1());
    QLineEdit* box = grid == 2 ? w->Text2 : w->Text1;
    ASSERT_TRUE(box->isVisibleTo(w.get()));
    QTest::keyClicks(box, text.mid(1));
  }
  void Type(int grid, int r, int c, const QString& text) {
    TypeInto(grid, r, c, text);
    QTest::keyClick(grid == 2 ? w->Text2 : w->Text1, Qt::Key_Return);
  }
  // The box loses the focus (the user clicks elsewhere).
  static void Leave(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &out);
  }
  void Select(int grid, int r0, int c0, int r1, int c1) {
    w->SetActiveGrid(grid);
    G(grid)->clearSelection();
    G(grid)->setCurrentCell(r0, c0);
    G(grid)->setRangeSelected(QTableWidgetSelectionRange(r0, c0, r1, c1), true);
  }
  void Trigger(int grid, const char* item) {
    w->PrepareMenu(grid);
    w->Item(QString::fromLatin1(item))->trigger();
  }
  // Register n as its 16-bit cell shows it: a decimal value, or "H" and
  // four hex digits.
  int16_t Reg(int n) const {
    const int cols = w->chkCol8->isChecked() ? 8 : 10;
    const QString text = Cell(1, (n - 1000) / cols + 1, (n - 1000) % cols + 1);
    bool ok = false;
    const int v = text.startsWith(u'H') ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok);
    EXPECT_TRUE(ok) << "D" << n << " shows \"" << text.toStdString() << "\"";
    return int16_t(v);
  }
  // Whether closing the window asks before giving up its changes. The
  // question is answered Cancel, so the window stays; without changes the
  // window closes.
  bool AsksOnClose() {
    msgbox::ScriptedSink asked;
    asked.Answer(msgbox::Cancel);
    w->cmdCancel->click();
    if (asked.boxes.isEmpty()) {
      EXPECT_FALSE(w->isVisible());
      return false;
    }
    EXPECT_EQ(asked.boxes.size(), 1);
    EXPECT_EQ(asked.boxes.first().text, GetResText(kTextGiveUpModified));
    EXPECT_TRUE(w->isVisible());
    return true;
  }
  QStringList Boxes() const { return BoxTexts(sink); }

  std::unique_ptr<Editor> ed;
  std::unique_ptr<frmFileReg3> w;
  msgbox::ScriptedSink sink;
};

TEST_F(FileRegWindow, UnitsAndColumnViewSetTheRows) {
  ed->project.intFileRegUnits = 0;
  Open();
  EXPECT_EQ(w->windowTitle(), GetResText(kTextFileRegisterPlan));
  EXPECT_EQ(Cell(1, 0, 0), "");
  EXPECT_EQ(Cell(2, 0, 0), "");
  EXPECT_FALSE(AsksOnClose());
  Open();
  struct Case {
    bool col8;
    int rows;
    const char* lastLabel;
    int lastCells;  // cells of the last 16-bit row
  } cases[] = {{false, 51, "D1490", 10}, {true, 64, "D1496", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    w->chkCol8->setChecked(c.col8);
    Units("1");
    for (int g = 1; g <= 2; ++g) EXPECT_EQ(G(g)->rowCount(), c.rows);
    EXPECT_EQ(Cell(1, 0, 0), "16-bit");
    EXPECT_EQ(Cell(2, 0, 0), "32-bit");
    EXPECT_EQ(Cell(1, 0, 1), "0");
    EXPECT_EQ(Cell(2, 0, 2), "2");
    EXPECT_EQ(Cell(1, 1, 0), "D1000");
    EXPECT_EQ(Cell(1, 2, 0), c.col8 ? "D1008" : "D1010");
    EXPECT_EQ(Cell(1, c.rows - 1, 0), c.lastLabel);
    EXPECT_EQ(Cell(1, c.rows - 1, c.lastCells), "-1");
    if (c.lastCells < 10) {
      EXPECT_EQ(Cell(1, c.rows - 1, c.lastCells + 1), "");
    }
    EXPECT_EQ(Cell(2, c.rows - 1, c.lastCells / 2), "-1");
    EXPECT_EQ(G(1)->isColumnHidden(9), c.col8);
  }
  EXPECT_TRUE(AsksOnClose());
}

TEST_F(FileRegWindow, UnitTextsThatAreRefused) {
  Open();
  struct Case {
    const char* text;
    int message;
  } cases[] = {{"15", 6054}, {"x", 6055}};
  for (const Case& c : cases) {
    sink.boxes.clear();
    Units(c.text);
    EXPECT_EQ(Boxes(), QStringList({GetResText(c.message)})) << c.text;
    EXPECT_EQ(G(1)->rowCount(), 51);
  }
  // OK hands back the unit count the window kept.
  w->cmdOK->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(ed->project.intFileRegUnits, 1);
}

TEST_F(FileRegWindow, Col8AloneStillAsksAtClosing) {
  Open();
  w->chkCol8->setChecked(true);
  sink.Answers({msgbox::Cancel, msgbox::OK});
  w->cmdCancel->click();
  EXPECT_TRUE(w->isVisible());
  w->cmdCancel->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextGiveUpModified), GetResText(kTextGiveUpModified)}));
  EXPECT_EQ(sink.boxes[0].title, GetResText(kTextFileRegisterPlan));
}

TEST_F(FileRegWindow, EnterWritesAndMovesOn) {
  Open();
  Type(1, 1, 1, "12");
  EXPECT_EQ(Reg(1000), 12);
  EXPECT_EQ(Cell(1, 1, 1), "12");
  EXPECT_EQ(G(1)->currentColumn(), 2);
  EXPECT_TRUE(w->Text1->isVisibleTo(w.get()));
  QTest::keyClicks(w->Text1, "hff");
  QTest::keyClick(w->Text1, Qt::Key_Return);
  EXPECT_EQ(Reg(1001), 255);
  EXPECT_EQ(Cell(1, 1, 2), "H00FF");
  EXPECT_EQ(Cell(2, 1, 1), "16711692");  // the pair D1000/D1001 in decimal
  // The last cell of the last row: written, the box hidden, column 1.
  Type(1, 50, 10, "7");
  EXPECT_EQ(Reg(1499), 7);
  EXPECT_FALSE(w->Text1->isVisibleTo(w.get()));
  EXPECT_EQ(G(1)->currentRow(), 50);
  EXPECT_EQ(G(1)->currentColumn(), 1);
  // A refused text keeps the box open with the text.
  Type(1, 2, 1, "70000");
  EXPECT_TRUE(w->Text1->isVisibleTo(w.get()));
  EXPECT_EQ(Reg(1010), -1);
  EXPECT_FALSE(sink.boxes.isEmpty());
}

// With the program's real message box: a refused cell shows its message
// once (one Enter answers it), the box stays open on that cell with the
// focus, and the next typing is stored there.
TEST_F(FileRegWindow, RefusedCellShowsOneMessageAndKeepsTheFocus) {
  Open();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  RealMessageBoxes shown;
  Type(1, 2, 1, "70000");
  EXPECT_EQ(shown.texts, QStringList({"Must be[-32768..32767] !"}));
  QWidget* typing = FocusAfterBoxes();
  ASSERT_EQ(typing, w->Text1);
  QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(typing, "321");
  QTest::keyClick(typing, Qt::Key_Return);
  EXPECT_EQ(shown.texts.size(), 1);
  EXPECT_EQ(Reg(1010), 321);
  EXPECT_EQ(Cell(1, 2, 1), "321");
}

// A Save As that cannot write its file names it with the reason; the old
// file stays and the window stays open.
TEST_F(FileRegWindow, SaveAsFailureNamesTheFile) {
  Open();
  QTemporaryDir dir;
  const QString path = dir.filePath("regs.txt");
  ASSERT_TRUE(WriteOldFile(path));
  dialogs::ScriptedProvider files;
  files.saveAnswers << path;
  {
    FullDisk full;
    sink.Answers({msgbox::Yes});
    Trigger(1, "mnuFileSaveAs");
  }
  EXPECT_EQ(Boxes(), QStringList({path + GetResText(kTextFileExistsReplace), FullDisk::Reason() + " (" + path + ")"}));
  EXPECT_EQ(ContentsOf(path), kOldContents);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(FileRegWindow, DecimalPointMakesARealPairOnlyWithEnter) {
  Open();
  Type(2, 1, 1, "1.5");
  EXPECT_EQ(Cell(1, 1, 1), "H0000");  // a word of a real pair shows in hex
  EXPECT_EQ(Reg(1000), 0);
  EXPECT_EQ(uint16_t(Reg(1001)), 0x3FC0);
  EXPECT_EQ(Cell(2, 1, 1), "1.5");
  EXPECT_EQ(Cell(1, 1, 2), "H3FC0");
  // The same text left by a click elsewhere stays decimal: 2.
  TypeInto(2, 1, 3, "1.5");
  Leave(w->Text2);
  EXPECT_FALSE(w->Text2->isVisibleTo(w.get()));
  EXPECT_EQ(Cell(1, 1, 5), "2");  // decimal
  EXPECT_EQ(Cell(2, 1, 3), "2");
  EXPECT_EQ(Reg(1005), 0);
}

TEST_F(FileRegWindow, FocusLossStoresAPendingSixteenBitEdit) {
  Open();
  TypeInto(1, 3, 4, "-5");
  Leave(w->Text1);
  EXPECT_EQ(Reg(1023), -5);
  EXPECT_TRUE(AsksOnClose());
}

TEST_F(FileRegWindow, ClipboardPaste) {
  struct Case {
    const char* text;
    int row, col;
    bool col8;
    QStringList boxes;
    std::vector<std::pair<int, int16_t>> regs;
  } cases[] = {
      {"1\t2\r\n3\t4\r\n", 1, 1, false, {}, {{1000, 1}, {1001, 2}, {1010, 3}, {1011, 4}}},
      {"1\t2\r\n3\t4", 1, 1, false, {}, {{1000, 1}, {1001, 2}, {1010, -1}}},
      {"9", 1, 1, false, {}, {{1000, -1}}},
      {"1\t2\r\n", 1, 10, false, {GetResText(kTextOutColumnRange)}, {{1009, -1}}},
      {"1\t2\r\n", 1, 9, false, {}, {{1008, 1}, {1009, 2}}},
      // Every row is checked, not only the first: nothing is written.
      {"1\r\n1\t2\t3\r\n", 1, 9, false, {GetResText(kTextOutColumnRange)}, {{1008, -1}, {1018, -1}}},
      {"1\r\n2\r\n", 50, 1, false, {GetResText(kTextOutRowRange)}, {{1490, -1}}},
      // Cells past the units are left out.
      {"5\t6\t7\t8\t9\t10\r\n", 63, 1, true, {}, {{1496, 5}, {1499, 8}, {1500, -1}, {1501, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    w.reset();
    SetUp();
    Open();
    w->chkCol8->setChecked(c.col8);
    sink.boxes.clear();
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
    G(1)->setFocus();
    G(1)->setCurrentCell(c.row, c.col);
    QTest::keyClick(G(1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Boxes(), c.boxes);
    // OK hands the registers back, also those past the units.
    w->cmdOK->click();
    EXPECT_FALSE(w->isVisible());
    for (const auto& [n, v] : c.regs) EXPECT_EQ(ed->project.FileRegs[size_t(n)].value, v) << n;
  }
}

TEST_F(FileRegWindow, CopyToClipboardAndBack) {
  Open();
  Type(1, 1, 1, "1");
  Type(1, 1, 2, "H2");
  Select(1, 1, 1, 2, 2);
  QTest::keyClick(G(1), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\tH0002\r\n-1\t-1\r\n");
}

TEST_F(FileRegWindow, BlockCopyAndPaste) {
  Open();
  Type(1, 1, 1, "1");
  Type(1, 1, 2, "2");
  Select(1, 1, 1, 1, 2);
  Trigger(1, "mnuCopy");
  // Copy to Clipboard in between leaves the block as it was.
  Select(1, 5, 5, 5, 5);
  Trigger(1, "mnuCopyToClipboard");
  Select(1, 3, 1, 5, 4);
  w->PrepareMenu(1);
  EXPECT_TRUE(w->Item("mnuPaste")->isEnabled());
  Trigger(1, "mnuPaste");
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Reg(1020 + 10 * r + k), k % 2 + 1) << r << " " << k;
  sink.boxes.clear();
  Select(1, 8, 1, 10, 3);
  Trigger(1, "mnuPaste");
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNonmultiplePaste)}));
  EXPECT_EQ(Reg(1070), -1);
  // Paste is offered only on the grid the block came from.
  w->PrepareMenu(2);
  EXPECT_FALSE(w->Item("mnuPaste")->isEnabled());
  EXPECT_FALSE(w->Item("mnuCopyToClipboard")->isVisible());
  EXPECT_TRUE(w->Item("mnuRealNum2")->isVisible());
  sink.boxes.clear();
  Select(1, 1, 10, 1, 10);
  Trigger(1, "mnuPaste");
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOutColumnRange)}));
}

TEST_F(FileRegWindow, FormatsAndCells) {
  Open();
  Type(1, 1, 1, "255");
  Select(1, 1, 1, 1, 1);
  Trigger(1, "mnuHexVal");
  EXPECT_EQ(Cell(1, 1, 1), "H00FF");
  Select(2, 1, 2, 1, 2);
  Trigger(2, "mnuRealNum2");
  EXPECT_EQ(Cell(2, 1, 2), "HFFFFFFFF");  // no number
  // A real pair takes a decimal text as a real number.
  Type(2, 1, 2, "2");
  EXPECT_EQ(Cell(2, 1, 2), "2");
  EXPECT_EQ(Cell(1, 1, 3), "H0000");
  EXPECT_EQ(Cell(1, 1, 4), "H4000");
  // Insert a 16-bit cell at D1000: everything moves on by one.
  G(1)->setCurrentCell(1, 1);
  w->SetActiveGrid(1);
  Trigger(1, "mnuInsertCell");
  EXPECT_EQ(Reg(1000), -1);
  EXPECT_EQ(Reg(1001), 255);
  EXPECT_EQ(G(1)->currentRow(), 1);
  EXPECT_EQ(G(1)->currentColumn(), 1);
  Trigger(1, "mnuDelCell");
  EXPECT_EQ(Reg(1000), 255);
}

TEST_F(FileRegWindow, RealTipFollowsTheClickedPair) {
  ed->project.FileRegs[1002].kind = 'R';
  ed->project.FileRegs[1003].kind = 'R';
  Open();
  G(2)->setCurrentCell(1, 2);
  emit G(2)->cellClicked(1, 2);
  EXPECT_EQ(G(2)->toolTip(), GetResText(kTextRealNumber2));
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->Timer1->interval(), 3000);
  // The first tick clears the tip: let it come at once (the wait only
  // guards against a hang).
  w->Timer1->start(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return G(2)->toolTip().isEmpty(); }, 5000));
  EXPECT_FALSE(w->Timer1->isActive());
  emit G(2)->cellClicked(1, 2);
  G(2)->setCurrentCell(1, 1);
  emit G(2)->cellClicked(1, 1);
  EXPECT_EQ(G(2)->toolTip(), "");
  EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(FileRegWindow, ExportOfOneUnitHas51Lines) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Open();
  Type(1, 1, 1, "12");
  dialogs::ScriptedProvider files;
  files.saveAnswers << dir.filePath("regs");
  w->Item("mnuFileSaveAs")->trigger();
  QFile out(dir.filePath("regs.txt"));
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = out.readAll().split('\n');
  ASSERT_EQ(lines.size(), 52);  // 51 lines, each ended by CR LF
  EXPECT_EQ(lines[0], "16-bit\t0\t1\t2\t3\t4\t5\t6\t7\t8\t9\r");
  EXPECT_EQ(lines[1], "D1000\t12\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t-1\t-1\r");
  EXPECT_TRUE(lines[50].startsWith("D1490\t"));
  EXPECT_EQ(lines[51], "");
}

TEST_F(FileRegWindow, OkAsksBeforeGivingUpTheBitmapAndTheTable) {
  ed->areas.intBmpUsed = 1;
  ed->areas.intBmpArea = {1000, 1499};
  ed->areas.intCommTabUsed = 1;
  ed->areas.intCommTabStart = 1002;
  ed->areas.intCommTabLen = 8;
  Open();
  Type(1, 1, 1, "5");
  Units("0");
  sink.Answers({msgbox::No});
  w->cmdOK->click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextBmpEditTooBig)}));
  EXPECT_EQ(ed->areas.intBmpUsed, 1);
  EXPECT_EQ(ed->project.FileRegs[1000].value, -1);
  sink.boxes.clear();
  sink.Answers({msgbox::Yes, msgbox::No});
  w->cmdOK->click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextBmpEditTooBig), GetResText(kTextCommTableTooBig)}));
  EXPECT_EQ(ed->areas.intBmpUsed, 0);
  EXPECT_EQ(ed->areas.intCommTabUsed, 1);
  sink.boxes.clear();
  sink.Answers({msgbox::Yes});
  w->cmdOK->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextCommTableTooBig)}));
  EXPECT_EQ(ed->areas.intCommTabUsed, 0);
  EXPECT_EQ(ed->project.intFileRegUnits, 0);
  EXPECT_EQ(ed->project.FileRegs[1000].value, 5);
  EXPECT_TRUE(ed->doc.blnModified);
}

TEST_F(FileRegWindow, TheMainWindowRoleOpensIt) {
  MemoryEditorWindows editors(*ed, nullptr, DataBankTransfers{});
  AtModal<frmFileReg3> user([&](frmFileReg3& f) {
    EXPECT_TRUE(f.isModal());
    EXPECT_EQ(f.cboUnitNum->currentText(), "1");
    EXPECT_EQ(f.MSFlexGrid1->rowCount(), 51);
  });
  editors.ShowFileRegisters();
  EXPECT_EQ(user.shown, 1);
}

}  // namespace
