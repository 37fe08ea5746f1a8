// Help topic of an instruction text.
#include <gtest/gtest.h>

#include "editor/core/plcmodel.h"
#include "editor/instructions/helptopic.h"
#include "editor/instructions/helptopics.h"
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


// The topic number of a function number on a model, which the help file's
// anchors use too.
TEST_F(HelpTopicTest, TopicOfAFunctionNumber) {
  const struct {
    int32_t model;
    int16_t fn;
    int16_t topic;
  } cases[] = {
      {kModelKW, 149, 2149}, {kModelKY1, 149, 1149}, {kModelKY1, 57, 2057}, {kModelKY1, 59, 2059},
      {kModelKY2, 57, 1057}, {kModelKW, 57, 1057},   {kModelKY1, 12, 1012}, {kModelR, 255, 1255},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpContextOfFunction(c.model, c.fn), c.topic) << c.model << " " << c.fn;
}

// The help file's instruction topics, written from the tables: every topic
// a model's instruction can open has its anchor, with the mnemonic, the
// function number and the forms.
TEST_F(HelpTopicTest, EveryInstructionOfEveryModelHasItsTopic) {
  const QString topics = InstructionHelpTopics();
  for (int32_t model : {kModelKY0, kModelKY1, kModelKY2, kModelKW, kModelR}) {
    SCOPED_TRACE(model);
    Model(model);
    int offered = 0;
    for (int fn = 0; fn < kFunctionCount; ++fn) {
      const QString& mnemonic = ed_->instr.strFunMnem[size_t(fn)];
      if (mnemonic.isEmpty()) continue;
      ++offered;
      const int16_t context = HelpContextOfInstruction(*ed_, mnemonic);
      // A mnemonic written only in its 32-bit form (DHSCS) names the general
      // topic when it stands alone; the help has that one written by hand.
      if (context == kGeneralHelpTopic) continue;
      EXPECT_TRUE(topics.contains(QStringLiteral("<h3 id=\"%1\">").arg(HelpTopicAnchor(context))))
          << mnemonic.toStdString();
    }
    EXPECT_GT(offered, 50);
  }
  EXPECT_TRUE(topics.contains(QStringLiteral("<h3 id=\"topic1012\">MOV (function 12)</h3>\n"
                                             "<p>Forms: MOV, DMOV, MOVP, DMOVP. Models: KY0, KY1, KY2, KW, R.</p>")));
  EXPECT_TRUE(topics.contains(QStringLiteral("<h3 id=\"topic2057\">PLSY (function 57)</h3>")));
  EXPECT_TRUE(topics.contains(QStringLiteral("<h3 id=\"topic2149\">MBUS (function 149)</h3>")));
  EXPECT_TRUE(topics.contains(QStringLiteral("<h3 id=\"ranges\">")));
  EXPECT_EQ(HelpTopicAnchor(906), QStringLiteral("topic906"));
}

}  // namespace
