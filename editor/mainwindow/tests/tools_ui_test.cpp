// The View, Tools, Window and Help menus of the main window driven
// offscreen: the windows of later subsystems through their recorded role,
// Compile with and without the tidy pass, Construct SFC, the chart slots,
// the comment conversion, help and support pages; the ROM image splitter
// from its key, the version window against a small HTTP server on loopback,
// the error-report windows and the unexpected-error report.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <functional>
#include <string>

#include "editor/comm/trace.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/rolewiring.h"
#include "editor/entry/entrywindows.h"
#include "editor/core/restext.h"
#include "editor/core/submain.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/files/projectstate.h"
#include "editor/files/scriptconvert.h"
#include "editor/chart/chartstate.h"
#include "editor/core/tests/atmodal.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/bugreport.h"
#include "editor/mainwindow/frmbugreport.h"
#include "editor/mainwindow/frmmain_toolwindows.h"
#include "editor/mainwindow/frmromconvert.h"
#include "editor/mainwindow/frmversionupdate.h"
#include "editor/entry/frmentry_fun_pre.h"
#include "editor/instructions/appcheck.h"
#include <QUrl>
#include "editor/mainwindow/mainsettings.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/ftpstub.h"
#include "editor/mainwindow/tests/httpstub.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/mainwindow/tests/urlrecorder.h"
#include "editor/mainwindow/versioncheck.h"
#include "editor/monitor/monitorstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"
#include "platform/tests/unwritablesettings.h"

namespace {

// The program's folder is `folder` while it lives.
struct ProgramFolderAt {
  // The destructor sets an empty folder, not the one that was set before, so two of these must not
  // be nested: the end of the inner one would also undo the outer one.
  explicit ProgramFolderAt(const QString& folder) { SetProgramFolder(folder); }
  ~ProgramFolderAt() { SetProgramFolder(QString()); }
};

// The main window with the windows of later subsystems recorded.
// The recorded tool windows come first: the main window is handed them
// when it is made.
class ToolsMain : public RecordingToolWindows, public TwentyRowMain {
 public:
  explicit ToolsMain(Editor& ed) : TwentyRowMain(ed, this) {}
};

class ToolsMenuTest : public MainFixture<ToolsMain> {
 protected:
  void SetUp() override { MainFixture::SetUp(); }
  // Gives the texts of the boxes shown since the list was last cleared, in order, so one
  // comparison with a whole list checks how many boxes came as well as what they said.
  QStringList Texts() const {
    QStringList t;
    for (const auto& b : boxes_.boxes) t << b.text;
    return t;
  }
  // Points the program at the help file the build writes beside it; its
  // text and its address.
  void UseShippedHelp(QByteArray& page, QString& url) {
    const QString bin = qEnvironmentVariable("KELVO_BIN_DIR");
    // An ASSERT returns only from this helper, not from the test that calls it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE; without that they would go on with an empty page
    // and address.
    ASSERT_FALSE(bin.isEmpty());
    const QString html = QDir(bin).filePath("Brenvistakorn.html");
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    page = f.readAll();
    // The program is given the .chm name, while the page and address handed back are those of the
    // .html with the same base name in the same folder.
    ed_->start.strHelpFile = QDir(bin).filePath("Brenvistakorn.chm");
    url = QUrl::fromLocalFile(html).toString();
  }
  // The program's help window on the screen (null while none is shown).
  static QWidget* HelpWindow() {
    // The visibility test matters because a closed window that was not deleted is still among the
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == u"frmHtmlHelp" && w->isVisible()) return w;
    return nullptr;
  }
  // The page and anchor the program's help window shows ("" when none).
  static QString HelpShown() {
    QWidget* help = HelpWindow();
    // A missing window or a missing txtHelp both end as an empty string, so a test that expects an
    // address fails in its comparison and does not follow a null pointer.
    const auto* page = help ? help->findChild<QTextBrowser*>(QStringLiteral("txtHelp")) : nullptr;
    return page ? page->source().toString() : QString();
  }
  // The addresses handed to the desktop's browser.
  UrlRecorder browser;
  // Bound to the recorder's own list, so clearing it clears the recorder. It has to stay declared
  // after browser, because members are initialised in the order of their declaration.
  QStringList& opened = browser.opened;
};

TEST_F(ToolsMenuTest, WindowsOfViewAndTools) {
  // The two flags say in which state an item is refused. mnuMonitorPage has neither and must open
  // its window in all three states below; mnuBmpEditor has both and opens only with a project open
  // and no monitoring.
  const struct {
    const char* item;
    const char* window;
    bool needsWorkArea;
    bool refusedWhileMonitoring;
  } cases[] = {
      // The cross reference's three windows are the main window's own
      // (crossref_ui_tests open them from these menus).
      {"mnuBmpEditor", "frmBmpEdit", true, true},
      {"mnuCommDataEdit", "frmCommDataList", true, false},
      {"mnuMonitorPage", "frmMonitorPage", false, false},
      {"mnuSimpHMI", "frmSimpHMI", true, false},
  };
  for (const auto& c : cases) {
    // With a project open, not monitoring.
    main_->calls.clear();
    boxes_.boxes.clear();
    // Any text in strFileState would do for an open project here; the empty string further down is
    // the state without a work area.
    ed_->doc.strFileState = QStringLiteral("New");
    ed_->monitorRun.blnMonitorRunning = false;
    Click(c.item);
    EXPECT_EQ(main_->calls, QStringList{c.window}) << c.item;
    EXPECT_TRUE(boxes_.boxes.isEmpty()) << c.item;

    // Without a work area.
    main_->calls.clear();
    boxes_.boxes.clear();
    ed_->doc.strFileState.clear();
    Click(c.item);
    // Comparing the emptiness of the list with the flag checks both directions at once: a refused
    // item records no window, an allowed one does record it.
    EXPECT_EQ(main_->calls.isEmpty(), c.needsWorkArea) << c.item;
    EXPECT_EQ(Texts(), c.needsWorkArea ? QStringList{GetResText(kTextWorkAreaCreatedYet)} : QStringList{}) << c.item;

    // While monitoring.
    main_->calls.clear();
    boxes_.boxes.clear();
    ed_->doc.strFileState = QStringLiteral("New");
    ed_->monitorRun.blnMonitorRunning = true;
    Click(c.item);
    EXPECT_EQ(main_->calls.isEmpty(), c.refusedWhileMonitoring) << c.item;
    if (c.refusedWhileMonitoring) {
      // An ASSERT, because the next lines index the first box and would read past the end of an
      // empty list.
      ASSERT_EQ(boxes_.boxes.size(), 1) << c.item;
      EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextUseCtrlQExit));
      EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Information);
    }
  }
  // The last pass leaves the flag set, so it is cleared before the fixture takes the window down.
  ed_->monitorRun.blnMonitorRunning = false;
}

TEST_F(ToolsMenuTest, ViewSfcBuildsTheChartWhenItOpensIt) {
  Click("mnuViewSFC");
  // The first click opens the chart window and fills it. The second click finds it open and must
  // only show it, since building again would replace what the chart then holds.
  EXPECT_EQ(main_->calls, (QStringList{"frmSFC_Show", "ConstructSFC"}));
  main_->calls.clear();
  Click("mnuViewSFC");
  EXPECT_EQ(main_->calls, QStringList{"frmSFC_Show"});
}

TEST_F(ToolsMenuTest, ConstructSfcAsksOnlyForAShownEditedChart) {
  // The question depends on all three flags together. A chart that is loaded and modified but
  // hidden, as in the second row, is rebuilt without asking; only the last two rows ask, and
  // Cancel there leaves the chart alone.
  const struct {
    bool loaded, visible, modified;
    int answer;  // 0: no question expected
    bool built;
  } cases[] = {
      {false, false, false, 0, true},
      {true, false, true, 0, true},
      {true, true, false, 0, true},
      {true, true, true, msgbox::OK, true},
      {true, true, true, msgbox::Cancel, false},
  };
  for (const auto& c : cases) {
    main_->calls.clear();
    boxes_.boxes.clear();
    main_->sfcLoaded = c.loaded;
    main_->sfcVisible = c.visible;
    main_->sfcModified = c.modified;
    // The answer is queued only where a question is expected, so 0 can serve as the mark for none.
    if (c.answer) boxes_.Answer(c.answer);
    Click("mnuConstructSFC");
    EXPECT_EQ(Texts(), c.answer ? QStringList{GetResText(kTextSfcClearThenConstruct)} : QStringList{});
    EXPECT_EQ(main_->calls, c.built ? QStringList({"frmSFC_Show", "ConstructSFC"}) : QStringList{});
    // Checked after Cancel too: leaving early must not keep the busy pointer.
    EXPECT_EQ(main_->MousePointer(), 0);
  }
}

TEST_F(ToolsMenuTest, ChartSlotsFillThenChartsAreFull) {
  // Eight clicks take slots 0 to 7 in order, and each makes a window before showing it, which
  // gives sixteen recorded calls.
  for (int i = 0; i < 8; ++i) Click("mnuXYChart");
  QStringList expected;
  for (int i = 0; i < 8; ++i) expected << QStringLiteral("frmChart_New(%1)").arg(i) << QStringLiteral("frmChart_Show(%1)").arg(i);
  EXPECT_EQ(main_->calls, expected);
  EXPECT_EQ(ed_->chart.intChartSlot, 7);
  main_->calls.clear();
  Click("mnuXYChart");
  // The boxes were not cleared since the start, so a count of one also shows that the first eight
  // clicks raised none.
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, "Charts are full!");
  EXPECT_EQ(boxes_.boxes[0].Icon(), 0);
  EXPECT_TRUE(main_->calls.isEmpty());
  // A chart window that was closed (hidden) is used again as it is.
  main_->chartSlots[3] = 1;
  Click("mnuXYChart");
  // No frmChart_New is recorded: the slot keeps its window, which is shown again, and intChartSlot
  // follows to 3.
  EXPECT_EQ(main_->calls, QStringList{"frmChart_Show(3)"});
  EXPECT_EQ(ed_->chart.intChartSlot, 3);
}

TEST_F(ToolsMenuTest, CompileWithAndWithoutTidyNet) {
  ShowLadderWindow();
  // The first network is on row 0, row 1 is empty and the second network takes rows 2 and 3. The
  // gap is what the tidy pass has to close.
  const QString picture = QStringLiteral(
      "X0 ~ (Y0)\n"
      "\n"
      "X1 X3 ~ (Y1)\n"
      "X2 |.\n");
  for (const bool tidy : {false, true}) {
    // Drawn afresh for each pass, because a compile with the tidy pass moves the rows.
    Draw(picture);
    ed_->main.blnTidyNet = tidy;
    // Cleared so that the text found afterwards comes from this click and not from the pass
    // before.
    ed_->work.strStatusMsg.clear();
    Click("mnuToolParsing");
    EXPECT_TRUE(ed_->doc.blnParsingOK);
    EXPECT_EQ(ed_->work.strStatusMsg, GetResText(kTextDone));
    EXPECT_EQ(main_->MousePointer(), 0);
    // The empty row 1 is gone only after the tidy pass.
    EXPECT_EQ(ed_->ladder.udtContactCells[0][1].code == 0, !tidy) << tidy;
    // The cells are indexed by column, then row. Tidying moves X1 from row 2 up to row 1; without
    // it the cell at row 1 stays blank.
    EXPECT_EQ(ed_->ladder.udtContactCells[0][1].component, tidy ? "X1" : "") << tidy;
    // The expected list comes from the same picture in both passes: closing the gap moves cells
    // but must not change the instructions.
    EXPECT_EQ(Il(*ed_), IlOf(picture)) << tidy;
  }
  // The network entry of the second network sits on its first row.
  EXPECT_NE(ed_->translate.net.udtNetworkTable[1].startStep, -1);
  // The loop ended with the tidy pass on, so the second network now starts at row 1 and its former
  // first row, row 2, has no entry of its own; -1 marks a row without one.
  EXPECT_EQ(ed_->translate.net.udtNetworkTable[2].startStep, -1);
}

TEST_F(ToolsMenuTest, FailedCompileShowsNoDone) {
  ShowLadderWindow();
  // A contact with no output behind it is a network that cannot be compiled.
  Draw(QStringLiteral("X0 ~\n"));
  ed_->main.blnTidyNet = true;
  ed_->work.strStatusMsg.clear();
  Click("mnuToolParsing");
  EXPECT_FALSE(ed_->doc.blnParsingOK);
  EXPECT_NE(ed_->work.strStatusMsg, GetResText(kTextDone));
  EXPECT_EQ(main_->MousePointer(), 0);
  // The drawing must survive a failed compile even with the tidy pass on, so that the user can
  // correct it.
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, "X0");
}

TEST_F(ToolsMenuTest, CommentConversionThroughOpenCC) {
  ShowLadderWindow();
  Draw(QString::fromUtf8("[CMT \xE7\xAE\x80\xE4\xBD\x93\xE6\xB3\xA8\xE9\x87\x8A]\nX0 ~ (Y0)\n"));
  QAction* item = main_->Item("mnuLCID_TC");
  // A disabled QAction does not emit its triggered signal, so the click below would otherwise do
  // nothing.
  item->setEnabled(true);
  // Cancel at the warning converts nothing.
  boxes_.Answer(msgbox::Cancel);
  Click("mnuLCID_TC");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextCannotUndoSaveFirst));
  // The comment text is kept in the operand of the output cell on row 0, which is where both the
  // untouched and the converted text are looked for.
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, QString::fromUtf8("\xE7\xAE\x80\xE4\xBD\x93\xE6\xB3\xA8\xE9\x87\x8A"));
  // Stops here with a clear reason when no converter can be used, before the text comparison would
  // fail for a less obvious one.
  ASSERT_TRUE(ScriptConverterAvailable());
  boxes_.Answer(msgbox::OK);
  Click("mnuLCID_TC");
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, QString::fromUtf8("\xE7\xB0\xA1\xE9\xAB\x94\xE8\xA8\xBB\xE9\x87\x8B"));
  // A finished conversion also changes the project's language number, turns the item off so that
  // it cannot be run again on converted text, and leaves the ladder not counted as compiled.
  EXPECT_EQ(ed_->project.lngProjectLcid, 1028);
  EXPECT_FALSE(item->isEnabled());
  EXPECT_FALSE(ed_->doc.blnParsingOK);
}

TEST_F(ToolsMenuTest, HelpContentsIndexAndSupport) {
  QTemporaryDir dir;
  ed_->start.strHelpFile = QDir(dir.path()).filePath("Brenvistakorn.chm");
  // No help beside the program: text 6266, no icon.
  Click("mnuHelpContents");
  Click("mnuHelpIndex");
  EXPECT_EQ(Texts(), (QStringList{GetResText(kTextNoHelpContents), GetResText(kTextNoHelpContents)}));
  EXPECT_EQ(boxes_.boxes[0].Icon(), 0);
  EXPECT_TRUE(opened.isEmpty());
  // An empty help file name must end in the same way as a missing file. The boxes are not cleared
  // in between, so this is the third.
  ed_->start.strHelpFile.clear();
  Click("mnuHelpContents");
  EXPECT_EQ(boxes_.boxes.size(), 3);

  // The HTML help beside the help file opens at its two views.
  ed_->start.strHelpFile = QDir(dir.path()).filePath("Brenvistakorn.chm");
  // Only the .html is created; the .chm that strHelpFile names still does not exist, and the help
  // must open all the same.
  QFile html(QDir(dir.path()).filePath("Brenvistakorn.html"));
  ASSERT_TRUE(html.open(QIODevice::WriteOnly));
  html.write("<html><body>help</body></html>");
  html.close();
  const QString url = QUrl::fromLocalFile(html.fileName()).toString();
  Click("mnuHelpContents");
  EXPECT_EQ(HelpShown(), url + "#contents");
  Click("mnuHelpIndex");
  EXPECT_EQ(HelpShown(), url + "#index");
  EXPECT_TRUE(opened.isEmpty()) << "shown inside the program, no browser needed";

  // Technical Support: the page of the setting, a web page only.
  opened.clear();
  Click("mnuHelpSupport");
  EXPECT_TRUE(opened.isEmpty());  // no page configured
  // Only the http and https pages reach the browser. A file address and a bare path are dropped
  // without a call, so the setting cannot be used to start something on the machine.
  const struct {
    const char* page;
    bool opens;
  } pages[] = {{"http://support.example/kelvo", true},
               {"https://support.example/kelvo", true},
               {"file:///bin/sh", false},
               {"/bin/sh", false}};
  for (const auto& p : pages) {
    opened.clear();
    // The setting changes between clicks without a restart, so the item has to read it at the time
    // of the click.
    SaveMainSetting("Settings", kSupportPageKey, p.page);
    Click("mnuHelpSupport");
    EXPECT_EQ(opened, p.opens ? QStringList{p.page} : QStringList{}) << p.page;
  }
}

TEST_F(ToolsMenuTest, TheShippedHelpOpensAtItsContentsAndIndex) {
  QByteArray page;
  QString url;
  ASSERT_NO_FATAL_FAILURE(UseShippedHelp(page, url));
  // HelpShown compares only the address, which would match even if the page had no such anchor.
  // The ids are therefore looked up in the file itself.
  EXPECT_TRUE(page.contains("id=\"contents\""));
  EXPECT_TRUE(page.contains("id=\"index\""));
  Click("mnuHelpContents");
  EXPECT_EQ(HelpShown(), url + "#contents");
  Click("mnuHelpIndex");
  EXPECT_EQ(HelpShown(), url + "#index");
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// The help key opens the shipped help at the topic of what is at hand: the
// application instruction in the output cell under the ladder's cursor, the
// ladder window's own topic on a contact, the instruction typed in an entry
// dialog; each such topic is in the help file.
TEST_F(ToolsMenuTest, TheHelpKeyOpensTheTopicOfTheInstructionAtHand) {
  QByteArray page;
  QString url;
  ASSERT_NO_FATAL_FAILURE(UseShippedHelp(page, url));
  QWidget* ladder = ShowLadderWindow();
  ASSERT_NE(ladder, nullptr);
  // MOV sits in the output column on row 0 and the coil in the output column on row 1, so the
  // cases below can tell an instruction from a coil in the same column.
  Draw(QStringLiteral("X0 ~ [MOV K10 D0]\nX1 ~ (Y0)\n"));
  // An instruction's topic is 1000 plus its function number. The assertion below demands a number
  // above zero, so that the expected topic is really that of one instruction.
  const int mov = 1000 + GetFunctionNumber(*ed_, QStringLiteral("MOV"));
  ASSERT_GT(mov, 1000);

  // Column 10 is the output column and column 0 the first contact. The same key on the same ladder
  // must give three different topics, depending only on the cell under the cursor.
  struct Case {
    int column, row;
    QString topic;
  } cases[] = {{10, 0, QStringLiteral("topic%1").arg(mov)},
               {0, 0, QStringLiteral("topic202")},
               {10, 1, QStringLiteral("topic906")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic.toStdString());
    CursorAt(c.column, c.row);
    QTest::keyClick(ladder, Qt::Key_F1);
    EXPECT_EQ(HelpShown(), url + "#" + c.topic);
    // Looks for the topic's id in the page as well, since an address with an unknown anchor is
    // still accepted and would only show the wrong place.
    EXPECT_TRUE(page.contains("id=\"" + c.topic.toLatin1() + "\"")) << "no such topic in the help";
  }

  // The entry dialog: the topic follows the instruction typed, in any form.
  frmEntry_Fun_Pre dialog(*ed_, main_);
  dialog.show();
  // The D in front and the P behind are forms of the same instruction, and the operands follow
  // after a blank. The topic must still be that of plain MOV.
  dialog.txtFunInstr->setText(QStringLiteral("DMOVP K1 D0"));
  QTest::keyClick(dialog.txtFunInstr, Qt::Key_F1);
  EXPECT_EQ(HelpShown(), url + QStringLiteral("#topic%1").arg(mov));
  EXPECT_NE(HelpWindow(), nullptr);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(ToolsMenuTest, AboutAndHotKeyHelpFromTheHelpMenu) {
  main_->show();
  QString modal;
  // Set up before the click, because the click does not return until the modal window is closed;
  // closing it from here is what lets the test go on.
  WhenDialogOpens([&](QWidget* w) {
    modal = w->objectName();
    w->close();
  });
  Click("mnuHelpAbout");
  EXPECT_EQ(modal, "frmAbout");
  Click("mnuHelpBook");
  QWidget* help = nullptr;
  // This window is not modal, so it is looked for among the visible top-level widgets after the
  // click has returned, and is closed by hand at the end.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "frmHelp" && w->isVisible()) help = w;
  ASSERT_NE(help, nullptr);
  help->close();
}

TEST_F(ToolsMenuTest, WindowArrangementsLayOutTheMonitorListsWhileMonitoring) {
  ShowLadderWindow();
  // Each arrangement is tried first without and then with monitoring. The menu item is the same;
  // only the flag decides whether the monitor lists are laid out too.
  for (const char* item : {"mnuWindowCascade", "mnuWindowTileHorizontal", "mnuWindowTileVertical", "mnuWindowArrangeIcons"}) {
    main_->calls.clear();
    ed_->monitorRun.blnMonitorRunning = false;
    Click(item);
    EXPECT_TRUE(main_->calls.isEmpty()) << item;
    ed_->monitorRun.blnMonitorRunning = true;
    Click(item);
    EXPECT_EQ(main_->calls, QStringList{"MonitorFormLayoutList"}) << item;
  }
  ed_->monitorRun.blnMonitorRunning = false;
}

TEST_F(ToolsMenuTest, ViewBarsFollowTheirCheckMarks) {
  // The window has to be on the screen, because isVisible is false for a child of a hidden parent
  // whatever its own state.
  main_->show();
  for (const char* item : {"mnuViewToolbar", "mnuViewStatusBar"}) {
    // The name is compared as a std::string, since comparing two char pointers would compare
    // addresses. The casts give both branches the same type.
    QWidget* bar = std::string(item) == "mnuViewToolbar" ? static_cast<QWidget*>(main_->tbToolBar)
                                                          : static_cast<QWidget*>(main_->sbStatusBar);
    EXPECT_TRUE(main_->Item(item)->isChecked()) << item;
    Click(item);
    EXPECT_FALSE(main_->Item(item)->isChecked()) << item;
    EXPECT_FALSE(bar->isVisible()) << item;
    Click(item);
    EXPECT_TRUE(main_->Item(item)->isChecked()) << item;
    EXPECT_TRUE(bar->isVisible()) << item;
  }
}

TEST_F(ToolsMenuTest, LabelBarIsStoredAndSwapsTheGoToLabelItems) {
  ShowLadderWindow();
  const bool before = main_->Item("mnuViewBookMark")->isChecked();
  // Starts from whichever state the bar has and ends in it again, so the test does not depend on
  // the default and covers both directions.
  for (const bool shown : {!before, before}) {
    Click("mnuViewBookMark");
    EXPECT_EQ(ed_->view.blnViewBookMark, shown);
    // The state is held twice, in the view's control record and in the real widget of the ladder
    // window. Both are checked, so that one cannot change without the other.
    EXPECT_EQ(ed_->view.ctl.SSTab1.visible, shown);
    EXPECT_EQ(ed_->view.ctl.cmdPageL.visible, shown);
    EXPECT_EQ(main_->LadderWindow()->SSTab1->isVisible(), shown);
    // The two menu items show when the bar is hidden and hide when it is shown.
    EXPECT_EQ(main_->Item("mnuBookmarkGoto")->isVisible(), !shown);
    EXPECT_EQ(main_->Item("mnuBookmarkGoto2")->isVisible(), !shown);
    EXPECT_EQ(MainSetting("Settings", "ViewBookMark", ""), shown ? "True" : "False");
  }
}

// A mark set in the menus that the settings file cannot keep holds for
// this run and is said, at each click, with the reason, over the main
// window; the file keeps what it held.
TEST_F(ToolsMenuTest, MenuMarksThatCannotBeSavedAreSaidAtEachClick) {
  ShowLadderWindow();
  // The three marks are first written as they stand, so the file exists and holds a value for each
  // of them; a write that got through later would then change its bytes.
  ASSERT_TRUE(SaveMainSetting("Settings", "ViewBookMark", FlagText(ed_->view.blnViewBookMark)));
  ASSERT_TRUE(SaveMainSetting("Settings", "TidyNet", FlagText(ed_->main.blnTidyNet)));
  ASSERT_TRUE(SaveMainSetting("Settings", "UnUpload", FlagText(ed_->project.blnUnUpload)));
  QFile file(settings::FilePath(ProgramTitle()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Read before the settings are made unwritable, as the reference for the comparison at the end
  // of the test.
  const QByteArray before = file.readAll();
  file.close();
  const struct {
    const char* item;
    // A function and not a value, so that the flag is read anew before and after each click.
    std::function<bool()> mark;
  } cases[] = {
      {"mnuViewBookMark", [this] { return ed_->view.blnViewBookMark; }},
      {"mnuSysTidyNet", [this] { return ed_->main.blnTidyNet; }},
      {"mnuSysUnUpload", [this] { return ed_->project.blnUnUpload; }},
  };
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  for (const auto& c : cases) {
    // The first click turns the mark over and the second turns it back. The message must come both
    // times, not just at the first failure.
    for (int click = 0; click < 2; ++click) {
      SCOPED_TRACE(std::string(c.item) + " click " + std::to_string(click));
      const bool was = c.mark();
      boxes_.boxes.clear();
      Click(c.item);
      // The flag and the check mark change although the save failed: the choice still holds for
      // this run.
      EXPECT_EQ(c.mark(), !was);
      EXPECT_EQ(main_->Item(c.item)->isChecked(), !was);
      ASSERT_EQ(boxes_.boxes.size(), 1);
      EXPECT_EQ(boxes_.boxes[0].text, "The settings cannot be saved: " + unwritable.Reason());
      EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
      EXPECT_EQ(boxes_.boxes[0].owner, main_);
    }
  }
  // Compared byte for byte after six failed saves, so neither a partial write nor an emptied file
  // would pass.
  EXPECT_EQ(unwritable.KeptText(ProgramTitle()), before);
}

// With the program's real message box: after the box the keys go on to the
// ladder window, where the user was.
TEST_F(ToolsMenuTest, AfterAMarkThatCannotBeSavedTheFocusIsBackInTheLadder) {
  QWidget* ladder = ShowLadderWindow();
  ASSERT_NE(ladder, nullptr);
  main_->activateWindow();
  // Keyboard focus belongs to the active window; until the main window is active, focusWidget may
  // give nothing to compare with later.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  QWidget* typing = ladder->focusProxy() ? ladder->focusProxy() : ladder;
  typing->setFocus();
  QApplication::processEvents();
  // Remembers the widget that really has the focus, which may be a child of the ladder window and
  // not the window itself.
  QWidget* was = QApplication::focusWidget();
  ASSERT_NE(was, nullptr);
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  RealMessageBoxes shown;
  Click("mnuSysTidyNet");
  ASSERT_EQ(shown.texts, QStringList{"The settings cannot be saved: " + unwritable.Reason()});
  EXPECT_EQ(shown.owners[0], main_);
  EXPECT_EQ(FocusAfterBoxes(), was);
}

TEST_F(ToolsMenuTest, SplitWithoutAProjectKeepsTheGridHidden) {
  main_->show();
  ed_->doc.strFileState.clear();
  Click("mnuWindowSplit");
  EXPECT_TRUE(main_->Item("mnuWindowSplit")->isChecked());
  // intWindowSplit holds -1 while the split is on and 0 while it is off. The mark and this value
  // follow the click even without a project, but the picture stays hidden both times.
  EXPECT_EQ(ed_->view.intWindowSplit[0], -1);
  EXPECT_FALSE(ed_->view.ctl.pictureVisible);
  Click("mnuWindowSplit");
  EXPECT_FALSE(main_->Item("mnuWindowSplit")->isChecked());
  EXPECT_EQ(ed_->view.intWindowSplit[0], 0);
  EXPECT_FALSE(ed_->view.ctl.pictureVisible);
}

TEST_F(ToolsMenuTest, PartialCompileRestoresThePointer) {
  ShowLadderWindow();
  Draw(QStringLiteral("X0 ~ (Y0)\nX1 ~ (Y1)\n"));
  Click("mnuPartialParsing");
  EXPECT_TRUE(ed_->doc.blnParsingOK);
  // The expected list is that of the whole picture, so a partial compile must leave both networks
  // complete in the result.
  EXPECT_EQ(Il(*ed_), IlOf(QStringLiteral("X0 ~ (Y0)\nX1 ~ (Y1)\n")));
  EXPECT_EQ(main_->MousePointer(), 0);
}

TEST_F(ToolsMenuTest, ArrangeIconsLaysOutTheMonitorListBeforeTheOthersAfter) {
  main_->show();
  // Two windows, one normal and one minimised, because cascading and tiling move the former while
  // arranging icons moves the latter.
  auto* normal = main_->mdiArea->addSubWindow(new QWidget);
  normal->setGeometry(40, 40, 120, 90);
  normal->show();
  auto* icon = main_->mdiArea->addSubWindow(new QWidget);
  icon->show();
  icon->showMinimized();
  ed_->monitorRun.blnMonitorRunning = true;
  const struct {
    const char* item;
    bool before;  // the layout runs before the arrangement
  } cases[] = {{"mnuWindowArrangeIcons", true},
               {"mnuWindowCascade", false},
               {"mnuWindowTileHorizontal", false},
               {"mnuWindowTileVertical", false}};
  for (const auto& c : cases) {
    // Each pass starts from the same known places, as the arrangement before has moved the
    // windows.
    normal->showNormal();
    normal->setGeometry(40, 40, 120, 90);
    icon->showMinimized();
    icon->move(300, 200);
    QRect normalAtLayout, iconAtLayout;
    // Runs at the moment the monitor lists are laid out and notes where both windows are then. It
    // refers to variables of this pass, so it is replaced in the next pass and must be removed
    // after the loop.
    main_->onLayout = [&] {
      normalAtLayout = normal->geometry();
      iconAtLayout = icon->geometry();
    };
    Click(c.item);
    // If both windows are still at the places given above when the layout runs, it came before the
    // arrangement. That is expected for Arrange Icons alone; the other three have moved the
    // windows by then.
    const bool unchangedAtLayout = normalAtLayout == QRect(40, 40, 120, 90) && iconAtLayout.topLeft() == QPoint(300, 200);
    // Makes sure that the arrangement did something at all, without which the order would mean
    // nothing.
    const bool changedAfter = normal->geometry() != QRect(40, 40, 120, 90) || icon->pos() != QPoint(300, 200);
    EXPECT_TRUE(changedAfter) << c.item;
    EXPECT_EQ(unchangedAtLayout, c.before) << c.item;
  }
  ed_->monitorRun.blnMonitorRunning = false;
  // The hook still refers to variables that are gone, so a later layout must not find it.
  main_->onLayout = nullptr;
}

// --- ROM image splitter ------------------------------------------------------------

TEST_F(ToolsMenuTest, RomSplitterFromItsKey) {
  QWidget* ladder = ShowLadderWindow();
  ASSERT_NE(ladder, nullptr);
  QTemporaryDir dir;
  // The lower 32768 bytes start with 00 to 07 and the upper ones with 80 to 83, so each byte in
  // the output shows which half and which offset it came from.
  QByteArray image(65536, '\0');
  for (int i = 0; i < 8; ++i) image[i] = static_cast<char>(i);
  for (int i = 0; i < 4; ++i) image[32768 + i] = static_cast<char>(0x80 + i);
  const QString input = QDir(dir.path()).filePath("PROG.BIN");
  QFile f(input);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(image);
  f.close();

  dialogs::ScriptedProvider files;
  // The first browse gets no name, which is a cancelled dialog, and the second gets the file.
  files.openAnswers << std::optional<QString>() << input;
  int shown = 0;
  WhenDialogOpens([&](QWidget* modal) {
    auto* found = qobject_cast<frmRomConvert*>(modal);
    if (!found) {
      ADD_FAILURE() << "another window opened: " << modal->objectName().toStdString();
      // A window of another kind must be closed too, or the modal loop would not end and the test
      // would hang.
      modal->close();
      return;
    }
    frmRomConvert& w = *found;
    ++shown;
    EXPECT_EQ(w.windowTitle(), "ROM Converter");
    EXPECT_EQ(w.cbFindFile->text(), GetResText(kTextBrowser));
    EXPECT_EQ(w.cbConvert->text(), GetResText(kTextStartConvert));
    // Convert before a file was read.
    QTest::mouseClick(w.cbConvert, Qt::LeftButton);
    // Browse, cancelled: nothing changes.
    QTest::mouseClick(w.cbFindFile, Qt::LeftButton);
    EXPECT_TRUE(w.lblInputFileName->text().isEmpty());
    // Browse, PROG.BIN.
    QTest::mouseClick(w.cbFindFile, Qt::LeftButton);
    EXPECT_EQ(w.lblInputFileName->text(), input);
    EXPECT_EQ(w.lblEven->text(), QDir(dir.path()).filePath("PROG.evn"));
    EXPECT_EQ(w.lblOdd->text(), QDir(dir.path()).filePath("PROG.odd"));
    QTest::mouseClick(w.cbConvert, Qt::LeftButton);
    QTest::mouseClick(w.cbCancel, Qt::LeftButton);
  });
  QTest::keyClick(ladder, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(shown, 1);
  // The order tells the story of the clicks: Convert without a file asks for one, the cancelled
  // browse says nothing, the second browse reports the file opened, and the last Convert reports
  // success.
  EXPECT_EQ(Texts(), (QStringList{GetResText(kTextInputSourceFileName), GetResText(kTextFileOpenOk), GetResText(kTextConversionOk)}));
  EXPECT_EQ(files.fileRequests.size(), 2);
  EXPECT_EQ(files.fileRequests[0].filter, GetResText(kTextBinFileFilter));
  QFile even(QDir(dir.path()).filePath("PROG.evn")), odd(QDir(dir.path()).filePath("PROG.odd"));
  ASSERT_TRUE(even.open(QIODevice::ReadOnly));
  ASSERT_TRUE(odd.open(QIODevice::ReadOnly));
  const QByteArray e = even.readAll(), o = odd.readAll();
  EXPECT_EQ(e.size(), 32768);
  EXPECT_EQ(o.size(), 32768);
  // The output takes bytes from the two halves in turn. The even file holds offset 0 of the lower
  // half, offset 0 of the upper, then offset 2 of each: 00 80 02 82. The odd file does the same
  // with offsets 1 and 3.
  EXPECT_EQ(e.left(4), QByteArray::fromHex("00800282"));
  EXPECT_EQ(o.left(4), QByteArray::fromHex("01810383"));
}

// Each window the ladder view's keys and clicks open has a role of its own,
// answered by the window's owner whatever the order of the wiring.
TEST_F(ToolsMenuTest, EachShortcutWindowIsAnsweredByItsOwner) {
  const RoleInterfaces& r = ed_->roles;
  EXPECT_NE(dynamic_cast<MainShortcutWindows*>(r.romSplitter), nullptr);
  auto* entry = dynamic_cast<EntryWindows*>(r.netCommentDialog);
  ASSERT_NE(entry, nullptr);
  // The comment table must be answered by the very same object as the network comment dialog, not
  // by a second one of its type.
  EXPECT_EQ(dynamic_cast<EntryWindows*>(r.commentTable), entry);
  ASSERT_NE(r.findReplace, nullptr);
  // The role's interface is cast across to QObject, so that its address can be compared with the
  // child of the main window found by name.
  EXPECT_EQ(dynamic_cast<QObject*>(r.findReplace), main_->findChild<QObject*>(QStringLiteral("editingWindows")));
}

TEST_F(ToolsMenuTest, RomSplitterReportsReadAndWriteFailures) {
  QTemporaryDir dir;
  const QString input = QDir(dir.path()).filePath("PROG.BIN");
  QFile f(input);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A short image of 100 equal bytes, so that the count of 01 in the output tells how much of it
  // was taken from the file.
  f.write(QByteArray(100, '\x01'));
  f.close();
  // A folder already has the name of the odd file, and a folder cannot be opened for writing.
  ASSERT_TRUE(QDir(dir.path()).mkdir("PROG.odd"));  // the odd half cannot be written
  dialogs::ScriptedProvider files;
  files.openAnswers << input << QDir(dir.path()).filePath("MISSING.BIN");
  // Made directly and never run as a modal window, so the clicks below return one after the other.
  frmRomConvert w(*ed_, main_);
  QTest::mouseClick(w.cbFindFile, Qt::LeftButton);
  QTest::mouseClick(w.cbFindFile, Qt::LeftButton);
  // The failed read kept the former input.
  EXPECT_EQ(w.lblInputFileName->text(), input);
  QTest::mouseClick(w.cbConvert, Qt::LeftButton);
  // The even half, written before the odd one failed, holds the bytes of
  // the former input: its 50 even bytes, the rest erased.
  QFile even(QDir(dir.path()).filePath("PROG.evn"));
  ASSERT_TRUE(even.open(QIODevice::ReadOnly));
  const QByteArray e = even.readAll();
  EXPECT_EQ(e.size(), 32768);
  EXPECT_EQ(e.count('\x01'), 50);
  // The output always has its full size: of 32768 bytes, 50 come from the image and the other
  // 32718 are filled with FF.
  EXPECT_EQ(e.count('\xFF'), 32768 - 50);
  ASSERT_EQ(boxes_.boxes.size(), 3);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextFileOpenOk));
  // The report names the method that failed and the file, which tells the failed read apart from
  // the failed write that follows.
  EXPECT_TRUE(boxes_.boxes[1].text.contains("frmRomConvert.cbFindFile_Click"));
  EXPECT_TRUE(boxes_.boxes[1].text.contains("MISSING.BIN"));
  EXPECT_TRUE(boxes_.boxes[2].text.contains("PROG.odd"));
  EXPECT_NE(boxes_.boxes[2].text, GetResText(kTextConversionOk));
}

// --- Version window -------------------------------------------------------------------

TEST_F(ToolsMenuTest, VersionWindowOffersANewerVersion) {
  HttpStub server;
  // The first line carries the version and the second the name of the setup file, which becomes
  // the end of the download address checked below.
  server.files.insert("/download-plc/BrenvistakornVersionEng.txt", "Version:1.2.4\r\nKelvoSetup124.exe\r\n");
  server.files.insert("/download-plc/HistoryEng.txt", "1.2.4 news\r\n");
  SaveMainSetting("Settings", kUpdateSiteKey, server.Site());
  SetProgramVersion(1, 2, 3);
  // Hides the fixture's recorder of the same name within this test; the address is read from this
  // one.
  UrlRecorder browser;
  AtModal<frmVersionUpdate> user([&](frmVersionUpdate& w) {
    EXPECT_EQ(w.windowTitle(), GetResText(kTextVersionUpdateNotice));
    EXPECT_EQ(w.cmdDownload->text(), GetResText(kTextDownload) + "V1.2.4");
    // The text box turns the CR LF of the served file into a single line feed.
    EXPECT_EQ(w.Text1->toPlainText(), "1.2.4 news\n");
    QTest::mouseClick(w.cmdDownload, Qt::LeftButton);
  });
  // The check and the showing are two steps: this one fetches the files, sets blnNewVersion and
  // prepares the window, and ShowNewVersion puts it on the screen.
  ed_->roles.versionWindow->CheckForNewVersion();
  EXPECT_TRUE(ed_->work.blnNewVersion);
  EXPECT_EQ(user.shown, 0) << "loaded, not shown";
  ed_->roles.versionWindow->ShowNewVersion();
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(browser.opened, QStringList{server.Site() + "/download-plc/KelvoSetup124.exe"});
  // The flag falls some time after the click, so the event loop is kept running until it does, for
  // five seconds at most.
  QTRY_COMPARE_WITH_TIMEOUT(ed_->work.blnNewVersion, false, 5000);

  // The next start: nothing offered, the window unloaded unseen.
  ed_->roles.versionWindow->CheckForNewVersion();
  EXPECT_FALSE(ed_->work.blnNewVersion);
  ed_->roles.versionWindow->CloseVersionWindow();
  EXPECT_EQ(user.shown, 1);
  // The version is shared by the whole process, so it is set again for the tests that follow.
  SetProgramVersion(1, 0, 0);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// Does without the fixture, because the start itself is under test: SubMain makes the main window
// through env and must run the version check on its own.
TEST(VersionAtStartUp, AnOfferedVersionIsShownAfterTheStartWithoutAProject) {
  TestAppOnScreen<QApplication>(QSize(1024, 768));
  // Starts without a settings file, so that only the two settings written below take effect; the
  // file is removed again at the end.
  QFile::remove(settings::FilePath(ProgramTitle()));
  HttpStub server;
  server.files.insert("/download-plc/BrenvistakornVersionEng.txt", "Version:1.2.4\r\nKelvoSetup124.exe\r\n");
  server.files.insert("/download-plc/HistoryEng.txt", "history\r\n");
  settings::SaveSetting(ProgramTitle(), "Settings", "PlcType", "22");
  SaveMainSetting("Settings", kUpdateSiteKey, server.Site());
  SetProgramVersion(1, 2, 3);
  msgbox::ScriptedSink boxes;
  auto ed = std::make_unique<Editor>();
  ToolsMain* main = nullptr;
  QStringList shown;
  UrlRecorder browser;
  // Has to exist before SubMain runs, because the window opens during the start and blocks it
  // until Cancel is clicked.
  AtModal<frmVersionUpdate> user([&](frmVersionUpdate& w) {
    shown << w.cmdDownload->text();
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
  });
  StartupEnv env;
  env.screenFonts = QStringList{"DejaVu Sans", "Liberation Mono", "Liberation Sans", "Liberation Serif",
                                "WenQuanYi Zen Hei"};
  env.screenWidthPixels = 1024;
  env.askModelOnFirstRun = false;
  // The pointer is kept here because SubMain returns a plain QWidget, while the unload and the
  // delete below need the window's own type.
  env.createMainWindow = [&](Editor& e) -> QWidget* {
    main = new ToolsMain(e);
    main->MDIForm_Load();
    return main;
  };
  QWidget* w = SubMain(*ed, env);
  ASSERT_EQ(w, main);
  EXPECT_EQ(shown, QStringList{GetResText(kTextDownload) + "V1.2.4"});
  EXPECT_TRUE(server.requested.contains("/download-plc/BrenvistakornVersionEng.txt"));
  // The window refers to the editor, so it is unloaded and deleted while ed is still alive.
  main->MDIForm_Unload();
  delete main;
  SetProgramVersion(1, 0, 0);
  QFile::remove(settings::FilePath(ProgramTitle()));
}

// --- Error report ----------------------------------------------------------------------

TEST_F(ToolsMenuTest, BugReportSavesTheTraceAndSaysWhenTheServerIsClosed) {
  // The fixed time gives the report its file name: 2 March 2024, 09:05:07 becomes
  // 20240302090507.txt.
  clk::ManualClock clock(QDateTime(QDate(2024, 3, 2), QTime(9, 5, 7)));
  for (int i = 1; i <= 250; ++i) AddTrace(QStringLiteral("line %1").arg(i));
  SaveReportUser("Ann", "ann@example.com");
  QTemporaryDir dir;
  const ProgramFolderAt folder(dir.path());  // the report goes beside the program
  int shown = 0;
  AtModal<frmBugReport> user([&](frmBugReport& w) {
    ++shown;
    EXPECT_EQ(w.windowTitle(), "Bug Report");
    EXPECT_EQ(w.txtFtp->text(), "127.0.0.1");
    // Nothing listens on port 1 of the loopback address.
    w.txtFtp->setText("127.0.0.1:1");
    QTest::mouseClick(w.cmdSend, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
  });
  Click("mnuHelpBugReport");
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, "Bug Report Server closed! Bug Report is failure!");
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  // The report must be on the disk even though sending it failed.
  QFile report(QDir(dir.path()).filePath("20240302090507.txt"));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(report.readAll()).split("\r\n");
  // Four heading lines, 199 trace lines and the empty piece that split leaves after the final line
  // break make 204. The last trace line is therefore at index 4 + 198 = 202.
  ASSERT_EQ(lines.size(), 4 + 199 + 1);
  EXPECT_TRUE(lines[0].startsWith("Version : "));
  EXPECT_EQ(lines[2], "User : Ann");
  EXPECT_EQ(lines[3], "Email : ann@example.com");
  EXPECT_TRUE(lines[4].endsWith(" line 52"));
  EXPECT_TRUE(lines[202].endsWith(" line 250"));
}

TEST_F(ToolsMenuTest, BugReportIsSentToTheFtpServer) {
  clk::ManualClock clock(QDateTime(QDate(2024, 3, 2), QTime(9, 5, 7)));
  AddTrace(QStringLiteral("COM Port was Closed!"));
  SaveMainSetting("Settings", "BugReportPassword", "20240302");
  QTemporaryDir dir;
  const ProgramFolderAt folder(dir.path());  // the report goes beside the program
  FtpStub server;
  AtModal<frmBugReport> user([&](frmBugReport& w) {
    // The server box takes an address with a port, which lets the test reach a stub on whatever
    // port it was given.
    w.txtFtp->setText(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
    QTest::mouseClick(w.cmdSend, Qt::LeftButton);
  });
  Click("mnuHelpBugReport");
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  QFile report(QDir(dir.path()).filePath("20240302090507.txt"));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QByteArray saved = report.readAll();
  EXPECT_TRUE(saved.endsWith(" COM Port was Closed!\r\n"));
  EXPECT_EQ(server.user, "anonymous");
  // The password given at the login is the one from the settings, while the user name is
  // anonymous.
  EXPECT_EQ(server.password, "20240302");
  EXPECT_EQ(server.storedName, "20240302090507.txt");
  // What arrives must match the saved file byte for byte, line ends included.
  EXPECT_EQ(server.storedBytes, saved);
}

TEST_F(ToolsMenuTest, BugReportWithoutServerDoesNothing) {
  QTemporaryDir dir;
  const ProgramFolderAt folder(dir.path());  // the report goes beside the program
  AtModal<frmBugReport> user([&](frmBugReport& w) {
    w.txtFtp->clear();
    QTest::mouseClick(w.cmdSend, Qt::LeftButton);
  });
  Click("mnuHelpBugReport");
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  // With no server given the report is not even written, unlike the case of a server that cannot
  // be reached.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ToolsMenuTest, UserInfoStoresOnlyEditedBoxesOnOK) {
  SaveReportUser("Ann", "ann@example.com");
  // A new name is stored only if it was typed and confirmed: Cancel drops the typed name, and OK
  // without typing leaves the stored one.
  const struct {
    bool edit;
    bool ok;
    const char* user;
  } cases[] = {{true, true, "Bob"}, {true, false, "Ann"}, {false, true, "Ann"}};
  for (const auto& c : cases) {
    // Written again for each case, since the first one stores Bob.
    SaveReportUser("Ann", "ann@example.com");
    AtModal<frmBugReportEmail> user([&](frmBugReportEmail& w) {
      EXPECT_EQ(w.windowTitle(), GetResText(kTextUserInfo));
      EXPECT_EQ(w.lblName->text(), GetResText(kTextNameLabel));
      EXPECT_EQ(w.txtName->text(), "Ann");
      EXPECT_EQ(w.txtEmail->text(), "ann@example.com");
      if (c.edit) {
        w.txtName->clear();
        QTest::keyClicks(w.txtName, "Bob");
      }
      QTest::mouseClick(c.ok ? w.cmdOK : w.cmdCancel, Qt::LeftButton);
    });
    Click("mnuHelpUserInfo");
    EXPECT_EQ(ReportUser(), c.user);
    EXPECT_EQ(ReportEmail(), "ann@example.com");
  }
}

// A name and address the settings file cannot keep: said over the window
// they were typed in, which then closes as it does.
TEST_F(ToolsMenuTest, UserInfoThatCannotBeSavedIsSaidOverItsWindow) {
  // Saved while the file can still be written, so that the last check can find the former name in
  // it.
  SaveReportUser("Ann", "ann@example.com");
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  AtModal<frmBugReportEmail> user([&](frmBugReportEmail& w) {
    w.txtName->clear();
    QTest::keyClicks(w.txtName, "Bob");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    // Read inside the callback: the click has already saved, shown its box and accepted the
    // window, although the save failed.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    ASSERT_EQ(boxes_.boxes.size(), 1);
    EXPECT_EQ(boxes_.boxes[0].text, "The settings cannot be saved: " + unwritable.Reason());
    EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
    // The owner is compared here while the window still exists; afterwards its address would mean
    // nothing.
    EXPECT_EQ(boxes_.boxes[0].owner, &w);
  });
  Click("mnuHelpUserInfo");
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(boxes_.boxes.size(), 1);
  EXPECT_TRUE(unwritable.KeptText(ProgramTitle()).contains("User=Ann"));
}

TEST_F(ToolsMenuTest, UnexpectedErrorIsTracedAndOffersToSave) {
  // No answer is queued, so a Save As dialog would come back cancelled. It stays in place for both
  // halves of the test and counts what was asked of it.
  dialogs::ScriptedProvider files;  // the Save As dialog is cancelled
  ed_->doc.blnModified = false;
  ReportUnexpectedError(*ed_, "File was broken! (row 3)");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  // The box joins the general text, the reported message and the description of the error, each on
  // its own line. The trace gets the last two as separate lines.
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextUnpredictableError) + "\r\nFile was broken! (row 3)\r\n(Subscript out of range)");
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Critical);
  EXPECT_TRUE(GetTraceText().contains(" File was broken! (row 3)\r\n"));
  EXPECT_TRUE(GetTraceText().contains(" Subscript out of range\r\n"));
  EXPECT_EQ(files.dialogsShown, 0);

  // With unsaved changes a second box asks; Yes opens Save As.
  boxes_.boxes.clear();
  ed_->doc.blnModified = true;
  // The first answer is for the error box and the second for the question whether to save.
  boxes_.Answers({msgbox::OK, msgbox::Yes});
  ReportUnexpectedError(*ed_, "File was broken! (row 4)");
  ASSERT_EQ(boxes_.boxes.size(), 2);
  // The question repeats the general text without the details, which the first box has already
  // given.
  EXPECT_EQ(boxes_.boxes[1].text, GetResText(kTextUnpredictableError) + "\r\n");
  EXPECT_EQ(msgbox::ButtonsOf(boxes_.boxes[1]), msgbox::YesNo);
  EXPECT_EQ(files.saveAnswers.size(), 0);
  // Exactly one dialog was requested, which is the Save As opened by Yes; the first report,
  // without unsaved changes, asked for none.
  EXPECT_EQ(files.fileRequests.size(), 1);
}

}  // namespace
