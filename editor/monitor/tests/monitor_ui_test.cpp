// Monitoring in the running main window, offscreen, against the simulated
// PLC on a pseudo-terminal: Monitor Mode Setup from the menu and the
// toolbar, its OK, the monitor timer's steps repainting the ladder, the
// force and set-value dialogs opened by double clicks in the ladder view,
// and the return to editing when monitoring stops.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QDir>
#include <algorithm>

#include "editor/comm/plcimage.h"
#include "editor/core/devicedb.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/ladderview/ladderpainter.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/tests/gridpicture.h"
#include "editor/monitor/frmmonitor_addcomp.h"
#include "editor/monitor/frmmonitor_entry.h"
#include "editor/monitor/frmmonitor_listall.h"
#include "editor/monitor/frmsetting.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/monitor/monitorstate.h"
#include "platform/serialport.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/tests/filepermissions.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/readonlyfolder.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/steppingclock.h"
#include "platform/tests/unwritablesettings.h"
#include "platform/ui/qtdialogs.h"
#include "tools/plcsim/fixture.h"

namespace {

class MonitorUi : public MainFixture<> {
 protected:
  static constexpr int kCom = 9;
  void SetUp() override {
    MainFixture<>::SetUp();
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(kCom, sim.PtyPath());
    ed_->link.intCommPort = kCom;
    ladder = ShowLadderWindow();
    ASSERT_NE(ladder, nullptr);
    // Row 0: a B contact of X0, the coil Y5; row 1: an A contact of Y5,
    // OUT T5 K100.
    PutContact(*ed_, 0, 0, 'B', QStringLiteral("X0"));
    PutOutput(*ed_, 0, 'O', QStringLiteral("Y5"), QString());
    PutContact(*ed_, 0, 1, 'A', QStringLiteral("Y5"));
    PutOutput(*ed_, 1, 'O', QStringLiteral("T5"), QStringLiteral("K100"));
    int16_t top = 0;
    Show_VisualObject_InForm(*ed_, top);
  }
  void TearDown() override {
    MainFixture<>::TearDown();
    sim.Stop();
    serial::SetPortPath(kCom, QString());
  }
  MonitorAnswers& Monitor() { return *main_->Monitor(); }
  // The monitor's windows as the user finds them: the main window's windows
  // of that name, while they are loaded.
  frmMonitor_Entry* SetupWindow() const {
    return main_->findChild<frmMonitor_Entry*>(QStringLiteral("frmMonitor_Entry"));
  }
  frmSetting_Contact* ForceDialog() const {
    return main_->findChild<frmSetting_Contact*>(QStringLiteral("frmSetting_Contact"));
  }
  frmSetting_Register* SetValueDialog() const {
    return main_->findChild<frmSetting_Register*>(QStringLiteral("frmSetting_Register"));
  }
  // Whether an entry shows its text red, as the set-value dialog shows a
  // value it refuses.
  static bool ShownRed(QLineEdit* entry) {
    entry->ensurePolished();
    return entry->palette().color(QPalette::Text) == QColor(Qt::red);
  }
  // A monitor step as the timer runs it.
  void Tick() { main_->tmMonitor_Timer(); }
  // A double click on a control of the ladder view, at its centre.
  void DoubleClickAt(int x, int y) {
    auto* view = main_->LadderWindow();
    const QPointF at(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    view->PictureMouseEvent(&press, QPoint(x, y));
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    view->PictureMouseEvent(&release, QPoint(x, y));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    view->PictureMouseEvent(&dbl, QPoint(x, y));
    QMouseEvent up(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    view->PictureMouseEvent(&up, QPoint(x, y));
  }
  void DoubleClick(const lv::ViewLabel& l) { DoubleClickAt(l.left + l.width / 2, l.top + l.height / 2); }
  int32_t Pal(int i) { return ed_->start.lngColorValues[size_t(i)]; }
  void StartFromMenu() {
    Click("mnuCommMonitor");
    frmMonitor_Entry* entry = SetupWindow();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isVisible());
    EXPECT_TRUE(entry->chkLadder->isChecked());
    EXPECT_FALSE(entry->chkLamp->isChecked());
    entry->cbOk->click();
    EXPECT_FALSE(entry->isVisible());
    ASSERT_TRUE(ed_->monitorRun.blnMonitorRunning);
  }

  // The Monitor Mode Setup from the menu with Y5 joined to the lamp list
  // (join false: the window keeps it from the start before), then OK.
  void StartWithTheLampList(bool join = true) {
    Click("mnuCommMonitor");
    frmMonitor_Entry* entry = SetupWindow();
    ASSERT_NE(entry, nullptr);
    if (join) {
      entry->optDevice[1]->click();  // Y
      ASSERT_EQ(entry->lstUNM->count(), 1);
      entry->lstUNM->item(0)->setSelected(true);
      entry->cbJoinSelected->click();
    }
    entry->cbOk->click();
  }

  plcsim::Fixture sim;
  QWidget* ladder = nullptr;
};

TEST_F(MonitorUi, SetupFromMenuShowsTheLiveLadder) {
  ASSERT_TRUE(sim.Poke(64, QByteArray("\x20", 1)));        // Y5 on
  ASSERT_TRUE(sim.Poke(2368, QByteArray("\x20", 1)));      // Y5 forced
  ASSERT_TRUE(sim.Poke(5130, QByteArray("\x00\x2A", 2)));  // T5 = 42
  StartFromMenu();
  EXPECT_TRUE(ed_->monitorRun.blnMonitorLadder);
  EXPECT_TRUE(main_->tmMonitor->isActive());
  // The toolbar shows its monitor face: Stop Monitor instead of Monitor.
  EXPECT_TRUE(main_->Button(45)->isVisible());
  EXPECT_FALSE(main_->Button(44)->isVisible());
  Tick();
  const lv::LadderControls& c = ed_->view.ctl;
  EXPECT_EQ(c.imgCompType[0].picture, GetContactPictureIndex(*ed_, Cell(*ed_, 0, 0), QStringLiteral("Invert")));
  EXPECT_EQ(c.lblCompNum[10].backColor, Pal(kColorDisabledBackground));
  EXPECT_EQ(c.imgConnectType_OCF[0].picture, 33 + Out(*ed_, 0).upLink + Out(*ed_, 0).downLink);
  EXPECT_EQ(c.lblOutTC_CV[1].caption, QStringLiteral("42"));
  // The window paints it: the forced colour fills Y5's number label.
  const QImage picture = GridPicture(*main_->LadderWindow());
  const lv::ViewLabel& y5 = c.lblCompNum[10];
  const QColor forced(Pal(kColorDisabledBackground) & 0xFF, (Pal(kColorDisabledBackground) >> 8) & 0xFF,
                      (Pal(kColorDisabledBackground) >> 16) & 0xFF);
  EXPECT_EQ(QColor(picture.pixel(y5.left + 1, y5.top + 1)), forced);
}

TEST_F(MonitorUi, ToolbarOpensTheSetupAndDoubleClicksForceAndSet) {
  ASSERT_TRUE(sim.Poke(64, QByteArray("\x20", 1)));  // Y5 on
  main_->tbToolBar_ButtonClick(QStringLiteral("MonitorStart"));
  frmMonitor_Entry* entry = SetupWindow();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isVisible());
  entry->cbOk->click();
  ASSERT_TRUE(ed_->monitorRun.blnMonitorRunning);
  Tick();
  // A double click on the contact Y5 opens the force dialog; Y5 is on, so
  // Force OFF is proposed.
  DoubleClick(ed_->view.ctl.lblCompNum[10]);
  frmSetting_Contact* force = ForceDialog();
  ASSERT_NE(force, nullptr);
  EXPECT_TRUE(force->isVisible());
  EXPECT_EQ(force->lbl_CTN->text(), QStringLiteral("Y5"));
  EXPECT_TRUE(force->optForce[1]->isChecked());
  force->optForce[0]->setChecked(true);
  force->cbOk->click();
  EXPECT_EQ(ed_->monitor.udtForceAction, ForceAction::On);
  ASSERT_TRUE(sim.ResetLog());
  Tick();
  EXPECT_EQ(sim.Count("76"), 1);
  EXPECT_EQ(sim.Peek(2368, 1).at(0) & 0x20, 0x20);
  EXPECT_EQ(ed_->view.ctl.lblCompNum[10].backColor, Pal(kColorDisabledBackground));
  // A double click on T5's value opens the set-value dialog for a word.
  DoubleClick(ed_->view.ctl.lblOutTC_CV[1]);
  frmSetting_Register* setValue = SetValueDialog();
  ASSERT_NE(setValue, nullptr);
  EXPECT_TRUE(setValue->isVisible());
  EXPECT_EQ(setValue->lbl_CTN->text(), QStringLiteral("T5"));
  EXPECT_EQ(ed_->monitor.intForceRegLen, 2);
  // A letter in decimal is refused: red, and OK posts nothing.
  setValue->txtSettingValue->setText(QStringLiteral("1x"));
  setValue->txtSettingValue_Change();
  EXPECT_TRUE(ShownRed(setValue->txtSettingValue));
  setValue->cbOk->click();
  EXPECT_FALSE(ed_->monitor.WritePending());
  EXPECT_TRUE(setValue->isVisible());
  boxes_.boxes.clear();
  setValue->txtSettingValue->setText(QStringLiteral("100"));
  setValue->txtSettingValue_Change();
  EXPECT_FALSE(ShownRed(setValue->txtSettingValue));
  setValue->cbOk->click();
  EXPECT_TRUE(ed_->monitor.blnForceRegWrite);
  Tick();
  EXPECT_EQ(sim.Peek(5130, 2), QByteArray("\x00\x64", 2));
  Tick();
  EXPECT_EQ(ed_->view.ctl.lblOutTC_CV[1].caption, QStringLiteral("100"));
}

// Every cell of the live ladder is drawn from its own state, whatever the
// outputs do: a compare head in the "on" colours only while its comparison
// holds, function and SET/RST boxes in their normal colours, and the
// operand values of applied instructions below their boxes. Read from the
// window's own picture, with Y0 off and on, in the first monitor session.
TEST_F(MonitorUi, EveryCellIsDrawnFromItsOwnState) {
  Draw(QStringLiteral("X0 ~ (Y0)\n"
                      "{D>= D1020 K100000} ~ [MOV K3 D31]\n"
                      "{>= D30 K10} ~ [SET M0]\n"
                      "X1 ~ [RST M0]\n"
                      "~ [END]\n"));
  ASSERT_TRUE(sim.Poke(7228, QByteArray::fromHex("0003")));  // D30 = 3
  ASSERT_TRUE(sim.Poke(7230, QByteArray::fromHex("002A")));  // D31 = 42
  StartFromMenu();
  const lv::LadderControls& c = ed_->view.ctl;
  auto pixelOf = [](const QImage& image, const lv::ViewLabel& l) {
    return QColor(image.pixel(l.left + l.width - 3, l.top + l.height - 3));
  };
  auto colour = [this](int index) { return Colour(Pal(index)); };
  struct Case {
    const char* what;
    QByteArray y0;   // byte 64
    QByteArray d30;  // D30
    bool compareHolds;
  };
  const Case cases[] = {{"Y0 off", QByteArray::fromHex("00"), QByteArray::fromHex("0003"), false},
                        {"Y0 on", QByteArray::fromHex("01"), QByteArray::fromHex("0003"), false},
                        {"Y6 on", QByteArray::fromHex("40"), QByteArray::fromHex("0003"), false},
                        {"Y0 on, D30 >= 10", QByteArray::fromHex("01"), QByteArray::fromHex("0014"), true},
                        {"Y0 off, D30 >= 10", QByteArray::fromHex("00"), QByteArray::fromHex("0014"), true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(sim.Poke(64, k.y0));
    ASSERT_TRUE(sim.Poke(7228, k.d30));
    Tick();
    Tick();
    const QImage picture = GridPicture(*main_->LadderWindow());
    // The 32-bit compare of row 1 never holds; the one of row 2 as D30 says.
    const lv::ViewLabel& head1 = c.lblCompName[10];
    const lv::ViewLabel& head2 = c.lblCompName[20];
    EXPECT_EQ(head1.foreColor, Pal(kColorOutCompNumForeground));
    EXPECT_EQ(head1.backColor, Pal(kColorLadderBackground));
    EXPECT_EQ(pixelOf(picture, head1), colour(kColorLadderBackground));
    EXPECT_EQ(head2.backColor, Pal(k.compareHolds ? kColorCursorBackground : kColorLadderBackground));
    EXPECT_EQ(head2.foreColor, Pal(k.compareHolds ? kColorCursorForeground : kColorOutCompNumForeground));
    EXPECT_EQ(pixelOf(picture, head2), colour(k.compareHolds ? kColorCursorBackground : kColorLadderBackground));
    // The boxes keep their normal colours.
    for (int r : {1, 2, 3, 4}) {
      SCOPED_TRACE(r);
      const lv::ViewLabel& box = c.lblKD_Fun_OCF[size_t(r)];
      ASSERT_TRUE(box.visible);
      EXPECT_EQ(box.backColor, Pal(kColorOutFrameBackground));
      EXPECT_EQ(pixelOf(picture, box), colour(kColorOutFrameBackground));
    }
    // MOV K3 D31: nothing for K3, then D31's value on the next line.
    const lv::ViewLabel& values = c.lblOutTC_CV[1];
    EXPECT_TRUE(values.visible);
    EXPECT_EQ(values.caption, QStringLiteral("\r\n42 "));
    // Its second line is painted: the label is two lines high, and text
    // marks its lower half.
    EXPECT_GE(values.height, 2 * ed_->view.intLabelLineHeight);
    bool drawn = false;
    for (int y = values.top + values.height / 2; y < values.top + values.height && !drawn; ++y)
      for (int x = values.left; x < values.left + values.width && !drawn; ++x)
        drawn = QColor(picture.pixel(x, y)) != Colour(values.backColor);
    EXPECT_TRUE(drawn) << "the value line is painted";
  }
}

// In monitor mode the rows are taller; no row is drawn past the last one
// the window shows, over the horizontal scroll bar or the page tabs.
TEST_F(MonitorUi, NoRowIsDrawnOverThePageTabs) {
  QString picture;
  const char* rows[] = {"X0 ~ (Y0)", "{>= D30 K10} ~ [MOV K3 D31]", "X1 ~ (T1 D100)"};
  for (int i = 0; i < 60; ++i) picture += QString::fromLatin1(rows[i % std::size(rows)]) + u'\n';
  Draw(picture);
  ed_->ladder.intLadderLength = 61;
  auto* view = main_->LadderWindow();
  // The label bar shows (the View menu's Label Bar is on).
  ASSERT_TRUE(main_->Item("mnuViewBookMark")->isChecked());
  ASSERT_TRUE(ed_->view.ctl.SSTab1.visible);
  auto* strip = view->findChild<QTabBar*>(QStringLiteral("SSTab1"));
  ASSERT_NE(strip, nullptr);
  // The page tabs' place right of the tabs, as the window draws it.
  auto tabsPlace = [&] {
    const QImage shown = view->grab().toImage();
    const QRect lastTab = strip->tabRect(strip->count() - 1);
    const QRect free(strip->mapTo(view, QPoint(lastTab.right() + 4, 0)),
                     strip->mapTo(view, QPoint(strip->width() - 1, strip->height() - 1)));
    return shown.copy(free);
  };
  // A window a little taller than its monitor rows need: the second row
  // below them begins above the window's bottom edge, at the tabs: eleven
  // monitor rows of 55 pixels end at 605, the twelfth at 660, and the window
  // is made 662 pixels high, whatever height the main window's menus and
  // bars (and so the fonts) left it.
  QWidget* frame = view->parentWidget();
  frame->resize(frame->width(), frame->height() + 12 * 55 + 2 - view->height());
  QApplication::processEvents();
  ASSERT_EQ(view->height(), 12 * 55 + 2);
  const QImage editing = tabsPlace();
  ASSERT_GT(editing.width(), 100);
  StartFromMenu();
  Tick();
  Tick();
  const lv::LadderControls& c = ed_->view.ctl;
  const int limit = c.HScroll1.top;
  ASSERT_GT(ed_->view.intRowsShown, 1);
  ASSERT_LT(ed_->view.intRowsShown, 20);  // fewer than the editing layout had
  ASSERT_LT((ed_->view.intRowsShown + 1) * ed_->view.intRowHeight, c.ScaleHeight);
  // Nothing of the rows shows through the tab strip: the grid picture holds
  // only its ground at the tabs' place.
  EXPECT_EQ(tabsPlace(), editing);
  const QImage grid = GridPicture(*view);
  const QColor ground = Colour(Pal(kColorLadderBackground));
  ASSERT_GT(grid.height(), c.SSTab1.top);
  int rowPixels = 0;
  for (int y = c.SSTab1.top; y < grid.height(); ++y)
    for (int x = 0; x < grid.width(); ++x)
      if (QColor(grid.pixel(x, y)) != ground) ++rowPixels;
  EXPECT_EQ(rowPixels, 0);
  // The rows the window shows end above the scroll bar.
  const lv::ViewLabel& lastBox = c.lblKD_Fun_OCF[size_t(ed_->view.intRowsShown - 1)];
  if (lastBox.visible) {
    EXPECT_LE(lastBox.top + lastBox.height, limit);
  }
}

// Monitor mode draws every output cell on the screen row of its rung, as
// editing does: coils, timers, counters, boxes, comment rows and RET, over
// a program longer than the window.
TEST_F(MonitorUi, OutputCellsStayBesideTheirRungs) {
  QString picture;
  const char* rows[] = {"X0 ~ (Y0)",         "X1 ~ (T1 K100)",    "[CMT a comment row]", "X2 ~ [MOV K5 D0]",
                        "X3 ~ (C2 K10)",     "X4 ~ [SET M7]",     "M7 ~ (C200 D10)",     "X5 ~ [ADD D0 K1 D2]",
                        "[CMT another one]", "X6 ~ (T3 D20)",     "~ [RET]",             "X7 ~ (Y1)"};
  for (int i = 0; i < 40; ++i) picture += QString::fromLatin1(rows[i % std::size(rows)]) + u'\n';
  Draw(picture);
  main_->LadderWindow()->parentWidget()->showMaximized();
  int16_t top = 0;
  Show_VisualObject_InForm(*ed_, top);
  QApplication::processEvents();
  // What each screen row shows in its output column, and whether the
  // labels lie inside that row's band (the monitor values may make every row
  // taller and a box list its operands one per line, but never move an
  // output to another row).
  struct Seen {
    QString operand, second;
    bool inRow;
    bool operator==(const Seen&) const = default;
  };
  auto seen = [&] {
    std::vector<Seen> out;
    const lv::LadderControls& c = ed_->view.ctl;
    for (int r = 0; r < ed_->view.intRowsShown && r < lv::kScreenRows; ++r) {
      const int rowTop = c.lblCompNum[size_t(r * 10)].top;
      const lv::ViewLabel& operand = c.lblCompNum_OCF[size_t(r)];
      const lv::ViewLabel& second = c.lblKD_Fun_OCF[size_t(r)];
      auto inside = [&](const lv::ViewLabel& l) {
        return !l.visible || (l.top >= rowTop && l.top < rowTop + ed_->view.intRowHeight);
      };
      out.push_back({operand.visible ? operand.caption : QString(), second.visible ? second.caption.simplified() : QString(),
                     inside(operand) && inside(second)});
    }
    return out;
  };
  const std::vector<Seen> editing = seen();
  ASSERT_GE(editing.size(), 12u);
  EXPECT_EQ(editing[2].operand, QStringLiteral("a comment row"));
  EXPECT_EQ(editing[10].second, QStringLiteral("RET"));
  StartFromMenu();
  Tick();
  Tick();
  const std::vector<Seen> monitoring = seen();
  ASSERT_GE(monitoring.size(), 11u);  // down to the RET row
  for (size_t r = 0; r < std::min(editing.size(), monitoring.size()); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(monitoring[r].operand, editing[r].operand);
    EXPECT_EQ(monitoring[r].second, editing[r].second);
    EXPECT_TRUE(editing[r].inRow);
    EXPECT_TRUE(monitoring[r].inRow);
  }
  // The value labels stand beside their own rows.
  const lv::LadderControls& c = ed_->view.ctl;
  for (int r = 0; r < ed_->view.intRowsShown && r < lv::kScreenRows; ++r) {
    if (!c.lblOutTC_CV[size_t(r)].visible) continue;
    SCOPED_TRACE(r);
    EXPECT_GE(c.lblOutTC_CV[size_t(r)].top, c.lblCompNum_OCF[size_t(r)].top);
    EXPECT_LT(c.lblOutTC_CV[size_t(r)].top, c.lblCompNum_OCF[size_t(r)].top + ed_->view.intRowHeight);
  }
}

// The PLC's device goes away between two monitor ticks: the port is closed
// and said once as it happens; the next tick sends nothing and says nothing
// more, and monitoring ends.
// The ticks are the test's own: the running timer, left to fire while the
// loss is awaited, would take the tick in between itself (and the abort it
// ends monitoring with), on a slow machine sooner than the loss is heard.
TEST_F(MonitorUi, ADeviceLostBetweenTicksEndsMonitoringWithOneMessage) {
  StartFromMenu();
  Tick();
  ASSERT_TRUE(ed_->monitorRun.blnMonitorRunning);
  main_->tmMonitor->stop();
  boxes_.boxes.clear();
  ASSERT_TRUE(sim.Drop());
  ASSERT_TRUE(sim.ResetLog());
  // The loss is heard when the port's hang-up is: the message says it.
  QDeadlineTimer guard(10000);
  while (boxes_.boxes.isEmpty() && !guard.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(ed_->monitorRun.blnMonitorAbort);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("COM Port was Closed!"));
  Tick();
  EXPECT_EQ(boxes_.boxes.size(), 1);
  EXPECT_FALSE(ed_->monitorRun.blnMonitorRunning);
  EXPECT_FALSE(main_->tmMonitor->isActive());
  EXPECT_EQ(sim.Count(), 0);
}

// With the program's real message box: after the set-value dialog refuses
// a typed character the keys go on into its value box, never to the ladder
// window behind it.
TEST_F(MonitorUi, SetValueRefusalLeavesTheFocusInTheValueBox) {
  StartFromMenu();
  Tick();
  DoubleClick(ed_->view.ctl.lblOutTC_CV[1]);
  frmSetting_Register* setValue = SetValueDialog();
  ASSERT_NE(setValue, nullptr);
  ASSERT_TRUE(setValue->isVisible());
  setValue->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(setValue));
  setValue->txtSettingValue->setFocus();
  RealMessageBoxes shown;
  TypeAtFocus(QStringLiteral("1x"));
  ASSERT_EQ(shown.texts.size(), 1);
  ASSERT_EQ(FocusAfterBoxes(), setValue->txtSettingValue);
  KeyAtFocus(Qt::Key_Backspace);
  TypeAtFocus(QStringLiteral("5"));
  EXPECT_EQ(setValue->txtSettingValue->text(), QStringLiteral("15"));
  KeyAtFocus(Qt::Key_Return);
  EXPECT_EQ(shown.texts.size(), 1);
  EXPECT_TRUE(ed_->monitor.blnForceRegWrite);
  Tick();
  EXPECT_EQ(sim.Peek(5130, 2), QByteArray("\x00\x0F", 2));
}

// As a user types into the set-value dialog with the program's real message
// box and file dialogs: after the number-system message the keys go on into
// the value box (Ctrl+A selects its text, 10 and Enter set the value), and
// no key of the main window's menus reaches through the dialog, with the
// focus on its Dec button either: Ctrl+A opens no Save As over the monitor,
// no file is written, and Ctrl+T leaves the running PLC running.
TEST_F(MonitorUi, TheSetValueDialogKeepsItsKeys) {
  QTemporaryDir projects;
  ASSERT_TRUE(projects.isValid());
  ed_->project.strPathPlcSrc = projects.path();
  platformui::QtDialogProvider realDialogs;
  dialogs::Provider* previous = dialogs::SetProvider(&realDialogs);
  // A file dialog that opens gets what the user types next: 10 and Enter.
  QStringList fileDialogs;
  QTimer typist;
  QObject::connect(&typist, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || !QApplication::focusWidget()) return;
    fileDialogs << d->windowTitle();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  typist.start(5);
  ASSERT_TRUE(sim.Set(QStringLiteral("running"), QStringLiteral("1")));
  StartFromMenu();
  Tick();
  DoubleClick(ed_->view.ctl.lblOutTC_CV[1]);
  frmSetting_Register* setValue = SetValueDialog();
  ASSERT_NE(setValue, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(setValue));
  ASSERT_EQ(FocusAfterBoxes(), setValue->txtSettingValue);
  {
    RealMessageBoxes shown;
    TypeAtFocus(QStringLiteral("1x"));
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("K") + GetResText(kTextNumberSystemDecimal)});
    EXPECT_EQ(FocusAfterBoxes(), setValue->txtSettingValue);
    KeyAtFocus(Qt::Key_A, Qt::ControlModifier);
    TypeAtFocus(QStringLiteral("10"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(setValue->txtSettingValue->text(), QStringLiteral("10"));
    KeyAtFocus(Qt::Key_Return);
    EXPECT_EQ(shown.texts.size(), 1);
  }
  EXPECT_TRUE(ed_->monitor.blnForceRegWrite);
  Tick();
  EXPECT_EQ(sim.Peek(5130, 2), QByteArray("\x00\x0A", 2));

  DoubleClick(ed_->view.ctl.lblOutTC_CV[1]);
  setValue = SetValueDialog();
  ASSERT_NE(setValue, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(setValue));
  KeyAtFocus(Qt::Key_Tab);
  ASSERT_EQ(FocusAfterBoxes(), setValue->optNumSys[0]);
  ASSERT_TRUE(sim.ResetLog());
  KeyAtFocus(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  KeyAtFocus(Qt::Key_T, Qt::ControlModifier);
  Tick();
  Tick();
  EXPECT_EQ(sim.Count(QStringLiteral("02")), 0);
  EXPECT_EQ(sim.Get(QStringLiteral("running")), QStringLiteral("1"));
  EXPECT_TRUE(setValue->isActiveWindow());
  EXPECT_EQ(FocusAfterBoxes(), setValue->optNumSys[0]);
  EXPECT_TRUE(fileDialogs.isEmpty()) << fileDialogs.join(u',').toStdString();
  EXPECT_TRUE(QDir(projects.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  dialogs::SetProvider(previous);
}

namespace {

bool InTree(const QObject* o, const QObject* root) {
  for (; o && root; o = o->parent())
    if (o == root) return true;
  return false;
}

// Catches every shortcut the keys raise, so that nothing runs: those of the
// main window's own menus and keys (not of the window typed in) are noted.
class ShortcutWatch : public QObject {
 public:
  explicit ShortcutWatch(QWidget* main) : main_(main) { QCoreApplication::instance()->installEventFilter(this); }
  ~ShortcutWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  QWidget* typingIn = nullptr;
  QStringList reached;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Shortcut) return false;
    if (InTree(o, main_) && !InTree(o, typingIn))
      reached << typingIn->objectName() + u'/' + QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) +
                     QStringLiteral(": ") + static_cast<QShortcutEvent*>(e)->key().toString() + QStringLiteral(" -> ") +
                     (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return true;
  }

 private:
  QWidget* main_;
};

}  // namespace

// No window the editor shows beside the main window passes the main
// window's keys on (the keys of its menu items, its own keys and the
// letters of its menus): every modeless window, opened as a user opens it,
// is typed every such key into one control of each kind it has.
TEST_F(MonitorUi, NoModelessWindowPassesTheMainWindowsKeysOn) {
  // The main window's keys: of its menu items, its own, its menus' letters.
  QList<QKeyCombination> keys;
  const auto mainsOwn = [this](const QObject* o) {
    const QObject* p = o->parent();
    while (p && !p->isWidgetType()) p = p->parent();
    auto* w = static_cast<const QWidget*>(p);
    while (qobject_cast<const QMenu*>(w)) w = w->parentWidget();
    return w && w->window() == main_;
  };
  for (QAction* a : main_->findChildren<QAction*>())
    if (mainsOwn(a))
      for (const QKeySequence& k : a->shortcuts())
        if (!k.isEmpty() && !keys.contains(k[0])) keys << k[0];
  for (QShortcut* sc : main_->findChildren<QShortcut*>())
    if (mainsOwn(sc) && !sc->key().isEmpty()) keys << sc->key()[0];
  for (QAction* a : main_->menuBar()->actions())
    if (const QKeySequence m = QKeySequence::mnemonic(a->text()); !m.isEmpty() && !keys.contains(m[0])) keys << m[0];
  ASSERT_GT(keys.size(), 20);

  ShortcutWatch watch(main_);
  QStringList checked;
  const auto typeInto = [&](QWidget* w, const QString& what) {
    ASSERT_NE(w, nullptr) << what.toStdString();
    ASSERT_TRUE(w->isWindow() && w->isVisible() && w != main_) << what.toStdString();
    EXPECT_FALSE(w->isModal()) << what.toStdString();
    checked << what;
    watch.typingIn = w;
    QSet<QString> kinds;
    for (QWidget* c : w->findChildren<QWidget*>()) {
      if (c->window() != w || !c->isVisibleTo(w) || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus)) continue;
      if (kinds.contains(QString::fromLatin1(c->metaObject()->className()))) continue;
      kinds << QString::fromLatin1(c->metaObject()->className());
      for (const QKeyCombination k : keys) {
        if (QApplication::activeWindow() != w) {
          w->activateWindow();
          ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << what.toStdString();
        }
        if (!c->isVisible()) break;
        c->setFocus();
        QApplication::processEvents();
        if (QWidget* typing = QApplication::focusWidget(); typing && typing->window() == w)
          QTest::keyClick(typing, k.key(), k.keyboardModifiers());
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << what.toStdString();
      }
    }
    EXPECT_FALSE(kinds.isEmpty()) << what.toStdString();
  };
  const auto shown = [](const char* name) -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
  };

  // Editing: find and replace, the instruction list, the I/O box, the trend
  // chart, the mnemonic view by its key in the ladder window, the help.
  Click("mnuEditSearchReplace");
  typeInto(shown("frmSearchReplaceOld"), QStringLiteral("find and replace"));
  Click("mnuInstList");
  typeInto(shown("frmInstList"), QStringLiteral("instruction list"));
  Click("mnuSimpHMI");
  typeInto(shown("frmSimpHMI"), QStringLiteral("I/O box"));
  Click("mnuXYChart");
  typeInto(shown("frmChart"), QStringLiteral("trend chart"));
  main_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  main_->LadderWindow()->setFocus();
  watch.typingIn = main_;  // its own key, in its own window: it runs
  watch.reached.clear();
  QCoreApplication::instance()->removeEventFilter(&watch);
  KeyAtFocus(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  QCoreApplication::instance()->installEventFilter(&watch);
  typeInto(shown("frmMnemoView"), QStringLiteral("mnemonic view"));
  QTemporaryDir help;
  ed_->start.strHelpFile = help.filePath(QStringLiteral("Brenvistakorn.chm"));
  QFile html(help.filePath(QStringLiteral("Brenvistakorn.html")));
  ASSERT_TRUE(html.open(QIODevice::WriteOnly));
  html.write("<html><head><title>Help</title></head><body>help</body></html>");
  html.close();
  Click("mnuHelpContents");
  typeInto(shown("frmHtmlHelp"), QStringLiteral("help"));

  // Monitoring: its setup (with the Y list for the list monitor), the list
  // monitor and its device dialog, the force and set-value dialogs, the
  // monitor page.
  Click("mnuCommMonitor");
  frmMonitor_Entry* entry = SetupWindow();
  typeInto(entry, QStringLiteral("monitor setup"));
  ASSERT_NE(entry, nullptr);
  entry->optDevice[1]->click();  // Y
  ASSERT_EQ(entry->lstUNM->count(), 1);
  entry->lstUNM->item(0)->setSelected(true);
  entry->cbJoinSelected->click();
  entry->cbOk->click();
  ASSERT_TRUE(ed_->monitorRun.blnMonitorRunning);
  Tick();
  frmMonitor_ListAll2* list = Monitor().ListWindow();
  typeInto(list, QStringLiteral("list monitor"));
  ASSERT_NE(list, nullptr);
  list->Grid_DblClick(2, 0, 2);  // a double click on the device of the Y list
  auto* addComp = list->findChild<frmMonitor_AddComp*>();
  typeInto(addComp, QStringLiteral("list monitor's device dialog"));
  if (addComp) addComp->Unload();
  DoubleClick(ed_->view.ctl.lblCompNum[10]);
  typeInto(ForceDialog(), QStringLiteral("force dialog"));
  DoubleClick(ed_->view.ctl.lblOutTC_CV[1]);
  typeInto(SetValueDialog(), QStringLiteral("set-value dialog"));
  Click("mnuMonitorPage");
  typeInto(shown("frmMonitorPage"), QStringLiteral("monitor page"));

  EXPECT_TRUE(watch.reached.isEmpty()) << watch.reached.join(QStringLiteral("\n")).toStdString();
  EXPECT_EQ(checked.size(), 12);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != main_ && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
}

// The force and set-value dialogs as the ladder view asks for them: each
// takes the device it is handed, the force dialog its preselection, the
// set-value dialog the width and the number system it is told to use.
TEST_F(MonitorUi, DialogsTakeWhatTheLadderViewHandsOver) {
  StartFromMenu();
  Tick();
  MonitorView& view = Monitor();
  view.ShowForceDialogNear(QStringLiteral("M5"), QStringLiteral("Off"), 0, 0);
  frmSetting_Contact* force = ForceDialog();
  ASSERT_NE(force, nullptr);
  EXPECT_TRUE(force->isVisible());
  EXPECT_EQ(force->lbl_CTN->text(), QStringLiteral("M5"));
  EXPECT_TRUE(force->optForce[1]->isChecked());  // Force OFF
  EXPECT_EQ(ed_->monitor.strForceComp, QStringLiteral("M5"));
  EXPECT_EQ(ed_->monitor.strOnOffStatus_Now, QStringLiteral("Off"));

  const struct {
    const char* device;
    int16_t width;
    SetValueForm form;
    int32_t numSysBefore, numSysAfter;
  } cases[] = {
      {"D10", 4, SetValueForm::Recorded, 1, 6},  // D10 is recorded as Real 10
      {"D12", 4, SetValueForm::Recorded, 1, 0},  // nothing recorded: decimal
      {"D20", 2, SetValueForm::Decimal, 1, 0},
      {"T5", 2, SetValueForm::Current, 1, 1},
  };
  ed_->devices.blnUsedDReal[10] = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    ed_->monitor.intNumSys = c.numSysBefore;
    view.ShowRegisterDialogNear(QString::fromLatin1(c.device), c.width, c.form, 0, 0);
    frmSetting_Register* setValue = SetValueDialog();
    ASSERT_NE(setValue, nullptr);
    EXPECT_TRUE(setValue->isVisible());
    EXPECT_EQ(setValue->lbl_CTN->text(), QString::fromLatin1(c.device));
    EXPECT_EQ(ed_->monitor.strForceRegComp, QString::fromLatin1(c.device));
    EXPECT_EQ(ed_->monitor.intForceRegLen, c.width);
    EXPECT_EQ(ed_->monitor.intNumSys, c.numSysAfter);
  }
}

TEST_F(MonitorUi, QuitMonitorRestoresEditing) {
  ASSERT_TRUE(sim.Poke(2368, QByteArray("\x20", 1)));  // Y5 forced
  StartFromMenu();
  Tick();
  ASSERT_EQ(ed_->view.ctl.lblCompNum[10].backColor, Pal(kColorDisabledBackground));
  DoubleClick(ed_->view.ctl.lblCompNum[10]);
  ASSERT_NE(ForceDialog(), nullptr);
  Click("mnuCommStopMonitor");
  Tick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ed_->monitorRun.blnMonitorRunning);
  EXPECT_FALSE(ed_->monitorRun.blnMonitorLadder);
  EXPECT_FALSE(main_->tmMonitor->isActive());
  EXPECT_EQ(ForceDialog(), nullptr);
  EXPECT_FALSE(ed_->monitor.blnSetContactLoaded);
  EXPECT_FALSE(main_->Button(45)->isVisible());
  EXPECT_TRUE(main_->Button(44)->isVisible());
  // Y5 is drawn in its edit form again (the cursor stands on it).
  EXPECT_NE(ed_->view.ctl.lblCompNum[10].backColor, Pal(kColorDisabledBackground));
  EXPECT_EQ(ed_->view.ctl.lblCompNum[0].foreColor, Pal(kColorContactCompNum));
  // The setup window stays loaded for the next start.
  EXPECT_NE(SetupWindow(), nullptr);
}

TEST_F(MonitorUi, SetupWindowKeepsItsListsUntilClosed) {
  Click("mnuCommMonitor");
  frmMonitor_Entry* entry = SetupWindow();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->windowTitle(), QStringLiteral("Assign Component to Monitor"));
  entry->optDevice[1]->click();  // Y
  ASSERT_EQ(entry->lstUNM->count(), 1);
  EXPECT_EQ(entry->lstUNM->item(0)->text(), QStringLiteral("Y5"));
  EXPECT_FALSE(entry->chkDevice[1]->isEnabled());
  entry->lstUNM->item(0)->setSelected(true);
  entry->cbJoinSelected->click();
  EXPECT_EQ(entry->lstUNM->count(), 0);
  ASSERT_EQ(entry->lstMonitor->count(), 1);
  EXPECT_EQ(entry->lstMonitor->item(0)->text(), QStringLiteral("Y5"));
  EXPECT_TRUE(entry->chkLamp->isChecked());
  EXPECT_TRUE(entry->Option1[1]->isChecked());
  EXPECT_TRUE(entry->chkDevice[1]->isEnabled());
  EXPECT_TRUE(entry->chkDevice[1]->isChecked());
  // Cancel only hides it; shown again it still has its lists.
  entry->cbCancel->click();
  EXPECT_FALSE(entry->isVisible());
  EXPECT_TRUE(ed_->project.blnMonitorEntryLoaded);
  Click("mnuCommMonitor");
  ASSERT_EQ(SetupWindow(), entry);
  entry->optDevice[1]->click();
  EXPECT_EQ(entry->lstMonitor->count(), 1);
  // Closing it unloads it.
  entry->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(SetupWindow(), nullptr);
  EXPECT_FALSE(ed_->project.blnMonitorEntryLoaded);
}

TEST_F(MonitorUi, LinkErrorStopsMonitoring) {
  StartFromMenu();
  ASSERT_TRUE(sim.Fault("silent cmd=50"));
  Tick();
  EXPECT_FALSE(ed_->monitorRun.blnMonitorRunning);
  EXPECT_FALSE(ed_->monitorRun.blnMonitorLadder);
  EXPECT_FALSE(main_->tmMonitor->isActive());
  boxes_.boxes.clear();
  boxes_.errors.clear();
}

// What the status bar's message panel showed each time it was painted,
// and how many messages had been shown by then.
class PanelPaints : public QObject {
 public:
  PanelPaints(QLabel* panel, const msgbox::ScriptedSink& boxes) : panel_(panel), boxes_(boxes) {
    panel_->installEventFilter(this);
  }
  ~PanelPaints() override { panel_->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == panel_ && event->type() == QEvent::Paint) paints.append({panel_->text(), int(boxes_.boxes.size())});
    return false;
  }
  struct Paint {
    QString text;
    int boxesBefore;
  };
  QList<Paint> paints;
  bool Painted(const QString& text, int boxesBefore) const {
    return std::any_of(paints.begin(), paints.end(),
                       [&](const Paint& p) { return p.text == text && p.boxesBefore == boxesBefore; });
  }

 private:
  QLabel* panel_;
  const msgbox::ScriptedSink& boxes_;
};

// A monitor read that waits longer than one reply (its reply lost, so it
// is sent again; a reply held back, so the line is proved first) leaves the
// ladder on older values meanwhile, and the serial wait lets no events run:
// the status bar says that the values are not live, painted at once while
// the wait goes on, and the next step that reads every block at once takes
// it away. A PLC gone silent: the panel says it before the link error's
// message, and the text goes when monitoring ends.
TEST_F(MonitorUi, AReadThatWaitsLongerSaysTheValuesAreNotLive) {
  const QString notLive = GetResText(kTextValuesNotLive);
  EXPECT_EQ(notLive, QStringLiteral("Waiting for the PLC: the values shown are not live."));
  auto* panel = main_->findChild<QLabel*>(QStringLiteral("sbPanel1"));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(sim.Poke(0, QByteArray("\xFF", 1)));
  StartFromMenu();
  Tick();
  ASSERT_NE(main_->PanelText(1), notLive);
  const auto clock = clktest::QuietLineClock([this] { return sim.LineSettled(); }, 1000);
  const struct {
    const char* name;
    const char* fault;
  } cases[] = {{"a lost reply", "noreply cmd=50 addr=0 times=1"},
               {"a reply held back", "script cmd=50 addr=0 replies=late:2,late:2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim.Fault(QString::fromLatin1(c.fault)));
    PanelPaints paints(panel, boxes_);
    Tick();
    ASSERT_TRUE(ed_->monitorRun.blnMonitorRunning);
    EXPECT_TRUE(paints.Painted(notLive, 0));
    EXPECT_EQ(main_->PanelText(1), notLive);
    ASSERT_TRUE(sim.ClearFaults());
    Tick();
    Tick();
    EXPECT_EQ(main_->PanelText(1), QStringLiteral(" "));
    EXPECT_TRUE(boxes_.boxes.isEmpty());
  }
  ASSERT_TRUE(sim.Fault("silent cmd=50"));
  PanelPaints paints(panel, boxes_);
  Tick();
  EXPECT_FALSE(ed_->monitorRun.blnMonitorRunning);
  EXPECT_TRUE(paints.Painted(notLive, 0));
  ASSERT_FALSE(boxes_.boxes.isEmpty());
  EXPECT_NE(main_->PanelText(1), notLive);
  boxes_.boxes.clear();
  boxes_.errors.clear();
}

TEST_F(MonitorUi, SetupWithTheLampListShowsTheListMonitor) {
  ASSERT_TRUE(sim.Poke(64, QByteArray("\x20", 1)));  // Y5 on
  // A ladder window as wide as the window area gives room to the list
  // monitor, which takes the lower half of that area the first time.
  QWidget* ladderFrame = main_->LadderWindow()->parentWidget();
  const QWidget* area = main_->findChild<QMdiArea*>()->viewport();
  ladderFrame->resize(area->width(), ladderFrame->height());
  StartWithTheLampList();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ed_->monitor.blnMonList);
  frmMonitor_ListAll2* list = Monitor().ListWindow();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->windowTitle(), GetResText(kTextMonitor));
  EXPECT_TRUE(ed_->monitor.blnListAllLoaded);
  EXPECT_EQ(ladderFrame->width(), (area->width() * 15 - 400) / 15);
  EXPECT_EQ(list->width(), area->width());
  EXPECT_EQ(list->geometry().y() - area->mapToGlobal(QPoint(0, 0)).y(), (area->height() * 15 / 2) / 15);
  ListFrame* y = list->Frame(2);
  ASSERT_NE(y, nullptr);
  ASSERT_TRUE(y->isVisibleTo(list));
  ASSERT_EQ(y->MSFlexGrid1->rowCount(), 1);
  EXPECT_EQ(y->MSFlexGrid1->item(0, 2)->text(), QStringLiteral("Y005"));
  Tick();
  ASSERT_NE(y->MSFlexGrid1->item(0, 5), nullptr);
  EXPECT_EQ(y->MSFlexGrid1->item(0, 5)->background().color(), Colour(Pal(kColorLampOn)));
  // The frame shows its caption clear of the close button, and its
  // choosers show their entries whole, inside the frame.
  const int captionRight = y->lblText->x() + y->lblText->fontMetrics().horizontalAdvance(y->lblText->text());
  EXPECT_LT(captionRight, y->cmdClose->x());
  for (QComboBox* chooser : {y->cbName, y->cbViewType, y->cbNumSys}) {
    EXPECT_GE(chooser->width(), chooser->sizeHint().width()) << chooser->objectName().toStdString();
    EXPECT_LE(chooser->geometry().right(), y->width() - 1) << chooser->objectName().toStdString();
  }
  // Dragged away by its caption bar, the frame comes back to the first
  // column with Window > Cascade while monitoring.
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(y->lblText->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(y->lblText, &e);
  };
  send(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(45, 35), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(45, 35), Qt::NoButton);
  ASSERT_NE(list->FrameRect(2).left, 0);
  Click("mnuWindowCascade");
  EXPECT_EQ(list->FrameRect(2).left, 0);
  EXPECT_EQ(list->FrameRect(2).top, 30);
  // Leaving monitor mode unloads the list monitor.
  Click("mnuCommStopMonitor");
  Tick();
  EXPECT_FALSE(ed_->monitor.blnListAllLoaded);
  EXPECT_FALSE(list->isVisible());
}

// The list monitor's layout as it closes, which the settings file cannot
// keep, is said with the reason, once a run (the program's own keeping);
// monitoring starts again as before.
TEST_F(MonitorUi, AListLayoutThatCannotBeSavedIsSaidOnceARun) {
  ed_->doc.strProjectFile = QStringLiteral("/plc/line4.PLC");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    StartWithTheLampList(run == 0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ed_->monitorRun.blnMonitorRunning);
    QWidget* list = Monitor().ListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    Tick();
    // Moved; the settings file cannot keep its place.
    list->move(list->pos() + QPoint(30, 20));
    const UnwritableSettings unwritable;
    ASSERT_TRUE(unwritable.Moved());
    Click("mnuCommStopMonitor");
    Tick();
    EXPECT_FALSE(ed_->monitor.blnListAllLoaded);
    EXPECT_FALSE(ed_->monitorRun.blnMonitorRunning);
    ASSERT_EQ(boxes_.boxes.size(), 1);
    EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextSettingsNotSaved) + unwritable.Reason());
    EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  }
}

// What the list monitor keeps as it starts (the view it is arranged for,
// the project it is laid out for), which a read-only settings folder cannot
// keep: said once, with the reason; monitoring goes on.
TEST_F(MonitorUi, AListMonitorStartTheSettingsCannotKeepIsSaidOnce) {
  ed_->doc.strProjectFile = QStringLiteral("/plc/line4.PLC");
  ReadOnlyFolder readOnly(settings::Folder());
  const PermissionsHold hold;
  if (!hold.Holds() || readOnly.Writable()) GTEST_SKIP() << "the settings folder cannot be made read-only here";
  StartWithTheLampList();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ed_->monitorRun.blnMonitorRunning);
  ASSERT_NE(Monitor().ListWindow(), nullptr);
  EXPECT_TRUE(Monitor().ListWindow()->isVisible());
  Tick();
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_TRUE(boxes_.boxes[0].text.startsWith(GetResText(kTextSettingsNotSaved) + settings::Folder()))
      << boxes_.boxes[0].text.toStdString();
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_TRUE(ed_->monitorRun.blnMonitorRunning);
}

}  // namespace
