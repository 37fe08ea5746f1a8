// Geometry of the ladder window: widths and edges in both looks, rows per
// screen by screen width, the default size, and the window's place kept in
// the settings store.
#include "editor/core/asmstate.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/startup_state.h"
#include "editor/core/workstate.h"
#include "editor/instructions/assembler.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorstate.h"
#include "platform/settings.h"

namespace {

// Pins the numbers behind the ladder window: column positions, rows per screen, default size, and
// what loading and closing do with them. InitLadderGeometry turns the view flags into widths and
// heights, which the row count and the default size then build on, so the flags are set first and
// the geometry is worked out again after a change. Form_Load and Form_Unload pass the window's
// place through the settings store. Form_QueryUnload decides on closing, with message box answers
// prepared by the test and the project files behind a replaceable role.
struct GeometryCase {
  bool look3D;
  bool names;
  bool monitorValues;  // monitor view with instruction values, names off
  bool tcmp;
  int firstCellX, pitch, outputX, rightEdge, defaultWidth, extraCols, rowHeight;
};

class GeometryTest : public ViewTest {};

TEST_F(GeometryTest, WidthsAndEdgesByLook) {
  // The right edge lies 276 beyond the output column, 635 + 276 = 911, and the default width is 8
  // more. Names or monitor values add 48 for the name column and raise the row height from 31 to
  // 55. TCMP adds another 48, but only together with names: the fourth case has it without names
  // and equals the first.
  const GeometryCase cases[] = {
      {true, false, false, false, 45, 59, 635, 911, 919, 6, 31},
      {true, true, false, false, 45, 59, 635, 959, 967, 4, 55},
      {true, true, false, true, 45, 59, 635, 1007, 1015, 4, 55},
      {true, false, false, true, 45, 59, 635, 911, 919, 6, 31},
      {true, false, true, false, 45, 59, 635, 959, 967, 4, 55},
      {false, false, false, false, 44, 57, 614, 890, 898, 6, 31},
      {false, true, false, false, 44, 57, 614, 938, 946, 4, 55},
      {false, true, false, true, 44, 57, 614, 986, 994, 4, 55},
  };
  for (const GeometryCase& c : cases) {
    ed().view.bln3D = c.look3D;
    ed().view.blnFlagComment = c.names;
    ed().monitorRun.blnMonitorLadder = c.monitorValues;
    ed().view.blnInstMonVal = c.monitorValues;
    ed().assembler.blnUsesTCMP = c.tcmp;
    InitLadderGeometry(ed());
    SCOPED_TRACE(testing::Message() << "3D " << c.look3D << " names " << c.names << " monitor " << c.monitorValues
                                    << " tcmp " << c.tcmp);
    EXPECT_EQ(view().intFirstCellX, c.firstCellX);
    EXPECT_EQ(view().intColPitch, c.pitch);
    // Ten columns lie between the first cell and the output column: 45 + 10 * 59 = 635 in 3D and
    // 44 + 10 * 57 = 614 in the flat look.
    EXPECT_EQ(10 * view().intColPitch + view().intFirstCellX, c.outputX);
    EXPECT_EQ(view().intLadderRightEdge, c.rightEdge);
    EXPECT_EQ(view().intDefaultWidth, c.defaultWidth);
    EXPECT_EQ(view().intExtraScrollCols, c.extraCols);
    EXPECT_EQ(view().intRowHeight, c.rowHeight);
    EXPECT_EQ(view().intStepColWidth, 41);
    EXPECT_EQ(view().intCellWidth, 56);
    EXPECT_EQ(view().intStepLabelTop, 10);
    // The link between cells makes the difference in pitch: 56 + 3 = 59 in 3D, 56 + 1 = 57 flat.
    EXPECT_EQ(view().intLinkWidth, c.look3D ? 3 : 1);
    EXPECT_EQ(view().intBusBarWidth, c.look3D ? 3 : 2);
  }
}

TEST_F(GeometryTest, ColumnsForWidthCountsStartedColumnsPlusOne) {
  InitLadderGeometry(ed());  // 3D: pitch 59
  // The width is divided by the pitch, rounded up, and one is added: 260 / 59 is a little over 4,
  // so 5 + 1 = 6. An exact 59 gives 1 + 1 = 2, while 60 already starts a second column and gives
  // 3. The result replaces the width in the same variable.
  const std::pair<int16_t, int16_t> cases[] = {{260, 6}, {156, 4}, {118, 3}, {59, 2}, {60, 3}, {0, 1}};
  for (const auto& [width, columns] : cases) {
    int16_t w = width;
    ColumnsForWidth(ed(), w);
    EXPECT_EQ(w, columns) << width;
  }
}

TEST_F(GeometryTest, RowsPerScreenByScreenWidth) {
  struct Case {
    int screen;
    bool names;
    bool nt501;
    int rows;
  };
  // Widths outside the known ones, such as 1100 and 4097, get the same rows as 800: 12, or 7 with
  // names. The range from 1600 to 4096 shares one entry. Platform 2 with version 5.01 takes one
  // row off, so 1920 gives 33 - 1 = 32.
  const Case cases[] = {
      {1024, false, false, 19}, {1024, true, false, 11}, {1024, false, true, 18}, {1024, true, true, 10},
      {1100, false, false, 12}, {1100, true, false, 7},  {1100, false, true, 11}, {1100, true, true, 6},
      {640, false, false, 10},  {640, true, false, 6},   {800, false, false, 12}, {800, true, false, 7},
      {1152, false, false, 22}, {1152, true, false, 12}, {1280, false, false, 27}, {1599, true, false, 15},
      {1600, false, false, 33}, {4096, true, false, 18}, {4097, false, false, 12}, {1920, false, true, 32},
  };
  for (const Case& c : cases) {
    ed().view.lngScreenWidth = c.screen;
    ed().view.blnFlagComment = c.names;
    ed().start.intOSPlatform = c.nt501 ? 2 : 1;
    ed().start.sngOSVersion = c.nt501 ? 5.01f : 4.0f;
    // The row height depends on the names flag, so the geometry is renewed for each case before
    // the rows are counted.
    InitLadderGeometry(ed());
    int16_t height = 43;
    CalcRowsPerScreen(ed(), height);
    EXPECT_EQ(ed().start.intRowsPerScreen, c.rows) << c.screen << " names " << c.names << " nt " << c.nt501;
    // The height passed in is the part without rows, and the rows are added to it: 43 + 19 * 31 =
    // 632.
    EXPECT_EQ(height, 43 + c.rows * view().intRowHeight);
  }
}

TEST_F(GeometryTest, DefaultSizeCappedOnSmallScreens) {
  ed().view.blnFlagComment = false;
  InitLadderGeometry(ed());
  // The limit is the screen width less 12: 800 gives 788. At 1024 the limit of 1012 is above the
  // default of 919, so the default stands.
  const std::pair<int, int> cases[] = {{640, 628}, {800, 788}, {1024, 919}, {1280, 919}};
  for (const auto& [screen, width] : cases) {
    ed().view.lngScreenWidth = screen;
    EXPECT_EQ(LimitWidthToScreen(ed(), view().intDefaultWidth), width) << screen;
  }
  // At this screen width and without names the window has 19 rows of 31, which the expected height
  // below relies on.
  ed().view.lngScreenWidth = 1024;
  ed().start.intCaptionHeight = 27;
  ctl().WindowState = 0;
  FormWidthHeight_Setting(ed());
  EXPECT_TRUE(ctl().moveRequested);
  EXPECT_EQ(ctl().Left, 0);
  EXPECT_EQ(ctl().Top, 0);
  // Form sizes are in twips, 15 to a pixel, while the geometry is in pixels. The height is the
  // caption, 16 more and the rows: (27 + 16 + 589) * 15 = 9480.
  EXPECT_EQ(ctl().Width, 919 * 15);
  EXPECT_EQ(ctl().Height, (27 + 16 + 19 * 31) * 15);
  // A maximised window keeps its size.
  ctl().moveRequested = false;
  ctl().WindowState = 2;
  FormWidthHeight_Setting(ed());
  EXPECT_FALSE(ctl().moveRequested);
}

TEST_F(GeometryTest, LoadFitsTheRememberedPlaceIntoTheMainWindow) {
  // The stored values sit under this title, which has to be the one Form_Load reads from.
  const QString title = QStringLiteral("Brenvistakorn");
  // The top lies beyond the client height of 10000 passed below and the width exceeds the main
  // window's 15000, so both must be corrected. The left and the height fit and are kept.
  settings::SaveSetting(title, "Settings", "MainTop2", "99999");
  settings::SaveSetting(title, "Settings", "MainLeft2", "300");
  settings::SaveSetting(title, "Settings", "MainWidth2", "20000");
  settings::SaveSetting(title, "Settings", "MainHeight2", "9000");
  settings::SaveSetting(title, "Settings", "WindowState2", "2");
  ed().view.intMainWindowState = 0;
  ed().view.sngMainWidth = 15000;
  ed().view.sngMainHeight = 12000;
  Form_Load(ed(), 14000, 10000);
  EXPECT_EQ(view().lngWindowTop2, 0);  // below the main window's client area
  EXPECT_EQ(view().lngWindowLeft2, 300);
  // A width too large for the main window is cut to the main window's width less 180, here 14820.
  EXPECT_EQ(view().sngWindowWidth2, 15000 - 180);
  EXPECT_EQ(view().sngWindowHeight2, 9000);
  EXPECT_EQ(ctl().Width, 15000 - 180);
  EXPECT_EQ(ctl().Height, 9000);
  EXPECT_EQ(ed().start.intLadderWindowState, 2);
  EXPECT_TRUE(view().blnCursorInContact);
  EXPECT_TRUE(ed().assembly.blnAllowSpecialDev);
  EXPECT_EQ(ctl().helpContext, 202);

  // Too low a height is replaced by the main window's height less 1575.
  settings::SaveSetting(title, "Settings", "MainHeight2", "1000");
  Form_Load(ed(), 14000, 10000);
  EXPECT_EQ(view().sngWindowHeight2, 12000 - 1575);

  // At unload the place of a normal window is written back.
  ctl().WindowState = 0;
  ctl().Left = 150;
  ctl().Top = 300;
  ctl().Width = 9000;
  ctl().Height = 6000;
  Form_Unload(ed());
  EXPECT_EQ(settings::GetSetting(title, "Settings", "MainLeft2"), "150");
  EXPECT_EQ(settings::GetSetting(title, "Settings", "MainTop2"), "300");
  EXPECT_EQ(settings::GetSetting(title, "Settings", "MainWidth2"), "9000");
  EXPECT_EQ(settings::GetSetting(title, "Settings", "MainHeight2"), "6000");
  EXPECT_EQ(settings::GetSetting(title, "Settings", "WindowState2"), "0");
  // A minimised window writes nothing.
  ctl().WindowState = 1;
  // Left is changed so that a write would show: the store must still hold 150 and the state 0 from
  // the unload before.
  ctl().Left = 30;
  Form_Unload(ed());
  EXPECT_EQ(settings::GetSetting(title, "Settings", "MainLeft2"), "150");
  EXPECT_EQ(settings::GetSetting(title, "Settings", "WindowState2"), "0");
}

TEST_F(GeometryTest, LoadWithoutARememberedSizeTakesTheDefaultSize) {
  const QString title = QStringLiteral("Brenvistakorn");
  // The whole section is removed, so that no size stored earlier is found.
  settings::DeleteSetting(title, "Settings");
  ed().view.intMainWindowState = 0;
  // The limit becomes 0 - 180 = -180, which is no usable width, so the default size is taken: 800
  // - 12 = 788 pixels, below the default of 919.
  ed().view.sngMainWidth = 0;  // not known: the width becomes negative
  ed().view.sngMainHeight = 12000;
  ed().view.lngScreenWidth = 800;
  Form_Load(ed(), 14000, 10000);
  EXPECT_EQ(ctl().Width, 788 * 15);
}

TEST_F(GeometryTest, CloseQuestionSavesOrKeepsTheWindow) {
  LayOutWindow(ed(), 900, 600);
  // Monitoring: the close only stops monitoring.
  ed().monitorRun.blnMonitorRunning = true;
  ed().monitorRun.blnMonitorAbort = false;
  // True means that the close is refused. This is the usual answer even when the user agrees to
  // close, because the window is then hidden and not unloaded.
  EXPECT_TRUE(Form_QueryUnload(ed()));
  EXPECT_FALSE(ed().monitorRun.blnMonitorRunning);
  EXPECT_TRUE(ed().monitorRun.blnMonitorAbort);
  EXPECT_TRUE(ctl().formVisible);
  EXPECT_TRUE(boxes_.boxes.isEmpty());

  // A modified new project, Yes, then the Save As dialog is cancelled.
  ed().doc.blnModified = true;
  ed().doc.strFileState = QStringLiteral("New");
  // The answer is prepared before the call, since the question is asked and answered inside it.
  boxes_.Answer(msgbox::Yes);
  EXPECT_TRUE(Form_QueryUnload(ed()));
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("Program is changed. Do you want to save it?"));
  EXPECT_EQ(boxes_.boxes[0].style, 51);
  EXPECT_TRUE(ed().doc.blnModified);
  EXPECT_TRUE(ctl().formVisible);

  // No: the window is only hidden, with the status text.
  boxes_.Answer(msgbox::No);
  EXPECT_TRUE(Form_QueryUnload(ed()));
  // No drops the changes by clearing the modified flag, so the next close attempt has nothing to
  // ask.
  EXPECT_FALSE(ed().doc.blnModified);
  EXPECT_FALSE(ctl().formVisible);
  EXPECT_EQ(ed().work.strStatusMsg, QStringLiteral("Work area doesn't be created yet."));

  // While the main window quits the window unloads.
  ed().work.strWork_Now = QStringLiteral("MainQuit");
  EXPECT_FALSE(Form_QueryUnload(ed()));

  // Cancel keeps the window.
  ed().work.strWork_Now.clear();
  // The work state was cleared just before, or the close would still count as part of quitting.
  // The flag is set again because without a change there would be no question to cancel.
  ed().doc.blnModified = true;
  boxes_.Answer(msgbox::Cancel);
  EXPECT_TRUE(Form_QueryUnload(ed()));
  EXPECT_TRUE(ed().doc.blnModified);
}

// The project files as the close question reaches them: the save of an
// "Old" project answers as the test says.
struct SaveAnswers : DocumentHost {
  SaveResult backup = SaveResult::Saved;
  // Counts the saves, so that the test can tell that Yes led to SaveWithBackup and not to the Save
  // As path.
  int saves = 0;
  void OpenRecentFile(const QString&) override {}
  SaveResult SaveUnderNewName(bool) override { return SaveResult::NotSaved; }
  SaveResult SaveWithBackup() override {
    ++saves;
    return backup;
  }
  void ResetFileRegFormats() override {}
  void ResetPackageFlags() override {}
};

TEST_F(GeometryTest, CloseQuestionKeepsTheWindowWhenTheSaveFails) {
  LayOutWindow(ed(), 900, 600);
  SaveAnswers files;
  // The fake lives on this test's stack, so the former role is put back at the end and the editor
  // is not left with a dangling pointer. The checks in between are EXPECTs, which carry on after a
  // failure, so the restore is reached.
  DocumentHost* kept = ed().roles.documents;
  ed().roles.documents = &files;
  // The close is refused in both cases. What differs is the modified flag, which a failed save
  // must leave set so that the changes can still be saved.
  const struct {
    SaveResult backup;
    bool refused;
    bool modified;
  } cases[] = {{SaveResult::NotSaved, true, true}, {SaveResult::Saved, true, false}};
  for (const auto& c : cases) {
    ed().doc.blnModified = true;
    ed().doc.strFileState = QStringLiteral("Old");
    files.backup = c.backup;
    boxes_.Answer(msgbox::Yes);
    EXPECT_EQ(Form_QueryUnload(ed()), c.refused);
    EXPECT_EQ(ed().doc.blnModified, c.modified);
    // A failed save keeps the window shown; a saved project hides it.
    EXPECT_EQ(ctl().formVisible, c.backup == SaveResult::NotSaved);
    // The window is shown again, so that a hidden state from one case cannot carry over into the
    // next.
    ctl().formVisible = true;
  }
  EXPECT_EQ(files.saves, 2);
  ed().roles.documents = kept;
}

}  // namespace
