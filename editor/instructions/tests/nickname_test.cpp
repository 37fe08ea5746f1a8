// Device nickname lookup per model.
#include <gtest/gtest.h>

#include "editor/core/devicedb.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/nickname.h"
#include "editor/instructions/tests/checkfixture.h"

namespace {

class NicknameTest : public CheckTest {
 protected:
  // Passes the text on unchanged, so the cases below also pin down how the lookup treats letter
  // case, signs and index suffixes.
  QString Nick(const QString& text) { return GetDeviceNickname(*ed_, text); }
};

// Nicknames are planted at known indexes and then reached through device text. X numbers are
// octal: X17 is 1*8 + 7 = 15, hence udtCompX[15]. Tables for higher ranges count from their own
// start: T255 is udtCompT3[5], so that table begins at T250. A K4 prefix or a Z1 suffix does not
// change the record found, while lower-case x17 finds none.
TEST_F(NicknameTest, RecordsOfEveryTable) {
  Model(kModelKY0);
  DeviceDbState& db = ed_->devices;
  db.udtCompX[15].nickname = "start button";
  db.udtCompX[0].nickname = "x zero";
  db.udtCompM0[10].nickname = "ten ";
  db.udtCompD0[100].nickname = "speed";
  db.udtCompIX[0].nickname = "ix0";
  db.udtCompIT[0].nickname = "it0";
  db.udtCompIC[2].nickname = "ic2";
  db.udtCompP[5].nickname = "p5";
  db.udtCompS3[0].nickname = "s900";
  db.udtCompC4[0].nickname = "c235";
  db.udtCompT3[5].nickname = "t255";

  const struct {
    const char* text;
    QString nickname;
  } cases[] = {
      {"X17", "start button"}, {"X100", ""},       {"K4M10", "ten "},     {"K1X0", "x zero"},
      {"D100Z1", "speed"},     {"D100", "speed"},  {"I001", "ix0"},       {"I610", "it0"},
      {"I030", "ic2"},         {"P5", "p5"},       {"S900", "s900"},      {"C235", "c235"},
      {"T255", "t255"},        {"N0", ""},         {"K10", ""},           {"", ""},
      {"x17", ""},             {"M-1", ""},        {"I950", ""},          {"Z40", ""},
      {"V38", ""},             {"D9300", ""},      {"S1000", ""},         {"P256", ""},
      {"H10", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Nick(c.text), c.nickname) << c.text;

  // Special relays and registers carry their built-in names.
  EXPECT_EQ(Nick("M9000"), db.udtCompMSpecial[0].nickname);
  // Without this check the comparison above would also pass with both sides empty.
  EXPECT_FALSE(Nick("M9000").isEmpty());
  EXPECT_EQ(Nick("D9013"), db.udtCompDSpecial[13].nickname);
  EXPECT_FALSE(Nick("D9013").isEmpty());
  // Z0 and V0 take their names from the special D table, at 180 and 181, not from tables of their
  // own.
  EXPECT_EQ(Nick("Z0"), db.udtCompDSpecial[180].nickname);
  EXPECT_EQ(Nick("V0"), db.udtCompDSpecial[181].nickname);
  EXPECT_FALSE(Nick("V0").isEmpty());
  EXPECT_NE(Nick("Z0"), Nick("V0"));
}

TEST_F(NicknameTest, SegmentsFollowTheModel) {
  DeviceDbState& db = ed_->devices;
  // M2500 maps to index 500, so udtCompM1 counts from M2000. The record keeps its nickname after
  // the switch to kModelKW, but M2500 no longer leads to it.
  db.udtCompM1[500].nickname = "m2500";
  db.udtCompS1[10].nickname = "s20 first table";
  db.udtCompS2[20].nickname = "s20 second table";
  Model(kModelKY1);
  EXPECT_EQ(Nick("M2500"), "m2500");
  EXPECT_EQ(Nick("S20"), "s20 first table");
  Model(kModelKW);
  EXPECT_EQ(Nick("M2500"), "");
  EXPECT_EQ(Nick("S20"), "s20 first table");
  EXPECT_EQ(Nick("X100"), "");

  for (int16_t split : {int16_t(-1), int16_t(0)}) {
    SCOPED_TRACE(split);
    // Set before Model() so that the switch and the lookups both see it. T63 is the first record
    // of udtCompT2 for either value.
    ed_->opt.intOptTimerSplit = split;
    Model(kModelKW);
    db.udtCompT2[0].nickname = "t63";
    EXPECT_EQ(Nick("T63"), "t63");
    EXPECT_EQ(Nick("T64"), "");
  }
}

TEST_F(NicknameTest, NicknameOrName) {
  ed_->devices.udtCompY[1].nickname = "lamp";
  EXPECT_EQ(GetDeviceNicknameOrName(*ed_, "Y1"), "lamp");
  // With no nickname on record the text itself comes back, which also covers constants and the
  // empty string.
  EXPECT_EQ(GetDeviceNicknameOrName(*ed_, "Y2"), "Y2");
  EXPECT_EQ(GetDeviceNicknameOrName(*ed_, "K10"), "K10");
  EXPECT_EQ(GetDeviceNicknameOrName(*ed_, ""), "");
  EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
