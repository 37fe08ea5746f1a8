/*
 * Tests the device records: reading, writing, marking, searching and clearing them in the shared
 * Editor state. AccessCompRecord takes its input from the exchange fields of ed.devices
 * (blnCompAssigned and the strComp texts) and leaves a read's result in the same fields, so what
 * one call leaves there is input to the next. The tests then look straight into the record tables
 * and the blnUsed marks, which are two separate notes of use. The model set by Switch decides
 * which record a device name leads to, so it has to be set before the access.
 */
#include <gtest/gtest.h>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"
#include "qt_print.h"

namespace {

// Starts each test with a new Editor on model 22 and cleared records; tests that need other bounds
// switch to model 20, 21 or 1.
class DeviceDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = std::make_unique<Editor>();
    FillSpecialRelayWritable(*ed_);
    FillSpecialRegisterWritable(*ed_);
    Switch(22);
    ClearCompDatabase(*ed_);
  }
  // Sets the stored code and applies it, so that the two agree. It does not call
  // ClearCompDatabase, so a test that needs empty records after a switch clears them itself.
  void Switch(int32_t code) {
    ed_->model.lngPlcType = code;
    SetPlcType(*ed_, code);
  }
  // Fills only the exchange fields; no record changes until an AccessCompRecord call follows.
  void Put(bool used, const QString& nick, const QString& wire, const QString& comment) {
    auto& d = ed_->devices;
    d.blnCompAssigned = used;
    d.strCompNickName = nick;
    d.strCompWireInfo = wire;
    d.strCompComment = comment;
  }
  // Leaves the flag and texts in the exchange fields after the call, so a later read that finds no
  // record still shows the flag given here.
  void Write(const QString& device, const QString& nick = "nick", const QString& wire = "wire",
             const QString& comment = "comment", bool used = true) {
    Put(used, nick, wire, comment);
    AccessCompRecord(*ed_, "Write", device);
  }
  // Reads a device; "used|nick|wire|comment", used as the record stores it (-1/0).
  QString Read(const QString& device) {
    AccessCompRecord(*ed_, "Read", device);
    const auto& d = ed_->devices;
    // The flag is a bool in the exchange fields; showing it as -1 or 0 makes the result comparable
    // with that of Rec.
    return QString("%1|%2|%3|%4").arg(d.blnCompAssigned ? -1 : 0).arg(d.strCompNickName, d.strCompWireInfo, d.strCompComment);
  }
  // Shows a record as it is stored, without going through AccessCompRecord, so blanks that a read
  // would trim stay visible.
  static QString Rec(const typCompInfo& r) {
    return QString("%1|%2|%3|%4").arg(r.used).arg(r.nickname, r.wiring, r.comment);
  }
  std::unique_ptr<Editor> ed_;
};

TEST_F(DeviceDb, ReadWriteFill) {
  // Lower case and surrounding blanks do not matter in the device name: "m100" here and " M100 "
  // below lead to the same record.
  Write("m100", "Pump", "  W1 ", " runs  ");
  EXPECT_EQ(Rec(ed_->devices.udtCompM0[100]), "-1|Pump|  W1 | runs  ");
  EXPECT_EQ(Read(" M100 "), "-1|Pump|W1|runs");  // wiring and comment come back trimmed
  EXPECT_TRUE(ed_->devices.blnUsedM[100]);

  // A write with used 0 releases the device and empties its texts.
  Write("M100", "Pump", "W1", "runs", false);
  EXPECT_EQ(Rec(ed_->devices.udtCompM0[100]), "0|||");
  // Fill stores all four fields whatever the flag.
  Put(false, "A", "B", "C");
  AccessCompRecord(*ed_, "Fill", "M100");
  EXPECT_EQ(Rec(ed_->devices.udtCompM0[100]), "0|A|B|C");
  Put(false, "x", "y", "z");
  AccessCompRecord(*ed_, "Erase", "M100");  // any other operation does nothing
  EXPECT_EQ(Rec(ed_->devices.udtCompM0[100]), "0|A|B|C");

  // Segments: M2500 in segment 1, M4500 in segment 2 (KY1).
  Write("M2500");
  Write("M4500");
  EXPECT_EQ(ed_->devices.udtCompM1[500].nickname, "nick");
  EXPECT_EQ(ed_->devices.udtCompM2[500].nickname, "nick");
  // D7600 as record 88 puts the start of udtCompD2 at D7512, and C236 as record 1 puts the start
  // of udtCompC4 at C235.
  Write("D7600");
  EXPECT_EQ(ed_->devices.udtCompD2[88].comment, "comment");
  Write("C236");
  EXPECT_EQ(ed_->devices.udtCompC4[1].used, -1);
  EXPECT_TRUE(ed_->devices.blnUsedC[236]);
}

// A write to a special device stores only the used flag: the built-in name stays, and the wiring
// and comment given are dropped. Clearing the database resets the flag and keeps the name.
TEST_F(DeviceDb, SpecialDevicesKeepTheirNames) {
  EXPECT_EQ(Read("M9000"), "0|Run(ON)||");
  Write("M9000", "mine", "w", "c");
  EXPECT_EQ(Rec(ed_->devices.udtCompMSpecial[0]), "-1|Run(ON)||");
  Write("D9000", "mine", "w", "c");
  EXPECT_EQ(Rec(ed_->devices.udtCompDSpecial[0]), "-1|WatchDog Timer||");
  ClearCompDatabase(*ed_);
  EXPECT_EQ(Rec(ed_->devices.udtCompMSpecial[0]), "0|Run(ON)||");
  EXPECT_EQ(Rec(ed_->devices.udtCompDSpecial[0]), "0|WatchDog Timer||");
}

// X numbers are octal, so X10 is index 8 and X100 is index 64, in the records and in the marks
// alike.
TEST_F(DeviceDb, XYOctalAndMarksBeyondTheModel) {
  Switch(20);
  Write("X10");
  EXPECT_EQ(ed_->devices.udtCompX[8].used, -1);
  EXPECT_TRUE(ed_->devices.blnUsedX[8]);
  Write("X100");  // value 64, above KY0's 63: no record, but marked
  EXPECT_EQ(ed_->devices.udtCompX[64].used, 0);
  EXPECT_TRUE(ed_->devices.blnUsedX[64]);
}

TEST_F(DeviceDb, NumbersBeyondTheTablesDoNothing) {
  Switch(1);
  // The rows go past the upper ends and, with I-150 and M-5, below zero. X and Y count in octal
  // here too: X1000 is 512.
  struct {
    const char* device;
  } cases[] = {{"I900"}, {"I950"}, {"I-150"}, {"X1000"}, {"Y7777"}, {"M5120"}, {"M8999"}, {"S1000"},
               {"S9999"}, {"T256"},  {"T999"},  {"C300"},  {"D8192"}, {"P256"},  {"V8"},   {"Z38"}, {"M-5"}};
  // Copied after the switch, so that a change made by the switch itself does not count as a
  // difference.
  const DeviceDbState before = ed_->devices;
  for (const auto& c : cases) {
    // Collects the message boxes of this one case.
    msgbox::ScriptedSink sink;
    Write(c.device);
    // No record is found, so the read empties the texts but keeps the flag, which is still set
    // from the write just before.
    EXPECT_EQ(Read(c.device), "-1|||") << c.device;
    // Setting a nickname is another way into the tables and has to refuse the same numbers.
    SetCompNickname(*ed_, c.device, "far");
  }
  // Nothing in any table or mark changed.
  const auto& d = ed_->devices;
  // Indexes b by the size of a, so b must be at least as long; here it is the earlier copy of the
  // same table.
  auto sameTable = [](const CompTable& a, const CompTable& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].used != b[i].used || a[i].nickname != b[i].nickname || a[i].wiring != b[i].wiring) return false;
    return true;
  };
  EXPECT_TRUE(sameTable(d.udtCompIX, before.udtCompIX));
  EXPECT_TRUE(sameTable(d.udtCompX, before.udtCompX));
  EXPECT_TRUE(sameTable(d.udtCompY, before.udtCompY));
  EXPECT_TRUE(sameTable(d.udtCompP, before.udtCompP));
  EXPECT_TRUE(sameTable(d.udtCompDSpecial, before.udtCompDSpecial));
  EXPECT_EQ(d.blnUsedX, before.blnUsedX);
  EXPECT_EQ(d.blnUsedM, before.blnUsedM);
  EXPECT_EQ(d.blnUsedS, before.blnUsedS);
  EXPECT_EQ(d.blnUsedT, before.blnUsedT);
  EXPECT_EQ(d.blnUsedC, before.blnUsedC);
}

TEST_F(DeviceDb, KwKeepsS0ToS127Twice) {
  Switch(21);
  ClearCompDatabase(*ed_);
  // One write has to reach both tables on this model, since later reads and marks go by udtCompS2.
  Write("S5", "five");
  EXPECT_EQ(ed_->devices.udtCompS0[5].nickname, "five");
  EXPECT_EQ(ed_->devices.udtCompS2[5].nickname, "five");
  // S20 has two records: number 20 of udtCompS2, and number 10 of udtCompS1, which starts at S10.
  // Different comments show which of them the read takes.
  ed_->devices.udtCompS2[20].comment = "second table";
  ed_->devices.udtCompS1[10].comment = "first table";
  EXPECT_EQ(Read("S20"), "0|||second table");
  Write("S128");  // beyond KW's S127: no record
  EXPECT_EQ(ed_->devices.udtCompS1[118].used, 0);
  EXPECT_TRUE(ed_->devices.blnUsedS[128]);

  // The second table decides the marks of S0..S127.
  ed_->devices.udtCompS1[10].used = -1;
  ed_->devices.udtCompS2[20].used = 0;
  BuildUsedCompMarks(*ed_);
  EXPECT_FALSE(ed_->devices.blnUsedS[20]);
  EXPECT_TRUE(ed_->devices.blnUsedS[5]);
}

TEST_F(DeviceDb, IndexRegistersWriteOnly) {
  Write("V3", "idx", "w", "c");
  EXPECT_EQ(Rec(ed_->devices.udtCompV[3]), "-1|idx|w|c");
  // Writing V3 also sets the used flag of special register record 187. Its name must survive, so
  // the expected text takes the name from the record itself.
  EXPECT_EQ(Rec(ed_->devices.udtCompDSpecial[187]), "-1|" + ed_->devices.udtCompDSpecial[187].nickname + "||");
  // Record 184 goes with Z2, as 187 goes with V3; a known name shows that the write leaves it
  // alone.
  ed_->devices.udtCompDSpecial[184].nickname = "built-in";
  Write("Z2");
  EXPECT_EQ(ed_->devices.udtCompZ[2].used, -1);
  EXPECT_EQ(Rec(ed_->devices.udtCompDSpecial[184]), "-1|built-in||");
  // A read without a record keeps the flag, so it is cleared first; otherwise the value left by
  // the write of Z2 would show.
  ed_->devices.blnCompAssigned = false;
  EXPECT_EQ(Read("V3"), "0|||");  // no record is read (V3's own record is used, with texts)
  // The read has just emptied the exchange texts, so a Fill that reached the record of V3 would
  // wipe out "idx".
  AccessCompRecord(*ed_, "Fill", "V3");
  EXPECT_EQ(ed_->devices.udtCompV[3].nickname, "idx");
}

TEST_F(DeviceDb, InterruptPointers) {
  struct {
    const char* device;
    // A pointer to member names the table without an object; the loop applies it to this test's
    // devices.
    CompTable DeviceDbState::*table;
    int index;
    const char* wiring;
  } cases[] = {
      {"I001", &DeviceDbState::udtCompIX, 0, "1"},   {"I101", &DeviceDbState::udtCompIX, 1, "101"},
      {"I501", &DeviceDbState::udtCompIX, 5, "501"}, {"I610", &DeviceDbState::udtCompIT, 0, "610"},
      {"I899", &DeviceDbState::udtCompIT, 2, "899"}, {"I030", &DeviceDbState::udtCompIC, 2, ""},
  };
  // The index comes from one digit of the number. For udtCompIX it is the hundreds (I501 is 5),
  // for udtCompIT the hundreds less 6 (I899 is 2), and for udtCompIC the tens less 1 (I030 is 2).
  for (const auto& c : cases) {
    ed_->devices.blnCompAssigned = false;
    Read(c.device);
    EXPECT_EQ((ed_->devices.*c.table)[c.index].wiring, c.wiring) << c.device;
  }
  Write("I030", "cnt");
  EXPECT_EQ(ed_->devices.udtCompIC[2].nickname, "cnt");
  Write("P63", "ptr");
  EXPECT_EQ(ed_->devices.udtCompP[63].nickname, "ptr");
}

TEST_F(DeviceDb, EmptyTextAndUnknownDevices) {
  msgbox::ScriptedSink sink;
  Put(true, "a", "b", "c");
  // A name of blanks only counts as empty: the write brings up one message box.
  AccessCompRecord(*ed_, "Write", "  ");
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "It needs Component Number for writing DataBsae.");
  EXPECT_EQ(sink.boxes[0].style, 0);
  EXPECT_EQ(Read(""), "-1|||");
  // Both flag values are tried, since one alone could not tell a flag that is kept from one that
  // is always set the same way.
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept);
    const QString flag = kept ? "-1" : "0";
    Put(kept, "a", "b", "c");
    AccessCompRecord(*ed_, "Fill", "");
    EXPECT_EQ(Read("K10"), flag + "|||");  // no record: texts emptied, flag kept
    EXPECT_EQ(Read("N3"), flag + "|||");
  }
}

TEST_F(DeviceDb, MarkUsedAndRelease) {
  Write("Y5", "valve", "w", "c", true);
  // Only the flag is taken back, so MarkCompUsed has to set it again and leave the three texts as
  // they were.
  ed_->devices.udtCompY[5].used = 0;
  MarkCompUsed(*ed_, "Y5");
  EXPECT_EQ(Rec(ed_->devices.udtCompY[5]), "-1|valve|w|c");

  ed_->devices.udtCompY[6].comment = "kept";
  ed_->devices.udtCompY[6].used = -1;
  ed_->devices.udtCompY[6].nickname = "six";
  MarkCompUsedIfFree(*ed_, "Y6");  // already used: nothing written
  EXPECT_EQ(Rec(ed_->devices.udtCompY[6]), "-1|six||kept");
  // Y7 has not been written, so here the call does set the flag.
  MarkCompUsedIfFree(*ed_, "Y7");
  EXPECT_EQ(ed_->devices.udtCompY[7].used, -1);

  // ReleaseCompIfUnused looks at the grid rows in use.
  Write("X1", "one");
  // Length 3 puts rows 0 to 2 in use. X1 is placed in row 2, then in row 1, then in row 3, and
  // only the last placing lets it be released.
  ed_->ladder.intLadderLength = 3;
  ed_->ladder.udtOcfCells[2] = typLadderRow{'U', 0, 0, "", "MOV X10 D0", 0};
  ReleaseCompIfUnused(*ed_, "X1");  // found inside "MOV X10 D0"
  EXPECT_EQ(ed_->devices.udtCompX[1].nickname, "one");
  ed_->ladder.udtOcfCells[2] = typLadderRow{};
  ed_->ladder.udtContactCells[9][1].component = "X1";
  ReleaseCompIfUnused(*ed_, "X1");
  EXPECT_EQ(ed_->devices.udtCompX[1].nickname, "one");
  ed_->ladder.udtContactCells[9][1].component.clear();
  ed_->ladder.udtContactCells[0][3].component = "X1";  // beyond the length
  ReleaseCompIfUnused(*ed_, "X1");
  EXPECT_EQ(Rec(ed_->devices.udtCompX[1]), "0|||");
  Write("M9000");
  // Releasing a special relay clears its flag, but the built-in name stays.
  ReleaseCompIfUnused(*ed_, "M9000");
  EXPECT_EQ(Rec(ed_->devices.udtCompMSpecial[0]), "0|Run(ON)||");
}

// Marking a device used reads its text once for the read and the write; the
// records, marks and read texts it leaves are those of a read, the assigned
// flag set, and a write of the same text.
TEST_F(DeviceDb, MarkingUsedIsAReadThenAWrite) {
  // Besides plain names the list has lower case, blanks, a leading tab, the out-of-range D99999
  // and texts such as K1X0, so that both ways must also agree where no ordinary record is found.
  const char* const texts[] = {"M100", " m100 ", "x17", "Y20", "S5", "S130", "T3", "C201", "D9010", "D100",
                               "M9001", "V3", "z2", "I001", "I20", "I701", "P7", "K1X0", "Q5", "D99999", "\tD5"};
  // Both editors start each case from the same state: a takes the marking call, b the read and
  // write that it has to equal.
  auto pa = std::make_unique<Editor>();
  auto pb = std::make_unique<Editor>();
  Editor& a = *pa;
  Editor& b = *pb;
  for (int32_t model : {22, 21}) {
    for (Editor* e : {&a, &b}) {
      e->model.lngPlcType = model;
      SetPlcType(*e, model);
    }
    for (const char* text : texts) {
      for (bool onlyIfFree : {false, true}) {
        for (int16_t wasUsed : {int16_t(0), int16_t(-1)}) {
          auto fill = [&](Editor& e) {
            ClearCompDatabase(e);
            for (CompTable* t : {&e.devices.udtCompM0, &e.devices.udtCompS0, &e.devices.udtCompS2, &e.devices.udtCompD0,
                                 &e.devices.udtCompX, &e.devices.udtCompIX, &e.devices.udtCompIC, &e.devices.udtCompV,
                                 &e.devices.udtCompP})
              for (size_t i = 0; i < t->size() && i < 200; ++i)
                (*t)[i] = typCompInfo{wasUsed, "n" + QString::number(i), " w ", "c "};
            // Left-over values in the exchange fields show whether both ways empty the texts and
            // keep the flag when no record is found.
            e.devices.strCompNickName = "left over";
            e.devices.blnCompAssigned = false;
          };
          fill(a);
          fill(b);
          if (onlyIfFree)
            MarkCompUsedIfFree(a, text);
          else
            MarkCompUsed(a, text);
          AccessCompRecord(b, "Read", text);
          // Mirrors MarkCompUsedIfFree: a device that the read reports as used gets no write.
          if (!(onlyIfFree && b.devices.blnCompAssigned)) {
            // Set after the read, because the read puts the record's own flag into this field.
            b.devices.blnCompAssigned = true;
            AccessCompRecord(b, "Write", text);
          }
          const std::string what = std::string(text) + " model " + std::to_string(model) +
                                   (onlyIfFree ? " if free" : "") + " used " + std::to_string(wasUsed);
          EXPECT_EQ(a.devices.blnCompAssigned, b.devices.blnCompAssigned) << what;
          EXPECT_EQ(a.devices.strCompNickName, b.devices.strCompNickName) << what;
          EXPECT_EQ(a.devices.strCompWireInfo, b.devices.strCompWireInfo) << what;
          EXPECT_EQ(a.devices.strCompComment, b.devices.strCompComment) << what;
          for (auto table : {&DeviceDbState::udtCompM0, &DeviceDbState::udtCompS0, &DeviceDbState::udtCompS2,
                             &DeviceDbState::udtCompD0, &DeviceDbState::udtCompDSpecial, &DeviceDbState::udtCompMSpecial,
                             &DeviceDbState::udtCompX, &DeviceDbState::udtCompY, &DeviceDbState::udtCompIX,
                             &DeviceDbState::udtCompIC, &DeviceDbState::udtCompV, &DeviceDbState::udtCompZ,
                             &DeviceDbState::udtCompP, &DeviceDbState::udtCompT0, &DeviceDbState::udtCompC1}) {
            const CompTable& ta = a.devices.*table;
            const CompTable& tb = b.devices.*table;
            // The sizes must agree before the loop uses one index for both tables.
            ASSERT_EQ(ta.size(), tb.size());
            for (size_t i = 0; i < ta.size(); ++i) {
              const typCompInfo& x = ta[i];
              const typCompInfo& y = tb[i];
              if (x.used != y.used || x.nickname != y.nickname || x.wiring != y.wiring || x.comment != y.comment) {
                // Reached only for a record that differs, so the texts are formatted for the
                // failure message and not for each record.
                ASSERT_EQ(Rec(x), Rec(y)) << what << " record " << i;
              }
            }
          }
          for (auto marks : {&DeviceDbState::blnUsedX, &DeviceDbState::blnUsedY, &DeviceDbState::blnUsedM,
                             &DeviceDbState::blnUsedS, &DeviceDbState::blnUsedT, &DeviceDbState::blnUsedC})
            EXPECT_EQ(a.devices.*marks, b.devices.*marks) << what;
        }
      }
    }
  }
  // Something was marked at all.
  auto pe = std::make_unique<Editor>();
  // Two editors in which nothing was ever written would also agree, so one device is checked on
  // its own.
  Editor& e = *pe;
  e.model.lngPlcType = 22;
  SetPlcType(e, 22);
  ClearCompDatabase(e);
  MarkCompUsed(e, " m100 ");
  EXPECT_TRUE(e.devices.blnUsedM[100]);
  EXPECT_EQ(e.devices.udtCompM0[100].used, -1);
}

TEST_F(DeviceDb, FindCompByNickname) {
  EXPECT_EQ(FindCompByNickname(*ed_, ""), "");
  // The search has to go on after its first hit: X0 and D5 share the name, and D5 is the answer.
  Write("X0", "same");
  Write("D5", "same");
  EXPECT_EQ(FindCompByNickname(*ed_, "same"), "D5");  // the last match wins
  // The record index is turned back into an octal name: record 15 gives X17.
  Write("X17", "octal");
  EXPECT_EQ(FindCompByNickname(*ed_, "octal"), "X17");
  Write("M4000", "seg2");
  EXPECT_EQ(FindCompByNickname(*ed_, "seg2"), "M4000");
  EXPECT_EQ(FindCompByNickname(*ed_, "Run(ON)"), "M9000");
  EXPECT_EQ(FindCompByNickname(*ed_, "WatchDog Timer"), "D9000");
  EXPECT_EQ(FindCompByNickname(*ed_, "SAME"), "");  // case-sensitive
  Write("P5", "pointer");
  EXPECT_EQ(FindCompByNickname(*ed_, "pointer"), "");  // P is not searched
  // Only the current model's ranges are searched.
  Write("X100", "far");
  // X100 is index 64 and model 20 ends at 63, so the search no longer reaches that record.
  Switch(20);
  EXPECT_EQ(FindCompByNickname(*ed_, "far"), "");
}

TEST_F(DeviceDb, SetCompNickname) {
  // Octal 17 is 15, hence the record checked below.
  SetCompNickname(*ed_, "X17", "in15");
  EXPECT_EQ(ed_->devices.udtCompX[15].nickname, "in15");
  SetCompNickname(*ed_, "M2001", "m");
  EXPECT_EQ(ed_->devices.udtCompM1[1].nickname, "m");
  // The call is ignored for a special relay, whose built-in name cannot be replaced.
  SetCompNickname(*ed_, "M9000", "no");
  EXPECT_EQ(ed_->devices.udtCompMSpecial[0].nickname, "Run(ON)");
  // On model 22 udtCompS2 starts at S500, so S600 is record 100. On model 21, used at the end of
  // this test, the same table starts at S0.
  SetCompNickname(*ed_, "S600", "s");
  EXPECT_EQ(ed_->devices.udtCompS2[100].nickname, "s");
  SetCompNickname(*ed_, "I020", "ic");
  EXPECT_EQ(ed_->devices.udtCompIC[1].nickname, "ic");
  SetCompNickname(*ed_, "I701", "it");
  EXPECT_EQ(ed_->devices.udtCompIT[1].nickname, "it");
  SetCompNickname(*ed_, "I301", "ix");
  EXPECT_EQ(ed_->devices.udtCompIX[3].nickname, "ix");
  EXPECT_EQ(ed_->devices.udtCompIX[3].used, 0);  // only the nickname changes
  Switch(21);
  // As with a full write, the name must go into both tables that hold S5 on this model.
  SetCompNickname(*ed_, "S5", "both");
  EXPECT_EQ(ed_->devices.udtCompS0[5].nickname, "both");
  EXPECT_EQ(ed_->devices.udtCompS2[5].nickname, "both");
}

TEST_F(DeviceDb, ClearsAndMarks) {
  Write("X3");
  Write("T210");
  Write("C100");
  Write("P7");
  Write("I610");
  Write("V1");
  // Set directly, as no D device is written in this test; the value shows which calls touch the D
  // marks.
  ed_->devices.blnUsedD16[100] = true;
  ClearAllCompUsedFlags(*ed_);
  EXPECT_EQ(Rec(ed_->devices.udtCompX[3]), "0|nick|wire|comment");  // texts kept
  EXPECT_EQ(ed_->devices.udtCompV[1].used, -1);                     // V and Z untouched
  EXPECT_FALSE(ed_->devices.blnUsedX[3]);
  EXPECT_FALSE(ed_->devices.blnUsedD16[100]);

  // The flags are set in the tables alone, behind the back of the marks, so a mark found true
  // afterwards can only come from the rebuild.
  ed_->devices.udtCompX[3].used = -1;
  // Record 10 of udtCompT1 is T210, as this table starts at T200; the rebuild must add that start
  // to find the mark.
  ed_->devices.udtCompT1[10].used = -1;
  ed_->devices.udtCompP[7].used = -1;
  ed_->devices.udtCompIT[0].used = -1;
  ed_->devices.udtCompMSpecial[4].used = -1;
  ed_->devices.blnUsedD16[100] = true;
  BuildUsedCompMarks(*ed_);
  EXPECT_TRUE(ed_->devices.blnUsedX[3]);
  EXPECT_TRUE(ed_->devices.blnUsedT[210]);
  EXPECT_TRUE(ed_->devices.blnUsedP[7]);
  EXPECT_TRUE(ed_->devices.blnUsedIT[0]);
  EXPECT_TRUE(ed_->devices.blnUsedMSpecial[4]);
  // C100 was written above, but ClearAllCompUsedFlags took its flag back, so the rebuild leaves it
  // unmarked.
  EXPECT_FALSE(ed_->devices.blnUsedC[100]);
  EXPECT_TRUE(ed_->devices.blnUsedD16[100]);  // D marks are not built here

  // Unlike the clearing of the flags above, this empties the texts as well, for P too; V still
  // keeps its record.
  ClearCompDatabase(*ed_);
  EXPECT_EQ(Rec(ed_->devices.udtCompX[3]), "0|||");
  EXPECT_EQ(Rec(ed_->devices.udtCompP[7]), "0|||");
  EXPECT_EQ(ed_->devices.udtCompV[1].used, -1);
  EXPECT_FALSE(ed_->devices.blnUsedX[3]);
  EXPECT_TRUE(ed_->devices.blnUsedP[7]);  // P and interrupt marks are only rebuilt
}

TEST_F(DeviceDb, ManualMarks) {
  auto& d = ed_->devices;
  d.blnAssignX[2] = true;
  // Indexes 5119, 8191 and 255 try the upper ends of their ranges, where a bound that is one too
  // low would show.
  d.blnAssignM[5119] = true;
  d.blnAssignD[8191] = true;
  d.blnAssignDS32[255] = true;
  d.blnUsedX[2] = true;  // used by the program as well
  AddManualCompMarks(*ed_);
  EXPECT_TRUE(d.blnUsedM[5119]);
  EXPECT_TRUE(d.blnUsedD16[8191]);
  EXPECT_TRUE(d.blnUsedDSpecial32[255]);
  RemoveManualCompMarks(*ed_);
  // Removal goes by the hand-made assignments alone: X2 loses its mark although the program had
  // set it as well.
  EXPECT_FALSE(d.blnUsedX[2]);
  EXPECT_FALSE(d.blnUsedM[5119]);
  EXPECT_FALSE(d.blnUsedD16[8191]);
  // On KW the bounds are KW's: M600 assigned by hand is not marked.
  Switch(21);
  d.blnAssignM[600] = true;
  AddManualCompMarks(*ed_);
  EXPECT_FALSE(d.blnUsedM[600]);
  // M5119 is still assigned by hand, but it lies beyond the bounds of this model, so it stays
  // unmarked after the removal above.
  EXPECT_FALSE(d.blnUsedM[5119]);
}

TEST(CompHelpers, BoundsOfTheLoops) {
  CompTable t(4);
  // Only the last record is used, and its index 3 has no place in the three marks.
  t[3].used = -1;
  MarkArray marks(3);
  CopyUsedFlagsToMarks(t, marks, 0, 10);  // past both arrays: skipped
  EXPECT_EQ(marks, MarkArray({false, false, false}));
  // The shift of -3 takes record 3 to mark 3 - 3 = 0; places that fall outside either array are
  // skipped.
  CopyUsedFlagsToMarks(t, marks, -3, 3);
  EXPECT_EQ(marks, MarkArray({true, false, false}));
  // The count of 100 exceeds the four records, so the loop must stop at the end of the table and
  // still clear the last one.
  ClearCompUsedFlags(t, 100);
  EXPECT_EQ(t[3].used, 0);
  // One entry longer than the marks: its fourth value is true but has no mark to set.
  MarkArray manual{true, false, true, true};
  MarkAssigned(manual, marks, 100);
  EXPECT_EQ(marks, MarkArray({true, false, true}));
  // Clears marks 0 and 2, which are assigned in manual; mark 1 was already false.
  UnmarkAssigned(manual, marks);
  EXPECT_EQ(marks, MarkArray({false, false, false}));
}

}  // namespace
