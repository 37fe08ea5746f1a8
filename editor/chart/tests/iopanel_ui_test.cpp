// The I/O test panel in the running main window, offscreen, against the
// simulated PLC on a pseudo-terminal: opened from the Tools menu, Simulate,
// key presses and output clicks with the mouse, the cycle, Stop, the point
// menus and the force dialog, the count menus and the nickname switch, the
// panel file, a cycle stopped by a failed read, and the close questions.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "editor/chart/frmsimphmi.h"
#include "editor/chart/frmsimphmi_points.h"
#include "editor/chart/iobfile.h"
#include "editor/comm/commstate.h"
#include "editor/core/linkstate.h"
#include "editor/core/restext.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/textids.h"
#include "editor/files/projectstate.h"
#include "editor/files/roles.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorstate.h"
#include "platform/dialogs.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/unwritablesettings.h"
#include "tools/plcsim/fixture.h"

namespace {

using namespace iopanel;

// Answers Cancel to the question whether to save a changed setup and notes
// that it was asked; every other box goes on to the fixture's script.
class CancelSaveQuestion : public msgbox::Sink {
 public:
  CancelSaveQuestion() : previous_(msgbox::SetSink(this)) {}
  ~CancelSaveQuestion() override { msgbox::SetSink(previous_); }
  int Show(const msgbox::Request& r) override {
    if (r.text == GetResText(kTextSetupChangedSave)) {
      asked = true;
      return msgbox::Cancel;
    }
    return previous_ ? previous_->Show(r) : msgbox::OK;
  }
  bool asked = false;

 private:
  msgbox::Sink* previous_;
};

class IoPanelUi : public MainFixture<> {
 protected:
  static constexpr int kCom = 12;
  void SetUp() override {
    MainFixture<>::SetUp();
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(kCom, sim.PtyPath());
    ed_->link.intCommPort = kCom;
    ed_->project.hmi = HmiTables{};
    main_->show();
    OpenPanel();
    ASSERT_TRUE(panel->isVisible());
    ASSERT_NE(cycle, nullptr);
  }
  void TearDown() override {
    if (panel) {
      boxes_.Answers({msgbox::No, msgbox::OK, msgbox::No});
      panel->close();
    }
    MainFixture<>::TearDown();
    sim.Stop();
    serial::SetPortPath(kCom, QString());
  }
  // The panel's controls, found by their names.
  HmiPointFrame* In() const { return panel->findChild<HmiPointFrame*>(QStringLiteral("fraInput")); }
  HmiPointFrame* Out() const { return panel->findChild<HmiPointFrame*>(QStringLiteral("fraOutput")); }
  QPushButton* Button(const char* name) const { return panel->findChild<QPushButton*>(QLatin1String(name)); }
  QCheckBox* Nickname() const { return panel->findChild<QCheckBox*>(QStringLiteral("chkNickname")); }
  // Opens the panel from the Tools menu and finds its window.
  void OpenPanel() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Click("mnuSimpHMI");
    panel = main_->findChild<frmSimpHMI*>();
    ASSERT_NE(panel, nullptr);
    cycle = panel->findChild<QTimer*>(QStringLiteral("Timer1"));
  }
  // Whether a close of the panel asks to save its changed setup. The
  // question is answered Cancel, which keeps the window; a close that asks
  // nothing goes through, and the panel is opened again from the Tools menu
  // (an idle panel: a running one asks whether to stop and is kept).
  bool CloseAsksToSave() {
    bool asked = false;
    {
      CancelSaveQuestion question;
      panel->close();
      asked = question.asked;
    }
    if (panel && !panel->isVisible()) OpenPanel();
    return asked;
  }
  // The middle of a point, where its frame draws it: its cell, or its
  // picture for an output.
  static QPoint PointCentre(HmiPointFrame* f, int p) {
    const HmiPointLook& l = f->Points()[size_t(p)];
    return PixelRect(l.cell.isEmpty() ? l.pictureRect : l.cell).center();
  }
  // Where a point's lamp is drawn: an input's circle, an output's lamp
  // picture.
  static QRect LampPlace(HmiPointFrame* f, int p) {
    const HmiPointLook& l = f->Points()[size_t(p)];
    if (!l.lamp.isEmpty()) return PixelRect(l.lamp);
    return PixelRect(l.lampRect.isEmpty() ? l.pictureRect : l.lampRect);
  }
  // The pixels a point's number puts on the screen: the frame as it paints
  // itself, against the same frame painted without that number.
  static QList<QPoint> NumberInk(HmiPointFrame* f, int p) {
    HmiPointLook& l = f->Points()[size_t(p)];
    const QImage with = f->grab().toImage();
    const QString number = l.number;
    l.number.clear();
    const QImage without = f->grab().toImage();
    l.number = number;
    f->update();
    const qreal ratio = with.devicePixelRatio();
    QList<QPoint> ink;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        if (with.pixel(x, y) != without.pixel(x, y)) ink << QPoint(int(x / ratio), int(y / ratio));
    return ink;
  }
  // Mouse on a point of a frame.
  void Press(HmiPointFrame* f, int p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(f, b, Qt::NoModifier, PointCentre(f, p));
  }
  void Release(HmiPointFrame* f, int p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(f, b, Qt::NoModifier, PointCentre(f, p));
  }
  void ClickPoint(HmiPointFrame* f, int p) {
    Press(f, p);
    Release(f, p);
  }
  QStringList ForceCodes() {
    QStringList out;
    for (QByteArray fr : sim.Frames()) {
      for (auto& b : fr) b = char(b & 0x7F);
      if (fr.size() < 9) continue;
      const QString code = QString::fromLatin1(fr.mid(3, 2));
      if (code == QStringLiteral("76") || code == QStringLiteral("77") || code == QStringLiteral("73"))
        out << code + QString::fromLatin1(fr.mid(5, 4));
      if (code == QStringLiteral("60")) out << code + QString::fromLatin1(fr.mid(5, fr.indexOf('\x03') - 5));
    }
    return out;
  }
  void Simulate() {
    QTest::mouseClick(Button("cmdSim"), Qt::LeftButton);
    ASSERT_TRUE(ed_->monitor.blnSimHmiRunning);
  }

  plcsim::Fixture sim;
  dialogs::ScriptedProvider files;
  QPointer<frmSimpHMI> panel;
  // The panel's cycle timer.
  QPointer<QTimer> cycle;
};

TEST_F(IoPanelUi, OpensWithSuggestedCountsAndIdleLook) {
  EXPECT_TRUE(ed_->project.blnSimpHmiLoaded);
  EXPECT_EQ(panel->windowTitle(), GetResText(kTextInputOutputSimulationBox));
  EXPECT_EQ(ed_->project.hmi.intHmiInputCount, 8);
  EXPECT_EQ(ed_->project.hmi.intHmiOutputCount, 8);
  EXPECT_EQ(In()->PlaceTwips(), QRect(120, 600, 5040, 940));
  EXPECT_EQ(Out()->PlaceTwips(), QRect(120, 1660, 5040, 940));
  const HmiPointLook& x3 = In()->Points()[3];
  EXPECT_EQ(x3.cell, QRect(1920, 240, 600, 600));
  EXPECT_EQ(x3.number, QStringLiteral("\n\nX3"));
  EXPECT_EQ(x3.picture, kPicLatchA);
  EXPECT_EQ(Out()->Points()[5].picture, kPicLampOff);
  EXPECT_TRUE(Button("cmdSim")->isEnabled());
  EXPECT_FALSE(Button("cmdDisconnect")->isEnabled());
  EXPECT_TRUE(panel->findChild<QTextEdit*>(QStringLiteral("txtNote"))->isVisible());
  // A second menu command gives the same window the focus.
  Click("mnuSimpHMI");
  EXPECT_EQ(main_->findChildren<frmSimpHMI*>().size(), 1);
  // Nothing changed yet: the close asks nothing.
  EXPECT_FALSE(CloseAsksToSave());
}

TEST_F(IoPanelUi, SimulateKeysOutputsAndStop) {
  ed_->project.hmi.intHmiInputCount = 16;
  ed_->project.hmi.lngHmiInputMode[8] = PushB;
  ed_->project.hmi.lngHmiInputMode[2] = NonForce;
  int16_t keep = -1;
  panel->LayoutX(keep);
  ASSERT_TRUE(sim.Set("running", "1"));
  ASSERT_TRUE(sim.ResetLog());
  Simulate();
  EXPECT_EQ(ForceCodes(), (QStringList{QStringLiteral("60090002FBFF"), QStringLiteral("600000020001")}));
  EXPECT_FALSE(Button("cmdSim")->isEnabled());
  EXPECT_TRUE(Button("cmdDisconnect")->isEnabled());
  EXPECT_FALSE(Button("cmdPlcRun")->isEnabled());  // the PLC runs
  EXPECT_TRUE(Button("cmdPlcStop")->isEnabled());
  EXPECT_FALSE(panel->Menu(QStringLiteral("mnuHmiInput"))->isEnabled());
  EXPECT_TRUE(cycle->isActive());

  // X3 (Latch A): a press turns the lamp red and the cell grey; the cycle
  // sends 76 for bit 3.
  ASSERT_TRUE(sim.ResetLog());
  Press(In(), 3);
  Release(In(), 3);
  const HmiPointLook& x3 = In()->Points()[3];
  EXPECT_EQ(x3.lampFill, kRed);
  EXPECT_EQ(x3.cellFill, 0x808080u);
  panel->Timer1_Timer(true);
  EXPECT_EQ(ForceCodes(), QStringList{QStringLiteral("760003")});
  // Its force mark turns red once the image has the force bit.
  EXPECT_EQ(x3.numberColor, kRed);
  // X10 (Push B): press sends 77, release 76, each in its own cycle.
  ASSERT_TRUE(sim.ResetLog());
  Press(In(), 8);
  EXPECT_EQ(In()->Points()[8].lampFill, kWhite);
  Release(In(), 8);
  EXPECT_EQ(In()->Points()[8].lampFill, kRed);
  panel->Timer1_Timer(true);
  panel->Timer1_Timer(true);
  EXPECT_EQ(ForceCodes(), (QStringList{QStringLiteral("770008"), QStringLiteral("760008")}));
  // A click on the OFF output Y5 forces it on: 76 for bit 517.
  ASSERT_TRUE(sim.ResetLog());
  ClickPoint(Out(), 5);
  panel->Timer1_Timer(true);
  EXPECT_EQ(ForceCodes(), QStringList{QStringLiteral("760205")});
  // Without the focus the cycle does nothing.
  ASSERT_TRUE(sim.ResetLog());
  panel->Timer1_Timer(false);
  EXPECT_EQ(sim.Count(), 0);

  // PLC Stop and Run through the main window's operations.
  panel->Item(QStringLiteral("mnuPlcStop"))->trigger();
  EXPECT_EQ(sim.Get("running"), "0");
  EXPECT_TRUE(Button("cmdPlcRun")->isEnabled());
  EXPECT_FALSE(Button("cmdPlcStop")->isEnabled());
  QTest::mouseClick(Button("cmdPlcRun"), Qt::LeftButton);
  EXPECT_EQ(sim.Get("running"), "1");

  // Stop clears the force bytes of the inputs and outputs.
  ASSERT_TRUE(sim.ResetLog());
  QTest::mouseClick(Button("cmdDisconnect"), Qt::LeftButton);
  EXPECT_EQ(ForceCodes(), (QStringList{QStringLiteral("600900020000"), QStringLiteral("6009400100")}));
  EXPECT_EQ(sim.Peek(2304, 2), QByteArray(2, '\0'));
  EXPECT_FALSE(ed_->monitor.blnSimHmiRunning);
  EXPECT_TRUE(Button("cmdSim")->isEnabled());
  EXPECT_FALSE(cycle->isActive());
  EXPECT_EQ(In()->Points()[3].lampFill, kWhite);
  EXPECT_TRUE(panel->Menu(QStringLiteral("mnuHmiInput"))->isEnabled());
}

TEST_F(IoPanelUi, PointMenusAndForceDialog) {
  // Idle: a right click on an input selects it and opens the mode pop-up
  // titled with its octal number; the user closes the pop-up, the input
  // stays selected (its cell in the selection's colour, no other's).
  QStringList popped;
  {
    AtPopup user([&](QMenu& m) {
      popped << m.objectName() + QLatin1Char(':') + panel->Item(QStringLiteral("mnuHmiCoilXName"))->text();
    });
    Press(In(), 5, Qt::RightButton);
    Release(In(), 5, Qt::RightButton);
  }
  EXPECT_EQ(popped, QStringList{QStringLiteral("mnuHmiInputMode:X5")});
  for (int p = 0; p < 8; ++p)
    EXPECT_EQ(In()->Points()[size_t(p)].cellFill == kSelectedInputFill, p == 5) << p;
  // The next right click moves the selection; NonForce chosen in the pop-up.
  popped.clear();
  {
    AtPopup user([&](QMenu& m) {
      popped << m.objectName() + QLatin1Char(':') + panel->Item(QStringLiteral("mnuHmiCoilXName"))->text();
      if (m.objectName() == QStringLiteral("mnuHmiInputMode")) panel->Item(QStringLiteral("mnuHmiInputNonForce"))->trigger();
    });
    Press(In(), 7, Qt::RightButton);
    Release(In(), 7, Qt::RightButton);
  }
  EXPECT_EQ(popped, QStringList{QStringLiteral("mnuHmiInputMode:X7")});
  EXPECT_NE(In()->Points()[5].cellFill, kSelectedInputFill);
  EXPECT_EQ(In()->Points()[7].cellFill, kWhite);  // NonForce turns the cell white
  EXPECT_EQ(ed_->project.hmi.lngHmiInputMode[7], NonForce);
  EXPECT_EQ(In()->Points()[7].picture, 0);
  EXPECT_TRUE(CloseAsksToSave());
  // Idle: a right click on an output only selects it.
  {
    AtPopup user;
    Press(Out(), 2, Qt::RightButton);
    EXPECT_EQ(user.shown, 0);
  }
  EXPECT_EQ(Out()->Points()[2].picture, kPicOutputSelected);
  // Selecting an input then gives the output picture 5 back.
  ClickPoint(In(), 1);
  EXPECT_EQ(Out()->Points()[2].picture, kPicLampOff);
  EXPECT_EQ(In()->Points()[1].cellFill, kSelectedInputFill);

  Simulate();
  // Running: a double click on the NonForce X7 opens the force dialog with
  // Force ON preselected; OK posts 76 for bit 7.
  QString shown;
  AtModal<frmSetting_ContactHMI> forceUser([&](frmSetting_ContactHMI& d) {
    shown = d.lbl_CTN->text();
    EXPECT_TRUE(d.optForce[0]->isChecked());
    d.cbOk_Click();
  });
  QTest::mouseDClick(In(), Qt::LeftButton, Qt::NoModifier, PointCentre(In(), 7));
  EXPECT_EQ(shown, QStringLiteral("X7"));
  EXPECT_EQ(ed_->monitor.udtForceAction, ForceAction::On);
  EXPECT_EQ(ed_->monitor.intForceAddr, 7);
  ASSERT_TRUE(sim.ResetLog());
  panel->Timer1_Timer(true);
  EXPECT_EQ(ForceCodes(), QStringList{QStringLiteral("760007")});
  // A Latch A key ignores the double click.
  shown.clear();
  QTest::mouseDClick(In(), Qt::LeftButton, Qt::NoModifier, PointCentre(In(), 0));
  EXPECT_TRUE(shown.isEmpty());
  // What the key's own presses posted goes out first.
  for (int i = 0; i < 8 && ed_->monitor.WritePending(); ++i) panel->Timer1_Timer(true);
  ASSERT_FALSE(ed_->monitor.WritePending());
  // Running: the output pop-up offers Enable Coil Y, which releases Y2.
  popped.clear();
  ed_->project.hmi.intHmiOutputDisable[2] = 1;
  {
    AtPopup user([&](QMenu& m) {
      popped << m.objectName() + QLatin1Char(':') + panel->Item(QStringLiteral("mnuHmiCoilYName"))->text();
      panel->Item(QStringLiteral("mnuHmiEnableCoilY1"))->trigger();
    });
    Press(Out(), 2, Qt::RightButton);
  }
  EXPECT_EQ(popped, QStringList{QStringLiteral("mnuHmiForceOutput:Y2")});
  EXPECT_EQ(ed_->project.hmi.intHmiOutputDisable[2], 0);
  ASSERT_TRUE(sim.ResetLog());
  panel->Timer1_Timer(true);
  EXPECT_EQ(ForceCodes().last(), QStringLiteral("730202"));
  // The running frames open no count menu.
  {
    AtPopup user;
    QTest::mousePress(In(), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(user.shown, 0);
  }
  // Default Input: every input Push B, stored, nothing sent.
  ASSERT_TRUE(sim.ResetLog());
  panel->Item(QStringLiteral("mnuDefaultInputPB"))->trigger();
  for (int p = 0; p < 8; ++p) EXPECT_EQ(ed_->project.hmi.lngHmiInputMode[size_t(p)], PushB);
  EXPECT_EQ(In()->Points()[0].picture, kPicPushB);
  EXPECT_TRUE(panel->Item(QStringLiteral("mnuDefaultInputPB"))->isChecked());
  EXPECT_FALSE(panel->Item(QStringLiteral("mnuDefaultInputLA"))->isChecked());
  EXPECT_EQ(StoredDefaultInput(), PushB);
  EXPECT_EQ(sim.Count(), 0);
  QTest::mouseClick(Button("cmdDisconnect"), Qt::LeftButton);
}

TEST_F(IoPanelUi, CountMenusNicknamesAndPanelFile) {
  panel->Item(QStringLiteral("mnuHmiInput8"))->trigger();
  EXPECT_FALSE(CloseAsksToSave());  // the count it had
  panel->Item(QStringLiteral("mnuHmiInput64"))->trigger();
  EXPECT_TRUE(CloseAsksToSave());
  EXPECT_EQ(ed_->project.hmi.intHmiInputCount, 64);
  EXPECT_EQ(In()->PlaceTwips(), QRect(120, 600, 9940, 3040));
  EXPECT_EQ(Out()->PlaceTwips().top(), 600 + 3040 + 120);
  panel->Item(QStringLiteral("mnuHmiOutput64"))->trigger();
  EXPECT_EQ(Out()->Points()[32].number, QStringLiteral("\n\nY40"));
  // Nicknames widen every cell to 900.
  Nickname()->click();
  EXPECT_TRUE(In()->Points()[3].nicknameVisible);
  EXPECT_TRUE(panel->Item(QStringLiteral("mnuViewNickname"))->isChecked());
  EXPECT_EQ(In()->PlaceTwips().width(), 16 * 900 + 340);
  EXPECT_EQ(In()->Points()[3].number, QStringLiteral("X3"));

  // Save: the first save proposes the project's name with .IOB.
  QTemporaryDir dir;
  ed_->doc.strProjectFile = dir.filePath(QStringLiteral("Line1.PLC"));
  const QString path = dir.filePath(QStringLiteral("Line1.IOB"));
  files.saveAnswers << path;
  panel->Item(QStringLiteral("mnuFileSave"))->trigger();
  ASSERT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(files.fileRequests[0].fileName, path);
  EXPECT_EQ(files.fileRequests[0].filter, QStringLiteral("IO Box(*.IOB)|*.IOB|All(*.*)|*.*"));
  EXPECT_FALSE(CloseAsksToSave());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray saved = f.readAll();
  f.close();
  EXPECT_EQ(saved.size(), 35 + 4 * 64 + 2 * 64);
  EXPECT_EQ(saved.at(20), '1');
  // A bare name gets the panel's extension; a file of that name is replaced
  // only when the user says so.
  const QString bare = dir.filePath(QStringLiteral("Line2"));
  files.saveAnswers << bare;
  panel->Item(QStringLiteral("mnuFileSave"))->trigger();
  EXPECT_FALSE(QFile::exists(bare));
  EXPECT_EQ(QFileInfo(bare + QStringLiteral(".IOB")).size(), saved.size());
  {
    const int asked = boxes_.boxes.size();
    files.saveAnswers << path;
    boxes_.Answer(msgbox::No);
    panel->Item(QStringLiteral("mnuFileSave"))->trigger();
    ASSERT_EQ(boxes_.boxes.size(), asked + 1);
    EXPECT_EQ(boxes_.boxes.last().text, path + GetResText(kTextFileExistsReplace));
  }
  // A save into a folder that does not exist says so and keeps the setup
  // marked changed.
  panel->Item(QStringLiteral("mnuHmiInput8"))->trigger();
  ASSERT_TRUE(CloseAsksToSave());
  files.saveAnswers << dir.filePath(QStringLiteral("none/x.IOB"));
  const int before = boxes_.boxes.size();
  panel->Item(QStringLiteral("mnuFileSave"))->trigger();
  ASSERT_EQ(boxes_.boxes.size(), before + 1);
  EXPECT_TRUE(boxes_.boxes.last().text.startsWith(GetResText(kTextSaveFailed)));
  EXPECT_TRUE(CloseAsksToSave());

  // Open: the saved file gives back 64 and 64 and the nickname display.
  files.openAnswers << path;
  panel->Item(QStringLiteral("mnuFileOpen"))->trigger();
  EXPECT_EQ(ed_->project.hmi.intHmiInputCount, 64);
  EXPECT_EQ(In()->Points().size(), 64u);
  EXPECT_FALSE(CloseAsksToSave());
  // A file whose magic differs in case is refused; the tables stay.
  QByteArray bad = saved;
  bad[0] = 'k';
  const QString badPath = dir.filePath(QStringLiteral("bad.IOB"));
  QFile b(badPath);
  ASSERT_TRUE(b.open(QIODevice::WriteOnly));
  b.write(bad);
  b.close();
  ed_->project.hmi.lngHmiInputMode[0] = PushA;
  files.openAnswers << badPath;
  panel->Item(QStringLiteral("mnuFileOpen"))->trigger();
  EXPECT_EQ(boxes_.boxes.last().text, GetResText(kTextWrongFile));
  EXPECT_EQ(ed_->project.hmi.lngHmiInputMode[0], PushA);
  // A cancelled dialog changes nothing.
  panel->Item(QStringLiteral("mnuHmiInput16"))->trigger();
  panel->Item(QStringLiteral("mnuFileOpen"))->trigger();
  EXPECT_TRUE(CloseAsksToSave());
  EXPECT_EQ(ed_->project.hmi.intHmiInputCount, 16);
}

TEST_F(IoPanelUi, NumbersStandClearOfTheLamps) {
  // 64 points of each kind reach the numbers of three digits (X100, Y100).
  panel->Item(QStringLiteral("mnuHmiInput128"))->trigger();
  panel->Item(QStringLiteral("mnuHmiOutput128"))->trigger();
  for (bool nicknames : {false, true}) {
    SCOPED_TRACE(nicknames ? "nicknames" : "numbers only");
    if (Nickname()->isChecked() != nicknames) Nickname()->click();
    ASSERT_EQ(panel->Item(QStringLiteral("mnuViewNickname"))->isChecked(), nicknames);
    for (HmiPointFrame* frame : {In(), Out()}) {
      ASSERT_EQ(frame->Points().size(), 128u);
      for (int p : {0, 7, 63, 64, 127}) {
        const QList<QPoint> number = NumberInk(frame, p);
        const QRect lamp = LampPlace(frame, p);
        ASSERT_FALSE(number.isEmpty()) << frame->objectName().toStdString() << " " << p;
        ASSERT_FALSE(lamp.isEmpty()) << frame->objectName().toStdString() << " " << p;
        const auto onLamp = std::find_if(number.begin(), number.end(), [&](QPoint q) { return lamp.contains(q); });
        EXPECT_EQ(onLamp, number.end())
            << frame->objectName().toStdString() << " " << p << ": number at " << onLamp->x() << "," << onLamp->y()
            << ", lamp " << lamp.x() << "," << lamp.y() << " " << lamp.width() << "x" << lamp.height();
      }
    }
  }
}

TEST_F(IoPanelUi, FailedReadWarnsAndStopReleasesLater) {
  Simulate();
  ASSERT_TRUE(sim.Fault("silent cmd=50"));
  const int before = boxes_.boxes.size();
  panel->Timer1_Timer(true);
  EXPECT_FALSE(ed_->monitor.blnSimHmiRunning);
  EXPECT_FALSE(cycle->isActive());
  EXPECT_TRUE(Button("cmdSim")->isEnabled());
  ASSERT_GT(boxes_.boxes.size(), before);
  EXPECT_EQ(boxes_.boxes.last().text, GetResText(kTextForcesLeft));
  EXPECT_TRUE(Button("cmdDisconnect")->isEnabled());
  EXPECT_EQ(sim.Peek(2304, 1), QByteArray("\xFF", 1));
  // The link is back: Stop releases the panel's forces.
  ASSERT_TRUE(sim.ClearFaults());
  QTest::mouseClick(Button("cmdDisconnect"), Qt::LeftButton);
  EXPECT_EQ(sim.Peek(2304, 1), QByteArray("\0", 1));
  EXPECT_FALSE(Button("cmdDisconnect")->isEnabled());
}

// Notes whether Stop can be clicked while the message after a failed read
// is on the screen; every box then goes on to the fixture's script.
class StopWhileShown : public msgbox::Sink {
 public:
  explicit StopWhileShown(QPushButton* stop) : stop_(stop), previous_(msgbox::SetSink(this)) {}
  ~StopWhileShown() override { msgbox::SetSink(previous_); }
  int Show(const msgbox::Request& r) override {
    if (r.text == GetResText(kTextForcesLeft)) enabled.push_back(stop_->isEnabled());
    return previous_ ? previous_->Show(r) : msgbox::OK;
  }
  std::vector<bool> enabled;

 private:
  QPushButton* stop_;
  msgbox::Sink* previous_;
};

TEST_F(IoPanelUi, TheMessageAfterAFailedReadShowsStopClickable) {
  Simulate();
  ASSERT_TRUE(sim.Fault("silent cmd=50"));
  StopWhileShown watch(Button("cmdDisconnect"));
  panel->Timer1_Timer(true);
  ASSERT_EQ(watch.enabled.size(), 1u);
  EXPECT_TRUE(watch.enabled[0]) << "the message says to click Stop";
}

TEST_F(IoPanelUi, CloseQuestions) {
  panel->Item(QStringLiteral("mnuHmiInput16"))->trigger();
  Simulate();
  // Setup changed: Cancel keeps the window.
  boxes_.Answers({msgbox::Cancel});
  panel->close();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(boxes_.boxes.last().text, GetResText(kTextSetupChangedSave));
  // No, then Cancel at the exit question: it keeps running.
  boxes_.Answers({msgbox::No, msgbox::Cancel});
  panel->close();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(boxes_.boxes.last().text, GetResText(kTextSureExit));
  EXPECT_TRUE(ed_->monitor.blnSimHmiRunning);
  // OK clears the panel's force bytes and closes it; the tables stay.
  boxes_.Answers({msgbox::OK});
  ASSERT_TRUE(sim.ResetLog());
  panel->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(panel.isNull());
  EXPECT_EQ(ForceCodes(), (QStringList{QStringLiteral("600900020000"), QStringLiteral("6009400100")}));
  EXPECT_FALSE(ed_->project.blnSimpHmiLoaded);
  EXPECT_FALSE(ed_->monitor.blnSimHmiRunning);
  EXPECT_EQ(ed_->project.hmi.intHmiInputCount, 16);
}

// The panel's place as it closes is the program's own keeping: when the
// settings file cannot keep it, said once a run. The default input chosen
// in its menu is taken and said at each choice, over the panel.
TEST_F(IoPanelUi, SettingsThatCannotBeSavedAreSaid) {
  boxes_.boxes.clear();
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  const QString said = GetResText(kTextSettingsNotSaved) + unwritable.Reason();
  const auto texts = [this] {
    QStringList t;
    for (const auto& b : boxes_.boxes) t << b.text;
    return t;
  };
  panel->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(panel.isNull());
  EXPECT_EQ(texts(), QStringList{said});
  OpenPanel();
  for (const auto& [item, mode] : {std::pair{"mnuDefaultInputPB", PushB}, std::pair{"mnuDefaultInputLA", LatchA}}) {
    SCOPED_TRACE(item);
    boxes_.boxes.clear();
    panel->Item(QString::fromLatin1(item))->trigger();
    EXPECT_EQ(ed_->project.hmi.lngHmiInputMode[0], mode);
    EXPECT_TRUE(panel->Item(QString::fromLatin1(item))->isChecked());
    ASSERT_EQ(texts(), QStringList{said});
    EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(boxes_.boxes[0].owner, panel.data());
  }
  // Its place again: said already this run.
  boxes_.boxes.clear();
  boxes_.Answers({msgbox::No});
  panel->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(panel.isNull());
  EXPECT_FALSE(texts().contains(said));
  EXPECT_FALSE(unwritable.KeptText(ProgramTitle()).contains("SimpHMI"));
}

TEST_F(IoPanelUi, NewOrOpenedDocumentClosesThePanelFirst) {
  // File New, Open and Upload ask the monitor's windows role to unload the
  // panel before they go on.
  ASSERT_NE(ed_->roles.monitorWindows, nullptr);
  ed_->roles.monitorWindows->CloseIoPanel();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(panel.isNull());
  EXPECT_FALSE(ed_->project.blnSimpHmiLoaded);
}

TEST_F(IoPanelUi, LoadReadsThePanelFileBesideTheProject) {
  panel->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(panel.isNull());
  QTemporaryDir dir;
  ed_->doc.strProjectFile = dir.filePath(QStringLiteral("Line1.plc"));
  HmiTables t;
  t.intHmiInputCount = 24;
  t.intHmiOutputCount = 16;
  t.lngHmiInputMode[5] = PushA;
  QFile f(dir.filePath(QStringLiteral("Line1.IOB")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(IobFileBytes(t, true, QStringLiteral("1.0.0")));
  f.close();
  Click("mnuSimpHMI");
  panel = main_->findChild<frmSimpHMI*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ed_->project.hmi.intHmiInputCount, 24);
  EXPECT_EQ(ed_->project.hmi.intHmiOutputCount, 16);
  EXPECT_EQ(ed_->project.hmi.lngHmiInputMode[5], PushA);
  EXPECT_TRUE(In()->Points()[5].nicknameVisible);
  EXPECT_TRUE(Nickname()->isChecked());
  EXPECT_TRUE(panel->Item(QStringLiteral("mnuViewNickname"))->isChecked());
  EXPECT_EQ(In()->PlaceTwips(), QRect(120, 600, 8 * 900 + 240, 3 * 600 + 200 + 340));
  EXPECT_FALSE(CloseAsksToSave());
}

TEST_F(IoPanelUi, RunningPanelMarksItsBytesForTheMonitor) {
  Simulate();
  UpdateNeedToComm(*ed_);
  for (int b : {0, 1, 64, 65, 2304, 2305, 2368, 2369}) EXPECT_EQ(ed_->monitor.intNeedToComm[size_t(b)], -1) << b;
  QTest::mouseClick(Button("cmdDisconnect"), Qt::LeftButton);
}

}  // namespace
