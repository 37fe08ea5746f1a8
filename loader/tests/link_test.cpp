// The loader's transaction, its download procedures and sequence, and the
// port scan against the simulated PLC on a pseudo-terminal: the requests as
// plcsim records them, the replies' checks and retries, the messages.
#include <gtest/gtest.h>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "loader/loader.h"
#include "loader/loadertexts.h"
#include "loader_fixture.h"
#include "platform/tests/steppingclock.h"
#include "platform/clock.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"
#include "tools/plcsim/wiregolden.h"

using carrowby::DownloadEnd;
using carrowby::Loader;

namespace {

// Records what the sequence asks of the window.
class RecordingHost : public carrowby::LoaderHost {
 public:
  void ShowConfig() override { ++configShown; }
  void SetBusy(bool busy) override { busyCalls << busy; }
  void Yield() override { ++yields; }
  int configShown = 0;
  QList<bool> busyCalls;
  int yields = 0;
};

class LoaderLinkTest : public loadertest::LoaderOnSim {
 protected:
  void SetUp() override {
    LoaderOnSim::SetUp();
    loader.host = &host;
    ASSERT_TRUE(loader.port.open()) << loader.port.lastError() << " " << loader.port.lastErrorText().toStdString();
  }
  RecordingHost host;
};

// A package for the simulated PLC (model 24, version 200).
void FullPackage(carrowby::LoaderPackage& p) {
  carrowby::ClearPackageForRead(p);
  p.modelCode = 24;
  p.modelName = carrowby::LoaderPlcTypeName(24);
  p.plcVersion = 200;
  p.program = true;
  p.progWordCount = 65;
  for (int i = 0; i <= 65; ++i) p.progWords[size_t(i)] = static_cast<int16_t>(0x1000 + i);
  p.password = true;
  p.passwordText = "abcd1234";
  p.nickname = true;
  p.nicknameCount = 8;  // 146 bytes: two sectors
  for (int i = 0; i < 146; ++i) p.nicknames[size_t(i)] = static_cast<uint8_t>(i);
  p.netComment = true;
  p.netCommentCount = 10;
  p.fileRegUnits = 1;
  for (int i = 0; i < 500; ++i) p.fileRegs[size_t(1000 + i)] = static_cast<int16_t>(i);
  p.calendar = true;
  p.comExt = true;
  p.comExtSetting = p.comExtWorking = "12070000000000";
  p.holdArea = true;
  p.dataBank = true;
  p.firstPage = 2;
  p.lastPage = 4;
  p.bankEndPage = 4;  // pages 2 and 3 held
  for (int i = 0; i < 256; ++i) p.bank[size_t(2 * 128 + i)] = static_cast<uint8_t>(0xA0 + i % 16);
  p.ioModule = true;
  p.ioModuleCount = 2;
  p.modules[0] = {1, 2, 3};
  p.modules[1] = {4, 5, 6};
}

QStringList Repeat(const QString& code, int first, int n) {
  QStringList out;
  for (int i = 0; i < n; ++i) out << code + u':' + QString::number(first + i);
  return out;
}

TEST(LoaderRequest, DataByCommand) {
  Loader l;
  l.pkg.fileRegUnits = 14;
  l.pkg.passwordText = "ab";
  l.pkg.comExtWorking = "12050000000000";
  l.link.clockData = {2025, 3, 1, 16, 5, 9, 7};
  l.link.dataText = "0A0B";
  l.pkg.bank[128] = 0xAB;
  struct Case {
    const char* code;
    int address, count;
    QByteArray data;
  } cases[] = {
      {"08", 0, 0, "E"},  // 14 units: the single character E
      {"03", 0, 0, ""},
      {"80", 0, 0, "ab      "},
      {"14", 0, 0, "12050000000000"},
      {"21", 0, 0, "07E903011005097"},
      {"22", 1, 0, "0001"},
      {"23", 1, 0, "0001AB" + QByteArray(254, '0')},
      {"50", 5634, 2, "160202"},
      {"60", 378, 2, "017A020A0B"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(l.BuildRequest("00", c.code, c.address, c.count), BuildCommandFrame("00", c.code, c.data)) << c.code;
  // The configuration record carries the loader's version digits 1, 28, 0.
  l.pkg.unUpload = true;
  const QByteArray record = MidText(l.BuildRequest("00", "06", 0, 0), 6, 17);
  EXPECT_EQ(record.mid(4), QByteArray("12801 T      "));
}

TEST(LoaderErrors, TextsByCode) {
  struct Case {
    int code;
    QByteArray status;
    QString text;
  } cases[] = {
      {1, "", "PLC is no response! Please check PLC power, connector or Station Number!"},
      {8, "", "PLC doesn't send back Station Number!"},
      {128, "16", "Program of PLC is locked by password!\t"},
      {128, "26", "PLC is running. Command denieds!"},
      {128, "30", "PLC Echo 30"},
      {128, "28", "The PLC answered with error code 28"},
      {128, "31", "The PLC answered with error code 31"},
      {154, "", " The Legal 2ndCommPort_232_Modbus_StNo is --[1..247]\t"},
      {155, "", "The Legal 2ndCommPort_485_Modbus_StNo is --[1..247]"},
      {256, "", "he secondary COM port doesn't exist or it is malfunction!\t"},
      {257, "", "Communication failed with error code 257"},
  };
  for (const Case& c : cases) {
    const QByteArray reply = c.status.isEmpty() ? QByteArray() : BuildErrorReply("00", "03", c.status);
    EXPECT_EQ(Loader::ErrorText(c.code, reply), c.text) << c.code << " " << c.status.constData();
  }
  EXPECT_EQ(Loader::ComExtAppTypeName("0"), "Computer Link");
  EXPECT_EQ(Loader::ComExtAppTypeName("3"), "Modem");
  EXPECT_EQ(Loader::ComExtAppTypeName("8"), "Modbus");
  EXPECT_EQ(Loader::ComExtAppTypeName("9"), "");
}

TEST_F(LoaderLinkTest, ErrorReplyStopsAtTheFirstAttempt) {
  ASSERT_TRUE(sim.Fault("error:16 cmd=03"));
  EXPECT_FALSE(loader.Transaction(csStatus_Read));
  EXPECT_EQ(loader.link.commErr, 128);
  EXPECT_EQ(sim.Count("03"), 1);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].title, "Communication Error");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  EXPECT_EQ(sink.boxes[0].text, "Program of PLC is locked by password!\t");
  EXPECT_EQ(loader.link.pendingStatus, " ");
}

TEST_F(LoaderLinkTest, WrongStationIsTriedThreeTimesThenOneMessage) {
  ASSERT_TRUE(sim.Fault("badstation cmd=03"));
  EXPECT_FALSE(loader.Transaction(csStatus_Read));
  EXPECT_EQ(loader.link.commErr, 8);
  EXPECT_EQ(sim.Count("03"), 3);
  EXPECT_EQ(Texts(), QStringList({"PLC doesn't send back Station Number!"}));
}

TEST_F(LoaderLinkTest, SecondPortCodes) {
  struct Case {
    const char* setting;
    int code;
    int attempts;
    QString text;
  } cases[] = {
      {"11050000000000", 0, 1, ""},
      {"18000000000000", 154, 1, " The Legal 2ndCommPort_232_Modbus_StNo is --[1..247]\t"},
      {"28000000000000", 155, 1, "The Legal 2ndCommPort_485_Modbus_StNo is --[1..247]"},
      {"11059000000000", 257, 3, "Communication failed with error code 257"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(sim.Set("port2setting", c.setting)) << c.setting;
    ASSERT_TRUE(sim.ResetLog());
    sink.boxes.clear();
    EXPECT_EQ(loader.Transaction(cs2ndCommPort_Read), c.code == 0) << c.setting;
    EXPECT_EQ(loader.link.commErr, c.code) << c.setting;
    EXPECT_EQ(sim.Count("13"), c.attempts) << c.setting;
    EXPECT_EQ(Texts(), c.text.isEmpty() ? QStringList() : QStringList({c.text})) << c.setting;
  }
}

TEST_F(LoaderLinkTest, ClosedPortOrBusyLinkGiveFalseWithoutMessage) {
  loader.link.busy = true;
  EXPECT_FALSE(loader.Transaction(csStatus_Read));
  loader.link.busy = false;
  loader.port.close();
  EXPECT_FALSE(loader.Transaction(csStatus_Read));
  EXPECT_TRUE(sink.boxes.isEmpty());
  EXPECT_EQ(sim.Count("03"), 0);
}

TEST_F(LoaderLinkTest, FullDownloadSequenceEndsCompleted) {
  FullPackage(loader.pkg);
  ASSERT_TRUE(sim.Set("password", "abcd1234") && sim.Set("pwlock", "1"));
  ASSERT_TRUE(sim.Command("set detected 010203040506" + QString(180, u'0')).startsWith("OK"));
  ASSERT_TRUE(sim.ResetLog());
  const QByteArray page4 = sim.BankPage(4);
  loader.port.close();
  EXPECT_EQ(loader.Download(), DownloadEnd::Completed) << Texts().join(" | ").toStdString();
  EXPECT_EQ(loader.link.pendingStatus, "Completed!");
  EXPECT_TRUE(sink.boxes.isEmpty()) << Texts().join(" | ").toStdString();
  EXPECT_FALSE(loader.port.isOpen());
  EXPECT_EQ(host.busyCalls, QList<bool>({true, false}));

  QStringList expected = {"03", "50:5634"};
  expected << "03" << "80" << "81" << "83";             // password state, check, write, lock
  expected << "50:5634" << "50:5634" << "50:5636" << "03";  // precheck
  expected << "32" << Repeat("30", 0, 2) << "30:949" << "06";  // 65 words: two sectors
  expected << Repeat("30", 384, 2) << Repeat("30", 768, 1) << "08" << Repeat("30", 256, 8) << Repeat("30", 368, 1);
  expected << "21" << "14";
  expected << "50:5634" << "60:378" << "60:506" << "60:634" << "60:762" << "60:830" << "60:5612" << "60:6344" << "60:6472"
           << "60:6736" << "60:6864";
  for (int a = 21168; a < 21168 + 2384; a += 128) expected << QStringLiteral("60:%1").arg(a);
  expected << "50:5634" << "23:2" << "23:3";
  expected << "02" << "11" << "12";
  EXPECT_EQ(sim.Sequence(), expected);

  // What reached the PLC: the used-sector bitmap of 65 words starts with
  // 252, the program, the second port, the data bank, the plan.
  EXPECT_EQ(uint8_t(sim.Sector(949).at(0)), 252);
  EXPECT_EQ(uint8_t(sim.Sector(949).at(1)), 255);
  EXPECT_EQ(sim.Sector(1).left(2), QByteArray::fromHex("1040"));
  EXPECT_EQ(sim.Get("port2setting"), "12070000000000");
  EXPECT_EQ(sim.BankPage(2).left(2), QByteArray::fromHex("A0A1"));
  EXPECT_EQ(sim.BankPage(4), page4) << "a page the package does not hold stays as it was";
  EXPECT_EQ(sim.Get("units"), "1");
  EXPECT_EQ(sim.Value("check password abcd1234"), "1");
}

// The bytes on the line of a whole package download, both directions,
// against the frame log kept beside the tests.
TEST_F(LoaderLinkTest, DownloadKeepsItsBytes) {
  // The clock the calendar is set from.
  clk::ManualClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  FullPackage(loader.pkg);
  ASSERT_TRUE(sim.Command("set detected 010203040506" + QString(180, u'0')).startsWith("OK"));
  ASSERT_TRUE(sim.ResetLog());
  loader.port.close();
  EXPECT_EQ(loader.Download(), DownloadEnd::Completed) << Texts().join(" | ").toStdString();
  const QString diff =
      plcsim::CompareWithGolden(sim.Wire(), QStringLiteral(KELVO_WIRE_GOLDEN_DIR "/loader_download.wire"));
  EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST_F(LoaderLinkTest, FourteenUnitsSendE) {
  carrowby::ClearPackageForRead(loader.pkg);
  loader.pkg.modelCode = 24;
  loader.pkg.fileRegUnits = 14;
  ASSERT_TRUE(sim.ResetLog());
  loader.port.close();
  EXPECT_EQ(loader.Download(), DownloadEnd::Completed) << Texts().join(" | ").toStdString();
  EXPECT_EQ(sim.Get("units"), "14");
  const QList<QByteArray> frames = sim.Frames();
  bool sent = false;
  for (QByteArray f : frames) {
    for (char& c : f) c = char(c & 0x7F);
    if (f.mid(3, 2) == "08") {
      EXPECT_EQ(f, BuildCommandFrame("00", "08", "E"));
      sent = true;
    }
  }
  EXPECT_TRUE(sent);
}

// The package holds at most 14 units (D1000 to D7999) and no file-register
// setting record: the file registers fill sectors 256 to 365, the formats
// 368 to 381, and sectors 366 and 367 are never written.
TEST_F(LoaderLinkTest, FourteenUnitsFillTheFileRegisterSectorsTo365) {
  carrowby::ClearPackageForRead(loader.pkg);
  loader.pkg.modelCode = 24;
  loader.pkg.fileRegUnits = 14;
  loader.pkg.fileRegs[7999] = 0x1234;
  ASSERT_TRUE(sim.ResetLog());
  loader.port.close();
  ASSERT_EQ(loader.Download(), DownloadEnd::Completed) << Texts().join(" | ").toStdString();
  std::vector<int> sectors;
  for (QByteArray f : sim.Frames()) {
    for (char& c : f) c = char(c & 0x7F);
    if (f.mid(3, 2) != "30") continue;
    const int s = f.mid(5, 4).toInt(nullptr, 16);
    if (s >= 256 && s < 384) sectors.push_back(s);
  }
  std::vector<int> expected;
  for (int s = 256; s <= 365; ++s) expected.push_back(s);
  for (int s = 368; s <= 381; ++s) expected.push_back(s);
  EXPECT_EQ(sectors, expected);
  // D7999 is the 40th word of sector 365 (D7976 to D8039).
  const QByteArray sector365 = loader.BuildRequest("00", "30", 365, 0);
  EXPECT_EQ(MidText(sector365, 6 + 4 + 23 * 4, 4), QByteArray("1234"));
  // The setting record's sector carries nothing of the package.
  EXPECT_EQ(loader.BuildRequest("00", "30", 367, 0), BuildCommandFrame("00", "30", "016F"));
}

// Each way the sequence stops early: its message, and nothing written.
TEST_F(LoaderLinkTest, RefusalsEndTheSequence) {
  struct Case {
    const char* name;
    std::function<void(plcsim::Fixture&, carrowby::LoaderPackage&)> setup;
    QStringList texts;
  } cases[] = {
      {"other model", [](plcsim::Fixture& s, carrowby::LoaderPackage& p) { p.modelCode = 20; },
       {"Different PLC Type! (KY2)"}},
      {"running", [](plcsim::Fixture& s, carrowby::LoaderPackage&) { s.Set("running", "1"); },
       {"PLC is running. Command denieds!"}},
      {"too large", [](plcsim::Fixture& s, carrowby::LoaderPackage&) { s.Set("memcode", "0"); },
       {"Over PLC memory Size! (65 > 0)"}},
      {"size not read",
       [](plcsim::Fixture& s, carrowby::LoaderPackage&) { s.Fault("error:12 cmd=50 addr=5636"); },
       {"No such command!\t", "PLC is no response! Please check PLC power, connector or Station Number!"}},
      {"too old", [](plcsim::Fixture& s, carrowby::LoaderPackage& p) { p.plcVersion = 300; p.minVersion = 250; },
       {"The capabilities of this PLC is not enough!"}},
      {"KY0 with size code 2",
       [](plcsim::Fixture& s, carrowby::LoaderPackage& p) {
         s.Set("model", "20");
         s.Set("memcode", "2");
         p.modelCode = 20;
         p.plcVersion = 0;
         p.progWordCount = 2600;
       },
       {"Over PLC memory Size! (2600 > 2500)"}},
  };
  for (const Case& c : cases) {
    FullPackage(loader.pkg);
    loader.pkg.password = false;
    sim.ClearFaults();
    sim.Set("running", "0");
    sim.Set("model", "24");
    sim.Set("memcode", "16");
    c.setup(sim, loader.pkg);
    ASSERT_TRUE(sim.ResetLog());
    sink.boxes.clear();
    loader.port.close();
    EXPECT_EQ(loader.Download(), DownloadEnd::Stopped) << c.name;
    EXPECT_EQ(Texts(), c.texts) << c.name;
    EXPECT_NE(loader.link.pendingStatus, "Completed!") << c.name;
    for (const char* code : {"32", "30", "08", "60", "23", "14"})
      EXPECT_EQ(sim.Count(code), 0) << c.name << " " << code;
  }
}

TEST_F(LoaderLinkTest, VersionQuestionAndUploadLockQuestion) {
  FullPackage(loader.pkg);
  loader.pkg.password = false;
  loader.pkg.plcVersion = 150;  // differs, but the PLC's 200 is enough
  sink.Answer(msgbox::No);
  loader.port.close();
  EXPECT_EQ(loader.Download(), DownloadEnd::Stopped);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "PLC Version is different. Do you want to Continue?");
  EXPECT_EQ(msgbox::ButtonsOf(sink.boxes[0]), msgbox::YesNo);
  EXPECT_EQ(sim.Count("32"), 0);

  // A KY2 of version 160 cannot lock uploads: the user is asked.
  ASSERT_TRUE(sim.Set("version", "160"));
  loader.pkg.plcVersion = 160;
  loader.pkg.unUpload = true;
  sink.boxes.clear();
  sink.Answer(msgbox::Cancel);
  EXPECT_EQ(loader.Download(), DownloadEnd::Stopped);
  EXPECT_EQ(Texts(), QStringList({"The PLC doesn't support the Disable upload. Do you sure to download?"}));
  EXPECT_EQ(sim.Count("32"), 0);
}

TEST_F(LoaderLinkTest, StatusAskedAgainAfterThePortSettings) {
  carrowby::ClearPackageForRead(loader.pkg);
  loader.pkg.modelCode = 24;
  // The first status request fails three times; after the port settings the
  // PLC answers and the sequence runs on the fresh status.
  ASSERT_TRUE(sim.Fault("badstation cmd=03 times=3"));
  loader.port.close();
  EXPECT_EQ(loader.Download(), DownloadEnd::Completed) << Texts().join(" | ").toStdString();
  EXPECT_EQ(host.configShown, 1);
  EXPECT_EQ(Texts(), QStringList({"PLC doesn't send back Station Number!"}));

  // When it fails again, the sequence ends there.
  ASSERT_TRUE(sim.Fault("badstation cmd=03 times=6"));
  ASSERT_TRUE(sim.ResetLog());
  sink.boxes.clear();
  EXPECT_EQ(loader.Download(), DownloadEnd::Stopped);
  EXPECT_EQ(host.configShown, 2);
  EXPECT_EQ(sim.Sequence(), QStringList({"03", "03", "03", "03", "03", "03"}));
  EXPECT_EQ(sink.boxes.size(), 2);
}

TEST_F(LoaderLinkTest, PartFailuresOnlySuppressCompleted) {
  FullPackage(loader.pkg);
  loader.pkg.password = false;
  loader.pkg.holdArea = loader.pkg.dataBank = loader.pkg.ioModule = false;
  ASSERT_TRUE(sim.Fault("error:17 cmd=21"));
  loader.port.close();
  EXPECT_EQ(loader.Download(), DownloadEnd::Incomplete);
  EXPECT_EQ(Texts(), QStringList({"RTC doesn't exist!\t"}));
  EXPECT_EQ(sim.Count("14"), 1) << "the sequence went on";
  EXPECT_NE(loader.link.pendingStatus, "Completed!");
}

TEST_F(LoaderLinkTest, PasswordStateByStatusBits) {
  struct Case {
    const char* name;
    bool mempack, password, locked;
    const char* operation;
    bool result;
    int boxes;
  } cases[] = {
      {"no password", false, false, false, "PSW_Setting", false, 0},
      {"set, not locked", false, true, false, "PSW_Setting", false, 0},
      {"set and locked", false, true, true, "PSW_Setting", true, 0},
      {"no pack for a pack copy", false, true, true, "MP_To_PLC", false, 1},
      {"pack without its password", true, true, true, "PSW_Setting", false, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(sim.Set("mempack", c.mempack ? "1" : "0")) << c.name;
    ASSERT_TRUE(c.password ? sim.Set("password", "abcd1234") : sim.Ok("set password")) << c.name;
    ASSERT_TRUE(sim.Set("pwlock", c.locked ? "1" : "0")) << c.name;
    sink.boxes.clear();
    EXPECT_EQ(loader.CheckPasswordState(QString::fromLatin1(c.operation)), c.result) << c.name;
    EXPECT_EQ(sink.boxes.size(), c.boxes) << c.name;
    EXPECT_EQ(loader.link.pendingStatus, "Reading the status of PLC...") << c.name;
  }
}

TEST(LoaderDataBank, HighestPageByModel) {
  struct Case {
    int model;
    int32_t last;
  } cases[] = {{1, 1021}, {24, 2045}, {20, 2045}};
  for (const Case& c : cases) {
    Loader l;
    l.link.plcModel = c.model;
    l.pkg.firstPage = 2000;
    l.pkg.lastPage = 2100;
    l.LimitDataBankPages();
    EXPECT_EQ(l.pkg.lastPage, c.last) << c.model;
  }
}

TEST_F(LoaderLinkTest, ContentProbesKeepThePackagesDataBank) {
  loader.pkg.dataBank = true;
  loader.pkg.calendar = true;
  loader.pkg.comExt = true;
  loader.pkg.comExtSetting = loader.pkg.comExtWorking = "12010000000000";
  loader.pkg.bank[128] = 0x11;
  ASSERT_TRUE(sim.Command("setbank 1 " + QString(256, u'7')).startsWith("OK"));
  loader.port.close();
  const Loader::ContentProbe probe = loader.ProbeContents();
  EXPECT_TRUE(probe.reachable && probe.bank && probe.clock && probe.port2);
  EXPECT_EQ(loader.pkg.bank[128], 0x11) << "the probe reads into a scratch page";
  EXPECT_EQ(loader.link.probePage[0], 0x77);
  EXPECT_FALSE(loader.port.isOpen());
  EXPECT_EQ(loader.pkg.comExtWorking, loader.pkg.comExtSetting);
  // Station edits: typing 16 puts hex 10 into characters 3-4; 300 is refused.
  EXPECT_TRUE(loader.EditComExtStation("16"));
  EXPECT_EQ(loader.pkg.comExtWorking, QByteArray("12100000000000"));
  EXPECT_FALSE(loader.EditComExtStation("300"));
  EXPECT_EQ(loader.pkg.comExtWorking, QByteArray("12100000000000"));
  // Modbus keeps its station at characters 7-8.
  loader.pkg.comExtWorking = "18000001000000";
  EXPECT_TRUE(loader.EditComExtStation("10"));
  EXPECT_EQ(loader.pkg.comExtWorking, QByteArray("1800000A000000"));
}

TEST_F(LoaderLinkTest, PortScanMarksThePortWhereThePlcAnswers) {
  loader.port.close();
  carrowby::PortScan scan{};
  const QStringList entries = carrowby::ListComPorts(scan);
  ASSERT_TRUE(entries.contains("COM 1"));
  carrowby::ProbePorts(loader, scan, "19200", "00");
  EXPECT_TRUE(scan[1].found);
  EXPECT_EQ(scan[1].station, 0);
  const QStringList marked = carrowby::MarkPlcPorts(entries, scan);
  EXPECT_TRUE(marked.contains("COM 1   PLC"));
  EXPECT_EQ(carrowby::PortNumberOfEntry("COM 1   PLC"), 1);
  EXPECT_EQ(carrowby::PortNumberOfEntry("COM 12  PLC"), 12);
  EXPECT_GE(sim.Count("15"), 1);

  // A PLC set to another station does not answer the scan's request.
  carrowby::PortScan other{};
  carrowby::ListComPorts(other);
  ASSERT_TRUE(sim.ResetLog());
  carrowby::ProbePorts(loader, other, "19200", "05");
  EXPECT_FALSE(other[1].found);
  EXPECT_FALSE(carrowby::MarkPlcPorts(entries, other).contains("COM 1   PLC"));
}

}  // namespace

// A hostile PLC in the middle of a download: a reply one byte every 400 ms,
// garbage before a reply, a stall and a minute of noise instead of the reply
// end the download with a message and
// without "Completed!"; a reply held back until the repeated request is taken
// and the download completes; a status word at its maximum (running) is
// refused, a memory-size word at its maximum takes the package. Garbage
// before a reply may also be read past in one go, the reply behind it then
// taken (it is this request's own): either end is right, as long as the
// message and "Completed!" go with the end. All on the stepping clock, so no wait depends on real time;
// the package stays as it was read.
TEST_F(LoaderLinkTest, HostilePlcEndsTheDownloadWithAMessage) {
  struct Case {
    const char* rule;
    DownloadEnd end;
    bool message;
    bool orCompleted = false;  // the reply behind the garbage may be taken
  } cases[] = {
      {"trickle:400 cmd=30 addr=384", DownloadEnd::Stopped, true},
      {"flood:4096 cmd=32", DownloadEnd::Stopped, true, true},
      {"stall cmd=60", DownloadEnd::Incomplete, true},  // the data bank: the sequence goes on
      {"late cmd=30 addr=0", DownloadEnd::Completed, false},
      {"maxed cmd=50 addr=5636", DownloadEnd::Completed, false},  // the largest memory takes the package
      {"maxed cmd=03", DownloadEnd::Stopped, true},
      {"babble cmd=30 addr=384", DownloadEnd::Stopped, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    FullPackage(loader.pkg);
    loader.pkg.password = false;
    loader.pkg.ioModule = false;
    const carrowby::LoaderPackage before = loader.pkg;
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_TRUE(sim.Set("running", "0"));
    ASSERT_TRUE(sim.Fault(c.rule));
    sink.boxes.clear();
    loader.link.pendingStatus.clear();  // the window takes it after each step
    loader.port.close();
    DownloadEnd end;
    {
      clktest::SteppingClock stepping(20);
      end = loader.Download();
    }
    ASSERT_TRUE(sim.ClearFaults());
    const bool completedInstead = c.orCompleted && end == DownloadEnd::Completed;
    const DownloadEnd expected = completedInstead ? DownloadEnd::Completed : c.end;
    EXPECT_EQ(end, expected) << loader.link.pendingStatus.toStdString();
    EXPECT_EQ(!Texts().isEmpty(), c.message && !completedInstead) << Texts().join(" | ").toStdString();
    EXPECT_EQ(loader.link.pendingStatus == "Completed!", expected == DownloadEnd::Completed);
    EXPECT_EQ(loader.pkg.progWords, before.progWords);
    EXPECT_EQ(loader.pkg.fileRegs, before.fileRegs);
    EXPECT_EQ(loader.pkg.hold, before.hold);
    EXPECT_EQ(loader.pkg.bank, before.bank);
  }
}

// A PLC one reply behind: replies to memory reads carry no address, so the
// memory-size code must never be read from the late reply to the model
// word's read. A PLC that answers at once reads each word once.
TEST_F(LoaderLinkTest, TheMemorySizeIsNeverTakenFromTheModelWordsLateReply) {
  struct Case {
    const char* rule;  // empty: none
    int reads;         // memory reads heard
  } cases[] = {
      {"", 3},
      {"late cmd=50", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_TRUE(sim.Poke(5634, QByteArray("\x55\xEF", 2)));  // model 21, version 999
    ASSERT_TRUE(sim.Poke(5636, QByteArray("\x00\x08", 2)));  // 8 K steps
    if (*c.rule) {
      ASSERT_TRUE(sim.Fault(c.rule));
    }
    ASSERT_TRUE(sim.ResetLog());
    FullPackage(loader.pkg);
    sink.boxes.clear();
    loader.link.capacity = 0;
    bool tooBig = true;
    {
      clktest::SteppingClock stepping(20);
      ASSERT_TRUE(loader.ReadPlcModel());
      tooBig = loader.CheckMemorySize();
    }
    EXPECT_EQ(loader.link.plcModel, 21);
    EXPECT_EQ(loader.link.plcVersion, 999);
    EXPECT_EQ(loader.link.capacity, 8 * 1024);
    EXPECT_FALSE(tooBig);
    EXPECT_TRUE(sink.boxes.isEmpty()) << Texts().join(" | ").toStdString();
    EXPECT_EQ(sim.Count("50"), c.reads);
  }
}

// Every download opens the port first, closing it when it is open. What the
// line still owes stays owed across that: D0's three attempts are all held
// back until three more requests have come in, the port is closed and opened
// again, and D8 is read. D8 goes out only once the line has proved D0's
// replies answered (each proving read releases one of them), and D8's read
// gives D8's bytes, never D0's.
TEST_F(LoaderLinkTest, AReplyHeldAcrossTheDownloadsReopenNeverPassesForTheNextRead) {
  const auto quiet = clktest::QuietLineClock([this] { return sim.LineSettled(); }, 1000);
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x01\x02", 2)));
  ASSERT_TRUE(sim.Poke(7184, QByteArray("\x0A\x0B", 2)));
  ASSERT_TRUE(sim.Fault("script cmd=50 addr=7168 replies=late:3,late:3,late:3"));
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_FALSE(loader.Transaction(csMemRead, 7168, 2));
  ASSERT_TRUE(loader.OpenPort());
  sink.boxes.clear();
  ASSERT_TRUE(loader.Transaction(csMemRead, 7184, 2)) << Texts().join(" | ").toStdString();
  EXPECT_EQ(loader.link.readBytes[0], 0x0A);
  EXPECT_EQ(loader.link.readBytes[1], 0x0B);
  EXPECT_EQ(sim.Sequence(), QStringList({"50:7168", "50:7168", "50:7168", "03", "50:5632", "50:5632", "50:7184"}))
      << sim.Sequence().join(u' ').toStdString();
}
