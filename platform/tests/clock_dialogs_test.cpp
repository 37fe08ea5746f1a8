#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedprovider.h"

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
  dialogs::FileRequest r;
  r.title = "Open";
  r.filter = "Project (*.PLC)|*.PLC|All files|*.*";
  EXPECT_EQ(dialogs::Current().OpenFile(r).value(), "/tmp/a.PLC");
  EXPECT_FALSE(dialogs::Current().OpenFile(r).has_value());
  EXPECT_FALSE(dialogs::Current().OpenFile(r).has_value());  // script used up
  EXPECT_FALSE(dialogs::Current().SaveFile(r).has_value());
  EXPECT_EQ(p.dialogsShown, 4);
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

// Save As gives a name the extension of the kind saved unless the name
// already ends in it (in any case) or in another kind the dialog saves;
// a dot elsewhere in the name is no extension.
TEST(Dialogs, WithExtensionAddsTheKindsExtensionUnlessTheNameEndsInIt) {
  const struct {
    const char* typed;
    const char* ext;
    QStringList kept;
    const char* saved;
  } cases[] = {
      {"/p/pump v1.2", "PLC", {}, "/p/pump v1.2.PLC"},
      {"/p/pump", "PLC", {}, "/p/pump.PLC"},
      {"/p/pump.PLC", "PLC", {}, "/p/pump.PLC"},
      {"/p/pump.plc", "PLC", {}, "/p/pump.plc"},
      {"/p/pump.Plc", "PLC", {}, "/p/pump.Plc"},
      {"/p/pump.PLC.old", "PLC", {}, "/p/pump.PLC.old.PLC"},
      {"/p/v1.2/page", "MP", {}, "/p/v1.2/page.MP"},
      {"/p/hold.txt", "HA", {"TXT"}, "/p/hold.txt"},
      {"/p/hold.2024", "HA", {"TXT"}, "/p/hold.2024.HA"},
      {"/p/bank.dbk", "DBK", {"TXT"}, "/p/bank.dbk"},
      {"/p/x.IL", "PLC", {"IL"}, "/p/x.IL"},
      {"/p/x.il", "IL", {}, "/p/x.il"},
      {"", "PLC", {}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dialogs::WithExtension(QString::fromUtf8(c.typed), QString::fromLatin1(c.ext), c.kept),
              QString::fromUtf8(c.saved))
        << c.typed;
}
