// What the force and set-value dialogs compute and post, the setup window's
// class lists and view choices, and the frame rows of the list monitor.
#include <gtest/gtest.h>

#include "editor/comm/plcimage.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/plcmodel.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorsetup.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/settingdialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// The dialog turns a device name into one bit number in the image, a start bit per device kind
// plus the number. X and Y numbers are octal, so X17 is 1*8 + 7 = 15; M9005 is 7936 + 5 = 7941.
TEST(ForceDialog, ForceBitsAndCommands) {
  struct Case {
    const char* device;
    int bit;
  };
  const Case bits[] = {{"X17", 15}, {"Y0", 512}, {"M0", 1024}, {"M9005", 7941}, {"S3", 6147}, {"T4", 7172}, {"C5", 7429}};
  for (const Case& c : bits) {
    Editor ed;
    ed.monitor.strForceComp = c.device;
    ASSERT_TRUE(ForceDialogRefresh(ed)) << c.device;
    EXPECT_EQ(ed.monitor.intForceAddr, c.bit) << c.device;
  }
  Editor ed;
  ed.monitor.strOnOffStatus_Now = QStringLiteral("Off");
  EXPECT_EQ(ForcePreselectedOption(ed), 1);
  ed.monitor.strOnOffStatus_Now = QStringLiteral("On");
  EXPECT_EQ(ForcePreselectedOption(ed), 0);
  // The position in this table is the option index the dialog passes, the same index
  // ForcePreselectedOption returns: 0 is On, 1 is Off. Reordering the options breaks both.
  const ForceAction actions[] = {ForceAction::On, ForceAction::Off, ForceAction::Release, ForceAction::Pulse};
  for (int option = 0; option < 4; ++option) {
    Editor e;
    e.monitor.strForceComp = QStringLiteral("X3");
    // A leftover step other than 0, so that the check for option 3 sees the pulse restart from
    // step 0.
    e.monitor.intPulseStep = 2;
    ASSERT_TRUE(ForceDialogOk(e, option));
    EXPECT_EQ(e.monitor.udtForceAction, actions[option]);
    EXPECT_EQ(e.monitor.intForceAddr, 3);
    if (option == 3) {
      EXPECT_EQ(e.monitor.intPulseStep, 0);
    }
  }
}

TEST(SetValueDialog, Addresses) {
  struct Case {
    const char* device;
    int width;
    int address;  // -1: refused
  };
  // Byte addresses are a start plus the number times its size: D100 is 7168 + 2*100 = 7368, C210
  // is 6656 + 4*10 = 6696. Z and V alternate in 4-byte pairs, so Z3 is 6004 and V3 is 6006. Bit
  // devices must start on a byte: M8 is bit 1032, byte 129, while M9 is refused. Width 1 gives the
  // bit number itself. X770 starts at byte 63, and its second byte would already be Y0's.
  const Case cases[] = {{"V3", 2, 6006},    {"Z3", 4, 6004},     {"D9010", 4, 5652}, {"C210", 4, 6696},
                        {"T5", 2, 5130},    {"C199", 2, 6542},   {"D100", 2, 7368},  {"D8191", 2, 23550},
                        {"D8191", 4, -1},   {"T5", 4, -1},       {"C10", 4, -1},     {"C210", 2, -1},
                        {"M8", 2, 129},     {"M9", 2, -1},       {"Y10", 4, 65},     {"X770", 2, -1},
                        {"M8", 1, 1032},    {"K100", 2, -1}};
  for (const Case& c : cases) {
    Editor ed;
    ed.monitor.strForceRegComp = c.device;
    ed.monitor.intForceRegLen = int16_t(c.width);
    // No case expects -7, so a call that reports success without storing an address fails the
    // comparison below.
    ed.monitor.intForceRegAddr = -7;
    const bool ok = SetValueAddress(ed);
    EXPECT_EQ(ok, c.address >= 0) << c.device << " " << c.width;
    if (ok) {
      EXPECT_EQ(ed.monitor.intForceRegAddr, c.address) << c.device << " " << c.width;
    }
  }
}

TEST(SetValueDialog, PostedData) {
  struct Case {
    const char* device;
    int width;
    ValueForm form;
    const char* entry;
    const char* data;  // nullptr: nothing posted
  };
  // The data is hex text, high byte first within a word but low word first in a pair: 305419896 is
  // 12345678 hex and goes out as 5678 1234. Real2 is the IEEE single, 12.5 = 41480000 hex. Real10
  // is a mantissa word, then a power of ten: 1250 * 10^-2 gives 04E2 and FFFE. Decimal entries are
  // signed, so 40000 does not fit 16 bits and 3000000000 does not fit 32.
  const Case cases[] = {
      {"D100", 2, ValueForm::Dec, "100", "0064"},
      {"D100", 2, ValueForm::Dec, "-1", "FFFF"},
      {"D100", 2, ValueForm::Hex, "7fff", "7FFF"},
      {"D100", 4, ValueForm::Dec, "305419896", "56781234"},
      {"D100", 4, ValueForm::Hex, "12345678", "56781234"},
      {"D100", 4, ValueForm::Real2, "12.5", "00004148"},
      {"D100", 4, ValueForm::Real10, "12.5", "04E2FFFE"},
      {"D100", 2, ValueForm::Dec, "1x", nullptr},
      {"D100", 2, ValueForm::Dec, "40000", nullptr},
      {"D100", 4, ValueForm::Real2, "1E999", nullptr},
      {"D100", 4, ValueForm::Real10, "1E99999", nullptr},
      {"D100", 4, ValueForm::Real10, "x1", nullptr},
      {"D100", 4, ValueForm::Dec, "3000000000", nullptr},
  };
  for (const Case& c : cases) {
    // A new sink for each entry, so the message check below cannot be met by a box from an earlier
    // case.
    msgbox::ScriptedSink boxes;
    auto ed = MakeViewEditor();
    ed->monitor.strForceRegComp = c.device;
    ed->monitor.intForceRegLen = int16_t(c.width);
    const SetValueResult r = SetValueOk(*ed, c.entry, c.form, nullptr, QStringLiteral("00"));
    if (c.data) {
      EXPECT_EQ(r, SetValueResult::Posted) << c.entry;
      EXPECT_TRUE(ed->monitor.blnForceRegWrite) << c.entry;
      EXPECT_EQ(ed->monitor.strForceRegData, QByteArray(c.data)) << c.entry;
      EXPECT_EQ(ed->monitor.intForceRegAddr, 7368) << c.entry;
    } else {
      // Refused: the dialog stays, a message said why, nothing is written.
      EXPECT_EQ(r, SetValueResult::StayOpen) << c.entry;
      EXPECT_FALSE(ed->monitor.WritePending()) << c.entry;
      EXPECT_FALSE(boxes.boxes.isEmpty()) << c.entry;
    }
  }
  // An empty entry closes without posting; a real form is remembered.
  auto ed = MakeViewEditor();
  ed->monitor.strForceRegComp = QStringLiteral("D100");
  ed->monitor.intForceRegLen = 4;
  // Blanks count as an empty entry, which closes the dialog; they are not refused as a malformed
  // number.
  EXPECT_EQ(SetValueOk(*ed, QStringLiteral("  "), ValueForm::Dec, nullptr, QString()), SetValueResult::Closed);
  EXPECT_FALSE(ed->monitor.WritePending());
  ASSERT_EQ(SetValueOk(*ed, QStringLiteral("2.5"), ValueForm::Real10, nullptr, QString()), SetValueResult::Posted);
  // The flag is indexed by the D number, not by the image address.
  EXPECT_TRUE(ed->devices.blnUsedDReal[100]);
}

// Two writes are posted before any cycle runs. The second must not overwrite the first, yet its
// dialog still reports Posted, because queuing counts as accepted.
TEST(SetValueDialog, PendingWritesWaitTheirTurn) {
  auto ed = MakeViewEditor();
  ed->monitor.strForceComp = QStringLiteral("Y0");
  ASSERT_TRUE(ForceDialogOk(*ed, 0));
  ed->monitor.strForceRegComp = QStringLiteral("D0");
  ed->monitor.intForceRegLen = 2;
  ASSERT_EQ(SetValueOk(*ed, QStringLiteral("5"), ValueForm::Dec, nullptr, QString()), SetValueResult::Posted);
  // The force is still the pending write; the register write waits.
  EXPECT_EQ(ed->monitor.udtForceAction, ForceAction::On);
  // The queue holds just the waiting register write; the force sits in the monitor's own fields
  // and is not counted here.
  EXPECT_EQ(ed->monitor.udtQueuedWrites.size(), 1u);
}

TEST(SetValueDialog, InitialFormAndPlacement) {
  // The second argument is a display code: 1 asks for hex, 5 for Real2, 6 for Real10. The real
  // forms need 4 bytes, so code 5 at width 2 falls back to decimal.
  EXPECT_EQ(InitialValueForm(2, 1), ValueForm::Hex);
  EXPECT_EQ(InitialValueForm(2, 5), ValueForm::Dec);
  EXPECT_EQ(InitialValueForm(4, 5), ValueForm::Real2);
  EXPECT_EQ(InitialValueForm(4, 6), ValueForm::Real10);
  EXPECT_EQ(InitialValueForm(4, 0), ValueForm::Dec);
  Editor ed;
  // Too low for the pane: it ends at the pane's height; taller than the
  // pane: its top is 0.
  float left = 300, top = 5000;
  // The dialog is 2000 high in a pane of 6000. 5000 + 2000 passes the bottom edge, so the top
  // becomes 6000 - 2000 = 4000, and this is also stored as the remembered position.
  PlaceNear(ed, 2000, 6000, left, top);
  EXPECT_EQ(top, 4000);
  EXPECT_EQ(ed.monitor.sngForceDlgTop, 4000);
  top = 100;
  PlaceNear(ed, 7000, 6000, left, top);
  EXPECT_EQ(top, 0);
  ed.monitor.sngForceDlgLeft = 9000;
  ed.monitor.sngForceDlgTop = -30;
  // Here the two sizes are widths and the position comes from the remembered fields: left 9000 is
  // pulled back to 10000 - 3000 = 7000, and the negative top is raised to 0.
  PlaceAtLoad(ed, 3000, 10000, left, top);
  EXPECT_EQ(left, 7000);
  EXPECT_EQ(top, 0);
}

TEST(MonitorCycle, ListFrameRows) {
  const int heights[] = {479, 480, 599, 600, 767, 768};
  // The heights sit on both sides of the steps at 480, 600 and 768. The count does not simply grow
  // with height: below 480 it is 10 again, as it is from 768 up.
  const int rows[] = {10, 6, 6, 8, 8, 10};
  for (int i = 0; i < 6; ++i) {
    Editor ed;
    SetListFrameRows(ed, heights[i]);
    EXPECT_EQ(ed.monitor.intListFrameRows, rows[i]) << heights[i];
  }
}

// Fixture with a small three-row program and a loaded setup form. The form is loaded last, after
// the cells and the ladder length are in place, since its class lists come from the devices the
// program uses.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = MakeViewEditor();
    LayOutWindow(*ed, 1000, 900);
    // The program uses X17, M5, C10, C210, D20/D21 as a pair; none by hand.
    PutContact(*ed, 0, 0, 'A', QStringLiteral("X17"));
    PutContact(*ed, 1, 0, 'A', QStringLiteral("M5"));
    PutOutput(*ed, 0, 'O', QStringLiteral("C10"), QStringLiteral("K5"));
    PutContact(*ed, 0, 1, 'A', QStringLiteral("X0"));
    PutOutput(*ed, 1, 'O', QStringLiteral("C210"), QStringLiteral("K5"));
    // DMOV works on 32-bit values, which makes D20 and D21 one pair.
    PutOutput(*ed, 2, 'U', QString(), QStringLiteral("DMOV D20 D30"));
    ed->ladder.intLadderLength = 3;
    MonitorSetupLoad(*ed, form);
  }
  std::unique_ptr<Editor> ed;
  MonitorSetupForm form;
};

TEST_F(SetupTest, ClassListsAndMoves) {
  // The last argument picks the side: false lists used numbers not yet chosen, true the chosen
  // ones. X0 comes first although X17 was placed before it.
  EXPECT_EQ(ListClassNumbers(*ed, 0, false), (QStringList{"X0", "X17"}));
  EXPECT_TRUE(ListClassNumbers(*ed, 0, true).isEmpty());
  // A class with used numbers and nothing chosen: its box is disabled.
  ChooseClass(*ed, form, 0);
  EXPECT_FALSE(form.boxEnabled[0]);
  EXPECT_FALSE(form.lamp);
  // Moving X17 checks Lamp, which selects Single.
  ASSERT_TRUE(MoveEntries(*ed, form, {"X17"}, true));
  EXPECT_EQ(ListClassNumbers(*ed, 0, true), QStringList{"X17"});
  EXPECT_EQ(ListClassNumbers(*ed, 0, false), QStringList{"X0"});
  EXPECT_TRUE(form.lamp);
  EXPECT_TRUE(form.single);
  EXPECT_TRUE(form.boxEnabled[0]);
  EXPECT_TRUE(form.boxChecked[0]);
  // D32 lists only a pair's low number.
  EXPECT_EQ(ListClassNumbers(*ed, 11, false).filter(QStringLiteral("D2")), QStringList{"D20"});
  // Unchecking Lamp clears Single and Group.
  SetLamp(form, false);
  EXPECT_FALSE(form.single);
  EXPECT_FALSE(form.group);
  // Option 2 is Group, and choosing a view switches Lamp back on, the reverse of the clearing
  // above.
  SetViewOption(form, 2);
  EXPECT_TRUE(form.lamp);
  EXPECT_TRUE(form.group);
}

TEST_F(SetupTest, SelectAllChecksEveryUsedClass) {
  SelectAllClasses(*ed, form);
  // A class the program does not use passes here too, its list being empty from the start; the box
  // checks below tell the two apart.
  for (int k = 0; k < kMonClasses; ++k) EXPECT_TRUE(ListClassNumbers(*ed, k, false).isEmpty()) << k;
  EXPECT_TRUE(form.boxChecked[0]);
  EXPECT_TRUE(form.boxChecked[2]);
  EXPECT_TRUE(form.boxChecked[5]);
  // The counter values follow the counter contacts.
  EXPECT_TRUE(form.boxChecked[8]);
  // The program has no device of class 3, so there was nothing to choose and its box stays
  // unchecked and disabled.
  EXPECT_FALSE(form.boxChecked[3]);
  EXPECT_FALSE(form.boxEnabled[3]);
}

TEST_F(SetupTest, NumbersNoLongerUsedDropOut) {
  ChooseClass(*ed, form, 0);
  ASSERT_TRUE(MoveEntries(*ed, form, {"X17"}, true));
  Cell(*ed, 0, 0) = typLadderCell{};
  // Emptying the cell alone does not refresh the used numbers; the flag requests the rebuild
  // before MonitorSetupActivate compares the chosen numbers with them. X17 then leaves the chosen
  // side without returning to the other list.
  ed->devices.blnRebuildUsedComps = true;
  MonitorSetupActivate(*ed, form);
  EXPECT_TRUE(ListClassNumbers(*ed, 0, true).isEmpty());
  EXPECT_EQ(ListClassNumbers(*ed, 0, false), QStringList{"X0"});
}

}  // namespace
