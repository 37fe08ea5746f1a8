// Help topic of an instruction text.
#include <gtest/gtest.h>

#include "editor/core/plcmodel.h"
#include "editor/instructions/helptopic.h"
#include "editor/instructions/tests/checkfixture.h"

namespace {

class HelpTopicTest : public CheckTest {};

TEST_F(HelpTopicTest, TopicPerInstructionAndModel) {
  const struct {
    int32_t model;
    const char* text;
    int16_t topic;
  } cases[] = {
      {kModelKY1, "MOV K1 D0", 1012},   {kModelKY1, "DMOVP K1 D0", 1012},  {kModelKY1, "mov k1 d0", 1012},
      {kModelKY1, "MOV", 1012},         {kModelKY1, "LD X0", 906},         {kModelKY1, "OUT T0 K10", 906},
      {kModelKY1, "", 906},             {kModelKY1, "P10", 906},           {kModelKY1, " MOV K1 D0", 906},
      {kModelKY1, "PLSY K100 K100 Y0", 2057}, {kModelKY1, "PLSR K100 K200 K100 Y0", 2059},
      {kModelKY2, "PLSY K100 K100 Y0", 1057}, {kModelKY0, "PLSY K100 K100 Y0", 1057},
      {kModelKW, "MBUS K1 D0 D10 M0", 2149},  {23, "MBUS K1 D0 D10 M0", 1149},
      {kModelKY1, "ZRN K100 K100 X0 Y0", 1156}, {kModelKY0, "ZRN K100 K100 X0 Y0", 906},
      {kModelKY1, "FEND", 1006},        {kModelKY1, "CJ P0", 1000},        {kModelKY1, "XYZ", 906},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Model(c.model);
    EXPECT_EQ(HelpContextOfInstruction(*ed_, c.text), c.topic);
  }
  EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
