// The simulated PLC's byte memory against the image map: every device class
// lives where protocol/plcimagemap.h places it, as the link commands see it
// (50/60 raw bytes, 51/61 values low byte first, 76 force by bit number).
#include "protocol/commprotocol.h"
#include "protocol/plcimagemap.h"
#include "tools/plcsim/plcengine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QByteArray Hex4(int v) { return QByteArray::number(v, 16).toUpper().rightJustified(4, '0'); }
QByteArray Hex2(int v) { return QByteArray::number(v, 16).toUpper().rightJustified(2, '0'); }

class SimMemoryMap : public ::testing::Test {
 protected:
  plcsim::PlcState state;
  plcsim::PlcEngine engine{state};

  // The data field of a good reply; "ERR xx" for an error reply.
  QByteArray Data(const char* code, const QByteArray& data) {
    const QByteArray frame = BuildCommandFrame("00", code, data);
    CommFrame f;
    int used = 0;
    const FrameParse parse = ParseCommandFrame(frame, f, used);
    const QByteArray reply = engine.Handle(f, parse, false);
    if (reply.size() < 10) return "SILENT";
    if (reply.mid(5, 2) != "00") return "ERR " + reply.mid(5, 2);
    return reply.mid(7, reply.size() - 10);
  }
  QByteArray Read(int address, int count) { return Data("50", Hex4(address) + Hex2(count)); }
  void Write(int address, const QByteArray& hex) { Data("60", Hex4(address) + Hex2(int(hex.size()) / 2) + hex); }
};

// Every class of the map, in its order.
std::vector<plcmap::ClassLayout> AllLayouts() {
  std::vector<plcmap::ClassLayout> out;
  for (int c = 0; c <= int(plcmap::DeviceClass::DataRegister); ++c) out.push_back(plcmap::Layout(plcmap::DeviceClass(c)));
  return out;
}

// The devices checked in each class: its first, one inside and its last.
std::vector<int> Samples(const plcmap::ClassLayout& l) {
  return {l.firstNumber, l.firstNumber + l.count / 2 + 3, l.firstNumber + l.count - 1};
}

}  // namespace

TEST_F(SimMemoryMap, MemoryIsTheWholeImage) {
  EXPECT_EQ(int(state.mem.size()), plcmap::kImageBytes);
  EXPECT_EQ(Read(plcmap::kImage.Last(), 1), "00");
  EXPECT_EQ(Read(plcmap::kImage.Last(), 2), "ERR 30");
  EXPECT_EQ(plcsim::kForceMapFirst, plcmap::kForceBitmap.first);
  EXPECT_EQ(plcsim::kWordAreaFirst, plcmap::kWordAreasFirst);
}

TEST_F(SimMemoryMap, ForcingAContactSetsItsBitAndItsForceBit) {
  for (const plcmap::ClassLayout& l : AllLayouts()) {
    const auto contact = plcmap::ContactClass(l.letter, l.firstNumber);
    if (!contact || *contact != l.cls) continue;  // only the contact areas take force commands
    for (int n : Samples(l)) {
      SCOPED_TRACE(std::string(1, l.letter) + std::to_string(n));
      const plcmap::Location at = *plcmap::Locate(l.cls, n);
      const int bit = *plcmap::ForceBit(l.letter, n);
      const QByteArray mask = Hex2(1 << at.bit);
      ASSERT_EQ(Data("76", Hex4(bit)), "");
      EXPECT_EQ(Read(at.address, 1), mask);
      EXPECT_EQ(Read(plcmap::ForceByteOf(at.address), 1), mask);
      ASSERT_EQ(Data("73", Hex4(bit)), "");  // release: the force bit goes, the state stays
      EXPECT_EQ(Read(plcmap::ForceByteOf(at.address), 1), "00");
      EXPECT_EQ(Read(at.address, 1), mask);
      Write(at.address, "00");
    }
  }
}

TEST_F(SimMemoryMap, ValuesTravelLowByteFirstAndLieAsTheMapLaysThem) {
  for (const plcmap::ClassLayout& l : AllLayouts()) {
    if (l.width == 0) continue;
    for (int n : Samples(l)) {
      SCOPED_TRACE(std::string(1, l.letter) + std::to_string(n));
      const plcmap::Location at = *plcmap::Locate(l.cls, n);
      if (at.width == 2) {
        // 0x1234: low byte first on 61/51, high byte first in the memory.
        ASSERT_EQ(Data("61", Hex4(at.address) + "02" + "3412"), "");
        EXPECT_EQ(Read(at.address, 2), "1234");
        EXPECT_EQ(Data("51", Hex4(at.address) + "02"), "3412");
      } else {
        // 0x12345678: the low word first, each word high byte first.
        ASSERT_EQ(Data("61", Hex4(at.address) + "04" + "78563412"), "");
        EXPECT_EQ(Read(at.address, 4), "56781234");
        EXPECT_EQ(Data("51", Hex4(at.address) + "04"), "78563412");
      }
      Write(at.address, QByteArray(2 * at.width, '0'));
    }
  }
}

TEST_F(SimMemoryMap, IdentityAndScanTimesAreTheirSpecialRegisters) {
  using plcmap::DeviceClass;
  state.model = 22;
  state.version = 105;
  state.memCode = 8;
  state.running = true;
  state.SyncIdentity();
  state.SyncScanTimes();
  const auto d = [](int n) { return plcmap::Locate(DeviceClass::SpecialRegister, n)->address; };
  EXPECT_EQ(Read(d(9001), 2), "5659");  // 22105
  EXPECT_EQ(Read(d(9002), 2), "0008");
  EXPECT_EQ(Read(d(9010), 6), "000200010003");  // scan now, minimum, maximum
}
