// The system-program transfer against the simulated PLC: the image length,
// the blocks sent between begin and end, the model checks, an empty image
// and a fault in the middle.
#include "editor/comm/tests/ops_fixture.h"

#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/files/plcsettingsstate.h"

namespace opstest {
namespace {

class SysPgm : public OpsTest {
 public:
  // An image whose last non-zero byte is at last (0 .. 1FF7F hex), with a
  // trailer that must never be sent.
  void Image(int last) {
    auto& img = ed->plcSettings.bytSysPgm;
    std::fill(img.begin(), img.end(), uint8_t(0));
    for (int i = 0; i <= last; ++i) img[size_t(i)] = uint8_t((i * 31 + 7) % 251 + 1);
    for (int i = 0x1FF80; i < 0x20000; ++i) img[size_t(i)] = 0xAA;
  }
  // The upgrade window accepts the image.
  void Accept() {
    fwd->onSysPgm = [](Editor& e) { e.comm.ops.blnSysPgmCancel = false; };
  }
};

TEST_F(SysPgm, Length) {
  struct Case {
    int last;  // -1: every byte 0
    int32_t length;
  } cases[] = {{-1, 0}, {0, 2}, {1, 2}, {2, 4}, {0x1FF7E, 0x1FF80}, {0x1FF7F, 0x1FF80}, {300, 302}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    Image(c.last);
    if (c.last >= 0) ed->plcSettings.bytSysPgm[size_t(c.last)] = 0x5A;  // the last one is non-zero
    EXPECT_EQ(SysPgmLength(*ed), c.length);
  }
}

TEST_F(SysPgm, FullImageIs1023Blocks) {
  Image(0x1FF7F);
  Accept();
  UpdateSysPgm(*ed, *port, St());
  EXPECT_EQ(fwd->Count("frmUgPlcSysPgm"), 1);
  EXPECT_EQ(sim.Count("28"), 1023);
  EXPECT_EQ(Heard("28").last(), 1022);
  const QStringList codes = Codes();
  EXPECT_EQ(codes.first(), "50");
  EXPECT_EQ(codes[1], "27");
  EXPECT_EQ(codes.last(), "29");
  EXPECT_EQ(sim.Get("sysprogblocks"), "1023");
  EXPECT_EQ(sim.Get("sysprogupdates"), "1");
  // Blocks as they stand in the image; the trailer never goes out.
  const auto& img = ed->plcSettings.bytSysPgm;
  for (int b : {0, 511, 1022}) {
    const QByteArray got = QByteArray::fromHex(sim.Value(QStringLiteral("sysprog %1").arg(b)).toLatin1());
    ASSERT_EQ(got, QByteArray(reinterpret_cast<const char*>(img.data()) + b * 128, 128)) << b;
  }
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPlcUpdated)}));
  EXPECT_EQ(ed->work.strStatusMsg, " ");
  EXPECT_EQ(ed->main.intCommProgress, 100);
}

TEST_F(SysPgm, EvenLastByteRoundsUpTheBlocks) {
  Image(256);  // length 258: three blocks
  Accept();
  UpdateSysPgm(*ed, *port, St());
  EXPECT_EQ(Heard("28"), QList<int>({0, 1, 2}));
}

// An empty image is refused before the PLC is told to expect one.
TEST_F(SysPgm, EmptyImageIsRefusedBefore27) {
  Image(-1);
  Accept();
  UpdateSysPgm(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextSysPgmEmpty)}));
  DownloadSysPgm2(*ed, *port, St());
  EXPECT_EQ(sim.Count("27"), 0);
  EXPECT_EQ(sim.Get("sysprogupdates"), "0");
}

// The PLC gone in the middle of the blocks, or at the closing command: the
// upgrade says that it stopped and that the PLC's system program is
// incomplete.
TEST_F(SysPgm, AnUpgradeBrokenOffSaysThePlcsSystemProgramIsIncomplete) {
  const char* const rules[] = {"silent cmd=29", "drop cmd=28 addr=5"};  // the drop last: it ends the line
  Image(2000);
  Accept();
  for (const char* rule : rules) {
    SCOPED_TRACE(rule);
    // The reply that never comes is given up as soon as the line is quiet.
    const auto quiet = QuietClock();
    sim.ResetLog();
    boxes.boxes.clear();
    ASSERT_TRUE(sim.Fault(rule));
    UpdateSysPgm(*ed, *port, St());
    sim.ClearFaults();
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().last(), GetResText(kTextSysPgmInterrupted));
    EXPECT_FALSE(Boxes().contains(GetResText(kTextPlcUpdated)));
    EXPECT_FALSE(ed->main.blnCommXfer);
  }
}

TEST_F(SysPgm, Models) {
  struct Case {
    int model;
    QStringList boxes;
    int dialogs;
    int produceDialogs;
    QStringList produceBoxes;
  } cases[] = {
      {1, {GetResText(kTextPlcLacksSysPgmUpdate)}, 0, 0, {GetResText(kTextPlcLacksSysPgmUpdate)}},
      {21, {}, 1, 0, {GetResText(kTextPlcLacksSysPgmUpdate)}},
      {20, {}, 1, 1, {}},
      {22, {}, 1, 1, {}},
      {24, {}, 1, 1, {}},
      {23, {GetResText(kTextUnknownTypePlc)}, 0, 0, {GetResText(kTextUnknownTypePlc)}},
      {0, {GetResText(kTextUnknownTypePlc)}, 0, 0, {GetResText(kTextUnknownTypePlc)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    ASSERT_TRUE(sim.Set("model", QString::number(c.model)));
    fwd->calls.clear();
    boxes.boxes.clear();
    sim.ResetLog();
    UpdateSysPgm(*ed, *port, St());  // the window is cancelled
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(fwd->Count("frmUgPlcSysPgm"), c.dialogs);
    EXPECT_EQ(Codes(), QStringList({"50"}));
    boxes.boxes.clear();
    UpdateSysPgmProduce(*ed, *port, St());
    EXPECT_EQ(Boxes(), c.produceBoxes);
    EXPECT_EQ(fwd->Count("frmUgPlcSysPgmProduce"), c.produceDialogs);
  }
}

TEST_F(SysPgm, ProductionWindowSendsThroughDownloadSysPgm2) {
  Image(1000);
  fwd->onSysPgmProduce = [this](Editor& e) { DownloadSysPgm2(e, *port, St()); };
  UpdateSysPgmProduce(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50", "27", "28", "28", "28", "28", "28", "28", "28", "28", "29"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPlcUpdated)}));
}

TEST_F(SysPgm, FaultsInTheMiddle) {
  struct Case {
    const char* rule;
    QString message;
  } cases[] = {
      {"silent cmd=28 addr=5", GetResText(kTextNoResponse)},
      {"badsum cmd=28 addr=5", GetResText(kTextReplyChecksumWrong)},
      {"error:10 cmd=28 addr=5", GetResText(kTextErrorAsciiCodeFound)},
  };
  Image(2000);
  Accept();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto quiet = QuietClock();
    sim.ResetLog();
    boxes.boxes.clear();
    ASSERT_TRUE(sim.Fault(c.rule));
    UpdateSysPgm(*ed, *port, St());
    sim.ClearFaults();
    // The link error, then what it broke off: the PLC holds part of a
    // firmware.
    EXPECT_EQ(Boxes(), QStringList({c.message, GetResText(kTextSysPgmInterrupted)}));
    EXPECT_EQ(Heard("28").mid(0, 6), QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(sim.Count("29"), 0);
    EXPECT_FALSE(ed->main.blnCommXfer);
  }
  EXPECT_EQ(sim.Get("sysprogupdates"), "0");
}

}  // namespace
}  // namespace opstest
