// The main window's model code: the request ring, the status count on the
// injectable clock, the lights and mode texts, the port's focus switch, the
// deferred double click on a cell, the link summary, the settings
// conversions and readers, the window placement and sizing helpers, the
// recent-file list and menu, the toolbar faces and the menu and caption
// tables.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <memory>

#include "editor/comm/commstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/texttable.h"
#include "editor/core/tests/builtin_texts.h"
#include "editor/core/startup_state.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/toolstate.h"
#include "editor/files/backupstate.h"
#include "editor/files/projectstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/captions.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/menus.h"
#include "editor/files/recentfiles.h"
#include "editor/mainwindow/timers.h"
#include "editor/mainwindow/toolbar.h"
#include "editor/monitor/monitorstate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "platform/tests/unwritablesettings.h"
#include "editor/core/tests/qt_print.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Removes the whole settings file, so a read that follows falls back to the default passed with
// it.
void ClearStore() { QFile::remove(settings::FilePath(ProgramTitle())); }

// Plants a raw text straight in the settings file, past the writers of the model. That lets a test
// store values such as "x3" or "maybe" and see how the readers take them.
void Store(const char* section, const char* key, const QString& value) {
  settings::SaveSetting(ProgramTitle(), QString::fromLatin1(section), QString::fromLatin1(key), value);
}

QString Stored(const char* section, const char* key) {
  return settings::GetSetting(ProgramTitle(), QString::fromLatin1(section), QString::fromLatin1(key),
                              QStringLiteral("<none>"));
}

// --- Request ring ---------------------------------------------------------

TEST(RequestRing, FiveWaitOldestFirstAndTheSixthIsRefused) {
  // An empty ring answers with an empty string, which is also the name QueuedOperationOf maps to
  // None, so the caller needs no separate test for emptiness.
  CommRequestRing ring;
  EXPECT_EQ(ring.Dequeue(), QString());
  // "RunPLC" is there twice on purpose: equal names are separate requests and are not merged.
  const QStringList names = {"RunPLC", "StopPLC", "EnableAll", "DisableAll", "RunPLC"};
  for (const QString& n : names) EXPECT_TRUE(ring.Queue(n));
  // The sixth would make head meet tail: refused, nothing lost.
  EXPECT_FALSE(ring.Queue(QStringLiteral("StopPLC")));
  // Reading all five back after the refusal shows that the refused name has not overwritten the
  // oldest one.
  for (const QString& n : names) EXPECT_EQ(ring.Dequeue(), n);
  EXPECT_EQ(ring.Dequeue(), QString());
}

TEST(RequestRing, WrapsAroundItsSixSlots) {
  CommRequestRing ring;
  // The two counters number the requests across all rounds, so each name is unique and a lost,
  // repeated or reordered request shows up as a mismatch.
  int queued = 0, served = 0;
  // Twenty rounds of 1 to 5 requests come to 4 x 15 = 60, which is ten times round the six slots.
  for (int round = 0; round < 20; ++round) {
    const int burst = 1 + round % 5;  // 1..5 waiting at a time
    for (int i = 0; i < burst; ++i) ASSERT_TRUE(ring.Queue(QStringLiteral("R%1").arg(queued++)));
    // A burst of five fills the ring. These rounds begin after 10, 25, 40 and 55 requests, at
    // offsets 4, 1, 4 and 1 from the first slot, so the refusal is also checked when the waiting
    // requests span the end of the array.
    if (burst == 5) {
      EXPECT_FALSE(ring.Queue(QStringLiteral("extra")));
    }
    for (int i = 0; i < burst; ++i) ASSERT_EQ(ring.Dequeue(), QStringLiteral("R%1").arg(served++));
    ASSERT_EQ(ring.Dequeue(), QString());
    // The head has to remain an index into the slots after every round, so it wraps to 0 and does
    // not grow with the number of requests.
    ASSERT_GE(ring.intQueueHead, 0);
    ASSERT_LT(ring.intQueueHead, CommRequestRing::kSlots);
  }
  EXPECT_EQ(served, queued);
}

// Names are matched exactly and with case: "runplc" is not "RunPLC". A name that is not known
// gives Dropped, which is kept apart from None, the answer for an empty ring.
TEST(RequestRing, WhatEachQueuedNameRuns) {
  const struct {
    const char* name;
    QueuedOperation op;
  } cases[] = {
      {"", QueuedOperation::None},
      {"RunPLC", QueuedOperation::Run},
      {"StopPLC", QueuedOperation::Stop},
      {"EnableAll", QueuedOperation::EnableAll},
      {"DisableAll", QueuedOperation::DisableAll},
      {"CommMonitorPage", QueuedOperation::Dropped},
      {"runplc", QueuedOperation::Dropped},
  };
  for (const auto& c : cases) EXPECT_EQ(QueuedOperationOf(QString::fromLatin1(c.name)), c.op) << c.name;
}

// --- Status count ---------------------------------------------------------

TEST(StatusCountdown, ThreeSecondsOnTheClock) {
  // The time is passed in as milliseconds, so the test needs no waiting. A count that was not
  // started does not expire, even at time 0.
  StatusCountdown c;
  EXPECT_FALSE(c.Expired(0));
  // Started at 1000, the count is still running at 3900 and expires at 4000, the limit included.
  // Reporting it ends the count, so 4100 gives false.
  c.Start(1000);
  EXPECT_FALSE(c.Expired(1000 + 2900));
  EXPECT_TRUE(c.Expired(1000 + 3000));
  EXPECT_FALSE(c.Expired(1000 + 3100));  // once only
  // A second text restarts the count.
  c.Start(0);
  EXPECT_FALSE(c.Expired(2000));
  // The restart at 2000 moves the end from 3000 to 5000; without it the check at 4900 would
  // already be true.
  c.Start(2000);
  EXPECT_FALSE(c.Expired(4900));
  EXPECT_TRUE(c.Expired(5000));
}

// --- Lights and modes -----------------------------------------------------

TEST(HousekeepingDisplay, ModemLightPictures) {
  // The picture number is 1, plus 1 for the first flag, plus 2 for the second: (false, true) gives
  // 1 + 2 = 3.
  EXPECT_EQ(ModemLightPicture(false, false), 1);
  EXPECT_EQ(ModemLightPicture(true, false), 2);
  EXPECT_EQ(ModemLightPicture(false, true), 3);
  EXPECT_EQ(ModemLightPicture(true, true), 4);
}

TEST(HousekeepingDisplay, ModeTextsNameTheModeTheCommandSwitchesTo) {
  // The text language is shared by the whole program and not held in an object, so a test that
  // compares texts sets it first instead of relying on what an earlier test left.
  SetTextLanguage(texts::Language::English);
  // The two texts point opposite ways: the panel names the mode in force, the caption the one the
  // command would change to.
  EXPECT_EQ(InsertModeDisplay(true).panel, QStringLiteral("Insert"));
  EXPECT_EQ(InsertModeDisplay(true).caption, QStringLiteral("Switch Edit Mode to--Overwrite"));
  EXPECT_EQ(InsertModeDisplay(false).panel, QStringLiteral("Overwrite"));
  EXPECT_EQ(InsertModeDisplay(false).caption, QStringLiteral("Switch Edit Mode to--Insert"));
  EXPECT_EQ(EntryModeDisplay(true).panel, QStringLiteral("Quick"));
  EXPECT_EQ(EntryModeDisplay(true).caption, QStringLiteral("Switch Entry Mode to--General(&N)"));
  EXPECT_EQ(EntryModeDisplay(false).panel, QStringLiteral("General"));
  EXPECT_EQ(EntryModeDisplay(false).caption, QStringLiteral("Switch Entry Mode to--Quick(&Q)"));
}

// --- Focus switch ---------------------------------------------------------

TEST(PortFocus, ClosesWhenTheFocusGoesAndOpensWhenItReturns) {
  // The last argument is the window that has the focus, with 0 for none of this program's. The
  // state remembers the previous value and whether the port was given up, and the step compares
  // against both.
  PortFocusState s;
  // The focus arrives here, yet nothing is opened: OpenPort needs an earlier ClosePort, which
  // blnLostFocus records.
  EXPECT_EQ(PortFocusStep(s, false, 1), FocusAction::None);  // first tick with focus
  EXPECT_EQ(s.lngLastFocus, 1);
  EXPECT_EQ(PortFocusStep(s, false, 0), FocusAction::ClosePort);
  EXPECT_TRUE(s.blnLostFocus);
  EXPECT_EQ(PortFocusStep(s, false, 0), FocusAction::None);  // no change
  EXPECT_EQ(PortFocusStep(s, false, 1), FocusAction::OpenPort);
  EXPECT_FALSE(s.blnLostFocus);
  // Going from 1 to 2 changes the window but both are nonzero, so the program still has the focus
  // and the port is left alone.
  EXPECT_EQ(PortFocusStep(s, false, 2), FocusAction::None);  // another window of the program
}

// While the switch stands still the previous focus must not be updated. Here it stays 1 although
// the focus is 0, so the loss can still be noticed as a change once the standstill is over.
TEST(PortFocus, StandsStillWithoutRecordingTheFocus) {
  PortFocusState s;
  s.lngLastFocus = 1;
  EXPECT_EQ(PortFocusStep(s, true, 0), FocusAction::None);
  EXPECT_EQ(s.lngLastFocus, 1);
  EXPECT_FALSE(s.blnLostFocus);
  // Focus that returns to a program that never lost its port opens nothing.
  PortFocusState t;
  // The focus goes from 0 to 1 with blnLostFocus unset, so the change of focus alone is not enough
  // to open the port.
  t.lngLastFocus = 0;
  EXPECT_EQ(PortFocusStep(t, false, 1), FocusAction::None);
}

// Two separate questions are checked: whether the focus switch pauses altogether, and whether the
// port may be closed. A new Editor answers no to the first and yes to the second.
TEST(PortFocus, FlagsThatKeepThePort) {
  auto ed = std::make_unique<Editor>();
  EXPECT_FALSE(FocusSwitchStandsStill(*ed));
  EXPECT_TRUE(MayCloseComPort(*ed));
  // Each entry sets one condition on a fresh Editor, so every one of them must be enough by
  // itself. A new condition that should pause the switch belongs in this list too.
  const std::vector<std::function<void(Editor&)>> standStill = {
      [](Editor& e) { e.main.blnSysPgmProducing = true; }, [](Editor& e) { e.pkg.blnPackageOpen = true; },
      [](Editor& e) { e.monitorRun.blnMonitorPageRun = true; }, [](Editor& e) { e.link.blnCommWorking = true; },
      [](Editor& e) { e.main.blnPlcInfoOpen = true; },       [](Editor& e) { e.tools.intChartsSampling = 1; },
      [](Editor& e) { e.tools.blnHmiSimulating = true; }};
  for (const auto& set : standStill) {
    auto e = std::make_unique<Editor>();
    set(*e);
    EXPECT_TRUE(FocusSwitchStandsStill(*e));
  }
  // This list overlaps the one above only in blnCommWorking. The modem and the running monitor are
  // checked here as reasons to keep the port open, not as reasons to pause the switch.
  const std::vector<std::function<void(Editor&)>> keep = {[](Editor& e) { e.link.blnCommWorking = true; },
                                                          [](Editor& e) { e.link.blnModem = true; },
                                                          [](Editor& e) { e.monitorRun.blnMonitorRunning = true; }};
  for (const auto& set : keep) {
    auto e = std::make_unique<Editor>();
    set(*e);
    EXPECT_FALSE(MayCloseComPort(*e));
  }
}

// --- Deferred double click -------------------------------------------------

TEST(DeferredDoubleClick, DispatchTable) {
  using K = DeferredKind;
  // Most codes are the characters themselves, held as int16_t so that 134 fits beside them. A code
  // with no dialog, such as 0, ends in RedrawOnly.
  const struct {
    int16_t code;
    K kind;
  } cases[] = {
      {'A', K::ContactDialog}, {'B', K::ContactDialog},        {'P', K::ContactDialog},
      {'F', K::ContactDialog}, {'S', K::ContactDialog},        {134, K::CompareContactDialog},
      {'O', K::RedrawOnly},    {0, K::RedrawOnly},
  };
  for (const auto& c : cases) EXPECT_EQ(DeferredDoubleClickAction(c.code), c.kind) << c.code;
}

// --- Link summary ---------------------------------------------------------

TEST(LinkSummary, PortBaudAndStationInDecimal) {
  SetTextLanguage(texts::Language::English);
  auto ed = std::make_unique<Editor>();
  ed->link.intCommPort = 3;
  ed->link.strBaudRate = QStringLiteral("19200");
  // The station number is kept as hexadecimal text and shown in decimal without leading zeros:
  // "0A" becomes 10 and "00" becomes 0.
  ed->link.strStNo = QStringLiteral("0A");
  const QString s = LinkSummaryText(*ed);
  EXPECT_EQ(s, QStringLiteral("Using COM port:3.  Baud Rate : 19200.  Station Number: 10"));
  ed->link.strStNo = QStringLiteral("00");
  EXPECT_TRUE(LinkSummaryText(*ed).endsWith(QStringLiteral("Station Number: 0")));
  // The state is appended to a summary that is already built: 1 gives the running text and 2 the
  // stopped one.
  EXPECT_EQ(LinkSummaryWithState(QStringLiteral("S"), 1), QStringLiteral("S.  PLC is running now."));
  EXPECT_EQ(LinkSummaryWithState(QStringLiteral("S"), 2), QStringLiteral("S.  PLC is stop now."));
}

// --- Refit ----------------------------------------------------------------

TEST(Refit, CursorKeptInTheRowsShown) {
  // The flag chooses which of the two positions is corrected; the other is left as it was. Cells
  // are counted ten to a row, so 305 lies in row 30. With 18 rows the last is row 17, and the
  // cursor goes to its first cell, 17 x 10 = 170.
  int16_t cell = 305, ocf = 30;
  KeepCursorInRows(true, cell, ocf, 18);
  EXPECT_EQ(cell, 170);
  EXPECT_EQ(ocf, 30);
  KeepCursorInRows(false, cell, ocf, 18);
  // This position is a plain row number, so 30 is cut to the last row, 18 - 1 = 17.
  EXPECT_EQ(ocf, 17);
  // Cell 179 is the last cell of row 17 and still in view, so it keeps its column.
  cell = 179;
  KeepCursorInRows(true, cell, ocf, 18);
  EXPECT_EQ(cell, 179);
}

// --- Conversions ----------------------------------------------------------

TEST(StoredTexts, Conversions) {
  // The converters return an optional value and describe a failure in e. A caller has to look at
  // the returned value first, since e says something only about a failure.
  ConvError e;
  // A flag is -1 for on and 0 for off. The words are read in either case, and a nonzero number
  // such as 5 is brought to -1.
  EXPECT_EQ(TextToFlag(QStringLiteral("True"), e), int16_t(-1));
  EXPECT_EQ(TextToFlag(QStringLiteral("false"), e), int16_t(0));
  EXPECT_EQ(TextToFlag(QStringLiteral("0"), e), int16_t(0));
  EXPECT_EQ(TextToFlag(QStringLiteral("-1"), e), int16_t(-1));
  EXPECT_EQ(TextToFlag(QStringLiteral("5"), e), int16_t(-1));
  EXPECT_FALSE(TextToFlag(QStringLiteral("yes"), e).has_value());
  EXPECT_EQ(e.number, 13);
  EXPECT_EQ(e.description, QStringLiteral("Type mismatch"));

  // Blanks around the number are ignored, &H introduces hexadecimal, and a fraction is accepted:
  // 2.5 gives 2.
  EXPECT_EQ(TextToInteger(QStringLiteral(" 12 "), e), int16_t(12));
  EXPECT_EQ(TextToInteger(QStringLiteral("&H10"), e), int16_t(16));
  EXPECT_EQ(TextToInteger(QStringLiteral("2.5"), e), int16_t(2));
  EXPECT_EQ(TextToInteger(QStringLiteral("-32768"), e), int16_t(-32768));
  // The error is reset before each failing call, so the number checked afterwards cannot be left
  // over from an earlier one.
  e = {};
  EXPECT_FALSE(TextToInteger(QStringLiteral("12abc"), e).has_value());
  EXPECT_EQ(e.number, 13);
  e = {};
  // 40000 is a proper number but lies above 32767, the largest int16_t, so the error is 6 and not
  // 13. The same text converts with TextToLong below.
  EXPECT_FALSE(TextToInteger(QStringLiteral("40000"), e).has_value());
  EXPECT_EQ(e.number, 6);
  EXPECT_EQ(e.description, QStringLiteral("Overflow"));
  EXPECT_EQ(TextToLong(QStringLiteral("40000"), e), 40000);
  EXPECT_FLOAT_EQ(*TextToSingle(QStringLiteral("1234.5"), e), 1234.5f);
  // An empty text is not read as zero; it yields no value.
  EXPECT_FALSE(TextToSingle(QString(), e).has_value());

  // FlagText writes the words TextToFlag reads, so a flag survives being stored and read back.
  EXPECT_EQ(FlagText(-1), QStringLiteral("True"));
  EXPECT_EQ(FlagText(0), QStringLiteral("False"));
  // Twips are written as whole numbers with no decimal point, and the sign is kept.
  EXPECT_EQ(TwipsText(12000.0f), QStringLiteral("12000"));
  EXPECT_EQ(TwipsText(-300.0f), QStringLiteral("-300"));
}

// --- Settings readers ------------------------------------------------------

class MainSettings : public ::testing::Test {
 protected:
  // Each test starts from an empty settings file and a new Editor, so a value it finds was either
  // stored by the test or is a default.
  void SetUp() override {
    ClearStore();
    SetTextLanguage(texts::Language::English);
    ed_ = std::make_unique<Editor>();
  }
  void TearDown() override { ClearStore(); }
  std::unique_ptr<Editor> ed_;
  // Collects the message boxes raised during a test. Tests check it both ways: a bad value must
  // report, and good or missing values must stay silent.
  msgbox::ScriptedSink boxes_;
};

// Only the upper end is corrected: 7 and 9 become 1, while 0 and -1 pass through unchanged. A
// missing value also gives 1, which here is the default.
TEST_F(MainSettings, ConnectTypeAboveSixBecomesOneOthersStay) {
  const struct {
    const char* stored;
    int16_t type;
  } cases[] = {{nullptr, 1}, {"9", 1}, {"7", 1}, {"6", 6}, {"2", 2}, {"0", 0}, {"-1", -1}};
  for (const auto& c : cases) {
    ClearStore();
    if (c.stored) Store("TCPIP", "ConnectType", QString::fromLatin1(c.stored));
    // 99 is none of the expected results, so a reader that left the field untouched would fail
    // every case.
    ed_->link.intConnectType = 99;
    ReadLinkSettings(*ed_);
    EXPECT_EQ(ed_->link.intConnectType, c.type) << (c.stored ? c.stored : "missing");
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(MainSettings, LinkDefaultsAndAValueThatDoesNotConvert) {
  ReadLinkSettings(*ed_);
  EXPECT_EQ(ed_->link.intCommPort, 0);
  EXPECT_EQ(ed_->link.strRemoteHost, QString());
  EXPECT_EQ(ed_->link.intRemotePort, 1000);
  EXPECT_EQ(ed_->link.intLocalPort, 1000);

  // Three values that test the limits: "x3" is no number, 40000 is accepted for the remote port
  // although it is above 32767, and 70000 is too large for the local port.
  Store("Settings", "CommPort", QStringLiteral("x3"));
  Store("TCPIP", "RemotePort", QStringLiteral("40000"));
  Store("TCPIP", "LocalPort", QStringLiteral("70000"));
  Store("TCPIP", "RemoteHost", QStringLiteral("plc.local"));
  // These values are put in beforehand to show that a failed conversion leaves the field as it
  // was, and does not bring in the default.
  ed_->link.intCommPort = 4;
  ed_->link.intLocalPort = 1234;
  ReadLinkSettings(*ed_);
  EXPECT_EQ(ed_->link.intCommPort, 4);  // kept
  EXPECT_EQ(ed_->link.intRemotePort, 40000);
  EXPECT_EQ(ed_->link.intLocalPort, 1234);  // kept
  EXPECT_EQ(ed_->link.strRemoteHost, QStringLiteral("plc.local"));
  // One message for each failed value, in the order they are read. The first failure does not end
  // the reading, or the local port would not be reported and the host would not be set.
  ASSERT_EQ(boxes_.boxes.size(), 2);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("ERROR 13: Type mismatch"));
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(boxes_.boxes[1].text, QStringLiteral("ERROR 6: Overflow"));
}

TEST_F(MainSettings, LinkPanelTexts) {
  // Types 1, 0 and -1 show the serial port, with the bare "COM Port" when the port number is 0.
  // Types 2 to 6 ignore the port number, which is why 3 does not appear in their texts.
  EXPECT_EQ(LinkPanelText(1, 0), QStringLiteral("COM Port"));
  EXPECT_EQ(LinkPanelText(1, 3), QStringLiteral("COM 3"));
  EXPECT_EQ(LinkPanelText(0, 2), QStringLiteral("COM 2"));
  EXPECT_EQ(LinkPanelText(-1, 0), QStringLiteral("COM Port"));
  EXPECT_EQ(LinkPanelText(2, 3), QStringLiteral("TCP Client"));
  EXPECT_EQ(LinkPanelText(3, 3), QStringLiteral("TCP Server"));
  EXPECT_EQ(LinkPanelText(4, 3), QStringLiteral("UDP Client"));
  EXPECT_EQ(LinkPanelText(5, 3), QStringLiteral("UDP Server"));
  EXPECT_EQ(LinkPanelText(6, 3), QStringLiteral("Tethra"));
}

TEST_F(MainSettings, FirstRunViewDefaults) {
  // Both flags are switched on first, so finding them off shows that the readers write the default
  // instead of skipping a missing key.
  ed_->view.blnFlagComment = true;
  ed_->view.bln3D = true;
  ReadViewSettings(*ed_);
  ReadEditModes(*ed_);
  ReadLateSettings(*ed_);
  EXPECT_FALSE(ed_->view.blnFlagComment);
  EXPECT_FALSE(ed_->view.bln3D);
  EXPECT_FALSE(ed_->main.blnFlagCmtDL);
  // The default for this path is the text "0", not an empty string, so code that asks whether a
  // path is set cannot test for emptiness alone.
  EXPECT_EQ(ed_->project.strPathPlcSrc, QStringLiteral("0"));
  EXPECT_TRUE(ed_->view.blnInstMonVal);
  EXPECT_EQ(ed_->model.lngPlcType, 0);
  EXPECT_EQ(ed_->model.strModelFilePrefix, QString());  // SetPlcType not called
  // Index 0 is the insert mode, which starts on; index 1 is the quick entry mode, which starts
  // off.
  EXPECT_TRUE(ed_->view.blnEditModes[0]);
  EXPECT_FALSE(ed_->view.blnEditModes[1]);
  EXPECT_EQ(ed_->project.strActFile, QString());
  EXPECT_TRUE(ed_->view.blnViewBookMark);
  EXPECT_FALSE(ed_->main.blnRefreshFocus);
  EXPECT_FALSE(ed_->main.blnTidyNet);
  EXPECT_FALSE(ed_->project.blnUnUpload);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(MainSettings, StoredModelSwitchesTheEditor) {
  // A stored type is more than a number to copy: reading 24 also sets what depends on the model,
  // seen here in blnCompareContact.
  Store("Settings", "PlcType", QStringLiteral("24"));
  Store("Settings", "Flag_3D", QStringLiteral("True"));
  Store("Settings", "Flag_InstMonVal", QStringLiteral("0"));
  ReadViewSettings(*ed_);
  EXPECT_EQ(ed_->model.lngPlcType, 24);
  EXPECT_TRUE(ed_->model.blnCompareContact);
  EXPECT_TRUE(ed_->view.bln3D);
  EXPECT_FALSE(ed_->view.blnInstMonVal);
}

TEST_F(MainSettings, StoredUploadLockReadsLikeEveryFlag) {
  // In the cases that convert, the value before is the opposite of the one wanted, so the reader
  // has to write it. In the two "maybe" cases both are equal: the old value stays, whichever it
  // is, and one message appears.
  const struct {
    const char* stored;
    bool before;
    bool want;
    bool message;
  } cases[] = {{"True", false, true, false},  {"false", true, false, false}, {"-1", false, true, false},
               {"0", true, false, false},     {"7", false, true, false},     {"maybe", true, true, true},
               {"maybe", false, false, true}};
  for (const auto& c : cases) {
    // The sink keeps collecting over the whole test, so it is emptied for the count to belong to
    // this case.
    boxes_.boxes.clear();
    Store("Settings", "UnUpload", QString::fromLatin1(c.stored));
    ed_->project.blnUnUpload = c.before;
    ReadLateSettings(*ed_);
    EXPECT_EQ(ed_->project.blnUnUpload, c.want) << c.stored;
    if (c.message) {
      ASSERT_EQ(boxes_.boxes.size(), 1) << c.stored;
      EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("ERROR 13: Type mismatch"));
    } else {
      EXPECT_TRUE(boxes_.boxes.isEmpty()) << c.stored;
    }
  }
}

TEST_F(MainSettings, PlacementCorrections) {
  // Positions are in twips, 15 to a pixel, which makes the screen 15360 x 11520.
  const int screenW = 1024 * 15, screenH = 768 * 15;
  const struct {
    const char* left;
    const char* top;
    float wantLeft;
    float wantTop;
  } cases[] = {{"-300", "-1", 0, 0}, {"15361", "11521", 0, 0}, {"15360", "11520", 15360, 11520}, {"450", "300", 450, 300}};
  for (const auto& c : cases) {
    Store("Settings", "MainLeft", QString::fromLatin1(c.left));
    Store("Settings", "MainTop", QString::fromLatin1(c.top));
    ReadMainPlacement(*ed_, screenW, screenH);
    EXPECT_FLOAT_EQ(ed_->main.sngMainLeft, c.wantLeft) << c.left;
    EXPECT_FLOAT_EQ(ed_->main.sngMainTop, c.wantTop) << c.top;
  }
  Store("Settings", "MainWidth", QStringLiteral("9000"));
  // A height of 0 counts as no stored size even though the width is there; both are needed.
  Store("Settings", "MainHeight", QStringLiteral("0"));
  ReadMainPlacement(*ed_, screenW, screenH);
  EXPECT_FALSE(HasStoredMainSize(*ed_));
  Store("Settings", "MainHeight", QStringLiteral("6000"));
  Store("Settings", "WindowState", QStringLiteral("2"));
  ReadMainPlacement(*ed_, screenW, screenH);
  EXPECT_TRUE(HasStoredMainSize(*ed_));
  EXPECT_EQ(ed_->view.intMainWindowState, 2);
}

TEST_F(MainSettings, FirstRunSizeCappedByTheScreen) {
  // 800 x 600 screen: a window of 13650 x 9000 twips.
  FirstRunCaps caps = CapFirstRunSize(*ed_, 13650, 9500, 12000, 9000);
  EXPECT_TRUE(caps.width);
  EXPECT_TRUE(caps.height);
  EXPECT_FLOAT_EQ(ed_->view.sngMainWidth, 12000);
  // The width is cut to the full screen width, but the height is cut to 500 twips less than the
  // screen: 9000 - 500 = 8500.
  EXPECT_FLOAT_EQ(ed_->view.sngMainHeight, 8500);
  // A window that fits keeps its size, and the size is still written to the view. The returned
  // flags tell the caller which side was cut.
  caps = CapFirstRunSize(*ed_, 11000, 8000, 12000, 9000);
  EXPECT_FALSE(caps.width);
  EXPECT_FALSE(caps.height);
  EXPECT_FLOAT_EQ(ed_->view.sngMainWidth, 11000);
  EXPECT_FLOAT_EQ(ed_->view.sngMainHeight, 8000);
}

TEST_F(MainSettings, UnloadWritesAndTheMinimisedCase) {
  ed_->view.blnEditModes[0] = false;
  ed_->model.lngPlcType = 22;
  ed_->view.blnFlagComment = true;
  ed_->view.bln3D = false;
  ed_->project.strPathPlcSrc = QStringLiteral("/projects");
  // The second argument says the window is minimised. Then only the insert mode and the model are
  // written, and the placement and view flags are left out, so that values stored earlier stay in
  // force.
  WriteUnloadSettings(*ed_, true, 0, NormalRect{150, 300, 9000, 6000});
  EXPECT_EQ(Stored("Settings", "InsertMode"), QStringLiteral("False"));
  EXPECT_EQ(Stored("Settings", "PlcType"), QStringLiteral("22"));
  for (const char* k : {"WindowState", "MainLeft", "MainTop", "MainWidth", "MainHeight", "Flag_Comment", "Flag_3D",
                        "Flag_CmtDL", "Path_PlcSrc", "Flag_InstMonVal"})
    EXPECT_EQ(Stored("Settings", k), QStringLiteral("<none>")) << k;

  // The rectangle is that of the window in its normal state and is stored beside the state, here
  // 2, so the next start has both.
  WriteUnloadSettings(*ed_, false, 2, NormalRect{150, 300, 9000, 6000});
  EXPECT_EQ(Stored("Settings", "WindowState"), QStringLiteral("2"));
  EXPECT_EQ(Stored("Settings", "MainLeft"), QStringLiteral("150"));
  EXPECT_EQ(Stored("Settings", "MainTop"), QStringLiteral("300"));
  EXPECT_EQ(Stored("Settings", "MainWidth"), QStringLiteral("9000"));
  EXPECT_EQ(Stored("Settings", "MainHeight"), QStringLiteral("6000"));
  EXPECT_EQ(Stored("Settings", "Flag_Comment"), QStringLiteral("True"));
  EXPECT_EQ(Stored("Settings", "Flag_3D"), QStringLiteral("False"));
  EXPECT_EQ(Stored("Settings", "Path_PlcSrc"), QStringLiteral("/projects"));
  // The test does not set this flag; the stored "True" comes from the value a new Editor starts
  // with.
  EXPECT_EQ(Stored("Settings", "Flag_InstMonVal"), QStringLiteral("True"));
}

TEST_F(MainSettings, ViewFlagsReadBackAsWritten) {
  for (const bool on : {false, true}) {
    ed_->view.blnFlagComment = on;
    // The 3D flag and the insert mode run opposite to the other two, so a mix-up between their
    // keys would show in both rounds.
    ed_->view.bln3D = !on;
    ed_->view.blnInstMonVal = on;
    ed_->view.blnEditModes[0] = !on;
    WriteUnloadSettings(*ed_, false, 0, NormalRect{150, 300, 9000, 6000});
    EXPECT_EQ(Stored("Settings", "Flag_Comment"), on ? QStringLiteral("True") : QStringLiteral("False"));
    EXPECT_EQ(Stored("Settings", "Flag_3D"), on ? QStringLiteral("False") : QStringLiteral("True"));
    // Every flag is turned over before the reading, so a match afterwards can only come from the
    // stored text.
    ed_->view.blnFlagComment = !on;
    ed_->view.bln3D = on;
    ed_->view.blnInstMonVal = !on;
    ed_->view.blnEditModes = {on, true};
    ReadViewSettings(*ed_);
    ReadEditModes(*ed_);
    EXPECT_EQ(ed_->view.blnFlagComment, on);
    EXPECT_EQ(ed_->view.bln3D, !on);
    EXPECT_EQ(ed_->view.blnInstMonVal, on);
    EXPECT_EQ(ed_->view.blnEditModes[0], !on);
    EXPECT_FALSE(ed_->view.blnEditModes[1]);  // quick entry always starts off
  }
}

TEST_F(MainSettings, ViewFlagsFromOlderNumericSettings) {
  // Older settings files hold the flags as -1 / 0; any other number is on.
  const struct {
    const char* stored;
    bool want;
  } cases[] = {{"-1", true}, {"0", false}, {"1", true}, {"True", true}, {"false", false}};
  for (const auto& c : cases) {
    const QString v = QString::fromLatin1(c.stored);
    for (const char* k : {"Flag_Comment", "Flag_3D", "Flag_InstMonVal", "InsertMode", "ViewBookMark"})
      Store("Settings", k, v);
    // The fields start as the opposite of the wanted value, so a key that is not read fails the
    // check.
    ed_->view.blnFlagComment = ed_->view.bln3D = ed_->view.blnInstMonVal = !c.want;
    ed_->view.blnEditModes[0] = ed_->view.blnViewBookMark = !c.want;
    ReadViewSettings(*ed_);
    ReadEditModes(*ed_);
    ReadLateSettings(*ed_);
    EXPECT_EQ(ed_->view.blnFlagComment, c.want) << c.stored;
    EXPECT_EQ(ed_->view.bln3D, c.want) << c.stored;
    EXPECT_EQ(ed_->view.blnInstMonVal, c.want) << c.stored;
    EXPECT_EQ(ed_->view.blnEditModes[0], c.want) << c.stored;
    EXPECT_EQ(ed_->view.blnViewBookMark, c.want) << c.stored;
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// --- Sizing helpers --------------------------------------------------------

TEST(Sizing, WidthCappedOnlyOnSmallScreens) {
  // The cap applies to screens up to and including 800 pixels wide; 801 already leaves the width
  // alone. On larger screens even a window wider than the screen is kept, as with 1400 on 1280.
  const struct {
    int screen;
    int16_t width;
    int16_t want;
  } cases[] = {{640, 910, 640}, {640, 600, 600}, {800, 910, 800}, {800, 799, 799},
               {1024, 910, 910}, {1280, 1400, 1400}, {801, 910, 910}};
  for (const auto& c : cases) {
    int16_t w = c.width;
    ClampMainWidth(w, c.screen);
    EXPECT_EQ(w, c.want) << c.screen << " " << c.width;
  }
}

TEST(Sizing, HeightSnappedToWholeRows) {
  // base = 98 + 27 + 16 = 141; rows of 31.
  const struct {
    // The height above the base is rounded down to whole rows. 171 leaves 30, less than a row, so
    // it drops to 141; 700 leaves 559 = 18 x 31 + 1, so it drops by 1 to 699.
    int16_t height;
    int16_t want;
  } cases[] = {{141, 141}, {171, 141}, {172, 172}, {141 + 31 * 18 + 30, 141 + 31 * 18}, {700, 699}};
  for (const auto& c : cases) {
    int16_t h = c.height;
    SnapMainHeight(h, 98, 27, 31);
    EXPECT_EQ(h, c.want) << c.height;
  }
  int16_t h = 200;
  // The row height is a divisor here, so 0 has to be caught before the rounding.
  SnapMainHeight(h, 98, 27, 0);  // no row height: unchanged
  EXPECT_EQ(h, 200);
}

TEST(Sizing, FitWindowToLadder) {
  auto ed = std::make_unique<Editor>();
  // A 1600-pixel screen without name lines shows 33 rows.
  ed->view.lngScreenWidth = 1600;
  ed->view.blnFlagComment = false;
  ed->view.intDefaultWidth = 898;
  ed->view.intRowHeight = 31;
  ed->start.intFrameTopHeight = 98;
  ed->start.intCaptionHeight = 34;
  // The second argument is the width that limits the window, as the 800 case below shows. It is
  // separate from lngScreenWidth, which goes with the number of rows.
  PixelSize s = FitWindowToLadder(*ed, 1024);
  // The window is 12 pixels wider than the default ladder width: 898 + 12 = 910, which fits in
  // 1024.
  EXPECT_EQ(s.width, 910);
  // The fixed parts come to 98 + 34 + 16 = 148 and the rows to 33 x 31 = 1023, so the height is
  // 1171. The row count is also left in the Editor for later use.
  EXPECT_EQ(s.height, 98 + 34 + 16 + 33 * 31);
  EXPECT_EQ(ed->start.intRowsPerScreen, 33);
  s = FitWindowToLadder(*ed, 800);
  EXPECT_EQ(s.width, 800);
}

// --- Recent files -----------------------------------------------------------

class RecentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearStore();
    ed_ = std::make_unique<Editor>();
  }
  void TearDown() override { ClearStore(); }
  // Reads the four stored entries in order. A missing key comes back as an empty text, so a short
  // list is padded with empty entries.
  QStringList StoredList() {
    QStringList out;
    for (int i = 0; i < 4; ++i)
      out << settings::GetSetting(ProgramTitle(), QStringLiteral("FN_RecentOpenFiles"), QString::number(i));
    return out;
  }
  std::unique_ptr<Editor> ed_;
};

TEST_F(RecentFiles, ListRule) {
  // Each new path goes to the front, so the paths are added in reverse to give A, B, C, D.
  for (const char* p : {"D", "C", "B", "A"}) AddRecentFile(*ed_, QString::fromLatin1(p));
  EXPECT_EQ(StoredList(), (QStringList{"A", "B", "C", "D"}));
  // The additions above may have set the flag, so it is cleared to tie the later check to this one
  // call.
  ed_->project.blnRecentFilesChanged = false;
  // A path already listed is moved, not repeated: A and B, which stood before C, go down one place
  // and D stays where it is.
  AddRecentFile(*ed_, QStringLiteral("C"));
  EXPECT_EQ(StoredList(), (QStringList{"C", "A", "B", "D"}));
  EXPECT_TRUE(ed_->project.blnRecentFilesChanged);
  AddRecentFile(*ed_, QStringLiteral("E"));
  EXPECT_EQ(StoredList(), (QStringList{"E", "C", "A", "B"}));
  // The list in memory has a fifth place that takes the entry pushed out, while the settings file
  // holds four.
  EXPECT_EQ(ed_->project.strRecentFiles[4], QStringLiteral("D"));  // fell off, not stored
  // Exact, case-sensitive comparison.
  AddRecentFile(*ed_, QStringLiteral("c"));
  EXPECT_EQ(StoredList(), (QStringList{"c", "E", "C", "A"}));
  // The head itself stays where it is.
  AddRecentFile(*ed_, QStringLiteral("c"));
  EXPECT_EQ(StoredList(), (QStringList{"c", "E", "C", "A"}));
  // An entry of the list itself (the recent-file items pass theirs).
  AddRecentFile(*ed_, ed_->project.strRecentFiles[2]);
  // The path passed is the list's own third entry. Its text has to outlast the shifting of the
  // entries above it, or another path would end up at the front.
  EXPECT_EQ(StoredList(), (QStringList{"C", "c", "E", "A"}));
}

TEST_F(RecentFiles, MenuFromTheStore) {
  RecentMenu menu;
  // The work is done in two steps: the settings file fills the list in the Editor, then the list
  // fills the menu. Showing the menu does not read the file.
  ReadRecentFiles(*ed_);
  ShowRecentFileMenu(*ed_, menu);
  EXPECT_FALSE(menu.separatorVisible);
  for (const auto& item : menu.items) EXPECT_FALSE(item.visible);

  // Keys "0" and "2" stored, "1" missing: item 1 only, separator visible.
  settings::SaveSetting(ProgramTitle(), QStringLiteral("FN_RecentOpenFiles"), QStringLiteral("0"),
                        QStringLiteral("/p/a.PLC"));
  settings::SaveSetting(ProgramTitle(), QStringLiteral("FN_RecentOpenFiles"), QStringLiteral("2"),
                        QStringLiteral("/p/c.PLC"));
  // The first missing key ends the list, so "/p/c.PLC" under "2" is not shown even though it is
  // stored.
  RecentMenu m2;
  ReadRecentFiles(*ed_);
  ShowRecentFileMenu(*ed_, m2);
  EXPECT_TRUE(m2.separatorVisible);
  EXPECT_TRUE(m2.items[0].visible);
  // The digit after the ampersand is the item's shortcut key. It counts from 1, while the stored
  // keys and the array count from 0.
  EXPECT_EQ(m2.items[0].caption, QStringLiteral("&1./p/a.PLC"));
  EXPECT_FALSE(m2.items[1].visible);
  EXPECT_FALSE(m2.items[2].visible);
  EXPECT_EQ(ed_->project.strRecentFiles[0], QStringLiteral("/p/a.PLC"));

  // All four: the separator keeps its state.
  for (int i = 0; i < 4; ++i)
    settings::SaveSetting(ProgramTitle(), QStringLiteral("FN_RecentOpenFiles"), QString::number(i),
                          QStringLiteral("/p/%1.PLC").arg(i));
  RecentMenu m3;
  m3.separatorVisible = false;
  ReadRecentFiles(*ed_);
  ShowRecentFileMenu(*ed_, m3);
  EXPECT_FALSE(m3.separatorVisible);
  EXPECT_EQ(m3.items[3].caption, QStringLiteral("&4./p/3.PLC"));
}

// The menu shows the list of this run: a path the settings file could not
// keep is listed all the same, after the list read at the load.
TEST_F(RecentFiles, MenuOfTheListOfThisRun) {
  for (int i = 0; i < 2; ++i)
    settings::SaveSetting(ProgramTitle(), QStringLiteral("FN_RecentOpenFiles"), QString::number(i),
                          QStringLiteral("/p/%1.PLC").arg(i));
  ReadRecentFiles(*ed_);
  {
    // The settings file cannot be written for as long as this object lives. The block ends before
    // StoredList is called, so the check reads the ordinary file again.
    const UnwritableSettings unwritable;
    // If the file could not be moved out of the way, the save would succeed and the test would
    // prove nothing, so it ends here.
    ASSERT_TRUE(unwritable.Moved());
    // This fixture has no sink of its own, so one is set up to catch the message of the failed
    // save.
    msgbox::ScriptedSink boxes;
    AddRecentFile(*ed_, QStringLiteral("/p/new.PLC"));
    // One message for the whole addition, not one for each entry.
    EXPECT_EQ(boxes.boxes.size(), 1);
  }
  EXPECT_EQ(StoredList(), (QStringList{"/p/0.PLC", "/p/1.PLC", "", ""}));
  RecentMenu menu;
  // ReadRecentFiles must not be called before this: it would bring back the two stored paths and
  // lose the new one.
  ShowRecentFileMenu(*ed_, menu);
  EXPECT_EQ(menu.items[0].caption, QStringLiteral("&1./p/new.PLC"));
  EXPECT_EQ(menu.items[1].caption, QStringLiteral("&2./p/0.PLC"));
  EXPECT_EQ(menu.items[2].caption, QStringLiteral("&3./p/1.PLC"));
  EXPECT_FALSE(menu.items[3].visible);
  EXPECT_TRUE(menu.separatorVisible);
}

// The ending is compared without regard to case, and the dot is part of it: "progIL" does not
// count, nor does "IL", which is shorter than the ending itself.
TEST(RecentFilesPaths, IlPaths) {
  EXPECT_TRUE(IsIlPath(QStringLiteral("/x/prog.IL")));
  EXPECT_TRUE(IsIlPath(QStringLiteral("/x/prog.il")));
  EXPECT_TRUE(IsIlPath(QStringLiteral("/x/prog.iL")));
  EXPECT_FALSE(IsIlPath(QStringLiteral("/x/prog.PLC")));
  EXPECT_FALSE(IsIlPath(QStringLiteral("/x/progIL")));
  EXPECT_FALSE(IsIlPath(QStringLiteral("IL")));
}

// --- Toolbar ---------------------------------------------------------------

TEST(Toolbar, ButtonsKeysAndTooltipTexts) {
  // Buttons are numbered from 1. An index outside the table, 0 or 50, gives a null pointer, so
  // callers must check the result.
  EXPECT_EQ(ToolButtonAt(0), nullptr);
  EXPECT_EQ(ToolButtonAt(50), nullptr);
  int separators = 0;
  for (int i = 1; i <= kToolbarButtons; ++i) {
    const ToolButton* b = ToolButtonAt(i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->index, i);
    if (IsToolSeparator(*b)) {
      ++separators;
      EXPECT_EQ(b->picture, ToolPicture::None);
      continue;
    }
    // Comparing the pointers also proves the keys unique: if two buttons shared a key, the lookup
    // could return only one of them and the other would fail here.
    EXPECT_EQ(ToolButtonOfKey(b->key), b);
    // qstrcmp gives 0 for equal texts, so this reads as neither Undo nor Redo. Those two are
    // excused from having a menu item of the same name.
    if (qstrcmp(b->action, "Undo") && qstrcmp(b->action, "Redo")) {
      // The button runs a menu item of the same name.
      bool inMenus = false;
      for (int m = 0; m < MenuTableSize(); ++m) inMenus = inMenus || qstrcmp(MenuTable()[m].name, b->action) == 0;
      EXPECT_TRUE(inMenus) << b->key;
    }
  }
  // The last button has index 49, so 49 - 11 = 38 of them can be pressed.
  EXPECT_EQ(separators, 11);
  EXPECT_EQ(ToolButtonOfKey("download"), nullptr);  // exact, with case
  EXPECT_EQ(ToolButtonOfKey("Download")->index, 40);
  EXPECT_EQ(ToolButtonOfKey("XYChart")->index, 49);
}

TEST(Toolbar, PointerStrictlyInsideAButton) {
  // Both edges are outside: a button at 100 with a size of 23 covers 101 to 122.
  EXPECT_FALSE(PointerOverButton(100, 100, 23));
  EXPECT_TRUE(PointerOverButton(101, 100, 23));
  EXPECT_TRUE(PointerOverButton(122, 100, 23));
  EXPECT_FALSE(PointerOverButton(123, 100, 23));
}

// --- Menu and caption tables -----------------------------------------------

TEST(MenuTables, NamesUniqueParentsFirstCaptionsKnown) {
  // The sets are filled while the table is walked, so a parent is found only if it stands earlier
  // in the table. Code that builds the menus in one pass can rely on that order.
  QSet<QString> names;
  QSet<QString> menus;
  for (int i = 0; i < MenuTableSize(); ++i) {
    const MenuEntry& e = MenuTable()[i];
    // An empty parent marks an entry at the top level. The check comes before nameless entries are
    // skipped, so those need a valid parent as well.
    if (e.parent[0]) {
      EXPECT_TRUE(menus.contains(QString::fromLatin1(e.parent))) << e.name;
    }
    if (!e.name[0]) continue;
    EXPECT_FALSE(names.contains(QString::fromLatin1(e.name))) << e.name;
    names.insert(QString::fromLatin1(e.name));
    // Only an entry flagged as a submenu can be a parent; naming a plain item as parent fails the
    // check above.
    if (e.flags & kMenuSubmenu) menus.insert(QString::fromLatin1(e.name));
  }
  for (int i = 0; i < CaptionTableSize(); ++i) {
    const CaptionRow& r = CaptionTable()[i];
    EXPECT_TRUE(names.contains(QString::fromLatin1(r.control))) << r.control;
    // A text number of 0 marks a row that takes its caption from another control, and that control
    // must exist in the menu table.
    if (r.text == 0) {
      EXPECT_TRUE(names.contains(QString::fromLatin1(r.copyOf))) << r.control;
    }
  }
  // The sizes are fixed here, so a row added to or removed from either table has to be matched by
  // a change to these numbers.
  EXPECT_EQ(CaptionTableSize(), 166);
  EXPECT_EQ(TooltipTableSize(), 38);
}

TEST(Captions, AppendedAndCopied) {
  SetTextLanguage(texts::Language::English);
  // The two lookups are passed in as functions. captionOf returns a text that contains the name it
  // was asked for, which shows which control the copying row refers to.
  const auto textOf = [](int n) { return GetResText(n); };
  const auto captionOf = [](const QString& c) { return QStringLiteral("caption of ") + c; };
  // A row with a text number gives that text with the suffix added, here "PLC Backup" and
  // "(&B)...".
  EXPECT_EQ(CaptionOfRow({"mnuFilePackage", 8621, "(&B)...", ""}, textOf, captionOf), QStringLiteral("PLC Backup(&B)..."));
  EXPECT_EQ(CaptionOfRow({"mnuFindCoil3", 0, "", "mnuFindCoil"}, textOf, captionOf),
            QStringLiteral("caption of mnuFindCoil"));
}

TEST(Captions, LanguageRules) {
  // Only 1028 and 2052 show a conversion item, one each, together with the separator. Any other
  // number in the table, 3076 included, gets English and no items.
  const struct {
    int32_t lcid;
    bool sep, tc, sc;
    texts::Language language;
  } cases[] = {{1033, false, false, false, texts::Language::English},
               {1028, true, true, false, texts::Language::TraditionalChinese},
               {2052, true, false, true, texts::Language::SimplifiedChinese},
               {3076, false, false, false, texts::Language::English}};
  for (const auto& c : cases) {
    const ConversionItems items = ConversionItemsForLcid(c.lcid);
    EXPECT_EQ(items.separatorVisible, c.sep) << c.lcid;
    EXPECT_EQ(items.tcVisible, c.tc) << c.lcid;
    EXPECT_EQ(items.scVisible, c.sc) << c.lcid;
    EXPECT_EQ(LanguageOfLcid(c.lcid), c.language) << c.lcid;
  }
  EXPECT_EQ(LcidOfLanguage(texts::Language::TraditionalChinese), 1028);
  EXPECT_EQ(LcidOfLanguage(texts::Language::SimplifiedChinese), 2052);
  EXPECT_EQ(LcidOfLanguage(texts::Language::English), 1033);
}

TEST(Captions, StoredLanguageAndTheSwitch) {
  // There is no fixture here, so the test empties the settings file itself, at the start and again
  // at the end.
  ClearStore();
  EXPECT_EQ(StoredLanguage(), texts::Language::English);
  StoreLanguage(texts::Language::SimplifiedChinese);
  // The language is stored as its locale number in text form, not as the value of the enum.
  EXPECT_EQ(Stored("Settings", "Language"), QStringLiteral("2052"));
  EXPECT_EQ(StoredLanguage(), texts::Language::SimplifiedChinese);
  // A stored text that is not a number falls back to English, the same as a missing key.
  Store("Settings", "Language", QStringLiteral("junk"));
  EXPECT_EQ(StoredLanguage(), texts::Language::English);

  auto ed = std::make_unique<Editor>();
  // One call changes two things that must agree: the locale number in the Editor and the language
  // of the program's texts.
  ApplyUiLanguage(*ed, texts::Language::TraditionalChinese);
  EXPECT_EQ(ed->start.lngUiLcid, 1028);
  EXPECT_EQ(TextLanguage(), texts::Language::TraditionalChinese);
  // The Chinese table's text; a number it does not hold comes in English.
  EXPECT_EQ(GetResText(1001), QStringLiteral("檔案(&F)"));
  const QMap<int, QString> english = BuiltInTexts(texts::Language::English);
  // Looks for the first number that the English table has and the Chinese one lacks; one such
  // number is enough, so the loop ends after it.
  for (auto it = english.cbegin(); it != english.cend(); ++it) {
    if (texts::Lookup(texts::Language::TraditionalChinese, it.key())) continue;
    // The text is fetched while Chinese is still set. The switch to English must come after it, as
    // it supplies the text to compare with.
    const QString shown = GetResText(it.key());
    SetTextLanguage(texts::Language::English);
    EXPECT_EQ(shown, GetResText(it.key())) << it.key();
    SetTextLanguage(texts::Language::TraditionalChinese);
    break;
  }
  // Going back to English checks the switch in the other direction and also leaves the shared
  // language as most of the tests here expect it.
  ApplyUiLanguage(*ed, texts::Language::English);
  EXPECT_EQ(ed->start.lngUiLcid, 1033);
  EXPECT_EQ(TextLanguage(), texts::Language::English);
  ClearStore();
}

}  // namespace
