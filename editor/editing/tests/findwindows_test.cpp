// The windows of find and replace, go to, Find Driven, the multiple
// replacement, the colours, the page tabs and Go to Label, opened from the
// main window's menus and driven with keys and mouse clicks offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <functional>

#include "editor/core/devicedb.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/restext.h"
#include "editor/editing/editstate.h"
#include "editor/core/startup.h"
#include "editor/core/textids.h"
#include "editor/editing/frmmdr.h"
#include "editor/editing/frmmenu.h"
#include "editor/editing/frmsearchreplace.h"
#include "editor/ladderview/frmcolorbar.h"
#include "editor/ladderview/frmgotobookmark2.h"
#include "editor/ladderview/pagetabs.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "platform/tests/unwritablesettings.h"

namespace {

class FindWindowTest : public MainFixture<> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ShowLadderWindow();
  }
  void Draw(const char* picture) { MainFixture::Draw(QString::fromUtf8(picture)); }
  QPoint Cursor() {
    return QPoint(ed_->view.blnCursorInContact ? ed_->view.intCursorCol : 10, CursorGridRow(*ed_));
  }
  static void Type(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClicks(w, text);
  }
  // A click on a button; on an option button or a check box, on its mark.
  static void Press(QWidget* w) {
    if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w))
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    else
      QTest::mouseClick(w, Qt::LeftButton);
  }
  QStringList Boxes() const {
    QStringList texts;
    for (const msgbox::Request& r : boxes_.boxes) texts << r.text;
    return texts;
  }
  // The main window's child window of that type and name that the user
  // sees (one closed and waiting for its deletion does not count); null
  // when none shows.
  template <class W>
  W* Shown(const char* name) const {
    for (W* w : main_->findChildren<W*>(QString::fromLatin1(name)))
      if (w->isVisible()) return w;
    return nullptr;
  }
  // The colour a swatch label shows at its centre.
  static QColor ShownColour(QLabel* swatch) {
    return swatch->grab().toImage().pixelColor(swatch->width() / 2, swatch->height() / 2);
  }
  // A stored colour (0x00BBGGRR) as the screen shows it.
  static QColor ScreenColour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
};

// The captions' mnemonics "(&F)" and "(&W)" mark a letter, not show an
// ampersand: each caption belongs to its box, and Alt+F moves to the
// target box.
TEST_F(FindWindowTest, CaptionMnemonicsMoveToTheirBoxes) {
  ShowLadderWindow();
  Click("mnuEditSearchReplace");
  frmSearchReplaceOld* f = Shown<frmSearchReplaceOld>("frmSearchReplaceOld");
  ASSERT_NE(f, nullptr);
  QApplication::setActiveWindow(f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(f));
  EXPECT_EQ(f->lblTarget->text(), GetResText(kTextSearchTargetF));
  EXPECT_EQ(f->lblTarget->buddy(), f->cboTarget);
  EXPECT_EQ(f->lblReplaceBy->buddy(), f->cboReplaceBy);
  f->cmdCancel->setFocus();
  QTest::keyClick(f, Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(f->cboTarget->hasFocus() || f->cboTarget->lineEdit()->hasFocus());
  f->close();
}

TEST_F(FindWindowTest, FindThenReplaceFromTheEditMenu) {
  Draw("X0 ~ (M5)\nX1 ~ (M5)\nM5 ~ (Y0)");
  CursorAt(5, 0);
  Click("mnuEditSearchReplace");
  frmSearchReplaceOld* f = Shown<frmSearchReplaceOld>("frmSearchReplaceOld");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(ed_->view.blnSearchReplaceOpen);
  EXPECT_EQ(f->windowTitle(), GetResText(kTextSearchCaption) + GetResText(kTextComponentCaption));
  EXPECT_EQ(f->property("HelpContextID").toInt(), 507);
  // An empty cell gives an empty box: nothing to search yet.
  EXPECT_TRUE(f->cboTarget->currentText().isEmpty());
  EXPECT_FALSE(f->cmdFindNext->isEnabled());
  EXPECT_FALSE(f->cmdReplace->isEnabled());
  Type(f->cboTarget->lineEdit(), QStringLiteral("m5"));
  EXPECT_TRUE(f->cmdFindNext->isEnabled());
  EXPECT_TRUE(f->cmdReplace->isEnabled());
  Press(f->cmdFindNext);
  EXPECT_EQ(Cursor(), QPoint(10, 0));
  // The first Replace opens the replace layout.
  Press(f->cmdReplace);
  EXPECT_TRUE(f->cboReplaceBy->isVisible());
  EXPECT_TRUE(f->cmdReplaceAll->isVisible());
  EXPECT_EQ(f->windowTitle(), GetResText(kTextReplaceCaption) + GetResText(kTextComponentCaption));
  EXPECT_EQ(f->property("HelpContextID").toInt(), 508);
  EXPECT_FALSE(f->cmdReplace->isEnabled());
  Type(f->cboReplaceBy->lineEdit(), QStringLiteral("M7"));
  EXPECT_TRUE(f->cmdReplace->isEnabled());
  // Replace writes the cursor cell and goes on to the next match.
  Press(f->cmdReplace);
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, QStringLiteral("M7"));
  EXPECT_EQ(Cursor(), QPoint(10, 1));
  // Replace All does the rest and says how many.
  Press(f->cmdReplaceAll);
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, QStringLiteral("M7"));
  EXPECT_EQ(ed_->ladder.udtContactCells[0][2].component, QStringLiteral("M7"));
  EXPECT_EQ(Boxes().last(), GetResText(kTextTotalNumberExecution) + QStringLiteral("2") + GetResText(kTextReplacement));
  // Undo takes Replace All back in one step.
  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, QStringLiteral("M5"));
  EXPECT_EQ(ed_->ladder.udtContactCells[0][2].component, QStringLiteral("M5"));
  // Closing and opening again: the find layout with the histories kept.
  Press(f->cmdCancel);
  EXPECT_FALSE(ed_->view.blnSearchReplaceOpen);
  CursorAt(5, 3);
  Click("mnuEditSearchReplace2");
  EXPECT_FALSE(f->cboReplaceBy->isVisible());
  EXPECT_TRUE(f->OptDir[0]->isChecked());
  EXPECT_TRUE(f->OptType[0]->isChecked());
  EXPECT_FALSE(f->cbWhole->isChecked());
  EXPECT_EQ(f->cboTarget->count(), 1);
  EXPECT_EQ(f->cboTarget->itemText(0), QStringLiteral("M5"));
  EXPECT_EQ(f->cboReplaceBy->itemText(0), QStringLiteral("M7"));
}

TEST_F(FindWindowTest, TypeOptionsFollowTheChosenType) {
  Draw("X0 ~ (Y0)");
  CursorAt(0, 0);
  Click("mnuEditSearchReplace");
  frmSearchReplaceOld* f = Shown<frmSearchReplaceOld>("frmSearchReplaceOld");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->cboTarget->currentText(), QStringLiteral("X0"));
  struct Case {
    int type;
    bool whole, matchCase, wholeInst, replace;
  } cases[] = {{1, true, false, true, false}, {2, true, true, false, false}, {0, false, false, false, true}};
  for (const Case& c : cases) {
    Press(f->OptType[size_t(c.type)]);
    EXPECT_EQ(f->cbWhole->isEnabled(), c.whole) << c.type;
    EXPECT_EQ(f->cbCase->isEnabled(), c.matchCase) << c.type;
    EXPECT_EQ(f->cbWholeInst->isVisible(), c.wholeInst) << c.type;
    EXPECT_EQ(f->cmdReplace->isEnabled(), c.replace) << c.type;
  }
  // A text that is no device: the window says so and nothing moves.
  f->cboTarget->lineEdit()->clear();
  Type(f->cboTarget->lineEdit(), QStringLiteral("Q9"));
  Press(f->cmdFindNext);
  EXPECT_EQ(Boxes().last(), GetResText(kTextNotValidComponentNumber));
  EXPECT_EQ(Cursor(), QPoint(0, 0));
}

TEST_F(FindWindowTest, ReplacementBoxIgnoresInterruptTextsAndNicknamesFillTheBox) {
  Draw("X0 ~ (Y0)");
  ed_->devices.strCompNickName = QStringLiteral("START");
  ed_->devices.strCompComment.clear();
  ed_->devices.strCompWireInfo.clear();
  ed_->devices.blnCompAssigned = true;
  AccessCompRecord(*ed_, QStringLiteral("Write"), QStringLiteral("X0"));
  CursorAt(0, 0);
  Click("mnuEditSearchReplace");
  frmSearchReplaceOld* f = Shown<frmSearchReplaceOld>("frmSearchReplaceOld");
  ASSERT_NE(f, nullptr);
  Press(f->cmdReplace);
  ASSERT_TRUE(f->cboReplaceBy->isVisible());
  Type(f->cboReplaceBy->lineEdit(), QStringLiteral("X1"));
  EXPECT_TRUE(f->cmdReplace->isEnabled());
  // I5 is ignored: the text's colour and the buttons stay as they were
  // after "I"; I50 is taken.
  const auto textColour = [f] { return f->cboReplaceBy->lineEdit()->palette().color(QPalette::Text); };
  f->cboReplaceBy->lineEdit()->clear();
  Type(f->cboReplaceBy->lineEdit(), QStringLiteral("I"));
  EXPECT_FALSE(f->cmdReplace->isEnabled());
  EXPECT_EQ(textColour(), QColor(Qt::red));
  Type(f->cboReplaceBy->lineEdit(), QStringLiteral("5"));
  EXPECT_FALSE(f->cmdReplace->isEnabled());
  EXPECT_EQ(textColour(), QColor(Qt::red));
  Type(f->cboReplaceBy->lineEdit(), QStringLiteral("0"));
  EXPECT_EQ(textColour(), QColor(Qt::black));
  EXPECT_TRUE(f->cmdReplace->isEnabled());
  // Replace All writes the replacement text taken last.
  Press(f->cmdReplaceAll);
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("I50"));
  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X0"));
  // The nickname type shows the nickname of the component in the box.
  Press(f->OptType[2]);
  EXPECT_EQ(f->cboTarget->currentText(), QStringLiteral("START"));
  EXPECT_EQ(f->windowTitle(), GetResText(kTextReplaceCaption) + GetResText(kTextNickname));
}

TEST_F(FindWindowTest, WithoutAWorkAreaTheWindowsStayClosed) {
  ed_->doc.strFileState.clear();
  for (const char* item : {"mnuEditSearchReplace", "mnuEditMDR", "mnuSystem_ColorAssign"}) {
    const int before = static_cast<int>(Boxes().size());
    Click(item);
    ASSERT_EQ(Boxes().size(), before + 1) << item;
    EXPECT_EQ(Boxes().last(), GetResText(kTextWorkAreaCreatedYet)) << item;
  }
  EXPECT_EQ(main_->findChild<frmSearchReplaceOld*>(), nullptr);
  EXPECT_EQ(main_->findChild<frmMDR*>(), nullptr);
  EXPECT_EQ(main_->findChild<frmColorBar*>(), nullptr);
}

TEST_F(FindWindowTest, GoToRowAndFindDriven) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (M7)\nM7 ~ (Y2)");
  Click("mnuFindRow");
  auto* g = Shown<QDialog>("frmGoto");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->windowTitle(), GetResText(kTextFindRow));
  auto* box = g->findChild<QLineEdit*>(QStringLiteral("tbGoto"));
  ASSERT_NE(box, nullptr);
  Type(box, QStringLiteral("3"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(Cursor(), QPoint(0, 3));
  // Find Driven on an empty cell asks for the device.
  CursorAt(5, 0);
  WhenDialogOpens([](QWidget* w) {
    auto* b = w->findChild<QLineEdit*>(QStringLiteral("tbGoto"));
    if (!b) return;
    QTest::keyClicks(b, QStringLiteral("m7"));
    QTest::keyClick(b, Qt::Key_Return);
  });
  Click("mnuFindCoil");
  EXPECT_EQ(ed_->edit.strFindCoilDevice, QStringLiteral("M7"));
  EXPECT_EQ(Cursor(), QPoint(10, 2));
  Click("mnuFindCoilNext2");
  EXPECT_EQ(Boxes().last(), GetResText(kTextCannotFindMore));
}

// Find Driven on an empty cell asks for the device. Closing the window
// without a valid device, by its close box or Esc, leaves the device empty:
// no "Must be Component Number!", and the cursor stays.
TEST_F(FindWindowTest, FindDrivenClosedWithoutAValidDeviceLeavesItEmpty) {
  Draw("X2 ~ (M7)\nM7 ~ (Y2)");
  struct Way {
    const char* name;
    std::function<void(QDialog*)> close;
  };
  const Way ways[] = {
      {"close box", [](QDialog* d) { d->windowHandle()->close(); }},
      {"Esc", [](QDialog* d) { QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("tbGoto")), Qt::Key_Escape); }},
  };
  for (const Way& way : ways) {
    CursorAt(5, 0);
    const QPoint before = Cursor();
    const QStringList boxesBefore = Boxes();
    bool stayed = false;
    WhenDialogOpens([&way, &stayed](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      auto* b = w->findChild<QLineEdit*>(QStringLiteral("tbGoto"));
      if (!d || !b) return;
      QTest::keyClicks(b, QStringLiteral("q7"));
      way.close(d);
      stayed = d->isVisible();
      if (!stayed) return;
      // An empty box is the other way out.
      b->clear();
      QTest::keyClick(b, Qt::Key_Return);
    });
    Click("mnuFindCoil");
    EXPECT_FALSE(stayed) << way.name;
    EXPECT_EQ(Boxes().join(u'|').toStdString(), boxesBefore.join(u'|').toStdString()) << way.name;
    EXPECT_TRUE(ed_->edit.strFindCoilDevice.isEmpty()) << way.name;
    EXPECT_EQ(Cursor(), before) << way.name;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << way.name;
  }
}

TEST_F(FindWindowTest, MultipleReplacementRunsAndUndoesInOneStep) {
  Draw("X0 X7 X10 ~ (Y0)\nX17 ~ [MOV K10 D0]");
  Click("mnuEditMDR");
  frmMDR* m = Shown<frmMDR>("frmMDR");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->windowTitle(), GetResText(kTextMultipleComponentsReplacement));
  Type(m->Text1[0], QStringLiteral("0"));
  Type(m->Text1[1], QStringLiteral("17"));
  Type(m->Text1[2], QStringLiteral("20"));
  Type(m->Text1[18], QStringLiteral("0"));
  Type(m->Text1[19], QStringLiteral("9"));
  Type(m->Text1[20], QStringLiteral("100"));
  Press(m->cmdOk);
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X20"));
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].component, QStringLiteral("X27"));
  EXPECT_EQ(ed_->ladder.udtContactCells[2][0].component, QStringLiteral("X30"));
  EXPECT_EQ(ed_->ladder.udtContactCells[0][1].component, QStringLiteral("X37"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, QStringLiteral("MOV K10 D100 "));
  EXPECT_EQ(Boxes().last(), GetResText(kTextTotalNumberExecution) + QStringLiteral("5") + GetResText(kTextReplacement));
  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X0"));
  EXPECT_EQ(ed_->ladder.udtContactCells[0][1].component, QStringLiteral("X17"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, QStringLiteral("MOV K10 D0"));
}

TEST_F(FindWindowTest, MultipleReplacementRefusalKeepsTheWindowOpen) {
  Draw("D0 ~ (Y0)");
  Click("mnuEditMDR");
  frmMDR* m = Shown<frmMDR>("frmMDR");
  ASSERT_NE(m, nullptr);
  // Choosing a row range chooses "Get a copy".
  QTest::mouseClick(m->Text2[0], Qt::LeftButton);
  EXPECT_TRUE(m->optRangeAssign[1]->isChecked());
  EXPECT_TRUE(m->optHandleCNN[1]->isChecked());
  // The warning flashes four times, then stays red on the button face.
  // Each flash is two ticks: white on red, then red on the button face.
  for (int tick = 0; tick < 8; ++tick) {
    ASSERT_TRUE(m->Timer1->isActive()) << tick;
    m->Timer1_Timer();
    const bool on = tick % 2 == 0;
    EXPECT_EQ(m->Label6->palette().color(QPalette::WindowText), on ? QColor(Qt::white) : QColor(255, 0, 0)) << tick;
  }
  EXPECT_FALSE(m->Timer1->isActive());
  EXPECT_EQ(m->Label6->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  Press(m->cmdOk);
  EXPECT_EQ(Boxes().last(), GetResText(kTextRangeBothEmpty));
  EXPECT_TRUE(m->isVisible());
  Press(m->optRangeAssign[0]);
  EXPECT_TRUE(m->optHandleCNN[0]->isChecked());
  Press(m->cmdOk);
  EXPECT_EQ(Boxes().last(), GetResText(kTextNoAssignmentToReplace));
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("D0"));
}

// Colours the settings file cannot keep are taken for this run and said,
// with the reason, over the colour window.
TEST_F(FindWindowTest, ColoursThatCannotBeSavedAreTakenAndSaidOverTheirWindow) {
  Click("mnuSystem_ColorAssign");
  frmColorBar* c = Shown<frmColorBar>("frmColorBar");
  ASSERT_NE(c, nullptr);
  boxes_.boxes.clear();
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  Press(c->Option1[6]);
  Press(c->lbl_Palette[1]);  // white
  boxes_.boxes.clear();
  const QPointer<frmColorBar> window = c;
  Press(c->cbOk);
  // Closed, and gone once the events are served.
  ASSERT_FALSE(window.isNull());
  EXPECT_FALSE(window->isVisible());
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].owner, window.data());
  EXPECT_EQ(ed_->start.lngColorValues[6], 0xFFFFFF);
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextSettingsNotSaved) + unwritable.Reason()});
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_FALSE(unwritable.KeptText(ProgramTitle()).contains("ZtColorValue"));
}

TEST_F(FindWindowTest, ColourWindowChecksAndStores) {
  Click("mnuSystem_ColorAssign");
  frmColorBar* c = Shown<frmColorBar>("frmColorBar");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), GetResText(kTextColorProperties));
  // A swatch before an entry is chosen changes nothing.
  Press(c->lbl_Palette[2]);
  for (int i = 0; i < kColorEntries; ++i)
    EXPECT_EQ(ShownColour(c->lbl_Color_MR[size_t(i)]), ScreenColour(ed_->start.lngColorValues[size_t(i)])) << i;
  // The cursor background: only the four background swatches.
  Press(c->Option1[12]);
  int enabled = 0;
  for (QPushButton* s : c->lbl_Palette) enabled += s->isEnabled() ? 1 : 0;
  EXPECT_EQ(enabled, 4);
  Press(c->lbl_Palette[17]);  // silver, the ladder's background
  Press(c->cbOk);
  EXPECT_EQ(Boxes().last(), GetResText(kTextCursorMarkSameColor));
  EXPECT_TRUE(c->isVisible());
  Press(c->Option1[6]);
  enabled = 0;
  for (QPushButton* s : c->lbl_Palette) enabled += s->isEnabled() ? 1 : 0;
  EXPECT_EQ(enabled, 36);
  Press(c->Option1[12]);
  Press(c->lbl_Palette[1]);  // white
  Press(c->cbOk);
  EXPECT_EQ(ed_->start.lngColorValues[12], 0xFFFFFF);
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("ZtColorValue"), QStringLiteral("12"), QString()),
            QStringLiteral("16777215"));
  for (int i = 0; i < 27; ++i)
    EXPECT_FALSE(settings::GetSetting(ProgramTitle(), QStringLiteral("ZtColorValue"), QString::number(i), QString())
                     .isEmpty())
        << i;
  // Cancel after changes keeps the colours as they were.
  Click("mnuSystem_ColorAssign");
  c = Shown<frmColorBar>("frmColorBar");
  ASSERT_NE(c, nullptr);
  Press(c->Option1[6]);
  Press(c->lbl_Palette[2]);
  EXPECT_EQ(ShownColour(c->lbl_Color_MR[6]), QColor(255, 0, 0));
  Press(c->cbDefault);
  EXPECT_EQ(ShownColour(c->lbl_Color_MR[12]), ScreenColour(DefaultColor(12)));
  EXPECT_EQ(ShownColour(c->lbl_Color_MR[6]), ScreenColour(DefaultColor(6)));
  Press(c->cbCancel);
  EXPECT_EQ(ed_->start.lngColorValues[6], DefaultColor(6));
  EXPECT_EQ(ed_->start.lngColorValues[12], 0xFFFFFF);
}

TEST_F(FindWindowTest, PageTabsGoToTheirRowsAndTheirMenuActs) {
  Draw("[CMT #Alpha]\nX0 ~ (Y0)\n[CMT #Beta rest]\nX1 ~ (Y1)");
  ASSERT_NE(ed_->roles.labelPages, nullptr);
  ed_->roles.labelPages->UpdatePageTabs();
  auto* strip = main_->LadderWindow()->SSTab1;
  ASSERT_EQ(strip->count(), 2);
  EXPECT_EQ(strip->tabText(0), QStringLiteral("Alpha"));
  EXPECT_EQ(strip->tabText(1), QStringLiteral("Beta rest"));
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
  EXPECT_EQ(Cursor(), QPoint(10, 2));
  // The Page menu on the first tab: Delete Label.
  {
    AtPopup user([](QMenu& menu) {
      for (QAction* a : menu.actions())
        if (a->objectName() == QLatin1String("mnuPageRemove")) a->trigger();
    });
    QTest::mouseClick(strip, Qt::RightButton, {}, strip->tabRect(0).center());
    EXPECT_EQ(user.shown, 1);
  }
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, QStringLiteral("Alpha"));
  ASSERT_EQ(strip->count(), 1);
  EXPECT_EQ(strip->tabText(0), QStringLiteral("Beta rest"));
  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, QStringLiteral("#Alpha"));
}

TEST_F(FindWindowTest, LonePageTabAddsALabelAndGoToLabelLists) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)");
  ASSERT_EQ(main_->LadderWindow()->SSTab1->tabText(0), QStringLiteral("Page 0"));
  CursorAt(0, 1);
  WhenDialogOpens([](QWidget* w) {
    auto* edit = w->findChild<QLineEdit*>();
    if (!edit) return;
    QTest::keyClicks(edit, QStringLiteral("Motor"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  auto* strip = main_->LadderWindow()->SSTab1;
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, QStringLiteral("CMT"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, QStringLiteral("#Motor"));
  EXPECT_EQ(strip->tabText(0), QStringLiteral("Motor"));
  // Go to Label lists it and goes there.
  CursorAt(0, 0);
  int listed = -1;
  {
    AtModal<frmGotoBookmark2> user([&listed](frmGotoBookmark2& w) {
      auto* list = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
      ASSERT_NE(list, nullptr);
      listed = list->count();
      // Open the list and choose its first entry with Enter.
      list->showPopup();
      QTest::keyClick(list->view(), Qt::Key_Return);
    });
    Click("mnuBookmarkGoto");
    EXPECT_EQ(user.shown, 1);
  }
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(Cursor(), QPoint(10, 1));
  // Undo takes back the comment, then the inserted row.
  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].instruction, QString());
  Click("mnuUndo");
  EXPECT_EQ(ed_->ladder.udtOcfCells[1].operand, QStringLiteral("Y1"));
}

// The popup of a page tab, as a right click on the tab shows it; the
// window that owns it stays hidden.
TEST_F(FindWindowTest, PageMenuCarriesItsCaptions) {
  Draw("[CMT #Alpha]\nX0 ~ (Y0)");
  ed_->roles.labelPages->UpdatePageTabs();
  auto* strip = main_->LadderWindow()->SSTab1;
  ASSERT_EQ(strip->count(), 1);
  struct Case {
    const char* item;
    QString caption;
  } cases[] = {
      {"mnuPageAdd", GetResText(kTextSetLabel)},
      {"mnuPageRemove", GetResText(kTextDeleteLabel)},
      {"mnuPageRename", GetResText(kTextRenameLabel) + "..."},
      {"mnuPageDelCmt", GetResText(kTextDeleteNetComment)},
  };
  AtPopup user([&](QMenu& menu) {
    EXPECT_EQ(menu.objectName(), QStringLiteral("mnuPage"));
    for (const Case& c : cases) {
      QAction* a = menu.findChild<QAction*>(QString::fromLatin1(c.item));
      ASSERT_NE(a, nullptr) << c.item;
      EXPECT_EQ(a->text(), c.caption) << c.item;
    }
    EXPECT_EQ(menu.actions().size(), 4);
    auto* owner = main_->findChild<frmMenu*>();
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(owner->isVisible());
  });
  QTest::mouseClick(strip, Qt::RightButton, {}, strip->tabRect(0).center());
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, QStringLiteral("#Alpha")) << "closing the popup runs nothing";
}

}  // namespace
