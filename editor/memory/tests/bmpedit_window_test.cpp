// The bitmap editor, offscreen, driven as a user would: typing characters,
// the cursor and the view, pixels by mouse and by key, the Edit menu, the
// range boxes and their questions, and OK writing the registers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "editor/core/tests/atmodal.h"
#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/tests/sendwheel.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/memory/bitmaparea.h"
#include "editor/memory/frmbmpedit.h"
#include "editor/memory/frmfilereg3.h"
#include "editor/memory/memoryeditors.h"
#include "editor/memory/memorystate.h"
#include "editor/memory/tests/boxtexts.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"
#include "platform/twips.h"

namespace {

constexpr int kCell = 15;  // one lamp, in pixels

class BmpEditWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TestApp<QApplication>(); }
  void SetUp() override {
    ed = std::make_unique<Editor>();
    for (int n = 1000; n < 8000; ++n) ed->project.FileRegs[size_t(n)].value = 0;
  }
  void Open() {
    w = std::make_unique<frmBmpEdit>(*ed);
    w->show();
    ASSERT_GE(w->HScroll1->pageStep(), 30);
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w->Picture1, Qt::Key(key), mods); }
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(w->Picture1, button, Qt::NoModifier, QPoint(x * kCell + 7, y * kCell + 7));
  }
  void Range(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  uint8_t Column(int c) const { return ed->memory.bytBmpColumns[size_t(c)]; }
  QStringList Boxes() const { return BoxTexts(sink); }

  std::unique_ptr<Editor> ed;
  std::unique_ptr<frmBmpEdit> w;
  msgbox::ScriptedSink sink;
};

TEST_F(BmpEditWindow, OpensOnTheStoredArea) {
  ed->project.FileRegs[1000].value = 0x117E;
  ed->memory.intBmpCursorX = 4;
  ed->memory.intBmpCursorY = 2;
  Open();
  EXPECT_EQ(w->windowTitle(), GetResText(kTextEditDisplayGraph));
  EXPECT_EQ(w->txtStart->text(), "D1000");
  EXPECT_EQ(w->txtEnd->text(), "D1499");
  EXPECT_EQ(Column(2000), 0x7E);
  EXPECT_EQ(Column(2001), 0x11);
  EXPECT_EQ(Column(1999), 0xFF);  // outside the range: scratch
  EXPECT_EQ(w->HScroll1->minimum(), 2000);
  EXPECT_EQ(w->HScroll1->maximum(), 2 * 1499 - w->HScroll1->pageStep() + 1);
  EXPECT_EQ(w->CursorX(), 4);  // where it was at the last closing
  EXPECT_EQ(w->CursorY(), 2);
  EXPECT_TRUE(w->chkPen->isChecked());
  // Row 1 of column 2000 is lit (red), row 0 dark (white).
  const QImage picture = w->Picture1->grab().toImage();
  EXPECT_EQ(picture.pixelColor(7 + 0 * kCell, 7 + 1 * kCell), QColor(255, 0, 0));
  EXPECT_EQ(picture.pixelColor(7 + 0 * kCell + 0, 7 + 0 * kCell), QColor(Qt::white));
  // Nothing edited: Cancel closes without a question.
  w->cmdCancel->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(BmpEditWindow, StoredAreaOutsideTheFileRegistersIsReset) {
  ed->areas.intBmpArea = {900, 8200};
  Open();
  EXPECT_EQ(Boxes(), QStringList({"Start Address is wrong! Use D1000.", "End Address is wrong! Use D1499."}));
  EXPECT_EQ(ed->areas.intBmpArea, (std::array<int16_t, 2>{1000, 1499}));
  w->cmdCancel->click();
  EXPECT_EQ(ed->areas.intBmpArea, (std::array<int16_t, 2>{1000, 1499}));
}

TEST_F(BmpEditWindow, TypingACharacterWritesItsGlyphAndMovesOn) {
  Open();
  const int v = w->HScroll1->pageStep();
  struct Case {
    int cursor;     // view position before typing
    int cursorAfter;
    int scrolled;   // columns the view moved
  } cases[] = {{0, 6, 0}, {v - 8, v - 2, 0}, {v - 7, v - 7, 6}};  // with 30 columns: 23 stays, the view scrolls
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    w->HScroll1->setValue(2000);
    ed->memory.intBmpCursorX = int16_t(c.cursor);
    ed->memory.intBmpCursorY = 0;
    const int col = w->CursorColumn();
    QTest::keyClicks(w->Picture1, "A");
    EXPECT_EQ(Column(col), 0x7E);
    EXPECT_EQ(Column(col + 1), 0x11);
    EXPECT_EQ(Column(col + 4), 0x7E);
    EXPECT_EQ(Column(col + 5), 0x00);
    EXPECT_EQ(w->CursorX(), c.cursorAfter);
    EXPECT_EQ(w->HScroll1->value(), 2000 + c.scrolled);
  }
  w->cmdOK->click();
  EXPECT_EQ(ed->project.FileRegs[1000].value, 0x117E);
  EXPECT_EQ(ed->project.FileRegs[1001].value, 0x1111);
  EXPECT_EQ(ed->project.FileRegs[1002].value, 0x007E);
  EXPECT_EQ(ed->areas.intBmpUsed, 1);
  EXPECT_TRUE(ed->doc.blnModified);
}

TEST_F(BmpEditWindow, EnterCountsAsAChangeAndCancelAsks) {
  Open();
  Key(Qt::Key_Return);
  EXPECT_EQ(Column(2000), 0);
  sink.Answers({msgbox::Cancel, msgbox::OK});
  w->cmdCancel->click();
  EXPECT_TRUE(w->isVisible());
  w->cmdCancel->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextGiveUpModified), GetResText(kTextGiveUpModified)}));
  EXPECT_EQ(sink.boxes[0].title, GetResText(kTextEditDisplayGraph));
  EXPECT_EQ(ed->areas.intBmpUsed, 0);
}

TEST_F(BmpEditWindow, PixelsByMouseAndByKey) {
  Open();
  w->HScroll1->setValue(2000);
  Click(3, 2);
  EXPECT_EQ(w->CursorX(), 3);
  EXPECT_EQ(w->CursorY(), 2);
  EXPECT_EQ(Column(2003), 0x04);
  // Pen off: a click only moves the cursor; Clear toggles anyway.
  w->chkPen->click();
  Click(5, 1);
  EXPECT_EQ(Column(2005), 0x00);
  Key(Qt::Key_Clear);
  EXPECT_EQ(Column(2005), 0x02);
  // A click on the register numbers: that column, row 7, nothing toggled.
  Click(6, 9);
  EXPECT_EQ(w->CursorX(), 6);
  EXPECT_EQ(w->CursorY(), 7);
  EXPECT_EQ(Column(2006), 0x00);
}

TEST_F(BmpEditWindow, CursorKeysAndTheView) {
  Open();
  const int v = w->HScroll1->pageStep();
  ed->memory.intBmpCursorX = 0;
  ed->memory.intBmpCursorY = 0;
  w->HScroll1->setValue(2000);
  Key(Qt::Key_Left);  // at the start already
  EXPECT_EQ(w->HScroll1->value(), 2000);
  Key(Qt::Key_Down);
  Key(Qt::Key_Right);
  EXPECT_EQ(w->CursorX(), 1);
  EXPECT_EQ(w->CursorY(), 1);
  // Page Up with fewer than a view of columns to the left does nothing; the
  // wheel away from the user goes to the start.
  w->HScroll1->setValue(2000 + v - 1);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(w->HScroll1->value(), 2000 + v - 1);
  w->MyVScroll2_Change(120);
  EXPECT_EQ(w->HScroll1->value(), 2000);
  w->MyVScroll2_Change(-120);
  EXPECT_EQ(w->HScroll1->value(), 2000 + v);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(w->HScroll1->value(), 2000 + 2 * v);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(w->HScroll1->value(), w->HScroll1->maximum());
  EXPECT_EQ(w->CursorColumn(), 2999);  // the high byte of D1499
  EXPECT_EQ(w->CursorY(), 7);
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(w->CursorColumn(), 2000);
  EXPECT_EQ(w->CursorY(), 0);
  // Moving around edits nothing: Cancel closes without a question.
  w->cmdCancel->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(BmpEditWindow, WheelOverTheWindowScrollsAPage) {
  Open();
  // Over the picture and over the scroll bar alike: one page a notch, the
  // bar does not scroll a second time by itself.
  SendWheel(w->Picture1, -120);
  EXPECT_EQ(w->HScroll1->value(), 2000 + w->HScroll1->pageStep());
  SendWheel(w->HScroll1, -120);
  EXPECT_EQ(w->HScroll1->value(), 2000 + 2 * w->HScroll1->pageStep());
  SendWheel(w->Picture1, 120);
  EXPECT_EQ(w->HScroll1->value(), 2000 + w->HScroll1->pageStep());
}

TEST_F(BmpEditWindow, EditMenu) {
  Open();
  w->HScroll1->setValue(2000);
  ed->memory.intBmpCursorX = 0;
  QTest::keyClicks(w->Picture1, "A");
  ed->memory.intBmpCursorX = 0;
  w->Item("mnuInsertChar")->trigger();
  EXPECT_EQ(Column(2000), 0);
  EXPECT_EQ(Column(2006), 0x7E);
  w->Item("mnuDelChar")->trigger();
  EXPECT_EQ(Column(2000), 0x7E);
  w->Item("mnuInsertRow")->trigger();
  EXPECT_EQ(Column(2001), 0x7E);
  w->Item("mnuDelRow")->trigger();
  EXPECT_EQ(Column(2000), 0x7E);
  w->Item("mnuCopyChar")->trigger();
  ed->memory.intBmpCursorX = 12;
  w->Item("mnuPasteChar")->trigger();
  EXPECT_EQ(Column(2012), 0x7E);
  EXPECT_EQ(Column(2013), 0x11);
  EXPECT_EQ(w->CursorX(), 18);
  w->Item("mnuWindow8x16")->trigger();
  EXPECT_TRUE(ed->memory.blnShow8x16);
  EXPECT_TRUE(w->Item("mnuWindow8x16")->isChecked());
  ed->memory.intBmpCursorX = 1;  // the high byte of D1000: D1000 is cleared too
  w->Item("mnuClear")->trigger();
  EXPECT_EQ(Column(2000), 0);
  EXPECT_EQ(Column(2999), 0);
  EXPECT_EQ(Column(3000), 0xFF);  // past the range
  w->cmdOK->click();
  EXPECT_EQ(ed->project.FileRegs[1000].value, 0);
  EXPECT_EQ(ed->project.FileRegs[1006].value, 0);
  EXPECT_EQ(ed->project.FileRegs[1500].value, 0);
}

TEST_F(BmpEditWindow, RangeBoxes) {
  struct Case {
    const char* box;  // "start" or "end"
    const char* text;
    int answer;       // to the question, 0 for none
    QStringList boxes;
    int start, end;   // the range afterwards
    const char* shown;
  } cases[] = {
      {"start", "D7501", 0, {GetResText(kTextRangeD1000ToEnd)}, 1000, 1499, "D1000"},
      {"start", "D999", 0, {GetResText(kTextRangeD1000ToEnd)}, 1000, 1499, "D1000"},
      {"start", "X1200", 0, {GetResText(kTextRangeD1000ToEnd)}, 1000, 1499, "D1000"},
      {"start", "D7000", 0, {}, 7000, 7499, "D7000"},
      {"start", "D1100", msgbox::Yes, {GetResText(kTextRangeSmallerGiveUp)}, 1100, 1499, "D1100"},
      {"start", "D1100", msgbox::No, {GetResText(kTextRangeSmallerGiveUp)}, 1000, 1499, "D1100"},
      {"end", "D1200", msgbox::Yes, {GetResText(kTextRangeSmallerGiveUp)}, 1000, 1200, "D1200"},
      {"end", "D1200", msgbox::No, {GetResText(kTextRangeSmallerGiveUp)}, 1000, 1499, "D1200"},
      {"end", "D8000", 0, {GetResText(kTextRangeD1000ToD7999)}, 1000, 1499, "D1499"},
      {"end", "d1600", 0, {}, 1000, 1600, "D1600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.text);
    sink.boxes.clear();
    ed->areas.intBmpArea = {1000, 1499};
    Open();
    if (c.answer) sink.Answer(c.answer);
    QLineEdit* box = QString::fromLatin1(c.box) == "start" ? w->txtStart : w->txtEnd;
    Range(box, QString::fromLatin1(c.text));
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(box->text(), c.shown);
    EXPECT_EQ(w->HScroll1->minimum(), 2 * c.start);
    EXPECT_EQ(w->HScroll1->maximum(), std::max(2 * c.start, 2 * c.end - w->HScroll1->pageStep() + 1));
    // OK records the range the view shows as the bitmap area.
    w->cmdOK->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ed->areas.intBmpArea, (std::array<int16_t, 2>{int16_t(c.start), int16_t(c.end)}));
  }
}

TEST_F(BmpEditWindow, NoToTheRangeQuestionIsHonouredByOk) {
  Open();
  sink.Answer(msgbox::No);
  Range(w->txtEnd, "D1200");
  QTest::keyClicks(w->Picture1, "A");
  w->cmdOK->click();
  EXPECT_EQ(ed->areas.intBmpArea, (std::array<int16_t, 2>{1000, 1499}));
  EXPECT_EQ(ed->areas.intBmpUsed, 1);
}

TEST_F(BmpEditWindow, AnEndBeforeTheStartIsRefused) {
  ed->areas.intBmpArea = {1200, 1699};
  Open();
  Range(w->txtEnd, "D1100");
  EXPECT_EQ(Boxes(), QStringList({"Range From D1200 to D7999!"}));
  EXPECT_EQ(w->txtEnd->text(), "D1699");
  EXPECT_EQ(w->HScroll1->maximum(), 2 * 1699 - w->HScroll1->pageStep() + 1);
}

TEST_F(BmpEditWindow, GrowingTheRangeKeepsTheEditsAtTheOldBound) {
  ed->project.FileRegs[1499].value = 0x0101;
  ed->project.FileRegs[1500].value = 0x0202;
  Open();
  ed->memory.intBmpCursorX = 0;
  w->HScroll1->setValue(w->HScroll1->maximum());
  ed->memory.intBmpCursorX = int16_t(w->HScroll1->pageStep() - 1);  // column 2998, the low byte of D1499
  ASSERT_EQ(w->CursorColumn(), 2998);
  Key(Qt::Key_Clear);
  ASSERT_EQ(Column(2998), 0x00);
  Range(w->txtEnd, "D1600");
  EXPECT_EQ(Column(2998), 0x00);  // the edit at D1499 stays
  EXPECT_EQ(Column(3000), 0x02);  // D1500 entered from the registers
  // The same for the start.
  ed->memory.intBmpCursorX = 0;
  w->HScroll1->setValue(2000);
  Key(Qt::Key_Clear);
  Range(w->txtStart, "D999");  // refused
  sink.boxes.clear();
  Range(w->txtStart, "D1000");  // unchanged: nothing reloaded
  EXPECT_EQ(Column(2000), 0x01);
  w->cmdOK->click();
  EXPECT_EQ(ed->project.FileRegs[1499].value, 0x0100);
  EXPECT_EQ(ed->project.FileRegs[1000].value, 0x0001);
  EXPECT_EQ(ed->areas.intBmpArea, (std::array<int16_t, 2>{1000, 1600}));
  EXPECT_EQ(ed->project.intFileRegUnits, 2);
}

TEST_F(BmpEditWindow, CtrlShiftFOpensTheFileRegisterEditor) {
  MemoryEditorWindows editors(*ed, nullptr, DataBankTransfers{});
  ed->roles.memoryEditors = &editors;
  AtModal<frmFileReg3> user([&](frmFileReg3& f) {
    // The user changes D1000 there and presses OK.
    f.SetFR16(1000, "H0102");
    f.cmdOK->click();
  });
  Open();
  Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(user.shown, 1);
  // Without edits of its own the bitmap shows the new registers.
  EXPECT_EQ(Column(2000), 0x02);
  EXPECT_EQ(Column(2001), 0x01);
  // With edits of its own it keeps them.
  QTest::keyClicks(w->Picture1, " ");
  Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(user.shown, 2);
  EXPECT_EQ(Column(2000), 0x00);
  ed->roles.memoryEditors = nullptr;
}

TEST_F(BmpEditWindow, OkWithABoxThatNamesNoRegister) {
  Open();
  QTest::keyClicks(w->Picture1, "A");
  w->txtStart->setText("Q5");
  w->cmdOK->click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextMustBeFileRegister)}));
  EXPECT_EQ(ed->areas.intBmpUsed, 0);
}

}  // namespace
