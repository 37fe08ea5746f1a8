#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/dialogs.h"

TEST(Clock, ManualClockMovesOnlyWhenTold) {
  const int64_t before = clk::TickMs();
  {
    clk::ManualClock manual(QDateTime(QDate(2025, 3, 1), QTime(23, 59, 59)));
    EXPECT_EQ(clk::TickMs(), 0);
    manual.Advance(1500);
    EXPECT_EQ(clk::TickMs(), 1500);
    EXPECT_DOUBLE_EQ(clk::Current().Seconds(), 1.5);
    // Past midnight the tick count keeps rising; only the date moves.
    EXPECT_EQ(clk::Now().date(), QDate(2025, 3, 2));
    clk::SleepMs(250);  // a wait on the manual clock moves it on at once
    EXPECT_EQ(clk::TickMs(), 1750);
  }
  EXPECT_GE(clk::TickMs(), before);
}

TEST(Dialogs, ScriptedProviderAnswersAndCancels) {
  dialogs::ScriptedProvider p;
  p.openAnswers = {QString("/tmp/a.PLC"), std::nullopt};
  p.colorAnswers = {0x0000FF};
  dialogs::FileRequest r;
  r.title = "Open";
  r.filter = "Project (*.PLC)|*.PLC|All files|*.*";
  EXPECT_EQ(dialogs::Current().OpenFile(r).value(), "/tmp/a.PLC");
  EXPECT_FALSE(dialogs::Current().OpenFile(r).has_value());
  EXPECT_FALSE(dialogs::Current().OpenFile(r).has_value());  // script used up
  EXPECT_EQ(dialogs::Current().ChooseColor(0).value(), 0x0000FFu);
  EXPECT_FALSE(dialogs::Current().SaveFile(r).has_value());
  EXPECT_EQ(p.dialogsShown, 5);
  EXPECT_EQ(p.fileRequests[0].title, "Open");
}

TEST(Dialogs, FilterConversion) {
  EXPECT_EQ(dialogs::ToQtFilter("Project (*.PLC)|*.PLC|All files|*.*"), "Project (*.PLC);;All files (*.*)");
  EXPECT_EQ(dialogs::ToQtFilter("IL (*.IL)"), "IL (*.IL)");
  EXPECT_EQ(dialogs::ToQtFilter("Text|*.txt;*.csv"), "Text (*.txt *.csv)");
  // Names with their own patterns: blanks around them go, ";" parts become
  // blank-separated patterns.
  const QString open = "Object File(*.PLC)|*.PLC|*.IL|*.IL|Object File(*.PLC;*.IL) | *.PLC;*.IL|All Files(*.*)|*.*";
  EXPECT_EQ(dialogs::ToQtFilter(open),
            "Object File(*.PLC);;*.IL (*.IL);;Object File(*.PLC *.IL);;All Files(*.*)");
  // The entry a dialog shows first, counted from 1.
  EXPECT_EQ(dialogs::NthQtFilter(open, 1), "Object File(*.PLC)");
  EXPECT_EQ(dialogs::NthQtFilter(open, 2), "*.IL (*.IL)");
  EXPECT_EQ(dialogs::NthQtFilter(open, 3), "Object File(*.PLC *.IL)");
  EXPECT_EQ(dialogs::NthQtFilter(open, 0), "");
  EXPECT_EQ(dialogs::NthQtFilter(open, 5), "");
}
