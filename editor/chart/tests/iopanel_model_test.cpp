// The I/O test panel without a PLC: the byte columns of the nickname lines,
// the point grid and the places of a point's controls, the label texts, the
// count rounding and suggestion, the window fit and scroll bars, the marks in
// the monitor's read plan, the force texts of the start, the point rules,
// the force dialog's place and the panel file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "editor/chart/iobfile.h"
#include "editor/chart/iopanel.h"
#include "editor/chart/iopanellayout.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/tables.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorstate.h"
#include "platform/ansicodec.h"
#include "platform/settings.h"

namespace {

using namespace iopanel;

class IoPanelModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    ed = std::make_unique<Editor>();
    SetPlcType(*ed, kModelR);
  }
  void TearDown() override { ansi::SetCurrent(ansi::CodePage::Western); }
  HmiTables& T() { return ed->project.hmi; }

  QTemporaryDir config_;
  std::unique_ptr<Editor> ed;
};

TEST_F(IoPanelModelTest, MidByteColumnsCutsByColumnsNeverSplittingACharacter) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  const QString dbcs = QStringLiteral("\u4E2D");  // two bytes in the Big5 code page
  const struct {
    QString text;
    int16_t start, width;
    QString expected;
    int16_t nextStart;
  } cases[] = {
      {QStringLiteral("ABCDEFGHIJ"), 1, 8, QStringLiteral("ABCDEFGH"), 9},
      {QStringLiteral("ABCDEFGHIJ"), 9, 8, QStringLiteral("IJ"), 10},
      {QStringLiteral("ABCDEFG") + dbcs, 1, 8, QStringLiteral("ABCDEFG"), 9},
      {QStringLiteral("ABCDEFG") + dbcs, 9, 8, dbcs, 9},
      {QStringLiteral("ABC"), 1, 8, QStringLiteral("ABC"), 9},
      {QString(), 1, 8, QString(), 9},
  };
  for (const auto& c : cases) {
    int16_t start = c.start;
    EXPECT_EQ(MidByteColumns(c.text, start, c.width), c.expected) << c.text.toStdString() << " " << c.start;
    EXPECT_EQ(start, c.nextStart) << c.text.toStdString() << " " << c.start;
  }
  // The two nickname lines of twenty letters, and of seven letters and a
  // double-byte character.
  EXPECT_EQ(NicknameLines(QStringLiteral("ABCDEFGHIJKLMNOPQRST")), QStringLiteral("ABCDEFGH\nIJKLMNOP"));
  EXPECT_EQ(NicknameLines(QStringLiteral("ABCDEFG") + dbcs), QStringLiteral("ABCDEFG\n") + dbcs);
  EXPECT_EQ(NicknameLines(QString()), QStringLiteral("\n"));
}

TEST_F(IoPanelModelTest, GridAndFrameSizeByCount) {
  const struct {
    int count;
    bool nick;
    int blocks, rows, cellWidth, frameWidth, frameHeight;
  } cases[] = {
      {8, false, 1, 1, 600, 5040, 940},     {16, false, 1, 2, 600, 5040, 1640},
      {24, false, 1, 3, 600, 5040, 2340},   {32, false, 1, 4, 600, 5040, 3040},
      {64, false, 2, 4, 600, 9940, 3040},   {128, false, 2, 8, 600, 9940, 5840},
      {192, false, 3, 8, 600, 14840, 5840}, {256, false, 4, 8, 570, 18780, 5840},
      {256, true, 4, 8, 855, 27900, 5840},  {8, true, 1, 1, 900, 7440, 940},
      {10, false, 0, 0, 600, 0, 0},         {0, false, 0, 0, 600, 0, 0},
  };
  for (const auto& c : cases) {
    const PointGrid g = GridFor(c.count, c.nick);
    EXPECT_EQ(g.blocks, c.blocks) << c.count;
    EXPECT_EQ(g.rows, c.rows) << c.count;
    EXPECT_EQ(g.cellWidth, c.cellWidth) << c.count;
    EXPECT_EQ(g.frameWidth, c.frameWidth) << c.count;
    EXPECT_EQ(g.frameHeight, c.frameHeight) << c.count;
  }
}

TEST_F(IoPanelModelTest, PlacesOfThePointControls) {
  // Eight inputs without nicknames: X3's cell, lamp and picture.
  const PointGrid g8 = GridFor(8, false);
  const InputPlaces x3 = InputPointPlaces(g8, 3, false, 15);
  EXPECT_EQ(x3.cell, QRect(1920, 240, 600, 600));
  EXPECT_EQ(x3.lamp.topLeft(), QPoint(2305, 280));
  EXPECT_EQ(x3.lamp.size(), QSize(169, 169));
  EXPECT_EQ(x3.picture, QPoint(1980, 290));
  EXPECT_EQ(x3.number, QRect(1920, 270, 600, 600));
  // With nicknames the number label takes the right half of the cell.
  const InputPlaces n3 = InputPointPlaces(GridFor(8, true), 3, true, 15);
  EXPECT_EQ(n3.number, QRect(120 + 3 * 900 + 270, 270, 450, 600));
  // 64 outputs: block 1 begins with Y40 (point 32) at x 5020.
  const PointGrid g64 = GridFor(64, false);
  EXPECT_EQ(CellOrigin(g64, 32), QPoint(5020, 240));
  const OutputPlaces y40 = OutputPointPlaces(g64, 32, false);
  EXPECT_EQ(y40.number.topLeft(), QPoint(5020, 165));
  EXPECT_EQ(y40.picture, QRect(5095, 290, 550, 250));
  // 256 inputs with nicknames: X300 (point 192) is the first cell of block 3.
  const PointGrid g256 = GridFor(256, true);
  EXPECT_EQ(CellOrigin(g256, 192), QPoint(120 + 3 * (8 * 855 + 100), 240));
  EXPECT_EQ(CellOrigin(g256, 200), QPoint(120 + 3 * (8 * 855 + 100), 940));
  // Output label heights with nicknames.
  EXPECT_EQ(OutputPointPlaces(GridFor(8, true), 0, true).number, QRect(120, 150, 900, 900));
  // The lamp: centred above the number on its own line, or, with nicknames,
  // at the left of the picture's place, before the number's leading blanks.
  EXPECT_EQ(y40.lamp, QRect(5245, 290, 250, 250));
  EXPECT_FALSE(y40.numberLeftAligned);
  const OutputPlaces y0 = OutputPointPlaces(GridFor(8, true), 0, true);
  EXPECT_EQ(y0.picture, QRect(180, 290, 850, 250));
  EXPECT_EQ(y0.lamp, QRect(180, 290, 250, 250));
  EXPECT_TRUE(y0.numberLeftAligned);
}

TEST_F(IoPanelModelTest, LabelTexts) {
  ed->devices.udtCompX[64].nickname = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
  ed->devices.udtCompY[5].nickname = QStringLiteral("lamp");
  const struct {
    bool input;
    int p;
    bool nick;
    QString number, nickname;
  } cases[] = {
      {true, 3, false, QStringLiteral("\n\nX3"), QString()},
      {true, 64, false, QStringLiteral("\n\nX100"), QString()},
      {true, 63, true, QStringLiteral("X77"), QStringLiteral("\n\n")},
      {true, 64, true, QStringLiteral("100"), QStringLiteral("\nABCDEFGH\nIJKLMNOP")},
      {true, 255, true, QStringLiteral("377"), QStringLiteral("\n\n")},
      {false, 64, true, QStringLiteral("\n\u3000\u3000  Y100"), QStringLiteral("\n\n\n")},
      {false, 63, true, QStringLiteral("\n\u3000\u3000Y77"), QStringLiteral("\n\n\n")},
      {false, 5, true, QStringLiteral("\n\u3000\u3000Y5"), QStringLiteral("\n\nlamp\n")},
      {false, 5, false, QStringLiteral("\n\nY5"), QString()},
  };
  for (const auto& c : cases) {
    const PointTexts t = c.input ? InputTexts(*ed, c.p, c.nick) : OutputTexts(*ed, c.p, c.nick);
    EXPECT_EQ(t.number, c.number) << c.input << " " << c.p;
    EXPECT_EQ(t.nickname, c.nickname) << c.input << " " << c.p;
  }
}

TEST_F(IoPanelModelTest, CountRoundingAndSuggestion) {
  const struct {
    int n;
    int16_t size;
  } rounds[] = {{0, 8}, {8, 8}, {9, 16}, {33, 64}, {129, 192}, {256, 256}, {257, 0}, {-1, 0}};
  for (const auto& r : rounds) EXPECT_EQ(RoundPointCount(r.n), r.size) << r.n;

  const struct {
    int highestUsed;  // -1 none
    int16_t suggestion;
  } used[] = {{-1, 8}, {0, 8}, {15, 16}, {32, 64}, {255, 256}, {256, 0}};
  for (const auto& u : used) {
    for (auto& rec : ed->devices.udtCompX) rec.used = 0;
    if (u.highestUsed >= 0) ed->devices.udtCompX[size_t(u.highestUsed)].used = -1;
    EXPECT_EQ(SuggestInputCount(*ed), u.suggestion) << u.highestUsed;
  }
  EXPECT_EQ(SuggestOutputCount(*ed), 8);
}

TEST_F(IoPanelModelTest, WindowFitAndScrollBars) {
  WindowMetrics w{1000, 1000, 6000, 4000, 5880, 3600, 20000, 12000};
  // Frames that fit: the window sized around them at its own place.
  const QRect in(120, 600, 5040, 940), out(120, 1660, 5040, 940);
  WindowFit f = FitWindowToFrames(in, out, w);
  EXPECT_FALSE(f.maximise);
  EXPECT_EQ(f.width, 2 * 120 + 5040 + 120);
  EXPECT_EQ(f.height, 1660 + 940 + 120 + 400);
  EXPECT_EQ(f.left, 1000);
  // The right edge alone would pass the screen: centred at its width.
  w.left = 18000;
  f = FitWindowToFrames(in, out, w);
  EXPECT_EQ(f.left, (20000 - f.width) / 2);
  // Frames wider than the screen maximise the window.
  const QRect wide(120, 600, 27900, 5840);
  EXPECT_TRUE(FitWindowToFrames(wide, out, w).maximise);

  // Only the height overflowing: the vertical bar alone, as tall as the
  // inner height, small change 700.
  WindowMetrics small{0, 0, 6000, 3000, 5880, 2600, 20000, 12000};
  const QRect tall(120, 600, 5040, 3040), below(120, 3760, 5040, 940);
  ScrollPlan s = ArrangeScrollBars(tall, below, small, true, 255, 600, 600);
  EXPECT_TRUE(s.v.visible);
  EXPECT_FALSE(s.h.visible);
  EXPECT_EQ(s.v.place, QRect(5880 - 255, 0, 255, 2600));
  EXPECT_EQ(s.v.smallChange, 700);
  EXPECT_EQ(s.v.max, 3760 + 940 + 120 - 2600);
  EXPECT_EQ(s.newWindowHeight, -1);
  // Only the width overflowing in the normal state: the window grows by the
  // bar's height and only the horizontal bar shows.
  WindowMetrics narrow{0, 0, 3000, 6000, 2880, 5600, 20000, 12000};
  s = ArrangeScrollBars(in, out, narrow, true, 255, 600, 600);
  EXPECT_TRUE(s.h.visible);
  EXPECT_FALSE(s.v.visible);
  EXPECT_FALSE(s.corner);
  EXPECT_EQ(s.newWindowHeight, 1660 + 940 + 120 + 255 + 400);
  EXPECT_EQ(s.h.smallChange, 600);
  // The button row when scrolled.
  EXPECT_EQ(ButtonRowTop(0), 120);
  EXPECT_EQ(ButtonRowTop(1), -121);
}

TEST_F(IoPanelModelTest, RememberedPlace) {
  const QRect window(0, 0, 5000, 4000);
  const struct {
    SavedPlace saved;
    QRect expected;
  } cases[] = {
      {{100, 200, 3000, 2000}, QRect(200, 100, 3000, 2000)},
      {{20000, 30000, 0, 0}, QRect(10000 - 5000, 8000 - 4000, 5000, 4000)},
      {{-50, -10, 9000, 9000}, QRect(0, 0, 5000, 4000)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RestoreWindowPlace(c.saved, window, 10000, 8000), c.expected) << c.saved.top;
  StoreWindowPlace({}, QRect(10, 20, 300, 400));
  const SavedPlace back = ReadSavedPlace();
  EXPECT_EQ(back.top, 20);
  EXPECT_EQ(back.left, 10);
  EXPECT_EQ(back.width, 300);
  EXPECT_EQ(back.height, 400);
}

TEST_F(IoPanelModelTest, MarksOneByteMoreThanThePointsNeed) {
  T().intHmiInputCount = 8;
  T().intHmiOutputCount = 0;
  HmiUpdateNeedToComm(*ed);
  std::vector<int> marked;
  for (int i = 0; i < kPlcImageBytes; ++i)
    if (ed->monitor.intNeedToComm[size_t(i)] == -1) marked.push_back(i);
  EXPECT_EQ(marked, (std::vector<int>{0, 1, 64, 2304, 2305, 2368}));
}

TEST_F(IoPanelModelTest, ForceAndRestTextsOfTheStart) {
  T().intHmiInputCount = 8;
  T().lngHmiInputMode[1] = LatchB;
  T().lngHmiInputMode[2] = NonForce;
  T().lngHmiInputMode[3] = PushB;
  EXPECT_EQ(InputForceText(T()), QByteArray("FB"));
  EXPECT_EQ(InputRestText(T()), QByteArray("0A"));
  T().intHmiInputCount = 16;
  for (int p = 0; p < 16; ++p) T().lngHmiInputMode[size_t(p)] = NonForce;
  EXPECT_EQ(InputForceText(T()), QByteArray("0000"));
  EXPECT_EQ(InputRestText(T()), QByteArray("0000"));
  // The reset gives all 257 entries Latch A.
  const HmiTables reset;
  for (int p = 0; p < kPoints; ++p) EXPECT_EQ(reset.lngHmiInputMode[size_t(p)], LatchA);
}

TEST_F(IoPanelModelTest, PointActionsPostTheirCommands) {
  T().intHmiInputCount = 16;
  T().intHmiOutputCount = 8;
  T().lngHmiInputMode[8] = PushB;
  PanelState s;
  s.blnHmiInputOn[8] = true;
  const auto pending = [&] {
    return std::make_pair(ed->monitor.udtForceAction, int(ed->monitor.intForceAddr));
  };
  const auto take = [&] { DiscardPostedWrites(*ed, kPosterIoPanel); };
  // X3 Latch A, off: press posts 76 for bit 3, a second press 77.
  ASSERT_TRUE(InputPress(*ed, s, 3));
  EXPECT_EQ(pending(), std::make_pair(ForceAction::On, 3));
  EXPECT_TRUE(KeyActuated(LatchA, s.blnHmiInputOn[3]));
  take();
  ASSERT_TRUE(InputPress(*ed, s, 3));
  EXPECT_EQ(pending(), std::make_pair(ForceAction::Off, 3));
  EXPECT_FALSE(KeyActuated(LatchA, s.blnHmiInputOn[3]));
  take();
  // X10 Push B: press 77 (actuated), release 76; both wait their turn.
  ASSERT_TRUE(InputPress(*ed, s, 8));
  EXPECT_TRUE(KeyActuated(PushB, s.blnHmiInputOn[8]));
  ASSERT_TRUE(InputRelease(*ed, s, 8));
  EXPECT_EQ(pending(), std::make_pair(ForceAction::Off, 8));
  EXPECT_EQ(ed->monitor.udtQueuedWrites.size(), 1u);
  take();
  EXPECT_FALSE(ed->monitor.WritePending());
  EXPECT_EQ(ed->monitor.udtQueuedWrites.size(), 0u);
  // Output Y5 off: 76 for bit 517; on: 77.
  ASSERT_TRUE(OutputClick(*ed, s, 5));
  EXPECT_EQ(pending(), std::make_pair(ForceAction::On, 517));
  take();
  s.blnHmiOutputOn[5] = true;
  ASSERT_TRUE(OutputClick(*ed, s, 5));
  EXPECT_EQ(pending(), std::make_pair(ForceAction::Off, 517));
  take();
  // X2 Latch A to NonForce while running: 73 for bit 2; the same mode again
  // is no change.
  EXPECT_TRUE(SetInputMode(*ed, s, 2, NonForce, true));
  EXPECT_EQ(pending(), std::make_pair(ForceAction::Release, 2));
  take();
  EXPECT_FALSE(SetInputMode(*ed, s, 2, NonForce, false));
  EXPECT_FALSE(ed->monitor.WritePending());
  // NonForce keys and points outside the counts post nothing.
  EXPECT_FALSE(InputPress(*ed, s, 2));
  EXPECT_FALSE(InputPress(*ed, s, 16));
  EXPECT_FALSE(OutputClick(*ed, s, 8));
  EXPECT_FALSE(OutputClick(*ed, s, -1));
  EXPECT_FALSE(SetInputMode(*ed, s, 300, LatchA, true));
  EXPECT_FALSE(SetInputMode(*ed, s, 1, 7, true));
  EXPECT_FALSE(ed->monitor.WritePending());
  // Enable Coil Y clears the disable flag; while running it releases Y q.
  T().intHmiOutputDisable[4] = 1;
  s.blnHmiOutputForced[4] = true;
  EnableCoilY(*ed, s, 4, true);
  EXPECT_EQ(T().intHmiOutputDisable[4], 0);
  EXPECT_FALSE(s.blnHmiOutputForced[4]);
  EXPECT_EQ(pending(), std::make_pair(ForceAction::Release, 516));
  take();
}

TEST_F(IoPanelModelTest, StopTakesBackOnlyThePanelsCommands) {
  T().intHmiInputCount = 8;
  PanelState s;
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::On, 1100, QStringLiteral("M76")));
  ASSERT_TRUE(InputPress(*ed, s, 0));
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::Off, 1101, QStringLiteral("M77")));
  ASSERT_TRUE(PostInputForce(*ed, 1, ForceAction::Pulse));
  DiscardPostedWrites(*ed, kPosterIoPanel);
  EXPECT_EQ(ed->monitor.udtForceAction, ForceAction::On);
  EXPECT_EQ(ed->monitor.intForceAddr, 1100);
  ASSERT_EQ(ed->monitor.udtQueuedWrites.size(), 1u);
  EXPECT_EQ(ed->monitor.udtQueuedWrites.front().address, 1101);
  // A pending panel pulse is taken back too; the next write moves up.
  DiscardPostedWrites(*ed, 0);
  ASSERT_TRUE(PostInputForce(*ed, 2, ForceAction::Pulse));
  ed->monitor.intPulseStep = 1;
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::Release, 1100, QStringLiteral("M76")));
  DiscardPostedWrites(*ed, kPosterIoPanel);
  EXPECT_EQ(ed->monitor.udtForceAction, ForceAction::Release);
  EXPECT_EQ(ed->monitor.intPulseStep, 0);
}

TEST_F(IoPanelModelTest, DefaultInputAndForceDialog) {
  T().intHmiInputCount = 16;
  ApplyDefaultInput(*ed, PushB);
  for (int p = 0; p < 16; ++p) EXPECT_EQ(T().lngHmiInputMode[size_t(p)], PushB);
  EXPECT_EQ(T().lngHmiInputMode[16], LatchA);
  EXPECT_EQ(StoredDefaultInput(), PushB);
  EXPECT_FALSE(ed->monitor.WritePending());

  const struct {
    int option;
    ForceAction action;
  } options[] = {{0, ForceAction::On}, {1, ForceAction::Off}, {2, ForceAction::Release}, {3, ForceAction::Pulse}};
  for (const auto& o : options) EXPECT_EQ(ForceDialogAction(o.option), o.action);
  float left = 12000, top = -5;
  PlaceForceDialog(left, top, 4000, 10000);
  EXPECT_EQ(left, 6000);
  EXPECT_EQ(top, 0);
  left = 100;
  PlaceForceDialog(left, top, 4000, 10000);
  EXPECT_EQ(left, 100);
}

// --- The panel file ---

TEST_F(IoPanelModelTest, PanelFileBytes) {
  T().intHmiInputCount = 16;
  T().intHmiOutputCount = 8;
  for (int p = 0; p < 16; ++p) T().lngHmiInputMode[size_t(p)] = p % 5;
  T().intHmiOutputDisable[3] = 1;  // written as 0 whatever it holds
  const QByteArray b = IobFileBytes(T(), true, QStringLiteral("1.73.4"));
  ASSERT_EQ(b.size(), 115);
  EXPECT_EQ(b.left(8), QByteArray("KelvoPLC"));
  EXPECT_EQ(b.mid(8, 12), QByteArray("V1.73.4     "));
  EXPECT_EQ(b.mid(20, 4), QByteArray("1   "));
  EXPECT_EQ(b.mid(24, 7), QByteArray("AreaHMI"));
  EXPECT_EQ(b.mid(31, 4), QByteArray("\x10\x00\x08\x00", 4));
  for (int p = 0; p < 16; ++p)
    EXPECT_EQ(b.mid(35 + 4 * p, 4), QByteArray(1, char(p % 5)) + QByteArray(3, '\0')) << p;
  EXPECT_EQ(b.right(16), QByteArray(16, '\0'));
  // The sizes of the two ends.
  const struct {
    int16_t in, out;
    int size;
  } sizes[] = {{8, 8, 83}, {256, 256, 1571}, {0, 0, 35}};
  for (const auto& s : sizes) {
    T().intHmiInputCount = s.in;
    T().intHmiOutputCount = s.out;
    EXPECT_EQ(IobFileBytes(T(), false, QStringLiteral("1.73.4")).size(), s.size) << s.in;
  }
}

TEST_F(IoPanelModelTest, PanelFileReading) {
  T().intHmiInputCount = 16;
  T().intHmiOutputCount = 8;
  for (int p = 0; p < 16; ++p) T().lngHmiInputMode[size_t(p)] = (p * 3) % 5;
  const QByteArray good = IobFileBytes(T(), false, QStringLiteral("1.73.4"));
  // A save and an open give back the counts and modes; the disable flags 0.
  HmiTables back;
  back.intHmiOutputDisable[2] = 1;
  bool nick = true;
  ASSERT_EQ(ParseIobFile(good, back, nick), IobRead::Ok);
  EXPECT_FALSE(nick);
  EXPECT_EQ(back.intHmiInputCount, 16);
  EXPECT_EQ(back.intHmiOutputCount, 8);
  EXPECT_EQ(back.lngHmiInputMode, T().lngHmiInputMode);
  EXPECT_EQ(back.intHmiOutputDisable[2], 0);
  // Output words that are not 0 are read into the disable flags.
  QByteArray words = good;
  words[35 + 64 + 2] = 7;
  ASSERT_EQ(ParseIobFile(words, back, nick), IobRead::Ok);
  EXPECT_EQ(back.intHmiOutputDisable[1], 7);

  const auto with = [&](int at, const QByteArray& bytes) {
    QByteArray b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const struct {
    const char* name;
    QByteArray file;
    IobRead result;
    bool nickAfter;  // nick starts false
  } cases[] = {
      {"byte 20 blank", with(20, " "), IobRead::Ok, true},
      {"byte 20 one", with(20, "1"), IobRead::Ok, true},
      {"other version", with(8, "V9.99.99    "), IobRead::Ok, false},
      {"magic case", with(0, "kelvoPLC"), IobRead::BadHeader, false},
      {"area tag", with(20, "1").replace(24, 7, "AreaHMX"), IobRead::BadHeader, true},
      {"input count 257", with(31, QByteArray("\x01\x01", 2)), IobRead::BadBody, false},
      {"negative output count", with(33, QByteArray("\xFF\xFF", 2)), IobRead::BadBody, false},
      {"short body", good.left(good.size() - 1), IobRead::BadBody, false},
      {"header only", good.left(31), IobRead::BadBody, false},
      {"short header", good.left(12), IobRead::BadHeader, false},
      {"empty", QByteArray(), IobRead::BadHeader, false},
  };
  for (const auto& c : cases) {
    HmiTables t;
    t.intHmiInputCount = 24;
    t.lngHmiInputMode[0] = PushA;
    const HmiTables before = t;
    bool n = false;
    EXPECT_EQ(ParseIobFile(c.file, t, n), c.result) << c.name;
    EXPECT_EQ(n, c.nickAfter) << c.name;
    if (c.result != IobRead::Ok) {
      // A refused file changes no table.
      EXPECT_EQ(t.intHmiInputCount, before.intHmiInputCount) << c.name;
      EXPECT_EQ(t.lngHmiInputMode, before.lngHmiInputMode) << c.name;
    }
  }
  // A read starts from the reset tables: modes beyond the count return to
  // Latch A.
  HmiTables t;
  t.lngHmiInputMode[100] = PushB;
  ASSERT_EQ(ParseIobFile(good, t, nick), IobRead::Ok);
  EXPECT_EQ(t.lngHmiInputMode[100], LatchA);
}

TEST_F(IoPanelModelTest, PanelFileNameAndSave) {
  EXPECT_EQ(ProposedIobName(QStringLiteral("C:\\Work\\Line1.PLC")), QStringLiteral("C:\\Work\\Line1.IOB"));
  EXPECT_EQ(ProposedIobName(QStringLiteral("/w/line1.plc")), QStringLiteral("/w/line1.IOB"));
  EXPECT_EQ(ProposedIobName(QStringLiteral("/w/line1.txt")), QString());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.IOB"));
  const QByteArray bytes = IobFileBytes(T(), false, QStringLiteral("1.2.3"));
  QString error;
  ASSERT_TRUE(SaveIobFile(path, bytes, &error)) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);
  // A folder that does not exist: refused with a reason.
  EXPECT_FALSE(SaveIobFile(dir.filePath(QStringLiteral("none/a.IOB")), bytes, &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
