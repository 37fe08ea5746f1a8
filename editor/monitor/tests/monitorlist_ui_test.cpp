// The list monitor window offscreen against the simulated PLC over a
// pseudo-terminal and TCP: frames refreshed from the monitor steps' reads,
// the read plan of the visible rows, devices added through the dialog, the
// force menu's commands, closing and arranging frames, and the layout kept
// from one load to the next.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "editor/comm/plcimage.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/files/projectstate.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"
#include "editor/ladderview/ladderpainter.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/frmmonitor_addcomp.h"
#include "editor/monitor/frmmonitor_listall.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorviewhub.h"
#include "editor/monitor/tests/monitorlink.h"
#include "editor/monitor/valuetext.h"
#include "editor/ladderview/roles.h"

namespace {

using montest::LineKind;
using montest::MonitorLinkTest;

// The force and set-value dialogs as the list window opens them: what the
// monitor globals hold when each opens.
class DialogsFake : public MonitorView {
 public:
  explicit DialogsFake(Editor& ed) : ed_(ed) {}
  QStringList calls;
  void UpdateNeedToComm() override { ::UpdateNeedToComm(ed_); }
  void ShowForceDialogNear(const QString&, const QString&, int32_t, int32_t) override {
    calls << QStringLiteral("Contact %1 %2").arg(ed_.monitor.strForceComp, ed_.monitor.strOnOffStatus_Now);
  }
  void ShowRegisterDialogNear(const QString&, int16_t, SetValueForm, int32_t, int32_t) override {
    calls << QStringLiteral("Register %1 %2 %3")
                 .arg(ed_.monitor.strForceRegComp)
                 .arg(ed_.monitor.intForceRegLen)
                 .arg(ed_.monitor.intNumSys);
  }
  int32_t ForceDialogWidth() override { return 0; }
  int32_t RegisterDialogWidth() override { return 0; }

 private:
  Editor& ed_;
};

class ListUi : public MonitorLinkTest {
 protected:
  void SetUp() override {
    TestApp<QApplication>();
    ASSERT_TRUE(home.isValid());
    previousHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    MonitorLinkTest::SetUp();
    for (int i = 0; i < kColorCount; ++i) ed->start.lngColorValues[size_t(i)] = i == 0 ? 65280 : 32768 + i;
    FillSpecialRelayWritable(*ed);
    MonitorState& m = ed->monitor;
    ed->monitorRun.blnMonitorRunning = true;
    ed->monitorRun.blnMonitorAbort = false;
    m.blnMonList = true;
    ed->roles.monitorViews = &hub;
    list = std::make_unique<frmMonitor_ListAll2>(*ed, hub, nullptr);
    // The user at each popup menu the list opens: the next item of
    // `choose`, or none.
    user = std::make_unique<AtPopup>([this](QMenu& menu) {
      shownMenus << menu.objectName();
      if (!choose.isEmpty()) {
        const QString item = choose.takeFirst();
        if (QAction* a = menu.findChild<QAction*>(item)) a->trigger();
        else ADD_FAILURE() << "no item " << item.toStdString() << " in " << menu.objectName().toStdString();
      }
    });
    list->setupClassBox = [this](int cls, bool checked) { boxCalls << QStringLiteral("%1:%2").arg(cls).arg(checked); };
  }
  void TearDown() override {
    user.reset();
    list.reset();
    ed->roles.monitorViews = nullptr;
    boxes.boxes.clear();
    boxes.errors.clear();
    MonitorLinkTest::TearDown();
    qputenv("XDG_CONFIG_HOME", previousHome);
  }

  // Selects devices of a frame as the Monitor Mode Setup does.
  void Select(int frame, std::initializer_list<int> numbers) {
    for (int n : numbers) SelectDevice(*ed, frame, n);
  }
  void Load() {
    list->Load();
    list->show();
    QCoreApplication::processEvents();
  }
  QTableWidget* Grid(int frame) { return list->Frame(frame)->MSFlexGrid1; }
  int Row(int frame, const QString& name) {
    const auto& rows = list->Frame(frame)->rows;
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r].name == name) return int(r);
    return -1;
  }
  QString Text(int frame, const QString& name, int col = 5) {
    const int r = Row(frame, name);
    const QTableWidgetItem* it = r < 0 ? nullptr : Grid(frame)->item(r, col);
    return it ? it->text() : QStringLiteral("<none>");
  }
  QColor Background(int frame, const QString& name, int col = 5) {
    const int r = Row(frame, name);
    const QTableWidgetItem* it = r < 0 ? nullptr : Grid(frame)->item(r, col);
    return it ? it->background().color() : QColor();
  }
  // Drags a frame by its caption bar from one point to another (pixels in
  // the caption bar).
  void Drag(int frame, QPoint from, QPoint to) {
    QWidget* w = list->Frame(frame)->lblText;
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  bool Needed(int address) { return ed->monitor.intNeedToComm[size_t(address)] != 0; }
  void Step() { MonitorStep(*ed, *port, QStringLiteral("00")); }
  // Types a device into the add-device dialog and confirms it.
  void AddByDialog(const QString& text, bool bit32) {
    frmMonitor_AddComp& dlg = list->AddComp();
    dlg.ShowDialog();
    if (dlg.chkBit32->isEnabled() && dlg.chkBit32->isChecked() != bit32) dlg.chkBit32->click();
    dlg.tbCompNum->setText(text);
    dlg.cmdOK->click();
  }

  QTemporaryDir home;
  QByteArray previousHome;
  MonitorViewHub hub;
  std::unique_ptr<frmMonitor_ListAll2> list;
  std::unique_ptr<AtPopup> user;
  QStringList shownMenus;
  QStringList choose;
  QStringList boxCalls;
};

TEST_P(ListUi, FramesRefreshLiveAndReadOnlyTheirVisibleRows) {
  Select(1, {3, 4});
  Select(11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  Select(12, {200});
  Select(14, {100});
  ed->monitor.blnMonSingle[0] = true;  // X as lamps
  ed->monitor.blnMonValue[3] = true;   // D
  ed->monitor.blnMonValue[2] = true;   // C from 200
  ed->monitor.blnMonValue[5] = true;   // D pairs
  Load();
  const int shown = ed->monitor.intListFrameRows;
  ASSERT_GE(shown, 6);
  for (int f : {1, 11, 12, 14}) EXPECT_TRUE(list->Frame(f)->isVisibleTo(list.get())) << f;
  EXPECT_FALSE(list->Frame(2)->isVisibleTo(list.get()));
  EXPECT_EQ(ed->monitor.list.udtFrames[11].intVisibleRows, shown);

  // The read plan holds the visible D rows only, C200's double word and
  // D100's pair.
  for (int n = 0; n < shown; ++n) EXPECT_TRUE(Needed(7168 + 2 * n)) << n;
  EXPECT_FALSE(Needed(7168 + 2 * shown));
  EXPECT_FALSE(Needed(7168 + 2 * 19));
  for (int a = 6656; a <= 6659; ++a) EXPECT_TRUE(Needed(a)) << a;
  EXPECT_FALSE(Needed(6660));
  for (int a = 7368; a <= 7371; ++a) EXPECT_TRUE(Needed(a)) << a;
  EXPECT_TRUE(Needed(0));

  // Values in the simulated PLC: X3 on, D5 = 1234, C200 = 70000, D100 = 0
  // with D101 = 1.
  ASSERT_TRUE(sim.Poke(0, QByteArray("\x08", 1)));
  ASSERT_TRUE(sim.Poke(7178, QByteArray("\x04\xD2", 2)));
  ASSERT_TRUE(sim.Poke(6656, QByteArray("\x11\x70\x00\x01", 4)));
  ASSERT_TRUE(sim.Poke(7368, QByteArray("\x00\x00\x00\x01", 4)));
  ASSERT_TRUE(sim.ResetLog());
  Step();
  EXPECT_FALSE(ed->monitorRun.blnMonitorAbort);
  EXPECT_EQ(Codes().count(QStringLiteral("50")), ReadListBlocks());
  EXPECT_EQ(Text(11, QStringLiteral("D5")), QStringLiteral("1234"));
  EXPECT_EQ(Text(12, QStringLiteral("C200")), QStringLiteral("70000"));
  EXPECT_EQ(Text(14, QStringLiteral("D100")), QStringLiteral("65536"));
  EXPECT_EQ(Background(1, QStringLiteral("X003")), Colour(65280));
  EXPECT_EQ(Background(1, QStringLiteral("X004")), Colour(ed->start.lngColorValues[1]));

  // Scrolling the D frame reads the rows that came into view instead.
  Grid(11)->verticalScrollBar()->setValue(5);
  const int top = Grid(11)->verticalScrollBar()->value();
  ASSERT_GT(top, 0);
  // The frame scrolled is the active one: its caption in the highlight.
  EXPECT_EQ(list->Frame(11)->lblText->palette().color(QPalette::Window),
            list->palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_FALSE(Needed(7168));
  EXPECT_TRUE(Needed(7168 + 2 * top));
  EXPECT_TRUE(Needed(7168 + 2 * std::min(19, top + shown - 1)));
  const QString last = QStringLiteral("D%1").arg(std::min(19, top + shown - 1));
  ASSERT_TRUE(sim.Poke(7168 + 2 * std::min(19, top + shown - 1), QByteArray("\x00\x07", 2)));
  Step();
  EXPECT_EQ(Text(11, last), QStringLiteral("7"));

  // Hex and binary on the D frame; the pair frame in hex.
  list->Frame(11)->cbNumSys->setCurrentIndex(2);
  list->cbNumSys_Click(11);
  EXPECT_EQ(list->Frame(11)->colWidth[5], 1830);
  Step();
  EXPECT_EQ(Text(11, QStringLiteral("D5")), QStringLiteral("0000 0100 1101 0010"));
  list->Frame(14)->cbNumSys->setCurrentIndex(1);
  list->cbNumSys_Click(14);
  Step();
  EXPECT_EQ(Text(14, QStringLiteral("D100")), QStringLiteral("00010000"));
  // A register marked Real 10 shows its real text in decimal mode.
  list->Frame(14)->cbNumSys->setCurrentIndex(0);
  list->cbNumSys_Click(14);
  ed->devices.blnUsedDReal[100] = true;
  ASSERT_TRUE(sim.Poke(7368, QByteArray("\x00\x7B\xFF\xFF", 4)));
  Step();
  EXPECT_EQ(Text(14, QStringLiteral("D100")), QStringLiteral("123E-1"));
}

TEST_P(ListUi, DevicesAddedThroughTheDialogGoToTheirFrames) {
  Select(1, {0});
  ed->monitor.blnMonSingle[0] = true;
  Load();
  struct Case {
    const char* typed;
    int16_t context;
    bool bit32;
    int frame;
    const char* name;
  };
  const Case cases[] = {
      {"d100", 1, false, 11, "D100"},  // lower case, a context left by another dialog
      {"V3", 2, true, 10, "V3"},
      {"Z3", 2, true, 13, "Z3"},
      {"Z3", 2, false, 10, "Z3"},
      {"C150", 2, false, 9, "C150"},
      {"C210", 2, false, 12, "C210"},
      {"C150", 0, false, 6, "C150"},
      {"M9005", 0, false, 7, "M9005"},
  };
  for (const Case& c : cases) {
    ed->monitor.intForceRegLen = c.context;
    AddByDialog(QString::fromLatin1(c.typed), c.bit32);
    ASSERT_TRUE(list->Frame(c.frame)->isVisibleTo(list.get())) << c.typed;
    EXPECT_GE(Row(c.frame, QString::fromLatin1(c.name)), 0) << c.typed;
    EXPECT_EQ(ed->monitor.intForceRegLen, 2) << c.typed;  // back to 16-bit when the dialog unloads
    EXPECT_FALSE(list->AddComp().isVisible()) << c.typed;
  }
  EXPECT_TRUE(boxCalls.contains(QStringLiteral("9:1")));   // D
  EXPECT_TRUE(boxCalls.contains(QStringLiteral("8:1")));   // C values
  // A value frame keeps the value view and lists its rows.
  EXPECT_EQ(ed->monitor.list.udtFrames[11].intView, kViewValue);
  EXPECT_EQ(Grid(11)->rowCount(), 1);
  // The new frames were read after each addition.
  EXPECT_TRUE(Needed(7368));
  EXPECT_TRUE(Needed(5632 + 2 * 187));
  // Adding a device listed already changes nothing.
  ed->doc.blnModified = false;
  ed->monitor.intForceRegLen = 2;
  AddByDialog(QStringLiteral("D100"), false);
  EXPECT_EQ(Grid(11)->rowCount(), 1);
  EXPECT_FALSE(ed->doc.blnModified);
  // A refused text changes nothing: the octal check's message.
  AddByDialog(QStringLiteral("X8"), false);
  EXPECT_EQ(Grid(1)->rowCount(), 1);
  EXPECT_EQ(boxes.boxes.size(), 1);
}

TEST_P(ListUi, ForceMenuPostsItsCommandsAndRefusesReadOnlyRelays) {
  Select(1, {3});
  Select(7, {0});
  Select(11, {0});
  ed->monitor.blnMonSingle[0] = true;
  ed->monitor.blnMonSingle[6] = true;
  ed->monitor.blnMonValue[3] = true;
  Load();
  // Before any device is picked a bit frame's right click shows the edit menu.
  list->Grid_RightDown(1);
  EXPECT_EQ(shownMenus, QStringList{QStringLiteral("mnuEdit")});
  EXPECT_FALSE(ed->main.blnMonitorHold);
  shownMenus.clear();
  list->Grid_Click(1, Row(1, QStringLiteral("X003")), 5);
  EXPECT_EQ(list->AddComp().mnuForceName->text(), QStringLiteral("X003"));
  const int16_t bit = ParseForceDevice(QStringLiteral("X3"));
  for (const char* item : {"mnuForceON", "mnuForceOFF", "mnuUnForce"}) {
    ASSERT_TRUE(sim.ResetLog());
    choose << QString::fromLatin1(item);
    list->Grid_RightDown(1);
    Step();
    ASSERT_FALSE(Requests().isEmpty()) << item;
    const montest::Heard first = Requests().first();
    EXPECT_EQ(first.code, QString::fromLatin1(item) == u"mnuForceON" ? QStringLiteral("76")
                          : QString::fromLatin1(item) == u"mnuForceOFF" ? QStringLiteral("77")
                                                                         : QStringLiteral("73"))
        << item;
    EXPECT_EQ(first.data.left(4), QByteArray("0003")) << item;
  }
  EXPECT_EQ(shownMenus, QStringList(3, QStringLiteral("mnuEdit2")));
  EXPECT_EQ(ed->monitor.intForceRegLen, 0);
  // The pulse: on, off after half a second on the monotonic clock, release.
  ASSERT_TRUE(sim.ResetLog());
  choose << QStringLiteral("mnuForcePulseON");
  list->Grid_RightDown(1);
  Step();
  clock.Advance(501);
  Step();
  Step();
  QStringList forces;
  for (const montest::Heard& h : Requests())
    if (h.code != u"50") forces << h.code;
  EXPECT_EQ(forces, (QStringList{"76", "77", "73"}));
  EXPECT_FALSE(IsForceFlagSet(*ed, bit));

  // M9000 may not be written: Force ON is refused, Enable is posted.
  list->Grid_Click(7, Row(7, QStringLiteral("M9000")), 5);
  choose << QStringLiteral("mnuForceON");
  list->Grid_RightDown(7);
  EXPECT_FALSE(ed->monitor.WritePending());
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("M9000"))) << boxes.boxes[0].text.toStdString();
  EXPECT_TRUE(boxes.boxes[0].text.contains(GetResText(kTextReadOnly).trimmed())) << boxes.boxes[0].text.toStdString();
  choose << QStringLiteral("mnuUnForce");
  list->Grid_RightDown(7);
  EXPECT_EQ(ed->monitor.udtForceAction, ForceAction::Release);
  EXPECT_EQ(ed->monitor.strForceComp, QStringLiteral("M9000"));
  // A value frame's right click shows the edit menu in the 16-bit context;
  // "Add Component" from a contact frame's menu cannot be marked 32-bit.
  shownMenus.clear();
  list->Grid_RightDown(11);
  EXPECT_EQ(shownMenus, QStringList{QStringLiteral("mnuEdit")});
  EXPECT_EQ(ed->monitor.intForceRegLen, 2);
  choose << QStringLiteral("mnuAdd3");
  list->Grid_RightDown(1);
  EXPECT_TRUE(list->AddComp().isVisible());
  EXPECT_FALSE(list->AddComp().chkBit32->isEnabled());
  EXPECT_FALSE(list->AddComp().chkBit32->isChecked());
  list->AddComp().cmdCancel->click();
  // Items that do nothing change nothing.
  const ForceAction pending = ed->monitor.udtForceAction;
  for (const char* item : {"mnuDec", "mnuHex"}) {
    choose << QString::fromLatin1(item);
    list->Grid_RightDown(11);
  }
  EXPECT_EQ(ed->monitor.udtForceAction, pending);
}

TEST_P(ListUi, ClosingArrangingAndTheLayoutOfTheNextLoad) {
  ed->doc.strProjectFile = QStringLiteral("/p/one.KVP");
  Select(9, {10});
  Select(12, {210});
  Select(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
  ed->monitor.blnMonValue[1] = true;
  ed->monitor.blnMonValue[2] = true;
  ed->monitor.blnMonGroup[2] = true;  // M in groups
  ed->monitor.blnMonListReset = true;
  SaveMainSetting(QStringLiteral("Monitor"), QStringLiteral("WidthListAll"), QStringLiteral("13500"));
  SaveMainSetting(QStringLiteral("Monitor"), QStringLiteral("HeightListAll"), QStringLiteral("9000"));
  Load();
  EXPECT_FALSE(ed->monitor.blnMonListReset);  // one load only
  // Arranged in a column from the top, 50 twips apart.
  const TwipsRect m = list->FrameRect(3), c16 = list->FrameRect(9), c32 = list->FrameRect(12);
  EXPECT_EQ(m.left, 0);
  EXPECT_EQ(m.top, 30);
  EXPECT_EQ(Grid(3)->rowCount(), 3);  // M0..M9, M10..M19, M20..M29
  EXPECT_EQ(Grid(3)->columnCount(), 15);
  EXPECT_FALSE(Grid(3)->isColumnHidden(14));
  EXPECT_EQ(list->Frame(3)->colWidth[14], 210);
  EXPECT_EQ(c16.left, 0);
  EXPECT_EQ(c16.top, m.bottom() + 50);
  EXPECT_EQ(c32.left, 0);
  EXPECT_EQ(c32.top, c16.bottom() + 50);
  // Closing frame 9 while frame 12 is shown leaves the C values box ticked.
  list->cmdClose_Click(9);
  EXPECT_FALSE(list->Frame(9)->isVisibleTo(list.get()));
  EXPECT_TRUE(boxCalls.isEmpty());
  EXPECT_FALSE(Needed(6144 + 20));
  list->cmdClose_Click(12);
  EXPECT_EQ(boxCalls, QStringList{QStringLiteral("8:0")});
  // Adding a device of a closed frame shows it again without a new row.
  ed->monitor.intForceRegLen = 2;
  list->MonAdd(QStringLiteral("C10"));
  EXPECT_TRUE(list->Frame(9)->isVisibleTo(list.get()));
  EXPECT_EQ(Grid(9)->rowCount(), 1);
  // Rearranging through the view menu.
  list->Frame(3)->move(200, 200);
  choose << QStringLiteral("mnuArrange");
  list->Frame_RightDown(3);
  EXPECT_EQ(list->FrameRect(3).left, 0);
  EXPECT_EQ(list->FrameRect(3).top, 30);
  // Resizing the group frame with its grip to less than a row.
  list->Grip_Resize(3, 1000);
  EXPECT_EQ(ed->monitor.list.udtFrames[3].intVisibleRows, 1);
  // The unload writes the layout for the project; the next load finds it.
  const QPoint before = list->Frame(9)->pos();
  Drag(9, QPoint(20, 5), QPoint(45, 25));
  EXPECT_EQ(list->Frame(9)->pos(), before + QPoint(25, 20));
  const TwipsRect moved = list->FrameRect(9);
  EXPECT_EQ(moved.left, (before.x() + 25) * 15);
  list->Unload();
  EXPECT_FALSE(ed->monitor.blnListAllLoaded);
  EXPECT_EQ(MainSetting(QStringLiteral("MonFrame"), QStringLiteral("Left9"), QString()), QString::number(moved.left));
  EXPECT_EQ(MainSetting(QStringLiteral("MonFrame"), QStringLiteral("Display3"), QString()), QStringLiteral("1"));
  ed->project.blnFileJustOpened = true;
  Load();
  EXPECT_EQ(list->FrameRect(9).left, moved.left);
  EXPECT_EQ(list->FrameRect(9).top, moved.top);
  EXPECT_EQ(ed->monitor.list.udtFrames[3].intVisibleRows, 1);
}

TEST_P(ListUi, DoubleClicksOpenTheDialogsAndTheWindowOnlyMinimizesWhileMonitoring) {
  DialogsFake dialogs(*ed);
  ed->roles.monitorView = &dialogs;
  Select(1, {3});
  Select(7, {0});
  Select(14, {100, 200});
  Select(11, {5});
  ed->monitor.blnMonSingle[0] = true;
  ed->monitor.blnMonSingle[6] = true;
  ed->monitor.blnMonValue[5] = true;
  ed->monitor.blnMonValue[3] = true;
  Load();
  ASSERT_TRUE(sim.Poke(0, QByteArray("\x08", 1)));
  Step();
  const auto dblClick = [&](int frame, const char* name, int col) {
    const int r = Row(frame, QString::fromLatin1(name));
    ASSERT_GE(r, 0) << name;
    Grid(frame)->setCurrentCell(r, col);
    list->Grid_DblClick(frame, r, col);
  };
  dblClick(1, "X003", 5);  // on: the dialog offers Force OFF
  ed->devices.blnUsedDReal[100] = true;
  dblClick(14, "D100", 5);
  dblClick(14, "D200", 5);
  list->Frame(11)->cbNumSys->setCurrentIndex(1);
  list->cbNumSys_Click(11);
  dblClick(11, "D5", 5);
  EXPECT_EQ(dialogs.calls, (QStringList{QStringLiteral("Contact X003 Off"), QStringLiteral("Register D100 4 6"),
                                        QStringLiteral("Register D200 4 0"), QStringLiteral("Register D5 2 1")}));
  // A read-only relay: the check's message, no dialog.
  dialogs.calls.clear();
  dblClick(7, "M9000", 5);
  EXPECT_TRUE(dialogs.calls.isEmpty());
  EXPECT_EQ(boxes.boxes.size(), 1);
  // The Edit menu's Set Value opens the dialog of the active frame's cell.
  Grid(11)->setCurrentCell(0, 5);
  list->Frame_Activate(11);
  choose << QStringLiteral("mnuSetValue");
  list->Grid_RightDown(11);
  EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("Register D5 2 1")});
  // A double click on a name opens the add-device dialog.
  dblClick(11, "D5", 2);
  EXPECT_TRUE(list->AddComp().isVisible());
  list->AddComp().cmdCancel->click();
  // Closing the window while monitoring runs only minimizes it.
  list->close();
  EXPECT_TRUE(list->Loaded());
  EXPECT_TRUE(ed->monitor.blnListAllLoaded);
  // Once a stop is pending it unloads.
  ed->monitorRun.blnMonitorAbort = true;
  list->close();
  EXPECT_FALSE(list->Loaded());
  EXPECT_FALSE(ed->monitor.blnListAllLoaded);
  ed->roles.monitorView = nullptr;
}

TEST_P(ListUi, GroupViewPaintsItsCellsAndShowsForcedDevices) {
  Select(1, {3, 5});
  Select(5, {250});
  ed->devices.blnUsedX[4] = true;  // used by the program, not monitored
  ed->monitor.blnMonSingle[0] = true;
  ed->monitor.blnMonGroup[4] = true;  // T contacts in groups
  Load();
  // The X frame from lamps to groups of eight with its chooser.
  ASSERT_EQ(Grid(1)->rowCount(), 2);
  list->Frame(1)->cbViewType->setCurrentIndex(1);
  list->cbViewType_Click(1);
  EXPECT_EQ(ed->monitor.list.udtFrames[1].intView, kViewGroup);
  ASSERT_EQ(Grid(1)->rowCount(), 1);  // X000..X007
  EXPECT_EQ(Grid(1)->horizontalHeaderItem(5)->text(), QStringLiteral("0"));
  EXPECT_EQ(Grid(1)->horizontalHeaderItem(12)->text(), QStringLiteral("7"));
  EXPECT_TRUE(Grid(1)->isColumnHidden(13));
  EXPECT_EQ(ed->monitor.list.udtFrames[1].intVisibleRows, 1);
  EXPECT_TRUE(Needed(0));
  EXPECT_TRUE(Needed(1));
  const auto& colours = ed->start.lngColorValues;
  EXPECT_EQ(Grid(1)->item(0, 5 + 4)->background().color(), Colour(colours[kColorNoAssignedMonitor]));
  EXPECT_EQ(Grid(1)->item(0, 5 + 0)->background().color(), Colour(colours[kColorUnused]));
  // X3 on and forced on: its cell lights and shows "D".
  ASSERT_TRUE(sim.Poke(0, QByteArray("\x08", 1)));
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::On, 3, QStringLiteral("X3")));
  Step();
  EXPECT_EQ(Grid(1)->item(0, 5 + 3)->background().color(), Colour(colours[kColorLampOn]));
  EXPECT_EQ(Grid(1)->item(0, 5 + 3)->text(), QStringLiteral("D"));
  EXPECT_EQ(Grid(1)->item(0, 5 + 5)->background().color(), Colour(colours[kColorLampOff]));
  EXPECT_EQ(Grid(1)->item(0, 5 + 5)->text(), QString());
  // The last T group covers T250..T259: the cells past T255 stay blank.
  const int t = Row(5, QStringLiteral("T250"));
  ASSERT_EQ(t, 0);
  for (int j = 6; j < 10; ++j) {
    const QTableWidgetItem* it = Grid(5)->item(t, 5 + j);
    EXPECT_TRUE(!it || it->text().isEmpty()) << j;
  }
  // A right click on the window's background shows the view menu.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(list->width() - 5, list->height() - 5),
                    QPointF(list->mapToGlobal(QPoint(list->width() - 5, list->height() - 5))), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list.get(), &press);
  EXPECT_EQ(shownMenus.last(), QStringLiteral("mnuView"));
  EXPECT_FALSE(ed->main.blnMonitorHold);
}

INSTANTIATE_TEST_SUITE_P(Lines, ListUi, ::testing::Values(LineKind::Pty, LineKind::Tcp), montest::LineName);

}  // namespace
