// The cross reference window as the user reaches it: View > Cross Reference
// List in the main window, its sorting, go to, save and Esc, and the
// printout's pages on the recording target.
#include <QFontMetricsF>
#include <functional>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "editor/print/tests/atpreview.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/tests/sendwheel.h"
#include "editor/crossref/crossrefpage.h"
#include "editor/crossref/resourcepage.h"
#include "editor/crossref/crossrefwindows.h"
#include "editor/crossref/frmcrossref.h"
#include "editor/crossref/frmprintinfo.h"
#include "editor/crossref/frmresourceusing.h"
#include "editor/core/devicedb.h"
#include "editor/core/textids.h"
#include "editor/core/texttable.h"
#include "editor/editing/undo.h"
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QCheckBox>
#include <QLineEdit>
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/monitor/monitorstate.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "editor/print/printerpage.h"
#include "editor/print/printpreview.h"
#include "editor/print/printwindows.h"
#include "editor/editing/roles.h"
#include "editor/print/tests/recordingprinttarget.h"
#include <QPrinter>
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/unwritablesettings.h"
#include "platform/twips.h"
#include <QMenuBar>
#include <QStatusBar>

namespace {

class CrossRefWindowTest : public MainFixture<> {
 protected:
  // The main window's cross reference windows, as it wires them in for the
  // callers below it.
  CrossRefWindows* CrossRef() const { return static_cast<CrossRefWindows*>(ed_->roles.crossReference); }
  // The used resource list and the usage map child as the user finds them:
  // the main window's windows of those names, while they are loaded (the
  // windows closed before are gone first).
  frmPrintInfo* ResourceList() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return main_->findChild<frmPrintInfo*>(QStringLiteral("frmPrintInfo"));
  }
  frmResourceUsing* UsageMapChild() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return main_->findChild<frmResourceUsing*>(QStringLiteral("frmResourceUsingChild"));
  }
};

// The controls of the list windows and of the usage map, found as the
// user sees them: by their names in the window.
QTableView* CrossRefGrid(const QWidget* w) { return w->findChild<QTableView*>(QStringLiteral("MSFlexGrid1")); }
QTableWidget* ResourceGrid(const QWidget* w) { return w->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1")); }
QCheckBox* ClassBox(const QWidget* w, int i) { return w->findChild<QCheckBox*>(QStringLiteral("Check%1").arg(i)); }
QLineEdit* RangeBox(const QWidget* w, int i) { return w->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i)); }
QAction* PopupItem(const QWidget* w, const QString& name) { return w->findChild<QAction*>(name); }
LampGridWidget* Lamps(const QWidget* w) { return w->findChild<LampGridWidget*>(QStringLiteral("lbl_Lamp")); }
QScrollBar* MapScrollBar(const QWidget* w) { return w->findChild<QScrollBar*>(QStringLiteral("vsb")); }

QStringList Column(QTableWidget* grid, int column) {
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r) out << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
  return out;
}

// The cross reference grid is a view: its cells are read through its model.
QStringList Column(QTableView* grid, int column) {
  QStringList out;
  const QAbstractItemModel* m = grid->model();
  for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, column)).toString();
  return out;
}

TEST_F(CrossRefWindowTest, MenuOpensTheListAndRefusesWithoutProjectOrWhileMonitoring) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ (T0 K100)\nT0 ~ [MOV K10 D0]\n"));
  CrossRefWindows* windows = CrossRef();
  ASSERT_NE(windows, nullptr);

  ed_->doc.strFileState.clear();
  Click("mnuCrossRefList");
  ed_->doc.strFileState = QStringLiteral("New");
  ed_->monitorRun.blnMonitorRunning = true;
  Click("mnuCrossRefList");
  ed_->monitorRun.blnMonitorRunning = false;
  ASSERT_EQ(boxes_.boxes.size(), 2);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextWorkAreaCreatedYet));
  EXPECT_EQ(boxes_.boxes[1].text, GetResText(kTextUseCtrlQExit));
  EXPECT_EQ(windows->CrossRefWindow(), nullptr);

  Click("mnuCrossRefList");
  frmCrossRef* w = windows->CrossRefWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), GetResText(kTextCrossReferenceList));
  EXPECT_TRUE(main_->mdiArea->subWindowList().contains(w->Frame()));
  QTableView* grid = CrossRefGrid(w);
  EXPECT_EQ(Column(grid, kCrNumber), (QStringList{"X0", "X1", "X2", "Y0", "T0", "T0", "D0"}));
  EXPECT_EQ(Column(grid, kCrDrive), (QStringList{"", "", "", "*", "*", "", "*"}));
  EXPECT_EQ(grid->model()->headerData(kCrDrive, Qt::Horizontal).toString(), QStringLiteral("Drive"));
  EXPECT_TRUE(grid->isColumnHidden(kCrSortKey));

  // A second menu click brings the same window forward.
  Click("mnuCrossRefList");
  EXPECT_EQ(windows->CrossRefWindow(), w);
  EXPECT_EQ(boxes_.boxes.size(), 2);
}

// The list is kept for the next open with the room of its rows: an open
// after a close shows the program as it is then, and nothing of the list
// before, even where the new list is the shorter.
TEST_F(CrossRefWindowTest, AReopenedListShowsTheProgramAsItIsNow) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ (T0 K100)\nT0 ~ [MOV K10 D0]\n"));
  Click("mnuCrossRefList");
  frmCrossRef* w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(CrossRefGrid(w)->model()->rowCount(), 7);
  QTest::keyClick(CrossRefGrid(w), Qt::Key_Escape);
  ASSERT_EQ(CrossRef()->CrossRefWindow(), nullptr);

  ClearLadderGrid(*ed_, true);
  Draw(QStringLiteral("X5 ~ (Y3)\n"));
  Click("mnuCrossRefList");
  w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Column(CrossRefGrid(w), kCrNumber), (QStringList{"X5", "Y3"}));
  EXPECT_EQ(Column(CrossRefGrid(w), kCrRemark), (QStringList{"A", "OUT"}));
  EXPECT_EQ(w->List().intCrossRefRows, 3);
}

TEST_F(CrossRefWindowTest, HeadingClicksSortAndDoubleClickGoesToTheCell) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ (T0 K100)\n"));
  Click("mnuCrossRefList");
  frmCrossRef* w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);
  QTableView* grid = CrossRefGrid(w);
  QHeaderView* header = grid->horizontalHeader();
  // The first "Drive" click sorts descending, written first.
  emit header->sectionClicked(kCrDrive);
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), kCrDrive);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(Column(grid, kCrDrive).first(), QStringLiteral("*"));
  // "Row" ascending, then descending.
  emit header->sectionClicked(kCrRow);
  EXPECT_EQ(Column(grid, kCrRow), (QStringList{" 0", " 0", " 0", " 1", " 1"}));
  emit header->sectionClicked(kCrRow);
  EXPECT_EQ(Column(grid, kCrRow), (QStringList{" 1", " 1", " 0", " 0", " 0"}));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

  // A double click on the fourth row moves the ladder cursor to its cell
  // (a contact of row 0, so the cursor leaves the start cell).
  const int row = Column(grid, kCrRow)[3].trimmed().toInt();
  const int col = Column(grid, kCrCol)[3].trimmed().toInt();
  ASSERT_EQ(row, 0);
  ASSERT_LT(col, 10);
  ASSERT_GT(col, 0);
  const QRect cell = grid->visualRect(grid->model()->index(3, kCrNumber));
  // The press that starts a double click comes first.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_TRUE(ed_->view.blnCursorInContact);
  EXPECT_EQ(ed_->view.intRowOffset + ed_->view.intCursorCell / 10, row);
  EXPECT_EQ(ed_->view.intCursorCell % 10, col);
  EXPECT_EQ(main_->mdiArea->activeSubWindow(), w->Frame());
}

// A wheel turn over the list, or anywhere over the main window while the
// list is the active child window, scrolls its grid a page from
// lngWheelTopRow; the grid does not scroll a second time by itself.
TEST_F(CrossRefWindowTest, TheWheelScrollsTheListAPage) {
  ShowLadderWindow();
  QString program;
  for (int i = 0; i < 15; ++i)
    program += QStringLiteral("M%1 M%2 M%3 ~ (M%4)\n").arg(i).arg(100 + i).arg(200 + i).arg(300 + i);
  Draw(program);
  Click("mnuCrossRefList");
  frmCrossRef* w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);
  main_->mdiArea->setActiveSubWindow(w->Frame());
  QTableView* grid = CrossRefGrid(w);
  ASSERT_EQ(grid->model()->rowCount(), 60);
  const int page = twips::FromPixels(grid->height()) / (twips::FromPixels(grid->rowHeight(0)) + 15) - 1;
  ASSERT_GT(page, 1);
  ASSERT_LT(1 + 2 * page, 60);
  ed_->start.lngWheelTopRow = 1;
  SendWheel(grid->viewport(), -120);
  EXPECT_EQ(ed_->start.lngWheelTopRow, 1 + page);
  SendWheel(main_->menuBar(), -120);
  EXPECT_EQ(ed_->start.lngWheelTopRow, 1 + 2 * page);
  SendWheel(main_->statusBar(), 120);
  EXPECT_EQ(ed_->start.lngWheelTopRow, 1 + page);
}

TEST_F(CrossRefWindowTest, SaveWritesTheListAndEscClosesStoringThePlace) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  ShowLadderWindow();
  Draw(QStringLiteral("X0 ~ (Y0)\n"));
  Click("mnuCrossRefList");
  frmCrossRef* w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);

  QTemporaryDir dir;
  dialogs::ScriptedProvider files;
  files.saveAnswers.push_back(std::nullopt);  // Cancel writes nothing
  files.saveAnswers.push_back(dir.filePath(QStringLiteral("XREF.TXT")));
  QAction* save = PopupItem(w, QStringLiteral("mnuCR_Save"));
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  save->trigger();
  QFile f(dir.filePath(QStringLiteral("XREF.TXT")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("Drive\tNumber\tNickname\tRow\tCol\tStep\tD32\tRemark\t\r\n"
                                    "\tX0\t\t 0\t 0\t\t\tA\t\r\n"
                                    "*\tY0\t\t 0\t 10\t\t\tOUT\t\r\n"));
  EXPECT_EQ(files.fileRequests.size(), 2);
  EXPECT_EQ(files.fileRequests[0].filter, GetResText(kTextTextFileFilter));

  w->Frame()->move(30, 40);
  QTest::keyClick(CrossRefGrid(w), Qt::Key_Escape);
  EXPECT_EQ(CrossRef()->CrossRefWindow(), nullptr);
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CrossRefLeft")),
            QStringLiteral("450"));
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CrossRefTop")),
            QStringLiteral("600"));
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// The place of a list window as it closes is the program's own keeping:
// when the settings file cannot keep it, it is said with the reason, once
// a run (each case is a run of its own).
TEST_F(CrossRefWindowTest, APlaceThatCannotBeSavedIsSaidOnceARun) {
  const struct {
    const char* menu;
    std::function<QMdiSubWindow*()> frame;
  } cases[] = {
      {"mnuCrossRefList",
       [this] { return CrossRef()->CrossRefWindow() ? CrossRef()->CrossRefWindow()->Frame() : nullptr; }},
      {"mnuResourceUsingList", [this] { return ResourceList() ? ResourceList()->Frame() : nullptr; }},
      {"mnuViewResourceUsing", [this] { return UsageMapChild() ? UsageMapChild()->Frame() : nullptr; }},
  };
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    if (!first) {  // the next run
      TearDown();
      SetUp();
    }
    first = false;
    ShowLadderWindow();
    Draw(QStringLiteral("X0 ~ (Y0)\n"));
    ed_->doc.strFileState = QStringLiteral("New");
    for (int round = 0; round < 2; ++round) {
      Click(c.menu);
      QMdiSubWindow* frame = c.frame();
      ASSERT_NE(frame, nullptr);
      frame->move(30 + 10 * round, 40);
      const UnwritableSettings unwritable;
      ASSERT_TRUE(unwritable.Moved());
      boxes_.boxes.clear();
      frame->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(c.frame(), nullptr);
      if (round == 0) {
        ASSERT_EQ(boxes_.boxes.size(), 1);
        EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextSettingsNotSaved) + unwritable.Reason());
        EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
      } else {
        EXPECT_TRUE(boxes_.boxes.isEmpty());  // said already this run
      }
    }
  }
}

TEST_F(CrossRefWindowTest, ActivationRebuildsAfterAnEdit) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 ~ (Y0)\n"));
  Click("mnuCrossRefList");
  frmCrossRef* w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(CrossRefGrid(w)->model()->rowCount(), 2);
  ed_->ladder.udtContactCells[0][1].code = 'A';
  ed_->ladder.udtContactCells[0][1].component = QStringLiteral("M3");
  ed_->devices.blnRebuildUsedComps = true;
  w->Form_Activate();
  EXPECT_EQ(Column(CrossRefGrid(w), kCrNumber), (QStringList{"X0", "Y0", "M3"}));
  EXPECT_FALSE(ed_->devices.blnRebuildUsedComps);
}

TEST_F(CrossRefWindowTest, UsedResourceListFiltersByClassAndRange) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 X7 ~ (Y0)\nM5 ~ (Y1)\n"));
  Click("mnuResourceUsingList");
  frmPrintInfo* w = ResourceList();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), GetResText(kTextUsedResourceList));
  QTableWidget* grid = ResourceGrid(w);
  EXPECT_EQ(Column(grid, 0), (QStringList{"Number", "X0", "X7", "", "Number", "Y0", "Y1", "", "Number", "M5", ""}));
  EXPECT_TRUE(ClassBox(w, 0)->isChecked());
  EXPECT_FALSE(ClassBox(w, 3)->isChecked()) << "S has no used number";
  const QString wholeX = RangeBox(w, 0)->text();

  // X from 1 to 7 only; an invalid range shows the range in force again.
  RangeBox(w, 0)->setText(QStringLiteral("1-7"));
  QTest::keyClick(RangeBox(w, 0), Qt::Key_Return);
  EXPECT_EQ(Column(grid, 0).mid(0, 3), (QStringList{"Number", "X7", ""}));
  RangeBox(w, 0)->setText(QStringLiteral("7-1"));
  QTest::keyClick(RangeBox(w, 0), Qt::Key_Return);
  EXPECT_EQ(RangeBox(w, 0)->text(), QStringLiteral("1-7"));

  // Unticking Y takes its block out.
  ClassBox(w, 1)->click();
  EXPECT_EQ(Column(grid, 0), (QStringList{"Number", "X7", "", "Number", "M5", ""}));

  // Save, then Esc closes the window.
  QTemporaryDir dir;
  dialogs::ScriptedProvider files;
  files.saveAnswers.push_back(dir.filePath(QStringLiteral("RES.TXT")));
  PopupItem(w, QStringLiteral("mnuRL_Save"))->trigger();
  QFile f(dir.filePath(QStringLiteral("RES.TXT")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("Number\tNickname\tComment\tWire Info\t\r\nX7\t"));
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_EQ(ResourceList(), nullptr);

  // The filters outlive the window: it opens again with them.
  Click("mnuResourceUsingList");
  w = ResourceList();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(RangeBox(w, 0)->text(), QStringLiteral("1-7"));
  EXPECT_EQ(Column(ResourceGrid(w), 0), (QStringList{"Number", "X7", "", "Number", "M5", ""}));
  QTest::keyClick(ResourceGrid(w), Qt::Key_Escape);
  ASSERT_EQ(ResourceList(), nullptr);

  // A model change resets the filters through the role: the next open has
  // every class on over its whole range.
  ed_->roles.crossReference->ResetResourceFilters();
  Click("mnuResourceUsingList");
  w = ResourceList();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(RangeBox(w, 0)->text(), wholeX);
  EXPECT_TRUE(ClassBox(w, 1)->isChecked());
  EXPECT_EQ(Column(ResourceGrid(w), 0),
            (QStringList{"Number", "X0", "X7", "", "Number", "Y0", "Y1", "", "Number", "M5", ""}));
  QTest::keyClick(ResourceGrid(w), Qt::Key_Escape);
  EXPECT_EQ(ResourceList(), nullptr);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// Esc closes the usage map as Cancel does, wherever in it the focus is:
// on the window itself just after it opened, or on one of its controls.
TEST_F(CrossRefWindowTest, EscClosesTheUsageMap) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 ~ (Y0)\n"));
  ed_->doc.strFileState = QStringLiteral("New");
  for (int focusOnControl = 0; focusOnControl < 2; ++focusOnControl) {
    SCOPED_TRACE(focusOnControl);
    Click("mnuViewResourceUsing");
    frmResourceUsing* w = UsageMapChild();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    QWidget* target = w->Frame();
    if (focusOnControl) {
      w->txtNumFrom->setFocus();
      target = w->txtNumFrom;
    }
    QTest::keyClick(target, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(UsageMapChild(), nullptr);
    EXPECT_TRUE(boxes_.boxes.isEmpty());
    if (frmResourceUsing* left = UsageMapChild()) left->Frame()->close();
  }
}

TEST_F(CrossRefWindowTest, TheRoleUnloadsTheUsageMapChild) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 ~ (Y0)\n"));
  ed_->doc.strFileState = QStringLiteral("New");
  Click("mnuViewResourceUsing");
  ASSERT_NE(UsageMapChild(), nullptr);
  // What the monitor set-up and its manual assignment call first.
  ed_->roles.crossReference->CloseResourceUsageWindow();
  EXPECT_EQ(UsageMapChild(), nullptr);
  ed_->roles.crossReference->CloseResourceUsageWindow();  // nothing open: nothing happens
  EXPECT_EQ(UsageMapChild(), nullptr);
}

// The close box of the child's frame unloads it without asking, changes
// or not, and commits nothing.
TEST_F(CrossRefWindowTest, TheCloseBoxUnloadsTheUsageMapChildWithoutAsking) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 ~ (Y0)\n"));
  ed_->doc.strFileState = QStringLiteral("New");
  Click("mnuViewResourceUsing");
  frmResourceUsing* w = UsageMapChild();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(main_->mdiArea->subWindowList().contains(w->Frame()));
  QTest::mouseClick(Lamps(w), Qt::LeftButton, {}, Lamps(w)->LampCell(5).center());
  ASSERT_EQ(Lamps(w)->view.color[5], ed_->start.lngColorAssigned);
  QPointer<QMdiSubWindow> frame = w->Frame();
  frame->close();
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  EXPECT_EQ(UsageMapChild(), nullptr);
  EXPECT_TRUE(frame.isNull());
  EXPECT_FALSE(ed_->devices.blnAssignX[5]);
}

TEST_F(CrossRefWindowTest, UsageMapChildEditsAndOkGroupUndoShowsTheModalMap) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 ~ (Y0)\n"));
  CrossRefWindows* windows = CrossRef();
  ed_->doc.strFileState.clear();
  Click("mnuViewResourceUsing");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextWorkAreaCreatedYet));
  ed_->doc.strFileState = QStringLiteral("New");
  Click("mnuViewResourceUsing");
  frmResourceUsing* w = UsageMapChild();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(main_->mdiArea->subWindowList().contains(w->Frame()));
  EXPECT_TRUE(w->optDevice[0]->isChecked());
  EXPECT_FALSE(MapScrollBar(w)->isVisible()) << "X of KY1 fits without scrolling";

  // A wheel notch over the child moves M by a page of 26 rows.
  w->optDevice[2]->click();
  ASSERT_TRUE(MapScrollBar(w)->isVisible());
  main_->mdiArea->setActiveSubWindow(w->Frame());
  {
    QWheelEvent wheel(QPointF(50, 50), Lamps(w)->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Lamps(w), &wheel);
  }
  EXPECT_EQ(MapScrollBar(w)->value(), 26);
  w->optDevice[0]->click();

  // X0 is used by the program, X5 is not: a click on X5 assigns it.
  LampGridWidget* lamps = Lamps(w);
  EXPECT_EQ(lamps->view.color[0], ed_->start.lngColorUsed);
  QTest::mouseClick(lamps, Qt::LeftButton, {}, lamps->LampCell(5).center());
  EXPECT_EQ(lamps->view.color[5], ed_->start.lngColorAssigned);
  EXPECT_FALSE(ed_->devices.blnAssignX[5]) << "only the working copy changed";

  // Cancel asks; No keeps the window, Yes closes it without a change.
  boxes_.Answers({msgbox::No, msgbox::Yes});
  w->cmdCancel->click();
  ASSERT_EQ(UsageMapChild(), w);
  w->cmdCancel->click();
  EXPECT_EQ(UsageMapChild(), nullptr);
  EXPECT_EQ(boxes_.boxes.last().text, GetResText(kTextManualAssignmentAsk));
  EXPECT_FALSE(ed_->devices.blnAssignX[5]);

  // Again, with OK: one undo group; its undo shows the modal map on X.
  Click("mnuViewResourceUsing");
  w = UsageMapChild();
  ASSERT_NE(w, nullptr);
  w->optDevice[2]->click();  // M
  w->txtNumFrom->setText(QStringLiteral("10"));
  w->txtNumTo->setText(QStringLiteral("12"));
  w->cbManualJoin->click();
  w->optDevice[0]->click();
  QTest::mouseClick(Lamps(w), Qt::LeftButton, {}, Lamps(w)->LampCell(5).center());
  ed_->doc.blnModified = false;
  w->cmdOK->click();
  EXPECT_EQ(UsageMapChild(), nullptr);
  EXPECT_TRUE(ed_->devices.blnAssignX[5]);
  EXPECT_TRUE(ed_->devices.blnAssignM[11]);
  EXPECT_TRUE(ed_->doc.blnModified);

  int shownClass = -1;
  WhenDialogOpens([&](QWidget* d) {
    auto* map = dynamic_cast<frmResourceUsing*>(d);
    if (!map) return;
    for (int c = 0; c < kUsageClasses; ++c)
      if (map->optDevice[size_t(c)]->isChecked()) shownClass = c;
    map->cmdOK->click();
  });
  Undo(*ed_);
  EXPECT_FALSE(ed_->devices.blnAssignX[5]);
  EXPECT_FALSE(ed_->devices.blnAssignM[10]);
  EXPECT_EQ(shownClass, 0) << "the group's class";
  EXPECT_FALSE(windows->blnResUsingOk) << "OK without a change commits nothing";
}

// The printout on the recording target.
class CrossRefPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_.doc.strProjectFile = QStringLiteral("/home/u/plc/PUMP.PLC");
    ed_.start.strFixedFontName = QStringLiteral("Courier New");
    ResetCrossRefList(list_);
  }
  void Entries(int n) {
    for (int i = 0; i < n; ++i)
      AddCrossRefEntry(ed_, list_, i, 10, QStringLiteral("Y%1").arg(i), QStringLiteral("OUT"), 0, 0);
  }
  // At size 11 a text line is 264 twips; rows of 284 twips.
  void PaperForRows(int rows) {
    printer_.paperHeight = printer_.offsetY + printer_.offsetBottom + 3 * 264 + rows * 284 + 100;
  }
  Editor ed_;
  CrossRefList list_;
  CrossRefPrintout p_;
  RecordingPrintTarget printer_;
};

TEST_F(CrossRefPrintTest, PagesCountTheHeadingRowAndCarryPageNumbers) {
  PaperForRows(20);
  struct Case {
    int entries;
    int pages;
  };
  for (const Case c : {Case{0, 1}, Case{19, 1}, Case{20, 2}, Case{45, 3}}) {
    ResetCrossRefList(list_);
    Entries(c.entries);
    PrintInit(ed_, printer_);
    EXPECT_EQ(GetTotalPages(ed_, p_, printer_, list_), c.pages) << c.entries;
    EXPECT_EQ(p_.intRowPerPage, 20);
  }
  PrintCrossRefInit2(ed_, p_, printer_);
  EXPECT_EQ(p_.intRightX, 71 * 132);
  ASSERT_TRUE(PrintCrossRefOne2(ed_, p_, list_, printer_, 1));
  printer_.NewPage();
  ASSERT_TRUE(PrintCrossRefOne2(ed_, p_, list_, printer_, 3));
  printer_.EndDoc();
  ASSERT_EQ(printer_.sheets.size(), 2u);
  const std::vector<QString> first = printer_.Texts(0), last = printer_.Texts(1);
  EXPECT_EQ(first.front(), QStringLiteral("PUMP.PLC"));
  EXPECT_EQ(first[1], QStringLiteral("Drive"));
  EXPECT_EQ(first.back(), QStringLiteral(" 1 / 3"));
  EXPECT_EQ(last.back(), QStringLiteral(" 3 / 3"));
  // Page 3 holds grid rows 40..45: five entries, eight texts each.
  EXPECT_EQ(last.size(), 1u + 6 * 8 + 1);
  EXPECT_EQ(last[2], QStringLiteral("Y39"));
}

TEST_F(CrossRefPrintTest, MarginsThatLeaveNoRowAreRefused) {
  Entries(3);
  PaperForRows(1);
  p_.intRefMarginTop = 2000;
  PrintInit(ed_, printer_);
  EXPECT_EQ(GetTotalPages(ed_, p_, printer_, list_), 0);
  EXPECT_EQ(p_.intRowPerPage, 0);
  PrintCrossRefInit2(ed_, p_, printer_);
  EXPECT_FALSE(PrintCrossRefOne2(ed_, p_, list_, printer_, 1));
  printer_.EndDoc();
  EXPECT_TRUE(printer_.sheets.empty() || printer_.sheets[0].empty());
}

TEST_F(CrossRefPrintTest, ResourcePagesLeaveOutTheFinalEmptyRow) {
  // Landscape: 10 points (240 twips a line) and a rule gap of 20 twips;
  // a body of 5200 twips holds 20 rows.
  printer_.paperHeight = printer_.offsetY + printer_.offsetBottom + 5200 + 2 * 240 + 40;
  ResourcePrintout p;
  ed_.printRun.objPrintTarget = &printer_;
  ResourceList res;
  struct Case {
    int rows;
    int pages;
  };
  for (const Case c : {Case{21, 1}, Case{22, 2}, Case{5, 1}, Case{0, 0}}) {
    res.rows.assign(size_t(c.rows), ResourceRow{QStringLiteral("D1"), QString(), QString(), QString()});
    res.isHeading.assign(size_t(c.rows), false);
    res.intResListRows = c.rows;
    EXPECT_EQ(SetZoom(ed_, p, printer_, res), c.pages) << c.rows;
    EXPECT_EQ(p.intRowPerPage, 20);
  }
  res.rows.assign(21, ResourceRow{QStringLiteral("D1"), QStringLiteral("pump"), QString(), QStringLiteral("*")});
  res.rows[20] = ResourceRow{};
  res.intResListRows = 21;
  ASSERT_EQ(SetZoom(ed_, p, printer_, res), 1);
  EXPECT_FLOAT_EQ(ed_.printRun.sngTwips, 15.0f);
  PrintResourceInit2(ed_, p, printer_);
  EXPECT_EQ(p.lngRightX, 110 * 120);
  ASSERT_TRUE(PrintResourceOne2(ed_, p, res, 1));
  printer_.EndDoc();
  const std::vector<QString> texts = printer_.Texts(0);
  EXPECT_EQ(texts.front(), QStringLiteral("PUMP.PLC"));
  EXPECT_EQ(texts.back(), QStringLiteral(" 1 / 1"));
  EXPECT_EQ(texts.size(), 1u + 20 * 4 + 1) << "the final empty row is not printed";

  // Portrait: 7 points and a gap of 13.33 twips; margins that leave no
  // room give no page.
  p.intOrientation = 1;
  SetZoom(ed_, p, printer_, res);
  EXPECT_FLOAT_EQ(ed_.printRun.sngTwips, 10.0f);
  p.intInfoMarginTop = 1000;
  EXPECT_EQ(SetZoom(ed_, p, printer_, res), 0);
  EXPECT_FALSE(PrintResourceOne2(ed_, p, res, 1));
  ed_.printRun.objPrintTarget = nullptr;
}


// The list's popup prints the cross reference printout (without a printer
// to the PDF file the user names), opens its print preview and saves it.
TEST_F(CrossRefWindowTest, PopupPrintsAndPreviewsTheList) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ (T0 K100)\nT0 ~ [MOV K10 D0]\n"));
  ProgramPrinting* printing = &main_->Printing();
  ASSERT_NE(printing, nullptr);
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(QString());
  Click("mnuCrossRefList");
  frmCrossRef* w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);

  QTemporaryDir dir;
  dialogs::ScriptedProvider files;
  const QString pdf = dir.filePath(QStringLiteral("xref.pdf"));
  files.saveAnswers = {pdf, dir.filePath(QStringLiteral("XREF.TXT"))};
  PopupItem(w, QStringLiteral("mnuCR_Print"))->trigger();
  QFile printed(pdf);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
  EXPECT_EQ(ed_->print.intPrintKind, kPrintCrossRef);

  int previewPages = 0;
  AtPreview user([&](frmPrintPreview& pv) {
    previewPages = pv.intPageCount;
    QTest::keyClick(pv.Picture1, Qt::Key_Escape);
  });
  PopupItem(w, QStringLiteral("mnuCR_PrintPreview"))->trigger();
  EXPECT_EQ(previewPages, 1);

  // The popup's Save writes the list to the file the user names.
  PopupItem(w, QStringLiteral("mnuCR_Save"))->trigger();
  QFile saved(dir.filePath(QStringLiteral("XREF.TXT")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().startsWith("Drive\tNumber\t"));
  EXPECT_EQ(files.fileRequests.size(), 2);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// The previews of the two lists draw their texts in the page surface's own
// font, sized to the preview's scale: a text line is no taller than the row
// it stands in (the rows do not pile on one another), and not so small
// that it cannot be read.
TEST_F(CrossRefWindowTest, ListPreviewTextFitsItsRows) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ (T0 K100)\nT0 ~ [MOV K10 D0]\n"));
  ProgramPrinting* printing = &main_->Printing();
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(QString());
  for (const int16_t kind : {kPrintCrossRef, kPrintResources}) {
    SCOPED_TRACE(kind);
    double rowTwips = 0, textTwips = 0;
    QString family;
    bool inked = false;
    AtPreview user([&](frmPrintPreview& pv) {
      const PrintRunState& run = ed_->printRun;
      // The row: the printer's text height at the printout's size, scaled
      // to the preview, and the rule gap.
      const double printerSize = kind == kPrintCrossRef ? 11.0 : (ed_->print.intOrientation == 1 ? 7.0 : 10.0);
      PrinterPrintTarget paper(printing->Printer());
      paper.SetFont(ed_->start.strFixedFontName, printerSize);
      rowTwips = std::nearbyint(paper.TextHeight(QStringLiteral("X")) * run.sngZoom) + run.sngTwips * 20.0 / 15.0;
      // The text: the list's font on the surface measured on the page shown
      // (15 twips a pixel), which holds the list's texts.
      const QImage surface = pv.Picture1->pixmap().toImage();
      const ListSurfaceFont list = PreviewListFont(*ed_, pv.intZoomMode == 3);
      QFont font(list.name);
      font.setPointSizeF(list.size);
      textTwips = QFontMetricsF(font, &surface).height() * 15.0;
      family = list.name;
      for (int y = 0; y < surface.height() && !inked; ++y)
        for (int x = 0; x < surface.width() && !inked; ++x) inked = surface.pixel(x, y) != surface.pixel(0, 0);
      QTest::keyClick(pv.Picture1, Qt::Key_Escape);
    });
    printing->KindPrintPreview(kind);
    ASSERT_GT(rowTwips, 0);
    EXPECT_LE(textTwips, rowTwips);
    EXPECT_GE(textTwips, 0.6 * rowTwips);
    EXPECT_EQ(family, ed_->start.strFixedFontName);
    EXPECT_TRUE(inked);
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// View > Language with the cross reference window open: its caption, its
// headings, its popup and the heading row that the saved file and the
// printout take from the list come from the new language's table; and
// back again.
TEST_F(CrossRefWindowTest, TheWindowFollowsALanguageSwitch) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 ~ (Y0)\n"));
  Click("mnuCrossRefList");
  frmCrossRef* w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);
  const struct {
    const char* item;
    texts::Language language;
  } cases[] = {{"mnuLanguageTC", texts::Language::TraditionalChinese},
               {"mnuLanguageSC", texts::Language::SimplifiedChinese},
               {"mnuLanguageEnglish", texts::Language::English}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Click(c.item);
    const auto text = [&](int number) {
      const std::optional<QString> t = texts::Lookup(c.language, number);
      return t ? *t : texts::Lookup(texts::Language::English, number).value_or(QString());
    };
    EXPECT_EQ(w->windowTitle(), text(kTextCrossReferenceList));
    EXPECT_EQ(w->Frame()->windowTitle(), text(kTextCrossReferenceList));
    const QAbstractItemModel* m = CrossRefGrid(w)->model();
    const struct {
      int column, number;
    } headings[] = {{kCrDrive, kTextDrive}, {kCrNumber, kTextNumber}, {kCrNickname, kTextNickname},
                    {kCrRow, kTextRow},     {kCrCol, kTextCol},       {kCrStep, kTextStep},
                    {kCrRemark, kTextRemark}};
    for (const auto& h : headings) {
      EXPECT_EQ(m->headerData(h.column, Qt::Horizontal).toString(), text(h.number)) << h.column;
      EXPECT_EQ(w->List().rows[0][size_t(h.column)], text(h.number)) << h.column;
    }
    EXPECT_EQ(m->headerData(kCrD32, Qt::Horizontal).toString(), QStringLiteral("D32"));
    const struct {
      const char* action;
      int number;
    } items[] = {{"mnuCR_Goto", kTextFindRow},
                 {"mnuCR_Save", kTextSaveItem},
                 {"mnuCR_PrintPreview", kTextPrintPreview},
                 {"mnuCR_Print", kTextPrintMenu}};
    for (const auto& i : items)
      EXPECT_EQ(PopupItem(w, QString::fromLatin1(i.action))->text(), text(i.number)) << i.action;
    if (c.language == texts::Language::English) {
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Cross Reference List"));
      EXPECT_EQ(m->headerData(kCrDrive, Qt::Horizontal).toString(), QStringLiteral("Drive"));
    } else {
      EXPECT_NE(w->windowTitle(), QStringLiteral("Cross Reference List"));
      EXPECT_NE(m->headerData(kCrDrive, Qt::Horizontal).toString(), QStringLiteral("Drive"));
      EXPECT_NE(PopupItem(w, QStringLiteral("mnuCR_Save"))->text(), QStringLiteral("Save"));
    }
  }
  // The entries stay as they were.
  EXPECT_EQ(Column(CrossRefGrid(w), kCrNumber), (QStringList{"X0", "Y0"}));
}

// The grid shows the list itself: one grid row for each entry, every
// column's text as the list holds it, the nickname to the left and every
// other column centred, the four key columns hidden.
TEST_F(CrossRefWindowTest, TheGridShowsTheListsOwnTexts) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ (T0 K100)\nT0 ~ [MOV K10 D0]\n"));
  SetCompNickname(*ed_, QStringLiteral("X1"), QStringLiteral("Stop"));
  Click("mnuCrossRefList");
  frmCrossRef* w = CrossRef()->CrossRefWindow();
  ASSERT_NE(w, nullptr);
  const QAbstractItemModel* m = CrossRefGrid(w)->model();
  const CrossRefList& list = w->List();
  ASSERT_EQ(m->rowCount(), list.intCrossRefRows - 1);
  ASSERT_EQ(m->columnCount(), kCrossRefColumns);
  for (int r = 0; r < m->rowCount(); ++r)
    for (int c = 0; c < kCrossRefColumns; ++c) {
      const QModelIndex at = m->index(r, c);
      EXPECT_EQ(m->data(at).toString(), list.rows[size_t(r) + 1][size_t(c)]) << r << ',' << c;
      const Qt::Alignment align = m->data(at, Qt::TextAlignmentRole).value<Qt::Alignment>();
      EXPECT_EQ(align, c == kCrNickname ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter)) << c;
    }
  EXPECT_TRUE(Column(CrossRefGrid(w), kCrNickname).contains(QStringLiteral("Stop")));
  for (int c = 0; c < kCrossRefColumns; ++c)
    EXPECT_EQ(CrossRefGrid(w)->isColumnHidden(c), c == kCrSortKey || c == kCrUnused || c == kCrCellIndex || c == kCrAuxKey)
        << c;
}

}  // namespace
