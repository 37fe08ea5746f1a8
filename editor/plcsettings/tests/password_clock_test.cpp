// The program password dialog and the clock window, driven offscreen as a
// user would, with the password and clock operations talking to the
// simulated PLC.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include "editor/comm/commstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/plcsettings/frmpassword.h"
#include "editor/plcsettings/frmsetting_rtc.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/plcsettings/tests/windows_fixture.h"

namespace plcwin {
namespace {

using Password = WindowsTest;

// Types text into the shown dialog and ends it with Enter (OK) or Esc.
void TypeAndEnd(const QString& text, bool ok, QString* caption = nullptr, QStringList* lines = nullptr) {
  // The handler runs after this function has returned, once the tested operation opens the dialog.
  // It therefore captures by value: text and ok are copied, while caption and lines stay plain
  // pointers, so the strings they point to must live until the operation ends.
  WhenShown<frmPassword>([=](frmPassword& w) {
    if (caption) *caption = w.windowTitle();
    if (lines) *lines = {w.Label1->text(), w.Label2->text(), w.Label3->text(), w.Label4->text()};
    QTest::keyClicks(w.txtOldPassword, text);
    // The box masks what was typed.
    EXPECT_EQ(w.txtOldPassword->echoMode(), QLineEdit::Password);
    // Every string contains the empty string, so the typed text counts only when it is not empty;
    // without that part the case that types nothing would fail.
    EXPECT_EQ(w.txtOldPassword->displayText().contains(text) && !text.isEmpty(), false);
    EXPECT_FALSE(w.txtOldPassword->testAttribute(Qt::WA_InputMethodEnabled));
    QTest::keyClick(w.txtOldPassword, ok ? Qt::Key_Return : Qt::Key_Escape);
  });
}

// The password always goes out as eight characters: twelve typed letters lose their last four,
// "abc" gains five blanks, and an empty box becomes eight blanks.
TEST_F(Password, NewPasswordIsPaddedOrCutToEight) {
  struct Case {
    QString typed;
    QByteArray sent;
  } cases[] = {{"abcdefghijkl", "abcdefgh"}, {"abc", "abc     "}, {"", "        "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // The round before left its own password in the simulated PLC. Emptying it keeps each round on
    // the short path, where code 81 follows 03 with no check of an old password (80) in between.
    ASSERT_TRUE(sim.Set("password", ""));
    sim.ResetLog();
    boxes.boxes.clear();
    QString caption;
    QStringList lines;
    TypeAndEnd(c.typed, true, &caption, &lines);
    PasswordSetting(*ed, *port, St());
    EXPECT_EQ(Codes(), QStringList({"03", "81"}));
    EXPECT_EQ(DataOf("81"), QList<QByteArray>({c.sent}));
    EXPECT_EQ(caption, GetResText(kTextPasswordSetting));
    EXPECT_EQ(lines, QStringList({"", GetResText(kTextNullPasswordWarning), GetResText(kTextBlankPasswordCancels), GetResText(kTextEnterPassword)}));
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPasswordSettingOk)}));
    // Nothing of the password stays behind after its transaction.
    EXPECT_TRUE(ed->plcSettings.strPlcPassword.isEmpty());
  }
  // The PLC took the last one: eight blanks cancel the password there.
  EXPECT_EQ(sim.Value("check password abc"), "0");
}

// Code 03 is exchanged before the dialog opens, so it is logged even when the user gives up. Esc
// then raises the cancel flag, drops the typed text and ends the operation without a message.
TEST_F(Password, EscapeSendsNothing) {
  TypeAndEnd(QStringLiteral("secret"), false);
  PasswordSetting(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03"}));
  EXPECT_TRUE(ed->plcSettings.strPlcPassword.isEmpty());
  EXPECT_TRUE(ed->comm.ops.blnPswCancel);
  EXPECT_TRUE(Boxes().isEmpty());
}

// With a password set and locked, one operation shows two dialogs in turn: the first checks the
// old password, the second takes the new one.
TEST_F(Password, ChangeCheckAndClear) {
  ASSERT_TRUE(sim.Set("password", "old12345"));
  ASSERT_TRUE(sim.Set("pwlock", "1"));
  QStringList captions;
  WhenShown<frmPassword>([&](frmPassword& w) {
    captions << w.windowTitle();
    QTest::keyClicks(w.txtOldPassword, QStringLiteral("old12345"));
    // The new password is asked in a second dialog of the same operation.
    WhenShown<frmPassword>([&](frmPassword& w2) {
      captions << w2.windowTitle();
      EXPECT_EQ(w2.Label1->text(), GetResText(kTextOldPasswordCheckedOk));
      QTest::keyClicks(w2.txtOldPassword, QStringLiteral("new1"));
      w2.cmdOk->click();
    });
    // OK is pressed only after the second handler is registered, because this click lets the
    // operation go on to the next dialog, which would otherwise find nobody to answer it.
    w.cmdOk->click();
  });
  PasswordSetting(*ed, *port, St());
  EXPECT_EQ(captions, QStringList({GetResText(kTextCheckOldPassword), GetResText(kTextSetupNewPassword)}));
  // The old password is checked by the PLC (80) before the new one is written (81). "old12345"
  // already fills the eight characters, while "new1" gets four blanks.
  EXPECT_EQ(Codes(), QStringList({"03", "80", "81"}));
  EXPECT_EQ(DataOf("80"), QList<QByteArray>({"old12345"}));
  EXPECT_EQ(DataOf("81"), QList<QByteArray>({"new1    "}));
  EXPECT_EQ(sim.Value("check password new1"), "1");
  EXPECT_TRUE(ed->plcSettings.strPlcPassword.isEmpty());
}

TEST_F(Password, LockedProgramIsUnlockedForTheUpload) {
  ASSERT_TRUE(sim.Set("password", "up2date"));
  ASSERT_TRUE(sim.Set("pwlock", "1"));
  QString caption;
  TypeAndEnd(QStringLiteral("up2date"), true, &caption);
  EXPECT_TRUE(UploadPasswordCheck(*ed, *port, St()));
  EXPECT_EQ(caption, GetResText(kTextCheckOldPassword));
  EXPECT_EQ(Codes(), QStringList({"03", "80"}));
  EXPECT_EQ(sim.Get("unlocked"), "plc=1 pack=0");
  // The upload goes on past the password: the program is read.
  sim.ResetLog();
  // The upload makes its own password check, although the PLC was unlocked a moment ago, so the
  // dialog must be answered again; the codes start with 03 and 80 once more.
  TypeAndEnd(QStringLiteral("up2date"), true);
  UploadProgram(*ed, *port, St());
  const QStringList codes = Codes();
  ASSERT_GE(codes.size(), 3);
  EXPECT_EQ(codes.mid(0, 2), QStringList({"03", "80"}));
  EXPECT_GT(codes.size(), 2) << "nothing was read after the password";
}

// The typed password is judged by the PLC and not by the dialog: 80 is sent even for a wrong one,
// and the refusal shows as a message, a false result and a PLC that stays locked.
TEST_F(Password, WrongPasswordIsRefusedByThePlc) {
  ASSERT_TRUE(sim.Set("password", "right"));
  ASSERT_TRUE(sim.Set("pwlock", "1"));
  TypeAndEnd(QStringLiteral("wrong"), true);
  EXPECT_FALSE(UploadPasswordCheck(*ed, *port, St()));
  EXPECT_EQ(Codes(), QStringList({"03", "80"}));
  EXPECT_EQ(sim.Get("unlocked"), "plc=0 pack=0");
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextInvalidPassword)}));
}

using Clock = WindowsTest;

// Days count from 1 for Sunday to 7 for Saturday, unlike Qt's dayOfWeek, which runs from 1 for
// Monday to 7 for Sunday. Saturday 1 March 2025 is 6 in Qt and 7 here; Sunday 13 December 2026 is
// 7 in Qt and 1 here.
TEST_F(Clock, WeekdaysAndTexts) {
  EXPECT_EQ(WeekdayOfDate(QDate(2025, 3, 1)), 7);
  EXPECT_EQ(WeekdayOfDate(QDate(2026, 12, 15)), 3);
  EXPECT_EQ(WeekdayOfDate(QDate(2026, 12, 13)), 1);
  EXPECT_EQ(WeekdayText(1), GetResText(kTextSun));
  EXPECT_EQ(WeekdayText(7), GetResText(kTextSat));
  EXPECT_EQ(WeekdayText(0), QString());
  EXPECT_EQ(WeekdayText(8), QString());
}

TEST_F(Clock, PickedDateAndTimeAreSentOnce) {
  // A running clock could move on between the setup and the checks; frozen, it lets the labels and
  // the final time be compared to the second.
  ASSERT_TRUE(sim.Set("clockfrozen", "1"));
  ASSERT_TRUE(sim.Set("clock", "2024-02-29T09:05:07 5"));
  QStringList plcLabels;
  QString setWeekday;
  // At the first turn of the operation's loop: read what it shows, pick a
  // date and a time, press Set twice; at a later turn, Quit.
  QTimer::singleShot(0, [&] {
    frmSetting_RTC* w = OpenWindow<frmSetting_RTC>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    for (QLabel* l : w->lblPLC) plcLabels << l->text();
    w->optTimeSrc1->click();
    w->DTPicker1->setDate(QDate(2025, 3, 1));
    EXPECT_EQ(w->lblSet_WeekDay->text(), GetResText(kTextSat));
    w->DTPicker2->setTime(QTime(7, 0, 0));
    // Both Set clicks happen within one timer callback, before the operation's loop gets another
    // turn. The second choice replaces the first, so the March date is never sent.
    w->cbSet->click();
    w->DTPicker1->setDate(QDate(2026, 12, 15));
    setWeekday = w->lblSet_WeekDay->text();
    w->DTPicker2->setTime(QTime(18, 9, 5));
    w->cbSet->click();
    // Quit waits for a later turn of the event loop, so that the operation can first pick up the
    // pending Set and send it.
    QTimer::singleShot(0, [this] {
      frmSetting_RTC* again = OpenWindow<frmSetting_RTC>();
      ASSERT_NE(again, nullptr);
      again->cbQuit->click();
    });
  });
  PlcClockSet(*ed, *port, St());
  // Month, day and hour are shown without a leading zero, minutes and seconds with two digits. The
  // clock's weekday 5 is Thursday, counted from Sunday as 1.
  EXPECT_EQ(plcLabels, QStringList({"2024", "2", "29", "9", "05", "07", GetResText(kTextThu)}));
  EXPECT_EQ(setWeekday, GetResText(kTextTue));
  // The fields are hexadecimal: 07EA is 2026, 0C is 12, 0F is 15, 12 is 18, then 09 and 05, and a
  // single last digit 3 for Tuesday.
  EXPECT_EQ(DataOf("21"), QList<QByteArray>({"07EA0C0F1209053"}));
  EXPECT_EQ(Codes().count("21"), 1);
  EXPECT_EQ(Codes().first(), "20");
  EXPECT_EQ(sim.Get("clock"), "2026-12-15T18:09:05 3");
  EXPECT_FALSE(ed->main.blnShowTime_PLC);
  EXPECT_EQ(OpenWindow<frmSetting_RTC>(), nullptr);
}

TEST_F(Clock, SetFromThePcClock) {
  // Advance takes milliseconds: 9 * 60 + 3 is 543 seconds, which moves the fixture's clock from
  // 12:00:00 to 12:09:03.
  clock.Advance(((9 * 60) + 3) * 1000);  // 2024-01-01 12:09:03, a Monday
  QStringList pcLabels;
  QTimer::singleShot(0, [&] {
    frmSetting_RTC* w = OpenWindow<frmSetting_RTC>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->optTimeSrc0->isChecked());
    w->Refresh();
    for (QLabel* l : w->lblPC) pcLabels << l->text();
    w->cbSet->click();
    // Closing the window has to end the operation just as Quit does, or PlcClockSet would not
    // return.
    QTimer::singleShot(0, [w] { w->close(); });
  });
  PlcClockSet(*ed, *port, St());
  EXPECT_EQ(pcLabels, QStringList({"2024", "1", "1", "12", "09", "03", GetResText(kTextMon)}));
  // 07E8 is 2024, 0C is 12 o'clock, and the last digit 2 is Monday.
  EXPECT_EQ(DataOf("21"), QList<QByteArray>({"07E801010C09032"}));
  EXPECT_FALSE(ed->main.blnShowTime_PLC);
}

TEST_F(Clock, PlcWeekdayZeroShowsNoText) {
  ASSERT_TRUE(sim.Set("clockfrozen", "1"));
  ASSERT_TRUE(sim.Set("clock", "2024-02-29T09:05:07 0"));
  ed->comm.intPlcRTC_Weekday = 0;
  // The placeholder tells an empty label from a handler that never ran; a default QString would
  // already equal the expected result.
  QString weekday = QStringLiteral("not read");
  QString year;
  QTimer::singleShot(0, [&] {
    frmSetting_RTC* w = OpenWindow<frmSetting_RTC>();
    ASSERT_NE(w, nullptr);
    weekday = w->lblPLC[6]->text();
    year = w->lblPLC[0]->text();
    w->cbQuit->click();
  });
  PlcClockSet(*ed, *port, St());
  EXPECT_EQ(year, "2024");
  // A PLC weekday of 0 (no day: the PLC counts 1 Sunday .. 7 Saturday) is no text of
  // the window's 1 to 7.
  EXPECT_EQ(weekday, QString());
  EXPECT_TRUE(DataOf("21").isEmpty());
}

}  // namespace
}  // namespace plcwin
