// The firmware needs of a program: groups marked by assembly, the check
// against the connected PLC and the number the package records.
#include "editor/core/linkstate.h"
#include "editor/translate/firmwarecheck.h"

#include "editor/comm/commstate.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/translate/translatestate.h"
#include "translatefixture.h"

namespace {

// Covers the path from a translated program to its firmware needs. Function numbers raise flags in
// ed().translate.firmware, CheckFirmwareForProgram holds those flags against the connected model
// and version, and CalcRequiredFirmware turns them into lngRequiredFirmware. The flags add up, so
// the table tests call ClearInstructionGroups before each case. The check tests set the PLC
// through Plc(), while the calculation takes its model from UseModel.
class FirmwareTest : public TranslateTest {
 protected:
  void Plc(int model, int firmware) {
    ed().link.intPlcType_PLC = static_cast<int16_t>(model);
    ed().link.intPlcVersion_PLC = static_cast<int16_t>(firmware);
  }
};

TEST_F(FirmwareTest, MarkInstructionGroup) {
  struct Case {
    int fn;
    bool FirmwareFlags::*flag;
  };
  const Case cases[] = {
      {49, &FirmwareFlags::blnUsesFloat},  {88, &FirmwareFlags::blnUsesFloat},  {120, &FirmwareFlags::blnUsesFloat},
      {132, &FirmwareFlags::blnUsesFloat}, {59, &FirmwareFlags::blnUsesPLSR},   {80, &FirmwareFlags::blnUsesRS},
      {86, &FirmwareFlags::blnUsesRS},     {92, &FirmwareFlags::blnUsesTPID},   {149, &FirmwareFlags::blnUsesMBUS},
      {151, &FirmwareFlags::blnUsesDVIT},  {153, &FirmwareFlags::blnUsesLIR},   {154, &FirmwareFlags::blnUsesLIR},
      {169, &FirmwareFlags::blnUsesHOUR},  {250, &FirmwareFlags::blnUsesSCL},   {251, &FirmwareFlags::blnUsesSCL},
  };
  for (const Case& c : cases) {
    // Without this reset the float flag left by 132 would still be set when 59 is marked, and the
    // comparison with a single expected flag would fail.
    ClearInstructionGroups(ed());
    MarkInstructionGroup(ed(), static_cast<int16_t>(c.fn));
    FirmwareFlags expected;
    expected.*c.flag = true;
    const FirmwareFlags& f = ed().translate.firmware;
    EXPECT_TRUE(f.*c.flag) << c.fn;
    // Comparing the whole struct also catches a mark that raises a second group, which the single
    // flag test above would miss.
    EXPECT_EQ(std::memcmp(&f, &expected, sizeof f), 0) << "only the group of " << c.fn;
  }
  ClearInstructionGroups(ed());
  // Includes neighbours of marked numbers, such as 81 after 80, 87 between 86 and 88, and 152
  // between 151 and 153. Marks add up, so one comparison after the loop shows a wrong mark from
  // any of them.
  for (int fn : {-1, 0, 12, 50, 81, 87, 152, 255, 300}) MarkInstructionGroup(ed(), static_cast<int16_t>(fn));
  const FirmwareFlags none;
  EXPECT_EQ(std::memcmp(&ed().translate.firmware, &none, sizeof none), 0);
}

TEST_F(FirmwareTest, TranslationMarksTheGroupsItAssembles) {
  // Preset to a nonzero value so that a translation which overwrote or reset it would be noticed.
  ed().translate.lngRequiredFirmware = 150;
  Translate("X0 ~ [DEADD D0 D2 D4]\nX1 ~ [HOUR K10 D10 Y0]");
  ASSERT_TRUE(ed().doc.blnParsingOK) << Boxes().join("|").toStdString() << IlLines(ed()).join("|").toStdString();
  EXPECT_TRUE(ed().translate.firmware.blnUsesFloat);
  EXPECT_TRUE(ed().translate.firmware.blnUsesHOUR);
  EXPECT_FALSE(ed().translate.firmware.blnUsesPLSR);
  EXPECT_EQ(ed().translate.lngRequiredFirmware, 150) << "a number read from a file stays";
}

TEST_F(FirmwareTest, CheckAgainstThePlc) {
  struct Case {
    int model;
    int firmware;
    bool FirmwareFlags::*flag;
    const char* message;  // nullptr: the check passes
  };
  // Neighbouring versions fix each limit, and a version equal to the limit passes: on model 20
  // float is refused at 119 and accepted at 120; on model 21 the RS group is refused at 49 and
  // accepted at 50.
  const Case cases[] = {
      {20, 119, &FirmwareFlags::blnUsesFloat, "This PLC doesn't support the Instruction! (Float Point)"},
      {20, 120, &FirmwareFlags::blnUsesFloat, nullptr},
      {24, 129, &FirmwareFlags::blnUsesPLSR, "This PLC doesn't support the Instruction! (PLSR)"},
      {20, 112, &FirmwareFlags::blnUsesHOUR, "This PLC doesn't support the Instruction! (HOUR)"},
      {24, 169, &FirmwareFlags::blnUsesSCL, "This PLC doesn't support the Instruction! (SCL, SCL2)"},
      {21, 21, &FirmwareFlags::blnUsesMBUS, "This PLC doesn't support the Instruction! (MBUS)"},
      {21, 49, &FirmwareFlags::blnUsesRS, "This PLC doesn't support the Instruction! (RS, ASCI, HEX, CCD, VRRD, VRSC)"},
      {21, 50, &FirmwareFlags::blnUsesRS, nullptr},
      {22, 152, &FirmwareFlags::blnUsesLIR, nullptr},
      {22, 151, &FirmwareFlags::blnUsesLIR, "This PLC doesn't support the Instruction! (LIR, LIA)"},
      {22, 151, &FirmwareFlags::blnUsesDVIT, "This PLC doesn't support the Instruction! (DVIT)"},
      {22, 159, &FirmwareFlags::blnUsesTPID, "This PLC doesn't support the Instruction! (TPID)"},
      {22, 100, &FirmwareFlags::blnUsesFloat, nullptr},  // no threshold on KY1
      {0, 1, &FirmwareFlags::blnUsesMBUS, nullptr},      // R series
      {1, 1, &FirmwareFlags::blnUsesSCL, nullptr},
      {23, 1, &FirmwareFlags::blnUsesSCL, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("model %1 firmware %2").arg(c.model).arg(c.firmware).toStdString());
    // Boxes pile up across cases, and each case expects either exactly one message or none.
    boxes_.boxes.clear();
    ClearInstructionGroups(ed());
    ed().translate.firmware.*c.flag = true;
    Plc(c.model, c.firmware);
    EXPECT_EQ(CheckFirmwareForProgram(ed()), c.message == nullptr);
    if (c.message) {
      EXPECT_EQ(Boxes(), QStringList{c.message});
      EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
    } else {
      EXPECT_EQ(Boxes(), QStringList());
    }
  }
}

TEST_F(FirmwareTest, KY2AddressRangesComeFirst) {
  ClearInstructionGroups(ed());
  ed().assembler.blnUsesIO512 = true;
  ed().translate.firmware.blnUsesMBUS = true;
  Plc(24, 140);
  EXPECT_FALSE(CheckFirmwareForProgram(ed()));
  EXPECT_EQ(Boxes(), QStringList{"This PLC doesn't support Input/Output 512!"});
  boxes_.boxes.clear();
  // With the first range flag off, the check gets as far as the module count. MBUS is still
  // flagged, yet the box names the modules.
  ed().assembler.blnUsesIO512 = false;
  ed().checks.blnUsesModulesOver8 = true;
  EXPECT_FALSE(CheckFirmwareForProgram(ed()));
  EXPECT_EQ(Boxes(), QStringList{"This PLC doesn't support 16 Special Modules!"});
  boxes_.boxes.clear();
  // One version above the refused 140, the module flag and the MBUS flag both pass.
  Plc(24, 141);
  EXPECT_TRUE(CheckFirmwareForProgram(ed()));
  // The same flags on KY0 are not refused.
  ed().assembler.blnUsesIO512 = true;
  // MBUS has to go here because model 20 at version 100 refuses it, as TableOrderNamesMbusFirst
  // shows. The module flag stays set, so both range flags are tried on this model.
  ed().translate.firmware.blnUsesMBUS = false;
  Plc(20, 100);
  EXPECT_TRUE(CheckFirmwareForProgram(ed()));
}

TEST_F(FirmwareTest, TableOrderNamesMbusFirst) {
  ClearInstructionGroups(ed());
  ed().translate.firmware.blnUsesMBUS = true;
  ed().translate.firmware.blnUsesHOUR = true;
  Plc(20, 100);
  // The check stops at the first group it refuses, so two unsupported groups still give a single
  // box.
  EXPECT_FALSE(CheckFirmwareForProgram(ed()));
  EXPECT_EQ(Boxes(), QStringList{"This PLC doesn't support the Instruction! (MBUS)"});
}

TEST_F(FirmwareTest, RequiredFirmware) {
  struct Case {
    int model;
    std::vector<bool FirmwareFlags::*> flags;
    bool io512;
    int before;
    int expected;
  };
  // The result is the largest of the flagged groups' numbers, the IO512 number and the value
  // before. On model 24 IO512 gives 141 with HOUR, but SCL lifts it to 170. These numbers need not
  // equal the limits of the check: LIR on model 22 records 172, while the check accepts 152.
  const Case cases[] = {
      {22, {&FirmwareFlags::blnUsesLIR}, false, 0, 172},
      {20, {&FirmwareFlags::blnUsesMBUS, &FirmwareFlags::blnUsesHOUR}, false, 0, 131},
      {24, {&FirmwareFlags::blnUsesHOUR}, true, 0, 141},
      {24, {&FirmwareFlags::blnUsesSCL}, true, 0, 170},
      {21, {&FirmwareFlags::blnUsesRS, &FirmwareFlags::blnUsesPLSR}, false, 0, 50},
      {20, {&FirmwareFlags::blnUsesHOUR}, false, 150, 150},  // an earlier, larger value stays
      {22, {}, false, 0, 0},
      {0, {&FirmwareFlags::blnUsesFloat}, false, 0, 0},
  };
  for (const Case& c : cases) {
    ClearInstructionGroups(ed());
    UseModel(ed(), c.model);
    for (auto flag : c.flags) ed().translate.firmware.*flag = true;
    ed().assembler.blnUsesIO512 = c.io512;
    // The old value acts as a floor: 150 survives HOUR on model 20, and 0 stays 0 when no group
    // applies.
    ed().translate.lngRequiredFirmware = c.before;
    CalcRequiredFirmware(ed());
    EXPECT_EQ(ed().translate.lngRequiredFirmware, c.expected) << "model " << c.model;
  }
}

}  // namespace
