// Dunmark's project commands, views and record dialogs offscreen, driven as
// a user drives them, against the simulated PLC on COM2 and ddeclient.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QStringList>
#include <QTreeWidget>
#include <memory>

#include "ddeprogram/ddetexts.h"
#include "ddeprogram/pellower.h"
#include "ddeprogram/recorddialogs.h"
#include "ddeprogram/tests/dunmark_fixture.h"
#include "ddeprogram/tests/shownpicture.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"
#include "tools/plcsim/fixture.h"

using namespace dunmark;
using dunmarktest::RunClient;
using dunmarktest::kD100;
using dunmarktest::ShownPicture;
using dunmarktest::WaitFor;

namespace {

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dunmarktest::App();
    ASSERT_TRUE(dir.isValid());
    qputenv("KELVO_DDE_DIR", dir.path().toUtf8());
    settings::DeleteSetting(QStringLiteral("Dunmark"), QStringLiteral("DDE"));
    plcsim::Fixture::Options o;
    o.station = QStringLiteral("01");
    ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
    // Only COM2 leads somewhere: the simulated PLC.
    for (int n = 1; n <= serial::kMaxComPort; ++n)
      serial::SetPortPath(n, n == 2 ? sim.PtyPath() : QStringLiteral("/nonexistent/tty%1").arg(n));
    window = std::make_unique<Pellower>(m, dunmarktest::BinDir());
    window->show();
  }
  void TearDown() override {
    if (window && !window->Ended()) {
      boxes.Answers({msgbox::Cancel, msgbox::Cancel});
      window->mnuShellExit_Click();
    }
    window.reset();
  }
  Pellower& w() { return *window; }
  // Opens the plant project through File > Open (written first unless the
  // file is to be read as it stands).
  void OpenPlant(bool write = true) {
    const QString path = dir.filePath(QStringLiteral("plant.DDE"));
    if (write) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(DdeWriteProject(dunmarktest::PlantProject(2)));
    }
    files.openAnswers = {path};
    w().mnuFileOpen->trigger();
    ASSERT_EQ(m.intCurProject, 1);
    ASSERT_EQ(m.CurProject()->strName, u"Plant");
  }
  void Click(const char* key) { w().NodeClick(w().Node(QString::fromLatin1(key))); }
  typDdeChannel& Channel(int c) { return m.CurProject()->udtChannels[c]; }
  typDdeStation& Station(int s) { return Channel(1).udtStations[s]; }
  // Answers the next modal dialog with the given steps once it shows; a
  // dialog of another kind, or one the steps leave open, is a fault and is
  // closed so that the case goes on.
  template <typename Dialog>
  void OnDialog(std::function<void(Dialog&)> steps) {
    QTimer::singleShot(0, [steps] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* d = qobject_cast<Dialog*>(modal);
      if (!d) {
        ADD_FAILURE() << "not the expected dialog";
        if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
        return;
      }
      steps(*d);
      if (d->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        d->reject();
      }
    });
  }
  QStringList Boxes() {
    QStringList out;
    for (const auto& b : boxes.boxes) out.append(b.text);
    return out;
  }

  QTemporaryDir dir;
  msgbox::ScriptedSink boxes;
  dialogs::ScriptedProvider files;
  plcsim::Fixture sim;
  Module1 m;
  std::unique_ptr<Pellower> window;
};

}  // namespace

TEST_F(DialogsTest, NodeKeysInHexadecimal) {
  m.udtProjects.Resize(1);
  m.intCurProject = 1;
  typDdeProject& p = *m.CurProject();
  p.strName = QStringLiteral("P");
  p.udtChannels.Resize(11);
  for (int c = 1; c <= 11; ++c) p.udtChannels[c].strName = QStringLiteral("C%1").arg(c);
  p.udtChannels[2].udtStations.Resize(16);
  for (int s = 1; s <= 16; ++s) p.udtChannels[2].udtStations[s].strName = QStringLiteral("S%1").arg(s);
  p.udtChannels[5].strName.clear();  // deleted: no node, the others keep their keys
  w().BuildTree();
  const struct {
    const char* key;
    const char* text;
  } nodes[] = {{"K1", "P"},      {"K1_1", "C1"},    {"K1_9", "C9"},       {"K1_A", "C10"},
               {"K1_B", "C11"},  {"K1_2_1", "S1"},  {"K1_2_10", "S16"},   {"K1_2_F", "S15"}};
  for (const auto& n : nodes) {
    ASSERT_NE(w().Node(QString::fromLatin1(n.key)), nullptr) << n.key;
    EXPECT_EQ(w().Node(QString::fromLatin1(n.key))->text(0), QString::fromLatin1(n.text));
  }
  EXPECT_EQ(w().Node(QStringLiteral("K1_5")), nullptr);
  EXPECT_EQ(p.udtChannels[2].udtStations[16].strKey, u"K1_2_10");
}

TEST_F(DialogsTest, ConfigMenuMatrix) {
  OpenPlant();
  Pellower& v = w();
  // Columns: level, channel, station, item chosen.
  const struct {
    int level, channel, station, item;
    QList<QAction*> enabled;
  } cases[] = {
      {1, 0, 0, 0, {v.mnuProjectEdit, v.mnuChannelAdd, v.Buttons[4]}},
      {1, 1, 0, 0, {v.mnuChannelAdd, v.Buttons[4], v.mnuChannelEdit, v.mnuChannelDel}},
      {2, 1, 0, 0, {v.mnuChannelAdd, v.Buttons[4], v.mnuChannelEdit, v.mnuChannelDel, v.mnuStationAdd, v.Buttons[5]}},
      {2, 1, 1, 0, {v.mnuStationAdd, v.Buttons[5], v.mnuStationEdit, v.mnuStationDel}},
      {3, 1, 1, 0, {v.mnuStationAdd, v.Buttons[5], v.mnuStationEdit, v.mnuStationDel, v.mnuConnect,
                    v.mnuDisconnect, v.Buttons[9], v.Buttons[10], v.mnuItemAdd, v.Buttons[6]}},
      {3, 1, 1, 1, {v.mnuConnect, v.mnuDisconnect, v.Buttons[9], v.Buttons[10], v.mnuItemAdd, v.Buttons[6],
                    v.mnuItemEdit, v.mnuItemDel}},
      {4, 1, 1, 1, {v.mnuItemAdd, v.Buttons[6], v.mnuItemEdit, v.mnuItemDel}},
      {0, 0, 0, 0, {}},
  };
  const QList<QAction*> managed = {v.mnuProjectEdit, v.mnuChannelAdd, v.mnuChannelEdit, v.mnuChannelDel,
                                   v.mnuStationAdd,  v.mnuStationEdit, v.mnuStationDel, v.mnuItemAdd,
                                   v.mnuItemEdit,    v.mnuItemDel,     v.mnuConnect,    v.mnuDisconnect,
                                   v.Buttons[4],     v.Buttons[5],     v.Buttons[6],    v.Buttons[9],
                                   v.Buttons[10]};
  for (const auto& c : cases) {
    m.intNodeLevel = static_cast<int16_t>(c.level);
    m.intCurChannel = static_cast<int16_t>(c.channel);
    m.intCurStation = static_cast<int16_t>(c.station);
    m.intCurItem = static_cast<int16_t>(c.item);
    v.ConfigMenu();
    for (QAction* a : managed)
      EXPECT_EQ(a->isEnabled(), c.enabled.contains(a))
          << "level " << c.level << " " << c.channel << c.station << c.item << " " << a->text().toStdString()
          << a->toolTip().toStdString();
    // The File menu and buttons 1, 2 and 7 keep their state.
    EXPECT_TRUE(v.mnuFileSave->isEnabled());
    EXPECT_TRUE(v.Buttons[7]->isEnabled());
  }
}

TEST_F(DialogsTest, TreeAndGridClicksChooseTheRecords) {
  OpenPlant();
  Click("K1_1");
  EXPECT_EQ(m.intNodeLevel, 2);
  EXPECT_EQ(w().textTopic->text(), u"L");
  ASSERT_EQ(w().MSFlexGrid1->rowCount(), 2);
  EXPECT_EQ(w().MSFlexGrid1->item(1, 0)->text(), u"S2");
  w().GridClick(1);
  EXPECT_EQ(m.intCurStation, 2);
  Click("K1_1_1");
  EXPECT_EQ(m.intNodeLevel, 3);
  EXPECT_EQ(w().textTopic->text(), u"L.S1");
  w().GridClick(2);
  EXPECT_EQ(m.intNodeLevel, 4);
  EXPECT_EQ(m.intCurItem, 3);  // M5
  // Delete in the item list deletes the chosen item; with Shift nothing.
  QTest::keyClick(w().MSFlexGrid1, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(w().MSFlexGrid1->rowCount(), 3);
  QTest::keyClick(w().MSFlexGrid1, Qt::Key_Delete);
  EXPECT_EQ(w().MSFlexGrid1->rowCount(), 2);
  EXPECT_TRUE(Station(1).udtItems[3].strName.isEmpty());
  EXPECT_TRUE(m.CurProject()->blnChanged);
  Click("K1");
  EXPECT_EQ(m.intNodeLevel, 1);
  EXPECT_TRUE(w().textTopic->text().isEmpty());
  EXPECT_EQ(w().MSFlexGrid1->item(0, 1)->text(), u"COM 2");
}

TEST_F(DialogsTest, ConnectThroughTheToolbarAndTheValueRefresh) {
  OpenPlant();
  ASSERT_TRUE(sim.Poke(kD100, QByteArray("\x00\x0C", 2)));
  Click("K1_1_1");
  w().Buttons[9]->trigger();
  EXPECT_EQ(Station(1).intConnected, 1);
  // Shown connected once its values are read (the status timer may look
  // while the connect still reads them, and show it offline till then).
  EXPECT_TRUE(WaitFor([&] { return ShownPicture(w(), QStringLiteral("K1_1_1")) == u"Connect"; }));
  ASSERT_TRUE(WaitFor([&] { return w().MSFlexGrid1->item(0, 3)->text() == u"12"; }));
  ASSERT_TRUE(sim.Poke(kD100, QByteArray("\x00\x0D", 2)));
  ASSERT_TRUE(WaitFor([&] { return w().MSFlexGrid1->item(0, 3)->text() == u"13"; }));
  w().Buttons[10]->trigger();
  EXPECT_EQ(Station(1).intConnected, 0);
  EXPECT_EQ(ShownPicture(w(), QStringLiteral("K1_1_1")), u"Disconnect");
}

TEST_F(DialogsTest, ProjectDialogNamesANewProjectFile) {
  files.openAnswers = {dir.filePath(QStringLiteral("new.DDE"))};
  OnDialog<ProjectDialog>([](ProjectDialog& d) {
    EXPECT_EQ(d.textName->text(), u"Project");
    EXPECT_EQ(d.windowTitle(), u"Project");
    d.textName->clear();
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);  // "Name is null!"
    d.textName->setText(QStringLiteral("Line"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  w().mnuFileOpen->trigger();
  EXPECT_EQ(Boxes(), QStringList{"Name is null!"});
  EXPECT_EQ(m.CurProject()->strName, u"Line");
  ASSERT_NE(w().Node(QStringLiteral("K1")), nullptr);
  EXPECT_TRUE(w().mnuProjectEdit->isEnabled());
  EXPECT_TRUE(w().mnuChannelAdd->isEnabled());
  EXPECT_EQ(w().windowTitle(), QStringLiteral("Kelvo DDE Server [%1]").arg(dir.filePath(QStringLiteral("new.DDE"))));
  // The open command clears the changed mark the dialog set.
  EXPECT_FALSE(m.CurProject()->blnChanged);
}

// Each record dialog opens with the focus on its name: what the user types
// first is the name (a name offered is replaced), Tab goes down the fields
// to OK and Cancel and back to the name, and Enter takes what was typed.
TEST_F(DialogsTest, TheRecordDialogsTakeTheFirstKeysInTheName) {
  // Types into the focus, then walks the tab order once round.
  const auto typeAndTab = [](RecordDialog& d, QLineEdit* name, const char* text, int fields) {
    EXPECT_EQ(d.focusWidget(), name);
    QTest::keyClicks(d.focusWidget(), QString::fromLatin1(text));
    EXPECT_EQ(name->text(), QString::fromLatin1(text));
    QList<QWidget*> seen;
    for (int i = 0; i < fields + 2; ++i) {
      seen << d.focusWidget();
      QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(d.focusWidget(), name);
    return seen;
  };
  const auto enter = [](RecordDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Return); };
  // A new project: File > Open with a new name.
  files.openAnswers = {dir.filePath(QStringLiteral("typed.DDE"))};
  OnDialog<ProjectDialog>([&](ProjectDialog& d) {
    EXPECT_EQ(typeAndTab(d, d.textName, "Line", 2), (QList<QWidget*>{d.textName, d.textDesc, d.cmdOK, d.cmdCancel}));
    enter(d);
  });
  w().mnuFileOpen->trigger();
  EXPECT_EQ(m.CurProject()->strName, u"Line");

  OpenPlant();
  Click("K1");
  OnDialog<ChannelDialog>([&](ChannelDialog& d) {
    EXPECT_EQ(typeAndTab(d, d.textName, "N", 4),
              (QList<QWidget*>{d.textName, d.cbConnect, d.cbBaudRate, d.textDesc, d.cmdOK, d.cmdCancel}));
    QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
  });
  w().mnuChannelAdd->trigger();

  Click("K1_1");
  OnDialog<StationDialog>([&](StationDialog& d) {
    EXPECT_EQ(typeAndTab(d, d.textName, "S9", 3),
              (QList<QWidget*>{d.textName, d.textStationNumber, d.textDesc, d.cmdOK, d.cmdCancel}));
    d.textStationNumber->setText(QStringLiteral("9"));
    enter(d);
  });
  w().mnuStationAdd->trigger();
  EXPECT_TRUE(boxes.boxes.isEmpty()) << Boxes().join('|').toStdString();
  ASSERT_EQ(Channel(1).udtStations.Count(), 3);
  EXPECT_EQ(Station(3).strName, u"S9");
  EXPECT_EQ(Station(3).intStationNum, 9);

  Click("K1_1_1");
  OnDialog<ItemDialog>([&](ItemDialog& d) {
    // The value box is off while the station is not connected.
    EXPECT_EQ(typeAndTab(d, d.textName, "D200", 2), (QList<QWidget*>{d.textName, d.Combo1, d.cmdOK, d.cmdCancel}));
    enter(d);
  });
  w().mnuItemAdd->trigger();
  EXPECT_TRUE(boxes.boxes.isEmpty()) << Boxes().join('|').toStdString();
  ASSERT_EQ(Station(1).udtItems.Count(), 4);
  EXPECT_EQ(Station(1).udtItems[4].strName, u"D200");
}

TEST_F(DialogsTest, ChannelDialogAddsEditsAndRefuses) {
  OpenPlant();
  Click("K1");
  // COM2 is taken by channel L; no other port opens here.
  OnDialog<ChannelDialog>([](ChannelDialog& d) {
    EXPECT_EQ(d.cbConnect->count(), 1);
    EXPECT_EQ(d.cbConnect->currentText(), u"COM 2");
    EXPECT_EQ(d.cbBaudRate->currentText(), u"19200");
    EXPECT_EQ(d.textName->text(), u"Channel");
    d.textName->setText(QStringLiteral("L"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);  // "Name is used!"
    d.textName->setText(QStringLiteral("N"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);  // "Com Port is used!"
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
  });
  m.intCurChannel = 1;
  w().mnuChannelAdd->trigger();
  EXPECT_EQ(Boxes(), (QStringList{"Name is used!", "Com Port is used!"}));
  EXPECT_EQ(m.intCurChannel, 1);  // Cancel restored it
  EXPECT_EQ(m.CurProject()->udtChannels.Count(), 1);

  // Editing L (chosen in the list) with RTU: 8 data bits, a new description.
  boxes.boxes.clear();
  w().GridClick(0);
  OnDialog<ChannelDialog>([](ChannelDialog& d) {
    EXPECT_EQ(d.textName->text(), u"L");
    d.obRtu->click();
    EXPECT_TRUE(d.obDataBit8->isChecked());
    EXPECT_FALSE(d.frameModbus->isVisible());
    d.textDesc->setPlainText(QStringLiteral("line one"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  w().mnuChannelEdit->trigger();
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_EQ(Channel(1).strDesc, u"line one");
  EXPECT_EQ(Channel(1).strMode, 'R');
  EXPECT_EQ(Channel(1).strDataBits, '8');
  EXPECT_TRUE(m.CurProject()->blnChanged);
  EXPECT_EQ(w().MSFlexGrid1->item(0, 3)->text(), u"line one");
}

TEST_F(DialogsTest, AChannelBeyondFifteenIsRefused) {
  OpenPlant();
  typDdeProject& p = *m.CurProject();
  p.udtChannels.Resize(15);
  for (int c = 2; c <= 15; ++c) dunmarktest::SetSerial(p.udtChannels[c], "X", "C0A7E1", 9600, QStringLiteral("COM %1").arg(c + 20));
  for (int c = 2; c <= 15; ++c) p.udtChannels[c].strName = QStringLiteral("C%1").arg(c);
  Click("K1");
  ChannelDialog d(w());
  d.textName->setText(QStringLiteral("Sixteen"));
  d.cbConnect->clear();  // no port offered: the connection text is empty
  m.intCurChannel = 0;
  d.cmdOK_Click();
  EXPECT_EQ(Boxes(), QStringList{MsgTooManyChannels()});
  EXPECT_EQ(p.udtChannels.Count(), 15);
  EXPECT_EQ(m.intCurChannel, 0);
}

TEST_F(DialogsTest, StationDialogValidatesAndTakesSlots) {
  OpenPlant();
  Click("K1_1");
  const struct {
    const char* name;
    const char* number;
    QString message;
  } refused[] = {
      {"", "1", "Name is null!"},
      {"S1", "7", "Name is used!"},
      {"S3", "1", "Station Number is used!"},
      {"S3", "40000", MsgStationNumberRange()},
      {"S3", "-32769", MsgStationNumberRange()},
      // No station handle carries these: refused here, not first at Connect.
      {"S3", "300", "Station Number must lie within 0 to 255!"},
      {"S3", "256", "Station Number must lie within 0 to 255!"},
      {"S3", "-1", "Station Number must lie within 0 to 255!"},
  };
  for (const auto& r : refused) {
    boxes.boxes.clear();
    m.intCurStation = 0;
    StationDialog d(w());
    d.textName->setText(QString::fromLatin1(r.name));
    d.textStationNumber->setText(QString::fromLatin1(r.number));
    d.cmdOK_Click();
    EXPECT_EQ(Boxes(), QStringList{r.message}) << r.name << " " << r.number;
    EXPECT_EQ(boxes.boxes.value(0).style, msgbox::Exclamation);
    EXPECT_EQ(Channel(1).udtStations.Count(), 2);
  }
  {
    // After the range message the number is ready to be typed again.
    m.intCurStation = 0;
    StationDialog d(w());
    d.show();
    d.textName->setText(QStringLiteral("S3"));
    d.textName->setFocus();
    d.textStationNumber->setText(QStringLiteral("300"));
    d.cmdOK_Click();
    EXPECT_EQ(d.focusWidget(), d.textStationNumber);
    EXPECT_EQ(d.textStationNumber->selectedText(), u"300");
    EXPECT_TRUE(d.isVisible());
  }
  // After Delete Station, S2's slot is free and the last: the new station
  // takes it and the list grows by one. 1.4 passes the test against the
  // number 1 of S1 and is stored as 1.
  w().GridClick(1);
  ASSERT_EQ(m.intCurStation, 2);
  w().mnuStationDel->trigger();
  EXPECT_EQ(w().Node(QStringLiteral("K1_1_2")), nullptr);
  EXPECT_FALSE(RunClient({"topics"}).contains("L.S2\n"));
  boxes.boxes.clear();
  m.intCurStation = 0;
  StationDialog add(w());
  add.textName->setText(QStringLiteral("S3"));
  add.textStationNumber->setText(QStringLiteral(" 1.4"));
  add.cmdOK_Click();
  EXPECT_TRUE(boxes.boxes.isEmpty()) << Boxes().join('|').toStdString();
  EXPECT_EQ(m.intCurStation, 2);
  EXPECT_EQ(Channel(1).udtStations.Count(), 3);
  EXPECT_EQ(Station(2).intStationNum, 1);
  EXPECT_EQ(Station(2).strKey, u"K1_1_2");
  EXPECT_EQ(w().Node(QStringLiteral("K1_1_2"))->text(0), u"S3");
  EXPECT_TRUE(RunClient({"topics"}).contains("L.S3\n"));
  // Names that differ in letter case only are different names.
  m.intCurStation = 0;
  StationDialog lower(w());
  lower.textName->setText(QStringLiteral("s1"));
  lower.textStationNumber->setText(QStringLiteral("5"));
  lower.cmdOK_Click();
  EXPECT_TRUE(boxes.boxes.isEmpty()) << Boxes().join('|').toStdString();
  EXPECT_EQ(m.intCurStation, 3);
  EXPECT_EQ(w().MSFlexGrid1->rowCount(), 3);  // the station list was shown again
}

TEST_F(DialogsTest, RenamingAStationMovesItsTopic) {
  OpenPlant();
  Station(2).intStationNum = 2;  // S1 keeps a number of its own
  Click("K1_1_1");
  OnDialog<StationDialog>([](StationDialog& d) {
    EXPECT_EQ(d.textName->text(), u"S1");
    d.textName->setText(QStringLiteral("S9"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  w().mnuStationEdit->trigger();
  const QByteArray topics = RunClient({"topics"});
  EXPECT_FALSE(topics.contains("L.S1\n")) << topics.toStdString();
  EXPECT_TRUE(topics.contains("L.S9\n")) << topics.toStdString();
  const QByteArray items = RunClient({"L.S9", "request", "TopicItemList"});
  for (const char* name : {"D100\t", "D101\t", "M5\t"}) EXPECT_TRUE(items.contains(name)) << items.toStdString();
  EXPECT_EQ(w().Node(QStringLiteral("K1_1_1"))->text(0), u"S9");
  EXPECT_TRUE(m.CurProject()->blnChanged);
}

TEST_F(DialogsTest, RenumberingAConnectedStationConnectsAgainAsTheConnectCommand) {
  OpenPlant();
  Station(2).intStationNum = 2;
  Click("K1_1_1");
  w().mnuConnect->trigger();
  ASSERT_EQ(Station(1).intConnected, 1);
  // Station 7 does not answer: the station ends disconnected.
  boxes.boxes.clear();
  StationDialog d(w());
  m.blnEditMode = true;
  d.textStationNumber->setText(QStringLiteral("7"));
  d.cmdOK_Click();
  m.blnEditMode = false;
  EXPECT_EQ(Station(1).intStationNum, 7);
  EXPECT_EQ(Station(1).intConnected, 0);
  EXPECT_EQ(Station(1).hStation, 0);
  EXPECT_EQ(ShownPicture(w(), QStringLiteral("K1_1_1")), u"Disconnect");
  EXPECT_FALSE(boxes.boxes.isEmpty());  // the PLC access object said why

  // Back to 1: connected, watched and read again.
  ASSERT_TRUE(sim.Poke(kD100, QByteArray("\x00\x21", 2)));
  m.blnEditMode = true;
  StationDialog back(w());
  back.textStationNumber->setText(QStringLiteral("1"));
  // Not connected any more: the number is only stored.
  back.cmdOK_Click();
  m.blnEditMode = false;
  EXPECT_EQ(Station(1).intConnected, 0);
  w().mnuConnect->trigger();
  EXPECT_EQ(Station(1).intConnected, 1);
  EXPECT_EQ(Station(1).udtItems[1].strValue, u"33");
}

TEST_F(DialogsTest, ItemValuesTypedAsText) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {{"H1F", 31},       {"h1f", 31},      {"0100H", 100}, {" 12 ", 12},     {"2.5", 2},
               {"3.5", 4},        {"&H10", 16},     {"abc", 0},     {"HFFFF", 65535}, {"HFFFFFFFF", -1},
               {"HZ", std::nullopt}, {"3000000000", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ReadItemValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST_F(DialogsTest, ItemDialogValidatesWritesAndReadsBack) {
  OpenPlant();
  Click("K1_1_1");
  w().mnuConnect->trigger();
  const struct {
    const char* name;
    int format;  // entry of the format list
    QString message;
  } refused[] = {
      {"", 0, "Name is null!"},
      {"d5", 2, "Component D is no bit value!"},
      {"d101", 0, "Name is used!"},
      {"Q5", 0, QString()},
      {"D99999", 0, QString()},
      {"X1000", 2, QString()},
  };
  for (const auto& r : refused) {
    boxes.boxes.clear();
    m.intCurItem = 0;
    ItemDialog d(w());
    d.textName->setText(QString::fromLatin1(r.name));
    d.Combo1->setCurrentIndex(r.format);
    d.cmdOK_Click();
    // A name of no device: one message, with the PLC access object's reason
    // where it gives one.
    if (r.message.isEmpty())
      EXPECT_EQ(boxes.boxes.size(), 1) << r.name;
    else
      EXPECT_EQ(Boxes(), QStringList{r.message}) << r.name;
    EXPECT_EQ(Station(1).udtItems.Count(), 3) << r.name;
  }
  // Nothing of the refused names reached the DDE library.
  const QByteArray items = RunClient({"L.S1", "request", "TopicItemList"});
  EXPECT_EQ(items.count('\t'), 4) << items.toStdString();  // D100, D101, M5, Formats, TopicItemList
  EXPECT_FALSE(items.contains("Q5"));

  // A new item d102 (stored upper-cased), watched at once.
  boxes.boxes.clear();
  ASSERT_TRUE(sim.Poke(kD100 + 4, QByteArray("\x00\x05", 2)));
  OnDialog<ItemDialog>([](ItemDialog& d) {
    EXPECT_FALSE(d.textValue->isEnabled());
    d.textName->setText(QStringLiteral("d102"));
    d.Combo1->setCurrentIndex(1);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  w().mnuItemAdd->trigger();
  EXPECT_TRUE(boxes.boxes.isEmpty()) << Boxes().join('|').toStdString();
  ASSERT_EQ(Station(1).udtItems.Count(), 4);  // no free slot: slot 4 at the end
  const typDdeItem& d102 = Station(1).udtItems[4];
  EXPECT_EQ(d102.strName, u"D102");
  EXPECT_EQ(d102.strFormat, 'H');
  EXPECT_EQ(d102.strPriority, '2');
  EXPECT_EQ(d102.strValue, u"5");
  EXPECT_EQ(d102.hItem, MakeItemKey(1, 1, 1, 4));
  ASSERT_TRUE(WaitFor([&] { return w().MSFlexGrid1->rowCount() == 4 && w().MSFlexGrid1->item(2, 3) &&
                                   w().MSFlexGrid1->item(2, 3)->text() == u"0005H"; }));

  // Editing D100: a value typed as H1F is written to the PLC.
  for (const auto& typed : {std::pair<const char*, QByteArray>{"H1F", QByteArray("\x00\x1F", 2)},
                            {"0100H", QByteArray("\x00\x64", 2)}}) {
    w().GridClick(0);
    ASSERT_EQ(m.intCurItem, 1);
    OnDialog<ItemDialog>([typed](ItemDialog& d) {
      EXPECT_TRUE(d.textValue->isEnabled());
      d.textValue->clear();
      QTest::keyClicks(d.textValue, QString::fromLatin1(typed.first));
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    w().mnuItemEdit->trigger();
    ASSERT_TRUE(WaitFor([&] { return sim.Peek(kD100, 2) == typed.second; })) << typed.first;
  }
  EXPECT_EQ(Station(1).udtItems[1].lngVal, 100);
}

TEST_F(DialogsTest, CloseAsksToSaveAndDeletionsRemoveTopics) {
  OpenPlant();
  Click("K1_1");
  w().mnuChannelDel->trigger();
  EXPECT_EQ(w().Node(QStringLiteral("K1_1")), nullptr);
  EXPECT_EQ(w().Node(QStringLiteral("K1_1_1")), nullptr);
  const QByteArray topics = RunClient({"topics"});
  EXPECT_FALSE(topics.contains("L.S1")) << topics.toStdString();
  EXPECT_TRUE(m.CurProject()->blnChanged);
  // Cancel closes without saving.
  boxes.Answer(msgbox::Cancel);
  w().mnuFileClose->trigger();
  EXPECT_EQ(Boxes(), QStringList{"File is changed. Do you save?"});
  EXPECT_EQ(m.intCurProject, 0);
  EXPECT_EQ(w().windowTitle(), u"Kelvo DDE Server");
  EXPECT_FALSE(w().mnuFileSave->isEnabled());
  EXPECT_EQ(w().TreeView1->topLevelItemCount(), 0);
  // The file still holds the channel.
  OpenPlant(false);
  EXPECT_EQ(m.CurProject()->udtChannels.Count(), 1);
  // OK saves to the file the dialog holds.
  Click("K1_1");
  w().mnuChannelDel->trigger();
  boxes.Answer(msgbox::OK);
  w().mnuFileClose->trigger();
  OpenPlant(false);
  EXPECT_EQ(m.CurProject()->udtChannels.Count(), 0);
}

TEST_F(DialogsTest, DoubleClicksStatusTextAndLockedSerialSettings) {
  OpenPlant();
  // The file was read: the status panel shows a blank, for 100 ticks.
  w().Timer1->stop();
  m.strStatusText = QStringLiteral("x");
  w().Timer1_Timer();
  EXPECT_EQ(w().StatusPanel1->text(), u"x");
  EXPECT_TRUE(m.strStatusText.isEmpty());
  EXPECT_EQ(w().intStatusTicks, 99);
  w().StatusPanel1->setText(QStringLiteral("kept"));
  for (int i = 0; i < 98; ++i) w().Timer1_Timer();
  EXPECT_EQ(w().StatusPanel1->text(), u"kept");
  w().Timer1_Timer();
  EXPECT_EQ(w().StatusPanel1->text(), u" ");

  // A double click on a station row opens the Station dialog in edit mode.
  Click("K1_1");
  bool editing = false;
  OnDialog<StationDialog>([&](StationDialog& d) {
    editing = m.blnEditMode && d.textName->text() == u"S2";
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
  });
  w().GridDblClick(1);
  EXPECT_TRUE(editing);
  EXPECT_FALSE(m.blnEditMode);
  EXPECT_EQ(m.intCurStation, 2);

  // With a station connected, the channel's port and baud rate are locked.
  Click("K1_1_1");
  w().mnuConnect->trigger();
  ASSERT_EQ(Station(1).intConnected, 1);
  Click("K1");
  w().GridClick(0);
  bool locked = false;
  OnDialog<ChannelDialog>([&](ChannelDialog& d) {
    locked = !d.cbConnect->isEnabled() && !d.cbBaudRate->isEnabled();
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  w().GridDblClick(0);
  EXPECT_TRUE(locked);
  EXPECT_EQ(Channel(1).strContent, u"COM 2");
  EXPECT_EQ(Channel(1).lngBaudRate, 9600);
}

TEST_F(DialogsTest, TheAutomaticOpenSwitchStoresFlagAndFile) {
  OpenPlant();
  EXPECT_TRUE(settings::GetSetting(QStringLiteral("Dunmark"), QStringLiteral("DDE"), QStringLiteral("FileName")).isEmpty());
  w().mnuAutoOpenFile->trigger();
  EXPECT_TRUE(w().mnuAutoOpenFile->isChecked());
  EXPECT_EQ(settings::GetSetting(QStringLiteral("Dunmark"), QStringLiteral("DDE"), QStringLiteral("AutoOpenFile")), u"True");
  EXPECT_EQ(settings::GetSetting(QStringLiteral("Dunmark"), QStringLiteral("DDE"), QStringLiteral("FileName")),
            dir.filePath(QStringLiteral("plant.DDE")));
  w().mnuAutoOpenFile->trigger();
  EXPECT_EQ(settings::GetSetting(QStringLiteral("Dunmark"), QStringLiteral("DDE"), QStringLiteral("AutoOpenFile")), u"False");
}
