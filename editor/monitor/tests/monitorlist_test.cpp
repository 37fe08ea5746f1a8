// The list monitor's model without a PLC: the frame of a typed device and
// its width context, device names, the frame geometry of arranging, placing
// and resizing, the rows a frame lists and the bytes they read, and the
// layout kept per project in the settings store.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "editor/comm/commstate.h"
#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorlist.h"
#include "editor/monitor/monitorstate.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Each row gets a fresh editor, so a context or flag left by one device cannot help the next one
// pass. The width context is both input and result: it picks between the frames a device could go
// to, and the call may correct it.
TEST(ListMonitorAdd, FrameAndNumberOfATypedDevice) {
  struct Case {
    const char* text;
    int16_t context;  // width context before
    int frame;        // 0: refused
    int number;
    int16_t contextAfter;
    bool message;
  };
  // X and Y numbers are octal, so X17 is number 15. Special devices count from 9000: M9005 is
  // number 5 of frame 7. T5 shows the context at work: 0 gives frame 5 and 2 gives frame 8. For C
  // the number decides instead: C150 stays in frame 9 and pulls a context of 4 back to 2, while
  // C210 goes to frame 12 and raises 2 to 4.
  const Case cases[] = {
      {"X17", 0, 1, 15, 0, false},
      {"Y0", 2, 2, 0, 2, false},
      {"M100", 0, 3, 100, 0, false},
      {"M9005", 0, 7, 5, 0, false},
      {"S3", 0, 4, 3, 0, false},
      {"T5", 0, 5, 5, 0, false},
      {"T5", 2, 8, 5, 2, false},
      {"C150", 0, 6, 150, 0, false},
      {"C150", 2, 9, 150, 2, false},
      {"C150", 4, 9, 150, 2, false},  // whatever the 32-bit box says
      {"C210", 2, 12, 210, 4, false},
      {"D100", 1, 11, 100, 2, false},  // a context left by another dialog
      {"D100", 4, 14, 100, 4, false},
      {"D9005", 2, 10, 5, 2, false},
      {"D9005", 4, 13, 5, 4, false},
      {"V3", 4, 10, 187, 4, false},  // D9187, always the 16-bit frame
      {"Z3", 4, 13, 186, 4, false},
      {"Z3", 2, 10, 186, 2, false},
      {"K5", 2, 0, 0, 2, true},    // a constant: no frame of its own
      {"X8", 0, 0, 0, 0, true},    // not an octal digit
      {"X1000", 0, 0, 0, 0, true},   // four digits: the digit count's message
      {"", 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto ed = MakeViewEditor();
    // A sink per row, so that a box counted below can only come from this row's call.
    msgbox::ScriptedSink boxes;
    ed->monitor.intForceRegLen = c.context;
    const auto t = ResolveAddDevice(*ed, QString::fromLatin1(c.text));
    // The number of a refused row is not compared; its context and message still are.
    ASSERT_EQ(t.has_value(), c.frame != 0) << c.text;
    if (t) {
      EXPECT_EQ(t->frame, c.frame) << c.text;
      EXPECT_EQ(t->number, c.number) << c.text;
    }
    EXPECT_EQ(ed->monitor.intForceRegLen, c.contextAfter) << c.text;
    EXPECT_EQ(!boxes.boxes.isEmpty(), c.message) << c.text;
    // Must be off again after the call, for refused texts as well as for special devices such as
    // D9005.
    EXPECT_FALSE(ed->assembly.blnAllowSpecialDev) << c.text;
  }
  // The table only checks that some box appeared, so K5 is resolved once more to check its text.
  auto ed = MakeViewEditor();
  msgbox::ScriptedSink boxes;
  ASSERT_FALSE(ResolveAddDevice(*ed, QStringLiteral("K5")));
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextMustBeComponentNumber));
}

// The steps share one editor and build on each other: the row count goes from 1 to 3 and must then
// survive two repeated selections of D100.
TEST(ListMonitorAdd, SelectingCountsARowOnceAndMarksTheDeviceUsed) {
  auto ed = MakeViewEditor();
  // Two default rows are few enough for the third device to show the limit: three rows counted,
  // two visible.
  ed->monitor.intListFrameRows = 2;
  typMonFrame& rec = ed->monitor.list.udtFrames[11];
  // D100 has to start unused, as only then does selecting it also mark it as assigned; D200
  // further down is the opposite case.
  ASSERT_EQ(ed->devices.blnUsedD16[100], 0);
  ASSERT_TRUE(SelectAddedDevice(*ed, {11, 100}));
  EXPECT_TRUE(IsDeviceSelected(*ed, 11, 100));
  EXPECT_TRUE(ed->devices.blnUsedD16[100]);
  EXPECT_TRUE(ed->devices.blnAssignD[100]);  // taken into use by hand
  EXPECT_TRUE(ed->doc.blnModified);
  EXPECT_EQ(rec.intRowCount, 1);
  EXPECT_EQ(rec.intVisibleRows, 1);
  ASSERT_TRUE(SelectAddedDevice(*ed, {11, 101}));
  ASSERT_TRUE(SelectAddedDevice(*ed, {11, 102}));
  EXPECT_EQ(rec.intRowCount, 3);
  EXPECT_EQ(rec.intVisibleRows, 2);  // at most the default rows
  // Already selected: again only while its frame is hidden.
  EXPECT_TRUE(SelectAddedDevice(*ed, {11, 100}));
  // With the frame hidden the repeat above was accepted; once it is shown the same selection is
  // refused. Neither changes the row count.
  rec.blnShown = true;
  EXPECT_FALSE(SelectAddedDevice(*ed, {11, 100}));
  EXPECT_EQ(rec.intRowCount, 3);
  // A device the program uses is not marked as assigned.
  ed->devices.blnUsedD16[200] = true;
  ASSERT_TRUE(SelectAddedDevice(*ed, {11, 200}));
  EXPECT_FALSE(ed->devices.blnAssignD[200]);
  // Frames 9 and 12 share the C values selection.
  ASSERT_TRUE(SelectAddedDevice(*ed, {12, 210}));
  EXPECT_TRUE(IsDeviceSelected(*ed, 12, 210));
  // The first index is the setup class, not the frame: frames 9 and 12 both map to class 8, so
  // C210 picked through frame 12 is also selected for frame 9.
  EXPECT_TRUE(ed->monitor.blnMonComp[8][210]);
}

TEST(ListMonitorFrames, NamesAndOffsets) {
  struct Name {
    int frame, n;
    const char* name;
  };
  // X and Y names are written in octal with three digits: 15 becomes X017 and 511 becomes Y777. In
  // frames 10 and 13 the numbers 180 to 195 are index registers, even ones Z and odd ones V, so
  // 181 is V0 and 195 is V7. Their neighbours 179 and 196 are named as plain D devices with 9000
  // added.
  const Name names[] = {{1, 15, "X017"}, {2, 511, "Y777"}, {3, 5, "M5"},     {7, 5, "M9005"}, {10, 180, "Z0"},
                        {10, 181, "V0"}, {13, 195, "V7"},  {10, 179, "D9179"}, {10, 196, "D9196"}, {12, 200, "C200"},
                        {14, 8191, "D8191"}};
  for (const Name& c : names) EXPECT_EQ(FrameDeviceName(c.frame, c.n), QString::fromLatin1(c.name)) << c.name;
  struct Offset {
    const char* name;
    int offset;
    const char* result;
  };
  // The offset is added in the device's own number base, so X007 plus 1 is X10, and the result
  // loses its leading zeros. An offset of zero or below returns the text as it came, which is why
  // Y010 keeps its zero.
  const Offset offsets[] = {{"X000", 3, "X3"}, {"X007", 1, "X10"}, {"M9005", 2, "M9007"}, {"D5", -1, "D5"}, {"Y010", 0, "Y010"}};
  for (const Offset& c : offsets)
    EXPECT_EQ(OffsetDeviceName(QString::fromLatin1(c.name), c.offset), QString::fromLatin1(c.result)) << c.name;
  // Classes do not follow the frame numbers: 9 and 12 share one, and the classes of 10 and 11,
  // like those of 13 and 14, run in the opposite order.
  EXPECT_EQ(SetupClassOfFrame(9), 8);
  EXPECT_EQ(SetupClassOfFrame(12), 8);
  EXPECT_EQ(SetupClassOfFrame(10), 10);
  EXPECT_EQ(SetupClassOfFrame(11), 9);
  EXPECT_EQ(SetupClassOfFrame(13), 12);
  EXPECT_EQ(SetupClassOfFrame(14), 11);
  EXPECT_EQ(FrameValueAddress(12, 200), 6656);
  EXPECT_EQ(FrameValueAddress(14, 100), 7368);
  EXPECT_EQ(FrameValueAddress(8, 3), 5126);
}

TEST(ListMonitorFrames, GroupRowsAndTheirBytes) {
  auto ed = MakeViewEditor();
  // Four devices but three groups of ten: 250 and 255 fall into the same one.
  for (int n : {3, 12, 250, 255}) SelectDevice(*ed, 5, n);
  typMonFrame& rec = ed->monitor.list.udtFrames[5];
  rec.intView = kViewGroup;
  const std::vector<FrameRow> rows = FillFrameRows(*ed, 5);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].number, 0);
  EXPECT_EQ(rows[1].number, 10);
  EXPECT_EQ(rows[2].number, 250);  // T250..T259, of which T256 on do not exist
  // In the group view the count is that of the groups, not of the four selected devices.
  EXPECT_EQ(rec.intRowCount, 3);
  ClearNeedToComm(*ed);
  MarkFrameRows(*ed, 5, {250});
  // Timer bits are packed eight to a byte, so the byte is the number divided by 8. The row covers
  // the whole ten: 250 / 8 is 31 and 259 / 8 is 32, so both bytes are marked. Byte 30 holds 240 to
  // 247 and belongs to the row before.
  EXPECT_EQ(ed->monitor.intNeedToComm[896 + 31], -1);
  EXPECT_EQ(ed->monitor.intNeedToComm[896 + 32], -1);
  EXPECT_EQ(ed->monitor.intNeedToComm[896 + 30], 0);
  // A D pair reads both words; a 16-bit D row one word.
  rec.intView = kViewLamp;
  // Drops the timer marks, which would otherwise show up as blocks of their own in the read list.
  ClearNeedToComm(*ed);
  ed->monitor.list.udtFrames[14].intView = kViewValue;
  ed->monitor.list.udtFrames[14].lngNumSys = 7;
  MarkFrameRows(*ed, 14, {100});
  ed->monitor.list.udtFrames[11].intView = kViewValue;
  MarkFrameRows(*ed, 11, {200});
  // Turns the marked bytes into blocks of adjacent addresses. D values take two bytes per number,
  // so the pair at D100 gives 4 bytes from 7368 and D200 gives 2 bytes from 7568; the unmarked
  // bytes between them split the list.
  BuildMonitorReadList(*ed);
  EXPECT_EQ(ed->monitor.udtMonBlocks[0].intAddr, 7368);
  EXPECT_EQ(ed->monitor.udtMonBlocks[0].intCount, 4);
  EXPECT_EQ(ed->monitor.udtMonBlocks[1].intAddr, 7568);
  EXPECT_EQ(ed->monitor.udtMonBlocks[1].intCount, 2);
  EXPECT_EQ(ed->monitor.udtMonBlocks[2].intCount, 0) << "the read list ends after two blocks";
}

TEST(ListMonitorGeometry, ArrangeInColumnsThenCascade) {
  struct Case {
    const char* what;
    int32_t scaleWidth, scaleHeight;
    std::vector<TwipsRect> frames;  // sizes
    std::vector<std::pair<int32_t, int32_t>> places;
    int32_t widenTo;  // of the last frame
  };
  // Frames stack with a gap of 50: 30 + 1000 + 50 is 1080. When the next one would pass the
  // bottom, a new column starts 30 right of the widest frame: 1200 + 30 is 1230. In the third case
  // a third column would end at 2060 + 1000, beyond 2500, so the frames cascade, each 300 lower
  // than the last. The window is widened to the frame's width plus 200.
  const Case cases[] = {
      {"small frames share a column", 9000, 5000, {{0, 0, 1000, 1000}, {0, 0, 1200, 1000}, {0, 0, 900, 1000}},
       {{0, 30}, {0, 1080}, {0, 2130}}, 0},
      {"the column is full", 9000, 2500, {{0, 0, 1000, 1000}, {0, 0, 1200, 1000}, {0, 0, 900, 1000}},
       {{0, 30}, {0, 1080}, {1230, 30}}, 0},
      {"taller than the window, then cascading", 2500, 3000,
       {{0, 0, 1000, 4000}, {0, 0, 1000, 4000}, {0, 0, 1000, 4000}, {0, 0, 1000, 4000}},
       {{0, 30}, {1030, 30}, {1260, 330}, {1460, 630}}, 0},
      {"a frame wider than the rest widens the window", 2000, 5000, {{0, 0, 2500, 1000}}, {{0, 30}}, 2700},
  };
  for (const Case& c : cases) {
    // One state serves all frames of a case, since the place of a frame depends on those arranged
    // before it.
    MonitorListState s;
    StartArrange(s);
    s.intLayoutWraps = 0;
    int32_t widen = 0;
    for (size_t k = 0; k < c.frames.size(); ++k) {
      // A copy, because the call writes the place into it while the table's size is still needed
      // for the width check.
      TwipsRect r = c.frames[k];
      ArrangeOneFrame(s, r, c.scaleWidth, c.scaleHeight, true, widen);
      EXPECT_EQ(r.left, c.places[k].first) << c.what << " frame " << k;
      EXPECT_EQ(r.top, c.places[k].second) << c.what << " frame " << k;
      EXPECT_EQ(r.width, c.frames[k].width) << c.what;
    }
    EXPECT_EQ(widen, c.widenTo) << c.what;
  }
  // A maximized window is not widened.
  MonitorListState s;
  TwipsRect wide{0, 0, 2500, 1000};
  // Starts at -1 so that the 0 below proves the call wrote it.
  int32_t widen = -1;
  ArrangeOneFrame(s, wide, 2000, 5000, false, widen);
  EXPECT_EQ(widen, 0);
}

TEST(ListMonitorGeometry, NewFrameMovesOffAFrameThatCoversIt) {
  struct Case {
    const char* what;
    TwipsRect frame;
    std::vector<TwipsRect> others;
    int32_t left, top;
  };
  // Only a frame lying wholly inside another moves: to the right edge plus 30 (2000 + 30), or,
  // without room there, to the bottom edge plus 50 (30 + 2000 + 50). The new place is checked
  // again: with two side by side, 2030 lies inside the second, so the frame goes on to 4010 + 30.
  // A frame beyond the window is pulled back until its right edge meets the window's.
  const Case cases[] = {
      {"fully inside another", {100, 100, 500, 500}, {{0, 30, 2000, 2000}}, 2030, 100},
      {"partly over another", {1800, 100, 500, 500}, {{0, 30, 2000, 2000}}, 1800, 100},
      {"no room to the right: below", {100, 100, 500, 500}, {{0, 30, 9000, 2000}}, 100, 2080},
      {"inside two side by side", {100, 100, 500, 500}, {{0, 30, 2000, 2000}, {2010, 30, 2000, 2000}}, 4040, 100},
      {"left beyond the window", {9500, 100, 500, 500}, {}, 9000 - 500, 100},
  };
  for (const Case& c : cases) {
    TwipsRect r = c.frame;
    PlaceNewFrame(r, c.others, 9000, 6000);
    EXPECT_EQ(r.left, c.left) << c.what;
    EXPECT_EQ(r.top, c.top) << c.what;
  }
}

TEST(ListMonitorGeometry, RowsAfterResizingWithTheGrip) {
  struct Case {
    const char* what;
    int32_t frameHeight, frameTop;
    bool group;
    int16_t rowCount;
    int16_t rows;
  };
  // Cell 240 twips: a row takes 255; grid top 1020; window 6000 high.
  const Case cases[] = {
      {"room for four rows", 1020 + 125 + 4 * 255 + 10, 30, false, 20, 4},
      {"group: the header takes a row", 1020 + 125 + 4 * 255 + 10, 30, true, 20, 3},
      {"group below one row keeps one", 1000, 30, true, 20, 1},
      {"lamp below one row keeps one", 1000, 30, false, 20, 1},
      {"at most the rows of the frame", 1020 + 125 + 10 * 255, 30, false, 6, 6},
      {"only what fits in the window", 1020 + 125 + 10 * 255, 6000 - 1020 - 125 - 3 * 255, false, 20, 3},
  };
  // The rows are what is left below the grid top and 125 twips of border, divided by 255: a height
  // of 2175 leaves 1030, hence four. A height of 1000 leaves less than nothing and still gives one
  // row. In the last case the top is 4090, so the window has room for 765 twips, three rows.
  for (const Case& c : cases)
    EXPECT_EQ(RowsAfterGripResize(c.frameHeight, c.frameTop, 1020, 6000, 240, c.group, c.rowCount), c.rows) << c.what;
  // At most 24 rows in a window with room for 30.
  EXPECT_EQ(RowsAfterGripResize(1020 + 125 + 30 * 255, 30, 1020, 12000, 240, false, 40), 24);
  // A row is the cell plus 15 twips; the 90 are added once for the whole grid.
  EXPECT_EQ(GridHeightFor(4, 240), 4 * 255 + 90);
}

// Runs the layout code against a settings store in a temporary directory, so that the tests
// neither read nor change the settings of whoever runs them.
class ListLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    previous = qgetenv("XDG_CONFIG_HOME");
    // Set before the editor is made, so nothing it does can reach the real settings.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    ed = MakeViewEditor();
    ed->monitor.intListFrameRows = 10;
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", previous); }
  // A key that was never written reads as an empty string, which is how the tests tell that
  // nothing was saved.
  QString Frame(const char* key) { return MainSetting(QStringLiteral("MonFrame"), QString::fromLatin1(key), QString()); }
  QTemporaryDir home;
  QByteArray previous;
  std::unique_ptr<Editor> ed;
};

TEST_F(ListLayout, SavedPerProjectAndResetOnASwitch) {
  ed->doc.strProjectFile = QStringLiteral("/p/one.KVP");
  // The active file names the project that owns the saved layout. Being equal to the open project,
  // it makes the load keep the layout instead of resetting it.
  ed->project.strActFile = QStringLiteral("/p/one.KVP");
  // Thirty devices, so that the saved 30 rows are cut by the limit of 24 and not by the number of
  // devices. Frame 1 gets a single device for the opposite case.
  for (int n = 0; n < 30; ++n) SelectDevice(*ed, 11, n);
  SelectDevice(*ed, 1, 0);
  SaveMainSetting(QStringLiteral("MonFrame"), QStringLiteral("Left11"), QStringLiteral("300"));
  SaveMainSetting(QStringLiteral("MonFrame"), QStringLiteral("Top11"), QStringLiteral("10"));
  SaveMainSetting(QStringLiteral("MonFrame"), QStringLiteral("Width11"), QStringLiteral("2000"));
  SaveMainSetting(QStringLiteral("MonFrame"), QStringLiteral("Display11"), QStringLiteral("30"));
  SaveMainSetting(QStringLiteral("MonFrame"), QStringLiteral("Display1"), QStringLiteral("5"));
  SaveMainSetting(QStringLiteral("Monitor"), QStringLiteral("WidthListAll"), QStringLiteral("6000"));
  SaveMainSetting(QStringLiteral("Monitor"), QStringLiteral("LeftListAll"), QStringLiteral("-15"));

  // The project of the saved layout: its values come back.
  const TwipsRect win = LoadListLayout(*ed, 9000, 6000);
  EXPECT_FALSE(ed->monitor.blnMonListReset);
  EXPECT_TRUE(ed->project.blnFileNamed);
  EXPECT_EQ(win.width, 6000);
  EXPECT_EQ(win.left, 0);  // a negative left is replaced
  // Comes after the load, which settles whether the saved layout still applies to this project.
  InitFrameRecord(*ed, 11, 6000);
  InitFrameRecord(*ed, 1, 6000);
  const typMonFrame& d = ed->monitor.list.udtFrames[11];
  EXPECT_EQ(d.lngLeft, 300);
  EXPECT_EQ(d.lngTop, 30);  // a top below 30 is replaced
  EXPECT_EQ(d.intVisibleRows, 24);  // 30 saved, 24 at most
  EXPECT_EQ(ed->monitor.list.udtFrames[1].intVisibleRows, 1);  // more than its one device: the default
  EXPECT_EQ(d.intView, kViewValue);
  EXPECT_EQ(d.lngNumSys, 0);

  // The unload writes the shown frames for the named project.
  ed->monitor.list.udtFrames[11].blnShown = true;
  ed->monitor.list.udtFrames[11].lngLeft = 450;
  SaveListLayout(*ed, TwipsRect{15, 30, 7000, 3000});
  EXPECT_EQ(Frame("Left11"), QStringLiteral("450"));
  // The limited value is written back, replacing the 30 saved before.
  EXPECT_EQ(Frame("Display11"), QStringLiteral("24"));
  EXPECT_EQ(Frame("Display1"), QStringLiteral("5"));  // not shown: kept
  EXPECT_EQ(MainSetting(QStringLiteral("Monitor"), QStringLiteral("WidthListAll"), QString()), QStringLiteral("7000"));

  // Another project: the layout resets and the project becomes its owner.
  ed->doc.strProjectFile = QStringLiteral("/p/two.KVP");
  // A value the layout would not have by itself, so that the 30 below can only come from the
  // reset.
  ed->monitor.list.lngLayoutY = 999;
  LoadListLayout(*ed, 9000, 6000);
  EXPECT_TRUE(ed->monitor.blnMonListReset);
  EXPECT_EQ(ed->project.strActFile, QStringLiteral("/p/two.KVP"));
  EXPECT_EQ(MainSetting(QStringLiteral("Settings"), QStringLiteral("ActFile"), QString()), QStringLiteral("/p/two.KVP"));
  EXPECT_EQ(ed->monitor.list.lngLayoutY, 30);
  InitFrameRecord(*ed, 11, 6000);
  // Back to the defaults, although a width of 2000 was stored for this frame at the start.
  EXPECT_EQ(ed->monitor.list.udtFrames[11].lngWidth, 0);
  EXPECT_EQ(ed->monitor.list.udtFrames[11].intVisibleRows, 10);
}

TEST_F(ListLayout, AnUploadedProgramResetsOnceAndWritesNothing) {
  // A program read from the PLC: no file name, and the flag that asks for one reset of the layout.
  ed->doc.strProjectFile.clear();
  ed->project.blnFileNamed = false;
  ed->comm.ops.blnUploadNoFile = true;
  const TwipsRect win = LoadListLayout(*ed, 9000, 6000);
  // No saved size: the lower half of the main window.
  EXPECT_EQ(win.left, 0);
  EXPECT_EQ(win.top, 3000);
  EXPECT_EQ(win.width, 9000);
  EXPECT_EQ(win.height, 3000);
  EXPECT_TRUE(ed->monitor.blnMonListReset);
  EXPECT_FALSE(ed->comm.ops.blnUploadNoFile);
  // Cleared by hand to show that the second load does not raise it again: the first one used up
  // the upload flag.
  ed->monitor.blnMonListReset = false;
  LoadListLayout(*ed, 9000, 6000);
  EXPECT_FALSE(ed->monitor.blnMonListReset);
  // The frame is shown and moved, so the empty setting below is due to the missing project name
  // and not to a hidden frame.
  ed->monitor.list.udtFrames[3].blnShown = true;
  ed->monitor.list.udtFrames[3].lngLeft = 600;
  SaveListLayout(*ed, TwipsRect{0, 0, 5000, 2000});
  EXPECT_EQ(Frame("Left3"), QString());
  EXPECT_EQ(ed->monitor.list.lngWinWidth, 5000);  // kept for the run
}

}  // namespace
