// The image map: device addresses and masks, the marks and the read list.
#include <gtest/gtest.h>

#include <memory>

#include "editor/comm/plcimage.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/ladderdisplay.h"
#include "editor/monitor/monitorstate.h"

namespace {

struct Block {
  int addr;
  int count;
};

// Copies the read list up to the first entry with a count of 0, which ends it, so tests can
// compare its length and contents.
std::vector<Block> Blocks(const Editor& ed) {
  std::vector<Block> out;
  for (const auto& b : ed.monitor.udtMonBlocks) {
    if (b.intCount == 0) break;
    out.push_back({b.intAddr, b.intCount});
  }
  return out;
}

TEST(ImageMap, BitDevicesByteAndMask) {
  struct Case {
    const char* device;
    int byte;
    int mask;
  };
  // A bit number splits into byte n / 8 and mask 1 << (n % 8). X17 is bit 15: byte 1, mask 128.
  // M9255 is bit 7936 + 255 = 8191: byte 1023, mask 128.
  const Case cases[] = {{"X17", 1, 128}, {"Y0", 64, 1}, {"M9000", 992, 1}, {"M9255", 1023, 128},
                        {"T5", 896, 32}, {"X10", 1, 1},  {"S1023", 895, 128}, {"C255", 959, 128}};
  for (const Case& c : cases) {
    Editor ed;
    typMonOperand op;
    BuildOperandRecord(ed, op, c.device, false, 0);
    if (QString(c.device).startsWith(u'T') || QString(c.device).startsWith(u'C')) {
      // T and C as operands are their values; their contact bits are marked
      // by contacts.
      ClearNeedToComm(ed);
      MarkContactDevice(ed, c.device);
      EXPECT_EQ(ed.monitor.intNeedToComm[size_t(c.byte)], -1) << c.device;
      int16_t n = 0, base = 0;
      DeviceToBitArea(c.device, n, base);
      // DeviceToBitArea returns a bit offset and the area's first byte. For T5 that is 896 + 5 / 8
      // = 896, with mask 1 << 5 = 32.
      EXPECT_EQ(base + n / 8, c.byte) << c.device;
      EXPECT_EQ(1 << (n % 8), c.mask) << c.device;
      continue;
    }
    EXPECT_EQ(op.intAddr, c.byte) << c.device;
    EXPECT_EQ(op.intBitInfo, c.mask) << c.device;
    // A byte count of 0 marks a bit operand, to be read through its mask; word operands carry 2 or
    // 4 instead.
    EXPECT_EQ(op.intBytes, 0) << c.device;
  }
}

TEST(ImageMap, OutputsMarkCoilAndValueBytes) {
  struct Case {
    const char* device;
    std::vector<int> marked;
  };
  // Coil bytes are separate from contact bytes: T coils start at 1920 and C coils at 1952, so C199
  // is 1952 + 199 / 8 = 1976. D and Y outputs have no such extra byte.
  const Case cases[] = {
      {"T5", {1920, 5130, 5131}},                      // OUT T5: coil byte 1920 (mask 32) and its value
      {"C199", {1976, 6542, 6543}},                   // 16-bit counter
      {"C200", {1977, 6656, 6657, 6658, 6659}},       // 32-bit counter at 6656..6659
      {"C255", {1983, 6876, 6877, 6878, 6879}},
      {"D8191", {23550, 23551}},                      // the last image bytes
      {"D9000", {5632, 5633}},
      {"Y5", {64}},
  };
  for (const Case& c : cases) {
    Editor ed;
    MarkOutputDevice(ed, c.device);
    int count = 0;
    // Counting over the whole image catches stray marks as well; the loop after it checks that the
    // right bytes were hit.
    for (int16_t v : ed.monitor.intNeedToComm) count += v != 0;
    EXPECT_EQ(count, int(c.marked.size())) << c.device;
    for (int a : c.marked) EXPECT_EQ(ed.monitor.intNeedToComm[size_t(a)], -1) << c.device << " " << a;
  }
}

TEST(ImageMap, WordOperands) {
  struct Case {
    const char* device;
    bool is32;
    int addr;
    int bytes;
  };
  // Counters from C200 up take 4 bytes even when the instruction is not 32-bit, and is32 widens a
  // D operand from 2 to 4. The constants K100 and H7F have no place in the image and get address
  // -1.
  const Case cases[] = {{"D0", false, 7168, 2},   {"D8191", false, 23550, 2}, {"D9000", false, 5632, 2},
                        {"Z0", false, 5992, 2},   {"V7", false, 6022, 2},     {"C199", false, 6542, 2},
                        {"C200", false, 6656, 4}, {"C255", true, 6876, 4},   {"T12", false, 5144, 2},
                        {"D100", true, 7368, 4},  {"K100", false, -1, 0},     {"H7F", false, -1, 0}};
  for (const Case& c : cases) {
    Editor ed;
    typMonOperand op;
    BuildOperandRecord(ed, op, c.device, c.is32, 0);
    EXPECT_EQ(op.intAddr, c.addr) << c.device;
    if (c.addr >= 0) {
      EXPECT_EQ(op.intBytes, c.bytes) << c.device;
    }
  }
}

TEST(ImageMap, ReadListGrouping) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> marks;  // from, to
    std::vector<Block> blocks;
  };
  // Gaps of up to 10 unmarked bytes are read along, and a block holds at most 255 bytes. 100 and
  // 111 therefore become one block of 12, and 300 bytes split into 255 + 45. In the last case the
  // first block covers 770 to 1024, leaving 1025 to 1030 for the second.
  const Case cases[] = {
      {"none", {}, {}},
      {"gap of 10 read along", {{100, 100}, {111, 111}}, {{100, 12}}},
      {"gap of 11 splits", {{100, 100}, {112, 112}}, {{100, 1}, {112, 1}}},
      {"300 bytes", {{0, 299}}, {{0, 255}, {255, 45}}},
      {"last byte alone", {{23551, 23551}}, {{23551, 1}}},
      {"never past the end", {{23540, 23551}}, {{23540, 12}}},
      {"a block may start at 1024", {{770, 1023}, {1024, 1030}}, {{770, 255}, {1025, 6}}},
  };
  for (const Case& c : cases) {
    Editor ed;
    for (auto [from, to] : c.marks) MarkImageBytes(ed, from, to - from + 1);
    BuildMonitorReadList(ed);
    const auto got = Blocks(ed);
    // The sizes must agree before going on, because the loop indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.blocks.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].addr, c.blocks[i].addr) << c.name << " block " << i;
      EXPECT_EQ(got[i].count, c.blocks[i].count) << c.name << " block " << i;
    }
    // Entries behind the list keep the end mark.
    EXPECT_EQ(ed.monitor.udtMonBlocks[got.size()].intAddr, 1024) << c.name;
  }
  // The bridged gap stays marked.
  Editor ed;
  // Just the two end bytes are marked by hand, so the marks on 101 to 110 come from
  // BuildMonitorReadList itself.
  MarkImageBytes(ed, 100, 1);
  MarkImageBytes(ed, 111, 1);
  BuildMonitorReadList(ed);
  for (int a = 101; a <= 110; ++a) EXPECT_EQ(ed.monitor.intNeedToComm[size_t(a)], -1) << a;
}

TEST(ImageMap, ClearKeepsTheForceMapMarks) {
  Editor ed;
  MarkImageBytes(ed, 0, kPlcImageBytes);
  ClearNeedToComm(ed);
  // The kept range is 1984 to 5119, tested at both edges: 1983 is the coil byte of C255, and 5120
  // is where the timer values begin.
  EXPECT_EQ(ed.monitor.intNeedToComm[1983], 0);
  EXPECT_EQ(ed.monitor.intNeedToComm[1984], -1);
  EXPECT_EQ(ed.monitor.intNeedToComm[2304], -1);
  EXPECT_EQ(ed.monitor.intNeedToComm[5119], -1);
  EXPECT_EQ(ed.monitor.intNeedToComm[5120], 0);
  // Marks outside the image are ignored.
  MarkImageBytes(ed, -5, 3);
  // A range that runs past the end is cut, not dropped: its first byte is the last one of the
  // image and still gets its mark.
  MarkImageBytes(ed, kPlcImageBytes - 1, 10);
  EXPECT_EQ(ed.monitor.intNeedToComm[size_t(kPlcImageBytes - 1)], -1);
}

}  // namespace
