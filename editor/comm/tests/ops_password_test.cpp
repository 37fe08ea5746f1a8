// Passwords and the memory pack against the simulated PLC: when the
// password dialog is shown and with which case, what the PLC receives, and
// the copies and compare between PLC and memory pack.
#include "editor/comm/tests/ops_fixture.h"

#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/plcsettingsstate.h"

namespace opstest {
namespace {

// Types a password into the dialog and presses OK.
std::function<void(Editor&)> Type(const QByteArray& text) {
  // The text is captured by value, since the returned function runs later, when the dialog is
  // called up. Clearing blnPswCancel is what makes the dialog count as confirmed.
  return [text](Editor& e) {
    e.plcSettings.strPlcPassword = text;
    e.comm.ops.blnPswCancel = false;
  };
}

// Dialogs are not shown but recorded by the forwarder as "frmPassword:" and the case number. A
// test that installs no onPassword sees them end as cancelled.
class Password : public OpsTest {
 public:
  // which is "password" for the PLC or "packpassword" for the memory pack, and it also selects the
  // lock that goes with it. A failed assertion leaves this helper but not the calling test.
  void Protect(const char* which, const char* text) {
    ASSERT_TRUE(sim.Set(which, text));
    ASSERT_TRUE(sim.Set(QString::fromLatin1(which) == "password" ? "pwlock" : "packpwlock", "1"));
  }
  QStringList Dialogs() const { return fwd->calls.filter("frmPassword"); }
};

// The same tests' fixture with a memory pack in the simulated PLC. The pack has a password and a
// lock of its own.
class PackPassword : public Password {
 public:
  plcsim::Fixture::Options SimOptions() override {
    plcsim::Fixture::Options o;
    o.extraArgs << "--mempack";
    return o;
  }
};

// With nothing protected, the status read by 03 is enough to allow the upload. Setting a password
// does not lock the program: the PLC ends with set=1 and locked=0, and locking is left to
// PasswordLock.
TEST_F(Password, NoPackNoPassword) {
  EXPECT_TRUE(UploadPasswordCheck(*ed, *port, St()));
  EXPECT_EQ(Codes(), QStringList({"03"}));
  EXPECT_TRUE(Dialogs().isEmpty());
  // Setting one: 03, the dialog (case 3), then 81 with the typed text padded to 8.
  sim.ResetLog();
  fwd->onPassword = Type("abc");
  PasswordSetting(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03", "81"}));
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:3"}));
  EXPECT_EQ(DataOf("81"), QList<QByteArray>({"abc     "}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPasswordSettingOk)}));
  EXPECT_EQ(sim.Value("check password abc"), "1");
  EXPECT_EQ(sim.Get("password"), "set=1 locked=0");
}

TEST_F(Password, ChangingAProtectedPassword) {
  Protect("password", "old12345");
  // The counter tells the two dialogs apart: the first asks for the old password (case 4), the
  // second for the new one (case 2).
  int shown = 0;
  fwd->onPassword = [&](Editor& e) {
    Type(++shown == 1 ? "old12345" : "newpass")(e);
  };
  PasswordSetting(*ed, *port, St());
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:4", "frmPassword:2"}));
  // The old password goes to the PLC with 80 before 81 sends the new one.
  EXPECT_EQ(Codes(), QStringList({"03", "80", "81"}));
  EXPECT_EQ(DataOf("80"), QList<QByteArray>({"old12345"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPasswordSettingOk)}));
  EXPECT_EQ(sim.Value("check password newpass"), "1");
}

// A refusal of 80 ends the operation before the dialog for the new password, and the old one stays
// valid.
TEST_F(Password, WrongOldPasswordEndsTheSetting) {
  Protect("password", "old12345");
  fwd->onPassword = Type("guess");
  PasswordSetting(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03", "80"}));
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:4"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextInvalidPassword)}));
  EXPECT_EQ(sim.Value("check password old12345"), "1");
}

// No answer is installed, so both dialogs are cancelled. The recorded dialogs are not cleared in
// between, which is why the list below holds case 3 from the setting and case 6 from the upload.
TEST_F(Password, CancelledDialogsSendNothing) {
  PasswordSetting(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03"}));
  Protect("password", "old12345");
  sim.ResetLog();
  EXPECT_FALSE(UploadPasswordCheck(*ed, *port, St()));
  EXPECT_EQ(Codes(), QStringList({"03"}));
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:3", "frmPassword:6"}));
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(Password, UploadOfAProtectedProgram) {
  Protect("password", "secret");
  fwd->onPassword = Type("secret");
  EXPECT_TRUE(UploadPasswordCheck(*ed, *port, St()));
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:6"}));
  EXPECT_EQ(DataOf("80"), QList<QByteArray>({"secret  "}));
  // The right password unlocks the PLC's program and leaves the pack's state as it was.
  EXPECT_EQ(sim.Get("unlocked"), "plc=1 pack=0");
  // The password never reaches the trace.
  EXPECT_FALSE(trace.Since().contains("secret"));
}

TEST_F(Password, StatusReadFails) {
  SteppingClock stepping(20);
  ASSERT_TRUE(sim.Fault("silent cmd=03"));
  EXPECT_FALSE(UploadPasswordCheck(*ed, *port, St()));
  // 99 is the case left behind when no dialog can be chosen.
  // CopyModesWithoutAPackRefuseWithoutAQuestion expects it for a missing pack as well.
  EXPECT_EQ(ed->comm.ops.intPswCase, 99);
  sim.ResetLog();
  PasswordSetting(*ed, *port, St());
  // The fault is still in force, so the 03 is sent three times and given up, with no dialog and no
  // 81 after it.
  EXPECT_EQ(Codes(), QStringList({"03", "03", "03"}));
  EXPECT_TRUE(Dialogs().isEmpty());
}

// Locking is a single 83 with no status read before it, so whether a password is set at all is
// found out from the PLC's answer.
TEST_F(Password, Lock) {
  ASSERT_TRUE(sim.Set("password", "abcdefgh"));
  PasswordLock(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"83"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextRememberPassword)}));
  EXPECT_EQ(sim.Get("password"), "set=1 locked=1");
  // Without a password the PLC refuses.
  ASSERT_TRUE(sim.Set("password", ""));
  boxes.boxes.clear();
  PasswordLock(*ed, *port, St());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPasswordNotSetYet)}));
}

// The program is protected on purpose: the missing pack must be noticed before a password is asked
// for, which would be of no use.
TEST_F(Password, CopiesNeedAMemoryPack) {
  Protect("password", "secret");
  for (auto op : {CopyMpToPlc, CopyPlcToMp, ComparePlcMp}) {
    sim.ResetLog();
    boxes.boxes.clear();
    op(*ed, *port, St());
    EXPECT_EQ(Codes(), QStringList({"03"}));
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNoMemoryPackDenied)}));
    EXPECT_TRUE(Dialogs().isEmpty());
  }
}

// Here PasswordState is called directly, without the check that the copy operations make first. It
// finds the missing pack itself and gives a different message from theirs.
TEST_F(Password, CopyModesWithoutAPackRefuseWithoutAQuestion) {
  Protect("password", "secret");
  for (const char* mode : {"MP_To_PLC", "PLC_To_MP"}) {
    boxes.boxes.clear();
    EXPECT_FALSE(PasswordState(*ed, *port, St(), QString::fromLatin1(mode)));
    EXPECT_EQ(ed->comm.ops.intPswCase, 99);
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextMemoryPackMissing)}));
  }
}

// The copies read the status twice and the compare once. Both copies run first, so the compare
// finds the two sides equal, until one sector of the pack is changed at the end.
TEST_F(PackPassword, CopiesWithoutPasswords) {
  struct Case {
    void (*op)(Editor&, LinkPort&, const QString&);
    QStringList codes;
    int text;
  } cases[] = {
      {CopyPlcToMp, {"03", "03", "41"}, 4154},
      {CopyMpToPlc, {"03", "03", "40"}, 4153},
      {ComparePlcMp, {"03", "42"}, 4155},
  };
  // The PLC's own password does not matter while the pack has none.
  ASSERT_TRUE(sim.Set("password", "plcpass"));
  for (const Case& c : cases) {
    sim.ResetLog();
    boxes.boxes.clear();
    c.op(*ed, *port, St());
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(Boxes(), QStringList({GetResText(c.text)}));
    EXPECT_EQ(boxes.boxes[0].style, 64);
    EXPECT_TRUE(Dialogs().isEmpty());
  }
  // A difference comes back as the PLC's error 25.
  ASSERT_TRUE(sim.SetSector(0, QByteArray(128, '\x22')));
  boxes.boxes.clear();
  ComparePlcMp(*ed, *port, St());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPlcMemoryPackDiffer)}));
}

// With a pack fitted, the upload asks for the pack's password, as case 5 where the PLC's is case
// 6. The same 80 then unlocks the pack and not the PLC.
TEST_F(PackPassword, UploadOfAProtectedPack) {
  Protect("packpassword", "packpw");
  fwd->onPassword = Type("packpw");
  EXPECT_TRUE(UploadPasswordCheck(*ed, *port, St()));
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:5"}));
  EXPECT_EQ(Codes(), QStringList({"03", "80"}));
  EXPECT_EQ(DataOf("80"), QList<QByteArray>({"packpw  "}));
  EXPECT_EQ(sim.Get("unlocked"), "plc=0 pack=1");
}

// The old password is asked for as case 1 where the PLC's is case 4. The dialog for the new one is
// case 2 for both.
TEST_F(PackPassword, SettingThePacksPassword) {
  Protect("packpassword", "packpw");
  int shown = 0;
  fwd->onPassword = [&](Editor& e) { Type(++shown == 1 ? "packpw" : "fresh")(e); };
  PasswordSetting(*ed, *port, St());
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:1", "frmPassword:2"}));
  EXPECT_EQ(Codes(), QStringList({"03", "80", "81"}));
  EXPECT_EQ(sim.Value("check packpassword fresh"), "1");
}

// A copy asks for the password of its source. Here the pack is the target, so its protection
// raises no question.
TEST_F(PackPassword, CopiesOfAProtectedPack) {
  Protect("packpassword", "packpw");
  // PLC to pack while the PLC's program is not protected: no question.
  CopyPlcToMp(*ed, *port, St());
  EXPECT_TRUE(Dialogs().isEmpty());
  EXPECT_EQ(Codes(), QStringList({"03", "03", "41"}));
}

// Now the protected pack is the source: case 7 asks, and 80 must be accepted before 40 starts the
// copy.
TEST_F(PackPassword, CopyPackToPlc) {
  Protect("packpassword", "packpw");
  fwd->onPassword = Type("packpw");
  CopyMpToPlc(*ed, *port, St());
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:7"}));
  EXPECT_EQ(Codes(), QStringList({"03", "03", "80", "40"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextMemoryPackToPlcOk)}));
}

// Both sides are protected, but one dialog is enough, for the PLC as the source. Its password goes
// out with 82, since 80 unlocks the pack while one is fitted.
TEST_F(PackPassword, CopyProtectedPlcToPack) {
  Protect("packpassword", "packpw");
  Protect("password", "plcpw");
  fwd->onPassword = Type("plcpw");
  CopyPlcToMp(*ed, *port, St());
  EXPECT_EQ(Dialogs(), QStringList({"frmPassword:8"}));
  EXPECT_EQ(Codes(), QStringList({"03", "03", "82", "41"}));
  EXPECT_EQ(DataOf("82"), QList<QByteArray>({"plcpw   "}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPlcToMemoryPackOk)}));
}

}  // namespace
}  // namespace opstest
