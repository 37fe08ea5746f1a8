// The data fields of the link's commands: request data and reply decoders
// on worked frames.
#include <gtest/gtest.h>

#include "protocol/commandcodec.h"
#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"

namespace {

// Numbers go out as fixed-width hex, each with its own width. A memory read is a four-digit
// address and a two-digit count: 7168 and 128 give 1C00 and 80. A clock is a four-digit year, five
// pairs and one single digit, so 2024 starts it as 07E8. Each module takes six digits, two per
// field.
TEST(CommandCodec, RequestData) {
  struct Case {
    QByteArray data;
    QByteArray expected;
  };
  const std::vector<ModuleFields> plan = {{0x21, 0, 0x10}, {0x33, 8, 0x18}};
  const Case cases[] = {
      {NumberData(949), "03B5"},
      {NumberData(-1), "FFFF"},
      {NumberedBlockData(2, "A0A1"), "0002A0A1"},
      {MemReadData(7168, 128), "1C0080"},
      {MemWriteData(378, 2, "1234"), "017A021234"},
      {FileRegUnitsData(14), "E"},
      {FileRegUnitsData(0), "0"},
      {ClockData({2026, 3, 4, 5, 6, 7, 4}), "07EA03040506074"},
      {ClockData({2024, 12, 31, 23, 59, 58, 7}), "07E80C1F173B3A7"},
      {ModulesData(plan), "210010330818"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.data, c.expected);
  // The frames they go in, checksum and all.
  EXPECT_EQ(BuildCommandFrame("00", csMemRead, MemReadData(5634, 2)), QByteArray("\x02" "0050160202\x03" "F3"));
}

TEST(CommandCodec, ReplyData) {
  const QByteArray status = BuildReplyFrame("00", csStatus_Read, "0004");
  EXPECT_EQ(StatusOfReply(status), 4);
  // The status word is signed: FFFF comes back as -1.
  EXPECT_EQ(StatusOfReply(BuildReplyFrame("00", csStatus_Read, "FFFF")), -1);
  EXPECT_EQ(FileRegUnitsOfReply(BuildReplyFrame("00", csFileRegUnits_Read, "E")), 14);
  EXPECT_EQ(ClockOfReply(BuildReplyFrame("00", csRTC_Read, "07E80C1F173B3A7")),
            (ClockFields{2024, 12, 31, 23, 59, 58, 7}));
  const QByteArray plan = BuildReplyFrame("00", csIO_Config_Read_Plc, "210010330818");
  EXPECT_EQ(ModuleOfReply(plan, 0), (ModuleFields{0x21, 0, 0x10}));
  EXPECT_EQ(ModuleOfReply(plan, 1), (ModuleFields{0x33, 8, 0x18}));
  // The data holds two modules of six digits, so index 5 lies beyond it and gives default fields.
  EXPECT_EQ(ModuleOfReply(plan, 5), (ModuleFields{}));
  EXPECT_EQ(StationOfReply(BuildReplyFrame("00", csCP1StNo_Read, "1F")), "1F");
  EXPECT_EQ(Port2TextOfReply(BuildReplyFrame("00", cs2ndCommPort_Read, "12070000000000")), "12070000000000");
  const QByteArray bytes = BuildReplyFrame("01", csMemRead, "0A1BFF");
  EXPECT_EQ(BytesOfReply(bytes, 3), (std::vector<uint8_t>{0x0A, 0x1B, 0xFF}));
  EXPECT_EQ(ByteOfReply(bytes, 2), 0xFF);
  // Pairs beyond the data or no hex give 0; a negative count gives nothing.
  EXPECT_EQ(BytesOfReply(bytes.left(9), 3), (std::vector<uint8_t>{0x0A, 0, 0}));
  EXPECT_TRUE(BytesOfReply(bytes, -2).empty());
}

}  // namespace
