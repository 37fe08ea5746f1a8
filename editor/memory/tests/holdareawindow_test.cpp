// The hold-area editor window, offscreen, driven as a user would: the class
// views, typing into the value column, copy and paste inside the grid and
// from the clipboard, undo, the hold-area files of every model and the PLC
// read and write against the simulated PLC.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "editor/core/tests/atmodal.h"
#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/realnum.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "editor/core/workstate.h"
#include "editor/files/holdarea.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/memory/frmholdarea.h"
#include "editor/memory/holdareagrid.h"
#include "editor/memory/memoryeditors.h"
#include "editor/memory/memorystate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/memory/tests/fulldisk.h"
#include "editor/memory/tests/unreadablefiles.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/leftovers.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

namespace holdareatest {

int holdArgc = 1;
char holdArg0[] = "memory_ui_tests";
char* holdArgv[] = {holdArg0, nullptr};

void EnsureApp() {
  if (!QApplication::instance()) new QApplication(holdArgc, holdArgv);
}

// Drives one window: rows are device rows counted from 1, as the grid's
// header row is row 0.
struct HoldDriver {
  frmHoldArea* w = nullptr;

  QTableWidget* Grid() const { return w->MSFlexGrid1; }
  QString Cell(int row, int col = 2) const { return Grid()->item(row - 1, col)->text(); }
  int RowOf(const QString& device) const {
    for (int r = 0; r < Grid()->rowCount(); ++r)
      if (Grid()->item(r, 0)->text() == device) return r + 1;
    return -1;
  }
  // The current cell at (from, column 2) and the selection to row to.
  void Select(int from, int to) {
    Grid()->clearSelection();
    Grid()->setCurrentCell(from - 1, 2);
    Grid()->setRangeSelected(QTableWidgetSelectionRange(std::min(from, to) - 1, 2, std::max(from, to) - 1, 2), true);
  }
  void Trigger(const char* item) { w->Item(QString::fromLatin1(item))->trigger(); }
  // A character typed on the grid opens the box; the rest goes into it.
  void Type(int row, const QString& text) {
    Select(row, row);
    QTest::keyClick(Grid(), text.at(0).toLatin1());
    ASSERT_TRUE(w->Text1->isVisibleTo(w));
    QTest::keyClicks(w->Text1, text.mid(1));
    QTest::keyClick(w->Text1, Qt::Key_Return);
  }
};

// The top-level windows of that name, as the user's screen has them.
QWidgetList TopLevelWindows(const char* name) {
  QWidgetList out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) out << w;
  return out;
}

class HoldAreaWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApp(); }
  void SetUp() override {
    ed = std::make_unique<Editor>();
    Use(kModelKY1);
    ed->model.blnFloatInstr = true;
    ed->devices.blnRebuildUsedComps = false;
    ASSERT_TRUE(dir.isValid());
  }
  void Use(int32_t model) {
    ed->model.lngPlcType = model;
    SetPlcType(*ed, model);
  }
  void Open(HoldAreaTransfers transfers = {}) {
    w = std::make_unique<frmHoldArea>(*ed, std::move(transfers));
    w->show();
    d.w = w.get();
  }
  // D7000.. in the D view, each register holding ten times its row.
  void OpenDView(bool allShown = true) {
    ed->tools.blnHoldShowAll = allShown;
    ed->memory.intHaShowType = 5;
    auto& image = ed->link.bytPlcImage;
    for (int i = 0; i < 512; ++i) {
      image[size_t(7168 + 2 * (7000 + i))] = uint8_t((10 * (i + 1)) >> 8);
      image[size_t(7169 + 2 * (7000 + i))] = uint8_t(10 * (i + 1));
    }
    Open();
  }
  QStringList Values(int from, int to) const {
    QStringList out;
    for (int r = from; r <= to; ++r) out << d.Cell(r);
    return out;
  }
  uint8_t Byte(int a) const { return ed->link.bytPlcImage[size_t(a)]; }
  // Save As to a text name: the export's bytes.
  QByteArray SaveText(const QString& name) {
    const QString path = dir.filePath(name);
    files.saveAnswers << path;
    d.Trigger("mnuSave");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
  }
  // Open of a text file of these bytes, the boxes of the open alone recorded.
  void OpenText(const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("edited.txt"));
    QFile e(path);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly | QIODevice::Truncate));
    e.write(text);
    e.close();
    sink.boxes.clear();
    files.openAnswers << path;
    d.Trigger("mnuOpen");
  }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : sink.boxes) out << b.text;
    return out;
  }

  std::unique_ptr<Editor> ed;
  std::unique_ptr<frmHoldArea> w;
  HoldDriver d;
  QTemporaryDir dir;
  msgbox::ScriptedSink sink;
  dialogs::ScriptedProvider files;
};

TEST_F(HoldAreaWindow, LoadListsTheClassesOfTheModel) {
  ed->tools.blnHoldShowAll = true;
  Open();
  EXPECT_EQ(w->windowTitle(), GetResText(kTextHoldAreaTool));
  EXPECT_EQ(w->DeviceRows(), 3158);
  const QStringList heads = {GetResText(kTextNumber), GetResText(kTextNickname), GetResText(kTextSettingValue), "32-bit", GetResText(kTextComment)};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(w->MSFlexGrid1->horizontalHeaderItem(c)->text(), heads[c]);
  EXPECT_TRUE(w->Item("mnuShowAllTypes")->isChecked());
  EXPECT_FALSE(w->Item("mnuShowUsingOnly")->isChecked());
  struct Case {
    const char* item;
    int rows;
    const char* first;
  };
  const Case cases[] = {{"mnuShowM", 2000, "M2000"}, {"mnuShowS", 500, "S500"}, {"mnuShowT", 10, "T246"},
                        {"mnuShowC", 136, "C100"},   {"mnuShowD", 512, "D7000"}, {"mnuShowAllTypes", 3158, "M2000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    d.Trigger(c.item);
    EXPECT_EQ(w->DeviceRows(), c.rows);
    EXPECT_EQ(d.Cell(1, 0), c.first);
    EXPECT_TRUE(w->Item(c.item)->isChecked());
  }
  // Using Only keeps the class; nothing used gives the header row only.
  d.Trigger("mnuShowT");
  d.Trigger("mnuShowUsingOnly");
  EXPECT_FALSE(ed->tools.blnHoldShowAll);
  EXPECT_EQ(ed->memory.intHaShowType, 3);
  EXPECT_EQ(w->DeviceRows(), 0);
  // "Show All" of the Edit menu lists all classes, the view's class stays.
  ed->devices.udtCompC4[0].used = -1;
  d.Trigger("mnuShowAll2");
  EXPECT_EQ(w->DeviceRows(), 1);
  EXPECT_EQ(d.Cell(1, 0), "C235");
  EXPECT_EQ(d.Cell(1, 3), "*");
  EXPECT_EQ(ed->memory.intHaShowType, 3);
  EXPECT_TRUE(w->Item("mnuShowT")->isChecked());
  // The class choice is kept for the next opening.
  w.reset();
  Open();
  EXPECT_TRUE(w->Item("mnuShowT")->isChecked());
  EXPECT_EQ(w->DeviceRows(), 0);
}

TEST_F(HoldAreaWindow, TypingStoresIntoTheImage) {
  ed->tools.blnHoldShowAll = true;
  Open();
  d.Type(d.RowOf("T246"), "h1a");
  EXPECT_EQ(Byte(5612), 0x00);
  EXPECT_EQ(Byte(5613), 0x1A);
  EXPECT_EQ(d.Cell(d.RowOf("T246")), "26");
  // Enter moved the box one row down.
  EXPECT_TRUE(w->Text1->isVisibleTo(w.get()));
  EXPECT_EQ(w->MSFlexGrid1->currentRow() + 1, d.RowOf("T247"));
  QTest::keyClick(w->Text1, Qt::Key_Escape);  // closes the window
  EXPECT_FALSE(w->isVisible());

  Open();
  d.Type(d.RowOf("M2000"), "2");
  EXPECT_EQ(Byte(378), 0x01);
  EXPECT_EQ(d.Cell(d.RowOf("M2000")), "1");
  d.Type(d.RowOf("C235"), "100000");
  EXPECT_EQ(Byte(6796), 0x86);
  EXPECT_EQ(Byte(6797), 0xA0);
  EXPECT_EQ(Byte(6798), 0x00);
  EXPECT_EQ(Byte(6799), 0x01);
  EXPECT_EQ(d.Cell(d.RowOf("C235")), "100000");
  // A value out of range: the message, the box stays open, nothing stored.
  const int c100 = d.RowOf("C100");
  d.Type(c100, "40000");
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextMustBeRange) + "[-32768..32767] !"}));
  EXPECT_TRUE(w->Text1->isVisibleTo(w.get()));
  EXPECT_EQ(w->MSFlexGrid1->currentRow() + 1, c100);
  EXPECT_EQ(Byte(6344), 0);
  EXPECT_EQ(Byte(6345), 0);
  // Only the value column opens the box.
  w->Text1->hide();
  w->MSFlexGrid1->setCurrentCell(0, 4);
  QTest::keyClick(w->MSFlexGrid1, 'x');
  EXPECT_FALSE(w->Text1->isVisibleTo(w.get()));
}

TEST_F(HoldAreaWindow, EditBoxClosesByFocusScrollAndEscape) {
  // How the box is left, and whether its text was stored.
  enum class Leave { Focus, Scroll, Read, Escape };
  struct Case {
    Leave leave;
    bool stored;
  };
  const Case cases[] = {{Leave::Focus, true}, {Leave::Scroll, false}, {Leave::Read, false}, {Leave::Escape, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.leave));
    w.reset();
    OpenDView();
    // An edit of D7000 first: the Undo at the end shows which edit was
    // stored last.
    d.Type(1, "5");
    w->Text1->hide();
    ASSERT_EQ(d.Cell(1), "5");
    w->activateWindow();
    const QRect cell = w->MSFlexGrid1->visualRect(w->MSFlexGrid1->model()->index(1, 2));
    QTest::mousePress(w->MSFlexGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(w->MSFlexGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w->MSFlexGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(w->Text1->isVisibleTo(w.get()));
    EXPECT_EQ(w->Text1->text(), "20");
    EXPECT_EQ(w->Text1->selectedText(), "20");
    w->Text1->setText(QStringLiteral("H7F"));
    switch (c.leave) {
      case Leave::Focus: {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(w->Text1, &out);
        break;
      }
      case Leave::Scroll: w->MSFlexGrid1->verticalScrollBar()->setValue(20); break;
      case Leave::Read: d.Trigger("mnuRead"); break;
      case Leave::Escape: QTest::keyClick(w->Text1, Qt::Key_Escape); break;
    }
    EXPECT_FALSE(w->Text1->isVisibleTo(w.get()));
    EXPECT_EQ(Byte(7169 + 2 * 7001), c.stored ? 0x7F : 20);
    if (c.leave == Leave::Focus) {
      EXPECT_EQ(d.Cell(2), "127");
    }
    EXPECT_EQ(w->isVisible(), c.leave != Leave::Escape);
    // Undo takes back the box's edit when it was stored, else the one of D7000.
    d.Trigger("mnuUndo");
    EXPECT_EQ(Byte(7169 + 2 * 7001), 20);
    EXPECT_EQ(Byte(7169 + 2 * 7000), c.stored ? 5 : 10);
  }
}

TEST_F(HoldAreaWindow, NumberSystemsOfTheEditMenu) {
  ed->devices.blnUsedD32[7000] = true;
  ed->devices.blnUsedDKind5[7000] = true;
  OpenDView();
  d.Type(1, "1.5");
  EXPECT_EQ(d.Cell(1), "1.5");
  EXPECT_EQ(d.Cell(1, 3), "R");
  d.Select(1, 2);
  d.Trigger("mnuHex");
  EXPECT_EQ(d.Cell(1), "H3FC00000");
  EXPECT_EQ(d.Cell(2), "H001E");  // D7002, a 16-bit row
  EXPECT_FALSE(ed->devices.blnUsedDKind5[7000]);
  EXPECT_EQ(d.Cell(1, 3), "R");  // until the next rebuild
  d.Select(2, 2);
  d.Trigger("mnuRealNum2");  // a 16-bit row shows hex
  EXPECT_EQ(d.Cell(2), "H001E");
  w->MSFlexGrid1->setCurrentCell(1, 2);
  w->PreparePopup();
  EXPECT_TRUE(w->Item("mnuRealNum10")->isVisible());
  EXPECT_TRUE(w->Item("mnuEdit2")->isEnabled());
  w->MSFlexGrid1->setCurrentCell(1, 0);
  w->PreparePopup();
  EXPECT_FALSE(w->Item("mnuEdit2")->isEnabled());
  EXPECT_FALSE(w->Item("mnuPaste")->isEnabled());
}

TEST_F(HoldAreaWindow, CopyAndPasteTileTheCopiedRows) {
  OpenDView();
  struct Case {
    int from, to;
    const char* message;  // empty: pasted
    QStringList values;   // rows 10..15 afterwards
  };
  const Case cases[] = {
      {10, 10, "", {"30", "40", "120", "130", "140", "150"}},
      {10, 15, "", {"30", "40", "30", "40", "30", "40"}},
      {10, 14, "Nonmultiple can't paste.", {"100", "110", "120", "130", "140", "150"}},
      {512, 512, "Over range!", {"100", "110", "120", "130", "140", "150"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    w.reset();
    sink.boxes.clear();
    OpenDView();
    d.Select(3, 4);
    d.Trigger("mnuCopy");
    EXPECT_TRUE(ed->memory.blnGridPaste);
    d.Select(c.from, c.to);
    d.Trigger("mnuPaste");
    EXPECT_EQ(Boxes(), c.message[0] ? QStringList({QString::fromLatin1(c.message)}) : QStringList());
    EXPECT_EQ(Values(10, 15), c.values);
    // The values went into the image (all below 256: the low bytes).
    for (int r = 10; r <= 15; ++r) EXPECT_EQ(QString::number(Byte(7169 + 2 * (7000 + r - 1))), c.values[r - 10]);
  }
  // An overlapping paste takes the copied rows as they were.
  w.reset();
  OpenDView();
  d.Select(3, 4);
  d.Trigger("mnuCopy");
  d.Select(4, 7);
  d.Trigger("mnuPaste");
  EXPECT_EQ(Values(3, 7), QStringList({"30", "30", "40", "30", "40"}));
  EXPECT_FALSE(ed->memory.blnGridPaste);  // the copy range was overwritten
  d.Select(10, 10);
  d.Trigger("mnuCopy");
  d.Select(1, 1);
  d.Trigger("mnuPaste");
  EXPECT_EQ(d.Cell(1), "100");
}

TEST_F(HoldAreaWindow, PasteFromTheClipboard) {
  struct Case {
    const char* clip;
    int from, to;
    const char* message;
    QStringList values;  // rows 1..5 afterwards
  };
  const Case cases[] = {
      {"5\r\n6\r\n", 1, 4, "", {"5", "6", "5", "6", "50"}},
      {"5\t6\r\n", 1, 1, "Out of the Column's range!", {"10", "20", "30", "40", "50"}},
      {"5\r\n6", 1, 1, "", {"5", "20", "30", "40", "50"}},
      {"5\r\n6\r\n", 1, 3, "Nonmultiple can't paste.", {"10", "20", "30", "40", "50"}},
      {"7\r\nH10\r\n9\r\n", 2, 2, "", {"10", "7", "H0010", "9", "50"}},
      {"1\r\n99999\r\n3\r\n", 1, 3, "Must be[-32768..32767] !", {"1", "20", "30", "40", "50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    w.reset();
    sink.boxes.clear();
    OpenDView();
    QApplication::clipboard()->setText(QString::fromLatin1(c.clip));
    d.Select(c.from, c.to);
    d.Trigger("mnuClipboardPaste");
    EXPECT_EQ(Boxes(), c.message[0] ? QStringList({QString::fromLatin1(c.message)}) : QStringList());
    EXPECT_EQ(Values(1, 5), c.values);
    EXPECT_NE(w->MSFlexGrid1->cursor().shape(), Qt::WaitCursor);
  }
  // Past the last row.
  sink.boxes.clear();
  QApplication::clipboard()->setText("1\r\n2\r\n");
  d.Select(512, 512);
  d.Trigger("mnuClipboardPaste");
  EXPECT_EQ(Boxes(), QStringList({"Out of the Row's range!"}));
  // Copy to Clipboard: the selected cells, TAB between, CR LF after each row.
  w->MSFlexGrid1->clearSelection();
  w->MSFlexGrid1->setCurrentCell(0, 0);
  w->MSFlexGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
  d.Trigger("mnuClipboardCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), "D7000\t\t1\r\nD7001\t\t20\r\n");
}

TEST_F(HoldAreaWindow, UndoRestoresInReverseOrder) {
  ed->devices.blnUsedD32[7100] = true;
  ed->devices.blnUsedDKind5[7100] = true;
  OpenDView();
  const int real = d.RowOf("D7100");
  d.Type(real, "2.5");
  d.Type(real, "-0.75");
  EXPECT_EQ(d.Cell(real), "-0.75");
  QApplication::clipboard()->setText("1\r\n2\r\n3\r\n");
  d.Select(1, 3);
  d.Trigger("mnuClipboardPaste");
  EXPECT_EQ(Values(1, 3), QStringList({"1", "2", "3"}));
  // Three steps: the paste of three values, then each typed value.
  d.Trigger("mnuUndo");
  EXPECT_EQ(Values(1, 3), QStringList({"10", "20", "30"}));
  EXPECT_EQ(d.Cell(real), "-0.75");
  d.Trigger("mnuUndo");
  EXPECT_EQ(d.Cell(real), "2.5");  // the real value, not its bit pattern
  EXPECT_EQ(Byte(7168 + 2 * 7100 + 2), 0x40);
  EXPECT_EQ(Byte(7168 + 2 * 7100 + 3), 0x20);
  d.Trigger("mnuUndo");
  EXPECT_FALSE(ed->memory.blnGridUndo);
  EXPECT_EQ(Byte(7168 + 2 * 7100 + 2), 0x03);  // back near the first pattern, 03FC 03F2
  const QString first = d.Cell(real);
  d.Trigger("mnuUndo");  // an empty store does nothing
  EXPECT_EQ(d.Cell(real), first);
  EXPECT_EQ(Byte(7168 + 2 * 7100 + 2), 0x03);
  EXPECT_EQ(Values(1, 3), QStringList({"10", "20", "30"}));
  // An undo after the grid was rebuilt goes to the device it came from.
  d.Type(2, "77");
  d.Trigger("mnuShowM");
  d.Trigger("mnuUndo");
  EXPECT_EQ(Byte(7169 + 2 * 7001), 20);
  EXPECT_EQ(d.Cell(1, 0), "M2000");
}

TEST_F(HoldAreaWindow, FilesOfEveryModelRoundTrip) {
  for (int32_t model : {kModelKY0, kModelKY1, kModelKY2, kModelKW, kModelR}) {
    SCOPED_TRACE(model);
    Use(model);
    auto& image = ed->link.bytPlcImage;
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 13 + model);
    const std::vector<uint8_t> before = image;
    w.reset();
    Open();
    const QString first = dir.filePath(QStringLiteral("m%1.HA").arg(model));
    const QString second = dir.filePath(QStringLiteral("m%1b.ha").arg(model));
    files.saveAnswers << first;
    d.Trigger("mnuSave");
    std::fill(image.begin(), image.end(), 0);
    {
      // The open removes what a killed save of the file left, nothing else.
      platformtest::KilledSaveLeftover left(first);
      files.openAnswers << first;
      d.Trigger("mnuOpen");
      EXPECT_TRUE(left.Removed());
      EXPECT_TRUE(left.UsersFileKept());
    }
    EXPECT_EQ(ed->memory.strHoldFileName, first);
    for (const HoldAreaSection& s : HoldAreaSections(*ed))
      for (int i = s.first; i <= s.last; ++i)
        for (int b = 0; b < HoldAreaBytesPerIndex(s.key); ++b) {
          const int64_t a = HoldAreaImageAddress(s.key, i, b);
          ASSERT_EQ(image[size_t(a)], before[size_t(a)]) << s.key << i;
        }
    files.saveAnswers << second;
    d.Trigger("mnuSave");
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    EXPECT_TRUE(bytes.startsWith("Area_HA "));
    EXPECT_EQ(bytes, b.readAll());
    EXPECT_EQ(w->Item("mnuShowAllTypes")->isChecked(), true);
  }
  EXPECT_TRUE(Boxes().isEmpty());
  EXPECT_EQ(files.fileRequests.first().filter, GetResText(kTextHoldAreaTextFilter));
}

TEST_F(HoldAreaWindow, FileCommandsRefuseAndAsk) {
  ed->tools.blnHoldShowAll = true;
  ed->memory.intHaShowType = 5;
  auto& image = ed->link.bytPlcImage;
  image[21168] = 0x12;
  Open();
  const std::vector<uint8_t> before = image;
  // Another file: the message, nothing changes, the view stays.
  const QString other = dir.filePath(QStringLiteral("other.HA"));
  {
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Area_XX 00000000");
  }
  files.openAnswers << other;
  d.Trigger("mnuOpen");
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextWrongFile)}));
  EXPECT_EQ(image, before);
  EXPECT_EQ(w->DeviceRows(), 512);
  // Cancel does nothing.
  d.Trigger("mnuOpen");
  EXPECT_EQ(sink.boxes.size(), 1);
  // Saving onto an existing file: No asks for the name again, Yes replaces.
  files.saveAnswers << other << other;
  sink.Answers({msgbox::No, msgbox::Yes});
  d.Trigger("mnuSave");
  EXPECT_EQ(files.fileRequests.size(), 4);
  EXPECT_EQ(sink.boxes.size(), 3);
  EXPECT_EQ(sink.boxes.last().text, other + GetResText(kTextFileExistsReplace));
  QFile f(other);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), SaveHoldAreaFile(*ed));
  // A name ending in .TXT exports the grid as text.
  const QString txt = dir.filePath(QStringLiteral("hold.TXT"));
  files.saveAnswers << txt;
  d.Trigger("mnuSave");
  QFile t(txt);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = t.readAll().split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], (GetResText(kTextNumber) + "\t" + GetResText(kTextNickname) + "\t" + GetResText(kTextSettingValue) + "\t32-bit\t" +
                       GetResText(kTextComment) + "\r")
                          .toLatin1());
  EXPECT_EQ(lines[1], "D7000\t\t4608\t\t\r");
  // A bare name is saved as the type chosen in the dialog: the text type
  // writes the text, the hold-area and all-files types a hold-area file.
  const struct {
    int type;
    const char* saved;
    bool text;
  } kinds[] = {{2, "regs.TXT", true}, {1, "regs.HA", false}, {3, "all.HA", false}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.saved);
    const QString saved = dir.filePath(QString::fromLatin1(k.saved));
    files.saveAnswers << saved.left(saved.lastIndexOf(u'.'));
    files.saveTypes << k.type;
    d.Trigger("mnuSave");
    QFile written(saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes.startsWith(lines[0] + "\n"), k.text);
    EXPECT_EQ(bytes == SaveHoldAreaFile(*ed), !k.text);
  }
}

// A file that cannot be read is said with the system's reason and the
// path, through the error reporter; the image stays as it was.
TEST_F(HoldAreaWindow, AFileThatCannotBeReadSaysWhyWithThePath) {
  SetProgramFolder(dir.path());  // the error log goes there
  QString skipped;
  const std::vector<UnreadableFile> unreadable = MakeUnreadableFiles(dir.path(), QStringLiteral("HA"), skipped);
  if (!skipped.isEmpty()) std::printf("left out: %s\n", qPrintable(skipped));
  ed->link.bytPlcImage[21168] = 0x12;
  const std::vector<uint8_t> before = ed->link.bytPlcImage;
  Open();
  for (const UnreadableFile& u : unreadable) {
    SCOPED_TRACE(u.what);
    // Each open long after the last report: no offer to close the program.
    ed->err.intErrCount = 0;
    sink.boxes.clear();
    files.openAnswers << u.path;
    d.Trigger("mnuOpen");
    ExpectReported(sink, u, QStringLiteral("frmHoldArea.OpenFile2"));
    EXPECT_EQ(ed->link.bytPlcImage, before);
  }
  SetProgramFolder(QString());
}

// A file that cannot be written is named with the reason and the old file
// stays, for the hold-area file and the text export alike.
TEST_F(HoldAreaWindow, SaveFailureNamesTheFileAndKeepsTheOldOne) {
  Open();
  for (const char* name : {"hold.HA", "hold.TXT"}) {
    SCOPED_TRACE(name);
    sink.boxes.clear();
    const QString path = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(WriteOldFile(path));
    {
      FullDisk full;
      files.saveAnswers << path;
      sink.Answers({msgbox::Yes});
      d.Trigger("mnuSave");
    }
    EXPECT_EQ(Boxes(), QStringList({path + GetResText(kTextFileExistsReplace), FullDisk::Reason() + " (" + path + ")"}));
    EXPECT_EQ(ContentsOf(path), kOldContents);
    EXPECT_TRUE(w->isVisible());
  }
}

// With the program's real message box: a refused value shows its message
// once and the box stays open on its row with the focus for the next try.
TEST_F(HoldAreaWindow, RefusedValueKeepsItsBoxAndTheFocus) {
  OpenDView();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  RealMessageBoxes shown;
  d.Type(2, "70000");
  EXPECT_EQ(shown.texts, QStringList({"Must be[-32768..32767] !"}));
  QWidget* typing = FocusAfterBoxes();
  ASSERT_EQ(typing, w->Text1);
  QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(typing, QStringLiteral("77"));
  QTest::keyClick(typing, Qt::Key_Return);
  EXPECT_EQ(shown.texts.size(), 1);
  EXPECT_EQ(d.Cell(2), "77");
  EXPECT_EQ(Byte(7168 + 2 * 7001 + 1), 77);
}

// The window opens its own text export again: every listed value comes back
// into the image; a line it cannot take refuses the whole file.
TEST_F(HoldAreaWindow, TextExportOpensAgain) {
  ed->tools.blnHoldShowAll = true;
  ed->memory.intHaShowType = kHaAllTypes;
  ed->devices.blnUsedD32[7000] = true;
  ed->devices.blnUsedDKind5[7000] = true;  // D7000 a real pair
  ed->devices.blnAssignD32[7004] = true;   // D7004 a 32-bit pair
  auto& image = ed->link.bytPlcImage;
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 29 + 7);
  const uint8_t onePointFive[] = {0x00, 0x00, 0x3F, 0xC0};  // low word first, each high byte first
  std::copy(std::begin(onePointFive), std::end(onePointFive), image.begin() + 7168 + 14000);
  const std::vector<uint8_t> before = image;
  Open();
  ASSERT_EQ(d.Cell(d.RowOf("D7000")), "1.5");
  const QStringList shown = Values(1, w->DeviceRows());
  const QString txt = dir.filePath(QStringLiteral("hold.txt"));
  files.saveAnswers << txt;
  d.Trigger("mnuSave");
  ASSERT_TRUE(QFile::exists(txt));

  for (const HoldAreaSection& s : HoldAreaSections(*ed))
    for (int i = s.first; i <= s.last; ++i)
      for (int b = 0; b < HoldAreaBytesPerIndex(s.key); ++b) image[size_t(HoldAreaImageAddress(s.key, i, b))] = 0;
  files.openAnswers << txt;
  d.Trigger("mnuOpen");
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
  for (const HoldAreaSection& s : HoldAreaSections(*ed)) {
    // The bit sections start on a whole byte below the first hold device,
    // and the file's D range reaches past the listed rows: the shown
    // values below cover them.
    if (QByteArray("Mb Sb DW").contains(s.key)) continue;
    for (int i = s.first; i <= s.last; ++i)
      for (int b = 0; b < HoldAreaBytesPerIndex(s.key); ++b) {
        const int64_t a = HoldAreaImageAddress(s.key, i, b);
        ASSERT_EQ(image[size_t(a)], before[size_t(a)]) << s.key << i;
      }
  }
  EXPECT_EQ(Values(1, w->DeviceRows()), shown);
  EXPECT_EQ(d.Cell(d.RowOf("D7000")), "1.5");

  // One value that is no number: the message, and the image stays.
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray text = f.readAll();
  f.close();
  text.replace("\r\nD7002\t", "\r\nD7002\tx\r\nD7002\t");
  const QString damaged = dir.filePath(QStringLiteral("damaged.txt"));
  QFile g(damaged);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(text);
  g.close();
  for (const HoldAreaSection& s : HoldAreaSections(*ed))
    image[size_t(HoldAreaImageAddress(s.key, s.first, 0))] ^= 0xFF;
  const std::vector<uint8_t> kept = image;
  files.openAnswers << damaged;
  d.Trigger("mnuOpen");
  // The message names the line, counted from 1 with the header line.
  const int line = int(text.left(text.indexOf("\r\nD7002\tx")).count("\r\n")) + 2;
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextWrongFile) + QStringLiteral(" (Line %1)").arg(line)}));
  EXPECT_EQ(image, kept);
}

// Values shown as "Real Number 2" or "Real Number 10" from the Edit menu go
// into the text export with the marker of their form, and the export opens
// again with the very same words: the grid shows a Real 2 value with 7
// significant digits, the file holds the shortest text of the same single
// (the largest, the smallest, -0 and numbers the 7 digits do not name
// included); a Real 10 pair whose mantissa or exponent is 0 keeps both.
TEST_F(HoldAreaWindow, RealNumbersOfTheEditMenuOpenAgain) {
  for (int32_t model : {kModelKY2, kModelKW}) {
    SCOPED_TRACE(model);
    Use(model);
    ed->model.blnFloatInstr = true;
    ed->tools.blnHoldShowAll = false;
    ed->memory.intHaShowType = 5;
    const int first = model == kModelKW ? 128 : 7000;
    struct Pair {
      int offset;
      uint32_t pattern;  // the double word, high word first
      int numSys;
      const char* shown;
    };
    const Pair pairs[] = {
        {0, 0x41480000, kHaReal2, "12.5"},
        {2, 0xBF800000, kHaReal2, "-1"},
        {4, 0x6AD3B739, kHaReal2, "1.279743E+26"},
        {6, 0xFFFE04E2, kHaReal10, "1250E-2"},
        {8, 0x00030005, kHaReal10, "5E+3"},
        {10, 0x12345678, kHaHex, "H12345678"},
        {12, 0x3F800001, kHaReal2, "1"},  // 1.0000001: its 7 digits name 1
        {14, 0x40490FDB, kHaReal2, "3.141593"},
        {16, 0x4B800001, kHaReal2, "1.677722E+07"},  // 16777218
        {18, 0x80000000, kHaReal2, "0"},  // -0
        {20, 0x7F7FFFFF, kHaReal2, "3.402823E+38"},
        {22, 0x00800000, kHaReal2, "1.175494E-38"},
        {24, 0x00000001, kHaReal2, "1.401298E-45"},
        {26, 0x00003039, kHaReal10, "12345"},  // 12345 E0
        {28, 0x00007FFF, kHaReal10, "32767"},
        {30, 0x00008000, kHaReal10, "-32768"},
        {32, 0x0000FB2E, kHaReal10, "-1234"},
        {34, 0x00000005, kHaReal10, "5"},
        {36, 0x00070000, kHaReal10, "0"},  // 0 E7
    };
    auto& image = ed->link.bytPlcImage;
    std::fill(image.begin(), image.end(), 0);
    for (const Pair& p : pairs) {
      const int n = first + p.offset;
      ed->devices.blnAssignD32[size_t(n)] = true;
      const int a = 7168 + 2 * n;
      const uint32_t v = p.pattern;
      image[size_t(a)] = uint8_t(v >> 8);
      image[size_t(a + 1)] = uint8_t(v);
      image[size_t(a + 2)] = uint8_t(v >> 24);
      image[size_t(a + 3)] = uint8_t(v >> 16);
    }
    w.reset();
    Open();
    ASSERT_EQ(w->DeviceRows(), int(std::size(pairs)));
    // "Show Using" carries the tick while only the used devices are listed.
    EXPECT_TRUE(w->Item("mnuShowUsing2")->isChecked());
    EXPECT_FALSE(w->Item("mnuShowAll2")->isChecked());
    for (const Pair& p : pairs) {
      const int row = d.RowOf(QStringLiteral("D%1").arg(first + p.offset));
      ASSERT_GT(row, 0);
      EXPECT_EQ(d.Cell(row, 3), "*");
      d.Select(row, row);
      d.Trigger(p.numSys == kHaReal2 ? "mnuRealNum2" : p.numSys == kHaReal10 ? "mnuRealNum10" : "mnuHex");
      EXPECT_EQ(d.Cell(row), QString::fromLatin1(p.shown));
    }
    const QString txt = dir.filePath(QStringLiteral("reals%1.txt").arg(model));
    files.saveAnswers << txt;
    d.Trigger("mnuSave");
    ASSERT_TRUE(QFile::exists(txt));
    std::fill(image.begin(), image.end(), 0);
    files.openAnswers << txt;
    d.Trigger("mnuOpen");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
    // Shown again as the rebuild shows them, by their real marks ("Hex"
    // cleared them: decimal).
    for (const Pair& p : pairs) {
      const QString again = p.numSys == kHaHex ? QString::number(p.pattern) : QString::fromLatin1(p.shown);
      EXPECT_EQ(d.Cell(d.RowOf(QStringLiteral("D%1").arg(first + p.offset))), again);
    }
    for (const Pair& p : pairs) {
      const int a = 7168 + 2 * (first + p.offset);
      const uint32_t back = uint32_t(image[size_t(a + 2)]) << 24 | uint32_t(image[size_t(a + 3)]) << 16 |
                            uint32_t(image[size_t(a)]) << 8 | image[size_t(a + 1)];
      EXPECT_EQ(back, p.pattern) << p.shown;
    }
  }
}

// A nickname or comment holding a TAB or a line break (project files carry
// both) is written as one cell, so the export opens again. An export edited
// by hand opens as well: LF or CR line ends, no end after the last line, a
// blank last line, rows whose empty comment cell a spreadsheet dropped, and
// markers in small letters. A file still refused names its first line that
// could not be read.
TEST_F(HoldAreaWindow, HandEditedExportsOpenAgain) {
  ed->tools.blnHoldShowAll = false;
  ed->memory.intHaShowType = 5;
  auto& db = ed->devices;
  db.blnAssignD32[7000] = db.blnUsedDKind5[7000] = true;  // D7000 Real 2
  db.blnAssignD32[7002] = db.blnUsedDReal[7002] = true;   // D7002 Real 10
  db.blnAssignD32[7004] = true;                          // D7004 a 32-bit pair
  db.blnAssignD[7006] = true;                            // D7006 a word
  db.udtCompD1[0].nickname = QStringLiteral("tab\there");
  db.udtCompD1[0].comment = QStringLiteral("two\r\nlines");
  db.udtCompD1[2].comment = QStringLiteral("mixed\rends\n");
  auto& image = ed->link.bytPlcImage;
  const auto put = [&](int n, uint32_t v) {  // a pair, high word first
    const int a = 7168 + 2 * n;
    image[size_t(a)] = uint8_t(v >> 8);
    image[size_t(a + 1)] = uint8_t(v);
    image[size_t(a + 2)] = uint8_t(v >> 24);
    image[size_t(a + 3)] = uint8_t(v >> 16);
  };
  put(7000, 0x40490FDB);  // pi
  put(7002, 0x00003039);  // 12345 E0
  put(7004, 0x12345678);
  image[size_t(7168 + 2 * 7006)] = 0xFF;
  image[size_t(7168 + 2 * 7006 + 1)] = 0xFB;  // -5
  const std::vector<uint8_t> before = image;
  Open();
  ASSERT_EQ(w->DeviceRows(), 4);
  const QByteArray saved = SaveText(QStringLiteral("hold.txt"));
  ASSERT_EQ(saved.count("\r\n"), 5) << saved.toStdString();
  EXPECT_TRUE(saved.contains("\r\nD7000\ttab here\t3.1415927\tR\ttwolines\r\n")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("\r\nD7002\t\t12345\tR10\tmixedends\r\n")) << saved.toStdString();

  const auto withoutEmptyComments = [](QByteArray t) { return t.replace("\t\r\n", "\r\n"); };
  const auto lowerMarkers = [](QByteArray t) { return t.replace("\tR\t", "\tr\t").replace("\tR10\t", "\tr10\t"); };
  const struct {
    const char* what;
    QByteArray text;
  } variants[] = {
      {"as written", saved},
      {"LF line ends", QByteArray(saved).replace("\r\n", "\n")},
      {"CR line ends", QByteArray(saved).replace("\r\n", "\r")},
      {"no end after the last line", saved.chopped(2)},
      {"a blank last line", saved + "\r\n"},
      {"blank last lines, LF", QByteArray(saved).replace("\r\n", "\n") + "\n \n"},
      {"rows of four cells", withoutEmptyComments(saved)},
      {"markers in small letters", lowerMarkers(saved)},
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.what);
    std::fill(image.begin(), image.end(), 0);
    OpenText(v.text);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
    EXPECT_TRUE(std::equal(before.begin() + 7168 + 14000, before.begin() + 7168 + 14014, image.begin() + 7168 + 14000));
  }

  // A value that is no number on the third line (D7002's).
  const QByteArray bad = QByteArray(saved).replace("\t12345\t", "\ttwelve\t").replace("\r\n", "\n");
  const QString path = dir.filePath(QStringLiteral("bad.txt"));
  QFile b(path);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.write(bad);
  b.close();
  std::fill(image.begin(), image.end(), 0);
  sink.boxes.clear();
  files.openAnswers << path;
  d.Trigger("mnuOpen");
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextWrongFile) + QStringLiteral(" (Line 3)")}));
  EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](uint8_t b) { return b == 0; }));
}

// More hand edits open: a blank line between rows, CR CR LF line ends, a
// TAB after the last cell and a file without its header line. A row naming
// a device outside the hold ranges is refused with its line and the device;
// a file whose TABs became commas or blanks is refused with the line and
// what a line must hold. A refused file changes no byte of the image.
TEST_F(HoldAreaWindow, HandEditedTextsAreTakenOrRefusedWithTheirLine) {
  Use(kModelKY2);
  ed->tools.blnHoldShowAll = false;
  ed->memory.intHaShowType = kHaAllTypes;
  auto& db = ed->devices;
  db.blnAssignM[2001] = true;
  db.blnAssignD[7000] = db.blnAssignD[7001] = true;
  db.blnAssignD32[7002] = true;  // D7002 a 32-bit pair
  auto& image = ed->link.bytPlcImage;
  image[size_t(128 + 2001 / 8)] = uint8_t(1 << (2001 % 8));
  image[size_t(7168 + 2 * 7000 + 1)] = 5;
  image[size_t(7168 + 2 * 7001)] = 0x80;
  image[size_t(7168 + 2 * 7002 + 3)] = 7;  // the high word of the pair
  const std::vector<uint8_t> before = image;
  Open();
  ASSERT_EQ(w->DeviceRows(), 4);
  const QByteArray saved = SaveText(QStringLiteral("hold.txt"));
  ASSERT_EQ(saved.count("\r\n"), 5) << saved.toStdString();
  ASSERT_TRUE(saved.contains("\r\nM2001\t\t1\t\t\r\nD7000\t\t5\t\t\r\nD7001\t\t-32768\t\t\r\nD7002\t\t458752\t*\t\r\n"))
      << saved.toStdString();
  const QByteArray header = saved.left(saved.indexOf("\r\n") + 2);
  const auto openText = [&](const QByteArray& text) {
    std::fill(image.begin(), image.end(), 0);
    OpenText(text);
  };

  const struct {
    const char* what;
    QByteArray text;
  } taken[] = {
      {"a blank line between rows", QByteArray(saved).replace("\r\nD7001", "\r\n\r\n \t\r\nD7001")},
      {"CR CR LF line ends", QByteArray(saved).replace("\r\n", "\r\r\n")},
      {"a TAB after the last cell", QByteArray(saved).replace("\r\n", "\t\r\n")},
      {"no header line", saved.mid(header.size())},
      {"all of them, LF", QByteArray(saved.mid(header.size())).replace("\r\n", "\t\n\n")},
  };
  for (const auto& v : taken) {
    SCOPED_TRACE(v.what);
    openText(v.text);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
    EXPECT_EQ(image, before);
  }

  const QString wrong = GetResText(kTextWrongFile);
  const QString tabs = QStringLiteral("\r\n") + GetResText(kTextHoldTextTabCells);
  const QString notHeld = u' ' + GetResText(kTextNotHoldDevice);
  const struct {
    const char* what;
    QByteArray text;
    QString message;
  } refused[] = {
      {"D0", saved + "D0\t\t5\t\t\r\n", wrong + " (Line 6)\r\nD0" + notHeld},
      {"M0", QByteArray(saved).replace("D7000\t", "M0\t"), wrong + " (Line 3)\r\nM0" + notHeld},
      {"d700", QByteArray(saved).replace("\r\nD7001\t\t-32768\t", "\r\nd700\t\t1\t"), wrong + " (Line 4)\r\nD700" + notHeld},
      {"D7512 behind the hold ranges", saved + "D7512\t\t1\t\t\r\n", wrong + " (Line 6)\r\nD7512" + notHeld},
      {"comma-separated", QByteArray(saved).replace('\t', ','), wrong + " (Line 1)" + tabs},
      {"TABs became blanks", QByteArray(saved).replace('\t', "    "), wrong + " (Line 1)" + tabs},
      {"one row comma-separated", QByteArray(saved).replace("D7000\t\t5\t\t", "D7000,,5,,"), wrong + " (Line 3)" + tabs},
      {"a value that is no number", QByteArray(saved).replace("\t5\t", "\tfive\t"), wrong + " (Line 3)"},
  };
  for (const auto& v : refused) {
    SCOPED_TRACE(v.what);
    openText(v.text);
    EXPECT_EQ(Boxes(), QStringList({v.message}));
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](uint8_t b) { return b == 0; }));
  }

  // KW keeps no timer latched: a T row is refused there.
  Use(kModelKW);
  openText(header + "T246\t\t1\t\t\r\n");
  EXPECT_EQ(Boxes(), QStringList({wrong + " (Line 2)\r\nT246" + notHeld}));
}

// A Real Number 2 value goes into the text export in at most 9 significant
// digits, in the exponent form where a whole number would take more, and
// reads back as the very same single.
TEST_F(HoldAreaWindow, RealNumberTwoTextsHoldAtMostNineDigits) {
  ed->tools.blnHoldShowAll = false;
  ed->memory.intHaShowType = 5;
  auto& db = ed->devices;
  const struct {
    int n;
    uint32_t pattern;
    const char* cell;
  } pairs[] = {{7000, 0xD0C8A5D3, "-2.6930485E+10"}, {7002, 0x536E95DF, "1.02471664E+12"},
               {7004, 0x4CEB79A3, "123456792"},      {7006, 0x4E932C06, "1.234568E+09"}};
  auto& image = ed->link.bytPlcImage;
  for (const auto& p : pairs) {
    db.blnAssignD32[size_t(p.n)] = db.blnUsedDKind5[size_t(p.n)] = true;
    const int a = 7168 + 2 * p.n;
    image[size_t(a)] = uint8_t(p.pattern >> 8);
    image[size_t(a + 1)] = uint8_t(p.pattern);
    image[size_t(a + 2)] = uint8_t(p.pattern >> 24);
    image[size_t(a + 3)] = uint8_t(p.pattern >> 16);
  }
  const std::vector<uint8_t> before = image;
  Open();
  ASSERT_EQ(w->DeviceRows(), int(std::size(pairs)));
  const QByteArray saved = SaveText(QStringLiteral("reals.txt"));
  for (const auto& p : pairs)
    EXPECT_TRUE(saved.contains(QStringLiteral("\r\nD%1\t\t%2\tR\t\r\n").arg(p.n).arg(QLatin1String(p.cell)).toLatin1()))
        << saved.toStdString();
  std::fill(image.begin(), image.end(), 0);
  OpenText(saved);
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(image, before);
}

// Save As of a bare name writes the window's own kind of file, with its
// extension; a name with an extension is taken as it is.
TEST_F(HoldAreaWindow, SaveAsOfABareNameAddsTheExtension) {
  Open();
  const QString bare = dir.filePath(QStringLiteral("hold"));
  files.saveAnswers << bare;
  d.Trigger("mnuSave");
  EXPECT_FALSE(QFile::exists(bare));
  QFile f(bare + QStringLiteral(".HA"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("Area_HA "));
  // The question before a replace names the file with its extension.
  files.saveAnswers << bare;
  sink.Answers({msgbox::No});
  d.Trigger("mnuSave");
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes().first(), bare + QStringLiteral(".HA") + GetResText(kTextFileExistsReplace));
}

TEST_F(HoldAreaWindow, RoleOpensTheWindowModally) {
  MemoryEditorWindows editors(*ed, nullptr, DataBankTransfers{});
  int reads = 0, writes = 0;
  editors.holdAreaTransfers = {[&] {
                                 ++reads;
                                 ed->link.bytPlcImage[5613] = 9;
                                 // A close request while the transfer runs is refused.
                                 const QWidgetList open = TopLevelWindows("frmHoldArea");
                                 ASSERT_EQ(open.size(), 1);
                                 auto* shown = qobject_cast<frmHoldArea*>(open.first());
                                 ASSERT_NE(shown, nullptr);
                                 EXPECT_EQ(shown->MSFlexGrid1->cursor().shape(), Qt::WaitCursor);
                                 EXPECT_FALSE(shown->close());
                               },
                               [&] { ++writes; }};
  AtModal<frmHoldArea> user([&](frmHoldArea& win) {
    EXPECT_EQ(TopLevelWindows("frmHoldArea"), QWidgetList{&win});
    EXPECT_TRUE(win.isModal());
    win.Item("mnuShowT")->trigger();
    win.Item("mnuRead")->trigger();
    EXPECT_EQ(win.MSFlexGrid1->item(0, 2)->text(), "9");
    win.Item("mnuWrite")->trigger();
    EXPECT_NE(win.MSFlexGrid1->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(win.close());
  });
  ed->tools.blnHoldShowAll = true;
  editors.ShowHoldArea();
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(TopLevelWindows("frmHoldArea").isEmpty());
}

// The read and write commands against the simulated PLC on a pseudo-terminal.
class HoldAreaLink : public opstest::OpsTest {
 protected:
  static void SetUpTestSuite() { EnsureApp(); }
};

TEST_F(HoldAreaLink, ReadAndWriteTheHoldRanges) {
  ed->tools.blnHoldShowAll = true;
  ed->memory.intHaShowType = 3;
  ASSERT_TRUE(sim.Poke(5612, QByteArray::fromHex("001A0100")));
  frmHoldArea win(*ed, HoldAreaTransfers{[&] { HoldAreaRead(*ed, *port, St()); },
                                         [&] { HoldAreaWrite(*ed, *port, St()); }});
  win.show();
  HoldDriver d{&win};
  EXPECT_EQ(d.Cell(1), "0");
  d.Trigger("mnuRead");
  EXPECT_EQ(d.Cell(1), "26");
  EXPECT_EQ(d.Cell(2), "256");
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextDone));
  d.Type(3, "h7fff");
  d.Trigger("mnuWrite");
  EXPECT_EQ(sim.Peek(5612, 6), QByteArray::fromHex("001A01007FFF"));
  EXPECT_NE(win.MSFlexGrid1->cursor().shape(), Qt::WaitCursor);
}

}  // namespace holdareatest
