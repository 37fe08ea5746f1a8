// The monitor page's grouped reads and row writes against the simulated PLC
// on a pseudo-terminal and on TCP.
#include "editor/core/linkstate.h"
#include "editor/monitor/tests/monitorlink.h"

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/monitor/monitorpage.h"

namespace {

using montest::Heard;
using montest::LineKind;

// Checks the page's reads and writes by the requests the simulator logs and by the bytes it then
// holds. SetUp lends the fixture's port to the editor; a test then marks bytes in intNeedToComm or
// fills a row, resets the log, calls the page function and compares what was sent. Each test runs
// once over the pseudo-terminal and once over TCP.
class PageLinkTest : public montest::MonitorLinkTest {
 public:
  void SetUp() override {
    MonitorLinkTest::SetUp();
    ed->comm.ops.objCommPort = port.get();
    ed->link.strStNo = QStringLiteral("00");
  }
  void TearDown() override {
    ed->comm.ops.objCommPort = nullptr;
    MonitorLinkTest::TearDown();
  }
  // The code check makes a stray command of another kind fail the calling test.
  QList<QByteArray> ReadData() {
    QList<QByteArray> out;
    for (const Heard& h : Requests()) {
      EXPECT_EQ(h.code, QStringLiteral("50"));
      out << h.data;
    }
    return out;
  }
};

TEST_P(PageLinkTest, RunsOfAtMost26Bytes) {
  struct Case {
    std::vector<int> marked;
    bool force;
    QList<QByteArray> reads;
  };
  // A read is four hex digits of address and two of count. Marks 100 and 125 span 26 bytes, so
  // they share 0064 with count 1A; 126 would make 27 and starts a second read. Force reads add
  // 2304: byte 64 becomes 2368, 0940.
  const Case cases[] = {
      {{100, 125}, false, {"00641A"}},
      {{100, 126}, false, {"006401", "007E01"}},
      {{100, 103, 140}, false, {"006404", "008C01"}},
      {{16380, 16381}, false, {"3FFC02"}},  // D4606's word near the end of the scan
      {{23550, 23551}, false, {"5BFE02"}},
      {{0, 64}, true, {"090001", "094001"}},
  };
  for (const Case& c : cases) {
    // The editor outlives the case, so old marks would add reads to the next one.
    std::fill(ed->monitor.intNeedToComm.begin(), ed->monitor.intNeedToComm.end(), int16_t(0));
    for (int m : c.marked) ed->monitor.intNeedToComm[size_t(m)] = -1;
    ASSERT_TRUE(sim.ResetLog());
    EXPECT_TRUE(ReadPageBlocks(*ed, c.force));
    EXPECT_EQ(ReadData(), c.reads) << c.marked.front();
  }
}

TEST_P(PageLinkTest, ReadsDecodeTheRowsOfThePage) {
  typMonPage page;
  ASSERT_TRUE(SetRowDevice(*ed, page, 1, QStringLiteral("D100")));
  ASSERT_TRUE(SetRowDevice(*ed, page, 2, QStringLiteral("X0")));
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("04D2")));
  ASSERT_TRUE(sim.Poke(0, QByteArray::fromHex("01")));
  ASSERT_TRUE(sim.Poke(2304, QByteArray::fromHex("01")));
  ASSERT_TRUE(ReadPageBlocks(*ed, false));
  ASSERT_TRUE(ReadPageBlocks(*ed, true));
  // Marks come before decoding because a forced bit's text starts with a blank.
  UpdatePageForceMarks(*ed, page);
  DecodePageRows(*ed, page);
  EXPECT_EQ(page.udtRows[1].strValue, "1234");
  EXPECT_EQ(page.udtRows[2].force, ForceAction::On);
  EXPECT_EQ(page.udtRows[2].strValue, " 1");
}

TEST_P(PageLinkTest, StopFlagOrDeadLinkEndsTheRead) {
  ed->monitor.intNeedToComm[10] = -1;
  // Bytes 10 and 100 are too far apart for one read, so the single logged 50 shows that the flag
  // ended the page after its first read and was then cleared.
  ed->monitor.intNeedToComm[100] = -1;
  ed->monitor.blnStopMonitorPage = true;
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_FALSE(ReadPageBlocks(*ed, false));
  EXPECT_FALSE(ed->monitor.blnStopMonitorPage);
  EXPECT_EQ(Codes(), QStringList{QStringLiteral("50")});
  ASSERT_TRUE(sim.Fault("silent cmd=50"));
  EXPECT_FALSE(ReadPageBlocks(*ed, false));
  ASSERT_TRUE(sim.ClearFaults());
  boxes.boxes.clear();
  boxes.errors.clear();
}

TEST_P(PageLinkTest, RowWritesSendCommand60) {
  struct Case {
    const char* device;
    const char* size;
    const char* text;
    QByteArray data;  // address, count, hex text
    int address;
    QByteArray plc;
  };
  // 1234 is 04D2: D registers take the high byte first, bit devices the low byte. In 32 bits D100
  // sends the low word 5678 first.
  const Case cases[] = {
      {"D100", "W", "1234", "1CC80204D2", 7368, QByteArray::fromHex("04D2")},
      {"K4X0", "W", "1234", "000002D204", 0, QByteArray::fromHex("D204")},
      {"D100", "L", "H12345678", "1CC80456781234", 7368, QByteArray::fromHex("56781234")},
      {"K8M0", "L", "H12345678", "00800478563412", 128, QByteArray::fromHex("78563412")},
  };
  for (const Case& c : cases) {
    typMonPage page;
    ASSERT_TRUE(SetRowDevice(*ed, page, 1, QString::fromLatin1(c.device)));
    page.udtRows[1].strSize = QString::fromLatin1(c.size);
    ASSERT_TRUE(sim.ResetLog());
    EXPECT_TRUE(WriteRowValue(*ed, page.udtRows[1], QString::fromLatin1(c.text))) << c.device;
    const QList<Heard> heard = Requests();
    ASSERT_EQ(heard.size(), 1) << c.device;
    EXPECT_EQ(heard[0].code, QStringLiteral("60"));
    EXPECT_EQ(heard[0].data, c.data) << c.device;
    EXPECT_EQ(sim.Peek(c.address, int(c.plc.size())), c.plc) << c.device;
  }
  typMonPage bit;
  ASSERT_TRUE(SetRowDevice(*ed, bit, 1, QStringLiteral("X0")));
  ASSERT_TRUE(sim.ResetLog());
  // A bit row is refused before anything is sent.
  EXPECT_FALSE(WriteRowValue(*ed, bit.udtRows[1], QStringLiteral("1")));
  EXPECT_TRUE(Codes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, PageLinkTest, ::testing::Values(LineKind::Pty, LineKind::Tcp), montest::LineName);

}  // namespace
