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
// already ends in it (in any case); a dot elsewhere in the name is no
// extension, and dots at the end of the name go.
TEST(Dialogs, WithExtensionAddsTheKindsExtensionUnlessTheNameEndsInIt) {
  const struct {
    const char* typed;
    const char* ext;
    const char* saved;
  } cases[] = {
      {"/p/pump v1.2", "PLC", "/p/pump v1.2.PLC"},
      {"/p/pump", "PLC", "/p/pump.PLC"},
      {"/p/pump.PLC", "PLC", "/p/pump.PLC"},
      {"/p/pump.plc", "PLC", "/p/pump.plc"},
      {"/p/pump.Plc", "PLC", "/p/pump.Plc"},
      {"/p/pump.PLC.old", "PLC", "/p/pump.PLC.old.PLC"},
      {"/p/v1.2/page", "MP", "/p/v1.2/page.MP"},
      {"/p/hold.2024", "HA", "/p/hold.2024.HA"},
      {"/p/x.il", "IL", "/p/x.il"},
      {"/p/x.", "PLC", "/p/x.PLC"},
      {"/p/x...", "PLC", "/p/x.PLC"},
      {"/p/x.PLC.", "PLC", "/p/x.PLC"},
      {"/p/.PLC", "PLC", "/p/.PLC.PLC"},
      {"/p/.", "PLC", "/p/."},
      {"", "PLC", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dialogs::WithExtension(QString::fromUtf8(c.typed), QString::fromLatin1(c.ext)), QString::fromUtf8(c.saved))
        << c.typed;
}

// The kind a save dialog of several kinds writes and the name it gets: by
// the type chosen (Save As: a project or an IL program file), or by the
// name's own extension where it is one of the kinds (the hold area, the data
// bank); an entry of all files names no kind.
TEST(Dialogs, SavedKindFollowsTheTypeChosenOrTheName) {
  const QString project = QStringLiteral("Object File(*.PLC)|*.PLC|*.IL|*.IL");
  const QString hold = QStringLiteral("Hold Register(*.HA)|*.HA|Text File(*.TXT)|*.TXT|All File (*.*)|*.*");
  const QString bank = QStringLiteral("Data Bank File (*.DBK) | *.DBK|Text File(*.TXT)|*.TXT|All File (*.*) | *.*");
  const struct {
    const QString& filter;
    dialogs::KindBy by;
    const char* typed;
    int type;
    const char* saved;
    int kind;
  } cases[] = {
      {project, dialogs::KindBy::Type, "/p/prog", 1, "/p/prog.PLC", 1},
      {project, dialogs::KindBy::Type, "/p/prog", 2, "/p/prog.IL", 2},
      {project, dialogs::KindBy::Type, "/p/a.PLC", 2, "/p/a.IL", 2},
      {project, dialogs::KindBy::Type, "/p/a.plc", 2, "/p/a.IL", 2},
      {project, dialogs::KindBy::Type, "/p/a.IL", 1, "/p/a.PLC", 1},
      {project, dialogs::KindBy::Type, "/p/a.il", 2, "/p/a.il", 2},
      {project, dialogs::KindBy::Type, "/p/x.", 1, "/p/x.PLC", 1},
      {project, dialogs::KindBy::Type, "/p/x.", 2, "/p/x.IL", 2},
      {project, dialogs::KindBy::Type, "/p/pump v1.2", 2, "/p/pump v1.2.IL", 2},
      {project, dialogs::KindBy::Type, "/p/v1.IL/prog", 1, "/p/v1.IL/prog.PLC", 1},
      {QStringLiteral("Object File(*.PLC) | *.PLC"), dialogs::KindBy::Type, "/p/prog.IL", 1, "/p/prog.IL.PLC", 1},
      {hold, dialogs::KindBy::Name, "/p/regs", 1, "/p/regs.HA", 1},
      {hold, dialogs::KindBy::Name, "/p/regs", 2, "/p/regs.TXT", 2},
      {hold, dialogs::KindBy::Name, "/p/regs", 3, "/p/regs.HA", 1},
      {hold, dialogs::KindBy::Name, "/p/regs.txt", 1, "/p/regs.txt", 2},
      {hold, dialogs::KindBy::Name, "/p/regs.ha", 2, "/p/regs.ha", 1},
      {hold, dialogs::KindBy::Name, "/p/regs.TXT", 3, "/p/regs.TXT", 2},
      {hold, dialogs::KindBy::Name, "/p/regs.", 2, "/p/regs.TXT", 2},
      {hold, dialogs::KindBy::Type, "/p/regs.TXT", 3, "/p/regs.TXT", 2},
      {bank, dialogs::KindBy::Name, "/p/bank", 2, "/p/bank.TXT", 2},
      {bank, dialogs::KindBy::Name, "/p/bank", 1, "/p/bank.DBK", 1},
      {bank, dialogs::KindBy::Name, "/p/bank.dbk", 2, "/p/bank.dbk", 1},
  };
  for (const auto& c : cases) {
    const dialogs::SaveChoice saved = dialogs::SavedKind(c.filter, {QString::fromUtf8(c.typed), c.type}, c.by);
    EXPECT_EQ(saved.path, QString::fromUtf8(c.saved)) << c.typed << " type " << c.type;
    EXPECT_EQ(saved.filterIndex, c.kind) << c.typed << " type " << c.type;
  }
}
